// The content-pack downloader: the art album's package fetched from the content server into the
// downloaded-content folder, in the home scene's download window, after the home scene's
// download question. Kept for the whole run; a later copy destroys its own object at once.
//
//   IAPManager::Instance()->TryDownloadDLCs("/images/" + GlobalManager::GetPlatformName() + "/",
//   "Album1.zip");
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <string>

namespace Aerivale {

class IAPManager final : public engine::Component {
 public:
  static IAPManager* Instance() { return instance_.Get(); }

  // Asks and downloads, unless the album is already on disk.
  void TryDownloadDLCs(const std::string& pathTo, const std::string& name);
  // Fetches the content server's address + `pathTo` + `name` and unpacks it into "DLCs".
  void StartDownload(const std::string& pathTo, const std::string& name);

 protected:
  void OnCreate() override;

 private:
  static inline engine::Weak<IAPManager> instance_;
};

}  // namespace Aerivale
