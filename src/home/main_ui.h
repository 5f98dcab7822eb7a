// The home scene's hub. It runs the scene's start-up (waits for the shell's loading, builds the
// heads-up display, places the companion and the visitors, then tells the shell the scene is
// ready), holds the references through which every other part of the home scene reaches its
// windows, controllers, anchors and effects, keeps the HUD (dandelion counter, memory bar,
// planet view, captions, the idle hiding of two groups), and runs the once-a-second checks: a
// finished journey with the new-day rollover and the hourly home memory, and visitors whose stay
// is over.
//
// One header, spread over files by concern: main_ui.cpp (start-up, references, the per-frame
// input rule), main_ui_hud.cpp (counter, memory bar, captions, planet view) and
// main_ui_checks.cpp (the per-second checks, the journey return and the home memory).
#pragma once

#include "app/save/home_screen_link.h"
#include "app/shell/scene_links.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Object;
class ParticleSystem;
class SkeletonRenderer;
class SpriteRenderer;
class Text;
class TextMesh;
class Transform;
class Canvas;
class Image;
class Button;
}  // namespace engine
class ConfirmationWindow;
class DownloadWindow;
class GainItemWindow;
class PreparationWindow;
class LightSpeedWindow;
class PortalController;
class DandelionController;
class HintEffectPlayer;
class LoginBonusWindow;
class SettingsWindow;
class FriendWindow;
class AchievementPage;
class CreditWindow;
class TradeSquare;
class RockStorage;
class ArtAlbumWindow;
class Bonsai;
class MemoryTree;
class UIWindow;

class MainUI final : public engine::Component, public HomeLink, public Aerivale::HomeScreenLink {
 public:
  static constexpr float HideUIThreshold = 30;  // seconds without a touch before groups 0 and 1 hide

  static MainUI* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<engine::Canvas> uiCanvas;
  engine::Weak<PreparationWindow> preparationWindow;
  // Shown while Veyla travels; its `confirmation` is the scene's one shared yes/no dialog.
  engine::Weak<LightSpeedWindow> lightSpeedWindow;
  engine::Weak<GainItemWindow> gainItemWindow;
  engine::Weak<FriendWindow> friendWindow;
  engine::Weak<PortalController> portalController;
  engine::Weak<DandelionController> dandelionController;
  engine::Weak<TradeSquare> tradeSquare;
  // The scene's one shared yes/no dialog (the light-speed window holds the same one).
  engine::Weak<ConfirmationWindow> confirmation;
  // The China edition's weekly login bonus and the dot on its button while a day can be collected.
  engine::Weak<LoginBonusWindow> loginBonusWindow;
  engine::Weak<engine::Image> loginBonusDot;
  engine::Weak<SettingsWindow> settingsWindow;
  // The scene's download window, used by the content pack and the scene's own downloads.
  engine::Weak<DownloadWindow> downloadWindow;
  // The achievements window, the HUD button that opens it and the button's icon, into which the
  // achievement notices' medal flies.
  engine::Weak<AchievementPage> achievementPage;
  engine::Weak<engine::Button> achievementButton;
  engine::Weak<engine::Object> achievementIconGo;
  engine::Weak<CreditWindow> creditWindow;
  // The storehouse, its art album, and the HUD's two guide buttons, which open its guides.
  engine::Weak<RockStorage> rockStorage;
  engine::Weak<ArtAlbumWindow> albumWindow;
  engine::Weak<MemoryTree> memoryTree;  // the tree on the island, whose look follows the dispels
  engine::Weak<engine::Button> planetHintChina, visitorHintChina;
  // The bonsai's window, the way in to the mini-games.
  engine::Weak<Bonsai> bonsai;

  engine::Weak<engine::Text> ownDandelionText;
  engine::Weak<engine::Object> dandelionCounter;  // its pill, shown once there is a count
  engine::Weak<engine::Object> memorySeedProgressUI;
  engine::Weak<engine::TextMesh> memorySeedProgressTitle, memorySeedProgressText;
  engine::Weak<engine::SpriteRenderer> memorySeedProgressFillBG, memorySeedProgressFill;
  engine::Weak<engine::TextMesh> memoryUnlockTitle, memoryUnlockContent;
  engine::Weak<HintEffectPlayer> hintEffect;
  engine::Weak<engine::TextMesh> planetText, timeText;
  engine::Weak<engine::SpriteRenderer> homePlanetRenderer;
  engine::SpriteRef homePlanetSprite;
  engine::Weak<engine::SpriteRenderer> moon;
  engine::SpriteRef normalMoon, lightMoon;
  std::vector<engine::Weak<engine::CanvasGroup>> dialogHidingGroups;
  engine::Weak<engine::Object> darkWorld;
  // The first lesson's hint, shown until Veyla has gathered her first dandelions.
  engine::Weak<engine::Object> tutoial001Group;
  engine::Weak<engine::Object> animationPoint;
  engine::Weak<engine::ParticleSystem> onStartMaskEffect, circleEffect;
  // The pictures the island shows only from the hand-over on (Veyla, the open portal, the HUD's
  // item pictures), decoded while the title waits.
  std::vector<engine::TextureRef> handOverPictures;
  // The finale's stage: the card of the days after, the spot where Veyla says her second goodbye,
  // the two people who were waiting, the full-screen picture and the pictures it shows, the
  // thanks window with its button, and the logo card (the logo under a white cover).
  engine::Weak<UIWindow> daysAfterWindow;
  engine::Weak<engine::Object> endingPos;
  engine::Weak<engine::SkeletonRenderer> yangFigure, shinFigure;
  engine::Weak<engine::Image> cgImage;
  std::string endingCG1 = "endingCG1", endingCG2 = "endingCG2";
  engine::Weak<UIWindow> thanksForPlayingWindow;
  engine::Weak<engine::Button> thanksForPlayingButton;
  engine::Weak<engine::Object> iconShow;
  engine::Weak<engine::Image> iconShowWhiteFade, iconShowWhiteFadeGame;

  // ---- state ----
  bool ready = false;
  bool backDisabled = false;
  float inputTimer = 0;
  engine::Weak<engine::SkeletonRenderer> currentAnimal;
  int lastTimeMemoryCount = 0;

  // ---- the HUD (main_ui_hud.cpp) ----
  void UpdateDandelion() override;
  void StartMemoryUnlock(int numberLeft);
  void ShowText();
  void UpdateTimeText();
  void CancelPlanetText();
  void CancelTimeText();
  void SetTravelPlanetView();
  void InstantiateAnimalIfAny();
  void ShowDialogHidingGroups(const std::vector<int>& index);
  void HideDialogHidingGroups(const std::vector<int>& index);
  void ShowUI();
  void HideUI();
  void DarkWorldToggle(bool show);
  void PlayAudio(const std::string& name);
  // The moment of a departure, for a journey and for the finale alike: Veyla turns to the portal
  // and channels, the camera closes in on her over a second, the companion leaves, the portal's
  // light circle plays and the transfer sounds.
  void ChannelAtThePortal();
  // Bound to buttons: ask the rewarded videos for the light-speed and the time-jump video.
  void ShowAvailableADLightSpeed();
  void ShowAvailableADJumpTime();
  bool CheckZendoCanStillPlay() const { return true; }
  // Opens the credits with their first group; "\n" written out in a name breaks its line.
  void ShowCreditWindow(const std::string& bigTitle, const std::string& title1, const std::string& title2,
                        const std::string& name1, const std::string& name2);
  // The full-screen picture of that name over the island; "" takes it away (main_ui_ending.cpp).
  void ShowCG(const std::string& picture);
  // The guide buttons are there for every player.
  void UpdateChinaHint();
  // Bound to the guide buttons: the storehouse's guide on the planets' or the visitors' page.
  void ShowPlanetHintChina();
  void ShowVisitorHintChina();

  // ---- the checks and the journey return (main_ui_checks.cpp) ----
  void CheckFriendEndVisiting() override;
  void CheckReturnOfTravel() override;
  void OnTravelBack();
  void AfterBackResult();
  bool CheckHomeMemoryBonus();
  // The login-bonus check of the China edition, without a window to answer.
  void CheckForLoginBonus();

  // ---- HomeLink ----
  bool TiltReady() const override;
  ConfirmationWindow& SharedDialog() override;
  // The question the back key asks on the bare island where no publisher's host asks it: leave
  // the game, or stay.
  void AskToLeave();
  DownloadWindow* SharedDownloadWindow() override;
  // The download question: "OK" runs `downloadInvoke` and closes the dialog, "Cancel" closes it.
  void DownloadDLCs(engine::Action downloadInvoke) override;
  void PlayStartEffects() override;
  void PrepareHandOver() override;

  // ---- HomeScreenLink ----
  void RefreshMemoryProgress() override;
  void CreateFriendObjectsIfNotExistYet() override;
  void SetRandomDialogs() override;
  void AddGainItemToQueue(const Aerivale::ReceiveItem& item) override;
  void StartShowingItemViews() override;
  void ShowDataError() override;

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  void CreateMemoryPiecesPool();
  // The island's figures have taken their places.
  bool CharactersReady() const;
  void CancelMemoryProgress();
  void CancelHintEffect();
  void CancelMemoryUnlock();
  // Fades a world text out over 3 s and hides it.
  void FadeOutText(engine::TextMesh* text, engine::RoutineRef& slot);
  static void StopRoutine(engine::RoutineRef& routine) { routine.Stop(); }
  void ShowMemoryHint(bool journeyRule);
  // A journey under way is due: the notice, and its return once nothing blocks it; true when
  // it returned.
  bool CheckJourneyDue();
  static inline engine::Weak<MainUI> instance_;
  engine::RoutineRef memoryBarFade_, memoryUnlockFade_, planetTextFade_, timeTextFade_;
};
