// The journey: its start and payment, its planned length and return, and the draws of its
// planet and rewards, whose odds are measured over many seeded draws against the tables'
// weights with and without crystals and equipment.
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/planet_data.h"
#include "data/records/preparation_data.h"
#include "data/records/souvenir_data.h"
#include "platform/settings/settings_store.h"
#include "save_fixture.h"
#include "ui/localisation/localization_manager.h"

#include <map>

namespace save_test {
namespace {

using Aerivale::GameSave;
using Aerivale::ReceiveItem;
using Aerivale::Travel;
using Gain = ReceiveItem::GainType;

constexpr const char* kPlanets =
    "ID,Name,Description,Distance,Travel Time,Element,Souvenirs A,Souvenirs B,Memory Rarity,At Least "
    "Souvenir,"
    "Appear Weighting\n"
    "Planet_01,P1,,Close,2~4,Water,Souvenir_01:30,Souvenir_02:10,N:60;R:30;SR:10,Souvenir_01,50\n"
    "Planet_02,P2,,Close,6~8,Fire,Souvenir_04:10,,N:100,Souvenir_03,30\n"
    "Planet_03,P3,,Close,1~2,Dark,,,N:100,,20\n"
    "Planet_04,P4,,Near,3~3,Dark,,,N:50;SSR:50,,10\n"
    "Planet_07,P7,,Far,1~1,Water,,,N:100,,10\n";
constexpr const char* kPreparations =
    "ID,Description,Unlock Requirement,Type,Distance,Number of Memory,Number of Souvenir,Time Multiply,"
    "Require Amount\n"
    "Dandelion_01,,,Dandelion,Close,1:100,0:20;1:80,1,10\n"
    "Dandelion_02,,,Dandelion,Close,0:50;1:30;2:20,1:100,2,40\n"
    "Dandelion_03,,,Dandelion,Near,1:100,1:100,1,10\n"
    "Dandelion_04,,,Dandelion,Far,1:100,2:100,1,10\n";
constexpr const char* kCrystals =
    "ID,Type,Name,Price,Description,Unlock Requirement,Rarity Effect,Extra Memory,Extra Souvenir,Limit,"
    "Other Effects\n"
    "Item_01,Crystal,C1,10,,,SR:40,0,0,5,memorySeed:2;souvenir:2\n";
constexpr const char* kEquipment =
    "ID,Type,Name,Price,Description,Unlock Requirement,Element Effect,Time Effect,Other Effects\n"
    "Item_10,BulbEquipment,E10,10,,,\"Close:Fire,70\",0.5,friend:20;reduceTime:0.5\n"
    "Item_11,CharmEquipment,E11,10,,,,1,memorySeed:3;souvenir:0.5\n"
    "Item_12,PlantEquipment,E12,10,,,,1,noFriend:0\n";
constexpr const char* kMemories =
    "ID,Planet,Rarity,Type,Refund,Friends,Costume,Unlock From Key,Earn Requirement,Key Requirement,"
    "Start Dialog ID,Start Replay ID,Is Ending\n"
    "Memory_001,Planet_01,N,Origin,10,,,,,,,,false\n"
    "Memory_002,Planet_01,N,Origin,10,,,,,,,,false\n"
    "Memory_003,Planet_01,R,Origin,20,,,,,,,,false\n"
    "Memory_004,Planet_01,SR,Origin,30,,,,,,,,false\n"
    "Memory_005,Planet_02,N,Origin,10,F0:50;F1:50,,,,,,,false\n"
    "Memory_006,Planet_04,N,Origin,10,,,,,,,,false\n";
constexpr const char* kSouvenirs =
    "ID,Name,Description,Limit\nSouvenir_01,S1,,\nSouvenir_02,S2,,\nSouvenir_03,S3,,\nSouvenir_04,S4,,\n";

// Records what the journey schedules instead of leaving it on the desktop.
class FakeNotifications : public platform::LocalNotifications {
 public:
  void RegisterChannel(const platform::NotificationChannel&) override {}
  int Schedule(const platform::LocalNotification& notification) override {
    scheduled.push_back(notification);
    return static_cast<int>(scheduled.size()) + 40;
  }
  bool Cancel(int) override { return false; }
  void CancelAll() override {}
  std::vector<platform::ScheduledNotification> Scheduled() const override { return {}; }

  std::vector<platform::LocalNotification> scheduled;
};

class TravelTest : public SaveTest {
 protected:
  TravelTest() {
    using namespace Aerivale;
    ItemData::ResetAll();
    PlanetData::LoadPlanetCSV(kPlanets, factory);
    PreparationData::LoadPreparationCSV(kPreparations, factory);
    ItemData::LoadCrystalCSV(kCrystals, factory);
    ItemData::LoadEquipmentCSV(kEquipment, factory);
    MemoryData::LoadMemoryCSV(kMemories, factory);
    SouvenirData::LoadSouvenirCSV(kSouvenirs, factory);
    GameSave::completeMemoryList = GameSave::GetCompleteMemoryList();
    GameSave::SetCurrent(GameSave::New());
    auto fake = std::make_unique<FakeNotifications>();
    notifications = fake.get();
    platform::LocalNotifications::Install(std::move(fake));
    engine::Random::Seed(20261229);
  }
  ~TravelTest() override { platform::LocalNotifications::Install(nullptr); }

  GameSave& save() { return *GameSave::currentSave; }

  static Travel Journey(const std::string& slot, const std::string& crystal,
                        std::vector<std::string> equipment, const std::string& planet = "Planet_01") {
    Travel travel(slot);
    travel.crystalUsed = crystal;
    for (auto& id : equipment) travel.AddEquipment(std::move(id));
    travel.targetPlanet = planet;
    return travel;
  }

  FakeNotifications* notifications = nullptr;
};

// Share of each outcome among the draws.
using Shares = std::map<std::string, double>;

void ExpectShares(const std::map<std::string, int>& counts, int draws, const Shares& expected,
                  const char* what, double tolerance = 0.03) {
  for (const auto& [key, share] : expected) {
    auto it = counts.find(key);
    const double got = it == counts.end() ? 0 : static_cast<double>(it->second) / draws;
    EXPECT_NEAR(got, share, tolerance) << what << ": " << key;
  }
  for (const auto& [key, count] : counts) EXPECT_TRUE(expected.count(key)) << what << ": unexpected " << key;
}

TEST_F(TravelTest, WeightedDrawFollowsTheWeightsAndGivesTheDefaultWithoutWeight) {
  Tabra::CSVMap<std::string, int32_t> weights{{"a", 10}, {"b", 0}, {"c", 30}, {"d", 60}};
  std::map<std::string, int> counts;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++counts[Travel::DrawByWeightings(weights)];
  ExpectShares(counts, draws, {{"a", 0.1}, {"c", 0.3}, {"d", 0.6}}, "weights 10, 0, 30, 60");

  EXPECT_EQ(Travel::DrawByWeightings(Tabra::IntKeyIntMap{}), 0);
  EXPECT_EQ(Travel::DrawByWeightings(Tabra::IntKeyIntMap{{3, 0}, {4, 0}}), 0);
  EXPECT_EQ(Travel::DrawByWeightings(Aerivale::RarityWeights{{Aerivale::MemoryData::Rarity::SR, 0}}),
            Aerivale::MemoryData::Rarity::N);
  EXPECT_EQ(Travel::DrawByWeightings(Aerivale::PlanetWeights{}), nullptr);
}

TEST_F(TravelTest, RewardDrawsMatchTheTablesWithAndWithoutCrystalsAndEquipment) {
  struct Case {
    const char* what;
    const char* slot;
    const char* planet;
    const char* crystal;
    std::vector<std::string> equipment;
    // What one journey's rewards show of the draw being measured.
    std::function<std::string(const std::vector<ReceiveItem>&)> outcome;
    Shares expected;
  };
  const auto memoryCount = [](const std::vector<ReceiveItem>& rewards) {
    return std::to_string(std::count_if(rewards.begin(), rewards.end(),
                                        [](const ReceiveItem& r) { return r.type == Gain::MemorySeed; }));
  };
  const auto rarity = [](const std::vector<ReceiveItem>& rewards) {
    Aerivale::MemoryData::Ref row;
    Aerivale::MemoryData::TryGetMemoryData(rewards.front().itemID, row);
    return std::string(
        Tabra::CSVEnum<Aerivale::MemoryData::Rarity>::members[static_cast<int>(row->rarity)].first);
  };
  // Planet_02 gives Souvenir_03 when none is drawn and Souvenir_04 for each one drawn.
  const auto souvenirs = [](const std::vector<ReceiveItem>& rewards) {
    for (const auto& r : rewards)
      if (r.type == Gain::Souvenir) return r.itemID + " x" + std::to_string(r.amount);
    return std::string("none");
  };
  const auto companion = [](const std::vector<ReceiveItem>& rewards) {
    for (const auto& r : rewards)
      if (r.type == Gain::Friend) return r.itemID;
    return std::string("nobody");
  };
  // Memory counts 0:50, 1:30, 2:20; the crystal doubles and Item_11 triples the weights above 0.
  // Rarities N:60, R:30, SR:10; the crystal adds 40 to SR. Souvenir counts 0:20, 1:80; the
  // crystal doubles, Item_11 halves the weight of 1. Friends F0:50, F1:50; Item_10 adds 20 to
  // F1, Item_12 takes F0's weight away.
  const Case cases[] = {
      {"memories", "Dandelion_02", "Planet_01", "", {}, memoryCount, {{"0", 0.5}, {"1", 0.3}, {"2", 0.2}}},
      {"memories, crystal",
       "Dandelion_02",
       "Planet_01",
       "Item_01",
       {},
       memoryCount,
       {{"0", 50 / 150.0}, {"1", 60 / 150.0}, {"2", 40 / 150.0}}},
      {"memories, Item_11",
       "Dandelion_02",
       "Planet_01",
       "",
       {"Item_11"},
       memoryCount,
       {{"0", 0.25}, {"1", 0.45}, {"2", 0.3}}},
      {"memories, crystal and Item_11",
       "Dandelion_02",
       "Planet_01",
       "Item_01",
       {"Item_11"},
       memoryCount,
       {{"0", 50 / 350.0}, {"1", 180 / 350.0}, {"2", 120 / 350.0}}},
      {"rarity", "Dandelion_01", "Planet_01", "", {}, rarity, {{"N", 0.6}, {"R", 0.3}, {"SR", 0.1}}},
      {"rarity, crystal",
       "Dandelion_01",
       "Planet_01",
       "Item_01",
       {"Item_10"},
       rarity,
       {{"N", 60 / 140.0}, {"R", 30 / 140.0}, {"SR", 50 / 140.0}}},
      {"souvenirs",
       "Dandelion_01",
       "Planet_02",
       "",
       {},
       souvenirs,
       {{"Souvenir_03 x1", 0.2}, {"Souvenir_04 x1", 0.8}}},
      {"souvenirs, crystal",
       "Dandelion_01",
       "Planet_02",
       "Item_01",
       {},
       souvenirs,
       {{"Souvenir_03 x1", 20 / 180.0}, {"Souvenir_04 x1", 160 / 180.0}}},
      {"souvenirs, Item_11",
       "Dandelion_01",
       "Planet_02",
       "",
       {"Item_11"},
       souvenirs,
       {{"Souvenir_03 x1", 1 / 3.0}, {"Souvenir_04 x1", 2 / 3.0}}},
      {"friends", "Dandelion_01", "Planet_02", "", {}, companion, {{"nobody", 0.5}, {"F1", 0.5}}},
      {"friends, crystal",
       "Dandelion_01",
       "Planet_02",
       "Item_01",
       {},
       companion,
       {{"nobody", 0.5}, {"F1", 0.5}}},
      {"friends, Item_10",
       "Dandelion_01",
       "Planet_02",
       "",
       {"Item_10"},
       companion,
       {{"nobody", 50 / 120.0}, {"F1", 70 / 120.0}}},
      {"friends, Item_12", "Dandelion_01", "Planet_02", "", {"Item_12"}, companion, {{"F1", 1.0}}},
  };
  const int draws = 4000;
  for (const Case& c : cases) {
    Travel travel = Journey(c.slot, c.crystal, c.equipment, c.planet);
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
      bool tutorial = true;
      const auto rewards = travel.EndTravelReward(tutorial);
      EXPECT_FALSE(tutorial);
      ++counts[c.outcome(rewards)];
    }
    ExpectShares(counts, draws, c.expected, c.what);
  }
}

TEST_F(TravelTest, PlanetDrawFollowsTheWeightsAndKeepsDarkPlanetsForLater) {
  struct Case {
    const char* what;
    std::vector<std::string> equipment;
    bool thirdMemoryDone;
    Shares expected;
  };
  // Close planets: Planet_01 Water 50, Planet_02 Fire 30, Planet_03 Dark 20; Item_10 adds 70 to
  // Fire planets at Close.
  const Case cases[] = {
      {"first journeys", {}, false, {{"Planet_01", 0.625}, {"Planet_02", 0.375}}},
      {"first journeys, Item_10", {"Item_10"}, false, {{"Planet_01", 1 / 3.0}, {"Planet_02", 2 / 3.0}}},
      {"later", {}, true, {{"Planet_01", 0.5}, {"Planet_02", 0.3}, {"Planet_03", 0.2}}},
      {"later, Item_10",
       {"Item_10"},
       true,
       {{"Planet_01", 50 / 170.0}, {"Planet_02", 100 / 170.0}, {"Planet_03", 20 / 170.0}}},
  };
  // Every start writes the save, so fewer draws and a wider margin (three standard deviations).
  const int draws = 800;
  for (const Case& c : cases) {
    save().tutorialCheckpoints.clear();
    if (c.thirdMemoryDone) save().tutorialCheckpoints = {"MemCount2", "MemCount3A"};
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
      save().currentTravel = nullptr;
      save().ownDandelion = 100;
      Travel travel = Journey("Dandelion_01", "", c.equipment);
      ASSERT_TRUE(travel.StartTravel()) << c.what;
      ++counts[save().currentTravel->targetPlanet];
    }
    ExpectShares(counts, draws, c.expected, c.what, 0.053);
  }
}

TEST_F(TravelTest, StartPaysMakesTheJourneyCurrentSchedulesItsReturnAndLogs) {
  save().ownDandelion = 50;
  save().tutorialCheckpoints = {"MemCount2", "MemCount3A"};
  for (const char* id : {"Memory_001", "Memory_002", "Memory_003"}) save().AddToMemoryList(id);
  save().AddToItemList(std::make_shared<Aerivale::Item>("Item_01", 2));
  save().updateTravelReset = true;
  Travel travel = Journey("Dandelion_02", "Item_01", {"Item_10"});
  ASSERT_TRUE(travel.StartTravel());

  ASSERT_TRUE(save().currentTravel);
  const Travel& current = *save().currentTravel;
  EXPECT_EQ(save().ownDandelion, 10);
  EXPECT_EQ(save().FindItem("Item_01")->amount, 1);
  EXPECT_EQ(current.TravelStartTime(), Aerivale::TimeManager::NowUTC());
  // Planet_01 lasts 2 to 4 hours, Planet_02 6 to 8 and Planet_03 1 to 2.
  const auto planet = Aerivale::PlanetData::planetList.at(current.targetPlanet);
  EXPECT_TRUE(planet->travelTime.InRange(current.duration)) << current.duration;
  // Slot multiplier 2, half an hour off, then Item_10's factor of 0.5.
  EXPECT_NEAR(current.EstimatedTimeNeeded().TotalHours(), (current.duration * 2 - 0.5) * 0.5, 1e-4);
  EXPECT_EQ(save().lastDandelionChoice, "Dandelion_02");
  ASSERT_FALSE(save().travelLogs.empty());
  EXPECT_EQ(save().travelLogs.front().keyForLog, "SpendDandelionTravel_Log");
  EXPECT_EQ(save().travelLogs.front().dandelionCount, 40);
  EXPECT_EQ(save().travelLogs.front().totalDandelionCount, 10);

  ASSERT_EQ(notifications->scheduled.size(), 1u);
  const auto& notification = notifications->scheduled.front();
  EXPECT_EQ(notification.userData, R"({"type":"travel"})");
  EXPECT_EQ(notification.category, "com.aerivale.notificationchannel");
  EXPECT_EQ(notification.fireTime, (current.TravelStartTime() + current.EstimatedTimeNeeded()).ToLocal());
  EXPECT_EQ(platform::SettingsStore::Instance().GetString(Travel::kNotificationKey), "41");

  // A second journey cannot start while this one runs, and costs nothing.
  Travel second = Journey("Dandelion_01", "", {});
  EXPECT_FALSE(second.CanStart());
  EXPECT_FALSE(second.StartTravel());
  EXPECT_EQ(save().ownDandelion, 10);
  EXPECT_TRUE(
      log.Contains("Travel cannot start: Another travel is currently in progress.", engine::LogLevel::Info));
  // Without a slot there is nothing to start.
  save().currentTravel = nullptr;
  EXPECT_FALSE(Travel("").CanStart());
}

TEST_F(TravelTest, AJourneyIsPaidInFullOrDoesNotStart) {
  struct Case {
    const char* what;
    int dandelions;
    std::string crystal;
    int crystalsOwned;
    bool starts;
  };
  // Dandelion_02 costs 40.
  const Case cases[] = {
      {"one dandelion short", 39, "", 0, false},
      {"a crystal not owned", 100, "Item_01", 0, false},
      {"the last crystal, exactly the price", 40, "Item_01", 1, true},
  };
  for (const Case& c : cases) {
    GameSave::SetCurrent(GameSave::New());
    save().tutorialCheckpoints = {"MemCount2", "MemCount3A"};
    save().ownDandelion = c.dandelions;
    if (c.crystalsOwned > 0)
      save().AddToItemList(std::make_shared<Aerivale::Item>(c.crystal, c.crystalsOwned));
    notifications->scheduled.clear();
    Travel travel = Journey("Dandelion_02", c.crystal, {});
    EXPECT_EQ(travel.Affordable(), c.starts) << c.what;
    EXPECT_EQ(travel.StartTravel(), c.starts) << c.what;
    EXPECT_EQ(save().IsTravelling(), c.starts) << c.what;
    EXPECT_EQ(save().ownDandelion, c.starts ? c.dandelions - 40 : c.dandelions) << c.what;
    EXPECT_EQ(notifications->scheduled.size(), c.starts ? 1u : 0u) << c.what;
    EXPECT_EQ(save().travelLogs.empty(), !c.starts) << c.what;
    if (!c.crystal.empty() && c.starts) EXPECT_EQ(save().FindItem(c.crystal)->amount, 0) << c.what;
  }
  EXPECT_TRUE(log.Contains("are not owned", engine::LogLevel::Warning));
}

TEST_F(TravelTest, FirstJourneysAreShortAndGoToTheFirstPlanet) {
  struct Case {
    const char* what;
    int memories;
    std::vector<std::string> checkpoints;
    float duration;
    bool firstPlanet;
  };
  const Case cases[] = {
      {"no memory", 0, {}, 0.033333335f, false},
      {"one memory", 1, {}, 0.033333335f, false},
      {"two memories", 2, {"MemCount2"}, 1.1666666f, true},
      {"two memories, third tutorial done", 2, {"MemCount2", "MemCount3A"}, -1, false},
  };
  for (const Case& c : cases) {
    save().ownMemoryList.clear();
    for (int i = 1; i <= c.memories; ++i) save().AddToMemoryList("Memory_00" + std::to_string(i));
    save().tutorialCheckpoints = c.checkpoints;
    save().currentTravel = nullptr;
    save().ownDandelion = 100;
    Travel travel = Journey("Dandelion_01", "", {});
    ASSERT_TRUE(travel.StartTravel()) << c.what;
    const Travel& current = *save().currentTravel;
    if (c.duration > 0)
      EXPECT_FLOAT_EQ(current.duration, c.duration) << c.what;
    else
      EXPECT_GE(current.duration, 2.0f) << c.what;  // Planet_01 or Planet_02
    EXPECT_EQ(current.targetPlanet == "Planet_07", c.firstPlanet) << c.what;
  }
}

TEST_F(TravelTest, NothingDrawableStartsNoJourneyAndDropsTheMemorySlot) {
  // Only Dark planets lie Near, and the third memory's tutorial is not done.
  save().ownDandelion = 100;
  Travel travel = Journey("Dandelion_03", "", {});
  EXPECT_FALSE(travel.StartTravel());
  EXPECT_FALSE(save().IsTravelling());
  EXPECT_EQ(save().ownDandelion, 100);
  EXPECT_TRUE(notifications->scheduled.empty());
  EXPECT_TRUE(log.Contains("no planet can be drawn", engine::LogLevel::Warning));

  // Planet_04 has N and SSR, but only an N memory: SSR is drawn again, never left empty.
  Travel toFour = Journey("Dandelion_03", "", {}, "Planet_04");
  for (int i = 0; i < 200; ++i) {
    bool tutorial = false;
    const auto rewards = toFour.EndTravelReward(tutorial);
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.front().itemID, "Memory_006");
  }
  // Planet_07 has no memory at all: the slot is dropped and the rest of the rewards remain.
  Travel toSeven = Journey("Dandelion_03", "", {}, "Planet_07");
  bool tutorial = false;
  const auto rewards = toSeven.EndTravelReward(tutorial);
  EXPECT_TRUE(
      std::none_of(rewards.begin(), rewards.end(), [](const auto& r) { return r.type == Gain::MemorySeed; }));
  EXPECT_TRUE(log.Contains("No memory can be drawn at Planet_07", engine::LogLevel::Warning));
}

TEST_F(TravelTest, RepeatsRefundsAndMerging) {
  // With Memory_001 and Memory_002 owned (two memories: exactly one is drawn), then with six.
  struct Case {
    const char* what;
    int owned;
  };
  for (const Case& c : {Case{"two owned", 2}, Case{"six owned", 6}}) {
    save().ownMemoryList.clear();
    for (int i = 1; i <= c.owned; ++i) save().AddToMemoryList("Memory_00" + std::to_string(i));
    Travel travel = Journey("Dandelion_02", "Item_01", {"Item_11"});
    for (int i = 0; i < 100; ++i) {
      bool tutorial = false;
      const auto rewards = travel.EndTravelReward(tutorial);
      EXPECT_EQ(
          std::count_if(rewards.begin(), rewards.end(),
                        [](const auto& r) { return r.type == Gain::MemorySeed || !r.repeatedID.empty(); }),
          1)
          << c.what;
    }
  }

  // Three memories owned, two drawn: an owned memory drawn twice gives a seed, then its refund.
  save().ownMemoryList.clear();
  for (const char* id : {"Memory_001", "Memory_002", "Memory_003"}) save().AddToMemoryList(id);
  Travel travel = Journey("Dandelion_02", "", {});
  bool sawRefund = false;
  for (int i = 0; i < 2000 && !sawRefund; ++i) {
    bool tutorial = false;
    const auto rewards = travel.EndTravelReward(tutorial);
    if (rewards.size() < 2 || rewards[0].itemID != rewards[1].repeatedID) continue;
    sawRefund = true;
    EXPECT_EQ(rewards[0].type, Gain::MemorySeed);
    EXPECT_EQ(rewards[1].type, Gain::Dandelion);
    EXPECT_EQ(rewards[1].amount, save().FindMemory(rewards[0].itemID)->refund);
  }
  EXPECT_TRUE(sawRefund);

  // Two souvenirs of one kind make one row of amount 2.
  bool tutorial = false;
  const auto rewards = Journey("Dandelion_04", "", {}, "Planet_02").EndTravelReward(tutorial);
  const auto souvenirs =
      std::count_if(rewards.begin(), rewards.end(), [](const auto& r) { return r.type == Gain::Souvenir; });
  const auto souvenir =
      std::find_if(rewards.begin(), rewards.end(), [](const auto& r) { return r.type == Gain::Souvenir; });
  EXPECT_EQ(souvenirs, 1);
  ASSERT_NE(souvenir, rewards.end());
  EXPECT_EQ(souvenir->itemID, "Souvenir_04");
  EXPECT_EQ(souvenir->amount, 2);
}

TEST_F(TravelTest, ReturnIsDueOnlyAfterTheWholeEstimate) {
  save().updateTravelReset = false;
  Travel travel = Journey("Dandelion_02", "", {});
  travel.duration = 1;
  travel.travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  // Before the first return check every estimate is 0: a journey started then is due at once.
  EXPECT_EQ(travel.EstimatedTimeNeeded(), engine::TimeSpan::Zero());
  SetClock(Now().AddSeconds(1));
  EXPECT_TRUE(travel.ShouldReturn());

  save().updateTravelReset = true;
  travel.travelStartTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  EXPECT_EQ(travel.EstimatedTimeNeeded(), engine::TimeSpan::FromHours(2));
  SetClock(Now().AddHours(2));
  EXPECT_FALSE(travel.ShouldReturn());  // exactly the estimate is not yet due
  SetClock(Now().AddSeconds(1));
  EXPECT_TRUE(travel.ShouldReturn());
  // A time jump takes 0.4 of the whole journey off.
  travel.timeJumpUsed = true;
  EXPECT_NEAR(travel.EstimatedTimeNeeded().TotalHours(), 1.2, 1e-6);
}

}  // namespace
}  // namespace save_test

namespace save_test {
namespace {

using Aerivale::TravelLog;

// The travel log's sentences over a small language table.
class TravelLogTest : public TravelTest {
 protected:
  TravelLogTest() {
    auto& manager = scene().AddRoot("Localisation").Add<LocalizationManager>();
    manager.loadedLanguage = std::unordered_map<std::string, std::string>{
        {"P1", "Fluffwood"},
        {"Original_Memory", "Memory"},
        {"TravelLog_OnTravelBackResult", "Back from {0} with {1}"},
        {"Dandelion_Log", "{0} dandelions"},
        {"Souvenirs_Log", "{0}"},
        {"S1", "a pebble"},
        {"FriendVisitLog", "{0} came along"},
        {"FriendExtendLog", "{0} stays longer"},
        {"Nothing", "nothing"},
        {"Punctuation_Comma", ", "},
        {"Punctuation_Chinese_LastAndSign", " and "},
        {"Punctuation_Footstop", "."},
        {"GainDandelionHarvest_Log", "Picked {0}. {1} in the basket."},
        {"FriendExchangeLog", "{0} left {1}."},
        {"E10", "a lamp"},
        {"Day", "d"},
        {"Hour", "h"},
        {"Minute", "m"},
        {"Ago", "ago"},
        {"Recent", "Just now"},
    };
    Step();
  }
};

TEST_F(TravelLogTest, EntriesReadAsSentencesInTheCurrentLanguage) {
  TravelLog empty("TravelLog_OnTravelBackResult", "Planet_01", Now());
  TravelLog full("TravelLog_OnTravelBackResult", "Planet_01", Now());
  full.SetDandelion(30);
  full.AddMemory("Memory_001");
  full.AddMemory("Memory_002");
  full.AddSouvenir("Souvenir_01");
  full.AddFriend("F1", false);
  full.AddFriend("F2", true);
  TravelLog two("TravelLog_OnTravelBackResult", "Planet_01", Now());
  two.AddMemory("Memory_003");
  two.AddFriend("F1", false);
  const struct {
    const char* what;
    TravelLog log;
    std::string message;
  } cases[] = {
      {"a journey without gains", empty, "Back from Fluffwood with nothing."},
      {"a journey with every kind of gain", full,
       "Back from Fluffwood with 30 dandelions, Memory 001, Memory 002, a pebble, F1 came along and F2 stays "
       "longer."},
      {"two gains", two, "Back from Fluffwood with Memory 003 and F1 came along."},
      {"a harvest", TravelLog::GainDandelionHarvest(12, 140), "Picked 12. 140 in the basket."},
      {"a gift of dandelions", TravelLog::FriendExchange("F1", "", 25), "F1 left 25 dandelions."},
      {"a gift of an item", TravelLog::FriendExchange("F1", "Item_10", 0), "F1 left a lamp."},
      {"a puzzle without a record", TravelLog::FirstCompleteMemoryPuzzle("Memory_001"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.log.ToMessage(), c.message) << c.what;
  EXPECT_EQ(full.GetAllItemCount(), 6);
  EXPECT_EQ(empty.GetAllItemCount(), 0);
}

TEST_F(TravelLogTest, AnEntrysAgeIsWrittenInDaysHoursAndMinutes) {
  const struct {
    double secondsAgo;
    const char* age;
  } cases[] = {
      {59, "Just now"},          {-300, "Just now"}, {61, "1m ago"}, {3600 * 3 + 120, "3h2m ago"},
      {86400 + 300, "1d5m ago"},
  };
  for (const auto& c : cases) {
    TravelLog log("GainDandelionHarvest_Log", "", Now().AddSeconds(-c.secondsAgo));
    EXPECT_EQ(log.GetTimeSinceCreated(), c.age) << c.secondsAgo;
  }
}

}  // namespace
}  // namespace save_test
