// The autoplayer's machine: the game started on the virtual clocks, the frames, the touches, the
// background and the quit, and the outcome.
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
#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/driver_residency.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "framework/input/universal_input_module.h"
#include "journeys/light_speed_window.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/files/paths.h"
#include "platform/settings/settings_store.h"
#include "rhythm/play/rg_player.h"
#include "scenes/home/home_scene.h"
#include "scenes/memories/memory_tree_scene_view.h"
#include "scenes/rhythm/rhythm_scene.h"
#include "ui/localisation/localization_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace play {
namespace {

// Monday 5 January 2026, 09:00 UTC: every run starts on the same morning.
constexpr int64_t kStartTicks = 639031572000000000;
// Virtual seconds in which nothing the player can see changed before it gives up.
constexpr double kPatience = 120;
// Virtual seconds of frames in which nothing lasting was gained before it gives up: screens that
// change again and again (a lesson that sends the player somewhere it cannot finish, and back)
// keep the patience above from running out, but gain nothing.
constexpr double kLastingPatience = 600;
// However long a person plays, the player stops after three years of the game's time.
constexpr double kLongestDays = 3 * 365;
// A person's pace: after a touch, the next one comes a moment later.
constexpr double kPace = 0.35;
// The hours of the game's local day at which the player comes to the island.
constexpr int kVisitHours[] = {8, 12, 17, 21};
// With restarts every few touches: the quit comes this many frames at most after the touch that
// made the count, so that it falls inside whatever that touch set going.
constexpr int kLongestRestartDelay = 90;

}  // namespace

std::string PlayResult::Json(const PlayOptions& options) const {
  static const char* kGoals[] = {"home", "journeys", "memories", "ending", "songs"};
  nlohmann::json json = {
      {"reached", reached},
      {"until", kGoals[static_cast<int>(options.until.kind)]},
      {"memories", memories},
      {"journeys", journeys},
      {"days", days},
      {"errors", errors},
      {"missingTexts", std::vector<std::string>(missingTexts.begin(), missingTexts.end())},
      {"naturalReturns", naturalReturns},
      {"lightSpeedReturns", lightSpeedReturns},
      {"restarts", restarts},
      {"visits", visits},
      {"gameQuits", gameQuits},
      {"gifts", gifts},
      {"puzzles", puzzles},
      {"crystalsBought", crystalsBought},
  };
  if (options.monkey > 0) {
    json["monkey"] = {{"actions", monkey.Total()},    {"taps", monkey.taps},
                      {"drags", monkey.drags},        {"pinches", monkey.pinches},
                      {"backKeys", monkey.backKeys},  {"pauses", monkey.pauses},
                      {"restarts", monkey.restarts},  {"clockForward", monkey.clockForward},
                      {"clockBack", monkey.clockBack}};
  }
  if (options.until.kind == Goal::Kind::Songs) {
    nlohmann::json charts = nlohmann::json::array();
    int full = 0;
    for (const SongScore& song : songs) {
      charts.push_back({{"song", song.song},
                        {"difficulty", song.difficulty},
                        {"score", song.shown},
                        {"rate", song.rate},
                        {"perfect", song.perfect},
                        {"normal", song.normal},
                        {"judgements", song.judgements}});
      if (song.rate >= 1) ++full;
    }
    json["songs"] = charts;
    json["songsAtFullScore"] = full;
  }
  if (!waitingFor.empty()) json["waitingFor"] = waitingFor;
  return json.dump();
}

TouchMoments::TouchMoments(uint64_t seed, int touchesApart, int longestDelay)
    : draws_(seed), touchesApart_(touchesApart), longestDelay_(longestDelay) {
  Draw();
}

void TouchMoments::Draw() {
  if (touchesApart_ <= 0) return;
  // Every touch is as likely as any other to be the last before a moment, one in N: about N
  // touches apart, and now and then many more, so that a long lesson cut short again and again
  // still gets through in the end.
  std::geometric_distribution<int> touches(1.0 / touchesApart_);
  touchesLeft_ = 1 + touches(draws_);
  framesLeft_ = -1;
}

void TouchMoments::Touched() {
  if (touchesApart_ <= 0 || framesLeft_ >= 0) return;
  if (--touchesLeft_ > 0) return;
  std::uniform_int_distribution<int> frames(0, longestDelay_);
  framesLeft_ = frames(draws_);
}

bool TouchMoments::Due() {
  if (framesLeft_ < 0 || framesLeft_-- > 0) return false;
  Draw();
  return true;
}

Player::Player(PlayOptions options)
    : options_(std::move(options)),
      wallClock_(kStartTicks),
      restarts_(options_.seed, options_.restartEvery, kLongestRestartDelay),
      // The monkey's draws are its own, so that a run with it restarts at the same touches.
      monkeyMoments_(options_.seed ^ 0x6d6f6e6b6579ULL, options_.monkey > 0 ? 1 : 0, kLongestRestartDelay),
      monkeyLeft_(std::max(0, options_.monkey)) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // AERIVALE_PLAY_LOG=1 shows the game's whole log, to follow what it did before it stalled.
  engine::Log::SetEchoToStandardError(std::getenv("AERIVALE_PLAY_LOG") != nullptr);
  logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Error) return;
    ++result_.errors;
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  engine::Clocks::Install(&frameClock_, &wallClock_);
  engine::Random::Seed(options_.seed);
  platform::Paths::Configure(options_.dataDir);
  std::string serviceError;
  services_ = platform::desktop::LocalServices::StartFor(
      GlobalManager::Configuration(),
      platform::Paths::Join({engine::Assets::DefaultPackageFolder(), "downloads"}), &serviceError);
  if (!serviceError.empty()) throw std::runtime_error("the local services did not start: " + serviceError);
  engine::KeepGraphicsDriversLoaded();
  engine::DisplayOptions window;
  window.width = options_.width;
  window.height = options_.height;
  window.vsync = false;
  window.rasterizeOnDemand = true;
  std::string error;
  display_ = engine::Display::Open(window, &error);
  if (!display_) throw std::runtime_error(error);
  // Nobody looks at the screen between pictures: frames are drawn only to be photographed.
  display_->drawing = false;
}

Player::~Player() {
  engine::World::Instance().Shutdown();
  display_.reset();
  engine::Log::RemoveSink(logSink_);
  engine::Clocks::Install(nullptr, nullptr);
}

void Player::StartGame() {
  if (options_.audioDevice) {
    engine::Mixer::Instance().Open();
  } else {
    // No sound card: the mix is pulled at the pace of the frames.
    engine::Mixer::Instance().OpenManual();
  }
  // The schedule of notifications is the game's own; falling due, they go to the log and not to
  // the desktop of the machine that plays.
  platform::desktop::DesktopNotificationSettings notifications;
  notifications.notifier.clear();
  platform::LocalNotifications::Install(
      std::make_unique<platform::desktop::DesktopNotifications>(notifications));
  platform::SettingsStore::Instance().Open(
      platform::Paths::Join({platform::Paths::Config(), "settings.json"}));
  auto& config = GlobalManager::Configuration();
  config.SetEdition(options_.edition);
  if (config.forChina) {
    if (!publisher_) publisher_ = std::make_unique<platform::LocalPublisherHost>();
    platform::HostBridge::Install(publisher_.get());
  }
  for (const char* package : {"home", "characters", "ui", "fonts", "tables", "music", "resources"})
    engine::Assets::Instance().Mount(package);
  auto& world = engine::World::Instance();
  world.RegisterScene("MainScene", scenes::BuildHomeScene);
  world.RegisterScene("MemoryTreeScene", scenes::BuildMemoryTreeScene);
  world.RegisterScene(std::string(Tavrin::Rhythm::RGPlayer::kSceneName), scenes::BuildRhythmScene);
  world.LoadScene("MainScene");
  LocalizationManager::onMissingText = [this](std::string_view key) { result_.missingTexts.emplace(key); };
  Step(0);
}

void Player::Restart() {
  // Closing the window: the frame under way is the last.
  Step();
  engine::World::Instance().RequestQuit();
  ++result_.restarts;
  StartAgain();
}

void Player::StartAgain() {
  auto& world = engine::World::Instance();
  world.RaiseQuit();
  world.Shutdown();
  display_->AttachToWorld();
  platform::SettingsStore::Instance().Reset();
  StartGame();
}

void Player::Touched() {
  restarts_.Touched();
  monkeyMoments_.Touched();
}

bool Player::RestartIfDue() {
  if (!restarts_.Due()) return false;
  Restart();
  return true;
}

bool Player::StartAgainIfQuit() {
  if (!engine::World::Instance().QuitRequested()) return false;
  ++result_.gameQuits;
  StartAgain();
  return true;
}

void Player::Step(double seconds) {
  // A game told to quit draws no more frames; the loop of play starts it again.
  if (engine::World::Instance().QuitRequested()) return;
  frameClock_.Advance(seconds);
  wallClock_.AdvanceSeconds(seconds);
  // The player's fingers are a phone's: nothing hovers between touches, so no frame looks for
  // what a resting mouse would be over.
  if (auto* module = Tavrin::UI::UniversalInputModule::Current()) module->hoverWithMouse = false;
  engine::World::Instance().Frame();
  // Sounds decode and assets load on workers; the player's frames are far quicker than a
  // person's, and each waits for what it set going, so that the workers' timing on a busy
  // machine does not change how a seed plays.
  engine::AudioClip::WaitForDecodes();
  engine::Assets::Instance().Worker().Drain();
  if (options_.audioDevice) {
    // The device mixes in real time: the frames wait for it when they are ahead.
    const auto now = std::chrono::steady_clock::now();
    if (!framesBegan_) framesBegan_ = now;
    framesCovered_ += seconds;
    const auto due = *framesBegan_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(framesCovered_));
    if (due > now) std::this_thread::sleep_until(due);
    return;
  }
  // No sound card: the mix is pulled at the pace of the frames.
  static std::vector<float> sink;
  const int frames = static_cast<int>(seconds * engine::AudioClip::kRate);
  if (frames > 0) {
    sink.resize(static_cast<size_t>(frames) * 2);
    engine::Mixer::Instance().Pull(sink.data(), frames);
  }
}

void Player::Steps(double seconds) {
  for (double done = 0; done < seconds; done += 1.0 / 45) Step();
}

void Player::Tap(glm::vec2 screen) {
  engine::Input::PointerDown(0, screen);
  Step();
  engine::Input::PointerUp(0, screen);
  Step();
  Touched();
}

void Player::Swipe(const std::vector<glm::vec2>& points) {
  if (points.empty()) return;
  engine::Input::PointerDown(0, points.front());
  Step();
  glm::vec2 from = points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    // A finger passes over everything between two points, a few frames for each stretch.
    constexpr int kFrames = 6;
    for (int frame = 1; frame <= kFrames; ++frame) {
      engine::Input::PointerMove(0, glm::mix(from, points[i], static_cast<float>(frame) / kFrames));
      Step();
    }
    from = points[i];
  }
  engine::Input::PointerUp(0, points.back());
  Step();
  Touched();
}

void Player::PressBack() {
  engine::Input::KeyDown(engine::Key::Escape);
  Step();
  engine::Input::KeyUp(engine::Key::Escape);
  Step();
}

glm::vec2 Player::CentreOf(const engine::Object& widget) const {
  auto* canvas = engine::Canvas::Of(widget);
  if (!canvas) return {0, 0};
  canvas->RootCanvas().UpdateLayout();
  return canvas->ScreenRect(widget.transform).Center();
}

glm::vec2 Player::ScreenOfWorld(glm::vec3 world) const {
  engine::Camera* camera = engine::Camera::Main();
  return camera ? glm::vec2(camera->WorldToScreen(world)) : glm::vec2(world);
}

glm::vec2 Player::ScreenOfBox(const engine::BoxCollider2D& box, glm::vec2 along) const {
  const glm::vec2 point = box.offset + along * box.size;
  return ScreenOfWorld(box.GetTransform().TransformPoint(glm::vec3(point, 0)));
}

void Player::LetTimePass(double seconds) {
  auto& world = engine::World::Instance();
  world.paused.Invoke(true);
  Step(0);
  wallClock_.AdvanceSeconds(seconds);
  world.paused.Invoke(false);
  Step(0);
}

void Player::ComeBackAfter(double seconds) {
  constexpr int64_t kDay = engine::TimeSpan::kTicksPerDay;
  const int64_t now = wallClock_.UtcTicks();
  const int64_t local = now + wallClock_.LocalOffsetTicks(now);
  const int64_t earliest = local + static_cast<int64_t>(std::max(0.0, seconds) * 1e7);
  int64_t visit = (earliest / kDay + 1) * kDay + kVisitHours[0] * engine::TimeSpan::kTicksPerHour;
  for (const int hour : kVisitHours) {
    const int64_t at = earliest / kDay * kDay + hour * engine::TimeSpan::kTicksPerHour;
    if (at >= earliest) {
      visit = at;
      break;
    }
  }
  ++result_.visits;
  LetTimePass(static_cast<double>(visit - local) / 1e7);
  const auto save = Aerivale::GameSave::currentSave;
  journeyFoundAway_ = save && save->IsTravelling() ? save->TotalTravelCount() + 1 : 0;
}

bool Player::LastVisitOfTheDay() {
  const int64_t now = wallClock_.UtcTicks();
  const int64_t local = now + wallClock_.LocalOffsetTicks(now);
  const int64_t hour = local % engine::TimeSpan::kTicksPerDay / engine::TimeSpan::kTicksPerHour;
  return hour >= std::end(kVisitHours)[-1];
}

bool Player::Picture(const std::string& file) {
  display_->drawing = true;
  Step(0);
  display_->drawing = false;
  return display_->Screenshot(file);
}

void Player::Shoot(const std::string& name) {
  if (options_.shotsDir.empty()) return;
  std::filesystem::create_directories(options_.shotsDir);
  Picture((std::filesystem::path(options_.shotsDir) / (name + ".png")).string());
}

// The screen where play stopped, in the pictures' folder or else the game's own.
void Player::ShootStuck() {
  const std::filesystem::path folder = options_.shotsDir.empty() ? options_.dataDir : options_.shotsDir;
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "stuck.png").string();
  if (Picture(file)) std::fprintf(stderr, "the screen is in %s\n", file.c_str());
}

void Player::SeeScreen(const std::string& name) {
  if (seen_.insert(name).second) Shoot(name);
}

// A journey that ended with time still left came back at light speed.
void Player::CountReturns() {
  const auto save = Aerivale::GameSave::currentSave;
  if (!save) return;
  if (save->TotalTravelCount() > countedJourneys_) {
    if (countedJourneys_ >= 0) ++(timeLeft_ > 1 ? result_.lightSpeedReturns : result_.naturalReturns);
    countedJourneys_ = save->TotalTravelCount();
  }
  timeLeft_ = save->IsTravelling() ? LightSpeedWindow::TimeLeft().TotalSeconds() : 0;
  if (!crystalTraded_.empty() && save->FindItem(crystalTraded_)->amount > crystalsBefore_) {
    ++result_.crystalsBought;
    crystalTraded_.clear();
  }
}

double Player::Days() {
  return static_cast<double>(wallClock_.UtcTicks() - kStartTicks) / engine::TimeSpan::kTicksPerDay;
}

bool Player::Reached() const {
  const auto save = Aerivale::GameSave::currentSave;
  switch (options_.until.kind) {
    case Goal::Kind::Home: return IslandFree();
    case Goal::Kind::Journeys:
      return save && save->TotalTravelCount() >= options_.until.count && !save->IsTravelling() &&
             IslandFree();
    case Goal::Kind::Memories:
      return save && save->TotalMemoryCount() >= options_.until.count && IslandFree();
    case Goal::Kind::Ending: {
      auto* manager = GlobalManager::Instance();
      if (liteEndingAsked_) return true;
      return endingSeen_ && save && save->RequireTutorial("Ending_Watched") && manager &&
             manager->endingFlow == GlobalManager::EndingFlow::Unavailable && IslandFree();
    }
    case Goal::Kind::Songs:
      return ChartsToPlay() > 0 && static_cast<int>(chartsPlayed_.size()) >= ChartsToPlay() && !songEnding_ &&
             IslandFree();
  }
  return false;
}

std::string Player::Lasting() const {
  std::string text = fmt::format("{} {} {} {} {}", result_.gifts, chartsPlayed_.size(), endingSeen_,
                                 endingThanked_, liteEndingAsked_);
  if (const auto save = Aerivale::GameSave::currentSave)
    text += fmt::format(" {} {} {} {} {} {} {}", save->TotalMemoryCount(), save->TotalTravelCount(),
                        save->IsTravelling(), save->tutorialCheckpoints.size(),
                        save->completedMemoryPuzzle.size(), save->dispeledKeyMemories.size(),
                        save->unlockedMusic.size());
  return text;
}

PlayResult Player::Run() {
  StartGame();
  std::string progress = Progress();
  double lastProgress = engine::Time::Now();
  // The frame clock runs on across new starts, where the game's own begins again at nought.
  std::string lasting = Lasting();
  double lastGain = frameClock_.Now();
  int monkeyActions = 0;
  double nextAct = 0;
  while (!Reached() || monkeyLeft_ > 0) {
    if (engine::Time::Now() >= nextAct && Act() == Outcome::Acted) nextAct = engine::Time::Now() + kPace;
    Step();
    CountReturns();
    CountSongs();
    // The monkey's actions count as no progress of the player's own: patience starts after them.
    if (StartAgainIfQuit() || RestartIfDue() || MonkeyIfDue()) {
      // After a new start its clock begins again at nought.
      nextAct = std::min(nextAct, engine::Time::Now());
      progress = Progress();
      lastProgress = engine::Time::Now();
      // Each of the monkey's few actions may undo what was gained: the count of frames starts again.
      if (result_.monkey.Total() != monkeyActions) {
        monkeyActions = result_.monkey.Total();
        lastGain = frameClock_.Now();
      }
      continue;
    }
    if (std::string now = Progress(); now != progress) {
      progress = std::move(now);
      lastProgress = engine::Time::Now();
    } else if (engine::Time::Now() - lastProgress > kPatience) {
      result_.waitingFor = waitingFor_;
      ShootStuck();
      break;
    }
    if (std::string now = Lasting(); now != lasting) {
      lasting = std::move(now);
      lastGain = frameClock_.Now();
    } else if (frameClock_.Now() - lastGain > kLastingPatience) {
      result_.waitingFor = fmt::format("{} (nothing gained in {} s of play)",
                                       waitingFor_.empty() ? "the game" : waitingFor_, kLastingPatience);
      ShootStuck();
      break;
    }
    if (auto stalled = SongsStalled()) {
      result_.waitingFor = *stalled;
      ShootStuck();
      break;
    }
    if (Days() > kLongestDays) {
      result_.waitingFor = fmt::format("the goal, still not reached after {} days of play", kLongestDays);
      ShootStuck();
      break;
    }
  }
  result_.reached = Reached();
  if (result_.reached) SeeScreen(options_.until.kind == Goal::Kind::Home ? "home" : "goal");
  CountSongs();
  if (auto save = Aerivale::GameSave::currentSave) {
    result_.memories = save->TotalMemoryCount();
    result_.journeys = save->TotalTravelCount();
    result_.puzzles = static_cast<int>(save->completedMemoryPuzzle.size());
  }
  result_.days = Days();
  return result_;
}

}  // namespace play
