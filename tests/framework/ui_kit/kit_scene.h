// A canvas scene driven by the kit's event system and input module, with kit controls made the
// way scenes make them, and the player's steps the input-method model reacts to: moving the
// mouse, holding keys and mouse buttons.
#pragma once

#include "engine/widgets/image.h"
#include "framework/input/universal_event_system.h"
#include "framework/input/universal_input_module.h"
#include "support/canvas_harness.h"

#include <string>

namespace kit_testing {

using Tavrin::UI::InputMethod;

class KitScene : public testing_support::CanvasHarness {
 protected:
  // The kit's event system replaces the harness's; nothing has started yet, so a test may set
  // the module's options before its first step.
  KitScene() {
    engine::DestroyNow(&engine::EventSystem::Current()->GetObject());
    auto& object = scene().AddRoot("Kit Event System");
    module = &object.Add<Tavrin::UI::UniversalInputModule>();
    events = &object.Add<Tavrin::UI::UniversalEventSystem>();
  }

  // Starts the module with a method and lets the mouse rest.
  void StartWith(InputMethod method) {
    module->defaultInputMethod = method;
    Step();
  }

  // A widget of 300 x 100 at a canvas position, with an image to hit and tint.
  engine::Object& Panel(const std::string& name, glm::vec2 position, engine::Object* parent = nullptr) {
    auto& object = (parent ? *parent : canvasObject()).AddChild(name);
    object.transform.SetSizeDelta({300, 100});
    object.transform.SetAnchoredPosition(position);
    object.Add<engine::Image>();
    return object;
  }
  template <class Control>
  Control& Add(const std::string& name, glm::vec2 position, engine::Object* parent = nullptr) {
    auto& control = Panel(name, position, parent).Add<Control>();
    control.colors.fadeDuration = 0;
    return control;
  }

  void MoveMouse(glm::vec2 screen) {
    engine::Input::MouseMove(screen);
    Step();
  }
  void Hold(engine::Key key) {
    engine::Input::KeyDown(key);
    Step();
  }
  void Lift(engine::Key key) {
    engine::Input::KeyUp(key);
    Step();
  }
  // Settles on a method the way a player does: a key pressed for keys, the mouse moved aside
  // for the pointer.
  void UseKeys() {
    Key(engine::Key::LeftShift);
    ASSERT_EQ(module->currentInputMethod, InputMethod::KeyboardAndController);
  }
  void UseMouse() {
    MoveMouse(engine::Input::MousePosition() + glm::vec2(1, 1));
    ASSERT_EQ(module->currentInputMethod, InputMethod::MouseAndTouch);
  }
  engine::Object* Selected() const { return events->CurrentSelectedGameObject(); }

  Tavrin::UI::UniversalInputModule* module = nullptr;
  Tavrin::UI::UniversalEventSystem* events = nullptr;
};

}  // namespace kit_testing
