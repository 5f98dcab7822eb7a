// A grass ball on the home island. It wanders between idle spots every 3 to 5 seconds, now and
// then dashes to the farthest run spot with a roll, and chases a ball that runs past it. Each
// ball offers follower slots behind it, which other balls and Veyla take while they chase it; a
// ball frees its slots when it arrives at its own target. Veyla waits for every ball to be ready
// before she takes her place.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Object;
class SkeletonRenderer;
class Transform;
}  // namespace engine

class GrassballAIController final : public engine::Component {
 public:
  enum class Behaviour : int32_t { Idle = 0, Walk = 1, Run = 2, Follow = 3, Rolling = 4 };

  // Every ball of the scene, in order of creation.
  static inline std::vector<GrassballAIController*> grassballs;

  // ---- set in the scene ----
  engine::Weak<engine::SkeletonRenderer> skeletonAnimation;  // clips "idle", "walk", "run", "roll"
  std::vector<engine::Weak<engine::Object>> idlePositions;
  std::vector<engine::Weak<engine::Object>> runPositions;
  // Follower spots, children of the ball, one per slot.
  std::vector<engine::Weak<engine::Object>> tracePlaces;
  float walkSpeed = 1;  // island units per second
  float runSpeed = 3;
  glm::vec3 positionXYOffset{0, 0, 0};  // added to every target point

  // ---- state ----
  Behaviour currentBehaviour = Behaviour::Idle;
  bool ready = false;
  bool startWalkingRunning = false;
  engine::Weak<engine::Object> walkRunTargetTransform;  // the target's object
  Behaviour onEndWalkingRunningBehaviour = Behaviour::Idle;
  glm::vec3 startingPosition{0, 0, 0};
  bool rollingWillHappen = false;
  bool following = false;
  engine::Weak<GrassballAIController> traceTarget;
  int traceIndex = -1;
  // Who occupies each follower spot; none for a free one.
  std::vector<engine::Weak<engine::Object>> tracingObjects;
  bool startCountDown = false;
  float time = 0;
  float duration = 0;
  bool lookingLeft = false;

  // Puts `gb` in the first free follower slot and gives its index; -1 when every slot is taken.
  int AddToTracePlace(engine::Object& gb);
  void ReleaseAllTracing();

  // A random next activity: mostly a walk to an idle spot, from rest sometimes a dash.
  void NextBehaviour();
  // The given activity: `Run` or `Idle`; other values do nothing.
  void NextBehaviour(Behaviour force);
  void WalkTowards(engine::Transform& targetTransform, Behaviour onFinishBehaviour);
  void RunTowards(engine::Transform& targetTransform, Behaviour onFinishBehaviour);
  void FollowTransform(engine::Transform& follow, Behaviour onFinishBehaviour);
  // Sets the state and stops the move; `Idle` also loops "idle" and stops the timer.
  void ChangeBehaviour(Behaviour target);
  // Takes a slot on `traceTarget` and chases it, or picks a new activity when none is free.
  void TraceTarget();
  static bool AnyRunning();
  void LookLeft();
  void LookRight();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  void Play(const char* clip, bool loop);
  void Dash(float rollChance);
  void Wander();
};
