/*
 * Builds the light-speed window as one column of lines and links it with the hub in both
 * directions: the window takes the hub's confirmation dialog, and the hub gets the finished
 * window. The window's fields are filled while the tree is built, so its texts and buttons can be
 * updated later without searching for them. The return button is only stored, while the time-jump
 * button also gets its press handler here, which goes to the hub. Parts that are not always needed
 * start switched off.
 */
#include "scenes/journeys/light_speed_window_view.h"

#include "engine/graphics/material.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "journeys/light_speed_window.h"
#include "scenes/kit/theme.h"

namespace scenes {

LightSpeedWindow& BuildLightSpeedWindow(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Light Speed Window").Fill();
  auto& window = root.Add<LightSpeedWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  window.normalMat = nullptr;
  window.disabledMat = engine::Material::Make(engine::Look::Grey);
  // Read once, so the hub's dialog has to be set before this window is built; one set later does
  // not reach it.
  window.confirmation = hub.confirmation;

  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    // The height of 660 is only a start, since the fitter below replaces it with the sum of the
    // column's lines, gaps and padding.
    window.windowFrame =
        &frame.Centre(960, 660).Picture("panel").Column(Metrics::gap, Metrics::padding).Rect();
    // The panel is as tall as what it shows: without the time jump it closes up under the return.
    frame.Add<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    frame.Child("Title", [&](Node n) { n.Prefer(840, 72).Label(Looks::Title()).Key("LightSpeedTitle"); });
    frame.Child("Countdown", [&](Node n) {
      n.Prefer(840, 56).Label({Kit::Bold(), Type::counter, Palette::quietInk}, &window.returnTime);
    });
    frame.Child("Return", [&](Node row) {
      row.Prefer(840, Metrics::buttonHeight).Row(Metrics::gap);
      row.Child("Price", [&](Node price) {
        price.Prefer(200, Metrics::buttonHeight);
        price.Child("Icon", [](Node n) { n.Pin({0, 0.5f}, 64, 64).Picture("icon-dandelion"); });
        price.Child("Amount", [&](Node n) {
          // The left inset of 72 is the icon's 64 and 8 of space.
          n.Fill({72, 0, 0, 0})
              .Label({Kit::Bold(), Type::counter, Palette::ink, engine::HorizontalAlign::Left, false},
                     &window.lightSpeedRequireAmount);
        });
      });
      row.Child("Come Back", [&](Node button) {
        button.Prefer(456, Metrics::buttonHeight).Picture("button-primary").Button(&window.returnButton);
        // Two faces fill the same button, Available shown and Watch hidden at first. The window
        // gets both objects, so a whole face can be switched at once; with both active they would
        // lie on top of each other.
        button.Child("Available", [&](Node available) {
          available.Fill();
          window.returnAvailable = &available.Object();
          available.Child("Caption",
                          [&](Node n) { n.Fill().Label(Looks::CaptionOnPrimary(), &window.returnText); });
        });
        button.Child("Watch", [&](Node watch) {
          watch.Fill().Hidden();
          window.returnWatchADs = &watch.Object();
        });
      });
    });
    // Returns have no charges: these two lines stay empty and take no room.
    for (auto [name, text] : {std::pair{"Charges", &window.lightSpeedCharges},
                              std::pair{"Cooldown", &window.lightSpeedCooldown}}) {
      frame.Child(name, [&](Node n) {
        // An ignored child is neither placed by the column nor counted by the fitter, and adds no
        // gap. Its place comes from the Pin below instead.
        n.Add<engine::LayoutElement>().ignoreLayout = true;
        n.Pin({0.5f, 0}, 840, 1).Label(Looks::Note(), text);
      });
    }
    frame.Child("Time Jump", [&](Node jump) {
      jump.Prefer(600, 120).Picture("button-secondary").Button(&window.jumpTimeButton);
      jump.Child("Saves", [&](Node n) {
        n.Pin({0.5f, 1}, 560, 52, {0, -14}).Label(Looks::Caption(), &window.jumpTimeText).Fit(Type::note);
      });
      jump.Child("Left", [&](Node n) {
        n.Pin({0.5f, 0}, 560, 40, {0, 16})
            .Label({Kit::Medium(), Type::note, Palette::quietInk}, &window.jumpTimeTimesText);
      });
      // Shown only while a jump is offered; pressing it asks for the time-jump video.
      engine::Weak<MainUI> weakHub(&hub);
      // The button field was filled by the Button call above, so the handler can only be added
      // after it. The hub is held weakly: once it is gone, a press does nothing.
      window.jumpTimeButton->onClick.AddInScene(window, [weakHub] {
        if (weakHub) weakHub->ShowAvailableADJumpTime();
      });
      // Switched off last, when its children exist and the window's fields point at them. An
      // inactive child leaves the column, which makes the panel shorter by this button's 120 and
      // one gap.
      jump.Object().SetActive(false);
    });
    frame.Child("Reset", [&](Node n) {
      n.Prefer(840, 40).Hidden().Label({Kit::Medium(), Type::note, Palette::quietInk},
                                       &window.jumpTimeTimeLeftText);
    });
    CloseButton(frame, window);
  });
  // Handed over at the end, so the hub never holds a half-built window.
  hub.lightSpeedWindow = &window;
  return window;
}

}  // namespace scenes
