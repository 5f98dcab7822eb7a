// Typed values in the settings store: defaults for absent keys, booleans as integers, the data
// file that holds nothing, and gauges, ranges and percentages that read back equal.
#include "framework/settings/config_utility.h"

#include "engine/core/log.h"
#include "platform/settings/settings_store.h"
#include "support/scene_harness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Tavrin::ConfigUtility;
using File = Tavrin::ConfigUtility::ConfigFile;

// The store is one instance for the whole process, so each test points it at a scratch file and
// resets it afterwards.
class ConfigUtilityTest : public ::testing::Test {
 protected:
  ConfigUtilityTest() {
    // The process id keeps test processes running side by side off each other's file. Tests in one
    // process share the path, so a leftover file is removed before the store opens it.
    path = fs::temp_directory_path() / ("aerivale-config-utility-" + std::to_string(::getpid()) + ".json");
    fs::remove(path);
    store().Open(path.string());
  }
  ~ConfigUtilityTest() override {
    // The store outlives the fixture, so it is reset before its file is deleted; values left in it
    // could otherwise reach the next test.
    store().Reset();
    fs::remove(path);
  }
  static platform::SettingsStore& store() { return platform::SettingsStore::Instance(); }
  fs::path path;
};

TEST_F(ConfigUtilityTest, PlainValuesReadBackWithDefaultsForAbsentKeysAndBooleansAsIntegers) {
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Count", 7, File::PlayerPref), 7);
  EXPECT_EQ(ConfigUtility::GetStringValue("Name", "none", File::PlayerPref), "none");
  ConfigUtility::SetIntegerValue("Count", 3, File::PlayerPref);
  ConfigUtility::SetFloatValue("Speed", 1.5f, File::PlayerPref);
  ConfigUtility::SetStringValue("Name", "Veyla", File::PlayerPref);
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Count", 7, File::PlayerPref), 3);
  EXPECT_EQ(ConfigUtility::GetFloatValue("Speed", 0, File::PlayerPref), 1.5f);
  EXPECT_EQ(ConfigUtility::GetStringValue("Name", "", File::PlayerPref), "Veyla");

  ConfigUtility::SetBooleanValue("Music", true, File::PlayerPref);
  // The default of 5 is neither 1 nor 0, so these reads show that a stored integer came back and
  // not the fallback.
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Music", 5, File::PlayerPref), 1);
  ConfigUtility::SetBooleanValue("Music", false, File::PlayerPref);
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Music", 5, File::PlayerPref), 0);
  EXPECT_TRUE(ConfigUtility::GetBooleanValue("Absent", true, File::PlayerPref));
  ConfigUtility::SetIntegerValue("Music", -4, File::PlayerPref);  // any non-zero integer is true
  EXPECT_TRUE(ConfigUtility::GetBooleanValue("Music", false, File::PlayerPref));
}

TEST_F(ConfigUtilityTest, TheDataFileHoldsNothingAndAlwaysGivesDefaults) {
  ConfigUtility::SetIntegerValue("Count", 3, File::PlayerPref);
  ConfigUtility::SetIntegerValue("Count", 9, File::DataFile);
  ConfigUtility::SetStringValue("Name", "x", File::DataFile);
  ConfigUtility::SetRangeValue("Window", Tavrin::IntegerRange(1, 5), File::DataFile);
  // The store is asked directly, which shows that the writes were dropped and not merely hidden
  // from reads.
  EXPECT_FALSE(store().HasKey("Name"));
  EXPECT_FALSE(store().HasKey("Window"));
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Count", 7, File::PlayerPref), 3);
  EXPECT_EQ(ConfigUtility::GetIntegerValue("Count", 7, File::DataFile), 7);  // stored, yet the default
  EXPECT_FALSE(ConfigUtility::GetBooleanValue("Count", false, File::DataFile));
}

TEST_F(ConfigUtilityTest, GaugesRangesAndPercentagesReadBackEqualAcrossARestart) {
  Tavrin::Gauge gauge(10.0f, 0.0f);
  // Overflow is allowed at the top before the value is set, because 12.4 lies above the maximum of
  // 10. The settings are chosen to differ from a plain gauge, so one lost on the way would show.
  gauge.SetOverflow(false, true);
  gauge.SetPartitions(3, {}, {});
  gauge.SetGaugeType(Tavrin::Gauge::GaugeType::ForceRoundInteger);
  gauge.SetScalePolicy(Tavrin::Gauge::ScalePolicy::Scale);
  gauge.SetCurrentValue(12.4f);
  // These values are hard on a text form: 0.1f and a third have no short exact decimal, and each
  // range has one open end. The reads are compared exactly, not nearly; a float may need nine
  // significant digits to come back unchanged.
  const Tavrin::FloatRange floats(0.1f, Tavrin::FloatRange::kOpenMax);
  const Tavrin::IntegerRange integers(Tavrin::IntegerRange::kOpenMin, -3);
  const Tavrin::Percentage share(1.0f / 3);
  ConfigUtility::SetGaugeValue("Gauge", gauge, File::PlayerPref);
  ConfigUtility::SetRangeValue("Floats", floats, File::PlayerPref);
  ConfigUtility::SetRangeValue("Integers", integers, File::PlayerPref);
  ConfigUtility::SetPercentageValue("Share", share, File::PlayerPref);
  // Saving and opening the same path again stands in for a restart, so the reads below depend on
  // what reached the file.
  ASSERT_TRUE(store().Save());
  store().Open(path.string());

  // The fallback has a maximum of 1 where the stored gauge has 10, so a read that failed quietly
  // could not pass.
  const Tavrin::Gauge fallback(1.0f, 0.0f);
  Tavrin::Gauge read = ConfigUtility::GetGaugeValue("Gauge", fallback, File::PlayerPref);
  EXPECT_EQ(read.currentValue(), gauge.currentValue());
  EXPECT_EQ(read.maxValue(), 10);
  EXPECT_EQ(read.minValue(), 0);
  EXPECT_TRUE(read.allowOverflowMax());
  EXPECT_FALSE(read.allowOverflowMin());
  EXPECT_EQ(read.partitions(), 3);
  EXPECT_EQ(read.gaugeType(), Tavrin::Gauge::GaugeType::ForceRoundInteger);
  EXPECT_EQ(read.scalePolicy(), Tavrin::Gauge::ScalePolicy::Scale);
  EXPECT_EQ(read.currentPartition(), gauge.currentPartition());
  EXPECT_EQ(ConfigUtility::GetRangeValue("Floats", Tavrin::FloatRange(0), File::PlayerPref), floats);
  EXPECT_EQ(ConfigUtility::GetRangeValue("Integers", Tavrin::IntegerRange(0, 0), File::PlayerPref), integers);
  EXPECT_EQ(
      ConfigUtility::GetPercentageValue("Share", Tavrin::Percentage(0.0f), File::PlayerPref).floatingNumber,
      share.floatingNumber);
}

TEST_F(ConfigUtilityTest, AnEmptyOrUnreadableTextGivesTheDefault) {
  // The capture must exist before the first read. The error count is checked before any malformed
  // text is stored, so it speaks for the empty string alone.
  engine::LogCapture log;
  const Tavrin::IntegerRange fallback(2, 4);
  ConfigUtility::SetStringValue("Integers", "", File::PlayerPref);
  EXPECT_EQ(ConfigUtility::GetRangeValue("Integers", fallback, File::PlayerPref), fallback);
  EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);  // empty counts as absent
  // The first number is readable and the second is not. The whole text is refused: the result is
  // the fallback 2 to 4, not a mix such as 1 to 4.
  ConfigUtility::SetStringValue("Integers", "1;x", File::PlayerPref);
  EXPECT_EQ(ConfigUtility::GetRangeValue("Integers", fallback, File::PlayerPref), fallback);
  ConfigUtility::SetStringValue("Share", "half", File::PlayerPref);
  EXPECT_EQ(
      ConfigUtility::GetPercentageValue("Share", Tavrin::Percentage(0.25f), File::PlayerPref).floatingNumber,
      0.25f);
  // The error names the key, so a bad entry can be traced to its setting.
  EXPECT_TRUE(log.Contains("Integers", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Share", engine::LogLevel::Error));
}

TEST_F(ConfigUtilityTest, WithoutADisplayTheScreenAnswersPlainly) {
  EXPECT_TRUE(ConfigUtility::GetAvailableListOfScreenResolution().empty());
  EXPECT_FALSE(ConfigUtility::IsFullscreen());
  // Even with no modes to list, the current resolution has a positive width.
  EXPECT_GT(ConfigUtility::GetCurrentResolution().width, 0);
}

}  // namespace

namespace {

using Tavrin::ConfigUtility;

// Unlike the fixture above, this one brings up a scene harness, because setting a resolution needs
// a real window to act on.
class ConfigUtilityScreenTest : public testing_support::SceneHarness {};

TEST_F(ConfigUtilityScreenTest, TheWindowTakesAResolutionAndReportsIt) {
  ASSERT_TRUE(HasDisplay());
  // Width, height and mode are read back below; the third number is not compared.
  ConfigUtility::SetResolution({800, 600, 60}, engine::FullScreenMode::Windowed);
  engine::Resolution now = ConfigUtility::GetCurrentResolution();
  EXPECT_EQ(now.width, 800);
  EXPECT_EQ(now.height, 600);
  EXPECT_EQ(ConfigUtility::GetFullscreenMode(), engine::FullScreenMode::Windowed);
  EXPECT_FALSE(ConfigUtility::IsFullscreen());
}

}  // namespace
