/*
 * Runs the life of one judgement word. Showing a word stops any fade still running, places and
 * rewrites the text, has the player hide the words it would cover, then starts a coroutine that
 * fades it in, holds it, fades it out and hands the text back. The loan number passed to that
 * coroutine ties the hand-back to the loan it began with.
 */
#include "rhythm/play/rg_player_pnm_text.h"

#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "rhythm/play/rg_player.h"

#include <algorithm>
#include <array>

namespace Tavrin::Rhythm {

void RGPlayerPNMText::SetAlpha(float alpha) {
  if (engine::Text* shown = text.Get()) shown->color.a = alpha;
}

void RGPlayerPNMText::StopFade() {
  currentRunning.Stop();
  currentRunning = {};
}

// Scales the preferred text size by the box's world-to-local ratio: a 100-wide word in a box 200
// wide locally and 2 in the world gives 1. An empty box gives zero, which avoids the division.
glm::vec2 RGPlayerPNMText::WordSize() const {
  const engine::Text* shown = text.Get();
  if (!shown) return {0, 0};
  const engine::Transform& box = shown->GetTransform();
  const std::array<glm::vec3, 4> corners = box.WorldCorners();
  const glm::vec2 local = box.Size();
  if (local.x <= 0 || local.y <= 0) return {0, 0};
  const glm::vec2 world(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0]));
  return shown->PreferredTextSize() * world / local;
}

void RGPlayerPNMText::Show(glm::vec3 worldPosition, const char* caption, engine::Color colour) {
  engine::Transform& own = GetTransform();
  own.SetPosition(glm::vec3(worldPosition.x, worldPosition.y, own.Position().z));
  StopFade();
  if (engine::Text* shown = text.Get()) {
    shown->text = caption;
    shown->color = colour;
    shown->color.a = 0;
  }
  if (RGPlayer* player = RGPlayer::Instance()) player->HideTextsCoveredBy(*this);
  currentRunning = StartRoutine(Fade(lease));
}

engine::Routine RGPlayerPNMText::Fade(uint64_t loan) {
  engine::Transform& own = GetTransform();
  const glm::vec3 start = own.Position();
  const glm::vec3 target = start + glm::vec3(0, kRise, 0);
  for (float t = 0; t < kFade;) {
    t += engine::Time::DeltaTime();
    SetAlpha(std::min(t / kFade, 1.0f));
    const glm::vec3 here = own.Position();
    // Moves by a share of what is left, so at half time it covers half the remaining gap; the last
    // step's share is 1 and lands on the target.
    own.SetPosition(here + (target - here) * std::clamp(t / kFade, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kStay);
  for (float t = 0; t < kFade;) {
    t += engine::Time::DeltaTime();
    SetAlpha(std::max(1 - t / kFade, 0.0f));
    co_await engine::NextFrame();
  }
  SetAlpha(0);
  // Dropped before Recycle, whose StopFade would otherwise stop the routine that is making the
  // call.
  currentRunning = {};
  if (RGPlayer* player = RGPlayer::Instance(); player && taken && lease == loan) player->Recycle(*this);
}

}  // namespace Tavrin::Rhythm
