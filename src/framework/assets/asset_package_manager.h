// Loads asset packages on demand, from a file or from a web address, as routines that the caller
// runs frame by frame; the package goes to a success callback and any failure, as a text, to a
// failure callback. One instance is kept across scenes.
#pragma once

#include "engine/assets/asset_package.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin {

// A download of a package on its way, filled by whoever sends it.
struct PackageRequest {
  bool done = false;
  std::string error;  // the network or HTTP error in words; empty on success
  std::vector<uint8_t> bytes;
  std::function<void()> release;  // frees the request, cancelling it when it still runs
};

class AssetPackageManager : public engine::Component {
 public:
  using OnSuccess = std::function<void(std::shared_ptr<engine::AssetPackage>)>;
  using OnFailed = std::function<void(const std::string&)>;
  // Sends a download of the package at an address; the shell registers its HTTP client here.
  using Downloader = std::function<std::shared_ptr<PackageRequest>(const std::string& uri)>;
  static inline Downloader downloader;

  static AssetPackageManager* Instance() { return instance_.Get(); }

  engine::Routine LoadAssetPackageFromPath(std::string path, OnSuccess onSuccess, OnFailed onFailed);
  engine::Routine LoadAssetPackageFromURI(std::string uri, OnSuccess onSuccess, OnFailed onFailed);
  // Not implemented: throws std::logic_error.
  void LoadAssetPackageZipFromURI(const std::string& uri, OnSuccess onSuccess, OnFailed onFailed);

 protected:
  void Start() override;

 private:
  static inline engine::Weak<AssetPackageManager> instance_;
};

}  // namespace Tavrin
