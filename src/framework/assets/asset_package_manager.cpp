/*
 * Opens an asset package from a file or from downloaded bytes, suspending the routine until the
 * data is there. Failures end in onFailed and a good package in onSuccess, and either callback may
 * be left empty. Neither loader touches the instance's own state, while Start settles which
 * manager Instance() returns.
 */
#include "framework/assets/asset_package_manager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <stdexcept>

namespace Tavrin {
namespace {

// Frees a download when the routine ends, also when it is abandoned while it waits.
struct RequestRelease {
  std::shared_ptr<PackageRequest> request;
  ~RequestRelease() {
    if (request && request->release) request->release();
  }
};

// The package's name from its address: the last part of the path, without a query.
std::string PackagePathOf(const std::string& uri) {
  // "ui/menu.pack?v=2" becomes "ui/menu.pack", then "menu.pack"; with no slash, npos + 1 wraps to
  // 0 and the whole path stays.
  std::string path = uri.substr(0, uri.find_first_of("?#"));
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void AssetPackageManager::Start() {
  // A second manager removes its own object and must return at once, or it would take the place of
  // the first.
  if (instance_ && instance_.Get() != this) {
    engine::DestroyNow(&GetObject());
    return;
  }
  instance_ = this;
  engine::World::Instance().KeepAcrossScenes(GetObject().Root());
}

engine::Routine AssetPackageManager::LoadAssetPackageFromPath(std::string path, OnSuccess onSuccess,
                                                              OnFailed onFailed) {
  auto load = engine::AssetPackage::OpenAsync(path);
  co_await engine::Until([load] { return load->Done(); });
  if (!load->Result()) {
    if (onFailed) onFailed("Failed to load the asset package from path: " + path);
  } else if (onSuccess) {
    onSuccess(load->Result());
  }
}

engine::Routine AssetPackageManager::LoadAssetPackageFromURI(std::string uri, OnSuccess onSuccess,
                                                             OnFailed onFailed) {
  if (!downloader) {
    if (onFailed) onFailed("No downloader is registered for asset packages: " + uri);
    co_return;
  }
  // Declared before the wait, so a request that was sent is released on every way out below, after
  // its callback has run.
  RequestRelease guard{downloader(uri)};
  std::shared_ptr<PackageRequest> request = guard.request;
  if (!request) {
    if (onFailed) onFailed("The download of the asset package could not be sent: " + uri);
    co_return;
  }
  co_await engine::Until([request] { return request->done; });
  if (!request->error.empty()) {
    if (onFailed) onFailed(request->error);
    co_return;
  }
  auto package = engine::AssetPackage::OpenBytes(PackagePathOf(uri), std::move(request->bytes));
  if (!package) {
    if (onFailed) onFailed("The asset package downloaded from " + uri + " is damaged.");
  } else if (onSuccess) {
    onSuccess(package);
  }
}

void AssetPackageManager::LoadAssetPackageZipFromURI(const std::string&, OnSuccess, OnFailed) {
  throw std::logic_error("LoadAssetPackageZipFromURI is not implemented.");
}

}  // namespace Tavrin
