/*
 * Grows, draws and harvests the dandelions. The field's SetUp waits for the load, gives each plant
 * its onClick and repeats UpdateDandelionState, which reads the save's slots and pushes a state
 * and an amount into the plants. A plant animates only on a change of state, and its own Update
 * watches the first touch. A hit runs onClick, which leads back to the field's Harvest; that pays
 * out, restarts the slot's time and recomputes the plants. The save holds the lasting state, while
 * the plants hold only what was last derived from it.
 */
#include "home/dandelion_controller.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "data/records/dispel_bonus_data.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderable.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/event_system.h"
#include "home/main_ui.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_gates.h"

using Aerivale::GameSave;
using Aerivale::HarvestData;
using State = DandelionHarvest::State;

namespace {

constexpr const char* kHarvestLog = "GainDandelionHarvest_Log";

bool Grown(State state) { return state == State::Grow1 || state == State::Grow2 || state == State::Grow3; }

bool InputBlocked() {
  auto* manager = GlobalManager::Instance();
  return (manager && manager->blockInput) || WindowGates::InputBlocked();
}

}  // namespace

// ---- one plant -----------------------------------------------------------------------------------

DandelionHarvest::Geometry DandelionHarvest::GeometryOf(State state) {
  // A stage with nothing to gather gets a touch area only 0.01 high, whereas Grow3 gets 3.4.
  switch (state) {
    case State::Grow1: return {0.18f, 1.25f, 1.2f};
    case State::Grow2: return {0.58f, 1.6f, 2.5f};
    case State::Grow3: return {0.85f, 1.9f, 3.4f};
    case State::None:
    case State::Harvested: break;
  }
  return {kHiddenHeight, 0.8f, 0.01f};
}

void DandelionHarvest::Start() {
  maskDefaultPosition = {2.4f, -0.8f};
  ResetMask();
  // Uses the current state, not None, because the field may have set one before this runs.
  UpdateCollider(state);
}

void DandelionHarvest::ResetMask() {
  if (mask) mask->GetTransform().SetLocalPosition(glm::vec3(maskDefaultPosition, 0));
}

void DandelionHarvest::UpdateCollider(State forState) {
  if (!dandelionHitBox) return;
  const Geometry geometry = GeometryOf(forState);
  dandelionHitBox->offset = {kHitBoxOffsetX, geometry.hitBoxOffsetY};
  dandelionHitBox->size = {kHitBoxWidth, geometry.hitBoxHeight};
}

void DandelionHarvest::SetState(State newState) {
  // The field calls this every second, so without this return the clips and the rise would restart
  // each time.
  if (newState == state) return;
  const State previous = state;
  ResetMask();
  auto* figure = dandelionFigure.Get();
  switch (newState) {
    case State::None:
      if (figure) figure->GetObject().SetActive(false);
      active = false;
      break;
    case State::Grow1:
    case State::Grow2:
    case State::Grow3:
      active = true;
      if (figure) {
        auto& object = figure->GetObject();
        // Ends a rise still under way, so that two moves do not pull the figure to different
        // heights.
        engine::Tweens::KillAll(object);
        if (auto* clips = figure->State()) clips->SetAnimation(0, "idle", true);
        object.SetActive(true);
        const glm::vec3 risen(0, GeometryOf(newState).figureHeight, 0);
        // A plant seen for the first time stands at once; a growing one rises.
        if (previous == State::None)
          object.transform.SetLocalPosition(risen);
        else
          engine::Tweens::MoveLocal(object.transform, risen, 1);
      }
      break;
    case State::Harvested:
      active = false;
      if (!figure) break;
      if (previous != State::None) {
        // Stays 0 when the skeleton or its clip is lacking, and the figure is then hidden without
        // a wait for the animation.
        float length = 0;
        if (auto* clips = figure->State())
          if (auto* entry = clips->SetAnimation(0, "click", false); entry && entry->clip)
            length = entry->clip->duration;
        // Drops a hide still pending from an earlier harvest, which could otherwise cut this
        // "click" short.
        CancelInvoke("DisableDandelion");
        Invoke("DisableDandelion", length, [this] { DisableDandelion(); });
      } else {
        // A plant first seen as harvested has no "click" to play; it is only put below the ground,
        // ready to rise later.
        figure->GetObject().transform.SetLocalPosition(glm::vec3(0, kHiddenHeight, 0));
      }
      break;
  }
  UpdateCollider(newState);
  state = newState;
}

void DandelionHarvest::DisableDandelion() {
  ResetMask();
  // A plant that grew again while "click" played keeps its figure.
  if (active) return;
  if (auto* figure = dandelionFigure.Get()) figure->GetObject().SetActive(false);
}

void DandelionHarvest::Update() {
  // onClick is empty until the field's SetUp has run, so a touch during loading does nothing. Once
  // the field has set the plant to Harvested, the same finger held down is turned away here as
  // well.
  if (!Grown(state) || !onClick || !active) return;
  if (!UIWindow::allWindowInstances.empty() || InputBlocked() || WindowGates::DialoguePlaying()) return;
  if (engine::Input::TouchCount() == 0) return;
  const engine::Touch& touch = engine::Input::Touches().front();
  // Moved counts as well as Began, which lets one swipe gather several plants.
  if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved) return;
  // A finger on a widget (a panel over the island, a button) gathers nothing behind it.
  if (auto* events = engine::EventSystem::Current(); events && events->PointerBlocked(touch.id)) return;
  auto* camera = engine::Camera::Main();
  if (!camera || !dandelionHitBox) return;
  const float z = dandelionHitBox->GetTransform().Position().z;
  const glm::vec3 world = camera->ScreenToWorld(glm::vec3(touch.position, z));
  // The effect follows the finger even on a miss, but it plays only after the hit test below.
  if (auto* effect = onCollectEffect.Get()) effect->GetTransform().SetPosition(world);
  if (!dandelionHitBox->OverlapPoint(glm::vec2(world))) return;
  if (auto* effect = onCollectEffect.Get()) {
    glm::vec3 local = effect->GetTransform().LocalPosition();
    // Taking over the world position also changed the local depth; this sets it back to 0 and
    // keeps x and y.
    effect->GetTransform().SetLocalPosition(glm::vec3(local.x, local.y, 0));
    // Stopped first so that a quick second harvest restarts the effect.
    effect->Stop(true);
    effect->Play();
  }
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("Harvest");
  onClick();
}

// ---- the field -----------------------------------------------------------------------------------

void DandelionController::Start() { StartRoutine(SetUp()); }

engine::Routine DandelionController::SetUp() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  // The index is captured by value and serves both lists, so harvesters must stand in the same
  // order as the save's slots.
  for (size_t i = 0; i < harvesters.size(); ++i)
    if (auto* plant = harvesters[i].Get()) plant->onClick = [this, i] { Harvest(static_cast<int>(i)); };
  UpdateDandelionState();
  InvokeRepeating("UpdateDandelionState", 1, 1, [this] { UpdateDandelionState(); });
}

void DandelionController::UpdateDandelionState() {
  auto save = GameSave::currentSave;
  if (!save) return;
  // The share of the growing time that remains: a total reduction of 0.2 gives 0.8.
  const float discount = 1 - Aerivale::DispelBonusData::GetTotalHarvestReduce();
  bool anyYield = false;
  // Stops at the shorter list; a plant without a slot keeps the state it has.
  for (size_t i = 0; i < save->currentDandelions.size() && i < harvesters.size(); ++i) {
    auto* plant = harvesters[i].Get();
    if (!plant) continue;
    const Aerivale::Dandelion& slot = save->currentDandelions[i];
    const float passed = slot.GetTimePassed();
    auto row = HarvestData::harvestList.find(slot.id);
    plant->data = row == HarvestData::harvestList.end() ? nullptr : row->second;
    State state = State::Harvested;
    int32_t amount = 0;
    // The returned number is cast straight to State, so the harvest table's stages must keep the
    // numbering of that enum. The yield comes back through amount. An unknown id or an unmet
    // requirement leaves Harvested and 0.
    if (plant->data && plant->data->unlockRequirement.CheckRequirement())
      state = static_cast<State>(plant->data->GetDeservedDandelionByPassedTime(passed, discount, amount));
    plant->SetState(state);
    plant->SetAmount(amount);
    anyYield = anyYield || amount != 0;
  }
  // Play is called only when the leaves are still, so the update of every second does not start
  // them anew.
  if (auto* leaves = leafParticles.Get()) {
    if (!anyYield)
      leaves->Stop();
    else if (!leaves->IsPlaying())
      leaves->Play();
  }
}

DandelionHarvest* DandelionController::FindHarvest(const std::string& id) const {
  // Plants whose slot has no harvest row, or that have not been updated yet, carry no data and are
  // passed over.
  for (const auto& plant : harvesters)
    if (plant && plant->data && plant->data->ID == id) return plant.Get();
  return nullptr;
}

bool DandelionController::AnyDandelionAvailable() const {
  for (const auto& plant : harvesters)
    if (plant && plant->state != State::Harvested) return true;
  return false;
}

void DandelionController::Harvest(int index) {
  // Brings deservedAmount up to this moment; it can otherwise be up to a second old and miss a
  // stage just reached.
  UpdateDandelionState();
  auto save = GameSave::currentSave;
  if (!save || index < 0 || index >= static_cast<int>(save->currentDandelions.size())) return;
  auto* plant =
      index < static_cast<int>(harvesters.size()) ? harvesters[static_cast<size_t>(index)].Get() : nullptr;
  if (!plant) return;
  // The bonus is added once per harvested plant: a yield of 30 with a bonus of 5 pays 35, and the
  // log records the same 35.
  const int32_t total = plant->deservedAmount + Aerivale::DispelBonusData::GetTotalHarvestBonus();
  save->AddDandelion(total, true);
  Aerivale::TravelLog log(kHarvestLog, "", Aerivale::TimeManager::NowUTC());
  log.dandelionCount = total;
  // Read after AddDandelion, so the log holds the balance which that call left.
  log.totalDandelionCount = save->ownDandelion;
  save->AddTravelLog(std::move(log));
  // Has to precede both the save and the second update. Otherwise the slot would be stored, and
  // the plant drawn, with the growth just paid out.
  save->currentDandelions[static_cast<size_t>(index)].lastHarvestTime =
      Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  if (auto* manager = GlobalManager::Instance()) manager->AsyncSave(save);
  UpdateDandelionState();
  if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
  if (GuidanceLink::current) GuidanceLink::current->Trigger();
}
