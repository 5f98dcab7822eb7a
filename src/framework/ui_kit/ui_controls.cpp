#include "framework/ui_kit/ui_controls.h"

namespace Tavrin::UI {

// Each handler passes the event on to the plain control when its gate is open.
#define KIT_GATED_POINTER(Control, Base, Handler)        \
  void Control::Handler(const engine::PointerEvent& e) { \
    if (PointerAllowed(e)) Base::Handler(e);             \
  }
#define KIT_GATED_SUBMIT(Control, Base)                \
  void Control::OnSubmit(const engine::EventData& e) { \
    if (SubmitAllowed()) Base::OnSubmit(e);            \
  }

KIT_GATED_POINTER(UIToggle, Toggle, OnPointerClick)
KIT_GATED_SUBMIT(UIToggle, Toggle)

KIT_GATED_POINTER(UIDropdown, Dropdown, OnPointerClick)
KIT_GATED_SUBMIT(UIDropdown, Dropdown)

void UIDropdown::OnCreate() {
  GatedControl::OnCreate();
  onValueChanged.AddInScene(*this, [this](int) { SelectObject(); });
}

KIT_GATED_POINTER(UIInputField, InputField, OnPointerClick)
KIT_GATED_POINTER(UIInputField, InputField, OnBeginDrag)
KIT_GATED_POINTER(UIInputField, InputField, OnDrag)
KIT_GATED_SUBMIT(UIInputField, InputField)

KIT_GATED_POINTER(UIScrollBar, Scrollbar, OnBeginDrag)
KIT_GATED_POINTER(UIScrollBar, Scrollbar, OnDrag)

KIT_GATED_POINTER(UISlider, Slider, OnDrag)

#undef KIT_GATED_POINTER
#undef KIT_GATED_SUBMIT

void UIScrollRect::OnInitializePotentialDrag(const engine::PointerEvent& e) {
  if (Gates::Pointer(e)) ScrollView::OnInitializePotentialDrag(e);
}
void UIScrollRect::OnBeginDrag(const engine::PointerEvent& e) {
  if (Gates::Pointer(e)) ScrollView::OnBeginDrag(e);
}
void UIScrollRect::OnDrag(const engine::PointerEvent& e) {
  if (Gates::Pointer(e)) ScrollView::OnDrag(e);
}
void UIScrollRect::OnEndDrag(const engine::PointerEvent& e) {
  if (Gates::Pointer(e)) ScrollView::OnEndDrag(e);
}
void UIScrollRect::OnScroll(const engine::PointerEvent& e) {
  if (Gates::Available(InputMethod::MouseAndTouch)) ScrollView::OnScroll(e);
}

}  // namespace Tavrin::UI
