#include "scenes/home/home_hud_view.h"

#include "scenes/home/caption_shadow.h"
#include "scenes/home/login_bonus_window_view.h"

#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/hint_effect_player.h"
#include "home/main_ui.h"
#include "scenes/kit/theme.h"
#include "ui/localisation/localized_text.h"
#include "ui/windows/ui_window.h"

#include <algorithm>

namespace scenes {
namespace {

// World captions draw over the island's front layer.
constexpr int kCaptionLayer = 5;

engine::TextMesh& Caption(engine::Object& parent, const char* name, glm::vec2 at, float size, bool bold) {
  auto& object = parent.AddChild(name);
  object.transform.SetLocalPosition(glm::vec3(at, 0));
  auto& text = object.Add<engine::TextMesh>();
  text.font = bold ? Kit::Bold() : Kit::Medium();
  text.fontSize = size;
  text.alignment = engine::HorizontalAlign::Centre;
  text.verticalAlignment = engine::VerticalAlign::Middle;
  text.sortingLayer = kCaptionLayer;
  text.orderInLayer = 1;
  CaptionShadow::Under(text);
  return text;
}

// The corner buttons give way to an open window: they fade out as its panel fades in, so that
// its close button, which may reach into the corner row, stands alone. Whether the HUD shows
// them at all stays the hub's (it switches the group's input with its alpha).
class CornerBehindWindows final : public engine::Component {
 public:
  engine::Weak<engine::CanvasGroup> group;

 protected:
  void LateUpdate() override {
    if (!group) return;
    float window = 0;
    for (const UIWindow* open : UIWindow::allWindowInstances)
      if (open && open->windowFrame && open->windowCanvasGroup)
        window = std::max(window, open->windowCanvasGroup->alpha);
    group->alpha = (group->interactable ? 1.f : 0.f) * (1 - window);
  }
};

engine::Object* IslandPiece(engine::Scene& scene, const char* name) {
  for (const auto& root : scene.Roots())
    if (root->name == "Island")
      if (auto* piece = root->Find(name)) return piece;
  return nullptr;
}

}  // namespace

void BuildHomeHud(engine::Scene& scene, const Node& canvas, MainUI& hub) {
  // Group 0: the dandelion counter. Group 1: the corner buttons of the island's facilities.
  canvas.Child("Counter Group", [&](Node group) {
    group.Fill();
    auto& cg = group.Add<engine::CanvasGroup>();
    cg.blocksRaycasts = false;
    hub.dialogHidingGroups.emplace_back(&cg);
    group.Child("Dandelion Counter", [&](Node pill) {
      pill.Pin({0, 1}, 360, 112, {Metrics::margin, -Metrics::margin}).Picture("button-secondary");
      pill.Child("Icon", [](Node n) { n.Pin({0, 0.5f}, 120, 120, {-6, 0}).Picture("icon-dandelion"); });
      pill.Child("Count", [&](Node n) {
        n.Pin({0, 0.5f}, 210, 90, {130, 0})
            .Label({Kit::Bold(), Type::counter, Palette::ink}, &hub.ownDandelionText);
      });
      // No empty pill over the title page: it shows once the save has given it a count.
      hub.dandelionCounter = &pill.Object();
      pill.Hidden();
    });
  });
  // The round buttons of the top right corner, right to left: settings, then the later ones.
  canvas.Child("Corner Group", [&](Node group) {
    group.Fill();
    // It draws nothing of its own, so it covers no island; its corner buttons take taps.
    auto& cg = group.Add<engine::CanvasGroup>();
    hub.dialogHidingGroups.emplace_back(&cg);
    group.Add<CornerBehindWindows>().group = &cg;
    BuildLoginBonusButton(group, hub);
  });
  // The first lesson's hint: a notice over the island until the first dandelions are gathered.
  canvas.Child("Tutorial 001 Group", [&](Node group) {
    group.Pin({0.5f, 1}, 980, 112, {0, -Metrics::margin}).Picture("banner");
    group.Object().Get<engine::Image>()->raycastTarget = false;
    group.Child("Hint", [](Node n) {
      n.Fill({72, 8, 72, 14}).Label(Looks::Notice()).Fit(24).Key("Tutorial001_Hint");
    });
    hub.tutoial001Group = &group.Object();
    group.Hidden();
  });
  canvas.Child("Dark World", [&](Node n) {
    n.Fill().Flat({0x2c / 255.f, 0x28 / 255.f, 0x58 / 255.f, 0.35f}).Hidden();
    n.Object().Get<engine::Image>()->raycastTarget = false;
    hub.darkWorld = &n.Object();
  });

  auto& world = scene.AddRoot("Home Captions");
  // The memory bar hangs under the memory tree.
  auto& bar = world.AddChild("Memory Seed Progress");
  bar.transform.SetLocalPosition(glm::vec3(-8.5f, -0.6f, 0));
  hub.memorySeedProgressUI = &bar;
  auto& title = Caption(bar, "Title", {0, 0.72f}, 60, true);
  title.GetObject().Add<LocalizedTextMesh>().key = "MemoryProgress_Title";
  hub.memorySeedProgressTitle = &title;
  hub.memorySeedProgressText = &Caption(bar, "Count", {0, -0.9f}, 48, false);
  // The fill slides in from the left inside its track, which clips it; the captions above and
  // below the track stay outside the clip.
  auto& clip = bar.AddChild("Track");
  for (auto [name, sprite, order, slot] :
       {std::tuple{"Fill Background", "progress-track", 0, &hub.memorySeedProgressFillBG},
        std::tuple{"Fill", "progress-fill", 1, &hub.memorySeedProgressFill}}) {
    auto& object = clip.AddChild(name);
    auto& renderer = object.Add<engine::SpriteRenderer>();
    renderer.sprite = Kit::Picture(sprite);
    renderer.sortingLayer = kCaptionLayer;
    renderer.orderInLayer = order;
    *slot = &renderer;
  }
  auto& mask = clip.Add<engine::RectMask>();
  if (auto track = Kit::Picture("progress-track")) {
    const float w = track->width / track->pixelsPerUnit, h = track->height / track->pixelsPerUnit;
    mask.rect = {-w / 2, -h / 2, w, h};
  }
  bar.SetActive(false);

  // The memory-unlock caption with its hint, over the island's middle.
  auto& unlock = world.AddChild("Memory Unlock");
  unlock.transform.SetLocalPosition(glm::vec3(0, 3.2f, 0));
  auto& unlockTitle = Caption(unlock, "Title", {0, 0.6f}, 44, true);
  unlockTitle.GetObject().Add<LocalizedTextMesh>().key = "MemoryUnlock_Title";
  hub.memoryUnlockTitle = &unlockTitle;
  hub.memoryUnlockContent = &Caption(unlock, "Content", {0, -0.3f}, 34, false);
  hub.memoryUnlockContent->size = {1400, 0};
  unlockTitle.GetObject().SetActive(false);
  hub.memoryUnlockContent->GetObject().SetActive(false);
  auto& hint = unlock.AddChild("Hint Effect");
  hint.transform.SetLocalPosition(glm::vec3(0, -1.6f, 0));
  auto& hintSprite = hint.Add<engine::SpriteRenderer>();
  hintSprite.sprite = Kit::Picture("icon-dandelion");
  hintSprite.material = engine::Material::Make(engine::Look::Hint);
  hintSprite.color = {1, 1, 1, 0};
  hintSprite.sortingLayer = kCaptionLayer;
  auto& player = hint.Add<HintEffectPlayer>();
  player.sRenderer = &hintSprite;
  hub.hintEffect = &player;
  hint.SetActive(false);

  // The planet and the countdown after a departure, above the portal.
  auto& travel = world.AddChild("Travel Captions");
  travel.transform.SetLocalPosition(glm::vec3(-1.13f, -0.4f, 0));
  // In world units, sized so that at the island's whole view they read as the house's label and
  // note do (a world unit is 53.33 px at 1080 lines, a layout unit a hundredth of it).
  hub.planetText = &Caption(travel, "Planet", {0, 0.5f}, 64, true);
  hub.timeText = &Caption(travel, "Time", {0, -0.3f}, 48, false);
  hub.planetText->GetObject().SetActive(false);
  hub.timeText->GetObject().SetActive(false);

  // The planet view in the sky and the moon are the island's own pictures.
  if (auto* planet = IslandPiece(scene, "moon-ringed")) {
    hub.homePlanetRenderer = planet->Get<engine::SpriteRenderer>();
    if (hub.homePlanetRenderer) hub.homePlanetSprite = hub.homePlanetRenderer->sprite;
  }
  if (auto* crescent = IslandPiece(scene, "moon-crescent")) {
    hub.moon = crescent->Get<engine::SpriteRenderer>();
    // One moon picture serves both: the island keeps its crescent once Memory_192 is faced too.
    if (hub.moon) hub.normalMoon = hub.lightMoon = hub.moon->sprite;
  }
  auto& animal = world.AddChild("Animation Point");
  animal.transform.SetLocalPosition(glm::vec3(4.4f, -5.3f, 0));
  hub.animationPoint = &animal;
}

}  // namespace scenes
