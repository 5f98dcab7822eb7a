/*
 * Shows a long data array through a fixed column of button slots, tracking a window start and a
 * highlighted data index as two separate numbers. SetDataEvent supplies the data and the callback
 * that fills a slot, and has to run before the window or highlight can move. Keys are read in
 * Update and go through MoveSelect, which scrolls with SetShowing and then selects the slot with
 * SetIndicator; pointer input comes through the slot events wired in Start, the wheel and
 * LateUpdate. Open and Close pass the active state along the parent and child chain, and a routine
 * completes an activation at the end of the frame.
 */
#include "framework/ui_kit/ui_selection_menu.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scrollbar.h"
#include "framework/helpers/math_utility.h"
#include "framework/input/universal_event_system.h"
#include "framework/input/universal_input.h"
#include "framework/ui_kit/gated_control.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Tavrin::UI {

namespace {

// Callers pass negative values, such as -1 for a step above the first element, and use the result
// as an index, so it has to land in 0..b-1.
int32_t Mod(int32_t a, int32_t b) { return PrimitiveExtensions::Mod(a, b); }
// The lower bound is applied last and wins when the bounds cross: Clamp(5, 0, -1) is 0, where
// std::clamp would be undefined.
int32_t Clamp(int32_t x, int32_t low, int32_t high) { return std::max(low, std::min(x, high)); }

// The repeat settings of the scene's input module.
float RepeatDelay() {
  auto* module = UniversalInputModule::Current();
  return module ? module->repeatDelay : 0.5f;
}
float ActionsPerSecond() {
  auto* module = UniversalInputModule::Current();
  // A rate of zero or less falls back to 10, which keeps the division in Update finite.
  return module && module->inputActionsPerSecond > 0 ? module->inputActionsPerSecond : 10;
}

// Walks a chain of menus from `first` by `next`, each menu once: a chain that loops back on
// itself ends where it would meet a menu again.
template <class Next, class Visit>
void WalkChain(UISelectionMenu* self, UISelectionMenu* first, Next next, Visit visit) {
  // The starting menu counts as already seen, so a chain that leads back to it stops before
  // visiting it.
  std::set<UISelectionMenu*> seen{self};
  for (UISelectionMenu* menu = first; menu && seen.insert(menu).second; menu = next(menu)) {
    if (!visit(*menu)) return;
  }
}

}  // namespace

// ---- data and the window ------------------------------------------------------------------

void UISelectionMenu::SetDataEvent(ItemSetEvent itemSetEvent, std::vector<std::any> data) {
  // Neither index is reset and no slot is filled here; the new data appears with the next
  // SetShowing, such as the one Activity runs on opening.
  itemSetEvent_ = std::move(itemSetEvent);
  data_ = std::move(data);
  SetupScrollBar();
}

// With 10 elements, the window at 8 and the highlight on 1, Mod(-7, 10) gives slot 3. A result of
// Slots() or more means the highlight lies outside the window.
int32_t UISelectionMenu::SlotOfHighlight() const {
  return Count() > 0 ? Mod(highlightedIndex_ - showingIndex_, Count()) : 0;
}

void UISelectionMenu::SetShowing(int32_t startFrom) {
  if (!HasData()) {
    engine::Log::Error("SetDataEvent() has to be called before SetShowing()");
    return;
  }
  const int32_t n = Count(), k = Slots();
  // With 10 elements in 4 slots a plain window starts at 6 at the latest, so its slots stay
  // filled; a wrapping one accepts any start, and -1 becomes 9.
  showingIndex_ = selectionLoop ? Mod(startFrom, n) : Clamp(startFrom, 0, std::max(0, n - k));
  // A wrapping window has no ends, so both arrows show whenever the data overflows the slots.
  // Otherwise the up arrow goes at start 0 and the down arrow at n - k.
  if (arrowUp) arrowUp->SetActive((selectionLoop || showingIndex_ > 0) && k < n);
  if (arrowDown) arrowDown->SetActive(k < n && (selectionLoop || showingIndex_ < n - k));
  for (int32_t i = 0; i < k; ++i) {
    UIButton* slot = selectableButtons[static_cast<size_t>(i)].Get();
    if (!slot) continue;
    const int32_t j = showingIndex_ + i;
    const int32_t index = selectionLoop ? Mod(j, n) : j;
    // The i < n test stops a wrapping window with more slots than elements from showing an element
    // twice.
    const bool shown = (j >= 0 && j < n) || (selectionLoop && i < n);
    slot->GetObject().SetActive(shown);
    if (shown) itemSetEvent_(index, slot->GetObject(), data_[static_cast<size_t>(index)]);
  }
  engine::layout::Rebuild(GetObject());
}

void UISelectionMenu::MoveSelect(int32_t number, bool allowLoop) {
  if (!HasData()) {
    engine::Log::Error("SetDataEvent() has to be called before SelectIndex()");
    return;
  }
  const int32_t n = Count(), k = Slots();
  const int32_t h = highlightedIndex_, s = showingIndex_, t = h + number;
  // Everything fits, so the window stays put and the data index serves directly as the slot
  // number. Wrapping follows selectionLoop in this case.
  if (k >= n) {
    const int32_t moved = selectionLoop ? Mod(t, n) : Clamp(t, 0, n - 1);
    highlightedIndex_ = Mod(moved, n);
    SetIndicator(highlightedIndex_, false);
    return;
  }
  int32_t slot = 0;
  // Update passes allowLoop for a fresh press but not for a held key, so at the window's edges a
  // repeat stops at the first or last element and a new press wraps.
  const bool wrapping = loopBackToHeadOrTail && allowLoop;
  if (number < 0 && h == s) {
    // For 10 elements in 4 slots with the highlight on 0, a wrapping step of -1 gives next 9. A
    // plain window then starts at 6 and slot is 3; a selectionLoop window starts at 9 and slot is
    // 0.
    const int32_t next = wrapping ? Mod(t, n) : Clamp(t, 0, n - 1);
    highlightedIndex_ = next;
    SetShowing(next);
    // Wrapped to the tail, a plain window clamps so the highlight sits in the last slot; a
    // wrapping window starts at it. Either way the slot is where the element now shows.
    slot = Mod(next - showingIndex_, n);
  } else if (number > 0 && SlotOfHighlight() == k - 1) {
    // The window follows so that the new element stays in the last slot: from highlight 3 with 4
    // slots, next is 4 and start is 1. Wrapping from 9 to 0 gives start -3, which a plain window
    // clamps to 0 and a looping one turns into 7.
    const int32_t next = wrapping ? Mod(t, n) : Clamp(t, 0, n - 1);
    highlightedIndex_ = next;
    int32_t start = next - k + 1;
    if (!selectionLoop) start = Clamp(start, 0, n - 1);
    SetShowing(Mod(start, n));
    slot = Mod(next - showingIndex_, n);
  } else {
    // The highlight is not at the edge it moves towards, so the window stays and just the slot
    // changes.
    const int32_t next = loopBackToHeadOrTail ? Mod(t, n) : Clamp(t, 0, n - 1);
    highlightedIndex_ = next;
    slot = Mod(next - showingIndex_, n);
  }
  SetIndicator(slot, false);
  UpdateScrollBar();
  if (showIndicator) ShowIndicator(true);
}

void UISelectionMenu::HighlightIndex(int32_t index) {
  if (!HasData()) {
    engine::Log::Error("SetDataEvent() has to be called before HighlightIndex()");
    return;
  }
  const int32_t n = Count(), k = Slots();
  if (k >= n) {
    SetShowing(0);
    return;
  }
  const int32_t h = highlightedIndex_, s = showingIndex_;
  auto wrap = [&](int32_t x) { return selectionLoop ? Mod(x, n) : Clamp(x, 0, n - 1); };
  // Upwards from the first slot the window starts at the new index; downwards from the last slot
  // it ends there, so that going to 5 with 4 slots starts it at 2.
  const bool up = index < h && h == s;
  const bool down = !up && SlotOfHighlight() == k - 1 && index > h;
  if (up || down) {
    highlightedIndex_ = Mod(wrap(index), n);
    int32_t start = Mod(wrap(up ? index : index - k + 1), n);
    // Near the tail a plain window stops at the last full view: with 10 elements in 4 slots, index
    // 8 would give start 5 but gets 6.
    if (index >= 1 && n - k < index && !selectionLoop) start = n - k;
    SetShowing(start);
  } else if (h - s >= 1 && h - s <= k - 2) {
    // From a slot strictly between the first and last the window is refilled where it stands, even
    // if the new index lies outside it; SubmitHighlighted copes with that.
    highlightedIndex_ = Mod(wrap(index), n);
    SetShowing(showingIndex_);
  } else {
    highlightedIndex_ = Mod(wrap(index), n);
  }
}

// ---- the indicator and the highlight events ------------------------------------------------

void UISelectionMenu::ShowIndicator(bool shown) {
  if (indicator) indicator->GetObject().SetActive(shown);
}

void UISelectionMenu::SetIndicator(int32_t buttonIndex, bool noHighlight) {
  if (selectableButtons.empty()) return;
  const int32_t slotIndex = Clamp(buttonIndex, 0, Slots() - 1);
  UIButton* slot = selectableButtons[static_cast<size_t>(slotIndex)].Get();
  if (!slot) return;
  // Slots may just have been shown or hidden, so the column is laid out again before positions are
  // read from it.
  if (menuTransform) engine::layout::Rebuild(*menuTransform);
  if (indicator) {
    const engine::Transform& rect = slot->GetObject().transform;
    const glm::vec2 p = rect.AnchoredPosition();
    const glm::vec2 size = rect.Size();
    const glm::vec2 own = indicator->GetObject().transform.Size();
    glm::vec2 at = p;
    // The offset is half of each size: a slot 200 wide and an indicator 20 wide are set 110 apart.
    // The slot's anchored position is reused as it is, so the indicator needs the same parent
    // space and anchors as the slots.
    switch (indicatorPosition) {
      case IndicatorPosition::Left: at = p - glm::vec2(size.x / 2 + own.x / 2, 0); break;
      case IndicatorPosition::Right: at = p + glm::vec2(size.x / 2 + own.x / 2, 0); break;
      case IndicatorPosition::Top: at = p + glm::vec2(0, size.y / 2 + own.y / 2); break;
      case IndicatorPosition::Bottom: at = p - glm::vec2(0, size.y / 2 + own.y / 2); break;
      case IndicatorPosition::Center: break;
    }
    indicator->GetObject().transform.SetAnchoredPosition(at);
  }
  // Selecting can deselect the previous slot, and the listener from Start then clears
  // currentSelectingItem_. The assignment therefore has to come after this call.
  if (!noHighlight) slot->SelectObject();
  currentSelectingItem_ = slot;
  onItemHighlighted.Invoke(&slot->GetObject());
}

// Turns a button back into a data index, the reverse of SlotOfHighlight: slot 3 of a window
// starting at 8 over 10 elements is Mod(11, 10) = 1. A button that is not a slot becomes the
// current item without moving the highlight.
void UISelectionMenu::SetItemHighlighted(UIButton* btn) {
  int32_t found = -1;
  for (int32_t i = 0; i < Slots(); ++i) {
    if (selectableButtons[static_cast<size_t>(i)].Get() == btn) found = i;
  }
  if (found >= 0) {
    if (showIndicator) ShowIndicator(true);
    // This runs from the slot's own highlight and select events, so the slot must not be selected
    // again from here.
    SetIndicator(found, true);
    // Kept inside the data: with a wrapping window the slot's own index can run past its end.
    highlightedIndex_ = Count() > 0 ? Mod(found + showingIndex_, Count()) : found + showingIndex_;
  }
  currentSelectingItem_ = btn;
}

void UISelectionMenu::SubmitHighlighted() {
  const int32_t slot = SlotOfHighlight();
  // After a jump by HighlightIndex the highlight may lie outside the window: nothing to select.
  if (slot < 0 || slot >= Slots()) return;
  if (UIButton* button = selectableButtons[static_cast<size_t>(slot)].Get())
    onItemSelected.Invoke(&button->GetObject());
}

// ---- the scroll bar -------------------------------------------------------------------------

void UISelectionMenu::SetupScrollBar() {
  if (!scrollBar) return;
  const int32_t n = Count(), k = Slots();
  // The bar describes a start between 0 and n - k, a range that a wrapping window does not have.
  const bool needed = useScrollBar && !selectionLoop && HasData() && k < n;
  scrollBar->GetObject().SetActive(needed);
  if (n > 0) {
    // The handle covers the visible share and each possible start gets a step: 10 elements in 4
    // slots give size 0.4 and 7 steps, for starts 0 to 6.
    scrollBar->SetSize(static_cast<float>(k) / static_cast<float>(n));
    scrollBar->numberOfSteps = std::max(0, n - k + 1);
  }
  // SetDataEvent may run many times, and each run would otherwise add another listener.
  if (!scrollBarListening_) {
    scrollBar->onValueChanged.Add(*this, [this](float value) { OnScrollBarChanged(value); });
    scrollBarListening_ = true;
  }
}

void UISelectionMenu::UpdateScrollBar() {
  if (!scrollBar) return;
  const int32_t span = Count() - Slots();
  // Everything in view: the bar stands at its start rather than at 0 / 0.
  scrollBar->SetValueWithoutNotify(span > 0 ? static_cast<float>(showingIndex_) / static_cast<float>(span)
                                            : 0);
}

void UISelectionMenu::OnScrollBarChanged(float value) {
  if (!HasData()) return;
  const int32_t span = std::max(0, Count() - Slots());
  // The reverse of UpdateScrollBar: value 0.5 over a span of 6 gives start 3. The highlight then
  // goes to the window's first slot.
  const auto start = static_cast<int32_t>(std::nearbyint(static_cast<float>(span) * value));
  SetShowing(start);
  highlightedIndex_ = start;
}

// ---- start and input ------------------------------------------------------------------------

void UISelectionMenu::Start() {
  engine::Selectable::Start();
  for (const auto& weak : selectableButtons) {
    UIButton* button = weak.Get();
    if (!button) continue;
    // The menu takes over these events, so listeners added to a slot before this point are
    // dropped; other code should listen to the menu's own item events.
    for (auto* event : {&button->onHighlight, &button->onDehighlight, &button->onSelect, &button->onDeselect})
      event->Clear();
    button->onClick.Clear();
    // The callbacks hold the button weakly and do nothing with it once it is destroyed.
    engine::Weak<UIButton> self(button);
    auto highlighted = [this, self] {
      if (self) SetItemHighlighted(self.Get());
    };
    auto unhighlighted = [this, self] {
      currentSelectingItem_ = nullptr;
      if (self) onItemUnhighlighted.Invoke(&self->GetObject());
    };
    button->onHighlight.Add(*this, highlighted);
    button->onSelect.Add(*this, highlighted);
    button->onDehighlight.Add(*this, unhighlighted);
    button->onDeselect.Add(*this, unhighlighted);
    // Under keys the menu selects on "Submit" itself; the slot's own submit would select twice.
    button->onClick.Add(*this, [this, self] {
      if (self && !Gates::Exact(InputMethod::KeyboardAndController))
        onItemSelected.Invoke(&self->GetObject());
    });
  }
}

bool UISelectionMenu::PointerInside(const engine::Object* area) const {
  // A missing area counts as outside.
  return area &&
         engine::widgets::ContainsScreenPoint(area->transform, glm::vec2(UniversalInput::mousePosition()));
}

void UISelectionMenu::Update() {
  engine::Selectable::Update();
  // active_ comes on at the end of the frame in which the menu was opened, so the press that
  // opened it is not read again here as a submit.
  if (!active_) return;
  const float frame = engine::Time::DeltaTime();
  int32_t move = 0;
  if (UniversalInput::GetKeyDown(engine::Key::Up)) {
    move = -1;
  } else if (UniversalInput::GetKeyDown(engine::Key::Down)) {
    move = 1;
  } else if (useLeftRightForUpDown && UniversalInput::GetKeyDown(engine::Key::Left)) {
    move = -1;
  } else if (useLeftRightForUpDown && UniversalInput::GetKeyDown(engine::Key::Right)) {
    move = 1;
  }
  if (move != 0) {
    repeatTimer_ = 0;
    startRepeating_ = true;
    MoveSelect(move, true);
  } else if (UniversalInput::GetButtonDown("Submit")) {
    repeatTimer_ = 0;
    startRepeating_ = true;
    SubmitHighlighted();
  } else if (UniversalInput::GetButtonDown("Cancel") && cancelButtonToClose) {
    repeatTimer_ = 0;
    startRepeating_ = true;
    Close(false);
  }
  // Two timers make the repeat: with a delay of 0.5 and 10 actions a second, the first repeat
  // comes about 0.6 seconds after the press and the next ones about 0.1 apart.
  if (startRepeating_) repeatTimer_ += frame;
  if (repeatTimer_ > RepeatDelay()) inputTimer_ += frame;
  if (inputTimer_ > 1 / ActionsPerSecond()) {
    if (UniversalInput::anyKey()) inputTimer_ = 0;
    if (UniversalInput::GetKey(engine::Key::Up)) {
      MoveSelect(-1, false);
    } else if (UniversalInput::GetKey(engine::Key::Down)) {
      MoveSelect(1, false);
    } else if (UniversalInput::GetButtonDown("Submit")) {
      SubmitHighlighted();
    } else if (UniversalInput::GetButtonDown("Cancel") && cancelButtonToClose) {
      Close(false);
    }
  }
  if (!UniversalInput::anyKey()) {
    startRepeating_ = false;
    repeatTimer_ = inputTimer_ = 0;
  }
  // Remembers where the press began, for LateUpdate to judge the release.
  if (UniversalInput::GetMouseButtonDown(0)) mouseDownWithin_ = PointerInside(backgroundTransform.Get());
}

void UISelectionMenu::LateUpdate() {
  if (!UniversalEventSystem::current() || !Gates::Exact(InputMethod::MouseAndTouch)) return;
  // The gaps between slots leave the indicator as it was; leaving the column hides it.
  if (PointerInside(menuTransform.Get())) {
    if (showIndicator) {
      for (const auto& slot : selectableButtons) {
        if (slot && slot->GetObject().ActiveInHierarchy() && PointerInside(&slot->GetObject())) {
          ShowIndicator(true);
          break;
        }
      }
    }
  } else {
    ShowIndicator(false);
  }
  // A press that began inside and was dragged out does not close the menu; its release just clears
  // the mark. Close itself ignores a menu that is not active.
  if (!PointerInside(backgroundTransform.Get()) && UniversalInput::GetMouseButtonUp(0)) {
    if (!mouseDownWithin_) {
      if (closeWhenClickOutside) Close(false);
    } else {
      mouseDownWithin_ = false;
    }
  }
}

void UISelectionMenu::OnScroll(const engine::PointerEvent& e) {
  if (!Gates::Available(InputMethod::MouseAndTouch) || !Gates::Pointer(e) || Slots() >= Count()) return;
  if (e.scrollDelta.y > 0) {
    SetShowing(showingIndex_ - 1);
  } else if (e.scrollDelta.y < 0) {
    SetShowing(showingIndex_ + 1);
  }
  UpdateScrollBar();
  // The slot under the pointer now shows another element, so its highlight is announced again.
  if (UIButton* current = currentSelectingItem_.Get()) onItemHighlighted.Invoke(&current->GetObject());
}

// ---- opening and closing --------------------------------------------------------------------

void UISelectionMenu::Open(bool openParentAsWell) {
  if (active_ || data_.empty()) return;
  UISelectionMenu* parent = parentMenu.Get();
  if (!parent) {
    auto* system = engine::EventSystem::Current();
    if (engine::Object* selected = system ? system->CurrentSelectedGameObject() : nullptr) {
      // A menu without a parent remembers what was selected before it opened, and Close gives the
      // focus back to it.
      if (UIInterface* control = InterfaceOn(selected)) currentSelectedGameObject_ = control;
    }
  } else {
    // Cleared at once as well, because the routine started by SetActive would leave the parent
    // reading keys until the frame ends.
    parent->active_ = false;
    parent->SetActive(false);
  }
  if (openParentAsWell) {
    WalkChain(
        this, parent, [](UISelectionMenu* m) { return m->parentMenu.Get(); },
        [](UISelectionMenu& p) {
          // Ancestors are brought on screen and then made inactive; the second SetActive stops the
          // first one's routine, so they end up visible without taking keys.
          p.OpenFromChild();
          p.onMenuOpen.Invoke();
          p.SetActive(false);
          return true;
        });
  }
  GetObject().SetActive(true);
  onMenuOpen.Invoke();
  SetActive(true);
  WalkChain(
      this, childMenu.Get(), [](UISelectionMenu* m) { return m->childMenu.Get(); },
      [](UISelectionMenu& d) {
        // The walk ends at the first descendant that is not on screen.
        if (!d.GetObject().ActiveInHierarchy()) return false;
        d.Close(false);
        d.onMenuClose.Invoke();
        return true;
      });
}

// Leaves this menu's own parents and children alone, because Open walks the chain itself.
void UISelectionMenu::OpenFromChild() {
  if (active_) return;
  GetObject().SetActive(true);
  SetActive(true);
  if (Gates::Exact(InputMethod::KeyboardAndController)) {
    SetShowing(highlightedIndex_);
    SetIndicator(0, false);
  } else {
    SetShowing(firstSelectIndex);
  }
}

void UISelectionMenu::Close(bool closeParentAsWell) {
  if (!active_) return;
  UISelectionMenu* parent = parentMenu.Get();
  if (closeParentAsWell) {
    UISelectionMenu* child = childMenu.Get();
    WalkChain(
        this, parent, [](UISelectionMenu* m) { return m->parentMenu.Get(); },
        [child](UISelectionMenu& p) {
          if (&p == child) return false;
          // Ancestors of an open menu are normally inactive, and Close returns at once for an
          // inactive menu, so the flag is raised first.
          p.active_ = true;
          p.Close(false);
          p.onMenuClose.Invoke();
          return true;
        });
  } else if (parent && parent->ActiveAndEnabled()) {
    parent->SetActive(true);
    parent->SetIndicator(parent->SlotOfHighlight(), false);
  }
  // The object goes off and active_ drops before the children are walked. A child's Close then
  // finds its parent disabled and does not reactivate it, and a chain leading back here returns at
  // once.
  GetObject().SetActive(false);
  active_ = false;
  ShowIndicator(false);
  onMenuClose.Invoke();
  WalkChain(
      this, childMenu.Get(), [](UISelectionMenu* m) { return m->childMenu.Get(); },
      [](UISelectionMenu& d) {
        d.Close(false);
        d.onMenuClose.Invoke();
        return true;
      });
  if (!parent && Gates::Exact(InputMethod::KeyboardAndController)) {
    if (UIInterface* control = currentSelectedGameObject_.Get()) control->SelectObject();
  }
}

void UISelectionMenu::SetActive(bool active) {
  // A pending routine would otherwise set active_ to its older value after this one.
  activeCoroutine_.Stop();
  activeCoroutine_ = StartRoutine(Activity(active));
}

engine::Routine UISelectionMenu::Activity(bool active) {
  if (data_.empty() || selectableButtons.empty()) co_return;
  // While a child is open, the inactive menu lets pointer rays through.
  if (canvasGroup) canvasGroup->blocksRaycasts = active;
  const bool keys = Gates::Exact(InputMethod::KeyboardAndController);
  if (active && showIndicator && keys) ShowIndicator(true);
  const int32_t k = Slots();
  // Clamped because the highlight may lie outside the window, where its slot number exceeds the
  // column.
  UIButton* button = selectableButtons[static_cast<size_t>(Clamp(SlotOfHighlight(), 0, k - 1))].Get();
  if (active) {
    if (button) button->StateTransition("Normal", true);
    if (keys) {
      // The highlight stays where it was when it lies in the window, so that a parent whose
      // child closes shows the slot that opened it again; otherwise it starts at the window.
      if (SlotOfHighlight() >= k) highlightedIndex_ = showingIndex_;
      SetShowing(showingIndex_);
      SetIndicator(SlotOfHighlight(), false);
    } else {
      SetShowing(showingIndex_);
    }
  } else if (button) {
    // The parent keeps the look of the slot that opened the child.
    button->StateTransition("Selected", true);
  }
  co_await engine::EndOfFrame();
  active_ = active;
}

}  // namespace Tavrin::UI
