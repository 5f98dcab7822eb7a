/*
 * Turns a table of placements into child objects, each with an ad component whose success and
 * failure events lead back to one manager. A single loop sets the identifiers, binds the events
 * and stores the placement in its slot on the manager, so a further placement needs a table row
 * and the manager members that row points to.
 */
#include "scenes/shell/rewarded_videos_view.h"

#include "app/videos/ad_manager.h"
#include "app/videos/google_ad.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace scenes {
namespace {

using Aerivale::ADManager;
using Aerivale::GoogleAD;

// Members of the manager are named by pointer, so one loop can fill different slots and bind
// different rewards.
struct PlacementSetting {
  const char* object;
  engine::Weak<GoogleAD> ADManager::* slot;
  const char* placementName;  // the network's, fixed
  const char* publisherId;    // the publisher's
  void (ADManager::*reward)();
};

// The two identifiers of a row are separate: Light Speed carries "rewardedVideo" as its placement
// name and "light_speed" as its publisher id, and its success runs RewardCallbackLightSpeed.
const PlacementSetting kPlacements[] = {
    {"Jump Time", &ADManager::jumpTimeADGoogle, "jumpTime", "jump_time", &ADManager::RewardCallbackJumpTime},
    {"Gift Time", &ADManager::giftTimeADGoogle, "giftTime", "gift_time", &ADManager::RewardCallbackGiftTime},
    {"Light Speed", &ADManager::lightSpeedADGoogle, "rewardedVideo", "light_speed",
     &ADManager::RewardCallbackLightSpeed},
    {"Get Dandelion", &ADManager::getDandelionADGoogle, "getDandelion", "get_dandelion",
     &ADManager::RewardCallbackDandelion},
    {"Puzzle Game Continue", &ADManager::puzzleGameContinueADGoogle, "puzzleGameContinue", "puzzle_continue",
     &ADManager::RewardCallbackPuzzleGameContinue},
    {"Reset Puzzle CD", &ADManager::resetPuzzleCDADGoogle, "resetPuzzleCD", "reset_puzzle_cd",
     &ADManager::RewardCallbackResetPuzzleCD},
};

}  // namespace

ADManager& BuildRewardedVideos(engine::Object& root) {
  // Lives until the function returns, so all the slots are filled before the build scope closes.
  engine::World::Build build;
  auto& object = root.AddChild("AD Manager");
  auto& manager = object.Add<ADManager>();
  for (const auto& setting : kPlacements) {
    auto& placement = object.AddChild(setting.object).Add<GoogleAD>();
    placement.placementName = setting.placementName;
    placement.placementIDZendoAndroid = setting.publisherId;
    auto reward = setting.reward;
    placement.onSuccess.Add(manager, [&manager, reward] { (manager.*reward)(); });
    // A publisher's video that could not play is told like a video that is not there.
    placement.onFailed.Add(manager, [&manager] { manager.UnableToShowAD(); });
    // Reads as manager.*(setting.slot): the row picks which field of the manager receives this
    // placement.
    manager.*setting.slot = &placement;
  }
  return manager;
}

}  // namespace scenes
