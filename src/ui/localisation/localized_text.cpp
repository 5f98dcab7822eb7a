/*
 * Registers each bound text with the localisation manager for its lifetime and writes the
 * looked-up or plain text into the widget or mesh beside it. An update that comes while the object
 * is inactive or no table is loaded leaves `set` false, and OnEnable makes up for it later. The
 * key field does double duty: with `normalSet` on it holds the text itself, not a key.
 */
#include "ui/localisation/localized_text.h"

#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"

#include <type_traits>

template <class Target>
Target* LocalizedBinding<Target>::ContentText() {
  // Only a found component is remembered; while there is none, each call searches again.
  if (!text_) text_ = GetObject().template Get<Target>();
  return text_;
}

template <class Target>
void LocalizedBinding<Target>::OnCreate() {
  if constexpr (std::is_same_v<Target, engine::Text>) {
    // The downcast holds only if the object really is a LocalizedText, so the binding template
    // must not be used as a component by itself.
    LocalizationManager::RegisterText(static_cast<LocalizedText*>(this));
  } else {
    LocalizationManager::RegisterTextMesh(static_cast<LocalizedTextMesh*>(this));
  }
}

template <class Target>
void LocalizedBinding<Target>::OnDestroy() {
  if constexpr (std::is_same_v<Target, engine::Text>) {
    LocalizationManager::UnregisterText(static_cast<LocalizedText*>(this));
  } else {
    LocalizationManager::UnregisterTextMesh(static_cast<LocalizedTextMesh*>(this));
  }
}

template <class Target>
void LocalizedBinding<Target>::OnEnable() {
  auto* manager = LocalizationManager::Instance();
  // A binding already brought up to date is not looked up again each time its object is shown.
  if (!set && manager && manager->languageLoaded) UpdateText();
}

template <class Target>
void LocalizedBinding<Target>::Show(const std::string& shown) {
  if (auto* target = ContentText()) {
    target->text =
        LocalizationManager::CurrentLanguage() == "AR" ? LocalizationManager::ShapeForDisplay(shown) : shown;
  }
}

template <class Target>
void LocalizedBinding<Target>::SetKey(const std::string& newKey) {
  // The string may have been a plain text from SetText; from here on it is a key again.
  normalSet = false;
  key = newKey;
  UpdateText();
}

template <class Target>
void LocalizedBinding<Target>::SetText(const std::string& shown) {
  if (GetObject().ActiveInHierarchy()) {
    // With the key empty, later table loads still adjust the font but leave this text alone.
    key.clear();
    Show(shown);
    return;
  }
  // An inactive object stores the text instead, and clearing `set` makes the next OnEnable show
  // it.
  set = false;
  normalSet = true;
  key = shown;
}

template <class Target>
void LocalizedBinding<Target>::UpdateText() {
  auto* manager = LocalizationManager::Instance();
  // The font comes before the early return, so an inactive text already has the right one when it
  // appears.
  if (manager) manager->ChangeFontAndLineSpacing(ContentText());
  set = false;
  if (!GetObject().ActiveInHierarchy() || !manager || !manager->languageLoaded) return;
  // Set before the blank check: a binding without a key counts as done and keeps its present text.
  set = true;
  bool blank = key.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank) return;
  if (normalSet) {
    Show(key);
    return;
  }
  std::string value;
  LocalizationManager::TryGetValue(key, value);
  Show(value);
}

// The member definitions live in this source file, so each target type used elsewhere needs its
// instantiation here.
template class LocalizedBinding<engine::Text>;
template class LocalizedBinding<engine::TextMesh>;

void SetLocalizedLabel(engine::Text* label, const std::string& text) {
  if (!label) return;
  if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(label);
  label->text = text;
}
