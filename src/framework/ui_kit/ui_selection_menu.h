// The kit's list menu for keyboard and controller play: a fixed column of button slots shows a
// window onto a longer array of data. The highlight moves with the arrow keys and repeats while
// a key is held; the window scrolls when the highlight passes its first or last slot and can
// wrap around the data; a scroll bar, two arrow marks and an indicator beside the highlighted
// slot show where the player is. "Submit" selects, "Cancel" closes. Menus chain into parents
// and children: opening a child makes its parent inactive, closing it hands control back.
// Under pointer input the slots are hovered and clicked directly, the wheel scrolls the window
// and a click outside closes the menu when closeWhenClickOutside is set.
//
// A chain of menus that loops back on itself is walked once round and no further.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_event.h"
#include "framework/ui_kit/ui_button.h"
#include "framework/ui_kit/ui_interface.h"

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class Scrollbar;
}  // namespace engine

namespace Tavrin::UI {

class UISelectionMenu : public engine::Selectable, public engine::ScrollHandler {
 public:
  enum class IndicatorPosition : int32_t { Left = 0, Top = 1, Bottom = 2, Right = 3, Center = 4 };
  using ItemEvent = engine::WidgetEvent<engine::Object*>;
  // Fills a slot: the data index, the slot's object and the element.
  using ItemSetEvent = std::function<void(int32_t index, engine::Object& gameObject, const std::any& data)>;

  // ---- scene settings ----
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Object> backgroundTransform;  // a press inside counts as inside the menu
  engine::Weak<engine::Object> menuTransform;        // the slot column
  engine::Weak<engine::Image> indicator;
  engine::Weak<engine::Object> arrowUp, arrowDown;
  engine::Weak<engine::Scrollbar> scrollBar;
  std::vector<engine::Weak<UIButton>> selectableButtons;
  engine::Weak<UISelectionMenu> parentMenu, childMenu;
  bool selectionLoop = false;
  bool loopBackToHeadOrTail = false;
  int32_t firstSelectIndex = 0;
  bool useScrollBar = true;
  bool useLeftRightForUpDown = false;
  bool showIndicator = true;
  bool cancelButtonToClose = true;
  IndicatorPosition indicatorPosition = IndicatorPosition::Left;
  bool closeWhenClickOutside = true;
  ItemEvent onItemHighlighted, onItemUnhighlighted, onItemSelected;
  engine::WidgetEvent<> onMenuOpen, onMenuClose;

  const std::vector<std::any>& data() const { return data_; }
  bool active() const { return active_; }
  UIButton* currentSelectingItem() const { return currentSelectingItem_.Get(); }
  UIInterface* currentSelectedGameObject() const { return currentSelectedGameObject_.Get(); }
  int32_t showingIndex() const { return showingIndex_; }

  void SetDataEvent(ItemSetEvent itemSetEvent, std::vector<std::any> data);
  void SetShowing(int32_t startFrom);
  void MoveSelect(int32_t number, bool allowLoop);
  void SelectLast() { MoveSelect(-1, true); }
  void SelectNext() { MoveSelect(1, true); }
  void SelectLast(bool allowLoop) { MoveSelect(-1, allowLoop); }
  void SelectNext(bool allowLoop) { MoveSelect(1, allowLoop); }
  // Moves the highlight to a data index; the indicator stays and no event runs.
  void HighlightIndex(int32_t index);
  void Reload() { HighlightIndex(highlightedIndex_); }
  int32_t GetHighlightedIndex() const { return highlightedIndex_; }
  void SetIndicator(int32_t buttonIndex, bool noHighlight);
  void SetItemHighlighted(UIButton* btn);

  void Open(bool openParentAsWell);
  void OpenFromChild();
  void Close(bool closeParentAsWell);
  // The menu takes key input from the frame after this, once the frame has ended.
  void SetActive(bool active);

  void UpdateScrollBar();
  void OnScrollBarChanged(float value);
  void SetupScrollBar();

  // Each slot's component of type T, in slot order; none where a slot has none.
  template <class T>
  std::vector<T*> GetGameObjectsOfComponent() const {
    std::vector<T*> found;
    for (const auto& slot : selectableButtons)
      found.push_back(slot ? slot->GetObject().template Get<T>() : nullptr);
    return found;
  }

  // Navigation never leaves the menu: every direction answers the menu itself.
  engine::Selectable* FindSelectableOnLeft() override { return this; }
  engine::Selectable* FindSelectableOnRight() override { return this; }
  engine::Selectable* FindSelectableOnUp() override { return this; }
  engine::Selectable* FindSelectableOnDown() override { return this; }

  void OnScroll(const engine::PointerEvent& e) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  int32_t Slots() const { return static_cast<int32_t>(selectableButtons.size()); }
  int32_t Count() const { return static_cast<int32_t>(data_.size()); }
  bool HasData() const { return !data_.empty() && itemSetEvent_; }
  // Mod(highlight - window start, n): which slot shows the highlight.
  int32_t SlotOfHighlight() const;
  void SubmitHighlighted();
  void ShowIndicator(bool shown);
  bool PointerInside(const engine::Object* area) const;
  engine::Routine Activity(bool active);

  std::vector<std::any> data_;
  int32_t highlightedIndex_ = 0;
  int32_t showingIndex_ = 0;
  bool active_ = false;
  float inputTimer_ = 0, repeatTimer_ = 0;
  bool startRepeating_ = false;
  UIInterfaceRef currentSelectedGameObject_;
  bool mouseDownWithin_ = false;
  engine::Weak<UIButton> currentSelectingItem_;
  ItemSetEvent itemSetEvent_;
  engine::RoutineRef activeCoroutine_;
  bool scrollBarListening_ = false;
};

}  // namespace Tavrin::UI
