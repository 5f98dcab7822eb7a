// Events with owned listeners. Each listener belongs to an owner and is dropped when the owner
// dies; removing uses the identity of the callback that was added. Invoking works on a copy of
// the list, so listeners may add or remove listeners, or destroy their owner, while it runs.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = Callback<void(Args...)>;

  void Add(const Living& owner, Listener listener) {
    entries_.push_back({owner.Life(), std::move(listener)});
  }
  void Remove(const Listener& listener) {
    std::erase_if(entries_, [&](const Entry& e) { return e.listener == listener; });
  }
  void Clear() { entries_.clear(); }
  int Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
      auto owner = e.owner.lock();
      return owner && owner->alive;
    }));
  }

  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
      auto owner = entry.owner.lock();
      if (!owner || !owner->alive) continue;
      if (std::none_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.listener == entry.listener; }))
        continue;  // removed by an earlier listener of this call
      entry.listener(args...);
    }
    std::erase_if(entries_, [](const Entry& e) {
      auto owner = e.owner.lock();
      return !owner || !owner->alive;
    });
  }

 private:
  struct Entry {
    std::weak_ptr<Lifetime> owner;
    Listener listener;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
