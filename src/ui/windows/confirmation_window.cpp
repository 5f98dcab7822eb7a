/*
 * Fills the dialog's parts and hides those given nothing to show, leaving the opening to the
 * caller. SetConfirmation handles the texts, picture and actions, while SetButtonName alone
 * decides whether the yes and no buttons are visible.
 */
#include "ui/windows/confirmation_window.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/window_controls.h"

using window_controls::Replace;
using window_controls::SetText;
using window_controls::Show;

void ConfirmationWindow::SetConfirmation(const std::string& titleText, engine::SpriteRef imageSprite,
                                         const std::string& contentText, engine::Action yesAction,
                                         engine::Action noAction) {
  SetText(title.Get(), titleText);
  Show(title.Get(), !titleText.empty());
  if (auto* picture = image.Get()) picture->sprite = imageSprite;
  // A null sprite has just been assigned too, so no picture from an earlier use of this shared
  // dialog remains behind the hidden image.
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
  // Hides nothing itself: the window closes only if the no action does so. The click is invoked
  // directly, even when an empty caption has hidden the button.
  if (auto* button = noButton.Get()) button->onClick.Invoke();
}
