// What the autoplayer does on the screens it knows: the start-up, the dialogue box, the guidance's
// finger, the reward reveal, the yes/no dialog, the preparation window and its pickers, the
// light-speed window, the friend window, the achievements, the trade square, and the island itself, where it
// harvests, gives its visitors the souvenirs they ask for, claims the achievement stages reached, shops, sets
// off and waits for Veyla.
//
// Each step looks at what is on the screen and, when it is its screen, acts once and returns
// true. The journeys end in turn in the three ways a player meets: the hours let pass, the
// light-speed return through the portal, and once the game quit and started again halfway.
#include "player.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/planet_data.h"
#include "data/records/preparation_data.h"
#include "engine/core/log.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/achievement_block.h"
#include "home/achievement_page.h"
#include "home/dandelion_controller.h"
#include "home/friend_controller.h"
#include "home/friend_window.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/trade_square.h"
#include "journeys/light_speed_window.h"
#include "journeys/preparation_pickers.h"
#include "journeys/preparation_window.h"
#include "memories/memory_grid_ui.h"
#include "memories/memory_photo_ui.h"
#include "memories/memory_tree_scene.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/controls/scroll_pages.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>

namespace play {
namespace {

using Aerivale::GameSave;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
bool Ready(const UIWindow* window) { return window && window->open && !window->animating; }
bool Usable(const engine::Button* button) {
  return button && button->GetObject().ActiveInHierarchy() && button->interactable;
}

bool Owned(const GameSave& save, const std::string& souvenir) {
  return souvenir != "Video" && save.FindSouvenir(souvenir)->amount > 0;
}

// A friend on the island whose rest is over and who asks for a souvenir the player has.
bool CanTakeAGift(const GameSave& save, const FriendController& figure) {
  const auto& row = figure.assignedFriend;
  const auto& record = save.FindFriend(figure.friendID);
  if (!row || record->id.empty()) return false;
  const double rest =
      record->cooldownTime * (1.0 - Aerivale::DispelBonusData::GetTotalFriendCooldownReduce());
  const double since =
      (Aerivale::TimeManager::NowUTC() - Aerivale::TimeManager::TimeDiffLastRun() - record->LastGiveTime())
          .TotalHours();
  return since >= rest && (Owned(save, row->receiveSouvenirA) || Owned(save, row->receiveSouvenirB));
}

int32_t FirstJourneyPrice() {
  const auto options = Aerivale::PreparationData::GetAllDandelionOptions();
  return options.empty() ? 0 : options.front()->requireAmount;
}

// The crystal that a key memory waiting in the tree still asks for: its id and how many more
// of it are needed, or ("", 0) when no owned key waits for crystals.
std::pair<std::string, int32_t> CrystalForAKey(const GameSave& save) {
  using Aerivale::MemoryData;
  for (const auto& [id, data] : MemoryData::memoryList) {
    if (!data->IsKeyAndNotDispeled() || !data->UnlockedForDrawn() ||
        save.FindMemory(id) == Aerivale::Memory::Empty())
      continue;
    const auto& key = data->keyUnlockRequirements;
    const auto& item = save.FindItem(key.resourceID);
    const int32_t owned = item ? item->amount : 0;
    if (owned < key.requireAmount) return {key.resourceID, key.requireAmount - owned};
  }
  return {"", 0};
}

// A crystal kept for a key memory is not packed for a journey.
bool KeptForAKey(const GameSave& save, std::string_view crystal) {
  using Aerivale::MemoryData;
  return std::ranges::any_of(MemoryData::memoryList, [&](const auto& entry) {
    const MemoryData& data = *entry.second;
    return data.IsKeyAndNotDispeled() && data.UnlockedForDrawn() &&
           data.keyUnlockRequirements.resourceID == crystal &&
           save.FindMemory(data.memoryID) != Aerivale::Memory::Empty();
  });
}

// Equipment that keeps every memory drawn new (not the half-chance kind, which only sometimes does).
bool AvoidsRepeats(const Aerivale::EquipmentData& row) {
  const auto it = row.otherEffects->find(Aerivale::EquipmentData::EFFECT_NON_REPEAT_MEMORY);
  return it != row.otherEffects->end() && it->second == "true";
}

// The equipment that keeps drawn memories new, once the trade square offers it; null before.
Aerivale::EquipmentData::Ref RepeatAvoider() {
  for (const auto& [id, row] : Aerivale::EquipmentData::equipmentList)
    if (AvoidsRepeats(*row) && row->unlockRequirement.CheckUnlocked()) return row;
  return nullptr;
}

bool OwnsRepeatAvoider(const GameSave& save) {
  const auto avoider = RepeatAvoider();
  return avoider && save.FindItem(avoider->ID) != Aerivale::Item::Empty();
}

// The chance that a memory drawn at a distance is one not owned yet, when drawn memories avoid
// the owned ones: the planet's rarity draw lands on a rarity that still has one missing there. A
// rarity with nothing to draw at a planet is drawn again, so it counts for nothing; a charm packed
// for the journey pulls the planets of its element, a crystal adds its weight to its rarity.
double MissingChance(const GameSave& save, Aerivale::PlanetData::Distance distance,
                     const Aerivale::EquipmentData* charm = nullptr,
                     const Aerivale::CrystalData* crystal = nullptr) {
  using Aerivale::MemoryData;
  auto planets = Aerivale::PlanetData::GetPlanetWeightingsByDistance(distance);
  if (charm) charm->ProcessElementEffect(planets);
  double total = 0;
  double missing = 0;
  for (const auto& [planet, weight] : planets) {
    auto rarities = planet->GetMemoryWeightingsForCalculation();
    if (crystal && !crystal->rarityEffect.IsEmpty()) crystal->ProcessRarityEffect(rarities);
    int64_t all = 0;
    int64_t open = 0;
    for (const auto& [rarity, share] : rarities) {
      const auto eligible = MemoryData::GetEligibleMemoriesByRarityAndPlanet(rarity, planet->planetID);
      if (eligible.empty()) continue;
      all += share;
      if (std::ranges::any_of(eligible, [&](const auto& row) {
            return save.FindMemory(row->memoryID) == Aerivale::Memory::Empty();
          }))
        open += share;
    }
    if (all <= 0) continue;
    total += weight;
    missing += weight * static_cast<double>(open) / static_cast<double>(all);
  }
  return total > 0 ? missing / total : 0;
}

// Of the charms owned, the one that makes a memory drawn at the distance most likely to be one
// still missing; null when none does better than going without.
Aerivale::EquipmentData::Ref BestCharm(const GameSave& save, Aerivale::PlanetData::Distance distance) {
  Aerivale::EquipmentData::Ref best;
  double most = MissingChance(save, distance);
  for (const std::string& id : save.GetOwnEquipmentData()) {
    const auto it = Aerivale::EquipmentData::equipmentList.find(id);
    if (it == Aerivale::EquipmentData::equipmentList.end() ||
        it->second->type != Aerivale::ItemData::Type::CharmEquipment)
      continue;
    if (const double chance = MissingChance(save, distance, it->second.get()); chance > most + 1e-9) {
      best = it->second;
      most = chance;
    }
  }
  return best;
}

// Whether every memory still missing at the distance is of a rarity above N: the common draws
// bring nothing new there any more, and what is left is hunted.
bool OnlyRareMissing(const GameSave& save, Aerivale::PlanetData::Distance distance) {
  using Aerivale::MemoryData;
  bool rare = false;
  for (const auto& [planet, weight] : Aerivale::PlanetData::GetPlanetWeightingsByDistance(distance)) {
    if (weight <= 0) continue;
    for (const auto& [rarity, share] : planet->GetMemoryWeightingsForCalculation()) {
      if (share <= 0) continue;
      const auto eligible = MemoryData::GetEligibleMemoriesByRarityAndPlanet(rarity, planet->planetID);
      if (std::ranges::none_of(eligible, [&](const auto& row) {
            return save.FindMemory(row->memoryID) == Aerivale::Memory::Empty();
          }))
        continue;
      if (rarity == MemoryData::Rarity::N) return false;
      rare = true;
    }
  }
  return rare;
}

// A player hunting the last, rare memories of a distance reads the crystals' descriptions and
// takes the one that raises a missing rarity most: of the crystals on offer (or, with `owned`,
// of those in hand), the one that makes a memory drawn there likeliest to be one still missing.
// Null while common memories are still missing there, or when no crystal helps.
Aerivale::CrystalData::Ref HuntingCrystal(const GameSave& save, Aerivale::PlanetData::Distance distance,
                                          bool owned) {
  if (!OnlyRareMissing(save, distance)) return nullptr;
  const auto charm = BestCharm(save, distance);
  Aerivale::CrystalData::Ref best;
  double most = MissingChance(save, distance, charm.get());
  for (const auto& [id, crystal] : Aerivale::CrystalData::crystalList) {
    if (crystal->rarityEffect.IsEmpty() || KeptForAKey(save, id)) continue;
    if (owned ? save.FindItem(id)->amount <= 0 : !crystal->unlockRequirement.CheckUnlocked()) continue;
    if (const double chance = MissingChance(save, distance, charm.get(), crystal.get());
        chance > most + 1e-9) {
      best = crystal;
      most = chance;
    }
  }
  return best;
}

// How many memories a kind of dandelions brings on average.
double MeanMemories(const Aerivale::PreparationData& option) {
  double weights = 0;
  double sum = 0;
  for (const auto& [count, weight] : option.GetMemoryAmountWeightingsForCalculation()) {
    weights += weight;
    sum += static_cast<double>(count) * weight;
  }
  return weights > 0 ? sum / weights : 0;
}

Aerivale::PreparationData::Ref WantedDandelion(const GameSave& save);

// What the player buys next at the trade square, always keeping the next journey's dandelions
// and what is put aside for a song: first the crystals a key memory waits for (saving up for them while they
// are dearer than the dandelions owned), then the first piece of equipment or power-up on offer, in the
// tables' order, then, hunting the last memories, the crystal for them when none of it is in hand,
// else a crystal while none is owned. None before the square opens.
Aerivale::ItemData::Ref NextPurchase(const GameSave& save, int32_t putAside) {
  using Aerivale::ItemData;
  if (save.TotalMemoryCount() < TradeSquareController::kRequiredMemories) return nullptr;
  const int32_t budget = save.ownDandelion - FirstJourneyPrice() - putAside;
  if (const auto [wanted, more] = CrystalForAKey(save); more > 0) {
    ItemData::Ref key;
    if (ItemData::TryGetItemData(wanted, key) && key->unlockRequirement.CheckUnlocked())
      return key->price <= budget ? key : nullptr;
  }
  // The equipment that keeps memories new is saved up for before anything else, songs too: the
  // last memories of a full tree would otherwise come once in many journeys.
  if (const auto avoider = RepeatAvoider(); avoider && !OwnsRepeatAvoider(save)) {
    ItemData::Ref item;
    if (!ItemData::TryGetItemData(avoider->ID, item)) return nullptr;
    return item->price <= save.ownDandelion - FirstJourneyPrice() ? item : nullptr;
  }
  const bool ownsCrystal = !save.GetOwnCrystalsData().empty();
  ItemData::Ref crystal;
  for (const auto& [id, item] : ItemData::itemList) {
    if (item->price > budget || !item->unlockRequirement.CheckUnlocked()) continue;
    if (item->type != ItemData::Type::Crystal) {
      if (save.FindItem(id) == Aerivale::Item::Empty()) return item;
    } else if (!crystal && !ownsCrystal) {
      crystal = item;
    }
  }
  if (const auto wanted = WantedDandelion(save)) {
    if (const auto hunt = HuntingCrystal(save, wanted->distance, false);
        hunt && hunt->price <= budget && save.FindItem(hunt->ID)->amount <= 0) {
      ItemData::Ref item;
      if (ItemData::TryGetItemData(hunt->ID, item)) return item;
    }
  }
  return crystal;
}

bool Packed(const std::array<Aerivale::EquipmentData::Ref, PreparationWindow::kEquipmentSlots>& slots,
            Aerivale::ItemData::Type kind) {
  return std::ranges::any_of(slots, [kind](const auto& item) { return item && item->type == kind; });
}

// The dandelions for the next journey: the kinds that are open take turns, the dearest first, as
// the preparation's own hint asks a player to try another kind; a turn that the dandelions owned
// cannot pay goes to the dearest kind they can. None when none can be paid. Once the equipment
// that keeps memories new is owned, the player sends Veyla where most of the missing memories
// are to be found instead: the kind that can be paid bringing the most new ones on average.
Aerivale::PreparationData::Ref WantedDandelion(const GameSave& save) {
  std::vector<Aerivale::PreparationData::Ref> open;
  for (const auto& option : Aerivale::PreparationData::GetAllDandelionOptions())
    if (option->unlockRequirement.CheckRequirement()) open.push_back(option);
  if (open.empty()) return nullptr;
  std::ranges::sort(open, std::greater{}, [](const auto& option) { return option->requireAmount; });
  if (OwnsRepeatAvoider(save)) {
    Aerivale::PreparationData::Ref best;
    double most = 0;
    for (const auto& option : open) {
      if (option->requireAmount > save.ownDandelion) continue;
      const auto charm = BestCharm(save, option->distance);
      const double expected = MissingChance(save, option->distance, charm.get()) * MeanMemories(*option);
      if (!best || expected > most) {
        best = option;
        most = expected;
      }
    }
    return best;
  }
  const auto& turn = open[static_cast<size_t>(save.TotalTravelCount()) % open.size()];
  if (turn->requireAmount <= save.ownDandelion) return turn;
  for (const auto& option : open)
    if (option->requireAmount <= save.ownDandelion) return option;
  return nullptr;
}

// Of the bulbs owned, the one that shortens a journey of a few hours the most; null when none does.
Aerivale::EquipmentData::Ref FastestBulb(const GameSave& save) {
  constexpr float kHours = 6;
  Aerivale::EquipmentData::Ref best;
  float shortest = kHours;
  for (const std::string& id : save.GetOwnEquipmentData()) {
    const auto it = Aerivale::EquipmentData::equipmentList.find(id);
    if (it == Aerivale::EquipmentData::equipmentList.end() ||
        it->second->type != Aerivale::ItemData::Type::BulbEquipment)
      continue;
    float hours = kHours;
    float factor = 1;
    it->second->ProcessReduceTime(hours);
    it->second->ProcessTimeEffect(factor);
    if (hours * factor < shortest) {
      best = it->second;
      shortest = hours * factor;
    }
  }
  return best;
}

// The pieces a journey to the distance should carry whatever else is packed, the first first when
// the slots are few: the one that keeps memories new, once owned, the charm that pulls where most
// memories are still missing, and the bulb that shortens the journey most.
std::vector<Aerivale::EquipmentData::Ref> PreferredEquipment(const GameSave& save,
                                                             Aerivale::PlanetData::Distance distance) {
  std::vector<Aerivale::EquipmentData::Ref> preferred;
  if (OwnsRepeatAvoider(save)) preferred.push_back(RepeatAvoider());
  if (auto charm = BestCharm(save, distance)) preferred.push_back(std::move(charm));
  if (auto bulb = FastestBulb(save)) preferred.push_back(std::move(bulb));
  return preferred;
}

bool IsPacked(const std::array<Aerivale::EquipmentData::Ref, PreparationWindow::kEquipmentSlots>& slots,
              const Aerivale::EquipmentData::Ref& piece) {
  return std::ranges::find(slots, piece) != slots.end();
}

// A preferred piece not packed yet, or an owned piece of equipment of a kind that is not packed.
bool UnpackedEquipment(const GameSave& save, const PreparationWindow& window,
                       const std::vector<Aerivale::EquipmentData::Ref>& preferred) {
  if (std::ranges::any_of(preferred,
                          [&](const auto& piece) { return !IsPacked(window.usingEquipment, piece); }))
    return true;
  for (const std::string& id : save.GetOwnEquipmentData()) {
    Aerivale::ItemData::Ref item;
    if (Aerivale::ItemData::TryGetItemData(id, item) && !Packed(window.usingEquipment, item->type))
      return true;
  }
  return false;
}

// The distance the journey being prepared goes to: that of the dandelions chosen, else of those wanted.
Aerivale::PlanetData::Distance PreparedDistance(const GameSave& save, const PreparationWindow& window) {
  if (window.usingDandelion) return window.usingDandelion->distance;
  const auto wanted = WantedDandelion(save);
  return wanted ? wanted->distance : Aerivale::PlanetData::Distance::Close;
}

// What the player keeps in hand before paying for a return at light speed: the dearest journey it
// can choose, what is put aside for a song, and the price of what it saves up for (the crystals a
// key memory waits for, the equipment that keeps memories new).
int32_t KeptInHand(const GameSave& save, int32_t putAside) {
  int32_t kept = putAside;
  for (const auto& option : Aerivale::PreparationData::GetAllDandelionOptions())
    if (option->unlockRequirement.CheckRequirement()) kept = std::max(kept, putAside + option->requireAmount);
  Aerivale::ItemData::Ref item;
  if (const auto [wanted, more] = CrystalForAKey(save);
      more > 0 && Aerivale::ItemData::TryGetItemData(wanted, item) && item->unlockRequirement.CheckUnlocked())
    kept += item->price * more;
  if (const auto avoider = RepeatAvoider(); avoider && !OwnsRepeatAvoider(save)) kept += avoider->price;
  return kept;
}

}  // namespace

// ---- the plan ------------------------------------------------------------------------------------

// Journeys end by turns: mostly the hours let pass, every fourth at light speed, and the third
// is left halfway by quitting the game, which is started again later.
Player::Return Player::PlanFor(int journey) const {
  if (journey == 3) return Return::RestartMidway;
  if (journey % 4 == 2) return Return::LightSpeed;
  return Return::Natural;
}

// Besides the plan, a player aiming at the ending brings Veyla straight home whenever the
// dandelions spare the price. Looking in four times a day, the player pays for the wait it came
// back to: the journey found under way on opening the game. The one it sends off next runs on
// while the player is away, so a visit ends at most one journey at light speed.
bool Player::LightSpeedWanted(const GameSave& save) const {
  if (!save.IsTravelling() || save.TotalTravelCount() + 1 != journeyFoundAway_) return false;
  const Return plan = PlanFor(save.TotalTravelCount() + 1);
  if (plan == Return::LightSpeed) return true;
  return plan == Return::Natural &&
         save.ownDandelion - LightSpeedWindow::Price(LightSpeedWindow::TimeLeft()) >=
             KeptInHand(save, SongSavings());
}

bool Player::IslandFree() const {
  auto* manager = GlobalManager::Instance();
  auto* dialogue = DialogControl::Instance();
  return manager && manager->loadCompleted && manager->sceneInitialized && !manager->fading &&
         !manager->blockInput && manager->fullScreenCoverCG && manager->fullScreenCoverCG->alpha <= 0 &&
         UIWindow::allWindowInstances.empty() && !(dialogue && dialogue->playing);
}

std::string Player::Progress() const {
  auto* manager = GlobalManager::Instance();
  if (!manager) return "none";
  std::string text = fmt::format("{}{}{}{}{}", manager->loadCompleted, manager->sceneInitialized,
                                 manager->fading, manager->blockInput, Shown(manager->titlePage.Get()));
  if (auto save = GameSave::currentSave)
    text += fmt::format(" {} {} {} {} {}", save->ownDandelion, save->TotalMemoryCount(),
                        save->TotalTravelCount(), save->IsTravelling(), save->tutorialCheckpoints.size());
  for (const UIWindow* window : UIWindow::allWindowInstances)
    text += fmt::format(" {}:{}{}", window->GetObject().name, window->open, window->animating);
  if (auto* dialogue = DialogControl::Instance(); dialogue && dialogue->playing)
    text += " " + (dialogue->currentDialog ? dialogue->currentDialog->ID : std::string("?"));
  if (auto* tree = MemoryTreeScene::Instance()) {
    text += fmt::format(" tree {}", static_cast<int>(tree->currentType));
    if (auto* grid = MemoryGridUI::Instance(); grid && grid->memoryScrollPages)
      text += fmt::format(" page {} viewer {}", grid->memoryScrollPages->pageIndex,
                          grid->photoUI && grid->photoUI->GetObject().ActiveSelf());
  }
  if (auto* hub = MainUI::Instance(); hub && hub->gainItemWindow && hub->gainItemWindow->gainItemQueue)
    text += fmt::format(" gains {}", hub->gainItemWindow->gainItemQueue->size());
  return text;
}

// ---- the screens ---------------------------------------------------------------------------------

Player::Outcome Player::Act() {
  auto* manager = GlobalManager::Instance();
  if (!manager) return Wait("the global manager");
  if (!manager->loadCompleted || !manager->sceneInitialized) return ActOnStartUp();
  if (manager->fading || (manager->fullScreenCoverCG && manager->fullScreenCoverCG->alpha > 0))
    return Wait("a fade to end");
  for (auto step :
       {&Player::ActOnEnding, &Player::ActOnDialogue, &Player::ActOnRhythm, &Player::ActOnGuidance,
        &Player::ActOnTree, &Player::ActOnReveal, &Player::ActOnConfirmation, &Player::ActOnPreparation,
        &Player::ActOnLightSpeed, &Player::ActOnFriendWindow, &Player::ActOnAchievements,
        &Player::ActOnTradeSquare, &Player::ActOnPuzzle, &Player::ActOnSongMenu, &Player::ActOnBonsai}) {
    if (const Outcome outcome = (this->*step)(); outcome != Outcome::NotMine) return outcome;
  }
  return ActOnIsland();
}

Player::Outcome Player::Wait(std::string what) {
  waitingFor_ = std::move(what);
  return Outcome::Waiting;
}

// A lesson points at one control with its ring and finger: a new player taps where it points,
// and waits while the lesson moves the camera or opens a window before pointing again.
Player::Outcome Player::ActOnGuidance() {
  auto* guide = TutorialTrigger::Instance();
  if (!guide) return Outcome::NotMine;
  const bool pointing = guide->forcingControl != TutorialTrigger::ForceControlMode::None &&
                        guide->indicatorCircle && Shown(&guide->indicatorCircle->GetObject());
  if (!pointing) return guide->StepRunning() ? Wait("the lesson to point at something") : Outcome::NotMine;
  SeeScreen("guidance");
  // Each point of each lesson once, named by the lesson and what it points at.
  const engine::Object* target = guide->forcingControl == TutorialTrigger::ForceControlMode::UI
                                     ? guide->forceUITarget.Get()
                                 : guide->forceWorldspaceTarget ? &guide->forceWorldspaceTarget->GetObject()
                                                                : nullptr;
  SeeScreen(fmt::format("guidance-{}-{}", guide->StepName(), target ? target->name : "nothing"));
  waitingFor_ = "the lesson to take the tap where its finger points";
  TapWidget(guide->indicatorCircle->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnStartUp() {
  auto* manager = GlobalManager::Instance();
  if (Shown(manager->chooseLanguage.Get()) && manager->chooseLanguageCanvas &&
      manager->chooseLanguageCanvas->interactable) {
    SeeScreen("language");
    for (auto& [button, code] : manager->languageButtons) {
      if (button && code == options_.language) {
        TapWidget(button->GetObject());
        return Outcome::Acted;
      }
    }
    return Wait("a language button for " + options_.language);
  }
  if (Shown(manager->predownloadCV.Get()) && manager->predownloadCVENDButton) {
    // The voice offer of a new player: the autoplayer goes on without a voice pack.
    SeeScreen("voice offer");
    TapWidget(manager->predownloadCVENDButton->GetObject());
    return Outcome::Acted;
  }
  if (Shown(manager->titlePage.Get()) && !manager->fading && manager->fullScreenCoverCG &&
      manager->fullScreenCoverCG->alpha <= 0 && !manager->loadCompleted) {
    SeeScreen("title");
    TapWidget(*manager->titlePage);
    return Outcome::Acted;
  }
  return Wait("the start-up");  // the splash, the fades, the loading
}

Player::Outcome Player::ActOnDialogue() {
  auto* dialogue = DialogControl::Instance();
  if (!dialogue || !dialogue->playing) return Outcome::NotMine;
  auto* box = dialogue->sayDialog.Get();
  if (!box || !box->StoryText()) return Wait("the dialogue box");
  // With restarts every few touches the player reads each line to its end and taps once, so
  // that a lesson's dialogue takes as many touches as it has lines.
  if (options_.restartEvery > 0 && box->writer && box->writer->Writing())
    return Wait("the line to be written");
  SeeScreen("dialogue");
  waitingFor_ = "the dialogue to go on after a tap";
  TapWidget(box->StoryText()->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnReveal() {
  auto* hub = MainUI::Instance();
  GainItemWindow* reveal = hub ? hub->gainItemWindow.Get() : nullptr;
  if (!reveal || !reveal->open) return Outcome::NotMine;
  if (!Ready(reveal)) return Wait("the reward reveal to open");
  waitingFor_ = "the reward reveal to take a tap";
  // A memory's photo is looked at and closed again with the same button.
  if (reveal->photo && reveal->photo->color.a > 0.99f && Usable(reveal->showPhoto.Get())) {
    SeeScreen("reveal-photo");
    TapWidget(reveal->showPhoto->GetObject());
    return Outcome::Acted;
  }
  SeeScreen("reveal");
  if (Usable(reveal->showPhoto.Get())) {
    TapWidget(reveal->showPhoto->GetObject());
    return Outcome::Acted;
  }
  for (auto& button : reveal->receiveButtons) {
    if (Usable(button.Get())) {
      TapWidget(button->GetObject());
      return Outcome::Acted;
    }
  }
  return Outcome::Waiting;
}

Player::Outcome Player::ActOnConfirmation() {
  auto* hub = MainUI::Instance();
  ConfirmationWindow* dialog = hub ? hub->confirmation.Get() : nullptr;
  if (!dialog || !dialog->open) return Outcome::NotMine;
  if (!Ready(dialog) || !Usable(dialog->yesButton.Get())) return Wait("the yes/no dialog to open");
  SeeScreen("confirmation");
  waitingFor_ = "the yes/no dialog to take its answer";
  // Every question the island asks is one a willing player answers yes, but the back key's
  // whether to leave: a player on the way to a goal stays.
  const bool leaving =
      dialog->content && dialog->content->text == LocalizationManager::GetValue("LeaveGame_Text");
  engine::Button* answer = leaving ? dialog->noButton.Get() : dialog->yesButton.Get();
  if (!Usable(answer)) return Wait("the yes/no dialog to open");
  TapWidget(answer->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnPreparation() {
  auto* hub = MainUI::Instance();
  PreparationWindow* window = hub ? hub->preparationWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  ChooseDandelionWindow* picker = window->chooseDandelionWindow.Get();
  const auto save = GameSave::currentSave;
  const auto wanted = save ? WantedDandelion(*save) : nullptr;
  if (picker && picker->open) {
    if (!Ready(picker) || !Usable(picker->confirmButton.Get())) return Wait("the dandelion picker to open");
    SeeScreen("choose-dandelion");
    waitingFor_ = "the dandelion picker to take the choice";
    for (auto& choice : picker->dandelionChoices) {
      if (!wanted || picker->preparationDandelion == wanted || !choice || choice->data != wanted) continue;
      if (!Usable(choice->dandelionButton.Get())) break;
      if (auto* view = picker->dandelionScrollRect.Get();
          view && BringIntoView(view->GetObject(), choice->dandelionButton->GetObject()))
        return Outcome::Acted;
      TapWidget(choice->dandelionButton->GetObject());
      return Outcome::Acted;
    }
    TapWidget(picker->confirmButton->GetObject());
    return Outcome::Acted;
  }
  if (const Outcome outcome = ActOnPickers(*window); outcome != Outcome::NotMine) return outcome;
  if (!Ready(window)) return Wait("the preparation window to open");
  // A lesson may open the window before the down for a journey is gathered: the player goes
  // back to the field rather than asking the picker again and again.
  if (!window->usingDandelion && save && save->ownDandelion < FirstJourneyPrice()) {
    waitingFor_ = "the preparation window to close for want of dandelions";
    PressBack();
    return Outcome::Acted;
  }
  SeeScreen("preparation");
  waitingFor_ = "the preparation window to take a tap";
  // The kind of dandelions is chosen again once a journey, when it is not the one wanted.
  if (save && wanted && window->usingDandelion && window->usingDandelion != wanted &&
      dandelionChosenFor_ != save->TotalTravelCount() && Usable(window->chooseDandelionButton.Get())) {
    dandelionChosenFor_ = save->TotalTravelCount();
    TapWidget(window->chooseDandelionButton->GetObject());
    return Outcome::Acted;
  }
  if (window->usingDandelion && Pack(*window)) return Outcome::Acted;
  engine::Button* next =
      window->usingDandelion ? window->doneButton.Get() : window->chooseDandelionButton.Get();
  if (!Usable(next)) return Outcome::Waiting;
  TapWidget(next->GetObject());
  return Outcome::Acted;
}

bool Player::Pack(PreparationWindow& window) {
  const auto save = GameSave::currentSave;
  if (!save) return false;
  const int journey = save->TotalTravelCount();
  if (packingJourney_ != journey) {
    packingJourney_ = journey;
    packingTries_ = 0;
  }
  // Each kind of thing is packed by one picker; a picker that takes nothing is not asked again.
  constexpr int kMostTries = 5;
  if (packingTries_ >= kMostTries) return false;
  engine::Button* slot = nullptr;
  const auto crystals = save->GetOwnCrystalsData();
  // The window packs the last journey's crystal again by itself: one that a key memory now waits
  // for is taken out, or the journeys would spend it as fast as it is bought.
  // Hunting the last memories, the crystal for them takes the place of any other.
  const bool keptPacked = window.usingCrystal && KeptForAKey(*save, window.usingCrystal->ID);
  const auto hunt = HuntingCrystal(*save, PreparedDistance(*save, window), true);
  if ((keptPacked || (hunt && window.usingCrystal != hunt) ||
       (!window.usingCrystal &&
        std::ranges::any_of(crystals,
                            [&](const auto& crystal) { return !KeptForAKey(*save, crystal->ID); }))) &&
      Usable(window.chooseCrystalButton.Get())) {
    slot = window.chooseCrystalButton.Get();
  } else if (const auto preferred = PreferredEquipment(*save, PreparedDistance(*save, window));
             UnpackedEquipment(*save, window, preferred)) {
    // A preferred piece goes where one of its kind is packed; anything else into an empty slot;
    // with every slot full, a preferred piece takes the place of one that is not.
    const auto missing = std::ranges::find_if(
        preferred, [&](const auto& piece) { return !IsPacked(window.usingEquipment, piece); });
    for (int pass = 0; pass < 3 && !slot; ++pass) {
      for (int i = 0; i < PreparationWindow::kEquipmentSlots && !slot; ++i) {
        engine::Button* button = window.chooseEquipmentButton[static_cast<size_t>(i)].Get();
        const auto& packed = window.usingEquipment[static_cast<size_t>(i)];
        if (!Usable(button)) continue;
        const bool fits = pass == 0 ? missing != preferred.end() && packed && packed->type == (*missing)->type
                          : pass == 1 ? !packed
                                      : missing != preferred.end() &&
                                            std::ranges::find(preferred, packed) == preferred.end();
        if (fits) slot = button;
      }
    }
  }
  if (!slot) return false;
  ++packingTries_;
  waitingFor_ = "a picker to open for packing";
  TapWidget(slot->GetObject());
  return true;
}

Player::Outcome Player::ActOnPickers(PreparationWindow& window) {
  if (ChooseCrystalWindow* crystals = window.chooseCrystalWindow.Get(); crystals && crystals->open) {
    if (!Ready(crystals) || !Usable(crystals->confirmButton.Get())) return Wait("the crystal picker to open");
    SeeScreen("choose-crystal");
    waitingFor_ = "the crystal picker to take the choice";
    const auto save = GameSave::currentSave;
    if (const auto& packed = crystals->preparationCrystal; packed && save && KeptForAKey(*save, packed->ID)) {
      for (auto& choice : crystals->crystalChoices) {
        if (choice && choice->data == packed && Shown(&choice->GetObject()) &&
            Usable(choice->crystalButton.Get())) {
          TapWidget(choice->crystalButton->GetObject());  // a second tap takes it out again
          return Outcome::Acted;
        }
      }
    }
    const auto hunt = save ? HuntingCrystal(*save, PreparedDistance(*save, window), true) : nullptr;
    if (hunt && crystals->preparationCrystal != hunt) {
      for (auto& choice : crystals->crystalChoices) {
        if (choice && choice->data == hunt && Shown(&choice->GetObject()) &&
            Usable(choice->crystalButton.Get())) {
          TapWidget(choice->crystalButton->GetObject());
          return Outcome::Acted;
        }
      }
    }
    if (!crystals->preparationCrystal && save) {
      for (auto& choice : crystals->crystalChoices) {
        if (choice && choice->data && !KeptForAKey(*save, choice->data->ID) && Shown(&choice->GetObject()) &&
            Usable(choice->crystalButton.Get())) {
          TapWidget(choice->crystalButton->GetObject());
          return Outcome::Acted;
        }
      }
    }
    TapWidget(crystals->confirmButton->GetObject());
    return Outcome::Acted;
  }
  ChooseEquipmentWindow* equipment = window.chooseEquipmentWindow.Get();
  if (!equipment || !equipment->open) return Outcome::NotMine;
  if (!Ready(equipment) || !Usable(equipment->confirmButton.Get()))
    return Wait("the equipment picker to open");
  SeeScreen("choose-equipment");
  waitingFor_ = "the equipment picker to take the choice";
  // A preferred piece takes the place of any other of its kind, else the slot being edited when
  // that holds none of the preferred ones.
  const auto save = GameSave::currentSave;
  const auto preferred = save ? PreferredEquipment(*save, PreparedDistance(*save, window))
                              : std::vector<Aerivale::EquipmentData::Ref>{};
  const auto& edited = equipment->preparationEquipment[static_cast<size_t>(equipment->slotIndex)];
  const bool editedFree = !edited || std::ranges::find(preferred, edited) == preferred.end();
  for (const auto& piece : preferred) {
    if (IsPacked(equipment->preparationEquipment, piece)) continue;
    if (!editedFree && !Packed(equipment->preparationEquipment, piece->type)) continue;
    for (auto& choice : equipment->equipmentChoices) {
      if (!choice || choice->data != piece || !Shown(&choice->GetObject())) continue;
      if (auto* view = equipment->equipmentChoicesParent.Get();
          view && BringIntoView(view->GetObject(), choice->equipmentButton->GetObject()))
        return Outcome::Acted;
      TapWidget(choice->equipmentButton->GetObject());
      return Outcome::Acted;
    }
  }
  // One piece into the slot being edited; once it holds one, the choice is confirmed.
  if (!equipment->preparationEquipment[static_cast<size_t>(equipment->slotIndex)]) {
    for (auto& choice : equipment->equipmentChoices) {
      if (!choice || !choice->data || !Shown(&choice->GetObject())) continue;
      if (Packed(equipment->preparationEquipment, choice->data->type)) continue;
      if (auto* view = equipment->equipmentChoicesParent.Get();
          view && BringIntoView(view->GetObject(), choice->equipmentButton->GetObject()))
        return Outcome::Acted;
      TapWidget(choice->equipmentButton->GetObject());
      return Outcome::Acted;
    }
  }
  TapWidget(equipment->confirmButton->GetObject());
  return Outcome::Acted;
}

Player::Outcome Player::ActOnTradeSquare() {
  auto* hub = MainUI::Instance();
  TradeSquare* window = hub ? hub->tradeSquare.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the trade square to open");
  SeeScreen("trade-square");
  const auto save = GameSave::currentSave;
  const auto wanted = save ? NextPurchase(*save, SongSavings()) : nullptr;
  MerchandiseChoice* tile = nullptr;
  for (auto& view : window->merchViews) {
    if (view && wanted && view->data == wanted && Shown(&view->GetObject())) tile = view.Get();
  }
  if (!tile) {
    waitingFor_ = "the trade square to close";
    PressBack();
    return Outcome::Acted;
  }
  waitingFor_ = "the trade square to take a tap";
  if (window->currentSelectMerch == wanted && Usable(window->tradeButton.Get())) {
    SeeScreen("trade-square-chosen");
    if (wanted->type == Aerivale::ItemData::Type::Crystal) {
      crystalTraded_ = wanted->ID;
      crystalsBefore_ = save->FindItem(wanted->ID)->amount;
    }
    TapWidget(window->tradeButton->GetObject());
    return Outcome::Acted;
  }
  if (auto* row = window->scroll.Get();
      row && BringIntoView(row->GetObject(), tile->merchButton->GetObject()))
    return Outcome::Acted;
  TapWidget(tile->merchButton->GetObject());
  return Outcome::Acted;
}

bool Player::BringIntoView(const engine::Object& view, const engine::Object& widget) {
  auto* canvas = engine::Canvas::Of(view);
  if (!canvas) return false;
  canvas->RootCanvas().UpdateLayout();
  const engine::Rect shown = canvas->ScreenRect(view.transform);
  const engine::Rect target = canvas->ScreenRect(widget.transform);
  const float middle = shown.y + shown.height / 2;
  const float reach = shown.width * 0.4f;
  // Drag the row the other way than the widget lies, by part of the view's width each time, until
  // its middle is in view: the row's last tile never comes out whole from under the frame.
  const float centre = target.x + target.width / 2;
  if (centre > shown.x + shown.width) {
    Swipe({{shown.x + shown.width - 40, middle}, {shown.x + shown.width - 40 - reach, middle}});
  } else if (centre < shown.x) {
    Swipe({{shown.x + 40, middle}, {shown.x + 40 + reach, middle}});
  } else {
    return false;
  }
  waitingFor_ = "a row to scroll into view";
  return true;
}

Player::Outcome Player::ActOnLightSpeed() {
  auto* hub = MainUI::Instance();
  LightSpeedWindow* window = hub ? hub->lightSpeedWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the light-speed window to open");
  SeeScreen("light-speed");
  waitingFor_ = "the light-speed window to take a tap";
  const auto save = GameSave::currentSave;
  const bool wanted = save && LightSpeedWanted(*save);
  if (wanted && !lightSpeedAsked_ && Usable(window->returnButton.Get())) {
    lightSpeedAsked_ = true;
    TapWidget(window->returnButton->GetObject());
  } else {
    PressBack();
  }
  return Outcome::Acted;
}

Player::Outcome Player::ActOnIsland() {
  auto* hub = MainUI::Instance();
  const auto save = GameSave::currentSave;
  if (!hub || !save) return Wait("the island's hub and the save");
  if (!UIWindow::allWindowInstances.empty()) {
    // A window this player does not know yet is closed as a person would: the back key.
    if (!Ready(UIWindow::allWindowInstances.back())) return Wait("a window to open");
    waitingFor_ = "an unknown window to close";
    PressBack();
    return Outcome::Acted;
  }
  if (!IslandFree()) return Wait("the island to be free");
  SeeScreen("home");
  if (VisitFriend()) return Outcome::Acted;
  if (OpenAchievements()) return Outcome::Acted;

  if (save->IsTravelling()) {
    SeeScreen("travelling");
    const int journey = save->TotalTravelCount() + 1;
    if (plannedJourney_ != journey) {
      plannedJourney_ = journey;
      lightSpeedAsked_ = false;
    }
    const double left = LightSpeedWindow::TimeLeft().TotalSeconds();
    switch (PlanFor(journey)) {
      case Return::Natural:
      case Return::LightSpeed:
        if (!lightSpeedAsked_ && LightSpeedWanted(*save) &&
            save->ownDandelion >= LightSpeedWindow::Price(LightSpeedWindow::TimeLeft())) {
          waitingFor_ = "the portal to offer the way back";
          TapPortal();
          return Outcome::Acted;
        }
        break;
      case Return::RestartMidway:
        if (!restartDone_) {
          restartDone_ = true;
          waitingFor_ = "the game to start again in mid-journey";
          LetTimePass(std::max(0.0, left / 2));
          Restart();
          return Outcome::Acted;
        }
        break;
    }
    if (VisitTree(true)) return Outcome::Acted;
    waitingFor_ = "Veyla to come home";
    ComeBackAfter(std::max(0.0, left) + 30);
    return Outcome::Acted;
  }

  if (Harvest()) return Outcome::Acted;
  if (VisitTree(false)) return Outcome::Acted;
  if (VisitSongs()) return Outcome::Acted;
  if (VisitBonsai()) return Outcome::Acted;
  if (SavingForASong()) {
    // Every song left is priced beyond the dandelions: the field grows them while the game is away.
    if (VisitTree(true)) return Outcome::Acted;
    waitingFor_ = "the dandelions for a song to grow";
    ComeBackAfter(3600);
    return Outcome::Acted;
  }
  // Shopping once between journeys, whenever something is affordable.
  TradeSquareController* stall = hub->tradeSquare ? hub->tradeSquare->controller.Get() : nullptr;
  if (stall && stall->active && stall->hitBox && tradeVisit_ != save->TotalTravelCount() &&
      NextPurchase(*save, SongSavings())) {
    if (PanTowards(ScreenOfBox(*stall->hitBox))) return Outcome::Acted;
    tradeVisit_ = save->TotalTravelCount();
    waitingFor_ = "the stall to open the trade square";
    Tap(ScreenOfBox(*stall->hitBox));
    return Outcome::Acted;
  }
  if (save->ownDandelion >= FirstJourneyPrice() && hub->portalController && hub->portalController->active) {
    waitingFor_ = "the portal to open the preparation window";
    TapPortal();
    return Outcome::Acted;
  }
  // Nothing grown and too few dandelions: the field grows while the game is away.
  if (VisitTree(true)) return Outcome::Acted;
  waitingFor_ = "the dandelions to grow";
  ComeBackAfter(3600);
  return Outcome::Acted;
}

// A friend gives back the most for both souvenirs at once; with one of them, that one is given.
Player::Outcome Player::ActOnFriendWindow() {
  auto* hub = MainUI::Instance();
  FriendWindow* window = hub ? hub->friendWindow.Get() : nullptr;
  if (!window || !window->open) return Outcome::NotMine;
  if (!Ready(window)) return Wait("the friend window to open");
  if (window->receiveMode) {
    if (!Usable(window->giveButton.Get())) return Wait("the friend's gift to be revealed");
    SeeScreen("friend-receive");
    waitingFor_ = "the friend window to close after the gift";
    ++result_.gifts;
    TapWidget(window->giveButton->GetObject());
    return Outcome::Acted;
  }
  SeeScreen("friend");
  const auto save = GameSave::currentSave;
  const auto& row = window->friendData;
  if (!save || !row) {
    PressBack();
    return Outcome::Acted;
  }
  const std::array<bool, 2> owned = {Owned(*save, row->receiveSouvenirA),
                                     Owned(*save, row->receiveSouvenirB)};
  const std::array<engine::Button*, 2> requests = {window->item1Button.Get(), window->item2Button.Get()};
  for (size_t i = 0; i < 2; ++i) {
    if (owned[i] != window->selectedIndices[i] && Usable(requests[i])) {
      waitingFor_ = "the friend window to take the choice";
      TapWidget(requests[i]->GetObject());
      return Outcome::Acted;
    }
  }
  const bool resting = window->CooldownLeft() > engine::TimeSpan::Zero();
  if ((owned[0] || owned[1]) && !resting && Usable(window->giveButton.Get())) {
    waitingFor_ = "the friend to take the souvenirs";
    TapWidget(window->giveButton->GetObject());
    return Outcome::Acted;
  }
  // Nothing to give now: the window is closed as a person would.
  waitingFor_ = "the friend window to close";
  PressBack();
  return Outcome::Acted;
}

// The page scrolls the first claimable stage into view, so its button is always the one to tap.
Player::Outcome Player::ActOnAchievements() {
  auto* hub = MainUI::Instance();
  AchievementPage* page = hub ? hub->achievementPage.Get() : nullptr;
  if (!page || !page->open) return Outcome::NotMine;
  if (!Ready(page)) return Wait("the achievements to open");
  SeeScreen("achievements");
  for (auto& block : page->allBlocks) {
    if (block && Usable(block->rewardButton.Get())) {
      waitingFor_ = "an achievement stage to be claimed";
      TapWidget(block->rewardButton->GetObject());
      return Outcome::Acted;
    }
  }
  achievementsEmptyAt_ = Progress();
  waitingFor_ = "the achievements to close";
  PressBack();
  return Outcome::Acted;
}

bool Player::VisitFriend() {
  const auto save = GameSave::currentSave;
  if (!save) return false;
  const double now = Days();
  for (FriendController* figure : FriendController::currentControllers) {
    auto* box = figure->GetObject().Get<engine::BoxCollider2D>();
    if (!box || !figure->GetObject().ActiveInHierarchy() || !CanTakeAGift(*save, *figure)) continue;
    auto tapped = friendTapped_.find(figure->friendID);
    if (tapped != friendTapped_.end() && now - tapped->second < 0.05) continue;
    friendTapped_[figure->friendID] = now;
    SeeScreen("friend-on-island");
    waitingFor_ = "the friend window to open for " + figure->friendID;
    Tap(ScreenOfBox(*box));
    return true;
  }
  return false;
}

bool Player::OpenAchievements() {
  auto* hub = MainUI::Instance();
  AchievementPage* page = hub ? hub->achievementPage.Get() : nullptr;
  engine::Button* button = hub ? hub->achievementButton.Get() : nullptr;
  if (!page || !Shown(page->notifyDot ? &page->notifyDot->GetObject() : nullptr) || !Usable(button))
    return false;
  // The corner's buttons take no taps while the guidance or the idle timer keeps them hidden.
  for (auto* up = &button->GetObject(); up;
       up = up->transform.Parent() ? &up->transform.Parent()->GetObject() : nullptr) {
    if (auto* group = up->Get<engine::CanvasGroup>(); group && (!group->interactable || group->alpha < 1))
      return false;
  }
  if (Progress() == achievementsEmptyAt_) return false;
  waitingFor_ = "the achievements to open";
  TapWidget(button->GetObject());
  return true;
}

bool Player::Harvest() {
  auto* hub = MainUI::Instance();
  DandelionController* field = hub ? hub->dandelionController.Get() : nullptr;
  if (!field || !field->AnyDandelionAvailable()) return false;
  std::vector<glm::vec2> points;
  for (auto& plant : field->harvesters) {
    if (plant && plant->active && plant->dandelionHitBox && plant->dandelionHitBox->ActiveAndEnabled())
      points.push_back(ScreenOfBox(*plant->dandelionHitBox));
  }
  if (points.empty()) return false;
  // An island dragged aside is brought back to the middle of the field first.
  glm::vec2 middle{0, 0};
  for (const glm::vec2 point : points) middle += point / static_cast<float>(points.size());
  if (PanTowards(middle)) return true;
  SeeScreen("harvest");
  waitingFor_ = "the dandelions to be harvested by a swipe";
  Swipe(points);
  return true;
}

// The portal's left side: Veyla never stands in front of it there. An island dragged aside (to
// reach the bonsai) is dragged back first.
void Player::TapPortal() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->portalController || !hub->portalController->hitBox) return;
  const glm::vec2 point = ScreenOfBox(*hub->portalController->hitBox, {-0.3f, 0});
  if (PanTowards(point)) return;
  Tap(point);
}

}  // namespace play
