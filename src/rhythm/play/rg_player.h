// The controller of the scene "Rhythm Game Player": opens the chosen song's chart and package,
// builds the runtime notes, the view pools and the keysound pools, runs the first-play lesson
// when it is due, plays the chart, counts combo and score, shows the ending, stores the best
// complete rate and leaves for the island or plays again.
//
// The song menu and the song downloader set the statics below (ReadyGame) before they change to
// the scene, and hand the song's package over in `loadedBundle`; they are kept across plays.
//
// One header, spread over files by concern: rg_player.cpp (statics, start, opening, loading and
// set-up, the frame), rg_player_score.cpp (combo, score, progress marks, the ending),
// rg_player_exit.cpp (pause, leaving and playing again), rg_player_views.cpp (note views, rings,
// the progress display, the ambience and the finger markers) and rg_player_tutorial.cpp (the
// first-play lesson).
#pragma once

#include "engine/assets/asset_package.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "rhythm/chart.h"
#include "rhythm/difficulty.h"
#include "rhythm/imported_audio.h"
#include "rhythm/keysounds/keysound_pools.h"
#include "rhythm/runtime/note_judge.h"
#include "rhythm/runtime/play_clock.h"
#include "rhythm/runtime/runtime_note.h"
#include "rhythm/runtime/timeline.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ConfirmationWindow;
namespace Tavrin {
class ObjectPool;
}

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class LineGraphic;
class Object;
class ParticleSystem;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin::Rhythm {

class GameProgressBarController;
class RGPlayerNoteController;
class RGPlayerPNMText;

class RGPlayer final : public engine::Component, public JudgementListener, public PlayStepListener {
 public:
  // The scene's name as the shell loads it.
  static constexpr std::string_view kSceneName = "Rhythm Game Player";
  // The checkpoint of the first-play lesson, and the one of the dialogue after it on the island.
  static constexpr const char* kTutorialCheckpoint = "MemCount23";
  static constexpr const char* kAfterTutorialCheckpoint = "MemCount23B";
  // Play supports at most this many lanes.
  static constexpr size_t kMaxLanes = 4;

  // ---- statics, set before the scene loads ----
  // The scene's controller; none once it is destroyed with its scene.
  static RGPlayer* Instance() { return instance_.Get(); }
  static inline std::string loadedProjectName;  // song id: chart and package name
  static inline std::string localizedSongName;  // the song's name in the current language
  static inline float speedMultiplier = 1;      // the player's scroll speed setting
  static inline float latency = 0;              // ms, -500 to 2000: shifts every judgement window
  static inline Difficulty difficulty = Difficulty::Easy;
  static inline bool tutorialMode = false;  // the first-play lesson runs before the song
  static inline bool tutorialEnd = false;   // this play ran the lesson
  // The song's package. The song downloader sets it once the package is open; the scene waits
  // for it.
  static inline std::shared_ptr<engine::AssetPackage> loadedBundle;
  // One shared empty list for callers that find nothing.
  static const std::vector<Runtime::RuntimeNote*>& EmptyReturnList() {
    static const std::vector<Runtime::RuntimeNote*> empty;
    return empty;
  }

  // Stores the song and its settings for the next play; `delay` is the latency in ms.
  static void ReadyGame(std::string projectName, std::string localizedProjectName, float speedMultiplier,
                        float delay, Difficulty difficulty);
  // Forgets the statics; part of the engine's shutdown.
  static void ResetStatics();

  // ---- set in the scene ----
  // The parents of the five view pools and the templates the pools copy.
  engine::Weak<engine::Object> rgPlayerNoteParent, rgPlayerLineRendererParent, rgPlayerHoldRingParent,
      rgPlayerPNMParent, rgPlayerRebateParent;
  std::function<engine::Object&(engine::Object& parent)> noteTemplate, lineTemplate, holdRingTemplate,
      pnmTemplate, rebateTemplate;
  engine::Weak<engine::Object> playInfoRoot, nextBar, lastBar;
  // Rectangles of the play field: the run of the notes, the perfect line, the canvas.
  engine::Weak<engine::Object> trackArea, perfectLine, canvasSizeReference, transformPointReference;
  engine::Weak<engine::Image> perfectLineImage;
  std::vector<engine::Weak<engine::Object>> playableTrackTransforms;  // lane centres, left to right
  engine::Weak<engine::Image> middleSprite;
  float middlePictureAlpha = 0.3f;  // how strongly the song's picture shows behind the lanes
  std::vector<engine::Weak<engine::Image>> trackRings, trackLeftRings, trackRightRings, trackHoldRings;
  engine::Weak<engine::Text> comboText, scoreText, songName;
  engine::Weak<engine::Object> progresBar, progressPointer;
  engine::Weak<GameProgressBarController> progressBarController;
  engine::Weak<engine::Button> playPauseStateBtn, leaveButton, restartButton;
  engine::Weak<engine::Image> playPauseSprite;
  engine::SpriteRef pauseSprite, playSprite;  // the state button shows "Pause" while playing
  engine::Weak<engine::CanvasGroup> pauseObject;
  float pauseFade = 0.18f;  // seconds the overlay takes to show or hide
  // The ending.
  engine::Weak<engine::Object> endingParent, perfectText;
  engine::Weak<engine::ParticleSystem> badEnding, normalEnding, perfectEnding;
  engine::Weak<engine::Text> endingScore;
  float endingScoreRise = 0.6f;  // seconds the result takes to rise into place
  // The ambience.
  engine::Weak<engine::CanvasGroup> normalTree, sakuraTree;
  engine::Weak<engine::Image> cloudFront, cloudBack, sakuraOverlay;
  engine::Weak<engine::ParticleSystem> butterflyL, butterflyR, butterflyM;
  engine::Color sakuraOverlayStartColor, sakuraOverlayEndColor, cloudFrontStartColor, cloudFrontEndColor,
      cloudBackStartColor, cloudBackEndColor;
  float maxButterfly = 6;
  engine::Weak<ConfirmationWindow> confirmationWindow;
  // The play's message when a song cannot be played.
  engine::Weak<ConfirmationWindow> messageWindow;
  // The music's source, on the metronome's object.
  engine::Weak<Metronome> metronome;

  // ---- state ----
  std::shared_ptr<Project> project;
  std::shared_ptr<TestConfiguration> testConfig;
  std::shared_ptr<Runtime::Timeline> timeline;  // none when no chart is set up
  engine::Weak<engine::AudioSource> musicAudio;
  float perfectRange = 0, normalRange = 0, hitCheckRange = 0;
  std::vector<std::unique_ptr<Runtime::RuntimeNote>> allNotes;  // lane by lane
  std::map<Runtime::RuntimeNote*, engine::Weak<RGPlayerNoteController>> activeNoteControllers;
  int combo = 0, perfectCount = 0, normalCount = 0;
  int maxCombo = 0;  // the number of judgements the chart can give
  bool active = false;
  bool loading = false;
  ImportedAudios importedAudios;
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> importedImages;
  KeysoundPools audioPools;
  std::shared_ptr<ObjectPool> playerNotePool, playerLineRendererPool, playerHoldRingPool, playerPNMTextPool,
      playerRebatePool;
  std::vector<float> barOfPerfectPoor;
  bool pooring = false;
  float pooringTimer = 99;
  float currentAmbientPercent = 0;
  std::map<int, engine::Weak<engine::SkeletonGraphic>> rebates;  // by finger id
  std::shared_ptr<engine::AssetPackage> loadedSongBundle;
  std::vector<std::unique_ptr<Runtime::RuntimeNote>> tutorialTempOfficialNotes;
  std::shared_ptr<Runtime::Timeline> tutorialTempTimeline;
  std::shared_ptr<Project> tutorialTempProject;
  // The judgement of this play and the clock: the lane listeners, windows and lane states live
  // in `judge`; `clock` has `playing` and `ended`.
  std::unique_ptr<NoteJudge> judge;
  std::unique_ptr<PlayClock> clock;
  // Why the song could not be opened; empty while it plays.
  std::string failure;

  // ---- play ----
  bool Paused() const { return !clock || !clock->playing; }
  bool Playing() const { return clock && clock->playing; }
  bool Ended() const { return clock && clock->ended; }
  void TogglePlay();
  // The pause button's action.
  void TogglePlayUI();
  void UpdatePlayPauseState();
  void Restart() { ExitPlayer(true); }
  void Leave() { ExitPlayer(false); }

  // ---- combo and score (rg_player_score.cpp) ----
  float GetPercentScore() const;
  void AddCombo(bool perfect);
  void MissCombo();
  void UpdateCombo();
  void UpdateScore();
  int FindMaxPossibleCombo() const;
  void AnyPoor();
  void AnyPerfectOrNormal();
  void RefreshMaterial(float time);
  // The score in the percent format: 87.5 % shows as "87.50 %".
  static std::string FormatPercent(float fraction);

  const engine::AudioClip* FindImportedAudio(std::string_view name) const {
    return importedAudios.FindImportedAudio(name);
  }
  std::shared_ptr<const engine::Sprite> FindImportedImage(std::string_view name) const;

  // ---- views (rg_player_views.cpp) ----
  void UpdateNoteControllers() override;
  void UpdateRings() override;
  void UpdateTimeInfo() override;
  void UpdateAmbience(float percentTotal);
  void UpdateRebate() override;
  void Recycle(RGPlayerNoteController& controller);
  void Recycle(RGPlayerPNMText& text);
  // Hides every other judgement text still showing where `text`, about to be shown, will pass
  // as it rises.
  void HideTextsCoveredBy(const RGPlayerPNMText& text);
  // The marker under the finger that lane `lane` follows takes `colour` (a good swipe's), until
  // the finger lifts.
  void TintFingerMarker(int lane, engine::Color colour);
  // A finger marker's closing animation has played: `end` runs.
  void WaitForAnimation(engine::SkeletonGraphic& effect, std::function<void()> end);
  void RecycleLine(engine::LineGraphic& line);
  // Every view back to its pool, before the notes they show go.
  void RecycleAllViews();
  // The visible span of the note run, in seconds.
  float WindowLength() const;
  // A note's keysound, once on its lane.
  void PlayAudioOnce(const std::string& clip, int lane, float volume);

  // ---- the lesson (rg_player_tutorial.cpp) ----
  engine::Routine TutorialStart();
  engine::Routine TutorialStep1Tap(bool retry);
  engine::Routine TutorialStep2DragHold(bool retry);
  engine::Routine TutorialStep3Swipe(bool retry);
  engine::Routine TutorialEnd();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // ---- start and loading (rg_player.cpp) ----
  engine::Routine SceneStart();
  engine::Routine OpenGame();
  engine::Routine LoadingSession();
  void ResetVariables();
  void ImportProjectAudios();
  void ImportProjectImages();
  engine::Routine Setup();
  // Checks what play relies on in a chart; the reason it cannot be played, or empty.
  std::string CheckPlayable(const Project& chart) const;
  // The song cannot be played: the message, then home with input free.
  void FailToOpen(std::string reason);
  // A judge for `chart`, its lanes laid over the scene's lanes.
  void MakeJudge(const Project& chart);
  void LayOutLanes();
  void SyncActiveNotes();

  // ---- PlayStepListener, JudgementListener ----
  void ReadInputs() override;
  void CheckHit() override;
  void ShowEnding() override;
  void InterruptKeysounds() override;
  void OnJudged(Judgement judgement, Runtime::RuntimeNote& note,
                Runtime::RuntimeSubLongHoldData* point) override;
  RGPlayerNoteController* ViewOf(Runtime::RuntimeNote& note, Runtime::RuntimeSubLongHoldData* point);

  // ---- the ending and leaving (rg_player_score.cpp, rg_player_exit.cpp) ----
  engine::Routine ShowScore(float p, std::function<void()> end);
  void ExitPlayer(bool restart);
  engine::Routine UnloadSession(bool restart);
  // The play again from its start under the loading cover, with the same package.
  engine::Routine RestartGame();
  void GoHome();

  // ---- the lesson ----
  engine::Routine RunTutorial();
  // One step of the lesson (0 tap, 1 drag hold, 2 swipe); the three differ only in their row.
  engine::Routine RunTutorialStep(int step, bool retry);
  // The lesson's one-note chart of `songLength` seconds in place of the song's.
  void SetUpTutorialChart(std::shared_ptr<PlayableTrackNode> node, float songLength);
  engine::Routine PlayDialogue(std::string id);
  engine::Routine AskToRetry(bool* answer, bool* repeat);

  static inline engine::Weak<RGPlayer> instance_;
  bool copy_ = false;
  int pendingImports_ = 0;      // audio clips still decoding
  glm::vec2 laidOutFor_{0, 0};  // the screen size the lanes' touch areas were measured on
};

}  // namespace Tavrin::Rhythm
