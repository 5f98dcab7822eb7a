#include "platform/object_stream/json_equal.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace sample {
namespace {

using nlohmann::json;

std::string Differ(const json& a, const json& b, const std::string& path) {
  const auto show = [](const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 80);
  };
  if (a.is_number() && b.is_number()) {
    if (a.is_number_float() || b.is_number_float()) {
      const bool same = static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
      return same ? "" : fmt::format("{}: {} != {}", path, show(a), show(b));
    }
    const bool same = a.is_number_unsigned() && b.is_number_unsigned()
                          ? a.get<uint64_t>() == b.get<uint64_t>()
                          : a.get<int64_t>() == b.get<int64_t>();
    return same ? "" : fmt::format("{}: {} != {}", path, show(a), show(b));
  }
  if (a.type() != b.type()) return fmt::format("{}: {} != {}", path, show(a), show(b));
  if (a.is_object()) {
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key)) return fmt::format("{}.{}: not expected", path, key);
      if (std::string d = Differ(value, b.at(key), path + "." + key); !d.empty()) return d;
    }
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key)) return fmt::format("{}.{}: missing", path, key);
    }
    return "";
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return fmt::format("{}: {} elements, expected {}", path, a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::string d = Differ(a[i], b[i], fmt::format("{}[{}]", path, i)); !d.empty()) return d;
    }
    return "";
  }
  return a == b ? "" : fmt::format("{}: {} != {}", path, show(a), show(b));
}

}  // namespace

std::string JsonDifference(const std::string& actual, const std::string& expected) {
  const json a = json::parse(actual, nullptr, false);
  const json b = json::parse(expected, nullptr, false);
  if (a.is_discarded()) return "the dump is not JSON";
  if (b.is_discarded()) return "the expected text is not JSON";
  return Differ(a, b, "$");
}

}  // namespace sample
