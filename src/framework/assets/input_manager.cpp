/*
 * Builds a hint view from templates that the scene supplies. GetInputControlView first finds the
 * pictures for the input and method, then makes the view under the given parent, adds the pictures
 * and the label in that order, and finally runs the layout. Start keeps one manager and drops
 * later ones.
 */
#include "framework/assets/input_manager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"

#include <algorithm>

namespace Tavrin {

std::string_view InputManager::InputMethodName(InputMethod method) {
  switch (method) {
    case InputMethod::Keyboard: return "Keyboard";
    case InputMethod::Mouse: return "Mouse";
    case InputMethod::KeyboardAndMouse: return "KeyboardAndMouse";
    case InputMethod::XboxController: return "XboxController";
    case InputMethod::DS4Controller: return "DS4Controller";
    case InputMethod::Undefined: return "Undefined";
  }
  return "Undefined";
}

void InputManager::Start() {
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  engine::World::Instance().KeepAcrossScenes(GetObject().Root());
}

engine::Object* InputManager::GetInputControlView(const std::string& inputName, const std::string& actionName,
                                                  InputMethod inputMethod,
                                                  engine::Transform& underTransform) {
  auto entry = std::find_if(inputUIMapping.begin(), inputUIMapping.end(),
                            [&](const InputImageMap& map) { return map.inputName == inputName; });
  if (entry == inputUIMapping.end()) return nullptr;
  auto mapping = std::find_if(entry->mapping.begin(), entry->mapping.end(),
                              [&](const Mapping& m) { return m.inputSource == inputMethod; });
  // The lookups come before the first object is made, so a miss returns null and leaves nothing
  // behind under the parent.
  if (mapping == entry->mapping.end() || !prefabInput) return nullptr;

  engine::Object& under = underTransform.GetObject();
  engine::Object& view = prefabInput(under);
  view.name = "Input " + inputName + " For " + std::string(InputMethodName(inputMethod));
  // A template may have put its object elsewhere; it is moved only when the parent differs.
  if (view.Parent() != &under) view.SetParent(&under);
  engine::Transform& rect = view.transform;
  rect.SetLocalPosition(glm::vec3(rect.LocalPosition().x, rect.LocalPosition().y, 0));
  rect.SetLocalScale(1.0f);
  rect.SetLocalRotation(0);
  float height = underTransform.Size().y;
  // Axis 0 keeps the view's present width, axis 1 takes the parent's height, which the pictures
  // below use too.
  rect.SetSize(0, rect.Size().x);
  rect.SetSize(1, height);

  for (const auto& sprite : mapping->images) {
    if (!prefabInputImage) break;
    engine::Object& picture = prefabInputImage(view);
    if (picture.Parent() != &view) picture.SetParent(&view);
    if (auto* image = picture.Get<engine::Image>()) image->sprite = sprite;
    // Every picture takes the view's height with its own aspect ratio.
    float width = sprite && sprite->height > 0 ? height * sprite->width / sprite->height : 0;
    // At height 40 a 128 by 64 sprite gets width 40 * 128 / 64 = 80; a missing sprite or one of
    // height 0 gets width 0.
    picture.transform.SetSizeDelta({width, height});
  }
  if (prefabInputText) {
    engine::Object& label = prefabInputText(view);
    if (label.Parent() != &view) label.SetParent(&view);
    if (auto* text = label.Get<engine::Text>())
      text->text = InputHintTexts::current ? InputHintTexts::current->GetValue(actionName) : actionName;
  }
  // The view goes first, so that its parent is laid out around its finished size.
  engine::layout::Rebuild(view);
  engine::layout::Rebuild(under);
  return &view;
}

}  // namespace Tavrin
