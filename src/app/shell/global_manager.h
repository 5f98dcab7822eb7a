// The one manager that lives for the whole run of the game. It comes with the home scene, keeps
// itself across scene changes, and owns the way from a cold start to a playable island (splash,
// language, title page, loading the tables and the save), the scene changes with their fades and
// input blocking, music and sound effects, the writes at pause and quit, the debounced save and
// the local notifications, and where the game keeps its files.
//
// One header, spread over files by concern: global_manager.cpp (creation and start-up),
// global_manager_loading.cpp (the loading routine and its preloads), global_manager_fades.cpp
// (blocking, fades, scene loads, camera tweens, themes), global_manager_audio.cpp,
// global_manager_pause.cpp, global_manager_paths.cpp and global_manager_downloads.cpp (voice
// packs, unpacking archives, worker threads run one after another).
#pragma once

#include "engine/animation/tween.h"
#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/scene/component.h"
#include "framework/pools/object_pool.h"
#include "platform/config/config.h"
#include "platform/device/local_notifications.h"
#include "ui/controls/edition.h"
#include "ui/localisation/localization_manager.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetPackage;
class AudioClip;
class AudioSource;
class LowLatencyPlayer;
class Button;
class CanvasGroup;
class Image;
class Object;
class ParticleSystem;
class SkeletonGraphic;
class Slider;
struct Sprite;
class Text;
}  // namespace engine
namespace Tabra {
class CSVFactory;
}
class UIWindow;
class DownloadWindow;
class LanguageLoader;
class LoadingThread;
namespace Aerivale {
class GameSave;
}

class GlobalManager final : public engine::Component, public LocalizationHost, public EditionHost {
 public:
  enum class TeleportEffect { Flashing = 0, Darkening = 1 };
  enum class EndingFlow { Unavailable = 0, Started = 1 };
  // How the screen is held; a desktop window always shows landscape-left, a portrait-shaped one
  // portrait.
  enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
  };
  using OnLoadingProgress = std::function<void(float)>;

  static GlobalManager* Instance() { return instance_.Get(); }

  static const engine::Color normalLoadingThemeColor;
  static const engine::Color darkLoadingThemeColor;
  static const engine::Color normalLoadingTextColor;
  static const engine::Color darkLoadingTextColor;

  // ---- start-up panels and title (set in the scene) ----
  engine::Weak<engine::Object> titlePage;
  engine::Weak<engine::Button> titleButton;  // covers the title page; its click is LoginAndLoad
  engine::Weak<engine::CanvasGroup> titleCanvasGroup;
  // The China edition's offer of a cloud save to a new player, and its two answers.
  engine::Weak<engine::Object> startupCloudSave;
  engine::Weak<engine::Button> startupCloudSaveYes, startupCloudSaveNo;
  engine::Weak<UIWindow> loadingWindow;
  engine::Weak<LanguageLoader> languageLoader;
  engine::Weak<engine::Object> globalCanvas, dialogCanvas;
  engine::Weak<engine::Object> uiBlock, raycastBlock;
  engine::Weak<engine::Object> chooseLanguage;
  engine::Weak<engine::CanvasGroup> chooseLanguageCanvas;
  // The chooser's buttons, each with the language code it sets.
  std::vector<std::pair<engine::Weak<engine::Button>, std::string>> languageButtons;
  engine::Weak<engine::Image> fullScreenCover;
  engine::Weak<engine::CanvasGroup> fullScreenCoverCG;
  engine::Weak<engine::SkeletonGraphic> loadIcon;
  engine::Weak<engine::Text> loadText;
  // The panel that offers a new player the voice packs, with a row ("jp", "sc") each and the
  // button that ends the offer; drawn above the cover, as is its download window.
  engine::Weak<engine::Object> predownloadCV;
  engine::Weak<engine::Text> predownloadCVSCText, predownloadCVJPText;
  engine::Weak<engine::Button> predownloadCVSCButton, predownloadCVJPButton;
  engine::Weak<engine::Button> predownloadCVENDButton;
  engine::Weak<DownloadWindow> downloadWindow;
  // A voice row's button: the pack is not / is the chosen one.
  std::shared_ptr<const engine::Sprite> settingOff, settingOn;

  // ---- splash (set in the scene) ----
  engine::Weak<engine::Object> chinaGroup;
  engine::Weak<engine::Object> splashScreen;
  engine::Weak<engine::Image> splashPicture;  // the splash's full-screen picture
  engine::Weak<engine::CanvasGroup> healthCare, gameLogo, peloraLogo;
  engine::Weak<engine::Image> gameLogoImg;
  engine::Weak<engine::Object> healthCareUnderLogo;
  std::string gameLogoNonChina = "logo-aerivale", gameLogoChina = "logo-aerivale-china";
  engine::Weak<engine::Text> healthCareChina;

  // ---- the data tables, by table name; the loading routine reads them in its fixed order ----
  std::map<std::string, std::string> tables;

  // ---- audio (set in the scene) ----
  engine::Weak<engine::Slider> bgmSlider, sfxSlider;
  engine::Weak<engine::AudioSource> sePlayer, bgmPlayer;
  engine::Weak<engine::Object> audioLibrary;
  std::shared_ptr<engine::AudioClip> mainBGM, darkBGM;
  // The main theme could not be had at start-up (missing or undecodable): the start-up goes on
  // without music.
  bool mainBGMFailed = false;
  // Templates of the two global pools' objects.
  Tavrin::ObjectPool::CreateObjectDetails memorySeedPrefab, dandelionPrefab;

  // ---- numbers and edition flags ----
  float autoSavingThreshold = 1;
  float autoSavingTimer = 0;
  float originalCameraSize = 0;
  bool liteVersion = false;
  bool forChina = false;
  bool chinaTest = false;
  bool unlockAllMemories = false;

  // ---- shared assets and state ----
  TeleportEffect effect = TeleportEffect::Flashing;
  // The screen orientation at start, then as last seen by the tilt controls, which recalibrate
  // when it changes.
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  // How the screen is held now, from the shape of the window.
  static ScreenOrientation CurrentOrientation();
  std::shared_ptr<engine::AssetPackage> characterBundle, cvBundle, prefabBundle, audioBundle,
      memoryPhotoBundle, musicHeaderBundle;
  std::map<std::string, std::shared_ptr<const engine::Sprite>> preloadedCGImages, preloadedMemoryIcons,
      preloadedReviewTutorial;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> preloadedBGM;
  // The sound effects being decoded, until PreloadSFX takes them.
  struct SFXDecoding {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    size_t arrived = 0, expected = 0;
  };
  std::shared_ptr<SFXDecoding> sfxDecoding;
  std::map<std::string, engine::Weak<engine::AudioSource>> soundEffectsLibrary;
  // Effect name to its name in the low-latency player, which keys its sounds by name.
  std::map<std::string, std::string> soundEffectsLibraryNative;
  bool loadCompleted = false;
  engine::Weak<engine::ParticleSystem> mouseClickParticle;
  bool sceneInitialized = false;
  bool travelBackReminded = false;
  bool blockInput = false;
  std::string versionCode, zendoVersionCode;
  std::string currentLanguage = "NOTSET";
  EndingFlow endingFlow = EndingFlow::Unavailable;
  bool cancelBGMFading = false;
  engine::Color colorToFade = normalLoadingThemeColor;
  engine::Color textColorToFade = normalLoadingTextColor;
  std::string errorReport;
  // The one channel of the game's local notifications, registered by the start routine.
  platform::NotificationChannel androidNotificationChannel;
  engine::RoutineRef asyncSave;
  bool fading = false;
  bool loadingScene = false;

  // ---- start-up (global_manager.cpp, global_manager_loading.cpp) ----
  engine::Routine ShowSplashScreen();
  engine::Routine SetAndLoadLanguage();
  void LoginAndLoad();
  engine::Routine StartToLoad();
  void PreloadGameObjects();
  void PreloadCharacterSprites();
  void PreloadMemoryIcons();
  void PreloadMemoryPhotos();
  void PreloadReviewTutorial();
  void PreloadCGImages();
  void PreloadBGM();
  engine::Routine UnloadBundle(float delay, std::shared_ptr<engine::AssetPackage> package);
  // Opens the mail link of the start-up error report.
  void SendErrorReport() const;

  // ---- input, fades, scenes, camera, themes (global_manager_fades.cpp) ----
  void BlockInput();
  void UnblockInput();
  bool InputIsBlocked() const { return blockInput; }
  void ScreenFadeInColor(engine::Color toColor, float duration, engine::Action onComplete, bool withLoading);
  void ScreenFadeOutColor(engine::Color fromColor, float duration, engine::Action onComplete,
                          bool withLoading);
  void ScreenFadeColor(engine::Color fromColor, engine::Color toColor, float duration,
                       engine::Action onComplete, bool withLoading);
  void LoadScene(const std::string& sceneName, OnLoadingProgress onLoadingProgress,
                 engine::Action onComplete);
  engine::Routine LoadSceneAsync(std::string sceneName, OnLoadingProgress onLoadingProgress,
                                 engine::Action onComplete);
  void ChangedActiveScene(const std::string& current, const std::string& next);
  void LerpCameraPosition(glm::vec3 target, float duration, engine::Action onComplete);
  void LerpCameraSize(float target, float duration, engine::Action onComplete);
  void SetLoadingTheme(const std::string& theme);
  void SetTeleportEffect(const std::string& effect);
  void OpenLoadingWindow();

  // ---- music and sound effects (global_manager_audio.cpp) ----
  void PlayAudio(const std::string& name);
  void ChangeBGMVolume(float amount);
  void ChangeSEVolume(float amount);
  void ApplySettings();
  void OnBGMChange();
  void OnSFXChange();
  engine::Routine FadeInBGM(engine::Action onEnd);
  engine::Routine FadeOutBGM(engine::Action onEnd);
  // The music's samples let go (the music player stops) and decoded again from the theme's
  // stored bytes, off the main thread; a fade-in before they are back starts the music with them.
  void UnloadBGMData();
  void LoadBGMData();
  void FadeInDark();
  void FadeInMain();
  engine::Routine FadeInSFX();
  engine::Routine FadeOutSFX();
  // Begins decoding the sound effects off the main thread; PreloadSFX waits for them and puts
  // them into the library. The start-up begins at the title page, which waits for its tap anyway.
  void StartDecodingSFX();
  engine::Routine PreloadSFX();
  void LoadSFX();
  void UnloadSFX();
  void UpdateAudioLibraryVolume() {}

  // ---- pause, quit, saving, notifications, ending, rating (global_manager_pause.cpp) ----
  void AsyncSave(std::shared_ptr<Aerivale::GameSave> save);
  engine::Routine StartAsyncSave(std::shared_ptr<Aerivale::GameSave> save);
  void OnApplicationPause(bool pause);
  void TryCancelTravelNotification();
  void StartEndingFlow();
  void OpenRatingURL();

  // ---- paths (global_manager_paths.cpp) ----
  static std::string GetPersistenDataPath();
  static std::string GetTemporaryCachePath();
  static std::string GetPlatformName();
  static bool CheckHasDLC(const std::string& name);
  static bool HasCV(const std::string& locale);
  // Opens the voice package of a locale into `cvBundle`.
  void LoadCV(const std::string& locale);
  // Opens and mounts a built-in package by its path under the platform folder
  // ("sprites/characters"); none, logged, when it cannot.
  static std::shared_ptr<engine::AssetPackage> OpenPlatformPackage(const std::string& path);
  void RemoveOldFiles();

  // ---- voice packs, archives, worker threads (global_manager_downloads.cpp) ----
  // Fills the voice panel's two rows: a pack on disk can be chosen, a missing one downloaded.
  // Then raises `cvStateChanged`.
  void UpdateCVState();
  // A voice pack arrived or another one was chosen: the other views of the packs refresh.
  engine::Event<> cvStateChanged;
  // Opens the download window and, once it has opened, downloads the locale's pack.
  void DownloadCV(const std::string& locale);
  void StartDownload(const std::string& pathTo, const std::string& name, const std::string& locale);
  // Unpacks an archive held in memory into the folder, `bufferSize` bytes a frame; `onEnd` tells
  // whether every file is in place. A broken or unsafe archive places nothing.
  engine::Routine ExtractZipFile(std::string zipFileData, std::string targetDirectory,
                                 std::function<void(bool placed)> onEnd, int bufferSize);
  // Runs the threads one after another, each to its end.
  engine::Routine StartLoadingThreads(std::vector<std::shared_ptr<LoadingThread>> threads);

  // ---- LocalizationHost, EditionHost ----
  const std::string& CurrentLanguage() const override { return currentLanguage; }
  void SetCurrentLanguage(const std::string& code) override { currentLanguage = code; }
  bool ForChina() const override { return forChina; }
  bool ChinaTest() const override { return chinaTest; }
  LanguageLoader* Loader() override;

  // Clears the instance; part of the engine's shutdown.
  GlobalManager();
  ~GlobalManager() override;
  static void ResetAll();
  // The game's configuration, read by the program before the first scene.
  static platform::Config& Configuration();

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  // China edition, a new player: offers the publisher archive's copy, if there is one, and
  // ends once the player has answered.
  engine::Routine OfferCloudSave();
  void ShowLanguageChooser();
  void InitialiseNativeAudio();
  // The theme in `slot` (made from its package's stored bytes when first asked for) fades in.
  void FadeInTheme(std::shared_ptr<engine::AudioClip>& slot, const char* name);
  void ChangeTheme(const std::shared_ptr<engine::AudioClip>& theme);
  void RegisterNotificationChannel();
  void ErrorPath(const std::string& failure);
  void ShowErrorDialog();
  void ApplyCoverColor(engine::Color color);
  void SetLoadingDisplay(bool shown);
  // Writes the save now; a failure is logged by the save and the game goes on.
  void SaveNow(const char* moment);

  static inline engine::Weak<GlobalManager> instance_;
  bool copy_ = false;  // a later copy that destroyed itself
  // The title was tapped: the loading runs once, however many taps and keys reach the title
  // before it has faded.
  bool loadingStarted_ = false;
  std::vector<int> hooks_;
  engine::TweenRef coverTween_;
  // Music fades are numbered; a theme change cancels every fade numbered up to its moment.
  int bgmFadeGeneration_ = 0;
  int bgmFadeCancelledUpTo_ = 0;
  // The theme asked for last, which a change under way (its fade-out running) swaps in at its end.
  std::shared_ptr<engine::AudioClip> themeWanted_;
  bool themeChanging_ = false;
  std::map<std::string, std::string> unloadedEffects_;
  std::unique_ptr<engine::LowLatencyPlayer> nativePlayer_;  // library player -> its clip's name
  float sceneReadyTimer_ = 0;
};
