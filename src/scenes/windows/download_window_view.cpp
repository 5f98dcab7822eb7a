/*
 * Builds the node tree of the download window and hands its parts to a DownloadWindow. The frame
 * holds two groups that fill the same area, one for the progress and one for the question, and the
 * window gets a pointer to each so that it can switch between them.
 */
#include "scenes/windows/download_window_view.h"

#include "engine/widgets/image.h"
#include "scenes/kit/theme.h"
#include "ui/windows/download_window.h"

namespace scenes {
namespace {

constexpr float kPanelWidth = 1040, kPanelHeight = 440;
constexpr float kLineWidth = 880;
constexpr float kBarWidth = 760, kBarHeight = 40;

}  // namespace

DownloadWindow& BuildDownloadWindow(const Node& canvas) {
  Node root = canvas.Child("Download Window").Fill();
  auto& window = root.Add<DownloadWindow>();
  HouseWindowMotion(window);
  // Only its buttons close it: a download under way is not left by a stray tap or the back key.
  window.onBackPressedCloseWindow = false;

  root.Group(&window.windowCanvasGroup);
  // Unlike a dimmer with a button on it, this one is only a flat picture, so no tap on it is wired
  // to the window.
  root.Child("Dimmer", [](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(kPanelWidth, kPanelHeight).Picture("panel").Rect();
    frame.Child("Progress", [&](Node group) {
      window.progressGroup = &group.Object();
      group.Fill().Column(Metrics::padding, Metrics::padding);
      group.Child("Text", [&](Node n) {
        n.Prefer(kLineWidth, 96).Label(Looks::Body(), &window.progressText).Fit(Type::note);
      });
      group.Child("Bar", [&](Node track) {
        track.Prefer(kBarWidth, kBarHeight).Picture("progress-track");
        track.Child("Fill", [&](Node fill) {
          // The inset of 4 on each side leaves a fill of 752 by 32 inside the 760 by 40 track.
          // Picture also stores the image in window.progress, which the next lines use, so it has
          // to come first.
          fill.Fill({4, 4, 4, 4}).Picture("progress-fill", &window.progress);
          window.progress->type = engine::Image::Type::Filled;
          window.progress->fillMethod = engine::geometry::FillMethod::Horizontal;
          // The bar starts empty; a filled image shows the share given here, so 0.5 would show
          // half of its width.
          window.progress->fillAmount = 0;
        });
      });
    });
    frame.Child("Control", [&](Node group) {
      window.controlGroup = &group.Object();
      // Both groups cover the whole frame and would be drawn over each other, so this one starts
      // hidden and the progress is what shows first.
      group.Fill().Column(Metrics::padding, Metrics::padding).Hidden();
      group.Child("Content", [&](Node n) {
        n.Prefer(kLineWidth, 150).Label(Looks::Body(), &window.content).Fit(Type::note);
      });
      group.Child("Buttons", [&](Node buttons) {
        // The two answers take 300 + 380 = 680 of the line's 880, which leaves 200 for the gap and
        // the margins.
        buttons.Prefer(kLineWidth, Metrics::buttonHeight).Row(Metrics::gap);
        buttons.Child("No", [&](Node no) {
          no.Prefer(300, Metrics::buttonHeight).Picture("button-secondary").Button(&window.noButton);
          no.Child("Caption",
                   [&](Node n) { n.Fill().Label(Looks::Caption(), &window.noName).Fit(Type::note); });
        });
        buttons.Child("Yes", [&](Node yes) {
          yes.Prefer(380, Metrics::buttonHeight).Picture("button-primary").Button(&window.yesButton);
          yes.Child("Caption", [&](Node n) {
            n.Fill().Label(Looks::CaptionOnPrimary(), &window.yesName).Fit(Type::note);
          });
        });
      });
    });
  });
  return window;
}

}  // namespace scenes
