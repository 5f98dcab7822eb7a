// The China edition's one contact with the publisher's platform: the listener of its messages
// and what the rest of the game calls. It keeps the login and reports the player's role after
// each login, opens the publisher's user centre, keeps the real-name status and answers the
// play-time questions built on it, carries the save to and from the publisher's cloud archive,
// turns the publisher's video results into the placements' events, and asks the publisher's
// time service for the server time.
//
// One serves the whole run: it comes with the home scene in the China edition, keeps itself
// across scene changes, and a later copy destroys its own object at once.
//
//   ZendoSDKInterface::Instance()->TryUploadSave([](const std::string&) {...}, [] {...});
#pragma once

#include "app/publisher/pelora_sdk_listener.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"

#include <cstdint>
#include <string>

class ZendoSDKInterface final : public pelorasdk::PeloraSDKListener {
 public:
  using OnText = engine::Callback<void(const std::string&)>;

  // Minutes a verified minor may play a day, and a player without real-name verification in all.
  static constexpr int32_t DailyLimitForNonAdult = 90;
  static constexpr int32_t LimitForNoName = 60;
  // The save folder's files that the archive transfers move.
  static constexpr const char* kSaveFile = "Game.sav";
  static constexpr const char* kDownloadFile = "Game-Temp.sav";

  static ZendoSDKInterface* Instance() { return instance_.Get(); }

  // False while the listener is being registered at start, true afterwards.
  bool ready = false;
  // From the last successful login.
  std::string userName;
  std::string userCode;
  // A real-name status arrived and the last one did not fail.
  bool realNameStatusReceived = false;
  bool realNameVerified = false;
  // Only meaningful when verified.
  bool isAdult = false;
  // Seconds since 1970-01-01 00:00 UTC from the last good reply of the time service; 0 until then.
  double currentServerTime = 0;
  // The publisher reported a login and no logout since.
  bool loggedIn = false;
  bool adInitialized = false;
  // A login was asked for through Login and has not been answered.
  bool waitingForLoginCallback = false;
  // The pending archive download and upload; a new request replaces its kind's.
  OnText onRetrievedSaveSuccess;
  engine::Action onRetrieveSaveFailed;
  OnText onUploadSaveSuccess;
  engine::Action onUploadSaveFailed;
  // Someone asked for the real-name status and it has not arrived.
  bool waitingForRealName = false;
  // The message of the last failed real-name status.
  std::string errorMessage;

  // ---- login and the user centre ----
  // Asks the publisher to log in, unless logged in already.
  void Login();
  // `loggedIn` changes only when the publisher reports the logout.
  void Logout();
  void OpenUserCenter();
  bool IsUserLoggedIn() const { return loggedIn; }
  void OnUserLoginSuccess(const std::string& name, const std::string& userID);
  void OnUserLoginCancelled(const std::string& message);

  // ---- the cloud archive ----
  // Downloads the archive into Game-Temp.sav of the save folder; `onSuccess` gets its path.
  // Fails at once when not logged in.
  void TryDownloadSave(OnText onSuccess, engine::Action onFailed);
  // Stamps the upload time into the save, writes it and uploads Game.sav; nothing is uploaded
  // when not logged in.
  void TryUploadSave(OnText onSuccess, engine::Action onFailed);
  void UploadFileSuccess(const std::string& message);
  void UploadFileFailed(const std::string& message);
  void DownloadFileSuccess(const std::string& filePath);
  void DownloadFileFailed(const std::string& message);

  // ---- real name and play time ----
  // The status itself comes only with the publisher's message.
  void FetchRealNameStatus();
  void ShowRealNamePage(engine::Action onVerified);
  void ReceiveRealNameStatus(const pelorasdk::RealNameStatusInfo& info);
  bool ExceededNotRealNameTimeLimit() const;
  bool ExceededRealNameChildTimeLimit() const;
  // Minutes left to play today (a minor) or in all (unverified), rounded up; 0 for an adult or
  // an unknown status, and below 0 once a limit is passed.
  int32_t GetMinsCanStillPlay() const;

  // ---- server time ----
  // Asks the publisher's time service; a good reply sets currentServerTime before onSuccess.
  void GetServerTimeStamp(engine::Action onSuccess, engine::Action onFailed);

  // ---- the art album ----
  // Asks and downloads the album's content pack, unless it is on disk: the content pack's own
  // flow, the question and the download window of the home scene.
  void TryDownloadDLCs(const std::string& pathTo, const std::string& name);

  // ---- the listener's handlers ----
  void onInitSuccess() override;
  void onInitFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onAdInitSuccess() override;
  void onAdInitFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onLoginSuccess(const pelorasdk::UserInfo& userInfo) override;
  void onLoginFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onLogoutSuccess() override;
  void onLogoutFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onExitGame() override;
  void onContinueGame() override;
  void onSubmitRoleInfoSuccess() override;
  void onSubmitRoleInfoFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onOpenUserCenterSuccess() override;
  void onOpenUserCenterFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onCloseUserCenter() override;
  void onRewardedAdStartPlay(const pelorasdk::AdInfo& adInfo) override;
  void onRewardedAdEndPlay(const pelorasdk::AdInfo& adInfo) override;
  void onRewardedAdPlayFailure(const pelorasdk::AdInfo& adInfo) override;
  void onRewardedAdClicked(const pelorasdk::AdInfo& adInfo) override;
  void onRewardedAdReward(const pelorasdk::AdInfo& adInfo) override;
  void onRewardedAdClosed(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdStardPlay(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdEndPlay(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdPlayFailure(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdShow(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdShowFailure(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdClicked(const pelorasdk::AdInfo& adInfo) override;
  void onInterstitialAdClosed(const pelorasdk::AdInfo& adInfo) override;
  void onGetRealNameStatusSuccess(const pelorasdk::RealNameStatusInfo& info) override;
  void onGetRealNameStatusFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onUploadArchivesFileSuccess() override;
  void onUploadArchivesFileFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onDownloadArchivesFileSuccess(const pelorasdk::ArchivesInfo& archivesInfo) override;
  void onDownloadArchivesFileFailure(const pelorasdk::ErrorInfo& errorInfo) override;
  void onSubmitGameProgressPointSuccess() override;
  void onSubmitGameProgressPointFailure(const pelorasdk::ErrorInfo& errorInfo) override;

  static void ResetAll();

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // After a video: the sound output and the main theme come back and time runs again.
  void RestoreAfterVideo();
  void NotSupported(const char* message) const;

  static inline engine::Weak<ZendoSDKInterface> instance_;
};
