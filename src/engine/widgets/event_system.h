// The event system: one current instance per program turns touches, the mouse and keys into
// widget events in the frame's pointer stage. Pointers are raycast into the widgets (topmost
// canvas first, then later in the hierarchy); each pointer id gets enter and exit, down, up,
// click (press and release on the same target), potential drag, then begin-drag, drag and
// end-drag once it moved past the drag threshold, and the mouse wheel gets scroll. The topmost
// widget takes a press and hides the world behind it: world taps ask the event system whether a
// pointer is blocked.
//
// It also keeps the selected object, which receives update, move (arrow keys, with a repeat
// delay and a rate), submit (Return) and cancel (Escape) events when navigation is on.
// An input module does the work; without one on its object a StandaloneInputModule is added.
#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/event_data.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class InputModule;

class EventSystem : public Component {
 public:
  // The current event system (the one enabled first, or set), or none.
  static EventSystem* Current();
  static void SetCurrent(EventSystem* system);

  Weak<Object> firstSelectedGameObject;  // selected when the event system starts
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;  // screen pixels a press moves before it drags

  Object* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object and selects the new one (either may be none). A call made while a
  // selection change is under way is ignored.
  void SetSelectedGameObject(Object* selected);
  void SetSelectedGameObject(Object* selected, const EventData& data);
  bool AlreadySelecting() const { return selecting_; }

  InputModule* CurrentInputModule();

  // Widgets under a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(glm::vec2 screen);
  // Whether a pointer (any when -1) is over a widget.
  bool IsPointerOverGameObject(int pointerId = -1);
  // Whether a pointer is over a widget or its press was taken by one: the world must not tap.
  bool PointerBlocked(int pointerId);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Step();
  Weak<Object> selected_;
  bool selecting_ = false;
  int hook_ = 0;
};

// Turns input into events for the event system on its object.
class InputModule : public Component {
 public:
  EventSystem* GetEventSystem() const;
  // Runs once per frame for the current event system's module.
  virtual void Process() = 0;
  virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }
  virtual bool PressTakenByWidget(int /*pointerId*/) const { return false; }
};

class StandaloneInputModule : public InputModule {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10;  // move repeats while an arrow is held
  float repeatDelay = 0.5f;          // seconds before the first repeat
  bool hoverWithMouse = true;        // the mouse highlights what it is over between presses

  // Update event to the selected object, then navigation (move; submit and cancel when no move
  // was sent), then pointers.
  void Process() override;

  // The steps of Process, for modules that order them otherwise. Each answers whether its event
  // was sent and used (update), or sent (move, submit and cancel).
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
  // Every touch (only the first without multi-touch), the mouse's hover and the wheel.
  void ProcessPointerEvents();

  // The state of a pointer, or none.
  const PointerEvent* FindPointer(int pointerId) const;
  bool IsPointerOverGameObject(int pointerId) const override;
  bool PressTakenByWidget(int pointerId) const override;

 protected:
  void OnDisable() override;

 private:
  void ProcessPress(PointerEvent& e, bool pressed, bool released, bool canceled);
  void ProcessDrag(PointerEvent& e);
  void HandleEnterExit(PointerEvent& e, Object* target);
  void DeselectIfSelectionChanged(Object* current, const EventData& data);
  void Raycast(PointerEvent& e);

  std::map<int, PointerEvent> pointers_;
  int consecutiveMoves_ = 0;
  double lastMoveTime_ = -1e9;
  glm::vec2 lastMoveVector_{0, 0};
};

}  // namespace engine
