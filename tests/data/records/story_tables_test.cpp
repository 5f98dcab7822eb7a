// The random-dialogue and tutorial-review tables: lines offered and withdrawn by progress, and
// review entries grouped from their rows and unlocked by checkpoints.
#include "data/records/random_dialog.h"
#include "data/records/record_test_support.h"
#include "data/records/review_tutorial_data.h"
#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Aerivale;
using records_test::FakeProgress;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Transition = ReviewTutorialData::Transition;

class StoryTablesTest : public records_test::RecordsTest {
 protected:
  // Evaluates the conditions against the progress registered at the moment of the call, so a test
  // must have its FakeProgress alive before asking. The ids keep the order of the returned list.
  static std::vector<std::string> Available(std::string_view type) {
    std::vector<std::string> ids;
    for (const auto& dialog : RandomDialog::RetrieveRandomDialogList(type)) ids.push_back(dialog->id);
    return ids;
  }
};

// In item conditions "/" means either and "&" means both, with "/" binding tighter: Mixed asks for
// Item_01 or Item_02, and for Item_03 besides. Read the other way, Item_01 alone would satisfy it.
const char* kLines =
    "ID,Show,Remove,Type\n"
    "Count,memoryCount:10~20,,Veyla\n"
    "Range,memoryID:34~36,,Veyla\n"
    "Ending,,afterEnding:true,Veyla\n"
    "BeforeEnding,afterEnding:false,,Veyla\n"
    "BlankEnding,afterEnding:,,Veyla\n"
    "Always,,,Veyla\n"
    "Either,item:Item_01/Item_02,,Veyla\n"
    "Both,item:Item_01&Item_02,,Veyla\n"
    "Mixed,item:Item_01/Item_02&Item_03,,Veyla\n"
    "NoItem,item:,,Veyla\n"
    "OddRemove,,someday:1,Veyla\n"
    "Crystal,,,Tree\n"
    "Untyped,,,\n";

TEST_F(StoryTablesTest, LinesAreOfferedAndWithdrawnByProgress) {
  RandomDialog::LoadRandomDialogCSV(kLines, factory);
  const std::vector<std::string> always = {"Ending", "BeforeEnding", "BlankEnding", "Always"};
  // The lines offered to everyone and these, in table order.
  auto with = [&](std::vector<std::string> extra) {
    // NoItem and OddRemove are left out because no player is offered them: an item condition
    // without a name is not met, and a Remove condition with an unknown key withdraws its line.
    const std::vector<std::string> table = {"Count",  "Range",  "Ending", "BeforeEnding", "BlankEnding",
                                            "Always", "Either", "Both",   "Mixed"};
    std::vector<std::string> ids;
    for (const std::string& id : table) {
      // Walks the table and not the arguments, so extra lines land at their table position: Count
      // comes before Ending although it is given separately.
      if (std::count(always.begin(), always.end(), id) || std::count(extra.begin(), extra.end(), id))
        ids.push_back(id);
    }
    return ids;
  };
  struct Case {
    const char* what;
    std::function<void(FakeProgress&)> progress;
    std::vector<std::string> expected;
  };
  // Both ends of a range belong to it, hence the pairs 9 and 10, 20 and 21. Memory numbers are
  // turned into ids of three digits, 34 into Memory_034. Watching the ending withdraws Ending and
  // also stops BeforeEnding and BlankEnding, since a blank afterEnding reads as false. An item
  // counts as owned by being present, whatever its amount.
  const std::vector<Case> cases = {
      {"nothing owned", [](FakeProgress&) {}, always},
      {"9 memories", [](FakeProgress& p) { p.memoryCount = 9; }, always},
      {"10 memories", [](FakeProgress& p) { p.memoryCount = 10; }, with({"Count"})},
      {"20 memories", [](FakeProgress& p) { p.memoryCount = 20; }, with({"Count"})},
      {"21 memories", [](FakeProgress& p) { p.memoryCount = 21; }, always},
      {"Memory_034", [](FakeProgress& p) { p.ownedMemories = {"Memory_034"}; }, with({"Range"})},
      {"Memory_036", [](FakeProgress& p) { p.ownedMemories = {"Memory_036"}; }, with({"Range"})},
      {"Memory_033 and Memory_037", [](FakeProgress& p) { p.ownedMemories = {"Memory_033", "Memory_037"}; },
       always},
      {"Memory_35, written without three digits", [](FakeProgress& p) { p.ownedMemories = {"Memory_35"}; },
       always},
      {"the ending watched", [](FakeProgress& p) { p.checkpoints = {"Ending_Watched"}; }, {"Always"}},
      {"Item_01", [](FakeProgress& p) { p.items = {{"Item_01", 1}}; }, with({"Either"})},
      {"Item_02", [](FakeProgress& p) { p.items = {{"Item_02", 1}}; }, with({"Either"})},
      {"Item_01 and Item_02", [](FakeProgress& p) { p.items = {{"Item_01", 1}, {"Item_02", 1}}; },
       with({"Either", "Both"})},
      {"Item_02 and Item_03", [](FakeProgress& p) { p.items = {{"Item_02", 1}, {"Item_03", 1}}; },
       with({"Either", "Mixed"})},
      {"Item_03 alone", [](FakeProgress& p) { p.items = {{"Item_03", 1}}; }, always},
      {"an item at amount 0 still owned", [](FakeProgress& p) { p.items = {{"Item_01", 0}}; },
       with({"Either"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own save, registered on construction and unregistered at the end of the
    // pass, so nothing owned in one case reaches the next.
    FakeProgress progress;
    c.progress(progress);
    EXPECT_THAT(Available("Veyla"), ElementsAreArray(c.expected));
  }
  FakeProgress nobody;
  EXPECT_THAT(Available("Tree"), ElementsAre("Crystal"));
  EXPECT_THAT(Available(""), ElementsAre("Untyped"));  // a blank type, which no speaker asks for
  // Speaker names are compared by exact case.
  EXPECT_THAT(Available("veyla"), ElementsAre());
}

TEST_F(StoryTablesTest, RandomDialogueRowsReadEveryColumn) {
  engine::LogCapture log;
  // The columns stand in another order than in kLines; they are found by their header names, not
  // by position.
  RandomDialog::LoadRandomDialogCSV(
      "ID,Type,Show,Remove\n"
      "RD_01,Veyla,memoryCount:2~,afterEnding:true\n"
      "RD_02,F3,a:b:c,\n",
      factory);
  ASSERT_EQ(RandomDialog::randomDialogs.size(), 2u);
  const RandomDialog& first = *RandomDialog::randomDialogs[0];
  EXPECT_EQ(first.id, "RD_01");
  EXPECT_EQ(first.type, "Veyla");
  EXPECT_EQ(first.showCondition.requireObject, "memoryCount");
  // The range stays raw text in the condition, so "2~" is stored and printed as written.
  EXPECT_EQ(first.showCondition.value, "2~");
  EXPECT_EQ(first.removeCondition.ToString(), "Require: afterEnding Amount: true");
  EXPECT_EQ(first.showCondition.ToString(), "Require: memoryCount Amount: 2~");
  // A malformed key-value cell is logged and reads as the empty condition, which is always met.
  const RandomDialog& second = *RandomDialog::randomDialogs[1];
  EXPECT_EQ(second.showCondition.requireObject, "");
  EXPECT_EQ(second.showCondition.value, "");
  // Counting from 0, index 3 of "a:b:c" is the second colon; one key and one value are all a cell
  // may hold.
  EXPECT_TRUE(log.Contains("Unexpected token \":\" at index 3", engine::LogLevel::Error));
  FakeProgress nobody;
  EXPECT_THAT(Available("F3"), ElementsAre("RD_02"));

  RandomDialog fresh;
  EXPECT_EQ(fresh.id, "");
  EXPECT_EQ(fresh.type, "Tree");
  EXPECT_EQ(fresh.showCondition.ToString(), RandomDialog::Condition::Empty.ToString());
  EXPECT_TRUE(RandomDialog::Condition::Empty.CheckRequirement());

  // A table that does not match its header loads empty; one that lacks a column stops the load.
  RandomDialog::LoadRandomDialogCSV("ID,Show,Remove,Type\nRD_01,,\n", factory);
  // The row has three cells under four headers. The two lines loaded before are gone as well, so a
  // mismatched table does not leave the old one in place.
  EXPECT_TRUE(RandomDialog::randomDialogs.empty());
  EXPECT_THROW(RandomDialog::LoadRandomDialogCSV("ID,Show,Type\nRD_01,,Veyla\n", factory),
               Tabra::CSVOutOfRange);
}

TEST_F(StoryTablesTest, AMemoryRangeWithoutBothEndsIsATableErrorAndNeverOffered) {
  engine::LogCapture log;
  RandomDialog::LoadRandomDialogCSV(
      "ID,Show,Remove,Type\n"
      "UpFrom,memoryID:801~,,Veyla\n"
      "UpTo,memoryID:~801,,Veyla\n"
      "Blank,memoryID:,,Veyla\n"
      "Malformed,memoryID:1~2~3,,Veyla\n"
      "Huge,memoryID:0~3e9,,Veyla\n"
      "OpenRemove,,memoryID:900~,Veyla\n"
      "Bounded,memoryID:801~801,,Veyla\n",
      factory);
  for (const char* id : {"UpFrom", "UpTo", "Blank", "Malformed", "Huge", "OpenRemove"}) {
    // Nothing has asked for a line yet, so these errors come from the load itself. Huge has both
    // ends, but 3e9 lies beyond the 2147483647 a 32-bit integer can hold.
    EXPECT_TRUE(log.Contains(std::string("Random dialogue ") + id + ":", engine::LogLevel::Error)) << id;
  }
  EXPECT_FALSE(log.Contains("Random dialogue Bounded:", engine::LogLevel::Error));
  FakeProgress progress;
  // The owned memories lie inside several of the rejected ranges, so those lines are missing
  // because of the table error and not for want of a memory. OpenRemove is held back too, although
  // a Remove condition that is not met would otherwise leave its line on offer.
  progress.ownedMemories = {"Memory_000", "Memory_801", "Memory_900"};
  EXPECT_THAT(Available("Veyla"), ElementsAre("Bounded"));
  // Asked on its own, an unbounded range answers at once, and as not met.
  EXPECT_FALSE(RandomDialog::Condition("memoryID", "801~").CheckRequirement());
  // Fractional ends leave the whole numbers -1 and 0, and 0 stands for Memory_000, which this
  // player owns.
  EXPECT_TRUE(RandomDialog::Condition("memoryID", "-1.5~0.5").CheckRequirement());  // -1 and 0
}

TEST_F(StoryTablesTest, ReviewRowsOfOneIdJoinOneEntryInTheOrderOfTheirFirstRow) {
  engine::LogCapture log;
  ReviewTutorialData::LoadReviewTutorialCSV(
      "Review ID,Review Dialog,Review Next,Transition,Unlock By Checkpoint\n"
      "Review_02,T001,T002,None,\n"
      "Review_01,T054,,FadeBlack,001-1\n"
      "Review_02,T002,T003,1,016\n"
      "Review_02,T003,,FadeBlack,023\n"
      "Review_03,T009,,,\n"
      "Review_03,T010,,Sideways,\n",
      factory);
  std::vector<std::string> ids;
  for (const auto& [id, entry] : ReviewTutorialData::reviewTutorialList) ids.push_back(id);
  // Review_02 leads because its first row does, although its other rows come after Review_01's.
  // Rows of one entry need not be adjacent.
  EXPECT_THAT(ids, ElementsAre("Review_02", "Review_01", "Review_03"));

  const ReviewTutorialData& joined = *ReviewTutorialData::reviewTutorialList.at("Review_02");
  EXPECT_EQ(joined.ID, "Review_02");
  // The first row names no checkpoint, so the second row's locks the entry.
  EXPECT_EQ(joined.unlockByCheckpoint, "016");
  ASSERT_EQ(joined.groupOfDialog.size(), 3u);
  std::vector<std::tuple<std::string, std::string, Transition>> lines;
  for (const auto& line : joined.groupOfDialog) lines.emplace_back(line.id, line.next, line.transition);
  // A transition may be given by name or by number: the cell "1" reads as FadeWhite.
  EXPECT_THAT(lines, ElementsAre(std::tuple{"T001", "T002", Transition::None},
                                 std::tuple{"T002", "T003", Transition::FadeWhite},
                                 std::tuple{"T003", "", Transition::FadeBlack}));

  const ReviewTutorialData& open = *ReviewTutorialData::reviewTutorialList.at("Review_03");
  EXPECT_EQ(open.unlockByCheckpoint, "");
  EXPECT_EQ(open.groupOfDialog[0].transition, Transition::None);  // blank
  EXPECT_EQ(open.groupOfDialog[1].transition, Transition::None);  // not a member, logged
  EXPECT_TRUE(log.Contains("\"Sideways\"", engine::LogLevel::Error));

  struct Case {
    const char* what;
    std::function<void(FakeProgress&)> progress;
    bool review01, review02, review03;
  };
  // No case completes 001-1, so Review_01 opens only through the unlock-all flag. Review_03 names
  // no checkpoint and is open to everyone.
  const std::vector<Case> cases = {
      {"a new player", [](FakeProgress&) {}, false, false, true},
      {"checkpoint 016 done", [](FakeProgress& p) { p.checkpoints = {"016"}; }, false, true, true},
      {"checkpoint 023 alone, which is not the entry's", [](FakeProgress& p) { p.checkpoints = {"023"}; },
       false, false, true},
      {"the unlock-all flag", [](FakeProgress& p) { p.unlockAll = true; }, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProgress progress;
    c.progress(progress);
    EXPECT_EQ(ReviewTutorialData::reviewTutorialList.at("Review_01")->Unlocked(), c.review01);
    EXPECT_EQ(ReviewTutorialData::reviewTutorialList.at("Review_02")->Unlocked(), c.review02);
    EXPECT_EQ(ReviewTutorialData::reviewTutorialList.at("Review_03")->Unlocked(), c.review03);
  }

  ReviewTutorialData fresh;
  EXPECT_EQ(fresh.ID, "");
  EXPECT_TRUE(fresh.groupOfDialog.empty());
  // Without a checkpoint there is nothing to wait for, so a default entry is open.
  EXPECT_TRUE(fresh.Unlocked());
  // A blank checkpoint cell is allowed, as in Review_02's first row, but the column itself must be
  // in the header.
  EXPECT_THROW(ReviewTutorialData::LoadReviewTutorialCSV(
                   "Review ID,Review Dialog,Review Next,Transition\nReview_01,T001,,None\n", factory),
               Tabra::CSVOutOfRange);
}

}  // namespace
