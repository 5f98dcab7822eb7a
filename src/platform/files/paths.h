// Where the game keeps its files on a desktop. The folders follow the XDG base directories;
// `--data-dir DIR` moves all of them under DIR.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Paths {
 public:
  // Chooses the folders: all under `dataDir` when given, else from the XDG variables and HOME.
  static void Configure(const std::optional<std::string>& dataDir);

  // The engine's persistent data folder: caches, downloads, legacy folders.
  static const std::string& PersistentData();
  // The app's private files folder: the save ("Saves"), downloaded content.
  static const std::string& PrivateFiles();
  // Settings and the configuration file.
  static const std::string& Config();
  // Things that can be made again.
  static const std::string& Cache();

  // The parts joined by "/": an empty part adds nothing, an absolute part starts again.
  static std::string Join(std::initializer_list<std::string> parts);

 private:
  static inline std::string data_, files_, config_, cache_;
};

}  // namespace platform
