// The song folders and the downloaded and owned rules of the song menu.
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/shell/global_manager.h"
#include "engine/assets/assets.h"
#include "platform/files/paths.h"
#include "rhythm/songs/music_game_window.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Song ids are plain ASCII; a package file is named by the id in lower case ("QX01" -> "qx01").
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::string MusicGameWindow::GetOfficialProjectPath() {
  return platform::Paths::Join({GlobalManager::GetPersistenDataPath(), "Official-Updated"});
}

std::string MusicGameWindow::GetPreinstalledProjectPath() {
  return platform::Paths::Join(
      {engine::Assets::Instance().PackageFolder(), "Preinstalled-Updated", GlobalManager::GetPlatformName()});
}

// The legacy folders lie where the first releases wrote them: the engine's persistent folder and
// the package folder.
std::string MusicGameWindow::GetOfficialProjectPathLegacy() {
  return platform::Paths::Join({platform::Paths::PersistentData(), "Official"});
}

std::string MusicGameWindow::GetPreinstalledProjectPathLegacy() {
  return platform::Paths::Join(
      {engine::Assets::Instance().PackageFolder(), "Preinstalled", GlobalManager::GetPlatformName()});
}

bool MusicGameWindow::IsSafeProjectName(std::string_view projectName) {
  if (projectName.empty() || projectName.front() == '.') return false;
  return std::all_of(projectName.begin(), projectName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

std::string MusicGameWindow::PackageFileName(std::string_view projectName) { return LowerCase(projectName); }

std::string MusicGameWindow::ProjectPackagePath(const std::string& officialPath,
                                                const std::string& preinstallPath,
                                                std::string_view projectName) {
  const std::string id(projectName);
  const std::string file = LowerCase(projectName);
  const std::string downloaded = platform::Paths::Join({officialPath, id});
  if (IsSafeProjectName(projectName) && IsFolder(downloaded))
    return platform::Paths::Join({downloaded, file});
  const std::string preinstalled = platform::Paths::Join({preinstallPath, id, file});
  // A desktop build keeps its built-in packages side by side in the package folder, the song's
  // among them ("tobiq01.zip"), rather than in a phone's preinstalled folders.
  if (!IsFile(preinstalled) && IsSafeProjectName(projectName)) {
    const std::string packaged = engine::Assets::Instance().PackagePath(file);
    if (IsFile(packaged)) return packaged;
  }
  return preinstalled;
}

bool MusicGameWindow::IsOfficialProjectDownloaded(std::string_view projectName) {
  if (projectName == kBuiltInSong) return true;
  // An id that is not a plain name could name a folder elsewhere, or the downloads folder itself.
  if (!IsSafeProjectName(projectName)) return false;
  return IsFolder(platform::Paths::Join({GetOfficialProjectPath(), std::string(projectName)}));
}

bool MusicGameWindow::IsOwned(const Aerivale::GameSave& save, std::string_view projectName) {
  return save.MusicPurchased(projectName) ||
         Aerivale::MusicGameData::GetPrice(projectName) == std::numeric_limits<int32_t>::max();
}
