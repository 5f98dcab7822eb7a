/*
 * Runs the frame's pointer stage: the current event system's Step picks an input module and calls
 * Process, which serves the selected object first and then walks the touches and the mouse. A
 * pointer's PointerEvent stays in pointers_ from frame to frame, so press, hover and drag state
 * set in one frame is read in later ones. Each pointer is raycast before its press and enter/exit
 * steps, because both work from that hit. Targets are kept as weak handles, since a handler may
 * destroy the object it is called on.
 */
#include "engine/widgets/event_system.h"

#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/virtual_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Weak<EventSystem>& CurrentHandle() {
  static Weak<EventSystem> current;
  return current;
}

// Two successive presses on one object within this many seconds count as a double click.
constexpr double kDoubleClickSeconds = 0.3;
// An arrow held below this share of a full axis sends no move.
constexpr float kMoveDeadZone = 0.6f;

// The dead zone tests the length of the whole vector, then the larger axis wins and a tie goes to
// the vertical. So (0.4, 0.4), of length about 0.57, gives None, while (0.5, 0.5), about 0.71,
// gives Up.
AxisEvent MakeAxisEvent(glm::vec2 move) {
  AxisEvent e;
  e.moveVector = move;
  if (glm::length(move) < kMoveDeadZone) return e;
  if (std::abs(move.x) > std::abs(move.y)) {
    e.moveDir = move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  } else {
    e.moveDir = move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  return e;
}

// Finds the nearest object that is a or b itself or a parent of both. It is null when either is
// null or they share no parent.
Object* CommonRoot(Object* a, Object* b) {
  for (Object* x = a; x; x = x->Parent()) {
    for (Object* y = b; y; y = y->Parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

}  // namespace

// ---- the event system ---------------------------------------------------------------------

EventSystem* EventSystem::Current() { return CurrentHandle().Get(); }
void EventSystem::SetCurrent(EventSystem* system) { CurrentHandle() = system; }

void EventSystem::OnEnable() {
  // A system enabled later does not displace the current one; its hook still runs, but Step
  // returns at once.
  if (!Current()) SetCurrent(this);
  hook_ = World::Instance().AddHook(FrameStage::Pointers, [this] { Step(); });
  // The query captures nothing and looks up the current system at each call, so it does not depend
  // on this instance staying alive.
  Taps::SetPointerBlockedQuery([](int pointerId) {
    EventSystem* current = EventSystem::Current();
    return current && current->PointerBlocked(pointerId);
  });
}

void EventSystem::OnDisable() {
  World::Instance().RemoveHook(hook_);
  hook_ = 0;
  if (Current() == this) SetCurrent(nullptr);
}

void EventSystem::Start() {
  // A selection made before Start is kept.
  if (Object* first = firstSelectedGameObject.Get(); first && !selected_) SetSelectedGameObject(first);
}

void EventSystem::Step() {
  if (Current() != this || !ActiveAndEnabled()) return;
  if (InputModule* module = CurrentInputModule()) module->Process();
}

InputModule* EventSystem::CurrentInputModule() {
  for (InputModule* m : GetObject().GetAll<InputModule>()) {
    if (m->Enabled()) return m;
  }
  // A module is added only when the object has none at all. If all its modules are disabled the
  // answer is null, and Step then processes nothing.
  if (!GetObject().Get<InputModule>()) return &GetObject().Add<StandaloneInputModule>();
  return nullptr;
}

void EventSystem::SetSelectedGameObject(Object* selected) { SetSelectedGameObject(selected, EventData{}); }

void EventSystem::SetSelectedGameObject(Object* selected, const EventData& data) {
  // Handlers called below may try to select something themselves; this flag drops such nested
  // calls so that one change finishes before another starts.
  if (selecting_) return;
  selecting_ = true;
  if (selected != selected_.Get()) {
    Object* old = selected_.Get();
    // The old object is told before selected_ changes: during OnDeselect the current selection is
    // still the old object, during OnSelect it is already the new one.
    events::Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
    selected_ = selected;
    events::Execute<SelectHandler>(selected, [&](SelectHandler& h) { h.OnSelect(data); });
  }
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) {
  std::vector<RaycastResult> hits;
  for (Canvas* canvas : Canvas::AllTopmostFirst()) canvas->Raycast(screen, hits);
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  InputModule* module = CurrentInputModule();
  if (!module) return false;
  if (pointerId >= 0) return module->IsPointerOverGameObject(pointerId);
  // For a negative id, any touch over a widget is enough; pointer 0, which the mouse shares, is
  // asked last because it may hover without a touch.
  for (auto& touch : Input::Touches()) {
    if (module->IsPointerOverGameObject(touch.id)) return true;
  }
  return module->IsPointerOverGameObject(0);
}

bool EventSystem::PointerBlocked(int pointerId) {
  InputModule* module = CurrentInputModule();
  // A press that began on a widget keeps blocking after the finger slides off it, until the
  // release clears the press raycast.
  if (module && module->PressTakenByWidget(pointerId)) return true;
  // The world's taps may ask before this frame's pointers were processed: look now.
  if (const Touch* touch = Input::FindTouch(pointerId)) return !RaycastAll(touch->position).empty();
  return false;
}

// ---- input modules ------------------------------------------------------------------------

EventSystem* InputModule::GetEventSystem() const { return GetObject().Get<EventSystem>(); }

void StandaloneInputModule::OnDisable() { pointers_.clear(); }

const PointerEvent* StandaloneInputModule::FindPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEvent* e = FindPointer(pointerId);
  return e && e->pointerCurrentRaycast.Valid();
}

bool StandaloneInputModule::PressTakenByWidget(int pointerId) const {
  const PointerEvent* e = FindPointer(pointerId);
  // The press raycast is filled when the press begins and emptied on release, so this holds only
  // in between.
  return e && e->pointerPressRaycast.Valid();
}

void StandaloneInputModule::Process() {
  EventSystem* system = GetEventSystem();
  if (!system) return;
  // A used update event suppresses all navigation for this frame, and a sent move suppresses
  // submit and cancel. Pointers are processed in either case.
  bool used = SendUpdateEventToSelectedObject();
  if (system->sendNavigationEvents) {
    if (!used) used = SendMoveEventToSelectedObject();
    if (!used) SendSubmitEventToSelectedObject();
  }
  ProcessPointerEvents();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* system = GetEventSystem();
  Object* selected = system ? system->CurrentSelectedGameObject() : nullptr;
  if (!selected) return false;
  EventData data;
  events::Execute<UpdateSelectedHandler>(selected, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  return data.Used();
}

// A fresh press sends at once; a held axis is paced by time. With the default delay of 0.5 and
// rate of 10, an arrow pressed at 10.0 s sends then, next once 10.5 has passed, and from there
// after more than 0.1 s each.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  EventSystem* system = GetEventSystem();
  if (!system) return false;
  double now = Time::RealNow();
  glm::vec2 move{VirtualInput::Axis(horizontalAxis), VirtualInput::Axis(verticalAxis)};
  if (move == glm::vec2(0)) {
    consecutiveMoves_ = 0;
    return false;
  }
  bool similar = glm::dot(move, lastMoveVector_) > 0;
  bool pressed = VirtualInput::ButtonDown(horizontalAxis) || VirtualInput::ButtonDown(verticalAxis);
  if (!pressed) {
    // A held arrow waits the repeat delay once, then repeats at the action rate.
    if (similar && consecutiveMoves_ == 1) {
      // The count is 1 only after the first move in a direction, so the long delay applies once. A
      // reversed direction is not similar and waits only the rate below.
      if (now <= lastMoveTime_ + repeatDelay) return false;
    } else if (now <= lastMoveTime_ + 1.0 / std::max(0.001f, inputActionsPerSecond)) {
      return false;
    }
  }
  AxisEvent e = MakeAxisEvent(move);
  if (e.moveDir == MoveDirection::None) {
    consecutiveMoves_ = 0;
    return false;
  }
  Object* selected = system->CurrentSelectedGameObject();
  if (!selected) {
    // With nothing selected, the first arrow selects the starting control.
    selected = system->firstSelectedGameObject.Get();
    if (selected) system->SetSelectedGameObject(selected, e);
  } else {
    events::Execute<MoveHandler>(selected, [&](MoveHandler& h) { h.OnMove(e); });
  }
  // Pacing is recorded even when nothing was selected, so a held arrow does not try again every
  // frame.
  if (!similar) consecutiveMoves_ = 0;
  ++consecutiveMoves_;
  lastMoveTime_ = now;
  lastMoveVector_ = move;
  return selected != nullptr;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  EventSystem* system = GetEventSystem();
  Object* selected = system ? system->CurrentSelectedGameObject() : nullptr;
  if (!selected) return false;
  EventData data;
  bool sent = false;
  if (VirtualInput::ButtonDown(submitButton)) {
    sent = events::Execute<SubmitHandler>(selected, [&](SubmitHandler& h) { h.OnSubmit(data); });
  }
  // The submit handler may have changed the selection, so cancel goes to whatever is selected now.
  selected = system->CurrentSelectedGameObject();
  if (selected && VirtualInput::ButtonDown(cancelButton)) {
    // Execute stands left of the || so that cancel is still delivered when submit was already
    // sent.
    sent = events::Execute<CancelHandler>(selected, [&](CancelHandler& h) { h.OnCancel(data); }) || sent;
  }
  return sent;
}

// ---- pointers -----------------------------------------------------------------------------

void StandaloneInputModule::Raycast(PointerEvent& e) {
  auto hits = EventSystem::RaycastAll(e.position);
  // With no hit the old result is overwritten by an empty one; otherwise the pointer would still
  // count as being over its last widget.
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void StandaloneInputModule::ProcessPointerEvents() {
  std::vector<Touch> touches = Input::Touches();
  // Touches cut off here are no longer live, so the loop over vanished pointers below cancels
  // them.
  if (!Input::MultiTouch() && touches.size() > 1) touches.resize(1);
  bool mouseTouch = false;
  for (const Touch& touch : touches) {
    if (touch.id == 0) mouseTouch = true;
    bool began = touch.phase == TouchPhase::Began;
    bool ended = touch.phase == TouchPhase::Ended;
    bool canceled = touch.phase == TouchPhase::Canceled;
    // The entry is created on first sight and reused after that, which is why the per-frame
    // fields, including used, are set again here.
    PointerEvent& e = pointers_[touch.id];
    e.pointerId = touch.id;
    e.button = PointerButton::Left;
    e.position = touch.position;
    e.delta = began ? glm::vec2(0) : touch.delta;
    e.scrollDelta = {0, 0};
    e.used = false;
    Raycast(e);
    ProcessPress(e, began, ended || canceled, canceled);
    if (!ended && !canceled) {
      HandleEnterExit(e, e.pointerCurrentRaycast.object.Get());
      // Pointer 0 outlives its touch while the mouse hovers, and so keeps its hover state and its
      // last press for counting clicks.
      ProcessDrag(e);
    } else if (touch.id != 0 || !hoverWithMouse) {
      // A lifted finger is over nothing.
      HandleEnterExit(e, nullptr);
      pointers_.erase(touch.id);
    }
  }
  // Pointers that vanished without an end (multi-touch switched off, input reset).
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == it->first; });
    if (live || (it->first == 0 && hoverWithMouse)) {
      ++it;
      continue;
    }
    PointerEvent& e = it->second;
    // A canceled release sends pointer up, and end-drag if a drag was running, but no click or
    // drop.
    ProcessPress(e, false, true, true);
    HandleEnterExit(e, nullptr);
    it = pointers_.erase(it);
  }
  if (!hoverWithMouse) return;
  PointerEvent& mouse = pointers_[0];
  mouse.pointerId = 0;
  if (!mouseTouch) {
    glm::vec2 position = Input::MousePosition();
    // The delta must be taken before the stored position is overwritten.
    mouse.delta = position - mouse.position;
    mouse.position = position;
    mouse.used = false;
    Raycast(mouse);
    HandleEnterExit(mouse, mouse.pointerCurrentRaycast.object.Get());
  }
  if (float wheel = Input::ScrollDelta(); wheel != 0) {
    // The wheel amount goes into a copy, so it does not linger in the mouse's stored event.
    PointerEvent scroll = mouse;
    scroll.scrollDelta = {0, wheel};
    events::ExecuteHierarchy<ScrollHandler>(mouse.pointerCurrentRaycast.object.Get(),
                                            [&](ScrollHandler& h) { h.OnScroll(scroll); });
  }
}

void StandaloneInputModule::DeselectIfSelectionChanged(Object* current, const EventData& data) {
  EventSystem* system = GetEventSystem();
  if (!system) return;
  // Pressing the selected object, or a child that resolves to it, keeps the selection. Pressing
  // anything else, empty space included, clears it; selecting the new object is left to handlers.
  Object* selectable = events::FindHandler<SelectHandler>(current);
  if (selectable != system->CurrentSelectedGameObject()) system->SetSelectedGameObject(nullptr, data);
}

void StandaloneInputModule::ProcessPress(PointerEvent& e, bool pressed, bool released, bool canceled) {
  Object* current = e.pointerCurrentRaycast.object.Get();
  if (pressed) {
    e.eligibleForClick = true;
    e.delta = {0, 0};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    DeselectIfSelectionChanged(current, e);
    HandleEnterExit(e, current);
    Object* press = events::ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) {
      h.OnPointerDown(e);
    });
    // An object that handles clicks but not pointer down still becomes the press target, or it
    // could not be clicked.
    if (!press) press = events::FindHandler<PointerClickHandler>(current);
    double now = Time::RealNow();
    // Presses on one object at 5.0 s and 5.2 s count 1 and 2; another at 5.6 s starts again at 1,
    // being 0.4 s after the last. Presses that hit no handler never add up.
    if (press && press == e.lastPress.Get() && now - e.clickTime < kDoubleClickSeconds) {
      ++e.clickCount;
    } else {
      e.clickCount = 1;
    }
    e.clickTime = now;
    e.pointerPress = press;
    e.rawPointerPress = current;
    e.lastPress = press;
    // The drag target is looked up apart from the press target, so a parent may take the drag
    // while its child takes the press.
    e.pointerDrag = events::FindHandler<DragHandler>(current);
    if (Object* drag = e.pointerDrag.Get()) {
      events::Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(e);
      });
    }
  }
  if (!released) return;
  events::Execute<PointerUpHandler>(e.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  Object* click = events::FindHandler<PointerClickHandler>(current);
  // Read again after the up event, whose handler may have destroyed the pressed object.
  Object* press = e.pointerPress.Get();
  // A click needs press and release on one target: a press taken by something else (or by
  // nothing, as on a blocker) never clicks what lies under the release.
  if (!canceled && press && press == click && e.eligibleForClick) {
    events::Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  } else if (!canceled && e.pointerDrag && e.dragging) {
    events::ExecuteHierarchy<DropHandler>(current, [&](DropHandler& h) { h.OnDrop(e); });
  }
  e.eligibleForClick = false;
  e.pointerPress.Reset();
  e.rawPointerPress.Reset();
  e.pointerPressRaycast = {};
  // End-drag comes after the drop. Its handler sees the press fields already cleared, but dragging
  // and pointerDrag still set.
  if (Object* drag = e.pointerDrag.Get(); drag && e.dragging) {
    events::Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.dragging = false;
  e.pointerDrag.Reset();
}

void StandaloneInputModule::ProcessDrag(PointerEvent& e) {
  Object* drag = e.pointerDrag.Get();
  if (!drag || !e.IsPointerMoving()) return;
  EventSystem* system = GetEventSystem();
  float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 10.0f;
  // Distance is measured straight from the press point, not along the path. With a threshold of
  // 10, a move from (100, 100) to (106, 108) is exactly 10 and starts the drag.
  if (!e.dragging && (!e.useDragThreshold || glm::length(e.position - e.pressPosition) >= threshold)) {
    events::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
  }
  if (!e.dragging) return;
  if (Object* press = e.pointerPress.Get(); press && press != drag) {
    // A drag takes the press from whatever was pressed: it will not click.
    events::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
  }
  // Begin-drag and up handlers ran since drag was read, so it is fetched again. The first drag
  // event follows begin-drag in the same call.
  if ((drag = e.pointerDrag.Get())) events::Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void StandaloneInputModule::HandleEnterExit(PointerEvent& e, Object* target) {
  Object* entered = e.pointerEnter.Get();
  std::erase_if(e.hovered, [](const Weak<Object>& o) { return !o; });
  // Without a live entered object there is no chain of parents to walk, so the hovered list is
  // used to send the exits. The new target's parents are then all entered afresh.
  if (!target || !entered) {
    for (auto& h : e.hovered) {
      events::Execute<PointerExitHandler>(h.Get(), [&](PointerExitHandler& x) { x.OnPointerExit(e); });
    }
    e.hovered.clear();
    if (!target) {
      e.pointerEnter.Reset();
      return;
    }
  }
  if (entered == target) return;
  // Shared parents get neither exit nor enter. Moving from a label in button A to button B of the
  // same panel exits the label and A and enters B; the panel notices nothing.
  Object* root = CommonRoot(entered, target);
  for (Object* t = entered; t && t != root; t = t->Parent()) {
    events::Execute<PointerExitHandler>(t, [&](PointerExitHandler& x) { x.OnPointerExit(e); });
    std::erase_if(e.hovered, [&](const Weak<Object>& o) { return o.Get() == t; });
  }
  e.pointerEnter = target;
  for (Object* t = target; t && t != root; t = t->Parent()) {
    events::Execute<PointerEnterHandler>(t, [&](PointerEnterHandler& x) { x.OnPointerEnter(e); });
    e.hovered.emplace_back(t);
  }
}

}  // namespace engine
