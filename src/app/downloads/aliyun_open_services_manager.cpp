/*
 * Builds one object-storage client from the configuration and uses it for blocking copies into
 * files. OnCreate claims the instance slot and copies the settings, Start turns them into the
 * client, and OSSDownloadObject fails with a message while there is no client. A copy reports
 * through static fields instead of a return value, so they must be read before the next copy
 * resets them. The cache functions need no instance.
 */
#include "app/downloads/aliyun_open_services_manager.h"

#include "app/shell/global_manager.h"
#include "engine/core/log.h"
#include "engine/scene/sole_instance.h"
#include "platform/files/paths.h"
#include "platform/net/object_storage.h"

#include <exception>
#include <filesystem>
#include <vector>

namespace Aerivale {
namespace {

namespace fs = std::filesystem;

// A folder that could not be made is logged, and its path is returned all the same.
std::string CacheFolder(const char* name) {
  const std::string folder = platform::Paths::Join({platform::Paths::PersistentData(), name});
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) engine::Log::Warningf("The folder {} could not be made: {}", folder, error.message());
  return folder;
}

// Collects the entries before removing them, since deleting while iterating leaves it unspecified
// whether the iterator still sees them. An entry that cannot be removed is logged and the rest
// still go.
void EmptyFolder(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> files, folders;
  for (const auto& entry : fs::directory_iterator(folder, error))
    (entry.is_directory(error) ? folders : files).push_back(entry.path());
  // Files first, then the folders with what they hold.
  files.insert(files.end(), folders.begin(), folders.end());
  for (const auto& path : files) {
    fs::remove_all(path, error);
    if (error) engine::Log::Warningf("{} could not be removed: {}", path.string(), error.message());
  }
}

}  // namespace

// Defined here because the header only forward-declares ObjectStorage, and destroying the
// unique_ptr needs the complete type.
AliyunOpenServicesManager::AliyunOpenServicesManager() = default;
AliyunOpenServicesManager::~AliyunOpenServicesManager() = default;

void AliyunOpenServicesManager::OnCreate() {
  if (!engine::TakeSoleInstance(*this, instance_)) return;
  const auto& config = GlobalManager::Configuration();
  OSSEndPoint = config.storageEndpoint;
  OSSAccessKeyId = config.storageKeyId;
  OSSAccessKeySecret = config.storageKeySecret;
  OSSBucketName = config.storageBucket;
  OSSRequestName = config.storagePublicAddress;
}

void AliyunOpenServicesManager::Start() {
  // A later copy took no settings in OnCreate, so it must not build a client either.
  if (instance_.Get() != this) return;
  platform::StorageSettings settings;
  settings.endpoint = OSSEndPoint;
  settings.keyId = OSSAccessKeyId;
  settings.keySecret = OSSAccessKeySecret;
  settings.region = GlobalManager::Configuration().storageRegion;
  settings.timeoutSeconds = GlobalManager::Configuration().requestTimeout;
  ossClient = platform::ObjectStorage::Make(settings);
}

void AliyunOpenServicesManager::OnDestroy() {
  if (instance_.Get() != this) return;
  if (ossClient) ossClient->CancelAll();
}

void AliyunOpenServicesManager::OSSDownloadObject(const std::string& bucketName,
                                                  const std::string& objectName,
                                                  const std::string& fileFullPath) {
  // Clears the previous outcome first, so an early return cannot leave an old success standing.
  downloadSuccess = false;
  downloadErrorMsg.clear();
  if (!ossClient) {
    downloadErrorMsg = "The object store is not connected.";
    return;
  }
  // An exception leaving a thread's function would end the program, so it becomes the error
  // message here.
  try {
    auto result = ossClient->GetObject(bucketName, objectName, fileFullPath);
    if (!result) {
      downloadErrorMsg = result.error;
      return;
    }
    getObjectCachePath = fileFullPath;
    downloadSuccess = true;
  } catch (const std::exception& failure) {
    downloadErrorMsg = failure.what();
  }
}

std::string AliyunOpenServicesManager::GetDownloadCachePath() { return CacheFolder("Downloads"); }

std::string AliyunOpenServicesManager::GetTemporaryDecompressedPath() { return CacheFolder("Decompressed"); }

void AliyunOpenServicesManager::ClearDownloadCache() { EmptyFolder(GetDownloadCachePath()); }

void AliyunOpenServicesManager::ClearDecompressCache() {
  const std::string folder = GetTemporaryDecompressedPath();
  engine::Log::Info(folder);
  EmptyFolder(folder);
}

}  // namespace Aerivale
