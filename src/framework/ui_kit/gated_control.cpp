#include "framework/ui_kit/gated_control.h"

#include <algorithm>
#include <vector>

namespace Tavrin::UI {

namespace Gates {

bool Available(InputMethod method) {
  UniversalInputModule* module = UniversalInputModule::Current();
  return module && module->InputAvailalble(method);
}

bool Exact(InputMethod method) {
  UniversalInputModule* module = UniversalInputModule::Current();
  return module && module->ExactInputAvailable(method);
}

bool Pointer(const engine::PointerEvent& e) {
  UniversalInputModule* module = UniversalInputModule::Current();
  return module && module->InputAvailalble(InputMethod::MouseAndTouch) && module->PointerAvailable(e);
}

void DehighlightAny() {
  if (UniversalEventSystem* system = UniversalEventSystem::current()) system->DehighlightAnySelectable();
}

}  // namespace Gates

namespace {

engine::Selectable* NeighbourByOwnRule(engine::Selectable& of, engine::MoveDirection direction) {
  if (auto* kit = dynamic_cast<GatedNavigation*>(&of)) return kit->PlatformNeighbour(direction);
  switch (direction) {
    case engine::MoveDirection::Left: return of.FindSelectableOnLeft();
    case engine::MoveDirection::Right: return of.FindSelectableOnRight();
    case engine::MoveDirection::Up: return of.FindSelectableOnUp();
    case engine::MoveDirection::Down: return of.FindSelectableOnDown();
    case engine::MoveDirection::None: break;
  }
  return nullptr;
}

}  // namespace

engine::Selectable* GatedNeighbour(engine::Selectable& from, GatedNavigation& rule,
                                   engine::MoveDirection direction) {
  if (!Gates::Keys()) return &from;
  engine::Selectable* next = rule.PlatformNeighbour(direction);
  // Walked step by step, not by recursion, so that a ring of switched-off controls ends.
  std::vector<engine::Selectable*> passed{&from};
  while (next && !next->interactable) {
    if (std::find(passed.begin(), passed.end(), next) != passed.end()) return nullptr;
    passed.push_back(next);
    next = NeighbourByOwnRule(*next, direction);
  }
  return next;
}

}  // namespace Tavrin::UI
