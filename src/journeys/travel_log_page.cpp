/*
 * Shows the save's travel log as a list of reusable rows. OnStart makes a first batch of hidden
 * rows, and each later opening adds rows if needed, sorts the entries and hands them out from the
 * top.
 */
#include "journeys/travel_log_page.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localized_text.h"

#include <algorithm>

namespace Aerivale {

void TravelLogBlock::SetWithTravelLog(const TravelLog& entry) {
  log = entry;
  SetLocalizedLabel(description.Get(), log.ToMessage());
  UpdateTime();
  // Rows are refilled on each opening, so the earlier repeat is cancelled first; otherwise the
  // timers would pile up.
  CancelInvoke();
  InvokeRepeating("UpdateTime", 5, 5, [this] { UpdateTime(); });
}

void TravelLogBlock::UpdateTime() {
  if (auto* text = timeText.Get()) text->text = log.GetTimeSinceCreated();
}

}  // namespace Aerivale

engine::Routine TravelLogPage::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  InitializedInitialBlocks();
  onWindowOpenAlways = [this] { UpdateTravelLogViews(); };
}

void TravelLogPage::AddBlock() {
  if (!blocksParent || !blockTemplate) return;
  auto& block = blockTemplate(*blocksParent);
  // A new row stays hidden until UpdateTravelLogViews gives it an entry.
  block.GetObject().SetActive(false);
  allBlocks.emplace_back(&block);
}

void TravelLogPage::InitializedInitialBlocks() {
  for (int i = 0; i < kInitialBlocks; ++i) AddBlock();
}

void TravelLogPage::UpdateTravelLogViews() {
  const auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  while (allBlocks.size() < save->travelLogs.size() && blocksParent && blockTemplate) AddBlock();
  // Newest first; entries of one time keep their order.
  std::vector<size_t> order(save->travelLogs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int64_t ta = save->travelLogs[a].timeCreated.ticks, tb = save->travelLogs[b].timeCreated.ticks;
    // std::sort is not stable, so equal times are settled by index. Times 5, 9, 5 give the order
    // 1, 0, 2.
    return ta != tb ? ta > tb : a < b;
  });
  for (size_t i = 0; i < allBlocks.size(); ++i) {
    auto* block = allBlocks[i].Get();
    if (!block) continue;
    // Rows beyond the number of entries are hidden, not destroyed.
    const bool shown = i < order.size();
    block->GetObject().SetActive(shown);
    if (shown) block->SetWithTravelLog(save->travelLogs[order[i]]);
  }
}
