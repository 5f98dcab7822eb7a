#include "scenes/home/home_scene.h"

#include "engine/graphics/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "scenes/home/gain_item_window_view.h"
#include "scenes/home/home_hud_view.h"
#include "scenes/home/island_figures_view.h"
#include "scenes/home/island_objects_view.h"
#include "scenes/home/island_view.h"
#include "scenes/journeys/light_speed_window_view.h"
#include "scenes/journeys/preparation_pickers_view.h"
#include "scenes/journeys/preparation_window_view.h"
#include "scenes/journeys/travel_log_page_view.h"
#include "scenes/kit/builder.h"
#include "scenes/shell/shell_view.h"
#include "scenes/story/dialog_box_view.h"
#include "scenes/windows/confirmation_window_view.h"
#include "ui/windows/confirmation_window.h"

namespace scenes {
namespace {

// A soft bloom over the whole island and a ring of light around the portal, played once when the
// start-up hands the island over.
void BuildStartEffects(MainUI& hub, engine::Object& root) {
  auto& mask = root.AddChild("Start Mask Effect");
  mask.transform.SetLocalPosition(glm::vec3(0, 0, 0));
  auto& bloom = mask.Add<engine::ParticleSystem>();
  bloom.looping = false;
  bloom.playOnStart = false;
  bloom.duration = 1.6f;
  bloom.rateOverTime = 0;
  bloom.bursts = {{0, 60}};
  bloom.startLifetime = {1.2f, 2.0f};
  bloom.startSpeed = {0.2f, 0.8f};
  bloom.startSize = {0.2f, 0.6f};
  bloom.startColor = {{1, 0.98f, 0.9f, 0.7f}, {0.93f, 0.9f, 1, 0.5f}};
  bloom.shape = engine::ParticleSystem::Shape::Box;
  bloom.boxSize = {32, 16};
  bloom.sortingLayer = 5;
  hub.onStartMaskEffect = &bloom;

  auto& circle = root.AddChild("Circle Effect");
  circle.transform.SetLocalPosition(glm::vec3(-1.13f, -3.6f, 0));
  auto& ring = circle.Add<engine::ParticleSystem>();
  ring.looping = false;
  ring.playOnStart = false;
  ring.duration = 1.2f;
  ring.rateOverTime = 0;
  ring.bursts = {{0, 48}};
  ring.startLifetime = {0.9f, 1.3f};
  ring.startSpeed = {2.5f, 3.5f};
  ring.startSize = {0.12f, 0.24f};
  ring.startColor = {{0.75f, 0.93f, 1, 0.95f}, {1, 0.95f, 0.8f, 0.9f}};
  ring.shape = engine::ParticleSystem::Shape::Circle;
  ring.radius = 0.4f;
  ring.sortingLayer = 5;
  hub.circleEffect = &ring;
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
  auto& island = BuildIslandView(scene);
  BuildShell(scene);

  auto& root = scene.AddRoot("Main UI");
  auto& canvasObject = root.AddChild("Canvas");
  canvasObject.Add<engine::Canvas>();
  Node canvas(canvasObject);
  auto& hub = root.Add<MainUI>();
  hub.uiCanvas = canvasObject.Get<engine::Canvas>();
  BuildHomeHud(scene, canvas, hub);
  hub.gainItemWindow = &BuildGainItemWindow(canvas);
  auto& preparation = BuildPreparationWindow(canvas, hub);
  BuildChooseDandelionWindow(canvas, preparation);
  BuildChooseCrystalWindow(canvas, preparation);
  BuildChooseEquipmentWindow(canvas, preparation);
  BuildTravelLogPage(canvas);
  // The shared dialog comes last, so that it opens over every window.
  hub.confirmation = &BuildConfirmationWindow(canvas);
  BuildLightSpeedWindow(canvas, hub);
  BuildStartEffects(hub, root);
  BuildDialogBox(root, hub);
  BuildDandelionField(hub, island);
  BuildPortal(hub, island);
  BuildDispelProps(island);
  BuildIslandFigures(island);
}

}  // namespace scenes
