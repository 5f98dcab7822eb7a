/*
 * Runs a friend's stay on the island. Setup enters it in currentControllers, asks FriendPosition
 * for a spot and starts the idle loop; from then on Update drives two timers, for the second idle
 * and for the smile. The clips share track 0, and the reactions check what plays there before they
 * replace it. Disappear and OnDestroy both go through Leave, which undoes the registration and
 * frees the spot.
 */
#include "home/friend_controller.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "home/friend_window.h"
#include "home/main_ui.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

#include <algorithm>

namespace {

constexpr float kIdle2From = 5, kIdle2To = 15;  // seconds between second idles
constexpr float kSmileEvery = 30;               // at full friendship, without a cheer of its own

// The companions walk beside Veyla's journeys and keep their own way of standing.
bool IsCompanion(std::string_view id) { return id == "F10" || id == "F11" || id == "F12"; }

void PlayVoice(const std::vector<std::shared_ptr<engine::AudioClip>>& voices) {
  auto* manager = GlobalManager::Instance();
  // An empty list is turned away before the draw, as it has no index to offer.
  if (!manager || !manager->sePlayer || voices.empty()) return;
  const auto& clip = voices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(voices.size())))];
  if (clip) manager->sePlayer->PlayOneShot(clip);
}

}  // namespace

// ---- life ----------------------------------------------------------------------------------------

void FriendController::OnCreate() {
  timeForIdle2 = 0;
  timeForSmile = 0;
  // The wait is drawn per figure, so friends that arrive together do not fall into step.
  nextTargetTimeIdle2 = engine::Random::Range(kIdle2From, kIdle2To);
}

void FriendController::Start() {
  if (auto* collider = GetObject().Get<engine::Collider2D>())
    collider->tapped.Add(*this, [this](const engine::PointerInfo& pointer) { OnTapped(pointer); });
}

void FriendController::OnDestroy() { Leave(); }

void FriendController::Leave() {
  // Disappear runs this and the destroy hook runs it again; the second pass finds nothing left to
  // remove.
  std::erase(currentControllers, this);
  if (auto* places = FriendPosition::Instance()) places->RemoveGameObjectFromPosition(GetTransform());
}

void FriendController::Setup(Aerivale::FriendData::Ref data) {
  // A repeated Setup keeps the friend's single entry, and with it its place in the order of
  // arrival.
  if (std::find(currentControllers.begin(), currentControllers.end(), this) == currentControllers.end())
    currentControllers.push_back(this);
  assignedFriend = std::move(data);
  // If no spot of the kind is free, the figure stays under its present parent, still registered
  // and shown.
  if (auto* places = FriendPosition::Instance()) places->PutGameObjectPosition(GetTransform(), position);
  GetObject().SetActive(false);
  Appear();
}

void FriendController::Appear() {
  GetObject().SetActive(true);
  if (!HasClip("idle")) return;
  if (auto* state = spineAnim ? spineAnim->State() : nullptr) {
    state->ClearTrack(0);
    state->SetAnimation(0, "idle", true);
  }
}

void FriendController::Disappear() {
  GetObject().SetActive(false);
  Leave();
  // Nothing finds a friend that has left, and the next visit brings a figure of its own.
  engine::Destroy(&GetObject());
}

FriendController* FriendController::FindControllerByID(std::string_view id) {
  // The result is a bare pointer into the list, so callers should look it up anew instead of
  // keeping it past the friend's stay.
  for (auto* controller : currentControllers)
    if (controller->friendID == id) return controller;
  return nullptr;
}

// ---- each frame ----------------------------------------------------------------------------------

void FriendController::Update() {
  const float dt = engine::Time::DeltaTime();
  timeForIdle2 += dt;
  timeForSmile += dt;
  if (timeForIdle2 > nextTargetTimeIdle2) {
    // Timer and target are renewed even if Idle2 then declines because "happy" is playing; the
    // next try comes after a whole new wait.
    timeForIdle2 = 0;
    nextTargetTimeIdle2 = engine::Random::Range(kIdle2From, kIdle2To);
    Idle2();
  }
  auto save = Aerivale::GameSave::currentSave;
  // The timer also runs while the friendship is below 1. After 200 s at 0.9, the first frame at
  // 1.0 brings a smile at once, and the later ones follow about 30 s apart.
  if (timeForSmile > kSmileEvery && save && save->FindFriendship(friendID) >= 1.0f && happyVoices.empty()) {
    timeForSmile = 0;
    Smile(true);
  }
}

// ---- clips and voices ----------------------------------------------------------------------------

bool FriendController::HasClip(const char* clip) const {
  return spineAnim && spineAnim->skeleton.HasAnimation(clip);
}

std::string FriendController::CurrentClip() {
  auto* state = spineAnim ? spineAnim->State() : nullptr;
  // An empty name equals none of the clip names compared with it, so a figure without a skeleton
  // passes those checks.
  return state ? state->CurrentName(0) : std::string();
}

// The caller must have checked that the skeleton has `clip`; only the fallbacks are tested here.
// With {"idle", "loop"} and a skeleton that has just "loop", "loop" is queued. With neither,
// nothing follows the clip.
void FriendController::PlayOnce(const char* clip, std::initializer_list<const char*> fallbacks) {
  auto* state = spineAnim ? spineAnim->State() : nullptr;
  if (!state) return;
  state->ClearTrack(0);
  state->SetAnimation(0, clip, false);
  for (const char* next : fallbacks) {
    if (HasClip(next)) {
      state->AddAnimation(0, next, true);
      return;
    }
  }
}

void FriendController::Hearts() {
  if (heartEmitter) heartEmitter->Play();
}

void FriendController::Idle2() {
  // "happy" is not interrupted, but a running "smile" may be.
  if (CurrentClip() == "happy" || !HasClip("idle2")) return;
  PlayOnce("idle2", {"idle"});
}

void FriendController::Smile(bool withHeart) {
  // A smile under way swallows the whole call, hearts included. Without a "smile" clip the hearts
  // still play.
  if (CurrentClip() == "smile") return;
  if (HasClip("smile")) PlayOnce("smile", {"idle", "loop"});
  if (withHeart) Hearts();
}

void FriendController::Happy(bool withHeart, bool withSound) {
  // Also keeps the voice from overlapping itself while the clip runs; a skeleton without "happy"
  // gets voice and hearts at every call.
  if (CurrentClip() == "happy") return;
  if (HasClip("happy")) PlayOnce("happy", {"idle", "loop"});
  if (withSound) PlayRandomHappy();
  if (withHeart) Hearts();
}

void FriendController::PlayRandomHappy() { PlayVoice(happyVoices); }

void FriendController::PlayRandomTouch() {
  if (touchVoices.empty()) {
    // Friends without a touch voice answer with the common click sound.
    if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickGuardian");
    return;
  }
  PlayVoice(touchVoices);
}

void FriendController::LookVeyla() {
  if (IsCompanion(friendID)) return;
  auto* veyla = VEYLAAIController::Instance();
  if (!veyla) return;
  const bool veylaOnTheRight = veyla->GetTransform().Position().x >= GetTransform().Position().x;
  glm::vec3 scale = GetTransform().LocalScale();
  // Set outright instead of negated, so repeated calls do not flip the figure back. A friend at x
  // 2 with Veyla at x -1 gets -1; equal positions count as right.
  scale.x = veylaOnTheRight ? 1.0f : -1.0f;
  GetTransform().SetLocalScale(scale);
}

// ---- taps ----------------------------------------------------------------------------------------

void FriendController::OnTapped(const engine::PointerInfo&) {
  if (!UIWindow::allWindowInstances.empty() || WindowGates::DialoguePlaying()) return;
  // A touch that dragged or pinched the camera is no tap.
  if (auto* zoom = ZoomControl::Instance(); zoom && (zoom->everMoved || zoom->everDoubleFinger)) return;
  OpenFriendWindow();
}

void FriendController::SimulateButton() { OpenFriendWindow(); }

void FriendController::OpenFriendWindow() {
  auto* hub = MainUI::Instance();
  auto* window = hub ? hub->friendWindow.Get() : nullptr;
  // assignedFriend comes from Setup, so a figure not yet set up opens nothing.
  if (!window || !assignedFriend) return;
  // Filled before it opens, so the window does not come up with the friend shown last.
  window->SetWithFriendData(assignedFriend, friendID);
  window->OpenWindow();
}
