// Everything around the memory puzzle's board: loading a memory, the info panel, the charges,
// the clock and the turns, pause, win and loss, the lose panel, the record, the reward, the
// tutorial's first puzzle and the way back to the bonsai.
#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/main_ui.h"
#include "memories/bonsai.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"
#include "ui/windows/confirmation_window.h"

#include <algorithm>

using Aerivale::GameSave;
using Aerivale::MemoryData;
using Aerivale::MemoryPuzzleData;
using Aerivale::PuzzleRecord;

namespace {

// Complete and Failed both ask RequireTutorial about this checkpoint: true takes the ordinary
// ending, false the tutorial dialogue. Both dialogue methods then mark it done, so a win and a
// loss share the one checkpoint.
constexpr const char* kTutorialCheckpoint = "MemCount12B";
constexpr float kFirstEffectDelay = 1.5f;
// Seconds from the result to what follows it. A solved game waits half a second longer than a
// skipped one, which is the time the photo takes to fade in before the result shows.
constexpr float kCloseAfterSkip = 4, kCloseAfterSolve = 4.5f, kLoseAfter = 2, kLoseAfterDialogue = 0.5f;
// The shrink time is used twice, once for the tiles to vanish and once for them to grow back after
// the deal.
constexpr float kShrinkSeconds = 0.5f, kPhotoFadeSeconds = 0.5f;

std::string Text(std::string_view key) { return LocalizationManager::GetValue(key); }

// These helpers accept null, so a widget that is not set is passed over and callers need no check
// of their own.
void SetShown(engine::Component* part, bool shown) {
  if (part) part->GetObject().SetActive(shown);
}
void SetShown(engine::Object* part, bool shown) {
  if (part) part->SetActive(shown);
}

void SetOpacity(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  auto color = graphic->color;
  color.a = alpha;
  graphic->color = color;
}

void PlayAudio(const char* name) {
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio(name);
}

// The language picks between the border sprites, while the separate forChina flag below picks the
// seed sprite, so the two choices can differ. Without a manager both are false and the default
// sprites are used.
bool Zendo() {
  auto* manager = GlobalManager::Instance();
  return manager && manager->currentLanguage == "ZENDO";
}

bool ForChina() {
  auto* manager = GlobalManager::Instance();
  return manager && manager->forChina;
}

int OwnedAmount(const std::string& id) {
  const auto& save = GameSave::currentSave;
  return save ? save->FindItem(id)->amount : 0;
}

void Restart(const char* animation) { engine::Tweens::RestartById(animation); }

// One dialog belongs to the main UI and serves several prompts, so each caller must set its
// buttons, text and callbacks before opening it. Null when there is no main UI or no dialog.
ConfirmationWindow* SharedDialog() {
  auto* hub = MainUI::Instance();
  return hub && hub->confirmation ? hub->confirmation.Get() : nullptr;
}

// A puzzle's settings when the table has no row for the rarity: the defaults of the row.
MemoryPuzzleData::Ref Settings(MemoryData::Rarity rarity) {
  const auto found = MemoryPuzzleData::puzzleSettings.find(rarity);
  if (found != MemoryPuzzleData::puzzleSettings.end() && found->second) return found->second;
  auto fallback = std::make_shared<MemoryPuzzleData>();
  // RarityBorder reads the rarity from the settings, so the fallback has to carry the one asked
  // for.
  fallback->referencedRarity = rarity;
  return fallback;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------------

void MemoryPuzzleWindow::OnCreate() {
  // A second window destroys itself before it touches the shared pointers, which stay with the
  // first.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  Aerivale::RunningPuzzle::current = this;
}

void MemoryPuzzleWindow::OnDestroy() {
  // A duplicate removed in OnCreate must not clear the pointers of the window that is still in
  // use.
  if (instance_.Get() == this) {
    instance_.Reset();
    if (Aerivale::RunningPuzzle::current == this) Aerivale::RunningPuzzle::current = nullptr;
    ReleaseBoard();
  }
  UIWindow::OnDestroy();
}

engine::Routine MemoryPuzzleWindow::OnStart() {
  co_await UIWindow::OnStart();
  if (auto* button = startButton.Get()) button->onClick.Add(*this, [this] { StartGame(); });
  if (auto* button = skipButton.Get()) button->onClick.Add(*this, [this] { InstantComplete(); });
  if (auto* button = pauseButton.Get()) button->onClick.Add(*this, [this] { PauseGame(); });
  if (auto* button = resumeButton.Get()) button->onClick.Add(*this, [this] { ResumeGame(); });
  if (auto* button = giveUpButton.Get()) button->onClick.Add(*this, [this] { GiveUpGame(); });
  if (auto* button = watchAdRecover.Get()) button->onClick.Add(*this, [this] { WatchContinueVideo(); });
  // Giving up waits for the lose panel to finish closing before DelayClose leaves the puzzle.
  if (auto* button = giveUpRecover.Get())
    button->onClick.Add(*this, [this] { CloseLoseWindow([this] { DelayClose(); }); });
  // The panel closes only if the item was paid; when the player has too few, the callback is not
  // run and the panel stays open behind the notice.
  if (auto* button = useSkipItem.Get())
    button->onClick.Add(*this, [this] { InstantComplete([this] { CloseLoseWindow({}); }); });
}

// Opacity and input are set apart, so a group can be seen without taking taps, as the board is on
// the info panel.
void MemoryPuzzleWindow::SetGroup(engine::CanvasGroup* group, float alpha, bool live) {
  if (!group) return;
  group->alpha = alpha;
  group->interactable = live;
  group->blocksRaycasts = live;
}

// ---- loading a memory ---------------------------------------------------------------------------

void MemoryPuzzleWindow::SetWithMemory(const std::string& memoryID, float timeOverride, int sizeOverride,
                                       int turnOverride, bool /*allRandom*/) {
  // Loads a memory and returns the window to its info panel; EndPuzzle uses it to reset the window
  // after a game. An unknown id returns before any state is changed.
  MemoryData::Ref row;
  if (!MemoryData::TryGetMemoryData(memoryID, row) || !row) {
    engine::Log::Error("MemoryPuzzleWindow: no memory " + memoryID + " to play.");
    return;
  }
  data = row;
  puzzleData = Settings(row->rarity);
  const auto& save = GameSave::currentSave;
  // A plain pointer into the save's list, or to the shared empty record, whose address is the sign
  // of a memory not yet completed. It must be fetched again after the list changes, as Complete
  // does.
  puzzleRecord = save ? &save->FindPuzzleRecord(memoryID) : &PuzzleRecord::Empty();
  // An override of zero or less means the table's value. EndPuzzle passes the current limits back
  // in, so a retry keeps them.
  timeLimit = timeOverride > 0 ? timeOverride : puzzleData->seconds;
  turnLimit = turnOverride > 0 ? turnOverride : puzzleData->turn;
  // The pool holds boards of up to 7 a side, and a board needs two.
  size = std::clamp(sizeOverride > 0 ? sizeOverride : puzzleData->size, kMinSize, kMaxSize);
  currentTime = timeLimit;
  currentTurn = turnLimit;
  // Must be false before the tiles are built: they start out at home, and a running game would
  // count that as a win on the next check.
  start = false;

  auto photo = row->GetPhoto();
  if (auto* image = preview.Get()) image->sprite = photo;
  InitializePuzzlePieces(photo, size);
  // Fills the info panel from the data, settings and record, so all three must be set by now.
  OnOpen();
  onBackPressedCloseWindow = false;
  SetBackPress([this] {
    CloseWindow();
    ShowBonsaiPuzzlePage();
  });
  // The board can be seen but takes no taps until the deal in StartGame makes it live.
  SetGroup(puzzleGroup.Get(), 1, false);
  SetGroup(infoGroup.Get(), 0, true);
  SetGroup(loseGroup.Get(), 0, false);
  SetGroup(playGroup.Get(), 0, false);
  SetShown(loseGroup.Get(), false);
  SetShown(pauseGO.Get(), false);
  SetShown(completeGO.Get(), false);
  Restart("EndPuzzle");
}

void MemoryPuzzleWindow::OnOpen() {
  if (!puzzleData || !data) return;
  // Tested by address, not by contents: any record in the save, even one won by skipping, makes
  // the memory an old one, which shows its photo and record instead of the reward and the skip.
  const bool isNew = !puzzleRecord || puzzleRecord == &PuzzleRecord::Empty();
  SetShown(preview.Get(), !isNew);
  SetShown(previewFinishedGO.Get(), !isNew);
  SetShown(bestRecordGO.Get(), !isNew);
  SetShown(rewardGO.Get(), isNew);
  SetShown(skipGO.Get(), isNew);
  SetShown(skipButton.Get(), isNew);
  // For a new memory the hidden photo starts fully clear, so that the fade in Complete can bring
  // it up from nothing.
  SetOpacity(preview.Get(), isNew ? 0 : 1);
  for (engine::Object* part : {preview ? &preview->GetObject() : nullptr, puzzleRoot.Get()})
    if (part) part->transform.SetAnchoredPosition(kInfoPlace);

  SetLocalizedLabel(infoTimeText.Get(), MinutesSeconds(puzzleData->seconds));
  SetLocalizedLabel(infoTurnText.Get(), std::to_string(puzzleData->turn));
  if (isNew) {
    std::string rewardID, skipID;
    int32_t rewardAmount = 0, skipAmount = 0;
    puzzleData->GetRewardAndAmount(rewardID, rewardAmount);
    puzzleData->GetSkipAndAmount(skipID, skipAmount);
    // The sprite changes only for dandelions; for another reward the image keeps the one it has.
    if (auto* image = infoReward.Get(); image && rewardID == "dandelion")
      image->sprite = dandelionRewardSprite;
    SetLocalizedLabel(infoRewardAmount.Get(), "x" + std::to_string(rewardAmount));
    if (auto* image = infoSkip.Get())
      image->sprite = engine::AssetCache::LoadResourceSprite("Sprites/Items/" + skipID);
    // Owned against needed: three items owned and one needed reads "3/1".
    SetLocalizedLabel(infoSkipAmount.Get(),
                      std::to_string(OwnedAmount(skipID)) + "/" + std::to_string(skipAmount));
    SetLocalizedLabel(startButtonText.Get(), Text("StartGame"));
  } else {
    // The order matters: a game extended by a video and then finished with the skip item has both
    // flags set and is shown as skipped.
    if (puzzleRecord->skipped) {
      SetLocalizedLabel(bestRecord.Get(), Text("Skipped"));
    } else if (puzzleRecord->extended) {
      SetLocalizedLabel(bestRecord.Get(), Text("OverTime"));
    } else {
      // A negative time is shown as zero; 75.5 seconds reads "01:15.50".
      const auto best = engine::TimeSpan::FromSeconds(std::max(0.0f, puzzleRecord->bestTime));
      SetLocalizedLabel(bestRecord.Get(), best.ToString("mm\\:ss\\.ff").value_or(""));
    }
    if (auto* frame = memoryRarityBorder.Get()) frame->sprite = RarityBorder(false);
    SetLocalizedLabel(startButtonText.Get(), Text("TryAgain"));
  }
}

// ---- charges and the start ----------------------------------------------------------------------

double MemoryPuzzleWindow::ResetSecondsLeft() {
  // The reset time is in minutes, the result in seconds: with 60 minutes and 20 of them gone, 3600
  // - 1200 = 2400 are left. Once the time has passed the result is negative, which MinutesSeconds
  // shows as zero. Without a save it is 0.
  const auto& save = GameSave::currentSave;
  if (!save) return 0;
  const auto elapsed = (Aerivale::TimeManager::NowUTC() - Aerivale::TimeManager::TimeDiffLastRun()) -
                       Aerivale::ToDateTime(save->lastPuzzleResetTime);
  return GameSave::PUZZLE_GAME_RESET_TIME * 60 - elapsed.TotalSeconds();
}

std::string MemoryPuzzleWindow::MinutesSeconds(double seconds) {
  // Negative values count as zero, so a clock that ran slightly past its end reads "00:00"; 90
  // seconds reads "01:30".
  return engine::TimeSpan::FromSeconds(std::max(0.0, seconds)).ToString("mm\\:ss").value_or("");
}

// Starts a game in two steps: it pays the charge and resets the clock and turns at once, then
// shrinks the tiles, and only when they are gone does the deal set the game running.
void MemoryPuzzleWindow::StartGame() {
  const auto& save = GameSave::currentSave;
  if (!save || start) return;
  // The bonsai refills the charges only while it is shown; an hour that ran out while this
  // window was open has refilled them too, rather than offer a video for charges already due.
  if (auto* tree = bonsai.Get()) tree->CheckRefillPuzzleGame(false);
  if (save->puzzleGameCharges >= GameSave::MAX_CHARGES_PUZZLE_GAME) {
    // The first game of a full set starts the hour after which the charges return; the device's
    // own clock, as the bonsai's refill reads it back through the guarded one.
    save->lastPuzzleResetTime = Aerivale::ToStreamTime(Aerivale::TimeManager::DeviceNowUTC());
  } else if (save->puzzleGameCharges <= 0) {
    ShowResetPrompt();
    return;
  }
  // Reached only with at least one charge. From a full set the waiting time has just been stamped;
  // from a partly used set the time already running is kept.
  --save->puzzleGameCharges;

  // Cleared for each game, so a video watched in an earlier try does not mark this one's record as
  // over time.
  everExtended = false;
  currentTime = timeLimit;
  currentTurn = turnLimit;
  UpdateTimeText();
  UpdateTurnText();
  SetOpacity(preview.Get(), 0);
  SetShown(preview.Get(), false);
  SetShown(previewFinishedGO.Get(), false);
  if (auto* group = playGroup.Get()) group->alpha = 0;
  // The running flag rises only after the shrink, so until then it is this that stops a second tap
  // on the start button from paying another charge.
  SetGroup(infoGroup.Get(), infoGroup ? infoGroup->alpha : 0, false);
  Restart("StartPuzzle");
  PlayAudio("SelectMemorySeed");

  // Each tile's callback holds its own copy of the deal; the flag is shared through a pointer so
  // that all copies see the same one. A plain bool would let every tile shuffle the board again.
  auto dealt = std::make_shared<bool>(false);
  auto deal = [this, dealt] {
    // Every tile's shrink ends in the same frame; the first deals the board for all.
    if (*dealt) return;
    *dealt = true;
    // The clock runs from here, not from the tap. The shuffle follows in the same call, so no
    // frame can check the board while it still lies solved.
    start = true;
    SwapRandom(size);
    SetGroup(playGroup.Get(), 1, true);
    SetGroup(puzzleGroup.Get(), 1, true);
    // The photo moves together with the board, so that after a win it fades in over the tiles.
    for (engine::Object* part : {preview ? &preview->GetObject() : nullptr, puzzleRoot.Get()})
      if (part) part->transform.SetAnchoredPosition({0, 0});
  };
  bool any = false;
  for (auto& piece : puzzlePieces) {
    auto* tile = piece.Get();
    if (!tile) continue;
    any = true;
    engine::Weak<PuzzlePieceController> weak(tile);
    engine::Tweens::Scale(tile->GetTransform(), 0.0f, kShrinkSeconds)
        ->SetEase(engine::Ease::OutQuad)
        .OnComplete([deal, weak] {
          // The deal happens while the tiles are at scale zero, so their jump to new cells is not
          // seen; each then grows in its new place.
          deal();
          if (auto* grown = weak.Get())
            engine::Tweens::Scale(grown->GetTransform(), 1.0f, kShrinkSeconds)
                ->SetEase(engine::Ease::OutQuad);
        });
  }
  // When the photo could not be cut there is no tween to call back, and the game would never
  // start.
  if (!any) deal();
  // Until the deal has run this does nothing, because PauseGame ignores a game that is not
  // running.
  SetBackPress([this] { PauseGame(); });
}

void MemoryPuzzleWindow::ShowResetPrompt() {
  auto* dialog = SharedDialog();
  if (!dialog) return;
  const std::string content =
      Text("ResetNow") + "\n\n" +
      LocalizationManager::FormatValues("PuzzleResetTimer", MinutesSeconds(ResetSecondsLeft()));
  engine::Weak<ConfirmationWindow> weakDialog(dialog);
  dialog->SetButtonName(Text("WatchADs"), Text("NoThx"));
  dialog->SetCloseButton(true);
  // Runs after the video, when the dialog may be gone, so it is held weakly and looked up again at
  // each step.
  auto onPaid = [weakDialog] {
    auto* shown = weakDialog.Get();
    if (!shown) return;
    auto tell = [weakDialog] {
      auto* again = weakDialog.Get();
      if (!again) return;
      again->SetButtonName(Text("OK"), "");
      again->SetCloseButton(false);
      again->SetConfirmation(
          "", nullptr, Text("ResetAlready"),
          [weakDialog] {
            if (auto* d = weakDialog.Get()) d->CloseWindow();
          },
          [weakDialog] {
            if (auto* d = weakDialog.Get()) d->CloseWindow();
          });
      again->OpenWindow();
    };
    // The video plays once the prompt has gone; should it still be closing, the word follows.
    if (shown->open) {
      // An open dialog is still the old prompt on its way out; changing its text now would show
      // the new words in the closing window.
      shown->onWindowClosed = tell;
    } else {
      tell();
    }
  };
  dialog->SetConfirmation(
      "", nullptr, content,
      [this, weakDialog, onPaid] {
        // Cleared first, so that Update stops writing the countdown into a dialog whose text is
        // about to change.
        resetPopupOpened = false;
        if (auto* ads = Aerivale::ADManager::Instance()) ads->ShowAvailableADResetPuzzleCD(onPaid);
        if (auto* d = weakDialog.Get()) d->CloseWindow();
      },
      [this, weakDialog] {
        resetPopupOpened = false;
        if (auto* d = weakDialog.Get()) d->CloseWindow();
      });
  dialog->onWindowOpen = [this] { resetPopupOpened = true; };
  dialog->OpenWindow();
}

// Runs each frame while the prompt's flag is set. The text must be put together as in
// ShowResetPrompt, or the prompt would change its wording on the first frame.
void MemoryPuzzleWindow::UpdateResetPopupText() {
  auto* dialog = SharedDialog();
  if (!dialog || !dialog->content) return;
  dialog->content->text =
      Text("ResetNow") + "\n\n" +
      LocalizationManager::FormatValues("PuzzleResetTimer", MinutesSeconds(ResetSecondsLeft()));
}

// ---- the clock, the turns and pause -------------------------------------------------------------

void MemoryPuzzleWindow::Update() {
  UIWindow::Update();
  if (resetPopupOpened) UpdateResetPopupText();
  // Clearing the flag is all that stops the clock: pause, the deal's animation and the result all
  // rely on it.
  if (!start) return;
  currentTime -= engine::Time::DeltaTime();
  UpdateTimeText();
  // Checked each frame because time can run out without a move; moves are checked at once in
  // SelectSecond.
  CheckWinLose();
}

void MemoryPuzzleWindow::UpdateTimeText() {
  SetLocalizedLabel(playTimeText.Get(), MinutesSeconds(currentTime));
}

void MemoryPuzzleWindow::UpdateTurnText() {
  // At least two digits and never below zero: 7 turns read "07".
  SetLocalizedLabel(playTurnText.Get(), engine::FormatOrPattern("{0:00}", std::max(0, currentTurn)));
}

void MemoryPuzzleWindow::CheckWinLose() {
  // Both Update and SelectSecond come here. The win and the loss clear the flag first, so a game
  // has one result.
  if (!start) return;
  // The win comes first: solving the board with the last turn wins.
  if (AllFinished()) {
    PlayerWin();
  } else if (currentTime <= 0 || currentTurn <= 0) {
    PlayerLost();
  }
}

void MemoryPuzzleWindow::PlayerWin() {
  start = false;
  Complete(false);
}

void MemoryPuzzleWindow::PlayerLost() {
  start = false;
  Failed();
}

void MemoryPuzzleWindow::PauseGame() {
  if (!start) return;
  // Only the opacity changes; the groups still take input, but taps on tiles are dropped while the
  // game is not running.
  if (auto* group = puzzleGroup.Get()) group->alpha = 0;
  if (auto* group = playGroup.Get()) group->alpha = 0;
  start = false;
  SetShown(pauseGO.Get(), true);
  SetBackPress([this] { ResumeGame(); });
}

void MemoryPuzzleWindow::ResumeGame() {
  // Only a paused game resumes; the info panel and the result are not paused games.
  if (start || !pauseGO || !pauseGO->ActiveSelf()) return;
  if (auto* group = puzzleGroup.Get()) group->alpha = 1;
  if (auto* group = playGroup.Get()) group->alpha = 1;
  start = true;
  SetShown(pauseGO.Get(), false);
  SetBackPress([this] { PauseGame(); });
}

// Leaves without a record or a reward, and the charge paid in StartGame is not returned. The
// selection is let go so that no border stays lit on the board.
void MemoryPuzzleWindow::GiveUpGame() {
  start = false;
  SetShown(pauseGO.Get(), false);
  DehighlighAll();
  select1.Reset();
  select2.Reset();
  CloseWindow();
}

// Adds to what is left, not to the limits: 0 seconds plus 30 gives 30, and a game lost on turns
// keeps its remaining seconds. It does not set the game running; that happens once the lose panel
// has closed in WatchContinueVideo.
void MemoryPuzzleWindow::AddTimeTurn(float time, int turn) {
  currentTime += time;
  currentTurn += turn;
  everExtended = true;
}

// ---- completion ---------------------------------------------------------------------------------

engine::SpriteRef MemoryPuzzleWindow::RarityBorder(bool complete) const {
  const bool sc = Zendo();
  switch (puzzleData ? puzzleData->referencedRarity : MemoryData::Rarity::N) {
    case MemoryData::Rarity::N:
      return complete ? (sc ? normalCompleteBorderSpriteSC : normalCompleteBorderSprite)
                      : (sc ? normalBorderSpriteSC : normalBorderSprite);
    case MemoryData::Rarity::R:
      return complete ? (sc ? rareCompleteBorderSpriteSC : rareCompleteBorderSprite)
                      : (sc ? rareBorderSpriteSC : rareBorderSprite);
    case MemoryData::Rarity::SR:
      return complete ? (sc ? superRareCompleteBorderSpriteSC : superRareCompleteBorderSprite)
                      : (sc ? superRareBorderSpriteSC : superRareBorderSprite);
    case MemoryData::Rarity::SSR:
      return complete ? (sc ? ssrCompleteBorderSpriteSC : ssrCompleteBorderSprite)
                      : (sc ? ssrBorderSpriteSC : ssrBorderSprite);
  }
  return nullptr;
}

engine::SpriteRef MemoryPuzzleWindow::SeedSprite(MemoryData::Rarity rarity) const {
  switch (rarity) {
    case MemoryData::Rarity::N: return normalSeedNormalSprite;
    case MemoryData::Rarity::R: return ForChina() ? rareSeedNormalSpriteSC : rareSeedNormalSprite;
    case MemoryData::Rarity::SR: return superRareSeedNormalSprite;
    case MemoryData::Rarity::SSR: return ssrSeedNormalSprite;
  }
  return nullptr;
}

// A win passes true and gets the rarity's effect and sound; a loss passes false and changes only
// the seed's picture.
void MemoryPuzzleWindow::ChangeSeedImageByRarity(MemoryData::Rarity rarity, bool playEffect) {
  if (auto* seed = completeSeed.Get()) seed->sprite = SeedSprite(rarity);
  if (!playEffect) return;
  switch (rarity) {
    case MemoryData::Rarity::N:
      PlayEffect(normalMemoryEffect.Get(), kFirstEffectDelay);
      PlayAudio("ReceiveMemorySeedNormal");
      break;
    case MemoryData::Rarity::R:
      PlayEffect(rareMemoryEffect.Get(), kFirstEffectDelay);
      PlayAudio("ReceiveMemorySeedRare");
      break;
    case MemoryData::Rarity::SR:
      PlayEffect(superRareMemoryEffect.Get(), kFirstEffectDelay);
      PlayAudio("ReceiveMemorySeedSuperRare");
      break;
    case MemoryData::Rarity::SSR:
      PlayEffect(ssrMemoryEffect.Get(), kFirstEffectDelay);
      PlayAudio("ReceiveMemorySeedSSR");
      break;
  }
}

void MemoryPuzzleWindow::PlayEffect(engine::ParticleSystem* particleSystem, float delay) {
  if (!particleSystem) return;
  // The effect may be destroyed during the delay, so it is looked up again before it plays.
  engine::Weak<engine::ParticleSystem> effect(particleSystem);
  Invoke("PlayEffect", delay, [effect] {
    if (auto* shown = effect.Get()) shown->Play();
  });
}

// Shows the result, writes the record, grants the first reward and sets up the way out. The
// argument is true when the skip item ended the game instead of a solved board.
void MemoryPuzzleWindow::Complete(bool withItem) {
  if (!data || !puzzleData) return;
  const auto& save = GameSave::currentSave;
  if (auto* border = completeBorder.Get()) {
    // Failed turns the border and the text off, and a later win needs them back.
    border->GetObject().SetActive(true);
    border->GetTransform().SetLocalScale(1.0f);
    SetOpacity(border, 1);
    border->sprite = RarityBorder(true);
  }
  if (auto* text = completeText.Get()) {
    text->GetObject().SetActive(true);
    SetOpacity(text, 0);
    text->GetTransform().SetLocalScale(0.8f);
  }
  SetShown(failedText.Get(), false);
  if (auto* seed = completeSeed.Get()) {
    seed->GetTransform().SetLocalScale(1.0f);
    SetOpacity(seed, 1);
  }
  ChangeSeedImageByRarity(data->rarity, true);
  if (auto* photo = completeMemoryPhoto.Get()) photo->sprite = Aerivale::Memory(data->memoryID).GetIcon();

  // Must be read before the record is written: afterwards there is one for every completed memory,
  // and the first reward would never be granted.
  const bool hadRecord = puzzleRecord && puzzleRecord != &PuzzleRecord::Empty();
  if (save) {
    PuzzleRecord record;
    record.id = data->memoryID;
    // Time used is the limit in the table less what is left: 120 seconds with 45 left records 75.
    // Turns are reckoned the same way.
    record.bestTime = puzzleData->seconds - currentTime;
    record.bestStep = puzzleData->turn - currentTurn;
    record.skipped = withItem;
    record.extended = everExtended;
    save->SetPuzzleRecord(record);
    // The list may have moved as it grew.
    puzzleRecord = &save->FindPuzzleRecord(data->memoryID);
    save->AddTravelLog(Aerivale::TravelLog::FirstCompleteMemoryPuzzle(data->memoryID));
  }

  float closeAfter = kCloseAfterSkip;
  if (withItem) {
    SetShown(completeGO.Get(), true);
    Restart("PuzzleAnyway");
    Restart("PuzzleComplete");
  } else {
    closeAfter = kCloseAfterSolve;
    if (auto* photo = preview.Get()) {
      // StartGame switched the photo off, so it has to be on again before the fade can be seen.
      photo->GetObject().SetActive(true);
      engine::Weak<engine::Image> weakPhoto(photo);
      engine::Weak<MemoryPuzzleWindow> self(this);
      engine::Tweens::Value(*this, photo->color.a, 1, kPhotoFadeSeconds,
                            [weakPhoto](float a) { SetOpacity(weakPhoto.Get(), a); })
          ->SetEase(engine::Ease::Linear)
          .OnComplete([self] {
            // The window may be gone when the fade ends, so it is reached through a weak reference
            // and not through this.
            auto* window = self.Get();
            if (!window) return;
            SetShown(window->completeGO.Get(), true);
            Restart("PuzzleAnyway");
            Restart("PuzzleComplete");
          });
    } else {
      SetShown(completeGO.Get(), true);
      Restart("PuzzleAnyway");
      Restart("PuzzleComplete");
    }
  }

  // A memory that already had a record pays nothing more; the window just closes after the result.
  if (hadRecord) {
    Invoke("DelayClose", closeAfter, [this] { DelayClose(); });
  } else {
    std::string rewardID;
    int32_t amount = 0;
    puzzleData->GetRewardAndAmount(rewardID, amount);
    if (save && rewardID == "dandelion" && amount > 0) {
      // The dandelions enter the save here. The queued window only shows the gain, so the reward
      // does not depend on the player seeing it.
      save->AddDandelion(amount, false);
      if (auto* hub = MainUI::Instance(); hub && hub->gainItemWindow)
        hub->gainItemWindow->AddGainItemToQueue(
            Aerivale::ReceiveItem(Aerivale::ReceiveItem::GainType::Dandelion, "", amount));
    }
    if (withItem || (save && save->RequireTutorial(kTutorialCheckpoint))) {
      Invoke("DelayCloseWithReward", closeAfter, [this] { DelayCloseWithReward(); });
    } else {
      Invoke("DelayTutorialDialogSuccess", closeAfter, [this] { DelayTutorialDialogSuccess(); });
    }
  }
  // One save at the end takes in the record, the travel log and the reward, and also the skip item
  // that InstantComplete removed before calling here.
  if (save) GameSave::Save(*save);
}

// Uses the same result screen as a win with the border and the text switched off. No record is
// written, so a new memory stays new and can still earn its reward.
void MemoryPuzzleWindow::Failed() {
  if (!data) return;
  SetShown(completeGO.Get(), true);
  SetShown(completeBorder.Get(), false);
  SetShown(completeText.Get(), false);
  if (auto* text = failedText.Get()) {
    text->GetObject().SetActive(true);
    SetOpacity(text, 0);
  }
  if (auto* seed = completeSeed.Get()) {
    seed->GetTransform().SetLocalScale(1.0f);
    SetOpacity(seed, 1);
  }
  // Sets the seed's picture without the effect and sound of a win.
  ChangeSeedImageByRarity(data->rarity, false);
  const auto& save = GameSave::currentSave;
  if (auto* photo = completeMemoryPhoto.Get()) photo->sprite = Aerivale::Memory(data->memoryID).GetIcon();
  Restart("PuzzleAnyway");
  Restart("PuzzleFailed");
  PlayAudio("ClickPuzzleFail");
  if (save && save->RequireTutorial(kTutorialCheckpoint)) {
    Invoke("OpenLoseWindow", kLoseAfter, [this] { OpenLoseWindow(); });
  } else {
    Invoke("DelayTutorialDialogFail", kLoseAfter, [this] { DelayTutorialDialogFail(); });
  }
}

// ---- the tutorial's first puzzle ----------------------------------------------------------------

void MemoryPuzzleWindow::PlayDialogueThen(const std::string& id, engine::Action then) {
  auto* dialogue = DialogControl::Instance();
  const bool known = DialogData::dialogList.contains(id) || DialogData::tutorialDialogs.contains(id);
  if (!dialogue || !known) {
    // A dialogue that is not there would never call back and leave the window stuck on its result.
    engine::Log::Warning("MemoryPuzzleWindow: no dialogue " + id + "; going on without it.");
    then();
    return;
  }
  dialogue->StartDialog(id);
  dialogue->onAllDialogFinished = std::move(then);
}

void MemoryPuzzleWindow::DelayTutorialDialogSuccess() {
  // Marked before the dialogue starts, so the checkpoint counts as done in the current save even
  // if the dialogue is never finished.
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(kTutorialCheckpoint);
  PlayDialogueThen("T082_D_01", [this] { DelayCloseWithReward(); });
}

void MemoryPuzzleWindow::DelayTutorialDialogFail() {
  if (auto save = GameSave::currentSave) save->TutorialCheckpointDone(kTutorialCheckpoint);
  // After the dialogue the lose panel waits another half second, in place of opening straight over
  // its end.
  PlayDialogueThen("T081_D_01",
                   [this] { Invoke("OpenLoseWindow", kLoseAfterDialogue, [this] { OpenLoseWindow(); }); });
}

// ---- the lose panel -----------------------------------------------------------------------------

void MemoryPuzzleWindow::OpenLoseWindow() {
  if (!puzzleData) return;
  if (auto* group = loseGroup.Get()) {
    group->GetObject().SetActive(true);
    SetGroup(group, 1, true);
  }
  if (auto* backdrop = loseBG.Get()) backdrop->GetTransform().SetLocalScale(0.0f);
  // Replaces the pause handler StartGame set; WatchContinueVideo puts that one back if the game
  // goes on.
  onBackPressed = emptyBackEvent;
  Restart("LoseOpen");
  SetLocalizedLabel(recoverText.Get(),
                    LocalizationManager::FormatValues("ExtendTimeTurn", puzzleData->videoAddSeconds,
                                                      puzzleData->videoAddTurns));
  const auto& save = GameSave::currentSave;
  // Looked up afresh in the save. The skip item is offered only for a memory without a record, as
  // on the info panel.
  const bool isNew = !save || &save->FindPuzzleRecord(data->memoryID) == &PuzzleRecord::Empty();
  SetShown(loseWindowNonFinishedGroup.Get(), isNew);
  if (isNew) {
    std::string skipID;
    int32_t amount = 0;
    puzzleData->GetSkipAndAmount(skipID, amount);
    if (auto* image = recoverUseSkipItem.Get())
      image->sprite = engine::AssetCache::LoadResourceSprite("Sprites/Items/" + skipID);
    SetLocalizedLabel(recoverUseSkipItemOwn.Get(),
                      std::to_string(OwnedAmount(skipID)) + "/" + std::to_string(amount));
  }
}

void MemoryPuzzleWindow::WatchContinueVideo() {
  auto* ads = Aerivale::ADManager::Instance();
  if (!ads) return;
  // Only a video watched to its end pays, and only then does the panel close. The manager keeps
  // the call beyond this window, which may be gone by the time the video ends.
  ads->ShowAvailableADPuzzleGameContinue(puzzleData, [weak = engine::Weak<MemoryPuzzleWindow>(this)] {
    if (!weak) return;
    MemoryPuzzleWindow* self = weak.Get();
    // The panel's closing belongs to the window, which runs it only while it is there.
    self->CloseLoseWindow([self] {
      // Undoes the result screen and shows the board as the player left it, with the time and
      // turns as they now stand.
      SetShown(self->completeGO.Get(), false);
      if (auto* group = self->puzzleGroup.Get()) group->alpha = 1;
      if (auto* group = self->playGroup.Get()) group->alpha = 1;
      self->UpdateTimeText();
      self->UpdateTurnText();
      // Set only after the panel has closed, so the added seconds do not run out during its
      // animation.
      self->start = true;
      self->SetBackPress([self] { self->PauseGame(); });
    });
  });
}

// Keeps the action until the panel is really gone; OnLoseWindowClosed then runs it. An empty
// action is allowed and just closes the panel.
void MemoryPuzzleWindow::CloseLoseWindow(engine::Action onClose) {
  if (auto* backdrop = loseBG.Get()) backdrop->GetTransform().SetLocalScale(1.0f);
  onLoseClose = std::move(onClose);
  // Input goes at once while the opacity stays for the animation; a second button tapped during
  // the closing would replace the stored action.
  if (auto* group = loseGroup.Get()) SetGroup(group, group->alpha, false);
  // Zero means no animation was restarted, so there is no end to wait for and the closing is
  // finished here.
  if (engine::Tweens::RestartById("LoseClose") == 0) OnLoseWindowClosed();
}

void MemoryPuzzleWindow::OnLoseWindowClosed() {
  if (auto* group = loseGroup.Get()) {
    SetGroup(group, 0, false);
    group->GetObject().SetActive(false);
  }
  // Taken out and cleared before it runs, because the action may open the panel again and store a
  // new one, which clearing afterwards would wipe.
  if (auto action = std::move(onLoseClose)) {
    onLoseClose = nullptr;
    action();
  }
}

// ---- the skip item ------------------------------------------------------------------------------

void MemoryPuzzleWindow::InstantComplete() { InstantComplete({}); }

// Pays the skip item and completes the memory, from the info panel or the lose panel. Without a
// save, without an item id or with too few items nothing is spent and the notice is shown instead;
// the callback runs only on success.
void MemoryPuzzleWindow::InstantComplete(engine::Action onComplete) {
  if (!puzzleData) return;
  const auto& save = GameSave::currentSave;
  std::string skipID;
  int32_t amount = 0;
  puzzleData->GetSkipAndAmount(skipID, amount);
  if (save && !skipID.empty() && OwnedAmount(skipID) >= amount) {
    Aerivale::Item cost;
    cost.id = skipID;
    cost.amount = amount;
    save->RemoveItem(cost);
    // Cleared before Complete, so that Update cannot also call the game lost while the result is
    // showing.
    start = false;
    // Stops further taps on the info panel, where another one on the skip button would pay a
    // second item.
    SetGroup(infoGroup.Get(), infoGroup ? infoGroup->alpha : 0, false);
    Complete(true);
    if (onComplete) onComplete();
    return;
  }
  ShowNotEnoughItem();
}

void MemoryPuzzleWindow::ShowNotEnoughItem() {
  auto* dialog = SharedDialog();
  if (!dialog) return;
  engine::Weak<ConfirmationWindow> weakDialog(dialog);
  auto close = [weakDialog] {
    if (auto* d = weakDialog.Get()) d->CloseWindow();
  };
  dialog->SetButtonName("", Text("Back"));
  dialog->SetCloseButton(true);
  dialog->SetConfirmation("", nullptr, Text("NotEnoughItem"), close, close);
  dialog->OpenWindow();
}

// ---- closing ------------------------------------------------------------------------------------

void MemoryPuzzleWindow::ShowBonsaiPuzzlePage() {
  if (auto* tree = bonsai.Get()) tree->ShowMemoryPuzzle();
}

// Sets the same memory up again with the limits just played. If the game was completed, its record
// now exists and the info panel offers another try instead of the reward.
void MemoryPuzzleWindow::EndPuzzle() {
  Restart("EndPuzzle");
  if (data) SetWithMemory(data->memoryID, timeLimit, size, turnLimit, false);
}

void MemoryPuzzleWindow::DelayClose() {
  SetShown(completeGO.Get(), false);
  // The reset comes before the close because loading the memory also sets up the window's groups
  // and back handler again.
  EndPuzzle();
  CloseWindow();
  ShowBonsaiPuzzlePage();
}

void MemoryPuzzleWindow::DelayCloseWithReward() {
  SetShown(completeGO.Get(), false);
  // Shared by both ways out below: at once when there is nothing to reveal, or after the last gain
  // window closes. The dandelion counter is refreshed only here, although the save has held the
  // new amount since Complete.
  auto finish = [this] {
    EndPuzzle();
    CloseWindow();
    ShowBonsaiPuzzlePage();
    if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
  };
  auto* hub = MainUI::Instance();
  auto* reveal = hub ? hub->gainItemWindow.Get() : nullptr;
  // Nothing queued (a reward other than dandelions grants nothing): no reveal to wait for.
  if (!reveal || !reveal->gainItemQueue || reveal->gainItemQueue->empty()) {
    finish();
    return;
  }
  reveal->StartShowingItemViews();
  reveal->onAllGainWindowsClosed = finish;
}
