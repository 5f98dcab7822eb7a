#include "framework/ui_kit/ui_interactive_group.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/ui_kit/gated_control.h"

#include <algorithm>

namespace Tavrin::UI {

std::vector<std::pair<std::string, engine::Weak<UIInteractiveGroup>>> UIInteractiveGroup::interactiveGroups;

namespace {

auto Entry(const std::string& id) {
  auto& all = UIInteractiveGroup::interactiveGroups;
  return std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.first == id; });
}

}  // namespace

void UIInteractiveGroup::Register(const std::string& id, UIInteractiveGroup* group) {
  static bool resetsAtShutdown = false;
  if (!resetsAtShutdown) {
    resetsAtShutdown = true;
    engine::World::Instance().AtShutdown([] { interactiveGroups.clear(); });
  }
  if (auto it = Entry(id); it != interactiveGroups.end()) {
    it->second = group;  // a later group under the same identifier takes the place
  } else {
    interactiveGroups.emplace_back(id, group);
  }
}

UIInteractiveGroup* UIInteractiveGroup::Find(const std::string& id) {
  auto it = Entry(id);
  return it == interactiveGroups.end() ? nullptr : it->second.Get();
}

void UIInteractiveGroup::OnCreate() {
  if (identifier.empty()) identifier = GetObject().name;
  if (!canvasGroup) {
    canvasGroup = GetObject().Get<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->ignoreParentGroups = true;
  }
  Register(identifier, this);
}

void UIInteractiveGroup::SetIdentifier(const std::string& newIdentifier) {
  if (auto it = Entry(identifier); it != interactiveGroups.end()) interactiveGroups.erase(it);
  identifier = std::move(newIdentifier);
  Register(identifier, this);
}

void UIInteractiveGroup::Activate(const std::string& id, bool deactivateOthers) {
  if (UIInteractiveGroup* group = Find(id)) group->Activate(deactivateOthers);
}

void UIInteractiveGroup::Deactivate(const std::string& id) {
  if (UIInteractiveGroup* group = Find(id)) group->Deactivate();
}

void UIInteractiveGroup::Activate(bool deactivateOthers) {
  if (deactivateOthers) {
    // A copy: a group's canvas listeners may register groups.
    auto all = interactiveGroups;
    for (auto& [id, group] : all) {
      if (group) group->Deactivate();
    }
  }
  if (canvasGroup) {
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
  }
  activated = true;
  if (!firstSelect || !Gates::Exact(InputMethod::KeyboardAndController)) return;
  if (UniversalEventSystem* system = UniversalEventSystem::current()) {
    system->DehighlightAnySelectable();
    system->DeselectAnySelectable();
  }
  if (UIInterface* control = InterfaceOn(firstSelect.Get())) control->SelectObject();
}

void UIInteractiveGroup::Deactivate() {
  if (canvasGroup) {
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
  }
  activated = false;
}

void UIInteractiveGroup::SelectAnyActivated() {
  for (auto& [id, group] : interactiveGroups) {
    if (!group || !group->activated || !group->firstSelect) continue;
    if (UIInterface* control = InterfaceOn(group->firstSelect.Get())) {
      control->SelectObject();
      return;
    }
  }
}

}  // namespace Tavrin::UI
