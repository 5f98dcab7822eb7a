// The registry of the kit's windows: windows register under their names and are opened and
// closed by name. One window at a time is on its way open, through an optional before-open step;
// the active window is the one opened last, and closing it hands the activity back along the
// chain of windows it was opened from. One instance is kept across scenes.
#pragma once

#include "engine/animation/ease.h"
#include "engine/animation/tween.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "framework/windows/ui_window.h"

#include <map>
#include <memory>
#include <string>

namespace Tavrin::UI {

class UIWindowManager : public engine::Component {
 public:
  static UIWindowManager* Instance() { return instance_.Get(); }

  std::map<std::string, engine::Weak<UIWindow>> allWindows;
  engine::Weak<UIWindow> activeWindow;
  bool initialized = false;
  // An open process is between its start and its show step.
  bool opening = false;
  engine::RoutineRef currentOpenProcess;

  void RegisterWindow(UIWindow& window);
  void AbandonWindow(const std::string& name);
  void OpenWindow(const std::string& pageName);
  void CloseWindow(const std::string& pageName);
  UIWindow* GetWindowByName(const std::string& pageName);
  // Stops an open process that waits for its show step, so that another window can open.
  void InterruptOpenWindow();
  bool Initialized() const { return initialized; }
  UIWindow* GetActiveWindow() const { return activeWindow.Get(); }

  // Builds one animation of the window into `animSeq`, replacing the one there: an empty paused
  // sequence for `None`, none for `Custom`.
  void InitializeAnimations(UIWindow& window, engine::TweenRef& animSeq,
                            UIWindow::InOutAnimation targetAnimation, UIWindow::EaseType easeType,
                            bool inAnim);
  std::shared_ptr<engine::Sequence> SlideRightAnimation(UIWindow& window, bool inAnim, engine::Ease ease);
  std::shared_ptr<engine::Sequence> SlideLeftAnimation(UIWindow& window, bool inAnim, engine::Ease ease);
  std::shared_ptr<engine::Sequence> SlideUpAnimation(UIWindow& window, bool inAnim, engine::Ease ease);
  std::shared_ptr<engine::Sequence> SlideDownAnimation(UIWindow& window, bool inAnim, engine::Ease ease);
  std::shared_ptr<engine::Sequence> ScaleFromCenterAnimation(UIWindow& window, bool inAnim,
                                                             engine::Ease ease);
  std::shared_ptr<engine::Sequence> ScaleFromEdgesAnimation(UIWindow& window, bool inAnim, engine::Ease ease);

 protected:
  void OnCreate() override;
  void Start() override;

 private:
  engine::Routine OpenProcess(engine::Weak<UIWindow> window);
  std::shared_ptr<engine::Sequence> Animation(UIWindow& window, UIWindow::InOutAnimation kind, bool inAnim,
                                              engine::Ease ease);

  static inline engine::Weak<UIWindowManager> instance_;
};

}  // namespace Tavrin::UI
