/*
 * Moves the grassballs about the island: each rests, strolls to a random idle spot, now and then
 * dashes to the farthest run spot, or chases a running ball that passes it. NextBehaviour makes
 * the choice, Update carries it out frame by frame, and the rest after arrival ends by calling
 * NextBehaviour again. The balls find one another through the shared grassballs list. A chaser
 * takes a numbered place at the ball it chases, and that ball frees its places when it arrives.
 */
#include "home/grassball_ai_controller.h"

#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "home/island_plane.h"
#include "home/main_ui.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDashChance = 0.1f;        // from rest, when no ball runs
constexpr float kDashRollChance = 1.0f;    // a dash practically always rolls
constexpr float kFollowRollChance = 0.1f;  // a chase seldom does
constexpr float kFollowChance = 0.6f;      // per frame, for a ball running past
constexpr float kPassingDistance = 0.1f;   // in x
constexpr float kRollAt = 0.7f;            // of the way left
constexpr double kTraceDelay = 0.15;

// A rest of 3, 4 or 5 whole seconds.
float DrawRest() { return static_cast<float>(engine::Random::Range(3, 6)); }

}  // namespace

void GrassballAIController::OnCreate() { grassballs.push_back(this); }

// The list holds raw pointers that Update and AnyRunning follow without a check, so a ball has to
// leave it before it is gone.
void GrassballAIController::OnDestroy() { std::erase(grassballs, this); }

void GrassballAIController::Start() { StartRoutine(SetUp()); }

engine::Routine GrassballAIController::SetUp() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  co_await engine::Until([] { return MainUI::Instance() && MainUI::Instance()->ready; });
  startWalkingRunning = false;
  startCountDown = false;
  time = 0;
  walkRunTargetTransform.Reset();
  NextBehaviour();
  // One slot for each trace place, so a slot number is also an index into tracePlaces. Until this
  // has run, AddToTracePlace finds no slot and returns -1.
  tracingObjects.assign(tracePlaces.size(), {});
  ready = true;
}

void GrassballAIController::Update() {
  if (!ready) return;
  auto& self = GetTransform();

  // A ball running past draws this one after it.
  if (currentBehaviour != Behaviour::Run && currentBehaviour != Behaviour::Follow) {
    for (auto* other : grassballs) {
      if (other == this || other->currentBehaviour != Behaviour::Run) continue;
      const float dx = other->GetTransform().LocalPosition().x - self.LocalPosition().x;
      // The chance is drawn anew in each frame the runner is within reach. After three such frames
      // a ball has stayed behind with a probability of 0.4 * 0.4 * 0.4, about 6 percent.
      if (std::abs(dx) >= kPassingDistance || engine::Random::Value() >= kFollowChance) continue;
      traceTarget = other;
      startCountDown = false;
      time = 0;
      // Set at once rather than in TraceTarget, so that the frames within the delay do not
      // schedule the call again.
      currentBehaviour = Behaviour::Follow;
      Invoke("TraceTarget", kTraceDelay, [this] { TraceTarget(); });
      return;
    }
  }

  if (startWalkingRunning) {
    if (auto* targetObject = walkRunTargetTransform.Get()) {
      auto* target = &targetObject->transform;
      const glm::vec3 point = island_plane::TargetPoint(*target, following) + positionXYOffset;
      const float x = self.LocalPosition().x;
      if (x > point.x)
        LookLeft();
      else if (x < point.x)
        LookRight();
      const glm::vec3 aim(point.x, island_plane::ClampToBand(point.y), point.z);
      const float speed = currentBehaviour == Behaviour::Walk ? walkSpeed : runSpeed;
      island_plane::StepFigure(self, glm::vec2(aim), engine::Time::DeltaTime() * speed);

      // Both distances are measured to the present aim, which moves during a chase. On a dash of
      // 10 units the roll starts when less than 7 are left. The flag is cleared so that it plays
      // once, with the run clip queued behind it.
      if (rollingWillHappen &&
          glm::distance(aim, self.LocalPosition()) < kRollAt * glm::distance(startingPosition, aim)) {
        rollingWillHappen = false;
        if (auto* state = skeletonAnimation ? skeletonAnimation->State() : nullptr) {
          state->SetAnimation(0, "roll", false);
          state->AddAnimation(0, "run", true);
        }
      }

      if (island_plane::Arrived(self, glm::vec2(aim))) {
        if (following) {
          if (point.x < self.LocalPosition().x)
            LookLeft();
          else
            LookRight();
          // A chaser stays on its spot until the ball it chases has stopped.
          auto* chased = traceTarget.Get();
          if (!chased || chased->currentBehaviour == Behaviour::Idle) {
            following = false;
            // Changing to Idle stops the clock and sets it to zero, so startCountDown has to be
            // set afterwards. A chase draws no rest of its own; the duration drawn for the last
            // stroll or dash applies.
            ChangeBehaviour(onEndWalkingRunningBehaviour);
            startWalkingRunning = false;
            startCountDown = true;
          }
        } else {
          // The chasers are not told that their places are free again. Each stops by itself once
          // it has arrived and sees this ball idle.
          ReleaseAllTracing();
          ChangeBehaviour(onEndWalkingRunningBehaviour);
          startWalkingRunning = false;
          startCountDown = true;
        }
      }
    } else {
      // The target went with its owner; the ball finds something else to do.
      following = false;
      NextBehaviour();
    }
  }

  if (startCountDown) {
    if (time > duration) NextBehaviour();
    time += engine::Time::DeltaTime();
  }
}

int GrassballAIController::AddToTracePlace(engine::Object& gb) {
  for (size_t i = 0; i < tracingObjects.size(); ++i) {
    if (tracingObjects[i]) continue;
    tracingObjects[i] = &gb;
    return static_cast<int>(i);
  }
  return -1;
}

void GrassballAIController::ReleaseAllTracing() {
  for (auto& slot : tracingObjects) slot.Reset();
}

void GrassballAIController::NextBehaviour() {
  startCountDown = false;
  duration = 0;
  time = 0;
  const float r = engine::Random::Value();
  // A draw of 0.07 means a dash for an idle ball while no other runs, and a stroll otherwise.
  // After a failed chase or a lost target the state is not Idle, so the ball always strolls.
  const float pRun = currentBehaviour == Behaviour::Idle && !AnyRunning() ? kDashChance : 0;
  if (r < pRun)
    Dash(kDashRollChance);
  else
    Wander();
}

void GrassballAIController::NextBehaviour(Behaviour force) {
  // Walk and Follow are ignored with nothing changed. Idle means a stroll that ends in a rest, and
  // a forced run starts even if another ball is running.
  if (force != Behaviour::Run && force != Behaviour::Idle) return;
  startCountDown = false;
  duration = 0;
  time = 0;
  if (force == Behaviour::Run)
    Dash(kFollowRollChance);
  else
    Wander();
}

void GrassballAIController::Dash(float rollChance) {
  rollingWillHappen = engine::Random::Value() < rollChance;
  duration = DrawRest();
  // The run spot farthest from the ball; the first of equal ones.
  engine::Object* farthest = nullptr;
  // Below any real distance, so a spot right under the ball still counts when there is no other.
  float best = -1;
  const glm::vec3 at = GetTransform().LocalPosition();
  for (auto& spot : runPositions) {
    if (!spot) continue;
    const float distance = glm::distance(spot->transform.LocalPosition(), at);
    if (distance > best) {
      best = distance;
      farthest = spot.Get();
    }
  }
  if (farthest) RunTowards(farthest->transform, Behaviour::Idle);
}

void GrassballAIController::Wander() {
  duration = DrawRest();
  if (idlePositions.empty()) return;
  // The upper bound is excluded, as in DrawRest: four spots give 0 to 3. The spot the ball stands
  // on may be drawn again.
  auto& spot =
      idlePositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(idlePositions.size())))];
  if (spot) WalkTowards(spot->transform, Behaviour::Idle);
}

void GrassballAIController::WalkTowards(engine::Transform& targetTransform, Behaviour onFinishBehaviour) {
  ChangeBehaviour(Behaviour::Walk);
  Play("walk", true);
  walkRunTargetTransform = &targetTransform.GetObject();
  onEndWalkingRunningBehaviour = onFinishBehaviour;
  startWalkingRunning = true;
  following = false;
  // A roll belongs to a dash or a chase, never to a stroll.
  rollingWillHappen = false;
  startingPosition = GetTransform().LocalPosition();
}

void GrassballAIController::RunTowards(engine::Transform& targetTransform, Behaviour onFinishBehaviour) {
  ChangeBehaviour(Behaviour::Run);
  Play("run", true);
  walkRunTargetTransform = &targetTransform.GetObject();
  onEndWalkingRunningBehaviour = onFinishBehaviour;
  startWalkingRunning = true;
  following = false;
  startingPosition = GetTransform().LocalPosition();
}

void GrassballAIController::FollowTransform(engine::Transform& follow, Behaviour onFinishBehaviour) {
  ChangeBehaviour(Behaviour::Follow);
  Play("run", true);
  walkRunTargetTransform = &follow.GetObject();
  startWalkingRunning = true;
  following = true;
  rollingWillHappen = engine::Random::Value() < kFollowRollChance;
  onEndWalkingRunningBehaviour = onFinishBehaviour;
  startingPosition = GetTransform().LocalPosition();
}

// Clears startWalkingRunning, so the functions that start a movement call this first and set the
// flag afterwards. Only Idle brings its own clip; the others are played by the caller.
void GrassballAIController::ChangeBehaviour(Behaviour target) {
  currentBehaviour = target;
  startWalkingRunning = false;
  if (target == Behaviour::Idle) {
    Play("idle", true);
    startCountDown = false;
    time = 0;
  }
}

void GrassballAIController::TraceTarget() {
  auto* chased = traceTarget.Get();
  traceIndex = chased ? chased->AddToTracePlace(GetObject()) : -1;
  // The runner may have vanished during the delay or have no place left. Both give -1, and the
  // test for that comes first, so a null runner is not followed here.
  if (traceIndex < 0 || !chased->tracePlaces[static_cast<size_t>(traceIndex)]) {
    NextBehaviour();
    return;
  }
  FollowTransform(chased->tracePlaces[static_cast<size_t>(traceIndex)]->transform, Behaviour::Idle);
}

bool GrassballAIController::AnyRunning() {
  return std::any_of(grassballs.begin(), grassballs.end(), [](const GrassballAIController* ball) {
    return ball->currentBehaviour == Behaviour::Run;
  });
}

void GrassballAIController::LookLeft() {
  island_plane::Face(GetTransform(), true);
  lookingLeft = true;
}

void GrassballAIController::LookRight() {
  island_plane::Face(GetTransform(), false);
  lookingLeft = false;
}

void GrassballAIController::Play(const char* clip, bool loop) {
  // Without a skeleton no clip plays, but the ball still moves, since Update does not depend on
  // the animation.
  if (auto* state = skeletonAnimation ? skeletonAnimation->State() : nullptr)
    state->SetAnimation(0, clip, loop);
}
