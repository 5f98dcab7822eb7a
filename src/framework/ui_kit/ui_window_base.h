// The part of a kit window that its controls and the input-method model rely on: whether it is
// animating (a submit then does nothing), the control selected last in it (selected again when
// the player returns to keys), and the window registry's active window. The kit's window derives
// from it and its registry answers the active-window query.
#pragma once

#include "engine/scene/component.h"
#include "framework/ui_kit/ui_interface.h"

#include <functional>

namespace Tavrin::UI {

class UIWindowBase : public engine::Component {
 public:
  bool animating = false;
  UIInterfaceRef currentActiveSelectable;

  // The registry's active window; none without a registry or an active window. The registry sets
  // the query while it lives.
  static std::function<UIWindowBase*()> activeWindowQuery;
  static UIWindowBase* ActiveWindow() { return activeWindowQuery ? activeWindowQuery() : nullptr; }

  // The nearest window on the object or above it, or none.
  static UIWindowBase* Around(const engine::Object& object);
};

}  // namespace Tavrin::UI
