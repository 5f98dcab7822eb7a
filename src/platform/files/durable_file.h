// Writing files the player would miss (the save, settings, schedules) so that a crash, a full
// disk or a power cut leaves either the old file or the new one, never a torn mixture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WriteResult {
  bool ok = false;
  std::string error;  // what failed, naming the file
  explicit operator bool() const { return ok; }
};

// Replaces `path` with `bytes`: writes a temporary file beside it, flushes it to the disk,
// renames it over the old file and flushes the folder. On any failure the old file stays whole,
// the temporary file is removed and the result says what went wrong.
WriteResult ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the temporary files that replacements of `path` left when the program was killed in
// the middle of one; only one program writes a folder at a time (see InstanceLock), so a
// temporary file found before the first write is no one's. Gives how many were removed.
int RemoveStaleTemporaries(const std::string& path);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace platform
