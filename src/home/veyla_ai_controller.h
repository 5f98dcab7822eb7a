// Veyla on the home island. While she is at home she picks an activity every 37 to 42 seconds:
// greeting a visiting friend, crouching among ripe dandelions, or standing at one of the idle
// spots, now and then with a jump, a shout or a somersault. She chases a grass ball that runs
// past her, says a line when tapped and shows a speech bubble while a line she has not said is
// waiting. The journey, the tutorial and the story scenes drive her through a few scripted
// poses: the run to the portal, the channelling, the return, the freeze and the look up.
#pragma once

#include "data/records/random_dialog.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class Object;
class SkeletonRenderer;
class Transform;
struct PointerInfo;
}  // namespace engine
class GrassballAIController;
class VisitorFigure;

class VEYLAAIController final : public engine::Component {
 public:
  enum class VEYLABehaviour : int32_t {
    Missing = 0,  // away on a journey (hidden) or held by a script (shown)
    Idle = 1,
    Walk = 2,
    Run = 3,     // only on the way to the portal
    Follow = 4,  // after a grass ball
    Bow = 5,     // greeting a visiting friend
    Duck = 6,    // crouching at the dandelions, drawn by the ducking figure
  };

  static constexpr float kMinActivity = 37;  // seconds an activity lasts, from the arrival
  static constexpr float kMaxActivity = 42;

  static VEYLAAIController* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<engine::Object> randomDialogBubble;
  engine::Weak<engine::SkeletonRenderer> meshRenderer;  // draws the standing figure
  engine::Weak<engine::SkeletonRenderer> normalSkel;
  engine::Weak<engine::SkeletonRenderer> duckingSkel;
  engine::Weak<engine::Object> duckingVEYLA;
  std::vector<engine::Weak<engine::Object>> idlePositions;
  std::vector<engine::Weak<engine::Object>> duckingPositions;
  std::vector<engine::Weak<engine::Object>> portalPositions;
  float walkSpeed = 0.76f;  // island units per second
  float runSpeed = 2;

  // ---- state ----
  VEYLABehaviour currentBehaviour = VEYLABehaviour::Missing;
  bool ready = false;
  engine::Weak<engine::SkeletonRenderer> skelAnim;
  bool startWalkingRunning = false;
  engine::Weak<engine::Object> walkRunTargetTransform;  // the target's object
  VEYLABehaviour onEndWalkingRunningBehaviour = VEYLABehaviour::Idle;
  bool toFriend = false;
  engine::Weak<VisitorFigure> toFriendControl;
  glm::vec2 offset{0, 0};  // before a friend: 1.5 units on the near side
  bool following = false;
  engine::Weak<GrassballAIController> traceTarget;
  int traceIndex = -1;
  bool startCountDown = false;
  float time = 0;
  float duration = 0;
  bool lookingLeft = false;
  float idleSpecialTimer = 0;  // seconds since the last special idle, counted in every state
  std::vector<Aerivale::RandomDialog::Ref> randomDialogs;
  int randomDialogIndex = 0;
  engine::Action onArrivedCallback;

  // ---- her own cycle ----
  // Picks and starts a new activity at random.
  void NextBehaviour();
  // Starts the given activity: `Duck`, `Idle` or `Bow`; any other leaves her standing.
  void NextBehaviour(VEYLABehaviour force);
  // Hidden while a journey is under way; otherwise a new activity, a crouch when `forceDuck`.
  void MissingOrExist(bool forceDuck);
  // Enters a state with its animation.
  void ChangeBehaviour(VEYLABehaviour target);
  void WalkTowards(engine::Transform& targetTransform, VEYLABehaviour onFinishBehaviour, bool isFriend);
  void RunTowards(engine::Transform& targetTransform, VEYLABehaviour onFinishBehaviour, bool isFriend);
  void FollowTransform(engine::Transform& follow, VEYLABehaviour onFinishBehaviour);
  void TraceTarget();
  void SpecialIdle();
  static VEYLABehaviour RandomBehaviour();

  // ---- scripted ----
  // Runs to the nearest portal spot with the camera following, then calls `onArrived`.
  void WalkToPortal(engine::Action onArrived);
  void StopMovement();     // stands still, breathing
  void LookUpAndFreeze();  // raises her head and keeps looking up
  void Channel();          // channels the departure
  void Back();             // floats down out of the portal light
  void Look(const engine::Transform& target);
  void LookLeft();
  void LookRight();
  // Before the first journey's lesson: facing right, standing.
  void RequireTutorial();

  // ---- talk lines ----
  // Reloads her lines and shows the bubble while an unread one waits and she is at home.
  void SetRandomDialogs();
  // Says a line: the first unread one, or once all are read the next in rotation.
  void StartRandomDialogs();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  engine::Routine SomersaultMove();
  void OnTapped(const engine::PointerInfo& pointer);
  void Play(const char* clip, bool loop);
  void TakeTaps(bool taken);
  void Hold();
  void StepMove();
  void Arrive();
  void ResetChoice();
  bool PickFriend();
  engine::Transform* RandomSpot(const std::vector<engine::Weak<engine::Object>>& spots) const;
  static float DrawDuration();

  std::optional<engine::RoutineRef> somersault_;
  static inline engine::Weak<VEYLAAIController> instance_;
};
