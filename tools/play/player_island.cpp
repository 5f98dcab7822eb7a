// What the autoplayer does on the screens it knows: the start-up, the dialogue box, the reward
// reveal, the yes/no dialog, the preparation window and its dandelion picker, the light-speed
// window, the friend window, the achievements, and the island itself, where it harvests, gives
// its visitors the souvenirs they ask for, claims the achievement stages reached, sets off and
// waits for Veyla.
//
// Each step looks at what is on the screen and, when it is its screen, acts once and returns
// true. The journeys end in turn in the three ways a player meets: the hours let pass, the
// light-speed return through the portal, and once the game quit and started again halfway.
#include "player.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/friend_data.h"
#include "data/records/preparation_data.h"
#include "engine/core/log.h"
#include "engine/dialogue/say_box.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "home/achievement_block.h"
#include "home/achievement_page.h"
#include "home/dandelion_controller.h"
#include "home/friend_controller.h"
#include "home/friend_window.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "story/dialog_control.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

namespace play {
namespace {

using Aerivale::GameSave;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
bool Ready(const UIWindow* window) { return window && window->open && !window->animating; }
bool Usable(const engine::Button* button) {
  return button && button->GetObject().ActiveInHierarchy() && button->interactable;
}

bool Owned(const GameSave& save, const std::string& souvenir) {
  return souvenir != "Video" && save.FindSouvenir(souvenir)->amount > 0;
}

// A friend on the island whose rest is over and who asks for a souvenir the player has.
bool CanTakeAGift(const GameSave& save, const FriendController& figure) {
  const auto& row = figure.assignedFriend;
  const auto& record = save.FindFriend(figure.friendID);
  if (!row || record->id.empty()) return false;
  const double rest =
      record->cooldownTime * (1.0 - Aerivale::DispelBonusData::GetTotalFriendCooldownReduce());
  const double since =
      (Aerivale::TimeManager::NowUTC() - Aerivale::TimeManager::TimeDiffLastRun() - record->LastGiveTime())
          .TotalHours();
  return since >= rest && (Owned(save, row->receiveSouvenirA) || Owned(save, row->receiveSouvenirB));
}

int32_t FirstJourneyPrice() {
  const auto options = Aerivale::PreparationData::GetAllDandelionOptions();
  return options.empty() ? 0 : options.front()->requireAmount;
}

}  // namespace

// ---- the plan ------------------------------------------------------------------------------------

// Journeys end by turns: mostly the hours let pass, every fourth at light speed, and the third
// is left halfway by quitting the game, which is started again later.
Player::Return Player::PlanFor(int journey) const {
  if (journey == 3) return Return::RestartMidway;
  if (journey % 4 == 2) return Return::LightSpeed;
  return Return::Natural;
}

bool Player::IslandFree() const {
  auto* manager = GlobalManager::Instance();
  auto* dialogue = DialogControl::Instance();
  return manager && manager->loadCompleted && manager->sceneInitialized && !manager->fading &&
         !manager->blockInput && manager->fullScreenCoverCG && manager->fullScreenCoverCG->alpha <= 0 &&
         UIWindow::allWindowInstances.empty() && !(dialogue && dialogue->playing);
}

std::string Player::Progress() const {
  auto* manager = GlobalManager::Instance();
  if (!manager) return "none";
  std::string text = fmt::format("{}{}{}{}{}", manager->loadCompleted, manager->sceneInitialized,
                                 manager->fading, manager->blockInput, Shown(manager->titlePage.Get()));
  if (auto save = GameSave::currentSave)
    text += fmt::format(" {} {} {} {} {}", save->ownDandelion, save->TotalMemoryCount(),
                        save->TotalTravelCount(), save->IsTravelling(), save->tutorialCheckpoints.size());
  for (const UIWindow* window : UIWindow::allWindowInstances)
    text += fmt::format(" {}:{}{}", window->GetObject().name, window->open, window->animating);
  if (auto* dialogue = DialogControl::Instance(); dialogue && dialogue->playing)
    text += " " + (dialogue->currentDialog ? dialogue->currentDialog->ID : std::string("?"));
  if (auto* hub = MainUI::Instance(); hub && hub->gainItemWindow && hub->gainItemWindow->gainItemQueue)
    text += fmt::format(" gains {}", hub->gainItemWindow->gainItemQueue->size());
  return text;
}

// ---- the screens ---------------------------------------------------------------------------------

Player::Outcome Player::Act() {
  auto* manager = GlobalManager::Instance();
  if (!manager) return Wait("the global manager");
  if (!manager->loadCompleted || !manager->sceneInitialized) return ActOnStartUp();
  if (manager->fading || (manager->fullScreenCoverCG && manager->fullScreenCoverCG->alpha > 0))
    return Wait("a fade to end");
  for (auto step :
       {&Player::ActOnDialogue, &Player::ActOnReveal, &Player::ActOnConfirmation, &Player::ActOnPreparation,
        &Player::ActOnLightSpeed, &Player::ActOnFriendWindow, &Player::ActOnAchievements}) {
    if (const Outcome outcome = (this->*step)(); outcome != Outcome::NotMine) return outcome;
  }
  return ActOnIsland();
}

Player::Outcome Player::Wait(std::string what) {
  waitingFor_ = std::move(what);
  return Outcome::Waiting;
}

Player::Outcome Player::ActOnStartUp() {
  auto* manager = GlobalManager::Instance();
  if (Shown(manager->chooseLanguage.Get()) && manager->chooseLanguageCanvas &&
      manager->chooseLanguageCanvas->interactable) {
    SeeScreen("language");
    for (auto& [button, code] : manager->languageButtons) {
      if (button && code == options_.language) {
        TapWidget(button->GetObject());
        return Outcome::Acted;
      }
    }
    return Wait("a language button for " + options_.language);
  }
  if (Shown(manager->predownloadCV.Get()) && manager->predownloadCVENDButton) {
    // The voice offer of a new player: the autoplayer goes on without a voice pack.
    SeeScreen("voice offer");
    TapWidget(manager->predownloadCVENDButton->GetObject());
    return Outcome::Acted;
  }
  if (Shown(manager->titlePage.Get()) && !manager->fading && manager->fullScreenCoverCG &&
      manager->fullScreenCoverCG->alpha <= 0 && !manager->loadCompleted) {
    SeeScreen("title");
    TapWidget(*manager->titlePage);
    return Outcome::Acted;
  }
  return Wait("the start-up");  // the splash, the fades, the loading
}

Player::Outcome Player::ActOnDialogue() {
  auto* dialogue = DialogControl::Instance();
  if (!dialogue || !dialogue->playing) return Outcome::NotMine;
  auto* box = dialogue->sayDialog.Get();
  if (!box || !box->StoryText()) return Wait("the dialogue box");
  SeeScreen("dialogue");
  waitingFor_ = "the dialogue to go on after a tap";
  TapWidget(box->StoryText()->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnReveal() {
  auto* hub = MainUI::Instance();
  GainItemWindow* reveal = hub ? hub->gainItemWindow.Get() : nullptr;
  if (!reveal || !reveal->open) return Outcome::NotMine;
  if (!Ready(reveal)) return Wait("the reward reveal to open");
  waitingFor_ = "the reward reveal to take a tap";
  // A memory's photo is looked at and closed again with the same button.
  if (reveal->photo && reveal->photo->color.a > 0.99f && Usable(reveal->showPhoto.Get())) {
    SeeScreen("reveal-photo");
    TapWidget(reveal->showPhoto->GetObject());
    return Outcome::Acted;
  }
  SeeScreen("reveal");
  if (Usable(reveal->showPhoto.Get())) {
    TapWidget(reveal->showPhoto->GetObject());
    return Outcome::Acted;
  }
  for (auto& button : reveal->receiveButtons) {
    if (Usable(button.Get())) {
      TapWidget(button->GetObject());
      return Outcome::Acted;
    }
  }
  return Outcome::Waiting;
}

Player::Outcome Player::ActOnConfirmation() {
  auto* hub = MainUI::Instance();
  ConfirmationWindow* dialog = hub ? hub->confirmation.Get() : nullptr;
  if (!dialog || !dialog->open) return Outcome::NotMine;
  if (!Ready(dialog) || !Usable(dialog->yesButton.Get())) return Wait("the yes/no dialog to open");
  SeeScreen("confirmation");
  waitingFor_ = "the yes/no dialog to take its answer";
  // Every question the island asks so far is one a willing player answers yes.
  TapWidget(dialog->yesButton->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnPreparation() {
  auto* hub = MainUI::Instance();
  PreparationWindow* window = hub ? hub->preparationWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  ChooseDandelionWindow* picker = window->chooseDandelionWindow.Get();
  if (picker && picker->open) {
    if (!Ready(picker) || !Usable(picker->confirmButton.Get())) return Wait("the dandelion picker to open");
    SeeScreen("choose-dandelion");
    waitingFor_ = "the dandelion picker to take the choice";
    TapWidget(picker->confirmButton->GetObject());
    return Outcome::Acted;
  }
  if (!Ready(window)) return Wait("the preparation window to open");
  SeeScreen("preparation");
  waitingFor_ = "the preparation window to take a tap";
  engine::Button* next =
      window->usingDandelion ? window->doneButton.Get() : window->chooseDandelionButton.Get();
  if (!Usable(next)) return Outcome::Waiting;
  TapWidget(next->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnLightSpeed() {
  auto* hub = MainUI::Instance();
  LightSpeedWindow* window = hub ? hub->lightSpeedWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the light-speed window to open");
  SeeScreen("light-speed");
  waitingFor_ = "the light-speed window to take a tap";
  const auto save = GameSave::currentSave;
  const bool wanted =
      save && save->IsTravelling() && PlanFor(save->TotalTravelCount() + 1) == Return::LightSpeed;
  if (wanted && !lightSpeedAsked_ && Usable(window->returnButton.Get())) {
    lightSpeedAsked_ = true;
    TapWidget(window->returnButton->GetObject());
  } else {
    PressBack();
  }
  return Outcome::Acted;
}

Player::Outcome Player::ActOnIsland() {
  auto* hub = MainUI::Instance();
  const auto save = GameSave::currentSave;
  if (!hub || !save) return Wait("the island's hub and the save");
  if (!UIWindow::allWindowInstances.empty()) {
    // A window this player does not know yet is closed as a person would: the back key.
    if (!Ready(UIWindow::allWindowInstances.back())) return Wait("a window to open");
    waitingFor_ = "an unknown window to close";
    PressBack();
    return Outcome::Acted;
  }
  if (!IslandFree()) return Wait("the island to be free");
  SeeScreen("home");
  if (VisitFriend()) return Outcome::Acted;
  if (OpenAchievements()) return Outcome::Acted;

  if (save->IsTravelling()) {
    SeeScreen("travelling");
    const int journey = save->TotalTravelCount() + 1;
    if (plannedJourney_ != journey) {
      plannedJourney_ = journey;
      lightSpeedAsked_ = false;
    }
    const double left = LightSpeedWindow::TimeLeft().TotalSeconds();
    switch (PlanFor(journey)) {
      case Return::LightSpeed:
        if (!lightSpeedAsked_ &&
            save->ownDandelion >= LightSpeedWindow::Price(LightSpeedWindow::TimeLeft())) {
          waitingFor_ = "the portal to offer the way back";
          TapPortal();
          return Outcome::Acted;
        }
        break;
      case Return::RestartMidway:
        if (!restartDone_) {
          restartDone_ = true;
          waitingFor_ = "the game to start again in mid-journey";
          LetTimePass(std::max(0.0, left / 2));
          Restart();
          return Outcome::Acted;
        }
        break;
      case Return::Natural: break;
    }
    waitingFor_ = "Veyla to come home";
    LetTimePass(std::max(0.0, left) + 30);
    return Outcome::Acted;
  }

  if (Harvest()) return Outcome::Acted;
  if (save->ownDandelion >= FirstJourneyPrice() && hub->portalController && hub->portalController->active) {
    waitingFor_ = "the portal to open the preparation window";
    TapPortal();
    return Outcome::Acted;
  }
  // Nothing grown and too few dandelions: the field grows while the game is away.
  waitingFor_ = "the dandelions to grow";
  LetTimePass(3600);
  return Outcome::Acted;
}

// A friend gives back the most for both souvenirs at once; with one of them, that one is given.
Player::Outcome Player::ActOnFriendWindow() {
  auto* hub = MainUI::Instance();
  FriendWindow* window = hub ? hub->friendWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the friend window to open");
  if (window->receiveMode) {
    if (!Usable(window->giveButton.Get())) return Wait("the friend's gift to be revealed");
    SeeScreen("friend-receive");
    waitingFor_ = "the friend window to close after the gift";
    ++result_.gifts;
    TapWidget(window->giveButton->GetObject());
    return Outcome::Acted;
  }
  SeeScreen("friend");
  const auto save = GameSave::currentSave;
  const auto& row = window->friendData;
  if (!save || !row) {
    PressBack();
    return Outcome::Acted;
  }
  const std::array<bool, 2> owned = {Owned(*save, row->receiveSouvenirA),
                                     Owned(*save, row->receiveSouvenirB)};
  const std::array<engine::Button*, 2> requests = {window->item1Button.Get(), window->item2Button.Get()};
  for (size_t i = 0; i < 2; ++i) {
    if (owned[i] != window->selectedIndices[i] && Usable(requests[i])) {
      waitingFor_ = "the friend window to take the choice";
      TapWidget(requests[i]->GetObject());
      return Outcome::Acted;
    }
  }
  const bool resting = window->CooldownLeft() > engine::TimeSpan::Zero();
  if ((owned[0] || owned[1]) && !resting && Usable(window->giveButton.Get())) {
    waitingFor_ = "the friend to take the souvenirs";
    TapWidget(window->giveButton->GetObject());
    return Outcome::Acted;
  }
  // Nothing to give now: the window is closed as a person would.
  waitingFor_ = "the friend window to close";
  PressBack();
  return Outcome::Acted;
}

// The page scrolls the first claimable stage into view, so its button is always the one to tap.
Player::Outcome Player::ActOnAchievements() {
  auto* hub = MainUI::Instance();
  AchievementPage* page = hub ? hub->achievementPage.Get() : nullptr;
  if (!page || !page->open) return Outcome::NotMine;
  if (!Ready(page)) return Wait("the achievements to open");
  SeeScreen("achievements");
  for (auto& block : page->allBlocks) {
    if (block && Usable(block->rewardButton.Get())) {
      waitingFor_ = "an achievement stage to be claimed";
      TapWidget(block->rewardButton->GetObject());
      return Outcome::Acted;
    }
  }
  achievementsEmptyAt_ = Progress();
  waitingFor_ = "the achievements to close";
  PressBack();
  return Outcome::Acted;
}

bool Player::VisitFriend() {
  const auto save = GameSave::currentSave;
  if (!save) return false;
  const double now = Days();
  for (FriendController* figure : FriendController::currentControllers) {
    auto* box = figure->GetObject().Get<engine::BoxCollider2D>();
    if (!box || !figure->GetObject().ActiveInHierarchy() || !CanTakeAGift(*save, *figure)) continue;
    auto tapped = friendTapped_.find(figure->friendID);
    if (tapped != friendTapped_.end() && now - tapped->second < 0.05) continue;
    friendTapped_[figure->friendID] = now;
    SeeScreen("friend-on-island");
    waitingFor_ = "the friend window to open for " + figure->friendID;
    Tap(ScreenOfBox(*box));
    return true;
  }
  return false;
}

bool Player::OpenAchievements() {
  auto* hub = MainUI::Instance();
  AchievementPage* page = hub ? hub->achievementPage.Get() : nullptr;
  engine::Button* button = hub ? hub->achievementButton.Get() : nullptr;
  if (!page || !Shown(page->notifyDot ? &page->notifyDot->GetObject() : nullptr) || !Usable(button))
    return false;
  // The corner's buttons take no taps while the guidance or the idle timer keeps them hidden.
  for (auto* up = &button->GetObject(); up;
       up = up->transform.Parent() ? &up->transform.Parent()->GetObject() : nullptr) {
    if (auto* group = up->Get<engine::CanvasGroup>(); group && (!group->interactable || group->alpha < 1))
      return false;
  }
  if (Progress() == achievementsEmptyAt_) return false;
  waitingFor_ = "the achievements to open";
  TapWidget(button->GetObject());
  return true;
}

bool Player::Harvest() {
  auto* hub = MainUI::Instance();
  DandelionController* field = hub ? hub->dandelionController.Get() : nullptr;
  if (!field || !field->AnyDandelionAvailable()) return false;
  std::vector<glm::vec2> points;
  for (auto& plant : field->harvesters) {
    if (plant && plant->active && plant->dandelionHitBox && plant->dandelionHitBox->ActiveAndEnabled())
      points.push_back(ScreenOfBox(*plant->dandelionHitBox));
  }
  if (points.empty()) return false;
  SeeScreen("harvest");
  waitingFor_ = "the dandelions to be harvested by a swipe";
  Swipe(points);
  return true;
}

// The portal's left side: Veyla never stands in front of it there.
void Player::TapPortal() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->portalController || !hub->portalController->hitBox) return;
  Tap(ScreenOfBox(*hub->portalController->hitBox, {-0.3f, 0}));
}

}  // namespace play
