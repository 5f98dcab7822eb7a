// The small steps by which the yes/no dialog and the download window fill their parts: show or
// hide a part, set a caption in the language's font, and give a button its one action.
#pragma once

#include "engine/core/callback.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"

#include <string>

namespace window_controls {

inline void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

inline void Show(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

inline void SetText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(label);
}

// Earlier click actions go; the scene's own wiring stays.
inline void Replace(engine::Button* button, const engine::Living& owner, engine::Action action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.Add(owner, std::move(action));
}

}  // namespace window_controls
