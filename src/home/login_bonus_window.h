// The China edition's weekly login bonus: seven days, Monday to Sunday, each with its reward from
// the login-bonus table. A day can be collected once the player has come on at least that many
// different days of the week. The days are counted against the publisher's time service, never
// the device's clock: the window asks the service itself, turns the reply into the server's local
// date (UTC + 8) and lets the save count the login. The week's state lives in the save.
//
// The check runs at the island's start-up and after every journey's return (through the hub),
// at every opening of the window, and again right before a day is collected, so that a day is
// only paid for the server's current week.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/date_time.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class LoginBonusWindow : public UIWindow {
 public:
  static constexpr int kDays = 7;
  // The server's local time is this far ahead of UTC.
  static constexpr double kServerHoursAhead = 8;

  // The time service's reply.
  struct TimeResponse {
    struct Data {
      double timestamp = 0;  // seconds since 1970-01-01 00:00 UTC
    };
    int16_t code = 0;  // 1 success, 0 failure; other values are ignored
    std::string msg;
    Data data;
    std::string dataText;  // the data member as it came, for the log
  };
  // Reads a reply of the time service. None when it is not JSON or not such a reply: the code
  // no 16-bit whole number, or a success without a numeric timestamp.
  static std::optional<TimeResponse> ReadTimeResponse(std::string_view text);
  // The server's local date and time of a timestamp.
  static engine::DateTime ServerLocalTime(double timestamp);

  using OnSuccess = engine::Action;
  using OnFail = engine::Callback<void(const std::string&)>;

  // ---- set in the scene; index = day - 1 ----
  std::array<engine::Weak<engine::Image>, kDays> bonusImages;
  std::array<engine::Weak<engine::Text>, kDays> bonusAmounts;     // "x" and the dandelions
  std::array<engine::Weak<engine::Text>, kDays> bonusCollecteds;  // the day's state
  // Each is bound in the scene to `ReceiveDay` with its day number.
  std::array<engine::Weak<engine::Button>, kDays> bonusCollectBtns;
  engine::SpriteRef dandelionSprite;
  engine::Weak<engine::Object> waitingForTimeGroup;   // shown while a time request runs
  engine::Weak<engine::Object> completeWaitingGroup;  // the days, once the server's time is known

  // Asks the time service and counts the login; either callback may be none.
  static void CheckForBonus(OnSuccess onSuccess, OnFail onFail);
  // Counts the login of the server's date and refreshes the hub's window.
  static void OnTimeReceiveSuccess(double timestamp);
  static void OnTimeReceiveFailed(const std::string& errorMessage);
  // The "LoginDataError" prompt; closing it closes this window too.
  static void ShowDataError();

  // The seven days' states, the hub's dot and the dandelion counter.
  void UpdateStatus();
  // One day's reward picture and amount, from the table.
  void SetWithDayData(int day);
  // One day's state and collect button, from the save.
  void SetWithGameSave(int day);
  // Runs on every opening: the waiting display, then the days once the server has answered.
  void OnOpen();
  // The collect button of a day: checks the server's date again, then pays the day.
  void ReceiveDay(int dayNo);

 protected:
  engine::Routine OnStart() override;

 private:
  void ShowWaiting(bool waiting);
  // The "UnableToConnect" prompt; its Cancel also closes this window when `closeWindow`.
  void ShowUnableToConnect(bool closeWindow);
};
