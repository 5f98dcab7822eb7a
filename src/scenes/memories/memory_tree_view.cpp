#include "scenes/memories/memory_tree_view.h"

#include "engine/assets/asset_cache.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "home/main_ui.h"
#include "memories/memory_tree.h"

#include <glm/glm.hpp>

namespace scenes {
namespace {

// Where the tree stands on the island, and the crown and trunk a tap may land on.
constexpr glm::vec2 kTreeAt{-8.51f, -3.9f};
constexpr glm::vec2 kTapSize{5.6f, 6.2f};
// Drawn among the island's props behind the figures, where the island's own pieces put it.
constexpr int kLayer = 3, kOrder = 9;

engine::Object& Look(engine::Object& tree, const char* sprite) {
  auto& look = tree.AddChild(sprite);
  auto& renderer = look.Add<engine::SpriteRenderer>();
  renderer.sprite = engine::AssetCache::LoadSprite(sprite);
  renderer.sortingLayer = kLayer;
  renderer.orderInLayer = kOrder;
  return look;
}

}  // namespace

void BuildMemoryTree(MainUI& hub, engine::Object& island) {
  auto& object = island.AddChild("Memory Tree");
  object.transform.SetLocalPosition(glm::vec3(kTreeAt, 0));
  auto& tree = object.Add<MemoryTree>();
  tree.dyingTree = &Look(object, "memory-tree-dying");
  tree.normalTree = &Look(object, "memory-tree-healthy");
  tree.shiningTree = &Look(object, "memory-tree-shining");
  // Dying until the start-up load says otherwise.
  tree.normalTree->SetActive(false);
  tree.shiningTree->SetActive(false);
  auto& box = object.Add<engine::BoxCollider2D>();
  box.size = kTapSize;
  box.offset = {0, kTapSize.y / 2};
  tree.hitBox = &box;
  hub.memoryTree = &tree;
}

}  // namespace scenes
