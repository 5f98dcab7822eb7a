// The saves that the kill test's writer writes one after another: the n-th is a whole save with
// n dandelions and lists of sizes that change with n, so that a file cut short or mixed from two
// writes never equals one of them.
#pragma once

#include "app/save/game_save.h"

#include <memory>
#include <string>

namespace kill_states {

// The writer's clock stands still here, so the save's last-run time never moves and every
// state has one exact stream.
inline constexpr int64_t kClockTicks = 638000000000000000;  // 2022-09-01 UTC

inline std::shared_ptr<Aerivale::GameSave> State(int32_t n) {
  using namespace Aerivale;
  auto save = std::make_shared<GameSave>();
  const engine::DateTime at(kClockTicks, engine::DateTimeKind::Utc);
  save->ownDandelion = n;
  save->lastRunTime = ToStreamTime(at);
  for (int i = 0; i < n % 40; ++i)
    save->ownMemoryList.push_back(std::make_shared<Memory>("Memory_" + std::to_string(100 + i)));
  for (int i = 0; i < n % 31; ++i) {
    TravelLog log("TravelLog_OnTravelBackResult", "Planet_0" + std::to_string(i % 9 + 1), at.AddMinutes(-i));
    log.dandelionCount = n;
    save->travelLogs.push_back(std::move(log));
  }
  for (int i = 0; i < n % 7; ++i) save->tutorialCheckpoints.push_back("Checkpoint_" + std::to_string(i));
  return save;
}

}  // namespace kill_states
