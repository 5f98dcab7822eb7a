// The island's dandelion field, the game's currency growing in real time. Each plant belongs to
// one dandelion slot of the save, which remembers only when it was last harvested; once a second
// the field works out every plant's growth stage and yield from that time and the harvest table,
// and a touch or a swipe across a grown plant harvests it.
#pragma once

#include "data/records/harvest_data.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class ParticleSystem;
class RectMask;
class SkeletonRenderer;
}  // namespace engine

// One plant of the field.
class DandelionHarvest final : public engine::Component {
 public:
  // `Harvested` also stands for a plant with nothing grown yet and for a locked slot.
  enum class State { None = 0, Grow1 = 1, Grow2 = 2, Grow3 = 3, Harvested = 4 };

  // How far the figure has risen and the touch area, per stage.
  struct Geometry {
    float figureHeight;
    float hitBoxOffsetY;
    float hitBoxHeight;
  };
  static constexpr float kHitBoxOffsetX = -0.4f;
  static constexpr float kHitBoxWidth = 1.3f;
  // Where the figure waits, out of sight, before it has ever grown.
  static constexpr float kHiddenHeight = -2;
  static Geometry GeometryOf(State state);

  // ---- set in the scene ----
  engine::Weak<engine::SkeletonRenderer> dandelionFigure;  // clips "idle" and "click"
  engine::Weak<engine::RectMask> mask;                     // keeps the figure above the ground
  engine::Weak<engine::BoxCollider2D> dandelionHitBox;
  engine::Weak<engine::ParticleSystem> onCollectEffect;

  // ---- state ----
  Aerivale::HarvestData::Ref data;  // the slot's harvest row, set at every update
  engine::Action onClick;           // the harvest of this plant, set by the field
  State state = State::None;
  int32_t deservedAmount = 0;  // what a harvest gives now, before the dispel bonus
  bool active = false;         // grown: Grow1 to Grow3
  glm::vec2 maskDefaultPosition{2.4f, -0.8f};

  void SetState(State newState);
  void UpdateCollider(State forState);
  // Puts the mask back and hides the figure once "click" has played.
  void DisableDandelion();
  void SetAmount(int32_t amount) { deservedAmount = amount; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ResetMask();
};

// The field: one plant per dandelion slot of the save, in slot order.
class DandelionController final : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::ParticleSystem> leafParticles;  // drifting leaves while anything has grown
  std::vector<engine::Weak<DandelionHarvest>> harvesters;

  // Recomputes every plant from its slot; run every second and around each harvest.
  void UpdateDandelionState();
  // The first plant of that slot id, or none.
  DandelionHarvest* FindHarvest(const std::string& id) const;
  // Some plant is not harvested (a plant not yet updated counts as available).
  bool AnyDandelionAvailable() const;
  // Harvests plant `index`: the yield plus the dispel bonus, logged and saved.
  void Harvest(int index);

 protected:
  void Start() override;

 private:
  engine::Routine SetUp();
};
