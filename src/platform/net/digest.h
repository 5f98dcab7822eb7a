// Digests of texts: MD5 for the publisher's request signatures, SHA-256 and HMAC-SHA256 for
// signing object-storage requests. Hex results are lower case, two digits a byte.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Md5Hex(std::string_view text);
std::string Sha256Hex(std::string_view bytes);
// The raw 32-byte HMAC-SHA256 of `message` under `key`.
std::string HmacSha256(std::string_view key, std::string_view message);
std::string ToHex(std::string_view bytes);

}  // namespace platform
