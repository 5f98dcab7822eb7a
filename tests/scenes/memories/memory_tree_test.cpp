// The memory tree in the running game: the tree on the island and its three looks, the walk to
// the tree's scene and back, the three tabs with their counters, the seed grid flicked and paged
// with its page tags, the photo viewer stepped through, saved and shared, a key memory dispelled
// and shown on the island, and the ending's prompt.
#include "memories/memory_tree.h"
#include "app/notices/notification_controller.h"
#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "data/records/memory_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/texture.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "home/main_ui.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_seed_ui.h"
#include "memories/memory_tree_scene.h"
#include "platform/desktop/desktop_media.h"
#include "platform/device/permissions.h"
#include "platform/device/share_sheet.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "support/game/game_harness.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using Aerivale::GameSave;
using Aerivale::MemoryData;

std::string Text(const char* key) { return LocalizationManager::GetValue(key); }

// The system's share sheet, as the tests see it: it takes the file and remembers which.
class RecordingShareSheet : public platform::ShareSheet {
 public:
  std::vector<std::string>* shared = nullptr;
  bool ShareFile(const std::string& path, const std::string& mimeType) override {
    if (!fs::exists(path) || mimeType != "image/png") return false;
    shared->push_back(path);
    return true;
  }
};

// A phone that has not been given leave to save pictures, until the player allows it.
class AskingPermissions : public platform::Permissions {
 public:
  bool* granted = nullptr;
  int* requests = nullptr;
  bool Granted(platform::Permission) const override { return *granted; }
  void Request(platform::Permission, engine::Callback<void(platform::PermissionAnswer)> answered) override {
    ++*requests;
    answered(*granted ? platform::PermissionAnswer::Granted : platform::PermissionAnswer::Denied);
  }
};

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Past the tutorial up to the tree's own step.
const std::vector<std::string> kTreeOpen = {"001", "003", "007", "012", "016"};

class MemoryTreeTest : public testing_support::GameHarness, public testing::WithParamInterface<const char*> {
 protected:
  explicit MemoryTreeTest(int width = 1280, int height = 720) : GameHarness(width, height) {
    platform::desktop::DesktopGallerySettings gallery;
    gallery.picturesFolder = DataFolder() + "/pictures";
    platform::Gallery::Install(std::make_unique<platform::desktop::DesktopGallery>(gallery));
    auto sheet = std::make_unique<RecordingShareSheet>();
    sheet->shared = &shared;
    platform::ShareSheet::Install(std::move(sheet));
    StartOnIsland(GetParam());
    if (HasFatalFailure()) return;
    save().tutorialCheckpoints = kTreeOpen;
  }

  std::vector<std::string> shared;

  GameSave& save() { return *GameSave::currentSave; }
  MainUI& hub() { return *MainUI::Instance(); }
  MemoryTreeScene& tree() { return *MemoryTreeScene::Instance(); }
  MemoryGridUI& grid() { return *MemoryGridUI::Instance(); }
  ScrollPages& pages() { return *grid().memoryScrollPages; }
  MemoryPhotoUI& viewer() { return *grid().photoUI; }
  std::string Shot(const std::string& name) { return Screenshot("tree-" + name + "-" + GetParam()); }
  void FewOfEachBranchFitTheScreen(const std::string& size);

  void Own(std::initializer_list<const char*> ids) {
    for (const char* id : ids) save().AddToMemoryList(id);
  }
  void OwnRange(const char* pattern, int from, int to) {
    for (int i = from; i <= to; ++i) save().AddToMemoryList(fmt::format(fmt::runtime(pattern), i));
  }

  // The scene has declared itself ready, its cover is gone and input is free.
  bool Settled() {
    auto& manager = Manager();
    return manager.sceneInitialized && !manager.fading && !manager.blockInput && manager.fullScreenCoverCG &&
           manager.fullScreenCoverCG->alpha <= 0;
  }
  bool SceneReady() { return MemoryTreeScene::Instance() && MemoryGridUI::Instance() && Settled(); }
  void TapTree() { Tap(ScreenOfBox(*hub().memoryTree->hitBox)); }
  void EnterTree() {
    TapTree();
    ASSERT_TRUE(RunUntil([&] { return SceneReady(); }, 10)) << "the tree's scene did not open";
    RunFor(0.2);
  }
  void BackToIsland() {
    TapWidget(*tree().GetObject().GetScene()->Find("Tree Canvas/Top Panel/Back"));
    ASSERT_TRUE(RunUntil([&] { return !MemoryTreeScene::Instance() && MainUI::Instance() && Settled(); }, 15))
        << "the island did not come back";
  }
  // Veyla away on a journey of that many hours, from now.
  void Travelling(float hours) {
    save().updateTravelReset = true;
    auto travel = std::make_shared<Aerivale::Travel>("DandelionSlot_01");
    travel->targetPlanet = "Planet_01";
    travel->duration = hours;
    travel->travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
    save().currentTravel = travel;
  }
  bool Shown(const engine::Object& object) { return object.ActiveInHierarchy(); }
  bool Shown(const engine::Weak<engine::Object>& object) { return object && object->ActiveInHierarchy(); }
  template <class T>
  bool Shown(const engine::Weak<T>& widget) {
    return widget && widget->GetObject().ActiveInHierarchy();
  }
  void TapTab(int tab) {
    TapWidget(tree().switchButtons[static_cast<size_t>(tab)]->GetObject());
    // The panels cross-fade over a second with input held.
    ASSERT_TRUE(RunUntil([&] { return !Manager().blockInput; }, 3));
    RunFor(0.3);
  }
  glm::vec2 GridMiddle() { return CentreOf(pages().GetObject()); }
  void Flick(float dx) {
    Press(GridMiddle());
    Drag(GridMiddle() + glm::vec2(dx, 0), 0, 3);
    Release();
    RunUntil([&] { return pages().velocity == 0 && !pages().pageLerp; }, 5);
    RunFor(0.3);
  }
  // Closed and faded away, so that a tap reaches what lay under it.
  bool DialogueClosed() { return !tree().confirmationWindow->open && !tree().confirmationWindow->animating; }
  bool DialogueOpen(const char* key) {
    auto* dialog = tree().confirmationWindow.Get();
    return dialog && Ready(*dialog) && dialog->content->text == Text(key);
  }
  MemorySeedUI& Seed(const char* id) {
    auto* seed = grid().FindSeedUIByID(id);
    EXPECT_TRUE(seed) << id;
    return *seed;
  }
  // The seed's page in view, as a player flicks to it, then a tap on it.
  void TapSeed(const char* id) {
    auto* seed = grid().FindSeedUIByID(id);
    ASSERT_TRUE(seed) << id << " is not on the branch shown";
    const int page = grid().GetPageOfSeedID(id);
    TapWidget(*pages().refPageDots->pageDots[static_cast<size_t>(std::min(page, pages().TotalPages() - 1))]);
    RunFor(0.5);
    TapWidget(seed->seedButton->GetObject());
    ASSERT_TRUE(RunUntil([&] { return viewer().GetObject().ActiveInHierarchy(); }, 2));
    RunFor(0.4);
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, MemoryTreeTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(MemoryTreeTest, TheTreeOpensItsSceneOnceItsStepIsDoneAndLeadsBack) {
  save().tutorialCheckpoints = {"001", "003", "007"};
  Own({"Memory_001", "Memory_002"});
  RunFor(0.5);
  TapTree();
  RunFor(2);
  EXPECT_FALSE(MemoryTreeScene::Instance()) << "before its step the tree does nothing";

  save().tutorialCheckpoints = kTreeOpen;
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  Shot("origin-few");
  EXPECT_EQ(tree().darkCount->text,
            fmt::format("0/{}", MemoryData::GetMemoryDataByType(MemoryData::Type::Dark).size()));
  EXPECT_EQ(tree().switchTexts[1]->text, Text("Unknown_Memory"));
  ASSERT_NO_FATAL_FAILURE(BackToIsland());
  Shot("island-back");
}

TEST_P(MemoryTreeTest, TheIslandsTreeShowsHowFarTheKeysAreFaced) {
  auto& island = *hub().memoryTree;
  const auto look = [&] {
    return std::tuple(island.dyingTree->ActiveSelf(), island.normalTree->ActiveSelf(),
                      island.shiningTree->ActiveSelf());
  };
  EXPECT_EQ(look(), std::tuple(true, false, false));
  Shot("island-dying");
  save().dispeledKeyMemories = {"Memory_515"};
  island.RequireTutorial();
  EXPECT_EQ(look(), std::tuple(false, true, false));
  Step();
  Shot("island-healthy");
  // The Origin key shines the tree also without the Dark one.
  save().dispeledKeyMemories = {"Memory_214"};
  island.RequireTutorial();
  EXPECT_EQ(look(), std::tuple(false, false, true));
  Step();
  Shot("island-shining");
}

TEST_P(MemoryTreeTest, TheTabsCountUnlockAndCrossFadeTheirPanelsAndTheGridPagesWithItsTags) {
  // Two pages of Origin memories, the second with a new one; one Dark memory, looked at.
  OwnRange("Memory_{:03}", 1, 18);
  for (auto& memory : save().ownMemoryList) memory->newTag = false;
  Own({"Memory_020", "Memory_501"});
  save().FindMemory("Memory_501")->newTag = false;
  save().lastSavedMemoryPage = 3;
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  // The first page with a new memory wins over the remembered page.
  EXPECT_EQ(pages().pageIndex, 1);
  auto& dots = *pages().refPageDots;
  EXPECT_EQ(dots.pageDotImages[0]->sprite, dots.pageDotCompleteTag);
  EXPECT_EQ(dots.pageDotImages[1]->sprite, dots.pageDotNewTag);
  EXPECT_EQ(dots.pageDotImages[2]->sprite, dots.pageDotInactive);
  EXPECT_EQ(tree().originalCount->text,
            fmt::format("19/{}", MemoryData::GetMemoryDataByType(MemoryData::Type::Origin).size()));
  EXPECT_TRUE(tree().switchButtons[1]->interactable) << "one Dark memory opens its tab";
  EXPECT_FALSE(tree().switchButtons[2]->interactable);
  EXPECT_EQ(tree().switchTexts[1]->text, Text("Dark_Memory"));
  EXPECT_EQ(tree().switchTexts[2]->text, Text("Unknown_Memory"));
  EXPECT_EQ(tree().switchTexts[2]->color, tree().disableTextColor);
  Shot("origin-page-2");

  // Flicked back to the start by a finger; the page and the save follow.
  Flick(600);
  EXPECT_EQ(pages().pageIndex, 0);
  EXPECT_EQ(save().lastSavedMemoryPage, 0);
  // A tap on a locked tab does nothing.
  TapWidget(tree().switchButtons[2]->GetObject());
  RunFor(0.2);
  EXPECT_EQ(tree().currentType, MemoryData::Type::Origin);

  // The Dark tab: a second's cross-fade with input held, the dark theme, its own seeds.
  TapWidget(tree().switchButtons[1]->GetObject());
  EXPECT_TRUE(Manager().blockInput);
  engine::AudioClip::WaitForDecodes();  // the dark theme, decoded as it is asked for
  RunFor(0.5);
  EXPECT_TRUE(Manager().blockInput) << "held while the panels cross-fade";
  ASSERT_TRUE(RunUntil([&] { return !Manager().blockInput; }, 2));
  RunFor(2);
  EXPECT_EQ(tree().currentType, MemoryData::Type::Dark);
  EXPECT_EQ(save().lastSavedMemoryType, MemoryData::Type::Dark);
  EXPECT_EQ(Manager().bgmPlayer->Clip(), Manager().darkBGM);
  EXPECT_EQ(tree().currentUI.Get(), tree().darkMemoryUI.Get());
  EXPECT_FALSE(tree().originalMemoryUI->GetObject().ActiveSelf());
  EXPECT_EQ(grid().memorySeedUIs.size(), MemoryData::GetMemoryDataByType(MemoryData::Type::Dark).size())
      << "seeds freed or added to the branch's count";
  EXPECT_EQ(pages().TotalPages(), dots.DotsCount());
  EXPECT_EQ(dots.pageDotImages[0]->sprite, dots.pageDotReadTag) << "one owned, the rest not: started";
  auto& dark = Seed("Memory_502");
  EXPECT_EQ(dark.seedButton->GetObject().Get<engine::Image>()->sprite, dark.darkEmptySeedSprite);
  EXPECT_EQ(dark.idText->color, dark.darkLockedIDColor);
  Shot("dark-few");
  // A flick glides the grid on to a later page, and the dots step along.
  Flick(-700);
  EXPECT_GT(pages().pageIndex, 0);
  EXPECT_TRUE(dots.pageDotActiveImages[static_cast<size_t>(pages().pageIndex)]->GetObject().ActiveSelf());
  Shot("dark-flicked");

  // The next visit opens on the Dark tab and the page last shown.
  const int shown = pages().pageIndex;
  ASSERT_NO_FATAL_FAILURE(BackToIsland());
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree().currentType == MemoryData::Type::Dark; }, 3));
  RunFor(0.5);
  EXPECT_EQ(pages().pageIndex, shown);
}

TEST_P(MemoryTreeTest, EveryTabWithAllMemoriesIsCompleteAndPagesByItsDots) {
  for (const auto& [id, row] : MemoryData::memoryList) save().AddToMemoryList(id);
  for (auto& memory : save().ownMemoryList) memory->newTag = false;
  save().dispeledKeyMemories.clear();
  for (const auto& [id, row] : MemoryData::memoryList)
    if (!row->keyUnlockRequirements.IsEmpty()) save().dispeledKeyMemories.push_back(id);
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  const char* names[] = {"origin-all", "dark-all", "earth-all"};
  for (int tab = 0; tab < 3; ++tab) {
    ASSERT_NO_FATAL_FAILURE(TapTab(tab));
    auto& dots = *pages().refPageDots;
    ASSERT_GE(dots.DotsCount(), 2);
    for (int i = 0; i < dots.DotsCount(); ++i)
      EXPECT_EQ(dots.pageDotImages[static_cast<size_t>(i)]->sprite, dots.pageDotCompleteTag)
          << names[tab] << " " << i;
    Shot(names[tab]);
    // A flick carries the grid on from the first page, and the highlight follows it.
    ASSERT_EQ(pages().pageIndex, 0) << names[tab];
    Flick(-700);
    EXPECT_GT(pages().pageIndex, 0) << names[tab];
    EXPECT_TRUE(dots.pageDotActiveImages[static_cast<size_t>(pages().pageIndex)]->GetObject().ActiveSelf());
    EXPECT_FALSE(dots.pageDotActiveImages[0]->GetObject().ActiveSelf());
    // The last dot glides to the last page, aligned to the end of the grid.
    TapWidget(*dots.pageDots.back());
    RunFor(0.6);
    EXPECT_EQ(pages().pageIndex, pages().TotalPages() - 1);
    EXPECT_NEAR(pages().scrollingTransform->AnchoredPosition().x, pages().minEdge, 1);
    // And the first dot back to the start, where the next tab opens.
    TapWidget(*dots.pageDots.front());
    RunFor(0.6);
    EXPECT_EQ(pages().pageIndex, 0);
    EXPECT_NEAR(pages().scrollingTransform->AnchoredPosition().x, 0, 1);
  }
  EXPECT_EQ(tree().earthCount->text, "29/29");
}

// The developer switch counts every memory as owned though the save holds none: the tabs read as
// found, and each seed shows its memory's own picture with no mark of a new one.
TEST_P(MemoryTreeTest, UnderTheDeveloperSwitchEveryMemoryIsFoundAndSeen) {
  config.unlockAllMemories = true;
  ASSERT_NO_FATAL_FAILURE(Restart());
  save().tutorialCheckpoints = kTreeOpen;
  // So many memories at once bring the cloud copy's reminder: it is closed first.
  RunFor(1);
  if (hub().confirmation->open) Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([] { return UIWindow::allWindowInstances.empty(); }, 3));
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  EXPECT_TRUE(save().ownMemoryList.empty());
  for (const auto& caption : tree().switchTexts) EXPECT_NE(caption->text, Text("Unknown_Memory"));
  for (const auto& button : tree().switchButtons) EXPECT_TRUE(button->interactable);
  int looked = 0;
  for (const auto& weak : grid().memorySeedUIs) {
    auto* seed = weak.Get();
    if (!seed->GetObject().ActiveInHierarchy()) continue;
    const std::string& id = seed->attachedMemoryData->data->memoryID;
    EXPECT_NE(seed->travelImage->sprite, nullptr) << id;
    EXPECT_FALSE(seed->newMark->ActiveInHierarchy()) << id;
    ++looked;
  }
  EXPECT_GT(looked, 0);
  Shot("developer-switch");
}

TEST_P(MemoryTreeTest, APhotoIsReadSteppedThroughSavedAndShared) {
  OwnRange("Memory_{:03}", 1, 3);
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_001"));
  EXPECT_FALSE(Shown(grid().GetObject()));
  EXPECT_FALSE(Shown(*tree().GetObject().GetScene()->Find("Tree Canvas/Switches")));
  EXPECT_FALSE(Shown(viewer().lastButton)) << "the first memory has no previous one";
  EXPECT_TRUE(Shown(viewer().nextButton));
  EXPECT_TRUE(Shown(viewer().newMark));
  EXPECT_EQ(viewer().idText->text, Text("Memory") + " 001");
  EXPECT_TRUE(viewer().photoImage->sprite);
  EXPECT_FALSE(viewer().photoImage->material) << "unlocked: the photo as it is";
  Shot("viewer-origin");

  // The story plays with the controls faded away, and marks the memory as seen.
  TapWidget(viewer().startDialogButton->GetObject());
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 3));
  EXPECT_FLOAT_EQ(viewer().willHidePhotoUI->alpha, 0);
  EXPECT_FALSE(save().FindMemory("Memory_001")->newTag);
  RunFor(0.5);
  Shot("viewer-story");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil([&] { return viewer().willHidePhotoUI->alpha >= 1 && !Manager().blockInput; }, 3));

  // Stepping on: the next memory, then a locked one with its locked look.
  TapWidget(viewer().nextButton->GetObject());
  RunFor(0.5);
  EXPECT_EQ(viewer().setMemory->data->memoryID, "Memory_002");
  EXPECT_TRUE(Shown(viewer().lastButton));
  TapWidget(viewer().nextButton->GetObject());
  TapWidget(viewer().nextButton->GetObject());
  RunFor(0.5);
  EXPECT_EQ(viewer().setMemory->data->memoryID, "Memory_004");
  EXPECT_EQ(viewer().photoImage->material, viewer().lockedMat);
  EXPECT_FALSE(Shown(viewer().saveButton));
  EXPECT_FALSE(Shown(viewer().shareButton));
  EXPECT_FALSE(viewer().startDialogButton->interactable);
  Shot("viewer-locked");
  TapWidget(viewer().lastButton->GetObject());
  TapWidget(viewer().lastButton->GetObject());
  RunFor(0.5);
  EXPECT_EQ(viewer().setMemory->data->memoryID, "Memory_002");

  // Saved: a whole PNG in the gallery's album, as the photo's size.
  TapWidget(viewer().saveButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("SavedPhotoSuccessfully"); }, 3));
  Shot("viewer-saved");
  const fs::path saved = fs::path(DataFolder()) / "pictures" / "Aerivale" / "Saved_Memory_002.png";
  ASSERT_TRUE(fs::exists(saved));
  const std::string png = FileBytes(saved);
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto decoded =
      engine::Texture::FromBytes("saved", {reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), static_cast<int>(viewer().photoImage->sprite->width));
  EXPECT_EQ(decoded->Height(), static_cast<int>(viewer().photoImage->sprite->height));
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueClosed(); }, 2));

  // Shared: the same picture handed to the system as a file in the cache.
  TapWidget(viewer().shareButton->GetObject());
  RunFor(0.2);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(fs::path(shared[0]).filename(), "share_memory.png");
  EXPECT_EQ(FileBytes(shared[0]).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // Escape closes the viewer, not the scene; a second one leaves the scene.
  Key(engine::Key::Escape);
  RunFor(0.3);
  EXPECT_TRUE(MemoryTreeScene::Instance());
  EXPECT_TRUE(Shown(grid().GetObject()));
  EXPECT_FALSE(viewer().photoImage->sprite) << "the photo is let go with its view";
  EXPECT_TRUE(Shown(*tree().GetObject().GetScene()->Find("Tree Canvas/Switches")));
  Key(engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return !MemoryTreeScene::Instance() && MainUI::Instance() && Settled(); }, 15));
}

TEST_P(MemoryTreeTest, WithoutLeaveToSavePicturesThePlayerIsAskedAndToldWhereToAllowIt) {
  bool granted = false;
  int requests = 0;
  auto permissions = std::make_unique<AskingPermissions>();
  permissions->granted = &granted;
  permissions->requests = &requests;
  platform::Permissions::Install(std::move(permissions));
  Own({"Memory_001"});
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_001"));
  TapWidget(viewer().saveButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("PermissionReasonExternal"); }, 2));
  Shot("viewer-permission");
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueClosed(); }, 2));
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(viewer().listenForPermission);
  // Back in the game still without leave: told once where to give it.
  engine::World::Instance().focused.Invoke(true);
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("ManualEnableExternal"); }, 2));
  EXPECT_FALSE(viewer().listenForPermission);
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueClosed(); }, 2));
  EXPECT_FALSE(fs::exists(fs::path(DataFolder()) / "pictures" / "Aerivale" / "Saved_Memory_001.png"));
  // Share asks too; a refusal there closes the question and shares nothing.
  TapWidget(viewer().shareButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("PermissionReasonExternal"); }, 2));
  TapWidget(tree().confirmationWindow->noButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueClosed(); }, 2));
  EXPECT_TRUE(shared.empty());
}

TEST_P(MemoryTreeTest, AKeyMemoryIsDispelledByTouchesAndTheIslandShowsIt) {
  Own({"Memory_515"});
  save().FindMemory("Memory_515")->newTag = false;
  save().lastSavedMemoryType = MemoryData::Type::Dark;
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree().currentType == MemoryData::Type::Dark; }, 3));
  RunFor(1.2);
  EXPECT_TRUE(Shown(Seed("Memory_515").dispelMark)) << "a key waiting to be faced";
  EXPECT_FALSE(Shown(Seed("Memory_545").dispelMark)) << "its own key, Memory_515, is still waiting";
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_515"));
  ASSERT_TRUE(Shown(viewer().dispelButton));
  EXPECT_EQ(viewer().dispelResourcesAmountText->text, "0/2");
  Shot("viewer-dispel-short");

  // Too few crystals: nothing is spent and the button stays.
  TapWidget(viewer().dispelButton->GetObject());
  RunFor(0.5);
  EXPECT_TRUE(save().dispeledKeyMemories.empty());
  EXPECT_TRUE(Shown(viewer().dispelButton));
  ASSERT_TRUE(ReadDialogueToItsEnd());

  save().AddToItemList(std::make_shared<Aerivale::Item>("Item_07", 3));
  TapWidget(viewer().nextButton->GetObject());
  RunFor(0.3);
  TapWidget(viewer().lastButton->GetObject());
  RunFor(0.5);
  EXPECT_EQ(viewer().dispelResourcesAmountText->text, "3/2");
  TapWidget(viewer().dispelButton->GetObject());
  auto& result = *tree().dispelResultWindow;
  ASSERT_TRUE(RunUntilReady(result));
  RunFor(0.3);
  EXPECT_THAT(save().dispeledKeyMemories, testing::ElementsAre("Memory_515"));
  EXPECT_EQ(save().FindItem("Item_07")->amount, 1);
  EXPECT_FALSE(Shown(viewer().dispelButton));
  EXPECT_EQ(tree().dispelResultText->text,
            LocalizationManager::FormatValues("UnlockedMemory",
                                              MemoryData::GetUnlockedMemoryByDispel("Memory_515")));
  Shot("dispel-result");

  // Closing the result goes home, where the key's prop stands and the tree has healed.
  TapWidget(*result.GetObject().Find("Frame/OK"));
  ASSERT_TRUE(RunUntil([&] { return !MemoryTreeScene::Instance() && MainUI::Instance() && Settled(); }, 15));
  RunFor(0.5);
  auto* bell = engine::World::Instance().ActiveScene().Find("Island/Dispel Props/dispel-bell");
  ASSERT_TRUE(bell);
  EXPECT_TRUE(bell->ActiveInHierarchy());
  EXPECT_TRUE(hub().memoryTree->normalTree->ActiveSelf());
  Shot("island-dispelled");

  // Back in the tree, the next key waits over its empty seed.
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree().currentType == MemoryData::Type::Dark; }, 3));
  RunFor(0.5);
  EXPECT_TRUE(Shown(Seed("Memory_545").dispelMark));
  EXPECT_FALSE(Shown(Seed("Memory_515").dispelMark));
}

TEST_P(MemoryTreeTest, TheLastEarthMemoryOffersTheEndingAtHomeOnly) {
  for (const auto& [id, row] : MemoryData::memoryList) save().AddToMemoryList(id);
  for (const auto& [id, row] : MemoryData::memoryList)
    if (!row->keyUnlockRequirements.IsEmpty()) save().dispeledKeyMemories.push_back(id);
  save().lastSavedMemoryType = MemoryData::Type::Earth;
  Travelling(100);
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  ASSERT_TRUE(
      RunUntil([&] { return !Manager().blockInput && tree().currentType == MemoryData::Type::Earth; }, 3));
  RunFor(1);
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_829"));
  EXPECT_FALSE(Shown(viewer().nextButton)) << "the last memory has no next one";
  EXPECT_TRUE(Shown(viewer().unreadEarthDot));
  EXPECT_FALSE(Shown(viewer().rarityImage)) << "Earth memories show no rarity";
  Shot("viewer-earth");
  TapWidget(viewer().replayDialogButton->GetObject());
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 3));
  EXPECT_FALSE(Shown(viewer().unreadEarthDot));
  EXPECT_THAT(save().readEarthList, testing::Contains("Memory_829"));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("PromptWatchEnding"); }, 3));
  RunFor(0.3);
  Shot("ending-prompt");
  // Away on a journey: explained, nothing started.
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("WatchEndingError"); }, 3));
  RunFor(0.3);
  Shot("ending-travelling");
  EXPECT_EQ(Manager().endingFlow, GlobalManager::EndingFlow::Unavailable);
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return DialogueClosed(); }, 2));

  // At home: the ending starts on the island.
  save().currentTravel = nullptr;
  TapWidget(viewer().replayDialogButton->GetObject());
  ASSERT_TRUE(RunUntil([] { return DialogControl::Instance()->playing; }, 3));
  ASSERT_TRUE(ReadDialogueToItsEnd());
  ASSERT_TRUE(RunUntil([&] { return DialogueOpen("PromptWatchEnding"); }, 3));
  TapWidget(tree().confirmationWindow->yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !MemoryTreeScene::Instance() && MainUI::Instance() && Settled(); }, 15));
  EXPECT_EQ(Manager().endingFlow, GlobalManager::EndingFlow::Started);
  EXPECT_TRUE(save().RequireTutorial("Ending_Watched"));
}

TEST_P(MemoryTreeTest, AJourneyThatEndsInTheTreeIsToldOnce) {
  Own({"Memory_001"});
  Travelling(100);
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  RunFor(2);
  EXPECT_FALSE(Manager().travelBackReminded);
  save().currentTravel->duration = 0.0001f;
  ASSERT_TRUE(RunUntil([&] { return Manager().travelBackReminded; }, 1.5)) << "told within a second";
  auto* notices = Aerivale::NotificationController::Instance();
  ASSERT_TRUE(notices);
  const auto told = [&] {
    int count = notices->currentNotification && notices->currentNotification->label == "TravelBack" ? 1 : 0;
    for (const auto& notice : notices->notificationQueue) count += notice.label == "TravelBack" ? 1 : 0;
    return count;
  };
  EXPECT_EQ(told(), 1);
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    ASSERT_LE(told(), 1) << "told again";
  }
  EXPECT_TRUE(save().IsTravelling()) << "the journey ends on the island, not here";
}

// Walks between the island and the tree as a player makes them over months, each changing tab or
// reading a photo. Under the sanitizers they show that nothing leaks or is used once gone; the
// benchmark measures the memory held over them (tools/bench/memory_tree.cpp). The number of
// walks is AERIVALE_TREE_TRIPS, ten unless set; continuous integration walks fifty under the
// sanitizers.
class MemoryTreeTripsTest : public MemoryTreeTest {
 protected:
  static int Trips() {
    const char* set = std::getenv("AERIVALE_TREE_TRIPS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : 10;
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, MemoryTreeTripsTest, testing::Values("ENG"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(MemoryTreeTripsTest, TripsBetweenIslandAndTreeRunCleanAndGiveBackWhatTheyTook) {
  Own({"Memory_001", "Memory_002", "Memory_501"});
  auto pool = Tavrin::ObjectPoolManager::Instance()->GetObjectPool(ScrollPages::kSeedPool, true);
  ASSERT_TRUE(pool);
  const int trips = Trips();
  for (int trip = 0; trip < trips; ++trip) {
    SCOPED_TRACE(fmt::format("trip {}", trip + 1));
    ASSERT_NO_FATAL_FAILURE(EnterTree());
    if (trip % 3 == 1) ASSERT_NO_FATAL_FAILURE(TapTab(trip % 2 == 1 ? 1 : 0));
    if (trip % 3 == 2) {
      // A photo is decoded when shown and let go with its view.
      if (tree().currentType != MemoryData::Type::Origin) ASSERT_NO_FATAL_FAILURE(TapTab(0));
      ASSERT_NO_FATAL_FAILURE(TapSeed(trip % 2 == 0 ? "Memory_001" : "Memory_002"));
      std::weak_ptr<const engine::Sprite> photo = viewer().photoImage->sprite;
      ASSERT_FALSE(photo.expired());
      Key(engine::Key::Escape);
      RunFor(0.3);
      EXPECT_TRUE(photo.expired()) << "the photo is still held after its view closed";
    }
    ASSERT_NO_FATAL_FAILURE(BackToIsland());
    EXPECT_EQ(pool->Size(), 250) << "the seeds are lent and given back, never made anew";
    EXPECT_TRUE(std::ranges::none_of(pool->busyPool, [](bool busy) { return busy; }));
  }
}

// A few memories of each branch, on the screen's whole width: every seed of the first page and
// the viewer's buttons lie on the screen, and an Earth memory not found yet shows nothing it
// would give away. Shots are named by `size`.
void MemoryTreeTest::FewOfEachBranchFitTheScreen(const std::string& size) {
  OwnRange("Memory_{:03}", 1, 12);
  Own({"Memory_501", "Memory_801"});
  for (const auto& [id, row] : MemoryData::memoryList)
    if (!row->keyUnlockRequirements.IsEmpty()) save().dispeledKeyMemories.push_back(id);
  ASSERT_NO_FATAL_FAILURE(EnterTree());
  Shot(size + "-origin");
  const glm::vec2 screen = engine::Input::ScreenSize();
  {
    // The backdrop reaches every edge of the screen: the outermost pixels show the same picture
    // as those a few pixels in, not a strip of the camera's clear colour.
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    auto apart = [&](glm::ivec2 edge, glm::ivec2 inward) {
      const engine::Color32 a = Pixel(edge.x, edge.y), b = Pixel(inward.x, inward.y);
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const int x = w / 20, y = h / 2;
    EXPECT_LT(apart({0, y}, {5, y}), 24) << "left edge";
    EXPECT_LT(apart({w - 1, y}, {w - 6, y}), 24) << "right edge";
    EXPECT_LT(apart({x, 0}, {x, 5}), 24) << "top edge";
    EXPECT_LT(apart({x, h - 1}, {x, h - 6}), 24) << "bottom edge";
  }
  auto firstPageOnScreen = [&] {
    for (const auto& weak : grid().memorySeedUIs) {
      auto* seed = weak.Get();
      if (grid().GetPageOfSeedID(seed->attachedMemoryData->data->memoryID) != 0) continue;
      const glm::vec2 at = CentreOf(seed->seedButton->GetObject());
      EXPECT_GT(at.x, 0) << seed->attachedMemoryData->data->memoryID;
      EXPECT_LT(at.x, screen.x) << seed->attachedMemoryData->data->memoryID;
    }
  };
  firstPageOnScreen();
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_002"));
  Shot(size + "-viewer");
  EXPECT_LT(CentreOf(viewer().shareButton->GetObject()).x, screen.x - 40);
  EXPECT_GT(CentreOf(viewer().lastButton->GetObject()).x, 40);
  Key(engine::Key::Escape);
  RunFor(0.3);
  ASSERT_NO_FATAL_FAILURE(TapTab(1));
  firstPageOnScreen();
  Shot(size + "-dark");
  ASSERT_NO_FATAL_FAILURE(TapTab(2));
  firstPageOnScreen();
  Shot(size + "-earth");
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_801"));
  Shot(size + "-viewer-earth");
  Key(engine::Key::Escape);
  RunFor(0.3);
  // An Earth memory not found yet: no photo, no rarity, no planet, nothing to play or keep.
  ASSERT_NO_FATAL_FAILURE(TapSeed("Memory_802"));
  EXPECT_FALSE(Shown(viewer().photoImage));
  EXPECT_FALSE(Shown(viewer().rarityImage));
  EXPECT_FALSE(Shown(viewer().homeImage));
  EXPECT_FALSE(Shown(viewer().distanceText));
  EXPECT_FALSE(viewer().startDialogButton->interactable);
  EXPECT_FALSE(Shown(viewer().replayDialogButton));
  EXPECT_FALSE(Shown(viewer().saveButton));
  EXPECT_FALSE(Shown(viewer().shareButton));
  EXPECT_EQ(viewer().collectHint->text, LocalizationManager::FormatValues("Collect_Hint", 62));
  Shot(size + "-viewer-earth-locked");
}

TEST_P(MemoryTreeTest, FewOfEachBranchFitAWideScreen) { FewOfEachBranchFitTheScreen("wide"); }

// The same scene on a 4:3 screen, where the canvas is narrower and taller.
class MemoryTreeNarrowTest : public MemoryTreeTest {
 protected:
  MemoryTreeNarrowTest() : MemoryTreeTest(1024, 768) {}
};

INSTANTIATE_TEST_SUITE_P(Languages, MemoryTreeNarrowTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(MemoryTreeNarrowTest, FewOfEachBranchFitAFourByThreeScreen) { FewOfEachBranchFitTheScreen("narrow"); }

}  // namespace
