/*
 * Builds the settings window and the smaller windows it leads to, and puts the gear that opens it
 * on the hud. Small helpers make rows, switches, choices and pills. Each fills a Weak field of
 * SettingsWindow with the control it made and passes clicks or state changes on to the window's
 * methods, so the settings logic stays in that class. Control starts in BuildSettingsWindow, whose
 * callback first creates the secondary windows and then the two columns that refer to them. The
 * gear and the hub's pointer come last, once the window exists.
 */
#include "scenes/home/settings_window_view.h"

#include "app/cloud/cloud_save_manager.h"
#include "app/shell/global_manager.h"
#include "engine/graphics/renderable.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "home/settings_window.h"
#include "scenes/kit/theme.h"
#include "scenes/shell/shell_view.h"
#include "scenes/story/tutorial_review_window_view.h"
#include "story/tutorial_review_window.h"
#include "ui/controls/edition_switches.h"
#include "ui/controls/ui_state_button.h"
#include "ui/localisation/localization_manager.h"

#include <functional>
#include <string>
#include <utility>

namespace scenes {
namespace {

using M = SettingsMetrics;

using Bound = std::function<void(SettingsWindow&, const std::string&)>;

// Shared by the choices, the pills and the button captions of the voice and language windows, so a
// change here restyles them together.
TextLook ChoiceLook() {
  return {Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Centre, false};
}

// The width and height are preferences for the column's layout, which places the row; callers pin
// their controls inside it. The general column passes its own width, because right-hand controls
// are measured from the row's right edge.
Node Row(const Node& column, const char* name, const char* labelKey, float width = M::columnWidth) {
  Node row = column.Child(name);
  row.Prefer(width, M::rowHeight);
  row.Child("Label", [&](Node n) {
    n.Pin({0, 0.5f}, M::labelWidth, M::rowHeight).Label(Looks::Label()).Key(labelKey).Fit(Type::note);
  });
  return row;
}

// A state button of named states, one picture each, that presses like every house button.
UIStateButton& StateButton(const Node& node, std::vector<std::string> states,
                           std::vector<const char*> pictures) {
  // The first picture shows until a state is set, so the list must not be empty and its first
  // entry should belong to the starting state.
  node.Picture(pictures.front());
  auto& button = node.Add<UIStateButton>();
  button.pressScale = engine::Selectable::kHousePressScale;
  // States and pictures are matched by index: with {"OFF", "ON"} and {"toggle-off", "toggle-on"},
  // "ON" at index 1 gets "toggle-on". Both lists need the same length and order.
  button.stateName = std::move(states);
  for (const char* picture : pictures) button.stateSprites.push_back(Kit::Picture(picture));
  return button;
}

// An on/off switch at a row's right end: its state-change event carries "ON" or "OFF".
void Switch(const Node& row, engine::Weak<UIStateButton>* out, SettingsWindow& window, Bound bound) {
  row.Child("Switch", [&](Node n) {
    n.Pin({1, 0.5f}, M::switchWidth, M::switchHeight);
    auto& button = StateButton(n, {"OFF", "ON"}, {"toggle-off", "toggle-on"});
    // The handler keeps its own copy of bound, since the parameter is gone when Switch returns. It
    // holds the window by reference, so the window has to live as long as the handler can run.
    button.onStateChanged.AddInScene(window,
                                     [&window, bound](const std::string& state) { bound(window, state); });
    *out = &button;
  });
}

// One of a row's choices, from the right: a click passes its code; the window lights the chosen.
void Choice(const Node& row, int fromRight, const char* captionKey, const char* caption,
            engine::Weak<UIStateButton>* out, std::vector<std::string> states, SettingsWindow& window,
            std::function<void(SettingsWindow&)> clicked) {
  // At least one of captionKey and caption must be non-null, because the object's name is built
  // from it. The key wins when both are given.
  row.Child(std::string("Choice ") + (captionKey ? captionKey : caption), [&](Node n) {
    // fromRight counts places from the right edge: 0 sits flush with it, and 2 sits two choice
    // widths and two gaps of 12 to the left, which leaves room for places 1 and 0.
    n.Pin({1, 0.5f}, M::choiceWidth, M::choiceHeight, {-fromRight * (M::choiceWidth + 12), 0});
    // The states differ between callers, "OFF"/"ON" for pairs and "inactive"/"active" for
    // languages, but the unlit state must come first to match the unlit picture.
    auto& button = StateButton(n, std::move(states), {"settings-choice-off", "settings-choice-on"});
    button.controlThroughScript = true;
    button.onClick.AddInScene(window, [&window, clicked] { clicked(window); });
    n.Child("Caption", [&](Node c) {
      // The label starts with the literal caption or an empty text; when there is a key, the next
      // line binds it to the localised one. Language names such as "English" have no key and so
      // read the same in whichever language is in force.
      c.Fill({8, 0, 8, 0}).Label(ChoiceLook(), nullptr, caption ? caption : "").Fit(Type::note);
      if (captionKey) c.Key(captionKey);
    });
    *out = &button;
  });
}

// An on/off pair: the "on" choice and the "off" choice.
void Pair(const Node& row, const char* onKey, const char* offKey, engine::Weak<UIStateButton>* on,
          engine::Weak<UIStateButton>* off, SettingsWindow& window, Bound bound, const char* onCode,
          const char* offCode) {
  // The "on" choice takes place 1 and so stands to the left of the "off" choice at place 0. The
  // codes are captured as bare pointers, so callers must pass text that outlives the window, as
  // the string literals below do.
  Choice(row, 1, onKey, nullptr, on, {"OFF", "ON"}, window,
         [bound, onCode](SettingsWindow& w) { bound(w, onCode); });
  Choice(row, 0, offKey, nullptr, off, {"OFF", "ON"}, window,
         [bound, offCode](SettingsWindow& w) { bound(w, offCode); });
}

// A quiet pill with a caption bound to a key.
Node Pill(const Node& parent, const char* name, glm::vec2 point, float width, glm::vec2 offset,
          const char* key, engine::Weak<engine::Button>* out) {
  // The pill is returned so that a caller can hang more on it, as the voice packs' badge does. The
  // button goes out through the Weak pointer, which must be filled by this call before a caller
  // attaches a click to it.
  Node pill = parent.Child(name);
  pill.Pin(point, width, M::choiceHeight, offset).Picture("button-secondary").Button(out);
  pill.Child("Caption", [&](Node n) { n.Fill({16, 0, 16, 0}).Label(ChoiceLook()).Key(key).Fit(Type::note); });
  return pill;
}

// A window of the settings: dimmer, panel with its stitch, title and close button; `build`
// fills the frame.
template <class Window, class Build>
Window& PanelWindow(const Node& canvas, const char* name, glm::vec2 size, const char* titleKey,
                    Build&& build) {
  // The root joins the canvas before build runs. Windows that build creates on the same canvas
  // therefore become later siblings of this one.
  Node root = canvas.Child(name).Fill();
  auto& window = root.Add<Window>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  window.clickOutsideTheWindowToClose = true;
  root.Group(&window.windowCanvasGroup);
  // The dimmer is added before the frame so that it lies behind the panel. Its button covers the
  // whole canvas and is handed to the window as the one for clicks outside the panel.
  root.Child("Dimmer", [&](Node dimmer) {
    dimmer.Fill().Flat(Palette::dimmer).Button(&window.windowCanvasGroupButton);
  });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(size.x, size.y).Picture("panel").Rect();
    PanelStitch(frame);
    frame.Child("Title", [&](Node n) {
      // The title is 240 narrower than the panel and centred, which keeps 120 free at each side,
      // clear of the close button. A panel 880 wide leaves the title 640, and a longer text
      // shrinks to fit.
      n.Pin({0.5f, 1}, size.x - 240, 72, {0, -M::titleTop}).Label(Looks::Title()).Key(titleKey).Fit(36);
    });
    frame.Child("Underline", [&](Node n) {
      n.Pin({0.5f, 1}, JourneyMetrics::underlineWidth, JourneyMetrics::underlineHeight, {0, -M::underlineTop})
          .Picture("title-underline");
    });
    // build gets the window while PanelWindow is still running, so it can fill the window's fields
    // but can't use the caller's result variable yet. The close button follows it and so stays
    // above whatever build puts in the frame.
    build(frame, window);
    CloseButton(frame, window);
  });
  return window;
}

// ---- the settings window's two columns -----------------------------------------------------------

void BuildPreferences(const Node& frame, SettingsWindow& window) {
  Node column = frame.Child("Preferences");
  // The height is what remains of the panel below columnTop and above columnFoot, so the column's
  // lower edge lies columnFoot above the panel's. The version text and the account line rely on
  // that.
  column.Pin({0, 1}, M::columnWidth, M::panelHeight - M::columnTop - M::columnFoot, {M::side, -M::columnTop})
      .Column(M::rowGap);
  // This must follow Column, which supplies the VerticalLayout: the result of Get is used without
  // a null check.
  column.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperLeft;

  Switch(Row(column, "Music", "Settings_Music"), &window.bgmButton, window,
         [](SettingsWindow& w, const std::string& s) { w.ChangeBGMState(s); });
  // Despite the method's name, what it receives is the switch's state, "ON" or "OFF", and not a
  // volume level.
  Switch(Row(column, "Sound Effects", "Settings_Effects"), &window.seButton, window,
         [](SettingsWindow& w, const std::string& s) { w.ChangeSFXVolume(s); });
  // ChangePushNotification is static, so the window argument goes unused here; it is present
  // because Bound has one signature for all the rows.
  Pair(
      Row(column, "Notifications", "Settings_Notifications"), "Settings_On", "Settings_Off",
      &window.notificationONButton, &window.notificationOFFButton, window,
      [](SettingsWindow&, const std::string& s) { SettingsWindow::ChangePushNotification(s); }, "ON", "OFF");
  Pair(
      Row(column, "Tilt", "Settings_Tilt"), "Settings_On", "Settings_Off", &window.accelorometerOn,
      &window.accelorometerOff, window,
      [](SettingsWindow& w, const std::string& s) { w.ChangeAccelorometerState(s); }, "ON", "OFF");
  // The codes needn't be "ON" and "OFF": Pair passes on whatever it is given, here "White" or
  // "Black". These strings are arguments to the window's method, not captions, so they must not be
  // translated.
  Pair(
      Row(column, "Loading Theme", "Settings_LoadingTheme"), "Settings_ThemeWhite", "Settings_ThemeBlack",
      &window.loadingThemeWhiteButton, &window.loadingThemeBlackButton, window,
      [](SettingsWindow& w, const std::string& s) { w.ChangeAndSetLoadingTheme(s); }, "White", "Black");
  Pair(
      Row(column, "Teleport Effect", "Settings_Teleport"), "Settings_EffectFlashing",
      "Settings_EffectDarkening", &window.teleportEffectFlashingButton, &window.teleportEffectDarkeningButton,
      window, [](SettingsWindow& w, const std::string& s) { w.ChangeAndSetTeleportEffect(s); }, "Flashing",
      "Darkening");
}

// The maker's pages, each with its own icon; a page whose address is not configured is left out.
void BuildPages(const Node& column, SettingsWindow& window) {
  const auto& config = GlobalManager::Configuration();
  using Go = void (SettingsWindow::*)() const;
  // Each entry ties an address to its icon and to the method that opens the page. The address
  // serves here as a test for whether to show the icon; the click calls the method without passing
  // it.
  const std::tuple<const std::string*, const char*, Go> pages[] = {
      {&config.linkVideo, "settings-video", &SettingsWindow::GoBilibili},
      {&config.linkLifestyle, "settings-lifestyle", &SettingsWindow::GoRedBook},
      {&config.linkBlog, "settings-blog", &SettingsWindow::GoLofter},
      {&config.linkGameStore, "settings-store", &SettingsWindow::GoTapTap},
      {&config.linkChatGroup, "settings-chat", &SettingsWindow::GoQQ},
      {&config.linkMicroblog, "settings-microblog", &SettingsWindow::GoWeiBo},
  };
  // The pages are counted before any is placed, because each offset depends on the total. With
  // none configured the function leaves early, so no empty row with a lone label appears.
  int shown = 0;
  for (const auto& [address, icon, go] : pages) shown += address->empty() ? 0 : 1;
  if (shown == 0) return;
  Node row = Row(column, "Pages", "Settings_Pages", M::generalWidth);
  int index = 0;
  for (const auto& [address, icon, go] : pages) {
    if (address->empty()) continue;
    row.Child(icon, [&](Node n) {
      // With three pages shown, indices 0, 1 and 2 lie 2, 1 and 0 steps from the right edge, which
      // keeps the table's order from left to right.
      const float step = Metrics::iconButton + 8;
      // From the right, so that the row ends where the other rows end.
      n.Pin({1, 0.5f}, Metrics::iconButton, Metrics::iconButton, {-(shown - 1 - index) * step, 0})
          .Picture("button-icon");
      engine::Weak<engine::Button> button;
      n.Button(&button);
      button->onClick.AddInScene(window, [&window, go] { (window.*go)(); });
      n.Child("Icon", [&](Node i) { i.Centre(52, 52).Picture(icon); });
    });
    // Skipped pages never reach this line, so index counts shown icons and a missing page leaves
    // no gap.
    ++index;
  }
}

void BuildGeneral(const Node& frame, SettingsWindow& window, UIWindow& privacy, UIWindow& agreement) {
  Node column = frame.Child("General");
  column
      .Pin({1, 1}, M::generalWidth, M::panelHeight - M::columnTop - M::columnFoot, {-M::side, -M::columnTop})
      .Column(M::rowGap);
  column.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperLeft;

  Node language = Row(column, "Language", "Settings_Language", M::generalWidth);
  // Makes a click handler for one language code. It stores the pointer and not a copy of the text,
  // so it should be given string literals.
  auto change = [](const char* code) { return [code](SettingsWindow& w) { w.ChangeAndSetLanguage(code); }; };
  Choice(language, 2, nullptr, "繁體中文", &window.tcButton, {"inactive", "active"}, window, change("TC"));
  Choice(language, 1, nullptr, "English", &window.engButton, {"inactive", "active"}, window, change("ENG"));
  // This choice changes no language itself but opens the list of languages. The pointer is read at
  // the click, and a null one makes the click do nothing.
  Choice(language, 0, "Settings_MoreLanguages", nullptr, &window.etcButton, {"inactive", "active"}, window,
         [](SettingsWindow& w) {
           if (w.moreLanguageWindow) w.moreLanguageWindow->OpenWindow();
         });

  Node voice = Row(column, "Voice", "Settings_Voice", M::generalWidth);
  // The switch while a pack is on the device, else the line that says none is.
  voice.Child("Switch", [&](Node n) {
    // Built by hand because Switch pins to the row's right end, where the voice packs' pill
    // stands. It shares its left edge with the "not downloaded" line, so the two must not be
    // visible together.
    n.Pin({0, 0.5f}, M::switchWidth, M::switchHeight, {M::controlLeft, 0});
    auto& button = StateButton(n, {"OFF", "ON"}, {"toggle-off", "toggle-on"});
    button.onStateChanged.AddInScene(window, [&window](const std::string& s) { window.ChangeCV(s); });
    window.cvButton = &button;
  });
  voice.Child("Not Downloaded", [&](Node n) {
    n.Pin({0, 0.5f}, 250, M::rowHeight, {M::controlLeft, 0})
        .Label(Looks::Note(), &window.cvUndownloadedState)
        .Key("Settings_VoiceNotDownloaded")
        .Fit(18);
  });
  Node packs = Pill(voice, "Voice Packs", {1, 0.5f}, M::voicePacksWidth, {0, 0}, "Settings_VoicePacks",
                    &window.cvDownloadButton);
  // Pill has just filled cvDownloadButton; attaching the click any earlier would go through an
  // empty pointer.
  window.cvDownloadButton->onClick.AddInScene(window, [&window] { window.OpenCVWindow(); });
  packs.Child("New", [&](Node n) {
    n.Pin({1, 1}, 32, 32, {4, 4}).Picture("badge-new");
    window.cvDownloadNewDot = &n.Object();
  });

  // The signed-in account, at the column's foot: the whole line goes with the name while nobody
  // is signed in. The name's own rectangle ends before the button, so a long name shrinks rather
  // than running under it; its label stands before it and its button after it.
  const float signOut = 2 * M::choiceWidth + 12;
  column.Child("Account", [&](Node row) {
    row.Add<DisableOnChina>();
    // The line is a child of the column but is pinned to its foot, so the layout must skip it;
    // otherwise it would be stacked among the rows and its own position lost.
    row.Add<engine::LayoutElement>().ignoreLayout = true;
    // The name starts at controlLeft and stops signOut + 12 short of the column's right edge. The
    // label is then shifted back by controlLeft to the column's left edge, and the button forward
    // by signOut + 12, so that it ends flush with the right edge.
    row.Pin({0, 0}, M::generalWidth - M::controlLeft - signOut - 12, M::rowHeight,
            {M::controlLeft, M::footRise})
        .Label({Kit::Medium(), Type::label, Palette::quietInk, engine::HorizontalAlign::Left, false},
               &window.userName)
        .Fit(Type::note);
    // A name from the platform is shown as it is written, never read as markup.
    window.userName->richText = false;
    row.Child("Label", [](Node n) {
      n.Pin({0, 0.5f}, M::labelWidth, M::rowHeight, {-M::controlLeft, 0})
          .Label(Looks::Label())
          .Key("Settings_Account");
    });
    Pill(row, "Sign Out", {1, 0.5f}, signOut, {signOut + 12, 0}, "Settings_SignOut", &window.logOutButton);
    window.logOutButton->onClick.AddInScene(window, [&window] { window.TryLogOut(); });
  });

  // The China edition's account is the publisher's: its real-name status, its user centre and
  // its logout. The name, the id and the play time left are kept hidden.
  Node publisher = Row(column, "Publisher Account", "Settings_Account", M::generalWidth);
  // Unlike the account line above, this is an ordinary row that takes a place in the column's
  // layout.
  publisher.Add<DisableOtherThanChina>();
  publisher.Child("Status", [&](Node n) {
    n.Pin({0, 0.5f}, 250, M::rowHeight, {M::controlLeft, 0})
        .Label(Looks::Note(), &window.zendoUserRealNameStatus)
        .Fit(18);
  });
  for (auto [name, text] : {std::pair{"Name", &window.zendoUserName}, std::pair{"Id", &window.zendoUserID},
                            std::pair{"Time Left", &window.zendoUserGameTimeLeft}}) {
    // The texts are hidden yet still created, so that the window's three fields point at real
    // objects when it writes to them.
    publisher.Child(name, [&](Node n) { n.Pin({0, 0}, 250, 1).Label(Looks::Note(), text).Hidden(); });
  }
  engine::Weak<engine::Button> centre;
  Pill(publisher, "User Centre", {1, 0.5f}, M::choiceWidth, {-(M::choiceWidth + 12), 0},
       "Settings_UserCentre", &centre);
  centre->onClick.AddInScene(window, [&window] { window.ZendoCenter(); });
  Pill(publisher, "Log Out", {1, 0.5f}, M::choiceWidth, {0, 0}, "Settings_SignOut", &window.zendoLgOutButton);
  window.zendoLgOutButton->onClick.AddInScene(window, [&window] { window.TryLogoutZendo(); });

  // The cloud copy of the island: back it up, or restore it.
  Node cloud = Row(column, "Cloud Save", "Settings_CloudSave", M::generalWidth);
  // Back Up has fromRight 1 and stands one pill and a gap of 12 to the left of Restore at 0. The
  // upload flag is copied into each handler, so the two buttons share one body.
  for (auto [name, key, fromRight, upload] : {std::tuple{"Back Up", "Settings_BackUp", 1, true},
                                              std::tuple{"Restore", "Settings_Restore", 0, false}}) {
    engine::Weak<engine::Button> button;
    Pill(cloud, name, {1, 0.5f}, M::widePill, {-fromRight * (M::widePill + 12), 0}, key, &button);
    button->onClick.AddInScene(window, [upload] {
      // The manager is looked up at each click and not kept, so it may appear after this window is
      // built. While there is none, the click does nothing.
      auto* manager = Aerivale::CloudSaveManager::Instance();
      if (!manager) return;
      if (upload)
        manager->UploadSave();
      else
        manager->DownloadSave();
    });
  }

  Node texts = Row(column, "Texts", "Settings_Texts", M::generalWidth);
  engine::Weak<engine::Button> privacyButton, agreementButton;
  Pill(texts, "Privacy Policy", {1, 0.5f}, M::widePill, {-(M::widePill + 12), 0}, "Settings_Privacy",
       &privacyButton);
  Pill(texts, "User Agreement", {1, 0.5f}, M::widePill, {0, 0}, "Settings_Agreement", &agreementButton);
  // The handlers refer to the reading windows themselves, which is why those must be built before
  // this function is called.
  privacyButton->onClick.AddInScene(window, [&privacy] { privacy.OpenWindow(); });
  agreementButton->onClick.AddInScene(window, [&agreement] { agreement.OpenWindow(); });

  // The lessons' dialogues, to read again.
  Node lessons = Row(column, "Lessons", "Settings_Lessons", M::generalWidth);
  engine::Weak<engine::Button> reviewButton;
  Pill(lessons, "Review", {1, 0.5f}, M::widePill, {0, 0}, "Settings_Review", &reviewButton);
  reviewButton->onClick.AddInScene(window, [&window] { window.ReviewTutorial(); });

  BuildPages(column, window);

  // Under the preferences, clear of the account line at the other column's foot.
  frame.Child("Version", [&](Node n) {
    // The column's foot is columnFoot above the panel's, and the account line rises footRise from
    // there. Adding half of rowHeight - 40 centres this text, 40 high, on that line across the
    // panel.
    n.Pin({0, 0}, 400, 40, {M::side, M::columnFoot + M::footRise + (M::rowHeight - 40) / 2})
        .Label({Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Left, false},
               &window.versionText);
  });
}

// ---- the windows it opens -----------------------------------------------------------------------

UIWindow& BuildVoiceWindow(const Node& canvas, SettingsWindow& settings) {
  return PanelWindow<UIWindow>(
      canvas, "Voice Window", {880, 520}, "Settings_VoicePacks", [&](const Node& frame, UIWindow&) {
        Node rows = frame.Child("Packs");
        // The height holds two rows and the gap of 24 between them; a third pack would need it
        // raised along with the table below.
        rows.Pin({0.5f, 1}, 680, 2 * M::rowHeight + 24, {0, -190}).Column(24);
        // The table holds the addresses of the settings window's own fields, so the loop fills
        // those fields directly. The button captions start without text, and the window reaches
        // them through these pointers.
        const std::tuple<const char*, const char*, engine::Weak<engine::Text>*, engine::Weak<engine::Button>*>
            packs[] = {
                {"Chinese", "中文", &settings.cvDownloadSCText, &settings.cvDownloadSCButton},
                {"Japanese", "日本語", &settings.cvDownloadJPText, &settings.cvDownloadJPButton},
            };
        for (const auto& [name, caption, text, button] : packs) {
          Node row = rows.Child(name);
          row.Prefer(680, M::rowHeight);
          row.Child("Label", [&](Node n) {
            n.Pin({0, 0.5f}, 360, M::rowHeight).Label(Looks::Label(), nullptr, caption);
          });
          row.Child("Button", [&](Node n) {
            n.Pin({1, 0.5f}, 240, Metrics::buttonHeight).Picture("button-secondary").Button(button);
            n.Child("Caption", [&](Node c) { c.Fill({8, 0, 8, 0}).Label(ChoiceLook(), text); });
          });
        }
        // As on the new player's voice offer.
        settings.settingOn = Kit::Picture("button-chosen");
        settings.settingOff = Kit::Picture("button-secondary");
      });
}

UIWindow& BuildMoreLanguageWindow(const Node& canvas, SettingsWindow& settings) {
  // Filled while PanelWindow runs its callback, so the list is complete by the time the opening
  // handler below copies it.
  std::vector<std::pair<engine::Weak<engine::Image>, std::string>> choices;
  auto& window = PanelWindow<UIWindow>(
      canvas, "More Language Window", {760, 640}, "Settings_Language",
      [&](const Node& frame, UIWindow& more) {
        Node list = frame.Child("Languages");
        // Room for three languages: three button heights and the two gaps between them. A longer
        // list of shipped languages would run past this height.
        list.Pin({0.5f, 1}, 520, 3 * Metrics::buttonHeight + 2 * Metrics::gap, {0, -180})
            .Column(Metrics::gap);
        for (const auto& language : kShippedLanguages) {
          list.Child(language.code, [&](Node n) {
            engine::Weak<engine::Button> button;
            engine::Weak<engine::Image> picture;
            n.Prefer(520, Metrics::buttonHeight).Picture("settings-choice-off", &picture).Button(&button);
            n.Child("Caption", [&](Node c) { c.Fill().Label(ChoiceLook(), nullptr, language.name); });
            const std::string code = language.code;
            // The handler owns its copy of the code. The language changes first and then the list
            // closes, so the lit entry needn't be updated while the list is open.
            button->onClick.AddInScene(more, [&settings, &more, code] {
              settings.ChangeAndSetLanguage(code);
              more.CloseWindow();
            });
            choices.emplace_back(picture, code);
          });
        }
      });
  // The language in force is lit.
  window.onWindowOpenAlways = [choices] {
    const std::string current = LocalizationManager::CurrentLanguage();
    // Each picture is set, lit or unlit, which also clears the previous choice. If no code matches
    // the current language, none is lit.
    for (const auto& [picture, code] : choices)
      if (picture)
        picture->sprite = Kit::Picture(code == current ? "settings-choice-on" : "settings-choice-off");
  };
  return window;
}

// A long text to read: its paragraphs in a column that scrolls.
UIWindow& BuildReadingWindow(const Node& canvas, const char* name, const char* titleKey,
                             engine::Weak<engine::Object>* parent) {
  return PanelWindow<UIWindow>(
      canvas, name, {M::readingWidth, M::readingHeight}, titleKey, [&](const Node& frame, UIWindow&) {
        frame.Child("Text", [&](Node view) {
          // The view's foot is 60 above the panel's, and its height is 244 less than the panel's,
          // so its top lies 184 below the panel's top, under the title.
          view.Pin({0.5f, 0}, M::readingWidth - 2 * M::side, M::readingHeight - 244, {0, 60})
              .Flat({1, 1, 1, 0});
          auto& scroll = view.Add<engine::ScrollView>();
          scroll.horizontal = false;
          view.Add<engine::RectMask>();
          view.Child("Paragraphs", [&](Node paragraphs) {
            // The height of 10 is a mere start: the fitter below sets it from the paragraphs.
            // Pinned at the top, the column grows downwards, and a text taller than the view can
            // be scrolled.
            paragraphs.Pin({0.5f, 1}, M::readingWidth - 2 * M::side, 10).Column(8);
            paragraphs.Object().Get<engine::VerticalLayout>()->childAlignment = engine::Alignment::UpperLeft;
            paragraphs.Add<engine::ContentSizeFitter>().verticalFit =
                engine::ContentSizeFitter::Fit::PreferredSize;
            // The same object is the scroll content and the parent handed back to the settings
            // window; paragraphs added to it later are laid out, measured and scrolled together.
            scroll.content = &paragraphs.Object();
            *parent = &paragraphs.Object();
          });
        });
      });
}

// The gear at the top right of the hud, rightmost of the corner's round buttons, with its mark.
void BuildSettingsButton(const Node& canvas, SettingsWindow& window) {
  // The corner group has to be on the canvas before this runs for the gear to join it. If it isn't
  // found, the gear is pinned to the canvas itself and still works.
  engine::Object* corner = canvas.Object().Find("Corner Group");
  Node parent(corner ? *corner : canvas.Object());
  parent.Child("Settings Button", [&](Node n) {
    n.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {-Metrics::margin, -Metrics::margin})
        .Picture("button-icon");
    engine::Weak<engine::Button> button;
    n.Button(&button);
    button->onClick.AddInScene(window, [&window] { window.OpenWindow(); });
    n.Child("Icon", [](Node i) { i.Centre(60, 60).Picture("settings-gear"); });
    n.Child("New", [&](Node dot) {
      dot.Pin({1, 1}, 32, 32, {2, 2}).Picture("badge-new");
      window.settingButtonNewDot = &dot.Object();
    });
  });
}

}  // namespace

SettingsWindow& BuildSettingsWindow(const Node& canvas, MainUI& hub) {
  // The callback runs inside this call, before the reference is bound, so it uses its own settings
  // parameter. The order in it matters: BuildGeneral takes the two reading windows as arguments.
  auto& window = PanelWindow<SettingsWindow>(
      canvas, "Settings Window", {M::panelWidth, M::panelHeight}, "Settings_Title",
      [&canvas](const Node& frame, SettingsWindow& settings) {
        // The windows it opens lie over it.
        auto& privacy = BuildReadingWindow(canvas, "Privacy Policy Window", "Settings_PrivacyTitle",
                                           &settings.privacyPolicyParent);
        auto& agreement = BuildReadingWindow(canvas, "User Agreement Window", "Settings_AgreementTitle",
                                             &settings.userAgreementParent);
        settings.cvDownloadWindow = &BuildVoiceWindow(canvas, settings);
        settings.moreLanguageWindow = &BuildMoreLanguageWindow(canvas, settings);
        settings.tutorialReviewWindow = &BuildTutorialReviewWindow(canvas);
        BuildPreferences(frame, settings);
        BuildGeneral(frame, settings, privacy, agreement);
      });
  window.privacyPolicy = "PrivacyPolicy_ENG";
  window.userAgreement = "UserAgreement_ENG";
  window.privacyPolicySC = "PrivacyPolicy_SC";
  window.userAgreementSC = "UserAgreement_SC";
  // Each call adds one paragraph under the given parent and returns its text for the caller to
  // fill. It captures nothing, so it can run long after this function has returned.
  window.paragraphTemplate = [](engine::Object& parent) -> engine::Text& {
    Node paragraph(parent.AddChild("Paragraph"));
    paragraph.Prefer(M::readingWidth - 2 * M::side, -1);
    engine::Weak<engine::Text> text;
    paragraph.Label({Kit::Medium(), Type::tip, Palette::ink, engine::HorizontalAlign::Left, true}, &text);
    // The font and line spacing follow the language when a localisation manager exists; without
    // one the paragraph keeps the look given above.
    if (auto* localization = LocalizationManager::Instance())
      localization->ChangeFontAndLineSpacing(text.Get());
    return *text;
  };
  BuildSettingsButton(canvas, window);
  hub.settingsWindow = &window;
  return window;
}

}  // namespace scenes
