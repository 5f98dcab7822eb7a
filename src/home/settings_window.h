// The settings window of the home hud: music and effects, journey notifications, tilt, the
// loading theme, the teleport effect, the language, the voices and their packs, the privacy
// policy and user agreement, the account, the maker's pages and the version. Every preference
// lives in the settings store under a fixed key; each opening rebuilds the toggles from the
// store, so a change made elsewhere (the preparation window switching notifications on) shows at
// the next opening, and closing the window stores the music and effect flags.
//
// The toggles are state buttons whose events and clicks the scene binds to the operations below,
// with the state's name or a code as the argument.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine
class UIStateButton;

class SettingsWindow final : public UIWindow {
 public:
  // Keys of the settings store and their values; each default is what an absent key means.
  struct Keys {
    static constexpr const char* notification = "NOTIFICATION";
    static constexpr const char* tilt = "ACCEC";
    static constexpr const char* loadingTheme = "Loading Theme";
    static constexpr const char* teleportEffect = "Teleport Effect";
    static constexpr const char* language = "Language";
    static constexpr const char* voice = "CV";
    static constexpr const char* newVoice = "NEW_CV";
  };

  static SettingsWindow* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  engine::Weak<UIStateButton> bgmButton, seButton;
  engine::Weak<UIStateButton> notificationONButton, notificationOFFButton;
  engine::Weak<UIStateButton> tcButton, engButton, etcButton;
  engine::Weak<UIStateButton> loadingThemeWhiteButton, loadingThemeBlackButton;
  engine::Weak<UIStateButton> teleportEffectFlashingButton, teleportEffectDarkeningButton;
  engine::Weak<UIStateButton> accelorometerOn, accelorometerOff;
  engine::Weak<UIStateButton> cvButton;
  engine::Weak<engine::Button> cvDownloadButton;
  engine::Weak<engine::Text> cvUndownloadedState;
  engine::Weak<UIWindow> cvDownloadWindow;
  engine::Weak<engine::Text> cvDownloadSCText, cvDownloadJPText;
  engine::Weak<engine::Button> cvDownloadSCButton, cvDownloadJPButton;
  engine::SpriteRef settingOff, settingOn;
  engine::Weak<engine::Text> userName;
  engine::Weak<engine::Text> zendoUserName, zendoUserID, zendoUserRealNameStatus, zendoUserGameTimeLeft;
  engine::Weak<engine::Text> versionText;
  engine::Weak<engine::Button> zendoLgOutButton, logOutButton;
  engine::Weak<UIWindow> moreLanguageWindow;
  // The lessons' dialogues again, opened behind a screen fade.
  engine::Weak<UIWindow> tutorialReviewWindow;
  engine::Weak<engine::Object> privacyPolicyParent, userAgreementParent;
  // The two texts by their names in the language package: the default and the simplified-Chinese
  // versions.
  std::string privacyPolicy, userAgreement, privacyPolicySC, userAgreementSC;
  // Makes one paragraph under a parent and gives its label.
  std::function<engine::Text&(engine::Object& parent)> paragraphTemplate;
  engine::Weak<engine::Object> settingButtonNewDot, cvDownloadNewDot;

  // ---- bound in the scene ----
  void ChangeBGMState(const std::string& onOffState);
  void ChangeSFXVolume(const std::string& onOffState);
  // "ON" switches journey notifications on and asks for the permission when it is missing;
  // anything else switches them off and cancels what is scheduled.
  static void ChangePushNotification(const std::string& onOff);
  void ChangeAccelorometerState(const std::string& onOffState);
  void ChangeAndSetLoadingTheme(const std::string& themeName);
  void ChangeAndSetTeleportEffect(const std::string& effectName);
  void ChangeAndSetLanguage(const std::string& languageCode);
  void ChangeCV(const std::string& onOffState);
  void OpenCVWindow();
  void ReviewTutorial();
  void TryLogOut();
  // The publisher's user centre, while logged in to it.
  void ZendoCenter();
  // China edition: asks whether to log out of the publisher's account, which closes the game.
  void TryLogoutZendo();
  void GoBilibili() const;
  void GoRedBook() const;
  void GoLofter() const;
  void GoTapTap() const;
  void GoQQ() const;
  void GoWeiBo() const;

  // ---- called by others ----
  // The game-services account as the window shows it.
  void UpdateAccountInfo(const std::string& name, bool authenticated);
  // Splits the two texts of the current language into paragraphs, one per line.
  void InitializePrivacyPolicyAndUserAgreement();

  // The voice state: the voice switch when a pack is on the device, else the "not downloaded" line.
  void UpdateCVState();
  // The voice window's two buttons for the packs on the device and the save's voice language.
  void RefreshCVWindow();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  engine::Routine OnStart() override;

 private:
  // Every opening rebuilds the window from the store.
  void OpenRefresh();
  void UpdateLanguageButtons();
  void ShowNotificationButtons(bool on);
  void ShowLoadingThemeButtons();
  void ShowTeleportEffectButtons();
  void ShowTiltButtons(bool on);
  void RefreshCVButton(const std::string& locale, engine::Text* caption, engine::Button* button,
                       engine::Image* picture);
  void ShowAccount();
  void ShowPublisherAccount();
  void FillParagraphs(engine::Object* parent, const std::string& textName);
  static void OpenPage(const std::string& address);

  static inline engine::Weak<SettingsWindow> instance_;
};
