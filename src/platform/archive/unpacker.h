// Unpacking downloaded zip archives into a folder, where a file's presence means "downloaded":
// entries are written into a temporary folder beside the target and take their final names only
// once the whole archive has been read. Unsafe entries (absolute paths, ".." steps, links) fail
// the unpacking; "__MACOSX" entries are skipped. A cut or hostile archive gives an error in
// bounded time and memory, and leaves no target file behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct UnpackLimits {
  uint64_t maxTotalBytes = uint64_t{4} << 30;  // uncompressed bytes of all entries together
  uint32_t maxEntries = 65536;
  uint32_t maxNameLength = 1024;
};

struct UnpackResult {
  bool ok = false;
  std::string error;   // what failed, naming the archive entry when one was at fault
  int files = 0;       // files placed in the target folder
  uint64_t bytes = 0;  // their bytes
  explicit operator bool() const { return ok; }
};

// An unpacking that runs in slices, so that a routine can write a bounded amount per frame.
class ArchiveUnpacker {
 public:
  // From an archive held in memory, or from a file.
  static ArchiveUnpacker FromBytes(std::string bytes, std::string targetFolder, UnpackLimits limits = {});
  static ArchiveUnpacker FromFile(const std::string& path, std::string targetFolder,
                                  UnpackLimits limits = {});

  ArchiveUnpacker(ArchiveUnpacker&&) noexcept;
  ArchiveUnpacker& operator=(ArchiveUnpacker&&) noexcept;
  ~ArchiveUnpacker();  // an unfinished unpacking removes its temporary folder and writes nothing

  // Writes up to about `budget` bytes of entry data; true once finished, with or without success.
  bool Step(uint64_t budget);
  bool Finished() const;
  // Meaningful once finished.
  const UnpackResult& Result() const;
  // Bytes written so far over the archive's declared total, in [0, 1].
  float Progress() const;

 private:
  struct State;
  explicit ArchiveUnpacker(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Unpacks the whole archive at once.
UnpackResult UnpackArchive(std::string bytes, const std::string& targetFolder, UnpackLimits limits = {});
UnpackResult UnpackArchiveFile(const std::string& path, const std::string& targetFolder,
                               UnpackLimits limits = {});

}  // namespace platform
