// The reply of the publisher's time service: {"code": 1, "msg": "...", "data": {"timestamp":
// 1767139200.0}}, the server's time in seconds since 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeResponse {
 public:
  struct Data {
    double timestamp = 0;
  };
  static constexpr int16_t kSuccess = 1;
  static constexpr int16_t kFailure = 0;

  int16_t code = 0;
  std::string msg;
  Data data;

  // None when the body is not such a reply: not JSON, no whole 16-bit "code", or a success
  // without a finite "timestamp" in "data".
  static std::optional<TimeResponse> Read(std::string_view body);
};
