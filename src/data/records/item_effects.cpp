// The effect rules of crystals and equipment, applied by a journey to its own working copies of
// the weight tables.
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/player_progress.h"
#include "data/records/table_records.h"
#include "engine/core/checked.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <algorithm>
#include <vector>

namespace Aerivale {
namespace {

constexpr const char* kNobody = "F0";

// A chance c succeeds when a draw in [0, 1] is greater than 1 - c: 0 never, 1 all but always.
bool Roll(float chance) { return engine::Random::Value() > 1.0f - chance; }

// The pointer refers into the map, so it is good only while that entry exists; null means the
// effect is absent.
const std::string* Effect(const Tabra::StringMap& effects, const char* key) {
  auto it = effects.find(key);
  return it == effects.end() ? nullptr : &it->second;
}

// Multiplies the weights of every count above 0 by the effect's factor, truncating. A table that
// holds only the count 0 is left alone, as is the weight of 0 itself.
void ApplyCountFactor(const Tabra::StringMap& effects, const char* key, CountWeights& weights) {
  // With a factor of 1.5, weights 0:50, 1:5 and 2:3 become 0:50, 1:7 and 2:4. Since each call
  // truncates, two such effects in a row take 5 to 7 and then 10, not to the 11 that a single
  // factor of 2.25 would give.
  const std::string* value = Effect(effects, key);
  if (!value) return;
  if (weights.size() == 1 && weights.begin()->first == 0) return;
  float factor = EffectFloat(*value);
  for (auto it = weights.begin(); it != weights.end(); ++it) {
    if (it->first <= 0) continue;
    float product = factor * static_cast<float>(it->second);
    it.value() = engine::ToIntSaturated(product);
  }
}

bool OnlyNobody(const FriendWeights& weights) { return weights.size() == 1 && weights.count(kNobody); }

}  // namespace

// ---- crystals ----

bool CrystalData::ExtraMemory() const { return Roll(extraMemory); }

bool CrystalData::ExtraSouvenir() const { return Roll(extraSouvenir); }

void CrystalData::ProcessMemoryEffect(CountWeights& memoryCountWeights) const {
  ApplyCountFactor(*otherEffects, EquipmentData::EFFECT_MEMORY_SEED, memoryCountWeights);
}

void CrystalData::ProcessSouvenirEffect(CountWeights& souvenirCountWeights) const {
  ApplyCountFactor(*otherEffects, EquipmentData::EFFECT_SOUVENIR, souvenirCountWeights);
}

// Only a rarity already in the caller's table is raised; a missing one is not added. An effect of
// 15 takes a weight of 20 to 35. The Empty effect adds 0, so it needs no test of its own.
void CrystalData::ProcessRarityEffect(RarityWeights& rarityWeights) const {
  auto it = rarityWeights.find(rarityEffect.rarity);
  if (it != rarityWeights.end()) it.value() = engine::SaturatingAdd(it->second, rarityEffect.weight);
}

// ---- equipment ----

float EquipmentData::ReducingTravelTime() const {
  const std::string* value = Effect(*otherEffects, EFFECT_REDUCE_TIME);
  return value ? EffectFloat(*value) : 0.0f;
}

// The order relative to ProcessTimeEffect matters: 10 hours less 2, then halved, is 4, while
// halving first gives 3.
void EquipmentData::ProcessReduceTime(float& time) const { time -= ReducingTravelTime(); }

void EquipmentData::ProcessTimeEffect(float& time) const {
  float factor = timeEffect;
  std::string companion = FriendData::AnimationToID(ID);
  if (!companion.empty()) {
    // A companion without a friend row gives no bonus.
    auto friendRow = FriendData::Find(companion);
    float bonus = friendRow ? friendRow->reduceTravelTimeBonus : 0.0f;
    // With a time factor of 0.9, a friendship of 5 and a bonus of 0.02, the factor is 0.8 and 10
    // hours become 8.
    factor = timeEffect - PlayerProgress::Current().Friendship(companion) * bonus;
  }
  time *= factor;
}

// Each planet is matched by distance first and then by element. With an amount of 20, a matching
// planet goes from 30 to 50 and the others keep their weight.
void EquipmentData::ProcessElementEffect(PlanetWeights& planetWeights) const {
  // Matches are collected first and applied after the scan, so an exception while a later cell is
  // read leaves the table untouched. The stored iterators hold because nothing is inserted or
  // erased in between.
  std::vector<std::pair<PlanetWeights::iterator, int32_t>> noted;
  for (auto it = planetWeights.begin(); it != planetWeights.end(); ++it) {
    auto effect = elementEffect->find(it->first->distance);
    if (effect == elementEffect->end()) continue;
    const std::string& text = effect->second;
    size_t comma = text.find(',');
    if (comma == std::string::npos) continue;  // no amount to add: the effect is skipped
    // Text after a second comma is ignored: an amount part of "20,5" counts as 20.
    size_t next = text.find(',', comma + 1);
    std::string_view elementText = std::string_view(text).substr(0, comma);
    std::string_view amountText = std::string_view(text).substr(
        comma + 1, next == std::string::npos ? std::string_view::npos : next - comma - 1);
    PlanetData::Element element = PlanetData::Element::None;
    Tabra::CSVUtility::CSVLineToEnum(elementText, element, PlanetData::Element::None);
    if (it->first->element == element) noted.emplace_back(it, EffectInt(amountText));
  }
  for (auto& [it, amount] : noted) it.value() = engine::SaturatingAdd(it->second, amount);
}

bool EquipmentData::EarnExtraSouvenir() const {
  const std::string* value = Effect(*otherEffects, EFFECT_EXTRA_SOUVENIR);
  // The roll happens only when the effect is present, so equipment without it uses up no random
  // draw.
  return value && Roll(EffectFloat(*value));
}

bool EquipmentData::NonRepeatMemory() const {
  const std::string* fullText = Effect(*otherEffects, EFFECT_NON_REPEAT_MEMORY);
  const std::string* halfText = Effect(*otherEffects, EFFECT_HALF_NON_REPEAT_MEMORY);
  if (!fullText && !halfText) return false;
  bool full = fullText && EffectFlag(*fullText);
  bool half = halfText && EffectFlag(*halfText);
  if (half) {
    // Rolled whenever the half flag is set, even when the full one already holds.
    half = engine::Random::Range(0, 2) == 1;
    engine::Log::Info(std::string("HalfForNotRepeat: result - ") + (half ? "success" : "failed"));
  }
  // A failed half roll does not cancel the full flag.
  return half || full;
}

// Splits one bonus evenly over the friends and leaves F0 as it is, which lowers the relative
// chance of nobody coming. Integer division drops the remainder: 10 over three friends gives 3
// each, and 2 over three gives 0.
void EquipmentData::ProcessFriendEffect(FriendWeights& friendWeights) const {
  const std::string* value = Effect(*otherEffects, EFFECT_FRIEND);
  // A table holding F0 alone stops here; an empty one passes and is caught by the zero count
  // below, before the division.
  if (!value || OnlyNobody(friendWeights)) return;
  int32_t bonus = EffectInt(*value);
  int32_t friends = 0;
  for (auto& [id, weight] : friendWeights) {
    if (id != kNobody) ++friends;
  }
  if (friends == 0) return;  // nobody to share the bonus with
  int32_t share = bonus / friends;
  for (auto it = friendWeights.begin(); it != friendWeights.end(); ++it) {
    if (it->first != kNobody) it.value() = engine::SaturatingAdd(it->second, share);
  }
}

void EquipmentData::ProcessNoFriendEffect(FriendWeights& friendWeights) const {
  const std::string* value = Effect(*otherEffects, EFFECT_NO_FRIEND);
  // F0 alone is left untouched, because zeroing the sole entry would leave no weight to draw from.
  if (!value || OnlyNobody(friendWeights)) return;
  // Clamped to 0 or 1, the factor either removes the weight of F0 or keeps it: 40 becomes 0 or
  // stays 40, even for a cell of 5.
  int32_t factor = engine::Clamp(EffectInt(*value), 0, 1);
  auto it = friendWeights.find(kNobody);
  if (it != friendWeights.end()) it.value() = std::max(0, it->second * factor);
}

void EquipmentData::ProcessMemoryEffect(CountWeights& memoryCountWeights) const {
  ApplyCountFactor(*otherEffects, EFFECT_MEMORY_SEED, memoryCountWeights);
}

void EquipmentData::ProcessSouvenirEffect(CountWeights& souvenirCountWeights) const {
  ApplyCountFactor(*otherEffects, EFFECT_SOUVENIR, souvenirCountWeights);
}

}  // namespace Aerivale
