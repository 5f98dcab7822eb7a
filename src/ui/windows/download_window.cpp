/*
 * Switches one window between two groups of widgets, showing one and hiding the other, then fills
 * the parts of the group shown. The helpers skip a part that is not there. A question takes two
 * calls: SetButtonName decides which buttons are visible, SetControlDisplay only what they do.
 * UpdateProgressDisplay touches neither the groups nor the font, so it follows a
 * SetProgressDisplay.
 */
#include "ui/windows/download_window.h"

#include "engine/core/format.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localisation/localization_manager.h"

#include <algorithm>

namespace {

void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

void Show(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(label);
}

// Listeners add up, so without the removal a second SetControlDisplay would leave one press
// running both the old and the new action.
void Replace(engine::Button* button, const engine::Living& owner, engine::Action action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();  // the scene's own wiring stays
  if (action) button->onClick.Add(owner, std::move(action));
}

}  // namespace

void DownloadWindow::SetButtonName(const std::string& yes, const std::string& no) {
  SetText(yesName.Get(), yes);
  SetText(noName.Get(), no);
  Show(yesButton.Get(), !yes.empty());
  Show(noButton.Get(), !no.empty());
}

void DownloadWindow::SetControlDisplay(const std::string& contentText, engine::Action yesAction,
                                       engine::Action noAction) {
  Show(progressGroup.Get(), false);
  Show(controlGroup.Get(), true);
  SetText(content.Get(), contentText);
  Show(content.Get(), !contentText.empty());
  Replace(yesButton.Get(), *this, std::move(yesAction));
  Replace(noButton.Get(), *this, std::move(noAction));
}

void DownloadWindow::SetProgressDisplay(const std::string& progressDisplay, float progressValue) {
  Show(progressGroup.Get(), true);
  Show(controlGroup.Get(), false);
  if (auto* manager = LocalizationManager::Instance()) manager->ChangeFontAndLineSpacing(progressText.Get());
  UpdateProgressDisplay(progressDisplay, progressValue);
}

void DownloadWindow::UpdateProgressDisplay(const std::string& progressDisplay, float progressValue) {
  if (auto* line = progressText.Get())
    line->text =
        engine::FormatOrPattern(LocalizationManager::GetValue("Download_InProgress"), progressDisplay);
  // A share outside the range is cut to it: 1.2 shows a full bar, -0.5 an empty one.
  if (auto* bar = progress.Get()) bar->fillAmount = std::clamp(progressValue, 0.0f, 1.0f);
}

void DownloadWindow::Close() {
  // Nothing here calls CloseWindow: the window goes only if the button's listeners close it. A
  // button hidden by an empty caption is invoked all the same.
  if (auto* button = noButton.Get()) button->onClick.Invoke();
}
