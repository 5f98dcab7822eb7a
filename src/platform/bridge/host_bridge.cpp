/*
 * Keeps track of the bridge in force and carries the host's messages to named receivers. Send
 * posts work to the world, and only when that work runs is the receiver looked up, its owner
 * checked and the text handed over. Registration and delivery share one map, which the bridge owns
 * and posted work merely observes.
 */
#include "platform/bridge/host_bridge.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace platform {
namespace {

HostBridge* current = nullptr;

}  // namespace

HostBridge::HostBridge() : receivers_(std::make_shared<Receivers>()) {}

HostBridge::~HostBridge() {
  // A bridge that another has replaced leaves the newer one in force.
  if (current == this) current = nullptr;
}

HostBridge* HostBridge::Current() { return current; }

void HostBridge::Install(HostBridge* bridge) {
  // One shutdown hook serves every later Install, since it clears whichever bridge is current
  // then.
  static bool resetsAtShutdown = false;
  if (!resetsAtShutdown) {
    resetsAtShutdown = true;
    engine::World::Instance().AtShutdown([] { current = nullptr; });
  }
  current = bridge;
}

void HostBridge::SetReceiver(const std::string& objectName, const engine::Living& owner, Receiver receiver) {
  (*receivers_)[objectName] = Entry{owner.Life(), std::move(receiver)};
}

void HostBridge::RemoveReceiver(const std::string& objectName) { receivers_->erase(objectName); }

bool HostBridge::HasReceiver(const std::string& objectName) const {
  auto found = receivers_->find(objectName);
  if (found == receivers_->end()) return false;
  // An entry can outlive its owner, so being in the map is not enough.
  auto owner = found->second.owner.lock();
  return owner && owner->alive;
}

void HostBridge::Send(std::string objectName, std::string message, std::string text) {
  // The posted work holds the receivers weakly: a bridge destroyed before the frame drops it.
  std::weak_ptr<Receivers> weak = receivers_;
  engine::World::Instance().Post(
      [weak, objectName = std::move(objectName), message = std::move(message), text = std::move(text)] {
        auto receivers = weak.lock();
        if (!receivers) return;
        auto found = receivers->find(objectName);
        std::shared_ptr<engine::Lifetime> owner;
        if (found != receivers->end()) owner = found->second.owner.lock();
        if (!owner || !owner->alive) {
          engine::Log::Infof("host message {} for \"{}\" has no receiver", message, objectName);
          return;
        }
        Receiver receiver = found->second.receiver;  // the receiver may replace itself while it runs
        receiver(message, text);
      });
}

}  // namespace platform
