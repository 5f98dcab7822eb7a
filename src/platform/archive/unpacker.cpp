/*
 * Unpacks a zip archive in steps of a limited number of bytes, so that a caller can spread the
 * work out and show progress. Opening already surveys every entry and makes a temporary folder
 * beside the target, or records a failure. Repeated calls of Step then write the entries there one
 * after another, and when the list is done the files are renamed into the target. Each failure
 * goes through Fail, which drops the archive and the temporary folder and leaves its message in
 * the result. The one-shot functions at the end just drive the same steps in a loop.
 */
#include "platform/archive/unpacker.h"

#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;

struct Entry {
  zip_uint64_t index = 0;
  std::string name;  // relative path inside the archive, without a trailing "/"
  bool folder = false;
  uint64_t size = 0;
};

// Splits at both kinds of slash and keeps empty parts, which the name check relies on: "a//b"
// gives "a", "", "b" and "dir/" gives "dir", "". The views point into the name passed in, so they
// must not outlive it.
std::vector<std::string_view> Components(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Running one place past the end lets the last part be added by the same branch as the others.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Why an entry name may not be written, or none when it is safe.
std::optional<std::string> UnsafeName(std::string_view name) {
  if (name.empty()) return "has no name";
  if (name.front() == '/' || name.front() == '\\') return "is an absolute path";
  // A colon in second place is how a drive letter looks, as in "C:file".
  if (name.size() >= 2 && name[1] == ':') return "is an absolute path";
  auto parts = Components(name);
  for (size_t i = 0; i < parts.size(); ++i) {
    // Only a part that is exactly ".." is refused; a name such as "a..b" passes.
    if (parts[i] == "..") return "climbs out of the folder with \"..\"";
    // Only a folder entry's trailing separator may leave an empty part.
    if (parts[i].empty() && i + 1 != parts.size()) return "has an empty path step";
  }
  // The cast keeps bytes of 0x80 and above, as in UTF-8 names, from turning negative and being
  // taken for control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return "holds a control character";
  return std::nullopt;
}

bool UnderMacMetadata(std::string_view name) {
  for (auto part : Components(name))
    if (part == "__MACOSX") return true;
  return false;
}

}  // namespace

struct ArchiveUnpacker::State {
  // Must stay at the same address while the archive is open. State lives on the heap behind a
  // unique_ptr, so moving the unpacker does not move these bytes.
  std::string bytes;  // the archive when held in memory; libzip reads it in place
  std::string archiveName;
  std::string target, temporary;
  UnpackLimits limits;
  zip_t* archive = nullptr;
  std::vector<Entry> entries;
  size_t next = 0;  // the entry being written
  zip_file_t* open = nullptr;
  std::FILE* out = nullptr;
  // The first counts the current entry, the second all entries so far, and the third is the sum of
  // the sizes the survey found.
  uint64_t entryWritten = 0, written = 0, declared = 0;
  std::vector<char> buffer;
  bool finished = false;
  UnpackResult result;

  // An unpacker dropped midway cleans up after itself. After a success or a failure the temporary
  // path is empty, so nothing is removed a second time.
  ~State() {
    CloseEntry();
    if (archive) zip_discard(archive);
    if (!temporary.empty()) {
      std::error_code ec;
      fs::remove_all(temporary, ec);
    }
  }

  void CloseEntry() {
    if (open) zip_fclose(open);
    open = nullptr;
    if (out) std::fclose(out);
    out = nullptr;
  }

  // The message comes in by value, so a text taken from the archive or the open entry is already
  // copied when both are closed here. The entry is closed before the archive it belongs to.
  void Fail(std::string error) {
    CloseEntry();
    if (archive) zip_discard(archive);
    archive = nullptr;
    std::error_code ec;
    if (!temporary.empty()) fs::remove_all(temporary, ec);
    temporary.clear();
    result = UnpackResult{false, archiveName + ": " + std::move(error), 0, 0};
    finished = true;
  }

  void Open(zip_source_t* source, zip_error_t* error) {
    // libzip reads an empty input as an empty archive; a download cut to nothing is no archive.
    zip_stat_t stat;
    // The size is trusted only when its flag says that it is known; otherwise the source goes on
    // to the real open.
    zip_stat_init(&stat);
    if (source && zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size == 0) {
      zip_source_free(source);
      Fail("is empty");
      return;
    }
    if (!source) {
      Fail(std::string("cannot be read: ") + zip_error_strerror(error));
      return;
    }
    // ZIP_CHECKCONS compares each local header with the central directory: a forged directory
    // is refused before anything is written.
    archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error);
    // On success the archive owns the source and zip_discard frees it later. On failure it still
    // belongs to the caller, hence the explicit free.
    if (!archive) {
      zip_source_free(source);
      Fail(std::string("is not a whole zip archive: ") + zip_error_strerror(error));
      return;
    }
    Survey();
  }

  // Checks every entry before anything is written, so that an unsafe entry at the end fails the
  // unpacking as early as one at the start.
  void Survey() {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // The sign is tested first, since a negative count cast to unsigned would be a huge number.
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
      Fail("holds more than " + std::to_string(limits.maxEntries) + " entries");
      return;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
      auto index = static_cast<zip_uint64_t>(i);
      zip_stat_t stat;
      zip_stat_init(&stat);
      if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
        Fail("entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive));
        return;
      }
      std::string name = stat.name;
      if (name.size() > limits.maxNameLength) {
        Fail("entry " + std::to_string(i) + " has a name longer than " +
             std::to_string(limits.maxNameLength));
        return;
      }
      // Runs ahead of the metadata skip below, so a bad name fails the archive even inside a
      // folder that would not be unpacked.
      if (auto why = UnsafeName(name)) {
        Fail("entry \"" + name + "\" " + *why);
        return;
      }
      zip_uint8_t system = 0;
      zip_uint32_t attributes = 0;
      // On Unix archives the upper 16 bits of the attributes hold the file mode. A link with mode
      // 0120777 gives 0xA1FF there, and masking with S_IFMT leaves S_IFLNK. Written like other
      // entries, it would become a plain file holding the path it points to.
      if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
          system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
        Fail("entry \"" + name + "\" is a link");
        return;
      }
      if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        Fail("entry \"" + name + "\" is encrypted");
        return;
      }
      if (UnderMacMetadata(name)) continue;
      Entry entry;
      entry.index = index;
      // The empty name has been refused above, so there is a last character to look at. It is read
      // before the separators are stripped, since it alone tells a folder from a file.
      entry.folder = name.back() == '/' || name.back() == '\\';
      while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
      entry.name = name;
      entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
      // Written as a subtraction so that huge declared sizes cannot overflow a sum; declared never
      // exceeds the limit, so the difference does not wrap. With a limit of 100 and 70 declared,
      // an entry of 40 is refused because only 30 remain.
      if (entry.size > limits.maxTotalBytes - declared) {
        Fail("unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
        return;
      }
      declared += entry.size;
      entries.push_back(std::move(entry));
    }
    MakeTemporaryFolder();
  }

  void MakeTemporaryFolder() {
    std::error_code ec;
    // A trailing slash is dropped, so that "out/" becomes "out" and the temporary folder lands
    // beside it and not inside it.
    fs::path targetPath(target);
    while (!targetPath.empty() && !targetPath.has_filename()) targetPath = targetPath.parent_path();
    target = targetPath.string();
    if (target.empty()) {
      Fail("no target folder given");
      return;
    }
    // mkdtemp does not create parent folders, so they are made first. A bare name has no parent
    // path and stands for the current folder.
    fs::create_directories(targetPath.parent_path().empty() ? fs::path(".") : targetPath.parent_path(), ec);
    // Lying next to the target, the folder is normally on the same file system, which the later
    // rename needs. mkdtemp writes the name it chose over the X's in this string.
    std::string pattern = target + ".unpacking-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      Fail("cannot make a folder beside " + target);
      return;
    }
    temporary = pattern;
  }

  // Writes up to `budget` (at least 1) bytes; returns when it is spent or the archive is done.
  void Step(uint64_t budget) {
    uint64_t spent = 0;
    // Only file bytes count against the budget, so folders and empty files pass without using any.
    // When the last byte spends the budget exactly, the end check and the final placing wait for
    // the next call.
    while (!finished && spent < budget) {
      if (next == entries.size()) {
        PlaceFiles();
        return;
      }
      const Entry& entry = entries[next];
      fs::path at = fs::path(temporary) / entry.name;
      std::error_code ec;
      if (entry.folder) {
        fs::create_directories(at, ec);
        if (ec) return Fail("entry \"" + entry.name + "\" cannot be made: " + ec.message());
        ++next;
        continue;
      }
      // Opened on the first visit only; the handles stay open between calls, so a large file can
      // be spread over many steps.
      if (!open) {
        fs::create_directories(at.parent_path(), ec);
        if (ec) return Fail("entry \"" + entry.name + "\" cannot be made: " + ec.message());
        open = zip_fopen_index(archive, entry.index, 0);
        if (!open) return Fail("entry \"" + entry.name + "\" cannot be read: " + zip_strerror(archive));
        // "wb" empties an existing file, so when a name is repeated the later entry replaces the
        // earlier one.
        out = std::fopen(at.c_str(), "wb");
        if (!out) {
          return Fail("entry \"" + entry.name + "\" cannot be written");
        }
        entryWritten = 0;
      }
      buffer.resize(kChunk);
      // Each read is capped by the buffer and by what is left of the budget: with 100000 it asks
      // for at most 65536 bytes first and, if it gets them all, 34464 next.
      zip_int64_t got = zip_fread(open, buffer.data(), std::min<uint64_t>(kChunk, budget - spent));
      if (got < 0) return Fail("entry \"" + entry.name + "\" is damaged: " + zip_file_strerror(open));
      // Zero bytes mean the end of the entry, and only here can a shortfall against the declared
      // size be seen.
      if (got == 0) {
        if (entryWritten != entry.size) return Fail("entry \"" + entry.name + "\" is cut short");
        zip_fclose(open);
        open = nullptr;
        // fclose flushes what is still buffered, so a full disk may show only at this point; its
        // result counts as part of the write.
        bool closed = std::fclose(out) == 0;
        out = nullptr;
        if (!closed) return Fail("entry \"" + entry.name + "\" cannot be written");
        ++next;
        continue;
      }
      // entryWritten never passes entry.size, as a longer chunk is refused before it is written,
      // so the subtraction below cannot wrap.
      auto count = static_cast<uint64_t>(got);
      // The declared sizes bound the whole unpacking; data beyond them is a forged archive.
      if (count > entry.size - entryWritten)
        return Fail("entry \"" + entry.name + "\" is longer than it says");
      if (std::fwrite(buffer.data(), 1, count, out) != count)
        return Fail("entry \"" + entry.name + "\" cannot be written");
      entryWritten += count;
      written += count;
      spent += count;
    }
  }

  // Every entry is whole in the temporary folder: now each takes its final name.
  void PlaceFiles() {
    // All data has been read by now, so the archive is let go before the files are moved.
    zip_discard(archive);
    archive = nullptr;
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return Fail("cannot make the folder " + target + ": " + ec.message());
    int files = 0;
    for (const auto& entry : entries) {
      fs::path from = fs::path(temporary) / entry.name, to = fs::path(target) / entry.name;
      if (entry.folder) {
        fs::create_directories(to, ec);
      } else {
        fs::create_directories(to.parent_path(), ec);
        // A file of the same name in the target is replaced. If "a.txt" is listed twice, the first
        // turn moves it and the second finds no source but an existing target: the error is
        // cleared and the file is counted once.
        if (!ec) fs::rename(from, to, ec);
        // A repeated entry name was written once; its later copy won.
        if (ec && !fs::exists(from) && fs::exists(to))
          ec.clear();
        else if (!ec)
          ++files;
      }
      if (ec) return Fail("cannot place \"" + entry.name + "\" in " + target + ": " + ec.message());
    }
    // The files have been moved out, so what is left here is the emptied folder tree. Clearing the
    // path tells the destructor that nothing remains to be removed.
    fs::remove_all(temporary, ec);
    temporary.clear();
    result = UnpackResult{true, {}, files, written};
    finished = true;
  }
};

ArchiveUnpacker::ArchiveUnpacker(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveUnpacker::ArchiveUnpacker(ArchiveUnpacker&&) noexcept = default;
ArchiveUnpacker& ArchiveUnpacker::operator=(ArchiveUnpacker&&) noexcept = default;
ArchiveUnpacker::~ArchiveUnpacker() = default;

ArchiveUnpacker ArchiveUnpacker::FromBytes(std::string bytes, std::string targetFolder, UnpackLimits limits) {
  auto state = std::make_unique<State>();
  state->bytes = std::move(bytes);
  state->archiveName = "the archive";
  state->target = std::move(targetFolder);
  state->limits = limits;
  zip_error_t error;
  zip_error_init(&error);
  // The source points straight at state->bytes, and the 0 tells libzip not to free them. They are
  // therefore moved into the state before this call.
  state->Open(zip_source_buffer_create(state->bytes.data(), state->bytes.size(), 0, &error), &error);
  zip_error_fini(&error);
  return ArchiveUnpacker(std::move(state));
}

ArchiveUnpacker ArchiveUnpacker::FromFile(const std::string& path, std::string targetFolder,
                                          UnpackLimits limits) {
  auto state = std::make_unique<State>();
  state->archiveName = path;
  state->target = std::move(targetFolder);
  state->limits = limits;
  zip_error_t error;
  zip_error_init(&error);
  // Offset 0 with length -1 takes the file from its start to its end. The error object is released
  // only after Open, which reads its text for the message.
  state->Open(zip_source_file_create(path.c_str(), 0, -1, &error), &error);
  zip_error_fini(&error);
  return ArchiveUnpacker(std::move(state));
}

bool ArchiveUnpacker::Step(uint64_t budget) {
  // A budget of 0 would never enter the writing loop, and a caller looping until the end would
  // wait for ever, so it counts as 1. Once finished, further calls change nothing.
  if (!state_->finished) state_->Step(budget == 0 ? 1 : budget);
  return state_->finished;
}

bool ArchiveUnpacker::Finished() const { return state_->finished; }

const UnpackResult& ArchiveUnpacker::Result() const { return state_->result; }

float ArchiveUnpacker::Progress() const {
  // Finished covers failure as well, so 1 does not mean success; the result tells that. With
  // nothing declared, as with folders only, it stays 0 until the end and avoids a division by
  // zero.
  if (state_->finished) return 1;
  if (state_->declared == 0) return 0;
  // Worked out in double, since large byte counts lose precision in float: 30 of 120 bytes give
  // 0.25. It can reach 1 before the files have been placed.
  return static_cast<float>(static_cast<double>(state_->written) / static_cast<double>(state_->declared));
}

UnpackResult UnpackArchive(std::string bytes, const std::string& targetFolder, UnpackLimits limits) {
  auto unpacker = ArchiveUnpacker::FromBytes(std::move(bytes), targetFolder, limits);
  // The budget is so large that a single step normally does all the work. An archive refused on
  // opening is already finished, and the first call returns at once.
  while (!unpacker.Step(uint64_t{1} << 62)) {
  }
  return unpacker.Result();
}

UnpackResult UnpackArchiveFile(const std::string& path, const std::string& targetFolder,
                               UnpackLimits limits) {
  auto unpacker = ArchiveUnpacker::FromFile(path, targetFolder, limits);
  while (!unpacker.Step(uint64_t{1} << 62)) {
  }
  return unpacker.Result();
}

}  // namespace platform
