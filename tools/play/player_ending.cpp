// The autoplayer at the finale: it reads the dialogues as they come (the dialogue step does), waits
// through the walks, the credits and the pictures while input is held, and presses the thanks
// button once it answers, as a person who watches the ending to its end.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "home/main_ui.h"
#include "player.h"
#include "ui/windows/ui_window.h"

namespace play {

namespace {
// The last Earth memory, whose replay ends with the tree's offer of the finale.
constexpr const char* kLastMemory = "Memory_829";
}  // namespace

bool Player::WantsEnding() const {
  const auto save = Aerivale::GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  return options_.until.kind == Goal::Kind::Ending && !endingThanked_ && save && manager &&
         manager->endingFlow != GlobalManager::EndingFlow::Started && !save->IsTravelling() &&
         save->FindMemory(kLastMemory) != Aerivale::Memory::Empty();
}

Player::Outcome Player::ActOnEnding() {
  auto* manager = GlobalManager::Instance();
  auto* hub = MainUI::Instance();
  if (!manager || !hub || manager->endingFlow != GlobalManager::EndingFlow::Started) return Outcome::NotMine;
  endingSeen_ = true;
  SeeScreen("ending");
  auto* thanks = hub->thanksForPlayingWindow.Get();
  auto* button = hub->thanksForPlayingButton.Get();
  if (thanks && thanks->open && !thanks->animating && button && button->interactable &&
      button->GetObject().ActiveInHierarchy() && !manager->blockInput) {
    SeeScreen("ending-thanks");
    waitingFor_ = "the logo to fade away after the thanks";
    endingThanked_ = true;
    TapWidget(button->GetObject());
    return Outcome::Acted;
  }
  return Wait("the finale to play on");
}

}  // namespace play
