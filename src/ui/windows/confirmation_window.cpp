#include "ui/windows/confirmation_window.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"

namespace {

void Show(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(label);
}

void Replace(engine::Button* button, const engine::Living& owner, engine::Action action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();  // the scene's own wiring stays
  if (action) button->onClick.Add(owner, std::move(action));
}

}  // namespace

void ConfirmationWindow::SetConfirmation(const std::string& titleText, engine::SpriteRef imageSprite,
                                         const std::string& contentText, engine::Action yesAction,
                                         engine::Action noAction) {
  SetText(title.Get(), titleText);
  Show(title.Get(), !titleText.empty());
  if (auto* picture = image.Get()) picture->sprite = imageSprite;
  Show(image.Get(), imageSprite != nullptr);
  SetText(content.Get(), contentText);
  Show(content.Get(), !contentText.empty());
  Replace(yesButton.Get(), *this, std::move(yesAction));
  Replace(noButton.Get(), *this, std::move(noAction));
}

void ConfirmationWindow::SetButtonName(const std::string& yes, const std::string& no) {
  SetText(yesName.Get(), yes);
  Show(yesButton.Get(), !yes.empty());
  Show(noButton.Get(), !no.empty());
  SetText(noName.Get(), no);
}

void ConfirmationWindow::SetCloseButton(bool active) { Show(closeButton.Get(), active); }

void ConfirmationWindow::Close() {
  if (auto* button = noButton.Get()) button->onClick.Invoke();
}
