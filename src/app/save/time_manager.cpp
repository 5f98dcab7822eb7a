/*
 * Takes the later of the device clock and the current save's last run time as now, and measures
 * how far the device lies behind that time.
 */
#include "app/save/time_manager.h"

#include "app/save/game_save.h"

namespace Aerivale {

engine::DateTime TimeManager::NowUTC() {
  const engine::DateTime device = DeviceNowUTC();
  const GameSave* save = GameSave::currentSave.get();
  if (!save) return device;
  const engine::DateTime lastRun = save->LastRunTime();
  return device > lastRun ? device : lastRun;
}

engine::TimeSpan TimeManager::TimeDiffLastRun() {
  const GameSave* save = GameSave::currentSave.get();
  if (!save) return engine::TimeSpan::Zero();
  const engine::DateTime device = DeviceNowUTC();
  const engine::DateTime lastRun = save->LastRunTime();
  // Last run 12:00, device 10:00: NowUTC gives 12:00, this gives 2 hours.
  return device >= lastRun ? engine::TimeSpan::Zero() : lastRun - device;
}

}  // namespace Aerivale
