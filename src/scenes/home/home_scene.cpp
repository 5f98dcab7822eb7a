#include "scenes/home/home_scene.h"

#include "app/shell/global_manager.h"
#include "engine/animation/skeleton.h"
#include "engine/assets/asset_cache.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas.h"
#include "home/friend_window.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/trade_square.h"
#include "memories/bonsai.h"
#include "rhythm/songs/music_game_window.h"
#include "scenes/home/achievement_page_view.h"
#include "scenes/home/credit_window_view.h"
#include "scenes/home/friend_window_view.h"
#include "scenes/home/gain_item_window_view.h"
#include "scenes/home/gm_tool_view.h"
#include "scenes/home/home_hud_view.h"
#include "scenes/home/island_figures_view.h"
#include "scenes/home/island_objects_view.h"
#include "scenes/home/island_view.h"
#include "scenes/home/login_bonus_window_view.h"
#include "scenes/home/rock_storage_view.h"
#include "scenes/home/settings_window_view.h"
#include "scenes/home/trade_square_view.h"
#include "scenes/journeys/light_speed_window_view.h"
#include "scenes/journeys/preparation_pickers_view.h"
#include "scenes/journeys/preparation_window_view.h"
#include "scenes/journeys/travel_log_page_view.h"
#include "scenes/kit/builder.h"

#include <algorithm>
#include "scenes/kit/effects.h"
#include "scenes/memories/art_album_view.h"
#include "scenes/memories/bonsai_view.h"
#include "scenes/memories/memory_puzzle_window_view.h"
#include "scenes/memories/memory_tree_view.h"
#include "scenes/rhythm/music_game_window_view.h"
#include "scenes/shell/cloud_save_view.h"
#include "scenes/shell/shell_view.h"
#include "scenes/story/dialog_box_view.h"
#include "scenes/story/ending_view.h"
#include "scenes/story/tutorial_trigger_view.h"
#include "scenes/windows/confirmation_window_view.h"
#include "scenes/windows/download_window_view.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/download_window.h"

namespace scenes {
namespace {

// A soft bloom over the whole island and a ring of light around the portal, played once when the
// start-up hands the island over.
void BuildStartEffects(MainUI& hub, engine::Object& root) {
  hub.onStartMaskEffect = &AddBurst(root, "Start Mask Effect",
                                    {.count = 60,
                                     .duration = 1.6f,
                                     .lifetime = {1.2f, 2.0f},
                                     .speed = {0.2f, 0.8f},
                                     .size = {0.2f, 0.6f},
                                     .colours = {{1, 0.98f, 0.9f, 0.7f}, {0.93f, 0.9f, 1, 0.5f}},
                                     .shape = engine::ParticleSystem::Shape::Box,
                                     .box = {32, 16},
                                     .sortingLayer = 5});
  auto& ring = AddBurst(root, "Circle Effect",
                        {.count = 48,
                         .duration = 1.2f,
                         .lifetime = {0.9f, 1.3f},
                         .speed = {2.5f, 3.5f},
                         .size = {0.12f, 0.24f},
                         .colours = {{0.75f, 0.93f, 1, 0.95f}, {1, 0.95f, 0.8f, 0.9f}},
                         .radius = 0.4f,
                         .sortingLayer = 5});
  ring.GetTransform().SetLocalPosition(glm::vec3(-1.13f, -3.6f, 0));
  hub.circleEffect = &ring;
}

}  // namespace

// The pictures the island shows only once the start-up hands it over: Veyla and her talk bubble,
// the open portal and the item pictures of the HUD's buttons.
std::vector<engine::TextureRef> HandOverPictures() {
  std::vector<engine::TextureRef> pictures;
  auto add = [&pictures](const std::shared_ptr<const engine::Sprite>& sprite) {
    if (sprite && sprite->texture &&
        std::find(pictures.begin(), pictures.end(), sprite->texture) == pictures.end())
      pictures.push_back(sprite->texture);
  };
  for (const char* name : {"talk-bubble", "portal-active"}) add(engine::AssetCache::LoadSprite(name));
  for (const char* name : {"veyla", "veyla-ducking"}) {
    auto skeleton = engine::AssetCache::LoadSkeleton(name);
    if (!skeleton) continue;
    for (const auto& slot : skeleton->slots) {
      if (slot.attachments.empty() && !slot.attachment.empty())
        add(engine::AssetCache::LoadSprite(slot.attachment));
      for (const auto& [key, attachment] : slot.attachments)
        add(engine::AssetCache::LoadSprite(attachment.sprite));
    }
  }
  add(engine::AssetCache::LoadResourceSprite("Sprites/Items/PlanetGuide"));
  return pictures;
}

void BuildHomeScene(engine::Scene& scene) {
  auto& island = BuildIslandView(scene);
  BuildShell(scene);

  auto& root = scene.AddRoot("Main UI");
  auto& canvasObject = root.AddChild("Canvas");
  canvasObject.Add<engine::Canvas>();
  Node canvas(canvasObject);
  auto& hub = root.Add<MainUI>();
  hub.handOverPictures = HandOverPictures();
  hub.uiCanvas = canvasObject.Get<engine::Canvas>();
  BuildHomeHud(scene, canvas, hub);
  BuildLoginBonusWindow(canvas, hub);
  // Before the reward reveal, which opens over it after a purchase.
  hub.tradeSquare = &BuildTradeSquare(canvas);
  // The bonsai and its puzzle, also under the reveal of the puzzle's reward.
  BuildBonsai(canvas, hub, BuildMemoryPuzzleWindow(canvas));
  hub.gainItemWindow = &BuildGainItemWindow(canvas);
  auto& preparation = BuildPreparationWindow(canvas, hub);
  BuildChooseDandelionWindow(canvas, preparation);
  BuildChooseCrystalWindow(canvas, preparation);
  BuildChooseEquipmentWindow(canvas, preparation);
  BuildTravelLogPage(canvas);
  BuildSettingsWindow(canvas, hub);
  auto& storage = BuildRockStorage(canvas, hub);
  BuildArtAlbumWindow(canvas, hub);
  hub.downloadWindow = &BuildDownloadWindow(canvas);
  hub.friendWindow = &BuildFriendWindow(canvas);
  BuildAchievementPage(canvas, hub);
  BuildCreditWindow(canvas, hub);
  // The song menu lists the songs the bonsai has read from the header package; once the bonsai is
  // ready, a package that could not be read gives an empty list, so the menu still opens.
  BuildMusicGameWindow(canvas).headerList = [bonsai =
                                                 hub.bonsai]() -> std::vector<Aerivale::MusicGameHeader>* {
    static std::vector<Aerivale::MusicGameHeader> noSongs;
    Bonsai* window = bonsai.Get();
    if (!window || !window->ready) return nullptr;
    return window->musicHeaders ? &*window->musicHeaders : &noSongs;
  };
  // The shared dialog comes last, so that it opens over every window.
  hub.confirmation = &BuildConfirmationWindow(canvas);
  BuildLightSpeedWindow(canvas, hub);
  BuildCloudSave(scene);
  BuildStartEffects(hub, root);
  BuildDialogBox(root, hub);
  BuildTutorialTrigger(root);
  // Its own canvas over the windows; none unless the configuration's developer switch is on.
  BuildGmTool(scene, GlobalManager::Configuration());
  BuildDandelionField(hub, island);
  BuildPortal(hub, island);
  BuildTradeSquareStall(hub, island);
  BuildDispelProps(island);
  BuildStorehouse(storage, island);
  BuildIslandFigures(island);
  BuildEndingStage(root, island, hub);
  BuildBonsaiTree(hub, island);
  BuildMemoryTree(hub, island);
}

}  // namespace scenes
