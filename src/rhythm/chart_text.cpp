/*
 * Writes a Project as lines of text and reads such text back into a new Project. WriteChartText
 * puts the project's own fields first, then lanes and backgrounds, each followed by its note
 * lines. ParseChartText runs a ChartReader, which cuts a line into tokens, lets the first word
 * decide what the rest means, and remembers the current note list and hold from line to line. Both
 * directions share the field tables and the enumeration words, so they change together. Leaving
 * out defaults works as long as the reader starts from the same defaults. Bad input travels as
 * ParseError and leaves as a failed result.
 */
#include "rhythm/chart_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace Tavrin::Rhythm {

namespace {

// ---- writing values ----

std::string Number(float value) {
  // Without a precision, to_chars gives the shortest digits that read back as the same float in
  // any locale: 0.1f becomes 0.1, where widening it to double first would give
  // 0.10000000149011612.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A separate overload so that a double keeps its full precision. A long value such as
// -2.2250738585072014e-308 takes 24 characters and fits the buffer.
std::string Number(double value) {
  char buffer[40];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Line breaks must be escaped because the reader splits the text into lines before it looks at
// quotes; a raw one would leave an unclosed text. Each escape written here needs its counterpart
// in Tokenise.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The missing value is the bare word null, while a text that happens to read null gets quotes, so
// NullableString can tell the two apart.
std::string QuoteNullable(const NullableText& text) {
  return text ? Quote(std::string_view(*text)) : std::string("null");
}

// Four numbers, in the order ReadColor takes them.
std::string Color(const SerializableColor& c) {
  return Number(c.r) + " " + Number(c.g) + " " + Number(c.b) + " " + Number(c.a);
}

// ---- reading values ----

struct Token {
  std::string text;
  // Lets Cursor refuse a text where a word is due and the reverse, even when the characters are
  // the same.
  bool quoted = false;
};

// Bad input has to be thrown as this type: ChartReader adds the line number to it and
// ParseChartText turns it into a failed result, and an exception of another type passes both
// handlers.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits one line: tap 1.5 "a b" # x gives the words tap and 1.5 and the quoted text a b. A blank
// line or one with just a comment gives no tokens, which Read skips.
std::vector<Token> Tokenise(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // A carriage return counts as a blank, so lines that end in CR LF read like those that end in
    // LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token token{"", true};
      // Starts past the opening quote and stops on the closing one, which the step after the loop
      // passes over. Blanks and # are ordinary characters in here.
      for (++i;; ++i) {
        if (i >= line.size()) throw ParseError("unclosed text");
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (++i >= line.size()) throw ParseError("unclosed text");
          const char e = line[i];
          // Any other escaped character stands for itself; that is how an escaped quote or
          // backslash comes back.
          token.text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        } else {
          token.text += line[i];
        }
      }
      ++i;
      tokens.push_back(std::move(token));
    } else {
      // The first character is no blank, # or quote, so the word has at least one character and
      // the outer loop moves on. A quote further inside a word does not start a text: a"b" is a
      // single bare word.
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
      tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return tokens;
}

// Reads a line's tokens in order.
class Cursor {
 public:
  explicit Cursor(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  bool Done() const { return at_ >= tokens_.size(); }
  // The reference points into tokens_ and lasts as long as the cursor does. `what` names the
  // missing item in the error.
  const Token& Next(const char* what) {
    if (Done()) throw ParseError(std::string("expected ") + what);
    return tokens_[at_++];
  }
  std::string Word(const char* what) {
    const Token& t = Next(what);
    if (t.quoted) throw ParseError(std::string("expected ") + what + ", found text");
    return t.text;
  }
  std::string Text(const char* what) {
    const Token& t = Next(what);
    if (!t.quoted) throw ParseError(std::string("expected text in quotes for ") + what);
    return t.text;
  }
  NullableText NullableString(const char* what) {
    const Token& t = Next(what);
    if (!t.quoted && t.text == "null") return std::nullopt;
    if (!t.quoted) throw ParseError(std::string("expected text in quotes or null for ") + what);
    return t.text;
  }
  template <class T>
  T Value(const char* what) {
    const std::string word = Word(what);
    T value{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: 12x is refused, and so is 1.5 for an int32_t, where reading
    // stops at the point. A number out of the type's range gives an error as well.
    if (error != std::errc() || end != word.data() + word.size()) {
      throw ParseError(std::string("expected a number for ") + what + ", found " + word);
    }
    if constexpr (std::is_floating_point_v<T>) {
      // from_chars accepts inf and nan for floating types. A NaN would also pass the order check
      // in Point, since every comparison with it is false.
      if (!std::isfinite(value)) throw ParseError(std::string("expected a finite number for ") + what);
    }
    return value;
  }
  bool Flag(const char* what) {
    const std::string word = Word(what);
    if (word == "true") return true;
    if (word == "false") return false;
    throw ParseError(std::string("expected true or false for ") + what + ", found " + word);
  }
  SerializableColor ReadColor() {
    SerializableColor c;
    c.r = Value<float>("red");
    c.g = Value<float>("green");
    c.b = Value<float>("blue");
    c.a = Value<float>("alpha");
    return c;
  }

 private:
  std::vector<Token> tokens_;
  size_t at_ = 0;
};

// ---- the plain members of a class, by their stream names ----

template <class C>
using FieldPointer =
    std::variant<float C::*, double C::*, int32_t C::*, bool C::*, std::string C::*, NullableText C::*>;

// Ties a text name to a member of the class, not of one object, so a single table serves writing
// and reading for all objects of C. A member of a new type needs an alternative in FieldPointer
// and a look at the type branches of WriteFields and ReadField.
template <class C>
struct Field {
  const char* name;
  FieldPointer<C> member;
};

// Puts the separator in front of each field written, so the caller closes the line. With " ", a
// muted lane whose other fields are default gives " muted true".
template <class C>
void WriteFields(const C& object, const std::vector<Field<C>>& fields, std::string& out,
                 const char* separator) {
  // One default object per class, built on first use and compared with from then on.
  static const C defaults{};
  for (const Field<C>& field : fields) {
    std::visit(
        [&](auto pointer) {
          const auto& value = object.*pointer;
          // An omitted field comes back as whatever the reader's fresh object holds, so that
          // object must agree with C{} on every field in the table.
          if (value == defaults.*pointer) return;
          out += separator;
          out += field.name;
          out += ' ';
          using V = std::decay_t<decltype(value)>;
          // The member's type picks the spelling at compile time. An int32_t needs its own branch,
          // because a call to Number with it would be ambiguous between float and double.
          if constexpr (std::is_same_v<V, bool>)
            out += value ? "true" : "false";
          else if constexpr (std::is_same_v<V, std::string>)
            out += Quote(value);
          else if constexpr (std::is_same_v<V, NullableText>)
            out += QuoteNullable(value);
          else if constexpr (std::is_same_v<V, int32_t>)
            out += std::to_string(value);
          else
            out += Number(value);
        },
        field.member);
  }
}

// Returns false without touching the cursor when no field has this name, so the caller can go on
// to its own keys or report the word. A bad value throws instead. A setting given twice keeps the
// later value.
template <class C>
bool ReadField(C& object, const std::vector<Field<C>>& fields, const std::string& name, Cursor& cursor) {
  for (const Field<C>& field : fields) {
    if (name != field.name) continue;
    std::visit(
        [&](auto pointer) {
          auto& value = object.*pointer;
          using V = std::decay_t<decltype(value)>;
          // These branches must accept what WriteFields puts out for the same type; numbers of all
          // three types share the last one.
          if constexpr (std::is_same_v<V, bool>)
            value = cursor.Flag(field.name);
          else if constexpr (std::is_same_v<V, std::string>)
            value = cursor.Text(field.name);
          else if constexpr (std::is_same_v<V, NullableText>)
            value = cursor.NullableString(field.name);
          else
            value = cursor.Value<V>(field.name);
        },
        field.member);
    return true;
  }
  return false;
}

// The order here is the order in the text, and each name is also the keyword that starts its line.
// ChartReader::Line tests its own keywords first, so a field named like one of them, say music,
// would not be reached. measureUnit and audioNames are handled by hand, since FieldPointer has no
// alternative for an enumeration or a list.
const std::vector<Field<Project>>& ProjectFields() {
  using P = Project;
  static const std::vector<Field<P>> fields = {
      {"name", &P::name},
      {"projectPath", &P::projectPath},
      {"author", &P::author},
      {"inTime", &P::inTime},
      {"outTime", &P::outTime},
      {"bpm", &P::bpm},
      {"beatMultiplier", &P::beatMultiplier},
      {"difficulty", &P::difficulty},
      {"previewName", &P::previewName},
      {"divisions", &P::divisions},
      {"quantize", &P::quantize},
      {"showBeatLines", &P::showBeatLines},
      {"snapped", &P::snapped},
      {"toggleBackgroundTracks", &P::toggleBackgroundTracks},
      {"generatedVersion", &P::generatedVersion},
      {"editedVersion", &P::editedVersion},
      {"masterVolume", &P::masterVolume},
      {"consoleLogSystem", &P::consoleLogSystem},
      {"consoleLogErrors", &P::consoleLogErrors},
      {"consoleFullLogs", &P::consoleFullLogs},
      {"pointerPosition", &P::pointerPosition},
      {"viewPosition", &P::viewPosition},
      {"verticalViewPosition", &P::verticalViewPosition},
      {"scale", &P::scale},
  };
  return fields;
}

// These go on one line behind the word test, not on lines of their own like the project's fields.
const std::vector<Field<TestConfiguration>>& TestFields() {
  using T = TestConfiguration;
  static const std::vector<Field<T>> fields = {
      {"inputTimeOffset", &T::inputTimeOffset},
      {"sheetLength", &T::sheetLength},
      {"speedMultiplier", &T::speedMultiplier},
      {"perfectCheckTiming", &T::perfectCheckTiming},
      {"normalCheckTiming", &T::normalCheckTiming},
      {"hitCheckTiming", &T::hitCheckTiming},
      {"basicScorePointTap", &T::basicScorePointTap},
      {"basicScoreSwipe", &T::basicScoreSwipe},
      {"basicScoreLongHold", &T::basicScoreLongHold},
      {"playAtCurrentPointerPosition", &T::playAtCurrentPointerPosition},
      {"autoPlay", &T::autoPlay},
  };
  return fields;
}

// The lane's number is absent because it stands right after the word lane, and the three
// enumerations because both sides handle them by hand as numbers.
const std::vector<Field<PlayableTrack>>& LaneFields() {
  using L = PlayableTrack;
  static const std::vector<Field<L>> fields = {
      {"volume", &L::volume},
      {"muted", &L::muted},
      {"keyBindingClip", &L::keyBindingClip},
      {"recording", &L::recording},
      {"keyBindingClipRepeat", &L::keyBindingClipRepeat},
      {"keyBindingClipRepeatRate", &L::keyBindingClipRepeatRate},
      {"autoSnap", &L::autoSnap},
      {"showNodeFromBackground", &L::showNodeFromBackground},
      {"playSoundFromBackground", &L::playSoundFromBackground},
  };
  return fields;
}

template <class E>
int32_t Raw(E value) {
  return static_cast<int32_t>(value);
}

// ---- enumeration words ----

const char* InterruptWord(InterruptOption option) {
  switch (option) {
    case InterruptOption::Undefined: return "undefined";
    // Here none means NoInterrupt, the value WriteNodes leaves out, and not Undefined, which has
    // its own word.
    case InterruptOption::NoInterrupt: return "none";
    case InterruptOption::InterruptByTheNextNode: return "next";
  }
  // A value outside the enumeration has no word; the null makes EnumText write its number.
  return nullptr;
}

const char* DirectionWord(SwipeDirection direction) {
  switch (direction) {
    // Unlike in InterruptWord, none is the Undefined value here.
    case SwipeDirection::Undefined: return "none";
    case SwipeDirection::Negative: return "left";
    case SwipeDirection::Positive: return "right";
  }
  return nullptr;
}

// An enumeration's word, or its number when it has no word.
template <class E>
std::string EnumText(E value, const char* (*word)(E)) {
  const char* w = word(value);
  return w ? std::string(w) : std::to_string(Raw(value));
}

// Tries the words first, then a plain number, the two forms EnumText writes.
template <class E>
E ReadEnum(Cursor& cursor, const char* what, const char* (*word)(E), std::initializer_list<E> values) {
  const std::string text = cursor.Word(what);
  for (E value : values) {
    // Compared without a null check, so each entry of `values` must have a word.
    if (text == word(value)) return value;
  }
  int32_t raw = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw ParseError(std::string("unknown ") + what + " " + text);
  }
  // The number is not held against the known values: one that EnumText wrote as 7 comes back as 7.
  return static_cast<E>(raw);
}

// ---- writing ----

void WriteNodeAttributes(const PlayableTrackNode& node, int ownLane, std::string& out) {
  // The reader gives a node its section's lane unless told otherwise, so just a differing one is
  // written: in lane 2, a node with trackIndex 3 gets " lane 3".
  if (node.trackIndex != ownLane) out += " lane " + std::to_string(node.trackIndex);
  if (node.volume != 1) out += " volume " + Number(node.volume);
  if (node.scoreMultiplier != 1) out += " score " + Number(node.scoreMultiplier);
  if (node.colorTag != SerializableColor{}) out += " color " + Color(node.colorTag);
  // Tests for presence, not content: an empty name is still written, as from "".
  if (node.fromBackground) out += " from " + Quote(*node.fromBackground);
}

// Writes one line per note: the values the reader expects by position, then optional settings as
// name and value. The indent is for people, since Tokenise drops it.
void WriteNodes(const NodeList& nodes, int ownLane, std::string& out) {
  for (const auto& node : nodes) {
    // An empty entry gives no line, so it is gone after a round trip.
    if (!node) continue;
    if (const auto* tap = dynamic_cast<const PlayablePointTapNode*>(node.get())) {
      out += "  tap " + Number(tap->note.timing) + " " + Quote(tap->note.clipName);
      if (tap->interruption != InterruptOption::NoInterrupt) {
        out += " interrupt " + EnumText(tap->interruption, InterruptWord);
      }
      WriteNodeAttributes(*tap, ownLane, out);
      out += '\n';
    } else if (const auto* swipe = dynamic_cast<const PlayableSwipeNode*>(node.get())) {
      out += "  swipe " + Number(swipe->note.timing) + " " + EnumText(swipe->note.direction, DirectionWord) +
             " " + Quote(swipe->note.clipName);
      if (swipe->interruption != InterruptOption::NoInterrupt) {
        out += " interrupt " + EnumText(swipe->interruption, InterruptWord);
      }
      WriteNodeAttributes(*swipe, ownLane, out);
      out += '\n';
    } else if (const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(node.get())) {
      const LongHoldNote& note = *hold->note;
      out += "  hold " + Number(note.timing) + " " + Quote(note.clipName);
      // PlayOnce is the unwritten case and Repeat has a word. Another value goes out as a number,
      // so Playing 5 becomes " playing 5".
      if (note.playingType == Playing::Repeat) {
        out += " repeat";
      } else if (note.playingType != Playing::PlayOnce) {
        out += " playing " + std::to_string(Raw(note.playingType));
      }
      if (note.repeatRate != 1) out += " rate " + Number(note.repeatRate);
      WriteNodeAttributes(*hold, ownLane, out);
      out += '\n';
      // The points must follow their hold directly, because a to line names no hold and joins the
      // latest one.
      for (const auto& point : note.children) {
        out += "    to " + Number(point->timingOffset) + " " + std::to_string(point->onTrack);
        if (!point->subClip.empty()) out += " sound " + Quote(point->subClip);
        if (point->numberOfPointFromLast != 0)
          out += " steps " + std::to_string(point->numberOfPointFromLast);
        if (point->volume != 1) out += " volume " + Number(point->volume);
        if (point->colorTag != SerializableColor{}) out += " color " + Color(point->colorTag);
        out += '\n';
      }
    }
  }
}

// Adds to a line already begun; music, event and background share it, and ReadTrack is its
// counterpart.
void WriteTrack(const Track& track, std::string& out) {
  if (track.volume != 1) out += " volume " + Number(track.volume);
  if (track.muted) out += " muted true";
}

}  // namespace

// The chart line must come first, as the reader refuses anything else there.
std::string WriteChartText(const Project& project) {
  std::string out = "chart\n";
  // With the separator in front, a project where just bpm differs, at 120, begins with chart, an
  // empty line and bpm 120; the line is closed further down.
  WriteFields(project, ProjectFields(), out, "\n");
  if (project.measureUnit != MeasureUnit::TimeSecond) {
    out += "\nmeasureUnit " + std::to_string(Raw(project.measureUnit));
  }
  if (!project.audioNames.empty()) {
    out += "\naudioNames";
    for (const auto& name : project.audioNames) out += " " + Quote(name);
  }
  out += '\n';
  // A configuration equal to the default gives no line at all, so the word test does not stand
  // alone.
  if (project.testConfig && !(*project.testConfig == TestConfiguration{})) {
    std::string settings;
    WriteFields(*project.testConfig, TestFields(), settings, " ");
    out += "test" + settings + '\n';
  }
  if (project.musicTrack) {
    out += "music " + Quote(project.musicTrack->musicAudioName);
    WriteTrack(*project.musicTrack, out);
    out += '\n';
  }
  // The event line appears when it has something to say, while an existing music track is written
  // even with an empty name and default settings.
  if (project.eventTrack && (!project.eventTrack->musicAudioName.empty() || project.eventTrack->volume != 1 ||
                             project.eventTrack->muted)) {
    out += "event " + Quote(project.eventTrack->musicAudioName);
    WriteTrack(*project.eventTrack, out);
    out += '\n';
  }
  for (const auto& lane : project.playableTracks) {
    out += "\nlane " + std::to_string(lane->index);
    std::string settings;
    WriteFields(*lane, LaneFields(), settings, " ");
    out += settings;
    if (lane->keyBinding != KeyCode::None) out += " keyBinding " + std::to_string(Raw(lane->keyBinding));
    if (lane->keyBindingRepeat != KeyCode::None) {
      out += " keyBindingRepeat " + std::to_string(Raw(lane->keyBindingRepeat));
    }
    if (lane->longHoldRecordType != LongHoldRecordType::OneShotLong) {
      out += " longHoldRecordType " + std::to_string(Raw(lane->longHoldRecordType));
    }
    out += '\n';
    WriteNodes(lane->trackNodes, lane->index, out);
    // Must come right after the lane's own notes, where the reader accepts it. The notes below it
    // go to recordingNodes and share the lane's number as their default lane.
    if (!lane->recordingNodes.empty()) {
      out += "recorded\n";
      WriteNodes(lane->recordingNodes, lane->index, out);
    }
  }
  for (const auto& background : project.backgroundTracks) {
    if (!background) continue;
    out += "\nbackground " + Quote(background->name);
    if (background->trackColor != SerializableColor{}) out += " color " + Color(background->trackColor);
    WriteTrack(*background, out);
    out += '\n';
    // A background has no lane of its own; 0 matches the ownLane_ the reader sets for one.
    WriteNodes(background->trackNodes, 0, out);
  }
  return out;
}

namespace {

class ChartReader {
 public:
  // Goes through the text line by line and returns the finished project, or throws a ParseError
  // that already carries its line. Meant for one call per reader, since the state between lines is
  // not reset at the start.
  std::shared_ptr<Project> Read(std::string_view text) {
    project_ = std::make_shared<Project>();
    size_t number = 0;
    size_t start = 0;
    bool header = false;
    // The <= lets empty text, and the rest after a final line break, count as one more empty line.
    // It adds no tokens, so empty text ends in the header check below.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      try {
        Cursor cursor(Tokenise(text.substr(start, end - start)));
        if (!cursor.Done()) {
          const std::string word = cursor.Word("a keyword");
          if (!header) {
            if (word != "chart") throw ParseError("a chart begins with the word chart");
            header = true;
          } else {
            // A word other than to closes the hold before it, so a hold without points is reported
            // at the next keyword's line.
            if (word != "to") EndHold();
            Line(word, cursor);
            if (hold_ && word != "to") holdLine_ = static_cast<int>(number);
          }
          // Line takes the tokens it knows; a leftover such as the 130 in "bpm 120 130" is an
          // error and not dropped silently.
          if (!cursor.Done()) throw ParseError("unexpected " + cursor.Next("").text);
        }
      } catch (const ParseError& e) {
        // Set before the throw, so that ErrorLine can be asked once the exception has left Read.
        line_ = static_cast<int>(number);
        throw ParseError("line " + std::to_string(number) + ": " + e.what());
      }
      start = end + 1;
    }
    // Thrown outside the try, so line_ stays 0, which stands for the text as a whole.
    if (!header) throw ParseError("an empty chart");
    try {
      EndHold();
    } catch (const ParseError& e) {
      line_ = holdLine_;
      throw ParseError("line " + std::to_string(holdLine_) + ": " + e.what());
    }
    return project_;
  }

 private:
  // A hold's length is its last point's time: a hold without one cannot be played.
  void EndHold() {
    if (hold_ && hold_->note->children.empty()) throw ParseError("a hold needs at least one point (to)");
  }

  // Handles one line by its first word. Words that open a section or a note move nodes_, ownLane_
  // and hold_, on which the lines after them depend; the others fill the project in place.
  void Line(const std::string& word, Cursor& cursor) {
    Project& p = *project_;
    if (word == "lane") {
      auto lane = NewPlayableTrack(cursor.Value<int32_t>("lane number"));
      while (!cursor.Done()) {
        const std::string key = cursor.Word("a lane setting");
        if (ReadField(*lane, LaneFields(), key, cursor)) continue;
        if (key == "keyBinding") {
          lane->keyBinding = static_cast<KeyCode>(cursor.Value<int32_t>("keyBinding"));
        } else if (key == "keyBindingRepeat") {
          lane->keyBindingRepeat = static_cast<KeyCode>(cursor.Value<int32_t>("keyBindingRepeat"));
        } else if (key == "longHoldRecordType") {
          lane->longHoldRecordType =
              static_cast<LongHoldRecordType>(cursor.Value<int32_t>("longHoldRecordType"));
        } else {
          throw ParseError("unknown lane setting " + key);
        }
      }
      p.playableTracks.push_back(lane);
      // Points into the lane object itself, which the project shares, so it stays valid while
      // playableTracks grows.
      nodes_ = &lane->trackNodes;
      ownLane_ = lane->index;
      // Cleared with each new section, so that a to line cannot reach back to a hold in the
      // section before.
      hold_ = nullptr;
    } else if (word == "recorded") {
      // Comparing with the last lane's own list refuses a second recorded for the same lane, as
      // well as one after a background.
      if (p.playableTracks.empty() || nodes_ != &p.playableTracks.back()->trackNodes) {
        throw ParseError("recorded belongs right after a lane's own notes");
      }
      nodes_ = &p.playableTracks.back()->recordingNodes;
      hold_ = nullptr;
    } else if (word == "background") {
      auto background = NewBackgroundTrack(cursor.Text("background name"), {});
      while (!cursor.Done()) {
        const std::string key = cursor.Word("a background setting");
        if (key == "color") {
          background->trackColor = cursor.ReadColor();
        } else if (!ReadTrack(*background, key, cursor)) {
          throw ParseError("unknown background setting " + key);
        }
      }
      p.backgroundTracks.push_back(background);
      nodes_ = &background->trackNodes;
      ownLane_ = 0;
      hold_ = nullptr;
    } else if (word == "tap" || word == "swipe" || word == "hold") {
      if (!nodes_) throw ParseError(word + " comes after a lane or a background");
      Node(word, cursor);
    } else if (word == "to") {
      if (!hold_) throw ParseError("to comes after a hold");
      Point(cursor);
    } else if (word == "test") {
      while (!cursor.Done()) {
        const std::string key = cursor.Word("a test setting");
        // testConfig, and musicTrack and eventTrack below, are used without a check, so a new
        // Project must come with all three. Several test lines add up in the same object.
        if (!ReadField(*p.testConfig, TestFields(), key, cursor))
          throw ParseError("unknown test setting " + key);
      }
    } else if (word == "music" || word == "event") {
      Track* track = nullptr;
      if (word == "music") {
        p.musicTrack->musicAudioName = cursor.Text("music clip");
        track = p.musicTrack.get();
      } else {
        p.eventTrack->musicAudioName = cursor.Text("event clip");
        track = p.eventTrack.get();
      }
      while (!cursor.Done()) {
        const std::string key = cursor.Word("a track setting");
        if (!ReadTrack(*track, key, cursor)) throw ParseError("unknown track setting " + key);
      }
    } else if (word == "audioNames") {
      // A second audioNames line replaces the first one.
      p.audioNames.clear();
      while (!cursor.Done()) p.audioNames.push_back(cursor.Text("audio name"));
    } else if (word == "measureUnit") {
      p.measureUnit = static_cast<MeasureUnit>(cursor.Value<int32_t>("measureUnit"));
    } else if (!ReadField(p, ProjectFields(), word, cursor)) {
      // Reached when neither a keyword nor a project field matches, so a misspelt name stops the
      // reading.
      throw ParseError("unknown word " + word);
    }
  }

  // Returns false for a key it does not know and leaves the error to the caller, which can say
  // what kind of line it was.
  static bool ReadTrack(Track& track, const std::string& key, Cursor& cursor) {
    if (key == "volume") {
      track.volume = cursor.Value<float>("volume");
    } else if (key == "muted") {
      track.muted = cursor.Flag("muted");
    } else {
      return false;
    }
    return true;
  }

  // Reads the values given by position, which differ by kind, then the settings in any order. The
  // node joins the list once its whole line has been understood.
  void Node(const std::string& kind, Cursor& cursor) {
    std::shared_ptr<PlayableTrackNode> node;
    // Points into the new node for a tap or a swipe and stays null for a hold, which makes
    // interrupt an unknown setting there.
    InterruptOption* interruption = nullptr;
    // Ends the previous hold, and keeps repeat, playing and rate from being accepted on a tap or a
    // swipe.
    hold_ = nullptr;
    if (kind == "tap") {
      auto tap = NewPointTapNode();
      tap->note.timing = cursor.Value<float>("tap time");
      tap->note.clipName = cursor.Text("tap sound");
      interruption = &tap->interruption;
      node = tap;
    } else if (kind == "swipe") {
      auto swipe = NewSwipeNode();
      swipe->note.timing = cursor.Value<float>("swipe time");
      swipe->note.direction =
          ReadEnum(cursor, "swipe direction", DirectionWord,
                   {SwipeDirection::Undefined, SwipeDirection::Negative, SwipeDirection::Positive});
      swipe->note.clipName = cursor.Text("swipe sound");
      interruption = &swipe->interruption;
      node = swipe;
    } else {
      auto hold = NewLongHoldNode();
      hold->note->timing = cursor.Value<float>("hold time");
      hold->note->clipName = cursor.Text("hold sound");
      hold_ = hold.get();
      node = hold;
    }
    // Set before the settings so that a lane setting can override it.
    node->trackIndex = ownLane_;
    while (!cursor.Done()) {
      const std::string key = cursor.Word("a note setting");
      if (key == "lane") {
        node->trackIndex = cursor.Value<int32_t>("lane");
      } else if (key == "volume") {
        node->volume = cursor.Value<float>("volume");
      } else if (key == "score") {
        node->scoreMultiplier = cursor.Value<float>("score");
      } else if (key == "color") {
        node->colorTag = cursor.ReadColor();
      } else if (key == "from") {
        node->fromBackground = cursor.Text("from");
      } else if (key == "interrupt" && interruption) {
        *interruption = ReadEnum(cursor, "interrupt", InterruptWord,
                                 {InterruptOption::Undefined, InterruptOption::NoInterrupt,
                                  InterruptOption::InterruptByTheNextNode});
      } else if (key == "repeat" && hold_) {
        hold_->note->playingType = Playing::Repeat;
      } else if (key == "playing" && hold_) {
        hold_->note->playingType = static_cast<Playing>(cursor.Value<int32_t>("playing"));
      } else if (key == "rate" && hold_) {
        hold_->note->repeatRate = cursor.Value<float>("rate");
      } else {
        throw ParseError("unknown " + kind + " setting " + key);
      }
    }
    nodes_->push_back(node);
  }

  // Adds a point to the current hold; Line has checked that there is one.
  void Point(Cursor& cursor) {
    auto point = std::make_shared<LongHoldData>();
    point->timingOffset = cursor.Value<float>("point time");
    point->onTrack = cursor.Value<int32_t>("point lane");
    while (!cursor.Done()) {
      const std::string key = cursor.Word("a point setting");
      if (key == "sound") {
        point->subClip = cursor.Text("sound");
      } else if (key == "steps") {
        point->numberOfPointFromLast = cursor.Value<int32_t>("steps");
        if (point->numberOfPointFromLast < 0) throw ParseError("steps cannot be negative");
      } else if (key == "volume") {
        point->volume = cursor.Value<float>("volume");
      } else if (key == "color") {
        point->colorTag = cursor.ReadColor();
      } else {
        throw ParseError("unknown point setting " + key);
      }
    }
    // Equal times are allowed: after a point at 0.5 another at 0.5 is accepted and one at 0.4
    // refused. This keeps the last point the latest, which the hold's length relies on.
    if (!hold_->note->children.empty() && point->timingOffset < hold_->note->children.back()->timingOffset) {
      throw ParseError("a hold's points go forward in time");
    }
    hold_->note->children.push_back(point);
  }

 public:
  int ErrorLine() const { return line_; }

 private:
  std::shared_ptr<Project> project_;
  int line_ = 0;
  // The line that last left a hold open, used if the text ends there.
  int holdLine_ = 0;
  // The list the next note goes to; null until the first lane or background. The project owns it.
  NodeList* nodes_ = nullptr;
  int32_t ownLane_ = 0;
  // The hold that takes the next points, or null. Not owned: the node lives in the list behind
  // nodes_.
  PlayableLongHoldNode* hold_ = nullptr;
};

}  // namespace

// The reader stands outside the try so that the handler can still ask it for the line. `errorLine`
// is left untouched on success.
platform::StreamResult<std::shared_ptr<Project>> ParseChartText(std::string_view text, int* errorLine) {
  ChartReader reader;
  try {
    return reader.Read(text);
  } catch (const ParseError& e) {
    if (errorLine) *errorLine = reader.ErrorLine();
    return platform::StreamResult<std::shared_ptr<Project>>::Failure(std::string("chart text: ") + e.what());
  }
}

}  // namespace Tavrin::Rhythm
