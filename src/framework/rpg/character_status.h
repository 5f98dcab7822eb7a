// The timed status effects on one character (stun, hypnosis, poison and the like): each has an
// id, an effect name, a kind, a remaining duration, free data, and a callback run when it goes.
#pragma once

#include "engine/core/callback.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin::RPG {

class CharacterStatus {
 public:
  class Status {
   public:
    static constexpr const char* Stun = "Stun";
    static constexpr const char* Hypnosis = "Hypnosis";
    static constexpr const char* Poison = "Poison";

    enum class EffectType { Buff = 0, Debuff = 1, BuffAndDebuff = 2, NoEffect = 3 };
    // earlyRemoval: taken away while time remained (true) or ran out (false).
    using OnStatusRemoved = engine::Callback<void(bool earlyRemoval)>;

    Status(std::string id, std::string effect, EffectType effectType, float duration);

    const std::string& effectName() const { return effectName_; }
    EffectType effectType() const { return effectType_; }
    float duration() const { return duration_; }
    const std::map<std::string, std::any>& data() const { return data_; }

    void SetData(const std::string& key, std::any value) { data_[key] = std::move(value); }
    void SetOnStatusRemoved(OnStatusRemoved callback) { onStatusRemoved_ = std::move(callback); }
    void InvokeStatusRemove(bool earlyRemoval) const { onStatusRemoved_(earlyRemoval); }
    // The remaining duration shrinks by `time`, never below 0.
    void PassTime(float time);
    bool HasEnded() const { return duration_ <= 0; }

    std::string statusID;

   private:
    std::string effectName_;
    EffectType effectType_;
    float duration_;
    std::map<std::string, std::any> data_;
    OnStatusRemoved onStatusRemoved_;
  };

  using StatusList = std::vector<std::shared_ptr<Status>>;
  // One shared empty list, for callers that need a list to hand out and have none.
  static const StatusList EmptyStatusList;

  CharacterStatus() = default;

  // The status with that id, or none.
  std::shared_ptr<Status> GetStatus(const std::string& statusID) const;
  // Adds at the end unless a status of that id is present; the present one keeps its time.
  // Returns whether it was added.
  bool AddStatus(std::shared_ptr<Status> status);
  // Takes the status of that id out without its callback.
  void RemoveStatus(const std::string& statusID);
  // Takes this status out, after calling its callback with earlyRemoval = time remains. A
  // status that is not on this character is left alone and its callback not called.
  void RemoveStatus(const std::shared_ptr<Status>& status);
  // Every status loses `time`; those that end leave the list, then their callbacks run
  // (earlyRemoval false) in list order. A callback may change the list freely.
  void PassTime(float time);
  // Empties the list without any callback.
  void Reset() { statusList_.clear(); }

  const StatusList& statusList() const { return statusList_; }

 private:
  StatusList statusList_;
};

}  // namespace Tavrin::RPG
