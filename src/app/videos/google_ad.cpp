#include "app/videos/google_ad.h"

#include "app/publisher/pelora_sdk.h"
#include "app/shell/global_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "platform/bridge/host_bridge.h"
#include "platform/device/rewarded_videos.h"
#include "ui/controls/edition.h"

namespace Aerivale {

bool GoogleAD::IsReady() const {
  // The publisher plays its videos on request; there is nothing to load beforehand.
  if (EditionHost::IsChina()) return true;
  return platform::RewardedVideos::Instance().IsLoaded(placementName);
}

void GoogleAD::Load() {
  if (EditionHost::IsChina()) return;
  platform::RewardedVideos::Instance().Load(placementName);
}

void GoogleAD::ShowRewardedVideo() {
  if (EditionHost::IsChina()) {
    onSuccess.Invoke();
    return;
  }
  // The island stands still while the video plays; the network's report of its end lets it go.
  engine::Time::SetTimeScale(0);
  platform::RewardedVideos::Instance().Show(placementName);
}

void GoogleAD::ShowZendoVideo() {
  if (!platform::HostBridge::Current()) {
    // Without the publisher's platform nothing would ever report the video's end, and the
    // island would stay stopped: the placement says that its video failed instead.
    engine::Log::Errorf("The publisher's video \"{}\" cannot play: there is no publisher platform",
                        placementIDZendoAndroid);
    onFailed.Invoke();
    return;
  }
  // The publisher's video plays over a silent, stopped island; its reports of the reward, the
  // failure or the closing bring the music and the time back (ZendoSDKInterface).
  if (auto* manager = GlobalManager::Instance(); manager && manager->bgmPlayer)
    manager->bgmPlayer->SetVolume(0);
  engine::Time::SetTimeScale(0);
  pelorasdk::PeloraSDK::getInstance()->playRewardedAd(placementIDZendoAndroid);
}

}  // namespace Aerivale
