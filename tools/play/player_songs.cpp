// What the autoplayer does with the rhythm game: from the bonsai it opens the song menu, turns to
// the page of the next chart it has not played, sets the difficulty, unlocks a priced song once it
// has the dandelions, downloads a song that is not on the device, opens the detail panel and
// starts the song. In play it reads the notes off the screen as a person does, with one finger:
// it touches down when a note's drawn picture meets the perfect line (taking the note's speed from
// how far it moved since the last frame), swipes through a swipe note as it arrives, follows a
// hold's drawn line where it crosses the perfect line and lifts at its end. The lesson before the
// first song is played the same way; a failed step is tried again, a few times at most.
#include "player.h"

#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/line_graphic.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool.h"
#include "home/main_ui.h"
#include "memories/bonsai.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/play/rg_player_note_controller.h"
#include "rhythm/songs/global_music_downloader.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace play {
namespace {

using Aerivale::GameSave;
using Aerivale::MusicGameHeader;
using Tavrin::Rhythm::Difficulty;
using Tavrin::Rhythm::RGPlayer;
using Tavrin::Rhythm::RGPlayerNoteController;

// The frames of play: a phone's sixty a second.
constexpr double kPlayFrame = 1.0 / 60;
// How far a swipe moves the finger sideways, in screen pixels.
constexpr float kSwipeReach = 30;
// A note is touched when it is at most this many frames from the perfect line, before or after
// it: the pace of the notes varies a little from frame to frame as the play keeps up with the
// music, so a note may cross the line by more than one frame's distance.
constexpr float kReach = 0.75f;
// A failed step of the lesson is tried again this many times before the player lets it go.
constexpr int kLessonRetries = 3;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
bool Shown(const engine::Weak<engine::Object>& object) { return Shown(object.Get()); }
template <class C>
bool Shown(const engine::Weak<C>& widget) {
  return widget && widget->GetObject().ActiveInHierarchy();
}
bool Ready(const UIWindow* window) { return window && window->open && !window->animating; }
bool Usable(const engine::Button* button) {
  return button && button->GetObject().ActiveInHierarchy() && button->interactable;
}

const char* DifficultyName(Difficulty difficulty) { return difficulty == Difficulty::Hard ? "Hard" : "Easy"; }

glm::vec2 ScreenOf(const engine::Object& widget, glm::vec3 world) {
  auto* canvas = engine::Canvas::Of(widget);
  return canvas ? canvas->WorldToScreen(world) : glm::vec2(world);
}

// A picture of the view that shows now.
bool Showing(const engine::Weak<engine::Image>& image) {
  return image && image->GetObject().ActiveInHierarchy() && image->color.a > 0.01f;
}

}  // namespace

// ---- which chart next --------------------------------------------------------------------------

const std::vector<MusicGameHeader>* Player::SongList() const {
  if (auto* menu = MusicGameWindow::Instance(); menu && !menu->sortedHeaders.empty())
    return &menu->sortedHeaders;
  auto* hub = MainUI::Instance();
  Bonsai* bonsai = hub ? hub->bonsai.Get() : nullptr;
  return bonsai && bonsai->musicHeaders ? &*bonsai->musicHeaders : nullptr;
}

int Player::ChartsToPlay() const {
  const auto* songs = SongList();
  const int all = songs ? static_cast<int>(songs->size()) * 2 : 0;
  return options_.charts > 0 ? std::min(all, options_.charts) : all;
}

// The next chart not yet played, Easy before Hard for each song in the list's order: among the
// songs owned first, then the first one the dandelions can unlock; none while saving up, and none
// once as many charts as asked for are played.
std::optional<Player::Chart> Player::NextChart() const {
  const auto save = GameSave::currentSave;
  const auto* songs = SongList();
  if (!save || !songs) return std::nullopt;
  if (static_cast<int>(chartsPlayed_.size()) >= ChartsToPlay()) return std::nullopt;  // as many as asked
  std::optional<Chart> affordable;
  for (const MusicGameHeader& song : *songs) {
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Hard}) {
      const Chart chart{song.projectName, difficulty};
      if (chartsPlayed_.contains(chart)) continue;
      if (MusicGameWindow::IsOwned(*save, song.projectName)) return chart;
      if (!affordable && Aerivale::MusicGameData::GetPrice(song.projectName) <= save->ownDandelion)
        affordable = chart;
    }
  }
  return affordable;
}

bool Player::PlayingSongs() const {
  const auto save = GameSave::currentSave;
  return options_.until.kind == Goal::Kind::Songs && save &&
         save->TotalMemoryCount() >= Bonsai::kMusicGameMemories;
}

bool Player::SavingForASong() const {
  return PlayingSongs() && ChartsToPlay() > 0 && static_cast<int>(chartsPlayed_.size()) < ChartsToPlay() &&
         !NextChart();
}

int32_t Player::SongSavings() const {
  const auto save = GameSave::currentSave;
  const auto* songs = SongList();
  if (!PlayingSongs() || !save || !songs) return 0;
  // The hourly memories bring the stall's novelties one after another: a player who bought each
  // one as it came would never have the price of a song together.
  std::optional<int32_t> cheapest;
  for (const MusicGameHeader& song : *songs) {
    if (MusicGameWindow::IsOwned(*save, song.projectName)) continue;
    const bool left = !chartsPlayed_.contains({song.projectName, Difficulty::Easy}) ||
                      !chartsPlayed_.contains({song.projectName, Difficulty::Hard});
    const int32_t price = Aerivale::MusicGameData::GetPrice(song.projectName);
    if (left && (!cheapest || price < *cheapest)) cheapest = price;
  }
  return cheapest.value_or(0);
}

bool Player::VisitSongs() {
  auto* hub = MainUI::Instance();
  Bonsai* window = hub ? hub->bonsai.Get() : nullptr;
  BonsaiController* tree = window ? window->controller.Get() : nullptr;
  if (!PlayingSongs() || !tree || !tree->hitBox || !NextChart()) return false;
  if (PanTowards(ScreenOfBox(*tree->hitBox))) return true;
  waitingFor_ = "the bonsai to open its window for the songs";
  Tap(ScreenOfBox(*tree->hitBox));
  return true;
}

// ---- the song menu -----------------------------------------------------------------------------

Player::Outcome Player::ActOnSongMenu() {
  MusicGameWindow* menu = MusicGameWindow::Instance();
  if (!menu || !menu->open) return Outcome::NotMine;
  if (!Ready(menu) || !menu->ready) return Wait("the song menu to open");
  SeeScreen("song-menu");
  const auto next = PlayingSongs() ? NextChart() : std::nullopt;
  if (!next) {
    waitingFor_ = "the song menu to close";
    PressBack();
    return Outcome::Acted;
  }
  const auto& [song, difficulty] = *next;

  if (Shown(menu->detailObject)) {
    SeeScreen("song-menu-detail");
    if (menuChosen_ == song && menu->currentDifficulty == difficulty &&
        Usable(menu->detailStartButton.Get())) {
      waitingFor_ = fmt::format("{} ({}) to start", song, DifficultyName(difficulty));
      chartStarted_ = *next;
      TapWidget(menu->detailStartButton->GetObject());
      return Outcome::Acted;
    }
    engine::Object* back = menu->detailObject->Find("Back");
    engine::Button* button = back ? back->GetInChildren<engine::Button>() : nullptr;
    if (!Usable(button)) return Wait("the detail panel's way back");
    waitingFor_ = "the detail panel to close";
    TapWidget(button->GetObject());
    return Outcome::Acted;
  }

  if (menu->currentDifficulty != difficulty) {
    if (!Shown(menu->difficultySwitch)) return Wait("the difficulty switch");
    waitingFor_ = "the difficulty to switch";
    TapWidget(menu->difficultySwitch->GetObject());
    return Outcome::Acted;
  }

  MusicGameItem* entry = nullptr;
  for (auto& item : menu->items) {
    if (item && Shown(&item->GetObject()) && item->hasHeader && item->header.projectName == song)
      entry = item.Get();
  }
  if (!entry) {
    // Another page: its dot, as the list shows them, five songs to a page.
    const auto& list = menu->sortedHeaders;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const MusicGameHeader& header) { return header.projectName == song; });
    const size_t page = static_cast<size_t>(at - list.begin()) / MusicGameWindow::kItemsPerPage;
    if (at == list.end() || page >= menu->puzzlePageButtons.size() ||
        !Usable(menu->puzzlePageButtons[page].Get()))
      return Wait("the page of " + song);
    waitingFor_ = "the page of " + song;
    TapWidget(menu->puzzlePageButtons[page]->GetObject());
    return Outcome::Acted;
  }
  if (Shown(entry->downloadingTxt)) {
    SeeScreen("song-menu-downloading");
    return Wait("the download of " + song);
  }
  if (menuChosen_ == song && Usable(entry->unlockOrDownloadButton.Get())) {
    waitingFor_ = "the song to be unlocked or downloaded: " + song;
    TapWidget(entry->unlockOrDownloadButton->GetObject());
    return Outcome::Acted;
  }
  if (!Usable(entry->openMusicButton.Get())) return Wait("the entry of " + song);
  // Choosing the entry: an owned song on the device opens its detail panel.
  menuChosen_ = song;
  waitingFor_ = "the entry of " + song + " to be chosen";
  TapWidget(entry->openMusicButton->GetObject());
  return Outcome::Acted;
}

// Back from an ending: the score the player saw last is the chart's.
void Player::CountSongs() {
  if (!songEnding_ || RGPlayer::Instance()) return;
  const SongScore& score = *songEnding_;
  std::fprintf(stderr, "song: %s %s scored %s (%d Perfect, %d Normal of %d)\n", score.song.c_str(),
               score.difficulty.c_str(), score.shown.c_str(), score.perfect, score.normal, score.judgements);
  result_.songs.push_back(score);
  songEnding_.reset();
  chartStarted_.reset();
}

// Each chart needs at most a few journeys' dandelions; play that goes on far longer without one
// more chart has lost its way to the songs, and the run ends saying what it was waiting for.
std::optional<std::string> Player::SongsStalled() {
  constexpr int kJourneys = 12;
  constexpr double kDays = 12;
  const auto save = GameSave::currentSave;
  if (!PlayingSongs() || !save) return std::nullopt;
  const int journeys = save->TotalTravelCount();
  if (journeysAtLastGain_ < 0 || chartsPlayed_.size() != chartsAtLastGain_) {
    chartsAtLastGain_ = chartsPlayed_.size();
    journeysAtLastGain_ = journeys;
    daysAtLastGain_ = Days();
    return std::nullopt;
  }
  if (journeys - journeysAtLastGain_ < kJourneys && Days() - daysAtLastGain_ < kDays) return std::nullopt;
  std::string next = "none";
  if (const auto chart = NextChart())
    next = fmt::format(
        "{} ({}, {}, {})", chart->first, DifficultyName(chart->second),
        MusicGameWindow::IsOwned(*save, chart->first) ? "owned" : "to unlock",
        MusicGameWindow::IsOfficialProjectDownloaded(chart->first) ? "on the device" : "to download");
  return fmt::format(
      "a chart more to play: {} of {} played, none over the last {} journeys and {:.1f} days; next chart: "
      "{}; "
      "{} dandelions; last wait: {}",
      chartsPlayed_.size(), ChartsToPlay(), journeys - journeysAtLastGain_, Days() - daysAtLastGain_, next,
      save->ownDandelion, waitingFor_);
}

// ---- play --------------------------------------------------------------------------------------

Player::Outcome Player::ActOnRhythm() {
  RGPlayer* player = RGPlayer::Instance();
  if (!player) return Outcome::NotMine;
  // A song the guidance started (the first one, with its lesson) was not started by this player's
  // own tap: the song and chart on the screen are the player's.
  if (!chartStarted_) chartStarted_ = Chart{RGPlayer::loadedProjectName, RGPlayer::difficulty};
  if (!player->failure.empty()) {
    ConfirmationWindow* message = player->messageWindow.Get();
    if (!Ready(message) || !Usable(message->yesButton.Get())) return Wait("the song's message");
    SeeScreen("song-message");
    ++result_.errors;
    std::fprintf(stderr, "error: the song would not open: %s\n", player->failure.c_str());
    if (chartStarted_) chartsPlayed_.insert(*chartStarted_);
    chartStarted_.reset();
    waitingFor_ = "the message to take its answer";
    TapWidget(message->yesButton->GetObject());
    return Outcome::Acted;
  }
  if (!player->active || player->loading) return Wait("the song to load");

  // The lesson's question after a failed step.
  if (ConfirmationWindow* prompt = player->confirmationWindow.Get(); prompt && prompt->open) {
    if (!Ready(prompt) || !Usable(prompt->yesButton.Get())) return Wait("the lesson's question");
    SeeScreen("song-lesson-retry");
    const bool again = !options_.idleSongs && lessonRetries_ < kLessonRetries;
    if (again) ++lessonRetries_;
    waitingFor_ = "the lesson's question to take its answer";
    TapWidget((again ? prompt->yesButton : prompt->noButton)->GetObject());
    return Outcome::Acted;
  }

  if (player->Ended()) {
    // The ending's picture once its count-up has reached the score: bad, good or perfect.
    const float rate = player->GetPercentScore();
    if (player->endingScore && player->endingScore->text == RGPlayer::FormatPercent(rate))
      SeeScreen(rate >= 1 ? "song-ending-perfect" : rate < 0.5f ? "song-ending-bad" : "song-ending-normal");
    if (chartStarted_ && player->endingScore) {
      chartsPlayed_.insert(*chartStarted_);
      SongScore score;
      score.song = chartStarted_->first;
      score.difficulty = DifficultyName(chartStarted_->second);
      score.shown = player->endingScore->text;
      score.rate = player->GetPercentScore();
      score.perfect = player->perfectCount;
      score.normal = player->normalCount;
      score.judgements = player->maxCombo;
      songEnding_ = score;
    }
    return Wait("the ending to go back to the island");
  }
  if (!player->Playing()) return Wait("the song to go on");
  if (RGPlayer::tutorialMode) SeeScreen("song-lesson");
  PlayNotes(*player);
  return Outcome::Acted;
}

// Plays while the song runs: one finger, a frame at a time, from what the screen shows.
void Player::PlayNotes(RGPlayer& player) {
  engine::Weak<RGPlayer> weak(&player);
  Finger finger;
  SeenNotes lastSeen;  // each view's point on the screen in the last frame
  bool lowCombo = false, highCombo = false;
  // However long a song, play ends within this many frames (a song whose music never starts).
  constexpr int kLongestPlay = 60 * 60 * 20;
  for (int frame = 0; frame < kLongestPlay && weak && weak->Playing() && !weak->Ended(); ++frame) {
    RGPlayer& play = *weak;
    // The lesson's question, and its last line, come up over a step that goes on running: they
    // are answered first.
    if (play.confirmationWindow && play.confirmationWindow->open) break;
    if (const DialogControl* dialog = DialogControl::Instance(); dialog && dialog->playing) break;
    if (!lowCombo && play.combo >= 1 && !RGPlayer::tutorialMode) {
      lowCombo = true;
      SeeScreen("song-play-low-combo");
    }
    if (!highCombo && play.combo >= 100) {
      highCombo = true;
      SeeScreen("song-play-high-combo");
    }
    if (!options_.idleSongs) Touch(play, finger, lastSeen);
    Step(kPlayFrame);
    engine::AudioClip::WaitForDecodes();
  }
  if (finger.down) engine::Input::PointerUp(0, finger.at);
}

// One frame of the finger: looks at the notes on the screen and touches, moves or lifts.
void Player::Touch(RGPlayer& player, Finger& finger, SeenNotes& lastSeen) {
  if (!player.perfectLine || !player.playerNotePool) return;
  const float lineY = CentreOf(*player.perfectLine).y;

  // What is on the screen: every note picture that is moving, where it is, and how many frames
  // it needs to reach the perfect line at the pace it moved since the last frame.
  struct Seen {
    RGPlayerNoteController* view;
    glm::vec2 at;
    float framesLeft;  // NAN while its pace is not known
    float direction;   // +1 when it moves down the screen
  };
  std::vector<Seen> notes;
  SeenNotes seenNow;
  const Tavrin::ObjectPool& pool = *player.playerNotePool;
  for (size_t i = 0; i < pool.pool.size(); ++i) {
    if (!pool.busyPool[i]) continue;
    auto* view = pool.pool[i].As<RGPlayerNoteController>();
    if (!view || view->longHoldData || view->stop) continue;
    const bool visible = Showing(view->imagePointTap) || Showing(view->imageSwipeLeft) ||
                         Showing(view->imageSwipeRight) || Showing(view->imageLongHold);
    if (!visible) continue;
    const glm::vec2 at = ScreenOf(view->GetObject(), view->GetTransform().Position());
    // A pooled view shows one note after another: its identity on the screen is the pair.
    const SeenNotes::key_type key{view, view->referenceNote};
    seenNow[key] = at;
    Seen seen{view, at, NAN, 1};
    if (auto before = lastSeen.find(key); before != lastSeen.end()) {
      const float moved = at.y - before->second.y;
      if (std::abs(moved) > 1e-3f) {
        seen.framesLeft = (lineY - at.y) / moved;
        seen.direction = moved > 0 ? 1.0f : -1.0f;
      }
    }
    notes.push_back(seen);
  }
  lastSeen = std::move(seenNow);
  // The note that comes next: the one nearest the line that has not gone past it.
  const Seen* next = nullptr;
  for (const Seen& seen : notes) {
    if (std::isnan(seen.framesLeft) || seen.framesLeft < -kReach) continue;
    if (!next || seen.framesLeft < next->framesLeft) next = &seen;
  }

  const auto press = [&](glm::vec2 at) {
    engine::Input::PointerDown(0, at);
    finger.down = true;
    finger.at = at;
  };
  const auto move = [&](glm::vec2 at) {
    engine::Input::PointerMove(0, at);
    finger.at = at;
  };
  const auto lift = [&] {
    engine::Input::PointerUp(0, finger.at);
    finger = Finger{};
  };

  // Following a hold: the finger stays where its drawn line crosses the perfect line, and lifts
  // once the line has gone or passed the line whole.
  if (finger.hold) {
    RGPlayerNoteController* view = finger.holding.Get();
    engine::LineGraphic* line = view ? view->attachedLineRenderer.Get() : nullptr;
    if (!view || view->stop || !line || line->Positions().empty()) {
      lift();
      return;
    }
    std::vector<glm::vec2> path;
    for (glm::vec2 local : line->Positions())
      path.push_back(ScreenOf(line->GetObject(), line->GetTransform().TransformPoint(glm::vec3(local, 0))));
    const auto passed = [&](glm::vec2 p) { return (p.y - lineY) * finger.direction >= 0; };
    float x = path.front().x;
    if (passed(path.back())) {
      x = path.back().x;
    } else {
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (passed(path[i]) && !passed(path[i + 1])) {
          const float f = (lineY - path[i].y) / (path[i + 1].y - path[i].y);
          x = path[i].x + (path[i + 1].x - path[i].x) * std::clamp(f, 0.0f, 1.0f);
          break;
        }
      }
    }
    move({x, lineY});
    return;
  }
  if (finger.down && !finger.swipe) {
    lift();  // a tap is short
    return;
  }

  if (finger.swipe) {
    RGPlayerNoteController* view = finger.swiping.Get();
    const Seen* target = nullptr;
    for (const Seen& seen : notes)
      if (seen.view == view) target = &seen;
    if (!target || target->framesLeft <= kReach) {
      const float side = finger.left ? -1.0f : 1.0f;
      move(finger.at + glm::vec2(side * kSwipeReach, 0));
      finger.swipe = false;  // lifted in the next frame
    }
    return;
  }
  if (!next) return;
  RGPlayerNoteController& view = *next->view;
  const glm::vec2 at{next->at.x, lineY};
  if (Showing(view.imageSwipeLeft) || Showing(view.imageSwipeRight)) {
    // A swipe starts a frame early so that the finger is moving as the note arrives.
    if (next->framesLeft <= 1 + kReach) {
      press(at);
      finger.swipe = true;
      finger.swiping = &view;
      finger.left = Showing(view.imageSwipeLeft);
    }
    return;
  }
  if (next->framesLeft > kReach) return;
  press(at);
  if (Showing(view.imageLongHold)) {
    finger.hold = true;
    finger.holding = &view;
    finger.direction = next->direction;
  }
}

}  // namespace play
