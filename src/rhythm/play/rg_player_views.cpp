// The play field's views: note views for the notes in the visible span, the approach rings, the
// progress display, the ambience that grows with the combo and the markers under the fingers.
#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/line_graphic.h"
#include "framework/pools/object_pool.h"
#include "rhythm/play/game_progress_bar_controller.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/play/rg_player_note_controller.h"
#include "rhythm/play/rg_player_pnm_text.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Rhythm {

using Runtime::RuntimeNote;

namespace {

constexpr float kRebateEnd = 0.167f;  // the marker's closing animation

// A missing pool counts as having nothing free, so callers wait instead of borrowing from it.
int FreeCount(const Tavrin::ObjectPool* pool) {
  if (!pool) return 0;
  return static_cast<int>(std::count(pool->busyPool.begin(), pool->busyPool.end(), false));
}

void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

}  // namespace

// Seconds of song visible ahead of the perfect line. A span of 4 at player speed 2 and chart speed
// 1 shows 2 s. A player speed of zero or less counts as 1, and the chart speed has a small floor,
// so the divisor stays positive.
float RGPlayer::WindowLength() const {
  const float chartSpeed = testConfig ? static_cast<float>(testConfig->speedMultiplier) : 1.0f;
  const float span = testConfig ? testConfig->sheetLength : 4.0f;
  const float speed = speedMultiplier > 0 ? speedMultiplier : 1.0f;
  return span / (speed * std::max(chartSpeed, 1e-3f));
}

// ---- note views --------------------------------------------------------------------------------

void RGPlayer::UpdateNoteControllers() {
  if (!timeline || !playerNotePool) return;
  const float songTime = timeline->GetCurrentSongTime();
  const float end = songTime + WindowLength();
  // The latency is in milliseconds: 100 shifts each note's display time 0.1 s later.
  const float shift = latency / 1000.0f;
  for (const auto& owned : allNotes) {
    RuntimeNote* note = owned.get();
    if (note->done) continue;
    const float display = shift + note->Timing();
    if (display < songTime || display > end || activeNoteControllers.count(note)) continue;
    // A note waits, in order, until the pools have a view and a text for it and its points.
    const int needed = 1 + static_cast<int>(note->longHoldData.size());
    // A hold with two points needs three views and three texts. Stopping the loop, instead of
    // skipping to the next note, keeps later and smaller notes from using up what the hold is
    // waiting for.
    if (FreeCount(playerNotePool.get()) < needed || FreeCount(playerPNMTextPool.get()) < needed) break;
    auto* view = playerNotePool->GetNextAvailableObject().As<RGPlayerNoteController>();
    if (!view) break;
    activeNoteControllers[note] = view;
    if (!view->SetReferenceNote(*note)) {
      // With its entry removed, the note is tried again on a later call.
      activeNoteControllers.erase(note);
      break;
    }
  }
  // Ends the tracking but does not recycle the view, which still has feedback to show. A hold
  // stays listed until all of it is done.
  std::erase_if(activeNoteControllers, [](const auto& entry) {
    const RuntimeNote* note = entry.first;
    return note->IsLongHold() ? note->AllDone() : note->done;
  });
}

void RGPlayer::Recycle(RGPlayerNoteController& controller) {
  // Pending delayed calls must go first; the view may soon be lent to another note, and they would
  // then hide or recycle it too early.
  controller.CancelInvoke("Recycle");
  controller.CancelInvoke(RGPlayerNoteController::kHidePicture);
  controller.referenceNote = nullptr;
  controller.longHoldData = nullptr;
  controller.stop = true;
  controller.longAudio.reset();
  controller.repeatingAudio.reset();
  if (engine::LineGraphic* line = controller.attachedLineRenderer.Get()) RecycleLine(*line);
  controller.attachedLineRenderer = {};
  if (playerNotePool) playerNotePool->FreeObject(controller.GetObject());
  controller.GetObject().SetActive(false);
}

void RGPlayer::Recycle(RGPlayerPNMText& text) {
  // Makes a second return harmless, for instance when RecycleAllViews meets a text that its view
  // has already given back.
  if (!text.taken) return;
  text.taken = false;
  text.StopFade();
  text.SetAlpha(0);
  if (playerPNMTextPool) playerPNMTextPool->FreeObject(text.GetObject());
  text.GetObject().SetActive(false);
}

// Compares the path of the new word with each word still showing. Covered words are hidden but
// stay lent: their fade, which would have returned them, is stopped, so that is left to the view
// holding them.
void RGPlayer::HideTextsCoveredBy(const RGPlayerPNMText& text) {
  if (!playerPNMTextPool) return;
  const glm::vec3 at = text.GetTransform().Position();
  const glm::vec2 size = text.WordSize();
  for (const Tavrin::PoolEntry& entry : playerPNMTextPool->pool) {
    auto* other = entry.As<RGPlayerPNMText>();
    if (!other || other == &text || !other->taken || !other->Showing()) continue;
    const glm::vec3 there = other->GetTransform().Position();
    const glm::vec2 reach = (size + other->WordSize()) * 0.5f;
    // The new word rises from `at` to kRise above it.
    const float below = at.y - there.y, above = there.y - (at.y + RGPlayerPNMText::kRise);
    // Two centred words overlap when their distance is under half the sum of their sizes. With
    // both 0.4 high and the new one starting at y 0, a word at 0.8 is hidden (0.8 - 0.5 = 0.3,
    // under 0.4) and one at 1.0 stays.
    if (std::abs(there.x - at.x) < reach.x && below < reach.y && above < reach.y) {
      other->StopFade();
      other->SetAlpha(0);
    }
  }
}

void RGPlayer::RecycleLine(engine::LineGraphic& line) {
  // Emptied so that the next borrower does not start with the old points.
  line.SetPositions({});
  if (playerLineRendererPool) playerLineRendererPool->FreeObject(line.GetObject());
  line.GetObject().SetActive(false);
}

// Views go first, since recycling one also returns its line; the text and line pools are then
// swept for whatever is still out. Without a note pool, nothing is recycled.
void RGPlayer::RecycleAllViews() {
  if (!playerNotePool) return;
  for (size_t i = 0; i < playerNotePool->pool.size(); ++i) {
    if (!playerNotePool->busyPool[i]) continue;
    if (auto* view = playerNotePool->pool[i].As<RGPlayerNoteController>()) view->Recycle();
  }
  if (playerPNMTextPool) {
    for (const Tavrin::PoolEntry& entry : playerPNMTextPool->pool) {
      if (auto* text = entry.As<RGPlayerPNMText>()) Recycle(*text);
    }
  }
  if (playerLineRendererPool) playerLineRendererPool->FreeAllObjects();
  activeNoteControllers.clear();
}

// ---- rings and progress ------------------------------------------------------------------------

void RGPlayer::UpdateRings() {
  const size_t lanes = project ? project->playableTracks.size() : 0;
  if (judge) SyncActiveNotes();
  for (size_t lane = 0; lane < trackRings.size(); ++lane) {
    engine::Image* rings[] = {trackRings[lane].Get(),
                              lane < trackLeftRings.size() ? trackLeftRings[lane].Get() : nullptr,
                              lane < trackRightRings.size() ? trackRightRings[lane].Get() : nullptr,
                              lane < trackHoldRings.size() ? trackHoldRings[lane].Get() : nullptr};
    // Every ring starts dark on each call, so a ring whose note has been judged goes out without
    // being tracked.
    for (engine::Image* ring : rings) SetAlpha(ring, 0);
    if (lane >= lanes || !judge || !timeline) continue;
    const RuntimeNote* next = judge->FindEarliestInteractNoteInTrackNoTimeRange(static_cast<int>(lane));
    if (!next) continue;
    // During the lead-in the rest of it is added: with inLength 3, current time 1 and a note at
    // 0.5, the note is 2.5 s away.
    const float dt = timeline->DuringInTime() ? next->Timing() + timeline->inLength - timeline->CurrentTime()
                                              : next->Timing() - timeline->GetCurrentSongTime();
    if (dt <= 0 || dt >= 3) continue;
    engine::Image* ring = next->IsPointTap()     ? rings[0]
                          : next->IsSwipeLeft()  ? rings[1]
                          : next->IsSwipeRight() ? rings[2]
                          : next->IsLongHold()   ? rings[3]
                                                 : nullptr;
    // Fades in over the first of the last three seconds: 2.6 s before the note the alpha is 0.4,
    // and from 2 s on it is 1.
    SetAlpha(ring, std::min(1.0f, 3 - dt));
  }
}

void RGPlayer::UpdateTimeInfo() {
  if (!timeline) return;
  const float total = timeline->GetTotalTime();
  const float p = total > 0 ? timeline->CurrentTime() / total : 0;
  if (engine::Object* pointer = progressPointer.Get()) {
    const float width = progresBar ? progresBar->transform.Size().x : 0;
    // The pointer moves along the bar's width: a quarter through an 800-wide bar puts it at 200.
    pointer->transform.SetAnchoredPosition({p * width, pointer->transform.AnchoredPosition().y});
  }
  if (GameProgressBarController* bar = progressBarController.Get()) bar->UpdateMaterial(p);
  // AnyPerfectOrNormal reads this timer to decide whether a poor stretch may close.
  if (pooring) pooringTimer += engine::Time::DeltaTime();
}

// ---- ambience ----------------------------------------------------------------------------------

void RGPlayer::UpdateAmbience(float percentTotal) {
  // Closes about a quarter of the gap per second, so the scenery drifts after the combo instead of
  // jumping with each hit or miss.
  currentAmbientPercent += (percentTotal - currentAmbientPercent) * (engine::Time::DeltaTime() * 0.25f);
  const float p = currentAmbientPercent;
  if (engine::CanvasGroup* tree = normalTree.Get()) tree->alpha = 1 - p;
  if (engine::CanvasGroup* tree = sakuraTree.Get()) tree->alpha = p;
  if (engine::Image* overlay = sakuraOverlay.Get())
    overlay->color = engine::Color::Lerp(sakuraOverlayStartColor, sakuraOverlayEndColor, p);
  if (engine::Image* front = cloudFront.Get())
    front->color = engine::Color::Lerp(cloudFrontStartColor, cloudFrontEndColor, p);
  if (engine::Image* back = cloudBack.Get())
    back->color = engine::Color::Lerp(cloudBackStartColor, cloudBackEndColor, p);
  for (auto* butterfly : {&butterflyL, &butterflyR, &butterflyM}) {
    engine::ParticleSystem* system = butterfly->Get();
    if (!system) continue;
    // Since p eases towards its target, a falling value tends to get close to 0 without reaching
    // it. The systems then keep playing with a rate that rounds to 0: with a maximum of 20, p =
    // 0.1 gives 2 and p = 0.01 gives 0.
    if (p != 0) {
      system->rateOverTime = std::round(p * maxButterfly);
      if (!system->IsPlaying()) system->Play();
    } else if (system->IsPlaying()) {
      system->Stop();
    }
  }
}

// ---- finger markers ----------------------------------------------------------------------------

void RGPlayer::WaitForAnimation(engine::SkeletonGraphic&, std::function<void()> end) {
  // Waits a fixed time instead of watching the skeleton, so kRebateEnd has to match the closing
  // animation's length.
  engine::Tweens::Delay(*this, kRebateEnd, std::move(end));
}

// Finds the marker through the finger now on the lane. A lane without a finger reports -1, which
// UpdateRebate does not store, so nothing is tinted.
void RGPlayer::TintFingerMarker(int lane, engine::Color colour) {
  if (!judge || lane < 0 || static_cast<size_t>(lane) >= judge->inputs.mobileInputs.size()) return;
  auto it = rebates.find(judge->inputs.mobileInputs[static_cast<size_t>(lane)].TouchID());
  if (it == rebates.end()) return;
  if (engine::SkeletonGraphic* effect = it->second.Get()) effect->color = colour;
}

// First moves the markers of fingers still down and closes the others, then gives new fingers a
// marker. The map is keyed by finger, so a finger that slides across lanes keeps its marker.
void RGPlayer::UpdateRebate() {
  if (!judge) return;
  const auto reported = [this](int finger) {
    for (const MobileInputListener& lane : judge->inputs.mobileInputs) {
      if (lane.TouchID() == finger) return true;
    }
    return false;
  };
  const auto place = [this](engine::SkeletonGraphic& effect, int finger) {
    const engine::Touch touch = NoteJudge::FindTouch(finger);
    // Turns the touch's x into a fractional lane and that into a position, so the marker glides
    // between lanes.
    const float lane = judge->inputs.FindHoldValueAmongInput(touch.position.x);
    effect.GetTransform().SetAnchoredPosition(
        {RGPlayerNoteController::EvaluateXPosition(lane, playableTrackTransforms), 0});
  };
  for (auto it = rebates.begin(); it != rebates.end();) {
    engine::SkeletonGraphic* effect = it->second.Get();
    if (effect && reported(it->first)) {
      place(*effect, it->first);
      ++it;
      continue;
    }
    if (effect) {
      if (auto* state = effect->State()) state->SetAnimation(0, "Hold3", false);
      // Held weakly, as the marker may be gone when the delay ends. Until then it stays busy in
      // the pool, so a new touch cannot be lent a marker that is still closing.
      engine::Weak<engine::SkeletonGraphic> ending = effect;
      WaitForAnimation(*effect, [this, ending] {
        engine::SkeletonGraphic* done = ending.Get();
        if (!done) return;
        // Tracks and pose are reset before the marker goes back, so the next finger does not start
        // from the closing pose.
        if (auto* state = done->State()) state->ClearTracks();
        if (auto* skeleton = done->skeleton.GetSkeleton()) skeleton->SetToSetupPose();
        if (playerRebatePool) playerRebatePool->FreeObject(done->GetObject());
        done->GetObject().SetActive(false);
      });
    }
    // Erasing yields the next entry, which is why the loop header has no increment.
    it = rebates.erase(it);
  }
  for (const MobileInputListener& lane : judge->inputs.mobileInputs) {
    const int finger = lane.TouchID();
    // Skips lanes without a finger and fingers that already have a marker, including one reported
    // by two lanes at once.
    if (finger == -1 || rebates.count(finger) || !playerRebatePool) continue;
    auto* effect = playerRebatePool->GetNextAvailableObject().As<engine::SkeletonGraphic>();
    if (!effect) continue;
    rebates[finger] = effect;
    effect->GetObject().SetActive(true);
    effect->color = engine::Color::White();
    effect->GetTransform().SetLocalScale(glm::vec3(1.5f, 2, 1));
    place(*effect, finger);
    if (auto* state = effect->State()) {
      // The opening plays once and the looping animation is queued behind it, to run until the
      // finger lifts.
      state->SetAnimation(0, "Hold1", false);
      state->AddAnimation(0, "Hold2", true);
    }
  }
}

}  // namespace Tavrin::Rhythm
