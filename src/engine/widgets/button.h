// A push button: a click (press and release on it) or a submit while it is selected invokes
// onClick. onClick keeps the scene's listeners apart from those code added (see WidgetEvent).
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_event.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  WidgetEvent<> onClick;

  // Clicks by code, as a pointer would (nothing while not interactable).
  void Press();

  void OnPointerClick(const PointerEvent& e) override;
  void OnSubmit(const EventData& e) override;

 protected:
  void Update() override;

 private:
  float submitShown_ = -1;  // seconds the pressed look of a submit has left
};

}  // namespace engine
