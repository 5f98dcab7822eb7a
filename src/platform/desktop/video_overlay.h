// The desktop's stand-in for a rewarded video: a few seconds of the game's own sky with seeds
// drifting across it, over everything else, with a bar that fills and a skip button. It plays
// on real time, so it runs while the game's time scale is 0.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
}  // namespace engine

namespace platform::desktop {

class VideoOverlay final : public engine::Component {
 public:
  // Above every window and notice of the game.
  static constexpr int kSortOrder = 30000;

  // Builds the overlay on a new root kept across scenes. `ended` runs once: true when it was
  // watched to the end, false when skipped; the overlay is gone by then.
  static VideoOverlay& Show(float seconds, std::function<void(bool watched)> ended);
  // Whether the pictures the overlay needs can be found (mounting their packages if need be).
  static bool ArtAvailable();

  float seconds = 5;
  float elapsed = 0;
  engine::Weak<engine::Button> skipButton;
  engine::Weak<engine::Image> progress;
  engine::Weak<engine::CanvasGroup> group;
  engine::Weak<engine::Object> sky;
  std::vector<engine::Weak<engine::Object>> seeds;

 protected:
  void Update() override;

 private:
  void End(bool watched);
  void PlaceSeeds();

  std::function<void(bool)> ended_;
};

}  // namespace platform::desktop
