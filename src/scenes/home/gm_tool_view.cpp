/*
 * Builds the developer panel as a root with its own canvas, or nothing at all when the
 * configuration does not ask for it. Fields push each change of their text into the GmTool
 * component, and commands call it without reading any field, so a command works on what the tool
 * was last given. Row chains these pieces into a line, and BuildRows lists the lines from top to
 * bottom. The panel starts invisible and deaf to touches, and two buttons call ToggleOpen.
 */
#include "scenes/home/gm_tool_view.h"

#include "app/developer/gm_tool.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "memories/memory_puzzle_window.h"
#include "platform/config/config.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/theme.h"

#include <functional>

namespace scenes {
namespace {

using Aerivale::GmTool;

// Over every window of the home scene, so that it can change what they show while they are open;
// under the dialogue box, the notices, the guidance's ring and the shell's cover.
constexpr int kPanelCanvasOrder = 700;
// Below the HUD's top row, so that the dandelion counter and the corner buttons stay in sight.
constexpr float kPanelWidth = 1600, kPanelHeight = 850, kPanelFoot = 40;
constexpr float kPadding = 40, kSpacing = 14;
// 1600 - 2 * 40 = 1520. The fullest row, Memories, takes 180 + 230 + 130 + 5 * 170 plus 7 gaps of
// 14, which is 1488, so another command there would not fit.
constexpr float kRowWidth = kPanelWidth - 2 * kPadding;
constexpr float kRowHeight = 64;
constexpr float kLabelWidth = 180;
constexpr float kIdWidth = 230, kCountWidth = 130, kSettingWidth = 160;
constexpr float kCommandWidth = 170, kWideCommandWidth = 270;
constexpr float kCaptionSize = 26, kFieldTextSize = 28, kSmallestCaption = 18;

TextLook CommandCaption() {
  return {Kit::Bold(), kCaptionSize, Palette::ink, engine::HorizontalAlign::Centre, false};
}
TextLook FieldText() {
  return {Kit::Medium(), kFieldTextSize, Palette::ink, engine::HorizontalAlign::Left, false};
}
// The same font and size as the typed text, and Field gives both the same inset, so the hint
// stands where typing will begin; only the ink and its opacity of 0.55 differ.
TextLook FieldHint() {
  return {Kit::Medium(), kFieldTextSize, Palette::quietInk.WithAlpha(0.55f), engine::HorizontalAlign::Left,
          false};
}

// One row of the panel: its label, then fields and commands from left to right.
class Row {
 public:
  // A Row lives only for the chained statement that uses it; the objects it creates stay in the
  // scene. The name is both the object's name and the label's text.
  Row(const Node& frame, GmTool& tool, const char* name) : tool_(tool), row_(frame.Child(name)) {
    row_.Prefer(kRowWidth, kRowHeight).Row(kSpacing);
    row_.Object().Get<engine::HorizontalLayout>()->childAlignment = engine::Alignment::MiddleLeft;
    row_.Child("Label", [&](Node n) {
      n.Prefer(kLabelWidth, kRowHeight).Label(Looks::Label(), nullptr, name).Fit(22);
    });
  }

  // A text field; what is typed goes to the handler as it changes.
  Row& Field(const char* name, const char* hint, float width, void (GmTool::*handler)(const std::string&)) {
    row_.Child(name, [&](Node field) {
      field.Prefer(width, kRowHeight).Picture("input-field");
      auto& input = field.Add<engine::InputField>();
      input.caretColor = Palette::ink;
      input.selectionColor = Palette::gold.WithAlpha(0.5f);
      const glm::vec4 inset{Metrics::gap, 0, Metrics::gap, 0};
      field.Child("Hint", [&](Node n) {
        engine::Weak<engine::Text> text;
        n.Fill(inset).Label(FieldHint(), &text, hint).Fit(kSmallestCaption);
        text->verticalAlignment = engine::VerticalAlign::Middle;
        text->raycastTarget = false;
        input.placeholder = text.Get();
      });
      field.Child("Text", [&](Node n) {
        n.Fill(inset).Label(FieldText(), &input.textComponent);
        input.textComponent->verticalAlignment = engine::VerticalAlign::Middle;
        // Typed markup stays plain characters and does not change the text's look.
        input.textComponent->richText = false;
      });
      // Captures the tool and the member pointer, not this: the Row is long gone when the text
      // changes. The handler gets the raw text, so empty or non-numeric input reaches the tool as
      // it was typed.
      input.onValueChanged.AddInScene(
          tool_, [&tool = tool_, handler](const std::string& text) { (tool.*handler)(text); });
    });
    return *this;
  }

  // The command takes the tool as a parameter, so callers can pass lambdas that capture nothing.
  // The name also serves as the caption.
  Row& Command(const char* name, std::function<void(GmTool&)> command, float width = kCommandWidth) {
    row_.Child(name, [&](Node button) {
      engine::Weak<engine::Button> pressed;
      button.Prefer(width, kRowHeight).Picture("button-secondary").Button(&pressed);
      button.Child("Caption", [&](Node n) {
        n.Fill({8, 0, 8, 6}).Label(CommandCaption(), nullptr, name).Fit(kSmallestCaption);
      });
      // The command can be moved out of the parameter because the surrounding callback runs once
      // per call; from then on the listener owns it.
      pressed->onClick.AddInScene(tool_, [&tool = tool_, command = std::move(command)] { command(tool); });
    });
    return *this;
  }

 private:
  GmTool& tool_;
  Node row_;
};

// Opens the home scene's memory puzzle on a memory, as the bonsai does, with the test settings.
void OpenPuzzle(const std::string& memoryID, float time, int32_t size, int32_t turn, bool allRandom) {
  // Without a puzzle window the request is dropped silently. Otherwise the memory and the settings
  // go in first, so the window opens with them already in place.
  MemoryPuzzleWindow* window = MemoryPuzzleWindow::Instance();
  if (!window) return;
  window->SetWithMemory(memoryID, time, size, turn, allRandom);
  window->OpenWindow();
}

// Eight rows of 64, the title of 64, the message of 48, nine gaps of 14 and the padding of 80 come
// to 830 of the frame's 850. A ninth row needs 78 more and would overflow the panel.
void BuildRows(const Node& frame, GmTool& tool) {
  Row(frame, tool, "Dandelions")
      .Field("Count", "count", kIdWidth, &GmTool::OnUpdateDandelionCount)
      .Command("Add", [](GmTool& t) { t.AddDandelion(); })
      .Command("Remove", [](GmTool& t) { t.RemoveDandelion(); });
  Row(frame, tool, "Memories")
      .Field("ID", "memory id", kIdWidth, &GmTool::OnMemoryIDUpdate)
      .Field("Count", "count", kCountWidth, &GmTool::OnMemoryCountUpdate)
      .Command("Add", [](GmTool& t) { t.AddPhoto(); })
      .Command("Add count", [](GmTool& t) { t.AddPhotoRange(); })
      .Command("Remove", [](GmTool& t) { t.RemoveMemory(); })
      .Command("Unlock all", [](GmTool& t) { t.UnlockAll(); })
      .Command("Reset", [](GmTool& t) { t.ResetPhoto(); });
  Row(frame, tool, "Souvenirs")
      .Field("ID", "souvenir id", kIdWidth, &GmTool::OnSouvenirIDUpdate)
      .Field("Count", "count", kCountWidth, &GmTool::OnSouvenirCountUpdate)
      .Command("Add", [](GmTool& t) { t.AddSouvenir(); })
      .Command("Add all", [](GmTool& t) { t.AddAllSouvenir(); })
      .Command("Reset", [](GmTool& t) { t.ResetSouvenir(); });
  Row(frame, tool, "Items")
      .Field("ID", "item id", kIdWidth, &GmTool::OnItemIDUpdate)
      .Field("Count", "count", kCountWidth, &GmTool::OnItemCountUpdate)
      .Command("Add", [](GmTool& t) { t.AddItem(); })
      .Command("Add all", [](GmTool& t) { t.AddAllItem(); })
      .Command("Reset", [](GmTool& t) { t.ResetItem(); });
  Row(frame, tool, "Friends")
      .Field("ID", "friend id", kIdWidth, &GmTool::OnFriendIDUpdate)
      .Command("Visit", [](GmTool& t) { t.AddFriend(); })
      .Command("Bye-bye", [](GmTool& t) { t.FriendByeBye(); })
      .Command("Video friend back", [](GmTool& t) { t.ADFriendComeback(); }, kWideCommandWidth);
  // 230 + 14 + 130 + 40 = 414: the width of an ID and a count field with the gap between them,
  // plus 40 for the longer hint.
  Row(frame, tool, "Guidance")
      .Field("ID", "checkpoint or memory id", kIdWidth + kSpacing + kCountWidth + 40,
             &GmTool::UpdateTutorialID)
      .Command("Remove", [](GmTool& t) { t.RemoveTutorial(); })
      .Command("Pass all checkpoints", [](GmTool& t) { t.UnlockAllTutorialCheckpoint(); }, kWideCommandWidth);
  // The puzzle is of the memory whose id stands in the guidance row's field.
  Row(frame, tool, "Puzzle")
      .Field("Size", "size", kSettingWidth, &GmTool::UpdateSize)
      .Field("Time", "seconds", kSettingWidth, &GmTool::UpdateTime)
      .Field("Turn", "turns", kSettingWidth, &GmTool::UpdateTurn)
      .Command("Play", [](GmTool& t) { t.PlayPuzzle(false); })
      .Command("Play all random", [](GmTool& t) { t.PlayPuzzle(true); }, kWideCommandWidth);
  Row(frame, tool, "Save")
      .Command("Dispel all", [](GmTool& t) { t.DispelAll(); })
      .Command(
          "Full light speed", [](GmTool& t) { t.ResetLightspeed(); }, kWideCommandWidth)
      .Command("Delete save", [](GmTool& t) { t.RemoveSave(); }, kWideCommandWidth);
}

}  // namespace

// Returns null and leaves the scene untouched when the developer console is off, so callers have
// to check. Otherwise the tool belongs to the scene, and the pointer lasts only as long as its
// root.
GmTool* BuildGmTool(engine::Scene& scene, const platform::Config& config) {
  if (!config.developerConsole) return nullptr;
  auto& root = scene.AddRoot("Developer Panel");
  root.Add<engine::Canvas>().sortOrder = kPanelCanvasOrder;
  auto& tool = root.Add<GmTool>();
  tool.openPuzzle = OpenPuzzle;
  Node canvas(root);

  // Under the panel, over the island and the home screen: their touches stop here.
  canvas.Child("Raycast Block", [&](Node n) {
    n.Fill().Flat(Palette::dimmer).Hidden();
    tool.raycastBlock = &n.Object();
  });
  canvas.Child("Panel", [&](Node panel) {
    panel.Fill().Group(&tool.canvasGroup);
    // Alpha alone would leave an invisible panel that still catches touches, so both touch flags
    // go off with it. The object itself stays active.
    panel.Object().Get<engine::CanvasGroup>()->alpha = 0;
    tool.canvasGroup->interactable = false;
    tool.canvasGroup->blocksRaycasts = false;
    panel.Child("Frame", [&](Node frame) {
      frame.Pin({0.5f, 0}, kPanelWidth, kPanelHeight, {0, kPanelFoot})
          .Picture("panel")
          .Column(kSpacing, kPadding);
      frame.Child("Title", [](Node n) {
        n.Prefer(kRowWidth, 64).Label(Looks::Title(), nullptr, "Developer panel").Fit(36);
      });
      BuildRows(frame, tool);
      frame.Child("Message", [&](Node n) {
        n.Prefer(kRowWidth, 48).Label(Looks::Tip(), &tool.message).Fit(kSmallestCaption);
        tool.message->alignment = engine::HorizontalAlign::Centre;
      });
      frame.Child("Close", [&](Node close) {
        // The frame is a column; without this the button would be laid out as one more row and
        // lose its place in the corner.
        close.Add<engine::LayoutElement>().ignoreLayout = true;
        engine::Weak<engine::Button> button;
        close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {16, 16})
            .Picture("button-icon")
            .Button(&button);
        close.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-close"); });
        button->onClick.AddInScene(tool, [&tool] { tool.ToggleOpen(); });
      });
    });
  });
  // Last, over the blocker: it closes the panel as it opened it.
  canvas.Child("Toggle", [&](Node toggle) {
    engine::Weak<engine::Button> button;
    toggle.Pin({0, 0}, Metrics::iconButton, Metrics::iconButton, {Metrics::margin, Metrics::margin})
        .Picture("button-icon")
        .Button(&button);
    toggle.Child("Caption", [](Node n) { n.Fill({0, 4, 0, 0}).Label(CommandCaption(), nullptr, "GM"); });
    button->onClick.AddInScene(tool, [&tool] { tool.ToggleOpen(); });
    tool.openButton = &toggle.Object();
  });
  return &tool;
}

}  // namespace scenes
