// The dialogue test scene as a writer uses it: an id typed into the field and started with the
// button, answered with a message or played in the game's own box; a chain tapped through to its
// end or broken off after the line on screen; the controls giving way to the break button while
// a dialogue plays. The scene runs alone, without the shell, on the languages package.
#include "scenes/story/dialogue_test_scene.h"
#include "app/shell/global_manager.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "story/dialog_test_reader.h"
#include "support/scene_harness.h"
#include "ui/localisation/localization_manager.h"

#include <gmock/gmock.h>

namespace {

// A chain of three lines, for breaking off; the shipped dialogues are one line each.
constexpr const char* kChain =
    "ID,Next Dialog,Speaker,Content,BGM,CG,Position Left,Position Right,localized,Focus Items\n"
    "Chain_A,Chain_B,Veyla,The first line of three.,,,cameo-Veyla:FadeIn,,false,\n"
    "Chain_B,Chain_C,Veyla,The second line of three.,,,cameo-Veyla,,false,\n"
    "Chain_C,,Veyla,The third line of three.,,,cameo-Veyla:FadeOut,,false,\n";

class DialogueTestSceneTest : public testing_support::SceneHarness {
 protected:
  DialogueTestSceneTest() : SceneHarness(1280, 720) {
    for (const char* package : {"ui", "fonts", "home", "resources"})
      engine::Assets::Instance().Mount(package);
    world().RegisterScene("DialogueTest", scenes::BuildDialogueTestScene);
    world().LoadScene("DialogueTest");
    Step();
    RunUntil([] {
      auto* texts = LocalizationManager::Instance();
      return texts && texts->languageLoaded && !DialogData::dialogList.empty();
    });
    reader = scene().FindComponent<DialogTestReader>();
  }

  DialogTestReader* reader = nullptr;
  DialogControl& Player() { return *DialogControl::Instance(); }
  engine::Typewriter& Writer() { return *Player().writer; }
  engine::Object& Field() { return reader->inputField->GetObject(); }
  engine::Object& StartButton() { return *reader->hideGroup->Find("Row/Start"); }
  engine::Object& BreakButton() { return *reader->showGroup; }
  const std::string& Message() { return reader->text->text; }
  const std::string& Line() { return Player().sayDialog->StoryText()->text; }
  bool ControlsShown() {
    return reader->hideGroup->ActiveInHierarchy() && !reader->showGroup->ActiveInHierarchy();
  }

  glm::vec2 CentreOf(const engine::Object& widget) {
    auto* canvas = engine::Canvas::Of(widget);
    canvas->RootCanvas().UpdateLayout();
    return canvas->ScreenRect(widget.transform).Center();
  }
  void TapWidget(const engine::Object& widget) { Tap(CentreOf(widget)); }
  void TapTheBox() { TapWidget(Player().sayDialog->StoryText()->GetObject()); }

  // Taps the field, clears it with the keys and types the id, as a writer would.
  void TypeID(const std::string& id) {
    TapWidget(Field());
    ASSERT_TRUE(reader->inputField->IsFocused());
    Key(engine::Key::End);
    while (!reader->inputField->GetText().empty()) Key(engine::Key::Backspace);
    if (!id.empty()) {
      engine::Input::Type(id);
      Step();
    }
    ASSERT_EQ(reader->inputField->GetText(), id);
  }
  void StartLine(const std::string& id) {
    TypeID(id);
    TapWidget(StartButton());
  }
};

TEST_F(DialogueTestSceneTest, RunsAloneWithItsOwnPortraitsAndTheTestLanguage) {
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(GlobalManager::Instance(), nullptr);
  ASSERT_NE(reader->characterBundle, nullptr);
  EXPECT_EQ(DialogData::characterBundle, reader->characterBundle);
  EXPECT_EQ(DialogData::GetCharacterBundle(), reader->characterBundle);
  EXPECT_NE(reader->characterBundle->Sprite("cameo-Veyla"), nullptr);
  EXPECT_TRUE(DialogData::dialogList.contains("Memory_001_Start")) << "the TC dialogue table";
  EXPECT_EQ(DialogData::dialogList.at("Memory_001_Start")->speaker.name, "薇拉");
  EXPECT_TRUE(ControlsShown());
  EXPECT_EQ(Message(), "");
}

TEST_F(DialogueTestSceneTest, AnIdThatCannotPlayIsAnsweredWithAMessage) {
  struct Case {
    std::string typed, message;
  };
  const Case cases[] = {
      {"", "ID cannot be empty"},
      {"   ", "ID cannot be empty"},
      {"\xe3\x80\x80", "ID cannot be empty"},  // an ideographic space
      {"No_Such_Line", "ID Not Found: No_Such_Line"},
      {" Memory_001_Start", "ID Not Found:  Memory_001_Start"},  // looked up as typed
      {"memory_001_start", "ID Not Found: memory_001_start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    StartLine(c.typed);
    EXPECT_EQ(Message(), c.message);
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(Player().playing);
    RunFor(0.5);
    EXPECT_FALSE(Player().sayDialog->GetObject().ActiveSelf()) << "the box stays away";
  }
}

TEST_F(DialogueTestSceneTest, AKnownIdPlaysInTheBoxAndTheControlsComeBackAtItsEnd) {
  StartLine("No_Such_Line");
  ASSERT_EQ(Message(), "ID Not Found: No_Such_Line");
  Screenshot("dialogue-test-scene-entry");

  StartLine("Memory_001_Start");
  EXPECT_EQ(Message(), "") << "a start clears the message";
  EXPECT_TRUE(Player().playing);
  EXPECT_FALSE(reader->hideGroup->ActiveInHierarchy());
  EXPECT_TRUE(BreakButton().ActiveInHierarchy());

  RunUntil([&] { return Writer().Busy(); });
  RunFor(0.6);  // the portrait has faded in
  EXPECT_EQ(Player().characterNameLeft->text, "薇拉");
  const engine::Image& portrait = *Player().characterPortraits[0];
  EXPECT_NE(portrait.sprite, nullptr) << "from the reader's own package";
  EXPECT_GT(portrait.color.a, 0.9f);
  EXPECT_NE(Line(), "Memory_001_Desc") << "the key's TC text, not the key";
  EXPECT_THAT(Line(), testing::HasSubstr("雪人"));

  TapTheBox();  // finishes the line
  RunFor(0.2);
  EXPECT_TRUE(Writer().WaitingForInput());
  Screenshot("dialogue-test-scene");
  // Without the shell no language sets the spacing: the box's own gives the look's two lines.
  const engine::TextLayout& layout = Player().sayDialog->StoryText()->CurrentLayout();
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline,
              scenes::DialogueMetrics::lineSpacing * layout.fontSize, 1);
  EXPECT_TRUE(layout.fits);
  EXPECT_FALSE(ControlsShown());

  TapTheBox();  // goes on: the chain is over
  RunFor(0.3);
  EXPECT_TRUE(Player().playing);
  EXPECT_FALSE(ControlsShown()) << "not before the end callback";
  RunFor(0.4);
  EXPECT_FALSE(Player().playing);
  EXPECT_TRUE(ControlsShown());
  RunFor(1);
  EXPECT_FALSE(Player().sayDialog->GetObject().ActiveSelf()) << "the box fades away";

  // The same id plays again from the controls that came back.
  TapWidget(StartButton());
  EXPECT_TRUE(Player().playing);
  EXPECT_FALSE(ControlsShown());
}

TEST_F(DialogueTestSceneTest, BreakEndsTheChainAfterTheLineOnScreen) {
  Tabra::CSVFactory factory;
  DialogData::LoadDialogCSV(kChain, factory);
  // Broken off while the first line is written, and while it waits for the tap.
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "waiting for the tap" : "being written");
    StartLine("Chain_A");
    RunUntil([&] { return Writer().Busy(); });
    RunFor(0.1);
    if (waiting) {
      TapTheBox();
      RunFor(0.1);
      ASSERT_TRUE(Writer().WaitingForInput());
    } else {
      ASSERT_TRUE(Writer().Writing());
    }
    TapWidget(BreakButton());
    EXPECT_EQ(Line(), "The first line of three.") << "the line shows whole";
    EXPECT_FALSE(Writer().Busy()) << "and waits for no tap";
    RunFor(0.3);
    EXPECT_TRUE(Player().playing) << "half a second passes before the end";
    RunFor(0.4);
    EXPECT_FALSE(Player().playing);
    EXPECT_TRUE(ControlsShown());
    RunFor(1);
    EXPECT_EQ(Line(), "The first line of three.") << "no later line was said";
    EXPECT_FALSE(Player().sayDialog->GetObject().ActiveSelf()) << "the box fades away";
  }

  // Unbroken, the same chain shows its three lines.
  StartLine("Chain_A");
  std::vector<std::string> lines;
  for (int line = 0; line < 3; ++line) {
    RunUntil([&] { return Writer().Busy(); });
    TapTheBox();
    RunFor(0.1);
    lines.push_back(Line());
    TapTheBox();
    RunFor(0.1);
  }
  RunFor(0.6);
  EXPECT_THAT(lines, testing::ElementsAre("The first line of three.", "The second line of three.",
                                          "The third line of three."));
  EXPECT_TRUE(ControlsShown());
}

}  // namespace

// Every row the lines may fill, even when a long line takes a third one, lies on the box's paper,
// clear of its lip and shadow.
TEST_F(DialogueTestSceneTest, TheLinesLieOnThePaper) {
  StartLine("Memory_001_Start");
  RunUntil([&] { return Writer().Busy(); });
  TapTheBox();
  RunFor(0.6);
  ASSERT_TRUE(Writer().WaitingForInput());
  const engine::Object& line = Player().sayDialog->StoryText()->GetObject();
  auto* canvas = engine::Canvas::Of(line);
  canvas->RootCanvas().UpdateLayout();
  const engine::Rect area = canvas->ScreenRect(line.transform);
  const auto onPaper = [](engine::Color32 c) { return c.r >= 240 && c.g >= 224 && c.b >= 200; };
  for (float y : {area.y + 1, area.y + area.height - 1}) {
    for (float x : {area.x + 4, area.x + area.width / 2, area.x + area.width - 4}) {
      const engine::Color32 c = Pixel(static_cast<int>(x), static_cast<int>(y));
      EXPECT_TRUE(onPaper(c)) << "at " << x << ", " << y << ": " << int(c.r) << " " << int(c.g) << " "
                              << int(c.b);
    }
  }
}
