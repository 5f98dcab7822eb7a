// Leaving the play for the island, or playing the song again with the same package.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool_manager.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "story/tutorial_trigger.h"
#include "ui/localisation/localization_manager.h"

namespace Tavrin::Rhythm {

// Restart() passes true and Leave() false, so both ways out begin here. Nothing happens during the
// lesson or while `loading` is set, which keeps a second press from starting another unload once
// UnloadSession has begun. The clock, the music and the ending's effects are stopped here;
// everything else is taken down in UnloadSession.
void RGPlayer::ExitPlayer(bool restart) {
  if (tutorialMode || loading) return;
  if (Playing()) TogglePlay();
  if (Metronome* beat = metronome.Get()) beat->Stop();
  if (engine::Object* ending = endingParent.Get()) ending->SetActive(false);
  for (auto* effect : {&badEnding, &normalEnding, &perfectEnding}) {
    if (engine::ParticleSystem* system = effect->Get()) system->Stop(true);
  }
  StartRoutine(UnloadSession(restart));
}

engine::Routine RGPlayer::UnloadSession(bool restart) {
  engine::Time::SetTargetFrameRate(45);
  // Set before the wait, so that an ExitPlayer call in the frame between is turned away.
  loading = true;
  co_await engine::NextFrame();

  // The order matters from here on: the views hold plain pointers to the runtime notes, so they go
  // back to their pools while allNotes still owns those notes.
  RecycleAllViews();
  auto* registry = Tavrin::ObjectPoolManager::Instance();
  for (auto* pool : {&playerNotePool, &playerLineRendererPool, &playerHoldRingPool, &playerPNMTextPool,
                     &playerRebatePool}) {
    if (!*pool) continue;
    (*pool)->FreeAllObjects();
    if (registry) registry->RemoveObjectPool((*pool)->PoolName(), false);
    // A restart's set-up makes its pools anew.
    for (const Tavrin::PoolEntry& entry : (*pool)->pool) {
      if (engine::Object* object = entry.GameObject()) engine::Destroy(object);
    }
  }
  if (judge) judge->DropPending();
  clock.reset();  // the audio thread lets go of the timeline first
  audioPools.DisposeAll();
  audioPools.audioPools.clear();
  // The source lets go of its clip before the imported clips are cleared, so that it is not left
  // holding one of them.
  if (engine::AudioSource* music = musicAudio.Get()) music->SetClip(nullptr);
  importedAudios.Clear();
  importedImages.clear();
  timeline.reset();
  judge.reset();
  activeNoteControllers.clear();
  allNotes.clear();
  playerNotePool.reset();
  playerLineRendererPool.reset();
  playerHoldRingPool.reset();
  playerPNMTextPool.reset();
  playerRebatePool.reset();
  if (engine::Image* middle = middleSprite.Get()) middle->sprite = {};
  for (auto& [finger, effect] : rebates) {
    if (auto* shown = effect.Get()) shown->GetObject().SetActive(false);
  }
  rebates.clear();
  engine::Input::SetMultiTouch(false);
  active = false;
  // A restart passes here as well as a return home, so either one marks the lesson's checkpoint.
  if (auto save = Aerivale::GameSave::currentSave) save->TutorialCheckpointDone(kTutorialCheckpoint);

  // A restart keeps loadedBundle and loadedSongBundle for the next run; GoHome is where the
  // package is unloaded.
  if (restart) {
    co_await RestartGame();
    co_return;
  }
  GoHome();
}

// With no shell there is no cover to draw, and SceneStart runs straight away. Otherwise SceneStart
// is started from the fade's callback, behind the cover, and this routine waits on
// `sceneInitialized` to know when to lift it.
engine::Routine RGPlayer::RestartGame() {
  GlobalManager* shell = GlobalManager::Instance();
  if (!shell) {
    StartRoutine(SceneStart());
    co_return;
  }
  if (shell->loadText) shell->loadText->text = LocalizationManager::GetValue("GoingToMusic");
  // The callback runs later, when the player may be gone, so it holds the player weakly and checks
  // it before use.
  engine::Weak<RGPlayer> self = this;
  shell->ScreenFadeInColor(
      shell->colorToFade, 1,
      [self] {
        RGPlayer* player = self.Get();
        GlobalManager* manager = GlobalManager::Instance();
        if (!player || !manager) return;
        manager->sceneInitialized = false;
        player->StartRoutine(player->SceneStart());
      },
      true);
  // The cover lifts once the play stands ready again.
  co_await engine::Until([shell] { return !shell->sceneInitialized; });
  // The wait above must see the flag fall first. It can still be true from the earlier load, and
  // waiting for true alone would then lift the cover before SceneStart had begun.
  co_await engine::Until([shell] { return shell->sceneInitialized; });
  shell->ScreenFadeOutColor(shell->colorToFade, 1, {}, true);
}

namespace {

// The lesson's play ends on the island with Veyla's closing words.
void CloseTheLesson() {
  if (!RGPlayer::tutorialEnd) return;
  DialogControl* dialog = DialogControl::Instance();
  if (!dialog) return;
  // Set before StartDialog, so that it is in place whenever the dialogue ends. The checkpoint is
  // marked and saved at the end of the words, not at their start.
  dialog->onAllDialogFinished = [] {
    if (auto* trigger = TutorialTrigger::Instance()) trigger->UnleashControl();
    if (auto save = Aerivale::GameSave::currentSave) {
      save->TutorialCheckpointDone(RGPlayer::kAfterTutorialCheckpoint);
      Aerivale::GameSave::Save(*save);
    }
  };
  dialog->StartDialog("T091_D_01");
}

// Back on the island the song menu opens again where the player left it.
engine::Routine BackToTheSongMenu(int page, MusicGameWindow::Sorting sorting, MusicGameWindow::Order order) {
  // A lesson that is due now comes first.
  if (auto* trigger = TutorialTrigger::Instance(); trigger && trigger->Trigger()) co_return;
  engine::Weak<MusicGameWindow> menu = MusicGameWindow::Instance();
  if (!menu) {
    CloseTheLesson();
    co_return;
  }
  menu->OpenWindow();
  // The menu is held weakly, so the wait also ends if it is destroyed while opening. The page is
  // set once the window is open and no longer animating.
  co_await engine::Until([menu] { return !menu || (menu->open && !menu->animating); });
  if (menu) menu->ShowPage(page, sorting, order);
  CloseTheLesson();
}

}  // namespace

// Both references to the package are dropped, the static one too, since the scene waits for
// `loadedBundle` and must not find the old song there. The fade, the island's load and the menu
// then follow one another through callbacks.
void RGPlayer::GoHome() {
  if (loadedSongBundle) loadedSongBundle->Unload();
  loadedSongBundle.reset();
  loadedBundle.reset();
  GlobalManager* shell = GlobalManager::Instance();
  if (!shell) return;
  if (shell->loadText) shell->loadText->text = LocalizationManager::GetValue("GoingWorld");
  // Read now and captured by value: the callbacks below use nothing of this player, which goes
  // with its scene.
  const int page = MusicGameWindow::currentPage;
  const MusicGameWindow::Sorting sorting = MusicGameWindow::currentSorting;
  const MusicGameWindow::Order order = MusicGameWindow::currentOrder;
  shell->ScreenFadeInColor(
      shell->colorToFade, 1,
      [page, sorting, order] {
        GlobalManager* manager = GlobalManager::Instance();
        if (!manager) return;
        // The music decodes while the island loads and plays from the moment it is back.
        manager->LoadBGMData();
        manager->LoadSFX();
        manager->LoadScene(
            "MainScene", [](float progress) { engine::Log::Infof("Loading the island: {}", progress); },
            [page, sorting, order] {
              GlobalManager* after = GlobalManager::Instance();
              if (!after) return;
              after->ScreenFadeOutColor(after->colorToFade, 1, {}, true);
              after->StartRoutine(after->FadeInBGM({}));
              after->UnblockInput();
              // The shell hosts this routine, as the player's own routines cannot be counted on
              // once its scene is left.
              after->StartRoutine(BackToTheSongMenu(page, sorting, order));
            });
      },
      true);
}

}  // namespace Tavrin::Rhythm
