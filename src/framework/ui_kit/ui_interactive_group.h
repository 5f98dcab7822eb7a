// Switches whole sets of kit controls on and off through one canvas group, and picks the
// control that takes the keyboard focus when its set comes on. Groups are found by identifier;
// a window's group carries the window's name, so opening a window can switch off every other.
#pragma once

#include "framework/windows/window_links.h"

#include "engine/scene/component.h"
#include "engine/widgets/canvas_group.h"

#include <string>
#include <utility>
#include <vector>

namespace Tavrin::UI {

class UIInteractiveGroup : public WindowControlGroup {
 public:
  // Every group by identifier, in the order they registered. A destroyed group's entry stays
  // and reads none.
  static std::vector<std::pair<std::string, engine::Weak<UIInteractiveGroup>>> interactiveGroups;

  // Default the object's name.
  std::string identifier;
  // Its selectable control takes the focus when the group comes on under keys.
  engine::Weak<engine::Object> firstSelect;
  // Default the canvas group on the same object, which then ignores the groups above it.
  engine::Weak<engine::CanvasGroup> canvasGroup;
  bool activated = false;

  // Moves the group to a new identifier, replacing any group registered there.
  void SetIdentifier(const std::string& newIdentifier) override;
  // Unknown identifiers do nothing.
  static void Activate(const std::string& id, bool deactivateOthers);
  static void Deactivate(const std::string& id);
  static UIInteractiveGroup* Find(const std::string& id);

  void Activate(bool deactivateOthers) override;
  void Deactivate() override;
  // Selects the first control of the first activated group that has one.
  static void SelectAnyActivated();

 protected:
  void OnCreate() override;

 private:
  static void Register(const std::string& id, UIInteractiveGroup* group);
};

}  // namespace Tavrin::UI
