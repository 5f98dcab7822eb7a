// The dialogue tables and the chains built from them: what a row reads as, which row of an id
// wins, and where a chain ends.
#include "story/dialog_data.h"
#include "data/csv/csv_factory.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

// Ten columns, so a row needs nine commas even where its last cells are empty. There is no cv
// column, which the tutorial table's header adds.
constexpr const char* kHeader =
    "ID,Next Dialog,Speaker,Content,BGM,CG,Position Left,Position Right,localized,Focus Items\n";

void LoadNormal(const std::string& rows) {
  Tabra::CSVFactory factory;
  DialogData::LoadDialogCSV(std::string(kHeader) + rows, factory);
}

// Follows next from the row's first line and gathers contents, not ids. The loop stops at a null
// next, so it relies on SetDialogs to cut circular chains.
std::vector<std::string> Chain(const std::string& id) {
  DialogData::SpriteCache sprites, items;
  std::vector<std::string> ids;
  for (auto line = DialogData::dialogList.at(id)->SetDialogs(sprites, items); line; line = line->next)
    ids.push_back(line->content);
  return ids;
}

class DialogDataTest : public testing::Test {
 protected:
  // The tables are static and would outlive the test, so they are emptied before the next one
  // starts.
  ~DialogDataTest() override { DialogData::ResetAll(); }
};

TEST_F(DialogDataTest, CellsReadIntoSpeakersPortraitsAndFocusItems) {
  // Row A has bare cells and row B has cells with a suffix after a colon. B's focus items end in a
  // semicolon, which must not produce a third item.
  LoadNormal(
      "A,,Veyla,one,,,cameo-Veyla,,true,\n"
      "B,,Pip:R,two,,,cameo-F2:FadeIn,cameo-F1:FadeOut,false,k1:Sprites/A;k2:Sprites/B;\n");
  const auto& a = *DialogData::dialogList.at("A");
  EXPECT_EQ(a.speaker.name, "Veyla");
  // A speaker without a suffix stands on the left.
  EXPECT_EQ(a.speaker.position, Dialog::Speaker::Position::L);
  EXPECT_EQ(a.characterLeft.spriteName, "cameo-Veyla");
  EXPECT_EQ(a.characterLeft.animation, Dialog::Character::Animation::None);
  EXPECT_TRUE(a.characterRight.IsEmpty());
  EXPECT_TRUE(a.fromLocalized);
  EXPECT_TRUE(a.focusItems.empty());

  const auto& b = *DialogData::dialogList.at("B");
  EXPECT_EQ(b.speaker.position, Dialog::Speaker::Position::R);
  EXPECT_EQ(b.characterLeft.animation, Dialog::Character::Animation::FadeIn);
  EXPECT_EQ(b.characterRight.animation, Dialog::Character::Animation::FadeOut);
  auto line = b.MakeLine();
  ASSERT_EQ(line->focusItems.size(), 2u);
  EXPECT_EQ(line->focusItems[0], (std::pair<std::string, std::string>{"k1", "Sprites/A"}));
  EXPECT_EQ(line->focusItems[1].second, "Sprites/B");
}

TEST_F(DialogDataTest, TheFirstRowOfAnIdWinsAndAReloadReplacesTheTable) {
  LoadNormal("A,,,first,,,,,false,\nA,,,second,,,,,false,\nB,,,b,,,,,false,\n");
  EXPECT_EQ(DialogData::dialogList.at("A")->content, "first");
  // The second load holds C alone, so finding A afterwards would mean that the tables had been
  // merged.
  LoadNormal("C,,,c,,,,,false,\n");
  EXPECT_FALSE(DialogData::dialogList.contains("A"));
  EXPECT_TRUE(DialogData::dialogList.contains("C"));
}

TEST_F(DialogDataTest, ChainsEndAtAnEmptyAnUnknownOrARevisitedId) {
  // Out names T1, an id that exists only in the tutorial table loaded below.
  LoadNormal(
      "One,,,one,,,,,false,\n"
      "A,B,,a,,,,,false,\n"
      "B,A,,b,,,,,false,\n"
      "Self,Self,,self,,,,,false,\n"
      "Out,T1,,out,,,,,false,\n");
  Tabra::CSVFactory factory;
  DialogData::LoadTutorialDialogCSV(
      "ID,Next Dialog,Speaker,Content,BGM,CG,Position Left,Position Right,localized,Focus Items,cv\n"
      "T1,,,tutorial,,,,,false,,\n",
      factory);
  EXPECT_EQ(Chain("One"), (std::vector<std::string>{"one"}));
  // The repeated row is still added once before the chain ends: A leads to B, B back to A, and
  // there it stops. Self, which names itself, therefore reads twice.
  EXPECT_EQ(Chain("A"), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(Chain("Self"), (std::vector<std::string>{"self", "self"}));
  EXPECT_EQ(Chain("Out"), (std::vector<std::string>{"out"}))
      << "a normal chain never goes on in the tutorial table";
}

TEST_F(DialogDataTest, LinesPointBackAndShareTheRowsFormatArguments) {
  LoadNormal("A,B,,a,,,,,true,\nB,,,b,,,,,true,\n");
  // Only row A gets arguments. Its line must hold the very same pointer as the row, while B's
  // line, further down the same chain, holds none.
  DialogData::dialogList.at("A")->SetFormatText({"3"});
  DialogData::SpriteCache sprites, items;
  auto first = DialogData::dialogList.at("A")->SetDialogs(sprites, items);
  ASSERT_TRUE(first->next);
  EXPECT_EQ(first->next->last, first.get());
  EXPECT_EQ(first->last, nullptr);
  EXPECT_EQ(first->formatText, DialogData::dialogList.at("A")->formatText);
  EXPECT_EQ(first->next->formatText, nullptr);
}

TEST_F(DialogDataTest, ATableWithoutTheVoiceColumnLoadsAsATutorialTableWithErrors) {
  // Created before the load so that the errors logged during it are counted.
  engine::LogCapture log;
  Tabra::CSVFactory factory;
  DialogData::LoadTutorialDialogCSV(std::string(kHeader) + "T,,,t,,,,,false,\n", factory);
  ASSERT_TRUE(DialogData::tutorialDialogs.contains("T"));
  EXPECT_EQ(DialogData::tutorialDialogs.at("T")->content, "t");
  EXPECT_EQ(DialogData::tutorialDialogs.at("T")->cv, "");
  EXPECT_GT(log.CountAt(engine::LogLevel::Error), 0);
}

}  // namespace
