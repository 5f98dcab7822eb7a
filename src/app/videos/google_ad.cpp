#include "app/videos/google_ad.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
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
  // The publisher's videos play through its SDK, which is not part of this build. Stopping the
  // time and the music here would leave them stopped, since only the SDK's reports of the
  // video's end start them again; the placement says that its video failed instead.
  engine::Log::Errorf("The publisher's video \"{}\" cannot play: the publisher SDK is not available",
                      placementIDZendoAndroid);
  onFailed.Invoke();
}

}  // namespace Aerivale
