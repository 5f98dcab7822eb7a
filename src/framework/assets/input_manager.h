// Builds control hints: a small view with the pictures of the keys or buttons bound to a named
// input on one input method, followed by the action's localised label. The scene supplies the
// pictures per input and the three templates the view is made from. One instance is kept across
// scenes.
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}  // namespace engine

namespace Tavrin {

// What the hints ask of the localisation above them: the text of a key in the current language.
// Without a registered host a label shows its key.
class InputHintTexts {
 public:
  virtual ~InputHintTexts() = default;
  virtual std::string GetValue(std::string_view key) const = 0;

  static inline InputHintTexts* current = nullptr;
};

class InputManager : public engine::Component {
 public:
  enum class InputMethod : int32_t {
    Keyboard = 0,
    Mouse = 1,
    KeyboardAndMouse = 2,
    XboxController = 3,
    DS4Controller = 4,
    Undefined = 5,
  };
  struct Mapping {
    InputMethod inputSource = InputMethod::Keyboard;
    std::vector<engine::SpriteRef> images;  // shown for the input on that method, in order
  };
  struct InputImageMap {
    InputImageMap(std::string name, std::vector<Mapping> mappings)
        : inputName(std::move(name)), mapping(std::move(mappings)) {}
    std::string inputName;
    std::vector<Mapping> mapping;
  };
  // Makes an object from a template under a parent and gives it.
  using Template = std::function<engine::Object&(engine::Object& parent)>;

  static InputManager* Instance() { return instance_.Get(); }
  static std::string_view InputMethodName(InputMethod method);

  Template prefabInput;       // the view: a rectangle that lays out its children in a row
  Template prefabInputImage;  // one picture (carries an image)
  Template prefabInputText;   // the label (carries a text)
  std::vector<InputImageMap> inputUIMapping;

  // The new hint view under `underTransform`, laid out already; none when the input or the
  // method has no pictures.
  engine::Object* GetInputControlView(const std::string& inputName, const std::string& actionName,
                                      InputMethod inputMethod, engine::Transform& underTransform);

 protected:
  void Start() override;

 private:
  static inline engine::Weak<InputManager> instance_;
};

}  // namespace Tavrin
