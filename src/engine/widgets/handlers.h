// The interfaces through which widgets receive events. A component implements the ones it needs
// (a button: enter, exit, down, up, click, submit); the event system finds them on the object hit
// or its parents. Game controls implement them the same way.
#pragma once

#include "engine/widgets/event_data.h"

#include <functional>

namespace engine {

class Component;

#define AERIVALE_HANDLER(Name, Method, Data) \
  class Name {                               \
   public:                                   \
    virtual ~Name() = default;               \
    virtual void Method(Data eventData) = 0; \
  };

AERIVALE_HANDLER(PointerEnterHandler, OnPointerEnter, const PointerEvent&)
AERIVALE_HANDLER(PointerExitHandler, OnPointerExit, const PointerEvent&)
AERIVALE_HANDLER(PointerDownHandler, OnPointerDown, const PointerEvent&)
AERIVALE_HANDLER(PointerUpHandler, OnPointerUp, const PointerEvent&)
AERIVALE_HANDLER(PointerClickHandler, OnPointerClick, const PointerEvent&)
AERIVALE_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag, const PointerEvent&)
AERIVALE_HANDLER(BeginDragHandler, OnBeginDrag, const PointerEvent&)
AERIVALE_HANDLER(DragHandler, OnDrag, const PointerEvent&)
AERIVALE_HANDLER(EndDragHandler, OnEndDrag, const PointerEvent&)
AERIVALE_HANDLER(DropHandler, OnDrop, const PointerEvent&)
AERIVALE_HANDLER(ScrollHandler, OnScroll, const PointerEvent&)
AERIVALE_HANDLER(UpdateSelectedHandler, OnUpdateSelected, const EventData&)
AERIVALE_HANDLER(SelectHandler, OnSelect, const EventData&)
AERIVALE_HANDLER(DeselectHandler, OnDeselect, const EventData&)
AERIVALE_HANDLER(MoveHandler, OnMove, const AxisEvent&)
AERIVALE_HANDLER(SubmitHandler, OnSubmit, const EventData&)
AERIVALE_HANDLER(CancelHandler, OnCancel, const EventData&)

#undef AERIVALE_HANDLER

namespace events {

// True when the object has an active, enabled component implementing H.
template <class H>
bool CanHandle(const Object* object) {
  if (!object || !object->ActiveInHierarchy()) return false;
  for (auto& c : object->Components()) {
    if (c->Enabled() && ComponentCast<H>(c.get())) return true;
  }
  return false;
}

// Sends to every handler H on the object; true when there was one. Handlers that destroy their
// object or deactivate it stop the remaining ones.
template <class H, class F>
bool Execute(Object* object, F&& send) {
  if (!object || !object->ActiveInHierarchy()) return false;
  std::vector<Weak<Component>> targets;
  for (auto& c : object->Components()) {
    if (c->Enabled() && ComponentCast<H>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& weak : targets) {
    Component* c = weak.Get();
    if (!c || !c->ActiveAndEnabled()) continue;
    send(*ComponentCast<H>(c));
  }
  return !targets.empty();
}

// The object itself or the nearest parent that handles H, or none.
template <class H>
Object* FindHandler(Object* object) {
  for (Object* o = object; o; o = o->Parent()) {
    if (CanHandle<H>(o)) return o;
  }
  return nullptr;
}

// Sends to the nearest object, from `object` up, that handles H; returns that object.
template <class H, class F>
Object* ExecuteHierarchy(Object* object, F&& send) {
  Object* target = FindHandler<H>(object);
  if (target) Execute<H>(target, std::forward<F>(send));
  return target;
}

}  // namespace events

}  // namespace engine
