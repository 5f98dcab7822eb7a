// Where the game keeps its files: the app's private files folder (the save, downloaded content),
// the cache, the platform folder of the built-in packages, and the legacy song folders that the
// start-up deletes.
#include "app/shell/global_manager.h"

#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "platform/files/paths.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void RemoveFolder(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  fs::remove_all(folder, error);
  if (error) engine::Log::Warningf("The old folder {} could not be removed: {}", folder, error.message());
}

}  // namespace

std::string GlobalManager::GetPersistenDataPath() { return platform::Paths::PrivateFiles(); }

std::string GlobalManager::GetTemporaryCachePath() { return platform::Paths::Cache(); }

// The packages are built for the phone's folder layout; every platform but the two Apple ones
// reads the "Android" folder.
std::string GlobalManager::GetPlatformName() {
  switch (EditionHost::RunningPlatform()) {
    case engine::RuntimePlatform::IPhonePlayer: return "iOS";
    case engine::RuntimePlatform::OSXPlayer: return "OSX";
    default: return "Android";
  }
}

bool GlobalManager::CheckHasDLC(const std::string& name) {
  std::error_code error;
  return fs::is_regular_file(platform::Paths::Join({GetPersistenDataPath(), "DLCs", name}), error);
}

bool GlobalManager::HasCV(const std::string& locale) {
  std::error_code error;
  return fs::is_regular_file(platform::Paths::Join({GetPersistenDataPath(), "DLCs", locale, "cv"}), error);
}

// The downloaded pack of the locale, else the one built into the game; none when neither opens,
// and the dialogues then play without voices.
void GlobalManager::LoadCV(const std::string& locale) {
  auto open = [](const std::string& path) -> std::shared_ptr<engine::AssetPackage> {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    auto package = engine::AssetPackage::Open(path);
    if (!package) engine::Log::Warningf("The voice package {} could not be opened.", path);
    return package;
  };
  cvBundle = open(platform::Paths::Join({GetPersistenDataPath(), "DLCs", locale, "cv"}));
  if (!cvBundle) cvBundle = open(engine::Assets::Instance().PackagePath("cv"));
  if (!cvBundle) engine::Log::Infof("No voice package for {}: the dialogues play without voices.", locale);
}

// The desktop keeps every built-in package in one folder under its own name, so the platform
// folder and the folders of a phone's path fall away: "sprites/characters" is "characters".
std::shared_ptr<engine::AssetPackage> GlobalManager::OpenPlatformPackage(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  auto package = engine::Assets::Instance().Mount(name);
  if (!package) engine::Log::Errorf("The package {}/{} could not be opened.", GetPlatformName(), path);
  return package;
}

void GlobalManager::RemoveOldFiles() {
  RemoveFolder(platform::Paths::Join({platform::Paths::PersistentData(), "Official"}));
  RemoveFolder(
      platform::Paths::Join({engine::Assets::Instance().PackageFolder(), "Preinstalled", GetPlatformName()}));
}
