/*
 * Each OnEnable reduces the host's answers to one hide condition; nothing here reactivates an
 * object, so a hidden one stays hidden until other code activates it.
 */
#include "ui/controls/edition_switches.h"

#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "ui/controls/edition.h"

namespace {

void HideWhen(engine::Component& switcher, bool hidden) {
  if (hidden) switcher.GetObject().SetActive(false);
}

}  // namespace

void DisableOnChina::OnEnable() {
  bool china = EditionHost::IsChina();
  HideWhen(*this, china && (!disableOnlyOnTest || EditionHost::IsChinaTest()));
}

void DisableOtherThanChina::OnEnable() {
  bool china = EditionHost::IsChina();
  // With no host registered, IsChina() is false, so the first test alone hides the object,
  // whatever the flag says.
  HideWhen(*this, !china || (disableOtherThanChinaTest && !EditionHost::IsChinaTest()));
}

void DisableOnPlatform::OnEnable() {
  bool platform = EditionHost::RunningPlatform() == runtimePlatform;
  HideWhen(*this, platform || (disableIfChina && EditionHost::IsChina()));
}

void ChangeImageChina::Start() {
  if (!EditionHost::IsChina()) return;
  if (auto* image = GetObject().Get<engine::Image>()) image->sprite = change;
}
