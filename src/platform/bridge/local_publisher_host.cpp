/*
 * Answers the game's publisher requests on a desktop, from settings and local files. HandleCall
 * finds the method in a table and runs its handler, which replies through Message to the scene
 * object last named by SetListener, so that call comes first. Login sets the flag that the logout,
 * role, user centre and archive requests test, and UserId supplies the account under which
 * archives are stored. Replies that wait for a later callback hold alive_ weakly, which tells them
 * whether the host still exists.
 */
#include "platform/bridge/local_publisher_host.h"

#include "platform/desktop/video_overlay.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "platform/net/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

using nlohmann::json;

constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
constexpr int kRoleFields = 11;

// A missing argument, a null text and a boolean all read as empty, so handlers need only test for
// an empty string.
std::string TextAt(const HostArguments& arguments, size_t index) {
  return index < arguments.size() && arguments[index].IsText() ? arguments[index].text : std::string();
}

std::string RandomHex(int words) {
  std::string hex;
  for (int i = 0; i < words; ++i) hex += fmt::format("{:016x}", engine::Random::NextBits());
  return hex;
}

std::string Placement(const std::string& placementId) { return json{{"placementId", placementId}}.dump(); }

}  // namespace

// Each row holds the method name, its handler and the failure message HandleCall may send in the
// handler's place. An empty third field turns that shortcut off.
const std::vector<LocalPublisherHost::Request>& LocalPublisherHost::Requests() {
  // Requests whose failure carries only a message fail here when the settings say so; the
  // others decide in their handlers, since their failures carry more.
  static const std::vector<Request> requests = {
      {kSetListenerMethod, &LocalPublisherHost::SetListener, ""},
      {"requestSdkInit", &LocalPublisherHost::Init, ""},
      {"requestSdkLogin", &LocalPublisherHost::Login, "onLoginFailure"},
      {"requestSdkLogout", &LocalPublisherHost::Logout, "onLogoutFailure"},
      {"requestSdkExitGame", &LocalPublisherHost::ExitGame, ""},
      {"requestSdkSubmitRoleInfo", &LocalPublisherHost::SubmitRoleInfo, "onSubmitRoleInfoFailure"},
      {"requestSdkUserCenter", &LocalPublisherHost::UserCenter, "onOpenUserCenterFailure"},
      {"requestSdkRewardAd", &LocalPublisherHost::RewardAd, ""},
      {"requestSdkInterstitialAd", &LocalPublisherHost::InterstitialAd, ""},
      {"requestSdkUploadArchivesFile", &LocalPublisherHost::UploadArchives, "onUploadArchivesFileFailure"},
      {"requestSdkDownloadArchivesFile", &LocalPublisherHost::DownloadArchives,
       "onDownloadArchivesFileFailure"},
      {"requestSdkCloseRightAgeFloatView", &LocalPublisherHost::CloseRightAgeFloatView, ""},
      {"requestSdkCloseAccountChange", &LocalPublisherHost::CloseAccountChange, ""},
      {"requestSdkGameProgressPoint", &LocalPublisherHost::GameProgressPoint,
       "onSubmitGameProgressPointFailure"},
  };
  return requests;
}

LocalPublisherHost::LocalPublisherHost(LocalPublisherSettings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<bool>(true)) {}

void LocalPublisherHost::HandleCall(std::string_view method, const HostArguments& arguments) {
  // Recorded before the lookup, so unknown methods and calls set to fail are kept too.
  calls_.emplace_back(std::string(method), arguments);
  const auto& requests = Requests();
  auto request =
      std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.method == method; });
  if (request == requests.end()) {
    engine::Log::Warningf("the local publisher host has no method \"{}\"", method);
    return;
  }
  if (!request->failure.empty()) {
    // A configured failure replaces the handler entirely, so state stays as it was: with one set
    // for requestSdkLogout, the player remains logged in.
    if (auto failing = settings_.failures.find(method); failing != settings_.failures.end()) {
      Failure(request->failure, failing->second);
      return;
    }
  }
  (this->*(request->handler))(arguments);
}

std::string LocalPublisherHost::Folder() const {
  return settings_.folder.empty() ? Paths::Join({Paths::PersistentData(), "publisher"}) : settings_.folder;
}

std::string LocalPublisherHost::ArchivePath(const std::string& userId) const {
  return Paths::Join({Folder(), "archives", userId + ".archive"});
}

// The id is settled once: from memory, else from account.json, else newly made and written there.
// A missing or unparsable file, or an id that is empty or not a string, leads to a new id.
const std::string& LocalPublisherHost::UserId() {
  if (!userId_.empty()) return userId_;
  const std::string path = Paths::Join({Folder(), "account.json"});
  if (auto bytes = ReadWholeFile(path)) {
    auto account = ParseJson(*bytes);
    if (account && account->is_object() && account->contains("userId") && (*account)["userId"].is_string())
      userId_ = (*account)["userId"].get<std::string>();
  }
  if (userId_.empty()) {
    userId_ = "local-" + RandomHex(2);
    MakeFolders(Folder());
    // A failed write costs only persistence; this host goes on using the id it holds in memory.
    if (auto written = ReplaceFile(path, json{{"userId", userId_}}.dump(2)); !written)
      engine::Log::Warningf("the local account is not kept: {}", written.error);
  }
  return userId_;
}

// The listener's name is taken now, so naming another later does not redirect messages already
// sent.
void LocalPublisherHost::Message(std::string_view name, std::string text) {
  Send(listener_, std::string(name), std::move(text));
}

void LocalPublisherHost::Failure(std::string_view name, const std::string& msg) {
  Message(name, json{{"msg", msg}}.dump());
}

// ---- requests ---------------------------------------------------------------------------------

void LocalPublisherHost::SetListener(const HostArguments& arguments) {
  std::string name = TextAt(arguments, 0);
  if (name.empty()) {
    engine::Log::Warning("the publisher's listener needs the name of a scene object");
    return;
  }
  listener_ = name;
}

void LocalPublisherHost::Init(const HostArguments&) {
  // Tested here because one configured failure must produce two messages, and the table can name
  // only one.
  if (auto failing = settings_.failures.find("requestSdkInit"); failing != settings_.failures.end()) {
    // Without the platform there is no video service either.
    Failure("onInitFailure", failing->second);
    Failure("onAdInitFailure", failing->second);
    return;
  }
  Message("onInitSuccess");
  Message("onAdInitSuccess");
}

void LocalPublisherHost::Login(const HostArguments&) {
  // A tick is 100 nanoseconds, so ten million make a second and the division drops the fraction:
  // 25000000 ticks past the epoch give 2.
  const int64_t seconds = (engine::Clocks::Wall().UtcTicks() - kUnixEpochTicks) / 10000000;
  loggedIn_ = true;
  engine::Log::Infof("the local publisher signed in {}", UserId());
  Message("onLoginSuccess", json{{"userId", UserId()},
                                 {"userName", settings_.userName},
                                 {"vsign", RandomHex(2)},  // a fresh token each login
                                 {"time", std::to_string(seconds)}}
                                .dump());
  // The platform reports the player's verification after each login.
  SendRealNameStatus();
}

void LocalPublisherHost::Logout(const HostArguments&) {
  if (!loggedIn_) return Failure("onLogoutFailure", "not logged in");
  // The user id is kept, so the next login on this host returns the same player and archive.
  loggedIn_ = false;
  Message("onLogoutSuccess");
}

void LocalPublisherHost::ExitGame(const HostArguments&) {
  if (!settings_.exitQuestion) return Message("onExitGame");
  // The answer may come frames later, once, and never after this host is gone.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  // The answered flag sits behind a shared pointer so that copies of this callback agree on
  // whether an answer was given. The token is tested before anything touches `this`, which may be
  // gone by then.
  settings_.exitQuestion([this, alive, answered](bool quit) {
    if (alive.expired() || *answered) return;
    *answered = true;
    Message(quit ? "onExitGame" : "onContinueGame");
  });
}

void LocalPublisherHost::SubmitRoleInfo(const HostArguments& arguments) {
  if (arguments.size() != kRoleFields)
    return Failure("onSubmitRoleInfoFailure",
                   fmt::format("a role has {} fields, not {}", kRoleFields, arguments.size()));
  if (!loggedIn_) return Failure("onSubmitRoleInfoFailure", "not logged in");
  lastRole_.clear();
  // A field that is not text is stored as empty, which keeps the later fields at their positions.
  for (size_t i = 0; i < arguments.size(); ++i) lastRole_.push_back(TextAt(arguments, i));
  Message("onSubmitRoleInfoSuccess");
}

void LocalPublisherHost::UserCenter(const HostArguments&) {
  if (!loggedIn_) return Failure("onOpenUserCenterFailure", "not logged in");
  Message("onOpenUserCenterSuccess");
  // There is no page to read on a desktop: the centre closes again in the frame after.
  std::weak_ptr<bool> alive = alive_;
  engine::World::Instance().Post([this, alive] {
    if (!alive.expired()) Message("onCloseUserCenter");
  });
}

// Plays out one video as messages whose names start with "on" and the kind, such as
// onRewardedAdClosed. It takes one of three courses: a failure message alone, an ending reported
// later by the overlay, or the configured outcome sent in full at once. Any kind but "RewardedAd"
// is handled as an interstitial.
void LocalPublisherHost::Video(std::string_view kind, const std::string& placementId) {
  const bool rewarded = kind == "RewardedAd";
  const std::string prefix = fmt::format("on{}", kind);
  auto failing = settings_.failures.find(rewarded ? "requestSdkRewardAd" : "requestSdkInterstitialAd");
  // A missing placement id outranks a configured failure. A failure configured with empty text
  // refuses nothing here, and the video goes on.
  std::string refusal = placementId.empty()                   ? "no placement id"
                        : failing != settings_.failures.end() ? failing->second
                                                              : "";
  if (!refusal.empty()) {
    // A video that never starts: a rewarded one fails to play, an interstitial fails to show.
    if (rewarded)
      return Message(prefix + "PlayFailure",
                     json{{"placementId", placementId}, {"msg", refusal}, {"isDisconnected", false}}.dump());
    return Message(prefix + "ShowFailure", json{{"placementId", placementId}, {"msg", refusal}}.dump());
  }
  const VideoOutcome outcome = settings_.videos;
  // Both kinds report a lost connection as PlayFailure, and no start message precedes it.
  if (outcome == VideoOutcome::Disconnected)
    return Message(
        prefix + "PlayFailure",
        json{{"placementId", placementId}, {"msg", "network disconnected"}, {"isDisconnected", true}}.dump());
  // The interstitial's start message is spelled so on the wire.
  Message(prefix + (rewarded ? "StartPlay" : "StardPlay"), Placement(placementId));
  // On this path the player's choice decides the ending, and settings_.videos has no further say.
  // Without a positive length or the picture, a rewarded video falls through to the configured
  // outcome below.
  if (rewarded && settings_.videoSeconds > 0 && desktop::VideoOverlay::ArtAvailable()) {
    // The player watches the picture to its end or skips it.
    std::weak_ptr<bool> alive = alive_;
    desktop::VideoOverlay::Show(settings_.videoSeconds, [this, alive, prefix, placementId](bool watched) {
      if (alive.expired()) return;
      // Skipping gives no EndPlay and no Reward, only Closed.
      if (watched) {
        Message(prefix + "EndPlay", Placement(placementId));
        Message(prefix + "Reward", Placement(placementId));
      }
      Message(prefix + "Closed", Placement(placementId));
    });
    return;
  }
  if (!rewarded) Message(prefix + "Show", Placement(placementId));
  if (outcome == VideoOutcome::WatchedAndClicked) Message(prefix + "Clicked", Placement(placementId));
  // A rewarded video watched and clicked gives StartPlay, Clicked, EndPlay, Reward, Closed; an
  // interstitial closed early gives StardPlay, Show, Closed. Reward is sent before Closed, as on
  // the overlay's path.
  if (outcome != VideoOutcome::ClosedEarly) {
    Message(prefix + "EndPlay", Placement(placementId));
    if (rewarded) Message(prefix + "Reward", Placement(placementId));
  }
  Message(prefix + "Closed", Placement(placementId));
}

void LocalPublisherHost::RewardAd(const HostArguments& arguments) {
  Video("RewardedAd", TextAt(arguments, 0));
}

void LocalPublisherHost::InterstitialAd(const HostArguments& arguments) {
  Video("InterstitialAd", TextAt(arguments, 0));
}

void LocalPublisherHost::UploadArchives(const HostArguments& arguments) {
  constexpr std::string_view failure = "onUploadArchivesFileFailure";
  if (!loggedIn_) return Failure(failure, "not logged in");
  std::string source = TextAt(arguments, 0);
  if (source.empty()) return Failure(failure, "no file to upload");
  // Read in full before the stored archive is touched, so an unreadable source leaves the earlier
  // upload as it was.
  auto bytes = ReadWholeFile(source);
  if (!bytes) return Failure(failure, fmt::format("cannot read {}", source));
  const std::string archive = ArchivePath(UserId());
  MakeFolders(std::filesystem::path(archive).parent_path().string());
  if (auto written = ReplaceFile(archive, *bytes); !written) return Failure(failure, written.error);
  engine::Log::Infof("the local publisher keeps an archive of {} bytes", bytes->size());
  Message("onUploadArchivesFileSuccess");
}

// The boolean chooses between copying the archive to the given path and only asking whether one
// exists. With false nothing is written and the path may be empty.
void LocalPublisherHost::DownloadArchives(const HostArguments& arguments) {
  constexpr std::string_view failure = "onDownloadArchivesFileFailure";
  if (!loggedIn_) return Failure(failure, "not logged in");
  if (arguments.empty() || !arguments[0].IsBoolean())
    return Failure(failure, "the first argument is not a boolean");
  const bool needDownload = arguments[0].flag;
  const std::string target = TextAt(arguments, 1);
  const std::string archive = ArchivePath(UserId());
  // Read in both cases, since a successful read is what shows that the archive exists.
  auto bytes = ReadWholeFile(archive);
  if (!bytes) return Failure(failure, "this player has no archive");
  if (needDownload) {
    if (target.empty()) return Failure(failure, "no path to download to");
    MakeFolders(std::filesystem::path(target).parent_path().string());
    if (auto written = ReplaceFile(target, *bytes); !written) return Failure(failure, written.error);
  }
  // downloadAddress points at the stored archive, while filePath repeats the requested path even
  // when nothing was copied there.
  Message("onDownloadArchivesFileSuccess",
          json{{"downloadAddress", "file://" + archive}, {"filePath", target}}.dump());
}

void LocalPublisherHost::CloseRightAgeFloatView(const HostArguments&) {}  // no age badge shows here

void LocalPublisherHost::CloseAccountChange(const HostArguments& arguments) {
  // A wrong argument leaves the earlier flag unchanged.
  if (arguments.empty() || !arguments[0].IsBoolean()) {
    engine::Log::Warning("closing the account change takes one boolean");
    return;
  }
  accountChangeClosed_ = arguments[0].flag;
}

void LocalPublisherHost::GameProgressPoint(const HostArguments& arguments) {
  std::string point = TextAt(arguments, 0);
  if (point.empty()) return Failure("onSubmitGameProgressPointFailure", "no progress point");
  // Points are appended in call order with repeats kept, need no login, and store an empty second
  // value when none is given.
  progress_.emplace_back(point, TextAt(arguments, 1));
  Message("onSubmitGameProgressPointSuccess");
}

void LocalPublisherHost::SendRealNameStatus() {
  // A non-empty failure text selects the failure reply, and the configured status is then not
  // sent.
  if (!settings_.realNameFailure.empty())
    return Failure("onGetRealNameStatusFailure", settings_.realNameFailure);
  const RealNameStatus& status = settings_.realName;
  Message("onGetRealNameStatusSuccess",
          json{{"isReal", status.isReal}, {"isAdult", status.isAdult}, {"age", status.age}}.dump());
}

}  // namespace platform
