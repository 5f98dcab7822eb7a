// The registry of mounted asset packages: the one place where the game and the renderer find an
// asset or a sprite by name without knowing which package holds it. Packages are searched in the
// order they were mounted, except the built-in resources (the package named "resources"), which
// are always first and are also reached by path, as "UI/Loading/Theme1".
#pragma once

#include "engine/assets/asset_package.h"
#include "engine/assets/asset_worker.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
 public:
  static constexpr std::string_view kResources = "resources";
  static constexpr std::string_view kExtension = ".zip";

  static Assets& Instance();

  // Where packages are looked for: by default `<folder of the executable>/../packages`, so that
  // a program finds its packages from any working directory.
  static std::string DefaultPackageFolder();
  const std::string& PackageFolder() const { return folder_; }
  void SetPackageFolder(std::string folder);
  // The file of a package in the package folder ("ui" -> ".../packages/ui.zip").
  std::string PackagePath(std::string_view name) const;

  // Opens the named package from the package folder and mounts it; none (with the error logged)
  // when it cannot be opened. A package mounted already is returned as it is.
  std::shared_ptr<AssetPackage> Mount(std::string_view name);
  // Mounts an open package (from OpenAsync, say) after the others; the resources go first.
  void Mount(std::shared_ptr<AssetPackage> package);
  // Unmounts and unloads; false when no package of that name is mounted.
  bool Unmount(std::string_view name);
  // A mounted package by name, ignoring case.
  std::shared_ptr<AssetPackage> Package(std::string_view name) const;
  const std::vector<std::shared_ptr<AssetPackage>>& Mounted() const { return mounted_; }

  // The first asset of that name (and type) in mount order.
  std::shared_ptr<const Asset> Find(std::string_view name, AssetType type = AssetType::Any);
  // A sprite by address or name, in mount order.
  std::optional<SpriteInfo> Sprite(std::string_view nameOrAddress);

  // The built-in resources, mounted from the package folder on first use when the file exists.
  std::shared_ptr<AssetPackage> Resources();
  std::shared_ptr<const Asset> Resource(std::string_view path, AssetType type = AssetType::Any);
  std::optional<SpriteInfo> ResourceSprite(std::string_view path);

  // The thread of the asynchronous loads.
  AssetWorker& Worker() { return worker_; }

  // Waits for the worker, unmounts everything and restores the default folder; part of the
  // engine's shutdown.
  void Reset();

 private:
  Assets();

  std::string folder_;
  std::vector<std::shared_ptr<AssetPackage>> mounted_;
  bool resourcesTried_ = false;
  AssetWorker worker_;
};

}  // namespace engine
