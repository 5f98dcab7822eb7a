/*
 * Turns taps on the settings toggles into stored preferences and live changes, and redraws the
 * toggles from the store. The tilt, theme, teleport and language handlers write their key and pass
 * the change on to the running game. Music and effect volumes go to GlobalManager alone, whose
 * ApplySettings runs when the window closes, and the chosen voice pack goes into the current save.
 * OnStart ties OpenRefresh to openings and subscribes to voice-pack and sign-in events. The static
 * notification handler reaches the buttons through instance_, which holds the current window.
 */
#include "home/settings_window.h"

#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/csv/csv_factory.h"
#include "data/records/achievement_data.h"
#include "engine/assets/asset_package.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/accelerometer_control.h"
#include "home/main_ui.h"
#include "platform/device/game_services.h"
#include "platform/device/permissions.h"
#include "platform/net/open_address.h"
#include "platform/settings/settings_store.h"
#include "ui/controls/ui_state_button.h"
#include "ui/localisation/language_loader.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

namespace {

// The volume that "ON" stands for in both sound handlers; any other argument gives 0.
constexpr float kOnVolume = 0.5f;
constexpr const char* kOn = "ON";
constexpr const char* kOff = "OFF";

platform::SettingsStore& Store() { return platform::SettingsStore::Instance(); }

// The fallback is what an absent key means, so a key needs the same fallback wherever it is read.
// Otherwise a fresh install would show one setting and apply another.
std::string Read(const char* key, const char* fallback) { return Store().GetString(key, fallback); }

void Show(UIStateButton* button, bool on) {
  if (button) button->SetCurrentState(on ? kOn : kOff);
}

void SetActive(engine::Object* object, bool active) {
  if (object) object->SetActive(active);
}

// Takes a component's weak reference and switches the whole object that carries it. Plain objects
// go through the pointer overload above, which is why some calls pass Get() and others the
// reference itself.
template <class T>
void SetActive(const engine::Weak<T>& component, bool active) {
  if (component) component->GetObject().SetActive(active);
}

}  // namespace

void SettingsWindow::OnCreate() {
  // A newer window replaces an older one: a reloaded home scene brings its own.
  if (auto* older = instance_.Get(); older && older != this) engine::DestroyNow(&older->GetObject());
  instance_ = this;
}

void SettingsWindow::OnDestroy() {
  // Cleared only by the window it points to, so destroying a replaced window cannot wipe its
  // successor's entry.
  if (instance_.Get() == this) instance_ = nullptr;
  UIWindow::OnDestroy();
}

engine::Routine SettingsWindow::OnStart() {
  SetActive(settingButtonNewDot.Get(), Read(Keys::newVoice, "1") == "1");
  onWindowOpenAlways = [this] { OpenRefresh(); };
  onWindowClosedAlways = [] {
    if (auto* manager = GlobalManager::Instance()) manager->ApplySettings();
  };
  // A pack downloaded (or chosen on the new player's panel) shows at once.
  if (auto* manager = GlobalManager::Instance())
    manager->cvStateChanged.Add(*this, [this] {
      // The switch in this window is updated even while the pack window is closed. The pack window
      // can wait, because OpenCVWindow refreshes it after opening it.
      UpdateCVState();
      if (cvDownloadWindow && cvDownloadWindow->open) RefreshCVWindow();
    });
  // A sign-in shows at once, also while the window is open; each opening reads the state anyway.
  // The China edition's account is the publisher's, which the opening shows.
  platform::GameServices::Instance().signInSucceeded.Add(*this, [this] {
    if (auto* manager = GlobalManager::Instance(); manager && manager->forChina) return;
    auto& services = platform::GameServices::Instance();
    UpdateAccountInfo(services.LocalPlayerName(), services.SignedIn());
  });
  // The hooks and listeners are set before the base class's start routine, so an opening during
  // that routine already finds them.
  co_await UIWindow::OnStart();
}

// ---- the open refresh ----------------------------------------------------------------------------

void SettingsWindow::OpenRefresh() {
  // The two sound flags are stored as "y" rather than "ON". An absent key counts as on, and any
  // value other than "y" shows as off.
  Show(bgmButton.Get(), Read("BGM_ON", "y") == "y");
  Show(seButton.Get(), Read("SFX_ON", "y") == "y");
  // Each button of a pair lights only for its own value, so an unknown value lights neither.
  Show(notificationONButton.Get(), Read(Keys::notification, kOff) == kOn);
  Show(notificationOFFButton.Get(), Read(Keys::notification, kOff) == kOff);
  Show(accelorometerOn.Get(), Read(Keys::tilt, kOn) == kOn);
  Show(accelorometerOff.Get(), Read(Keys::tilt, kOn) == kOff);
  ShowLoadingThemeButtons();
  ShowTeleportEffectButtons();
  UpdateLanguageButtons();
  UpdateCVState();
  ShowAccount();
  if (auto* manager = GlobalManager::Instance(); manager && versionText)
    versionText->text = manager->forChina ? manager->zendoVersionCode : manager->versionCode;
  // Both "new" marks go with the first opening.
  SetActive(cvDownloadNewDot.Get(), Read(Keys::newVoice, "1") == "1");
  // The pack's mark was read before this write, so it stays visible during the first opening and
  // is gone at the second. The mark on the settings button is read again after the write and
  // therefore disappears at once.
  Store().SetString(Keys::newVoice, "0");
  Store().Save();
  SetActive(settingButtonNewDot.Get(), Read(Keys::newVoice, "1") == "1");
}

// The third button stands for whatever is neither "TC" nor "ENG": with "SC" as the current
// language, etcButton is the active one. These buttons use the states "active" and "inactive", not
// "ON" and "OFF".
void SettingsWindow::UpdateLanguageButtons() {
  const std::string language = LocalizationManager::CurrentLanguage();
  auto show = [](UIStateButton* button, bool active) {
    if (button) button->SetCurrentState(active ? "active" : "inactive");
  };
  show(tcButton.Get(), language == "TC");
  show(engButton.Get(), language == "ENG");
  show(etcButton.Get(), language != "TC" && language != "ENG");
}

void SettingsWindow::ShowAccount() {
  if (auto* manager = GlobalManager::Instance(); manager && manager->forChina) {
    ShowPublisherAccount();
    return;
  }
  auto& services = platform::GameServices::Instance();
  const bool signedIn = services.SignedIn();
  // A signed-out player gets an empty name because UpdateAccountInfo writes the label even when it
  // hides it.
  UpdateAccountInfo(signedIn ? services.LocalPlayerName() : std::string(), signedIn);
}

// The China edition shows the real-name status alone; the name, the id and the play time left stay
// hidden.
void SettingsWindow::ShowPublisherAccount() {
  auto* publisher = ZendoSDKInterface::Instance();
  // Unverified is the starting assumption, and isAdult is consulted only after realNameVerified. A
  // missing publisher object therefore shows the same status as an unverified player.
  std::string status = "ZENDO_NotRealName";
  if (publisher && publisher->realNameVerified)
    status = publisher->isAdult ? "ZENDO_RealNameAdult" : "ZENDO_RealNameNotAdult";
  SetActive(zendoUserName, false);
  SetActive(zendoUserID, false);
  SetActive(zendoUserRealNameStatus, true);
  if (zendoUserRealNameStatus) zendoUserRealNameStatus->text = LocalizationManager::GetValue(status);
  SetActive(zendoUserGameTimeLeft, false);
  if (zendoUserGameTimeLeft)
    zendoUserGameTimeLeft->text = LocalizationManager::FormatValues(
        "ZENDO_NotAdultOrRealNameGameTimeLeft", publisher ? publisher->GetMinsCanStillPlay() : 0);
}

void SettingsWindow::ZendoCenter() {
  if (auto* publisher = ZendoSDKInterface::Instance(); publisher && publisher->IsUserLoggedIn())
    publisher->OpenUserCenter();
}

void SettingsWindow::TryLogoutZendo() {
  auto* manager = GlobalManager::Instance();
  auto* hub = MainUI::Instance();
  // The logout is reached only through the confirmation, so without the hub's dialog nothing
  // happens.
  if (!manager || !manager->forChina || !hub || !hub->confirmation) return;
  ConfirmationWindow& dialog = *hub->confirmation;
  // The dialog belongs to the hub, not to this window, so its text, actions, button names and
  // close button are all set before it opens.
  dialog.SetConfirmation(
      "", nullptr, LocalizationManager::GetValue("ZENDO_Logout"),
      [&dialog] {
        dialog.CloseWindow();
        // The logout is issued before the quit is requested, while the game is still running.
        if (auto* publisher = ZendoSDKInterface::Instance()) publisher->Logout();
        engine::World::Instance().RequestQuit();
      },
      [&dialog] { dialog.CloseWindow(); });
  dialog.SetButtonName(LocalizationManager::GetValue("OK"), LocalizationManager::GetValue("Cancel"));
  dialog.SetCloseButton(false);
  dialog.OpenWindow();
}

void SettingsWindow::UpdateAccountInfo(const std::string& name, bool authenticated) {
  SetActive(userName, authenticated);
  if (userName) userName->text = name;
  // The button needs both a signed-in player and Android. On another platform it stays hidden even
  // while the name is shown.
  SetActive(logOutButton, authenticated && GlobalManager::GetPlatformName() == "Android");
}

void SettingsWindow::TryLogOut() {
  platform::GameServices::Instance().SignOut();
  // The view is cleared here directly, because the listener set in OnStart reacts to successful
  // sign-ins and not to sign-outs.
  UpdateAccountInfo("", false);
}

// ---- sound -----------------------------------------------------------------------------------

void SettingsWindow::ChangeBGMState(const std::string& onOffState) {
  // Changes the volume without writing the store; what closing the window does through
  // ApplySettings comes later.
  if (auto* manager = GlobalManager::Instance()) manager->ChangeBGMVolume(onOffState == kOn ? kOnVolume : 0);
}

void SettingsWindow::ChangeSFXVolume(const std::string& onOffState) {
  if (auto* manager = GlobalManager::Instance()) manager->ChangeSEVolume(onOffState == kOn ? kOnVolume : 0);
}

// ---- notifications ---------------------------------------------------------------------------

void SettingsWindow::ShowNotificationButtons(bool on) {
  if (auto* window = Instance()) {
    Show(window->notificationONButton.Get(), on);
    Show(window->notificationOFFButton.Get(), !on);
  }
}

// Works without a settings window: the store is written first, and the buttons follow only if an
// instance exists.
void SettingsWindow::ChangePushNotification(const std::string& onOff) {
  if (onOff != kOn) {
    Store().SetString(Keys::notification, kOff);
    Store().Save();
    if (auto* manager = GlobalManager::Instance()) manager->TryCancelTravelNotification();
    if (auto* window = Instance()) window->ShowNotificationButtons(false);
    return;
  }
  // The preference is stored and shown before the system is asked for the permission. A denial is
  // only logged and leaves the preference at "ON", since it records the player's wish and not the
  // system's answer.
  Store().SetString(Keys::notification, kOn);
  Store().Save();
  if (auto* window = Instance()) window->ShowNotificationButtons(true);
  auto& permissions = platform::Permissions::Instance();
  if (!permissions.Granted(platform::Permission::PostNotifications))
    permissions.Request(platform::Permission::PostNotifications, [](platform::PermissionAnswer answer) {
      if (answer == platform::PermissionAnswer::Denied)
        engine::Log::Info("Journey notifications are on, but the system may not show them.");
    });
}

// ---- tilt ------------------------------------------------------------------------------------

void SettingsWindow::ShowTiltButtons(bool on) {
  Show(accelorometerOn.Get(), on);
  Show(accelorometerOff.Get(), !on);
}

void SettingsWindow::ChangeAccelorometerState(const std::string& onOffState) {
  const bool on = onOffState == kOn;
  // Either control may be missing from a scene; each present one follows the switch.
  auto apply = [on](AccelerometerBase* control) {
    if (!control) return;
    if (on)
      control->ResumeControl();
    else
      control->PauseControl();
    control->disabled = !on;
  };
  apply(AccelerometerControl::Instance());
  apply(AccelerometerUIControl::Instance());
  ShowTiltButtons(on);
  // The argument is stored as given, so callers should pass exactly "ON" or "OFF": OpenRefresh
  // lights a tilt button for those two values alone.
  Store().SetString(Keys::tilt, onOffState);
  Store().Save();
}

// ---- loading theme and teleport effect ----------------------------------------------------------

void SettingsWindow::ShowLoadingThemeButtons() {
  // "White" applies when nothing is stored. ChangeAndSetLoadingTheme reads with the same fallback,
  // and the two have to stay equal.
  const std::string theme = Read(Keys::loadingTheme, "White");
  Show(loadingThemeWhiteButton.Get(), theme == "White");
  Show(loadingThemeBlackButton.Get(), theme == "Black");
}

void SettingsWindow::ChangeAndSetLoadingTheme(const std::string& themeName) {
  Store().SetString(Keys::loadingTheme, themeName);
  Store().Save();
  // The manager and the buttons both take the theme from the store after the write, so neither can
  // differ from what was kept.
  if (auto* manager = GlobalManager::Instance()) manager->SetLoadingTheme(Read(Keys::loadingTheme, "White"));
  ShowLoadingThemeButtons();
}

void SettingsWindow::ShowTeleportEffectButtons() {
  const std::string effect = Read(Keys::teleportEffect, "Flashing");
  Show(teleportEffectFlashingButton.Get(), effect == "Flashing");
  Show(teleportEffectDarkeningButton.Get(), effect == "Darkening");
}

// Follows the same order as the loading theme: store, then manager, then buttons. "Flashing" is
// the fallback both here and in ShowTeleportEffectButtons.
void SettingsWindow::ChangeAndSetTeleportEffect(const std::string& effectName) {
  Store().SetString(Keys::teleportEffect, effectName);
  Store().Save();
  if (auto* manager = GlobalManager::Instance())
    manager->SetTeleportEffect(Read(Keys::teleportEffect, "Flashing"));
  ShowTeleportEffectButtons();
}

// ---- language --------------------------------------------------------------------------------

void SettingsWindow::ChangeAndSetLanguage(const std::string& languageCode) {
  auto* manager = GlobalManager::Instance();
  if (manager) manager->currentLanguage = languageCode;
  // The buttons light from LocalizationManager::CurrentLanguage(), not from the argument.
  UpdateLanguageButtons();
  Store().SetString(Keys::language, languageCode);
  Store().Save();
  auto* localization = LocalizationManager::Instance();
  // The code is part of the table's name: "ENG" loads "TEXT_ENG".
  if (localization) localization->LoadLanguages("TEXT_" + languageCode);
  if (manager) {
    Tabra::CSVFactory factory;
    if (auto* loader = manager->languageLoader.Get()) {
      loader->LoadLanguage(languageCode, factory);
      loader->LoadTutorial(languageCode, factory);
    }
    // The achievements' stage texts are localised as the table is read.
    if (auto table = manager->tables.find("achievements"); table != manager->tables.end()) {
      Tabra::CSVFactory achievements;
      Aerivale::AchievementData::LoadAchievementCSV(table->second, achievements);
    }
  }
  // Has to follow LoadLanguage above, because FillParagraphs takes both texts from the same
  // language loader. Run earlier, it would look them up before the new language is loaded.
  InitializePrivacyPolicyAndUserAgreement();
  if (manager && localization) localization->ChangeFontAndLineSpacing(manager->loadText.Get());
}

// ---- privacy policy and user agreement --------------------------------------------------------

void SettingsWindow::InitializePrivacyPolicyAndUserAgreement() {
  auto* manager = GlobalManager::Instance();
  // The China edition gets the simplified texts whatever language is chosen; elsewhere "SC"
  // selects them. With "ENG", for example, the China edition still shows privacyPolicySC.
  const bool simplified = LocalizationManager::CurrentLanguage() == "SC" || (manager && manager->forChina);
  FillParagraphs(privacyPolicyParent.Get(), simplified ? privacyPolicySC : privacyPolicy);
  FillParagraphs(userAgreementParent.Get(), simplified ? userAgreementSC : userAgreement);
}

void SettingsWindow::FillParagraphs(engine::Object* parent, const std::string& textName) {
  // Checked before anything is destroyed, so without a template the paragraphs already there
  // remain.
  if (!parent || !paragraphTemplate) return;
  // At once, so that the new paragraphs are the parent's only children in this frame's layout.
  std::vector<engine::Object*> old;
  // The children are collected first because destroying one changes the list being walked.
  for (const auto& child : parent->Children()) old.push_back(child.get());
  for (auto* child : old) engine::DestroyNow(child);
  auto* manager = GlobalManager::Instance();
  LanguageLoader* loader = manager ? manager->languageLoader.Get() : nullptr;
  auto asset = loader ? loader->Table(textName) : nullptr;
  // The old paragraphs are gone by now, so a missing text leaves the parent empty and does not
  // keep the previous language on show.
  if (!asset) {
    engine::Log::Warningf("The text {} is missing from the language package.", textName);
    return;
  }
  // One paragraph per line, blank lines included: they keep the gaps between sections.
  const std::string text(asset->Text());
  // Cuts the text at each '\n'. "A\r\n\r\nB" gives "A", "" and "B": the first cut is at 2, the
  // second at 4, and the search from 5 finds no more. A text ending in a newline yields one last
  // blank paragraph, and an empty text yields a single blank one.
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Files with Windows line ends leave a '\r' before each cut; dropping it also makes their
    // blank lines truly empty.
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    paragraphTemplate(*parent).text = std::move(piece);
    // Tested after the paragraph is made, so that the last line, which has no newline behind it,
    // is not lost.
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// ---- voices ----------------------------------------------------------------------------------

void SettingsWindow::ChangeCV(const std::string& onOffState) {
  // This switch says whether voices are on. Which pack is used is a separate choice, kept as
  // cvLang in the save.
  Store().SetString(Keys::voice, onOffState);
  Store().Save();
}

void SettingsWindow::UpdateCVState() {
  // One pack of either language is enough to show the switch. The switch and the "not downloaded"
  // line are set from opposite values, so they never show together.
  const bool present = GlobalManager::HasCV("sc") || GlobalManager::HasCV("jp");
  if (present && cvButton) cvButton->SetCurrentState(Read(Keys::voice, kOn) == kOn ? kOn : kOff);
  SetActive(cvButton, present);
  SetActive(cvUndownloadedState, !present);
}

void SettingsWindow::OpenCVWindow() {
  if (!cvDownloadWindow) return;
  cvDownloadWindow->OpenWindow();
  RefreshCVWindow();
}

void SettingsWindow::ReviewTutorial() {
  auto* manager = GlobalManager::Instance();
  // The fade's callback runs later, so it captures this weak reference and not the settings
  // window, which may be gone by then.
  engine::Weak<UIWindow> review = tutorialReviewWindow;
  if (!review) return;
  // Without a manager there is no fade, and the review window opens directly.
  if (!manager) {
    review->OpenWindow();
    return;
  }
  const engine::Color colour = manager->colorToFade;
  manager->ScreenFadeInColor(
      colour, 1,
      [review, colour] {
        // The fade-out is started even when the review window has gone, or the screen would stay
        // covered. It uses the colour captured at the start, so a later change of colorToFade
        // cannot make the two halves differ.
        if (review) review->OpenWindow();
        if (auto* again = GlobalManager::Instance()) again->ScreenFadeOutColor(colour, 1, nullptr, false);
      },
      false);
}

void SettingsWindow::RefreshCVWindow() {
  // The picture to swap is the Image on the button's own object; a missing button or image gives
  // null, which RefreshCVButton accepts.
  auto picture = [](const engine::Weak<engine::Button>& button) {
    return button ? button->GetObject().Get<engine::Image>() : nullptr;
  };
  RefreshCVButton("jp", cvDownloadJPText.Get(), cvDownloadJPButton.Get(), picture(cvDownloadJPButton));
  RefreshCVButton("sc", cvDownloadSCText.Get(), cvDownloadSCButton.Get(), picture(cvDownloadSCButton));
}

void SettingsWindow::RefreshCVButton(const std::string& locale, engine::Text* caption, engine::Button* button,
                                     engine::Image* image) {
  UpdateCVState();
  if (!button) return;
  // Every refresh adds a listener, so the former ones go first. Without this, a button refreshed
  // three times would act three times per tap, and one whose pack has just arrived would still
  // start a download.
  button->onClick.RemoveAllListeners();
  if (GlobalManager::HasCV(locale)) {
    // With no save loaded, no pack counts as chosen, and an installed one shows the "设定" caption.
    auto save = Aerivale::GameSave::currentSave;
    const bool chosen = save && save->cvLang() == locale;
    if (caption) caption->text = chosen ? "已设定" : "设定";
    if (image) image->sprite = chosen ? settingOn : settingOff;
    // The save keeps the choice at its next write.
    button->onClick.Add(*this, [this, locale] {
      // The save is fetched again at the tap, since it may have been replaced after the button was
      // set up. Refreshing both buttons then moves the mark away from the pack chosen before.
      if (auto current = Aerivale::GameSave::currentSave) current->cvLang(locale);
      RefreshCVWindow();
    });
  } else {
    if (caption) caption->text = "下载";
    if (image) image->sprite = settingOff;
    // The one download flow of the voice packs; its success chooses the pack and tells us.
    button->onClick.Add(*this, [locale] {
      if (auto* manager = GlobalManager::Instance()) manager->DownloadCV(locale);
    });
  }
}

// ---- the maker's pages -------------------------------------------------------------------------

void SettingsWindow::OpenPage(const std::string& address) {
  // The window hides a link whose address is not configured; this guards a late change.
  if (!address.empty()) platform::OpenAddress(address);
}

// The address is read from the configuration at the tap, and an empty one makes the tap do
// nothing.
void SettingsWindow::GoBilibili() const { OpenPage(GlobalManager::Configuration().linkVideo); }
void SettingsWindow::GoRedBook() const { OpenPage(GlobalManager::Configuration().linkLifestyle); }
void SettingsWindow::GoLofter() const { OpenPage(GlobalManager::Configuration().linkBlog); }
void SettingsWindow::GoTapTap() const { OpenPage(GlobalManager::Configuration().linkGameStore); }
void SettingsWindow::GoQQ() const { OpenPage(GlobalManager::Configuration().linkChatGroup); }
void SettingsWindow::GoWeiBo() const { OpenPage(GlobalManager::Configuration().linkMicroblog); }
