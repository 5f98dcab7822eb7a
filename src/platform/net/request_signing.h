// Signing object-storage requests with Signature Version 4 (HMAC-SHA256 over a canonical form of
// the request), as the store checks them: the client signs what it sends, and the loopback store
// signs what it received and compares. Also carries the header that the store requires and that
// generic signing helpers leave out, x-amz-content-sha256.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SigningKey {
  std::string keyId;
  std::string secret;
  std::string region;
  std::string service = "s3";
};

// The SHA-256 of an empty payload, the body hash of every GET.
inline constexpr std::string_view kEmptyPayloadSha256 =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// "20130524T000000Z" for a moment.
std::string SigningTime(std::chrono::system_clock::time_point when);

// The canonical request: method, the path as sent (already percent-encoded), the query as sent
// (its pairs are sorted here), the signed headers by lower-case name with trimmed values, and the
// payload hash.
std::string CanonicalRequest(std::string_view method, std::string_view path, std::string_view query,
                             const std::map<std::string, std::string>& headers, std::string_view payloadHash);

// The hex signature of a canonical request made at `time` (SigningTime form).
std::string SignRequest(const SigningKey& key, std::string_view time, std::string_view canonical);

// The Authorization header value for a request whose `headers` were signed.
std::string AuthorizationHeader(const SigningKey& key, std::string_view time,
                                const std::map<std::string, std::string>& headers,
                                std::string_view signature);

// The parts of a received Authorization header, or none when it is not a version 4 signature.
struct ReceivedAuthorization {
  std::string keyId, date, region, service;
  std::vector<std::string> signedHeaders;
  std::string signature;
};
std::optional<ReceivedAuthorization> ParseAuthorization(std::string_view header);

}  // namespace platform
