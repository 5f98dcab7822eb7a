// The song menu: the home scene's window of the rhythm game. It lists the songs five to a page,
// sorts them by a chosen key and direction, plays a short preview of the selected song, unlocks a
// song for dandelions, queues song-pack downloads, shows a detail panel with the best rate and the
// speed and latency settings, and starts a song in the rhythm-game scene.
//
// Its static rules about the song folders (where downloaded and built-in packages lie, whether a
// song is downloaded, whether it is owned) are asked by the downloader and the player without a
// menu (music_game_window_songs.cpp).
#pragma once

#include "app/save/save_records.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "rhythm/difficulty.h"
#include "rhythm/songs/music_game_header.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class AudioClip;
class Button;
class CanvasGroup;
class Image;
class Object;
class Slider;
class Text;
}  // namespace engine
namespace Aerivale {
class GameSave;
}
class MusicGameItem;

class MusicGameWindow final : public UIWindow {
 public:
  enum class Sorting { Composer = 0, Default = 1, Unlocked = 2, Difficulty = 3, CompleteRate = 4 };
  enum class Order { Ascending = 0, Descending = 1 };
  // The chart chosen for play; the rhythm player's difficulty is the same type.
  using Difficulty = Tavrin::Rhythm::Difficulty;

  static constexpr int kItemsPerPage = 5;
  // The song that ships with the game, always downloaded and always owned.
  static constexpr std::string_view kBuiltInSong = "Tobiq01";
  // The note speed multipliers of the detail panel's slider.
  static constexpr std::array<int, 6> speedLevels = {1, 2, 3, 4, 6, 8};
  static constexpr float kMinLatency = -500, kMaxLatency = 2000;

  static MusicGameWindow* Instance() { return instance_.Get(); }
  // The page, sorting and order last shown; they outlive the home scene while a song is played.
  static inline int currentPage = 0;
  static inline Sorting currentSorting = Sorting::Composer;
  static inline Order currentOrder = Order::Ascending;

  // ---- set in the scene ----
  std::vector<engine::Weak<MusicGameItem>> items;  // the five entries of a page
  engine::Weak<engine::Button> lastPageButton, nextPageButton;
  std::function<engine::Button&(engine::Object& parent)> pageDotTemplate;
  engine::Weak<engine::Object> puzzlePageButtonRoot;
  engine::SpriteRef puzzlePageActive, puzzlePageInactive, puzzlePageNew;
  engine::Weak<engine::Object> orderUpImage;  // the direction arrow
  engine::Weak<engine::Text> sortingText;
  engine::Weak<engine::AudioSource> audioSource;    // the preview player
  engine::Weak<engine::CanvasGroup> baseTransform;  // the list panel
  engine::Weak<engine::Object> detailObject;
  engine::Weak<engine::Text> detailTitle, detailComposer, detailDifficulty, detailCompleteRate,
      detailLatencyText, detailSpeedMulText;
  engine::Weak<engine::Image> detailDifficultyStar, detailIcon;
  engine::SpriteRef detailDifficultyEasy, detailDifficultyHard;
  engine::Weak<engine::Slider> detailLatencySlider, detailSpeedSlider;
  engine::Weak<engine::Button> detailStartButton, detailCommentButton;
  engine::Weak<engine::Text> difficultyText;
  engine::Weak<engine::Image> difficultySwitch, difficultySwitchButton;
  engine::SpriteRef difficultySwitchEasy, difficultySwitchHard, difficultySwitchButtonEasy,
      difficultySwitchButtonHard;
  // The song list of the home scene (the bonsai's), none until it has been built. A list that
  // could not be read is an empty one.
  std::function<std::vector<Aerivale::MusicGameHeader>*()> headerList;
  // Where players' comments on a song are mailed.
  std::string commentAddress;

  // ---- state ----
  bool ready = false;
  std::vector<engine::Weak<engine::Button>> puzzlePageButtons;
  std::vector<Aerivale::MusicGameHeader> sortedHeaders;
  Difficulty currentDifficulty = Difficulty::Easy;
  int currentSpeedMultiplier = 1;
  float currentLatency = 0;
  bool playing = false;  // a preview or full listen has been started and not stopped
  std::string playingMusic;
  bool canceled = false;  // a preview fade-out is under way
  engine::RoutineRef currentLoadingMusic, currentFadingMusic;
  std::vector<std::string> loadingList;  // songs whose big detail picture is being loaded

  // ---- the list ----
  void ShowPage(int page, Sorting sorting, Order order);
  void RefreshPage();
  void TriggerUnlock();
  void NextPage();
  void LastPage();
  void ChangeSorting();
  void ChangeOrder();
  void SwitchDifficulty();
  void SetZeroLatency();
  void ShowBase();
  void SelectMusicItem(MusicGameItem& item, const Aerivale::MusicGameHeader& header, bool purchased,
                       bool downloaded);
  void FullListenMusic(MusicGameItem& item, const Aerivale::MusicGameHeader& project);
  void ShowDetail(const Aerivale::MusicGameHeader& header);
  void StartGame(const Aerivale::MusicGameHeader& header);
  void Download(const Aerivale::MusicGameHeader& header);
  void SetDownloadingText();
  void DeselectAllItem();
  void StopPlayingMusic();
  std::vector<Aerivale::MusicGameHeader> GetSortedList(Sorting sorting, Order order) const;
  static std::vector<Aerivale::MusicGameHeader> GetContentOfPage(
      int page, const std::vector<Aerivale::MusicGameHeader>& headers, int itemsCountInPage);
  MusicGameItem* FindMusicItem(std::string_view projectName) const;
  static std::shared_ptr<engine::AssetPackage> FindLoadedBundle(std::string_view name);
  void UnloadBundles(std::string_view except) const;
  int PageCount() const;
  bool AnyNewInPage(int page) const;
  // The song list, none before it has been built.
  std::vector<Aerivale::MusicGameHeader>* Headers() const { return headerList ? headerList() : nullptr; }
  // The speed and latency captions as the detail panel shows them.
  static std::string SpeedCaption(int multiplier);
  static std::string LatencyCaption(float milliseconds);
  // The comment mail's link for a song.
  std::string CommentLink(const Aerivale::MusicGameHeader& header) const;

  // ---- the song folders ----
  // The downloaded songs, one folder per song id.
  static std::string GetOfficialProjectPath();
  // The songs built into the game, one folder per song id, under the platform's folder.
  static std::string GetPreinstalledProjectPath();
  // The older layouts of both, which start-up deletes.
  static std::string GetOfficialProjectPathLegacy();
  static std::string GetPreinstalledProjectPathLegacy();
  // A song id that names a folder and nothing else: letters, digits, "_", "-" and inner dots.
  static bool IsSafeProjectName(std::string_view projectName);
  // The file name of a song's package: its id in lower case.
  static std::string PackageFileName(std::string_view projectName);
  // The file of a song's package: in its downloaded folder when that exists, else the built-in one.
  static std::string ProjectPackagePath(const std::string& officialPath, const std::string& preinstallPath,
                                        std::string_view projectName);
  static std::string GetProjectPackagePath(std::string_view projectName) {
    return ProjectPackagePath(GetOfficialProjectPath(), GetPreinstalledProjectPath(), projectName);
  }
  static bool IsOfficialProjectDownloaded(std::string_view projectName);
  // Playable: the built-in song, a song unlocked with dandelions, or one not sold for dandelions.
  static bool IsOwned(const Aerivale::GameSave& save, std::string_view projectName);

 protected:
  engine::Routine OnStart() override;
  void Update() override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Opening();
  void Closing();
  void DrawHeaders(const std::vector<Aerivale::MusicGameHeader>& headers);
  void UpdatePageDot(int page);
  void UpdateSortingAndOrder(Sorting sorting, Order order);
  void UpdateDifficulty(bool instant);
  void StartLoadingMusicAndPlay(const std::string& id, bool full);
  engine::Routine LoadPreview(std::string id);
  engine::Routine LoadFullListen(std::string id);
  engine::Routine LoadDetailPicture(std::string id);
  engine::Routine FadeOutPreview();
  // Opens the song's package, or finds it open, keeping `loadingAssetBundle`; none when missing.
  engine::Routine OpenSongPackage(std::string id, std::shared_ptr<engine::AssetPackage>& out);
  void PlayClip(std::shared_ptr<engine::AudioClip> clip);
  engine::Routine RunBackgroundFade(bool fadeIn);
  bool IsOwned(std::string_view projectName) const;
  std::vector<const MusicGameItem*> ShownItems() const;

  static inline engine::Weak<MusicGameWindow> instance_;
  engine::TweenRef knobTween_;
};

// One entry of a page of the song menu.
class MusicGameItem final : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Weak<MusicGameWindow> window;
  engine::Weak<engine::Text> songName, authorName, difficulty;
  engine::Weak<engine::Image> icon, difficultyStar;
  engine::SpriteRef difficultyEasyStar, difficultyHardStar;
  engine::Weak<engine::Button> openMusicButton;
  engine::Weak<engine::Object> lockedImage, newTag, playIcon;
  engine::Weak<engine::Button> playButton;
  engine::Weak<engine::Text> requireDandelion, completeRate;
  engine::Weak<engine::Object> requireShop;
  engine::Weak<engine::Button> unlockOrDownloadButton;
  engine::Weak<engine::Text> unlockOrDownloadButtonText, downloadingTxt;

  // ---- state ----
  Aerivale::MusicGameHeader header;
  bool hasHeader = false;
  std::optional<Aerivale::MusicGameData> record;
  bool downloaded = false;
  bool purchased = false;
  int difficultyEasy = 0, difficultyHard = 0;

  void SetWithHeader(const Aerivale::MusicGameHeader& header);
  void SetDifficulty(MusicGameWindow::Difficulty difficulty);
  void SetRecord(std::optional<Aerivale::MusicGameData> record, bool purchased);
  void SetPurchased(bool purchased);
  void OnSelect(const Aerivale::MusicGameHeader& header, bool purchased, bool downloaded);
  void OnDeselect();
  void ClickUnlock();
  void ClickDownload();
  void SetDownloading();
  void SetWaitingToDownload();
  void HideDownloadProgress();
  void OnOpenButtonPressed(const Aerivale::MusicGameHeader& header, bool purchased);
  void OnListenButtonPressed();
};
