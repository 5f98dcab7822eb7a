// The wire between the game and the host it runs inside (a phone's host activity, or the local
// stand-in on a desktop). The game calls the host's methods by name with text or boolean
// arguments and gets nothing back; the host answers, when it answers at all, with messages
// addressed to a named scene object, each carrying one text. Messages reach their receiver on
// the main thread, in the event step of a following frame, whichever thread the host sent from.
//
//   bridge->SetReceiver(object.name, component, [](const std::string& message, const std::string& text)
//   {...}); bridge->Call("requestSdkLogin"); bridge->Call("requestSdkDownloadArchivesFile", true, path);
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One argument of a host method: a text, a missing text (a null string on the host's side), or
// a boolean object.
struct HostArgument {
  enum class Kind { Text, NullText, Boolean };
  Kind kind = Kind::NullText;
  std::string text;
  bool flag = false;

  HostArgument() = default;
  HostArgument(std::nullptr_t) {}                                                // NOLINT: reads as a literal
  HostArgument(std::string value) : kind(Kind::Text), text(std::move(value)) {}  // NOLINT
  HostArgument(std::string_view value) : kind(Kind::Text), text(value) {}        // NOLINT
  HostArgument(const char* value)
      : kind(value ? Kind::Text : Kind::NullText), text(value ? value : "") {}  // NOLINT
  HostArgument(bool value) : kind(Kind::Boolean), flag(value) {}                // NOLINT

  bool IsText() const { return kind == Kind::Text; }
  bool IsBoolean() const { return kind == Kind::Boolean; }
  bool operator==(const HostArgument&) const = default;
};

using HostArguments = std::vector<HostArgument>;

class HostBridge {
 public:
  // Receives a message sent to an object: the message's name and its one text.
  using Receiver = engine::Callback<void(const std::string& message, const std::string& text)>;

  HostBridge();
  virtual ~HostBridge();
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  // The host in force, or none when the game runs without one. A program installs its host at
  // start; the engine's shutdown and the host's destruction take it away again.
  static HostBridge* Current();
  static void Install(HostBridge* bridge);

  // Calls a host method with its arguments in order. Requests are made on the main thread.
  template <class... Args>
  void Call(std::string_view method, Args&&... args) {
    HandleCall(method, HostArguments{HostArgument(std::forward<Args>(args))...});
  }
  // What the host does with a call; every host implements it.
  virtual void HandleCall(std::string_view method, const HostArguments& arguments) = 0;

  // Messages for `objectName` go to `receiver` while `owner` lives, until the name is given
  // another receiver or removed. Main thread.
  void SetReceiver(const std::string& objectName, const engine::Living& owner, Receiver receiver);
  void RemoveReceiver(const std::string& objectName);
  bool HasReceiver(const std::string& objectName) const;

  // Sends a message to the receiver of `objectName`: from any thread, delivered on the main
  // thread in the next frame. A message for a name without a live receiver is dropped; its text
  // is never logged, since it may carry the player's tokens.
  void Send(std::string objectName, std::string message, std::string text);

 private:
  struct Entry {
    std::weak_ptr<engine::Lifetime> owner;
    Receiver receiver;
  };
  using Receivers = std::map<std::string, Entry, std::less<>>;
  std::shared_ptr<Receivers> receivers_;
};

}  // namespace platform
