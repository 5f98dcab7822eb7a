// Start, login and role report, the user centre, real-name status and play time, and the
// publisher's reports that change nothing. The archives and the server time are in
// zendo_sdk_transfers.cpp, the videos in zendo_sdk_videos.cpp.
#include "app/publisher/zendo_sdk_interface.h"

#include "app/downloads/iap_manager.h"
#include "app/publisher/pelora_sdk.h"
#include "app/publisher/publisher_login_link.h"
#include "app/save/game_save.h"
#include "engine/core/log.h"
#include "engine/scene/sole_instance.h"
#include "engine/scene/world.h"
#include "platform/settings/settings_store.h"

#include <cmath>

using pelorasdk::PeloraSDK;

namespace {

const bool registered = [] {
  engine::World::Instance().AtShutdown(&ZendoSDKInterface::ResetAll);
  return true;
}();

// The play-time limits in seconds, as the checks compare them.
constexpr float kNoNameSeconds = ZendoSDKInterface::LimitForNoName * 60.0f;
// 90 minutes give 5400 seconds here, and the 60 minutes above give 3600.
constexpr float kChildDailySeconds = ZendoSDKInterface::DailyLimitForNonAdult * 60.0f;

// Rounds up, so a started minute counts as a whole one: 3600 - 3550 leaves 50 seconds and gives 1.
// Past the limit the rounding goes towards zero: 30 seconds over still gives 0, and 90 seconds
// over gives -1.
int32_t MinutesUpTo(float limitSeconds, float playedSeconds) {
  return static_cast<int32_t>(std::ceil((limitSeconds - playedSeconds) / 60.0f));
}

}  // namespace

void ZendoSDKInterface::ResetAll() {
  (void)registered;
  // The reference is weak, so this forgets the object without destroying it.
  instance_.Reset();
}

// ---- lifetime ------------------------------------------------------------------------------------

void ZendoSDKInterface::OnCreate() {
  // Start and OnDestroy compare `instance_` with `this` again, so that a copy that lost here
  // neither registers itself as the listener nor clears the reference to the one that stays.
  if (!engine::TakeSoleInstance(*this, instance_)) return;
}

void ZendoSDKInterface::Start() {
  if (instance_.Get() != this) return;
  ready = false;
  PeloraSDK::getInstance()->setListener(this);
  PeloraSDK::getInstance()->setAccountChangeClose(true);
  ready = true;
}

void ZendoSDKInterface::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

// ---- login and the user centre -------------------------------------------------------------------

void ZendoSDKInterface::Login() {
  if (loggedIn) return;
  // Set before the request, so that an answer arriving during the call clears the flag and is not
  // overwritten afterwards.
  waitingForLoginCallback = true;
  PeloraSDK::getInstance()->login();
}

void ZendoSDKInterface::Logout() { PeloraSDK::getInstance()->logout(); }

void ZendoSDKInterface::OpenUserCenter() { PeloraSDK::getInstance()->openUserCenter(); }

// Keeps the identity and reports the role, but leaves `loggedIn` alone; onLoginSuccess sets that
// after this returns.
void ZendoSDKInterface::OnUserLoginSuccess(const std::string& name, const std::string& userID) {
  waitingForLoginCallback = false;
  userName = name;
  userCode = userID;
  pelorasdk::RoleInfo role;
  role.roleId = userID;
  role.roleName = name;
  // Nothing writes "FirstGame" yet, so every report names the role as just created.
  role.scene = platform::SettingsStore::Instance().GetInt("FirstGame", 1) == 1 ? "create" : "login";
  // Fixed texts fill the fields for which no value is read here; only the id and the name come
  // from the login.
  role.roleLevel = role.serverId = role.serverName = role.vipLevel = role.createTime = role.balance =
      role.currency = "1";
  role.power = "0";
  PeloraSDK::getInstance()->submitRoleInfo(&role);
}

void ZendoSDKInterface::OnUserLoginCancelled(const std::string&) { waitingForLoginCallback = false; }

void ZendoSDKInterface::onLoginSuccess(const pelorasdk::UserInfo& userInfo) {
  OnUserLoginSuccess(userInfo.userName, userInfo.userId);
  // Must be true before the link is told: a cloud action that goes on at once through
  // TryDownloadSave or TryUploadSave would otherwise fail its own login check.
  loggedIn = true;
  if (PublisherLoginLink::current) PublisherLoginLink::current->OnUserLoginSucceeded();
}

void ZendoSDKInterface::onLoginFailure(const pelorasdk::ErrorInfo&) {
  engine::Log::Error("Failed to Login");
  waitingForLoginCallback = false;
  // `current` is null while nobody is registered; the failure then ends with the log entry and the
  // cleared flag.
  if (PublisherLoginLink::current) PublisherLoginLink::current->OnUserLoginFailed();
}

void ZendoSDKInterface::onLogoutSuccess() {
  engine::Log::Info("Logout");
  // Only the login flag falls. The user's name and code and the real-name status keep their last
  // values, so read them together with `loggedIn`.
  loggedIn = false;
}

void ZendoSDKInterface::onLogoutFailure(const pelorasdk::ErrorInfo&) {
  engine::Log::Error("Failed to Logout");
}

// ---- start-up and exit ---------------------------------------------------------------------------

void ZendoSDKInterface::onInitSuccess() {}

void ZendoSDKInterface::onInitFailure(const pelorasdk::ErrorInfo& errorInfo) {
  // Without the publisher's platform the China edition cannot run.
  engine::Log::Error(errorInfo.msg);
  engine::World::Instance().RequestQuit();
}

void ZendoSDKInterface::onAdInitSuccess() {
  adInitialized = true;
  engine::Log::Info("AD initialized");
}

void ZendoSDKInterface::onAdInitFailure(const pelorasdk::ErrorInfo& errorInfo) {
  // Unlike a failed start of the platform, this does not end the game; it runs on with the flag
  // false.
  adInitialized = false;
  engine::Log::Info("AD initialized failed");
  engine::Log::Error(errorInfo.msg);
}

void ZendoSDKInterface::onExitGame() { engine::World::Instance().RequestQuit(); }
void ZendoSDKInterface::onContinueGame() {}

// ---- reports that change nothing -----------------------------------------------------------------

void ZendoSDKInterface::onSubmitRoleInfoSuccess() {}
void ZendoSDKInterface::onSubmitRoleInfoFailure(const pelorasdk::ErrorInfo&) {}
void ZendoSDKInterface::onOpenUserCenterSuccess() {}
void ZendoSDKInterface::onOpenUserCenterFailure(const pelorasdk::ErrorInfo&) {}
void ZendoSDKInterface::onCloseUserCenter() {}
void ZendoSDKInterface::onSubmitGameProgressPointSuccess() {}
void ZendoSDKInterface::onSubmitGameProgressPointFailure(const pelorasdk::ErrorInfo&) {}

// ---- real name and play time ---------------------------------------------------------------------

void ZendoSDKInterface::FetchRealNameStatus() {
  if (!realNameVerified) waitingForRealName = true;
}

void ZendoSDKInterface::ShowRealNamePage(engine::Action) { FetchRealNameStatus(); }

// Takes the same path as the publisher's own message, so both entries leave the same state behind.
void ZendoSDKInterface::ReceiveRealNameStatus(const pelorasdk::RealNameStatusInfo& info) {
  onGetRealNameStatusSuccess(info);
}

void ZendoSDKInterface::onGetRealNameStatusSuccess(const pelorasdk::RealNameStatusInfo& info) {
  // Says that an answer came, not that the name is verified. With `isReal` false this is true
  // while `realNameVerified` is false, and the limit for unverified players applies.
  realNameStatusReceived = true;
  if (info.isReal) {
    realNameVerified = true;
    isAdult = info.isAdult;
  } else {
    // An earlier adult status stays, but counts for nothing while unverified.
    realNameVerified = false;
  }
  waitingForRealName = false;
}

void ZendoSDKInterface::onGetRealNameStatusFailure(const pelorasdk::ErrorInfo& errorInfo) {
  // A failure makes the status unknown even if an earlier one was verified: while a save is loaded
  // both Exceeded checks then answer true, and GetMinsCanStillPlay gives 0.
  realNameStatusReceived = false;
  engine::Log::Error(errorInfo.msg);
  waitingForRealName = false;
  realNameVerified = false;
  errorMessage = errorInfo.msg;
}

// The order of the checks matters: without a save there is no play time to judge, so the answer is
// false, and only then does an unknown status count as exceeded. The comparison is strict: an
// unverified player at exactly 3600 seconds is still within the limit, at 3601 no longer.
bool ZendoSDKInterface::ExceededNotRealNameTimeLimit() const {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return false;
  if (!realNameStatusReceived) return true;
  return !realNameVerified && save->accumulateLoginSeconds > kNoNameSeconds;
}

bool ZendoSDKInterface::ExceededRealNameChildTimeLimit() const {
  auto save = Aerivale::GameSave::currentSave;
  if (!save) return false;
  if (!realNameStatusReceived) return true;
  // Measured on the daily counter, not the total used for unverified players. A verified minor at
  // 5400 seconds is still within the limit; once the status is known, adults and unverified
  // players get false here.
  return realNameVerified && !isAdult && save->accumulateDailyLoginSeconds > kChildDailySeconds;
}

// A result of 0 is no proof that time is up, since it also stands for no save, an unknown status
// and an adult; use the Exceeded checks to decide that. A verified minor with 5000 seconds today
// has 400 left, which gives 7.
int32_t ZendoSDKInterface::GetMinsCanStillPlay() const {
  auto save = Aerivale::GameSave::currentSave;
  if (!save || !realNameStatusReceived) return 0;
  if (!realNameVerified) return MinutesUpTo(kNoNameSeconds, save->accumulateLoginSeconds);
  if (!isAdult) return MinutesUpTo(kChildDailySeconds, save->accumulateDailyLoginSeconds);
  return 0;
}

// ---- interstitial videos: the game never asks for one --------------------------------------------

void ZendoSDKInterface::NotSupported(const char* message) const {
  engine::Log::Errorf("{} is not implemented: the game plays no interstitial videos", message);
}

void ZendoSDKInterface::onInterstitialAdStardPlay(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdStardPlay");
}
void ZendoSDKInterface::onInterstitialAdEndPlay(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdEndPlay");
}
void ZendoSDKInterface::onInterstitialAdPlayFailure(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdPlayFailure");
}
void ZendoSDKInterface::onInterstitialAdShow(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdShow");
}
void ZendoSDKInterface::onInterstitialAdShowFailure(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdShowFailure");
}
void ZendoSDKInterface::onInterstitialAdClicked(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdClicked");
}
void ZendoSDKInterface::onInterstitialAdClosed(const pelorasdk::AdInfo&) {
  NotSupported("onInterstitialAdClosed");
}

void ZendoSDKInterface::TryDownloadDLCs(const std::string& pathTo, const std::string& name) {
  // The downloader may be absent; the request then ends with the log entry, and the caller gets no
  // sign of it because nothing is returned.
  if (auto* packs = Aerivale::IAPManager::Instance()) {
    packs->TryDownloadDLCs(pathTo, name);
  } else {
    engine::Log::Error("The content packs cannot be downloaded: no content-pack downloader runs.");
  }
}
