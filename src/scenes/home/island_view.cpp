#include "scenes/home/island_view.h"

#include "engine/assets/asset_cache.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/scene.h"

#include <glm/glm.hpp>

namespace scenes {
namespace {

// Back to front; a sprite's place is the point it stands or hangs at, in world units.
struct Piece {
  const char* sprite;
  glm::vec2 at;
  int layer;  // 0 sky, 1 far, 2 island, 3 props and characters, 4 front
};

constexpr Piece kPieces[] = {
    {"home-sky", {0, 1.5f}, 0},
    {"home-back", {0, 1.5f}, 1},
    {"far-islet-a", {2.34f, 1.22f}, 1},
    {"far-islet-b", {4.31f, 2.63f}, 1},
    {"far-islet-c", {-10.13f, 2.81f}, 1},
    {"moon-crescent", {6.56f, 6.0f}, 1},
    {"moon-ringed", {12.75f, 7.69f}, 1},
    {"island", {-0.23f, -4.5f}, 2},
    {"tree-birch", {-13.58f, -4.13f}, 3},
    {"memory-tree-dying", {-8.51f, -3.9f}, 3},
    {"tree-blossom", {6.94f, -4.24f}, 3},
    {"portal-inactive", {-1.13f, -4.88f}, 3},
    {"dark-corner", {13.31f, -4.5f}, 3},
    {"front-grass-left", {-15.19f, -5.25f}, 4},
    {"front-grass-right", {15.38f, -5.25f}, 4},
    {"front-posies", {-1.13f, -5.81f}, 4},
    {"front-clouds-left", {-14.63f, -8.63f}, 4},
    {"front-clouds-right", {14.63f, -8.63f}, 4},
};

}  // namespace

void BuildIslandView(engine::Scene& scene) {
  auto& camera = scene.AddRoot("Main Camera");
  camera.transform.SetLocalPosition(glm::vec3(0, 0, -10));
  camera.Add<engine::Camera>();

  auto& island = scene.AddRoot("Island");
  int order = 0;
  for (const auto& piece : kPieces) {
    auto& object = island.AddChild(piece.sprite);
    object.transform.SetLocalPosition(glm::vec3(piece.at, 0));
    auto& renderer = object.Add<engine::SpriteRenderer>();
    renderer.sprite = engine::AssetCache::LoadSprite(piece.sprite);
    renderer.sortingLayer = piece.layer;
    renderer.orderInLayer = order++;
  }
}

}  // namespace scenes
