// The object-storage manager: one client for the bucket of song packs, kept for the whole run,
// a blocking copy of an object into a file, and the song downloader's two cache folders (its
// fetched archives and what it unpacks from them). A later copy destroys its own object at once.
//
//   // on a worker thread
//   manager.OSSDownloadObject("mvrq", "songs/Tobiq02.zip", path);
//   if (!AliyunOpenServicesManager::downloadSuccess) Log(AliyunOpenServicesManager::downloadErrorMsg);
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace platform {
class ObjectStorage;
}

namespace Aerivale {

class AliyunOpenServicesManager final : public engine::Component {
 public:
  static AliyunOpenServicesManager* Instance() { return instance_.Get(); }

  AliyunOpenServicesManager();
  ~AliyunOpenServicesManager() override;

  // ---- settings, taken from the configuration when the manager is made ----
  std::string OSSEndPoint;
  std::string OSSAccessKeyId;
  std::string OSSAccessKeySecret;
  std::string OSSBucketName = "mvrq";
  std::string OSSRequestName;  // the bucket's public address

  // ---- state ----
  std::unique_ptr<platform::ObjectStorage> ossClient;
  bool connectionSuccess() const { return ossClient != nullptr; }
  std::string getObjectCachePath;  // the file of the last copy that succeeded
  // The last copy's outcome. The song downloader runs its copies one after another, so these
  // never describe two at once; they are read on the main thread once the copy's thread ended.
  static inline bool downloadSuccess = false;
  static inline std::string downloadErrorMsg;

  // Copies the object into the file, replacing what it held; blocks, so it runs on a worker
  // thread. A failure leaves the file as it was and nothing is thrown.
  void OSSDownloadObject(const std::string& bucketName, const std::string& objectName,
                         const std::string& fileFullPath);

  // The persistent data folder's "Downloads" and "Decompressed", made when missing.
  static std::string GetDownloadCachePath();
  static std::string GetTemporaryDecompressedPath();
  // Empty the folder; it stays.
  static void ClearDownloadCache();
  static void ClearDecompressCache();

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<AliyunOpenServicesManager> instance_;
};

}  // namespace Aerivale
