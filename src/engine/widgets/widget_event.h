// The events that widgets raise (a button's click, a slider's value). Listeners come in two
// kinds: those the scene set up, and those game code added later. Game code often replaces "every
// action code added" while the scene's own wiring must stay, so the two are kept apart.
// A listener added while a scene is being built counts as the scene's; `AddInScene` says so
// explicitly.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace engine {

template <class... Args>
class WidgetEvent {
 public:
  using Listener = Callback<void(Args...)>;

  // By code (or, inside a scene build, by the scene).
  void Add(const Living& owner, Listener listener) {
    (World::Instance().Building() ? scene_ : code_).Add(owner, std::move(listener));
  }
  // Part of the scene's wiring: survives RemoveAllListeners.
  void AddInScene(const Living& owner, Listener listener) { scene_.Add(owner, std::move(listener)); }
  void Remove(const Listener& listener) {
    code_.Remove(listener);
    scene_.Remove(listener);
  }
  // Removes every listener that code added; the scene's stay.
  void RemoveAllListeners() { code_.Clear(); }
  // Removes the scene's listeners as well.
  void Clear() {
    code_.Clear();
    scene_.Clear();
  }
  int Count() const { return code_.Count() + scene_.Count(); }
  int CodeCount() const { return code_.Count(); }
  int SceneCount() const { return scene_.Count(); }

  // The scene's listeners run first, in the order added, then those of code.
  void Invoke(Args... args) {
    scene_.Invoke(args...);
    code_.Invoke(args...);
  }

 private:
  Event<Args...> scene_;
  Event<Args...> code_;
};

}  // namespace engine
