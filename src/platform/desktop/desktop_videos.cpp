#include "platform/desktop/desktop_videos.h"

#include "engine/core/log.h"
#include "platform/desktop/post_later.h"
#include "platform/desktop/service_slot.h"
#include "platform/desktop/video_overlay.h"

namespace platform {

RewardedVideos& RewardedVideos::Instance() {
  return desktop::ServiceSlot<RewardedVideos>::Get(
      [] { return std::make_unique<desktop::DesktopRewardedVideos>(); });
}

void RewardedVideos::Install(std::unique_ptr<RewardedVideos> videos) {
  desktop::ServiceSlot<RewardedVideos>::Install(std::move(videos));
}

namespace desktop {

void DesktopRewardedVideos::Fail(const std::string& placement, std::string reason) {
  engine::Log::Warningf("The video \"{}\" cannot play: {}", placement, reason);
  PostLater(owner_, [this, placement, reason] { failed.Invoke(placement, reason); });
}

void DesktopRewardedVideos::Load(const std::string& placement) {
  if (!VideoOverlay::ArtAvailable()) return Fail(placement, "its pictures are in no mounted package");
  PostLater(owner_, [this, placement] {
    loaded_.insert(placement);
    loaded.Invoke(placement);
  });
}

bool DesktopRewardedVideos::Showing() const { return overlay_.Get() != nullptr; }

VideoOverlay* DesktopRewardedVideos::Overlay() const { return overlay_.Get(); }

void DesktopRewardedVideos::Show(const std::string& placement) {
  if (Showing()) return Fail(placement, "another video is showing");
  if (!loaded_.erase(placement)) return Fail(placement, "no video is loaded");
  std::weak_ptr<engine::Lifetime> life = owner_.Life();
  auto& overlay = VideoOverlay::Show(settings_.seconds, [this, life, placement](bool watched) {
    auto alive = life.lock();
    if (!alive || !alive->alive) return;
    (watched ? rewarded : skipped).Invoke(placement);
    closed.Invoke(placement);
  });
  overlay_ = &overlay;
  PostLater(owner_, [this, placement] { shown.Invoke(placement); });
}

}  // namespace desktop
}  // namespace platform
