// The achievements window: one block per achievement of the table, in table order, refilled on
// every opening and after every claim, scrolled so that the first claimable stage is in view.
// It also keeps the dot on the HUD's achievement button, lit while some stage can be claimed,
// and stands for the home screen towards the achievement notices: their medal flies into the
// button, and the dot is asked again when it lands.
#pragma once

#include "app/notices/achievement_button_host.h"
#include "engine/core/weak.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class Object;
class ScrollView;
}  // namespace engine

namespace Aerivale {
class AchievementBlock;
}

class AchievementPage : public UIWindow, public Aerivale::AchievementButtonHost {
 public:
  // How many blocks the list shows at once; the scroll that brings a block into view counts on it.
  static constexpr float kBlocksInView = 4.5f;

  // ---- set in the scene ----
  engine::Weak<engine::ScrollView> scrollRect;
  engine::Weak<engine::Object> blocksParent;
  engine::Weak<engine::Image> notifyDot;
  // Makes one block under the parent.
  std::function<Aerivale::AchievementBlock&(engine::Object& parent)> blockTemplate;

  // ---- state ----
  std::vector<engine::Weak<Aerivale::AchievementBlock>> allBlocks;

  void InitializedAllBlocks();
  void UpdateAchievementViews();
  void ShowDot();
  void HideDot();

  // ---- AchievementButtonHost ----
  // Where the HUD's achievement button stands (MainUI.achievementIconGo).
  glm::vec3 AchievementButtonPosition() const override;
  void ShowDotIfYes() override;

  // The list's vertical position (1 the top, 0 the bottom) that brings block `index` of `count`
  // to the top of the view, as far as the list can scroll.
  static float ScrollPositionFor(int index, int count);

 protected:
  engine::Routine OnStart() override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnClaimed(size_t index);
};
