#include "framework/settings/config_utility.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "platform/settings/settings_store.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace Tavrin {

namespace {

bool Stored(ConfigUtility::ConfigFile file) { return file == ConfigUtility::ConfigFile::PlayerPref; }
platform::SettingsStore& Store() { return platform::SettingsStore::Instance(); }

// The values of a stored text, parted at ';'. Floats are written in their shortest form that
// reads back to the same bits, so a value survives the store exactly.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t end = text.find(';', start);
    fields.push_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

template <class N>
std::optional<N> Number(std::string_view field) {
  N value{};
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

void Unreadable(const std::string& key, std::string_view kind, const std::string& text) {
  engine::Log::Errorf("ConfigUtility: the {} stored under {} cannot be read: {}", kind, key, text);
}

// The text under the key; none when it is absent, empty or the file holds no values.
std::optional<std::string> StoredText(const std::string& key, ConfigUtility::ConfigFile file) {
  if (!Stored(file)) return std::nullopt;
  std::string text = Store().GetString(key, "");
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::vector<engine::Resolution> ConfigUtility::GetAvailableListOfScreenResolution() {
  auto* display = engine::Display::Current();
  return display ? display->Resolutions() : std::vector<engine::Resolution>{};
}

engine::Resolution ConfigUtility::GetCurrentResolution() {
  if (auto* display = engine::Display::Current()) return display->CurrentResolution();
  glm::vec2 screen = engine::Input::ScreenSize();
  return {static_cast<int>(screen.x), static_cast<int>(screen.y), 0};
}

engine::FullScreenMode ConfigUtility::GetFullscreenMode() {
  auto* display = engine::Display::Current();
  return display ? display->CurrentFullScreenMode() : engine::FullScreenMode::Windowed;
}

bool ConfigUtility::IsFullscreen() {
  engine::FullScreenMode mode = GetFullscreenMode();
  return mode == engine::FullScreenMode::ExclusiveFullScreen ||
         mode == engine::FullScreenMode::FullScreenWindow;
}

void ConfigUtility::SetResolution(const engine::Resolution& resolution,
                                  engine::FullScreenMode fullScreenMode) {
  if (auto* display = engine::Display::Current()) display->SetResolution(resolution, fullScreenMode);
}

void ConfigUtility::SetFloatValue(const std::string& key, float value, ConfigFile file) {
  if (Stored(file)) Store().SetFloat(key, value);
}
void ConfigUtility::SetStringValue(const std::string& key, const std::string& value, ConfigFile file) {
  if (Stored(file)) Store().SetString(key, value);
}
void ConfigUtility::SetIntegerValue(const std::string& key, int32_t value, ConfigFile file) {
  if (Stored(file)) Store().SetInt(key, value);
}
void ConfigUtility::SetBooleanValue(const std::string& key, bool value, ConfigFile file) {
  SetIntegerValue(key, value ? 1 : 0, file);
}

float ConfigUtility::GetFloatValue(const std::string& key, float defaultValue, ConfigFile file) {
  return Stored(file) ? Store().GetFloat(key, defaultValue) : defaultValue;
}
std::string ConfigUtility::GetStringValue(const std::string& key, const std::string& defaultValue,
                                          ConfigFile file) {
  return Stored(file) ? Store().GetString(key, defaultValue) : defaultValue;
}
int32_t ConfigUtility::GetIntegerValue(const std::string& key, int32_t defaultValue, ConfigFile file) {
  return Stored(file) ? Store().GetInt(key, defaultValue) : defaultValue;
}
bool ConfigUtility::GetBooleanValue(const std::string& key, bool defaultValue, ConfigFile file) {
  return GetIntegerValue(key, defaultValue ? 1 : 0, file) != 0;
}

// A gauge as "current;max;min;overflowMin;overflowMax;partitions;scalePolicy;gaugeType". Its
// partition formulas are code, not values: a gauge read back has the default ones.
void ConfigUtility::SetGaugeValue(const std::string& key, const Gauge& value, ConfigFile file) {
  SetStringValue(
      key,
      fmt::format("{};{};{};{};{};{};{};{}", value.currentValue(), value.maxValue(), value.minValue(),
                  value.allowOverflowMin() ? 1 : 0, value.allowOverflowMax() ? 1 : 0, value.partitions(),
                  static_cast<int>(value.scalePolicy()), static_cast<int>(value.gaugeType())),
      file);
}

void ConfigUtility::SetRangeValue(const std::string& key, const FloatRange& value, ConfigFile file) {
  SetStringValue(key, fmt::format("{};{}", value.Min(), value.Max()), file);
}

void ConfigUtility::SetRangeValue(const std::string& key, const IntegerRange& value, ConfigFile file) {
  SetStringValue(key, fmt::format("{};{}", value.Min(), value.Max()), file);
}

void ConfigUtility::SetPercentageValue(const std::string& key, const Percentage& value, ConfigFile file) {
  SetStringValue(key, fmt::format("{}", value.floatingNumber), file);
}

Gauge ConfigUtility::GetGaugeValue(const std::string& key, const Gauge& defaultValue, ConfigFile file) {
  auto text = StoredText(key, file);
  if (!text) return defaultValue;
  auto f = Fields(*text);
  if (f.size() == 8) {
    auto current = Number<float>(f[0]), max = Number<float>(f[1]), min = Number<float>(f[2]);
    auto overMin = Number<int>(f[3]), overMax = Number<int>(f[4]), partitions = Number<int>(f[5]);
    auto policy = Number<int>(f[6]), type = Number<int>(f[7]);
    if (current && max && min && overMin && overMax && partitions && *partitions >= 1 && policy &&
        *policy >= 0 && *policy <= 2 && type && *type >= 0 && *type <= 3) {
      Gauge gauge(*max, *min);
      gauge.SetGaugeType(static_cast<Gauge::GaugeType>(*type));
      gauge.SetScalePolicy(static_cast<Gauge::ScalePolicy>(*policy));
      gauge.SetOverflow(*overMin != 0, *overMax != 0);
      gauge.SetPartitions(*partitions, {}, {});
      gauge.SetCurrentValue(*current);
      return gauge;
    }
  }
  Unreadable(key, "gauge", *text);
  return defaultValue;
}

FloatRange ConfigUtility::GetRangeValue(const std::string& key, const FloatRange& defaultValue,
                                        ConfigFile file) {
  auto text = StoredText(key, file);
  if (!text) return defaultValue;
  auto f = Fields(*text);
  if (f.size() == 2) {
    auto min = Number<float>(f[0]), max = Number<float>(f[1]);
    if (min && max) return FloatRange(*min, *max);
  }
  Unreadable(key, "range", *text);
  return defaultValue;
}

IntegerRange ConfigUtility::GetRangeValue(const std::string& key, const IntegerRange& defaultValue,
                                          ConfigFile file) {
  auto text = StoredText(key, file);
  if (!text) return defaultValue;
  auto f = Fields(*text);
  if (f.size() == 2) {
    auto min = Number<int32_t>(f[0]), max = Number<int32_t>(f[1]);
    if (min && max) return IntegerRange(*min, *max);
  }
  Unreadable(key, "range", *text);
  return defaultValue;
}

Percentage ConfigUtility::GetPercentageValue(const std::string& key, const Percentage& defaultValue,
                                             ConfigFile file) {
  auto text = StoredText(key, file);
  if (!text) return defaultValue;
  if (auto fraction = Number<float>(*text)) return Percentage(*fraction);
  Unreadable(key, "percentage", *text);
  return defaultValue;
}

}  // namespace Tavrin
