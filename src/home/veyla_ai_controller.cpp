/*
 * Runs Veyla's day on the island as a small state machine: an activity is drawn, she walks to its
 * spot, and a countdown that starts on arrival leads to the next draw. Update advances either the
 * walk or the countdown, chosen by startWalkingRunning and startCountDown, while currentBehaviour
 * names the state and ChangeBehaviour switches skeleton, visibility, taps and bubble to match it.
 * Scripted poses go through Hold, which parks her in Missing, where Update neither moves her nor
 * chooses for her; MissingOrExist can put her back into the cycle. A tap makes her say a line,
 * notes it in the save and holds her until the dialogue ends. The cycle first starts from SetUp,
 * once the grass balls are ready.
 */
#include "home/veyla_ai_controller.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "home/grassball_ai_controller.h"
#include "home/island_plane.h"
#include "home/visitor_figure.h"
#include "home/zoom_control.h"
#include "story/dialog_control.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

#include <algorithm>
#include <cmath>

namespace {

using Behaviour = VEYLAAIController::VEYLABehaviour;

constexpr float kVisitChance = 0.3f;      // with a visitor listed
constexpr float kDuckChance = 0.4f;       // with a ripe dandelion
constexpr float kFollowChance = 0.2f;     // per frame, for a ball running past
constexpr float kPassingDistance = 0.1f;  // in x
constexpr float kFriendGap = 1.5f;        // she stops this far before a friend
constexpr float kSpecialIdleAfter = 60;   // seconds between special idles, at least
constexpr double kSpecialIdleDelay = 2;
constexpr double kTraceDelay = 0.15;
constexpr double kSomersaultLeap = 0.133;  // the flip leaves the ground here
constexpr float kPortalZoomSeconds = 1;

// May be null. The helpers below then answer false, so without a save she counts as being at home,
// with no visitor, no ripe dandelion and no line read.
Aerivale::GameSave* Save() { return Aerivale::GameSave::currentSave.get(); }

bool Travelling() {
  auto* save = Save();
  return save && save->currentTravel;
}

bool AnyVisitorListed() {
  auto* save = Save();
  return save && !save->currentVisitingFriends.empty();
}

bool AnyDandelionRipe() {
  auto* save = Save();
  if (!save) return false;
  return std::any_of(save->currentDandelions.begin(), save->currentDandelions.end(),
                     [](const Aerivale::Dandelion& slot) { return slot.Harvestable(); });
}

bool Read(const std::string& id) {
  auto* save = Save();
  return save && std::find(save->readRandomDialog.begin(), save->readRandomDialog.end(), id) !=
                     save->readRandomDialog.end();
}

}  // namespace

// ---- life ----------------------------------------------------------------------------------------

void VEYLAAIController::OnCreate() {
  // The first instance wins: a later one destroys its own object and never takes over the handle.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void VEYLAAIController::OnDestroy() {
  // A duplicate being destroyed must not clear the handle of the instance that stays.
  if (instance_.Get() == this) instance_.Reset();
}

void VEYLAAIController::Start() {
  // Out of play until the start-up routine has placed her.
  skelAnim = normalSkel;
  if (meshRenderer) meshRenderer->SetEnabled(false);
  if (duckingVEYLA) duckingVEYLA->SetActive(false);
  if (randomDialogBubble) randomDialogBubble->SetActive(false);
  // The collider stays off until ChangeBehaviour or Hold turns it on, so she cannot be tapped
  // before she is placed.
  TakeTaps(false);
  if (auto* collider = GetObject().Get<engine::Collider2D>())
    collider->tapped.Add(*this, [this](const engine::PointerInfo& pointer) { OnTapped(pointer); });
  StartRoutine(SetUp());
}

engine::Routine VEYLAAIController::SetUp() {
  // With no grass balls in the list the condition holds at once, so an island without them does
  // not block her start.
  co_await engine::Until([] {
    return std::all_of(GrassballAIController::grassballs.begin(), GrassballAIController::grassballs.end(),
                       [](const GrassballAIController* ball) { return ball->ready; });
  });
  startWalkingRunning = false;
  startCountDown = false;
  walkRunTargetTransform.Reset();
  toFriend = false;
  toFriendControl.Reset();
  // Her first activity is a crouch, whether or not a dandelion is ripe, unless a journey is under
  // way.
  MissingOrExist(true);
  SetRandomDialogs();
  ready = true;
}

// ---- each frame ----------------------------------------------------------------------------------

void VEYLAAIController::Update() {
  // Counted before the early return, so time spent hidden or held also brings the next special
  // idle closer.
  idleSpecialTimer += engine::Time::DeltaTime();
  if (currentBehaviour == Behaviour::Missing) return;

  // A grass ball running past while she stands idle may draw her after it.
  auto* state = skelAnim ? skelAnim->State() : nullptr;
  // The clip is asked, not the state: during a jump or somersault the state is still Idle, but she
  // must finish the clip before a ball can draw her.
  const bool idling = state && state->CurrentName(0) == "idle";
  if (currentBehaviour != Behaviour::Run && currentBehaviour != Behaviour::Follow && idling) {
    const float x = GetTransform().LocalPosition().x;
    for (auto* ball : GrassballAIController::grassballs) {
      if (ball->currentBehaviour != GrassballAIController::Behaviour::Run) continue;
      if (std::abs(ball->GetTransform().LocalPosition().x - x) >= kPassingDistance) continue;
      // Rolled anew in each frame the ball is within reach. A ball that stays near for three
      // frames draws her with a chance of 1 - 0.8 * 0.8 * 0.8, about 49 percent, so the frame rate
      // affects the outcome.
      if (engine::Random::Value() >= kFollowChance) continue;
      traceTarget = ball;
      // Stops the countdown so that no new activity is picked during the short delay before
      // TraceTarget runs. The duration is left alone: after the chase she stands for the length
      // drawn for the interrupted activity.
      startCountDown = false;
      time = 0;
      // Set directly, without ChangeBehaviour, so the idle clip plays on until the chase begins.
      // Being in Follow also keeps the next frames from rolling again.
      currentBehaviour = Behaviour::Follow;
      Invoke("TraceTarget", kTraceDelay, [this] { TraceTarget(); });
      break;
    }
  }

  if (startWalkingRunning) {
    StepMove();
  } else if (startCountDown) {
    time += engine::Time::DeltaTime();
    if (time > duration) NextBehaviour();
  }
}

void VEYLAAIController::StepMove() {
  auto* targetObject = walkRunTargetTransform.Get();
  if (!targetObject) {
    // The friend or ball she was heading for has gone; she finds something else to do.
    startWalkingRunning = false;
    NextBehaviour();
    return;
  }
  auto& self = GetTransform();
  // Computed again each frame, because a ball's trace place can move while she runs after it.
  glm::vec3 point = island_plane::TargetPoint(targetObject->transform, following);
  if (toFriend) point += glm::vec3(offset, 0);
  // Clamped before both the step and the arrival test; a target outside the band would otherwise
  // never be reached.
  point.y = island_plane::ClampToBand(point.y);
  if (point.x < self.LocalPosition().x)
    LookLeft();
  else
    LookRight();
  const bool running = currentBehaviour == Behaviour::Run || currentBehaviour == Behaviour::Follow;
  island_plane::StepFigure(self, glm::vec2(point),
                           engine::Time::DeltaTime() * (running ? runSpeed : walkSpeed));
  if (island_plane::Arrived(self, glm::vec2(point))) Arrive();
}

void VEYLAAIController::Arrive() {
  // Must come before the countdown is switched on below, because entering Idle, Bow or Duck
  // switches it off and sets the time to zero.
  ChangeBehaviour(onEndWalkingRunningBehaviour);
  if (onArrivedCallback) {
    // Moved out and cleared before the call, so the callback runs once and may set a new one for a
    // later arrival.
    auto callback = std::move(onArrivedCallback);
    onArrivedCallback = nullptr;
    callback();
  }
  if (toFriend) {
    if (auto* friendFigure = toFriendControl.Get()) {
      // She may have backed away from a friend who stood too close and so arrive facing the wrong
      // way; this turns her round.
      Look(friendFigure->GetTransform());
      friendFigure->LookVeyla();
      auto* save = Save();
      if (save && save->FindFriendship(friendFigure->FriendID()) >= 1.0f)
        friendFigure->Happy(true, false);
      else
        friendFigure->Smile(false);
    }
  }
  startWalkingRunning = false;
  // The activity's time counts from here, not from the start of the walk. If the callback has put
  // her in a held pose, Update returns before it reads this flag.
  startCountDown = true;
}

// ---- choosing ------------------------------------------------------------------------------------

float VEYLAAIController::DrawDuration() { return engine::Random::Range(kMinActivity, kMaxActivity); }

// Duration is zeroed here as well, so callers draw it after this call.
void VEYLAAIController::ResetChoice() {
  following = false;
  startCountDown = false;
  duration = 0;
  time = 0;
}

// Null for an empty list or when the drawn spot's object is gone; the callers then start no walk.
// The upper bound of the integer draw is exclusive, so the index stays within the list.
engine::Transform* VEYLAAIController::RandomSpot(
    const std::vector<engine::Weak<engine::Object>>& spots) const {
  if (spots.empty()) return nullptr;
  auto* spot = spots[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spots.size())))].Get();
  return spot ? &spot->transform : nullptr;
}

// A present friend at random, walked to; false when none is there.
bool VEYLAAIController::PickFriend() {
  // The save's visitor list can name friends while no figure stands on the island, so presence is
  // checked on the figures themselves.
  const auto present = VisitorFigure::CurrentControllers();
  if (present.empty()) return false;
  toFriendControl = present[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(present.size())))];
  auto* friendFigure = toFriendControl.Get();
  if (!friendFigure) return false;
  WalkTowards(friendFigure->GetTransform(), Behaviour::Bow, true);
  return true;
}

void VEYLAAIController::NextBehaviour() {
  // One draw decides the activity; a greeting with nobody there to greet draws again.
  for (;;) {
    ResetChoice();
    const float r = engine::Random::Value();
    // Both chances are compared with the same draw. With a visitor and a ripe dandelion, r = 0.2
    // greets, r = 0.35 crouches and r = 0.7 idles: 30, 10 and 60 percent. Without a visitor the
    // crouch gets its full 40 percent.
    const float pVisit = AnyVisitorListed() ? kVisitChance : 0;
    const float pDuck = AnyDandelionRipe() ? kDuckChance : 0;
    duration = DrawDuration();
    if (r < pVisit) {
      if (PickFriend()) return;
      // Visitors are listed but none is present. The loop ends as soon as a draw reaches 0.3 or
      // more, which leads to a crouch or an idle spot.
      continue;
    }
    const bool duck = r < pDuck;
    if (auto* spot = RandomSpot(duck ? duckingPositions : idlePositions))
      WalkTowards(*spot, duck ? Behaviour::Duck : Behaviour::Idle, false);
    return;
  }
}

void VEYLAAIController::NextBehaviour(VEYLABehaviour force) {
  ResetChoice();
  switch (force) {
    case Behaviour::Duck:
    case Behaviour::Idle:
      duration = DrawDuration();
      if (auto* spot = RandomSpot(force == Behaviour::Duck ? duckingPositions : idlePositions))
        WalkTowards(*spot, force, false);
      break;
    case Behaviour::Bow:
      duration = DrawDuration();
      // With nobody to greet she falls back to a random activity, which resets and draws the
      // duration again.
      if (!PickFriend()) NextBehaviour();
      break;
    default: break;
  }
}

void VEYLAAIController::MissingOrExist(bool forceDuck) {
  // A journey takes precedence over a forced crouch.
  if (Travelling()) {
    ChangeBehaviour(Behaviour::Missing);
    // ChangeBehaviour leaves the movement flags alone for Missing, so they are cleared here; a
    // stale walk would otherwise resume when she leaves that state.
    startWalkingRunning = false;
    startCountDown = false;
    time = 0;
    return;
  }
  if (forceDuck)
    NextBehaviour(Behaviour::Duck);
  else
    NextBehaviour();
}

VEYLAAIController::VEYLABehaviour VEYLAAIController::RandomBehaviour() {
  return static_cast<Behaviour>(
      engine::Random::Range(static_cast<int>(Behaviour::Idle), static_cast<int>(Behaviour::Duck) + 1));
}

void VEYLAAIController::ChangeBehaviour(VEYLABehaviour target) {
  // Set first, because SetRandomDialogs below reads it to decide on the bubble.
  currentBehaviour = target;
  TakeTaps(target != Behaviour::Missing);
  if (meshRenderer) meshRenderer->SetEnabled(target != Behaviour::Duck && target != Behaviour::Missing);
  SetRandomDialogs();
  // Chosen before the switch, since Play acts on skelAnim: the crouch clip has to go to the
  // ducking skeleton and the others to the normal one.
  skelAnim = target == Behaviour::Duck ? duckingSkel : normalSkel;
  if (duckingVEYLA) duckingVEYLA->SetActive(target == Behaviour::Duck);
  switch (target) {
    case Behaviour::Bow:
      Play(engine::Random::Value() < 0.5f ? "Salute" : "bow", false);
      startCountDown = false;
      time = 0;
      break;
    case Behaviour::Idle:
      Play("idle", true);
      // Checked only on entering Idle. The timer restarts when the clip is scheduled, even if
      // SpecialIdle later finds her busy and plays nothing.
      if (idleSpecialTimer > kSpecialIdleAfter) {
        idleSpecialTimer = 0;
        Invoke("SpecialIdle", kSpecialIdleDelay, [this] { SpecialIdle(); });
      }
      following = false;
      startCountDown = false;
      time = 0;
      break;
    case Behaviour::Duck:
      Play("animation", true);
      startCountDown = false;
      time = 0;
      break;
    default: break;  // the mover sets "walk" or "run"
  }
}

// ---- moving --------------------------------------------------------------------------------------

void VEYLAAIController::WalkTowards(engine::Transform& targetTransform, VEYLABehaviour onFinishBehaviour,
                                    bool isFriend) {
  // Comes before Play, which needs the normal skeleton selected in case she was crouching.
  ChangeBehaviour(Behaviour::Walk);
  Play("walk", true);
  walkRunTargetTransform = &targetTransform.GetObject();
  startWalkingRunning = true;
  onEndWalkingRunningBehaviour = onFinishBehaviour;
  toFriend = isFriend;
  // A fixed target is never chased as a follower spot.
  following = false;
  offset = {0, 0};
  if (isFriend) {
    const float towards = targetTransform.LocalPosition().x - GetTransform().LocalPosition().x;
    // Keeps her on the side she comes from. From x = 0 towards a friend at x = 4 she stops at 2.5;
    // towards one at x = -4, at -2.5. If the friend stands at x = 1 the goal is -0.5, so she steps
    // back to make room.
    offset = {towards > 0 ? -kFriendGap : kFriendGap, 0};
  }
}

void VEYLAAIController::RunTowards(engine::Transform& targetTransform, VEYLABehaviour onFinishBehaviour,
                                   bool isFriend) {
  // WalkTowards sets the target, the offset and the end state; the state and clip it chose are
  // then replaced, so the order matters.
  WalkTowards(targetTransform, onFinishBehaviour, isFriend);
  ChangeBehaviour(Behaviour::Run);
  Play("run", true);
}

void VEYLAAIController::FollowTransform(engine::Transform& follow, VEYLABehaviour onFinishBehaviour) {
  ChangeBehaviour(Behaviour::Follow);
  Play("run", true);
  walkRunTargetTransform = &follow.GetObject();
  startWalkingRunning = true;
  following = true;
  // A greeting cut short earlier must not leave its offset or its reaction to this run.
  toFriend = false;
  onEndWalkingRunningBehaviour = onFinishBehaviour;
}

void VEYLAAIController::TraceTarget() {
  auto* ball = traceTarget.Get();
  // The ball may have gone during the delay, and a negative index means she got no place behind
  // it. Either way she picks another activity instead of staying in Follow without a target.
  traceIndex = ball ? ball->AddToTracePlace(GetObject()) : -1;
  if (traceIndex < 0 || !ball->tracePlaces[static_cast<size_t>(traceIndex)]) {
    NextBehaviour();
    return;
  }
  FollowTransform(ball->tracePlaces[static_cast<size_t>(traceIndex)]->transform, Behaviour::Idle);
}

void VEYLAAIController::SpecialIdle() {
  auto* state = skelAnim ? skelAnim->State() : nullptr;
  // Two seconds have passed since this was scheduled, and she may have walked off or begun another
  // clip.
  if (!state || state->CurrentName(0) != "idle") return;
  static constexpr const char* kClips[] = {"Jump", "RaiseHandAndShout", "Somersault"};
  const int pick = engine::Random::Range(0, 3);
  state->SetAnimation(0, kClips[pick], false);
  // Queued behind the one-shot clip, so she goes back to breathing and Update sees her as idling
  // again.
  state->AddAnimation(0, "idle", true);
  // The somersault is the one clip that also moves her; its handle is kept so that Hold can stop
  // the movement midway.
  if (pick == 2) somersault_ = StartRoutine(SomersaultMove());
}

engine::Routine VEYLAAIController::SomersaultMove() {
  co_await engine::Seconds(kSomersaultLeap);
  auto& self = GetTransform();
  const glm::vec3 start = self.LocalPosition();
  // Her own walking speed's worth of ground, in the way she faces.
  const glm::vec2 target(start.x + walkSpeed * self.LocalScale().x, start.y);
  // Ends on exact equality, so StepTowards has to land on the target and not step past it.
  while (glm::vec2(self.LocalPosition()) != target) {
    const glm::vec2 at = island_plane::StepTowards(glm::vec2(self.LocalPosition()), target,
                                                   walkSpeed * engine::Time::DeltaTime());
    self.SetLocalPosition(glm::vec3(at, self.LocalPosition().z));
    co_await engine::NextFrame();
  }
}

// ---- scripted ------------------------------------------------------------------------------------

void VEYLAAIController::WalkToPortal(engine::Action onArrived) {
  engine::Object* nearest = nullptr;
  float best = 0;
  const glm::vec3 at = GetTransform().LocalPosition();
  for (auto& spot : portalPositions) {
    if (!spot) continue;
    const float distance = glm::distance(spot->transform.LocalPosition(), at);
    if (!nearest || distance < best) {
      nearest = spot.Get();
      best = distance;
    }
  }
  // Without a spot in front of the portal she leaves from where she stands.
  if (!nearest) {
    // Called at once, before this method returns, and without moving the camera.
    if (onArrived) onArrived();
    return;
  }
  // The camera closes in and follows her run.
  if (auto* zoom = ZoomControl::Instance()) {
    if (auto* manager = GlobalManager::Instance())
      manager->LerpCameraSize(zoom->minCameraSize, kPortalZoomSeconds, nullptr);
    zoom->Focus(GetTransform());
  }
  RunTowards(nearest->transform, Behaviour::Idle, false);
  // The camera is released after onArrived has run, so it is still on her while the caller starts
  // the next scene.
  onArrivedCallback = [onArrived = std::move(onArrived)] {
    if (onArrived) onArrived();
    if (auto* zoom = ZoomControl::Instance()) zoom->Unfocus();
  };
}

// Every scripted pose first takes her out of her own cycle, standing and visible.
void VEYLAAIController::Hold() {
  // The routine writes her position by itself, outside Update, so changing the state alone would
  // not stop it.
  if (somersault_) {
    somersault_->Stop();
    somersault_.reset();
  }
  // A follow or a special idle that was about to start would pull her out of the pose.
  CancelInvoke("TraceTarget");
  CancelInvoke("SpecialIdle");
  // Set directly, because ChangeBehaviour would hide her and take away her taps. In this state
  // Update leaves her alone and OnTapped ignores a tap, although the collider stays on.
  currentBehaviour = Behaviour::Missing;
  TakeTaps(true);
  skelAnim = normalSkel;
  if (duckingVEYLA) duckingVEYLA->SetActive(false);
  if (meshRenderer) meshRenderer->SetEnabled(true);
  startWalkingRunning = false;
  startCountDown = false;
  time = 0;
}

void VEYLAAIController::StopMovement() {
  Hold();
  Play("idle", true);
}

void VEYLAAIController::LookUpAndFreeze() {
  Hold();
  Play("LookUp", false);
  // Queued after the one-shot clip, so the raised head passes into the loop without a timer.
  if (auto* state = skelAnim ? skelAnim->State() : nullptr) state->AddAnimation(0, "LookLoop", true);
}

void VEYLAAIController::Channel() {
  Hold();
  Play("TravelStart", true);
}

void VEYLAAIController::Back() {
  Hold();
  Play("TravelEnd", false);
}

void VEYLAAIController::Look(const engine::Transform& target) {
  // With equal x she turns right.
  if (target.LocalPosition().x < GetTransform().LocalPosition().x)
    LookLeft();
  else
    LookRight();
}

void VEYLAAIController::LookLeft() {
  island_plane::Face(GetTransform(), true);
  lookingLeft = true;
}

void VEYLAAIController::LookRight() {
  island_plane::Face(GetTransform(), false);
  lookingLeft = false;
}

void VEYLAAIController::RequireTutorial() {
  auto* save = Save();
  // She is left as she is while the save answers true here; without a save the pose is applied.
  if (save && save->RequireTutorial("007")) return;
  LookRight();
  ChangeBehaviour(Behaviour::Idle);
  startCountDown = false;
}

// ---- talk lines ----------------------------------------------------------------------------------

void VEYLAAIController::SetRandomDialogs() {
  randomDialogs = Aerivale::RandomDialog::RetrieveRandomDialogList("Veyla");
  const bool unread = std::any_of(randomDialogs.begin(), randomDialogs.end(),
                                  [](const Aerivale::RandomDialog::Ref& line) { return !Read(line->id); });
  if (randomDialogBubble)
    randomDialogBubble->SetActive(unread && !Travelling() && currentBehaviour != Behaviour::Missing);
}

void VEYLAAIController::StartRandomDialogs() {
  SetRandomDialogs();
  auto* dialog = DialogControl::Instance();
  // Without the player nothing would end the line, and she would stand held for good.
  if (randomDialogs.empty() || !dialog) return;
  const std::string id = Aerivale::RandomDialog::NextLine(randomDialogs, randomDialogIndex, Read)->id;
  auto* save = Save();
  // Marked as read when the line starts, not when it ends, and entered once, so repeats in the
  // rotation do not lengthen the list.
  if (save && !Read(id)) save->readRandomDialog.push_back(id);
  dialog->StartDialog(id);
  StopMovement();
  // When the line is over she picks a new activity, or hides if a journey started meanwhile.
  engine::Weak<VEYLAAIController> self(this);
  dialog->onAllDialogFinished = [self] {
    if (self) self->MissingOrExist(false);
  };
  // Needed again after StopMovement: she now counts as Missing, so the bubble is hidden while she
  // talks, even if other lines are unread.
  SetRandomDialogs();
  if (auto* manager = GlobalManager::Instance(); manager && save)
    manager->AsyncSave(Aerivale::GameSave::currentSave);
}

void VEYLAAIController::OnTapped(const engine::PointerInfo&) {
  // Any open window keeps the tap from her, as do a running dialogue and blocked input.
  if (!UIWindow::allWindowInstances.empty()) return;
  if (WindowGates::DialoguePlaying() || WindowGates::InputBlocked()) return;
  // A touch that dragged or pinched the camera is no tap.
  if (auto* zoom = ZoomControl::Instance(); zoom && (zoom->everMoved || zoom->everDoubleFinger)) return;
  if (currentBehaviour == Behaviour::Missing) return;
  StartRandomDialogs();
}

// Away, hidden, her figure must not keep a tap from what is behind it: the portal she left from
// above all. Shown, held by a script, she keeps her taps: a lesson may point at her.
void VEYLAAIController::TakeTaps(bool taken) {
  if (auto* collider = GetObject().Get<engine::Collider2D>()) collider->SetEnabled(taken);
}

void VEYLAAIController::Play(const char* clip, bool loop) {
  // Replaces whatever is on track 0; without a live skeleton or animation state nothing is played.
  if (auto* state = skelAnim ? skelAnim->State() : nullptr) state->SetAnimation(0, clip, loop);
}
