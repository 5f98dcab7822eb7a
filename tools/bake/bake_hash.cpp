/*
 * Builds cache keys and content hashes with SHA-256, and holds the file reading and writing they
 * rest on. FileHashes loads its memo once, answers Of from it while a file's size and modification
 * time still match, and rereads the file otherwise. Save must come after the Of calls, because it
 * writes just the entries they touched.
 */
#include "bake_hash.h"

#include "bake_problem.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fstream>
#include <sstream>

namespace bake {

namespace fs = std::filesystem;

std::string HashText(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

KeyBuilder& KeyBuilder::Add(std::string_view part) {
  text_ += std::to_string(part.size());
  text_ += ':';
  text_ += part;
  return *this;
}

KeyBuilder& KeyBuilder::Add(double number) { return Add(fmt::format("{}", number)); }

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BakeError(file.string(), 0, "cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  // The error is ignored because a folder that could not be made leaves the stream unopened, and
  // the check below then throws.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw BakeError(file.string(), 0, "cannot be written");
}

FileHashes::FileHashes(fs::path memo) : memo_(std::move(memo)) {
  std::ifstream in(memo_);
  std::string path;
  Known known;
  while (std::getline(in, path, '\t') && in >> known.size >> known.mtime >> known.hash) {
    // Eats the newline after the hash, which would otherwise become the first character of the
    // next path.
    in.ignore(1);
    known_[path] = known;
  }
}

std::string FileHashes::Of(const fs::path& file) {
  std::error_code ec;
  std::string key = file.lexically_normal().string();
  auto size = fs::file_size(file, ec);
  if (ec) throw BakeError(file.string(), 0, "does not exist");
  auto mtime = static_cast<long long>(fs::last_write_time(file, ec).time_since_epoch().count());
  {
    std::lock_guard lock(mutex_);
    auto it = known_.find(key);
    if (it != known_.end() && it->second.size == size && it->second.mtime == mtime) {
      used_[key] = it->second;
      return it->second.hash;
    }
  }
  // Read and hashed outside the lock, so that threads can work on different files at once; two
  // asking for the same new file may both read it.
  Known known{size, mtime, HashText(ReadFile(file))};
  std::lock_guard lock(mutex_);
  ++filesRead_;
  known_[key] = used_[key] = known;
  return known.hash;
}

void FileHashes::Save() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& [path, known] : used_)
    text += fmt::format("{}\t{} {} {}\n", path, known.size, known.mtime, known.hash);
  WriteFile(memo_, text);
}

}  // namespace bake
