// The shared yes/no dialog: a title, an optional picture, a content text and yes, no and close
// buttons. Callers fill it, then open it; their button actions close it.
//
//   dialog.SetCloseButton(false);
//   dialog.SetButtonName(Text("Yes"), Text("No"));
//   dialog.SetConfirmation(Text("ReturnTitle"), nullptr, Text("ReturnText"),
//                          [&] { dialog.CloseWindow(); Return(); }, [&] { dialog.CloseWindow(); });
//   dialog.OpenWindow();
#pragma once

#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ConfirmationWindow : public UIWindow {
 public:
  engine::Weak<engine::Text> title;
  engine::Weak<engine::Image> image;
  engine::Weak<engine::Text> content;
  engine::Weak<engine::Button> yesButton;
  engine::Weak<engine::Button> noButton;
  engine::Weak<engine::Button> closeButton;
  engine::Weak<engine::Text> yesName;
  engine::Weak<engine::Text> noName;

  // Fills the texts and the picture (an empty one hides its line) and replaces the actions that
  // code gave the yes and no buttons. It does not open the dialog.
  void SetConfirmation(const std::string& titleText, engine::SpriteRef imageSprite,
                       const std::string& contentText, engine::Action yesAction, engine::Action noAction);
  // An empty caption hides its button.
  void SetButtonName(const std::string& yes, const std::string& no);
  void SetCloseButton(bool active);
  // As a press of the no button.
  void Close();
};
