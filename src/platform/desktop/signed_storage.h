// The desktop object-storage client: path-style GETs on libcurl, each signed by hand with
// Signature Version 4 and carrying the payload hash header that the store requires.
#pragma once

#include "platform/net/object_storage.h"

#include <atomic>

namespace platform::desktop {

class SignedStorage final : public ObjectStorage {
 public:
  explicit SignedStorage(StorageSettings settings);

  StorageResult GetObject(const std::string& bucket, const std::string& key,
                          const std::string& filePath) override;
  void CancelAll() override { ++cancelGeneration_; }

 private:
  StorageSettings settings_;
  std::atomic<int> cancelGeneration_{0};
};

}  // namespace platform::desktop
