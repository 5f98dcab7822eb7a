// The manager's creation and the way from a cold start to the title page: the splash of each
// edition, the language choice and the title tap, plus the per-frame touch feedback and the
// China edition's play-time counters.
#include "app/shell/global_manager.h"

#include "app/publisher/pelora_sdk.h"
#include "app/save/game_save.h"
#include "app/shell/scene_links.h"
#include "data/records/memory_data.h"
#include "data/records/table_text.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/low_latency_player.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/sole_instance.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/language_loader.h"
#include "ui/windows/window_gates.h"

namespace {

// The layer the shell's canvas is on while the splash alone is drawn.
constexpr int kSplashLayer = 31;

constexpr engine::Color Rgb8(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

const bool registered = [] {
  engine::World::Instance().AtShutdown(&GlobalManager::ResetAll);
  return true;
}();

// Fades a group's alpha over the seconds; the tween belongs to the group's object.
engine::TweenRef FadeGroup(engine::CanvasGroup& group, float to, float seconds) {
  engine::Weak<engine::CanvasGroup> weak(&group);
  return engine::Tweens::To<float>(
      group, [weak] { return weak ? weak->alpha : 0.f; },
      [weak](float alpha) {
        if (weak) weak->alpha = alpha;
      },
      to, seconds);
}

}  // namespace

const engine::Color GlobalManager::normalLoadingThemeColor = engine::Color::White();
const engine::Color GlobalManager::darkLoadingThemeColor = Rgb8(46, 46, 46);
const engine::Color GlobalManager::normalLoadingTextColor = Rgb8(35, 78, 135);
const engine::Color GlobalManager::darkLoadingTextColor = engine::Color::White();

void GlobalManager::ResetAll() {
  (void)registered;
  instance_.Reset();
  LocalizationHost::current = nullptr;
  EditionHost::current = nullptr;
  WindowGates::inputBlocked = nullptr;
}

GlobalManager::GlobalManager() = default;
GlobalManager::~GlobalManager() = default;

LanguageLoader* GlobalManager::Loader() { return languageLoader.Get(); }

platform::Config& GlobalManager::Configuration() {
  static platform::Config configuration;
  return configuration;
}

// ---- creation ------------------------------------------------------------------------------------

void GlobalManager::OnCreate() {
  // Numbers format and parse the same everywhere: the engine's formatting never reads the
  // process locale, so there is no culture to set.
  // A copy is marked before it goes, so that its own destruction leaves the first one alone.
  copy_ = instance_ && instance_.Get() != this;
  if (!engine::TakeSoleInstance(*this, instance_)) return;
  LocalizationHost::current = this;
  EditionHost::current = this;
  WindowGates::inputBlocked = [] { return Instance() && Instance()->blockInput; };
  // The tables' texts (rarity names, achievement stages) are looked up in the current language.
  Aerivale::TableText::SetLookup([](std::string_view key) { return LocalizationManager::GetValue(key); });

  auto& settings = platform::SettingsStore::Instance();
  if (settings.GetString("Save Migrated", "NO") != "YES" && Aerivale::GameSave::MigrateSave()) {
    settings.SetString("Save Migrated", "YES");
    // Written at once: a game ended before its next write of the settings would copy the old
    // save over the one played since at the next start.
    settings.Save();
  }
  Aerivale::GameSave::savePath = platform::Paths::Join({GetPersistenDataPath(), "Saves"});
  errorReport.reserve(512);
  errorReport += "Save Path: " + Aerivale::GameSave::savePath + "\n";
  engine::Log::Info(Aerivale::GameSave::savePath);
  Aerivale::GameSave::errorReport = [](const std::string& line) {
    if (auto* manager = Instance()) manager->errorReport += line + "\n";
  };
  Aerivale::GameSave::unlockAllMemories = unlockAllMemories;

  auto& world = engine::World::Instance();
  world.activeSceneChanged.Add(*this, [this](const std::string& current, const std::string& next) {
    if (loadCompleted) ChangedActiveScene(current, next);
  });
  world.paused.Add(*this, [this](bool pause) { OnApplicationPause(pause); });
  world.quitting.Add(*this, [this] { OnApplicationPause(true); });
}

void GlobalManager::OnDestroy() {
  if (copy_ || instance_.Get() != this) return;
  instance_.Reset();
  if (LocalizationHost::current == this) LocalizationHost::current = nullptr;
  if (EditionHost::current == this) EditionHost::current = nullptr;
  WindowGates::inputBlocked = nullptr;
  Aerivale::GameSave::errorReport = nullptr;
}

void GlobalManager::Start() {
  if (copy_) return;
  StartRoutine(StartUp());
}

GlobalManager::ScreenOrientation GlobalManager::CurrentOrientation() {
  const glm::vec2 screen = engine::Input::ScreenSize();
  return screen.x >= screen.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// ---- the start routine ---------------------------------------------------------------------------

engine::Routine GlobalManager::StartUp() {
  engine::Time::SetTargetFrameRate(45);
  RegisterNotificationChannel();
  sceneInitialized = travelBackReminded = loadCompleted = blockInput = false;
  endingFlow = EndingFlow::Unavailable;
  orientation = CurrentOrientation();
  BlockInput();
  autoSavingTimer = 0;
  if (auto* camera = engine::Camera::Main()) originalCameraSize = camera->orthographicSize;

  auto& settings = platform::SettingsStore::Instance();
  SetLoadingTheme(settings.GetString("Loading Theme", "White"));
  SetTeleportEffect(settings.GetString("Teleport Effect", "Flashing"));
  ScreenFadeInColor(colorToFade, 0, [this] { BlockInput(); }, false);

  if (chooseLanguage) chooseLanguage->SetActive(false);
  if (chooseLanguageCanvas) {
    chooseLanguageCanvas->alpha = 0;
    chooseLanguageCanvas->interactable = false;
  }
  if (titlePage) titlePage->SetActive(false);
  RemoveOldFiles();

  co_await ShowSplashScreen();
  co_await SetAndLoadLanguage();

  if (titlePage) titlePage->SetActive(true);
  // While the title waits for its tap, the sound effects decode on their workers, and so do the
  // pictures the island shows from the hand-over on.
  StartDecodingSFX();
  if (HomeLink::current) HomeLink::current->PrepareHandOver();
  UnblockInput();
  ScreenFadeOutColor(colorToFade, 1, nullptr, false);
  // The theme may still be decoding: it starts the moment it arrives. One that fails leaves the
  // game silent, not waiting.
  co_await engine::Until([this] { return mainBGM || !bgmPlayer || mainBGMFailed; });
  if (mainBGM && bgmPlayer && !bgmPlayer->Clip()) {
    bgmPlayer->SetClip(mainBGM);
    bgmPlayer->Play();
  }
  // Asked in both editions; only a host with the publisher's platform answers.
  pelorasdk::PeloraSDK::getInstance()->login();
  pelorasdk::PeloraSDK::getInstance()->setAccountChangeClose(true);
}

engine::Routine GlobalManager::ShowSplashScreen() {
  if (splashScreen) splashScreen->SetActive(true);
  // The splash covers the whole screen. Until its first picture has faded in, the camera draws
  // only the canvas it is on: the island behind it, whose pictures are decoded when first drawn,
  // waits until a still splash hides the time that takes, and the program shows itself at once.
  engine::Weak<engine::Camera> camera = engine::Camera::Main();
  engine::Canvas* canvas = splashScreen ? engine::Canvas::Of(*splashScreen) : nullptr;
  engine::Weak<engine::Object> shell = canvas ? &canvas->RootCanvas().GetObject() : nullptr;
  if (camera && shell) {
    shell->layer = kSplashLayer;
    camera->cullingMask = 1u << kSplashLayer;
  }
  StartRoutine(
      [](engine::Weak<engine::Camera> camera, engine::Weak<engine::Object> shell) -> engine::Routine {
        // The frame with the splash has been drawn and shown once the next one begins.
        co_await engine::NextFrame();
        engine::Log::Infof("The splash is on the screen after {:.2f} s of processor time.",
                           engine::Clocks::ProcessCpuSeconds());
        co_await engine::Seconds(1);
        if (shell) shell->layer = 0;
        if (camera) camera->cullingMask = ~0u;
      }(camera, shell));
  for (auto* group : {healthCare.Get(), gameLogo.Get(), peloraLogo.Get()})
    if (group) group->alpha = 0;
  if (gameLogoImg) {
    if (auto logo = engine::AssetCache::LoadSprite(forChina ? gameLogoChina : gameLogoNonChina))
      gameLogoImg->sprite = logo;
  }
  if (healthCareUnderLogo) healthCareUnderLogo->SetActive(forChina);

  if (forChina) {
    for (auto* group : {peloraLogo.Get(), healthCare.Get()}) {
      if (group) FadeGroup(*group, 1, 1);
      co_await engine::Seconds(2);
      if (group) FadeGroup(*group, 0, 1);
      co_await engine::Seconds(0.75);
    }
  }
  if (gameLogo) FadeGroup(*gameLogo, 1, 1);
  co_await engine::Seconds(2);

  if (gameLogo) FadeGroup(*gameLogo, 0, 1);
  if (splashPicture) {
    engine::Weak<engine::Image> picture = splashPicture;
    const engine::Color from = picture->color;
    auto tween = engine::Tweens::Value(*picture, 0, 1, 1, [picture, from](float t) {
      if (picture) picture->color = engine::Color::Lerp(from, {1, 1, 1, 0}, t);
    });
    tween->OnComplete([this] {
      if (splashScreen) splashScreen->SetActive(false);
    });
  } else if (splashScreen) {
    splashScreen->SetActive(false);
  }
  co_await engine::Seconds(1);
}

engine::Routine GlobalManager::SetAndLoadLanguage() {
  auto* localization = LocalizationManager::Instance();
  if (!localization) {
    engine::Log::Error("The start-up found no localisation manager; the texts stay as their keys.");
    co_return;
  }
  if (forChina) {
    localization->SetLang("ZENDO");
  } else {
    currentLanguage = platform::SettingsStore::Instance().GetString("Language", "NOTSET");
    if (currentLanguage == "PT") currentLanguage = "PTBRAZIL";
    if (currentLanguage == "NOTSET") {
      ShowLanguageChooser();
    } else {
      localization->SetLang(currentLanguage);
    }
  }
  co_await engine::Until(
      [] { return LocalizationManager::Instance() && LocalizationManager::Instance()->languageInitialized; });

  if (chooseLanguage && chooseLanguage->ActiveSelf() && chooseLanguageCanvas) {
    chooseLanguageCanvas->interactable = false;
    chooseLanguageCanvas->alpha = 1;
    FadeGroup(*chooseLanguageCanvas, 0, 1)->OnComplete([this] {
      if (chooseLanguage) chooseLanguage->SetActive(false);
    });
    co_await engine::Until([this] { return !chooseLanguageCanvas || chooseLanguageCanvas->alpha <= 0; });
  }
  co_await engine::Until(
      [] { return !LocalizationManager::Instance() || LocalizationManager::Instance()->languageLoaded; });
  if (auto* manager = LocalizationManager::Instance()) manager->LoadLanguages("TEXT_" + currentLanguage);
}

void GlobalManager::ShowLanguageChooser() {
  if (!chooseLanguage || !chooseLanguageCanvas) return;
  for (auto& [button, code] : languageButtons) {
    if (!button) continue;
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [code] {
      if (auto* localization = LocalizationManager::Instance()) localization->SetLang(code);
      // The choice is written at once: a game that ends without its quit path (a crash, a
      // killed process) would otherwise ask again at the next start.
      platform::SettingsStore::Instance().Save();
    });
  }
  chooseLanguage->SetActive(true);
  chooseLanguageCanvas->alpha = 0;
  chooseLanguageCanvas->interactable = false;
  FadeGroup(*chooseLanguageCanvas, 1, 1)->OnComplete([this] {
    if (chooseLanguageCanvas) chooseLanguageCanvas->interactable = true;
  });
}

// ---- the title tap -------------------------------------------------------------------------------

void GlobalManager::LoginAndLoad() {
  // The title's button keeps the selection its tap gave it, so the Return key or a second finger
  // would otherwise load every table and the save again over the first loading.
  if (loadingStarted_) return;
  loadingStarted_ = true;
  engine::Log::Infof("The title was tapped after {:.2f} s of processor time.",
                     engine::Clocks::ProcessCpuSeconds());
  BlockInput();
  StartRoutine(StartToLoad());
  if (titleCanvasGroup) {
    FadeGroup(*titleCanvasGroup, 0, 0.5f)->OnComplete([this] {
      if (titlePage) titlePage->SetActive(false);
    });
  }
  if (fullScreenCoverCG) fullScreenCoverCG->alpha = 1;
}

// ---- every frame ---------------------------------------------------------------------------------

void GlobalManager::Update() {
  std::optional<glm::vec2> down;
  if (engine::Input::MousePressed()) down = engine::Input::MousePosition();
  for (const auto& touch : engine::Input::Touches())
    if (touch.phase == engine::TouchPhase::Began) down = touch.position;
  if (mouseClickParticle && down) {
    if (auto* camera = engine::Camera::Main()) {
      glm::vec3 world = camera->ScreenToWorld(glm::vec3(*down, 0));
      world.z = 0;
      mouseClickParticle->GetTransform().SetPosition(world);
      mouseClickParticle->Stop();
      mouseClickParticle->Play();
    }
  }
  if (forChina && loadCompleted && Aerivale::GameSave::currentSave) {
    const float seconds = engine::Time::DeltaTime();
    Aerivale::GameSave::currentSave->accumulateLoginSeconds += seconds;
    Aerivale::GameSave::currentSave->accumulateDailyLoginSeconds += seconds;
  }
}
