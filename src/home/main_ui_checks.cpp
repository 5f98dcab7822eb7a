// The hub's once-a-second checks (the new local day, a finished journey, the hourly home
// memory, the weekly cloud reminder; visitors whose stay is over), the journey's return with the
// reveal of what Veyla brought, and the memory-count hint after a reveal.
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "data/records/friend_data.h"
#include "data/records/memory_data.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/time_span.h"
#include "home/friend_controller.h"
#include "home/friend_position.h"
#include "home/friend_window.h"
#include "home/gain_item_window.h"
#include "home/login_bonus_window.h"
#include "home/main_ui.h"
#include "journeys/light_speed_window.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

namespace {

constexpr const char* kVideoVisitor = "F9";

// A window is open, input is blocked, a dialogue plays or a lesson runs: nothing on the island
// may start.
bool Busy() {
  return !UIWindow::allWindowInstances.empty() || WindowGates::InputBlocked() ||
         WindowGates::DialoguePlaying() || (GuidanceLink::current && GuidanceLink::current->StepRunning());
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
      auto close = [weak] {
        if (weak) weak->CloseWindow();
      };
      // The close button closes it as "Confirm" does; without an action of its own it would be
      // a button that does nothing.
      dialog.SetConfirmation("", nullptr, LocalizationManager::GetValue("WeeklyReminderOfCloudSave"), close,
                             close);
      dialog.OpenWindow();
      save->lastShowWeeklyReminderWeek = Aerivale::ToStreamTime(now);
    }
  }
}

void MainUI::CreateFriendObjectsIfNotExistYet() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  save->RemoveOverdueFriends();
  auto* places = FriendPosition::Instance();
  if (!places || !places->templates) return;
  auto arrive = [places](const std::string& id) {
    Aerivale::FriendData::Ref row = Aerivale::FriendData::Find(id);
    FriendController* figure = row ? places->templates(id, nullptr) : nullptr;
    if (!figure) {
      engine::Log::Error("Friend " + id + " has no figure on the island.");
      return false;
    }
    figure->Setup(row);
    return true;
  };
  // A copy: an arrival may be told to the save while the figures are made.
  const auto visitors = save->currentVisitingFriends;
  for (const auto& visitor : visitors) {
    if (!visitor || FriendController::FindControllerByID(visitor->id)) continue;
    Aerivale::FriendData::Ref row = Aerivale::FriendData::Find(visitor->id);
    if (!row) continue;
    const float stay = row->stayTimeHours * (save->GetBuffedStayTime(visitor->id) + 1);
    if (visitor->GetTimePassedHours() < stay) arrive(visitor->id);
  }
  if (save->ShouldDisplayADFriend() && !FriendController::FindControllerByID(kVideoVisitor) &&
      arrive(kVideoVisitor))
    save->BearCatVisit();
}

void MainUI::CheckFriendEndVisiting() {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  save->RemoveOverdueFriends();
  const auto present = FriendController::currentControllers;
  for (auto it = present.rbegin(); it != present.rend(); ++it) {
    FriendController* figure = *it;
    const std::string& id = figure->friendID;
    bool stays;
    if (id == kVideoVisitor) {
      stays = save->ShouldDisplayADFriend();
    } else if (id == "F10" || id == "F11" || id == "F12") {
      stays = true;
    } else if (const auto& visitor = save->FindFriend(id); !visitor || visitor->id.empty()) {
      stays = false;
    } else if (id == "F1" && save->RequireTutorial("018") && !save->RequireTutorial("023")) {
      // Mossa waits on the island through the first lessons, however long they take.
      stays = true;
    } else {
      Aerivale::FriendData::Ref row = Aerivale::FriendData::Find(id);
      stays = !row || visitor->GetTimePassedHours() < row->stayTimeHours * (save->GetBuffedStayTime(id) + 1);
    }
    if (stays) continue;
    if (auto* window = friendWindow.Get();
        window && window->open && window->Data() && window->Data()->id == id) {
      window->CloseWindow();
      if (confirmation && confirmation->open) confirmation->CloseWindow();
    }
    figure->Disappear();
  }
}

void MainUI::ShowDataError() { LoginBonusWindow::ShowDataError(); }

void MainUI::CheckForLoginBonus() { LoginBonusWindow::CheckForBonus(nullptr, nullptr); }

// ---- the hourly home memory ----------------------------------------------------------------------

bool MainUI::CheckHomeMemoryBonus() {
  auto save = Aerivale::GameSave::currentSave;
  // It waits while a lesson holds the input too, so that its reveal never covers a forced tap.
  if (!save || !gainItemWindow || Busy()) return false;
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
