// The save's way to and from the publisher's cloud archive, and the publisher's time service.
#include "app/publisher/pelora_sdk.h"
#include "app/publisher/time_response.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/save/game_save.h"
#include "app/save/save_time.h"
#include "app/shell/global_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "platform/files/paths.h"
#include "platform/net/http.h"

#include <filesystem>
#include <system_error>

using pelorasdk::PeloraSDK;

namespace {

std::string InSaveFolder(const char* file) {
  return platform::Paths::Join({Aerivale::GameSave::savePath, file});
}

// The time service's address: the publisher's API host and the service's path.
std::string TimeServiceAddress() {
  const platform::Config& config = GlobalManager::Configuration();
  std::string host = config.publisherAddress;
  while (!host.empty() && host.back() == '/') host.pop_back();
  const std::string& path = config.publisherTimePath;
  return host + (path.empty() || path.front() == '/' ? "" : "/") + path;
}

}  // namespace

// ---- the archive download ------------------------------------------------------------------------

void ZendoSDKInterface::TryDownloadSave(OnText onSuccess, engine::Action onFailed) {
  onRetrievedSaveSuccess = std::move(onSuccess);
  onRetrieveSaveFailed = std::move(onFailed);
  if (!loggedIn) {
    if (auto failed = onRetrieveSaveFailed) failed();
    return;
  }
  const std::string path = InSaveFolder(kDownloadFile);
  // A copy left by an earlier download must not pass for this one.
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) engine::Log::Warningf("The earlier cloud copy could not be removed: {}", error.message());
  PeloraSDK::getInstance()->downloadArchivesFile(true, path);
}

void ZendoSDKInterface::onDownloadArchivesFileSuccess(const pelorasdk::ArchivesInfo& archivesInfo) {
  engine::Log::Info(archivesInfo.filePath);
  DownloadFileSuccess(archivesInfo.filePath);
}

void ZendoSDKInterface::onDownloadArchivesFileFailure(const pelorasdk::ErrorInfo& errorInfo) {
  DownloadFileFailed(errorInfo.msg);
}

void ZendoSDKInterface::DownloadFileSuccess(const std::string& filePath) {
  if (auto success = onRetrievedSaveSuccess) success(filePath);
}

void ZendoSDKInterface::DownloadFileFailed(const std::string& message) {
  engine::Log::Info("Download Save Failed: " + message);
  if (auto failed = onRetrieveSaveFailed) failed();
}

// ---- the archive upload --------------------------------------------------------------------------

void ZendoSDKInterface::TryUploadSave(OnText onSuccess, engine::Action onFailed) {
  onUploadSaveSuccess = std::move(onSuccess);
  onUploadSaveFailed = std::move(onFailed);
  auto save = Aerivale::GameSave::currentSave;
  if (!save) {
    UploadFileFailed("there is no save to upload");
    return;
  }
  // The uploaded file carries its own upload time.
  save->lastUploadTime = Aerivale::ToStreamTime(engine::DateTime::UtcNow());
  if (!Aerivale::GameSave::Save(*save)) {
    // The file on disk is not the player's state: uploading it would pass an old save for this one.
    UploadFileFailed("the save could not be written");
    return;
  }
  if (!loggedIn) {
    // The cloud save asks only after its login check; a logout since then still has to end
    // the wait of whoever asked.
    UploadFileFailed("not logged in");
    return;
  }
  PeloraSDK::getInstance()->uploadArchivesFile(InSaveFolder(kSaveFile), "");
}

void ZendoSDKInterface::onUploadArchivesFileSuccess() { UploadFileSuccess("file upload success"); }

void ZendoSDKInterface::onUploadArchivesFileFailure(const pelorasdk::ErrorInfo& errorInfo) {
  UploadFileFailed(errorInfo.msg);
}

void ZendoSDKInterface::UploadFileSuccess(const std::string& message) {
  engine::Log::Info("Upload Save Success: " + message);
  if (auto success = onUploadSaveSuccess) success(message);
}

void ZendoSDKInterface::UploadFileFailed(const std::string& message) {
  engine::Log::Info("Upload Save Failed: " + message);
  if (auto failed = onUploadSaveFailed) failed();
}

// ---- the server time -----------------------------------------------------------------------------

void ZendoSDKInterface::GetServerTimeStamp(engine::Action onSuccess, engine::Action onFailed) {
  engine::Weak<ZendoSDKInterface> weak(this);
  platform::Http::Instance().PostForm(
      TimeServiceAddress(), {}, [weak, onSuccess, onFailed](const platform::HttpResponse& response) {
        if (!weak) return;
        switch (response.outcome) {
          case platform::HttpOutcome::Cancelled: return;
          case platform::HttpOutcome::Success: break;
          default:
            engine::Log::Warningf("The server time did not come: {}", response.error);
            if (onFailed) onFailed();
            return;
        }
        // A body that is not a reply counts as a failed one.
        const auto reply = TimeResponse::Read(response.body);
        const int16_t code = reply ? reply->code : TimeResponse::kFailure;
        if (code == TimeResponse::kSuccess) {
          weak->currentServerTime = reply->data.timestamp;
          if (onSuccess) onSuccess();
        } else if (code == TimeResponse::kFailure) {
          if (onFailed) onFailed();
        } else {
          engine::Log::Warningf("The time service answered with code {}", code);
        }
      });
}
