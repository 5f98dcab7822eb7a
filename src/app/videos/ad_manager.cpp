/*
 * Turns a request for a reward into a rewarded video, and the end of that video into the reward. A
 * request first stores what its reward will need; ShowAD then plays the placement's video at once,
 * or loads it and polls frame by frame. The network's events come back by placement name, and a
 * completed video raises the onSuccess of the placement with that name, which leads to the reward
 * callbacks on the current save. showingName_ ties a failure report to the video being shown;
 * ShowAD does not set it on the China edition's path.
 */
#include "app/videos/ad_manager.h"

#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/scene_links.h"
#include "app/videos/google_ad.h"
#include "app/videos/running_puzzle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/sole_instance.h"
#include "engine/scene/world.h"
#include "platform/device/rewarded_videos.h"
#include "ui/controls/edition.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

namespace Aerivale {
namespace {

// Initialising this constant is what hooks ResetAll to the world's shutdown; its value carries no
// meaning.
const bool registered = [] {
  engine::World::Instance().AtShutdown(&ADManager::ResetAll);
  return true;
}();

// The discovered-gift mark of the video visitor's dandelions.
constexpr const char* kDandelionGift = "F9B_Dandelion";

// Fills the home screen's shared dialog with one button that closes it, and opens it. Outside the
// home scene there is no dialog, and the player is told nothing.
void ShowNotice(const std::string& text, bool onYesButton, const std::string& caption) {
  if (!HomeLink::current) {
    engine::Log::Warningf("No home screen to show: {}", text);
    return;
  }
  auto& dialog = HomeLink::current->SharedDialog();
  // The dialog keeps the close action, so the action holds the dialog weakly and does nothing once
  // the dialog is gone.
  engine::Weak<ConfirmationWindow> weak(&dialog);
  engine::Action close = [weak] {
    if (weak) weak->CloseWindow();
  };
  dialog.SetCloseButton(true);
  // The caption goes to one of the two buttons, and the other gets an empty name and no action.
  // With onYesButton false, as in UnableToShowAD, "Confirm" lands on the second button.
  dialog.SetButtonName(onYesButton ? caption : "", onYesButton ? "" : caption);
  dialog.SetConfirmation("", nullptr, text, onYesButton ? close : nullptr, onYesButton ? nullptr : close);
  dialog.OpenWindow();
}

}  // namespace

void ADManager::ResetAll() {
  (void)registered;
  instance_.Reset();
}

// ---- lifetime ------------------------------------------------------------------------------------

void ADManager::OnCreate() {
  if (!engine::TakeSoleInstance(*this, instance_)) return;
}

void ADManager::OnEnable() {
  // A copy that is not the sole instance must not listen, or one finished video would be handled
  // twice and pay twice.
  if (instance_.Get() != this) return;
  listening_ = std::make_unique<engine::Owner>();
  auto& videos = platform::RewardedVideos::Instance();
  videos.rewarded.Add(*listening_, [this](const std::string& name) { OnVideoCompleted(name); });
  videos.skipped.Add(*listening_, [this](const std::string& name) { OnVideoSkipped(name); });
  videos.failed.Add(*listening_,
                    [this](const std::string& name, const std::string&) { OnVideoFailed(name); });
}

// Destroying the owner ends all three subscriptions, whose lambdas hold a bare `this`.
void ADManager::OnDisable() { listening_.reset(); }

void ADManager::OnDestroy() {
  // A copy that is destroyed leaves the standing manager registered.
  if (instance_.Get() == this) instance_.Reset();
}

// ---- the requests --------------------------------------------------------------------------------

void ADManager::ShowAvailableADDandelion(UIWindow* window, int32_t amount) {
  // Stored before ShowAD because the reward callback takes no arguments and reads these fields
  // when the video ends. A newer request of the same kind overwrites them.
  friendWindow = window;
  dandelionAmount = amount;
  ShowAD(getDandelionADGoogle.Get());
}

void ADManager::ShowAvailableADLightSpeed() { ShowAD(lightSpeedADGoogle.Get()); }

void ADManager::ShowAvailableADJumpTime() { ShowAD(jumpTimeADGoogle.Get()); }

void ADManager::ShowAvailableADGiftTime(const std::string& id) {
  friendID = id;
  ShowAD(giftTimeADGoogle.Get());
}

void ADManager::ShowAvailableADPuzzleGameContinue(MemoryPuzzleData::Ref data, engine::Action onSuccess) {
  puzzleData = std::move(data);
  puzzleContinueSuccess = std::move(onSuccess);
  ShowAD(puzzleGameContinueADGoogle.Get());
}

void ADManager::ShowAvailableADResetPuzzleCD(engine::Action onSuccess) {
  puzzleResetSuccess = std::move(onSuccess);
  ShowAD(resetPuzzleCDADGoogle.Get());
}

void ADManager::ShowAD(GoogleAD* placement) {
  if (!placement) {
    engine::Log::Error("ADManager: the requested placement is not set.");
    return;
  }
  if (placement->IsReady()) {
    // One video at a time: a wait for another placement would only collide with this one.
    currentWaiting.Stop();
    if (EditionHost::IsChina()) {
      placement->ShowZendoVideo();
    } else {
      // Set before the show call, so that a failure reported from within that call already finds
      // its name.
      showingName_ = placement->placementName;
      placement->ShowRewardedVideo();
    }
    return;
  }
  // The newest request wins: the load is asked for and any earlier wait is replaced, so an older
  // placement cannot start its video later.
  placement->Load();
  currentWaiting.Stop();
  currentWaiting = StartRoutine(WaitUntilReady(placement));
}

// Holds the placement weakly and ends without a notice if it is destroyed meanwhile. With frames
// of 0.5 seconds the placement is polled in ten frames, the last one bringing `waited` to 5, and
// the eleventh frame shows the notice.
engine::Routine ADManager::WaitUntilReady(engine::Weak<GoogleAD> placement) {
  // The wait's own clock: the video starts in the first frame in which it is ready, and the
  // notice comes in the first frame that begins with kReadySeconds of waiting behind it.
  float waited = 0;
  while (true) {
    if (waited >= kReadySeconds) {
      UnableToShowAD();
      co_return;
    }
    waited += engine::Time::DeltaTime();
    if (!placement) co_return;
    if (placement->IsReady()) {
      showingName_ = placement->placementName;
      placement->ShowRewardedVideo();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void ADManager::UnableToShowAD() {
  ShowNotice(LocalizationManager::GetValue("ADNotAvailable"), false,
             LocalizationManager::GetValue("Confirm"));
}

// ---- the network's events ------------------------------------------------------------------------

void ADManager::OnVideoCompleted(const std::string& name) {
  // Cleared first, so a failure reported for the same name during the reload below is not taken
  // for a failed showing. The reward is paid before the next video is loaded and time runs again.
  showingName_.clear();
  if (auto* placement = FindAdByPlacementName(name)) placement->onSuccess.Invoke();
  platform::RewardedVideos::Instance().Load(name);
  engine::Time::SetTimeScale(1);
}

void ADManager::OnVideoSkipped(const std::string& name) {
  // Ends like a completed video, but onSuccess is not raised, so nothing is paid.
  showingName_.clear();
  platform::RewardedVideos::Instance().Load(name);
  engine::Time::SetTimeScale(1);
}

// Failures of a placement that is not being shown are dropped here; while a request is still
// waiting, WaitUntilReady alone decides when to give up.
void ADManager::OnVideoFailed(const std::string& name) {
  // A video that the network could not show after all would leave the island stopped for good:
  // time runs again, and the player hears that there is no video.
  if (showingName_.empty() || name != showingName_) return;
  showingName_.clear();
  engine::Time::SetTimeScale(1);
  UnableToShowAD();
}

// ---- the rewards ---------------------------------------------------------------------------------

void ADManager::RewardCallbackDandelion() {
  auto save = GameSave::currentSave;
  if (!save) return;
  save->AddDandelion(dandelionAmount, false);
  if (HomeLink::current) HomeLink::current->UpdateDandelion();
  save->ADFriendByeBye();
  if (HomeLink::current) HomeLink::current->CheckFriendEndVisiting();
  save->AddDiscoveredList(kDandelionGift);
  // Written after the dandelions, the visitor's leave and the gift mark are all in the save, so
  // one write carries them together. The window and the notice follow it.
  GameSave::Save(*save);
  if (friendWindow) friendWindow->CloseWindow();
  ShowNotice(LocalizationManager::FormatValues("SuccessfulRewardDandelion", dandelionAmount), true,
             LocalizationManager::GetValue("OK"));
}

void ADManager::RewardCallbackLightSpeed() {
  auto save = GameSave::currentSave;
  if (!save) return;
  save->lightTravelCharges = GameSave::FullLightSpeedCharges();
  save->lightTravelChargeTime = ToStreamTime(TimeManager::NowUTC());
  GameSave::Save(*save);
}

void ADManager::RewardCallbackJumpTime() {
  auto save = GameSave::currentSave;
  // IsTravelling guards the use of currentTravel below. Without a journey or a remaining charge
  // nothing is spent and nothing is written.
  if (!save || !save->IsTravelling() || save->jumpTimeCharges <= 0) return;
  save->jumpTimeCharges -= 1;
  save->currentTravel->timeJumpUsed = true;
  GameSave::Save(*save);
}

void ADManager::RewardCallbackGiftTime() {
  auto save = GameSave::currentSave;
  if (!save) return;
  // Visitors, companions and Bun alike: the rest of the friend the video was watched for.
  const auto& watchedFor = save->FindFriend(friendID);
  // The id is compared again after the lookup, so an empty friendID or a record with another id
  // leaves every cooldown as it was.
  if (watchedFor && !friendID.empty() && watchedFor->id == friendID) watchedFor->cooldownTime = 0;
}

void ADManager::RewardCallbackPuzzleGameContinue() {
  if (!RunningPuzzle::current) {
    engine::Log::Warning("ADManager: a continue was earned with no memory puzzle running.");
  } else if (!puzzleData) {
    engine::Log::Warning("ADManager: a continue was earned without puzzle settings.");
  } else {
    RunningPuzzle::current->AddTimeTurn(static_cast<float>(puzzleData->videoAddSeconds),
                                        puzzleData->videoAddTurns);
  }
  // Runs in all three cases above, also when no time or turns were added.
  if (puzzleContinueSuccess) puzzleContinueSuccess();
}

void ADManager::RewardCallbackResetPuzzleCD() {
  auto save = GameSave::currentSave;
  if (!save) return;
  save->puzzleGameCharges = GameSave::MAX_CHARGES_PUZZLE_GAME;
  save->lastPuzzleResetTime = platform::StreamDateTime{};
  // Moved out and cleared before it runs, so it fires once per request, and a new request made
  // from inside the callback keeps its own action.
  if (auto paid = std::move(puzzleResetSuccess)) {
    puzzleResetSuccess = nullptr;
    paid();
  }
}

// ---- finding placements --------------------------------------------------------------------------

GoogleAD* ADManager::Placement(int index) const {
  // The case order decides which placement wins when two share a name or id. The searches below
  // loop over six indexes, so a new case needs their bound raised too.
  switch (index) {
    case 0: return jumpTimeADGoogle.Get();
    case 1: return giftTimeADGoogle.Get();
    case 2: return lightSpeedADGoogle.Get();
    case 3: return getDandelionADGoogle.Get();
    case 4: return puzzleGameContinueADGoogle.Get();
    case 5: return resetPuzzleCDADGoogle.Get();
    default: return nullptr;
  }
}

GoogleAD* ADManager::FindAdByPlacementPelora(const std::string& placementID) const {
  // A placement whose id the scene left empty is no answer to an event without one.
  if (placementID.empty()) return nullptr;
  for (int i = 0; i < 6; ++i) {
    if (auto* placement = Placement(i); placement && placement->placementIDZendoAndroid == placementID)
      return placement;
  }
  return nullptr;
}

// Unset slots are skipped, and an empty name matches nothing, so an event without a name pays no
// reward.
GoogleAD* ADManager::FindAdByPlacementName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (int i = 0; i < 6; ++i) {
    if (auto* placement = Placement(i); placement && placement->placementName == name) return placement;
  }
  return nullptr;
}

}  // namespace Aerivale
