// Rewarded videos by placement name: a video is loaded, then shown; the player earns the reward
// by watching it to the end and earns nothing by skipping it. Every event arrives on the main
// thread, always in a frame after the call that caused it. The service does not touch the time
// scale: the caller stops time while a video shows, and the video plays on regardless.
#pragma once

#include "engine/core/event.h"

#include <memory>
#include <string>

namespace platform {

class RewardedVideos {
 public:
  // The videos of the running game: the desktop's unless another service was installed.
  static RewardedVideos& Instance();
  static void Install(std::unique_ptr<RewardedVideos> videos);

  virtual ~RewardedVideos() = default;

  // Raises loaded or failed. A loaded video stays loaded until it is shown.
  virtual void Load(const std::string& placement) = 0;
  virtual bool IsLoaded(const std::string& placement) const = 0;
  // Raises shown, then rewarded or skipped, then closed; or failed when the placement has no
  // loaded video or another video is showing.
  virtual void Show(const std::string& placement) = 0;
  virtual bool Showing() const = 0;

  engine::Event<const std::string&> loaded;
  engine::Event<const std::string&, const std::string&> failed;  // placement, reason
  engine::Event<const std::string&> shown;
  engine::Event<const std::string&> rewarded;
  engine::Event<const std::string&> skipped;
  engine::Event<const std::string&> closed;
};

}  // namespace platform
