/*
 * Shows a list of data as a vertical wheel of views around one position, floatingIndex_, which
 * counts visible elements and runs on past either end instead of wrapping. SetData builds the
 * views, clones are added so that a short list can still fill the wheel, and UpdateItemPositions
 * hands views out to the places around the centre. Dragging moves the position directly and leaves
 * a velocity, while the scroll wheel and keys set a whole target through Snap. Update then glides,
 * eases to the target and reports the element it stopped on. Keys turn the wheel while
 * interacting_ is set, and navigation events are switched off for that time.
 */
#include "framework/ui_kit/ui_wheel_picker.h"

#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "framework/helpers/math_utility.h"
#include "framework/input/universal_input.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin::UI {

namespace {

float Nearest(float x) { return std::nearbyint(x); }  // halves to even, in the default rounding mode

// How long the vertical axis is held before the wheel turns on by itself, and the cap.
constexpr float kHoldBeforeRepeat = 0.5f;
// Has to stay above kHoldBeforeRepeat: Update clamps the timer to this value and then waits for it
// to exceed the hold time.
constexpr float kHoldCap = 0.6f;
// Share of the remaining distance covered each frame. From 1 away the distance goes 0.75, 0.56,
// 0.42 and falls under kSnapDone in the ninth frame.
constexpr float kSnapFactor = 0.25f;
// Easing by a share gets ever closer without arriving, so within this distance the target is taken
// exactly.
constexpr float kSnapDone = 0.1f;
// Speed in elements per frame below which a glide turns into a snap.
constexpr float kGlideEnd = 0.07f;

}  // namespace

const UIWheelPicker::WheelItem UIWheelPicker::WheelItem::Empty{};

float UIWheelPicker::Width() const { return GetObject().transform.Size().x; }
float UIWheelPicker::Height() const { return GetObject().transform.Size().y; }
// Zero without a template, which is why the drag code tests its spans before dividing.
float UIWheelPicker::Spacing() const { return templateItem ? templateItem->transform.Size().y / 2 : 0; }

// ---- data and views -------------------------------------------------------------------------

engine::Object& UIWheelPicker::NewView(const std::any& data) {
  engine::Object& view = makeView ? makeView(GetObject()) : GetObject().AddChild("Item");
  // UpdateItemPositions sets sizes and anchored positions, so a view from makeView is given a rect
  // if it has none.
  if (!view.transform.IsRect()) view.transform.MakeRect();
  if (onSetData_) onSetData_(view, data);
  return view;
}

void UIWheelPicker::SetData(WheelItem::OnSetData onSetData, std::vector<std::any> dataArray) {
  // Views of an earlier call would stay in the scene, shown nowhere and never freed.
  for (const WheelItem& item : wheelItems_) {
    if (item.item) engine::Destroy(item.item.Get());
  }
  wheelItems_.clear();
  // Stored before the loop because NewView calls it to fill each view.
  onSetData_ = std::move(onSetData);
  for (size_t i = 0; i < dataArray.size(); ++i) {
    engine::Object& view = NewView(dataArray[i]);
    wheelItems_.push_back({&view, dataArray[i], static_cast<int32_t>(i), false, false});
  }
  dataArray_ = std::move(dataArray);
  itemCount_ = static_cast<int32_t>(Visible().size());
  UpdateObjects();
}

// Data indices of the shown elements in data order, clones left out. floatingIndex_ counts places
// in this list: with element 1 of 0..3 hidden, place 1 is element 2.
std::vector<int32_t> UIWheelPicker::Visible() const {
  std::vector<int32_t> visible;
  for (const WheelItem& item : wheelItems_) {
    if (!item.isClone && !item.hide) visible.push_back(item.index);
  }
  return visible;
}

int32_t UIWheelPicker::NumberOfInstances(int32_t index) const {
  return static_cast<int32_t>(std::count_if(wheelItems_.begin(), wheelItems_.end(),
                                            [index](const WheelItem& item) { return item.index == index; }));
}

bool UIWheelPicker::GetUnusedInstance(int32_t index, WheelItem& output) {
  for (WheelItem& item : wheelItems_) {
    // An inactive view is a free one: UpdateItemPositions switches all views off first, and
    // switching one on here marks it as taken. Originals stand before their clones in the list, so
    // they are found first.
    if (item.index == index && !item.hide && item.item && !item.item->ActiveSelf()) {
      item.item->SetActive(true);
      output = item;
      return true;
    }
  }
  return false;
}

// Every place in view needs a view: with m visible elements one element can be wanted at up to
// ceil((views + 2) / m) places at once.
void UIWheelPicker::MakeClones() {
  if (itemCount_ <= 0) return;
  // With maxViewsInScrollRect 5 and 3 visible elements this is ceil(7 / 3) = 3, so each element
  // gets two clones. The early return above keeps a count of zero out of the division.
  const auto copies = static_cast<int32_t>(
      std::ceil(static_cast<double>(maxViewsInScrollRect + 2) / static_cast<double>(itemCount_)));
  const size_t originals = std::min(wheelItems_.size(), dataArray_.size());
  for (size_t i = 0; i < originals; ++i) {
    // Copied rather than referenced, because push_back below may move the vector's storage.
    const WheelItem source = wheelItems_[i];
    // Counting starts from the views that exist, so repeated calls add just the missing ones.
    for (int32_t c = NumberOfInstances(source.index); c < copies; ++c) {
      engine::Object& view = NewView(source.carryData);
      view.name =
          (source.item ? source.item->name : std::string("Item")) + std::to_string(source.index) + " Clone";
      view.SetActive(false);
      wheelItems_.push_back({&view, source.carryData, source.index, true, source.hide});
    }
  }
}

void UIWheelPicker::UpdateObjects() {
  if (itemCount_ <= 0) return;
  MakeClones();
  floatingIndex_ = 0;
  UpdateItemPositions(0);
}

void UIWheelPicker::ClearClones() {
  // Runs backwards so that erasing an entry does not shift those still to be checked.
  for (size_t i = wheelItems_.size(); i-- > 0;) {
    if (!wheelItems_[i].isClone) continue;
    if (wheelItems_[i].item) engine::Destroy(wheelItems_[i].item.Get());
    wheelItems_.erase(wheelItems_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void UIWheelPicker::HideItems(const std::vector<int32_t>& itemIds) {
  for (int32_t id : itemIds) {
    for (WheelItem& item : wheelItems_) {
      // Clones share their element's index and are hidden with it. The position stays as it is, so
      // the centred element can change: at position 2 of 0..3, hiding 0 brings element 3 to the
      // centre.
      if (item.index == id) item.hide = true;
    }
  }
  itemCount_ = static_cast<int32_t>(Visible().size());
  MakeClones();  // fewer elements may need more places each
  Place();
}

void UIWheelPicker::ShowItems(const std::vector<int32_t>& itemIds) {
  for (int32_t id : itemIds) {
    for (WheelItem& item : wheelItems_) {
      if (item.index == id) item.hide = false;
    }
  }
  itemCount_ = static_cast<int32_t>(Visible().size());
  // Needed when the wheel had been emptied: a single element shown again may want more copies than
  // were made while there were several.
  MakeClones();
  Place();
}

// ---- position -------------------------------------------------------------------------------

int32_t UIWheelPicker::CurrentIndex() const {
  std::vector<int32_t> visible = Visible();
  if (visible.empty()) return -1;
  const auto count = static_cast<int32_t>(visible.size());
  // The position may lie outside the list: with 3 visible elements, 4.4 rounds to 4 and gives
  // place 1, and -1 gives the last place. The result is a data index, or -1 when nothing is
  // visible.
  const auto position = static_cast<int32_t>(Nearest(floatingIndex_));
  return visible[static_cast<size_t>(PrimitiveExtensions::Mod(position, count))];
}

float UIWheelPicker::FloatingIndex() const {
  return itemCount_ > 0 ? PrimitiveExtensions::Mod(floatingIndex_, static_cast<float>(itemCount_)) : 0;
}

void UIWheelPicker::ToIndex(int32_t index) {
  std::vector<int32_t> visible = Visible();
  auto found = std::find(visible.begin(), visible.end(), index);
  // Hidden and unknown elements leave the wheel alone. Otherwise any snap or glide is stopped, or
  // Update would carry the wheel away from the new position.
  if (found == visible.end()) return;
  lerping_ = false;
  velocity_ = 0;
  floatingIndex_ = static_cast<float>(found - visible.begin());
  onItemChanged.Invoke(CurrentIndex());
  Place();
}

void UIWheelPicker::UpdateItemPositions(float floating) {
  const glm::vec2 templateSize = templateItem ? templateItem->transform.Size() : glm::vec2(0);
  // The inner max keeps the upper bound from dropping below zero, since std::clamp is undefined
  // when its bounds cross.
  const glm::vec2 size(std::clamp(templateSize.x, 0.0f, std::max(0.0f, Width())),
                       std::clamp(templateSize.y, 0.0f, std::max(0.0f, Height())));
  for (WheelItem& item : wheelItems_) {
    if (!item.item) continue;
    item.item->transform.SetSizeDelta(size);
    item.item->transform.SetLocalScale(1);
    item.item->SetActive(false);
  }
  const std::vector<int32_t> visible = Visible();
  if (visible.empty()) return;
  const auto count = static_cast<int32_t>(visible.size());
  const auto halfViews = static_cast<float>(std::ceil(static_cast<double>(maxViewsInScrollRect) * 0.5));
  // Every place within half a wheel of the centre, nearest first, so that an element's own view
  // takes the place nearest the centre and its clones the ones further out.
  std::vector<int32_t> places;
  // The range is taken a little wide and then filtered. At position 1.5 with halfViews 3 it runs
  // from -2 to 5, and -1 to 4 are kept.
  for (auto q = static_cast<int32_t>(std::floor(floating - halfViews));
       q <= static_cast<int32_t>(std::ceil(floating + halfViews)); ++q) {
    if (std::fabs(static_cast<float>(q) - floating) <= halfViews) places.push_back(q);
  }
  // Ties keep the smaller place first.
  std::sort(places.begin(), places.end(), [floating](int32_t a, int32_t b) {
    const float da = std::fabs(static_cast<float>(a) - floating),
                db = std::fabs(static_cast<float>(b) - floating);
    return da != db ? da < db : a < b;
  });
  // The outermost places lie half a wheel plus the spacing from the centre, so views slide past
  // the edge before they are dropped.
  const float reach = Height() * 0.5f + Spacing();
  for (int32_t q : places) {
    const int32_t index = visible[static_cast<size_t>(PrimitiveExtensions::Mod(q, count))];
    WheelItem taken;
    // When an element has no free view left, its further places stay empty.
    if (!GetUnusedInstance(index, taken) || !taken.item) continue;
    const float offset = static_cast<float>(q) - floating;
    if (std::fabs(offset) < 1 && scaleUpWhenFocus) {
      // The scale falls off linearly over one place: scaleFactor 1.2 at offset 0.25 gives 1 + 0.2
      // * 0.75 = 1.15, and a full place away gives 1.
      taken.item->transform.SetLocalScale(1 + (scaleFactor - 1) * (1 - std::fabs(offset)));
    }
    const float x = taken.item->transform.AnchoredPosition().x;
    // Later elements sit lower, hence the minus. With halfViews 3 and reach 170, offset 1 lands at
    // about -57; x is left as it was.
    taken.item->transform.SetAnchoredPosition({x, -(offset / halfViews) * reach});
  }
}

// ---- the border -----------------------------------------------------------------------------

void UIWheelPicker::OnFocus() {
  if (borderPulse_) borderPulse_->Play();
}

void UIWheelPicker::OnUnfocus() {
  // Rewound rather than paused, so the border does not stay halfway through a pulse.
  if (borderPulse_) borderPulse_->Rewind();
}

void UIWheelPicker::SetNavigation(bool on) {
  // Off while keys turn the wheel; otherwise the same vertical input could also move the selection
  // to another control.
  if (auto* system = engine::EventSystem::Current()) system->sendNavigationEvents = on;
}

// ---- pointer --------------------------------------------------------------------------------

void UIWheelPicker::OnBeginDrag(const engine::PointerEvent& e) {
  if (!Gates::Available(InputMethod::MouseAndTouch) || !Gates::Pointer(e)) return;
  dragging_ = true;
  velocity_ = 0;
  // Both positions start at the pointer, so the first OnDrag measures from here and not from an
  // older drag.
  secondLastPosition_ = lastPosition_ = e.position;
  lerping_ = false;
  onScrollStart.Invoke();
}

void UIWheelPicker::OnDrag(const engine::PointerEvent& e) {
  if (!Gates::Available(InputMethod::MouseAndTouch) || !Gates::Pointer(e)) return;
  glm::vec2 previous{0, 0}, now{0, 0};
  // Both points are taken into the wheel's own space, so the distance is in the same units as
  // Height() whatever the canvas scale.
  engine::widgets::ScreenToLocal(GetObject().transform, lastPosition_, previous);
  engine::widgets::ScreenToLocal(GetObject().transform, e.position, now);
  const float span = Height() + Spacing();
  // Dragging up raises the position, as later elements lie below. With height 300, spacing 20 and
  // dragForce 5, a move of 64 turns the wheel by 5 * 64 / 320 = 1 element.
  if (span > 0) floatingIndex_ += dragForce * (now.y - previous.y) / span;
  onScrolling.Invoke();
  Place();
  secondLastPosition_ = lastPosition_;
  lastPosition_ = e.position;
}

void UIWheelPicker::OnEndDrag(const engine::PointerEvent& e) {
  // Cleared before the gates, so a change of input method in mid-drag cannot leave it set and
  // block OnScroll.
  dragging_ = false;
  if (!Gates::Available(InputMethod::MouseAndTouch) || !Gates::Pointer(e)) return;
  const glm::vec2 moved = e.position - lastPosition_;
  if (glm::dot(moved, moved) < 1e-10f) {
    // The pointer rested at release, so the direction comes from the drag step before. The speed
    // is tiny but not zero, because Update settles a glide on a whole element just when there is
    // some velocity.
    velocity_ = e.position.y - secondLastPosition_.y > 0 ? 0.001f : -0.001f;
  } else {
    const float span = (templateItem ? templateItem->transform.Size().y : 0) + Spacing();
    // Screen distance of the last step in elements per frame: with a template 40 high the span is
    // 60, and a move of 30 gives 0.5.
    velocity_ = span > 0 ? (e.position.y - lastPosition_.y) / span : 0;
  }
  // After a fast release Update settles on the next element in the direction of travel instead of
  // the nearest.
  fromHighSpeed_ = std::fabs(e.position.y - lastPosition_.y) > 1;
}

void UIWheelPicker::OnScroll(const engine::PointerEvent& e) {
  if (!Gates::Available(InputMethod::MouseAndTouch) || !Gates::Pointer(e)) return;
  if (dragging_ || !selected_) return;
  Snap(static_cast<int32_t>(Nearest(floatingIndex_ - e.scrollDelta.y)));
  onScrollStart.Invoke();
  onScrolling.Invoke();
  Place();
}

// The target is not wrapped: from place 3 of 4, target 4 goes one step on to element 0 instead of
// back through the whole list.
void UIWheelPicker::Snap(int32_t target) {
  lerpIndex_ = target;
  lerping_ = true;
}

// ---- selection ------------------------------------------------------------------------------

void UIWheelPicker::OnSelect(const engine::EventData& e) {
  GatedControl<engine::Selectable>::OnSelect(e);
  selected_ = true;
  interacting_ = false;
  // Being selected is not yet turning the wheel, so keys can still move on to other controls until
  // Submit is pressed. A mouse press starts the turning at once.
  SetNavigation(true);
  if (selectBorder) selectBorder->SetActive(true);
  if (UniversalInput::GetMouseButtonDown(0)) {
    interacting_ = true;
    SetNavigation(false);
    OnFocus();
  }
}

void UIWheelPicker::OnDeselect(const engine::EventData& e) {
  GatedControl<engine::Selectable>::OnDeselect(e);
  selected_ = false;
  interacting_ = false;
  OnUnfocus();
  if (selectBorder) selectBorder->SetActive(false);
  // Hands navigation back if the wheel loses the selection while it is being turned.
  SetNavigation(true);
}

// ---- frames ---------------------------------------------------------------------------------

void UIWheelPicker::Start() {
  GatedControl<engine::Selectable>::Start();
  // The template stays hidden but still supplies the size of the views.
  if (templateItem) templateItem->SetActive(false);
  floatingIndex_ = 0;
  velocity_ = 0;
  fromHighSpeed_ = false;
  lerping_ = false;
  constexpr float kFar = -std::numeric_limits<float>::infinity();
  lastPosition_ = secondLastPosition_ = {kFar, kFar};
  // Lays out data that was set before the start; without data it does nothing.
  UpdateObjects();
  selected_ = false;
  keyHeldTimer_ = 0;
  if (selectBorder) {
    // The border breathes while the player turns the wheel with keys.
    if (auto* group = selectBorder->Get<engine::CanvasGroup>()) {
      // Held weakly because the tween may still run after the border is destroyed.
      engine::Weak<engine::CanvasGroup> weak(group);
      borderPulse_ = engine::Tweens::Value(*this, 1, 0.45f, 0.6f, [weak](float alpha) {
        if (weak) weak->alpha = alpha;
      });
    } else {
      borderPulse_ = engine::Tweens::Scale(selectBorder->transform, 1.04f, 0.6f);
    }
    // Kept alive so that OnFocus and OnUnfocus can play and rewind the same tween again and again.
    borderPulse_->SetLoops(-1, engine::LoopKind::Yoyo).SetAutoKill(false);
    borderPulse_->Rewind();
    selectBorder->SetActive(false);
  }
}

void UIWheelPicker::Update() {
  GatedControl<engine::Selectable>::Update();
  const float frame = engine::Time::DeltaTime();
  if (interacting_) {
    const float v = UniversalInput::GetAxisRaw("Vertical");
    if (v != 0) {
      // A timer at zero marks a fresh press, which turns the wheel by one element.
      if (keyHeldTimer_ == 0) {
        Snap(static_cast<int32_t>(Nearest(v > 0 ? floatingIndex_ - 1 : floatingIndex_ + 1)));
        onScrollStart.Invoke();
      } else if (keyHeldTimer_ > kHoldBeforeRepeat) {
        // While the axis is held the target is set anew each frame, about one element ahead of the
        // moving position, so the wheel keeps turning. At 2.6 with v = -1 the target is 4.
        Snap(static_cast<int32_t>(Nearest(floatingIndex_ - v)));
        onScrolling.Invoke();
      }
      keyHeldTimer_ += frame;
    } else {
      keyHeldTimer_ = 0;
    }
    keyHeldTimer_ = std::clamp(keyHeldTimer_, 0.0f, kHoldCap);
    // Leaves turning but keeps the selection. Being in the other branch, the same Submit press
    // cannot start turning again this frame.
    if (UniversalInput::GetButtonDown("Cancel") || UniversalInput::GetButtonDown("Submit")) {
      OnUnfocus();
      selected_ = true;
      interacting_ = false;
      SetNavigation(true);
    }
  } else if (UniversalInput::GetButtonDown("Submit") && selected_) {
    OnFocus();
    interacting_ = true;
    SetNavigation(false);
  }

  if (velocity_ != 0) {
    floatingIndex_ += velocity_;
    Place();
    onScrolling.Invoke();
  }
  if (lerping_) {
    floatingIndex_ += (static_cast<float>(lerpIndex_) - floatingIndex_) * kSnapFactor;
    onScrolling.Invoke();
    if (std::fabs(floatingIndex_ - static_cast<float>(lerpIndex_)) < kSnapDone) {
      // Set exactly before the events, so that listeners and CurrentIndex see the final position.
      floatingIndex_ = static_cast<float>(lerpIndex_);
      lerping_ = false;
      onScrollStop.Invoke();
      onItemChanged.Invoke(CurrentIndex());
    }
    Place();
    // An easing frame skips the friction and settling below, so no second target is chosen
    // meanwhile.
    return;
  }
  // A friction of 0.1 leaves 0.9 of the speed each frame; the clamp keeps the factor from
  // reversing or raising it.
  velocity_ *= std::clamp(1 - glideFriction, 0.0f, 1.0f);
  if (velocity_ != 0 && std::fabs(velocity_) < kGlideEnd) {
    float target = Nearest(floatingIndex_);
    // At 2.2 moving forward after a fast release the target is 3, where plain rounding would pull
    // the wheel back to 2.
    if (fromHighSpeed_ && velocity_ > 0) target = std::ceil(floatingIndex_);
    if (fromHighSpeed_ && velocity_ < 0) target = std::floor(floatingIndex_);
    // Stopped first, so that the easing alone moves the wheel from here.
    velocity_ = 0;
    Snap(static_cast<int32_t>(target));
  }
}

}  // namespace Tavrin::UI
