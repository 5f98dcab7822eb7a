#include "platform/net/address.h"

#include <cctype>

namespace platform {

std::string AddressScheme(std::string_view address) {
  auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(address[i]);
    bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool IsWebAddress(std::string_view address) {
  auto scheme = AddressScheme(address);
  if (scheme != "http" && scheme != "https") return false;
  auto rest = address.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return false;
  auto host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (host.empty() || host.front() == ':') return false;
  // Control characters and blanks have no place in an address; they would split a header line.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

std::string RedactAddress(std::string_view address) {
  auto cut = address.find_first_of("?#");
  std::string_view kept = address.substr(0, cut);
  auto scheme = AddressScheme(kept);
  size_t hostStart = scheme.empty() ? 0 : scheme.size() + 1;
  if (kept.substr(hostStart, 2) == "//") hostStart += 2;
  auto hostEnd = kept.find('/', hostStart);
  auto authority = kept.substr(
      hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  std::string out(kept.substr(0, hostStart));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  out += authority;
  if (hostEnd != std::string_view::npos) out += kept.substr(hostEnd);
  if (cut != std::string_view::npos) out += "?...";
  return out;
}

std::string PercentEncode(std::string_view text, bool keepSlash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
