// Writes an asset package: a zip whose entries are stored (pictures, sounds: already compressed)
// or deflated (texts, fonts, data), with fixed times so that equal content gives equal files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct ZipEntry {
  std::string path;
  std::string bytes;
  bool compress = true;
};

// Writes beside the target and renames, so that a failed run never leaves half a package.
void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);  // throws BakeError

}  // namespace bake
