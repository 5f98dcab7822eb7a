/*
 * Builds a text panel from the registered template under a canvas's object, stretches it across
 * that canvas and puts the message in. ShowConsole gives null without a template or canvas, and
 * also when the built object carries no ConsoleView. Close only deactivates the object, so Show
 * can bring the same panel back; CloseAndDestroy ends it.
 */
#include "framework/debugging/console_view.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"

namespace Tavrin::Debugging {

ConsoleView* ConsoleView::ShowConsole(const std::string& message, engine::Canvas* canvas) {
  // A canvas passed in wins. The search needs an active scene and may find nothing, so canvas is
  // checked again below.
  if (!canvas && engine::World::Instance().HasActiveScene())
    canvas = engine::World::Instance().ActiveScene().FindComponent<engine::Canvas>();
  const Prefab* prefab = GetPrefab();
  if (!prefab) {
    engine::Log::Info("ShowConsole: missing prefab!");
    return nullptr;
  }
  if (!canvas) return nullptr;
  engine::Object& panel = (*prefab)(canvas->GetObject());
  panel.name = "ConsoleView";
  engine::Transform& rect = panel.transform;
  rect.MakeRect();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({1, 1});
  // Flat on the canvas; a depth scale of 0 would leave the panel's matrix without an inverse,
  // and pointers could not find it.
  rect.SetLocalScale({1, 1, 1});
  ConsoleView* view = panel.Get<ConsoleView>();
  if (view) view->ShowMessage(message);
  return view;
}

void ConsoleView::ShowMessage(const std::string& msg) {
  SetConsoleText(msg);
  Show();
}

void ConsoleView::SetConsoleText(const std::string& msg) {
  if (consoleText) consoleText->text = msg;
}

void ConsoleView::Show() { GetObject().SetActive(true); }
void ConsoleView::Close() { GetObject().SetActive(false); }

void ConsoleView::CloseAndDestroy() {
  Close();
  engine::Destroy(&GetObject());
}

}  // namespace Tavrin::Debugging
