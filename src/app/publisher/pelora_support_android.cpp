/*
 * Forwards publisher requests to the host activity by method name, through the platform's bridge.
 * A singleton made on first use takes the bridge in force at that moment, and each request asks
 * Host() for it again; without a usable host the request is dropped silently, except in
 * setListener, which logs an error. Requests return nothing here: setListener registers a receiver
 * under the listener's object name, and the host's messages reach the listener through that
 * receiver.
 */
#include "app/publisher/pelora_support_android.h"

#include "app/publisher/pelora_sdk_listener.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "platform/bridge/host_bridge.h"
#include "platform/bridge/local_publisher_host.h"

namespace pelorasdk {
namespace {

// Initialized for its side effect: the lambda hooks ResetAll to the engine's shutdown, and the
// bool only gives it something to initialize.
const bool registered = [] {
  engine::World::Instance().AtShutdown(&PeloraSupportAndroid::ResetAll);
  return true;
}();

}  // namespace

// Makes a new layer on first use and again after ResetAll. A pointer kept across a reset dangles,
// so ask here each time instead of storing the result.
PeloraSupportAndroid* PeloraSupportAndroid::getInstance() {
  (void)registered;
  if (!instance) instance.reset(new PeloraSupportAndroid());
  return instance.get();
}

void PeloraSupportAndroid::ResetAll() { instance.reset(); }

PeloraSupportAndroid::PeloraSupportAndroid() : jo(platform::HostBridge::Current()) {}

// `jo` is never reassigned, so after a change of host the requests stay dropped until ResetAll and
// the next getInstance, even when a new host is already in force.
platform::HostBridge* PeloraSupportAndroid::Host() const {
  // A host that was taken away (destroyed, or replaced by another) is not called any more.
  return jo && jo == platform::HostBridge::Current() ? jo : nullptr;
}

void PeloraSupportAndroid::setListener(PeloraSDKListener* listener) {
  if (!listener) {
    engine::Log::Error("set PeloraSDKListener error, listener is null");
    return;
  }
  auto* host = Host();
  if (!host) {
    engine::Log::Error("set PeloraSDKListener error, current activity is null");
    return;
  }
  const std::string& name = listener->GetObject().name;
  // The receiver may outlive the listener, so it holds a weak reference and ignores messages that
  // come after the listener is gone.
  engine::Weak<PeloraSDKListener> weak(listener);
  // The receiver is registered before the host learns the name, so that a message sent in direct
  // answer to the call below already finds it.
  host->SetReceiver(name, *listener, [weak](const std::string& message, const std::string& text) {
    if (weak) weak->ReceiveMessage(message, text);
  });
  // The wire's method that names the receiving object; the local host answers to the same name.
  host->Call(platform::LocalPublisherHost::kSetListenerMethod, name);
}

void PeloraSupportAndroid::init() {
  if (auto* host = Host()) host->Call("requestSdkInit");
}

void PeloraSupportAndroid::login() {
  if (auto* host = Host()) host->Call("requestSdkLogin");
}

void PeloraSupportAndroid::logout() {
  if (auto* host = Host()) host->Call("requestSdkLogout");
}

void PeloraSupportAndroid::exit() {
  if (auto* host = Host()) host->Call("requestSdkExitGame");
}

void PeloraSupportAndroid::submitRoleInfo(const RoleInfo* roleInfo) {
  if (!roleInfo) {
    engine::Log::Error("call submitRoleInfo error, roleInfo is null");
    return;
  }
  const RoleInfo& r = *roleInfo;
  // The host gets bare values without field names, so their order is part of the contract; two
  // swapped texts would still compile.
  if (auto* host = Host())
    host->Call("requestSdkSubmitRoleInfo", r.scene, r.roleId, r.roleName, r.roleLevel, r.serverId,
               r.serverName, r.vipLevel, r.power, r.createTime, r.balance, r.currency);
}

void PeloraSupportAndroid::openUserCenter() {
  if (auto* host = Host()) host->Call("requestSdkUserCenter");
}

void PeloraSupportAndroid::playRewardedAd(const std::string& placementId) {
  if (auto* host = Host()) host->Call("requestSdkRewardAd", placementId);
}

void PeloraSupportAndroid::playInsterstitialAd(const std::string& placementId) {
  if (auto* host = Host()) host->Call("requestSdkInterstitialAd", placementId);
}

void PeloraSupportAndroid::uploadArchivesFile(const std::string& filePath, const std::string& fileName) {
  if (auto* host = Host()) host->Call("requestSdkUploadArchivesFile", filePath, fileName);
}

void PeloraSupportAndroid::downloadArchivesFile(bool needDownload, const std::string& filePath) {
  if (auto* host = Host()) host->Call("requestSdkDownloadArchivesFile", needDownload, filePath);
}

void PeloraSupportAndroid::closeRightAgeFloatView() {
  if (auto* host = Host()) host->Call("requestSdkCloseRightAgeFloatView");
}

void PeloraSupportAndroid::setAccountChangeClose(bool isClose) {
  if (auto* host = Host()) host->Call("requestSdkCloseAccountChange", isClose);
}

void PeloraSupportAndroid::submitGameProgressPoint(const std::string& point, const std::string& extra) {
  if (auto* host = Host()) host->Call("requestSdkGameProgressPoint", point, extra);
}

}  // namespace pelorasdk
