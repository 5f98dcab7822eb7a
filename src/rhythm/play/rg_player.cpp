/*
 * Runs one play of a song, from opening its package to the frame-by-frame game. ReadyGame stores
 * the choice in statics; SceneStart then waits for the package, and OpenGame checks the chart
 * before LoadingSession imports the sounds and pictures and Setup makes the notes, view pools,
 * timeline, clock, judge and keysound pools. While `loading` is set, the frame update and the
 * pause toggles do nothing. During play Update steps the clock, CheckHit gives the judge the notes
 * that have a view, and OnJudged passes each result to that view. Failures on the way go through
 * FailToOpen.
 */
#include "rhythm/play/rg_player.h"

#include "app/shell/global_manager.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "rhythm/play/game_progress_bar_controller.h"
#include "rhythm/play/rg_player_note_controller.h"
#include "rhythm/play/rg_player_pnm_text.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <fmt/format.h>

#include <cmath>

namespace Tavrin::Rhythm {

using Runtime::RuntimeNote;
using Runtime::RuntimeSubLongHoldData;

namespace {
// A hold with more points than this could never be shown whole by the note pool.
constexpr int64_t kMostHoldPoints = 99;

// The initialiser runs once as the program starts, so the statics, including the share of the
// song's package, are let go at the world's shutdown without a player having to exist.
const bool registered = [] {
  engine::World::Instance().AtShutdown(&RGPlayer::ResetStatics);
  return true;
}();
}  // namespace

// ---- statics -----------------------------------------------------------------------------------

void RGPlayer::ReadyGame(std::string projectName, std::string localizedProjectName, float speed, float delay,
                         Difficulty chosen) {
  // Static, so it can be called before the scene has a player. It doesn't set `loadedBundle`,
  // which SceneStart waits for separately.
  loadedProjectName = std::move(projectName);
  localizedSongName = std::move(localizedProjectName);
  speedMultiplier = speed;
  latency = delay;
  difficulty = chosen;
  engine::Log::Infof("Latency: {} ms", latency);
}

void RGPlayer::ResetStatics() {
  loadedProjectName.clear();
  localizedSongName.clear();
  speedMultiplier = 1;
  latency = 0;
  difficulty = Difficulty::Easy;
  tutorialMode = false;
  tutorialEnd = false;
  loadedBundle.reset();
}

// ---- lifecycle ---------------------------------------------------------------------------------

void RGPlayer::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    // Set before the destruction, because OnDestroy runs for this copy too and must leave the
    // pools and the instance pointer of the real player alone.
    copy_ = true;
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
}

void RGPlayer::OnDestroy() {
  if (copy_) return;
  clock.reset();  // the audio thread lets go of the play before anything else goes
  audioPools.DisposeAll();
  if (instance_.Get() == this) instance_.Reset();
}

void RGPlayer::Start() {
  if (!copy_) StartRoutine(SceneStart());
}

engine::Routine RGPlayer::SceneStart() {
  engine::Time::SetTargetFrameRate(60);
  engine::Input::SetMultiTouch(true);
  audioPools.DisposeAll();
  audioPools.audioPools.clear();
  importedAudios.Clear();
  importedImages.clear();
  barOfPerfectPoor.clear();
  failure.clear();

  // The scene may start before the song's package has arrived; nothing is opened until it has.
  co_await engine::Until([] { return loadedBundle != nullptr; });
  co_await OpenGame();
  // A non-empty reason means FailToOpen has already told the shell and the player, whether the
  // fault came up in OpenGame or later in Setup.
  if (!failure.empty()) co_return;

  if (GlobalManager* shell = GlobalManager::Instance()) shell->sceneInitialized = true;
  tutorialEnd = false;
  if (tutorialMode) co_await RunTutorial();
}

// ---- opening -----------------------------------------------------------------------------------

std::string RGPlayer::CheckPlayable(const Project& chart) const {
  // Returns the first reason found, or an empty string for a playable chart. The order matters:
  // the settings and the music track are tested for null before their fields are read.
  if (chart.playableTracks.size() > kMaxLanes)
    return fmt::format("the chart has {} lanes, more than {}", chart.playableTracks.size(), kMaxLanes);
  // Written as a negated comparison so that a tempo that is not a number fails too; infinity is
  // caught by the second test.
  if (!(chart.bpm > 0) || !std::isfinite(chart.bpm))
    return fmt::format("the tempo {} is not positive", chart.bpm);
  const TestConfiguration* config = chart.testConfig.get();
  if (!config) return "the chart has no play settings";
  if (config->perfectCheckTiming <= 0 || config->normalCheckTiming <= 0 || config->hitCheckTiming <= 0)
    return "a judgement divisor is not positive";
  if (config->speedMultiplier <= 0) return "the chart's speed is not positive";
  if (!(config->sheetLength > 0) || !std::isfinite(config->sheetLength))
    return "the visible span is not positive";
  if (!chart.musicTrack || chart.musicTrack->IsEmpty()) return "the chart names no music";
  if (!loadedSongBundle ||
      !loadedSongBundle->Contains(chart.musicTrack->musicAudioName, engine::AssetType::Sound))
    return fmt::format("the music \"{}\" is not in the song's package", chart.musicTrack->musicAudioName);
  for (const auto& lane : chart.playableTracks) {
    if (!lane) return "a lane is missing";
    // Times must be finite because the ranges and the timeline are computed from them.
    for (const auto& node : lane->GetTrackNodes(chart)) {
      if (!node || !std::isfinite(node->GetTiming())) return "a note has no time";
      const auto* hold = dynamic_cast<const PlayableLongHoldNode*>(node.get());
      if (!hold) continue;
      if (!hold->note || hold->note->children.empty()) return "a hold has no points";
      int64_t points = 0;
      for (const auto& point : hold->note->children) {
        if (!point || point->numberOfPointFromLast < 0 || !std::isfinite(point->timingOffset))
          return "a hold point is damaged";
        // Each point counts as itself plus the points between it and the last one: values of 0, 3
        // and 2 give 1 + 4 + 3 = 8. The 64-bit sum can't overflow on a huge value, and the limit
        // is tested after every step.
        points += 1 + static_cast<int64_t>(point->numberOfPointFromLast);
        if (points > kMostHoldPoints) return fmt::format("a hold has more than {} points", kMostHoldPoints);
      }
    }
  }
  return {};
}

engine::Routine RGPlayer::OpenGame() {
  active = true;
  // The player holds its own share, so the package stays loaded for this play even if the static
  // one is reset.
  loadedSongBundle = loadedBundle;
  const char* chartName = difficulty == Difficulty::Hard ? "Project_Hard" : "Project_Easy";
  std::shared_ptr<const engine::Asset> asset = loadedSongBundle->Load(chartName);
  if (!asset) {
    FailToOpen(fmt::format("the song's package has no chart \"{}\"", chartName));
    co_return;
  }
  auto read = Project::LoadProject(asset->bytes);
  if (!read) {
    FailToOpen(fmt::format("the chart \"{}\" cannot be read: {}", chartName, read.Error()));
    co_return;
  }
  // An empty reason lets the chart through. `project` is assigned only after this, so Setup may
  // use the music track, the settings and the lanes without testing them again.
  if (std::string reason = CheckPlayable(*read.Value()); !reason.empty()) {
    FailToOpen(fmt::format("the chart \"{}\" cannot be played: {}", chartName, reason));
    co_return;
  }
  project = read.Value();
  testConfig = project->testConfig;

  if (engine::Text* title = songName.Get()) {
    title->text =
        fmt::format("{0} - {1}", localizedSongName,
                    LocalizationManager::GetValue(difficulty == Difficulty::Hard ? "Hard" : "Easy"));
  }
  if (engine::Button* leave = leaveButton.Get()) leave->GetObject().SetActive(false);
  if (engine::Button* again = restartButton.Get()) again->GetObject().SetActive(false);
  // The overlay is hidden and lets touches through until TogglePlayUI shows it.
  if (engine::CanvasGroup* pause = pauseObject.Get()) {
    pause->alpha = 0;
    pause->blocksRaycasts = false;
  }
  barOfPerfectPoor.clear();
  co_await LoadingSession();
}

void RGPlayer::FailToOpen(std::string reason) {
  engine::Log::Errorf("The song \"{}\" cannot be played: {}", loadedProjectName, reason);
  failure = std::move(reason);
  active = false;
  loading = false;
  // The shell is told that the scene is ready even on failure, and input is unblocked, since
  // otherwise the message below could not be answered.
  if (GlobalManager* shell = GlobalManager::Instance()) {
    shell->sceneInitialized = true;
    shell->UnblockInput();
  }
  ConfirmationWindow* message = messageWindow.Get();
  // Without a message window there is nothing to confirm, so the player goes home at once.
  if (!message) {
    GoHome();
    return;
  }
  // Both answers of the window lead home, and the close button is turned off, as there is no play
  // to return to.
  const engine::Action home = [this] { GoHome(); };
  message->SetConfirmation(LocalizationManager::GetValue("MusicCannotPlay"), {},
                           LocalizationManager::GetValue("MusicCannotPlayContent"), home, home);
  message->SetButtonName(LocalizationManager::GetValue("Confirm"), "");
  message->SetCloseButton(false);
  message->OpenWindow();
}

// ---- loading -----------------------------------------------------------------------------------

engine::Routine RGPlayer::LoadingSession() {
  loading = true;
  ResetVariables();
  ImportProjectAudios();
  // ImportProjectAudios has raised the counter for every sound before this wait begins, so zero
  // means that all have reported back. A package without sounds passes straight through. Setup
  // needs the decoded clips for the song's length and for sizing the keysound pools.
  co_await engine::Until([this] { return pendingImports_ == 0; });
  ImportProjectImages();
  co_await Setup();
}

void RGPlayer::ResetVariables() {
  if (clock) clock->ended = false;
  if (engine::Object* ending = endingParent.Get()) ending->SetActive(false);
  combo = 0;
  UpdateCombo();
  if (GameProgressBarController* bar = progressBarController.Get()) bar->ResetMaterial();
  maxCombo = FindMaxPossibleCombo();
  normalCount = perfectCount = 0;
  UpdateScore();
  // The views are keyed by raw pointers to the notes, so this map is emptied before the notes it
  // points to are destroyed.
  activeNoteControllers.clear();
  allNotes.clear();
}

void RGPlayer::ImportProjectAudios() {
  if (!loadedSongBundle) return;
  for (const std::shared_ptr<const engine::Asset>& sound :
       loadedSongBundle->LoadAll(engine::AssetType::Sound)) {
    // Counted before the decoding starts, so a callback that comes at once can't take the counter
    // below zero.
    ++pendingImports_;
    engine::AudioClip::DecodeAsync(sound->bytes, engine::AssetNameOfPath(sound->path), *this,
                                   [this](std::shared_ptr<engine::AudioClip> clip) {
                                     importedAudios.Add(clip);
                                     --pendingImports_;
                                   });
  }
}

void RGPlayer::ImportProjectImages() {
  if (!loadedSongBundle) return;
  // The song's package is not mounted: its pictures are read from it directly.
  for (const engine::SpriteInfo& info : loadedSongBundle->Sprites()) {
    // A picture that can't be loaded leaves no entry; FindImportedImage then returns null and
    // Setup keeps the scene's own picture.
    if (auto sprite = engine::AssetCache::LoadUncachedSprite(*loadedSongBundle, info.name))
      importedImages[info.name] = sprite;
  }
}

std::shared_ptr<const engine::Sprite> RGPlayer::FindImportedImage(std::string_view name) const {
  auto it = importedImages.find(name);
  return it == importedImages.end() ? nullptr : it->second;
}

void RGPlayer::LayOutLanes() {
  // The scene's lanes stand evenly about the middle; a chart of fewer lanes uses the middle ones.
  const size_t lanes = project ? project->playableTracks.size() : 0;
  for (size_t i = 0; i < playableTrackTransforms.size(); ++i) {
    // With six lanes in the scene and four in the chart, entries 0 to 3 are shown and 4 and 5
    // hidden. Without a project all are hidden.
    if (engine::Object* lane = playableTrackTransforms[i].Get()) lane->SetActive(i < lanes);
  }
  // Before the judge exists there are no touch listeners to place, so only the visibility above is
  // set.
  if (!judge) return;
  engine::Object* area = trackArea.Get();
  engine::Canvas* canvas = area ? engine::Canvas::Of(*area) : nullptr;
  if (!canvas) return;
  // Remembered for ReadInputs, which lays the lanes out again when the screen size differs. If the
  // canvas is missing this is not reached, and the next read tries again.
  laidOutFor_ = engine::Input::ScreenSize();
  // The layout is brought up to date first, because the rectangles read below would otherwise
  // still be those of the old screen size.
  canvas->RootCanvas().UpdateLayout();
  const engine::Rect whole = canvas->ScreenRect(area->transform);
  ScreenRect hold{{whole.x, whole.y}, {whole.x + whole.width, whole.y + whole.height}};
  for (size_t i = 0; i < judge->inputs.mobileInputs.size() && i < playableTrackTransforms.size(); ++i) {
    MobileInputListener& listener = judge->inputs.mobileInputs[i];
    engine::Object* lane = playableTrackTransforms[i].Get();
    if (!lane) continue;
    const engine::Rect r = canvas->ScreenRect(lane->transform);
    // The sides come from the lane and the top and bottom from the whole track area, so a touch
    // counts over the area's full height. A lane at x 300 and 120 wide, in an area from y 0 to
    // 1080, gets the corners (300, 0) and (420, 1080) and the centre 360.
    listener.laneRect = {{r.x, hold.min.y}, {r.x + r.width, hold.max.y}};
    listener.holdDragArea = hold;
    listener.screenPosX = r.Center().x;
  }
}

void RGPlayer::MakeJudge(const Project& chart) {
  judge = std::make_unique<NoteJudge>(chart, *this);
  judge->latency = latency;
  // Setup must have made the timeline before this, and the lanes are laid out last because
  // LayOutLanes writes into the judge's listeners.
  judge->SetTimeline(timeline.get());
  perfectRange = judge->perfectRange;
  normalRange = judge->normalRange;
  hitCheckRange = judge->hitCheckRange;
  LayOutLanes();
}

engine::Routine RGPlayer::Setup() {
  if (engine::Object* bar = lastBar.Get()) bar->SetActive(!loadedSongBundle);
  if (engine::Object* bar = nextBar.Get()) bar->SetActive(!loadedSongBundle);

  for (size_t lane = 0; lane < project->playableTracks.size(); ++lane) {
    // Each note is allocated on its own, so its address stays the same while the list grows; the
    // view map and the judge's list of active notes both hold such pointers.
    for (const auto& node : project->playableTracks[lane]->GetTrackNodes(*project))
      allNotes.push_back(std::make_unique<RuntimeNote>(node, static_cast<int>(lane)));
  }

  // The view pools, local to the scene.
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  const std::string sceneName = GetObject().GetScene() ? GetObject().GetScene()->name : std::string();
  const auto make = [&](std::shared_ptr<Tavrin::ObjectPool>& pool, const char* name,
                        const engine::Weak<engine::Object>& parent,
                        const std::function<engine::Object&(engine::Object&)>& build, int size) {
    // A pool left from an earlier session is emptied and used again instead of being created
    // twice.
    if (pool) {
      pool->FreeAllObjects();
      return;
    }
    engine::Object* under = parent.Get();
    // Without a parent or a template the pool stays null.
    if (!under || !build) return;
    // The parent pointer and a copy of the template function are captured by value, since the pool
    // may make objects after this call has returned.
    Tavrin::ObjectPool::CreateObjectDetails creation = [under, build]() -> Tavrin::PoolEntry {
      return Tavrin::PoolEntry(build(*under));
    };
    pool = pools ? pools->CreateObjectPool(name, &under->transform, creation, size, false, false)
                 : Tavrin::ObjectPool::CreatePool(name, &under->transform, creation, size, sceneName, false);
  };
  if (playerNotePool) {
    activeNoteControllers.clear();
  } else {
    make(playerNotePool, "Player Note Pool", rgPlayerNoteParent, noteTemplate, 100);
  }
  make(playerLineRendererPool, "Player Line Renderer Pool", rgPlayerLineRendererParent, lineTemplate, 20);
  make(playerHoldRingPool, "Player Hold Ring Pool", rgPlayerHoldRingParent, holdRingTemplate, 5);
  make(playerPNMTextPool, "Player PNM Pool", rgPlayerPNMParent, pnmTemplate, 100);
  make(playerRebatePool, "Player Rebate Pool", rgPlayerRebateParent, rebateTemplate, 8);

  // The length comes in milliseconds: 183000 gives 183 seconds.
  const float songLength = static_cast<float>(project->musicTrack->GetLength(importedAudios) / 1000.0);
  // The last argument is at least 2: an `outTime` of 0.5 becomes 2, while 5 stays 5.
  timeline = std::make_shared<Runtime::Timeline>(testConfig->sheetLength, songLength,
                                                 std::max(2.0f, project->outTime));

  if (Metronome* beat = metronome.Get()) {
    // A music source set in the scene wins; otherwise the one on the metronome's object is used.
    // This has to come before the clock, which is given the source.
    if (!musicAudio) musicAudio = beat->GetObject().Get<engine::AudioSource>();
  }
  clock = std::make_unique<PlayClock>(metronome, musicAudio, *this);
  clock->SetTimeline(timeline);
  clock->tutorialMode = tutorialMode;
  MakeJudge(*project);
  engine::Log::Infof("perfect {} normal {} hit {}", perfectRange, normalRange, hitCheckRange);

  UpdatePlayPauseState();
  UpdateTimeInfo();
  UpdateNoteControllers();
  UpdateRings();

  if (auto splash = FindImportedImage("splash-image")) {
    if (engine::Image* middle = middleSprite.Get()) {
      middle->sprite = splash;
      middle->color.a = middlePictureAlpha;
    }
  }
  // CheckPlayable only saw that the package contains the music; whether it could be decoded is
  // known only now.
  if (auto music = importedAudios.FindClip(project->musicTrack->musicAudioName)) {
    if (engine::AudioSource* source = musicAudio.Get()) {
      source->SetClip(music);
      source->SetVolume(project->musicTrack->GetFinalVolume(*project));
    }
  } else {
    FailToOpen(fmt::format("the music \"{}\" cannot be decoded", project->musicTrack->musicAudioName));
    co_return;
  }

  // Every lane is sized before the first pool is built, as building fixes the number of voices.
  // The build is spread over frames, so loading lasts until it ends.
  for (const auto& lane : project->playableTracks) audioPools.ReadyAudio(*lane, *project, importedAudios);
  if (engine::Scene* scene = GetObject().GetScene()) co_await audioPools.BuildAll(*scene);

  currentAmbientPercent = 0;
  UpdateAmbience(0);
  // Cleared before TogglePlay, which returns at once while loading. The clock is set to stopped
  // first, so the toggle starts it; in tutorial mode it stays stopped and RunTutorial follows.
  loading = false;
  clock->playing = false;
  if (!tutorialMode) TogglePlay();
}

// ---- the frame ---------------------------------------------------------------------------------

void RGPlayer::Update() {
  if (copy_ || !clock || loading) return;
  // The static flag can change during a play, so it is handed to the clock anew before each step.
  clock->tutorialMode = tutorialMode;
  clock->Step();
  // A combo of 25 gives 0.25, and from 100 upwards the value stays at 1.
  UpdateAmbience(std::clamp(static_cast<float>(combo) / 100.0f, 0.0f, 1.0f));
}

void RGPlayer::ReadInputs() {
  if (!judge) return;
  // A window resized during play moves the lanes on the screen: the touches follow them.
  if (engine::Input::ScreenSize() != laidOutFor_) LayOutLanes();
  judge->ReadInputs(Paused());
}

void RGPlayer::CheckHit() {
  if (!judge) return;
  SyncActiveNotes();
  judge->CheckHit();
}

void RGPlayer::SyncActiveNotes() {
  judge->activeNotes.clear();
  // Walking the notes rather than the map gives the judge the same order each time, lane by lane
  // as Setup made them. It is rebuilt for every check, so a note whose view has gone drops out.
  for (const auto& note : allNotes) {
    if (activeNoteControllers.count(note.get())) judge->activeNotes.push_back(note.get());
  }
}

RGPlayerNoteController* RGPlayer::ViewOf(RuntimeNote& note, RuntimeSubLongHoldData* point) {
  auto it = activeNoteControllers.find(&note);
  RGPlayerNoteController* main = it == activeNoteControllers.end() ? nullptr : it->second.Get();
  // Without a point the note's own view is the answer. With one, the result is null if the main
  // view is gone, has no child for that point, or the child has been destroyed.
  if (!main || !point) return main;
  auto child = main->childControllers.find(point);
  return child == main->childControllers.end() ? nullptr : child->second.Get();
}

void RGPlayer::OnJudged(Judgement judgement, RuntimeNote& note, RuntimeSubLongHoldData* point) {
  RGPlayerNoteController* view = ViewOf(note, point);
  if (!view) {
    // Only notes with a view are judged; the counts must still hold if one went missing.
    if (judgement == Judgement::Perfect || judgement == Judgement::Normal) {
      // The argument is true only for a perfect hit; a poor or missed note breaks the combo
      // instead.
      AddCombo(judgement == Judgement::Perfect);
    } else {
      MissCombo();
    }
    return;
  }
  switch (judgement) {
    case Judgement::Perfect: view->Perfect(); break;
    case Judgement::Normal: view->Normal(); break;
    case Judgement::Poor: view->Poor(); break;
    case Judgement::Miss: view->PoorDelayClear(); break;
  }
}

void RGPlayer::InterruptKeysounds() {
  for (auto& [note, view] : activeNoteControllers) {
    // The views are held weakly, so one destroyed since it was entered is skipped.
    if (RGPlayerNoteController* shown = view.Get()) shown->InterruptSound();
  }
}

void RGPlayer::PlayAudioOnce(const std::string& clip, int lane, float volume) {
  // The returned voice is not kept, so this sound can't be cut short and runs until its timed
  // release.
  audioPools.PlayAudioOnce(clip, lane, volume);
}

// ---- play and pause ----------------------------------------------------------------------------

void RGPlayer::TogglePlay() {
  if (!clock || loading) return;
  clock->TogglePlay();
  UpdatePlayPauseState();
}

void RGPlayer::TogglePlayUI() {
  // Stricter than TogglePlay: the button does nothing once the play has ended or during the
  // tutorial, where the game itself controls the clock.
  if (!clock || loading || clock->ended || tutorialMode) return;
  TogglePlay();
  engine::CanvasGroup* pause = pauseObject.Get();
  if (!pause) return;
  // The overlay fades in while paused and takes the touches that would reach the lanes.
  const bool playing = clock->playing;
  // `playing` is the state after the toggle, so on resuming the fade starts from 1 and goes to 0,
  // and on pausing the reverse. Touches are blocked or let through at once, without waiting for
  // the fade.
  pause->alpha = playing ? 1.0f : 0.0f;
  pause->blocksRaycasts = !playing;
  pause->interactable = !playing;
  engine::Weak<engine::CanvasGroup> group = pause;
  // Stops the opposite fade if it is still running; otherwise two tweens would write the same
  // alpha on a quick pause and resume.
  engine::Tweens::KillById(playing ? "Show" : "Hide");
  engine::Tweens::Value(*this, pause->alpha, playing ? 0.0f : 1.0f, pauseFade, [group](float v) {
    // The tween may outlive the overlay, so it holds it weakly and writes nothing once it is gone.
    if (engine::CanvasGroup* shown = group.Get()) shown->alpha = v;
  })->SetId(playing ? "Hide" : "Show");
}

void RGPlayer::UpdatePlayPauseState() {
  const bool playing = Playing();
  if (engine::Image* state = playPauseSprite.Get()) state->sprite = playing ? pauseSprite : playSprite;
  // Leaving and restarting are offered only while the play stands still.
  if (engine::Button* leave = leaveButton.Get()) leave->GetObject().SetActive(!playing);
  if (engine::Button* again = restartButton.Get()) again->GetObject().SetActive(!playing);
}

}  // namespace Tavrin::Rhythm
