// The game's side of the publisher's messages. The host sends each message by name to the
// scene object that was registered as the listener, with one JSON text; the entry of that name
// reads the members it needs into a record and calls the handler of the same name, which the
// concrete listener implements.
//
//   listener.ReceiveMessage("onLoginSuccess", R"({"userId":"7","userName":"Ann"})");
//     -> onLoginSuccess(UserInfo{userId "7", userName "Ann"})
#pragma once

#include "app/publisher/pelora_records.h"
#include "engine/scene/component.h"

#include <string>

namespace pelorasdk {

// Base for the component that receives the publisher's messages. Most names below exist twice: a
// non-virtual entry taking the JSON text, and a pure virtual handler taking a record or nothing;
// the argument alone decides which one a call means. A concrete listener overrides just the
// handlers, all of them, or it stays abstract. Its overrides hide the text entries of the same
// name on the derived type, which does not disturb ReceiveMessage, as that calls the entries
// through this base class.
class PeloraSDKListener : public engine::Component {
 public:
  // Hands a message to its entry; a name without an entry is logged and dropped.
  void ReceiveMessage(const std::string& message, const std::string& jsonMsg);

  // ---- the message entries, one per message name ----
  void onInitSuccess(const std::string& jsonMsg);
  // An entry can also be called directly with a text; it then does the same as ReceiveMessage with
  // its name. A new message needs an entry here, a handler below and a row in the table that
  // ReceiveMessage searches.
  void onInitFailure(const std::string& jsonMsg);
  void onAdInitSuccess(const std::string& jsonMsg);
  void onAdInitFailure(const std::string& jsonMsg);
  void onLoginSuccess(const std::string& jsonMsg);
  void onLoginFailure(const std::string& jsonMsg);
  void onLogoutSuccess(const std::string& jsonMsg);
  void onLogoutFailure(const std::string& jsonMsg);
  // The text is ignored by this entry, as by the others whose handler takes no argument.
  void onExitGame(const std::string& jsonMsg);
  void onContinueGame(const std::string& jsonMsg);
  void onSubmitRoleInfoSuccess(const std::string& jsonMsg);
  void onSubmitRoleInfoFailure(const std::string& jsonMsg);
  void onOpenUserCenterSuccess(const std::string& jsonMsg);
  void onOpenUserCenterFailure(const std::string& jsonMsg);
  void onCloseUserCenter(const std::string& jsonMsg);
  void onRewardedAdStartPlay(const std::string& jsonMsg);
  void onRewardedAdEndPlay(const std::string& jsonMsg);
  void onRewardedAdPlayFailure(const std::string& jsonMsg);
  void onRewardedAdClicked(const std::string& jsonMsg);
  void onRewardedAdReward(const std::string& jsonMsg);
  void onRewardedAdClosed(const std::string& jsonMsg);
  void onInterstitialAdStardPlay(const std::string& jsonMsg);  // spelled so on the wire
  void onInterstitialAdEndPlay(const std::string& jsonMsg);
  void onInterstitialAdPlayFailure(const std::string& jsonMsg);
  void onInterstitialAdShow(const std::string& jsonMsg);
  void onInterstitialAdShowFailure(const std::string& jsonMsg);
  void onInterstitialAdClicked(const std::string& jsonMsg);
  void onInterstitialAdClosed(const std::string& jsonMsg);
  void onGetRealNameStatusSuccess(const std::string& jsonMsg);
  void onGetRealNameStatusFailure(const std::string& jsonMsg);
  void onUploadArchivesFileSuccess(const std::string& jsonMsg);
  void onUploadArchivesFileFailure(const std::string& jsonMsg);
  void onDownloadArchivesFileSuccess(const std::string& jsonMsg);
  void onDownloadArchivesFileFailure(const std::string& jsonMsg);
  void onSubmitGameProgressPointSuccess(const std::string& jsonMsg);
  void onSubmitGameProgressPointFailure(const std::string& jsonMsg);

  // ---- the handlers ----
  virtual void onInitSuccess() = 0;
  // The records passed to the handlers live only until the handler returns; copy what is needed
  // later.
  virtual void onInitFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onAdInitSuccess() = 0;
  virtual void onAdInitFailure(const ErrorInfo& errorInfo) = 0;
  // Fields can be empty if the message lacked them. vsign must stay out of any logging done here.
  virtual void onLoginSuccess(const UserInfo& userInfo) = 0;
  virtual void onLoginFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onLogoutSuccess() = 0;
  virtual void onLogoutFailure(const ErrorInfo& errorInfo) = 0;
  // This and onContinueGame are the two answers to the exit request.
  virtual void onExitGame() = 0;
  virtual void onContinueGame() = 0;
  virtual void onSubmitRoleInfoSuccess() = 0;
  virtual void onSubmitRoleInfoFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onOpenUserCenterSuccess() = 0;
  virtual void onOpenUserCenterFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onCloseUserCenter() = 0;
  virtual void onRewardedAdStartPlay(const AdInfo& adInfo) = 0;
  virtual void onRewardedAdEndPlay(const AdInfo& adInfo) = 0;
  // Here and in onInterstitialAdPlayFailure, isDisconnected is read from the message; in the other
  // video handlers it is false by default.
  virtual void onRewardedAdPlayFailure(const AdInfo& adInfo) = 0;
  virtual void onRewardedAdClicked(const AdInfo& adInfo) = 0;
  // A message of its own, apart from the end and the closing of the video. No order among the
  // three is enforced in this class.
  virtual void onRewardedAdReward(const AdInfo& adInfo) = 0;
  virtual void onRewardedAdClosed(const AdInfo& adInfo) = 0;
  // An override must keep this spelling to match.
  virtual void onInterstitialAdStardPlay(const AdInfo& adInfo) = 0;
  virtual void onInterstitialAdEndPlay(const AdInfo& adInfo) = 0;
  virtual void onInterstitialAdPlayFailure(const AdInfo& adInfo) = 0;
  virtual void onInterstitialAdShow(const AdInfo& adInfo) = 0;
  // Carries msg and placementId, but isDisconnected is not filled.
  virtual void onInterstitialAdShowFailure(const AdInfo& adInfo) = 0;
  virtual void onInterstitialAdClicked(const AdInfo& adInfo) = 0;
  virtual void onInterstitialAdClosed(const AdInfo& adInfo) = 0;
  // Members missing from the message arrive as false and 0, the same as for an unverified player
  // of unknown age.
  virtual void onGetRealNameStatusSuccess(const RealNameStatusInfo& info) = 0;
  virtual void onGetRealNameStatusFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onUploadArchivesFileSuccess() = 0;
  virtual void onUploadArchivesFileFailure(const ErrorInfo& errorInfo) = 0;
  // Either text is empty if the message did not name it.
  virtual void onDownloadArchivesFileSuccess(const ArchivesInfo& archivesInfo) = 0;
  virtual void onDownloadArchivesFileFailure(const ErrorInfo& errorInfo) = 0;
  virtual void onSubmitGameProgressPointSuccess() = 0;
  virtual void onSubmitGameProgressPointFailure(const ErrorInfo& errorInfo) = 0;
};

}  // namespace pelorasdk
