/*
 * Shows one runtime note as a pooled view: it is bound to the note, moved down its lane with the
 * timeline, told its judgement and handed back to the pool. A long hold takes one main view and a
 * child view for each of its points; the main view moves the children and keeps the connecting
 * line and the handles of the sounding keysound. A child finds its main view through the player's
 * activeNoteControllers, so judging a point relies on the main view being listed there. Judgements
 * feed the player's combo, mark the note or point done and play bursts, text and sound. Views and
 * texts are reused, so binding resets what an earlier note left behind.
 */
#include "rhythm/play/rg_player_note_controller.h"

#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/line_graphic.h"
#include "framework/pools/object_pool.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/play/rg_player_pnm_text.h"

#include <algorithm>

namespace Tavrin::Rhythm {

using Runtime::RuntimeNote;
using Runtime::RuntimeSubLongHoldData;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clearing first removes particles left from an earlier burst, as the same view serves many notes.
void PlayParticle(const engine::Weak<engine::ParticleSystem>& particle) {
  if (engine::ParticleSystem* system = particle.Get()) {
    system->Clear();
    system->Play();
  }
}

void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

}  // namespace

// Latency is in milliseconds and timings are in seconds: with a latency of 200, a note timed at 3
// s is drawn as due at 3.2 s. A negative latency draws it earlier.
float RGPlayerNoteController::DisplayTime(float timing) { return RGPlayer::latency / 1000.0f + timing; }

// A tap, a swipe or the head of a hold is its own main view. A point's view looks its note up in
// activeNoteControllers and gets null when the note is not listed, so callers must check the
// result.
RGPlayerNoteController* RGPlayerNoteController::MainView() const {
  if (!longHoldData || !referenceNote) return const_cast<RGPlayerNoteController*>(this);
  RGPlayer* player = RGPlayer::Instance();
  if (!player) return nullptr;
  auto it = player->activeNoteControllers.find(referenceNote);
  return it == player->activeNoteControllers.end() ? nullptr : it->second.Get();
}

// ---- preparing ---------------------------------------------------------------------------------

bool RGPlayerNoteController::AttachText() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !player->playerPNMTextPool) return false;
  Tavrin::PoolEntry entry = player->playerPNMTextPool->GetNextAvailableObject();
  auto* text = entry.As<RGPlayerPNMText>();
  if (!text) return false;
  text->taken = true;
  // Texts are reused, so a pointer alone does not prove that the text still belongs to this view.
  // The count goes up each time a text is taken; ShowText and Recycle compare it with the number
  // kept here and leave the text alone when another view has taken it since.
  ++text->lease;
  // A fade left over from the text's last use would go on changing its alpha. The text then stays
  // invisible until ShowText.
  text->StopFade();
  text->SetAlpha(0);
  attachedPNMText = text;
  attachedPNMLease = text->lease;
  return true;
}

// Binds the view to a tap, a swipe or a whole hold. The result is false when a pool cannot supply
// a needed view or text; whatever was taken up to then has already been given back, so the caller
// has nothing to undo.
bool RGPlayerNoteController::SetReferenceNote(RuntimeNote& note) {
  RGPlayer* player = RGPlayer::Instance();
  if (!player) return false;
  referenceNote = &note;
  longHoldData = nullptr;
  childControllers.clear();
  if (note.IsLongHold()) {
    for (RuntimeSubLongHoldData& data : note.longHoldData) {
      Tavrin::PoolEntry entry = player->playerNotePool->GetNextAvailableObject();
      auto* child = entry.As<RGPlayerNoteController>();
      if (!child || !child->SetReferenceNoteAndLongHoldData(note, data)) {
        // This child is not in childControllers yet, so Recycle() below would miss it and it is
        // returned by hand. Recycle() then returns the children stored so far and this view.
        if (child) player->Recycle(*child);
        Recycle();
        return false;
      }
      childControllers[&data] = child;
    }
    // The line is optional, unlike the text: without one the hold is still shown, and
    // UpdateLineRendererPosition does nothing.
    if (player->playerLineRendererPool) {
      Tavrin::PoolEntry entry = player->playerLineRendererPool->GetNextAvailableObject();
      if (auto* line = entry.As<engine::LineGraphic>()) {
        line->color = noteLineColorYellow;
        attachedLineRenderer = line;
      }
    }
  }
  if (!AttachText()) {
    Recycle();
    return false;
  }
  stop = false;
  ResetAppearance();
  Step();  // placed before it is first drawn
  return true;
}

// Binds a view to one point of a hold. It takes no children and no line, and it is placed by its
// main view's UpdatePosition. On false the caller has to recycle it.
bool RGPlayerNoteController::SetReferenceNoteAndLongHoldData(RuntimeNote& note,
                                                             RuntimeSubLongHoldData& data) {
  referenceNote = &note;
  longHoldData = &data;
  childControllers.clear();
  stop = false;
  ResetAppearance();
  return AttachText();
}

// ---- appearance --------------------------------------------------------------------------------

engine::Image* RGPlayerNoteController::PictureOf() const {
  if (!referenceNote) return nullptr;
  // A point has a large or a small picture, while the head of a hold uses the large one.
  if (longHoldData) return longHoldData->isBig ? imageLongHold.Get() : imageLongHoldSmall.Get();
  if (referenceNote->IsLongHold()) return imageLongHold.Get();
  if (referenceNote->IsPointTap()) return imagePointTap.Get();
  if (referenceNote->IsSwipeLeft()) return imageSwipeLeft.Get();
  if (referenceNote->IsSwipeRight()) return imageSwipeRight.Get();
  return nullptr;  // a swipe of no direction shows nothing
}

// All five pictures are switched off first, because the view may have shown another kind of note
// before. If PictureOf finds none, currentImage is left empty, which the later code checks for.
void RGPlayerNoteController::UpdateView() {
  for (const auto* picture :
       {&imagePointTap, &imageSwipeLeft, &imageSwipeRight, &imageLongHold, &imageLongHoldSmall}) {
    if (engine::Image* image = picture->Get()) image->GetObject().SetActive(false);
  }
  engine::Image* shown = PictureOf();
  currentImage = shown;
  if (!shown) return;
  shown->GetObject().SetActive(true);
  // This covers the head and the points alike, as a point's view refers to the same hold.
  // UpdatePosition turns the tint green while the hold runs.
  if (referenceNote->IsLongHold()) shown->color = holdNoteColorYellow;
}

// Undoes what Hide and SetGrey did for an earlier note: full alpha again, and the coloured hold
// sprites in place of the missed ones. UpdateView comes first because it chooses currentImage.
void RGPlayerNoteController::ResetAppearance() {
  UpdateView();
  SetAlpha(currentImage.Get(), 1);
  if (engine::Image* big = imageLongHold.Get()) big->sprite = longHoldColor;
  if (engine::Image* small = imageLongHoldSmall.Get()) small->sprite = longHoldColorSmall;
}

// Can be called on any view of a hold: it goes to the main view and greys the head, every point
// and the line together. The tint becomes white so that the missed sprites show in their own
// colours.
void RGPlayerNoteController::SetGrey() {
  RGPlayerNoteController* main = MainView();
  if (!main) return;
  if (engine::Image* image = main->currentImage.Get()) {
    image->sprite = missedColor;
    image->color = engine::Color::White();
  }
  for (auto& [point, view] : main->childControllers) {
    RGPlayerNoteController* child = view.Get();
    if (!child) continue;
    if (engine::Image* image = child->currentImage.Get()) {
      image->sprite = point->isBig ? missedColor : missedColorSmall;
      image->color = engine::Color::White();
    }
  }
  if (engine::LineGraphic* line = main->attachedLineRenderer.Get()) line->color = engine::Color::White();
}

// ---- moving ------------------------------------------------------------------------------------

float RGPlayerNoteController::EvaluateXPosition(
    float evaluateX, const std::vector<engine::Weak<engine::Object>>& trackPositions) {
  // Turns a lane position, which may lie between two lanes, into a local x. With lane centres at
  // -300, -100, 100 and 300, a position of 1.25 falls between the second and third: -100 + 0.25 *
  // 200 = -50. A position outside the lanes, or fewer than two lanes, gives 0.
  const size_t n = trackPositions.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const float lo = static_cast<float>(i), hi = static_cast<float>(i + 1);
    if (evaluateX < lo || evaluateX > hi) continue;
    const engine::Object* a = trackPositions[i].Get();
    const engine::Object* b = trackPositions[i + 1].Get();
    if (!a || !b) return 0;
    const float xa = a->transform.LocalPosition().x, xb = b->transform.LocalPosition().x;
    return xa + (evaluateX - lo) * (xb - xa);
  }
  return 0;
}

glm::vec3 RGPlayerNoteController::LocalPointInCanvasToWorldPoint(glm::vec2 pointInCanvas) {
  RGPlayer* player = RGPlayer::Instance();
  const engine::Object* reference = player ? player->transformPointReference.Get() : nullptr;
  return reference ? reference->transform.TransformPoint(glm::vec3(pointInCanvas, 0))
                   : glm::vec3(pointInCanvas, 0);
}

// Only main views move themselves; a point's view returns at once, since its main view places it.
// While the play is paused nothing moves or is recycled here.
void RGPlayerNoteController::Step() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !player->Playing() || !referenceNote || longHoldData || !player->timeline) return;
  const Runtime::Timeline& timeline = *player->timeline;
  // `stop` freezes the place of the view, but the check for recycling below still runs.
  if (!stop) {
    const float t = timeline.CurrentTime();
    // CurrentTime() counts the lead-in, so inLength is added to the note's time. With a lead-in of
    // 2 s and no latency, a note at 3 s is due at 5 s.
    const float time = DisplayTime(referenceNote->Timing()) + timeline.inLength;
    const float upper = player->trackArea ? player->trackArea->transform.Size().y : 0;
    const float bottom = player->perfectLine ? player->perfectLine->transform.AnchoredPosition().y : 0;
    UpdatePosition(static_cast<float>(referenceNote->track), {t, t + player->WindowLength()}, time, upper,
                   bottom);
    // Runs after UpdatePosition, so that the line joins the places the head and points have in
    // this frame.
    UpdateLineRendererPosition();
  }
  // Poor sets no delayed recycle for a hold, so this is how a missed one leaves once it is all
  // done. A hold at 10 s lasting 4 s goes after 15 s of song time.
  if (referenceNote->IsLongHold() && referenceNote->AllDone() &&
      timeline.GetCurrentSongTime(true) >
          referenceNote->Timing() + referenceNote->Hold()->GetTotalLength() + 1) {
    Recycle();
  }
}

void RGPlayerNoteController::UpdatePosition(float x, glm::vec2 timeRange, float time, float upperLine,
                                            float bottomLine) {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !player->timeline) return;
  // One level deep: children have no children of their own. Each has its own lane position and
  // timing but shares the head's time window.
  for (auto& [point, view] : childControllers) {
    if (RGPlayerNoteController* child = view.Get())
      child->UpdatePosition(point->posX, timeRange, DisplayTime(point->timing) + player->timeline->inLength,
                            upperLine, bottomLine);
  }
  // Once the head is judged, the picture goes from yellow to green in half a second: 0.25 s into
  // the hold it is halfway. A head hit early gives a negative time, which is clamped and stays
  // yellow.
  if (referenceNote && referenceNote->IsLongHold() && referenceNote->done && !referenceNote->AllDone()) {
    const float held = player->timeline->GetCurrentSongTime(true) - referenceNote->Timing();
    if (engine::Image* image = currentImage.Get()) {
      // The tint leaves a picture hidden after its judgement hidden.
      const float alpha = image->color.a;
      image->color =
          engine::Color::Lerp(holdNoteColorYellow, holdNoteColorGreen, std::min(1.0f, 2 * Clamp01(held)));
      image->color.a = alpha;
    }
  }
  // The small floor avoids a division by zero when the window has no length.
  const float length = std::max(timeRange.y - timeRange.x, 1e-6f);
  const float canvasHeight =
      player->canvasSizeReference ? player->canvasSizeReference->transform.Size().y : 0;
  // The height is linear in the time left. With lines at 1000 and 200 and a 2 s window, a note due
  // in 0.5 s is at 800 * 0.5 / 2 + 200 = 400. Half the canvas height then comes off, because the
  // point is measured from the canvas centre. There is no clamp, so a late note runs on below the
  // perfect line.
  const glm::vec2 canvasPoint{
      EvaluateXPosition(x, player->playableTrackTransforms),
      (upperLine - bottomLine) * (time - timeRange.x) / length + bottomLine - canvasHeight / 2};
  const glm::vec3 world = LocalPointInCanvasToWorldPoint(canvasPoint);
  engine::Transform& own = GetTransform();
  own.SetPosition(glm::vec3(world.x, world.y, own.Position().z));
  if (referenceNote && referenceNote->IsPointTap()) {
    // Falls from 1 to 0 as the tap nears its time, moving the colour from tapLerpColorFrom to
    // tapLerpColor. With a hitCheckRange of 0.2 the change begins 0.4 s ahead, and at 0.1 s the
    // value is 0.25.
    const float near = Clamp01((time - timeRange.x) / (2 * player->hitCheckRange));
    if (engine::Image* image = currentImage.Get()) {
      const float alpha = image->color.a;
      image->color = engine::Color::Lerp(tapLerpColor, tapLerpColorFrom, near);
      image->color.a = alpha;
    }
  }
}

// The line starts at the head and follows the points in the order of longHoldData, not of the
// childControllers map. A point whose view is gone is skipped, and its neighbours are joined
// directly. The line takes a full second to turn green, twice as long as the pictures.
void RGPlayerNoteController::UpdateLineRendererPosition() {
  engine::LineGraphic* line = attachedLineRenderer.Get();
  RGPlayer* player = RGPlayer::Instance();
  if (!line || !player || !referenceNote) return;
  if (referenceNote->done && !referenceNote->AllDone() && player->timeline) {
    const float held = player->timeline->GetCurrentSongTime(true) - referenceNote->Timing();
    line->color = engine::Color::Lerp(noteLineColorYellow, noteLineColorGreen, Clamp01(held));
  }
  std::vector<glm::vec3> points{GetTransform().Position()};
  for (RuntimeSubLongHoldData& data : referenceNote->longHoldData) {
    auto it = childControllers.find(&data);
    if (it == childControllers.end()) continue;
    if (RGPlayerNoteController* child = it->second.Get()) points.push_back(child->GetTransform().Position());
  }
  for (glm::vec3& p : points) p.z = 0;
  line->SetWorldPositions(points);
}

// ---- judgement ---------------------------------------------------------------------------------

void RGPlayerNoteController::ShowText(const char* which) {
  RGPlayerPNMText* text = attachedPNMText.Get();
  // A text that was returned, or taken since by another view, must not be shown for this note.
  if (!text || text->lease != attachedPNMLease || !text->taken) return;
  const glm::vec3 at = GetTransform().Position();
  if (which[0] == 'P') {
    text->ShowPerfect(at);
  } else if (which[0] == 'N') {
    text->ShowNormal(at);
  } else {
    text->ShowMissed(at);
  }
}

// Only the picture disappears. The view stays, fixed where it was hit, so that its burst and text
// have a place until the delayed recycle.
void RGPlayerNoteController::Hide() {
  SetAlpha(currentImage.Get(), 0);
  stop = true;
}

// Shared by Perfect and Normal, for whole notes and for single points of a hold. Taps and swipes
// set their own delayed recycle at the end; a hold leaves when its last point is judged, through
// PlayAudio, or through Step.
void RGPlayerNoteController::Good(bool perfect) {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !referenceNote) return;
  player->AddCombo(perfect);
  RuntimeNote& note = *referenceNote;
  if (note.IsPointTapOrSwipe()) Hide();
  if (note.IsSwipeLeft() || note.IsSwipeRight()) {
    PlayParticle(note.IsSwipeLeft() ? perfectLeftParticle : perfectRightParticle);
    PlayParticle(perfect ? perfectPurpleParticle : normalPurpleParticle);
    player->TintFingerMarker(note.track, swipePurpleColor);
  } else if (note.IsLongHold() && !longHoldData) {
    PlayParticle(perfect ? perfectYellowParticle : normalYellowParticle);
  } else {
    PlayParticle(perfect ? perfectGreenParticle : normalGreenParticle);
  }
  if (longHoldData && longHoldData->isLastOne) {
    RGPlayerNoteController* main = MainView();
    // A normal last point hides its picture at once and freezes the whole hold; after a perfect
    // one the hold moves on until it is recycled.
    if (!perfect) {
      SetAlpha(currentImage.Get(), 0);
      if (main) main->stop = true;
    }
    if (main) {
      if (engine::LineGraphic* line = main->attachedLineRenderer.Get()) {
        // The main view forgets the line before it is returned, so that it cannot move or tint a
        // line another hold has taken.
        main->attachedLineRenderer = {};
        player->RecycleLine(*line);
      }
    }
  }
  ShowText(perfect ? "PERFECT" : "NORMAL");
  if (longHoldData) {
    longHoldData->done = true;
  } else {
    note.Done();
  }
  PlayAudio();
  if (note.IsPointTapOrSwipe()) DelayRecycle(DelayRecycleTime);
}

void RGPlayerNoteController::Perfect() { Good(true); }
void RGPlayerNoteController::Normal() { Good(false); }

// A missed tap or swipe vanishes and shows its text. A missed hold turns grey, keeps moving and
// shows no text.
void RGPlayerNoteController::Poor() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !referenceNote) return;
  player->MissCombo();
  InterruptSound();
  RuntimeNote& note = *referenceNote;
  if (note.IsPointTapOrSwipe()) {
    Hide();
  } else {
    SetGrey();
  }
  PlayParticle(poorParticle);
  if (!note.IsLongHold()) ShowText("MISSED");
  note.Done(true);
  if (note.IsPointTapOrSwipe()) DelayRecycle(DelayRecycleTime);
}

// A miss with no burst, text or greying: it breaks the combo, stops the hold's sound, marks the
// note and its point done and recycles this view after the delay.
void RGPlayerNoteController::PoorDelayClear() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !referenceNote) return;
  player->MissCombo();
  InterruptSound();
  referenceNote->Done();
  if (longHoldData) longHoldData->done = true;
  DelayRecycle(DelayRecycleTime);
}

// ---- keysounds ---------------------------------------------------------------------------------

float RGPlayerNoteController::GetFinalVolume(float nodeVolume) const {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !player->project || !referenceNote) return nodeVolume;
  // Three volumes are multiplied: master 0.8, lane 0.5 and note 1 give 0.4. A lane missing from
  // the project counts as 1.
  const auto& lanes = player->project->playableTracks;
  const size_t lane = static_cast<size_t>(referenceNote->track);
  const float laneVolume = lane < lanes.size() && lanes[lane] ? lanes[lane]->volume : 1;
  return player->project->masterVolume * laneVolume * nodeVolume;
}

void RGPlayerNoteController::PlayAudio() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !referenceNote || !referenceNote->note) return;
  const RuntimeNote& note = *referenceNote;
  const float volume = GetFinalVolume(note.note->volume);
  // A point plays its own sub clip, if it has one, at the volume and on the lane of its hold.
  if (longHoldData) {
    longHoldData->done = true;
    if (longHoldData->referenceLongHoldData && !longHoldData->referenceLongHoldData->subClip.empty())
      player->PlayAudioOnce(longHoldData->referenceLongHoldData->subClip, note.track, volume);
    // The last point takes the whole hold away a second later; any other point leaves its place.
    if (longHoldData->isLastOne) {
      if (RGPlayerNoteController* main = MainView()) main->DelayRecycle(DelayRecycleTime);
    } else {
      HidePictureLater();
    }
    return;
  }
  const std::string clip = note.note->GetClipName();
  // The handle of a hold's sound is kept so that InterruptSound can cut it off; the sound of a tap
  // or swipe is started without one and plays out.
  if (const PlayableLongHoldNode* hold = note.Hold()) {
    if (!clip.empty() && hold->note->playingType == Playing::Repeat) {
      repeatingAudio = player->audioPools.PlayRepeat(clip, note.track, hold->note->repeatRate,
                                                     hold->GetTotalLength(), volume, player->project->bpm);
    } else if (!clip.empty()) {
      longAudio = player->audioPools.PlayAudioOnce(clip, note.track, volume);
    }
    // Only the head's picture goes after the delay. Its view must stay, as it moves the points and
    // starts the line.
    HidePictureLater();
    return;
  }
  if (!clip.empty()) player->PlayAudioOnce(clip, note.track, volume);
}

void RGPlayerNoteController::HidePictureLater() {
  CancelInvoke(kHidePicture);
  Invoke(kHidePicture, DelayRecycleTime, [this] { SetAlpha(currentImage.Get(), 0); });
}

// The handles live on the main view, so a point looks it up first. The clip and lane passed to
// FreeAudio must be those PlayAudio used to start the sound. Resetting the handle makes a second
// call harmless.
void RGPlayerNoteController::InterruptSound() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player || !referenceNote) return;
  auto it = player->activeNoteControllers.find(referenceNote);
  if (it == player->activeNoteControllers.end()) return;
  RGPlayerNoteController* main = it->second.Get();
  if (!main) return;
  const std::string clip = referenceNote->note ? referenceNote->note->GetClipName() : std::string();
  if (main->repeatingAudio) {
    main->repeatingAudio->repeat.Stop();
    main->repeatingAudio->release.Stop();
    player->audioPools.FreeAudio(clip, referenceNote->track, main->repeatingAudio->source.Get());
    main->repeatingAudio.reset();
  }
  if (main->longAudio) {
    main->longAudio->release.Stop();
    player->audioPools.FreeAudio(clip, referenceNote->track, main->longAudio->source.Get());
    main->longAudio.reset();
  }
}

// ---- back to the pool --------------------------------------------------------------------------

void RGPlayerNoteController::Recycle() {
  // A pending delayed recycle must not fire later, when the view may already show another note.
  CancelInvoke("Recycle");
  RGPlayer* player = RGPlayer::Instance();
  // The children are moved out first, so the map is already empty while they are being recycled.
  auto children = std::move(childControllers);
  childControllers.clear();
  for (auto& [point, view] : children) {
    if (RGPlayerNoteController* child = view.Get()) child->Recycle();
  }
  longHoldData = nullptr;
  stop = true;
  if (RGPlayerPNMText* text = attachedPNMText.Get();
      text && player && text->taken && text->lease == attachedPNMLease)
    player->Recycle(*text);
  attachedPNMText = {};
  // Comes last, because from here on the pool may give the view to another note.
  if (player) player->Recycle(*this);
}

// A repeated call starts the delay afresh instead of leaving two recycles pending.
void RGPlayerNoteController::DelayRecycle(float seconds) {
  CancelInvoke("Recycle");
  Invoke("Recycle", seconds, [this] { Recycle(); });
}

}  // namespace Tavrin::Rhythm
