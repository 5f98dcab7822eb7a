// A button that cycles through named states, showing one sprite per state and reporting the new
// state's name after each click. The settings toggles and the rhythm player's play button are
// such buttons; their owners also set the state by name.
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/widget_event.h"

#include <cstdint>
#include <string>
#include <vector>

class UIStateButton : public engine::Button {
 public:
  using StateChangedEvent = engine::WidgetEvent<const std::string&>;

  int32_t defaultStateIndex = 0;
  std::vector<std::string> stateName;
  std::vector<engine::SpriteRef> stateSprites;  // one per state, in the same order
  StateChangedEvent onStateChanged;
  // Clicks run the click actions but leave the state to the owner's code.
  bool controlThroughScript = false;

  // Kept by the button: the state's name before the last advance, and the current state.
  std::string lastState;
  int32_t stateIndex = 0;

  // The current state's name; empty when the index is past the names.
  std::string GetCurrentState() const;
  // The first state of that name; an unknown name changes nothing. Fires no event.
  void SetCurrentState(const std::string& name);
  // A state by index; one outside the states changes nothing. Fires no event.
  void SetCurrentState(int32_t index);

  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnSubmit(const engine::EventData& e) override;

 protected:
  void Start() override;

 private:
  void Advance();
  void ShowSprite();
};
