// The save's dandelions, items, souvenirs and memories, and gains written through ReceiveItem,
// on the game's own tables.
#include "data/records/memory_data.h"
#include "save_fixture.h"

#include <algorithm>

namespace save_test {
namespace {

using Aerivale::GameSave;
using Aerivale::Item;
using Aerivale::ReceiveItem;
using Aerivale::Souvenir;
using Gain = ReceiveItem::GainType;

std::shared_ptr<Item> MakeItem(const std::string& id, int32_t amount) {
  return std::make_shared<Item>(id, amount);
}
std::shared_ptr<Souvenir> MakeSouvenir(const std::string& id, int32_t amount) {
  return std::make_shared<Souvenir>(id, amount);
}

// Owns the first `count` memories of the table that nothing earns by itself.
void OwnPlainMemories(GameSave& save, size_t count) {
  // The count is a total and not an increase: with two owned, a call with 3 adds one more. It must
  // not be below what the save already owns, because the size would then never equal it and every
  // plain memory would be added. Rows with earn requirements are passed over, which leaves the
  // byTime memories for GetHomeMemoryIfAvailable to grant.
  for (const auto& [id, row] : Aerivale::MemoryData::memoryList) {
    if (save.ownMemoryList.size() == count) break;
    if (row->earnRequirements->empty()) save.AddToMemoryList(id);
  }
}

TEST_F(SaveTest, TheFirstThreeHarvestsPayAtLeastAHundred) {
  struct Case {
    std::vector<int32_t> harvests;
    std::vector<int32_t> gains;
  };
  // Each list runs on a new save, because the minimum depends on how many harvests came before. In
  // the second, 0 is raised to 100 and still uses up one of the three, so the last 1 pays just 1
  // and the total is 150 + 100 + 100 + 500 + 1 = 851.
  for (const Case& c :
       {Case{{30, 30, 30, 30}, {100, 100, 100, 30}}, Case{{150, 0, 100, 500, 1}, {150, 100, 100, 500, 1}}}) {
    GameSave& save = NewCurrentSave();
    notices = 0;
    int32_t total = 0;
    for (size_t i = 0; i < c.harvests.size(); ++i) {
      save.AddDandelion(c.harvests[i], true);
      total += c.gains[i];
      EXPECT_EQ(save.ownDandelion, total) << "harvest " << i;
    }
    EXPECT_EQ(save.DandelionsHarvested(), total);
    EXPECT_EQ(save.dandelionUnitHarvested, static_cast<int32_t>(c.harvests.size()));
    EXPECT_EQ(notices, static_cast<int>(c.harvests.size()));
  }

  // Gains that are no harvest add what they say, never less than nothing, and count nowhere.
  GameSave& save = *GameSave::currentSave;
  // The current save is still the one of the second list, hence 851 harvested. The -5 adds 0, so
  // the balance rises by 7 alone.
  const int32_t before = save.ownDandelion;
  save.AddDandelion(-5, false);
  save.AddDandelion(7, false);
  EXPECT_EQ(save.ownDandelion, before + 7);
  EXPECT_EQ(save.DandelionsHarvested(), 851);
}

TEST_F(SaveTest, SpendingIsRefusedBeyondWhatIsOwned) {
  GameSave& save = NewCurrentSave();
  struct Case {
    int32_t spend;
    bool spent;
    int32_t left;
  };
  // The balance is set back to 50 for each case while the consumed count runs on, so that count is
  // compared with its value just before. A negative spend is refused, as subtracting it would add
  // dandelions; a spend of 0 succeeds and still raises one notice.
  for (const Case& c : {Case{51, false, 50}, Case{-1, false, 50}, Case{50, true, 0}, Case{0, true, 50}}) {
    save.ownDandelion = 50;
    const int32_t consumed = save.DandelionsConsumed();
    notices = 0;
    EXPECT_EQ(save.RemoveDandelion(c.spend), c.spent) << c.spend;
    EXPECT_EQ(save.ownDandelion, c.left) << c.spend;
    EXPECT_EQ(save.DandelionsConsumed(), consumed + (c.spent ? c.spend : 0));
    EXPECT_EQ(notices, c.spent ? 1 : 0);
  }
}

TEST_F(SaveTest, ItemGainsMergeWithinTheirCapAndRemovingAllDropsTheRecord) {
  GameSave& save = NewCurrentSave();
  FakeHome home;
  // Item_01 is a crystal of limit 5: a first gain is kept as given, a later one is clamped.
  save.AddToItemList(MakeItem("Item_01", 7));
  ASSERT_NE(save.FindItem("Item_01"), Item::Empty());
  EXPECT_EQ(save.FindItem("Item_01")->amount, 7);
  EXPECT_EQ(save.FindItem("Item_01")->maxCap, 5);
  // The view is worked out before the gain is added: 7 owned and 1 more is over 5. The add then
  // clamps 8 to 5, so this gain lowers the amount held.
  ReceiveItem more(Gain::Crystal, "Item_01", 1);
  more.ProcessForView();
  EXPECT_TRUE(more.limitExceed);
  save.AddToItemList(MakeItem("Item_01", 1));
  EXPECT_EQ(save.FindItem("Item_01")->amount, 5);

  // A second copy of an equipment stays one, and is shown as repeated.
  save.AddToItemList(MakeItem("Item_23", 1));
  ReceiveItem again(Gain::Equipment, "Item_23", 1);
  again.ProcessForView();
  EXPECT_TRUE(again.repeatedItem);
  again.AddItemToSave(save);
  EXPECT_EQ(save.FindItem("Item_23")->amount, 1);
  EXPECT_EQ(save.GetOwnEquipmentData(), std::vector<std::string>{"Item_23"});
  ASSERT_EQ(save.GetOwnCrystalsData().size(), 1u);
  EXPECT_EQ(save.GetOwnCrystalsData()[0]->ID, "Item_01");
  // Every gain refreshes the island's talk lines.
  EXPECT_EQ(std::count(home.calls.begin(), home.calls.end(), "SetRandomDialogs"), 4);

  // A refused removal takes nothing, be it 6 of 5 owned or an item not owned. After 5 - 2 = 3,
  // taking the last 3 drops the record and FindItem answers with Empty(), which leaves Item_23 as
  // the one record.
  EXPECT_FALSE(save.RemoveItem(Item("Item_01", 6)));
  EXPECT_FALSE(save.RemoveItem(Item("Item_02", 1)));
  EXPECT_EQ(save.FindItem("Item_01")->amount, 5);
  EXPECT_TRUE(save.RemoveItem(Item("Item_01", 2)));
  EXPECT_EQ(save.FindItem("Item_01")->amount, 3);
  EXPECT_TRUE(save.RemoveItem(Item("Item_01", 3)));
  EXPECT_EQ(save.FindItem("Item_01"), Item::Empty());
  EXPECT_EQ(save.ownItemList.size(), 1u);
}

TEST_F(SaveTest, ASouvenirGainCountsWholeEvenWhenTheLimitCutsIt) {
  GameSave& save = NewCurrentSave();
  notices = 0;
  save.AddToSouvenirList(MakeSouvenir("Souvenirs_01", 98));
  EXPECT_EQ(notices, 2);  // the total and a new kind
  // 98 and 5 make 103, of which 99 are kept. TotalSouvenirCount goes by what was gained, while
  // GetAllSouvenirCount adds up what is held, so one Souvenirs_02 makes the latter 99 + 1 = 100.
  ReceiveItem gain(Gain::Souvenir, "Souvenirs_01", 5);
  gain.ProcessForView();
  EXPECT_TRUE(gain.limitExceed);
  gain.AddItemToSave(save);
  EXPECT_EQ(save.FindSouvenir("Souvenirs_01")->amount, 99);
  EXPECT_EQ(save.TotalSouvenirCount(), 103);
  EXPECT_EQ(save.kindsOfSouvenir, std::vector<std::string>{"Souvenirs_01"});
  save.AddToSouvenirList(MakeSouvenir("Souvenirs_02", 1));
  EXPECT_EQ(save.GetAllSouvenirCount(), 100);
  EXPECT_EQ(save.kindsOfSouvenir.size(), 2u);

  EXPECT_FALSE(save.RemoveSouvenir(Souvenir("Souvenirs_02", 2)));
  EXPECT_TRUE(save.RemoveSouvenir(Souvenir("Souvenirs_02", 1)));
  EXPECT_EQ(save.FindSouvenir("Souvenirs_02"), Souvenir::Empty());
  // A kind stays listed after its last piece is removed.
  EXPECT_EQ(save.kindsOfSouvenir.size(), 2u);

  // A souvenir that a later table no longer has keeps the limit it was filled with.
  save.ownSouvenirList.push_back(MakeSouvenir("Souvenirs_Gone", 3));
  ReceiveItem stale(Gain::Souvenir, "Souvenirs_Gone", 1);
  stale.ProcessForView();
  EXPECT_FALSE(stale.limitExceed);
}

TEST_F(SaveTest, TakingANegativeAmountIsRefusedAndGainsNothing) {
  GameSave& save = NewCurrentSave();
  save.AddToItemList(MakeItem("Item_01", 2));
  save.AddToSouvenirList(MakeSouvenir("Souvenirs_01", 2));
  Item item("Item_01", 0);
  // The amount is set after construction so that a negative one reaches the save whatever the
  // constructor does. Without the refusal, 2 - (-3) would leave 5 owned.
  item.amount = -3;
  Souvenir souvenir("Souvenirs_01", 0);
  souvenir.amount = -3;
  EXPECT_FALSE(save.RemoveItem(item));
  EXPECT_FALSE(save.RemoveSouvenir(souvenir));
  EXPECT_EQ(save.FindItem("Item_01")->amount, 2);
  EXPECT_EQ(save.FindSouvenir("Souvenirs_01")->amount, 2);
}

TEST_F(SaveTest, MemoriesAreAddedOnceFilledFromTheTableAndRefreshTheHomeScreen) {
  GameSave& save = NewCurrentSave();
  {
    FakeHome home;
    save.AddToMemoryList("Memory_107");
    EXPECT_EQ(home.calls, (std::vector<std::string>{"RefreshMemoryProgress", "SetRandomDialogs"}));
    home.calls.clear();
    // The tag is cleared before the second add, so a repeat that set it again or made a new record
    // would show in the newTag check below.
    save.FindMemory("Memory_107")->newTag = false;
    save.AddToMemoryList("Memory_107");
    EXPECT_TRUE(home.calls.empty());
  }
  save.AddToMemoryList("Memory_801");  // without a home screen the save alone changes
  EXPECT_EQ(save.TotalMemoryCount(), 2);
  EXPECT_FALSE(save.FindMemory("Memory_107")->newTag);
  EXPECT_EQ(save.FindMemory("Memory_107")->rarity, Aerivale::MemoryData::Rarity::SR);
  EXPECT_EQ(save.FindMemory("Memory_107")->refund, 60);
  // Memory_801 is the one still tagged as new, which is why removing it below turns the answer to
  // false.
  EXPECT_TRUE(save.AnyNewMemory());
  EXPECT_TRUE(save.OwnTypeOfMemory(Aerivale::MemoryData::Type::Earth));
  EXPECT_FALSE(save.OwnTypeOfMemory(Aerivale::MemoryData::Type::Dark));
  EXPECT_EQ(save.FindMemory("Memory_001"), Aerivale::Memory::Empty());

  EXPECT_TRUE(save.RemoveMemory("Memory_801"));
  EXPECT_FALSE(save.RemoveMemory("Memory_801"));
  EXPECT_FALSE(save.AnyNewMemory());

  // Under the unlock-all flag every memory of the table is found, so every seed is a repeat.
  GameSave::unlockAllMemories = true;
  EXPECT_NE(save.FindMemory("Memory_001"), Aerivale::Memory::Empty());
  EXPECT_TRUE(save.OwnTypeOfMemory(Aerivale::MemoryData::Type::Dark));
  ReceiveItem seed(Gain::MemorySeed, "Memory_001", 1);
  seed.ProcessForView();
  EXPECT_TRUE(seed.repeatedItem);
  GameSave::unlockAllMemories = false;
}

TEST_F(SaveTest, AKeyMemoryIsDispelledOnceForItsItemsAndTheSaveIsWritten) {
  GameSave& save = NewCurrentSave();
  EXPECT_FALSE(save.DispelMemory("Memory_515", "Item_07", 2));  // no such item owned
  save.AddToItemList(MakeItem("Item_07", 3));
  EXPECT_FALSE(save.DispelMemory("Memory_515", "Item_07", 4));
  EXPECT_EQ(save.FindItem("Item_07")->amount, 3);
  EXPECT_TRUE(save.dispeledKeyMemories.empty());

  notices = 0;
  EXPECT_TRUE(save.DispelMemory("Memory_515", "Item_07", 2));
  EXPECT_EQ(save.FindItem("Item_07")->amount, 1);
  EXPECT_EQ(notices, 1);
  // The test itself does not call Save, so finding the memory in a fresh load shows that
  // DispelMemory wrote the file.
  EXPECT_EQ(GameSave::Load()->dispeledKeyMemories, std::vector<std::string>{"Memory_515"});

  // One Item_07 is left and one is asked for, so the refusal comes from the memory being dispelled
  // already, and nothing is charged.
  EXPECT_FALSE(save.DispelMemory("Memory_515", "Item_07", 1));
  EXPECT_EQ(save.FindItem("Item_07")->amount, 1);
  EXPECT_EQ(save.dispeledKeyMemories.size(), 1u);
}

TEST_F(SaveTest, AHomeMemoryComesAtMostHourlyAndArrivesFilled) {
  GameSave& save = NewCurrentSave();
  const engine::DateTime start = Now();
  std::string id = "unset";
  OwnPlainMemories(save, 2);
  // Five hours is ample, so the number of memories alone causes this refusal. It empties the id
  // and does not restart the wait: the clock goes back below, and the grant still comes one hour
  // after the start.
  SetClock(start.AddHours(5));
  EXPECT_FALSE(save.GetHomeMemoryIfAvailable(id));  // two memories are not enough
  EXPECT_EQ(id, "");

  OwnPlainMemories(save, 3);
  SetClock(start.AddMinutes(59));
  EXPECT_FALSE(save.GetHomeMemoryIfAvailable(id));  // the new save's stamp is less than an hour old
  SetClock(start.AddHours(1));
  ASSERT_TRUE(save.GetHomeMemoryIfAvailable(id));
  const std::string first = id;
  Aerivale::MemoryData::Ref row;
  ASSERT_TRUE(Aerivale::MemoryData::TryGetMemoryData(id, row));
  EXPECT_EQ(row->earnRequirements->at("byTime"), "true");
  // The memory knows its kind and refund at once, not only after the next start.
  const auto& granted = save.FindMemory(id);
  ASSERT_NE(granted, Aerivale::Memory::Empty());
  EXPECT_TRUE(granted->newTag);
  EXPECT_EQ(granted->refund, row->refundAmount);
  EXPECT_EQ(granted->rarity, row->rarity);
  EXPECT_EQ(granted->fromPlanet, row->fromPlanet);
  // Three plain memories and the granted one make 4 on disk, so the grant wrote the save.
  auto onDisk = GameSave::Load();
  EXPECT_EQ(onDisk->TotalMemoryCount(), 4);

  SetClock(start.AddMinutes(119));
  EXPECT_FALSE(save.GetHomeMemoryIfAvailable(id));

  // With every memory of time owned, a try after the hour finds nothing, and the next one
  // waits another hour all the same.
  for (const auto& memory : Aerivale::MemoryData::GetNonOwnedByTimeMemory())
    save.AddToMemoryList(memory->memoryID);
  SetClock(start.AddHours(2));
  EXPECT_FALSE(save.GetHomeMemoryIfAvailable(id));
  EXPECT_EQ(id, "");
  // The other byTime memories stay owned, so removing the first leaves exactly one to be granted
  // and the final id is known. The empty try at minute 120 moved the wait on to minute 180, which
  // makes 179 too early.
  ASSERT_TRUE(save.RemoveMemory(first));
  SetClock(start.AddMinutes(179));
  EXPECT_FALSE(save.GetHomeMemoryIfAvailable(id));
  SetClock(start.AddHours(3));
  EXPECT_TRUE(save.GetHomeMemoryIfAvailable(id));
  EXPECT_EQ(id, first);
}

TEST_F(SaveTest, AGainIsShownAsItStandsBeforeItIsAddedAndLoggedByItsKind) {
  GameSave& save = NewCurrentSave();
  // Memory_107 and F2 are there beforehand, so their gains below are repeats while Memory_108 and
  // F3 are new.
  save.AddToMemoryList("Memory_107");
  save.FriendVisit(std::make_shared<Aerivale::Friend>("F2", Now()));
  Aerivale::TravelLog log("TravelLog_OnTravelBackResult", "Planet_03", Now());
  const int32_t before = save.ownDandelion;

  std::vector<ReceiveItem> gains = {{Gain::Dandelion, "", 40},
                                    {Gain::MemorySeed, "Memory_107", 1},
                                    {Gain::MemorySeed, "Memory_108", 1},
                                    {Gain::Friend, "F2", 1},
                                    {Gain::Friend, "F3", 1},
                                    {Gain::Souvenir, "Souvenirs_05", 2},
                                    {Gain::PowerUp, "Item_26", 1}};
  // The order matters: ProcessForView compares the gain with the save and sets its flags, and the
  // add then changes the save. Adding first would make Memory_108 look like a repeat of itself.
  for (ReceiveItem& gain : gains) {
    gain.ProcessForView();
    gain.AddTravelLog(log);
    gain.AddItemToSave(save);
  }
  EXPECT_TRUE(gains[1].repeatedItem);
  EXPECT_EQ(gains[1].turnDandelionAmount, 60);
  EXPECT_FALSE(gains[2].repeatedItem);
  EXPECT_TRUE(gains[3].existing);
  EXPECT_FALSE(gains[4].existing);
  EXPECT_FALSE(gains[5].limitExceed);
  EXPECT_FALSE(gains[6].repeatedItem);
  for (const ReceiveItem& gain : gains) {
    EXPECT_TRUE(gain.showDescription);
    EXPECT_FALSE(gain.notShowing);
  }

  // The repeat pays its refund instead of a memory, and leaves no memory in the entry.
  EXPECT_EQ(save.ownDandelion, before + 40 + 60);
  EXPECT_EQ(save.TotalMemoryCount(), 2);
  EXPECT_EQ(log.dandelionCount, 40);
  EXPECT_EQ(log.memoryIDs, std::vector<std::string>{"Memory_108"});
  EXPECT_EQ(log.friendIDs, (std::vector<std::string>{"F2", "F3"}));
  // The extends list runs parallel to friendIDs: F2 was already visiting and is marked true, F3 is
  // a new visitor. F2 keeps a single place among the visitors, which makes 2 in all.
  EXPECT_EQ(log.extends, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.souvenirIDs, std::vector<std::string>{"Souvenirs_05"});
  EXPECT_EQ(save.FindItem("Item_26")->amount, 1);
  EXPECT_EQ(save.currentVisitingFriends.size(), 2u);

  // A later dandelion gain replaces the entry's count.
  ReceiveItem(Gain::Dandelion, "", 15).AddTravelLog(log);
  EXPECT_EQ(log.dandelionCount, 15);

  bool finished = false;
  ReceiveItem told(Gain::MemorySeed, "Memory_109", 1);
  // The callback stays with the gain until onAllDialogFinished is called; it holds finished by
  // reference, so that variable has to outlive the call.
  told.SetDialogBeforeReceive("Memory_109_Start", [&] { finished = true; });
  EXPECT_EQ(told.dialogBeforeReceiveID, "Memory_109_Start");
  told.onAllDialogFinished();
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace save_test
