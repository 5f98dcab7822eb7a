// The journey: its start (planet, duration, payment, return notification), its planned length
// and the draws of what it brings home.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "data/records/item_data.h"
#include "data/records/preparation_data.h"
#include "engine/core/log.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/localization_manager.h"

#include <algorithm>
#include <set>

namespace Aerivale {
namespace {

// The checkpoints of the first journeys: until "MemCount2" they last two minutes, until
// "MemCount3A" seventy minutes, and no Dark planet is reached.
constexpr const char* kSecondMemory = "MemCount2";
constexpr const char* kThirdMemory = "MemCount3A";
constexpr const char* kFirstJourneysPlanet = "Planet_07";
// In hours, the unit of duration: 0.0333 × 60 gives 2 minutes, and 1.1667 × 60 below gives 70.
constexpr float kTwoMinutes = 0.033333335f;
constexpr float kSeventyMinutes = 1.1666666f;
// The channel of the game's notifications, when no shell has registered one.
constexpr const char* kNotificationChannel = "aerivale";
// An id like any other in a friend weight table, so that nobody coming can be drawn with a weight
// of its own.
constexpr const char* kNobody = "F0";

// Keeps the order and the duplicates of the ids. An unset slot or an id without a table row is
// skipped, so such equipment has no effect instead of stopping the journey.
std::vector<EquipmentData::Ref> EquipmentRows(const std::vector<NullableText>& ids) {
  std::vector<EquipmentData::Ref> rows;
  for (const auto& id : ids) {
    if (!id) continue;
    if (auto it = EquipmentData::equipmentList.find(*id); it != EquipmentData::equipmentList.end())
      rows.push_back(it->second);
  }
  return rows;
}

// Null stands for no crystal, for an empty id as for an unknown one; EndTravelReward then leaves
// out the crystal's effects.
CrystalData::Ref CrystalRow(const std::string& id) {
  if (id.empty()) return nullptr;
  auto it = CrystalData::crystalList.find(id);
  return it == CrystalData::crystalList.end() ? nullptr : it->second;
}

// The result must be tested for null: StartTravel refuses the journey then, while
// EstimatedTimeNeeded merely leaves out the multiplier.
PreparationData::Ref SlotRow(const std::string& id) {
  auto it = PreparationData::preparationList.find(id);
  return it == PreparationData::preparationList.end() ? nullptr : it->second;
}

// A memory the save lacks comes back from FindMemory as Memory::Empty(), so the test is against
// that and not against null.
bool Owned(const GameSave& save, const std::string& memoryID) {
  return save.FindMemory(memoryID) != Memory::Empty();
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The member name the table writes ("N", "R", "SR", "SSR").
std::string RarityName(MemoryData::Rarity rarity) {
  for (const auto& [name, value] : Tabra::CSVEnum<MemoryData::Rarity>::members) {
    if (value == static_cast<int>(rarity)) return std::string(name);
  }
  // A value without a name in the table prints as its number; the result only goes into log lines.
  return std::to_string(static_cast<int>(rarity));
}

}  // namespace

Travel::Travel(std::string dandelionSlotUsed) : dandelionSlotUsed(std::move(dandelionSlotUsed)) {}

// Looks only at a running journey and at the chosen slot. Costs and table rows are checked
// elsewhere, so true does not yet mean that StartTravel succeeds.
bool Travel::CanStart() const {
  if (GameSave::currentSave && GameSave::currentSave->IsTravelling()) {
    engine::Log::Info("Travel cannot start: Another travel is currently in progress.");
    return false;
  }
  return !dandelionSlotUsed.empty();
}

// Owning exactly requireAmount dandelions is enough; a crystal is needed only if one was chosen.
bool Travel::Affordable() const {
  const auto& save = GameSave::currentSave;
  const PreparationData::Ref slot = SlotRow(dandelionSlotUsed);
  if (!save || !slot || save->ownDandelion < slot->requireAmount) return false;
  return crystalUsed.empty() || save->FindItem(crystalUsed)->amount >= 1;
}

// Every refusal comes before the first payment, so a false result leaves the save's dandelions,
// items and current travel as they were. A new check belongs above RemoveDandelion.
bool Travel::StartTravel() {
  const auto save = GameSave::currentSave;
  if (!save || !CanStart()) return false;
  const PreparationData::Ref slot = SlotRow(dandelionSlotUsed);
  if (!slot) {
    engine::Log::Warningf("Travel cannot start: no preparation row {}.", dandelionSlotUsed);
    return false;
  }
  // A journey is never given for nothing: what was affordable when chosen may not be any more.
  if (!Affordable()) {
    engine::Log::Warningf("Travel cannot start: the dandelions or the crystal for {} are not owned.",
                          dandelionSlotUsed);
    return false;
  }
  const auto equipment = EquipmentRows(equipmentUsed);

  PlanetWeights planets = PlanetData::GetPlanetWeightingsByDistance(slot->distance);
  // Runs before the Dark planets are taken out, so that no element effect can put weight back on
  // one.
  for (const auto& row : equipment) row->ProcessElementEffect(planets);
  // Before the third memory a Dark planet is drawn again; leaving them out of the table gives
  // the same odds and ends even when every planet of the distance is Dark.
  if (!save->RequireTutorial(kThirdMemory)) {
    // With weights Dark 50, A 30 and B 20, drawing again on Dark would give A 60% and B 40%;
    // removing Dark leaves 30 to 20, the same odds.
    for (auto it = planets.begin(); it != planets.end();) {
      it = it->first->element == PlanetData::Element::Dark ? planets.erase(it) : std::next(it);
    }
  }
  const PlanetData::Ref planet = DrawByWeightings(planets);
  if (!planet) {
    engine::Log::Warningf("Travel cannot start: no planet can be drawn at the distance of {}.",
                          dandelionSlotUsed);
    return false;
  }

  // The guarded clock stamps the start, so with the device clock set back the journey starts at
  // the last run time, not earlier.
  travelStartTime = ToStreamTime(TimeManager::NowUTC());
  const int32_t memories = save->TotalMemoryCount();
  targetPlanet = planet->planetID;
  // The fixed planet replaces the draw only as the target; the log line and the duration range
  // below still use the drawn planet.
  if (memories >= 2 && !save->RequireTutorial(kThirdMemory)) targetPlanet = kFirstJourneysPlanet;
  engine::Log::Info("Drawm Planet: " + planet->planetID);

  duration = engine::Random::Range(planet->travelTime.Min(), planet->travelTime.Max());
  // The later assignment wins: with 2 memories and neither checkpoint reached, the second line
  // sets two minutes and the third then makes it seventy.
  if (memories == 0) duration = kTwoMinutes;
  if (memories >= 1 && !save->RequireTutorial(kSecondMemory)) duration = kTwoMinutes;
  if (memories >= 2 && !save->RequireTutorial(kThirdMemory)) duration = kSeventyMinutes;

  save->RemoveDandelion(slot->requireAmount);
  if (!crystalUsed.empty()) save->RemoveItem(Item(crystalUsed, 1));
  // The save gets a copy, so start time, target and duration must be set by now; a later change to
  // this object would not reach the running journey.
  save->currentTravel = std::make_shared<Travel>(*this);
  if (save->lastDandelionChoice == dandelionSlotUsed && memories >= 15)
    save->consecutiveDandelionPreparation += 1;

  // Brings the channel, title and category; the text and the default userData are then replaced
  // with those of the journey.
  platform::LocalNotification notification = PrepareNotificationContent();
  notification.text = LocalizationManager::GetValue("Push_1_Text");
  notification.userData = R"({"type":"travel"})";
  // Uses the same start and length as ShouldReturn, so notice and return agree. It is fixed here:
  // a change of the length during the journey does not move this scheduled time.
  notification.fireTime = (TravelStartTime() + EstimatedTimeNeeded()).ToLocal();
  const int id = platform::LocalNotifications::Instance().Schedule(notification);
  platform::SettingsStore::Instance().SetString(kNotificationKey, std::to_string(id));
  engine::Log::Infof("Travel notification at {:04}-{:02}-{:02} {:02}:{:02}:{:02}",
                     notification.fireTime.Year(), notification.fireTime.Month(), notification.fireTime.Day(),
                     notification.fireTime.Hour(), notification.fireTime.Minute(),
                     notification.fireTime.Second());

  // Set only after the comparison above; any earlier, the choice would equal itself and every
  // journey from 15 memories on would count as a repeat.
  save->lastDandelionChoice = dandelionSlotUsed;
  // ownDandelion is read after the payment, so the entry shows what is left.
  save->AddTravelLog(TravelLog::SpendDandelionTravel(slot->requireAmount, save->ownDandelion));
  GameSave::Save(*save);
  return true;
}

// Fills what all notifications share and leaves the text and the fire time to the caller. Without
// a manager, or with an empty channel id, the constant channel is used.
platform::LocalNotification Travel::PrepareNotificationContent() {
  platform::LocalNotification notification;
  const auto* manager = GlobalManager::Instance();
  notification.channel = manager && !manager->androidNotificationChannel.id.empty()
                             ? manager->androidNotificationChannel.id
                             : std::string(kNotificationChannel);
  notification.title = LocalizationManager::GetValue("Aerivale");
  notification.userData = R"({"type":"default"})";
  notification.category = "com.aerivale.notificationchannel";
  return notification;
}

// Computed anew at each call from the equipment and the time jump. The order matters: 4 hours at a
// multiplier of 2 are 8; if the equipment takes off 1 hour and sets a factor of 0.5, 7 × 0.5 gives
// 3.5, whereas the factor first would give 3.
engine::TimeSpan Travel::EstimatedTimeNeeded() const {
  float factor = 1;
  for (const auto& equipment : EquipmentRows(equipmentUsed)) equipment->ProcessTimeEffect(factor);
  const auto& save = GameSave::currentSave;
  // Without a current save, or while updateTravelReset is false, the length starts from zero.
  // Reductions can push it below zero, which the clamp at the end catches.
  float hours = save && save->updateTravelReset ? duration : 0;
  if (const auto slot = SlotRow(dandelionSlotUsed)) hours *= static_cast<float>(slot->timeMultiply);
  for (const auto& equipment : EquipmentRows(equipmentUsed)) equipment->ProcessReduceTime(hours);
  hours *= factor;
  if (timeJumpUsed) hours *= 1 - GameSave::JUMP_TIME_EFFICIENCY;
  return engine::TimeSpan::FromHours(std::max(0.0f, hours));
}

// Subtracting the difference turns the guarded now back into the device's time: last run 12:00 and
// device 10:00 give 12:00 − 2 h = 10:00. A clock set back thus makes no progress. The comparison
// is strict, so at exactly the needed time the journey is not over.
bool Travel::ShouldReturn() const {
  const engine::TimeSpan elapsed =
      (TimeManager::NowUTC() - TimeManager::TimeDiffLastRun()) - TravelStartTime();
  return elapsed > EstimatedTimeNeeded();
}

// Draws memories, then souvenirs, then friends, and returns them in that order. The drawing itself
// adds nothing to the save, and a second call draws anew, so the caller must keep the list it
// gets.
std::vector<ReceiveItem> Travel::EndTravelReward(bool& tutorialEverTriggered) {
  std::vector<ReceiveItem> rewards;
  tutorialEverTriggered = false;
  // The first journeys' fixed path comes before any draw.
  if (auto* guidance = GuidanceLink::current;
      guidance && guidance->ForceTravelReward(rewards, targetPlanet)) {
    tutorialEverTriggered = true;
    return rewards;
  }
  const auto save = GameSave::currentSave;
  const auto planetIt = PlanetData::planetList.find(targetPlanet);
  const PreparationData::Ref slot = SlotRow(dandelionSlotUsed);
  if (!save || planetIt == PlanetData::planetList.end() || !slot) {
    engine::Log::Warningf("Travel rewards cannot be drawn: planet {} or slot {} is not in the tables.",
                          targetPlanet, dandelionSlotUsed);
    return rewards;
  }
  const PlanetData& planet = *planetIt->second;
  const auto equipment = EquipmentRows(equipmentUsed);
  const CrystalData::Ref crystal = CrystalRow(crystalUsed);

  // How many memories.
  CountWeights memoryCounts = slot->GetMemoryAmountWeightingsForCalculation();
  // The weights are a local copy, so the effects of equipment and crystal last for this draw and
  // leave the table's row unchanged.
  for (const auto& row : equipment) row->ProcessMemoryEffect(memoryCounts);
  if (crystal) crystal->ProcessMemoryEffect(memoryCounts);
  int32_t n = DrawByWeightings(memoryCounts);
  if (crystal && crystal->ExtraMemory()) n += 1;
  const int32_t owned = save->TotalMemoryCount();
  // Comes after the crystal's extra memory and overrides it: with 2 owned, a draw of 2 plus 1
  // extra still brings 1.
  if (owned == 2 || owned == 6) n = 1;
  engine::Log::Info("Drawn pieces of memory: " + std::to_string(n));

  // Which memories. A rarity without a drawable memory at this planet is drawn again; leaving
  // it out of the later draws gives the same odds and ends when no rarity has one.
  const MemoryData::Rarity crystalRarity = crystal ? crystal->rarityEffect.rarity : MemoryData::Rarity::N;
  // The crystal shifts the rarity weights of each draw until its own rarity has come up once;
  // later memories are drawn with the planet's plain weights.
  bool crystalReached = false;
  std::set<MemoryData::Rarity> empty;
  std::vector<std::string> drawn;
  // i grows only when a memory is drawn. The loop still ends, because each other pass either
  // lowers n or adds one more rarity to the excluded set.
  for (int32_t i = 0; i < n;) {
    RarityWeights rarities = planet.GetMemoryWeightingsForCalculation();
    if (crystal && !crystalReached) {
      if (crystal->rarityEffect.weight > 0) crystal->ProcessRarityEffect(rarities);
      engine::Log::Info("Crystal Buff Triggered for rarity: " + RarityName(crystalRarity));
    }
    // Done after the crystal's effect, which could otherwise give an excluded rarity weight again
    // and have it drawn over and over.
    for (const MemoryData::Rarity rarity : empty) rarities.erase(rarity);
    int64_t total = 0;
    for (const auto& entry : rarities) total += entry.second;
    if (total <= 0) {
      engine::Log::Warningf("No memory can be drawn at {}: memory {} of {} is dropped.", planet.planetID,
                            i + 1, n);
      // Lowering n instead of raising i keeps i equal to the memories drawn: with i = 1 and n = 3,
      // n becomes 2 and one more pass is tried.
      --n;
      continue;
    }
    const MemoryData::Rarity rarity = DrawByWeightings(rarities);
    engine::Log::Info("Draw Rarity for memory " + std::to_string(i + 1) + ": " + RarityName(rarity));
    MemoryData::List eligible = MemoryData::GetEligibleMemoriesByRarityAndPlanet(rarity, planet.planetID);
    engine::Log::Info("Eligible Memories Count: " + std::to_string(eligible.size()));
    if (rarity == crystalRarity) crystalReached = true;
    if (eligible.empty()) {
      empty.insert(rarity);
      continue;
    }
    // A repeat is a memory the save owns or one drawn earlier on this same journey.
    const auto repeated = [&](const MemoryData::Ref& row) {
      return Owned(*save, row->memoryID) || Contains(drawn, row->memoryID);
    };
    MemoryData::Ref memory = DrawInList(eligible);
    // One second chance from the full list, so a repeat can still come: with 3 of 4 memories
    // repeated and even odds, 3/4 × 3/4 = 9/16 remain.
    if (repeated(memory)) memory = DrawInList(eligible);
    // Every piece of equipment is asked, so that each half-chance one rolls once.
    bool nonRepeat = false;
    // The call stands left of the ||; the other way round, the first true would skip the rolls of
    // the remaining equipment.
    for (const auto& row : equipment) nonRepeat = row->NonRepeatMemory() || nonRepeat;
    if (nonRepeat && repeated(memory)) {
      // If nothing new is left, the repeat already drawn stays, so the memory count does not
      // shrink.
      std::erase_if(eligible, repeated);
      if (!eligible.empty()) memory = DrawInList(eligible);
    }
    drawn.push_back(memory->memoryID);
    ++i;
  }

  // How many souvenirs, and which.
  CountWeights souvenirCounts = slot->GetSouvenirAmountWeightingsForCalculation();
  for (const auto& row : equipment) row->ProcessSouvenirEffect(souvenirCounts);
  if (crystal) crystal->ProcessSouvenirEffect(souvenirCounts);
  int32_t s = DrawByWeightings(souvenirCounts);
  if (crystal && crystal->ExtraSouvenir()) s += 1;
  for (const auto& row : equipment) {
    if (row->EarnExtraSouvenir()) s += 1;
  }
  engine::Log::Info("Souvenir amount drawn: " + std::to_string(s));
  std::vector<std::string> souvenirs;
  // Tested after the extras, so the planet's guaranteed souvenir only comes when neither the draw
  // nor an extra gave one. A draw of 0 with one extra takes the other branch.
  if (s == 0) {
    if (!planet.atLeastGetSouvenir.empty()) souvenirs.push_back(planet.atLeastGetSouvenir);
  } else {
    for (int32_t k = 0; k < s; ++k) {
      std::string souvenir = planet.DrawSouvenir();
      if (!souvenir.empty()) souvenirs.push_back(std::move(souvenir));
    }
  }

  // Who comes along.
  std::vector<std::string> friends;
  // Each drawn memory with friend weights gets its own draw, but a friend is listed once, however
  // many memories bring them.
  for (const std::string& id : drawn) {
    MemoryData::Ref row;
    if (!MemoryData::TryGetMemoryData(id, row) || row->appearFriendWeights->empty()) continue;
    FriendWeights weights = row->GetMemoryFriendWeightingsForCalculation();
    for (const auto& item : equipment) {
      item->ProcessNoFriendEffect(weights);
      item->ProcessFriendEffect(weights);
    }
    const std::string f = DrawByWeightings(weights);
    // "" only comes from a table without weight: nobody comes either.
    if (!f.empty() && f != kNobody && !Contains(friends, f)) {
      friends.push_back(f);
      engine::Log::Info("Friend with ID: " + f + " is drawn");
    } else {
      engine::Log::Info("Friends are not coming :(");
    }
  }

  for (size_t k = 0; k < drawn.size(); ++k) {
    const std::string& id = drawn[k];
    // Searches only the part before k: in A, B, A the third entry looks through A, B and finds
    // itself drawn earlier.
    const bool earlier = std::find(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(k), id) !=
                         drawn.begin() + static_cast<std::ptrdiff_t>(k);
    if (Owned(*save, id) && earlier) {
      ReceiveItem refund(ReceiveItem::GainType::Dandelion, "", save->FindMemory(id)->refund);
      refund.repeatedID = id;
      rewards.push_back(std::move(refund));
    } else {
      rewards.emplace_back(ReceiveItem::GainType::MemorySeed, id, 1);
    }
  }
  // Equal souvenirs become one entry with a higher amount: S1, S2, S1 gives S1 twice and S2 once.
  for (const std::string& id : souvenirs) {
    auto same =
        std::find_if(rewards.begin(), rewards.end(), [&](const ReceiveItem& r) { return r.itemID == id; });
    if (same != rewards.end())
      same->amount += 1;
    else
      rewards.emplace_back(ReceiveItem::GainType::Souvenir, id, 1);
  }
  // No merging is needed here, since the draw above already kept each friend unique.
  for (const std::string& id : friends) rewards.emplace_back(ReceiveItem::GainType::Friend, id, 1);
  return rewards;
}

}  // namespace Aerivale
