/*
 * Writes the given entries into a zip in a temporary folder through libzip.
 */
#include "support/test_package.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

std::string WriteTestPackage(const std::string& name, const std::vector<PackageEntry>& entries) {
  auto folder = std::filesystem::temp_directory_path() / "aerivale-test-packages";
  std::filesystem::create_directories(folder);
  std::string path = (folder / (name + ".zip")).string();
  int error = 0;
  // Truncating drops the entries of an earlier package of the same name.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot write " + path);
  for (const auto& entry : entries) {
    // The 0 leaves the bytes owned by `entries`; libzip keeps only a pointer to them.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_file_add(zip, entry.path.c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(zip);  // the buffers are read here, while `entries` still lives
  return path;
}

}  // namespace testing_support
