#include "scenes/home/island_objects_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "home/dandelion_controller.h"
#include "home/dispel_object.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/trade_square.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"

#include <glm/glm.hpp>

namespace scenes {
namespace {

// Figures and props on the ground share one order and are sorted by their depth, which is their
// height: lower ones stand in front.
constexpr int kGroundLayer = 3;
constexpr int kGroundOrder = 50;
constexpr int kEffectOrder = 60;

void StandAt(engine::Object& object, glm::vec2 at) { object.transform.SetLocalPosition(glm::vec3(at, at.y)); }

// ---- the field -----------------------------------------------------------------------------------

// Where each plant stands on the ground, between the crystal and the blossom tree, in slot order:
// one per row of the harvest table.
constexpr glm::vec2 kPlants[] = {
    {2.95f, -4.32f}, {3.75f, -4.02f}, {4.55f, -4.42f}, {5.35f, -4.08f}, {6.1f, -4.5f}};
// The figure stands on the ground once fully grown.
constexpr float kGrownHeight = 0.85f;
// The figure is centred over the touch area, which the stage table offsets to the left.
constexpr float kFigureOffsetX = DandelionHarvest::kHitBoxOffsetX;

engine::ParticleSystem& AddCollectEffect(engine::Object& parent) {
  // Loose seeds rise and the wind from the right takes them.
  return AddBurst(parent, "Collect Effect",
                  {.count = 14,
                   .duration = 1.2f,
                   .lifetime = {1.0f, 1.6f},
                   .speed = {0.6f, 1.6f},
                   .size = {0.08f, 0.16f},
                   .colours = {IslandPalette::seed, IslandPalette::seedWarm},
                   .gravity = {-0.5f, 0.35f},
                   .inWorld = true,
                   .sortingLayer = kGroundLayer,
                   .orderInLayer = kEffectOrder});
}

DandelionHarvest& BuildPlant(engine::Object& field, int index, glm::vec2 clockAt) {
  auto& plant = field.AddChild("Dandelion " + std::to_string(index + 1));
  const glm::vec2 origin = clockAt - glm::vec2(kFigureOffsetX, kGrownHeight);
  StandAt(plant, origin);
  auto& harvest = plant.Add<DandelionHarvest>();
  auto& hitBox = plant.Add<engine::BoxCollider2D>();
  harvest.dandelionHitBox = &hitBox;

  // The mask keeps what has not grown out of the ground hidden: it clips below the ground line.
  auto& maskObject = plant.AddChild("Mask");
  maskObject.transform.SetLocalPosition(glm::vec3(harvest.maskDefaultPosition, 0));
  auto& mask = maskObject.Add<engine::RectMask>();
  const glm::vec2 ground = glm::vec2(kFigureOffsetX, kGrownHeight) - harvest.maskDefaultPosition;
  mask.rect = {ground.x - 2, ground.y, 4, 6};
  harvest.mask = &mask;

  auto& anchor = maskObject.AddChild("Stem");
  anchor.transform.SetLocalPosition(glm::vec3(glm::vec2(kFigureOffsetX, 0) - harvest.maskDefaultPosition, 0));
  auto& figureObject = anchor.AddChild("Figure");
  figureObject.transform.SetLocalPosition(glm::vec3(0, DandelionHarvest::kHiddenHeight, 0));
  auto& figure = figureObject.Add<engine::SkeletonRenderer>();
  figure.skeleton.SetData(engine::AssetCache::LoadSkeleton("dandelion"));
  figure.sortingLayer = kGroundLayer;
  figure.orderInLayer = kGroundOrder;
  figureObject.SetActive(false);
  harvest.dandelionFigure = &figure;

  harvest.onCollectEffect = &AddCollectEffect(plant);
  return harvest;
}

// ---- the portal ----------------------------------------------------------------------------------

constexpr glm::vec2 kPortalAt{-1.13f, -4.88f};
constexpr glm::vec2 kPortalRing{0, 1.7f};  // the ring's middle above the portal's foot
constexpr glm::vec2 kPortalSize{3.0f, 3.5f};
constexpr glm::vec2 kCrystalAt{0.95f, -4.3f};
constexpr glm::vec2 kBubbleAt{1.35f, -3.66f};

engine::ParticleSystem& AddIslandBurst(engine::Object& parent, const char* name, engine::ColorRange colours,
                                       int count, engine::FloatRange speed) {
  return AddBurst(parent, name,
                  {.count = count,
                   .duration = 1.5f,
                   .lifetime = {0.8f, 1.5f},
                   .speed = speed,
                   .size = {0.15f, 0.4f},
                   .colours = colours,
                   .radius = 1.2f,
                   .sortingLayer = kGroundLayer,
                   .orderInLayer = kEffectOrder});
}

// ---- the trade square ----------------------------------------------------------------------------

// The market stall stands on a small islet that floats beside the memory tree's crown.
constexpr glm::vec2 kStallAt{-3.6f, -0.53f};
// Its awning, stall and islet, from the islet's top.
constexpr glm::vec2 kStallSize{2.6f, 3.1f};
constexpr float kStallMiddle = 0.63f;
// It bobs 6 px in 6 s.
constexpr float kStallBob = 6 / 53.33f;
constexpr float kStallBobHalfPeriod = 3;

}  // namespace

void BuildDandelionField(MainUI& hub, engine::Object& island) {
  auto& fieldObject = island.AddChild("Dandelion Field");
  auto& field = fieldObject.Add<DandelionController>();
  for (int i = 0; i < static_cast<int>(std::size(kPlants)); ++i)
    field.harvesters.emplace_back(&BuildPlant(fieldObject, i, kPlants[i]));

  auto& leavesObject = fieldObject.AddChild("Leaves");
  leavesObject.transform.SetLocalPosition(glm::vec3(4.5f, -3.2f, 0));
  auto& leaves = leavesObject.Add<engine::ParticleSystem>();
  leaves.playOnStart = false;
  leaves.rateOverTime = 1.5f;
  leaves.startLifetime = {3, 5};
  leaves.startSpeed = {0.1f, 0.3f};
  leaves.startSize = {0.07f, 0.13f};
  leaves.startRotation = {0, 360};
  leaves.angularVelocity = {-40, 40};
  leaves.startColor = {IslandPalette::leafLight, IslandPalette::leafDeep};
  leaves.gravity = {-0.25f, 0.04f};
  leaves.shape = engine::ParticleSystem::Shape::Box;
  leaves.boxSize = {4.5f, 2.2f};
  leaves.sortingLayer = kGroundLayer;
  leaves.orderInLayer = kEffectOrder;
  field.leafParticles = &leaves;
  hub.dandelionController = &field;
}

void BuildPortal(MainUI& hub, engine::Object& island) {
  auto& portalObject = island.AddChild("Portal");
  StandAt(portalObject, kPortalAt);
  auto& look = portalObject.Add<engine::SpriteRenderer>();
  look.sortingLayer = kGroundLayer;
  look.orderInLayer = kGroundOrder;
  auto& hitBox = portalObject.Add<engine::BoxCollider2D>();
  hitBox.size = kPortalSize;
  hitBox.offset = {0, kPortalSize.y / 2};
  auto& portal = portalObject.Add<PortalController>();
  portal.portalRenderer = &look;
  portal.darkPortal = engine::AssetCache::LoadSprite("portal-inactive");
  portal.normalPortal = engine::AssetCache::LoadSprite("portal-active");
  portal.hitBox = &hitBox;
  // Asleep until the tutorial's checkpoints light it.
  look.sprite = portal.darkPortal;

  auto& effects = portalObject.AddChild("Effects");
  effects.transform.SetLocalPosition(glm::vec3(kPortalRing, 0));
  auto& anime = effects.Add<PortalAnime>();
  anime.teleportParticle = &AddIslandBurst(
      effects, "Teleport", {IslandPalette::portalLight, IslandPalette::portalAqua}, 140, {2, 6});
  anime.teleportParticleDark =
      &AddIslandBurst(effects, "Teleport Dark", {IslandPalette::dusk, IslandPalette::portalDeep}, 90, {1, 3});
  anime.blinkParticle =
      &AddIslandBurst(effects, "Blink", {IslandPalette::gold, IslandPalette::portalLight}, 24, {0.5f, 1.5f});
  auto& idle = effects.AddChild("Idle").Add<engine::ParticleSystem>();
  idle.rateOverTime = 3;
  idle.startLifetime = {2, 3};
  idle.startSpeed = {0.1f, 0.3f};
  idle.startSize = {0.05f, 0.12f};
  idle.startColor = {IslandPalette::portalLight, IslandPalette::portalAqua};
  idle.shape = engine::ParticleSystem::Shape::Circle;
  idle.radius = 1.1f;
  idle.sortingLayer = kGroundLayer;
  idle.orderInLayer = kEffectOrder;
  anime.idleParticle = &idle;
  portal.portalAnimation = &anime;
  hub.portalController = &portal;

  auto& crystalObject = island.AddChild("Portal Crystal");
  StandAt(crystalObject, kCrystalAt);
  auto& crystalLook = crystalObject.Add<engine::SpriteRenderer>();
  crystalLook.sprite = engine::AssetCache::LoadSprite("portal-crystal");
  crystalLook.sortingLayer = kGroundLayer;
  crystalLook.orderInLayer = kGroundOrder;
  auto& crystalBox = crystalObject.Add<engine::BoxCollider2D>();
  crystalBox.size = {1.1f, 1.5f};
  auto& crystal = crystalObject.Add<PortalCrystalController>();
  crystal.hitBox = &crystalBox;
  auto& bubble = crystalObject.AddChild("Talk Bubble");
  bubble.transform.SetLocalPosition(glm::vec3(kBubbleAt - kCrystalAt, -0.01f));
  auto& bubbleLook = bubble.Add<engine::SpriteRenderer>();
  bubbleLook.sprite = engine::AssetCache::LoadSprite("talk-bubble");
  bubbleLook.sortingLayer = kGroundLayer;
  bubbleLook.orderInLayer = kGroundOrder;
  bubble.SetActive(false);
  crystal.randomDialogBubble = &bubble;
}

namespace {

// "Home before the dandelions": once that memory is faced, the dandelions by the blossom tree grow
// taller than Veyla, their clocks up where the camera looks when her story of it is told.
void AddTallDandelions(engine::Object& holder, glm::vec2 holderAt) {
  struct Clock {
    float x, scale;
  };
  // Behind the field's own plants, on the ground just above their row.
  constexpr float kGround = -4.0f;
  constexpr Clock kClocks[] = {{2.7f, 1.6f}, {3.95f, 1.8f}, {5.2f, 1.5f}};
  for (const Clock& clock : kClocks) {
    auto& object = holder.AddChild("Tall Dandelion");
    const glm::vec2 at = glm::vec2(clock.x, kGround) - holderAt;
    object.transform.SetLocalPosition(glm::vec3(at, at.y));
    object.transform.SetLocalScale(glm::vec3(clock.scale, clock.scale, 1));
    auto& figure = object.Add<engine::SkeletonRenderer>();
    figure.skeleton.SetData(engine::AssetCache::LoadSkeleton("dandelion"));
    figure.sortingLayer = kGroundLayer;
    figure.orderInLayer = kGroundOrder - 1;
    if (auto* state = figure.State()) state->SetAnimation(0, "tall", true);
  }
}

}  // namespace

void BuildDispelProps(engine::Object& island) {
  // The key memory each prop belongs to, and where it stands or hangs: within the view its scene
  // flies to, on every screen shape. The sprite is none where the memory changes the island
  // rather than adding a picture to it.
  struct Prop {
    const char* key;
    const char* name;
    glm::vec2 at;
    bool picture = true;
  };
  static constexpr Prop kProps[] = {
      {"Memory_214", "dispel-lanterns", {-6.75f, -0.98f}},
      {"Memory_515", "dispel-bell", {-9.65f, -0.42f}},
      {"Memory_659", "dispel-birdhouse", {-12.38f, -4.46f}},
      {"Memory_545", "dispel-swing", {-11.25f, -0.38f}},
      {"Memory_641", "dispel-signpost", {-14.35f, -4.55f}},
      {"Memory_627", "dispel-tall-dandelions", {3.95f, -4.0f}, false},
      {"Memory_608", "dispel-telescope", {11.3f, -1.72f}},
      {"Memory_585", "dispel-chimes", {8.05f, 0.2f}},
      {"Memory_202", "dispel-lamppost", {13.25f, -5.1f}},
      {"Memory_192", "dispel-kite", {9.75f, 6.6f}},
      {"Memory_597", "dispel-teaset", {-8.3f, -5.35f}},
      {"Memory_566", "dispel-pinwheels", {12.0f, -4.76f}},
  };
  auto& props = island.AddChild("Dispel Props");
  for (const Prop& prop : kProps) {
    auto& object = props.AddChild(prop.name);
    StandAt(object, prop.at);
    if (prop.picture) {
      auto& look = object.Add<engine::SpriteRenderer>();
      look.sprite = engine::AssetCache::LoadSprite(prop.name);
      look.sortingLayer = kGroundLayer;
      look.orderInLayer = kGroundOrder;
    }
    object.Add<DispelObject>().dispelKey = prop.key;
    if (prop.key == std::string_view("Memory_627")) AddTallDandelions(object, prop.at);
  }
}

void BuildTradeSquareStall(MainUI& hub, engine::Object& island) {
  auto& stallObject = island.AddChild("Trade Square");
  StandAt(stallObject, kStallAt);
  auto& hitBox = stallObject.Add<engine::BoxCollider2D>();
  hitBox.size = kStallSize;
  hitBox.offset = {0, kStallMiddle};
  auto& stall = stallObject.Add<TradeSquareController>();
  stall.hitBox = &hitBox;
  stall.tradeSquare = hub.tradeSquare;
  if (auto* window = hub.tradeSquare.Get()) window->controller = &stall;

  auto& lookObject = stallObject.AddChild("Look");
  auto& look = lookObject.Add<engine::SpriteRenderer>();
  look.sprite = engine::AssetCache::LoadSprite("trade-square");
  look.sortingLayer = kGroundLayer;
  look.orderInLayer = kGroundOrder;
  engine::Tweens::MoveLocalY(lookObject.transform, kStallBob, kStallBobHalfPeriod)
      ->SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopKind::Yoyo);
}

}  // namespace scenes
