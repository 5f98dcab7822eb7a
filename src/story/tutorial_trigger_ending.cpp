// The finale, played on the island once the player has chosen at the tree to watch it: Veyla's
// goodbye to the crystal and the island, the credits on white cross-fades, the days after, her
// return to say goodbye to Yang and to Shin, the two pictures of home, the thanks and the logo.
// Each step is a timed call by its name, or the end of a dialogue, a walk or a fade; input stays
// blocked from the first walk to the thanks button, and the last step gives the island back.
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "home/credit_window.h"
#include "home/main_ui.h"
#include "home/portal_controller.h"
#include "home/veyla_ai_controller.h"
#include "home/zoom_control.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "story/tutorial_trigger.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/ui_window.h"

#include <array>

namespace {

using Behaviour = VEYLAAIController::VEYLABehaviour;

// Seconds left for the departure effect to play before the step that takes the traveller away. It
// follows both the channelling at the portal and the circle effect in EndingInvoke8.
constexpr double kDepartureDelay = 3.6;

// One credit card: a big title and one or two groups of two titles over two names, each a text
// key ("" for an empty line).
struct CreditCard {
  const char* bigTitle;
  std::array<const char*, 4> first;  // title 1, title 2, name 1, name 2
  // A null first entry marks a card with a single group, which is different from "", an empty line
  // inside a group. ShowCreditCard looks only at second[0], so a second group must start with a
  // non-null key.
  std::array<const char*, 4> second = {nullptr, nullptr, nullptr, nullptr};
};

// Unscoped on purpose of use: the names convert straight to size_t and index kCards. The two lists
// must keep the same order and length; a card inserted in one alone would shift the cards after
// it.
enum Card : size_t {
  Staff,
  Assistant,
  Music,
  Wording,
  Publishing,
  Final1,
  Final2,
  Final3,
  Final4,
  Production,
  Thanks
};

// One row per Card value, in the same order. The four FinalTranslation rows are Final1 to Final4:
// they share a big title and differ in their groups.
constexpr std::array<CreditCard, 11> kCards{{
    {"Main_Staff", {"GameDesignArtist", "Programmer", "GameDesignArtist_Name", "Programmer_Name"}},
    {"Assistant", {"EffectArtist", "AnimationArtist", "EffectArtist_Name", "AnimationArtist_Name"}},
    {"Music", {"BGM_SF", "Dubbing", "BGM_SF_Name", "DubbingList"}},
    {"Wording",
     {"EnglishJapneseTranslating", "ChineseProofreader", "Translating", "ChineseProofreader1"},
     {"EnglishProofreader", "JapaneseProofreader", "EnglishProofreader1", "JapaneseProofreader1"}},
    {"Publishing", {"MainChina", "", "ChinaPublisher", ""}},
    {"FinalTranslation",
     {"Spanish", "Russian", "SpainishHelper", "RussianHelper"},
     {"French", "Thai", "FrenchHelper", "ThaiHelper"}},
    {"FinalTranslation",
     {"Indonesia", "Arabic", "IndonesiaHelper", "ArabicHelper"},
     {"BarzilPortuguese", "Japanese", "BarzilPortugueseHelper", "JapaneseHelper"}},
    {"FinalTranslation",
     {"Vietnamese", "Korean", "VietnameseHelper", "KoreanHelper"},
     {"Italian", "Turkish", "ItalianHelper", "TurkishHelper"}},
    {"FinalTranslation", {"German", "English", "GermanHelper", "EnglishHelper"}},
    {"MusicProduction",
     {"Compose", "Compose", "ComposersName1", "ComposersName2"},
     {"MusicGameEditor", "", "Editors", ""}},
    {"SpecialThanks", {"GameConsultant", "", "GameConsultant_Name", ""}},
}};

// Null and "" both give an empty string without a lookup, so unused lines of a card never reach
// the localisation table.
std::string Text(const char* key) { return key && *key ? LocalizationManager::GetValue(key) : std::string(); }

GlobalManager* Manager() { return GlobalManager::Instance(); }
MainUI* Hub() { return MainUI::Instance(); }
VEYLAAIController* Veyla() { return VEYLAAIController::Instance(); }

void Block() {
  if (auto* manager = Manager()) manager->BlockInput();
}
void Teleported() {
  auto* hub = Hub();
  if (hub && hub->portalController && hub->portalController->portalAnimation)
    hub->portalController->portalAnimation->ShowTeleported();
}
void VeylaAway() {
  if (auto* veyla = Veyla()) veyla->ChangeBehaviour(Behaviour::Missing);
}
// When shown, the figure is activated first and its idle loop then starts on track 0; when hidden,
// the animation is left alone. A null figure is ignored.
void ShowFigure(engine::Weak<engine::SkeletonRenderer> figure, bool shown) {
  if (!figure) return;
  figure->GetObject().SetActive(shown);
  if (auto* state = shown ? figure->State() : nullptr) state->SetAnimation(0, "idle", true);
}
// Acts only when the window is not already in the wanted state, so a step can ask for it without
// checking first.
void OpenWindow(engine::Weak<UIWindow> window, bool open) {
  if (!window) return;
  if (open && !window->open) window->OpenWindow();
  if (!open && window->open) window->CloseWindow();
}
// Sets the whole colour, not just the alpha: any tint the image had becomes white.
void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color = engine::Color{1, 1, 1, alpha};
}

}  // namespace

// ---- the pieces the steps are made of -------------------------------------------------------------

void TutorialTrigger::EndingNext(const char* step, double delay) {
  // The steps that can be scheduled by name. A name that is not in the table schedules nothing,
  // and the finale would stop there, so a new step needs its row. The array size must match the
  // number of rows: one too large leaves a null name, which string_view cannot be built from.
  static const std::array<std::pair<const char*, void (TutorialTrigger::*)()>, 22> kSteps{{
      {"EndingInvoke1", &TutorialTrigger::EndingInvoke1},
      {"EndingInvoke2", &TutorialTrigger::EndingInvoke2},
      {"EndingInvoke3", &TutorialTrigger::EndingInvoke3},
      {"EndingInvoke3B", &TutorialTrigger::EndingInvoke3B},
      {"EndingInvoke3C", &TutorialTrigger::EndingInvoke3C},
      {"EndingInvoke3D", &TutorialTrigger::EndingInvoke3D},
      {"EndingInvoke3E", &TutorialTrigger::EndingInvoke3E},
      {"EndingInvoke3F", &TutorialTrigger::EndingInvoke3F},
      {"EndingInvoke3G", &TutorialTrigger::EndingInvoke3G},
      {"EndingInvoke3H", &TutorialTrigger::EndingInvoke3H},
      {"EndingInvoke4", &TutorialTrigger::EndingInvoke4},
      {"EndingInvoke4B", &TutorialTrigger::EndingInvoke4B},
      {"EndingInvoke5", &TutorialTrigger::EndingInvoke5},
      {"EndingInvoke6", &TutorialTrigger::EndingInvoke6},
      {"EndingInvoke6B", &TutorialTrigger::EndingInvoke6B},
      {"EndingInvoke6C", &TutorialTrigger::EndingInvoke6C},
      {"EndingInvoke7", &TutorialTrigger::EndingInvoke7},
      {"EndingInvoke8", &TutorialTrigger::EndingInvoke8},
      {"EndingInvoke8B", &TutorialTrigger::EndingInvoke8B},
      {"EndingInvoke8C", &TutorialTrigger::EndingInvoke8C},
      {"EndingInvoke9", &TutorialTrigger::EndingInvoke9},
      {"EndingInvoke10", &TutorialTrigger::EndingInvoke10},
  }};
  for (const auto& [name, method] : kSteps) {
    // Going through string_view compares the characters; comparing two const char* would compare
    // addresses.
    if (std::string_view(name) != step) continue;
    engine::Log::Infof("Ending: {} in {} s", name, delay);
    // The name handed on is the table's own, which lives as long as the program, and the method is
    // copied into the callback because the loop variables are gone when it fires.
    Invoke(name, delay, [this, call = method] { (this->*call)(); });
    return;
  }
}

void TutorialTrigger::EndingSay(const char* id, engine::Action then) {
  auto* player = DialogControl::Instance();
  // A dialogue found in neither list, or no player at all, is logged and its follow-up runs at
  // once, so the finale goes on without the words instead of hanging.
  if (!player || (!DialogData::dialogList.contains(id) && !DialogData::tutorialDialogs.contains(id))) {
    engine::Log::Errorf("Ending: the dialogue {} is missing", id);
    if (then) then();
    return;
  }
  player->StartDialog(id);
  player->onAllDialogFinished = [then = std::move(then)] {
    if (then) then();
  };
}

// Fades to white in `in` seconds, runs `between` while the screen is covered, fades back in `out`
// seconds and then runs `then`. Scene changes belong in `between`, where the player cannot see
// them happen; timed follow-ups belong in `then`. Without a GlobalManager neither callback runs.
void TutorialTrigger::EndingCrossFade(float in, engine::Action between, float out, engine::Action then) {
  auto* manager = Manager();
  if (!manager) return;
  const engine::Color white = engine::Color::White();
  engine::Weak<TutorialTrigger> self(this);
  manager->ScreenFadeInColor(
      white, in,
      [self, white, out, between = std::move(between), then = std::move(then)] {
        // The steps' callbacks use the trigger through a plain `this`, so this check has to come
        // before `between` is called.
        if (!self) return;
        if (between) between();
        if (auto* again = Manager()) again->ScreenFadeOutColor(white, out, then, false);
      },
      false);
}

void TutorialTrigger::DepartureMove() {
  if (auto* hub = Hub()) hub->ChannelAtThePortal();
}

// Walks Veyla to the portal, starts the channelling and schedules the step 3.6 s after her
// arrival. Without her the channelling starts at once. `step` is kept as a bare pointer until the
// walk ends, so pass a string literal, not a temporary string.
void TutorialTrigger::EndingDeparture(const char* step) {
  Block();
  auto arrived = [this, step] {
    DepartureMove();
    EndingNext(step, kDepartureDelay);
  };
  if (auto* veyla = Veyla())
    veyla->WalkToPortal(arrived);
  else
    arrived();
}

// The index is not checked, so it must be a Card value. The first group goes in through
// ShowCreditWindow; the second follows only for cards that have one, such as Wording but not
// Music. Only its names, entries 2 and 3, are broken into lines.
void TutorialTrigger::ShowCreditCard(size_t index) {
  auto* hub = Hub();
  if (!hub) return;
  const auto& card = kCards[index];
  hub->ShowCreditWindow(Text(card.bigTitle), Text(card.first[0]), Text(card.first[1]), Text(card.first[2]),
                        Text(card.first[3]));
  if (card.second[0] && hub->creditWindow)
    hub->creditWindow->SetSecondGroup(Text(card.second[0]), Text(card.second[1]),
                                      CreditWindow::BreakLines(Text(card.second[2])),
                                      CreditWindow::BreakLines(Text(card.second[3])));
}

// The card changes under full white, and the wait counts from the end of the fade-out. With a wait
// of 3 the next step starts 1 + 1 + 3 = 5 s after this one; with 2 it starts after 4 s. `next` is
// held as a pointer across the fades, so it must be a literal.
void TutorialTrigger::EndingCard(size_t card, const char* next, double wait) {
  EndingCrossFade(
      1,
      [this, card] {
        Block();
        ShowCreditCard(card);
      },
      1,
      [this, next, wait] {
        Block();
        EndingNext(next, wait);
      });
}

// ---- the steps -----------------------------------------------------------------------------------

bool TutorialTrigger::EndingTrigger() {
  auto* manager = Manager();
  auto* hub = Hub();
  if (!manager || manager->endingFlow != GlobalManager::EndingFlow::Started || !hub) return false;
  // Still answers true, as the ending has a claim on the guidance, but starts nothing while a step
  // is running.
  if (stepRunning_) return true;
  engine::Log::Infof("Guidance: the ending");
  // The finale holds the guidance until its last step.
  stepRunning_ = true;
  // From here the finale runs on callbacks, not on StartStep, so it sets the running flag and the
  // name itself, and EndingInvoke10 has to clear both.
  stepName_ = "ending";
  if (auto* veyla = Veyla()) veyla->StopMovement();
  // The same two groups are shown again in EndingInvoke10.
  hub->HideDialogHidingGroups({0, 1});
  EndingSay("ED001_D_01", [this] { EndingDeparture("EndingInvoke1"); });
  return true;
}

void TutorialTrigger::EndingInvoke1() {
  Block();
  if (auto* zoom = ZoomControl::Instance()) zoom->ResetCamera();
  Teleported();
  VeylaAway();
  // The first card comes up directly, without a cross-fade. It has 5.5 s to itself and one more
  // while EndingInvoke2 fades to white.
  ShowCreditCard(Staff);
  EndingNext("EndingInvoke2", 5.5);
}

void TutorialTrigger::EndingInvoke2() { EndingCard(Assistant, "EndingInvoke3", 3); }
void TutorialTrigger::EndingInvoke3() { EndingCard(Music, "EndingInvoke3B", 3); }
void TutorialTrigger::EndingInvoke3B() {
  auto* manager = Manager();
  // The Publishing card is shown only when forChina is set; otherwise the chain skips
  // EndingInvoke3C and goes on to the translators.
  EndingCard(Wording, manager && manager->forChina ? "EndingInvoke3C" : "EndingInvoke3D", 3);
}
void TutorialTrigger::EndingInvoke3C() { EndingCard(Publishing, "EndingInvoke3D", 3); }
void TutorialTrigger::EndingInvoke3D() { EndingCard(Final1, "EndingInvoke3E", 2); }
void TutorialTrigger::EndingInvoke3E() { EndingCard(Final2, "EndingInvoke3F", 2); }
void TutorialTrigger::EndingInvoke3F() { EndingCard(Final3, "EndingInvoke3G", 2); }
void TutorialTrigger::EndingInvoke3G() { EndingCard(Final4, "EndingInvoke3H", 2); }
void TutorialTrigger::EndingInvoke3H() { EndingCard(Production, "EndingInvoke4", 2); }
void TutorialTrigger::EndingInvoke4() { EndingCard(Thanks, "EndingInvoke4B", 3); }

void TutorialTrigger::EndingInvoke4B() {
  EndingCrossFade(
      1,
      [] {
        Block();
        // The credits give way to the days-after window while the screen is white; EndingInvoke5
        // closes that one the same way.
        if (auto* hub = Hub()) {
          OpenWindow(engine::Weak<UIWindow>(hub->creditWindow.Get()), false);
          OpenWindow(hub->daysAfterWindow, true);
        }
      },
      1, [this] { EndingNext("EndingInvoke5", 3); });
}

void TutorialTrigger::EndingInvoke5() {
  EndingCrossFade(
      0.5f,
      [] {
        Block();
        auto* hub = Hub();
        if (hub) OpenWindow(hub->daysAfterWindow, false);
        // Veyla was set to Missing in EndingInvoke1, so she is brought back before she is turned
        // to the right, all of it under the white.
        if (auto* veyla = Veyla()) veyla->Back();
        Teleported();
        if (hub) hub->PlayAudio("TravelBack");
        if (auto* veyla = Veyla()) veyla->LookRight();
        if (hub) ShowFigure(hub->yangFigure, true);
      },
      1, [this] { EndingNext("EndingInvoke6", 2.5); });
}

void TutorialTrigger::EndingInvoke6() {
  auto* veyla = Veyla();
  auto* hub = Hub();
  auto arrived = [this] {
    if (auto* again = Veyla()) again->StopMovement();
    EndingSay("ED002_D_01", [this] { EndingDeparture("EndingInvoke6B"); });
  };
  // With no Veyla or no place to walk to, the farewell dialogue starts where things stand.
  if (!veyla || !hub || !hub->endingPos) {
    arrived();
    return;
  }
  // Set before the walk begins, so that even an arrival at the very first moment finds it.
  veyla->onArrivedCallback = arrived;
  veyla->WalkTowards(hub->endingPos->transform, Behaviour::Idle, false);
}

void TutorialTrigger::EndingInvoke6B() {
  Teleported();
  VeylaAway();
  if (auto* hub = Hub()) ShowFigure(hub->yangFigure, false);
  EndingNext("EndingInvoke6C", 1);
}

void TutorialTrigger::EndingInvoke6C() {
  Block();
  // The dialogue numbers do not follow the order of play: ED004 comes here, and ED003 with Shin
  // only afterwards, in EndingInvoke8.
  EndingSay("ED004_D_01", [this] { EndingInvoke7(); });
}

void TutorialTrigger::EndingInvoke7() {
  EndingCrossFade(
      1,
      [] {
        Block();
        auto* hub = Hub();
        if (hub) hub->ShowCG("");
        // The camera closed in on Veyla as she left; Shin stands beyond that view.
        if (auto* zoom = ZoomControl::Instance()) zoom->ResetCamera();
        VeylaAway();
        if (hub) {
          ShowFigure(hub->yangFigure, false);
          ShowFigure(hub->shinFigure, true);
        }
      },
      2, [this] { EndingNext("EndingInvoke8", 2); });
}

void TutorialTrigger::EndingInvoke8() {
  EndingSay("ED003_D_01", [this] {
    if (auto* hub = Hub()) {
      // Shin leaves through the circle effect, not the portal, but with the same 3.6 s before
      // EndingInvoke8B hides the figure.
      if (auto* effect = hub->circleEffect.Get()) effect->Play();
      hub->PlayAudio("Transfer");
    }
    EndingNext("EndingInvoke8B", kDepartureDelay);
  });
}

void TutorialTrigger::EndingInvoke8B() {
  Teleported();
  if (auto* hub = Hub()) {
    ShowFigure(hub->shinFigure, false);
    hub->ShowCG(hub->endingCG1);
  }
  EndingNext("EndingInvoke8C", 4);
}

void TutorialTrigger::EndingInvoke8C() {
  // One nested chain: ED005, a cross-fade to the second picture, ED006, then a cross-fade to the
  // thanks window. Each part starts from the end of the one before, so the length depends on how
  // fast the player reads.
  EndingSay("ED005_D_01", [this] {
    EndingCrossFade(
        2,
        [] {
          Block();
          if (auto* hub = Hub()) hub->ShowCG(hub->endingCG2);
        },
        3,
        [this] {
          EndingSay("ED006_D_01", [this] {
            EndingCrossFade(
                2,
                [] {
                  Block();
                  auto* hub = Hub();
                  if (!hub) return;
                  hub->ShowCG("");
                  // Disabled until EndingInvoke9, which also attaches the click handler; the logo
                  // stays hidden until that click.
                  if (hub->thanksForPlayingButton) hub->thanksForPlayingButton->interactable = false;
                  if (hub->iconShow) hub->iconShow->SetActive(false);
                  SetAlpha(hub->iconShowWhiteFade.Get(), 0);
                  OpenWindow(hub->thanksForPlayingWindow, true);
                },
                4,
                [this] {
                  Block();
                  EndingNext("EndingInvoke9", 2);
                });
          });
        });
  });
}

void TutorialTrigger::EndingInvoke9() {
  if (auto* manager = Manager()) manager->UnblockInput();
  auto* hub = Hub();
  if (!hub || !hub->thanksForPlayingButton) {
    EndingInvoke10();
    return;
  }
  auto& button = *hub->thanksForPlayingButton;
  button.interactable = true;
  // Clears earlier handlers, so that one click starts the closing sequence once.
  button.onClick.RemoveAllListeners();
  button.onClick.Add(*this, [this] {
    Block();
    auto* hub = Hub();
    auto* manager = Manager();
    if (!hub) return;
    // Together with the input block this keeps a second click from starting the fades again.
    if (hub->thanksForPlayingButton) hub->thanksForPlayingButton->interactable = false;
    if (auto* logo = hub->iconShowWhiteFadeGame.Get(); logo && manager)
      logo->sprite = engine::AssetCache::LoadSprite(manager->forChina ? manager->gameLogoChina
                                                                      : manager->gameLogoNonChina);
    engine::Weak<engine::Image> cover(hub->iconShowWhiteFade.Get());
    SetAlpha(cover.Get(), 0);
    // The logo appears while the cover is opaque: 2 s to white, the logo switched on, 2 s back to
    // clear, then 2 s to look at it. EndingInvoke10 thus starts 6 s after the click. The cover is
    // held weakly because the tween may outlast the image.
    engine::Tweens::Value(*this, 0, 1, 2, [cover](float a) {
      SetAlpha(cover.Get(), a);
    })->OnComplete([this, cover] {
      if (auto* again = Hub(); again && again->iconShow) again->iconShow->SetActive(true);
      engine::Tweens::Value(*this, 1, 0, 2, [cover](float a) {
        SetAlpha(cover.Get(), a);
      })->OnComplete([this] { EndingNext("EndingInvoke10", 2); });
    });
  });
}

// Also reached directly when there is no thanks button. With no cover to fade, the tween still
// runs its 2 s, and its completion does the restoring.
void TutorialTrigger::EndingInvoke10() {
  auto* hub = Hub();
  engine::Weak<engine::Image> cover(hub ? hub->iconShowWhiteFade.Get() : nullptr);
  engine::Tweens::Value(*this, 0, 1, 2, [cover](float a) { SetAlpha(cover.Get(), a); })->OnComplete([this] {
    auto* hub = Hub();
    if (auto* zoom = ZoomControl::Instance()) zoom->ResetCamera();
    if (hub) {
      OpenWindow(hub->thanksForPlayingWindow, false);
      hub->ShowDialogHidingGroups({0, 1});
    }
    if (auto* manager = Manager()) {
      manager->UnblockInput();
      // Ends the flow for EndingTrigger, which starts the finale only from Started. Clearing
      // stepRunning_ alone would let the next call play it again from the beginning.
      manager->endingFlow = GlobalManager::EndingFlow::Unavailable;
    }
    // Undoes the Missing behaviour she has had since EndingInvoke6B.
    if (auto* veyla = Veyla()) veyla->ChangeBehaviour(Behaviour::Idle);
    stepRunning_ = false;
    stepName_.clear();
    engine::Log::Infof("Guidance: the ending is over");
  });
}
