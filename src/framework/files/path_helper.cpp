/*
 * Builds the app's folder paths from the platform's own, resolving them first and then joining
 * further parts with "/".
 */
#include "framework/files/path_helper.h"

#include "platform/files/paths.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace Tavrin {

namespace {

// The folder's canonical form; as given when it does not exist yet.
std::string Canonical(const std::string& folder) {
  std::error_code error;
  // This overload reports a filesystem error through `error` instead of throwing, which lets the
  // caller fall back to the folder as given.
  auto canonical = std::filesystem::weakly_canonical(folder, error);
  return error ? folder : canonical.string();
}

}  // namespace

std::string PathHelper::GetPersistenDataPath() { return Canonical(platform::Paths::PrivateFiles()); }

std::string PathHelper::GetTemporaryCachePath() { return Canonical(platform::Paths::Cache()); }

std::string PathHelper::GetLocalSavePath() {
  return CombineAsPath(std::array{GetPersistenDataPath(), std::string("Saves")});
}

std::string PathHelper::GetPlatformName() {
#if defined(__APPLE__)
  return "OSX";
#elif defined(__ANDROID__)
  return "Android";
#else
  return "Windows";
#endif
}

std::string PathHelper::CombineAsPath(std::span<const std::string> names) {
  std::string path;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // "/data", "" and "Saves" give "/data/Saves", while "a", "/b" and "c" give "/b/c" because the
    // rooted part discards what came before.
    if (name.front() == '/' || path.empty()) {
      path = name;
    } else {
      if (path.back() != '/') path += '/';
      path += name;
    }
  }
  return path;
}

}  // namespace Tavrin
