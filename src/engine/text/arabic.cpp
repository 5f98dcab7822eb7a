/*
 * Rewrites UTF-8 text one code point at a time. Rewrite decodes each one and lets a mapping keep,
 * replace or drop it; the two public functions differ only in that mapping.
 */
#include "engine/text/arabic.h"

#include <unicode/utf8.h>

namespace engine {
namespace {

bool IsArabicMark(UChar32 c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
         (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08E1) || (c >= 0x08E3 && c <= 0x08FF);
}

template <class Map>
std::string Rewrite(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    // Moves i past the character or the malformed bytes, so the loop needs no step of its own.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      out.append(utf8.substr(start, i - start));  // not ours to repair; layout shows U+FFFD
      continue;
    }
    UChar32 mapped = map(c);
    // A negative result from the mapping means the character is dropped.
    if (mapped < 0) continue;
    if (mapped == c) {
      out.append(utf8.substr(start, i - start));
      continue;
    }
    uint8_t buffer[4];
    int32_t count = 0;
    UBool error = false;
    U8_APPEND(buffer, count, 4, mapped, error);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
  }
  return out;
}

}  // namespace

std::string StripArabicMarks(std::string_view utf8) {
  return Rewrite(utf8, [](UChar32 c) { return IsArabicMark(c) ? -1 : c; });
}

std::string ToEasternArabicDigits(std::string_view utf8) {
  // '7' becomes U+0660 + 7 = U+0667, two bytes instead of one, so the output may outgrow the
  // reserved size.
  return Rewrite(utf8, [](UChar32 c) { return c >= '0' && c <= '9' ? 0x0660 + (c - '0') : c; });
}

}  // namespace engine
