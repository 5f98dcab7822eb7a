/*
 * Works out what the groups on and above an object add up to: one shared walk climbs the parents,
 * skips disabled groups and stops once the answer is settled.
 */
#include "engine/widgets/canvas_group.h"

#include "engine/scene/object.h"

namespace engine {

namespace {

template <class F>
void Walk(const Object& object, F&& visit) {
  for (const Object* o = &object; o; o = o->Parent()) {
    auto* group = o->Get<CanvasGroup>();
    if (!group || !group->Enabled()) continue;
    // The group itself has been visited by now, so ignoreParentGroups cuts off only those above
    // it.
    if (!visit(*group) || group->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const Object& object) {
  float alpha = 1;
  Walk(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableOf(const Object& object) {
  bool result = true;
  Walk(object, [&](const CanvasGroup& g) {
    result = g.interactable;
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsOf(const Object& object) {
  bool result = true;
  Walk(object, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts;
    return result;
  });
  return result;
}

}  // namespace engine
