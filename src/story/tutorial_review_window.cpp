/*
 * Shows the tutorial review entries as pages of buttons and replays the one the player picks.
 * OnStart waits for the game's data, builds the page dots and installs the opening handler;
 * ShowPage then redraws the whole window for a page and rebinds its buttons. A click on an entry
 * runs ReplayRoutine, which starts the dialogue, hides the controls while it plays and brings them
 * back afterwards. The dialogue player's `playing` flag ties these together: it ends the routine's
 * wait and blocks Back in the meantime.
 */
#include "story/tutorial_review_window.h"

#include "app/shell/global_manager.h"
#include "data/records/review_tutorial_data.h"
#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

using Aerivale::ReviewTutorialData;

namespace {

constexpr float kHideSeconds = 0.5f, kShowSeconds = 1;
constexpr float kBackFadeSeconds = 1;

// Finds an entry by its position in the list's own order, which is also the order on the pages.
// Gives null past the end; the pointer is borrowed from the list.
const ReviewTutorialData* Entry(size_t index) {
  const auto& list = ReviewTutorialData::reviewTutorialList;
  if (index >= list.size()) return nullptr;
  return std::next(list.begin(), static_cast<std::ptrdiff_t>(index))->second.get();
}

void SetShown(const engine::Weak<engine::Button>& button, bool shown) {
  if (button) button->GetObject().SetActive(shown);
}

// A missing player counts as not playing, so neither Back nor a replay's wait hangs on it.
bool DialoguePlaying() {
  auto* player = DialogControl::Instance();
  return player && player->playing;
}

}  // namespace

int TutorialReviewWindow::Pages() const {
  const auto entries = static_cast<int>(ReviewTutorialData::reviewTutorialList.size());
  // Rounds up, so a partly filled page counts: kPerPage + 1 entries make 2 pages, and an empty
  // list makes 0.
  return (entries + kPerPage - 1) / kPerPage;
}

engine::Routine TutorialReviewWindow::OnStart() {
  // The number of dots comes from the entry list, so they are built only once loading is complete.
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  currentPageIndex = 0;
  if (auto* root = pageButtonRoot.Get(); root && pageButtonTemplate) {
    for (int page = 0; page < Pages(); ++page) pageButtons.emplace_back(&pageButtonTemplate(*root));
  }
  if (lastPageButton) lastPageButton->onClick.Add(*this, [this] { LastPage(); });
  if (nextPageButton) nextPageButton->onClick.Add(*this, [this] { NextPage(); });
  // Each opening starts at the first page with the controls visible and usable, even if an earlier
  // replay was cut off while they were hidden.
  onWindowOpenAlways = [this] {
    ShowPage(0);
    if (auto* group = hideGroup.Get()) {
      group->interactable = group->blocksRaycasts = true;
      group->alpha = 1;
    }
    SetBackPress([this] { Back(); });
  };
}

void TutorialReviewWindow::Back() {
  // Closing is refused during a replay, so the window stays until the dialogue is over.
  if (DialoguePlaying()) return;
  auto* manager = GlobalManager::Instance();
  if (!manager) {
    CloseWindow();
    return;
  }
  const engine::Color colour = manager->colorToFade;
  engine::Weak<TutorialReviewWindow> self(this);
  // The window closes behind the full colour, so its disappearance is not seen. It may already be
  // gone when the fade ends, hence the weak reference. The fade out runs either way, or the screen
  // would stay covered.
  manager->ScreenFadeInColor(
      colour, kBackFadeSeconds,
      [self, colour] {
        if (self) self->CloseWindow();
        if (auto* again = GlobalManager::Instance())
          again->ScreenFadeOutColor(colour, kBackFadeSeconds, nullptr, false);
      },
      false);
}

void TutorialReviewWindow::ShowPage(int page) {
  currentPageIndex = page;
  const int pages = Pages();
  const size_t entries = ReviewTutorialData::reviewTutorialList.size();
  // An empty list is handled apart because std::clamp needs its upper bound not to be below the
  // lower one, and with 0 pages the upper bound would be -1.
  const size_t first = pages == 0 ? 0 : static_cast<size_t>(std::clamp(page, 0, pages - 1)) * kPerPage;
  auto* localisation = LocalizationManager::Instance();
  auto* manager = GlobalManager::Instance();
  for (size_t i = 0; i < kPerPage; ++i) {
    const size_t k = first + i;
    auto* button = reviewButtons[i].Get();
    if (!button) continue;
    const auto* entry = k < entries ? Entry(k) : nullptr;
    // On a partly filled last page the buttons without an entry are hidden.
    button->GetObject().SetActive(entry != nullptr);
    if (!entry) continue;
    const bool unlocked = entry->Unlocked();
    auto* picture = button->GetObject().Get<engine::Image>();
    if (picture) {
      if (manager) {
        auto found = manager->preloadedReviewTutorial.find(entry->ID);
        // An entry without its picture keeps the button's plain face.
        if (found != manager->preloadedReviewTutorial.end()) picture->sprite = found->second;
      }
      picture->material = unlocked ? normalMat : grayMat;
    }
    button->interactable = unlocked;
    // The same buttons serve every page, so the old handler has to go first; otherwise a click
    // would also replay the entry shown here before. The new handler keeps the index, and Replay
    // looks the entry up again.
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [this, k] { Replay(k); });
    if (auto* text = reviewIDs[i].Get()) {
      if (localisation) localisation->ChangeFontAndLineSpacing(text);
      // Numbers run through the whole list and not per page: index 0 shows "01" and index 11 shows
      // "12". A locked entry shows a localised text instead.
      text->text = unlocked ? fmt::format("{:02}", k + 1) : LocalizationManager::GetValue("LockedDandelion");
    }
  }
  for (size_t d = 0; d < pageButtons.size(); ++d) {
    auto* dot = pageButtons[d].Get();
    if (!dot) continue;
    // Dots are made once in OnStart, so those beyond the current page count are hidden here.
    const bool shown = static_cast<int>(d) < pages;
    dot->GetObject().SetActive(shown);
    if (!shown) continue;
    dot->onClick.RemoveAllListeners();
    dot->onClick.Add(*this, [this, d] { ShowPage(static_cast<int>(d)); });
    // The picture to switch sits on the child "Look" if the dot has one, otherwise on the dot
    // itself.
    auto* look = dot->GetObject().Find("Look");
    if (auto* image = (look ? *look : dot->GetObject()).Get<engine::Image>())
      image->sprite = static_cast<int>(d) == page ? puzzlePageActive : puzzlePageInactive;
  }
  // Hiding the arrows at both ends is what keeps LastPage and NextPage in range, as neither checks
  // the index itself.
  SetShown(lastPageButton, currentPageIndex > 0 && pages > 1);
  SetShown(nextPageButton, pages > 1 && currentPageIndex < pages - 1);
}

// Goes to the previous page, not to the final one.
void TutorialReviewWindow::LastPage() {
  ShowPage(currentPageIndex - 1);
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickMemoryLeftRightButton");
}

void TutorialReviewWindow::NextPage() {
  ShowPage(currentPageIndex + 1);
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickMemoryLeftRightButton");
}

void TutorialReviewWindow::Replay(size_t entry) {
  if (Entry(entry)) replay_ = StartRoutine(ReplayRoutine(entry));
}

engine::Routine TutorialReviewWindow::ReplayRoutine(size_t index) {
  const auto* entry = Entry(index);
  if (!entry) co_return;
  // The dialogue starts before the wait below; in the other order the wait would find nothing
  // playing and end at once.
  if (auto* player = DialogControl::Instance()) player->SayReviewDialog(*entry);
  engine::Weak<engine::CanvasGroup> group(hideGroup.Get());
  if (group) {
    // Input is cut at once, not after the fade, so a second entry cannot be clicked while the
    // buttons are still fading.
    group->interactable = group->blocksRaycasts = false;
    engine::Tweens::Value(*this, group->alpha, 0, kHideSeconds, [group](float a) {
      if (group) group->alpha = a;
    });
  }
  co_await engine::Until([] { return !DialoguePlaying(); });
  // The group may have been destroyed during the dialogue, so it is checked again after the wait.
  if (!group) co_return;
  // The flag is shared with the tween's callback, which may still run after this routine has been
  // dropped.
  auto shown = std::make_shared<bool>(false);
  engine::Tweens::Value(*this, group->alpha, 1, kShowSeconds, [group](float a) {
    if (group) group->alpha = a;
  })->OnComplete([shown] { *shown = true; });
  co_await engine::Until([shown] { return *shown; });
  // Input returns only when the controls are fully visible again.
  if (group) group->interactable = group->blocksRaycasts = true;
}
