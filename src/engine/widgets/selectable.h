// The base of every control: it can be interactable or not, selected by keys or pointer, and
// shows one of five states ("Normal", "Highlighted", "Pressed", "Selected", "Disabled") by a
// colour tint or a sprite swap of its target graphic, and optionally by a scale on press (the
// house style presses to 96 % in 90 ms). Navigation finds the neighbour up, down, left or right,
// automatically by position or as set.
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/handlers.h"

#include <string_view>
#include <vector>

namespace engine {

class Selectable;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
// The state of a name; any other text is "Normal".
SelectionState SelectionStateFromName(std::string_view name);
std::string_view SelectionStateName(SelectionState state);

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds
  Color For(SelectionState state) const;
};

struct SpriteState {
  SpriteRef highlighted, pressed, selected, disabled;
};

struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  Weak<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // for Explicit
};

enum class Transition { None, ColorTint, SpriteSwap };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
 public:
  static constexpr float kHousePressScale = 0.96f;
  static constexpr float kHousePressSeconds = 0.09f;

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Weak<Graphic> targetGraphic;  // none: the graphic on the control's own object
  Navigation navigation;
  // Scale shown while pressed (1: none), reached in `pressSeconds` of unscaled time.
  float pressScale = 1;
  float pressSeconds = kHousePressSeconds;

  // Enabled selectables on active objects, in the order they were enabled.
  static std::vector<Selectable*> AllSelectables();

  // Its own flag and the canvas groups above it allow input.
  bool IsInteractable() const;
  // Makes this the event system's selected object.
  virtual void Select();
  bool IsHighlighted() const { return pointerInside_ && !pointerDown_ && !hasSelection_; }
  bool IsPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }
  bool HasSelection() const { return hasSelection_; }
  SelectionState CurrentSelectionState() const;
  Graphic* TargetGraphic() const;

  // Shows a state: at once, or with the configured fade.
  virtual void DoStateTransition(SelectionState state, bool instant);

  // Neighbours for navigation (none when there is none).
  virtual Selectable* FindSelectableOnLeft();
  virtual Selectable* FindSelectableOnRight();
  virtual Selectable* FindSelectableOnUp();
  virtual Selectable* FindSelectableOnDown();
  // The best interactable selectable in a world direction from this one's edge.
  Selectable* FindSelectable(glm::vec2 direction);

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnSelect(const EventData& e) override;
  void OnDeselect(const EventData& e) override;
  void OnMove(const AxisEvent& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Re-evaluates the state and shows it when it changed.
  void EvaluateAndTransition(bool instant = false);
  void Navigate(Selectable* target, const EventData& e);

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;

 private:
  SelectionState evaluated_ = SelectionState::Normal;
  bool shownOnce_ = false;
  glm::vec3 restScale_{1, 1, 1};
  glm::vec3 scaleFrom_{1, 1, 1}, scaleTo_{1, 1, 1};
  float scaleElapsed_ = 0, scaleSeconds_ = 0;
};

}  // namespace engine
