// The autoplayer at the finale: it reads the dialogues as they come (the dialogue step does), waits
// through the walks, the credits and the pictures while input is held, and presses the thanks
// button once it answers, as a person who watches the ending to its end. With pictures asked for,
// it also keeps one of each stage of the finale and of each key memory's scene on the island.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/credit_window.h"
#include "home/main_ui.h"
#include "player.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace play {

namespace {
// The last Earth memory, whose replay ends with the tree's offer of the finale.
constexpr const char* kLastMemory = "Memory_829";
// The first lines of the key memories' scenes, which fly the camera to a corner of the island.
constexpr std::array<std::string_view, 12> kKeySceneLines = {
    "T057_D_01", "T058_D_01", "T059_D_01", "T060_D_01", "T061_D_01", "T062_D_01",
    "T063_D_01", "T064_D_01", "T065_D_01", "T066_D_01", "T067_D_01", "T068_D_01"};
// The camera flies for two seconds before the scene's first line is worth a picture.
constexpr double kCameraFlight = 2.5;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
std::string TextOf(const engine::Weak<engine::Text>& text) {
  return text && text->GetObject().ActiveInHierarchy() ? text->text : std::string();
}

// What the finale shows now, as a name that changes from stage to stage ("" between them).
std::string EndingStage(const MainUI& hub) {
  if (auto* credits = hub.creditWindow.Get(); credits && credits->open && !credits->animating)
    return "credits " + TextOf(credits->bigTitle) + TextOf(credits->title1) + TextOf(credits->title3);
  if (auto* days = hub.daysAfterWindow.Get(); days && days->open && !days->animating) return "days-after";
  if (auto* thanks = hub.thanksForPlayingWindow.Get(); thanks && thanks->open && !thanks->animating)
    return Shown(hub.iconShow.Get()) ? "logo" : "thanks";
  if (auto* picture = hub.cgImage.Get(); picture && Shown(&picture->GetObject()) && picture->sprite)
    return "picture " + picture->sprite->name;
  if (hub.yangFigure && Shown(&hub.yangFigure->GetObject())) return "yang";
  if (hub.shinFigure && Shown(&hub.shinFigure->GetObject())) return "shin";
  return "";
}
}  // namespace

// A picture of each stage once it has settled: a new stage is looked at for a moment first.
Player::Outcome Player::PictureTheStory() {
  auto* manager = GlobalManager::Instance();
  auto* hub = MainUI::Instance();
  if (options_.shotsDir.empty() || !manager || !hub || manager->fading) return Outcome::NotMine;
  std::string stage;
  if (auto* dialogue = DialogControl::Instance(); dialogue && dialogue->playing && dialogue->currentDialog) {
    const std::string& line = dialogue->currentDialog->ID;
    const bool ending = manager->endingFlow == GlobalManager::EndingFlow::Started;
    if ((ending && line.ends_with("_D_01")) ||
        std::ranges::find(kKeySceneLines, line) != kKeySceneLines.end())
      stage = line;
  } else if (manager->endingFlow == GlobalManager::EndingFlow::Started) {
    stage = EndingStage(*hub);
  }
  if (stage.empty() || storyStagesSeen_.contains(stage)) return Outcome::NotMine;
  if (stage != storyStage_) {
    storyStage_ = stage;
    storyStageSince_ = engine::Time::Now();
  }
  if (engine::Time::Now() - storyStageSince_ < kCameraFlight) return Wait("the story's scene to settle");
  storyStagesSeen_.insert(stage);
  Shoot(
      fmt::format("story-{:02}-{}", storyStagesSeen_.size(),
                  stage.starts_with("credits") ? fmt::format("credits-{}", storyStagesSeen_.size()) : stage));
  return Outcome::NotMine;
}

bool Player::WantsEnding() const {
  const auto save = Aerivale::GameSave::currentSave;
  auto* manager = GlobalManager::Instance();
  return options_.until.kind == Goal::Kind::Ending && !endingThanked_ && save && manager &&
         manager->endingFlow != GlobalManager::EndingFlow::Started && !save->IsTravelling() &&
         save->FindMemory(kLastMemory) != Aerivale::Memory::Empty();
}

Player::Outcome Player::ActOnEnding() {
  if (const Outcome outcome = PictureTheStory(); outcome != Outcome::NotMine) return outcome;
  auto* manager = GlobalManager::Instance();
  auto* hub = MainUI::Instance();
  // The lite edition ends with its prompt to start again or go on in the tree: the goal is reached
  // once it asks, and it is left unanswered.
  if (ConfirmationWindow* dialog = hub ? hub->confirmation.Get() : nullptr;
      options_.until.kind == Goal::Kind::Ending && dialog && dialog->open && !dialog->animating &&
      dialog->content && dialog->content->text == LocalizationManager::GetValue("LiteEnding")) {
    SeeScreen("lite-ending");
    liteEndingAsked_ = true;
    return Wait("nothing: the lite edition has asked how to go on");
  }
  if (!manager || !hub || manager->endingFlow != GlobalManager::EndingFlow::Started) return Outcome::NotMine;
  // Its dialogues are read as every other.
  if (auto* dialogue = DialogControl::Instance(); dialogue && dialogue->playing) return Outcome::NotMine;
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
