// The kit's drum-style picker: a vertical wheel of item views, one or more per data element,
// placed around the centre by a floating index. The element nearest the centre is the current
// one and shows enlarged. The wheel is dragged with the pointer, glides on after release and
// snaps to the nearest element, turns one element per notch of the mouse wheel, and under keys
// turns with the vertical axis while the player interacts with it (switched by "Submit").
//
// With few elements the wheel is filled with clones, so that every place in view shows an
// element; hidden elements drop out of the wheel and the rest close ranks. Positions count the
// visible elements in data order; CurrentIndex gives the data index of the one at the centre.
#pragma once

#include "engine/core/weak.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_event.h"
#include "framework/ui_kit/gated_control.h"

#include <glm/glm.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Tween;
}

namespace Tavrin::UI {

class UIWheelPicker : public GatedControl<engine::Selectable>,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler,
                      public engine::ScrollHandler {
 public:
  struct WheelItem {
    engine::Weak<engine::Object> item;
    std::any carryData;
    int32_t index = -1;
    bool isClone = false;
    bool hide = false;

    using OnSetData = std::function<void(engine::Object& item, const std::any& data)>;
    static const WheelItem Empty;
    bool operator==(const WheelItem& other) const { return index == other.index; }
  };
  using OnItemChangeEvent = engine::WidgetEvent<int32_t>;
  // Makes one view like the template under the picker.
  using ViewMaker = std::function<engine::Object&(engine::Object& parent)>;

  // ---- scene settings ----
  float dragForce = 1;
  float glideFriction = 0.1f;
  int32_t maxViewsInScrollRect = 5;
  bool scaleUpWhenFocus = true;
  float scaleFactor = 1.25f;
  OnItemChangeEvent onItemChanged;
  engine::WidgetEvent<> onScrollStart, onScrolling, onScrollStop;
  engine::Weak<engine::Object> templateItem;  // its size is every view's; hidden at start
  ViewMaker makeView;
  // Shown while the picker is selected; it pulses while the player interacts.
  engine::Weak<engine::Object> selectBorder;

  const std::vector<std::any>& dataArray() const { return dataArray_; }
  const std::vector<WheelItem>& wheelItems() const { return wheelItems_; }
  int32_t ItemCount() const { return itemCount_; }
  float Width() const;
  float Height() const;
  float Spacing() const;
  bool selected() const { return selected_; }
  bool interacting() const { return interacting_; }
  bool lerping() const { return lerping_; }
  float velocity() const { return velocity_; }
  float floatingIndexRaw() const { return floatingIndex_; }

  // Makes the views anew: the views of an earlier call are destroyed.
  void SetData(WheelItem::OnSetData onSetData, std::vector<std::any> dataArray);
  // Jumps to a data index: no snap, no glide. A hidden or unknown index is ignored.
  void ToIndex(int32_t index);
  // ToIndex of the first element equal to `data`; nothing when none is.
  template <class T>
  void ToIndexByData(const T& data) {
    for (const WheelItem& item : wheelItems_) {
      const T* element = std::any_cast<T>(&item.carryData);
      if (element && *element == data) {
        ToIndex(item.index);
        return;
      }
    }
  }
  void HideItems(const std::vector<int32_t>& itemIds);
  void ShowItems(const std::vector<int32_t>& itemIds);
  void ClearClones();
  // The data index of the element at the centre; -1 when no element is visible.
  int32_t CurrentIndex() const;
  // The wheel's position among the visible elements, wrapped into [0, ItemCount()).
  float FloatingIndex() const;
  int32_t NumberOfInstances(int32_t index) const;
  // Shows the first free view of the index and writes it to output; output stays unchanged
  // when there is none.
  bool GetUnusedInstance(int32_t index, WheelItem& output);
  void UpdateObjects();
  void UpdateItemPositions(float floatingIndex);
  void OnFocus();
  void OnUnfocus();

  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  void OnScroll(const engine::PointerEvent& e) override;
  void OnSelect(const engine::EventData& e) override;
  void OnDeselect(const engine::EventData& e) override;

 protected:
  bool CanSelectObject() const override { return interactable; }
  void Start() override;
  void Update() override;

 private:
  // The visible data indices, in data order.
  std::vector<int32_t> Visible() const;
  void MakeClones();
  engine::Object& NewView(const std::any& data);
  void SetNavigation(bool on);
  void Place() { UpdateItemPositions(floatingIndex_); }
  void Snap(int32_t target);

  std::vector<std::any> dataArray_;
  WheelItem::OnSetData onSetData_;
  std::vector<WheelItem> wheelItems_;
  int32_t itemCount_ = 0;
  float floatingIndex_ = 0;
  int32_t lerpIndex_ = 0;
  bool lerping_ = false;
  glm::vec2 secondLastPosition_{0, 0}, lastPosition_{0, 0};
  float velocity_ = 0;
  bool fromHighSpeed_ = false;
  bool selected_ = false;
  bool interacting_ = false;
  bool dragging_ = false;
  float keyHeldTimer_ = 0;
  std::shared_ptr<engine::Tween> borderPulse_;
};

}  // namespace Tavrin::UI
