// Content hashes for the bake cache. A file's hash is remembered with its size and modification
// time, so that a run with nothing changed reads no file twice.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace bake {

// SHA-256 of text, as lowercase hex.
std::string HashText(std::string_view text);

// Accumulates parts into one key; each part is length-prefixed so that ("ab","c") != ("a","bc").
class KeyBuilder {
 public:
  KeyBuilder& Add(std::string_view part);
  KeyBuilder& Add(double number);
  std::string Key() const { return HashText(text_); }

 private:
  std::string text_;
};

class FileHashes {
 public:
  // Loads the remembered hashes from `memo` (a missing or unreadable memo is an empty one).
  explicit FileHashes(std::filesystem::path memo);
  // The content hash of a file; throws BakeError when it cannot be read. Thread-safe.
  std::string Of(const std::filesystem::path& file);
  // Writes the memo back, keeping only the files asked about in this run.
  void Save() const;
  int FilesRead() const { return filesRead_; }

 private:
  struct Known {
    uintmax_t size = 0;
    long long mtime = 0;
    std::string hash;
  };
  std::filesystem::path memo_;
  mutable std::mutex mutex_;
  std::map<std::string, Known> known_;
  std::map<std::string, Known> used_;
  int filesRead_ = 0;
};

std::string ReadFile(const std::filesystem::path& file);                    // throws BakeError
void WriteFile(const std::filesystem::path& file, std::string_view bytes);  // throws BakeError

}  // namespace bake
