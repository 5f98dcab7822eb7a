/*
 * Parses the time service's reply in stages, from the JSON object through the code to the
 * timestamp, and gives up with nullopt at the first check that fails. A missing or non-text "msg"
 * is tolerated and leaves the text empty.
 */
#include "app/publisher/time_response.h"

#include "platform/net/json.h"

#include <cmath>
#include <limits>

std::optional<TimeResponse> TimeResponse::Read(std::string_view body) {
  auto parsed = platform::ParseJson(body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& reply = *parsed;
  auto code = reply.find("code");
  if (code == reply.end() || !code->is_number_integer()) return std::nullopt;
  // An unsigned number beyond the signed range would wrap when read as signed.
  if (code->is_number_unsigned() && code->get<uint64_t>() > uint64_t{std::numeric_limits<int16_t>::max()})
    return std::nullopt;
  const auto value = code->get<int64_t>();
  // The range is checked on the 64-bit value before narrowing: -65535 cast straight to int16_t
  // would become 1 and pass for kSuccess.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  TimeResponse response;
  response.code = static_cast<int16_t>(value);
  if (auto msg = reply.find("msg"); msg != reply.end() && msg->is_string())
    response.msg = msg->get<std::string>();
  auto data = reply.find("data");
  // A code other than kSuccess may come without a time; the timestamp then stays 0 and must not be
  // used.
  if (data != reply.end() && data->is_object()) {
    auto timestamp = data->find("timestamp");
    if (timestamp != data->end() && timestamp->is_number())
      response.data.timestamp = timestamp->get<double>();
    else if (response.code == kSuccess)
      return std::nullopt;
  } else if (response.code == kSuccess) {
    // A success that does not say the time would set the clock to 1970.
    return std::nullopt;
  }
  if (!std::isfinite(response.data.timestamp)) return std::nullopt;
  return response;
}
