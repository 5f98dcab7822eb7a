// The hub's once-a-second checks (the new local day, a finished journey, the hourly home
// memory, the weekly cloud reminder; visitors whose stay is over), the journey's return with the
// reveal of what Veyla brought, and the memory-count hint after a reveal.
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "home/gain_item_window.h"
#include "home/login_bonus_window.h"
#include "home/main_ui.h"
#include "journeys/light_speed_window.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

namespace {

// A window is open, input is blocked or a dialogue plays: nothing on the island may start.
bool Busy() {
  return !UIWindow::allWindowInstances.empty() || WindowGates::InputBlocked() ||
         WindowGates::DialoguePlaying();
}

}  // namespace

void MainUI::CheckReturnOfTravel() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  // A new local day gives the day's time jumps back.
  const auto today = static_cast<int32_t>(engine::DateTime::Now().Ticks() / engine::TimeSpan::kTicksPerDay);
  if (today > save->lastUpToDateDays) {
    save->lastUpToDateDays = today;
    save->OnNewDay();
  }

  const bool returned = CheckJourneyDue();
  save->updateTravelReset = true;
  if (lightSpeedWindow) lightSpeedWindow->UpdateWaitingTime();
  if (!returned) CheckHomeMemoryBonus();
  if (Busy()) return;

  // Once a week after the cloud lesson, a reminder to keep a copy of the island.
  if (save->RequireTutorial("023") && confirmation) {
    const engine::DateTime last = Aerivale::ToDateTime(save->lastShowWeeklyReminderWeek);
    const engine::DateTime now = engine::DateTime::Now();
    if ((now - last).TotalDays() > 6) {
      auto& dialog = *confirmation;
      dialog.SetCloseButton(true);
      dialog.SetButtonName(LocalizationManager::GetValue("Confirm"), "");
      engine::Weak<ConfirmationWindow> weak(&dialog);
      dialog.SetConfirmation(
          "", nullptr, LocalizationManager::GetValue("WeeklyReminderOfCloudSave"),
          [weak] {
            if (weak) weak->CloseWindow();
          },
          nullptr);
      dialog.OpenWindow();
      save->lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(now);
    }
  }
}

void MainUI::CreateFriendObjectsIfNotExistYet() {
  if (auto save = Aerivale::GameSave::currentSave) save->RemoveOverdueFriends();
  // The visitors' figures come with the visitors' part of the island.
}

void MainUI::CheckFriendEndVisiting() {
  if (auto save = Aerivale::GameSave::currentSave) save->RemoveOverdueFriends();
}

void MainUI::ShowDataError() { LoginBonusWindow::ShowDataError(); }

void MainUI::CheckForLoginBonus() { LoginBonusWindow::CheckForBonus(nullptr, nullptr); }

// ---- the hourly home memory ----------------------------------------------------------------------

bool MainUI::CheckHomeMemoryBonus() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save || !gainItemWindow || !UIWindow::allWindowInstances.empty() || WindowGates::DialoguePlaying())
    return false;
  std::string memoryID;
  if (!save->GetHomeMemoryIfAvailable(memoryID)) return false;
  RefreshMemoryProgress();
  auto& reveal = *gainItemWindow;
  reveal.AddGainItemToQueue({Aerivale::ReceiveItem::GainType::MemorySeed, memoryID, 1});
  for (const auto& id : Aerivale::MemoryData::CheckIfEarnMemories()) {
    Aerivale::ReceiveItem earned(Aerivale::ReceiveItem::GainType::MemorySeed, id, 1);
    earned.ProcessForView();
    earned.AddItemToSave(*save);
    reveal.AddGainItemToQueue(earned);
    save->AddTravelLog(Aerivale::TravelLog::EarnHome(id));
  }
  reveal.StartShowingItemViews();
  reveal.onAllGainWindowsClosed = [this] { ShowMemoryHint(false); };
  return true;
}

// ---- the memory-count hint -----------------------------------------------------------------------

void MainUI::ShowMemoryHint(bool journeyRule) {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  const int n = save->TotalMemoryCount();
  if (n > 54) return;
  const bool nearTheEnd = 55 - n <= 3;
  const bool passedAFive = n / 5 * 5 != lastTimeMemoryCount / 5 * 5;
  if (nearTheEnd || (journeyRule && passedAFive)) StartMemoryUnlock(55 - n);
}
