/*
 * Replaces files through a temporary neighbour, reads them back whole, and clears temporaries that
 * an interrupted replacement left. ReplaceFile and RemoveStaleTemporaries must agree on how the
 * temporary name begins (a dot, the target's file name, ".tmp"), or leftovers would not be found.
 */
#include "platform/files/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {
namespace {

std::string Describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupting signal only means another try.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of nothing sets no errno, yet the caller's message is read from there.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

WriteResult ReplaceFile(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device entropy;
  fs::path temporary =
      folder / ("." + target.filename().string() + ".tmp" + std::to_string(entropy() % 1000000));

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return {false, Describe("Cannot create", temporary.string())};
  auto fail = [&](const std::string& what) {
    // The message is made first, because close and unlink may change errno.
    WriteResult result{false, Describe(what, path)};
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return result;
  };
  if (!WriteAll(fd, bytes)) return fail("Cannot write");
  if (::fsync(fd) != 0) return fail("Cannot flush");
  if (::close(fd) != 0) {
    // The number may already belong to another file after a failed close, so fail must not close
    // it again.
    fd = -1;
    return fail("Cannot close");
  }
  fd = -1;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("Cannot replace");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    // The rename is durable only once the folder is on the disk too.
    bool synced = ::fsync(dir) == 0;
    ::close(dir);
    if (!synced) return {false, Describe("Cannot flush the folder of", path)};
  }
  return {true, {}};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // An empty file gives an empty string, not nullopt: copying no characters marks only the output
  // stream as failed.
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool MakeFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories gives false for a folder that already exists, so the result comes from
  // looking at the path.
  return std::filesystem::is_directory(path, error);
}

int RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = "." + target.filename().string() + ".tmp";
  std::error_code error;
  int removed = 0;
  for (const auto& entry :
       fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(error)) continue;
    if (fs::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

}  // namespace platform
