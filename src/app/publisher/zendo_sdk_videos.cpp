// The publisher's rewarded videos end here: the placement that asked gets its event, and the
// sound, the music and the time that the placement stopped come back.
#include "app/publisher/zendo_sdk_interface.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "app/videos/google_ad.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/time.h"

namespace {

Aerivale::GoogleAD* PlacementOf(const pelorasdk::AdInfo& adInfo) {
  auto* manager = Aerivale::ADManager::Instance();
  return manager ? manager->FindAdByPlacementPelora(adInfo.placementId) : nullptr;
}

}  // namespace

void ZendoSDKInterface::onRewardedAdReward(const pelorasdk::AdInfo& adInfo) {
  if (auto* placement = PlacementOf(adInfo)) placement->onSuccess.Invoke();
  RestoreAfterVideo();
}

void ZendoSDKInterface::onRewardedAdPlayFailure(const pelorasdk::AdInfo& adInfo) {
  if (auto* placement = PlacementOf(adInfo)) placement->onFailed.Invoke();
  RestoreAfterVideo();
}

void ZendoSDKInterface::onRewardedAdClosed(const pelorasdk::AdInfo&) { RestoreAfterVideo(); }

void ZendoSDKInterface::onRewardedAdStartPlay(const pelorasdk::AdInfo&) {}
void ZendoSDKInterface::onRewardedAdEndPlay(const pelorasdk::AdInfo&) {}
void ZendoSDKInterface::onRewardedAdClicked(const pelorasdk::AdInfo&) {}

void ZendoSDKInterface::RestoreAfterVideo() {
  // The publisher's player may have taken the sound output while its video played.
  engine::Mixer::Instance().Restart();
  if (auto* manager = GlobalManager::Instance()) {
    if (manager->bgmPlayer) manager->bgmPlayer->SetClip(nullptr);
    manager->FadeInMain();
  }
  engine::Time::SetTimeScale(1);
}
