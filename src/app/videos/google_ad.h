// One rewarded-video placement: the video that pays one kind of reward. The store edition shows
// the network's video of `placementName`; the China edition the publisher's video of
// `placementIDZendoAndroid`. Whoever grants the reward listens to `onSuccess`, which is raised
// only when a video was watched to its end.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

#include <string>

namespace Aerivale {

class GoogleAD final : public engine::Component {
 public:
  // ---- set in the scene ----
  // The video was watched to its end.
  engine::Event<> onSuccess;
  // The publisher's video could not play.
  engine::Event<> onFailed;
  // The network's name of the placement.
  std::string placementName;
  // The publisher's id of the placement.
  std::string placementIDZendoAndroid;

  // China edition: always; store edition: the network has a video of this placement loaded.
  bool IsReady() const;
  // Store edition: asks the network for a video of this placement; nothing in the China edition.
  void Load();
  // Store edition: stops the game's time and asks the network to show the video; time runs again
  // when the network reports its end. China edition: the reward at once.
  void ShowRewardedVideo();
  // The publisher's video of this placement, with the music silent and the time stopped until
  // the publisher reports its end; without a publisher platform, the placement's failure.
  void ShowZendoVideo();
};

}  // namespace Aerivale
