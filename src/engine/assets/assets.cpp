/*
 * Keeps mounted packages in one search-ordered list and answers lookups from the first package
 * that matches. Lookups by name call Resources first, which mounts the built-in package on demand,
 * so it is searched ahead of the others. Both ways of mounting end in the overload taking a
 * package, which keeps that one at the front; resourcesTried_ limits the search on disk to one
 * attempt per folder.
 */
#include "engine/assets/assets.h"

#include "engine/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Lengths are compared first because std::equal reads b for as long as a runs; unsigned char
  // keeps std::tolower defined for bytes above 127.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

Assets& Assets::Instance() {
  static Assets assets;
  return assets;
}

Assets::Assets() : folder_(DefaultPackageFolder()) {}

std::string Assets::DefaultPackageFolder() {
  std::array<char, 4096> buffer{};
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "packages";
  // readlink adds no terminator, so the length bounds the string: "/opt/game/bin/app" gives
  // "/opt/game/packages".
  std::filesystem::path exe(std::string(buffer.data(), static_cast<size_t>(length)));
  return (exe.parent_path() / ".." / "packages").lexically_normal().string();
}

void Assets::SetPackageFolder(std::string folder) {
  folder_ = std::move(folder);
  // Lets Resources look again in the new folder; packages already mounted stay.
  resourcesTried_ = false;
}

std::string Assets::PackagePath(std::string_view name) const {
  return (std::filesystem::path(folder_) / (std::string(name) + std::string(kExtension))).string();
}

std::shared_ptr<AssetPackage> Assets::Mount(std::string_view name) {
  if (auto mounted = Package(name)) return mounted;
  auto package = AssetPackage::Open(PackagePath(name));
  if (package) Mount(package);
  return package;
}

void Assets::Mount(std::shared_ptr<AssetPackage> package) {
  if (!package) return;
  if (std::find(mounted_.begin(), mounted_.end(), package) != mounted_.end()) return;
  if (SameName(package->Name(), kResources)) {
    resourcesTried_ = true;
    mounted_.insert(mounted_.begin(), std::move(package));
  } else {
    mounted_.push_back(std::move(package));
  }
}

bool Assets::Unmount(std::string_view name) {
  auto it =
      std::find_if(mounted_.begin(), mounted_.end(), [&](auto& p) { return SameName(p->Name(), name); });
  if (it == mounted_.end()) return false;
  (*it)->Unload();
  // Other holders of the pointer keep a valid but unloaded package.
  mounted_.erase(it);
  return true;
}

std::shared_ptr<AssetPackage> Assets::Package(std::string_view name) const {
  for (const auto& package : mounted_) {
    if (SameName(package->Name(), name)) return package;
  }
  return nullptr;
}

std::shared_ptr<const Asset> Assets::Find(std::string_view name, AssetType type) {
  Resources();
  for (const auto& package : mounted_) {
    // The first match decides: if its bytes cannot be read, later packages are not tried.
    if (const AssetEntry* entry = package->Find(name, type)) return package->LoadEntry(*entry);
  }
  return nullptr;
}

std::optional<SpriteInfo> Assets::Sprite(std::string_view nameOrAddress) {
  Resources();
  for (const auto& package : mounted_) {
    if (const SpriteInfo* sprite = package->Sprite(nameOrAddress)) return *sprite;
  }
  return std::nullopt;
}

std::shared_ptr<AssetPackage> Assets::Resources() {
  // Checking the front is enough, as Mount puts the resources there.
  if (!mounted_.empty() && SameName(mounted_.front()->Name(), kResources)) return mounted_.front();
  if (resourcesTried_) return nullptr;
  // Set before the attempt, so a missing or damaged file is not tried again at every lookup.
  resourcesTried_ = true;
  std::error_code ec;
  std::string path = PackagePath(kResources);
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;  // a program without resources
  auto package = AssetPackage::Open(path);
  Mount(package);
  return package;
}

std::shared_ptr<const Asset> Assets::Resource(std::string_view path, AssetType type) {
  auto resources = Resources();
  return resources ? resources->LoadAddress(path, type) : nullptr;
}

std::optional<SpriteInfo> Assets::ResourceSprite(std::string_view path) {
  auto resources = Resources();
  if (!resources) return std::nullopt;
  for (const auto& sprite : resources->Sprites()) {
    // Matches the whole address, case included, never the bare name.
    if (sprite.address == path) return sprite;
  }
  return std::nullopt;
}

void Assets::Reset() {
  // Stopped first, so no job is still running while the packages unload.
  worker_.Stop();
  for (auto& package : mounted_) package->Unload();
  mounted_.clear();
  folder_ = DefaultPackageFolder();
  resourcesTried_ = false;
}

}  // namespace engine
