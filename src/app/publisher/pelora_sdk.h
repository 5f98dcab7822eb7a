// The publisher's platform as the game calls it. `PeloraSDK` is the entry; it hands every
// request unchanged to `PeloraSDKImp`, which hands it unchanged to the host layer
// (`PeloraSupportAndroid`). No request answers: the results come back as messages to the
// listener (pelora_sdk_listener.h).
//
//   pelorasdk::PeloraSDK::getInstance()->login();  // later: listener.onLoginSuccess(userInfo)
#pragma once

#include "app/publisher/pelora_records.h"

#include <memory>
#include <string>

namespace pelorasdk {

class PeloraSDKListener;

class PeloraSDKImp {
 public:
  static PeloraSDKImp* getInstance();

  void setListener(PeloraSDKListener* listener);
  void init();
  void login();
  void logout();
  void exit();
  void submitRoleInfo(const RoleInfo* roleInfo);
  void openUserCenter();
  void playRewardedAd(const std::string& placementId);
  void playInsterstitialAd(const std::string& placementId);
  void uploadArchivesFile(const std::string& filePath, const std::string& fileName);
  void downloadArchivesFile(bool needDownload, const std::string& filePath);
  void closeRightAgeFloatView();
  void setAccountChangeClose(bool isClose);
  void submitGameProgressPoint(const std::string& point, const std::string& extra);

 private:
  static inline std::unique_ptr<PeloraSDKImp> _instance;
};

class PeloraSDK {
 public:
  static PeloraSDK* getInstance();

  // Names the listener's scene object to the host: its messages go there from now on.
  void setListener(PeloraSDKListener* listener);
  void init();
  void login();
  void logout();
  // Asks the player whether to leave: onExitGame or onContinueGame.
  void exit();
  void submitRoleInfo(const RoleInfo* roleInfo);
  void openUserCenter();
  void playRewardedAd(const std::string& placementId);
  void playInsterstitialAd(const std::string& placementId);
  void uploadArchivesFile(const std::string& filePath, const std::string& fileName);
  // `needDownload`: the archive is also written to `filePath`.
  void downloadArchivesFile(bool needDownload, const std::string& filePath);
  void closeRightAgeFloatView();
  // With true, the player cannot switch accounts from the publisher's screens.
  void setAccountChangeClose(bool isClose);
  void submitGameProgressPoint(const std::string& point, const std::string& extra);

 private:
  static inline std::unique_ptr<PeloraSDK> _instance;
};

}  // namespace pelorasdk
