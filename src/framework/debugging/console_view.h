// A plain message panel laid over a canvas, made from a template: for showing one block of
// text (a report, a dump) on the screen without the developer console.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <functional>
#include <string>

namespace engine {
class Canvas;
class Object;
class Text;
}  // namespace engine

namespace Tavrin::Debugging {

class ConsoleView : public engine::Component {
 public:
  // The template's resource path.
  static constexpr const char* kPrefabPath = "Prefabs/UI/ConsoleView";
  // Makes the panel under a parent and gives its object, which carries a ConsoleView.
  using Prefab = std::function<engine::Object&(engine::Object& parent)>;

  engine::Weak<engine::Text> consoleText;

  // The scenes register the template's look; none: ShowConsole makes nothing.
  static void SetPrefab(Prefab prefab) { Template() = std::move(prefab); }
  static const Prefab* GetPrefab() { return Template() ? &Template() : nullptr; }
  // Lays a new panel over the canvas (any canvas of the active scene when none is given) and
  // shows the message in it; none without a template or a canvas.
  static ConsoleView* ShowConsole(const std::string& message, engine::Canvas* canvas = nullptr);

  void ShowMessage(const std::string& msg);
  void SetConsoleText(const std::string& msg);
  void Show();
  void Close();
  void CloseAndDestroy();

 private:
  static Prefab& Template() {
    static Prefab prefab;
    return prefab;
  }
};

}  // namespace Tavrin::Debugging
