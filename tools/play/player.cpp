#include "player.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/time_span.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "scenes/home/home_scene.h"
#include "ui/localisation/localization_manager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace play {
namespace {

// Monday 5 January 2026, 09:00 UTC: every run starts on the same morning.
constexpr int64_t kStartTicks = 639031572000000000;
// Virtual seconds without any progress before the player gives up.
constexpr double kPatience = 120;

bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }

}  // namespace

std::string PlayResult::Json(const PlayOptions& options) const {
  static const char* kGoals[] = {"home", "journeys", "memories", "ending"};
  nlohmann::json json = {
      {"reached", reached},
      {"until", kGoals[static_cast<int>(options.until.kind)]},
      {"memories", memories},
      {"journeys", journeys},
      {"days", days},
      {"errors", errors},
      {"missingTexts", std::vector<std::string>(missingTexts.begin(), missingTexts.end())},
  };
  if (!waitingFor.empty()) json["waitingFor"] = waitingFor;
  return json.dump();
}

Player::Player(PlayOptions options) : options_(std::move(options)), wallClock_(kStartTicks) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetEchoToStandardError(false);
  logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Error) return;
    ++result_.errors;
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  engine::Clocks::Install(&frameClock_, &wallClock_);
  engine::Random::Seed(options_.seed);
  platform::Paths::Configure(options_.dataDir);
  platform::SettingsStore::Instance().Open(
      platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
  engine::Mixer::Instance().OpenManual();
  engine::DisplayOptions window;
  window.width = options_.width;
  window.height = options_.height;
  window.vsync = false;
  std::string error;
  display_ = engine::Display::Open(window, &error);
  if (!display_) throw std::runtime_error(error);
}

Player::~Player() {
  engine::World::Instance().Shutdown();
  display_.reset();
  engine::Log::RemoveSink(logSink_);
  engine::Clocks::Install(nullptr, nullptr);
}

void Player::StartGame() {
  auto& config = GlobalManager::Configuration();
  config.SetEdition(options_.edition);
  for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
    engine::Assets::Instance().Mount(package);
  auto& world = engine::World::Instance();
  world.RegisterScene("MainScene", scenes::BuildHomeScene);
  world.LoadScene("MainScene");
  LocalizationManager::onMissingText = [this](std::string_view key) { result_.missingTexts.emplace(key); };
  Step(0);
}

void Player::Step(double seconds) {
  frameClock_.Advance(seconds);
  wallClock_.AdvanceSeconds(seconds);
  engine::World::Instance().Frame();
  // No sound card: the mix is pulled at the pace of the frames.
  static std::vector<float> sink;
  const int frames = static_cast<int>(seconds * engine::AudioClip::kRate);
  if (frames > 0) {
    sink.resize(static_cast<size_t>(frames) * 2);
    engine::Mixer::Instance().Pull(sink.data(), frames);
  }
}

void Player::Tap(glm::vec2 screen) {
  engine::Input::PointerDown(0, screen);
  Step();
  engine::Input::PointerUp(0, screen);
  Step();
}

glm::vec2 Player::CentreOf(const engine::Object& widget) const {
  auto* canvas = engine::Canvas::Of(widget);
  if (!canvas) return {0, 0};
  canvas->RootCanvas().UpdateLayout();
  return canvas->ScreenRect(widget.transform).Center();
}

void Player::Shoot(const std::string& name) {
  if (options_.shotsDir.empty()) return;
  std::filesystem::create_directories(options_.shotsDir);
  display_->Screenshot((std::filesystem::path(options_.shotsDir) / (name + ".png")).string());
}

void Player::SeeScreen(const std::string& name) {
  if (seen_.insert(name).second) Shoot(name);
}

bool Player::Reached() const {
  auto* manager = GlobalManager::Instance();
  const bool home = manager && manager->loadCompleted && manager->sceneInitialized && !manager->fading &&
                    !manager->blockInput && manager->fullScreenCoverCG &&
                    manager->fullScreenCoverCG->alpha <= 0;
  switch (options_.until.kind) {
    case Goal::Kind::Home: return home;
    default: return false;
  }
}

// What a person would do on the screen in front of them.
bool Player::Act() {
  auto* manager = GlobalManager::Instance();
  if (!manager) {
    waitingFor_ = "the global manager";
    return false;
  }
  if (Shown(manager->chooseLanguage.Get()) && manager->chooseLanguageCanvas &&
      manager->chooseLanguageCanvas->interactable) {
    SeeScreen("language");
    for (auto& [button, code] : manager->languageButtons) {
      if (button && code == options_.language) {
        Tap(CentreOf(button->GetObject()));
        return true;
      }
    }
    waitingFor_ = "a language button for " + options_.language;
    return false;
  }
  if (Shown(manager->titlePage.Get()) && !manager->fading && manager->fullScreenCoverCG &&
      manager->fullScreenCoverCG->alpha <= 0 && !manager->loadCompleted) {
    SeeScreen("title");
    Tap(CentreOf(*manager->titlePage));
    return true;
  }
  if (manager->loadCompleted && manager->sceneInitialized && manager->fullScreenCoverCG &&
      manager->fullScreenCoverCG->alpha <= 0) {
    SeeScreen("home");
    waitingFor_ = "something to do on the island (this player knows no more yet)";
    return false;
  }
  waitingFor_ = "the start-up";
  return true;  // the game is busy with itself: the splash, the fades, the loading
}

PlayResult Player::Run() {
  StartGame();
  double lastProgress = engine::Time::Now();
  while (!Reached()) {
    if (Act()) lastProgress = engine::Time::Now();
    Step();
    // Sounds decode on a worker; the player's frames are far quicker than a person's.
    engine::AudioClip::WaitForDecodes();
    if (engine::Time::Now() - lastProgress > kPatience) {
      result_.waitingFor = waitingFor_;
      Shoot("stuck");
      break;
    }
  }
  result_.reached = Reached();
  if (result_.reached) SeeScreen(options_.until.kind == Goal::Kind::Home ? "home" : "goal");
  if (auto save = Aerivale::GameSave::currentSave) {
    result_.memories = save->TotalMemoryCount();
    result_.journeys = save->TotalTravelCount();
  }
  result_.days = static_cast<double>(wallClock_.UtcTicks() - kStartTicks) / engine::TimeSpan::kTicksPerDay;
  return result_;
}

}  // namespace play
