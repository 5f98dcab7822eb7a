/*
 * Switches the three visibility fields of a canvas group together, and answers two small questions
 * about transforms and boxes.
 */
#include "framework/helpers/interface_extensions.h"

#include "engine/widgets/canvas_group.h"

namespace Tavrin {

void UIExtensions::Visualize(engine::CanvasGroup& canvasGroup) {
  canvasGroup.alpha = 1;
  canvasGroup.interactable = true;
  canvasGroup.blocksRaycasts = true;
}

void UIExtensions::Invisualize(engine::CanvasGroup& canvasGroup) {
  canvasGroup.alpha = 0;
  canvasGroup.interactable = false;
  canvasGroup.blocksRaycasts = false;
}

engine::Transform* ComponentExtensions::GetRectTransform(const engine::Component& component) {
  engine::Transform& transform = component.GetTransform();
  return transform.IsRect() ? &transform : nullptr;
}

bool Boundsxtension::Cover(const engine::Rect& bounds, const engine::Rect& target) {
  // A box spanned by two contained opposite corners lies inside as well, so the other two need no
  // test.
  return bounds.Contains(target.Min()) && bounds.Contains(target.Max());
}

}  // namespace Tavrin
