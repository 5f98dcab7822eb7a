// The login bonus's own logic, without a screen: reading the time service's reply, and counting
// the logins of a week from the server's timestamps, whose local date is eight hours ahead of UTC.
#include "home/login_bonus_window.h"

#include "app/save/game_save.h"
#include "engine/core/log.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>
#include <vector>

namespace {

using Aerivale::GameSave;

// ---- the reply -----------------------------------------------------------------------------------

struct ReplyCase {
  const char* name;
  const char* text;
  bool read;  // a reply at all
  // The defaults serve the refused rows, which leave the loop before these values are compared,
  // and failure replies, which need no time and read as 0.
  int code = 0;
  const char* msg = "";
  double timestamp = 0;
};

// ReadTimeResponse gives an empty optional for whatever it refuses. A failure code is accepted
// without data, while code 1 must bring a numeric timestamp. The range rows guard against
// narrowing: 65537 cut to 16 bits would be 1 and pass for a success.
TEST(LoginBonusTimeReply, OnlyTheServicesOwnRepliesAreRead) {
  const std::vector<ReplyCase> cases = {
      {"success", R"({"code":1,"msg":"success","data":{"timestamp":1709517600.5}})", true, 1, "success",
       1709517600.5},
      {"whole seconds", R"({"code":1,"data":{"timestamp":1709517600}})", true, 1, "", 1709517600},
      {"a code written as a whole float", R"({"code":1.0,"data":{"timestamp":5}})", true, 1, "", 5},
      {"failure with its message", R"({"code":0,"msg":"busy"})", true, 0, "busy"},
      {"another code", R"({"code":7,"msg":"later","data":null})", true, 7, "later"},
      {"a message that is no text", R"({"code":0,"msg":42})", true, 0, "42"},
      {"not JSON", "<html>502 Bad Gateway</html>", false},
      {"empty", "", false},
      {"cut short", R"({"code":1,"data":{"timest)", false},
      {"not an object", "[1,2,3]", false},
      {"no code", R"({"msg":"success","data":{"timestamp":5}})", false},
      {"a code as text", R"({"code":"1","data":{"timestamp":5}})", false},
      {"a code beyond 16 bits", R"({"code":65537,"data":{"timestamp":5}})", false},
      {"a code below 16 bits", R"({"code":-40000})", false},
      {"a fractional code", R"({"code":1.5,"data":{"timestamp":5}})", false},
      {"a huge unsigned code", R"({"code":18446744073709551615})", false},
      // A success without its time would count a day of 1970 and clear the week.
      {"success without data", R"({"code":1,"msg":"success"})", false},
      {"success with a timestamp as text", R"({"code":1,"data":{"timestamp":"1709517600"}})", false},
      {"success with data that is no object", R"({"code":1,"data":1709517600})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = LoginBonusWindow::ReadTimeResponse(c.text);
    ASSERT_EQ(reply.has_value(), c.read);
    if (!reply) continue;
    EXPECT_EQ(reply->code, c.code);
    EXPECT_EQ(reply->msg, c.msg);
    EXPECT_DOUBLE_EQ(reply->data.timestamp, c.timestamp);
  }
}

// ---- counting the week ---------------------------------------------------------------------------

double Stamp(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  // Subtracting two calendar dates brings in no time zone of the machine, so the arguments are
  // read as UTC: Stamp(1970, 1, 2, 0) is 86400.
  return (engine::DateTime(year, month, day, hour, minute, second) - engine::DateTime(1970, 1, 1))
      .TotalSeconds();
}

class LoginBonusWeekTest : public testing::Test {
 protected:
  // A save has to be current before a test body runs, as save() dereferences it. The save path is
  // set first, and the random folder name keeps parallel runs apart.
  LoginBonusWeekTest() {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() / ("aerivale-login-" + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
    GameSave::savePath = (folder_ / "Saves").string();
    engine::Log::SetEchoToStandardError(false);
    GameSave::SetCurrent(std::make_shared<GameSave>());
  }
  ~LoginBonusWeekTest() override {
    GameSave::SetCurrent(nullptr);
    std::error_code ignored;
    // The overload with an error code does not report a failed removal by throwing, which would
    // end the program from inside a destructor.
    std::filesystem::remove_all(folder_, ignored);
  }
  GameSave& save() { return *GameSave::currentSave; }

 private:
  std::filesystem::path folder_;
};

TEST_F(LoginBonusWeekTest, TheServersLocalDateIsEightHoursAheadOfUtc) {
  // 2024-03-10 is a Sunday.
  const auto beforeMidnight = LoginBonusWindow::ServerLocalTime(Stamp(2024, 3, 10, 15, 59, 59));
  EXPECT_EQ(beforeMidnight.DayOfWeek(), engine::DayOfWeek::Sunday);
  EXPECT_EQ(beforeMidnight.Hour(), 23);
  // One second later than the stamp above: 16:00 plus eight hours is midnight, so the date moves
  // to Monday the 11th.
  const auto atMidnight = LoginBonusWindow::ServerLocalTime(Stamp(2024, 3, 10, 16));
  EXPECT_EQ(atMidnight.DayOfWeek(), engine::DayOfWeek::Monday);
  EXPECT_EQ(atMidnight.Day(), 11);
  EXPECT_EQ(atMidnight.Hour(), 0);
}

struct WeekCase {
  const char* name;
  std::vector<double> logins;  // UTC timestamps of successful checks, in order
  int count;                   // the week's count after them
  bool flagsKept;              // a day collected before the last check is still collected
};

TEST_F(LoginBonusWeekTest, EachDifferentDayOfTheServersWeekCountsOnce) {
  // The week of Monday 2024-03-04 to Sunday 2024-03-10, server time.
  const double monday = Stamp(2024, 3, 4, 2), wednesday = Stamp(2024, 3, 6, 9),
               sunday = Stamp(2024, 3, 10, 10);
  // Sunday 16:00 UTC is Monday 00:00 at the server, so a new week starts at 1 and the flag is
  // cleared. Going back from Wednesday to Monday keeps the count at 1 and the flag. Going back
  // from 12 March to 10 March crosses into the previous week, which clears the flag and leaves a
  // count of 0.
  const std::vector<WeekCase> cases = {
      {"the first check of a new player", {monday}, 1, false},
      {"Monday, Wednesday and Sunday", {monday, wednesday, sunday}, 3, true},
      {"twice on one server day", {monday, monday + 3600}, 1, true},
      // Monday 00:30 at the server is still Sunday 16:30 in UTC.
      {"the server's Monday before UTC's", {Stamp(2024, 3, 3, 16, 30), monday}, 1, true},
      {"Sunday before 16:00 UTC", {monday, Stamp(2024, 3, 10, 15, 59, 59)}, 2, true},
      {"Sunday at 16:00 UTC is the next Monday", {monday, wednesday, Stamp(2024, 3, 10, 16)}, 1, false},
      {"a later week after a gap", {monday, Stamp(2024, 3, 20, 5)}, 1, false},
      {"an earlier day of the same week", {wednesday, monday}, 1, true},
      {"a server back in an earlier week", {Stamp(2024, 3, 12, 5), sunday}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new save per row keeps the count and flags of one row out of the next.
    GameSave::SetCurrent(std::make_shared<GameSave>());
    for (size_t i = 0; i < c.logins.size(); ++i) {
      // Set just before the last check, so the flag shows what that check alone did; a reset by an
      // earlier login cannot blur the result.
      if (i + 1 == c.logins.size()) save().receivedDay1 = true;
      LoginBonusWindow::OnTimeReceiveSuccess(c.logins[i]);
    }
    EXPECT_EQ(save().accumlativeLoginDays, c.count);
    EXPECT_EQ(save().receivedDay1, c.flagsKept);
    // Day 1 is left out because its flag was set by hand above. With a count of 3, days 2 and 3
    // can be collected and later days cannot.
    for (int day = 2; day <= LoginBonusWindow::kDays; ++day)
      EXPECT_EQ(save().ReceivableLogin(day), day <= c.count) << "day " << day;
  }
}

}  // namespace
