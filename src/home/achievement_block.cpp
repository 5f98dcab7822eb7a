/*
 * Fills one achievement row from the save and handles claiming its next stage. SetWithAchievement
 * copies the record for display and wires the button; a tap runs Claim, which changes the save's
 * own record, and then the window's callback if that succeeded. The display stays old until the
 * window fills the block again. ShowDandelionFly is only visual, as the reward is already paid by
 * then.
 */
#include "home/achievement_block.h"

#include "app/save/game_save.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "home/main_ui.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/ui_window.h"

#include <string>

namespace Aerivale {
namespace {

constexpr const char* kFlyingDandelions = "UI Dandelions";
constexpr float kFlightSeconds = 1.0f;

// The save's record of the achievement. A save that lacks one (the table gained a row since the
// save was last repaired) gets its missing records at stage 0, as the repair on load does.
Achievement* RecordOf(GameSave& save, const std::string& id) {
  Achievement* record = &save.FindAchievement(id);
  if (record != &Achievement::Empty()) return record;
  Achievement::CheckAndUpdateList(save.achievements);
  record = &save.FindAchievement(id);
  return record != &Achievement::Empty() ? record : nullptr;
}

// The window the block stands in.
engine::Object* WindowAbove(engine::Object& object) {
  // The search starts at the parent, so a UIWindow on the object itself is not considered.
  for (engine::Transform* up = object.transform.Parent(); up; up = up->Parent()) {
    if (up->GetObject().Get<UIWindow>()) return &up->GetObject();
  }
  return nullptr;
}

}  // namespace

void AchievementBlock::SetWithAchievement(const AchievementData::Ref& achievementData,
                                          engine::Action onClaimButtonClick) {
  // Stored before the early return, so a null row also clears the old one and Claim then refuses.
  shown_ = achievementData;
  GameSave* save = GameSave::currentSave.get();
  if (!achievementData || !save) return;
  const AchievementData& row = *achievementData;
  if (auto* manager = LocalizationManager::Instance(); manager && description)
    manager->ChangeFontAndLineSpacing(description.Get());
  const Achievement* record = RecordOf(*save, row.achievementID);
  if (!record) return;  // not reached: the list now holds every row of the table
  assignedAchievement = *record;
  const int passed = assignedAchievement.stagePassed;

  if (auto* button = rewardButton.Get()) {
    button->GetObject().SetActive(passed < Achievement::kStages);
    // Blocks are refilled repeatedly. Without this, listeners would pile up and one tap would
    // claim several stages.
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [this, onClaim = std::move(onClaimButtonClick)] {
      if (Claim()) onClaim();
    });
  }
  for (size_t k = 0; k < stageImages.size(); ++k) {
    // Marks count from 0, stages from 1: with 2 passed, marks 0 and 1 are cleared and the rest
    // blank.
    if (auto* image = stageImages[k].Get())
      image->sprite = static_cast<int>(k) < passed ? stageCleared : stageBlank;
  }

  if (passed < Achievement::kStages) {
    // Stage numbers start at 1, so a record with none passed shows Stage(1). The surrounding test
    // keeps the number within kStages.
    const AchievementData::AchievementDetail& next = row.Stage(passed + 1);
    if (auto* text = description.Get()) {
      const std::string progress = next.GetProgressText();
      text->text = progress.empty() ? next.description : next.description + " " + progress;
    }
    if (auto* text = totalCount.Get())
      text->text = LocalizationManager::FormatValues("Total_Collected", next.GetTotalCount());
    if (auto* text = nextRewardAmount.Get()) text->text = std::to_string(next.rewardAmount);
    if (auto* button = rewardButton.Get()) button->interactable = next.CanClaim();
  } else {
    // With every stage passed the button is already hidden, and the total comes from the fourth
    // stage, as there is no next one.
    if (auto* text = description.Get())
      text->text = LocalizationManager::GetValue(row.completeAchievementDescription);
    if (auto* text = totalCount.Get())
      text->text =
          LocalizationManager::FormatValues("Total_Collected", row.achievementDetail4.GetTotalCount());
  }
}

bool AchievementBlock::Claim() {
  GameSave* save = GameSave::currentSave.get();
  if (!save || !shown_) return false;
  // The button takes taps only while the next stage is reached, so the objective is not asked again.
  Achievement* record = RecordOf(*save, shown_->achievementID);
  if (!record) return false;
  // The stage is advanced before the reward is read, so stagePassed names the stage being paid.
  // Going from 1 to 2 pays Stage(2), the one the block showed as next.
  record->AddStage();
  const int32_t reward = shown_->Stage(record->stagePassed).rewardAmount;
  // The dandelions are added before the log entry reads ownDandelion, so it notes the balance
  // after payment. Saving last writes stage, payment and log together.
  save->AddDandelion(reward, false);
  save->AddTravelLog(TravelLog::GainDandelionAchievement(reward, save->ownDandelion));
  GameSave::Save(*save);
  if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
  return true;
}

void AchievementBlock::ShowDandelionFly() {
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  auto pool = pools ? pools->GetObjectPool(kFlyingDandelions, true) : nullptr;
  auto* hub = MainUI::Instance();
  engine::Button* button = rewardButton.Get();
  // A missing pool, counter or button only skips the flight; the claim stands.
  if (!pool || !hub || !hub->ownDandelionText || !button) return;
  Tavrin::PoolEntry entry = pool->GetNextAvailableObject(true);
  engine::Object* icon = entry.GameObject();
  if (!icon) return;
  icon->SetActive(true);
  // It leaves from the button, then flies under the window so that the list's mask never cuts it.
  icon->SetParent(&button->GetObject());
  icon->transform.SetLocalPosition(glm::vec3(0));
  icon->transform.SetLocalScale(1.0f);
  if (engine::Object* window = WindowAbove(GetObject())) icon->SetParent(window, true);

  const glm::vec3 target = hub->ownDandelionText->GetTransform().Position();
  engine::Transform& transform = icon->transform;
  // Different curves on x and y bend the path: a quarter of the way through, x has covered 25% and
  // y about 15%.
  engine::Tweens::MoveX(transform, target.x, kFlightSeconds)->SetEase(engine::Ease::Linear);
  engine::Tweens::MoveY(transform, target.y, kFlightSeconds)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([pool, entry] {
        // The pooled icon may be gone by now, so it is checked, but the entry is given back either
        // way. It is hidden first, ready for reuse.
        if (engine::Object* landed = entry.GameObject()) landed->SetActive(false);
        pool->FreeObject(entry);
      });
}

}  // namespace Aerivale
