/*
 * Builds the voice pack offer hidden on the canvas it is given and stores its parts in the global
 * manager, which is the only link between this view and the code that runs it. No click handler is
 * attached here; the buttons are merely handed over. Titles and language names come from table
 * keys, while each row's button caption is left without one. The download window is built last.
 */
#include "scenes/shell/voice_pack_panel_view.h"

#include "app/shell/global_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"
#include "scenes/windows/download_window_view.h"
#include "ui/windows/download_window.h"

namespace scenes {
namespace {

constexpr float kPanelWidth = 1040, kPanelHeight = 660;
constexpr float kLineWidth = 880;
constexpr float kRowButton = 300;

// The row fills the two weak handles it is passed, so each call needs its own pair of manager
// fields.
void VoiceRow(const Node& frame, const char* name, const char* key, engine::Weak<engine::Text>* caption,
              engine::Weak<engine::Button>* button) {
  frame.Child(name, [&](Node row) {
    row.Prefer(kLineWidth, Metrics::buttonHeight).Row(Metrics::gap);
    row.Child("Language", [&](Node n) {
      // Name, gap and button add up to the full line: 880 less 300 and the gap leaves the name its
      // share.
      n.Prefer(kLineWidth - kRowButton - Metrics::gap, Metrics::buttonHeight);
      TextLook look = Looks::Label();
      n.Label(look).Key(key).Fit(Type::note);
    });
    row.Child("Button", [&](Node b) {
      b.Prefer(kRowButton, Metrics::buttonHeight).Picture("button-secondary").Button(button);
      b.Child("Caption", [&](Node n) { n.Fill().Label(Looks::Caption(), caption); });
    });
  });
}

}  // namespace

void BuildVoicePackPanel(GlobalManager& manager, const Node& canvas) {
  // The rows' buttons are built with the same picture as settingOff, so both start in that look.
  manager.settingOff = Kit::Picture("button-secondary");
  manager.settingOn = Kit::Picture("button-chosen");
  Node panel = canvas.Child("Voice Pack Panel").Fill();
  manager.predownloadCV = &panel.Object();
  // The island's sky stands behind the offer, as behind the language choice.
  HomeSky(panel);
  panel.Child("Veil", [](Node n) { n.Fill().Flat(Palette::dimmer); });
  panel.Child("Frame", [&](Node frame) {
    frame.Centre(kPanelWidth, kPanelHeight).Picture("panel").Column(Metrics::gap, Metrics::padding);
    frame.Child("Title",
                [](Node n) { n.Prefer(kLineWidth, 80).Label(Looks::Title()).Key("CV_Title").Fit(36); });
    frame.Child("Text", [](Node n) {
      n.Prefer(kLineWidth, 120).Label(Looks::Body()).Key("CV_Text").Fit(Type::note);
    });
    VoiceRow(frame, "Japanese", "CV_JP", &manager.predownloadCVJPText, &manager.predownloadCVJPButton);
    VoiceRow(frame, "Chinese", "CV_SC", &manager.predownloadCVSCText, &manager.predownloadCVSCButton);
    frame.Child("Finish", [&](Node finish) {
      finish.Prefer(kLineWidth, Metrics::buttonHeight + Metrics::gap).Row(0);
      finish.Child("Button", [&](Node b) {
        b.Prefer(380, Metrics::buttonHeight)
            .Picture("button-primary")
            .Button(&manager.predownloadCVENDButton);
        b.Child("Caption",
                [](Node n) { n.Fill().Label(Looks::CaptionOnPrimary()).Key("CV_Finish").Fit(Type::note); });
      });
    });
  });
  panel.Hidden();
  // A child of the canvas, not of the panel, so hiding the panel does not hide this window with
  // it.
  manager.downloadWindow = &BuildDownloadWindow(canvas);
}

}  // namespace scenes
