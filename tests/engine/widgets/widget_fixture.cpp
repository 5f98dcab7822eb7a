/*
 * Sets up a small widget scene and turns a player's gestures into engine input, frame by frame.
 * The constructor fixes the screen size before it adds the canvas and the event system, then steps
 * once so that tests start from a running scene. Gestures feed the input first and step
 * afterwards, so the widgets have reacted when a helper returns. The pointer map carries each
 * pointer's position from press through moves to release.
 */
#include "widget_fixture.h"

#include "engine/scene/scene.h"

namespace widget_test {

WidgetFixture::WidgetFixture() {
  engine::Input::SetScreen({1920, 1080});
  auto& root = scene().AddRoot("Canvas");
  canvas = &root.Add<engine::Canvas>();
  auto& system = scene().AddRoot("EventSystem");
  events = &system.Add<engine::EventSystem>();
  Step();
}

// The screen size is shared state that outlives the fixture, and some tests change it.
WidgetFixture::~WidgetFixture() { engine::Input::SetScreen({1920, 1080}); }

engine::Object& WidgetFixture::AddRect(const std::string& name, glm::vec2 center, glm::vec2 size,
                                       engine::Object* parent) {
  engine::Object& p = parent ? *parent : canvas->GetObject();
  auto& o = p.AddChild(name);
  o.transform.MakeRect();
  auto& l = o.transform.Layout();
  // Under the canvas, positions are measured from its bottom-left corner.
  l.anchorMin = l.anchorMax = parent ? glm::vec2(0.5f) : glm::vec2(0);
  l.sizeDelta = size;
  l.anchoredPosition = center;
  return o;
}

engine::Button& WidgetFixture::AddButton(const std::string& name, glm::vec2 center, glm::vec2 size,
                                         engine::Object* parent) {
  auto& o = AddRect(name, center, size, parent);
  o.Add<engine::Image>();
  auto& button = o.Add<engine::Button>();
  // The name is captured by value, because the handler outlives this call.
  button.onClick.Add(owner, [this, name] { ++clicks[name]; });
  return button;
}

glm::vec2 WidgetFixture::ScreenCenter(const engine::Object& widget) const {
  return canvas->ScreenRect(widget.transform).Center();
}

void WidgetFixture::Press(glm::vec2 screen, int pointer) {
  pointers_[pointer] = screen;
  engine::Input::PointerDown(pointer, screen);
  Step();
}

void WidgetFixture::MoveTo(glm::vec2 screen, int pointer, int steps) {
  // A pointer not seen before starts at its target. Otherwise four steps from 0 to 100 visit 25,
  // 50, 75 and 100.
  glm::vec2 from = pointers_.count(pointer) ? pointers_[pointer] : screen;
  for (int i = 1; i <= steps; ++i) {
    engine::Input::PointerMove(pointer, from + (screen - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  pointers_[pointer] = screen;
}

void WidgetFixture::Release(int pointer) {
  // Releasing a pointer that was not pressed or moved reports it at the origin.
  glm::vec2 at = pointers_.count(pointer) ? pointers_[pointer] : glm::vec2(0);
  pointers_.erase(pointer);
  engine::Input::PointerUp(pointer, at);
  Step();
}

void WidgetFixture::Tap(glm::vec2 screen, int pointer) {
  Press(screen, pointer);
  Release(pointer);
}

void WidgetFixture::Key(engine::Key key) {
  engine::Input::KeyDown(key);
  Step();
  engine::Input::KeyUp(key);
  Step();
}

void WidgetFixture::Type(const std::string& text) {
  engine::Input::Type(text);
  Step();
}

}  // namespace widget_test
