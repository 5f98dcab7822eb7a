#include "scenes/home/island_figures_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "home/cloud_creature_controller.h"
#include "home/grassball_ai_controller.h"
#include "home/veyla_ai_controller.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

namespace scenes {
namespace {

// Figures share one sorting layer and order with the ground's live objects (the dandelions, the
// crystal), so that their depth (their height on the island) alone decides who stands in front;
// all of them come after the pictures of that layer.
constexpr int kFigureLayer = 3;
constexpr int kFigureOrder = 50;
constexpr int kBubbleOrder = kFigureOrder + 1;
// The creatures cross the far sky, in front of its islets and moons.
constexpr int kSkyLayer = 1;
constexpr int kCreatureOrder = 50;

// Island-plane spots, in the walkable band (y -5.97 to -3.65).
constexpr glm::vec2 kVeylaIdleSpots[] = {{-11.2f, -5.1f}, {-5.6f, -5.5f}, {-3.1f, -5.7f},
                                         {1.9f, -5.6f},   {4.3f, -5.3f},  {9.4f, -5.4f}};
// Among the dandelions, right of the portal, between the plants.
constexpr glm::vec2 kVeylaDuckingSpots[] = {{3.35f, -5.0f}, {4.95f, -5.05f}, {5.75f, -5.2f}};
// Either side of the portal's step.
constexpr glm::vec2 kVeylaPortalSpots[] = {{-2.7f, -5.3f}, {0.5f, -5.3f}};
constexpr glm::vec2 kVeylaStart{2.2f, -5.1f};
constexpr float kVeylaWalkSpeed = 0.76f;  // the walk clip's feet
constexpr float kVeylaRunSpeed = 2.0f;    // the run clip's feet
constexpr glm::vec2 kVeylaTapSize{1.3f, 2.3f};
constexpr glm::vec2 kBubbleAt{0.45f, 2.3f};  // the tail's tip, by her hood

// The balls keep to the island's left half and dash to its ends.
constexpr glm::vec2 kBallIdleSpots[] = {{-12.4f, -5.0f}, {-10.1f, -5.6f}, {-7.0f, -5.4f},
                                        {-5.6f, -5.3f},  {-4.2f, -5.8f},  {-1.9f, -5.9f}};
constexpr glm::vec2 kBallRunSpots[] = {{-13.6f, -5.2f}, {2.8f, -5.85f}, {8.2f, -5.6f}};
constexpr glm::vec2 kBallStarts[] = {{-6.98f, -5.44f}, {-5.63f, -5.33f}};
constexpr float kBallScales[] = {0.92f, 0.7f};
// Behind the ball (it faces right at scale +1), one spot per follower.
constexpr glm::vec2 kBallTracePlaces[] = {{-1.0f, 0.05f}, {-1.8f, -0.1f}};
constexpr float kBallWalkSpeed = 0.9f;
constexpr float kBallRunSpeed = 2.6f;

// Minutes past the hour; the whale takes four of them to cross.
const std::vector<float> kDeerMinutes = {7.5f, 37.5f};
const std::vector<float> kFishMinutes = {17, 47};
const std::vector<float> kWhaleMinutes = {25, 52};
constexpr glm::vec2 kDeerAt{0, 3.2f}, kFishAt{0, 5.2f}, kWhaleAt{0, 7.4f};

std::vector<engine::Weak<engine::Object>> Spots(engine::Object& parent, const std::string& name,
                                                std::span<const glm::vec2> places) {
  auto& group = parent.AddChild(name);
  std::vector<engine::Weak<engine::Object>> spots;
  int index = 0;
  for (glm::vec2 place : places) {
    auto& spot = group.AddChild(name + " " + std::to_string(index++));
    spot.transform.SetLocalPosition(glm::vec3(place, place.y));
    spots.emplace_back(&spot);
  }
  return spots;
}

engine::SkeletonRenderer& Figure(engine::Object& object, const char* skeleton, int layer, int order) {
  auto& figure = object.Add<engine::SkeletonRenderer>();
  figure.skeleton.SetData(engine::AssetCache::LoadSkeleton(skeleton));
  figure.sortingLayer = layer;
  figure.orderInLayer = order;
  return figure;
}

void BuildVeyla(engine::Object& island) {
  auto& veyla = island.AddChild("Veyla");
  veyla.transform.SetLocalPosition(glm::vec3(kVeylaStart, kVeylaStart.y));
  auto& standing = Figure(veyla, "veyla", kFigureLayer, kFigureOrder);
  auto& tap = veyla.Add<engine::BoxCollider2D>();
  tap.size = kVeylaTapSize;
  tap.offset = {0, kVeylaTapSize.y / 2};

  auto& ducking = veyla.AddChild("Veyla Ducking");
  auto& duckingFigure = Figure(ducking, "veyla-ducking", kFigureLayer, kFigureOrder);

  auto& bubble = veyla.AddChild("Random Dialog Bubble");
  bubble.transform.SetLocalPosition(glm::vec3(kBubbleAt, 0));
  auto& bubbleSprite = bubble.Add<engine::SpriteRenderer>();
  bubbleSprite.sprite = engine::AssetCache::LoadSprite("talk-bubble");
  bubbleSprite.sortingLayer = kFigureLayer;
  bubbleSprite.orderInLayer = kBubbleOrder;

  auto& ai = veyla.Add<VEYLAAIController>();
  ai.randomDialogBubble = &bubble;
  ai.meshRenderer = &standing;
  ai.normalSkel = &standing;
  ai.duckingSkel = &duckingFigure;
  ai.duckingVEYLA = &ducking;
  ai.idlePositions = Spots(island, "Veyla Idle Spot", kVeylaIdleSpots);
  ai.duckingPositions = Spots(island, "Veyla Ducking Spot", kVeylaDuckingSpots);
  ai.portalPositions = Spots(island, "Veyla Portal Spot", kVeylaPortalSpots);
  ai.walkSpeed = kVeylaWalkSpeed;
  ai.runSpeed = kVeylaRunSpeed;
}

void BuildGrassballs(engine::Object& island) {
  const auto idle = Spots(island, "Grassball Idle Spot", kBallIdleSpots);
  const auto run = Spots(island, "Grassball Run Spot", kBallRunSpots);
  for (size_t i = 0; i < std::size(kBallStarts); ++i) {
    auto& ball = island.AddChild("Grassball " + std::to_string(i));
    ball.transform.SetLocalPosition(glm::vec3(kBallStarts[i], kBallStarts[i].y));
    ball.transform.SetLocalScale(glm::vec3(kBallScales[i], kBallScales[i], 1));
    auto& figure = Figure(ball, "grassball", kFigureLayer, kFigureOrder);
    if (auto* state = figure.State()) state->SetAnimation(0, "idle", true);
    auto& ai = ball.Add<GrassballAIController>();
    ai.skeletonAnimation = &figure;
    ai.idlePositions = idle;
    ai.runPositions = run;
    for (size_t k = 0; k < std::size(kBallTracePlaces); ++k) {
      auto& place = ball.AddChild("Trace Place " + std::to_string(k));
      // Counter the ball's own size, so that followers keep the same distance behind any ball.
      place.transform.SetLocalPosition(glm::vec3(kBallTracePlaces[k] / kBallScales[i], 0));
      ai.tracePlaces.emplace_back(&place);
    }
    ai.walkSpeed = kBallWalkSpeed;
    ai.runSpeed = kBallRunSpeed;
  }
}

void BuildCloudCreatures(engine::Object& island) {
  // They cross the far sky, so they lean with its layer when the device tilts.
  engine::Object* backLayer = island.Find("Back Layer");
  auto& sky = (backLayer ? *backLayer : island).AddChild("Cloud Creatures");
  auto& controller = sky.Add<CloudCreatureController>();
  auto creature = [&](const char* name, const char* skeleton, glm::vec2 at) -> engine::SkeletonRenderer& {
    auto& object = sky.AddChild(name);
    object.transform.SetLocalPosition(glm::vec3(at, 0));
    return Figure(object, skeleton, kSkyLayer, kCreatureOrder);
  };
  auto& deer = creature("Cloud Deer", "cloud-deer", kDeerAt);
  auto& fish = creature("Cloud Fish", "cloud-fish", kFishAt);
  auto& whale = creature("Cloud Whale", "cloud-whale", kWhaleAt);
  controller.dearInstance = controller.dearRenderer = &deer;
  controller.fishInstance = controller.fishRenderer = &fish;
  controller.whaleInstance = controller.whaleRenderer = &whale;
  controller.dearTime = kDeerMinutes;
  controller.fishTime = kFishMinutes;
  controller.whaleTime = kWhaleMinutes;
}

}  // namespace

void BuildIslandFigures(engine::Object& island) {
  BuildCloudCreatures(island);
  BuildGrassballs(island);
  BuildVeyla(island);
}

}  // namespace scenes
