#include "scenes/shell/cloud_save_view.h"

#include "app/cloud/cloud_save_manager.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"

namespace scenes {

Aerivale::CloudSaveManager& BuildCloudSave(engine::Scene& scene) {
  return scene.AddRoot("Cloud Save Manager").Add<Aerivale::CloudSaveManager>();
}

void BuildStartupCloudSave(GlobalManager& manager, const Node& canvas) {
  Node offer = canvas.Child("Startup Cloud Save").Fill();
  manager.startupCloudSave = &offer.Object();
  // The island is not awake yet: its sky stands behind the question, as behind the language.
  HomeSky(offer);
  offer.Child("Veil", [](Node n) { n.Fill().Flat(engine::Color{1, 0.98f, 0.94f, 0.25f}); });
  offer.Child("Frame", [&](Node frame) {
    frame.Centre(1040, 540).Picture("panel").Column(Metrics::gap, 72);
    frame.Child("Title", [](Node n) {
      n.Prefer(880, 72).Label(Looks::Title()).Fit(36).Key("StartupCloudSave_Title");
    });
    frame.Child("Content", [](Node n) {
      n.Prefer(880, 180).Label(Looks::Body()).Fit(Type::note).Key("StartupCloudSave_Text");
    });
    frame.Child("Buttons", [&](Node buttons) {
      buttons.Prefer(880, Metrics::buttonHeight).Row(Metrics::gap);
      buttons.Child("No", [&](Node no) {
        no.Prefer(300, Metrics::buttonHeight).Picture("button-secondary").Button(&manager.startupCloudSaveNo);
        no.Child("Caption", [](Node n) { n.Fill().Label(Looks::Caption()).Key("StartupCloudSave_No"); });
      });
      buttons.Child("Yes", [&](Node yes) {
        yes.Prefer(380, Metrics::buttonHeight).Picture("button-primary").Button(&manager.startupCloudSaveYes);
        yes.Child("Caption",
                  [](Node n) { n.Fill().Label(Looks::CaptionOnPrimary()).Key("StartupCloudSave_Yes"); });
      });
    });
  });
  offer.Hidden();
}

}  // namespace scenes
