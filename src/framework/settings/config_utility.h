// The screen's resolution and full-screen mode, and typed values in the persistent settings
// store. Booleans are kept as the integers 1 and 0; gauges, ranges and percentages as one text
// each, written so that it reads back as an equal value. Only the settings store holds values:
// with DataFile every setter does nothing and every getter gives its default.
#pragma once

#include "engine/graphics/display.h"
#include "framework/values/gauge.h"
#include "framework/values/percentage.h"
#include "framework/values/ranges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavrin {

class ConfigUtility {
 public:
  enum class ConfigFile : int32_t { DataFile = 0, PlayerPref = 1 };

  ConfigUtility() = delete;

  // Without a display: no modes, the input's screen size, windowed; SetResolution does nothing.
  static std::vector<engine::Resolution> GetAvailableListOfScreenResolution();
  static engine::Resolution GetCurrentResolution();
  static engine::FullScreenMode GetFullscreenMode();
  static bool IsFullscreen();
  static void SetResolution(const engine::Resolution& resolution, engine::FullScreenMode fullScreenMode);

  static void SetFloatValue(const std::string& key, float value, ConfigFile file);
  static void SetStringValue(const std::string& key, const std::string& value, ConfigFile file);
  static void SetIntegerValue(const std::string& key, int32_t value, ConfigFile file);
  static void SetBooleanValue(const std::string& key, bool value, ConfigFile file);
  static float GetFloatValue(const std::string& key, float defaultValue, ConfigFile file);
  static std::string GetStringValue(const std::string& key, const std::string& defaultValue, ConfigFile file);
  static int32_t GetIntegerValue(const std::string& key, int32_t defaultValue, ConfigFile file);
  static bool GetBooleanValue(const std::string& key, bool defaultValue, ConfigFile file);

  static void SetGaugeValue(const std::string& key, const Gauge& value, ConfigFile file);
  static void SetRangeValue(const std::string& key, const FloatRange& value, ConfigFile file);
  static void SetRangeValue(const std::string& key, const IntegerRange& value, ConfigFile file);
  static void SetPercentageValue(const std::string& key, const Percentage& value, ConfigFile file);
  // A stored text that is not a value of the asked type gives the default and logs an error
  // naming the key.
  static Gauge GetGaugeValue(const std::string& key, const Gauge& defaultValue, ConfigFile file);
  static FloatRange GetRangeValue(const std::string& key, const FloatRange& defaultValue, ConfigFile file);
  static IntegerRange GetRangeValue(const std::string& key, const IntegerRange& defaultValue,
                                    ConfigFile file);
  static Percentage GetPercentageValue(const std::string& key, const Percentage& defaultValue,
                                       ConfigFile file);
};

}  // namespace Tavrin
