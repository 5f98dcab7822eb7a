// The archive unpacker under a fuzzer: any input must end in success or an error, never a crash,
// and must leave either the whole target folder or nothing, and nothing outside it.
#include "platform/archive/unpacker.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Made once per process and removed at its exit; never freed, so that it outlives every use.
const fs::path& Base() {
  static const fs::path* base = [] {
    auto* path =
        new fs::path(fs::temp_directory_path() / ("aerivale-archive-fuzz-" + std::to_string(::getpid())));
    fs::remove_all(*path);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Base(), ec);
    });
    return path;
  }();
  return *base;
}

size_t Count(const fs::path& folder) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path work = Base() / "work", target = work / "target";
  fs::create_directories(work);
  platform::UnpackLimits limits;
  limits.maxTotalBytes = 1 << 20;
  limits.maxEntries = 256;
  // Slices of a few kilobytes, as a frame would take them.
  auto unpacker = platform::ArchiveUnpacker::FromBytes(std::string(reinterpret_cast<const char*>(data), size),
                                                       target.string(), limits);
  while (!unpacker.Step(4096)) {
  }
  const auto& result = unpacker.Result();
  if (result.ok == !result.error.empty()) std::abort();
  // Only the target folder, and only after a success; nothing beside it or above it.
  if (Count(work) != (result.ok ? 1u : 0u) || Count(Base()) != 1) std::abort();
  if (result.ok && !fs::is_directory(target)) std::abort();
  fs::remove_all(target);
  return 0;
}
