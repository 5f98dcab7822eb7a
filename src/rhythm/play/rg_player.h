// The controller of the scene "Rhythm Game Player": opens the chosen song's chart and package,
// plays it, counts combo and score, shows the ending and stores the best complete rate.
//
// The song menu and the song downloader set the statics below (ReadyGame) before they change to
// the scene; they are kept across plays.
#pragma once

#include "engine/assets/asset_package.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "rhythm/difficulty.h"
#include "rhythm/runtime/runtime_note.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Rhythm {

class RGPlayer : public engine::Component {
 public:
  // The scene's name as the shell loads it.
  static constexpr std::string_view kSceneName = "Rhythm Game Player";

  // ---- statics, set before the scene loads ----
  // The scene's controller; none once it is destroyed with its scene.
  static RGPlayer* Instance() { return instance_.Get(); }
  static inline std::string loadedProjectName;  // song id: chart and package name
  static inline std::string localizedSongName;  // the song's name in the current language
  static inline float speedMultiplier = 1;      // the player's scroll speed setting
  static inline float latency = 0;              // ms, -500 to 2000: shifts every judgement window
  static inline Difficulty difficulty = Difficulty::Easy;
  static inline bool tutorialMode = false;  // the first-play lesson runs before the song
  static inline bool tutorialEnd = false;   // this play ran the lesson
  // The song's package, found when the scene starts.
  static inline std::shared_ptr<engine::AssetPackage> loadedBundle;
  // One shared empty list for callers that find nothing.
  static const std::vector<Runtime::RuntimeNote*>& EmptyReturnList() {
    static const std::vector<Runtime::RuntimeNote*> empty;
    return empty;
  }

  // Stores the song and its settings for the next play; `delay` is the latency in ms.
  static void ReadyGame(std::string projectName, std::string localizedProjectName, float speedMultiplier,
                        float delay, Difficulty difficulty);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<RGPlayer> instance_;
};

}  // namespace Tavrin::Rhythm
