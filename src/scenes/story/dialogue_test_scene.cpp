/*
 * Assembles a scene that can play dialogues by itself: camera, event system, table texts,
 * backdrop, dialogue box and a small control canvas. The reader component is the centre of it; the
 * controls store their widgets in its fields, and their clicks call its StartEvent and BreakEvent.
 * The dialogue box has to exist before the control canvas, whose sort order is taken from it.
 */
#include "scenes/story/dialogue_test_scene.h"

#include "engine/graphics/camera.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"
#include "scenes/story/dialog_box_view.h"
#include "story/dialog_control.h"
#include "story/dialog_test_reader.h"
#include "ui/localisation/language_loader.h"
#include "ui/localisation/localization_manager.h"

namespace scenes {
namespace {

constexpr float kPanelWidth = 1040;
// What the column leaves between its left and right padding, so the rows span the panel exactly.
constexpr float kRowWidth = kPanelWidth - 2 * Metrics::padding;
constexpr float kButtonWidth = 280;
constexpr float kMessageHeight = 40;

// The table texts without the shell: the manager loads its test language through this loader.
void Localisation(engine::Scene& scene) {
  auto& root = scene.AddRoot("Localisation");
  auto& localization = root.Add<LocalizationManager>();
  // One face serves all three font fields, so the choice between them makes no difference to the
  // look here.
  localization.otherFont = localization.tcFont = localization.zendoFont = Kit::Medium();
  localization.testLanguageLoader = &root.AddChild("Language Loader").Add<LanguageLoader>();
}

}  // namespace

void BuildDialogueTestScene(engine::Scene& scene) {
  auto& camera = scene.AddRoot("Main Camera");
  camera.transform.SetLocalPosition(glm::vec3(0, 0, -10));
  camera.Add<engine::Camera>();
  scene.AddRoot("Event System").Add<engine::EventSystem>();
  // Comes before the reader and the dialogue box, so the localisation objects are already in the
  // scene when those are built.
  Localisation(scene);

  auto& root = scene.AddRoot("Dialogue Test");
  auto& reader = root.Add<DialogTestReader>();

  auto& backdrop = root.AddChild("Backdrop Canvas");
  backdrop.Add<engine::Canvas>();
  HomeSky(Node(backdrop));

  DialogControl& player = BuildDialogBox(root);

  // Over the box, whose tap catcher covers the screen: the break button is pressed while the
  // box waits for its tap.
  auto& controls = root.AddChild("Reader Canvas");
  // The box's canvas has order 800, which puts this one at 801. Reading it from the player keeps
  // the controls on top if that number changes.
  controls.Add<engine::Canvas>().sortOrder = engine::Canvas::Of(player.GetObject())->sortOrder + 1;
  Node canvas(controls);

  canvas.Child("Entry", [&](Node panel) {
    // Follows the column's content: padding above and below, the button row, one gap and the
    // message line of 40. A further line in the panel needs its height and another gap added here.
    const float height = 2 * Metrics::padding + Metrics::buttonHeight + Metrics::gap + kMessageHeight;
    panel.Pin({0.5f, 1}, kPanelWidth, height, {0, -Metrics::margin})
        .Picture("panel")
        .Column(Metrics::gap, Metrics::padding);
    // The entry panel starts visible and the break button hidden; the reader holds them as
    // hideGroup and showGroup to swap them. Both hang from the top centre at the same margin, so
    // they are meant to be shown in turn.
    reader.hideGroup = &panel.Object();
    panel.Child("Row", [&](Node row) {
      row.Prefer(kRowWidth, Metrics::buttonHeight).Row(Metrics::gap);
      row.Child("ID", [&](Node field) {
        // The field takes what the start button's 280 and the gap leave of the row.
        field.Prefer(kRowWidth - kButtonWidth - Metrics::gap, Metrics::buttonHeight).Picture("input-field");
        auto& input = field.Add<engine::InputField>();
        input.caretColor = Palette::ink;
        input.selectionColor = IslandPalette::gold;
        field.Child("Text", [&](Node n) {
          n.Fill({Metrics::gap, 0, Metrics::gap, 0}).Label(Looks::Label(), &input.textComponent);
        });
        reader.inputField = &input;
      });
      row.Child("Start", [&](Node start) {
        engine::Weak<engine::Button> button;
        start.Prefer(kButtonWidth, Metrics::buttonHeight).Picture("button-primary").Button(&button);
        start.Child("Caption", [](Node n) { n.Fill().Label(Looks::CaptionOnPrimary(), nullptr, "Start"); });
        // The local handle is filled by the Button call above, so the handler can be attached only
        // after that chain. The handle may then go, since the button belongs to the scene.
        button->onClick.AddInScene(reader, [&reader] { reader.StartEvent(); });
      });
    });
    panel.Child("Message",
                [&](Node n) { n.Prefer(kRowWidth, kMessageHeight).Label(Looks::Tip(), &reader.text); });
  });

  canvas.Child("Break", [&](Node stop) {
    engine::Weak<engine::Button> button;
    stop.Pin({0.5f, 1}, kButtonWidth, Metrics::buttonHeight, {0, -Metrics::margin})
        .Picture("button-secondary")
        .Button(&button)
        .Hidden();
    // A fixed caption rather than a table key, so it reads the same in every language.
    stop.Child("Caption", [](Node n) { n.Fill().Label(Looks::Caption(), nullptr, "Break"); });
    button->onClick.AddInScene(reader, [&reader] { reader.BreakEvent(); });
    reader.showGroup = &stop.Object();
  });
}

}  // namespace scenes
