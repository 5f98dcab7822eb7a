/*
 * Runs the paged song menu: it sorts a copy of the header list, fills a fixed set of entries with
 * one page of it, and starts previews, downloads, purchases and the rhythm game itself. Page,
 * sorting and order changes go through ShowPage, which redraws the entries, their download state
 * and the page dots. An entry sends its presses back to the window, which holds the shared
 * selection and preview state. The flags playing and canceled and the two routine handles for
 * loading and fading belong together and must change together. Sorting, order, difficulty, speed
 * and latency are kept in the settings store between openings.
 */
#include "rhythm/songs/music_game_window.h"

#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/shell/global_manager.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/net/address.h"
#include "platform/net/open_address.h"
#include "platform/settings/settings_store.h"
#include "rhythm/chart.h"
#include "rhythm/play/rg_player.h"
#include "rhythm/songs/global_music_downloader.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Aerivale::GameSave;
using Aerivale::MusicGameData;
using Aerivale::MusicGameHeader;
using Sorting = MusicGameWindow::Sorting;
using Order = MusicGameWindow::Order;
using Difficulty = MusicGameWindow::Difficulty;
using L = LocalizationManager;

platform::SettingsStore& Store() { return platform::SettingsStore::Instance(); }

// The result is a localisation key, not text for the screen; UpdateSortingAndOrder looks it up.
const char* SortingKey(Sorting sorting) {
  switch (sorting) {
    case Sorting::Composer: return "Composer";
    case Sorting::Default: return "Default";
    case Sorting::Unlocked: return "Unlocked";
    case Sorting::Difficulty: return "Difficulty";
    case Sorting::CompleteRate: return "CompleteRate";
  }
  // Reached for a value outside the enum, which is possible because sortings are cast from stored
  // integers.
  return "Composer";
}

// The invariant culture's order of texts: by character code.
int Compare(const std::string& a, const std::string& b) { return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1); }

// A sort that keeps equal entries in the order they came: by the key, then by position.
template <class Less>
void StableSort(std::vector<MusicGameHeader>& list, Less less) {
  // Positions are sorted instead of headers, so the list stays unmoved while the comparison reads
  // it. The final test on the position leaves no two entries equal, which gives std::sort one
  // possible result. With keys B, A, B the order becomes 1, 0, 2: the first B stays ahead of the
  // second.
  std::vector<size_t> order(list.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (less(list[a], list[b])) return true;
    if (less(list[b], list[a])) return false;
    return a < b;
  });
  std::vector<MusicGameHeader> sorted;
  sorted.reserve(list.size());
  // Each position occurs once in the order, so no header is moved from twice. The list holds
  // emptied headers from here until the next assignment replaces it.
  for (size_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
}

// No save and no record both read as 0, so a song not yet played sorts and displays like one with
// a rate of zero.
float RateOf(const GameSave* save, const std::string& id) {
  const MusicGameData* record = save ? save->FindMusicGameRecord(id) : nullptr;
  return record ? record->completeRate : 0.0f;
}

// Widget handles may be unset or expired; this helper and the two below then do nothing, so
// callers need no check of their own.
void SetText(const engine::Weak<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void SetActive(const engine::Weak<engine::Object>& object, bool active) {
  if (object) object->SetActive(active);
}

// For a handle to a component, this switches the whole object that carries it. A handle to an
// object itself takes the overload above, since a plain function wins over a template that matches
// equally well.
template <class C>
void SetActive(const engine::Weak<C>& component, bool active) {
  if (component) component->GetObject().SetActive(active);
}

// The rate as the standard percentage with one or two decimals: 0.853 with "P1" reads "85.3 %".
std::string Percent(float rate, const char* format) {
  // A rate that cannot be formatted gives an empty text instead of an error.
  return engine::FormatNumber(rate, format).value_or("");
}

// Null until the global manager exists and holds the header package. The caller receives shared
// ownership, so a routine that keeps the result across a wait also keeps the package alive.
std::shared_ptr<engine::AssetPackage> HeaderPackage() {
  auto* manager = GlobalManager::Instance();
  return manager ? manager->musicHeaderBundle : nullptr;
}

// The small picture kept in the header package, which can be shown without opening the song's own
// package. A missing one gives null, and callers assign that too, so an entry does not keep the
// picture of the song it showed before.
engine::SpriteRef HeaderPicture(const std::string& id) {
  auto package = HeaderPackage();
  if (!package) return nullptr;
  const auto* info = package->Sprite(id + "/splash-preview");
  return info ? engine::AssetCache::SpriteOf(*info) : nullptr;
}

}  // namespace

// ---- creation and set-up -----------------------------------------------------------------------

void MusicGameWindow::OnCreate() {
  // One window may hold the instance. A second one destroys its own object at once and must return
  // here, before it would replace the first.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
}

void MusicGameWindow::OnDestroy() { UIWindow::OnDestroy(); }

// Waits for the global load and then for the headers, because the number of dots comes from
// PageCount, which is 0 without headers. Ready turns true after the dots and both window callbacks
// are in place.
engine::Routine MusicGameWindow::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  co_await engine::Until([this] { return Headers() != nullptr; });
  ready = false;
  for (auto& dot : puzzlePageButtons) {
    if (dot) engine::Destroy(&dot->GetObject());
  }
  puzzlePageButtons.clear();
  if (puzzlePageButtonRoot && pageDotTemplate) {
    for (int p = 0; p < PageCount(); ++p)
      puzzlePageButtons.emplace_back(&pageDotTemplate(*puzzlePageButtonRoot));
  }
  // The callbacks hold a weak handle and test it, so a call that comes after the window is gone
  // does nothing.
  engine::Weak<MusicGameWindow> self(this);
  onWindowOpenAlways = [self] {
    if (self) self->Opening();
  };
  onWindowClosedAlways = [self] {
    if (self) self->Closing();
  };
  ready = true;
}

void MusicGameWindow::Update() {
  UIWindow::Update();
  // A preview that has played to its end stops, and the background music comes back.
  if (!playing || !audioSource) return;
  // A clip that is neither playing nor paused has ended. The check on the loading routine matters
  // when songs are switched: the old clip may end while the new one is still loading, and stopping
  // then would cancel the new one.
  if (audioSource->Clip() && !audioSource->IsPlaying() && !audioSource->IsPaused() &&
      !currentLoadingMusic.Running())
    StopPlayingMusic();
}

int MusicGameWindow::PageCount() const {
  const auto* headers = Headers();
  if (!headers) return 0;
  // Rounds up, so a partly filled last page counts. With 8 entries to a page, 17 songs would give
  // (17 + 7) / 8 = 3 pages.
  return static_cast<int>((headers->size() + kItemsPerPage - 1) / kItemsPerPage);
}

void MusicGameWindow::Opening() {
  ShowBase();
  // The stored number is cast to Sorting below, so it is first brought into the range 0 to 4 that
  // GetSortedList accepts. For the order, any value other than 0 means descending.
  const int storedSorting = std::clamp(Store().GetInt("DefaultSortingMusic", 0), 0, 4);
  const Order order = Store().GetInt("DefaultOrderingMusic", 0) != 0 ? Order::Descending : Order::Ascending;
  // The names are filled in before ShowPage sorts, because the order by name compares them. They
  // are looked up again at each opening. A header without a localization entry in the package
  // keeps the name it had.
  if (auto* headers = Headers()) {
    auto package = HeaderPackage();
    for (auto& header : *headers) {
      if (package && package->FindAddress(header.projectName + "/localization"))
        header.nameLocalized = L::GetValue(header.projectName + "_Name");
    }
  }
  // Must be set before the page is built: both the difficulty shown on the entries and the sort by
  // difficulty read it.
  currentDifficulty = Store().GetInt("Music_Difficulty", 0) != 0 ? Difficulty::Hard : Difficulty::Easy;
  UpdateDifficulty(true);
  if (PageCount() == 0) {
    // No song can be listed, and no page shown: the list stays empty and cannot be turned.
    DrawHeaders({});
    SetActive(nextPageButton, false);
    SetActive(lastPageButton, false);
    UpdateSortingAndOrder(static_cast<Sorting>(storedSorting), order);
  }
  ShowPage(0, static_cast<Sorting>(storedSorting), order);
}

void MusicGameWindow::Closing() {
  // A preview still fading out when the window closes ends here too: the fade stops with the
  // window's routines, and would otherwise leave the island's music silent and the next preview
  // unable to stop.
  if ((playing || canceled) && audioSource) {
    // Testing canceled as well as playing catches the fade, since StopPlayingMusic clears playing
    // as soon as the fade begins.
    audioSource->Stop();
    audioSource->SetClip(nullptr);
    playing = false;
    canceled = false;
    // Started on the manager and not on this window, because StopAllRoutines below would end it at
    // once.
    if (auto* manager = GlobalManager::Instance()) manager->StartRoutine(manager->FadeInBGM({}));
  }
  StopAllRoutines();
}

// ---- pages -------------------------------------------------------------------------------------

void MusicGameWindow::ShowPage(int page, Sorting sorting, Order order) {
  const int pages = PageCount();
  // A page out of range returns before any state changes, so turning past either end keeps the
  // current page, sorting and order.
  if (page < 0 || page >= pages) return;
  currentPage = page;
  currentSorting = sorting;
  currentOrder = order;
  // The sorted list must be stored before the rest: the page content is cut from it, and
  // UpdatePageDot reads it through AnyNewInPage. DrawHeaders comes before SetDownloadingText,
  // which looks entries up by the header they now hold.
  sortedHeaders = GetSortedList(sorting, order);
  DrawHeaders(GetContentOfPage(page, sortedHeaders, kItemsPerPage));
  SetDownloadingText();
  UpdatePageDot(page);
  UpdateSortingAndOrder(sorting, order);
}

// Sorts anew as well as redrawing, so a song whose key has changed, for example by being unlocked,
// may move to another page.
void MusicGameWindow::RefreshPage() { ShowPage(currentPage, currentSorting, currentOrder); }
void MusicGameWindow::TriggerUnlock() { RefreshPage(); }

void MusicGameWindow::NextPage() {
  ShowPage(currentPage + 1, currentSorting, currentOrder);
  DeselectAllItem();
}

void MusicGameWindow::LastPage() {
  ShowPage(currentPage - 1, currentSorting, currentOrder);
  DeselectAllItem();
}

std::vector<MusicGameHeader> MusicGameWindow::GetContentOfPage(int page,
                                                               const std::vector<MusicGameHeader>& headers,
                                                               int itemsCountInPage) {
  std::vector<MusicGameHeader> content;
  // Page 2 with 8 entries to a page starts at 16; of 20 headers it returns those at 16 to 19. A
  // negative page is read from the start, and a page past the end gives an empty list.
  const size_t from = static_cast<size_t>(std::max(0, page * itemsCountInPage));
  for (size_t i = from; i < headers.size() && i < from + static_cast<size_t>(itemsCountInPage); ++i)
    content.push_back(headers[i]);
  return content;
}

bool MusicGameWindow::IsOwned(std::string_view projectName) const {
  const auto* save = GameSave::currentSave.get();
  // Without a save, the built-in song is the one song that counts as owned.
  return save ? IsOwned(*save, projectName) : projectName == kBuiltInSong;
}

std::vector<MusicGameHeader> MusicGameWindow::GetSortedList(Sorting sorting, Order order) const {
  std::vector<MusicGameHeader> list;
  // Sorting works on a copy. The shared header list keeps its own order, which is also the order
  // that equal entries fall back to.
  if (const auto* headers = Headers()) list = *headers;
  const auto* save = GameSave::currentSave.get();
  const bool descending = order == Order::Descending;
  const bool tutorial = !save || !save->RequireTutorial("MemCount23");
  const int value = static_cast<int>(sorting);
  if (tutorial || value < 0 || value > 4) {
    // This branch ignores both the chosen key and the direction. It also serves when there is no
    // save and for a sorting value outside 0 to 4. Names compare by character code, so "Z" comes
    // before "a".
    StableSort(list, [](const MusicGameHeader& a, const MusicGameHeader& b) {
      return Compare(a.nameLocalized, b.nameLocalized) < 0;
    });
    // The free song changes places with the first entry, so the lesson's press finds it there.
    auto free =
        std::find_if(list.begin(), list.end(), [](const auto& h) { return h.projectName == kBuiltInSong; });
    if (free != list.end() && free != list.begin()) std::iter_swap(list.begin(), free);
    return list;
  }
  // Then the composer ascending, whatever the direction of the key.
  auto byAuthor = [](const MusicGameHeader& a, const MusicGameHeader& b) {
    return Compare(a.author, b.author);
  };
  // The direction turns the key alone. Descending with the keys 5, 7, 5 and the composers B, A, A
  // gives 7 by A, then 5 by A, then 5 by B. Songs equal in key and composer stay in list order.
  auto sortBy = [&](auto key) {
    StableSort(list, [&](const MusicGameHeader& a, const MusicGameHeader& b) {
      const auto ka = key(a), kb = key(b);
      if (ka != kb) return descending ? kb < ka : ka < kb;
      return byAuthor(a, b) < 0;
    });
  };
  switch (sorting) {
    case Sorting::Composer:
      // Does not use sortBy, because here the composer is the key itself and has to follow the
      // direction. Songs of one composer stay in list order either way.
      StableSort(list, [&](const MusicGameHeader& a, const MusicGameHeader& b) {
        const int c = byAuthor(a, b);
        return descending ? c > 0 : c < 0;
      });
      break;
    case Sorting::Default:
      // Equal ranks stay in list order, with no second key.
      StableSort(list, [&](const MusicGameHeader& a, const MusicGameHeader& b) {
        const int32_t ka = MusicGameData::GetDefaultSorting(a.projectName);
        const int32_t kb = MusicGameData::GetDefaultSorting(b.projectName);
        return descending ? kb < ka : ka < kb;
      });
      break;
    case Sorting::Unlocked:
      StableSort(list, [&](const MusicGameHeader& a, const MusicGameHeader& b) {
        const bool oa = IsOwned(a.projectName), ob = IsOwned(b.projectName);
        // Ascending puts songs not yet owned first, descending puts owned ones first. Within each
        // group the price follows the same direction, and equal prices go by composer ascending.
        if (oa != ob) return descending ? oa : ob;
        const int32_t pa = MusicGameData::GetPrice(a.projectName),
                      pb = MusicGameData::GetPrice(b.projectName);
        if (pa != pb) return descending ? pb < pa : pa < pb;
        return byAuthor(a, b) < 0;
      });
      break;
    case Sorting::Difficulty:
      // Reads the difficulty selected at this moment, which is why UpdateDifficulty refreshes the
      // page when this sorting is active.
      sortBy([this](const MusicGameHeader& h) { return h.GetDifficulty(currentDifficulty); });
      break;
    case Sorting::CompleteRate:
      sortBy([save](const MusicGameHeader& h) { return RateOf(save, h.projectName); });
      break;
  }
  return list;
}

void MusicGameWindow::DrawHeaders(const std::vector<MusicGameHeader>& headers) {
  const auto* save = GameSave::currentSave.get();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* item = items[i].Get();
    if (!item) continue;
    // A short last page leaves entries over. They are hidden but keep their old header and
    // hasHeader, so code that looks for shown entries must also test ActiveSelf.
    if (i >= headers.size()) {
      item->GetObject().SetActive(false);
      continue;
    }
    item->GetObject().SetActive(true);
    const MusicGameHeader& header = headers[i];
    // The order matters. SetRecord reads the entry's header for the price and its downloaded flag
    // for the rate, so both must belong to the new song by then. SetDifficulty likewise reads the
    // two numbers that SetWithHeader copies.
    item->SetWithHeader(header);
    item->SetDifficulty(currentDifficulty);
    item->downloaded = IsOfficialProjectDownloaded(header.projectName);
    const MusicGameData* record = save ? save->FindMusicGameRecord(header.projectName) : nullptr;
    item->SetRecord(record ? std::optional<MusicGameData>(*record) : std::nullopt,
                    IsOwned(header.projectName));
  }
}

bool MusicGameWindow::AnyNewInPage(int page) const {
  const auto* save = GameSave::currentSave.get();
  for (const auto& header : GetContentOfPage(page, sortedHeaders, kItemsPerPage)) {
    // A song is new while it is owned but has no record. Without a save there are no records, so
    // an owned song then counts as new.
    if (IsOwned(header.projectName) && !(save && save->HasMusicGameRecord(header.projectName))) return true;
  }
  return false;
}

void MusicGameWindow::UpdatePageDot(int page) {
  const int pages = PageCount();
  engine::Weak<MusicGameWindow> self(this);
  for (int p = 0; p < static_cast<int>(puzzlePageButtons.size()); ++p) {
    auto* dot = puzzlePageButtons[p].Get();
    if (!dot) continue;
    // The dots were created once in OnStart; those beyond the present page count are hidden, not
    // destroyed.
    dot->GetObject().SetActive(p < pages);
    if (p >= pages) continue;
    // This runs at each page change, so without the removal a dot would gather one more listener
    // every time and a single press would show the page repeatedly.
    dot->onClick.RemoveAllListeners();
    dot->onClick.Add(*this, [self, p] {
      if (self) self->ShowPage(p, currentSorting, currentOrder);
    });
    if (auto* image = dot->GetObject().Get<engine::Image>())
      image->sprite = p == page ? puzzlePageActive : (AnyNewInPage(p) ? puzzlePageNew : puzzlePageInactive);
  }
  SetActive(nextPageButton, page < pages - 1);
  SetActive(lastPageButton, page > 0);
}

void MusicGameWindow::UpdateSortingAndOrder(Sorting sorting, Order order) {
  if (orderUpImage) {
    auto& transform = orderUpImage->transform;
    // Starts from the present scale so that x and z are kept; y is set to -1 to turn the arrow
    // over for descending.
    glm::vec3 scale = transform.LocalScale();
    scale.y = order == Order::Descending ? -1.0f : 1.0f;
    transform.SetLocalScale(scale);
  }
  if (sortingText) {
    if (auto* localisation = L::Instance()) localisation->ChangeFontAndLineSpacing(sortingText.Get());
    sortingText->text = L::GetValue(SortingKey(sorting));
  }
}

void MusicGameWindow::ChangeSorting() {
  // The cycle is Composer, Default, Difficulty, Unlocked, CompleteRate and back to Composer.
  // Unlocked is offered while at least one song is not owned, since with every song owned it
  // separates nothing.
  std::vector<Sorting> cycle = {Sorting::Composer, Sorting::Default, Sorting::Difficulty};
  const auto* headers = Headers();
  if (headers && std::any_of(headers->begin(), headers->end(),
                             [this](const MusicGameHeader& h) { return !IsOwned(h.projectName); }))
    cycle.push_back(Sorting::Unlocked);
  cycle.push_back(Sorting::CompleteRate);
  auto at = std::find(cycle.begin(), cycle.end(), currentSorting);
  // Wraps after the last entry. A current sorting that is missing from the cycle also leads to
  // Composer, as happens when Unlocked is active and the last song has just been bought.
  const Sorting next = at == cycle.end() || std::next(at) == cycle.end() ? cycle.front() : *std::next(at);
  Store().SetInt("DefaultSortingMusic", static_cast<int>(next));
  // The page is kept, because sorting does not change the number of pages. ChangeOrder goes back
  // to the first page instead.
  ShowPage(currentPage, next, currentOrder);
}

void MusicGameWindow::ChangeOrder() {
  const Order next = currentOrder == Order::Ascending ? Order::Descending : Order::Ascending;
  Store().SetInt("DefaultOrderingMusic", static_cast<int>(next));
  ShowPage(0, currentSorting, next);
}

void MusicGameWindow::SwitchDifficulty() {
  currentDifficulty = currentDifficulty == Difficulty::Hard ? Difficulty::Easy : Difficulty::Hard;
  UpdateDifficulty(false);
  Store().SetInt("Music_Difficulty", currentDifficulty == Difficulty::Hard ? 1 : 0);
}

void MusicGameWindow::UpdateDifficulty(bool instant) {
  const bool hard = currentDifficulty == Difficulty::Hard;
  if (difficultyText) difficultyText->text = L::GetValue(hard ? "Hard" : "Easy");
  if (difficultySwitch) difficultySwitch->sprite = hard ? difficultySwitchHard : difficultySwitchEasy;
  if (difficultySwitchButton) {
    difficultySwitchButton->sprite = hard ? difficultySwitchButtonHard : difficultySwitchButtonEasy;
    auto& knob = difficultySwitchButton->GetTransform();
    const float trackWidth = difficultySwitch ? difficultySwitch->GetTransform().Size().x : 0;
    const float knobWidth = knob.Size().x;
    // The knob ends flush with one end of the track if it is anchored at the track's centre. A
    // track 100 wide and a knob 40 wide give 30 for hard, where the knob covers 10 to 50, and -30
    // for easy.
    const float x = hard ? (trackWidth - knobWidth) / 2 : (knobWidth - trackWidth) / 2;
    // A slide still running would go on writing x against the new position, so it ends first, also
    // for an instant placement.
    if (knobTween_) knobTween_->Kill();
    if (instant) {
      knob.SetAnchoredPosition({x, knob.AnchoredPosition().y});
    } else {
      engine::Weak<engine::Image> weakKnob = difficultySwitchButton;
      // Starts from where the knob is now, so a second switch within the half second turns it
      // round without a jump. The widget is held weakly, and y is read afresh at each step, so the
      // slide changes x alone.
      knobTween_ = engine::Tweens::Value(*this, knob.AnchoredPosition().x, x, 0.5f, [weakKnob](float value) {
        if (!weakKnob) return;
        auto& t = weakKnob->GetTransform();
        t.SetAnchoredPosition({value, t.AnchoredPosition().y});
      });
    }
  }
  for (auto& item : items) {
    if (item) item->SetDifficulty(currentDifficulty);
  }
  // With this sorting the order depends on the chosen difficulty, so new numbers on the entries
  // are not enough and the list has to be sorted again.
  if (currentSorting == Sorting::Difficulty) RefreshPage();
}

// ---- selection, unlocking, downloads -----------------------------------------------------------

void MusicGameWindow::SelectMusicItem(MusicGameItem& item, const MusicGameHeader& header, bool purchased,
                                      bool downloaded) {
  // Everything is deselected before the new selection, because OnDeselect hides the play icon and
  // the button that the lines below may show. The preview comes from the header package, so it
  // starts for songs not owned or not downloaded too.
  for (auto& entry : items) {
    if (entry) entry->OnDeselect();
  }
  item.OnSelect(header, purchased, downloaded);
  SetActive(item.playIcon, true);
  StartLoadingMusicAndPlay(header.projectName, false);
}

void MusicGameWindow::Download(const MusicGameHeader& header) {
  // A song already on the device is not queued again, and without a downloader the request is
  // dropped silently.
  if (IsOfficialProjectDownloaded(header.projectName)) return;
  auto* downloader = GlobalMusicDownloader::Instance();
  if (!downloader) return;
  auto process = std::make_shared<GlobalMusicDownloader::MusicDownloadProcess>();
  process->downloadTarget = header;
  downloader->EnqueueDownload(process);
}

// The pointers are borrowed from weak handles and do not keep the entries alive, so use the result
// at once and do not store it.
std::vector<const MusicGameItem*> MusicGameWindow::ShownItems() const {
  std::vector<const MusicGameItem*> shown;
  for (const auto& item : items) {
    if (item && item->GetObject().ActiveSelf() && item->hasHeader) shown.push_back(item.Get());
  }
  return shown;
}

void MusicGameWindow::SetDownloadingText() {
  if (items.empty()) return;
  const auto* save = GameSave::currentSave.get();
  // First returns every entry to its plain state, with the download flag and record read again and
  // the progress text hidden. The running and queued downloads are then written over that, so an
  // entry whose download has ended loses its text.
  for (auto& item : items) {
    if (!item) continue;
    if (item->hasHeader) {
      const std::string& id = item->header.projectName;
      // Set before SetRecord, which shows the rate of an unfinished song only if it is downloaded.
      item->downloaded = IsOfficialProjectDownloaded(id);
      const MusicGameData* record = save ? save->FindMusicGameRecord(id) : nullptr;
      item->SetRecord(record ? std::optional<MusicGameData>(*record) : std::nullopt, IsOwned(id));
    }
    item->HideDownloadProgress();
  }
  auto* downloader = GlobalMusicDownloader::Instance();
  if (!downloader) return;
  if (const auto& current = downloader->currentDownloading) {
    if (auto* item = FindMusicItem(current->downloadTarget.projectName);
        item && item->GetObject().ActiveSelf()) {
      // The downloader may still hold a process that has finished; its entry shows no progress
      // text.
      if (current->finished) {
        item->HideDownloadProgress();
      } else {
        item->SetDownloading();
      }
    }
  }
  for (const auto& queued : downloader->downloadQueue) {
    if (auto* item = FindMusicItem(queued->downloadTarget.projectName);
        item && item->GetObject().ActiveSelf())
      item->SetWaitingToDownload();
  }
}

MusicGameItem* MusicGameWindow::FindMusicItem(std::string_view projectName) const {
  // A hidden entry can still match through its old header. DrawHeaders fills entries from the
  // front, so a shown match is met before a hidden one, but callers still test ActiveSelf for a
  // song that is not on the page.
  for (const auto& item : items) {
    if (item && item->hasHeader && item->header.projectName == projectName) return item.Get();
  }
  return nullptr;
}

void MusicGameWindow::DeselectAllItem() {
  for (auto& item : items) {
    if (item) item->OnDeselect();
  }
  StopPlayingMusic();
}

// ---- song packages -----------------------------------------------------------------------------

std::shared_ptr<engine::AssetPackage> MusicGameWindow::FindLoadedBundle(std::string_view name) {
  return GlobalMusicDownloader::FindLoadedBundle(name);
}

void MusicGameWindow::UnloadBundles(std::string_view except) const {
  const auto* headers = Headers();
  if (!headers) return;
  // A closed package stays mounted until its song is opened again (GlobalMusicDownloader).
  for (const auto& header : *headers) {
    // The named song is spared, because its package is about to be used or may already be open.
    if (header.projectName == except) continue;
    if (auto package = FindLoadedBundle(header.projectName)) package->Unload();
  }
}

// The result is written through a reference into the caller's frame, so the caller must await this
// routine while that variable lives. It is null if the package could not be opened. The id is
// taken by value, because the routine outlasts the call that starts it.
engine::Routine MusicGameWindow::OpenSongPackage(std::string id, std::shared_ptr<engine::AssetPackage>& out) {
  out = FindLoadedBundle(id);
  if (out) co_return;
  if (auto* downloader = GlobalMusicDownloader::Instance()) {
    auto& names = downloader->loadingAssetBundle;
    if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(id);
  }
  // The opening ends its bookkeeping itself, also when this routine has been stopped meanwhile
  // (the window closed, or a song started).
  auto load = engine::AssetPackage::OpenAsync(GetProjectPackagePath(id),
                                              [id](std::shared_ptr<engine::AssetPackage> package) {
                                                if (auto* downloader = GlobalMusicDownloader::Instance())
                                                  std::erase(downloader->loadingAssetBundle, id);
                                                // Two openings of one song can overlap, for the
                                                // detail picture and the full listen. The first to
                                                // finish mounts its package, and the second finds it
                                                // mounted and drops its own.
                                                if (package && !FindLoadedBundle(id))
                                                  GlobalMusicDownloader::MountSongPackage(package);
                                              });
  co_await engine::Until([load] { return load->Done(); });
  // Looked up again instead of taken from the load, so that overlapping openings end up with the
  // same mounted package.
  out = FindLoadedBundle(id);
}

// ---- preview -----------------------------------------------------------------------------------

void MusicGameWindow::StartLoadingMusicAndPlay(const std::string& id, bool full) {
  // Choosing the song that is already playing leaves it running.
  if (playing && playingMusic == id) return;
  // Stopped before the new load starts, or a slow load of the earlier song could finish later and
  // replace the new one.
  currentLoadingMusic.Stop();
  if (currentFadingMusic.Running()) {
    currentFadingMusic.Stop();
    // The fade that was stopped would have cleared canceled at its end. Left set, it would make
    // StopPlayingMusic return early for the new song.
    canceled = false;
  }
  currentLoadingMusic = StartRoutine(full ? LoadFullListen(id) : LoadPreview(id));
  auto* manager = GlobalManager::Instance();
  // The background music is faded out only if it can be heard; when going from one preview to
  // another it may already be silent.
  if (manager && manager->bgmPlayer && manager->bgmPlayer->Volume() != 0)
    currentFadingMusic = StartRoutine(RunBackgroundFade(false));
  playing = true;
  playingMusic = id;
}

engine::Routine MusicGameWindow::RunBackgroundFade(bool fadeIn) {
  auto* manager = GlobalManager::Instance();
  if (!manager) co_return;
  if (fadeIn) {
    co_await manager->FadeInBGM({});
  } else {
    co_await manager->FadeOutBGM({});
  }
}

void MusicGameWindow::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
  // A null clip, as from a failed decode, leaves the source as it was.
  if (!audioSource || !clip) return;
  if (audioSource->IsPlaying()) {
    audioSource->Stop();
    audioSource->SetLoop(false);
  }
  // FadeOutPreview leaves the volume at 0, and a fade cut short leaves it in between, so it is set
  // back for every clip.
  audioSource->SetVolume(1);
  audioSource->SetClip(std::move(clip));
  audioSource->SetTime(0);
  audioSource->Play();
}

// Owns its id, since the reference passed to StartLoadingMusicAndPlay may be gone after the first
// wait. Any missing piece ends the routine without playing anything.
engine::Routine MusicGameWindow::LoadPreview(std::string id) {
  auto package = HeaderPackage();
  if (!package) co_return;
  const auto* entry = package->FindAddress(id + "/music-preview", engine::AssetType::Sound);
  if (!entry) co_return;
  auto load = package->LoadAsync(entry->name, engine::AssetType::Sound);
  co_await engine::Until([load] { return load->Done(); });
  if (!load->Result()) co_return;
  const auto& bytes = load->Result()->bytes;
  PlayClip(engine::AudioClip::Decode(bytes, id + "/music-preview"));
}

// Plays the whole music from the song's own package, unlike the preview, which reads the header
// package. It goes from the package to the chart, from the chart to the music's asset name, and
// from that to the clip; a failure on the way ends it silently.
engine::Routine MusicGameWindow::LoadFullListen(std::string id) {
  UnloadBundles(id);
  std::shared_ptr<engine::AssetPackage> package;
  co_await OpenSongPackage(id, package);
  if (!package) co_return;
  // The full listen needs only the music's name, which every chart of the song gives.
  auto chart = package->Load("Project_Easy");
  if (!chart) co_return;
  auto project = Tavrin::Rhythm::Project::LoadProject(chart->bytes);
  if (!project) co_return;
  const std::string music = (*project)->musicTrack->musicAudioName;
  auto load = package->LoadAsync(music, engine::AssetType::Sound);
  co_await engine::Until([load] { return load->Done(); });
  if (!load->Result()) co_return;
  PlayClip(engine::AudioClip::Decode(load->Result()->bytes, music));
}

void MusicGameWindow::StopPlayingMusic() {
  // Canceled means that a fade-out is already under way, so a second call must not start another.
  if (canceled || !playing) return;
  currentLoadingMusic.Stop();
  if (currentFadingMusic.Running()) {
    // This is the background music's fade-out from the start of the preview. Left running, it
    // would work against the fade-in that FadeOutPreview ends with.
    currentFadingMusic.Stop();
    canceled = false;
  }
  canceled = true;
  playing = false;
  currentFadingMusic = StartRoutine(FadeOutPreview());
}

engine::Routine MusicGameWindow::FadeOutPreview() {
  if (audioSource) {
    audioSource->SetVolume(1);
    // The volume falls by the seconds that have passed, so the fade takes about one second at any
    // frame rate. The source is tested again after each wait, because it may have been destroyed
    // meanwhile.
    while (audioSource && audioSource->Volume() > 0) {
      co_await engine::NextFrame();
      if (!audioSource) break;
      audioSource->SetVolume(std::max(0.0f, audioSource->Volume() - engine::Time::DeltaTime()));
    }
    if (audioSource) {
      audioSource->SetVolume(0);
      audioSource->Stop();
      audioSource->SetClip(nullptr);
    }
  }
  // Cleared before the background music returns, not after, so that a preview started during that
  // fade-in can be stopped as usual.
  canceled = false;
  if (auto* manager = GlobalManager::Instance()) co_await manager->FadeInBGM({});
}

void MusicGameWindow::FullListenMusic(MusicGameItem& item, const MusicGameHeader& project) {
  SetActive(item.playIcon, true);
  StartLoadingMusicAndPlay(project.projectName, true);
}

// ---- detail panel ------------------------------------------------------------------------------

std::string MusicGameWindow::SpeedCaption(int multiplier) { return std::to_string(multiplier) + "x"; }

std::string MusicGameWindow::LatencyCaption(float milliseconds) {
  // Zero and above get a plus sign, and a negative number brings its own minus: 12.34 reads
  // "+12.3" and -5 reads "-5.0", followed by the localised unit.
  return (milliseconds >= 0 ? "+" : "") + fmt::format("{:.1f}", static_cast<double>(milliseconds)) +
         L::GetValue("MS");
}

std::string MusicGameWindow::CommentLink(const MusicGameHeader& header) const {
  const std::string subject =
      "This is my comment on song: " + header.nameLocalized + " (" + header.projectName + ")";
  // Form-style encoding with every "+" then written as "%20".
  std::string encoded;
  // Works byte by byte, so a character of several bytes becomes several codes: "é" in UTF-8 gives
  // "%C3%A9". The unsigned type matters, because isalnum is not defined for the negative values a
  // plain char could hold.
  for (unsigned char c : subject) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += "%20";
    } else {
      encoded += fmt::format("%{:02X}", c);
    }
  }
  return "mailto:" + commentAddress + "?subject=" + encoded;
}

void MusicGameWindow::ShowDetail(const MusicGameHeader& header) {
  if (baseTransform) {
    // The list is made invisible and deaf to input but not deactivated, so its entries still count
    // as active while the detail panel is open.
    baseTransform->alpha = 0;
    baseTransform->blocksRaycasts = false;
    baseTransform->interactable = false;
  }
  SetActive(detailObject, true);
  const std::string id = header.projectName;
  // Shows the small picture at once; LoadDetailPicture replaces it when the large one has been
  // read from the song's package.
  if (detailIcon) detailIcon->sprite = HeaderPicture(id);
  // The list of ids keeps a second load from starting for a song whose picture is still loading.
  if (std::find(loadingList.begin(), loadingList.end(), id) == loadingList.end()) {
    loadingList.push_back(id);
    StartRoutine(LoadDetailPicture(id));
  }
  SetText(detailTitle, header.nameLocalized);
  SetText(detailComposer, header.author);
  SetText(detailDifficulty, std::to_string(header.GetDifficulty(currentDifficulty)));
  if (detailDifficultyStar)
    detailDifficultyStar->sprite =
        currentDifficulty == Difficulty::Hard ? detailDifficultyHard : detailDifficultyEasy;
  SetText(detailCompleteRate, Percent(RateOf(GameSave::currentSave.get(), id), "P2"));

  engine::Weak<MusicGameWindow> self(this);
  currentSpeedMultiplier = Store().GetInt("SpeedMul", 1);
  SetText(detailSpeedMulText, SpeedCaption(currentSpeedMultiplier));
  if (detailSpeedSlider) {
    detailSpeedSlider->wholeNumbers = true;
    detailSpeedSlider->minValue = 0;
    detailSpeedSlider->maxValue = static_cast<float>(speedLevels.size() - 1);
    // The slider holds a position in speedLevels, not the multiplier itself. With levels 1, 2, 4 a
    // stored 4 would put it at 2. A stored value that is not among the levels puts it at 0.
    const auto at = std::find(speedLevels.begin(), speedLevels.end(), currentSpeedMultiplier);
    detailSpeedSlider->onValueChanged.RemoveAllListeners();
    // Set without notifying, and while no listener is attached, so that opening the panel does not
    // write the setting back.
    detailSpeedSlider->SetValueWithoutNotify(
        at == speedLevels.end() ? 0.0f : static_cast<float>(at - speedLevels.begin()));
    detailSpeedSlider->onValueChanged.Add(*this, [self](float value) {
      if (!self) return;
      // The slider's float is cut to a whole number and held within the list, so the index below
      // is valid whatever the slider reports.
      const int index = std::clamp(static_cast<int>(value), 0, static_cast<int>(speedLevels.size()) - 1);
      self->currentSpeedMultiplier = speedLevels[index];
      SetText(self->detailSpeedMulText, SpeedCaption(self->currentSpeedMultiplier));
      Store().SetInt("SpeedMul", self->currentSpeedMultiplier);
    });
  }
  currentLatency = Store().GetFloat("Latency", 0);
  SetText(detailLatencyText, LatencyCaption(currentLatency));
  if (detailLatencySlider) {
    detailLatencySlider->minValue = kMinLatency;
    detailLatencySlider->maxValue = kMaxLatency;
    detailLatencySlider->onValueChanged.RemoveAllListeners();
    detailLatencySlider->SetValueWithoutNotify(currentLatency);
    detailLatencySlider->onValueChanged.Add(*this, [self](float value) {
      if (!self) return;
      self->currentLatency = value;
      SetText(self->detailLatencyText, LatencyCaption(value));
      Store().SetFloat("Latency", value);
    });
  }
  if (detailStartButton) {
    detailStartButton->onClick.RemoveAllListeners();
    // The header is copied into the listener, because the reference given to ShowDetail need not
    // live until the press.
    detailStartButton->onClick.Add(*this, [self, header] {
      if (self) self->StartGame(header);
    });
  }
  if (detailCommentButton) {
    detailCommentButton->onClick.RemoveAllListeners();
    const std::string link = CommentLink(header);
    detailCommentButton->onClick.Add(*this, [link] { platform::OpenAddress(link); });
  }
}

engine::Routine MusicGameWindow::LoadDetailPicture(std::string id) {
  UnloadBundles(id);
  std::shared_ptr<engine::AssetPackage> package;
  co_await OpenSongPackage(id, package);
  if (!package) co_return;
  const auto* info = package->Sprite("splash-image");
  if (!info) co_return;
  auto picture = engine::AssetCache::SpriteOf(*info);
  if (!picture) co_return;
  // The user may have moved to another song during the load; the picture is shown only if this
  // song is still the one chosen last.
  if (playingMusic == id && detailIcon) detailIcon->sprite = picture;
  std::erase(loadingList, id);
}

void MusicGameWindow::SetZeroLatency() {
  // Uses SetValue, not SetValueWithoutNotify, so that the listener added in ShowDetail also
  // updates the caption and the stored latency.
  if (detailLatencySlider) detailLatencySlider->SetValue(0);
}

void MusicGameWindow::ShowBase() {
  if (baseTransform) {
    baseTransform->alpha = 1;
    baseTransform->blocksRaycasts = true;
    baseTransform->interactable = true;
  }
  SetActive(detailObject, false);
  StopPlayingMusic();
  // StopPlayingMusic leaves playingMusic in place, so the entry of the last song can still be
  // found here and deselected.
  if (auto* item = FindMusicItem(playingMusic); item && item->GetObject().ActiveSelf()) item->OnDeselect();
}

void MusicGameWindow::StartGame(const MusicGameHeader& header) {
  // Ends the window's own loads and fades first, so that no preview can begin while the screen
  // goes dark. The fade of the background music runs on the manager and is not affected.
  StopAllRoutines();
  auto* manager = GlobalManager::Instance();
  auto* downloader = GlobalMusicDownloader::Instance();
  if (!manager || !downloader) return;
  manager->StartRoutine(manager->FadeOutBGM({}));
  UnloadBundles(header.projectName);
  downloader->loading = true;
  if (manager->loadText) manager->loadText->text = L::GetValue("GoingToMusic");
  // The settings are copied now, because the callback runs after the screen fade, when this window
  // may no longer exist. For the same reason it looks up the manager and downloader again.
  const float speed = static_cast<float>(currentSpeedMultiplier);
  const float latency = currentLatency;
  const Difficulty difficulty = currentDifficulty;
  manager->ScreenFadeInColor(
      manager->colorToFade, 1,
      [header, speed, latency, difficulty] {
        auto* manager = GlobalManager::Instance();
        auto* downloader = GlobalMusicDownloader::Instance();
        if (!manager || !downloader) return;
        // The song and its settings are handed over before the scene load is requested.
        downloader->GlobalStartGame(header, GetOfficialProjectPath(), GetPreinstalledProjectPath(), speed,
                                    latency, difficulty);
        manager->LoadScene(
            std::string(Tavrin::Rhythm::RGPlayer::kSceneName),
            [](float progress) { engine::Log::Infof("Loading the song: {}", progress); },
            [] {
              if (auto* m = GlobalManager::Instance()) m->ScreenFadeOutColor(m->colorToFade, 1, {}, true);
            });
      },
      true);
}

// ---- entries -----------------------------------------------------------------------------------

void MusicGameItem::SetWithHeader(const MusicGameHeader& value) {
  // Entries are reused from page to page, so whatever the previous song left visible is hidden
  // here. Ownership, rate and the new tag are not touched; SetRecord must follow.
  header = value;
  hasHeader = true;
  if (icon) icon->sprite = HeaderPicture(header.projectName);
  SetText(songName, header.nameLocalized);
  SetText(authorName, header.author);
  difficultyEasy = header.difficultyEasy;
  difficultyHard = header.difficultyHard;
  SetActive(unlockOrDownloadButton, false);
  SetActive(downloadingTxt, false);
  SetActive(playIcon, false);
}

void MusicGameItem::SetDifficulty(MusicGameWindow::Difficulty value) {
  const bool hard = value == Difficulty::Hard;
  SetText(difficulty, std::to_string(hard ? difficultyHard : difficultyEasy));
  if (difficultyStar) difficultyStar->sprite = hard ? difficultyHardStar : difficultyEasyStar;
}

// An owned song with a rate of 1 or more shows the listen button in place of the rate. At 0.4 it
// shows the percentage if it is downloaded, and neither if it is not. A song not owned shows
// neither. Owned without a record brings up the new tag and counts as a rate of 0.
void MusicGameItem::SetRecord(std::optional<MusicGameData> value, bool owned) {
  record = std::move(value);
  SetActive(newTag, owned && !record);
  SetPurchased(owned);
  if (owned) {
    if (record && record->completeRate >= 1) {
      SetActive(playButton, true);
      if (playButton) {
        // Called at every redraw, so the old listener is removed first; otherwise one press would
        // be handled several times.
        playButton->onClick.RemoveAllListeners();
        engine::Weak<MusicGameItem> self(this);
        playButton->onClick.Add(*this, [self] {
          if (self) self->OnListenButtonPressed();
        });
      }
      SetActive(completeRate, false);
    } else {
      SetActive(playButton, false);
      SetActive(completeRate, downloaded);
      SetText(completeRate, Percent(record ? record->completeRate : 0.0f, "P1"));
    }
  } else {
    SetActive(playButton, false);
    SetActive(completeRate, false);
  }
}

void MusicGameItem::SetPurchased(bool owned) {
  purchased = owned;
  SetActive(requireDandelion, false);
  SetActive(lockedImage, !owned);
  if (openMusicButton) {
    openMusicButton->onClick.RemoveAllListeners();
    engine::Weak<MusicGameItem> self(this);
    // The press acts on the header and ownership as they were drawn. Both change together, because
    // each redraw of the entry replaces the listener.
    const MusicGameHeader current = header;
    openMusicButton->onClick.Add(*this, [self, current, owned] {
      if (self) self->OnOpenButtonPressed(current, owned);
    });
  }
  if (!owned) {
    // A song is offered for dandelions if the price table lists it and marks it so. A song missing
    // from the table, or listed without the mark, shows the shop hint instead.
    const auto it = MusicGameData::musicPricing.find(header.projectName);
    const bool sold = it != MusicGameData::musicPricing.end() && it->second.useDandelionToPurchase;
    SetActive(requireShop, !sold);
    if (sold) {
      SetActive(requireDandelion, true);
      SetText(requireDandelion, std::to_string(it->second.GetFinalDandelion()));
    }
  } else {
    SetActive(requireShop, false);
  }
}

void MusicGameItem::OnOpenButtonPressed(const MusicGameHeader& value, bool owned) {
  // Ownership comes from the listener, but downloaded is read at the press, so a download noted
  // since the last redraw counts.
  if (auto* menu = window.Get()) menu->SelectMusicItem(*this, value, owned, downloaded);
}

void MusicGameItem::OnListenButtonPressed() {
  if (auto* menu = window.Get()) menu->FullListenMusic(*this, header);
}

void MusicGameItem::OnSelect(const MusicGameHeader& value, bool owned, bool isDownloaded) {
  engine::Weak<MusicGameItem> self(this);
  auto caption = [this](const char* key) {
    if (!unlockOrDownloadButtonText) return;
    if (auto* localisation = L::Instance())
      localisation->ChangeFontAndLineSpacing(unlockOrDownloadButtonText.Get());
    unlockOrDownloadButtonText->text = L::GetValue(key);
  };
  // A selected song leads to one of four results: the unlock button if not owned, the detail panel
  // if downloaded, nothing new if its download is running or queued, and the download button
  // otherwise.
  if (!owned) {
    caption("Unlock");
    SetActive(unlockOrDownloadButton, true);
    if (unlockOrDownloadButton) {
      unlockOrDownloadButton->onClick.RemoveAllListeners();
      unlockOrDownloadButton->onClick.Add(*this, [self] {
        if (self) self->ClickUnlock();
      });
    }
  } else if (isDownloaded) {
    SetActive(unlockOrDownloadButton, false);
    if (auto* menu = window.Get()) menu->ShowDetail(value);
  } else if (auto* downloader = GlobalMusicDownloader::Instance();
             downloader && downloader->IsDownloadingOrInQueue(value.projectName)) {
    // Under way: its state text says so.
  } else {
    caption("Download");
    SetActive(unlockOrDownloadButton, true);
    if (unlockOrDownloadButton) {
      unlockOrDownloadButton->onClick.RemoveAllListeners();
      unlockOrDownloadButton->onClick.Add(*this, [self] {
        if (self) self->ClickDownload();
      });
    }
  }
}

void MusicGameItem::OnDeselect() {
  SetActive(playIcon, false);
  SetActive(unlockOrDownloadButton, false);
}

void MusicGameItem::ClickUnlock() {
  auto* hub = MainUI::Instance();
  auto save = GameSave::currentSave;
  if (!hub || !hub->confirmation || !save) return;
  const std::string id = header.projectName;
  const int32_t price = MusicGameData::GetPrice(id);
  auto& dialog = *hub->confirmation;
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  engine::Weak<MusicGameWindow> menu = window;
  dialog.SetCloseButton(false);
  auto close = [weakDialog] {
    if (weakDialog) weakDialog->CloseWindow();
  };
  // A balance equal to the price is enough: with 20 owned, a price of 20 passes and 21 does not.
  // When it is too low, both buttons of the dialog just close it.
  if (save->ownDandelion < price) {
    dialog.SetButtonName(L::GetValue("OK"), "");
    dialog.SetConfirmation("", nullptr, L::GetValue("NoEnoughDandelion"), close, close);
  } else {
    dialog.SetButtonName(L::GetValue("OK"), L::GetValue("Cancel"));
    dialog.SetConfirmation(
        "", nullptr, L::GetValue("LightSpeedConfirmation"),
        [close, id, price, menu] {
          close();
          auto save = GameSave::currentSave;
          if (!save) return;
          save->UnlockMusic(id);
          save->RemoveDandelion(price);
          // Logged after the price has been taken off, so the entry records the balance left and
          // not the one before. Saving comes last, so that unlock, payment and log are written
          // together.
          save->AddTravelLog(Aerivale::TravelLog::SpendDandelionMusic(price, id, save->ownDandelion));
          if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
          GameSave::Save(*save);
          if (menu) {
            // Deselecting stops the preview and hides the unlock button; the refresh then redraws
            // the entries with the new ownership.
            menu->DeselectAllItem();
            menu->TriggerUnlock();
          }
        },
        close);
  }
  dialog.OpenWindow();
}

void MusicGameItem::ClickDownload() {
  // The song may have arrived since the entry was drawn. The entry is then corrected on the spot
  // and nothing is queued.
  if (MusicGameWindow::IsOfficialProjectDownloaded(header.projectName)) {
    downloaded = true;
    // Ownership is given as true because OnSelect offers the download button for owned songs only.
    // Passing the entry's own record works because SetRecord takes its argument by value.
    SetRecord(record, true);
    return;
  }
  if (auto* menu = window.Get()) menu->Download(header);
}

void MusicGameItem::SetDownloading() {
  // The button gives way to the state text, so a song already under way cannot be requested again
  // from here.
  SetActive(unlockOrDownloadButton, false);
  SetActive(downloadingTxt, true);
  SetText(downloadingTxt, L::GetValue("Downloading"));
}

void MusicGameItem::SetWaitingToDownload() {
  SetActive(unlockOrDownloadButton, false);
  SetActive(downloadingTxt, true);
  SetText(downloadingTxt, L::GetValue("WaitingToDownload"));
}

void MusicGameItem::HideDownloadProgress() { SetActive(downloadingTxt, false); }
