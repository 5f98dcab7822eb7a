#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "data/records/item_data.h"
#include "data/records/preparation_data.h"

#include <algorithm>

namespace Aerivale {

engine::TimeSpan Travel::EstimatedTimeNeeded() const {
  float factor = 1;
  for (const auto& id : equipmentUsed) {
    if (!id) continue;
    if (auto equipment = EquipmentData::equipmentList.find(*id);
        equipment != EquipmentData::equipmentList.end())
      equipment->second->ProcessTimeEffect(factor);
  }
  const auto& save = GameSave::currentSave;
  float hours = save && save->updateTravelReset ? duration : 0;
  if (auto slot = PreparationData::preparationList.find(dandelionSlotUsed);
      slot != PreparationData::preparationList.end())
    hours *= static_cast<float>(slot->second->timeMultiply);
  for (const auto& id : equipmentUsed) {
    if (!id) continue;
    if (auto equipment = EquipmentData::equipmentList.find(*id);
        equipment != EquipmentData::equipmentList.end())
      equipment->second->ProcessReduceTime(hours);
  }
  hours *= factor;
  if (timeJumpUsed) hours *= 1 - GameSave::JUMP_TIME_EFFICIENCY;
  return engine::TimeSpan::FromHours(std::max(0.0f, hours));
}

}  // namespace Aerivale
