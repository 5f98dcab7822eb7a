// The shared download window: in progress mode a line of text and a bar, in question mode a text
// and up to two buttons. Every download of the game runs in it: it opens in progress mode and
// ends in question mode (done, or the choice to try again), and stays open until a button
// closes it.
//
//   window.SetButtonName(Text("Redownload"), Text("Back"));
//   window.SetControlDisplay(Text("Redownload_Hint"), [&] { Again(); }, [&] { window.CloseWindow(); });
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "ui/windows/ui_window.h"

#include <string>

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class DownloadWindow : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Text> content;
  engine::Weak<engine::Object> progressGroup;
  engine::Weak<engine::Text> progressText;
  engine::Weak<engine::Image> progress;  // filled 0 to 1
  engine::Weak<engine::Object> controlGroup;
  engine::Weak<engine::Button> yesButton, noButton;
  engine::Weak<engine::Text> yesName, noName;

  // The two captions; an empty one hides its button.
  void SetButtonName(const std::string& yes, const std::string& no);
  // Question mode: the content (hidden when empty) and the two buttons' actions, which replace
  // the ones code gave them before; a none action leaves its button without one.
  void SetControlDisplay(const std::string& contentText, engine::Action yesAction, engine::Action noAction);
  // Progress mode, filled at once.
  void SetProgressDisplay(const std::string& progressDisplay, float progressValue);
  // The progress line reads "Download_InProgress" with `progressDisplay` in it; the bar shows
  // `progressValue`.
  void UpdateProgressDisplay(const std::string& progressDisplay, float progressValue);
  // As a press of the second button.
  void Close();
};
