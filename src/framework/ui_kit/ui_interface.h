// What every kit control offers the input-method model and the kit's windows: being selected by
// code, and showing or dropping the highlight that a pointer gave it. The event system walks all
// of them each frame under keys, so the answers must be cheap.
#pragma once

#include "framework/windows/window_links.h"

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace engine {
class Object;
}

namespace Tavrin::UI {

class UIInterface : public WindowFocusTarget {
 public:
  // Makes this control the event system's selected object.
  void SelectObject() override = 0;
  // Whether the control shows its pointer highlight.
  virtual bool IsObjectHighlighted() = 0;
  // Shows the plain look at once; no event, the selection stays.
  virtual void Dehighlight() = 0;
  virtual engine::Object* GetGameObject() = 0;
};

// A handle on a control through its interface that reads none once the control is destroyed.
class UIInterfaceRef {
 public:
  UIInterfaceRef() = default;
  UIInterfaceRef(UIInterface* control)  // NOLINT(google-explicit-constructor): reads like a pointer
      : component_(dynamic_cast<engine::Component*>(control)), control_(control) {}

  UIInterface* Get() const { return component_ ? control_ : nullptr; }
  UIInterface* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const UIInterface* other) const { return Get() == other; }

 private:
  engine::Weak<engine::Component> component_;
  UIInterface* control_ = nullptr;
};

// The interface of the selectable control on an object; none when there is none or it is not a
// kit control.
UIInterface* InterfaceOn(const engine::Object* object);

}  // namespace Tavrin::UI
