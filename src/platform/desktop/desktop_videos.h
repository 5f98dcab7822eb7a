// Rewarded videos on a desktop: every placement has a video at once, and showing it plays the
// game's own short animation (VideoOverlay), watched to the end for the reward or skipped.
#pragma once

#include "engine/core/weak.h"
#include "platform/device/rewarded_videos.h"

#include <set>
#include <string>

namespace platform::desktop {

class VideoOverlay;

struct DesktopVideoSettings {
  float seconds = 5;  // how long a video plays
};

class DesktopRewardedVideos final : public RewardedVideos {
 public:
  explicit DesktopRewardedVideos(DesktopVideoSettings settings = {}) : settings_(settings) {}

  void Load(const std::string& placement) override;
  bool IsLoaded(const std::string& placement) const override { return loaded_.count(placement) > 0; }
  void Show(const std::string& placement) override;
  bool Showing() const override;

  // The overlay of the video that is showing, if any.
  VideoOverlay* Overlay() const;

 private:
  void Fail(const std::string& placement, std::string reason);

  DesktopVideoSettings settings_;
  std::set<std::string> loaded_;
  engine::Weak<VideoOverlay> overlay_;
  engine::Owner owner_;
};

}  // namespace platform::desktop
