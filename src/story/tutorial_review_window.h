// The tutorial review, opened from the settings: the lessons' dialogues as numbered picture
// buttons, six to a page. An entry stays locked (greyed, marked as locked) until the checkpoint
// that unlocks it is done; a tap on an open one replays its lines through the dialogue player,
// with the window's content faded away meanwhile.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Object;
class Text;
}  // namespace engine

class TutorialReviewWindow : public UIWindow {
 public:
  static constexpr int kPerPage = 6;

  // ---- set in the scene ----
  std::array<engine::Weak<engine::Button>, kPerPage> reviewButtons;
  std::array<engine::Weak<engine::Text>, kPerPage> reviewIDs;
  engine::Weak<engine::Object> pageButtonRoot;
  engine::Weak<engine::CanvasGroup> hideGroup;
  engine::Weak<engine::Button> lastPageButton, nextPageButton;
  engine::MaterialRef normalMat, grayMat;
  // Makes one page dot under the root.
  std::function<engine::Button&(engine::Object& parent)> pageButtonTemplate;
  engine::SpriteRef puzzlePageActive, puzzlePageInactive;

  // ---- state ----
  std::vector<engine::Weak<engine::Button>> pageButtons;
  int currentPageIndex = 0;

  int Pages() const;
  void ShowPage(int page);
  void LastPage();
  void NextPage();
  // Replays the entry at that index of the review table.
  void Replay(size_t entry);

 protected:
  engine::Routine OnStart() override;

 private:
  engine::Routine ReplayRoutine(size_t entry);
  void Back();
  engine::RoutineRef replay_;
};
