// The judgement text over a note: "PERFECT", "NORMAL" or "MISSED" rises half a world unit as it
// fades in over a quarter second, stays half a second and fades out, then goes back to its pool.
//
// A word shown where another is still showing takes its place: the older word, which the new one
// would cover on its way up, is hidden at once (it goes back to its pool with its view), so that
// judgements in quick succession never read as one jumbled word.
//
// A text is lent to one note view at a time. Each loan has its number, so that a view that gives
// back a text it no longer holds (the text returned itself, and another view has it now) changes
// nothing.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace Tavrin::Rhythm {

class RGPlayerPNMText : public engine::Component {
 public:
  static constexpr float kFade = 0.25f, kStay = 0.5f, kRise = 0.5f;

  engine::Weak<engine::Text> text;
  engine::Color perfectColor, normalColor, missedColor;
  engine::RoutineRef currentRunning;

  // Lent out, and the number of the current loan.
  bool taken = false;
  uint64_t lease = 0;

  void ShowPerfect(glm::vec3 worldPosition) { Show(worldPosition, "PERFECT", perfectColor); }
  void ShowNormal(glm::vec3 worldPosition) { Show(worldPosition, "NORMAL", normalColor); }
  void ShowMissed(glm::vec3 worldPosition) { Show(worldPosition, "MISSED", missedColor); }
  void SetAlpha(float alpha);
  void StopFade();
  // Fading in, staying or fading out.
  bool Showing() const { return currentRunning.Running(); }
  // Its word's extent in world units.
  glm::vec2 WordSize() const;

 private:
  void Show(glm::vec3 worldPosition, const char* caption, engine::Color colour);
  engine::Routine Fade(uint64_t loan);
};

}  // namespace Tavrin::Rhythm
