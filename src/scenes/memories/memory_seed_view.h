// The template of one memory seed, which the shell's global pool "Memory Seeds" makes its 250
// objects from: a cell of the memory grid holding the seed button and its marks.
#pragma once

#include "engine/core/weak.h"
#include "framework/pools/object_pool.h"

namespace engine {
class Object;
}

namespace scenes {

// The size of a seed's cell in the grid.
struct SeedMetrics {
  static constexpr float cellWidth = 150, cellHeight = 246;
  static constexpr float seedWidth = 140, seedHeight = 196;
};

// Makes seeds under `parkAt`, which the pool keeps them under while they are free.
Tavrin::ObjectPool::CreateObjectDetails MemorySeedTemplate(engine::Weak<engine::Object> parkAt);

}  // namespace scenes
