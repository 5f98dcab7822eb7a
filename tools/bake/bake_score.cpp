/*
 * Turns the text of a score into one time-ordered list of notes measured in ticks, together with
 * its tempo, meter, tracks and playback settings. Run reads line by line: a directive word goes to
 * Directive, and a track's name with a colon sends the rest of the line to Music, which adds to
 * that track's Part in the open section. Notes are resolved against the key, meter and track table
 * as they are read, so these must come before the first section. After the last line, Run lays the
 * sections end to end as the form lists them. The first error throws BakeError and ends the parse.
 */
#include "bake_score.h"

#include "bake_problem.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

namespace bake {

namespace {

// The position in this table is the General MIDI program number counted from 0, so "violin" yields
// 40. The order is therefore data: a missing entry would shift the later names and leave a null
// pointer at the end for ProgramOfName to compare with.
constexpr std::array<const char*, 128> kPrograms = {"acoustic_grand_piano",
                                                    "bright_acoustic_piano",
                                                    "electric_grand_piano",
                                                    "honky_tonk_piano",
                                                    "electric_piano_1",
                                                    "electric_piano_2",
                                                    "harpsichord",
                                                    "clavinet",
                                                    "celesta",
                                                    "glockenspiel",
                                                    "music_box",
                                                    "vibraphone",
                                                    "marimba",
                                                    "xylophone",
                                                    "tubular_bells",
                                                    "dulcimer",
                                                    "drawbar_organ",
                                                    "percussive_organ",
                                                    "rock_organ",
                                                    "church_organ",
                                                    "reed_organ",
                                                    "accordion",
                                                    "harmonica",
                                                    "tango_accordion",
                                                    "acoustic_guitar_nylon",
                                                    "acoustic_guitar_steel",
                                                    "electric_guitar_jazz",
                                                    "electric_guitar_clean",
                                                    "electric_guitar_muted",
                                                    "overdriven_guitar",
                                                    "distortion_guitar",
                                                    "guitar_harmonics",
                                                    "acoustic_bass",
                                                    "electric_bass_finger",
                                                    "electric_bass_pick",
                                                    "fretless_bass",
                                                    "slap_bass_1",
                                                    "slap_bass_2",
                                                    "synth_bass_1",
                                                    "synth_bass_2",
                                                    "violin",
                                                    "viola",
                                                    "cello",
                                                    "contrabass",
                                                    "tremolo_strings",
                                                    "pizzicato_strings",
                                                    "orchestral_harp",
                                                    "timpani",
                                                    "string_ensemble_1",
                                                    "string_ensemble_2",
                                                    "synth_strings_1",
                                                    "synth_strings_2",
                                                    "choir_aahs",
                                                    "voice_oohs",
                                                    "synth_voice",
                                                    "orchestra_hit",
                                                    "trumpet",
                                                    "trombone",
                                                    "tuba",
                                                    "muted_trumpet",
                                                    "french_horn",
                                                    "brass_section",
                                                    "synth_brass_1",
                                                    "synth_brass_2",
                                                    "soprano_sax",
                                                    "alto_sax",
                                                    "tenor_sax",
                                                    "baritone_sax",
                                                    "oboe",
                                                    "english_horn",
                                                    "bassoon",
                                                    "clarinet",
                                                    "piccolo",
                                                    "flute",
                                                    "recorder",
                                                    "pan_flute",
                                                    "blown_bottle",
                                                    "shakuhachi",
                                                    "whistle",
                                                    "ocarina",
                                                    "lead_square",
                                                    "lead_sawtooth",
                                                    "lead_calliope",
                                                    "lead_chiff",
                                                    "lead_charang",
                                                    "lead_voice",
                                                    "lead_fifths",
                                                    "lead_bass_lead",
                                                    "pad_new_age",
                                                    "pad_warm",
                                                    "pad_polysynth",
                                                    "pad_choir",
                                                    "pad_bowed",
                                                    "pad_metallic",
                                                    "pad_halo",
                                                    "pad_sweep",
                                                    "fx_rain",
                                                    "fx_soundtrack",
                                                    "fx_crystal",
                                                    "fx_atmosphere",
                                                    "fx_brightness",
                                                    "fx_goblins",
                                                    "fx_echoes",
                                                    "fx_sci_fi",
                                                    "sitar",
                                                    "banjo",
                                                    "shamisen",
                                                    "koto",
                                                    "kalimba",
                                                    "bagpipe",
                                                    "fiddle",
                                                    "shanai",
                                                    "tinkle_bell",
                                                    "agogo",
                                                    "steel_drums",
                                                    "woodblock",
                                                    "taiko_drum",
                                                    "melodic_tom",
                                                    "synth_drum",
                                                    "reverse_cymbal",
                                                    "guitar_fret_noise",
                                                    "breath_noise",
                                                    "seashore",
                                                    "bird_tweet",
                                                    "telephone_ring",
                                                    "helicopter",
                                                    "applause",
                                                    "gunshot"};

constexpr int kMaxInstrumentTracks = 15;  // MIDI's sixteen channels without the drum channel

// Run sends a line to Directive when its first word is in this set, and Track refuses these words
// as track names. A word added here also needs a branch in Directive, which otherwise passes over
// it in silence. std::less<> allows lookup by string_view without building a string.
const std::set<std::string, std::less<>> kDirectives = {"tempo", "meter", "key",  "track", "section",
                                                        "form",  "loop",  "tail", "level", "quality"};

// Sharps (positive) or flats (negative) of each key.
const std::map<std::string, int, std::less<>> kKeys = {
    {"C", 0},   {"G", 1},   {"D", 2},   {"A", 3},    {"E", 4},    {"B", 5},   {"F#", 6},  {"C#", 7},
    {"F", -1},  {"Bb", -2}, {"Eb", -3}, {"Ab", -4},  {"Db", -5},  {"Gb", -6}, {"Cb", -7}, {"Am", 0},
    {"Em", 1},  {"Bm", 2},  {"F#m", 3}, {"C#m", 4},  {"G#m", 5},  {"D#m", 6}, {"A#m", 7}, {"Dm", -1},
    {"Gm", -2}, {"Cm", -3}, {"Fm", -4}, {"Bbm", -5}, {"Ebm", -6}, {"Abm", -7}};

// The accidental a key signature gives each letter, a to g.
std::array<int, 7> SignatureOf(int accidentals) {
  // Indexed by letter minus 'a', like kLetterPitch; letters the key does not touch stay 0.
  std::array<int, 7> shift{};
  // Sharps and flats are added to a key in a fixed order, one the reverse of the other. For D (2)
  // the loop takes f and c, so shift[5] and shift[2] become 1. The count must stay within -7 to 7,
  // as in kKeys, or the index runs past the seven letters.
  const char* sharps = "fcgdaeb";
  const char* flats = "beadgcf";
  for (int i = 0; i < std::abs(accidentals); ++i) {
    char letter = accidentals > 0 ? sharps[i] : flats[i];
    shift[static_cast<size_t>(letter - 'a')] = accidentals > 0 ? 1 : -1;
  }
  return shift;
}

// Semitones above the C of the same octave. Octaves start at c, so a and b hold the highest
// values: a4 is 12 * 5 + 9 = 69 and the next c, c5, is 72.
constexpr std::array<int, 7> kLetterPitch = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g

// The velocity behind each dynamic mark; "!mf" gives 80, which is also what a Part starts with.
const std::map<std::string, int, std::less<>> kDynamics = {
    {"ppp", 24}, {"pp", 36}, {"p", 50}, {"mp", 64}, {"mf", 80}, {"f", 96}, {"ff", 112}, {"fff", 124}};

// The whole text must be the number: "12x", an empty text and a value too large for long long give
// nullopt. A leading minus is read, a leading plus is not.
std::optional<long long> ToInteger(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Like ToInteger but with fractions, as in "-3.5". from_chars ignores the locale, so the decimal
// sign is a point on every machine.
std::optional<double> ToNumber(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The words are views into the line, so they last no longer than the text itself. The casts to
// unsigned char matter because isspace is undefined for negative values, which bytes above 127 can
// be.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A letter or underscore first, then letters, digits or underscores. This keeps ':' out of track
// names, where Run looks for the first colon as the end of the name.
bool IsName(std::string_view name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// A duration as a fraction of a whole note, reduced: 720 ticks -> "3/8".
std::string Fraction(int64_t ticks) {
  // For 720 ticks the common divisor with 1920 is 240, which leaves 3 and 8. A full whole note
  // comes out as "1/1".
  int64_t g = std::gcd(ticks, kTicksPerWhole);
  if (g == 0) return "0";
  return fmt::format("{}/{}", ticks / g, kTicksPerWhole / g);
}

// A MIDI key as written in scores, with sharps: 61 -> "c#4".
std::string KeyName(int key) {
  // The reverse of the key formula in Music. Spelling is lost on the way: a B flat written "bb4"
  // is key 70 and is reported as "a#4".
  static const char* kNames[] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};
  return fmt::format("{}{}", kNames[key % 12], key / 12 - 1);
}

// What one track has written in one section so far.
struct Part {
  // Ties and the open repeat refer to these notes by index, so notes may be appended but not
  // removed or reordered while a section is being read.
  std::vector<ScoreNote> notes;  // start relative to the section
  // Where the next note starts, in ticks from the start of the section; lastBar is the same
  // measure for the latest accepted bar line.
  int64_t position = 0;
  int64_t lastBar = 0;
  // Octave, duration and velocity carry over from note to note, across lines too. A Part belongs
  // to one section, so each section begins again at octave 4, quarter notes and velocity 80.
  int octave = 4;
  int64_t duration = kTicksPerWhole / 4;
  int velocity = 80;
  // Notes whose tie still waits for its continuation. An index is kept rather than a pointer
  // because the vector moves its notes when it grows.
  std::map<int, std::pair<size_t, int>> ties;        // key -> (note index, line of the tie)
  std::optional<std::pair<int64_t, size_t>> repeat;  // start position and first note of an open repeat
  int repeatLine = 0;
};

// A section is stored once however often the form plays it. Its parts appear when a track first
// has music there, and length stays 0 until CloseSection sets it.
struct Section {
  std::string name;
  int line = 0;
  std::map<int, Part> parts;  // by track
  int64_t length = 0;
};

// Holds the state of a single parse. Run moves the result out at the end, so a Parser is good for
// one call.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text) { score_.file = file; }

  Score Run();

 private:
  // Reports the line being read; FailAt is for mistakes that show up later than the line that
  // caused them, such as an unclosed repeat. Neither returns, so the code after a check can rely
  // on what was checked.
  [[noreturn]] void Fail(const std::string& message) const { throw BakeError(score_.file, line_, message); }
  [[noreturn]] void FailAt(int line, const std::string& message) const {
    throw BakeError(score_.file, line, message);
  }

  void Directive(const std::vector<std::string_view>& words);
  void Track(const std::vector<std::string_view>& words);
  void Music(int track, std::string_view music);
  void CloseSection();
  void Bar(Part& part, const std::string& trackName);
  void Event(Part& part, const std::vector<std::pair<int, int>>& keys, int64_t duration, bool tie);
  int64_t Duration(std::string_view text) const;
  int Number(std::string_view word, std::string_view what, int low, int high) const;
  // Dividing first is exact because Directive admits only the units 1, 2, 4, 8 and 16, which all
  // divide 1920. For 6/8 this is 240 * 6 = 1440 ticks.
  int64_t BarTicks() const { return kTicksPerWhole / score_.meterUnit * score_.meterBeats; }

  // A view, not a copy: the caller's text must outlive the parser.
  std::string_view text_;
  Score score_;
  int line_ = 0;
  // Track name to its index in score_.tracks, the same number that keys Section::parts.
  std::map<std::string, int, std::less<>> trackIndex_;
  int instrumentTracks_ = 0;
  std::array<int, 7> signature_{};
  std::map<std::string, Section, std::less<>> sections_;
  // The section that music lines write to, null before the first one and after CloseSection. It
  // points into sections_, which is sound because a std::map does not move its elements on
  // insertion.
  Section* current_ = nullptr;
  std::vector<std::pair<std::string, int>> form_;  // section names with the line of the form
  int formLine_ = 0;
  std::map<std::string, int, std::less<>> seen_;  // one-time directives and their line
};

int Parser::Number(std::string_view word, std::string_view what, int low, int high) const {
  // A number too large for long long fails as one outside the range does, with the same message.
  // The cast below cannot lose anything, as both limits are ints.
  auto value = ToInteger(word);
  if (!value || *value < low || *value > high)
    Fail(fmt::format("{} must be a whole number from {} to {}, not '{}'", what, low, high, word));
  return static_cast<int>(*value);
}

int64_t Parser::Duration(std::string_view text) const {
  // "/4", "/8.", "/12"
  bool dotted = text.ends_with('.');
  // Drops the slash and the dot. A bare "/" or "/." leaves nothing, which ToInteger refuses.
  std::string_view digits = text.substr(1, text.size() - 1 - (dotted ? 1 : 0));
  auto divisor = ToInteger(digits);
  if (!divisor || *divisor < 1 || *divisor > kTicksPerWhole)
    Fail(fmt::format("'{}' is not a duration: write /1, /2, /4, /8, ... with an optional dot", text));
  // Ticks are whole, so a duration must come out even. "/12", an eighth of a triplet, is 160
  // ticks, while "/7" gives 274 and 274 * 7 = 1918 is refused. "/128" is 15 ticks and cannot take
  // a dot, since half of 15 is not whole.
  int64_t ticks = kTicksPerWhole / *divisor;
  if (ticks * *divisor != kTicksPerWhole || (dotted && ticks % 2 != 0))
    Fail(fmt::format("duration '{}' does not divide the whole note of {} ticks", text, kTicksPerWhole));
  // A dot adds half: "/8." is 240 + 120 = 360 ticks.
  return dotted ? ticks + ticks / 2 : ticks;
}

void Parser::Track(const std::vector<std::string_view>& words) {
  if (words.size() < 3) Fail("a track needs a name and an instrument: track NAME INSTRUMENT [options]");
  ScoreTrack track;
  track.name = std::string(words[1]);
  track.line = line_;
  if (!IsName(track.name) || kDirectives.count(track.name))
    Fail(fmt::format("'{}' cannot name a track", track.name));
  if (trackIndex_.count(track.name)) Fail(fmt::format("track '{}' is declared twice", track.name));
  std::string_view instrument = words[2];
  if (instrument == "noise") {
    track.noise = true;
  } else if (auto number = ToInteger(instrument)) {
    // The number is read again for its range, so 200 is reported as a bad program and not as an
    // unknown instrument.
    track.program = Number(instrument, "a program", 0, 127);
  } else {
    track.program = ProgramOfName(instrument);
    if (track.program < 0) Fail(fmt::format("unknown instrument '{}'", instrument));
  }
  // The count goes up only for tracks that are not noise, because the test on the left is
  // evaluated first. Noise tracks do not use up the limit.
  if (!track.noise && ++instrumentTracks_ > kMaxInstrumentTracks)
    Fail(fmt::format("a score has at most {} instrument tracks", kMaxInstrumentTracks));
  // Options come in pairs of name and value, in any order. When one is repeated, the later value
  // wins.
  for (size_t i = 3; i < words.size(); i += 2) {
    std::string_view option = words[i];
    if (i + 1 >= words.size()) Fail(fmt::format("track option '{}' needs a value", option));
    std::string_view value = words[i + 1];
    if (option == "vol") {
      track.volume = Number(value, "vol", 0, 127);
    } else if (option == "pan") {
      track.pan = Number(value, "pan", -64, 63);
    } else if (option == "reverb") {
      track.reverb = Number(value, "reverb", 0, 127);
    } else {
      Fail(fmt::format("unknown track option '{}' (vol, pan, reverb)", option));
    }
  }
  // The index must be taken before the push_back, while the size is still the position the new
  // track will get.
  trackIndex_[track.name] = static_cast<int>(score_.tracks.size());
  score_.tracks.push_back(std::move(track));
}

void Parser::Directive(const std::vector<std::string_view>& words) {
  std::string_view word = words[0];
  bool header = word == "tempo" || word == "meter" || word == "key";
  // Key and meter act while notes are being read, so a change between sections would leave earlier
  // ones read by other rules. The remaining settings may stand anywhere in the score.
  if (header && !sections_.empty()) Fail(fmt::format("'{}' belongs before the first section", word));
  if (header || word == "tail" || word == "level" || word == "quality") {
    // emplace leaves an existing entry alone, so on a repeat the iterator still holds the line of
    // the first use for the message.
    auto [it, fresh] = seen_.emplace(std::string(word), line_);
    if (!fresh) Fail(fmt::format("'{}' is given twice (first on line {})", word, it->second));
    if (words.size() != 2) Fail(fmt::format("'{}' takes one value", word));
  }
  if (word == "tempo") {
    auto tempo = ToNumber(words[1]);
    if (!tempo || *tempo < 20 || *tempo > 300) Fail("tempo must lie from 20 to 300 quarter notes a minute");
    score_.tempo = *tempo;
  } else if (word == "meter") {
    std::string_view meter = words[1];
    auto slash = meter.find('/');
    auto beats = slash == std::string_view::npos ? std::nullopt : ToInteger(meter.substr(0, slash));
    auto unit = slash == std::string_view::npos ? std::nullopt : ToInteger(meter.substr(slash + 1));
    // The unit is limited to powers of two up to 16, which keeps BarTicks exact.
    if (!beats || !unit || *beats < 1 || *beats > 32 ||
        (*unit != 1 && *unit != 2 && *unit != 4 && *unit != 8 && *unit != 16))
      Fail(fmt::format("'{}' is not a meter such as 4/4, 3/4 or 6/8", meter));
    score_.meterBeats = static_cast<int>(*beats);
    score_.meterUnit = static_cast<int>(*unit);
  } else if (word == "key") {
    auto it = kKeys.find(words[1]);
    if (it == kKeys.end()) Fail(fmt::format("unknown key '{}' (write F, Bb, F#m, Dm, ...)", words[1]));
    signature_ = SignatureOf(it->second);
  } else if (word == "tail") {
    auto tail = ToNumber(words[1]);
    if (!tail || *tail < 0 || *tail > 30) Fail("tail must lie from 0 to 30 seconds");
    score_.tail = *tail;
  } else if (word == "level") {
    auto level = ToNumber(words[1]);
    if (!level || *level < -24 || *level > 6) Fail("level must lie from -24 to 6 dB");
    score_.level = *level;
  } else if (word == "quality") {
    auto quality = ToNumber(words[1]);
    if (!quality || *quality < 0 || *quality > 1) Fail("quality must lie from 0 to 1");
    score_.quality = *quality;
  } else if (word == "track") {
    if (!sections_.empty()) Fail("tracks are declared before the first section");
    Track(words);
  } else if (word == "section") {
    if (words.size() != 2 || !IsName(words[1])) Fail("a section needs one name: section NAME");
    // The previous section is closed first, so its open ties and repeats are reported before
    // anything about the new name.
    CloseSection();
    auto [it, fresh] = sections_.emplace(std::string(words[1]), Section{});
    if (!fresh)
      Fail(fmt::format("section '{}' is defined twice (first on line {})", words[1], it->second.line));
    current_ = &it->second;
    current_->name = std::string(words[1]);
    current_->line = line_;
  } else if (word == "form" || word == "loop") {
    // form and loop share one slot and differ in the flag alone. The names are looked up at the
    // end of Run, so this line may come before the sections it lists, and it leaves an open
    // section open.
    if (formLine_ > 0) Fail(fmt::format("the score has a form already (line {})", formLine_));
    if (words.size() < 2) Fail(fmt::format("'{}' needs the sections to play, in order", word));
    formLine_ = line_;
    score_.loop = word == "loop";
    for (size_t i = 1; i < words.size(); ++i) form_.emplace_back(std::string(words[i]), line_);
  }
}

void Parser::Bar(Part& part, const std::string& trackName) {
  // Bar lines in a row count as one for the same reason, so a line may end with "|" and the next
  // begin with "|:".
  if (part.position == part.lastBar) return;  // a bar line opening a line of music
  int64_t length = part.position - part.lastBar;
  // Bars are checked where a bar line is written. In 4/4, three quarter notes before "|" make 1440
  // ticks against 1920, and the message says the bar lasts 3/4. Its number counts from the start
  // of the section with repeats played out.
  if (length != BarTicks() || part.position % BarTicks() != 0)
    Fail(fmt::format("bar {} of track '{}' lasts {}, but the meter is {}/{}", part.lastBar / BarTicks() + 1,
                     trackName, Fraction(length), score_.meterBeats, score_.meterUnit));
  part.lastBar = part.position;
}

// One note, chord or rest: `keys` holds (MIDI key, glide target or -1).
void Parser::Event(Part& part, const std::vector<std::pair<int, int>>& keys, int64_t duration, bool tie) {
  // New ties are gathered apart from part.ties, so that what remains there after the loop is
  // exactly the ties this event did not continue.
  std::map<int, std::pair<size_t, int>> ties;
  for (auto [key, glide] : keys) {
    auto held = part.ties.find(key);
    size_t index;
    // A tied key lengthens the note already stored instead of striking again: "c4/4~ c4/4" is one
    // note of 960 ticks with its first start and velocity.
    if (held != part.ties.end()) {
      index = held->second.first;
      part.notes[index].length += duration;
      part.ties.erase(held);
    } else {
      index = part.notes.size();
      // The leading 0 is a placeholder for the track, which Run fills in when it lays out the
      // form.
      part.notes.push_back({0, key, glide, part.velocity, part.position, duration});
    }
    // A continued note keeps its index, so a chain such as "c~ c~ c" goes on extending the same
    // note.
    if (tie) ties[key] = {index, line_};
  }
  // Every held key must sound in the next event. A rest therefore breaks a tie, and so does "[c
  // e]~ [c g]", where e is left over. The error names the line of the tie, which may be an earlier
  // one.
  if (!part.ties.empty()) {
    auto [key, held] = *part.ties.begin();
    FailAt(held.second, fmt::format("the tie after {} finds no {} to continue", KeyName(key), KeyName(key)));
  }
  part.ties = std::move(ties);
  // Once per event, not per key, so the notes of a chord share their start. Rests arrive with no
  // keys and only move the position.
  part.position += duration;
}

void Parser::Music(int track, std::string_view music) {
  // Creates the Part on the track's first line in this section; later lines carry on where it
  // stopped.
  Part& part = current_->parts[track];
  const ScoreTrack& info = score_.tracks[static_cast<size_t>(track)];
  size_t i = 0;
  // Reading past the end yields '\0', which matches none of the signs looked for, so the lookahead
  // below needs no bounds checks.
  auto at = [&](size_t k) { return k < music.size() ? music[k] : '\0'; };
  auto endOfToken = [&](size_t k) {
    while (k < music.size() && !std::isspace(static_cast<unsigned char>(music[k]))) ++k;
    return k;
  };
  // A pitch: letter, accidental, octave; advances i.
  auto pitch = [&](std::string_view token) {
    // The letter indexes two tables of seven, so a caller must have checked that it is a to g
    // before calling.
    char letter = at(i);
    int pitchClass = kLetterPitch[static_cast<size_t>(letter - 'a')];
    // A written accidental replaces the one from the key signature and holds for this note alone.
    // In F, "b" is B flat and "b=" is B natural.
    int shift = signature_[static_cast<size_t>(letter - 'a')];
    ++i;
    if (at(i) == '#') {
      shift = 1, ++i;
    } else if (at(i) == 'b') {  // "bb4" is B flat: a note is one letter, so a second b is a flat
      shift = -1, ++i;
    } else if (at(i) == '=') {
      shift = 0, ++i;
    }
    // One digit, remembered for the notes that follow: "[c4 e g]" gives 60, 64 and 67. A second
    // digit is left unread and makes the token unreadable.
    if (std::isdigit(static_cast<unsigned char>(at(i)))) part.octave = at(i++) - '0';
    // c4 is 12 * 5 + 0 = 60. The top end is g9 at 127, so "g#9" fails the check.
    int key = 12 * (part.octave + 1) + pitchClass + shift;
    if (key < 0 || key > 127) Fail(fmt::format("note '{}' lies outside the MIDI keys", token));
    return key;
  };
  auto duration = [&]() {
    // Without a slash the last written duration holds, so in "c4/8 d e" all three notes are
    // eighths.
    if (at(i) != '/') return part.duration;
    size_t start = i++;
    while (std::isdigit(static_cast<unsigned char>(at(i)))) ++i;
    if (at(i) == '.') ++i;
    part.duration = Duration(music.substr(start, i - start));
    return part.duration;
  };
  auto unreadable = [&](std::string_view token) {
    Fail(fmt::format("cannot read '{}' in track '{}'", token, info.name));
  };
  while (i < music.size()) {
    char c = music[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    size_t start = i;
    // Signs and notes are separated by spaces, so "|c4" is one token and is refused. The branches
    // below must each move i past what they read.
    std::string_view token = music.substr(start, endOfToken(i) - start);
    if (token == "|") {
      Bar(part, info.name);
      ++i;
    } else if (token == "|:") {
      Bar(part, info.name);
      if (part.repeat) Fail("repeats do not nest");
      // A note tied in from before the sign lies outside the copied range, so the later plays
      // would lack it.
      if (!part.ties.empty()) Fail("a tie cannot cross a repeat sign");
      part.repeat = {{part.position, part.notes.size()}};
      part.repeatLine = line_;
      i += 2;
    } else if (token.starts_with(":|")) {
      int times = 2;
      // The number is how often the passage is played in total, not how many copies are added; a
      // plain ":|" means 2.
      if (token.size() > 2) times = Number(token.substr(2), "the number of plays after ':|'", 2, 64);
      if (!part.repeat) Fail("':|' has no '|:' before it");
      Bar(part, info.name);
      // The tie would hold a note of the first play, while its continuation comes after the last
      // one.
      if (!part.ties.empty()) Fail("a tie cannot cross a repeat sign");
      auto [from, first] = *part.repeat;
      int64_t span = part.position - from;
      // Fixed before copying, since the loop appends to the same vector. For one whole note in 4/4
      // closed by ":|3", span is 1920, the copies start at 1920 and 3840, and position ends at
      // 5760.
      size_t last = part.notes.size();
      for (int k = 1; k < times; ++k) {
        for (size_t n = first; n < last; ++n) {
          ScoreNote copy = part.notes[n];
          copy.start += span * k;
          part.notes.push_back(copy);
        }
      }
      part.position += span * (times - 1);
      // Both signs passed Bar, so the passage is whole bars and its end is a bar line again.
      part.lastBar = part.position;
      part.repeat.reset();
      i += token.size();
    } else if (c == '!') {
      std::string_view level = token.substr(1);
      auto dynamic = kDynamics.find(level);
      if (dynamic != kDynamics.end()) {
        part.velocity = dynamic->second;
      } else if (ToInteger(level)) {
        // Any whole number comes here, so "!0" is reported as out of range and not as an unknown
        // dynamic.
        part.velocity = Number(level, "a velocity", 1, 127);
      } else {
        Fail(fmt::format("unknown dynamic '{}' (!ppp .. !fff, or !1 .. !127)", token));
      }
      i += token.size();
    } else if (c == 'r') {
      ++i;
      int64_t length = duration();
      // The token must be used up exactly before the event is stored; leftover signs such as the
      // tie in "r~" are an error.
      if (i != start + token.size()) unreadable(token);
      Event(part, {}, length, false);
    } else if (c >= 'a' && c <= 'g') {
      int key = pitch(token);
      int glide = -1;
      if (at(i) == '>') {
        if (!info.noise) Fail(fmt::format("only a noise track glides ('{}')", token));
        ++i;
        // Checked here because pitch trusts its letter. The target's octave is remembered as well,
        // so it applies to the next note.
        if (at(i) < 'a' || at(i) > 'g') unreadable(token);
        glide = pitch(token);
      }
      int64_t length = duration();
      bool tie = at(i) == '~';
      if (tie) ++i;
      if (i != start + token.size()) unreadable(token);
      Event(part, {{key, glide}}, length, tie);
    } else if (c == '[') {
      // A chord may hold spaces: read to its closing bracket.
      size_t close = music.find(']', i);
      if (close == std::string_view::npos) Fail("a chord '[' is not closed by ']'");
      std::vector<std::pair<int, int>> keys;
      ++i;
      while (i < close) {
        if (std::isspace(static_cast<unsigned char>(music[i]))) {
          ++i;
          continue;
        }
        size_t noteStart = i;
        size_t noteEnd = noteStart;
        while (noteEnd < close && !std::isspace(static_cast<unsigned char>(music[noteEnd]))) ++noteEnd;
        std::string_view note = music.substr(noteStart, noteEnd - noteStart);
        if (music[i] < 'a' || music[i] > 'g') Fail(fmt::format("cannot read '{}' in a chord", note));
        int key = pitch(note);
        // pitch stops after the octave, so a slash or a tie inside the brackets is left over and
        // caught here. Both belong after the "]" and hold for the whole chord.
        if (i != noteEnd)
          Fail(fmt::format("a note in a chord has no duration or tie of its own ('{}')", note));
        keys.emplace_back(key, -1);
      }
      if (keys.empty()) Fail("an empty chord '[]'");
      i = close + 1;
      // token ends at the first space and may cover just the start of the chord, so the end is
      // found afresh from behind the bracket.
      size_t tokenEnd = endOfToken(i);
      int64_t length = duration();
      bool tie = at(i) == '~';
      if (tie) ++i;
      if (i != tokenEnd) unreadable(music.substr(start, tokenEnd - start));
      Event(part, keys, length, tie);
    } else {
      unreadable(token);
    }
  }
}

void Parser::CloseSection() {
  // Does nothing before the first section, so Directive and Run can call it without asking.
  if (!current_) return;
  int64_t length = 0;
  for (auto& [track, part] : current_->parts) {
    if (part.repeat) FailAt(part.repeatLine, "'|:' is never closed by ':|'");
    if (!part.ties.empty()) {
      auto [key, held] = *part.ties.begin();
      FailAt(held.second,
             fmt::format("the tie after {} runs past the end of section '{}'", KeyName(key), current_->name));
    }
    // The longest track sets the length, and shorter ones stay silent until the section ends.
    // Rests count, so a section of rests alone is accepted.
    length = std::max(length, part.position);
  }
  if (length == 0) FailAt(current_->line, fmt::format("section '{}' has no music", current_->name));
  current_->length = length;
  current_ = nullptr;
}

Score Parser::Run() {
  size_t offset = 0;
  // With <= a last line without a newline is read too. A newline at the very end adds one empty
  // line, which is skipped. A carriage return counts as space, so Windows line ends are harmless.
  while (offset <= text_.size()) {
    size_t end = text_.find('\n', offset);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(offset, end - offset);
    ++line_;
    offset = end + 1;
    // A comment starts with '#' at the start of a line or after a space (c#4 is a note).
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '#' && (k == 0 || std::isspace(static_cast<unsigned char>(line[k - 1])))) {
        line = line.substr(0, k);
        break;
      }
    }
    auto words = Words(line);
    if (words.empty()) continue;
    if (kDirectives.count(words[0])) {
      Directive(words);
      continue;
    }
    // Searched in the first word, so "lead:c4" works without a space after the colon, but "lead :
    // c4" does not.
    auto colon = words[0].find(':');
    if (colon == std::string_view::npos) {
      Fail(fmt::format("'{}' is neither a directive nor a track's music (NAME: notes)", words[0]));
    }
    std::string_view name = words[0].substr(0, colon);
    auto track = trackIndex_.find(name);
    if (track == trackIndex_.end()) Fail(fmt::format("track '{}' is not declared", name));
    if (!current_) Fail("music belongs inside a section");
    // Music gets the rest of the raw line, not the words, because it does its own splitting and
    // chords may hold spaces. The search allows for an indented line.
    size_t nameAt = line.find(words[0]);
    Music(track->second, line.substr(nameAt + colon + 1));
  }
  line_ = 0;
  CloseSection();
  if (formLine_ == 0) Fail("the score needs a 'form' or a 'loop' line naming its sections");
  int64_t offsetTicks = 0;
  for (const auto& [name, line] : form_) {
    auto section = sections_.find(name);
    if (section == sections_.end()) FailAt(line, fmt::format("section '{}' is not defined", name));
    for (const auto& [track, part] : section->second.parts) {
      // Copied by value, since a section listed twice must keep its own relative starts. For "form
      // A B A" with A of 3840 ticks and B of 1920, the second A starts at 5760 and the score is
      // 9600 long.
      for (ScoreNote note : part.notes) {
        note.track = track;
        note.start += offsetTicks;
        score_.notes.push_back(note);
      }
    }
    offsetTicks += section->second.length;
  }
  score_.length = offsetTicks;
  // Notes were gathered section by section and track by track, so without sorting a later track's
  // first note would follow the whole earlier track. Track, key and length settle the order of
  // notes that start together.
  std::sort(score_.notes.begin(), score_.notes.end(), [](const ScoreNote& a, const ScoreNote& b) {
    return std::tie(a.start, a.track, a.key, a.length) < std::tie(b.start, b.track, b.key, b.length);
  });
  // A member is not moved by a plain return, so std::move avoids copying the note list.
  return std::move(score_);
}

}  // namespace

// The match is exact, including case and underscores. -1 means unknown, which Track turns into an
// error on the score's line.
int ProgramOfName(std::string_view name) {
  for (size_t i = 0; i < kPrograms.size(); ++i) {
    if (name == kPrograms[i]) return static_cast<int>(i);
  }
  return -1;
}

Score ParseScore(std::string_view text, const std::string& file) { return Parser(text, file).Run(); }

}  // namespace bake
