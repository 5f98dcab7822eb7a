/*
 * Shapes one paragraph of UTF-16 into runs of positioned glyphs, and caches the results. Shape
 * builds a key from font, language and text and calls Compute on a miss. Compute assigns a bidi
 * level, script and face to each unit, cuts a run wherever one of them changes, and has HarfBuzz
 * shape each run. Line-break and grapheme flags are added last, over the whole text. Measurements
 * are fractions of the font size, so one result serves every size.
 */
#include "engine/text/shaping.h"

#include "engine/text/font_internal.h"
#include "engine/text/lru_cache.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <map>

namespace engine {
namespace {

// Counts paragraphs, whatever their length.
constexpr size_t kParagraphCacheSize = 1024;

// The language whose forms a script's text is shaped with when the style names none.
const char* DefaultLanguage(UScriptCode script) {
  switch (script) {
    case USCRIPT_LATIN: return "en";
    case USCRIPT_ARABIC: return "ar";
    case USCRIPT_THAI: return "th";
    case USCRIPT_DEVANAGARI: return "hi";
    case USCRIPT_HAN: return "zh-Hans";
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA: return "ja";
    case USCRIPT_HANGUL: return "ko";
    case USCRIPT_CYRILLIC: return "ru";
    case USCRIPT_GREEK: return "el";
    case USCRIPT_HEBREW: return "he";
    default: return nullptr;
  }
}

// Characters that belong with the character before them, whatever face has them.
bool Clings(UChar32 c) {
  int8_t type = u_charType(c);
  // Format characters include the zero-width joiner, so joined emoji are not split between faces.
  // The explicit ranges are the variation selectors.
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_FORMAT_CHAR || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace

// Holds the objects that are reused from one paragraph to the next. Both the HarfBuzz buffer and
// the break iterators carry the state of the text last given to them, so one Impl can work on only
// one paragraph at a time.
struct Shaper::Impl {
  hb_buffer_t* buffer = hb_buffer_create();
  UBreakIterator* graphemes = nullptr;
  std::map<std::string, UBreakIterator*> lineBreakers;  // by language
  LruCache<std::u16string, std::shared_ptr<const ShapedParagraph>> cache{kParagraphCacheSize};

  ~Impl() {
    hb_buffer_destroy(buffer);
    if (graphemes) ubrk_close(graphemes);
    for (auto& [language, breaker] : lineBreakers) ubrk_close(breaker);
  }

  UBreakIterator* LineBreaker(const std::string& language) {
    // Only the primary language selects the breaker: "zh-Hans" and "zh-Hant" share "zh". A tag
    // without a hyphen is used whole.
    std::string locale = language.substr(0, language.find('-'));
    auto it = lineBreakers.find(locale);
    if (it != lineBreakers.end()) return it->second;
    UErrorCode error = U_ZERO_ERROR;
    UBreakIterator* breaker = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &error);
    if (U_FAILURE(error)) breaker = nullptr;
    // A failed open is stored as null too, so it is not tried again for each paragraph.
    lineBreakers[locale] = breaker;
    return breaker;
  }

  UBreakIterator* Graphemes() {
    if (!graphemes) {
      UErrorCode error = U_ZERO_ERROR;
      graphemes = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &error);
      if (U_FAILURE(error)) graphemes = nullptr;
    }
    return graphemes;
  }

  // Sets `flag` on the unit that follows each boundary. A null breaker or an ICU error leaves the
  // flags as they were.
  static void MarkBoundaries(UBreakIterator* breaker, std::u16string_view text, uint8_t flag,
                             std::vector<uint8_t>& flags) {
    if (!breaker) return;
    UErrorCode error = U_ZERO_ERROR;
    ubrk_setText(breaker, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                 &error);
    if (U_FAILURE(error)) return;
    for (int32_t b = ubrk_first(breaker); b != UBRK_DONE; b = ubrk_next(breaker)) {
      // The last boundary lies at the end of the text, where no unit exists: "ab cd" has line
      // boundaries 0, 3 and 5, and 5 is dropped.
      if (b >= 0 && static_cast<size_t>(b) < flags.size()) flags[b] |= flag;
    }
  }

  std::shared_ptr<const ShapedParagraph> Compute(const Font& font, std::u16string_view text,
                                                 const std::string& language);
};

Shaper::Shaper() : impl_(std::make_unique<Impl>()) {}
Shaper::~Shaper() = default;

// Paragraphs still held by callers survive, since the cache only shares ownership.
void Shaper::Clear() { impl_->cache.Clear(); }

std::shared_ptr<const ShapedParagraph> Shaper::Shape(const Font& font, std::u16string_view text,
                                                     const std::string& language) {
  std::u16string key;
  key.reserve(text.size() + language.size() + 3);
  // The 32-bit id is split over two units, so 0x00010002 becomes 1 and 2 with no bits lost.
  key.push_back(static_cast<char16_t>(font.Id() >> 16));
  key.push_back(static_cast<char16_t>(font.Id() & 0xFFFF));
  for (char c : language) key.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  // The separator marks where the language ends, so that language "en" with text "a" differs from
  // language "ena" with no text.
  key.push_back(u'\x1');
  key.append(text);
  if (auto* hit = impl_->cache.Find(key)) return *hit;
  ++shapedCount_;
  return impl_->cache.Put(key, impl_->Compute(font, text, language));
}

std::shared_ptr<const ShapedParagraph> Shaper::Impl::Compute(const Font& font, std::u16string_view text,
                                                             const std::string& language) {
  auto para = std::make_shared<ShapedParagraph>();
  const auto n = static_cast<int32_t>(text.size());
  para->advance.assign(text.size(), 0);
  para->flags.assign(text.size(), 0);
  // Leaves early because the last step writes to flags[0], which an empty text does not have.
  if (n == 0) return para;
  const auto* units = reinterpret_cast<const UChar*>(text.data());

  // Bidirectional levels, the paragraph's direction taken from its first strong character.
  std::vector<uint8_t> levels(text.size(), 0);
  UErrorCode error = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(n, 0, &error);
  if (U_SUCCESS(error)) ubidi_setPara(bidi, units, n, UBIDI_DEFAULT_LTR, nullptr, &error);
  if (U_SUCCESS(error)) {
    const UBiDiLevel* raw = ubidi_getLevels(bidi, &error);
    if (U_SUCCESS(error) && raw) {
      // The mask clears ICU's override bit and leaves the plain level.
      for (int32_t i = 0; i < n; ++i) levels[i] = raw[i] & 0x7F;
      para->baseLevel = ubidi_getParaLevel(bidi) & 1;
    }
  }
  if (bidi) ubidi_close(bidi);

  // Script and face per unit. Common characters (spaces, digits, punctuation) and marks join
  // the run around them, so a word keeps one face and one script as far as the font allows.
  std::vector<UScriptCode> scripts(text.size(), USCRIPT_COMMON);
  std::vector<uint8_t> faces(text.size(), 0);
  const auto& chain = font.Faces();
  UScriptCode lastScript = USCRIPT_INVALID_CODE;
  int lastFace = -1;
  for (int32_t i = 0; i < n;) {
    const int32_t start = i;
    UChar32 c = 0;
    U16_NEXT(units, i, n, c);
    UErrorCode scriptError = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(c, &scriptError);
    bool common = U_FAILURE(scriptError) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
    // Before the first real script this is still USCRIPT_INVALID_CODE, which marks the unit for
    // the pass after the loop.
    if (common) script = lastScript;
    int face;
    // A mark stays with its base even when the face lacks it, because a change of face would cut
    // the run and shape the two apart.
    if (lastFace >= 0 && Clings(c)) {
      face = lastFace;
    } else if (common && lastFace >= 0 && chain[lastFace]->HasGlyph(c)) {
      face = lastFace;
    } else {
      face = font.FaceFor(c);
    }
    // Covers both halves of a surrogate pair, so a run never starts between them.
    for (int32_t u = start; u < i; ++u) {
      scripts[u] = script;
      faces[u] = static_cast<uint8_t>(face);
      if (u_isUWhiteSpace(c)) para->flags[u] |= kWhitespace;
      if (c == 0x20 || c == 0xA0 || c == 0x3000) para->flags[u] |= kJustifiable;
    }
    lastScript = script;
    lastFace = face;
  }
  // Leading common characters take the script that follows them.
  UScriptCode first = USCRIPT_COMMON;
  // Text made only of common characters finds no script here and keeps USCRIPT_COMMON.
  for (auto s : scripts) {
    if (s != USCRIPT_INVALID_CODE) {
      first = s;
      break;
    }
  }
  for (auto& s : scripts) {
    // Unresolved units occur only at the front, since later common characters copy the script
    // before them.
    if (s != USCRIPT_INVALID_CODE) break;
    s = first;
  }

  hb_language_t chosen =
      language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(language.c_str(), -1);
  for (int32_t start = 0; start < n;) {
    int32_t end = start + 1;
    // A run needs a single direction, script and face, as HarfBuzz takes one of each per call.
    while (end < n && levels[end] == levels[start] && scripts[end] == scripts[start] &&
           faces[end] == faces[start])
      ++end;
    ShapedRun run;
    run.start = start;
    run.end = end;
    run.level = levels[start];
    run.face = faces[start];
    const auto& impl = chain[run.face]->Internal();

    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run's range, so HarfBuzz sees the neighbouring characters
    // and Arabic letters can take joining forms across a run edge. Cluster values are therefore
    // offsets into the paragraph, not the run.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(units), n, static_cast<unsigned>(start),
                        end - start);
    // Odd bidi levels run right to left.
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    const char* shortName = uscript_getShortName(scripts[start]);
    hb_buffer_set_script(buffer, shortName ? hb_script_from_string(shortName, -1) : HB_SCRIPT_COMMON);
    hb_language_t runLanguage = chosen;
    // A language named by the caller applies to every run; otherwise each run takes the default
    // for its script, if it has one.
    if (runLanguage == HB_LANGUAGE_INVALID) {
      if (const char* fallback = DefaultLanguage(scripts[start]))
        runLanguage = hb_language_from_string(fallback, -1);
    }
    hb_buffer_set_language(buffer, runLanguage);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // Only the outer runs touch the paragraph's ends; inner runs must not be shaped as if the text
    // began or stopped there.
    if (start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (end == n) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(impl.hbFont, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const float em = static_cast<float>(impl.unitsPerEm);
    run.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph glyph;
      glyph.glyph = infos[g].codepoint;
      // Keeps the index within the run, since it addresses the paragraph's advance array below.
      glyph.cluster = std::clamp(static_cast<int>(infos[g].cluster), start, end - 1);
      // The HarfBuzz font is scaled to its em, so dividing gives a fraction of the size: 1024 of
      // 2048 units is 0.5.
      glyph.advance = static_cast<float>(positions[g].x_advance) / em;
      glyph.offsetX = static_cast<float>(positions[g].x_offset) / em;
      glyph.offsetY = static_cast<float>(positions[g].y_offset) / em;
      // Several glyphs can share a cluster, so widths add up. An "fi" ligature puts its full width
      // on the "f" and leaves 0 on the "i".
      para->advance[glyph.cluster] += glyph.advance;
      run.glyphs.push_back(glyph);
    }
    // Runs are stored in text order, while the glyphs of a right-to-left run are in visual order;
    // reordering the runs for display is left to the user of the paragraph.
    para->runs.push_back(std::move(run));
    start = end;
  }

  MarkBoundaries(LineBreaker(language), text, kBreakBefore, para->flags);
  MarkBoundaries(Graphemes(), text, kGraphemeStart, para->flags);
  // Guarantees that the first unit starts a grapheme even when no grapheme breaker could be
  // opened.
  para->flags[0] |= kGraphemeStart;
  return para;
}

}  // namespace engine
