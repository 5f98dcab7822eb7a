// Object storage: objects fetched by bucket and key from a store whose requests are signed with
// the configured key. The calls block, so callers run them on a worker thread.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct StorageSettings {
  std::string endpoint;  // the store's address; objects are under endpoint/bucket/key
  std::string keyId;
  std::string keySecret;
  std::string region = "us-east-1";
  double timeoutSeconds = 9999;
};

struct StorageResult {
  bool ok = false;
  int status = 0;     // the store's HTTP status, 0 when none arrived
  std::string error;  // what failed, with the store's error code when it sent one; never a key
  explicit operator bool() const { return ok; }
};

class ObjectStorage {
 public:
  // A client for the platform's store.
  static std::unique_ptr<ObjectStorage> Make(const StorageSettings& settings);

  virtual ~ObjectStorage() = default;

  // Copies the object into `filePath`, replacing what the file held. The file takes its name
  // only when the whole object has arrived; a failure leaves it as it was.
  virtual StorageResult GetObject(const std::string& bucket, const std::string& key,
                                  const std::string& filePath) = 0;

  // Ends every call in progress (from any thread); they fail with "cancelled".
  virtual void CancelAll() = 0;
};

}  // namespace platform
