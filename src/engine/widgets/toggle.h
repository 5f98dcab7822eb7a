// An on/off control (a check box, a tab). A click or submit flips it and invokes
// onValueChanged with the new value. Toggles in a ToggleGroup keep exactly one on (or at most
// one, when the group allows switching all off).
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_event.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  enum class GraphicTransition { None, Fade };

  WidgetEvent<bool> onValueChanged;
  Weak<Graphic> graphic;  // the check mark: shown while on
  GraphicTransition graphicTransition = GraphicTransition::Fade;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEvent& e) override;
  void OnSubmit(const EventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void Flip();
  void ShowMark(bool instant);
  bool isOn_ = false;
  Weak<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* FirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  // Turns the others off now that `toggle` is on.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  // Without allowSwitchOff, turns the first toggle on when none is.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  std::vector<Weak<Toggle>> toggles_;
};

}  // namespace engine
