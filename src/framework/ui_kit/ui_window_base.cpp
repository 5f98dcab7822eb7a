/*
 * Looks up the window around an object, and casts an object's Selectable across to the kit's
 * interface; null when either is not found.
 */
#include "framework/ui_kit/ui_window_base.h"

#include "engine/scene/object.h"
#include "engine/widgets/selectable.h"

namespace Tavrin::UI {

std::function<UIWindowBase*()> UIWindowBase::activeWindowQuery;

UIWindowBase* UIWindowBase::Around(const engine::Object& object) {
  return object.GetInParent<UIWindowBase>();
}

UIInterface* InterfaceOn(const engine::Object* object) {
  return object ? dynamic_cast<UIInterface*>(object->Get<engine::Selectable>()) : nullptr;
}

}  // namespace Tavrin::UI
