// The last of the three request layers: it turns each publisher request into a call of the host
// activity's method, with the arguments in the host's order (texts as strings, flags as boolean
// objects), and registers the listener's object as the receiver of the host's messages.
#pragma once

#include "app/publisher/pelora_records.h"

#include <memory>
#include <string>

namespace platform {
class HostBridge;
}

namespace pelorasdk {

class PeloraSDKListener;

class PeloraSupportAndroid {
 public:
  static PeloraSupportAndroid* getInstance();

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

  // Forgets the instance, so that the next run takes the host in force then; part of the
  // engine's shutdown.
  static void ResetAll();

 private:
  PeloraSupportAndroid();
  // The host taken at construction while it is still the one in force; none once it is gone.
  platform::HostBridge* Host() const;

  static inline std::unique_ptr<PeloraSupportAndroid> instance;
  // The host activity, taken once when the layer is made.
  platform::HostBridge* jo = nullptr;
};

}  // namespace pelorasdk
