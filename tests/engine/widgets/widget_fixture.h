// Widget scenes without a window: a 1920 x 1080 screen, a canvas in screen pixels, an event
// system, and a player's steps (press, drag, release, keys) fed through engine::Input.
#pragma once

#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "support/world_fixture.h"

#include <map>
#include <string>

namespace widget_test {

class WidgetFixture : public testing_support::WorldFixture {
 protected:
  WidgetFixture();
  ~WidgetFixture() override;

  // A rectangle under `parent` (the canvas when none), centred at `center` (canvas units from
  // the bottom-left corner when under the canvas) with `size`.
  engine::Object& AddRect(const std::string& name, glm::vec2 center, glm::vec2 size, engine::Object* parent = nullptr);
  // A button with an image, counting its clicks into `clicks[name]`.
  engine::Button& AddButton(const std::string& name, glm::vec2 center, glm::vec2 size = {200, 80},
                            engine::Object* parent = nullptr);
  // The centre of a widget on the screen.
  glm::vec2 ScreenCenter(const engine::Object& widget) const;

  void Press(glm::vec2 screen, int pointer = 0);
  void MoveTo(glm::vec2 screen, int pointer = 0, int steps = 4);
  void Release(int pointer = 0);
  void Tap(glm::vec2 screen, int pointer = 0);
  void Tap(const engine::Object& widget) { Tap(ScreenCenter(widget)); }
  void Key(engine::Key key);
  void Type(const std::string& text);

  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
  std::map<std::string, int> clicks;
  engine::Owner owner;

 private:
  std::map<int, glm::vec2> pointers_;
};

}  // namespace widget_test
