// The publisher's platform as the desktop sees it: a local host that answers every request the
// game makes of the publisher (start-up, login and logout, role reports, the user centre,
// videos, real-name status, cloud archives, the exit question, progress points) with the
// messages the real platform would send, named after their handlers and carrying JSON texts.
//
// The account is local: a user id made once and kept on disk, so that a player's archives stay
// theirs across runs. Archives are files in a local folder. Every outcome that matters to the
// game (a minor's status, a failed login, a video that fails) can be set, for tests and for
// trying the game's reactions by hand. Tokens and message texts are never logged.
#pragma once

#include "platform/bridge/host_bridge.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct RealNameStatus {
  bool isReal = true;
  bool isAdult = true;
  int age = 18;
};

// How a requested video goes.
enum class VideoOutcome {
  Watched,            // played to the end (a rewarded video rewards), then closed
  WatchedAndClicked,  // the same, with a click on the video before it closes
  ClosedEarly,        // the player closes it before the end: no reward
  Disconnected,       // it fails to play for want of a network
};

struct LocalPublisherSettings {
  // Holds the account and the archives; empty: "publisher" in the persistent data folder.
  std::string folder;
  std::string userName = "Local player";
  // Sent after each login and by SendRealNameStatus.
  RealNameStatus realName;
  // Not empty: the status fails with this message instead.
  std::string realNameFailure;
  VideoOutcome videos = VideoOutcome::Watched;
  // A rewarded video plays the desktop's stand-in picture for this many seconds, watched or
  // skipped by the player, in place of `videos`; 0: no picture, the outcome comes at once.
  float videoSeconds = 0;
  // Requests that fail, by method name, with the message the failure carries.
  std::map<std::string, std::string, std::less<>> failures;
  // Asked when the game wants to exit: the game shows its question and calls `answer` with
  // true to quit or false to stay. None: the answer is yes.
  std::function<void(std::function<void(bool quit)> answer)> exitQuestion;
};

class LocalPublisherHost final : public HostBridge {
 public:
  // The method that tells the host which scene object its messages go to (one text: its name).
  static constexpr std::string_view kSetListenerMethod = "requestSdkSetListener";

  explicit LocalPublisherHost(LocalPublisherSettings settings = {});

  void HandleCall(std::string_view method, const HostArguments& arguments) override;

  // Changes apply to the requests that follow.
  LocalPublisherSettings& Settings() { return settings_; }

  // The object that messages go to (empty before the game names one).
  const std::string& ListenerName() const { return listener_; }
  // The local user id, made and kept on disk at the first login.
  const std::string& UserId();
  bool LoggedIn() const { return loggedIn_; }
  // The last role report, eleven texts in the order sent.
  const std::vector<std::string>& LastRole() const { return lastRole_; }
  bool AccountChangeClosed() const { return accountChangeClosed_; }
  const std::vector<std::pair<std::string, std::string>>& ProgressPoints() const { return progress_; }
  // Every call received, in order, with its arguments.
  const std::vector<std::pair<std::string, HostArguments>>& Calls() const { return calls_; }

  // Sends the real-name status on the host's own account, as the platform does whenever the
  // player's verification changes.
  void SendRealNameStatus();

  // Where the archives are kept: one file per user.
  std::string ArchivePath(const std::string& userId) const;

 private:
  using Handler = void (LocalPublisherHost::*)(const HostArguments&);
  struct Request {
    std::string_view method;
    Handler handler;
    std::string_view failure;  // the message a failure of this request sends, or none
  };
  static const std::vector<Request>& Requests();

  std::string Folder() const;
  void Message(std::string_view name, std::string json = "{}");
  void Failure(std::string_view name, const std::string& msg);
  void Video(std::string_view kind, const std::string& placementId);

  void SetListener(const HostArguments& arguments);
  void Init(const HostArguments& arguments);
  void Login(const HostArguments& arguments);
  void Logout(const HostArguments& arguments);
  void ExitGame(const HostArguments& arguments);
  void SubmitRoleInfo(const HostArguments& arguments);
  void UserCenter(const HostArguments& arguments);
  void RewardAd(const HostArguments& arguments);
  void InterstitialAd(const HostArguments& arguments);
  void UploadArchives(const HostArguments& arguments);
  void DownloadArchives(const HostArguments& arguments);
  void CloseRightAgeFloatView(const HostArguments& arguments);
  void CloseAccountChange(const HostArguments& arguments);
  void GameProgressPoint(const HostArguments& arguments);

  LocalPublisherSettings settings_;
  std::string listener_;
  std::string userId_;
  bool loggedIn_ = false;
  bool accountChangeClosed_ = false;
  std::vector<std::string> lastRole_;
  std::vector<std::pair<std::string, std::string>> progress_;
  std::vector<std::pair<std::string, HostArguments>> calls_;
  // Work that finishes later (the exit answer, the centre closing) checks this first.
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
