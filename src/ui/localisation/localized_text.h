// Binds a text on screen to a localisation key (or to a plain text), refreshed whenever a
// language table loads. `LocalizedText` binds a widget text, `LocalizedTextMesh` a text in the world.
#pragma once

#include "engine/scene/component.h"

#include <string>

namespace engine {
class Text;
class TextMesh;
}  // namespace engine

template <class Target>
class LocalizedBinding : public engine::Component {
 public:
  std::string key;
  bool set = false;
  bool normalSet = false;

  void SetKey(const std::string& newKey);
  void SetText(const std::string& text);
  void UpdateText();
  // The bound text of the same object, found on first use.
  Target* ContentText();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& text);
  Target* text_ = nullptr;
};

class LocalizedText : public LocalizedBinding<engine::Text> {};
class LocalizedTextMesh : public LocalizedBinding<engine::TextMesh> {};

// Sets a label's text in the language in force: its font and line spacing first, then the text.
// Nothing for no label.
void SetLocalizedLabel(engine::Text* label, const std::string& text);
