/*
 * Runs the island's tree, the bonsai window it opens and the puzzle entries inside that window. A
 * tap on the tree leads to the base page, from which the player goes to the rhythm game or to the
 * puzzle page; both mini-games are entered by closing this window and opening theirs from the
 * close handler, which in turn brings this one back. The puzzle page is a sorted list of memory
 * ids cut into pages, shown through a fixed set of entries that are refilled on each page turn.
 * Charges and finished puzzles are read from the current save, and while the window is open its
 * Update refills the charges when their time has come.
 */
#include "memories/bonsai.h"

#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/assets/asset_package_manager.h"
#include "home/island_input.h"
#include "memories/memory_puzzle_window.h"
#include "rhythm/songs/global_music_downloader.h"
#include "rhythm/songs/music_game_window.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"

#include <algorithm>

using Aerivale::GameSave;
using Aerivale::MemoryData;
using Aerivale::PuzzleRecord;

namespace {

bool LoadCompleted() { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; }

void PlayAudio(const char* name) {
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio(name);
}

void SetShown(engine::Object* part, bool shown) {
  if (part) part->SetActive(shown);
}

bool Finished(GameSave& save, const std::string& id) {
  // Compares addresses, not contents: a lookup that hands back the shared empty record means that
  // no record exists for this memory.
  return &save.FindPuzzleRecord(id) != &PuzzleRecord::Empty();
}

// "5/40": finished puzzles of the owned memories.
std::string Progress(GameSave& save) {
  return std::to_string(save.completedMemoryPuzzle.size()) + "/" + std::to_string(save.TotalMemoryCount());
}

// Minutes since the charges' reset hour began, on the guarded clock.
double ElapsedSeconds(const GameSave& save) {
  // The stored time difference is taken off the current time before the comparison. The result is
  // in seconds, the unit of `kResetSeconds`.
  const auto now = Aerivale::TimeManager::NowUTC() - Aerivale::TimeManager::TimeDiffLastRun();
  return (now - Aerivale::ToDateTime(save.lastPuzzleResetTime)).TotalSeconds();
}

// The save's constant is in minutes; the factor brings it to the seconds that ElapsedSeconds
// returns.
constexpr double kResetSeconds = GameSave::PUZZLE_GAME_RESET_TIME * 60;

}  // namespace

// ---- the tree on the island ---------------------------------------------------------------------

void BonsaiController::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
}

void BonsaiController::Update() {
  animTime += engine::Time::DeltaTime();
  if (animTime < kIdleVariantSeconds) return;
  // Restarted before the skeleton is checked, so a tree without one simply waits for another full
  // interval instead of trying each frame.
  animTime = 0;
  auto* state = bonsaiSpine ? bonsaiSpine->State() : nullptr;
  if (!state) return;
  // The livelier idle plays once on track 0, and the looping "Idle" queued behind it takes over
  // when it ends. Without the queued one the tree would not go back to its sway.
  state->SetAnimation(0, engine::Random::Range(0, 2) == 0 ? "Idle2" : "Idle3", false);
  state->AddAnimation(0, "Idle", true);
}

void BonsaiController::ToBonsai() {
  const auto& save = GameSave::currentSave;
  if (!save || save->TotalMemoryCount() < kRequiredMemories) {
    if (auto* dialogue = DialogControl::Instance()) dialogue->StartDialog("NOTICE_004");
    return;
  }
  auto* window = bonsai.Get();
  // A window that is already open is left alone, so a second call does not throw the player from
  // the puzzle page back to the base page.
  if (!window || window->open) return;
  window->OpenWindow();
  // The page of the last visit would otherwise still be showing. The returns from the mini-games
  // call OpenWindow alone, which is how the player gets back to the puzzle page after a puzzle.
  window->ShowBase();
  PlayAudio("ClickBonsai");
}

void BonsaiController::OnTapped() {
  // The input rule applies to taps only; code that calls ToBonsai directly goes past it but still
  // meets the memory count.
  if (!IslandTapAllowed()) return;
  ToBonsai();
}

// ---- an entry of the puzzle page ----------------------------------------------------------------

void MemoryPuzzleSeed::SetWithMemoryData(const MemoryData::Ref& memory, bool finished) {
  // Stored before the null check, so an entry given no memory also forgets its former one and
  // OnClicked does nothing.
  data = memory;
  if (!memory) return;
  if (auto* seed = rarityBackground.Get()) {
    switch (memory->rarity) {
      case MemoryData::Rarity::N: seed->sprite = normalSeedNormalSprite; break;
      case MemoryData::Rarity::R: {
        const auto* manager = GlobalManager::Instance();
        // This rarity alone has a second sprite, chosen by the `forChina` flag; without a manager
        // the ordinary one is used.
        seed->sprite = manager && manager->forChina ? rareSeedNormalSpriteSC : rareSeedNormalSprite;
        break;
      }
      case MemoryData::Rarity::SR: seed->sprite = superRareSeedNormalSprite; break;
      case MemoryData::Rarity::SSR: seed->sprite = ssrSeedNormalSprite; break;
    }
  }
  if (auto* image = memoryImage.Get()) image->sprite = Aerivale::Memory(memory->memoryID).GetIcon();
  SetLocalizedLabel(memoryIDText.Get(), memory->GetShortIDUnclamped());
  SetShown(finishedGO.Get(), finished);
  if (auto* group = canvasGroup.Get()) group->alpha = finished ? 0.75f : 1;
  if (auto* tap = button.Get()) {
    // Entries are reused on each page turn, so listeners would pile up and one tap would run
    // OnClicked several times.
    tap->onClick.RemoveAllListeners();
    tap->onClick.Add(*this, [this] { OnClicked(); });
  }
}

void MemoryPuzzleSeed::OnClicked() {
  auto* window = bonsai.Get();
  auto* puzzle = puzzleWindow.Get();
  if (!window || !puzzle || !data) return;
  // Copied, because the handlers below run later, when this entry may hold another memory or be
  // gone. The windows are held weakly for the same reason.
  const std::string id = data->memoryID;
  engine::Weak<Bonsai> weakBonsai(window);
  engine::Weak<MemoryPuzzleWindow> weakPuzzle(puzzle);
  // The handler must be in place before CloseWindow, which starts the chain: this window closes,
  // the puzzle is given its memory and opens, and closing the puzzle opens this window again.
  window->onWindowClosed = [weakBonsai, weakPuzzle, id] {
    auto* opened = weakPuzzle.Get();
    if (!opened) return;
    opened->SetWithMemory(id, 0, 0, 0, false);
    opened->onWindowClosed = [weakBonsai] {
      if (auto* again = weakBonsai.Get()) again->OpenWindow();
    };
    opened->OpenWindow();
  };
  window->CloseWindow();
}

// ---- the window ---------------------------------------------------------------------------------

engine::Routine Bonsai::OnStart() {
  co_await engine::Until(LoadCompleted);
  ready = false;
  if (auto* root = puzzleSeedRoot.Get(); root && puzzleEntryTemplate) {
    for (int i = 0; i < kEntriesPerPage; ++i) puzzleSeeds.emplace_back(&puzzleEntryTemplate(*root));
  }
  // Dots are made for the whole memory table, not just for the owned memories, so the list can
  // grow without new ones: 40 rows give (40 + 15) / 16 = 3. UpdatePageDot hides those not needed
  // yet.
  const int rows = static_cast<int>(MemoryData::memoryList.size());
  const int pages = (rows + kEntriesPerPage - 1) / kEntriesPerPage;
  if (auto* root = puzzlePageButtonRoot.Get(); root && pageButtonTemplate) {
    for (int page = 0; page < pages; ++page) puzzlePageButtons.emplace_back(&pageButtonTemplate(*root));
  }
  // The buttons get their listeners only after this wait, so they do nothing while the headers
  // load. `ready` is set last, which keeps Update from checking the charges before then.
  co_await LoadMusicHeaders();
  if (auto* button = memoryPuzzleGameButton.Get()) button->onClick.Add(*this, [this] { ShowMemoryPuzzle(); });
  if (auto* button = musicGameButton.Get()) button->onClick.Add(*this, [this] { ShowMusicGame(); });
  if (auto* button = lastPageButton.Get()) button->onClick.Add(*this, [this] { LastPage(); });
  if (auto* button = nextPageButton.Get()) button->onClick.Add(*this, [this] { NextPage(); });
  onWindowOpenAlways = [this] { OnOpened(); };
  ready = true;
}

// The header package is opened once and kept by the shell; a later home scene reads it again.
engine::Routine Bonsai::LoadMusicHeaders() {
  auto* packages = Tavrin::AssetPackageManager::Instance();
  if (auto* manager = GlobalManager::Instance(); manager && !manager->musicHeaderBundle && packages) {
    // The holder is shared between this routine and the callback, so the callback has a valid
    // place to put the package whenever it runs.
    auto loaded = std::make_shared<std::shared_ptr<engine::AssetPackage>>();
    co_await packages->LoadAssetPackageFromPath(
        engine::Assets::Instance().PackagePath("sheet_header"),
        [loaded](std::shared_ptr<engine::AssetPackage> package) { *loaded = std::move(package); },
        [](const std::string& failure) { engine::Log::Error(failure); });
    // Read again, because the manager may have gone away while the routine was suspended. A failed
    // load leaves the holder empty and ends here, with no package kept, so a later start tries
    // again.
    manager = GlobalManager::Instance();
    if (!manager || !*loaded) co_return;
    engine::Assets::Instance().Mount(*loaded);
    manager->musicHeaderBundle = *loaded;
  }
  auto* manager = GlobalManager::Instance();
  if (!manager || !manager->musicHeaderBundle) co_return;
  // Unreadable headers are logged and dropped; the exception must not leave the routine, or
  // OnStart would not reach the listeners and `ready`.
  try {
    musicHeaders = Aerivale::MusicGameHeader::LoadAllHeaders(*manager->musicHeaderBundle);
  } catch (const Aerivale::MusicGameHeaderError& e) {
    engine::Log::Error(e.what());
    musicHeaders.reset();
  }
}

void Bonsai::ShowMusicGame() {
  const auto& save = GameSave::currentSave;
  // Checked here as well as by the cover over the button, so the rule holds however this method is
  // called.
  if (!save || save->TotalMemoryCount() < kMusicGameMemories) return;
  engine::Weak<Bonsai> self(this);
  onWindowClosed = [self] {
    auto* menu = MusicGameWindow::Instance();
    if (!menu) return;
    menu->onWindowClosed = [self] {
      if (auto* again = self.Get()) again->OpenWindow();
    };
    menu->OpenWindow();
  };
  CloseWindow();
}

void Bonsai::Update() {
  UIWindow::Update();
  // Checked on each frame of an open window, so the countdown runs and the refill shows without
  // the player doing anything.
  if (open && ready) CheckRefillPuzzleGame(false);
}

void Bonsai::OnOpened() {
  const auto& save = GameSave::currentSave;
  if (!save) return;
  SetLocalizedLabel(progressText.Get(), Progress(*save));
  SetShown(musicGameBlock.Get(), save->TotalMemoryCount() < kMusicGameMemories);
  if (auto* downloader = GlobalMusicDownloader::Instance())
    SetLocalizedLabel(musicGameProgress.Get(), downloader->GetMusicUnlockProgress());
  if (auto* manager = LocalizationManager::Instance()) {
    for (auto* label : {puzzleGameChargesText.Get(), progressTextPuzzle.Get(), puzzleGameResetTimeText.Get()})
      manager->ChangeFontAndLineSpacing(label);
  }
}

void Bonsai::ShowBase() {
  SetShown(baseSelect.Get(), true);
  SetShown(puzzlePage.Get(), false);
  // Undoes what ShowMemoryPuzzle set: on the base page the back button closes the window again
  // instead of changing pages.
  onBackPressed = emptyBackEvent;
  onBackPressedCloseWindow = true;
}

void Bonsai::ShowChargesText() {
  const auto& save = GameSave::currentSave;
  if (save)
    SetLocalizedLabel(puzzleGameChargesText.Get(),
                      LocalizationManager::FormatValues("PuzzlePlayableLeft", save->puzzleGameCharges));
}

void Bonsai::ShowResetTimeText(double elapsedSeconds) {
  // Held at zero, so a wait that is already over does not give a negative time. With an hour's
  // wait, 125 elapsed seconds leave 3475, shown as 57:55.
  const auto left = engine::TimeSpan::FromSeconds(std::max(0.0, kResetSeconds - elapsedSeconds));
  SetLocalizedLabel(
      puzzleGameResetTimeText.Get(),
      LocalizationManager::FormatValues("PuzzleResetTimer", left.ToString("mm\\:ss").value_or("")));
}

// Called with false on each frame and with true when the puzzle page opens. The first part touches
// the labels only while charges are missing; the second writes them in any case, since with full
// charges they would otherwise keep an old text.
void Bonsai::CheckRefillPuzzleGame(bool updateText) {
  const auto& save = GameSave::currentSave;
  if (!save) return;
  const double elapsed = ElapsedSeconds(*save);
  // After a refill the charges equal the maximum, so later frames skip this block and the labels
  // are not written again.
  if (save->puzzleGameCharges != GameSave::MAX_CHARGES_PUZZLE_GAME) {
    if (elapsed >= kResetSeconds) {
      // All at once; the save is written by whatever saves next.
      save->puzzleGameCharges = GameSave::MAX_CHARGES_PUZZLE_GAME;
      ShowChargesText();
      SetLocalizedLabel(puzzleGameResetTimeText.Get(), "");
    } else {
      ShowChargesText();
      ShowResetTimeText(elapsed);
    }
  }
  if (updateText) {
    ShowChargesText();
    if (elapsed >= kResetSeconds) {
      SetLocalizedLabel(puzzleGameResetTimeText.Get(), "");
    } else {
      ShowResetTimeText(elapsed);
    }
  }
}

void Bonsai::ShowMemoryPuzzle() {
  const auto& save = GameSave::currentSave;
  if (!save) return;
  // Comes before the page is shown, so charges that have fallen due are already counted when the
  // player sees them.
  CheckRefillPuzzleGame(true);
  SetShown(baseSelect.Get(), false);
  SetShown(puzzlePage.Get(), true);
  SetLocalizedLabel(progressTextPuzzle.Get(), Progress(*save));

  puzzleContent.clear();
  if (GameSave::unlockAllMemories) {
    for (const auto& [id, row] : MemoryData::memoryList) puzzleContent.push_back(id);
  } else {
    for (const auto& memory : save->ownMemoryList)
      if (memory) puzzleContent.push_back(memory->id);
  }
  GameSave& owner = *save;
  // Unfinished puzzles come first, and ids order each of the two groups. The comparison is
  // textual, so "10" stands before "9". Finishing a puzzle therefore moves its memory to the
  // second group the next time the page is opened.
  std::sort(puzzleContent.begin(), puzzleContent.end(), [&owner](const std::string& a, const std::string& b) {
    const bool aDone = Finished(owner, a), bDone = Finished(owner, b);
    if (aDone != bDone) return !aDone;
    return a < b;
  });
  // Keeps the page of the last visit; ShowPuzzlePage brings the number into range if the list has
  // become shorter.
  ShowPuzzlePage(currentPuzzlePageIndex);
  // On this page the back button leads to the base page, so it must not close the window as well.
  onBackPressedCloseWindow = false;
  SetBackPress([this] { ShowBase(); });
}

int Bonsai::PageCount() const {
  return (static_cast<int>(puzzleContent.size()) + kEntriesPerPage - 1) / kEntriesPerPage;
}

int Bonsai::GetPageStartIndex(int page) const {
  const int pages = PageCount();
  // With 3 pages, page 5 becomes 2 and starts at 32, and page -1 becomes 0. The empty list is
  // answered first because std::clamp is undefined when its upper bound, here -1, lies below the
  // lower one.
  return pages == 0 ? 0 : std::clamp(page, 0, pages - 1) * kEntriesPerPage;
}

void Bonsai::ShowPuzzlePage(int page) {
  const auto& save = GameSave::currentSave;
  const int start = GetPageStartIndex(page);
  // Taken from the clamped start rather than from `page`, so a step past either end leaves a valid
  // index for the dots and arrows.
  currentPuzzlePageIndex = start / kEntriesPerPage;
  for (int i = 0; i < static_cast<int>(puzzleSeeds.size()); ++i) {
    auto* entry = puzzleSeeds[static_cast<size_t>(i)].Get();
    if (!entry) continue;
    const int index = start + i;
    MemoryData::Ref row;
    // The index test must come first, as it guards the access to `puzzleContent`. An id without a
    // row in the memory table hides its entry and leaves a gap; the ones after it do not move up.
    const bool shown = index < static_cast<int>(puzzleContent.size()) &&
                       MemoryData::TryGetMemoryData(puzzleContent[static_cast<size_t>(index)], row) && row;
    entry->GetObject().SetActive(shown);
    if (shown) entry->SetWithMemoryData(row, save && Finished(*save, row->memoryID));
  }
  UpdatePageDot(currentPuzzlePageIndex);
  UpdatePagingButtons();
}

void Bonsai::UpdatePageDot(int page) {
  const int pages = PageCount();
  for (int i = 0; i < static_cast<int>(puzzlePageButtons.size()); ++i) {
    auto* dot = puzzlePageButtons[static_cast<size_t>(i)].Get();
    if (!dot) continue;
    dot->GetObject().SetActive(i < pages);
    if (i >= pages) continue;
    // This runs on each page turn, so without the removal a dot would collect one more listener
    // every time.
    dot->onClick.RemoveAllListeners();
    dot->onClick.Add(*this, [this, i] { ShowPuzzlePage(i); });
    if (auto* image = dot->GetObject().Get<engine::Image>())
      image->sprite = i == page ? puzzlePageActive : puzzlePageInactive;
  }
}

void Bonsai::UpdatePagingButtons() {
  const int pages = PageCount();
  if (auto* button = lastPageButton.Get())
    button->GetObject().SetActive(currentPuzzlePageIndex > 0 && pages > 1);
  if (auto* button = nextPageButton.Get())
    button->GetObject().SetActive(pages > 1 && currentPuzzlePageIndex < pages - 1);
}

void Bonsai::LastPage() {
  // May ask for page -1, which ShowPuzzlePage turns into 0; the sound plays either way.
  ShowPuzzlePage(currentPuzzlePageIndex - 1);
  PlayAudio("ClickMemoryLeftRightButton");
}

void Bonsai::NextPage() {
  ShowPuzzlePage(currentPuzzlePageIndex + 1);
  PlayAudio("ClickMemoryLeftRightButton");
}
