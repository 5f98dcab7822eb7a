/*
 * Builds a console component on its own root canvas and wires it to a panel with an output text
 * and an input field. The configuration is tested first, so a disabled console adds no object to
 * the scene. The component is made before the widgets, because the builder calls write the canvas
 * group and the text into its fields. The panel starts invisible, and showing it means changing
 * the group stored in the console.
 */
#include "scenes/shell/developer_console_view.h"

#include "app/shell/global_manager.h"
#include "engine/graphics/renderable.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "framework/debugging/developer_console.h"
#include "platform/config/config.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"

namespace scenes {

namespace {

// Above the shell's cover (1000): the console reads over everything, loading included.
constexpr int kConsoleCanvasOrder = 1100;
// The output gets what the field and three gaps leave of this height: 560 - 72 = 488, less 3 *
// Metrics::gap.
constexpr float kPanelHeight = 560;
constexpr float kFieldHeight = 72;
constexpr float kLineSize = 22;

// The console's own dusk: the house ink, deep enough that light lines read on it.
constexpr engine::Color kPanelColour{0x2c / 255.f, 0x28 / 255.f, 0x48 / 255.f, 0.97f};
constexpr engine::Color kFieldColour{0x4a / 255.f, 0x3f / 255.f, 0x6b / 255.f, 1};

}  // namespace

void BuildDeveloperConsole(engine::Scene& scene, const platform::Config& config) {
  if (!config.developerConsole) return;
  auto& root = scene.AddRoot("Developer Console");
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = kConsoleCanvasOrder;
  auto& console = root.Add<Tavrin::Debugging::DeveloperConsole>();
  console.enableDebugMode = config.developerConsole;
  console.consoleCanvas = &canvas;
  // The system lines read in the house's own colours rather than pure primaries.
  console.normalTextColor = Palette::paper;
  console.systemTextColor = {0.62f, 0.9f, 0.72f, 1};
  console.warningTextColor = Palette::gold;
  console.errorTextColor = {1, 0.55f, 0.55f, 1};
  // Looks the manager up at each call instead of holding a pointer to it. With no manager there is
  // no loading to wait for, so the answer is true.
  console.loadCompleted = [] {
    GlobalManager* manager = GlobalManager::Instance();
    return manager == nullptr || manager->loadCompleted;
  };

  Node panel = Node(root)
                   .Child("Panel")
                   .Pin({0.5f, 1}, 1920, kPanelHeight)
                   .Flat(kPanelColour)
                   .Group(&console.consoleCanvasGroup);
  // Group has just filled this pointer, so these lines must follow the panel's chain. Zero alpha
  // only hides the panel; the other two flags keep it from taking input or stopping taps meant for
  // what lies beneath.
  console.consoleCanvasGroup->alpha = 0;
  console.consoleCanvasGroup->interactable = false;
  console.consoleCanvasGroup->blocksRaycasts = false;
  panel.Child("Output", [&](Node area) {
    // The bottom inset is the field's height plus one gap below the field and one above it, so
    // output never runs under the input.
    area.Fill({Metrics::margin, kFieldHeight + 2 * Metrics::gap, Metrics::margin, Metrics::gap});
    area.Add<engine::RectMask>();  // the oldest lines scroll away above the panel
    area.Child("Text", [&](Node n) {
      n.Fill().Label({Kit::Medium(), kLineSize, Palette::paper, engine::HorizontalAlign::Left, true},
                     &console.textOutput);
      // Text sits on the bottom edge, which keeps the last lines in view when the output outgrows
      // its area.
      console.textOutput->verticalAlignment = engine::VerticalAlign::Bottom;
      console.textOutput->raycastTarget = false;
    });
  });
  panel.Child("Input", [&](Node field) {
    field.Pin({0.5f, 0}, 1920 - 2 * Metrics::margin, kFieldHeight, {0, Metrics::gap}).Flat(kFieldColour);
    auto& input = field.Add<engine::InputField>();
    input.caretColor = Palette::paper;
    input.selectionColor = Palette::gold.WithAlpha(0.5f);
    field.Child("Text", [&](Node n) {
      n.Fill({Metrics::gap, 0, Metrics::gap, 0})
          .Label({Kit::Medium(), 28, Palette::paper, engine::HorizontalAlign::Left, false},
                 &input.textComponent);
      input.textComponent->verticalAlignment = engine::VerticalAlign::Middle;
      // Typed markup stays visible as plain characters instead of styling the command.
      input.textComponent->richText = false;
    });
    console.textInput = &input;
  });
}

}  // namespace scenes
