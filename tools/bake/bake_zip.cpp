/*
 * Builds the archive with libzip in a temporary file and renames it over the target only after the
 * close succeeds.
 */
#include "bake_zip.h"

#include "bake_problem.h"

#include <zip.h>

namespace bake {

namespace fs = std::filesystem;

void WriteZip(const fs::path& file, const std::vector<ZipEntry>& entries) {
  fs::path temporary = file;
  temporary += ".part";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  int code = 0;
  // Truncating discards a temporary file left by an earlier run.
  zip_t* zip = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) throw BakeError(file.string(), 0, "cannot be written");
  // The message is read first, because zip_discard frees the archive that holds it.
  auto fail = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(zip);
    zip_discard(zip);
    fs::remove(temporary, ec);
    throw BakeError(file.string(), 0, message);
  };
  constexpr time_t kFixedTime = 315532800;  // 1980-01-01, the first time a zip can hold
  for (const ZipEntry& entry : entries) {
    // libzip does not copy the bytes; entries must stay unchanged until zip_close reads them.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    if (!source) fail("entry " + entry.path);
    zip_int64_t index = zip_file_add(zip, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive owns a source only after a successful add.
      zip_source_free(source);
      fail("entry " + entry.path);
    }
    auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(zip, at, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, entry.compress ? 6 : 0);
    zip_file_set_mtime(zip, at, kFixedTime, 0);
  }
  // A failed close leaves the archive open, so fail can still discard it.
  if (zip_close(zip) != 0) fail("writing");
  fs::rename(temporary, file, ec);
  if (ec) throw BakeError(file.string(), 0, "cannot be written: " + ec.message());
}

}  // namespace bake
