#include "platform/net/request_signing.h"

#include "platform/net/digest.h"

#include <algorithm>
#include <ctime>

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string SignedHeaderList(const std::map<std::string, std::string>& headers) {
  std::string list;
  for (const auto& [name, value] : headers) {
    if (!list.empty()) list += ';';
    list += name;
  }
  return list;
}

std::string Scope(const SigningKey& key, std::string_view time) {
  return std::string(time.substr(0, 8)) + "/" + key.region + "/" + key.service + "/aws4_request";
}

}  // namespace

std::string SigningTime(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string CanonicalRequest(std::string_view method, std::string_view path, std::string_view query,
                             const std::map<std::string, std::string>& headers,
                             std::string_view payloadHash) {
  std::vector<std::string_view> pairs;
  for (size_t start = 0; start < query.size();) {
    auto end = std::min(query.find('&', start), query.size());
    if (end > start) pairs.push_back(query.substr(start, end - start));
    start = end + 1;
  }
  std::sort(pairs.begin(), pairs.end());
  std::string canonical(method);
  canonical += '\n';
  canonical += path.empty() ? std::string_view("/") : path;
  canonical += '\n';
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) canonical += '&';
    canonical += pairs[i];
    if (pairs[i].find('=') == std::string_view::npos) canonical += '=';
  }
  canonical += '\n';
  for (const auto& [name, value] : headers) {
    canonical += name;
    canonical += ':';
    canonical += Trim(value);
    canonical += '\n';
  }
  canonical += '\n';
  canonical += SignedHeaderList(headers);
  canonical += '\n';
  canonical += payloadHash;
  return canonical;
}

std::string SignRequest(const SigningKey& key, std::string_view time, std::string_view canonical) {
  std::string toSign =
      "AWS4-HMAC-SHA256\n" + std::string(time) + "\n" + Scope(key, time) + "\n" + Sha256Hex(canonical);
  std::string signingKey = HmacSha256("AWS4" + key.secret, time.substr(0, 8));
  signingKey = HmacSha256(signingKey, key.region);
  signingKey = HmacSha256(signingKey, key.service);
  signingKey = HmacSha256(signingKey, "aws4_request");
  return ToHex(HmacSha256(signingKey, toSign));
}

std::string AuthorizationHeader(const SigningKey& key, std::string_view time,
                                const std::map<std::string, std::string>& headers,
                                std::string_view signature) {
  return "AWS4-HMAC-SHA256 Credential=" + key.keyId + "/" + Scope(key, time) +
         ", SignedHeaders=" + SignedHeaderList(headers) + ", Signature=" + std::string(signature);
}

std::optional<ReceivedAuthorization> ParseAuthorization(std::string_view header) {
  constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256 ";
  if (header.substr(0, kAlgorithm.size()) != kAlgorithm) return std::nullopt;
  header.remove_prefix(kAlgorithm.size());
  ReceivedAuthorization out;
  bool haveCredential = false, haveHeaders = false, haveSignature = false;
  for (size_t start = 0; start <= header.size();) {
    auto end = std::min(header.find(',', start), header.size());
    auto part = Trim(header.substr(start, end - start));
    start = end + 1;
    auto equals = part.find('=');
    if (equals == std::string_view::npos) continue;
    auto name = part.substr(0, equals), value = part.substr(equals + 1);
    if (name == "Credential") {
      // key id / date / region / service / aws4_request; the key id itself holds no "/".
      std::vector<std::string> fields;
      for (size_t s = 0; s <= value.size();) {
        auto e = std::min(value.find('/', s), value.size());
        fields.emplace_back(value.substr(s, e - s));
        s = e + 1;
      }
      if (fields.size() != 5 || fields[4] != "aws4_request") return std::nullopt;
      out.keyId = fields[0];
      out.date = fields[1];
      out.region = fields[2];
      out.service = fields[3];
      haveCredential = true;
    } else if (name == "SignedHeaders") {
      for (size_t s = 0; s <= value.size();) {
        auto e = std::min(value.find(';', s), value.size());
        if (e > s) out.signedHeaders.emplace_back(value.substr(s, e - s));
        s = e + 1;
      }
      haveHeaders = !out.signedHeaders.empty();
    } else if (name == "Signature") {
      out.signature = value;
      haveSignature = !value.empty();
    }
  }
  if (!haveCredential || !haveHeaders || !haveSignature) return std::nullopt;
  return out;
}

}  // namespace platform
