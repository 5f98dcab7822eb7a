// The memory tree's own scene, "MemoryTreeScene": three tabs, one per branch of memories, each
// with its owned/total counter, over one seed grid. Changing tab cross-fades the branch's panel
// and changes the music. The scene tells once when a journey has finished meanwhile, shows the
// result of a dispel and the ending's prompt for the photo viewer, and takes the player back to
// the island.
#pragma once

#include "data/records/memory_data.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <array>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

class ConfirmationWindow;
class MemoryGridUI;
class UIWindow;

class MemoryTreeScene : public engine::Component {
 public:
  static constexpr const char* kSceneName = "MemoryTreeScene";
  static constexpr int kTabs = 3;

  static MemoryTreeScene* Instance() { return instance_.Get(); }

  // ---- set in the scene; every per-tab array is indexed by MemoryData::Type ----
  engine::Weak<engine::CanvasGroup> originalMemoryUI, darkMemoryUI, earthMemoryUI;
  engine::Weak<MemoryGridUI> originalGridUI;
  engine::Weak<UIWindow> dispelResultWindow;
  engine::Weak<engine::Text> dispelResultText;
  engine::Weak<ConfirmationWindow> confirmationWindow;
  engine::Weak<engine::Text> originalCount, darkCount, earthCount;
  engine::Weak<engine::Image> switchHighlighter;
  engine::Weak<engine::Image> switchBG;
  std::array<engine::Transform*, kTabs> positionToSwitch{};
  std::array<engine::Color, kTabs> highlighterColor{};
  std::array<engine::SpriteRef, kTabs> switchBGSprites{};
  std::array<engine::Color, kTabs> switchTextColor{};
  std::array<engine::Weak<engine::Text>, kTabs> switchTexts{};
  engine::Color disableTextColor;
  std::array<engine::Weak<engine::Button>, kTabs> switchButtons{};

  // ---- state ----
  engine::Weak<engine::CanvasGroup> currentUI;
  float lerpPosForSwitchHighlighter = 0;
  bool lerpingSwitch = false;
  Aerivale::MemoryData::Type currentType = Aerivale::MemoryData::Type::Origin;

  // The three tab buttons.
  void ToOriginalMemories();
  void ToDarkMemories();
  void ToEarthMemories();
  void SetSwitchedView(int index);
  void ChangeBackground(engine::CanvasGroup* from, engine::CanvasGroup* to);
  Aerivale::MemoryData::Type GetCurrentPageType() const { return currentType; }
  void ShowDispelResult(const std::string& content);
  void ShowEndingPrompt();
  void OnBackClicked();
  void CheckReturnOfTravel();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  void ToTab(Aerivale::MemoryData::Type type);
  engine::CanvasGroup* PanelOf(Aerivale::MemoryData::Type type) const;
  void SetCounters();
  bool leaving_ = false;

  static inline engine::Weak<MemoryTreeScene> instance_;
};
