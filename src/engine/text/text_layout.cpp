/*
 * Turns styled text into positioned glyph quads and caches the results. Layout cleans the style,
 * looks for a cached layout, then has Prepare parse and shape the text, Break cut it into lines at
 * a size, and Glyph find or rasterise each glyph in the atlas. Measure takes the same path but
 * stops after the line breaking, so it leaves the atlas alone. Shaping is independent of size,
 * which lets best fit repeat the breaking alone. A layout records the generation of the atlas
 * pages it samples, and a cached one is reused only while those still match.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font_internal.h"
#include "engine/text/lru_cache.h"
#include "engine/text/rich_text.h"
#include "engine/text/shaping.h"

#include FT_OUTLINE_H
#include <unicode/ubidi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr size_t kLayoutCacheSize = 512;
constexpr size_t kMeasureCacheSize = 512;
// Slack in layout units when comparing with the box, so float rounding in summed advances does not
// wrap or reject text that fits exactly.
constexpr float kEpsilon = 0.01f;

// Float to int without undefined behaviour on NaN or out-of-range values.
int RoundToInt(float v) {
  if (!(v == v)) return 0;
  // Within a 32-bit int and a 32-bit long, so both lround and the cast are defined.
  constexpr float kLimit = 1e9f;
  return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Everything about a layout call that its result depends on; fonts by id, so the cache keeps
// no font alive.
struct LayoutKey {
  std::string text;
  TextStyle style;  // with the font cleared
  uint32_t fontId = 0;
  float width = 0, height = 0, pixelsPerUnit = 0;
  // Equality takes in a new field by itself, but LayoutKeyHash must be extended by hand. A field
  // missing there costs collisions, not wrong hits.
  bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
  size_t operator()(const LayoutKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    const TextStyle& s = k.style;
    for (float f : {s.size, s.color.r, s.color.g, s.color.b, s.color.a, s.lineSpacing, s.minSize, s.maxSize,
                    k.width, k.height, k.pixelsPerUnit})
      mix(std::hash<float>()(f));
    // Each enum gets four bits, so its values must stay below 16 to keep clear of the next field.
    mix(static_cast<size_t>(s.align) | static_cast<size_t>(s.verticalAlign) << 4 |
        static_cast<size_t>(s.overflow) << 8 | size_t{s.wrap} << 12 | size_t{s.bestFit} << 13 |
        size_t{s.richText} << 14);
    mix(std::hash<std::string>()(s.language));
    mix(k.fontId);
    return h;
  }
};

// The style with every number made finite, so the caches' keys compare equal to themselves and
// no NaN reaches the arithmetic.
TextStyle Sanitised(const TextStyle& requested) {
  // Only the upper end is bounded here, so zero and negative sizes pass through and the callers
  // must check for them. A NaN or infinite size becomes 0, and a size of 5000 becomes 4096.
  TextStyle style = requested;
  auto clean = [](float& v, float fallback, float most) {
    v = std::isfinite(v) ? std::min(v, most) : fallback;
  };
  clean(style.size, 0, 4096);
  clean(style.minSize, 1, 4096);
  clean(style.maxSize, 72, 4096);
  clean(style.lineSpacing, 1, 100);
  for (int c = 0; c < 4; ++c) clean(style.color[c], 1, 1e6f);
  return style;
}

LayoutKey MakeKey(std::string_view text, const TextStyle& style, float width, float height, float ppu) {
  LayoutKey key{std::string(text), style, style.font ? style.font->Id() : 0, width, height, ppu};
  key.style.font = nullptr;
  return key;
}

// The text, styled and shaped paragraph by paragraph; free of any size.
struct Prepared {
  struct Paragraph {
    int begin = 0, end = 0;  // UTF-16 units of `styled.text`
    std::shared_ptr<const ShapedParagraph> shaped;
  };
  StyledText styled;
  std::vector<Paragraph> paragraphs;
  // Bytes of the text as given, tags included: the source offset used for a position past the last
  // unit.
  int sourceLength = 0;
};

struct Line {
  int paragraph = 0;
  // [contentEnd, end) is the trailing whitespace. It belongs to the line but adds nothing to its
  // width and is not drawn.
  int begin = 0, end = 0, contentEnd = 0;  // units within the paragraph
  float width = 0;                         // pen advance of [begin, contentEnd)
  float factor = 1;                        // largest size factor on the line
  bool lastOfParagraph = false;
};

struct Lines {
  std::vector<Line> lines;
  float widest = 0;
  bool brokeWord = false;  // a word had to be split to fit the width
};

// Height of the first `count` lines: the first line's ascent, a line height (times the
// spacing) per further line, and the last line's descent.
float BlockHeight(const Lines& lines, size_t count, float size, const FontFace& primary, float spacing) {
  // With ascent 0.8, line height 1.2, descent 0.2, size 10 and spacing 1, three lines take 8 + 12
  // + 12 + 2 = 34. Layout's baseline loop adds up the same steps and must stay in line with this.
  float height = 0;
  for (size_t i = 0; i < count; ++i) {
    const float f = lines.lines[i].factor * size;
    height += i == 0 ? primary.Ascent() * f : primary.LineHeight() * f * spacing;
  }
  if (count > 0) height += primary.Descent() * lines.lines[count - 1].factor * size;
  return height;
}

bool IsSeparator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

struct TextSystem::Impl {
  Shaper shaper;
  LruCache<LayoutKey, TextLayout, LayoutKeyHash> layouts{kLayoutCacheSize};
  LruCache<LayoutKey, glm::vec2, LayoutKeyHash> measures{kMeasureCacheSize};
  Stats stats;

  Prepared Prepare(std::string_view text, const TextStyle& style);
  Lines Break(const Prepared& prepared, float size, float maxWidth) const;
  const GlyphAtlas::Slot* Glyph(GlyphAtlas& atlas, const FontFace& face, uint32_t glyph, int quarterPixels,
                                bool bold, bool italic);
};

namespace {
// Hands out the pointer itself, so Shutdown can empty it and a later Instance call can build a new
// system. References obtained before Shutdown dangle after it.
std::unique_ptr<TextSystem>& SharedSystem() {
  static std::unique_ptr<TextSystem> shared;
  return shared;
}
}  // namespace

TextSystem& TextSystem::Instance() {
  auto& shared = SharedSystem();
  if (!shared) shared = std::make_unique<TextSystem>();
  return *shared;
}

void TextSystem::Shutdown() { SharedSystem().reset(); }

namespace {
// Starts at 1, so a default-constructed TextLayout, whose system is 0, is not current in any
// system.
uint64_t NextSystemSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

TextSystem::TextSystem(GlyphAtlas::Settings atlas)
    : impl_(std::make_unique<Impl>()), atlas_(atlas), serial_(NextSystemSerial()) {}
TextSystem::~TextSystem() = default;

TextSystem::Stats TextSystem::GetStats() const {
  Stats stats = impl_->stats;
  stats.paragraphsShaped = impl_->shaper.ShapedCount();
  return stats;
}

// The atlas is left as it is, so layouts already handed out stay current.
void TextSystem::ClearCaches() {
  impl_->layouts.Clear();
  impl_->measures.Clear();
  impl_->shaper.Clear();
}

// A layout without quads lists no pages, so it stays current for as long as its system does.
bool TextSystem::IsCurrent(const TextLayout& layout) const {
  return layout.system == serial_ &&
         std::all_of(layout.pages.begin(), layout.pages.end(),
                     [this](const auto& used) { return atlas_.PageGeneration(used.first) == used.second; });
}

// The check comes first: a stale layout must be laid out again, and its pages are not marked as
// used.
bool TextSystem::Keep(const TextLayout& layout) {
  if (!IsCurrent(layout)) return false;
  atlas_.BeginUse();
  for (const auto& used : layout.pages) atlas_.Touch(used.first);
  return true;
}

Prepared TextSystem::Impl::Prepare(std::string_view text, const TextStyle& style) {
  Prepared prepared;
  RunStyle base;
  base.color = style.color;
  prepared.styled = ParseRichText(text, style.richText, base, style.size);
  prepared.sourceLength = static_cast<int>(text.size());
  const std::u16string& units = prepared.styled.text;
  const int n = static_cast<int>(units.size());
  int begin = 0;
  // Runs one step past the last unit to close the final paragraph. Empty text thus gives one empty
  // paragraph, and "a\n" gives [0, 1) and [2, 2).
  for (int i = 0; i <= n; ++i) {
    if (i < n && !IsSeparator(units[i])) continue;
    Prepared::Paragraph paragraph;
    paragraph.begin = begin;
    paragraph.end = i;
    paragraph.shaped =
        shaper.Shape(*style.font, std::u16string_view(units).substr(begin, i - begin), style.language);
    prepared.paragraphs.push_back(std::move(paragraph));
    // Skips the second half of a CR LF pair, which would otherwise add an empty paragraph.
    if (i < n && units[i] == u'\r' && i + 1 < n && units[i + 1] == u'\n') ++i;
    begin = i + 1;
  }
  return prepared;
}

// Greedy line breaking at the break iterator's opportunities; a word wider than the line is
// split between user-perceived characters. Trailing spaces hang past the width.
Lines TextSystem::Impl::Break(const Prepared& prepared, float size, float maxWidth) const {
  Lines out;
  const bool wrap = maxWidth > 0;
  const auto& styles = prepared.styled.style;
  std::vector<float> prefix;
  for (size_t p = 0; p < prepared.paragraphs.size(); ++p) {
    const auto& paragraph = prepared.paragraphs[p];
    const auto& shaped = *paragraph.shaped;
    const int n = paragraph.end - paragraph.begin;
    // prefix[i] is the pen position before unit i, so any range's width is one subtraction. It is
    // summed in logical order, since lines are cut before runs are reordered for display.
    prefix.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
      prefix[i + 1] = prefix[i] + shaped.advance[i] * size * styles[paragraph.begin + i].sizeFactor;
    auto contentEnd = [&](int start, int end) {
      while (end > start && (shaped.flags[end - 1] & kWhitespace)) --end;
      return end;
    };
    auto addLine = [&](int begin, int end) {
      Line line;
      line.paragraph = static_cast<int>(p);
      line.begin = begin;
      line.end = end;
      // A line of nothing but whitespace ends up with no content and a width of 0.
      line.contentEnd = contentEnd(begin, end);
      line.width = prefix[line.contentEnd] - prefix[begin];
      float factor = 0;
      for (int i = begin; i < line.contentEnd; ++i)
        factor = std::max(factor, styles[paragraph.begin + i].sizeFactor);
      if (factor == 0) {
        // An empty line is as tall as the text around it.
        int at = paragraph.begin + begin - (begin == n ? 1 : 0);
        // In an empty paragraph `at` is the separator just before it. The first paragraph has
        // none, so `at` is -1 and the factor falls back to 1.
        factor = at >= 0 && at < static_cast<int>(styles.size()) ? styles[at].sizeFactor : 1;
      }
      line.factor = factor;
      out.widest = std::max(out.widest, line.width);
      out.lines.push_back(line);
    };

    if (n == 0 || !wrap) {
      addLine(0, n);
      out.lines.back().lastOfParagraph = true;
      continue;
    }
    // Both searches below leave best at start + 1 or more, which is what makes this loop end.
    for (int start = 0; start < n;) {
      int best = -1;
      for (int c = start + 1; c <= n; ++c) {
        // The early stop needs ink in the last unit, because a width exceeded by trailing spaces
        // may still fit once they are trimmed.
        if (c < n && !(shaped.flags[c] & kBreakBefore)) {
          // Past the width on ink: no later break can fit, so stop scanning a long word here.
          if (!(shaped.flags[c - 1] & kWhitespace) && prefix[c] - prefix[start] > maxWidth + kEpsilon) break;
          continue;
        }
        // Measured without trailing spaces. With "ab cd" at 10 per unit and a width of 25, the
        // break before "c" measures 20 and fits, so the first line is [0, 3) with its content
        // ending at 2.
        if (prefix[contentEnd(start, c)] - prefix[start] <= maxWidth + kEpsilon)
          best = c;
        else
          break;
      }
      if (best < 0) {
        // Split the word: as many characters as fit, and at least one.
        out.brokeWord = true;
        for (int k = start + 1; k <= n; ++k) {
          if (k < n && !(shaped.flags[k] & kGraphemeStart)) continue;
          // The first character is taken even if it is too wide, or the line would be empty and
          // the loop would not advance. "abcd" at 10 per unit in 25 becomes "ab" and "cd".
          if (prefix[k] - prefix[start] <= maxWidth + kEpsilon || best < 0)
            best = k;
          else
            break;
        }
      }
      addLine(start, best);
      start = best;
    }
    out.lines.back().lastOfParagraph = true;
  }
  return out;
}

const GlyphAtlas::Slot* TextSystem::Impl::Glyph(GlyphAtlas& atlas, const FontFace& face, uint32_t glyph,
                                                int quarterPixels, bool bold, bool italic) {
  // Packs the face id from bit 32, the glyph from bit 16, the size in 14 bits from bit 2, and
  // italic and bold in the lowest two. Whatever changes the rasterised pixels has to be part of
  // this key.
  const uint64_t key = (uint64_t{face.Id() & 0xFFFFFF} << 32) | (uint64_t{glyph & 0xFFFF} << 16) |
                       (uint64_t(quarterPixels & 0x3FFF) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
  if (const auto* slot = atlas.Find(key)) return slot;

  auto& impl = face.Internal();
  // FreeType takes sizes in 64ths, and at 72 dpi a point is a pixel: 97 quarter pixels is 24.25
  // pixels, or 1552.
  const int size26_6 = quarterPixels * 16;
  // The size stays set on the FreeType face between calls. Other code that changes it must update
  // currentSize26_6 too, or glyphs come out at the wrong size.
  if (impl.currentSize26_6 != size26_6) {
    if (FT_Set_Char_Size(impl.face, 0, size26_6, 72, 72) != 0) return nullptr;
    impl.currentSize26_6 = size26_6;
  }
  if (FT_Load_Glyph(impl.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
  FT_GlyphSlot slot = impl.face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (italic) {
      // Moves each point right by 0x3800 / 0x10000, about 0.22, of its height, so a point 16
      // pixels up shifts by 3.5 and the baseline stays put.
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    // Thickens horizontally by a 24th of the size, one pixel at 24 pixels. The pen advance comes
    // from shaping and does not grow with it.
    if (bold) FT_Outline_EmboldenXY(&slot->outline, size26_6 / 24, 0);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return nullptr;
  ++stats.glyphsRasterised;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
  // A glyph without ink, such as a space, is still entered under its key, with no pixels.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || width == 0 || rows == 0 || !bitmap.buffer)
    return atlas.Add(key, 0, 0, nullptr, 0, 0, 0);
  // A negative pitch means the rows are stored bottom up; start from the top row either way.
  const uint8_t* top =
      bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - static_cast<ptrdiff_t>(rows - 1) * bitmap.pitch;
  // The pitch keeps its sign, so stepping by it from `top` goes down the glyph in both storage
  // orders.
  return atlas.Add(key, width, rows, top, bitmap.pitch, slot->bitmap_left, slot->bitmap_top);
}

glm::vec2 TextSystem::Measure(std::string_view text, const TextStyle& requested, float maxWidth) {
  const TextStyle style = Sanitised(requested);
  if (!style.font || !(style.size > 0) || !std::isfinite(style.size)) return {0, 0};
  maxWidth = Finite(maxWidth, 0);
  // Without wrapping the width has no effect on the result, so it is stored as 0 and calls with
  // different widths share one entry.
  auto key = MakeKey(text, style, style.wrap ? maxWidth : 0, -1, 0);
  if (auto* hit = impl_->measures.Find(key)) return *hit;
  Prepared prepared = impl_->Prepare(text, style);
  Lines lines = impl_->Break(prepared, style.size, style.wrap ? maxWidth : 0);
  // Empty text still has one line, so it measures 0 wide and one line high.
  glm::vec2 size{lines.widest, BlockHeight(lines, lines.lines.size(), style.size, style.font->Primary(),
                                           style.lineSpacing)};
  impl_->measures.Put(key, size);
  return size;
}

TextLayout TextSystem::Layout(std::string_view text, const TextStyle& requested, glm::vec2 box,
                              float pixelsPerUnit) {
  const TextStyle style = Sanitised(requested);
  ++impl_->stats.layouts;
  atlas_.BeginUse();
  const float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? std::min(pixelsPerUnit, 64.0f) : 1.0f;
  const float boxWidth = Finite(box.x, 0), boxHeight = Finite(box.y, 0);

  auto key = MakeKey(text, style, boxWidth, boxHeight, ppu);
  if (auto* hit = impl_->layouts.Find(key)) {
    // A hit whose page was reused would show other glyphs, so it falls through and is laid out
    // afresh under the same key.
    if (IsCurrent(*hit)) {
      ++impl_->stats.layoutCacheHits;
      for (const auto& used : hit->pages) atlas_.Touch(used.first);
      return *hit;
    }
  }

  TextLayout layout;
  layout.system = serial_;
  layout.pixelsPerUnit = ppu;
  layout.fontSize = style.size;
  const bool sized = style.size > 0 && std::isfinite(style.size);
  // Best fit takes its size from minSize and maxSize, so it can go on without a usable style size.
  if (!style.font || (!sized && !style.bestFit)) return layout;

  Prepared prepared = impl_->Prepare(text, style);
  const FontFace& primary = style.font->Primary();
  const float wrapWidth = style.wrap ? boxWidth : 0;
  const float spacing = style.lineSpacing;

  auto blockHeight = [&](const Lines& lines, float size, size_t count) {
    return BlockHeight(lines, count, size, primary, spacing);
  };
  auto fitsBox = [&](const Lines& lines, float size) {
    // A split word counts as not fitting, which makes best fit go on to smaller sizes before it
    // settles for one.
    if (lines.brokeWord) return false;
    if (boxWidth > 0 && lines.widest > boxWidth + kEpsilon) return false;
    return boxHeight <= 0 || blockHeight(lines, size, lines.lines.size()) <= boxHeight + kEpsilon;
  };

  float size = style.size;
  Lines lines;
  if (style.bestFit) {
    const float largest = std::floor(std::min(Finite(style.maxSize, 72), 4096.0f));
    const float smallest = std::max(1.0f, std::ceil(Finite(style.minSize, 1)));
    size = std::max(smallest, largest);
    // Tries whole sizes downwards: a range of 10.5 to 40.7 runs from 40 to 11. If none fits, the
    // smallest size and its lines remain. A maximum below the minimum leaves a single try at the
    // minimum.
    for (float s = size; s >= smallest; s -= 1) {
      size = s;
      lines = impl_->Break(prepared, s, wrapWidth);
      if (fitsBox(lines, s)) break;
    }
    if (lines.lines.empty()) lines = impl_->Break(prepared, size, wrapWidth);
  } else {
    lines = impl_->Break(prepared, size, wrapWidth);
  }
  layout.fontSize = size;
  layout.fits = fitsBox(lines, size);

  // Baselines from the block's top; truncation keeps the lines whose descent fits the box.
  std::vector<float> baselines;
  float pen = 0;
  size_t kept = lines.lines.size();
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    const float f = lines.lines[i].factor * size;
    pen += i == 0 ? primary.Ascent() * f : primary.LineHeight() * f * spacing;
    // Lines stop at the first one that does not fit. With the metrics of the BlockHeight example,
    // a box 25 high keeps two lines, ending at 10 and 22, and drops the third at 34. If the first
    // is too tall, nothing is drawn.
    if (style.overflow == TextOverflow::Truncate && boxHeight > 0 &&
        pen + primary.Descent() * f > boxHeight + kEpsilon) {
      kept = i;
      layout.fits = false;
      break;
    }
    baselines.push_back(pen);
  }
  const float height = blockHeight(lines, size, kept);
  float top = 0;
  // Text taller than the box makes top negative, so it sticks out equally above and below.
  if (style.verticalAlign == VerticalAlign::Middle) top = (boxHeight - height) / 2;
  if (style.verticalAlign == VerticalAlign::Bottom) top = boxHeight - height;

  const int pageSize = atlas_.PageSize();
  const int largestPixels = pageSize * 3 / 8;  // larger glyphs are drawn scaled up
  const auto& styles = prepared.styled.style;
  const auto& sources = prepared.styled.source;
  auto sourceAt = [&](int unit) {
    return unit < static_cast<int>(sources.size()) ? sources[unit] : prepared.sourceLength;
  };
  std::vector<const ShapedRun*> pieces;
  std::vector<UBiDiLevel> levels;
  std::vector<int32_t> order;

  for (size_t li = 0; li < kept; ++li) {
    const Line& line = lines.lines[li];
    const auto& paragraph = prepared.paragraphs[line.paragraph];
    const ShapedParagraph& shaped = *paragraph.shaped;

    float extra = 0;
    int justifiable = 0;
    float left = 0;
    switch (style.align) {
      case HorizontalAlign::Left: break;
      case HorizontalAlign::Centre: left = (boxWidth - line.width) / 2; break;
      case HorizontalAlign::Right: left = boxWidth - line.width; break;
      case HorizontalAlign::Justified:
        // A paragraph's last line keeps its natural spacing, and so does text that is not wrapped.
        if (!line.lastOfParagraph && wrapWidth > 0) {
          for (int i = line.begin; i < line.contentEnd; ++i)
            justifiable += (shaped.flags[i] & kJustifiable) ? 1 : 0;
          // The slack is shared equally: a 270 wide line with 5 such spaces in a 300 wide box gets
          // 6 more at each. Hanging spaces were not counted, so they take no share.
          if (justifiable > 0 && boxWidth > line.width)
            extra = (boxWidth - line.width) / static_cast<float>(justifiable);
        }
        break;
    }
    // Distances down from the box's top become negative, as y grows upwards.
    const float baseline = -(top + baselines[li]);
    // Puts the whole line on one pixel row: -20.3 at 2 pixels per unit is -40.6, which snaps to
    // -41, or -20.5 units.
    const float baselineSnapped = static_cast<float>(RoundToInt(baseline * ppu)) / ppu;

    // Runs on this line in visual order, by their bidirectional levels.
    pieces.clear();
    levels.clear();
    for (const auto& run : shaped.runs) {
      // A run can span several lines, so it is taken for each line whose content it overlaps.
      if (run.end <= line.begin || run.start >= line.contentEnd) continue;
      pieces.push_back(&run);
      levels.push_back(run.level);
    }
    order.resize(pieces.size());
    if (!pieces.empty())
      ubidi_reorderVisual(levels.data(), static_cast<int32_t>(pieces.size()), order.data());

    float x = left;
    // ICU fills the order with logical indices from left to right, so `visual` indexes `pieces`
    // directly: levels 0, 1, 1, 0 give 0, 2, 1, 3.
    for (int32_t visual : order) {
      const ShapedRun& run = *pieces[visual];
      const FontFace& face = *style.font->Faces()[run.face];
      for (const ShapedGlyph& g : run.glyphs) {
        // Glyphs of the run's other lines must be skipped before the pen moves, or they would
        // leave a gap here.
        if (g.cluster < line.begin || g.cluster >= line.contentEnd) continue;
        const RunStyle& rs = styles[paragraph.begin + g.cluster];
        const float glyphSize = size * rs.sizeFactor;
        const float exactPixels = glyphSize * ppu;
        // Rounding to quarter pixels lets nearly equal sizes share atlas entries: 24.3 pixels uses
        // 24.25. The lower bound is one pixel.
        const int quarterPixels = std::clamp(RoundToInt(exactPixels * 4), 4, largestPixels * 4);
        // With a 1024 page the largest raster size is 384, so a 768 pixel glyph is rasterised at
        // 384 and its quad doubled.
        const float scale = exactPixels > static_cast<float>(largestPixels)
                                ? exactPixels / static_cast<float>(largestPixels)
                                : 1.0f;
        const float gx = x + g.offsetX * glyphSize;
        const float gy = baselineSnapped + g.offsetY * glyphSize;
        // The pen moves before the slot is looked at, so glyphs that have no pixels or fail to
        // rasterise still take up their space.
        x += g.advance * glyphSize;
        if (shaped.flags[g.cluster] & kJustifiable) x += extra;

        const auto* slot = impl_->Glyph(atlas_, face, g.glyph, quarterPixels, rs.bold, rs.italic);
        if (!slot || slot->page < 0) continue;
        GlyphQuad quad;
        // Whole pixels keep atlas texels aligned with screen pixels when scale is 1. The pen x
        // itself stays unrounded, so the error does not build up along the line.
        const float penPixels = static_cast<float>(RoundToInt(gx * ppu));
        const float basePixels = static_cast<float>(RoundToInt(gy * ppu));
        // The slot's left and top lead from the pen to the bitmap's top-left corner in raster
        // pixels. Pen 21, left 1 and width 10 at 2 pixels per unit span 11 to 16.
        quad.x0 = (penPixels + static_cast<float>(slot->left) * scale) / ppu;
        quad.y1 = (basePixels + static_cast<float>(slot->top) * scale) / ppu;
        quad.x1 = quad.x0 + static_cast<float>(slot->width) * scale / ppu;
        quad.y0 = quad.y1 - static_cast<float>(slot->height) * scale / ppu;
        const float inv = 1.0f / static_cast<float>(pageSize);
        quad.u0 = static_cast<float>(slot->x) * inv;
        quad.v0 = static_cast<float>(slot->y) * inv;
        quad.u1 = static_cast<float>(slot->x + slot->width) * inv;
        quad.v1 = static_cast<float>(slot->y + slot->height) * inv;
        quad.page = slot->page;
        quad.color = rs.color;
        quad.source = sourceAt(paragraph.begin + g.cluster);
        quad.face = run.face;
        layout.quads.push_back(quad);
      }
    }

    TextLine info;
    info.left = left;
    info.right = std::max(left, x);
    info.baseline = baselineSnapped;
    info.sourceBegin = sourceAt(paragraph.begin + line.begin);
    info.sourceEnd = sourceAt(paragraph.begin + line.end);
    layout.lines.push_back(info);
    // Counts the justified width, so the 270 wide line above reports 300.
    layout.size.x = std::max(layout.size.x, line.width + extra * static_cast<float>(justifiable));
  }
  layout.size.y = height;
  layout.lineCount = static_cast<int>(kept);

  // The pages this layout samples: it is stale once one of them is reused.
  for (const auto& quad : layout.quads) {
    if (std::none_of(layout.pages.begin(), layout.pages.end(),
                     [&](const auto& p) { return p.first == quad.page; }))
      layout.pages.emplace_back(quad.page, atlas_.PageGeneration(quad.page));
  }
  // Stored last, because IsCurrent needs the finished page list to judge the cached copy.
  impl_->layouts.Put(key, layout);
  return layout;
}

}  // namespace engine
