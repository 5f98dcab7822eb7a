/*
 * Keeps the list of achievement blocks matched to the achievement table by position. Once loading
 * completes, OnStart makes the blocks, sets the dot and installs the refill that runs on opening.
 * A claim inside a block comes back through OnClaimed, which refills the list, asks for the dot
 * again and starts the flight. Registration as button host lasts from OnCreate to OnDestroy.
 */
#include "home/achievement_page.h"

#include "app/shell/global_manager.h"
#include "data/records/achievement_data.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "home/achievement_block.h"
#include "home/main_ui.h"

#include <algorithm>

using Aerivale::AchievementData;

void AchievementPage::OnCreate() {
  UIWindow::OnCreate();
  Aerivale::AchievementButtonHost::Register(this);
}

void AchievementPage::OnDestroy() {
  Aerivale::AchievementButtonHost::Unregister(this);
  UIWindow::OnDestroy();
}

engine::Routine AchievementPage::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  InitializedAllBlocks();
  ShowDotIfYes();
  onWindowOpenAlways = [this] { UpdateAchievementViews(); };
}

void AchievementPage::InitializedAllBlocks() {
  if (!blocksParent || !blockTemplate) return;
  // Counting from the existing blocks makes a repeated call add only those that are lacking.
  for (size_t i = allBlocks.size(); i < AchievementData::achievementList.size(); ++i)
    allBlocks.emplace_back(&blockTemplate(*blocksParent));
}

void AchievementPage::UpdateAchievementViews() {
  const auto& rows = AchievementData::achievementList;
  size_t i = 0;
  for (const auto& [id, row] : rows) {
    // There may be fewer blocks than rows, as none are made without a parent or template.
    if (i >= allBlocks.size()) break;
    if (auto* block = allBlocks[i].Get()) block->SetWithAchievement(row, [this, i] { OnClaimed(i); });
    ++i;
  }

  auto* scroll = scrollRect.Get();
  if (!scroll) return;
  // The blocks were just filled: lay them out before the list is measured.
  if (auto* canvas = engine::Canvas::Of(scroll->GetObject())) canvas->RootCanvas().UpdateLayout();
  // With nothing to claim the list goes to the top.
  float position = 1;
  if (AchievementData::Ref first = AchievementData::GetFirstCanClaim()) {
    int index = 0;
    for (const auto& [id, row] : rows) {
      if (row == first) break;
      ++index;
    }
    position = ScrollPositionFor(index, static_cast<int>(rows.size()));
  }
  scroll->SetVerticalNormalizedPosition(position);
}

float AchievementPage::ScrollPositionFor(int index, int count) {
  // This is how many blocks lie outside the view. For 20 blocks it is 15.5, so index 5 gives 1 - 5
  // / 15.5, about 0.68, and index 18 falls below zero and is clamped to 0.
  const float hidden = static_cast<float>(count) - kBlocksInView;
  // A list that fits the view does not scroll; one whose block lies in its last screen scrolls
  // to its end and no further.
  if (hidden <= 0) return 1;
  return std::clamp(1 - static_cast<float>(index) / hidden, 0.0f, 1.0f);
}

void AchievementPage::OnClaimed(size_t index) {
  // The refill may scroll the list, so it runs before the flight, which starts from the button's
  // place.
  UpdateAchievementViews();
  ShowDotIfYes();
  if (auto* hub = MainUI::Instance()) hub->PlayAudio("Achievement");
  if (index < allBlocks.size())
    if (auto* block = allBlocks[index].Get()) block->ShowDandelionFly();
}

void AchievementPage::ShowDot() {
  if (auto* dot = notifyDot.Get()) dot->GetObject().SetActive(true);
}

void AchievementPage::HideDot() {
  if (auto* dot = notifyDot.Get()) dot->GetObject().SetActive(false);
}

void AchievementPage::ShowDotIfYes() {
  bool canClaim = false;
  AchievementData::CheckAnyCanClaim(canClaim);
  if (canClaim)
    ShowDot();
  else
    HideDot();
}

glm::vec3 AchievementPage::AchievementButtonPosition() const {
  auto* hub = MainUI::Instance();
  if (hub && hub->achievementIconGo) return hub->achievementIconGo->transform.Position();
  // Without the hub or its icon, the page's own position serves as the target.
  return GetTransform().Position();
}
