/*
 * Converts colours between floats, bytes, hex digits and names. Everything that goes out as bytes
 * or tags passes through ToBytes, so clamping and rounding happen in one place. Parsing runs the
 * other way, from a name or hex code to floats, and assigns the caller's colour only once the
 * whole code has been accepted.
 */
#include "framework/helpers/color_extensions.h"

#include "engine/core/checked.h"

#include <array>
#include <cctype>
#include <optional>

namespace Tavrin {
namespace {

uint8_t ChannelByte(float channel) {
  return static_cast<uint8_t>(engine::RoundToInt(engine::Clamp01(channel) * 255.0f));
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// The sixteen basic colours of HTML with CSS's orange and its spelling variants.
constexpr std::array<NamedColor, 20> kNamedColors{{
    {"black", 0x000000FF},   {"silver", 0xC0C0C0FF},  {"gray", 0x808080FF},  {"grey", 0x808080FF},
    {"white", 0xFFFFFFFF},   {"maroon", 0x800000FF},  {"red", 0xFF0000FF},   {"purple", 0x800080FF},
    {"fuchsia", 0xFF00FFFF}, {"magenta", 0xFF00FFFF}, {"green", 0x008000FF}, {"lime", 0x00FF00FF},
    {"olive", 0x808000FF},   {"yellow", 0xFFFF00FF},  {"navy", 0x000080FF},  {"blue", 0x0000FFFF},
    {"teal", 0x008080FF},    {"aqua", 0x00FFFFFF},    {"cyan", 0x00FFFFFF},  {"orange", 0xFFA500FF},
}};

engine::Color FromRgba(uint32_t rgba) {
  // Red sits in the top byte and alpha in the lowest: 0xFFA500FF gives 1, 165/255, 0 and 1.
  auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower accepts only unsigned char values and EOF, and a plain char may be negative, hence
    // the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

engine::Color32 ColorExtensions::ToBytes(engine::Color source) {
  return {ChannelByte(source.r), ChannelByte(source.g), ChannelByte(source.b), ChannelByte(source.a)};
}

// The other three channels are clamped and rounded on the way to bytes, whereas the float overload
// leaves them untouched.
engine::Color32 ColorExtensions::SetR(engine::Color source, uint8_t value) {
  engine::Color32 bytes = ToBytes(source);
  bytes.r = value;
  return bytes;
}
engine::Color32 ColorExtensions::SetG(engine::Color source, uint8_t value) {
  engine::Color32 bytes = ToBytes(source);
  bytes.g = value;
  return bytes;
}
engine::Color32 ColorExtensions::SetB(engine::Color source, uint8_t value) {
  engine::Color32 bytes = ToBytes(source);
  bytes.b = value;
  return bytes;
}
engine::Color32 ColorExtensions::SetA(engine::Color source, uint8_t value) {
  engine::Color32 bytes = ToBytes(source);
  bytes.a = value;
  return bytes;
}

std::string ColorUtility::ToHex(engine::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  engine::Color32 bytes = ColorExtensions::ToBytes(color);
  std::string hex;
  for (uint8_t channel : {bytes.r, bytes.g, bytes.b, bytes.a}) {
    // The high half goes first, and both digits are written even for small values: 10 becomes
    // "0A", which keeps the result at eight characters.
    hex += kDigits[channel >> 4];
    hex += kDigits[channel & 0xF];
  }
  return hex;
}

std::string ColorUtility::ColorString(std::string_view content, engine::Color color) {
  return "<color=#" + ToHex(color) + ">" + std::string(content) + "</color>";
}

std::string ColorUtility::ColorStringBraced(std::string_view content, engine::Color color) {
  return "{color=#" + ToHex(color) + "}" + std::string(content) + "{/color}";
}

bool ColorUtility::TryParseByHTMLColorCode(std::string_view colorCode, engine::Color& color) {
  if (colorCode.empty()) return false;
  // Without the leading "#" only a listed name matches, so bare digits such as "FF8800" are
  // refused.
  if (colorCode.front() != '#') {
    for (const auto& named : kNamedColors) {
      if (EqualsIgnoringCase(named.name, colorCode)) {
        color = FromRgba(named.rgba);
        return true;
      }
    }
    return false;
  }
  std::string_view digits = colorCode.substr(1);
  size_t count = digits.size();
  // This check also keeps the loop below within the eight slots of `values`.
  if (count != 3 && count != 4 && count != 6 && count != 8) return false;
  std::array<int, 8> values{};
  for (size_t i = 0; i < count; ++i) {
    auto value = HexDigit(digits[i]);
    if (!value) return false;
    values[i] = *value;
  }
  // Alpha starts at 255, so codes of three or six digits come out opaque.
  std::array<int, 4> channels{0, 0, 0, 255};
  bool shortForm = count <= 4;
  // "#336699CC" has eight digits and so four channels: 51, 102, 153 and 204, the last being 12 *
  // 16 + 12.
  size_t channelCount = shortForm ? count : count / 2;
  for (size_t c = 0; c < channelCount; ++c) {
    // A short digit stands for itself twice: "#F80" is "#FF8800".
    channels[c] = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
  }
  color = {static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
           static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f};
  return true;
}

}  // namespace Tavrin
