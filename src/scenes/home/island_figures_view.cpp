#include "scenes/home/island_figures_view.h"

#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "home/cloud_creature_controller.h"
#include "home/friend_controller.h"
#include "home/friend_position.h"
#include "home/grassball_ai_controller.h"
#include "home/veyla_ai_controller.h"
#include "scenes/kit/effects.h"

#include <glm/glm.hpp>

#include <map>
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

// The friends' places, by kind: flyers hover above the grass, the others stand in the walkable
// band, clear of the tree, the portal, the dandelions and the companion's spot by the bonsai.
constexpr glm::vec2 kFlyingSpots[] = {{-6.3f, -2.5f}, {8.6f, -2.3f}};
constexpr glm::vec2 kTinySpots[] = {{-8.4f, -5.55f}, {-3.6f, -5.8f}, {7.0f, -5.7f}};
constexpr glm::vec2 kMediumSpots[] = {{-12.1f, -5.2f}, {8.5f, -5.0f}, {-6.0f, -5.75f}};
constexpr glm::vec2 kGiantSpots[] = {{-10.5f, -4.7f}, {10.9f, -5.2f}};
constexpr glm::vec2 kStoneSpots[] = {{-4.3f, -4.35f}};
// Where a friend stands whose kind has no free place left.
constexpr glm::vec2 kCrowdSpot{6.0f, -5.9f};

struct FriendLook {
  const char* skeleton;
  FriendPosition::Position position;
  glm::vec2 tapSize;  // the figure's size, from its feet (or its middle, for a flyer)
};

// The friend table's ids and their figures (art/README.md).
const std::map<std::string, FriendLook, std::less<>> kFriends = {
    {"F1", {"mossa", FriendPosition::Position::GroundedTiny, {1.0f, 1.1f}}},
    {"F2", {"pip", FriendPosition::Position::GroundedTiny, {1.0f, 1.0f}}},
    {"F3", {"dabble", FriendPosition::Position::GroundedMedium, {1.4f, 1.2f}}},
    {"F4", {"pebble", FriendPosition::Position::StayOnStone, {1.0f, 1.0f}}},
    {"F5", {"kindle", FriendPosition::Position::GroundedMedium, {1.5f, 1.3f}}},
    {"F6", {"echo", FriendPosition::Position::Flying, {1.4f, 1.2f}}},
    {"F7", {"umbra", FriendPosition::Position::GroundedMedium, {1.3f, 1.3f}}},
    {"F8", {"parcel", FriendPosition::Position::GroundedGiant, {1.4f, 1.9f}}},
    {"F9", {"bun", FriendPosition::Position::GroundedGiant, {1.4f, 1.7f}}},
    // The companions stand at the hub's companion spot and take no place of their own.
    {"F10", {"puff", FriendPosition::Position::None, {1.3f, 1.1f}}},
    {"F11", {"origami", FriendPosition::Position::None, {1.3f, 1.2f}}},
    {"F12", {"nova", FriendPosition::Position::None, {1.5f, 1.2f}}},
};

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

std::vector<std::shared_ptr<engine::AudioClip>> Voices(const std::string& id, const char* kind, int count) {
  // The friends' voices have a package of their own, opened with the first friend.
  engine::Assets::Instance().Mount("voices");
  std::vector<std::shared_ptr<engine::AudioClip>> voices;
  for (int n = 1; n <= count; ++n)
    if (auto clip = engine::AssetCache::LoadClip(id + "_" + kind + "_" + std::to_string(n)))
      voices.push_back(clip);
  return voices;
}

// A friend's figure, made inactive as the hub asks for it: its skeleton, a tap box, hearts and
// its voices.
FriendController* MakeFriend(engine::Object& island, const std::string& id, engine::Object* parent) {
  auto look = kFriends.find(id);
  if (look == kFriends.end()) return nullptr;
  auto& object = (parent ? *parent : island).AddChild("Friend " + id);
  object.SetActive(false);
  if (!parent) object.transform.SetLocalPosition(glm::vec3(kCrowdSpot, kCrowdSpot.y));
  auto& figure = Figure(object, look->second.skeleton, kFigureLayer, kFigureOrder);
  const bool flying = look->second.position == FriendPosition::Position::Flying || id == "F11" || id == "F12";
  auto& tap = object.Add<engine::BoxCollider2D>();
  tap.size = look->second.tapSize;
  tap.offset = {0, flying ? 0 : look->second.tapSize.y / 2};
  auto& hearts = AddBurst(object, "Hearts",
                          {.count = 8,
                           .duration = 0.6f,
                           .lifetime = {1.0f, 1.6f},
                           .speed = {0.4f, 0.9f},
                           .size = {0.14f, 0.24f},
                           .colours = {{1, 0.62f, 0.72f, 0.95f}, {1, 0.84f, 0.88f, 0.9f}},
                           .radius = 0.3f,
                           .gravity = {0, 0.6f},
                           .sortingLayer = kFigureLayer,
                           .orderInLayer = kBubbleOrder});
  hearts.GetTransform().SetLocalPosition(glm::vec3(0, look->second.tapSize.y * (flying ? 0.4f : 0.9f), 0));
  hearts.sprite = engine::AssetCache::LoadSprite("icon-heart");
  auto& friendController = object.Add<FriendController>();
  friendController.friendID = id;
  friendController.position = look->second.position;
  friendController.spineAnim = &figure;
  friendController.heartEmitter = &hearts;
  friendController.uiFriendAsset = figure.skeleton.Data();
  friendController.touchVoices = Voices(id, "Touch", 2);
  friendController.happyVoices = Voices(id, "Happy", 1);
  return &friendController;
}

void BuildFriendPlaces(engine::Object& island) {
  auto& places = island.AddChild("Friend Positions").Add<FriendPosition>();
  places.flyingPositions = Spots(island, "Flying Spot", kFlyingSpots);
  places.groundedTinyPositions = Spots(island, "Tiny Friend Spot", kTinySpots);
  places.groundedMediumPositions = Spots(island, "Medium Friend Spot", kMediumSpots);
  places.groundedGiantPositions = Spots(island, "Giant Friend Spot", kGiantSpots);
  places.stayOnStonePositions = Spots(island, "Stone Spot", kStoneSpots);
  engine::Weak<engine::Object> weakIsland(&island);
  places.templates = [weakIsland](const std::string& id, engine::Object* parent) -> FriendController* {
    return weakIsland ? MakeFriend(*weakIsland, id, parent) : nullptr;
  };
}

}  // namespace

void BuildIslandFigures(engine::Object& island) {
  BuildCloudCreatures(island);
  BuildGrassballs(island);
  BuildVeyla(island);
  BuildFriendPlaces(island);
}

}  // namespace scenes
