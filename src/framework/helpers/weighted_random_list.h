// A table of things with integer weights, from which one is drawn at random with the chance
// weight / total. Entries keep insertion order, and a thing added after removals takes the
// place of the entry removed last, so a seeded draw walks a predictable order.
#pragma once

#include "engine/core/checked.h"
#include "engine/core/random.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

template <class T>
class WeightedRandomList {
 public:
  WeightedRandomList() = default;

  // A present entry's weight changes by `weight`, never below 0; a new one enters with
  // max(0, weight).
  void Add(const T& obj, int32_t weight) {
    if (auto* entry = Find(obj)) {
      int32_t updated = std::max(0, engine::SaturatingAdd(entry->second, weight));
      totalWeight_ += int64_t{updated} - int64_t{entry->second};
      entry->second = updated;
      return;
    }
    int32_t start = std::max(0, weight);
    totalWeight_ += start;
    if (!freed_.empty()) {
      slots_[freed_.back()].emplace(obj, start);
      freed_.pop_back();
    } else {
      slots_.emplace_back(std::in_place, obj, start);
    }
  }

  // False when absent.
  bool Remove(const T& obj) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] && slots_[i]->first == obj) {
        totalWeight_ -= slots_[i]->second;
        slots_[i].reset();
        freed_.push_back(i);
        return true;
      }
    }
    return false;
  }

  // One entry by weight; none when the table is empty or every weight is 0.
  std::optional<T> GetRandom() const { return Pick(Draw()); }

  // The entry that the draw `roll` in [0, TotalWeight()) selects: the first whose running sum
  // of weights exceeds it.
  std::optional<T> Pick(int64_t roll) const {
    int64_t sum = 0;
    for (const auto& slot : slots_) {
      if (!slot) continue;
      sum += slot->second;
      if (sum > roll) return slot->first;
    }
    return std::nullopt;
  }

  // The sum of the weights. 64-bit: many large weights do not overflow it.
  int64_t TotalWeight() const { return totalWeight_; }
  // The weight of `obj`, or none when absent.
  std::optional<int32_t> Weight(const T& obj) const {
    for (const auto& slot : slots_) {
      if (slot && slot->first == obj) return slot->second;
    }
    return std::nullopt;
  }

 private:
  int64_t Draw() const {
    if (totalWeight_ <= 0) return 0;
    if (totalWeight_ <= std::numeric_limits<int32_t>::max()) {
      return engine::Random::Range(0, static_cast<int>(totalWeight_));
    }
    // Beyond the engine's 32-bit bounds: rejection on raw bits keeps the draw uniform.
    auto span = static_cast<uint64_t>(totalWeight_);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits = 0;
    do bits = engine::Random::NextBits();
    while (bits >= limit);
    return static_cast<int64_t>(bits % span);
  }

  std::pair<T, int32_t>* Find(const T& obj) {
    for (auto& slot : slots_) {
      if (slot && slot->first == obj) return &*slot;
    }
    return nullptr;
  }

  std::vector<std::optional<std::pair<T, int32_t>>> slots_;
  std::vector<size_t> freed_;  // removed slots, the last removed at the back
  int64_t totalWeight_ = 0;
};
