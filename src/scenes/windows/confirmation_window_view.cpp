/*
 * Builds the node tree of the yes/no dialog and hands its texts, buttons, picture and frame to a
 * ConfirmationWindow, which is returned without any wording set. The panel is a column, so the
 * order in which its children are added is their order from top to bottom.
 */
#include "scenes/windows/confirmation_window_view.h"

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "scenes/kit/theme.h"
#include "ui/windows/confirmation_window.h"

namespace scenes {

ConfirmationWindow& BuildConfirmationWindow(const Node& canvas) {
  Node root = canvas.Child("Confirmation Window").Fill();
  auto& window = root.Add<ConfirmationWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;

  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) {
    // The dimmer is itself a button, so a tap outside the panel reaches the window through
    // windowCanvasGroupButton.
    dimmer.Fill().Flat(Palette::dimmer).Button(&window.windowCanvasGroupButton);
  });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(1040, 540).Picture("panel").Column(Metrics::gap, 72).Rect();
    frame.Child("Title", [&](Node n) { n.Prefer(880, 72).Label(Looks::Title(), &window.title).Fit(36); });
    // Takes 180 units of the column and keeps the proportions of the picture shown in it. No
    // sprite is set here.
    frame.Child("Picture", [&](Node n) { n.Prefer(880, 180).Add<engine::Image>().preserveAspect = true; });
    frame.Child("Content",
                [&](Node n) { n.Prefer(880, 150).Label(Looks::Body(), &window.content).Fit(Type::note); });
    frame.Child("Buttons", [&](Node buttons) {
      buttons.Prefer(880, Metrics::buttonHeight).Row(Metrics::gap);
      buttons.Child("No", [&](Node no) {
        no.Prefer(300, Metrics::buttonHeight).Picture("button-secondary").Button(&window.noButton);
        no.Child("Caption", [&](Node n) { n.Fill().Label(Looks::Caption(), &window.noName); });
      });
      buttons.Child("Yes", [&](Node yes) {
        yes.Prefer(380, Metrics::buttonHeight).Picture("button-primary").Button(&window.yesButton);
        yes.Child("Caption", [&](Node n) { n.Fill().Label(Looks::CaptionOnPrimary(), &window.yesName); });
      });
    });
    frame.Child("Close", [&](Node close) {
      // The frame is a column, which would otherwise stack this button under the answers; left out
      // of the layout, it can be pinned to the corner.
      close.Add<engine::LayoutElement>().ignoreLayout = true;
      close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {16, 16})
          .Picture("button-icon")
          .Button(&window.closeButton);
      // The close button answers as the no button does.
      window.closeButton->onClick.AddInScene(window, [&window] { window.Close(); });
      close.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-close"); });
    });
  });
  // The close button closes, whatever the two answers do.
  window.closeButton->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
  // Looked up by name, so the string must match the child added above, and the lookup has to come
  // after the frame is filled.
  window.image = window.windowFrame->GetObject().Find("Picture")->Get<engine::Image>();
  return window;
}

}  // namespace scenes
