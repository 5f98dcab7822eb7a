#include "rhythm/play/rg_player.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"

namespace Tavrin::Rhythm {

void RGPlayer::ReadyGame(std::string projectName, std::string localizedProjectName, float speed, float delay,
                         Difficulty chosen) {
  loadedProjectName = std::move(projectName);
  localizedSongName = std::move(localizedProjectName);
  speedMultiplier = speed;
  latency = delay;
  difficulty = chosen;
  engine::Log::Infof("Latency: {} ms", latency);
}

void RGPlayer::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
}

void RGPlayer::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace Tavrin::Rhythm
