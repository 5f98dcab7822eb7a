// The rewarded videos of the game: six placements, each paying its own reward when its video has
// been watched to the end (dandelions from the video visitor, full light-speed charges, a time
// jump on the journey under way, the end of a visitor's gift cooldown, more time and turns in a
// lost memory puzzle, full puzzle charges). A request remembers what its reward needs and asks
// for the video; only the placement's `onSuccess` grants anything. The store edition waits up to
// five seconds for the network to have a video and otherwise says that none is available.
//
// One manager serves the whole run: it comes with the home scene, keeps itself across scene
// changes, and a later copy destroys its own object at once.
//
//   ADManager::Instance()->ShowAvailableADJumpTime();
#pragma once

#include "data/records/memory_puzzle_data.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

class UIWindow;

namespace Aerivale {

class GoogleAD;

class ADManager final : public engine::Component {
 public:
  // How long the store edition waits for a video to be ready before it gives up.
  static constexpr float kReadySeconds = 5;

  static ADManager* Instance() { return instance_.Get(); }

  // ---- the six placements, set in the scene ----
  engine::Weak<GoogleAD> jumpTimeADGoogle, giftTimeADGoogle, lightSpeedADGoogle, getDandelionADGoogle,
      puzzleGameContinueADGoogle, resetPuzzleCDADGoogle;

  // ---- what the last request of each kind left for its reward ----
  // The visitor whose gift cooldown the gift-time video ends.
  std::string friendID;
  // The dandelions the get-dandelion video grants.
  int32_t dandelionAmount = 0;
  // The friend window that asked for the get-dandelion video; closed after the reward.
  engine::Weak<UIWindow> friendWindow;
  // The puzzle settings whose video seconds and turns a continue adds.
  MemoryPuzzleData::Ref puzzleData;
  // Runs after a continue reward, when set.
  engine::Action puzzleContinueSuccess;
  // Runs after a charge-reset reward, when set: the puzzle tells the player only then.
  engine::Action puzzleResetSuccess;
  // The store edition's wait for a video to be ready; at most one runs.
  engine::RoutineRef currentWaiting;

  // ---- the requests ----
  void ShowAvailableADDandelion(UIWindow* window, int32_t amount);
  void ShowAvailableADLightSpeed();
  void ShowAvailableADJumpTime();
  void ShowAvailableADGiftTime(const std::string& id);
  void ShowAvailableADPuzzleGameContinue(MemoryPuzzleData::Ref data, engine::Action onSuccess);
  void ShowAvailableADResetPuzzleCD(engine::Action onSuccess = {});

  // Shows the placement's video when it is ready; else, in the store edition, asks for one and
  // waits for it at most kReadySeconds of frames.
  void ShowAD(GoogleAD* placement);
  // Tells the player on the home screen's shared dialog that no video can be watched now.
  void UnableToShowAD();

  // ---- the rewards, run by the placements' onSuccess, on the current save ----
  void RewardCallbackDandelion();
  void RewardCallbackLightSpeed();
  void RewardCallbackJumpTime();
  // Not written here: the change reaches the file with the next write.
  void RewardCallbackGiftTime();
  void RewardCallbackPuzzleGameContinue();
  // Not written here: the change reaches the file with the next write.
  void RewardCallbackResetPuzzleCD();

  // The first placement, in the order jump time, gift time, light speed, get dandelion, puzzle
  // continue, puzzle reset, whose publisher id is `placementID`; none when no placement has it.
  GoogleAD* FindAdByPlacementPelora(const std::string& placementID) const;

  static void ResetAll();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitUntilReady(engine::Weak<GoogleAD> placement);
  // The network's events, store edition.
  void OnVideoCompleted(const std::string& name);
  void OnVideoSkipped(const std::string& name);
  void OnVideoFailed(const std::string& name);
  GoogleAD* FindAdByPlacementName(const std::string& name) const;
  // The placements in the order in which they are searched.
  GoogleAD* Placement(int index) const;

  static inline engine::Weak<ADManager> instance_;
  // Owns the listeners on the network's events while the manager is enabled.
  std::unique_ptr<engine::Owner> listening_;
  // The placement whose video the network was asked to show and has not ended yet.
  std::string showingName_;
};

}  // namespace Aerivale
