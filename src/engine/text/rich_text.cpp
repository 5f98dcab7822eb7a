/*
 * Converts tagged UTF-8 into UTF-16 with a style and a source offset for every unit. MatchedTags
 * first finds the recognised tags and keeps only those that pair up, in text order. ParseRichText
 * then walks the bytes once with a cursor into that list, changing the current style at each tag
 * and copying everything else. A tag that was rejected or left unpaired is thus never skipped and
 * comes out as ordinary characters.
 */
#include "engine/text/rich_text.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
  size_t begin = 0, end = 0;  // bytes of "<...>"
  TagKind kind = TagKind::Color;
  bool closing = false;
  glm::vec4 color{1, 1, 1, 1};
  float size = 0;
  bool matched = false;
};

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
// Names must be lower case here, because ParseColor folds only the typed text.
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},     {"red", 0xFF0000},      {"green", 0x008000},
    {"lime", 0x00FF00},   {"blue", 0x0000FF},      {"yellow", 0xFFFF00},   {"orange", 0xFFA500},
    {"purple", 0x800080}, {"magenta", 0xFF00FF},   {"cyan", 0x00FFFF},     {"aqua", 0x00FFFF},
    {"grey", 0x808080},   {"gray", 0x808080},      {"brown", 0xA52A2A},    {"navy", 0x000080},
    {"teal", 0x008080},   {"silver", 0xC0C0C0},    {"maroon", 0x800000},   {"olive", 0x808000},
    {"pink", 0xFFC0CB},   {"lightblue", 0xADD8E6}, {"darkblue", 0x0000A0},
};

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail to
// parse.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<glm::vec4> ParseColor(std::string_view v) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    // An even length lets the loop below read digits in pairs. With six digits alpha keeps its 1:
    // "#FF8000" gives 1, 0.502, 0, 1.
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); i += 2) {
      int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
  }
  for (const auto& named : kNamedColors) {
    // Comparing both ranges to their ends means a mere prefix such as "light" does not match
    // "lightblue".
    if (std::equal(v.begin(), v.end(), named.name.begin(), named.name.end(),
                   [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; })) {
      return glm::vec4(static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f);
    }
  }
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float size = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), size);
  // The whole value must be consumed, so "24px" is refused. Writing the test as !(size > 0) also
  // refuses NaN, which every ordinary comparison would let through.
  if (error != std::errc() || end != v.data() + v.size() || !(size > 0) || size > 4096) return std::nullopt;
  return size;
}

// Reads the tag whose '<' is at `at`; nullopt when it is not one we know.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
  constexpr size_t kLongestTag = 64;
  size_t close = text.find('>', at + 1);
  // The limit keeps a stray '<' from claiming a distant '>' as its end.
  if (close == std::string_view::npos || close - at > kLongestTag) return std::nullopt;
  std::string_view body = text.substr(at + 1, close - at - 1);
  // In "a < b <b>" the first '<' would otherwise swallow the real tag; refusing it lets the scan
  // reach the second one.
  if (body.find('<') != std::string_view::npos) return std::nullopt;
  Tag tag;
  tag.begin = at;
  tag.end = close + 1;
  if (body == "b" || body == "/b") {
    tag.kind = TagKind::Bold;
    tag.closing = body[0] == '/';
  } else if (body == "i" || body == "/i") {
    tag.kind = TagKind::Italic;
    tag.closing = body[0] == '/';
  } else if (body == "/color") {
    tag.kind = TagKind::Color;
    tag.closing = true;
  } else if (body == "/size") {
    tag.kind = TagKind::Size;
    tag.closing = true;
  } else if (body.starts_with("color=")) {
    auto color = ParseColor(body.substr(6));
    if (!color) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.color = *color;
  } else if (body.starts_with("size=")) {
    auto size = ParseSize(body.substr(5));
    if (!size) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.size = *size;
  } else {
    return std::nullopt;
  }
  return tag;
}

// Pairs each closing tag with the latest open tag of its kind; whatever is left unpaired
// stays in the text.
std::vector<Tag> MatchedTags(std::string_view text) {
  std::vector<Tag> tags;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (auto tag = ReadTag(text, at)) {
      tags.push_back(*tag);
      // The loop resumes one past `at`, which puts the next search right after the '>'.
      at = tag->end - 1;
    }
  }
  // Each kind has its own stack, so overlapping tags such as "<b><i>x</b></i>" still pair. In
  // "<b><b>x</b>" the closing tag takes the second opener, and the first stays as text.
  std::vector<size_t> open[4];
  for (size_t i = 0; i < tags.size(); ++i) {
    auto& stack = open[static_cast<int>(tags[i].kind)];
    if (!tags[i].closing) {
      stack.push_back(i);
    } else if (!stack.empty()) {
      tags[stack.back()].matched = true;
      tags[i].matched = true;
      stack.pop_back();
    }
  }
  // Erasing preserves the order, which the single forward cursor in ParseRichText relies on.
  std::erase_if(tags, [](const Tag& t) { return !t.matched; });
  return tags;
}

}  // namespace

StyledText ParseRichText(std::string_view utf8, bool rich, const RunStyle& base, float baseSize) {
  StyledText out;
  // The byte count is enough for all three arrays: one to three bytes yield one unit, and four
  // bytes yield two.
  out.text.reserve(utf8.size());
  out.style.reserve(utf8.size());
  out.source.reserve(utf8.size());
  std::vector<Tag> tags = rich ? MatchedTags(utf8) : std::vector<Tag>{};
  size_t nextTag = 0;

  // The base entries stay at the bottom of the stacks, so back() is valid after every pop.
  std::vector<glm::vec4> colors{base.color};
  std::vector<float> sizes{base.sizeFactor};
  // Counters rather than flags, so an inner closing tag does not end an outer one, and base bold
  // survives "<b>x</b>".
  int bold = base.bold ? 1 : 0, italic = base.italic ? 1 : 0;
  RunStyle current = base;
  // Avoids dividing by zero or a negative size when a size tag becomes a factor.
  const float safeBase = baseSize > 0 ? baseSize : 1;

  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    // The position meets each tag start exactly: '<' is a single byte, and decoding a malformed
    // sequence stops before it.
    if (nextTag < tags.size() && static_cast<size_t>(i) == tags[nextTag].begin) {
      const Tag& tag = tags[nextTag++];
      switch (tag.kind) {
        case TagKind::Color:
          if (tag.closing) {
            if (colors.size() > 1) colors.pop_back();
          } else {
            // Only alpha is combined, and with the base rather than the enclosing tag: 0.5 in the
            // tag over base 0.5 gives 0.25.
            colors.push_back({tag.color.r, tag.color.g, tag.color.b, tag.color.a * base.color.a});
          }
          break;
        case TagKind::Size:
          if (tag.closing) {
            if (sizes.size() > 1) sizes.pop_back();
          } else {
            // Sizes are absolute, so nesting does not compound: with base size 24, <size=48> gives
            // factor 2 at any depth.
            sizes.push_back(tag.size / safeBase);
          }
          break;
        case TagKind::Bold: bold += tag.closing ? -1 : 1; break;
        case TagKind::Italic: italic += tag.closing ? -1 : 1; break;
      }
      current.color = colors.back();
      current.sizeFactor = sizes.back();
      current.bold = bold > 0;
      current.italic = italic > 0;
      i = static_cast<int32_t>(tag.end);
      continue;
    }
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT reports malformed input as a negative value and still advances, so the loop always
    // ends.
    if (c < 0) c = 0xFFFD;
    if (c == '\t') c = ' ';
    UChar units[2];
    int32_t count = 0;
    UBool error = false;
    U16_APPEND(units, count, 2, c, error);
    // A character beyond U+FFFF yields two units that share one style and one source offset,
    // keeping the three arrays the same length.
    for (int32_t u = 0; u < count; ++u) {
      out.text.push_back(static_cast<char16_t>(units[u]));
      out.style.push_back(current);
      out.source.push_back(start);
    }
  }
  return out;
}

}  // namespace engine
