// The loggers' texts of values and collections, and their three independent stopwatches on the
// frame clock's real time.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/debugging/debug_extensions.h"
#include "framework/debugging/diagnosis.h"
#include "framework/debugging/easy_log.h"
#include "framework/debugging/easy_logger.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tavrin::Debugging::DebugExtensions;
using Tavrin::Debugging::Diagnosis;
using FrameworkLogger = Tavrin::Debugging::EasyLogger;
using OlderLogger = EasyLog::EasyLogger;

// Compares the exact texts the loggers write and the elapsed time each reports from its own
// record. Two of the loggers are both called EasyLogger in different namespaces, hence the
// aliases. The clock and the records are static, so the constructor resets them before a test uses
// them. Advance then moves the clock by beginning frames, and Infos reads back the captured Info
// lines, of which a test usually checks the last.
class LoggersTest : public ::testing::Test {
 protected:
  LoggersTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::Time::Reset();
    engine::Time::BeginFrame(0);
    OlderLogger::ResetRecordTime();
    FrameworkLogger::ResetRecordTime();
    Diagnosis::ResetRecordTime();
  }
  ~LoggersTest() override {
    engine::Time::Reset();
    engine::Log::SetEchoToStandardError(true);
  }
  // Real time moves in frames of at most a third of a second.
  void Advance(double seconds) {
    // A longer wait is split into frames of 0.25 seconds, so Advance(1) begins four of them. One
    // big frame would be cut short and miss the target. The 1e-9 keeps a floating-point remainder
    // from adding one more, almost empty frame.
    for (double target = engine::Time::RealNow() + seconds; engine::Time::RealNow() < target - 1e-9;) {
      now_ += std::min(0.25, target - engine::Time::RealNow());
      engine::Time::BeginFrame(now_);
    }
  }
  // Callers take back() of the result, so at least one Info line must have been captured by then.
  std::vector<std::string> Infos() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Info) lines.push_back(line.text);
    }
    return lines;
  }

  engine::LogCapture log;
  double now_ = 0;
};

constexpr const char* kNotRecorded = "No time is recorded yet. Call RecordTime() to record the current time.";

TEST_F(LoggersTest, StopwatchesCountFromTheirOwnRecord) {
  OlderLogger::LogUsedTimeSinceRecorded("Clip Loading");
  EXPECT_EQ(Infos().back(), kNotRecorded);

  OlderLogger::RecordTime();  // at the very start: real time 0 still counts as recorded
  Advance(0.5);
  OlderLogger::LogUsedTimeSinceRecorded("Clip Loading");
  EXPECT_EQ(Infos().back(), "The time passed since last recorded: 0.5 seconds. Log: Clip Loading");
  Advance(0.25);
  OlderLogger::LogUsedTimeSinceRecorded();
  EXPECT_EQ(Infos().back(), "The time passed since last recorded: 0.75 seconds.")
      << "logging does not restart it";

  // The older logger has a record by now, yet the other two still report none.
  FrameworkLogger::LogUsedTimeSinceRecorded();
  EXPECT_EQ(Infos().back(), kNotRecorded);
  Diagnosis::LogUsedTimeSinceRecorded("x");
  EXPECT_EQ(Infos().back(), kNotRecorded);

  FrameworkLogger::RecordTime();
  Advance(1);
  FrameworkLogger::LogUsedTimeSinceRecorded("Voice");
  EXPECT_EQ(Infos().back(), "The time passed since last recorded: 1 seconds. Log: Voice");
  // The record holds the clock's reading at the call, 0.5 + 0.25, not the time elapsed since.
  EXPECT_FLOAT_EQ(FrameworkLogger::recordTime(), 0.75f);
  Diagnosis::RecordTime();
  Advance(0.1);
  Diagnosis::LogUsedTimeSinceRecorded();
  EXPECT_EQ(Infos().back(), "The time passed since last recorded: 0.1 seconds.");
  OlderLogger::LogUsedTimeSinceRecorded();
  // Counted from the record at 0: 0.5 + 0.25 + 1 + 0.1 = 1.85, untouched by the records the other
  // loggers took in between.
  EXPECT_EQ(Infos().back(), "The time passed since last recorded: 1.85 seconds.");
}

TEST_F(LoggersTest, TheOlderLoggerWritesPlainTexts) {
  std::vector<std::string> empty;
  OlderLogger::LogList(empty);
  EXPECT_EQ(Infos().back(), "The List has 0 entries. \n");
  std::vector<std::optional<int>> numbers{4, std::nullopt};
  OlderLogger::LogList(numbers);
  EXPECT_EQ(Infos().back(), "The List has 2 entries. \nItem 0: 4\nItem 1: null\n");
  // The cast supplies the element type, which a bare nullptr could not. A null collection gets a
  // text of its own, distinct from an empty one.
  OlderLogger::LogList(static_cast<const std::vector<int>*>(nullptr));
  EXPECT_EQ(Infos().back(), "The List is Null.");

  std::map<std::string, float> weights{{"a", 2.5f}, {"b", 1.0f / 3}};
  OlderLogger::LogDictionary(weights);
  // Floats are written with up to seven significant digits and no trailing zeros, and the entries
  // follow the key order of std::map.
  EXPECT_EQ(Infos().back(), "The Dictionary has 2 entries. \nKey: a Value: 2.5\nKey: b Value: 0.3333333\n");
  OlderLogger::LogDictionary(static_cast<const std::map<int, int>*>(nullptr));
  EXPECT_EQ(Infos().back(), "The Dictionary is Null.");

  OlderLogger::LogKeyValue("Language", "en");
  EXPECT_EQ(Infos().back(), "Key: Language Value: en");
  OlderLogger::LogKeyValue(std::pair<int, bool>{3, true});
  EXPECT_EQ(Infos().back(), "Key: 3 Value: True");
  OlderLogger::LogString("plain");
  EXPECT_EQ(Infos().back(), "plain");
}

TEST_F(LoggersTest, TheFrameworkLoggerGivesTheTextItLogs) {
  // Each text gets a leading space and a line break, with no count in front.
  EXPECT_EQ(FrameworkLogger::FromString(std::vector<std::string>{"a", "b"}), " a\n b\n");
  std::array<double, 2> values{1.5, 2};
  EXPECT_EQ(FrameworkLogger::FromArray(values), "0 1.5\n1 2\n");
  std::vector<std::string> names{"Veyla", "Pico"};
  // Items end in a space before the line break here, which the older logger does not write, so the
  // two formats are not interchangeable.
  EXPECT_EQ(FrameworkLogger::FromList(names), "The List has 2 entries. \nItem 0: Veyla \nItem 1: Pico \n");
  std::map<int, std::string> stages{{1, "one"}, {2, "two"}};
  EXPECT_EQ(FrameworkLogger::FromDictionary(stages), "Key: 1 Value: one \nKey: 2 Value: two \n");
  EXPECT_EQ(FrameworkLogger::FromKeyValue(std::pair<std::string, int>{"k", -1}), "Key: k Value: -1");

  FrameworkLogger::LogList(&names);
  EXPECT_EQ(Infos().back(), FrameworkLogger::FromList(names));
  FrameworkLogger::LogArray(values);
  EXPECT_EQ(Infos().back(), "0 1.5\n1 2\n");

  log.Clear();
  FrameworkLogger::LogDictionary(static_cast<const std::map<int, std::string>*>(nullptr));
  // For a null collection the conversion logs the notice itself and returns an empty text, which
  // LogDictionary then logs as a second line. FromList below, called directly, leaves only the
  // notice.
  EXPECT_EQ(Infos(), (std::vector<std::string>{"The Dictionary is Null.", ""}));
  log.Clear();
  EXPECT_EQ(FrameworkLogger::FromList(static_cast<const std::vector<int>*>(nullptr)), "");
  EXPECT_EQ(Infos(), std::vector<std::string>{"The List is Null."});
}

// Its ToString supplies the text for the log, and it is reached through a shared_ptr as well.
struct Planet {
  std::string ToString() const { return "Planet " + name; }
  std::string name;
};

TEST_F(LoggersTest, DebugExtensionsNameTheTypes) {
  std::vector<std::shared_ptr<Planet>> planets{std::make_shared<Planet>(Planet{"Ember"}), nullptr};
  // The name is taken from the helper, so the test does not fix how this longer type is spelled.
  std::string planetType = Tavrin::Debugging::detail::TypeName<std::shared_ptr<Planet>>();
  EXPECT_EQ(DebugExtensions::GetLog(planets),
            "The List(Type of " + planetType + ") has 2 entries.\nItem 0: Planet Ember \nItem 1: null \n");

  std::map<std::string, int> owned{{"Crystal", 3}, {"Seed", 7}};
  EXPECT_EQ(DebugExtensions::GetLog(owned),
            "The Dictionary(Type of std::string as Key and Type of int as Value ) has 2 entries."
            "Key: Crystal Value: 3 \nKey: Seed Value: 7 \n");
  EXPECT_EQ(DebugExtensions::GetLog(std::pair<int, float>{1, 2.5f}),
            "Key(Type of int): 1 Value(Type of float): 2.5");
  // A null C string is written as null instead of being read.
  const char* words[] = {"calm", nullptr};
  EXPECT_EQ(DebugExtensions::GetLog(words), "0 calm\n1 null\n");

  log.Clear();
  DebugExtensions::LogWarning(owned);
  DebugExtensions::LogError(std::pair<int, int>{1, 2});
  DebugExtensions::Log(static_cast<const std::vector<int>*>(nullptr));
  // Three calls give four lines: a warning, an error, and for the null list both the notice and
  // the empty text.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, DebugExtensions::GetLog(owned));
  EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Lines()[2].text, "The List is Null.");
  EXPECT_EQ(log.Lines()[3].text, "");
}

}  // namespace
