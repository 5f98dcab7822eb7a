/*
 * Counts a login against the time service's date, then draws and pays the week's days from the
 * save. CheckForBonus sends the request; a successful reply is parsed, turned into server-local
 * time and counted in the save before the caller's callback runs, so that callback reads an
 * up-to-date week. OnOpen and ReceiveDay both take this path and hold the window weakly, since it
 * may be gone when the reply comes. The widgets keep no state of their own and are redrawn from
 * the save and the reward table. Both prompts borrow the hub's confirmation dialog, so each sets
 * its buttons, texts and handlers anew.
 */
#include "home/login_bonus_window.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/records/login_bonus_data.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/net/http.h"
#include "platform/net/json.h"
#include "ui/controls/scroll_rect_button_control.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <cmath>
#include <limits>

using Aerivale::GameSave;
using Aerivale::LoginBonusData;
using L = LocalizationManager;

namespace {

void Show(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

void Show(const engine::Weak<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Sets the text first, then lets the localization manager adjust the label's font and line
// spacing. Without a manager the text still changes.
void SetText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (auto* manager = L::Instance()) manager->ChangeFontAndLineSpacing(label);
}

// A whole number that fits 16 bits, from any JSON number that holds one.
std::optional<int16_t> ReadCode(const nlohmann::json& value) {
  constexpr double lowest = std::numeric_limits<int16_t>::min(),
                   highest = std::numeric_limits<int16_t>::max();
  double number = 0;
  // Must come before the signed test, which also accepts unsigned numbers: read as int64_t,
  // 18446744073709551615 would wrap to -1 and pass as a code.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<uint64_t>();
    if (whole > static_cast<uint64_t>(highest)) return std::nullopt;
    return static_cast<int16_t>(whole);
  }
  if (value.is_number_integer()) {
    number = static_cast<double>(value.get<int64_t>());
  } else if (value.is_number_float()) {
    number = value.get<double>();
    // 1.0 passes as the code 1, while 1.5 is refused rather than cut down to 1.
    if (std::trunc(number) != number) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Checked before the cast, because converting a double outside the target's range is undefined
  // behaviour.
  if (number < lowest || number > highest) return std::nullopt;
  return static_cast<int16_t>(number);
}

// Logs the message even when the caller passed no failure callback.
void Fail(const std::string& message, const LoginBonusWindow::OnFail& onFail) {
  LoginBonusWindow::OnTimeReceiveFailed(message);
  if (onFail) onFail(message);
}

// Sorts a finished request into success, failure or silence. At most one of the two callbacks
// runs, and a cancelled request runs neither.
void OnTimeRequestEnded(const platform::HttpResponse& response, const LoginBonusWindow::OnSuccess& onSuccess,
                        const LoginBonusWindow::OnFail& onFail) {
  using platform::HttpOutcome;
  switch (response.outcome) {
    case HttpOutcome::Success: {
      engine::Log::Info(response.body);
      auto reply = LoginBonusWindow::ReadTimeResponse(response.body);
      // A reply that is not the service's is a failure like a broken connection, never a date.
      if (!reply) return Fail("The time service's reply is not a time reply.", onFail);
      engine::Log::Info("Server return with code" + std::to_string(reply->code) + " msg " + reply->msg +
                        " \ndata:\n" + reply->dataText);
      if (reply->code == 1) {
        // Counts the login before the callback, because the callbacks in OnOpen and ReceiveDay
        // read the week from the save this call updates.
        LoginBonusWindow::OnTimeReceiveSuccess(reply->data.timestamp);
        if (onSuccess) onSuccess();
      } else if (reply->code == 0) {
        Fail(reply->msg, onFail);
      }
      return;
    }
    // A timeout carries no error text, so the callback gets an empty message.
    case HttpOutcome::TimedOut: engine::Log::Info("Timeout "); return Fail("", onFail);
    case HttpOutcome::Cancelled: return;
    case HttpOutcome::HttpError:
    case HttpOutcome::ConnectionError:
    case HttpOutcome::Refused:
    case HttpOutcome::FileError:
      engine::Log::Info("Time request error:\n " + response.error);
      return Fail(response.error, onFail);
  }
}

}  // namespace

// ---- the time service ----------------------------------------------------------------------------

std::optional<LoginBonusWindow::TimeResponse> LoginBonusWindow::ReadTimeResponse(std::string_view text) {
  // Accepts a reply in steps: a JSON object, then a 16-bit code, then the optional message and
  // data. A failure reply needs no timestamp and comes back with 0 there; a success is refused
  // without one.
  auto json = platform::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  TimeResponse reply;
  auto code = json->find("code");
  if (code == json->end()) return std::nullopt;
  auto whole = ReadCode(*code);
  if (!whole) return std::nullopt;
  reply.code = *whole;
  // A message that is not a string is kept as its JSON text, so a number 5 becomes "5"; a null one
  // stays empty.
  if (auto msg = json->find("msg"); msg != json->end() && !msg->is_null())
    reply.msg = msg->is_string() ? msg->get<std::string>() : msg->dump();
  if (auto data = json->find("data"); data != json->end()) {
    reply.dataText = data->dump();
    if (data->is_object())
      if (auto stamp = data->find("timestamp"); stamp != data->end() && stamp->is_number()) {
        reply.data.timestamp = stamp->get<double>();
        return reply;
      }
  }
  // Without its time a success could only count a wrong day.
  if (reply.code == 1) return std::nullopt;
  return reply;
}

// The server's day begins at 16:00 UTC: a timestamp of 57600, 16:00 on 1 January 1970, gives 00:00
// on 2 January and so counts for the next day.
engine::DateTime LoginBonusWindow::ServerLocalTime(double timestamp) {
  return engine::DateTime(1970, 1, 1).AddSeconds(timestamp).AddHours(kServerHoursAhead);
}

void LoginBonusWindow::CheckForBonus(OnSuccess onSuccess, OnFail onFail) {
  const platform::Config& config = GlobalManager::Configuration();
  platform::Http::Instance().PostForm(config.publisherAddress + config.publisherTimePath, {},
                                      [onSuccess, onFail](const platform::HttpResponse& response) {
                                        OnTimeRequestEnded(response, onSuccess, onFail);
                                      });
}

void LoginBonusWindow::OnTimeReceiveSuccess(double timestamp) {
  // With no save loaded nothing is counted, yet the caller's success callback still runs; the
  // callbacks here therefore check the save again.
  auto save = GameSave::currentSave;
  if (!save) return;
  const int32_t count = save->UpdateLoginBonus(ServerLocalTime(timestamp));
  engine::Log::Infof("Logins this week: {}", count);
  // The hub's window is refreshed whether or not it is open, because UpdateStatus also sets the
  // hub's dot.
  if (auto* hub = MainUI::Instance())
    if (auto* window = hub->loginBonusWindow.Get()) window->UpdateStatus();
}

void LoginBonusWindow::OnTimeReceiveFailed(const std::string& errorMessage) {
  engine::Log::Info(errorMessage);
}

// ---- the days ------------------------------------------------------------------------------------

void LoginBonusWindow::UpdateStatus() {
  auto save = GameSave::currentSave;
  if (!save) return;
  for (const auto& row : LoginBonusData::loginBonusList) SetWithGameSave(row->day);
  bool receivable = false;
  // Asks the save about all seven days, not just the rows of the table, so the dot does not depend
  // on which days the table lists.
  for (int day = 1; day <= kDays; ++day) receivable = receivable || save->ReceivableLogin(day);
  if (auto* hub = MainUI::Instance()) {
    Show(hub->loginBonusDot.Get(), receivable);
    hub->UpdateDandelion();
  }
}

void LoginBonusWindow::SetWithGameSave(int day) {
  auto save = GameSave::currentSave;
  // The table may name days the week does not have; they have no place in the window.
  if (!save || day < 1 || day > kDays) return;
  auto* state = bonusCollecteds[static_cast<size_t>(day - 1)].Get();
  auto* button = bonusCollectBtns[static_cast<size_t>(day - 1)].Get();
  // Received is tested first, so a collected day can't show its button again even if the save
  // would also call it receivable. The button appears in the receivable case alone.
  if (save->ReceivedLogin(day)) {
    SetText(state, L::GetValue("Received"));
    Show(state, true);
    Show(button, false);
  } else if (save->ReceivableLogin(day)) {
    SetText(state, L::GetValue("Receivable"));
    Show(state, true);
    Show(button, true);
  } else {
    Show(state, false);
    Show(button, false);
  }
}

// Splits the reward at its first colon: "dandelion:50" gives the kind "dandelion" and the value
// "50", shown as "x50". For an item the value names the sprite to load and the amount is hidden.
// Any other kind leaves the picture and the amount as they were.
void LoginBonusWindow::SetWithDayData(int day) {
  if (day < 1 || day > kDays) return;
  LoginBonusData::Ref row = LoginBonusData::FindByDay(day);
  if (!row) return;
  const size_t colon = row->rewards.find(':');
  const std::string kind = row->rewards.substr(0, colon);
  // Without a colon the whole text is the kind and the value is empty.
  const std::string value = colon == std::string::npos ? "" : row->rewards.substr(colon + 1);
  auto* picture = bonusImages[static_cast<size_t>(day - 1)].Get();
  auto* amount = bonusAmounts[static_cast<size_t>(day - 1)].Get();
  if (kind == "dandelion") {
    if (picture) picture->sprite = dandelionSprite;
    SetText(amount, "x" + value);
    Show(amount, true);
  } else if (kind == "item") {
    if (picture) picture->sprite = engine::AssetCache::LoadResourceSprite("Sprites/Items/" + value);
    Show(amount, false);
  }
}

// ---- opening and collecting ----------------------------------------------------------------------

engine::Routine LoginBonusWindow::OnStart() {
  // The opening hook is set only after the global load, so an opening before that does not run
  // OnOpen through it.
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  onWindowOpenAlways = [this] { OnOpen(); };
}

void LoginBonusWindow::ShowWaiting(bool waiting) { Show(waitingForTimeGroup, waiting); }

void LoginBonusWindow::OnOpen() {
  ScrollRectButtonControl::lerping = false;
  // The days stay hidden behind the waiting display until the reply has been counted, so a state
  // from before the check is not shown.
  ShowWaiting(true);
  Show(completeWaitingGroup, false);
  engine::Weak<LoginBonusWindow> self(this);
  CheckForBonus(
      [self] {
        if (!self) return;
        for (const auto& row : LoginBonusData::loginBonusList) {
          self->SetWithDayData(row->day);
          self->SetWithGameSave(row->day);
        }
        self->ShowWaiting(false);
        Show(self->completeWaitingGroup, true);
      },
      [self](const std::string&) {
        // A window closed while it waited has nothing left to answer.
        if (self && self->open) self->ShowUnableToConnect(true);
      });
}

// Pays only in the success callback, after the login has been counted for the server's date. The
// days stay visible meanwhile, as only the waiting display is switched.
void LoginBonusWindow::ReceiveDay(int dayNo) {
  ShowWaiting(true);
  engine::Weak<LoginBonusWindow> self(this);
  CheckForBonus(
      [self, dayNo] {
        if (!self) return;
        self->ShowWaiting(false);
        auto save = GameSave::currentSave;
        if (!save) return;
        // The count now follows the server's date: a day of a week that has ended is not paid.
        if (!save->ReceivableLogin(dayNo)) return ShowDataError();
        // Pay first, then refresh: UpdateStatus reads the save, so the day turns to "Received" and
        // the dot and dandelion counter follow.
        save->GetLoginBonus(dayNo);
        self->UpdateStatus();
      },
      [self](const std::string&) {
        if (!self) return;
        // The waiting display goes even if the window has closed, while the prompt needs it open.
        // Unlike a failed opening, a failed collection leaves the window standing, since its days
        // were already drawn.
        self->ShowWaiting(false);
        if (self->open) self->ShowUnableToConnect(false);
      });
}

// ---- the prompts ---------------------------------------------------------------------------------

void LoginBonusWindow::ShowUnableToConnect(bool closeWindow) {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->confirmation) return;
  auto& dialog = *hub->confirmation;
  dialog.SetCloseButton(true);
  // The first button has neither name nor handler here; "Cancel" belongs to the second, whose
  // handler is the last argument of SetConfirmation.
  dialog.SetButtonName("", L::GetValue("Cancel"));
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  engine::Weak<LoginBonusWindow> self(this);
  dialog.SetConfirmation("", nullptr, L::GetValue("UnableToConnect"), nullptr,
                         [weakDialog, self, closeWindow] {
                           if (weakDialog) weakDialog->CloseWindow();
                           // Tests the window again on the press, as it may have closed or been
                           // destroyed while the prompt stood.
                           if (closeWindow && self && self->open) self->CloseWindow();
                         });
  dialog.OpenWindow();
}

void LoginBonusWindow::ShowDataError() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->confirmation) return;
  auto& dialog = *hub->confirmation;
  dialog.SetCloseButton(true);
  dialog.SetButtonName("", L::GetValue("Cancel"));
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  // Being static, this has no window of its own and takes the hub's, held weakly until the dialog
  // has closed.
  engine::Weak<LoginBonusWindow> window = hub->loginBonusWindow;
  dialog.SetConfirmation("", nullptr, L::GetValue("LoginDataError"), nullptr, [weakDialog, window] {
    if (!weakDialog) return;
    // The window goes once the dialog has gone, so that the two never leave at once.
    weakDialog->onWindowClosed = [window] {
      if (window && window->open) window->CloseWindow();
    };
    // The closing hook must be in place before this call, or the dialog could close without taking
    // the window with it.
    weakDialog->CloseWindow();
  });
  dialog.OpenWindow();
}
