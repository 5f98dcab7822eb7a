#include "framework/rpg/character_status.h"

#include <algorithm>

namespace Tavrin::RPG {

const CharacterStatus::StatusList CharacterStatus::EmptyStatusList;

CharacterStatus::Status::Status(std::string id, std::string effect, EffectType effectType, float duration)
    : statusID(std::move(id)), effectName_(std::move(effect)), effectType_(effectType), duration_(duration) {}

void CharacterStatus::Status::PassTime(float time) { duration_ = std::max(0.0f, duration_ - time); }

std::shared_ptr<CharacterStatus::Status> CharacterStatus::GetStatus(const std::string& statusID) const {
  for (const auto& status : statusList_) {
    if (status->statusID == statusID) return status;
  }
  return nullptr;
}

bool CharacterStatus::AddStatus(std::shared_ptr<Status> status) {
  if (!status || GetStatus(status->statusID)) return false;
  statusList_.push_back(std::move(status));
  return true;
}

void CharacterStatus::RemoveStatus(const std::string& statusID) {
  auto found = std::find_if(statusList_.begin(), statusList_.end(),
                            [&](const auto& status) { return status->statusID == statusID; });
  if (found != statusList_.end()) statusList_.erase(found);
}

void CharacterStatus::RemoveStatus(const std::shared_ptr<Status>& status) {
  if (!status || std::find(statusList_.begin(), statusList_.end(), status) == statusList_.end()) return;
  status->InvokeStatusRemove(!status->HasEnded());
  // Looked up again: the callback may have changed the list.
  auto found = std::find(statusList_.begin(), statusList_.end(), status);
  if (found != statusList_.end()) statusList_.erase(found);
}

void CharacterStatus::PassTime(float time) {
  StatusList ended;
  for (const auto& status : statusList_) {
    status->PassTime(time);
    if (status->HasEnded()) ended.push_back(status);
  }
  std::erase_if(statusList_, [](const auto& status) { return status->HasEnded(); });
  for (const auto& status : ended) status->InvokeStatusRemove(false);
}

}  // namespace Tavrin::RPG
