/*
 * Passes the game's requests down two thin layers: a call on PeloraSDK goes to the single
 * PeloraSDKImp, which calls the same-named method of PeloraSupportAndroid. The two classes hold no
 * state besides their own instance, made at the first getInstance call. Nothing is checked,
 * changed or kept on the way, so arguments arrive below exactly as the caller gave them. A new
 * request therefore needs a method in both classes, with the same argument order in each.
 */
#include "app/publisher/pelora_sdk.h"

#include "app/publisher/pelora_support_android.h"

namespace pelorasdk {

// ---- the entry -----------------------------------------------------------------------------------

PeloraSDK* PeloraSDK::getInstance() {
  // The static pointer owns the object until the program ends; callers borrow it and must not
  // delete it.
  if (!_instance) _instance = std::make_unique<PeloraSDK>();
  return _instance.get();
}

void PeloraSDK::setListener(PeloraSDKListener* listener) {
  // The listener travels on as a plain pointer; neither layer here takes ownership of it.
  PeloraSDKImp::getInstance()->setListener(listener);
}
void PeloraSDK::init() { PeloraSDKImp::getInstance()->init(); }
void PeloraSDK::login() { PeloraSDKImp::getInstance()->login(); }
void PeloraSDK::logout() { PeloraSDKImp::getInstance()->logout(); }
void PeloraSDK::exit() { PeloraSDKImp::getInstance()->exit(); }
void PeloraSDK::submitRoleInfo(const RoleInfo* roleInfo) {
  // A null roleInfo is not stopped in either layer here and reaches the host layer as null.
  PeloraSDKImp::getInstance()->submitRoleInfo(roleInfo);
}
void PeloraSDK::openUserCenter() { PeloraSDKImp::getInstance()->openUserCenter(); }
void PeloraSDK::playRewardedAd(const std::string& placementId) {
  PeloraSDKImp::getInstance()->playRewardedAd(placementId);
}
// Spelled "Insterstitial" in both layers, while the messages that come back say "Interstitial"; a
// search for one spelling misses the other.
void PeloraSDK::playInsterstitialAd(const std::string& placementId) {
  PeloraSDKImp::getInstance()->playInsterstitialAd(placementId);
}
void PeloraSDK::uploadArchivesFile(const std::string& filePath, const std::string& fileName) {
  // Path first, then name: both are strings, so a swapped pair would still compile.
  PeloraSDKImp::getInstance()->uploadArchivesFile(filePath, fileName);
}
void PeloraSDK::downloadArchivesFile(bool needDownload, const std::string& filePath) {
  // filePath is passed on even when needDownload is false.
  PeloraSDKImp::getInstance()->downloadArchivesFile(needDownload, filePath);
}
void PeloraSDK::closeRightAgeFloatView() { PeloraSDKImp::getInstance()->closeRightAgeFloatView(); }
void PeloraSDK::setAccountChangeClose(bool isClose) {
  PeloraSDKImp::getInstance()->setAccountChangeClose(isClose);
}
void PeloraSDK::submitGameProgressPoint(const std::string& point, const std::string& extra) {
  PeloraSDKImp::getInstance()->submitGameProgressPoint(point, extra);
}

// ---- the implementation --------------------------------------------------------------------------

PeloraSDKImp* PeloraSDKImp::getInstance() {
  // A separate instance from the one PeloraSDK keeps, made when the first request or setListener
  // call comes through.
  if (!_instance) _instance = std::make_unique<PeloraSDKImp>();
  return _instance.get();
}

void PeloraSDKImp::setListener(PeloraSDKListener* listener) {
  PeloraSupportAndroid::getInstance()->setListener(listener);
}
void PeloraSDKImp::init() { PeloraSupportAndroid::getInstance()->init(); }
void PeloraSDKImp::login() { PeloraSupportAndroid::getInstance()->login(); }
void PeloraSDKImp::logout() { PeloraSupportAndroid::getInstance()->logout(); }
void PeloraSDKImp::exit() { PeloraSupportAndroid::getInstance()->exit(); }
void PeloraSDKImp::submitRoleInfo(const RoleInfo* roleInfo) {
  PeloraSupportAndroid::getInstance()->submitRoleInfo(roleInfo);
}
void PeloraSDKImp::openUserCenter() { PeloraSupportAndroid::getInstance()->openUserCenter(); }
void PeloraSDKImp::playRewardedAd(const std::string& placementId) {
  PeloraSupportAndroid::getInstance()->playRewardedAd(placementId);
}
void PeloraSDKImp::playInsterstitialAd(const std::string& placementId) {
  PeloraSupportAndroid::getInstance()->playInsterstitialAd(placementId);
}
void PeloraSDKImp::uploadArchivesFile(const std::string& filePath, const std::string& fileName) {
  PeloraSupportAndroid::getInstance()->uploadArchivesFile(filePath, fileName);
}
void PeloraSDKImp::downloadArchivesFile(bool needDownload, const std::string& filePath) {
  PeloraSupportAndroid::getInstance()->downloadArchivesFile(needDownload, filePath);
}
void PeloraSDKImp::closeRightAgeFloatView() { PeloraSupportAndroid::getInstance()->closeRightAgeFloatView(); }
void PeloraSDKImp::setAccountChangeClose(bool isClose) {
  PeloraSupportAndroid::getInstance()->setAccountChangeClose(isClose);
}
void PeloraSDKImp::submitGameProgressPoint(const std::string& point, const std::string& extra) {
  PeloraSupportAndroid::getInstance()->submitGameProgressPoint(point, extra);
}

}  // namespace pelorasdk
