/*
 * Builds a small result window over a dimmed screen, whose text is written by the tree scene and
 * whose OK button closes it.
 */
#include "scenes/memories/dispel_result_view.h"

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "memories/memory_tree_scene.h"
#include "scenes/kit/theme.h"
#include "ui/windows/ui_window.h"

namespace scenes {

UIWindow& BuildDispelResultWindow(const Node& canvas, MemoryTreeScene& tree) {
  Node root = canvas.Child("Dispel Result Window").Fill();
  auto& window = root.Add<UIWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node n) { n.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    // The frame's transform is kept in the window apart from the root, so the panel can move while
    // the dimmer stays.
    window.windowFrame = &frame.Centre(880, 400).Picture("panel").Rect();
    // The light of the faced key over the result.
    frame.Child("Glow", [](Node n) {
      // Its top is 36 above the panel's edge, so 60 of its 96 lie on the panel.
      n.Pin({0.5f, 1}, 96, 96, {0, 36}).Picture("seed-dispel-mark");
      n.Object().Get<engine::Image>()->raycastTarget = false;
    });
    frame.Child("Content", [&](Node n) {
      // The label's pointer goes to the tree scene, not to the window, so the scene can set the
      // result directly.
      n.Pin({0.5f, 0.5f}, 740, 150, {0, 30}).Label(Looks::Body(), &tree.dispelResultText).Fit(Type::note);
    });
    frame.Child("OK", [&](Node ok) {
      engine::Weak<engine::Button> button;
      ok.Pin({0.5f, 0}, 360, Metrics::buttonHeight, {0, 56}).Picture("button-primary").Button(&button);
      button->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
      ok.Child("Caption", [](Node n) { n.Fill().Label(Looks::CaptionOnPrimary()).Key("OK"); });
    });
  });
  return window;
}

}  // namespace scenes
