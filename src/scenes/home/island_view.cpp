#include "scenes/home/island_view.h"

#include "engine/assets/asset_cache.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "home/accelerometer_control.h"
#include "home/zoom_control.h"

#include <glm/glm.hpp>

namespace scenes {
namespace {

// The groups the device's tilt moves against each other; the sky and the island stand still.
enum class Group { Sky, Back, Far, Ground, Front };

// Back to front; a sprite's place is the point it stands or hangs at, in world units.
struct Piece {
  const char* sprite;
  glm::vec2 at;
  int layer;  // 0 sky, 1 far, 2 island, 3 props and characters, 4 front
  Group group;
};

constexpr Piece kPieces[] = {
    {"home-sky", {0, 1.5f}, 0, Group::Sky},
    {"home-back", {0, 1.5f}, 1, Group::Back},
    {"far-islet-a", {2.34f, 1.22f}, 1, Group::Far},
    {"far-islet-b", {4.31f, 2.63f}, 1, Group::Far},
    {"far-islet-c", {-10.13f, 2.81f}, 1, Group::Far},
    {"moon-crescent", {6.56f, 6.0f}, 1, Group::Far},
    {"moon-ringed", {12.75f, 7.69f}, 1, Group::Far},
    {"island", {-0.23f, -4.5f}, 2, Group::Ground},
    {"tree-birch", {-13.58f, -4.13f}, 3, Group::Ground},
    {"tree-blossom", {6.94f, -4.24f}, 3, Group::Ground},
    {"dark-corner", {13.31f, -4.5f}, 3, Group::Ground},
    {"front-grass-left", {-15.19f, -5.25f}, 4, Group::Front},
    {"front-grass-right", {15.38f, -5.25f}, 4, Group::Front},
    {"front-posies", {-1.13f, -5.81f}, 4, Group::Front},
    {"front-clouds-left", {-14.63f, -8.63f}, 4, Group::Front},
    {"front-clouds-right", {14.63f, -8.63f}, 4, Group::Front},
};

// The home art's canvas: the 1920 x 1080 view and 5 % on each side for the tilt.
constexpr glm::vec3 kArtMin{-19.8f, -9.64f, -1000}, kArtMax{19.8f, 12.64f, 1000};
// The whole island in view, as the art was drawn.
constexpr glm::vec2 kHomeView{0, 1.5f};
constexpr float kHomeSize = engine::Camera::kDefaultOrthographicSize;
// Close enough to see a prop, a face or a dandelion clock; the key-memory scenes stop here.
constexpr float kClosestSize = 1.85f;
// Tilt gain: the arrow keys' half a g moves each layer half its reach.
constexpr float kTiltGain = 1;

void BuildCamera(engine::Scene& scene) {
  auto& camera = scene.AddRoot("Main Camera");
  camera.transform.SetLocalPosition(glm::vec3(kHomeView, ZoomControl::kCameraZ));
  camera.Add<engine::Camera>().orthographicSize = kHomeSize;

  // Touches are measured through a camera that never moves, at the widest view.
  auto& eventObject = scene.AddRoot("Event Camera");
  eventObject.transform.SetLocalPosition(glm::vec3(kHomeView, ZoomControl::kCameraZ));
  auto& events = eventObject.Add<engine::Camera>();
  events.orthographicSize = kHomeSize;
  events.depth = 100;
  events.clear = false;
  events.cullingMask = 0;

  auto& zoom = scene.AddRoot("Zoom Control").Add<ZoomControl>();
  zoom.eventCamera = &events;
  zoom.minCameraSize = kClosestSize;
  zoom.maxCameraSize = kHomeSize;
  zoom.initialCameraSize = kHomeSize;
  zoom.initialCameraPosition = glm::vec3(kHomeView, ZoomControl::kCameraZ);
  zoom.maxCameraBounds = {kArtMin, kArtMax};
}

}  // namespace

engine::Object& BuildIslandView(engine::Scene& scene) {
  BuildCamera(scene);

  auto& island = scene.AddRoot("Island");
  engine::Object* groups[] = {&island, &island.AddChild("Back Layer"), &island.AddChild("Far Islets"),
                              &island, &island.AddChild("Front Layer")};
  auto& tilt = island.Add<AccelerometerControl>();
  tilt.multiplier = kTiltGain;
  tilt.bgTransform = groups[static_cast<int>(Group::Back)];
  // The far islets with their trees are the tilt's tree layer, which moves against the others.
  tilt.treeTransform = groups[static_cast<int>(Group::Far)];
  tilt.frontTransform = groups[static_cast<int>(Group::Front)];

  int order = 0;
  for (const auto& piece : kPieces) {
    auto& object = groups[static_cast<int>(piece.group)]->AddChild(piece.sprite);
    object.transform.SetLocalPosition(glm::vec3(piece.at, 0));
    auto& renderer = object.Add<engine::SpriteRenderer>();
    renderer.sprite = engine::AssetCache::LoadSprite(piece.sprite);
    renderer.sortingLayer = piece.layer;
    renderer.orderInLayer = order++;
  }
  return island;
}

}  // namespace scenes
