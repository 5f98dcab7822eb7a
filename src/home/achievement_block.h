// One achievement of the achievements window: its four stage marks, the next stage's text with the
// progress towards it, the running total of what it counts, and the button that claims the stage
// once it is reached. Claiming pays the stage's dandelions, notes them in the travel log and
// writes the save; the window then refreshes itself and sends a dandelion flying to the counter.
#pragma once

#include "app/save/save_records.h"
#include "data/records/achievement_data.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Aerivale {

class AchievementBlock : public engine::Component {
 public:
  // ---- set on the block template ----
  engine::Weak<engine::Text> description, totalCount, nextRewardAmount;
  // One mark per stage, first to fourth.
  std::vector<engine::Weak<engine::Image>> stageImages;
  engine::Weak<engine::Button> rewardButton;
  engine::SpriteRef stageCleared, stageBlank;

  // ---- state ----
  // The save's record as the block last showed it (id and stages passed).
  Achievement assignedAchievement;

  // Shows the achievement as the save has it; a claim runs the block's own step, then
  // `onClaimButtonClick`.
  void SetWithAchievement(const AchievementData::Ref& achievementData, engine::Action onClaimButtonClick);
  // A dandelion from the claim button to the dandelion counter.
  void ShowDandelionFly();

 private:
  // Passes the next stage and pays it; false without a save.
  bool Claim();

  AchievementData::Ref shown_;
};

}  // namespace Aerivale
