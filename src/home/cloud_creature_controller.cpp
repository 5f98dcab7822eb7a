/*
 * Turns the passing clock into creature crossings. Start switches the renderers off and launches
 * SetUp, which waits for the load and then repeats CheckCloudCreatureTime. Each check compares
 * lastTick with the present second of the hour and starts a Summon routine for a creature whose
 * mark lies between. The pause handler moves lastTick too, which is how marks get skipped.
 */
#include "home/cloud_creature_controller.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace {

int SecondOfHour(const engine::DateTime& time) { return time.Minute() * 60 + time.Second(); }

}  // namespace

void CloudCreatureController::Start() {
  // The objects stay active and only their drawing is off, so Summon has just the renderer to
  // enable.
  for (auto* renderer : {dearRenderer.Get(), fishRenderer.Get(), whaleRenderer.Get()}) {
    if (!renderer) continue;
    renderer->GetObject().SetActive(true);
    renderer->SetEnabled(false);
  }
  // Marks passed while the game was away are not made up for.
  engine::World::Instance().paused.Add(*this, [this](bool) {
    if (Aerivale::GameSave::currentSave) lastTick = Aerivale::TimeManager::NowUTC();
  });
  StartRoutine(SetUp());
}

engine::Routine CloudCreatureController::SetUp() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  // Set before the first check, so marks that went by during loading do not count.
  lastTick = Aerivale::TimeManager::NowUTC();
  InvokeRepeating("CheckCloudCreatureTime", kFirstCheck, kCheckEvery, [this] { CheckCloudCreatureTime(); });
}

bool CloudCreatureController::MarkBetween(const std::vector<float>& marks, int fromSecond, int toSecond) {
  for (float minutes : marks) {
    const float second = minutes * 60;
    // The lower bound counts and the upper does not, so a mark on the border of two checks fires
    // once: 12.5 gives second 750, which the span 748 to 750 misses and 750 to 751 meets.
    if (static_cast<float>(fromSecond) <= second && second < static_cast<float>(toSecond)) return true;
  }
  return false;
}

void CloudCreatureController::CheckCloudCreatureTime() {
  const engine::DateTime now = Aerivale::TimeManager::NowUTC();
  const int a = SecondOfHour(lastTick);
  const int b = SecondOfHour(now);
  if (MarkBetween(dearTime, a, b)) SummonDear();
  if (MarkBetween(fishTime, a, b)) SummonFish();
  if (MarkBetween(whaleTime, a, b)) SummonWhale();
  // Stores the reading used above, not a fresh one, so the next span starts where this one ended.
  lastTick = now;
}

void CloudCreatureController::SummonDear() { StartRoutine(Summon(dearInstance, dearRenderer, "Walk")); }
void CloudCreatureController::SummonFish() { StartRoutine(Summon(fishInstance, fishRenderer, "animation")); }
void CloudCreatureController::SummonWhale() {
  StartRoutine(Summon(whaleInstance, whaleRenderer, "animation"));
}

engine::Routine CloudCreatureController::Summon(engine::Weak<engine::SkeletonRenderer> creature,
                                                engine::Weak<engine::SkeletonRenderer> renderer,
                                                const char* clip) {
  if (!creature) co_return;
  if (auto* state = creature->State()) state->SetAnimation(0, clip, false);
  // Mirrored, the creature crosses the other way.
  creature->flipX = engine::Random::Value() < 0.5f;
  // The renderer may be gone after the wait, hence the second test below.
  co_await engine::NextFrame();
  // The clip fades the creature in and out; nothing hides it again.
  if (renderer) renderer->SetEnabled(true);
}
