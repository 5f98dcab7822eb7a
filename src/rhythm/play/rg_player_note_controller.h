// One pooled note view. A main view shows a note on its lane and moves it down the run towards
// the perfect line; a hold's main view also holds one child view per hold point and the line
// through them. The judgement calls Perfect, Normal, Poor and PoorDelayClear on the view of the
// note or hold point it judged; the view shows the feedback and, a second later, goes back to its
// pool.
#pragma once

#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "rhythm/keysounds/audio_pool.h"
#include "rhythm/runtime/runtime_note.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {
class Image;
class LineGraphic;
class ParticleSystem;
class Object;
}  // namespace engine

namespace Tavrin::Rhythm {

class RGPlayer;
class RGPlayerPNMText;

class RGPlayerNoteController : public engine::Component {
 public:
  static constexpr float DelayRecycleTime = 1.0f;

  // ---- set in the template ----
  engine::Weak<engine::Image> imagePointTap, imageSwipeLeft, imageSwipeRight, imageLongHold,
      imageLongHoldSmall;
  engine::Weak<engine::ParticleSystem> perfectYellowParticle, perfectGreenParticle, perfectPurpleParticle,
      perfectLeftParticle, perfectRightParticle, normalYellowParticle, normalGreenParticle,
      normalPurpleParticle, poorParticle;
  engine::Color tapLerpColorFrom, tapLerpColor, swipePurpleColor, holdNoteColorGreen, holdNoteColorYellow,
      noteLineColorYellow, noteLineColorGreen;
  engine::SpriteRef longHoldColor, longHoldColorSmall, missedColor, missedColorSmall;

  // ---- state ----
  Runtime::RuntimeNote* referenceNote = nullptr;
  Runtime::RuntimeSubLongHoldData* longHoldData = nullptr;  // a child view's point
  std::map<Runtime::RuntimeSubLongHoldData*, engine::Weak<RGPlayerNoteController>> childControllers;
  engine::Weak<engine::Image> currentImage;
  engine::Weak<engine::LineGraphic> attachedLineRenderer;
  engine::Weak<RGPlayerPNMText> attachedPNMText;
  uint64_t attachedPNMLease = 0;
  bool stop = true;
  std::optional<RGPlayerAudioPool::LongAudio> longAudio;
  std::optional<RGPlayerAudioPool::RepeatAudio> repeatingAudio;

  // Prepares a main view; false when the pools had nothing free for it (the view is given back).
  bool SetReferenceNote(Runtime::RuntimeNote& note);
  bool SetReferenceNoteAndLongHoldData(Runtime::RuntimeNote& note, Runtime::RuntimeSubLongHoldData& data);

  void Perfect();
  void Normal();
  void Poor();
  void PoorDelayClear();
  // Sounds the note's keysound on its lane: a hold point's own clip, a hold's clip once or
  // repeated for its length, a tap's or swipe's clip. A hold's views then clear away: each
  // picture a second later, and the whole hold a second after its last point.
  void PlayAudio();
  float GetFinalVolume(float nodeVolume) const;
  void InterruptSound();
  void SetGrey();
  void Recycle();
  void DelayRecycle(float seconds);
  // The delayed call that hides a judged hold picture; cancelled when the view goes back.
  static constexpr const char* kHidePicture = "HidePicture";

  // The x of a fractional lane between the lanes' transforms; 0 outside the play field.
  static float EvaluateXPosition(float evaluateX,
                                 const std::vector<engine::Weak<engine::Object>>& trackPositions);
  static glm::vec3 LocalPointInCanvasToWorldPoint(glm::vec2 pointInCanvas);

  // One step of a main view: placed on the run, its line refreshed, recycled after its hold.
  void Step();
  void UpdatePosition(float x, glm::vec2 timeRange, float time, float upperLine, float bottomLine);
  void UpdateLineRendererPosition();
  void UpdateView();
  void ResetAppearance();

 protected:
  void Update() override { Step(); }

 private:
  bool AttachText();
  void Good(bool perfect);
  void ShowText(const char* which);
  void Hide();
  void HidePictureLater();
  engine::Image* PictureOf() const;
  RGPlayerNoteController* MainView() const;
  static float DisplayTime(float timing);
};

}  // namespace Tavrin::Rhythm
