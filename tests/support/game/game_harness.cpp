/*
 * Runs the real game inside a test, from the title page to the island and back through a restart.
 * The constructor gives each test its own data folder, and Start copies config and registers the
 * scenes before loading the first one. StartOnIsland builds on StartOnTitle, and the remaining
 * helpers act as a player would, by tapping points on the screen and running frames until a
 * condition holds. They reach the game through its global instances, so they need a started game.
 */
#include "support/game/game_harness.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/heap.h"
#include "engine/dialogue/say_box.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "journeys/preparation_window.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "rhythm/play/rg_player.h"
#include "scenes/home/home_scene.h"
#include "scenes/memories/memory_tree_scene_view.h"
#include "scenes/rhythm/rhythm_scene.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <filesystem>
#include <random>

namespace testing_support {

GameHarness::GameHarness(int width, int height) : SceneHarness(width, height) {
  // The heap as the program sets it up, so that pictures let go give their memory back.
  engine::ReturnLargeBlocksToSystem();
  std::random_device seed;
  // A random number in the name keeps test programs that run at the same time out of each other's
  // saves and settings.
  folder_ = (std::filesystem::path(OutputFolder()) / ("game-" + std::to_string(seed()))).string();
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  // Has to come before the settings store opens, since the path of settings.json is derived from
  // it.
  platform::Paths::Configure(folder_);
  // No sound card: the tests pull the mix by hand.
  engine::Mixer::Instance().OpenManual();
  platform::SettingsStore::Instance().Open(
      platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
}

GameHarness::~GameHarness() {
  // The world goes first, while the settings and the folder still exist for anything that uses
  // them on the way down. The folder is removed last, with an error code so that a failure does
  // not throw from the destructor.
  world().Shutdown();
  platform::SettingsStore::Instance().Reset();
  platform::Paths::Configure(std::nullopt);
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

platform::LocalPublisherHost& GameHarness::Publisher() {
  if (!publisher_) publisher_ = std::make_unique<platform::LocalPublisherHost>();
  return *publisher_;
}

void GameHarness::Start() {
  // The configuration is copied here, so a test sets its fields of config before starting; later
  // changes have no effect until the next Start.
  GlobalManager::Configuration() = config;
  if (config.forChina) platform::HostBridge::Install(&Publisher());
  for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
    engine::Assets::Instance().Mount(package);
  // The builder runs when the scene is loaded, not now, and reads guidance at that moment.
  world().RegisterScene("MainScene", [this](engine::Scene& scene) {
    scenes::BuildHomeScene(scene);
    // Left inactive, the guidance is never created: no lesson starts and nothing is forced.
    if (!guidance)
      for (const auto& root : scene.Roots())
        if (auto* canvas = root->Find("Guidance Canvas")) canvas->SetActive(false);
  });
  world().RegisterScene("MemoryTreeScene", [this](engine::Scene& scene) {
    scenes::BuildMemoryTreeScene(scene);
    if (!guidance)
      for (const auto& root : scene.Roots())
        if (auto* canvas = root->Find("Guidance Canvas")) canvas->SetActive(false);
  });
  world().RegisterScene(std::string(Tavrin::Rhythm::RGPlayer::kSceneName), scenes::BuildRhythmScene);
  world().LoadScene("MainScene");
  Step();
}

// Dereferences without a check, so it may be called only once the main scene has created the
// manager.
GlobalManager& GameHarness::Manager() const { return *GlobalManager::Instance(); }

// The widget may sit on a nested canvas, so the layout is updated from the root before its
// rectangle is read.
glm::vec2 GameHarness::CentreOf(const engine::Object& widget) {
  auto* canvas = engine::Canvas::Of(widget);
  canvas->RootCanvas().UpdateLayout();
  return canvas->ScreenRect(widget.transform).Center();
}

// Waits until the player could act on the island, and on a timeout reports which of the conditions
// was still unmet.
bool GameHarness::RunUntilIsland(double limit) {
  const bool reached = RunUntil(
      [&] {
        // Sounds decode on a worker that the drawing threads of the tests starve; a player's
        // frames are slower than the decoding, so the wait is the test's, not the game's.
        engine::AudioClip::WaitForDecodes();
        // Fetched anew on each pass, because the manager may not exist during the first frames.
        auto* manager = GlobalManager::Instance();
        // A new player goes on past the voice offer, as most do.
        if (manager && VoiceOfferShown()) TapWidget(manager->predownloadCVENDButton->GetObject());
        // Input is free, or held by a lesson of the guidance.
        auto* guide = TutorialTrigger::Instance();
        // A running lesson blocks input on purpose, so blockInput alone would keep a test with
        // guidance waiting until the limit.
        const bool free = !manager || !manager->blockInput || (guide && guide->StepRunning());
        return manager && manager->loadCompleted && manager->sceneInitialized && !manager->fading && free &&
               manager->fullScreenCoverCG && manager->fullScreenCoverCG->alpha <= 0;
      },
      limit);
  if (!reached) {
    auto* manager = GlobalManager::Instance();
    // A cover value of -1 means that there is no cover image; otherwise it is the image's alpha.
    ADD_FAILURE() << "the island was not handed over: "
                  << (manager ? fmt::format(
                                    "loadCompleted {} sceneInitialized {} fading {} blockInput {} cover {}",
                                    manager->loadCompleted, manager->sceneInitialized, manager->fading,
                                    manager->blockInput,
                                    manager->fullScreenCoverCG ? manager->fullScreenCoverCG->alpha : -1.f)
                              : std::string("no global manager"));
  }
  return reached;
}

bool GameHarness::VoiceOfferShown() const {
  auto* manager = GlobalManager::Instance();
  // The button is part of the condition because RunUntilIsland taps it as soon as this is true.
  return manager && manager->predownloadCV && manager->predownloadCV->ActiveInHierarchy() &&
         manager->predownloadCVENDButton;
}

bool GameHarness::TitleReady() const {
  auto* manager = GlobalManager::Instance();
  return manager && manager->titlePage && manager->titlePage->ActiveInHierarchy() && !manager->fading;
}

void GameHarness::StartOnTitle(const std::string& language) {
  // Stored before Start, so that the game finds the language already chosen when it comes up.
  platform::SettingsStore::Instance().SetString("Language", language);
  Start();
  ASSERT_TRUE(RunUntil([&] { return TitleReady(); })) << "the title page did not wait for its tap";
}

void GameHarness::StartOnIsland(const std::string& language) {
  // A failed ASSERT returns only from the function it stands in, so the wrapper is needed to stop
  // here as well.
  ASSERT_NO_FATAL_FAILURE(StartOnTitle(language));
  TapWidget(*Manager().titlePage);
  ASSERT_TRUE(RunUntilIsland());
}

// Ends the game and starts it again in the same folder, so that what the first run saved is there
// for the second. An empty language keeps the stored one.
void GameHarness::Restart(const std::string& language) {
  world().RequestQuit();
  Step();
  world().RaiseQuit();
  world().Shutdown();
  // The shutdown dropped the display's frame stages with the world's hooks: drawing and taps.
  if (HasDisplay()) display().AttachToWorld();
  auto& settings = platform::SettingsStore::Instance();
  // Read before the store is reset, with "ENG" when none was stored. StartOnTitle then writes it
  // back.
  const std::string stored = language.empty() ? settings.GetString("Language", "ENG") : language;
  settings.Reset();
  engine::Mixer::Instance().OpenManual();
  settings.Open(platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
  ASSERT_NO_FATAL_FAILURE(StartOnIsland(stored));
}

glm::vec2 GameHarness::ScreenOfBox(const engine::BoxCollider2D& box) {
  // The offset is local to the collider's transform, so it is turned into a world point before
  // being projected to the screen.
  return ScreenOf(box.GetTransform().TransformPoint(glm::vec3(box.offset, 0)));
}

void GameHarness::TapPortal() {
  const engine::BoxCollider2D& box = *MainUI::Instance()->portalController->hitBox;
  // Aims left of the centre by 0.3 of the width. With a box 10 wide that is 3 units, still inside
  // the edge at 5.
  const glm::vec2 point = box.offset + glm::vec2(-box.size.x * 0.3f, 0);
  Tap(ScreenOf(box.GetTransform().TransformPoint(glm::vec3(point, 0))));
}

void GameHarness::SetOffThroughThePortal() {
  MainUI& hub = *MainUI::Instance();
  TapPortal();
  ASSERT_TRUE(RunUntilReady(*hub.preparationWindow));
  TapWidget(hub.preparationWindow->doneButton->GetObject());
  // The journey has to be in the save by the time the tap returns, before any dialogue is read.
  ASSERT_TRUE(Aerivale::GameSave::currentSave->IsTravelling());
  ASSERT_TRUE(RunUntil([&] {
    // Dialogue is read first on each pass, because it can hold input blocked and the other two
    // conditions would then not come true.
    return ReadDialogueToItsEnd() && !Manager().InputIsBlocked() && UIWindow::allWindowInstances.empty();
  }));
}

// An open window can still be animating, and a tap might then miss a button that is moving.
bool GameHarness::Ready(const UIWindow& window) { return window.open && !window.animating; }

bool GameHarness::RunUntilReady(const UIWindow& window, double limit) {
  return RunUntil([&] { return Ready(window); }, limit);
}

void GameHarness::TapDialogueBox() {
  TapWidget(DialogControl::Instance()->sayDialog->StoryText()->GetObject());
}

bool GameHarness::ReadDialogueToItsEnd(double limit) {
  auto& player = *DialogControl::Instance();
  return RunUntil(
      [&] {
        // Taps only while the text is shown; in the other frames of a playing dialogue it just
        // waits.
        if (player.playing && player.sayDialog->StoryText()->GetObject().ActiveInHierarchy()) {
          TapDialogueBox();
          RunFor(0.3);
        }
        // Read again after the tap, which may have ended the dialogue. If none was playing, the
        // result is true without a single tap.
        return !player.playing;
      },
      limit);
}

}  // namespace testing_support
