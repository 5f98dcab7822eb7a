/*
 * Reads asset packages, which are zip archives, and finds and loads their entries. Open, OpenBytes
 * and OpenAsync each prepare an Archive and pass it to FromArchive, which lists the entries,
 * derives name, address and type from each path, and reads the sprite manifest. Reads of entry
 * bytes all end in LoadEntry, which holds the archive's mutex because worker and main thread share
 * the zip handle. The asynchronous calls do their reading on the worker and post the result to the
 * World, where the handle is finished before the callback runs. Unload closes the archive and
 * empties the lists, while the path and name remain.
 */
#include "engine/assets/asset_package.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine {

namespace {

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can give for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The result is a view into the argument, so the text behind it must outlive it.
std::string_view FileName(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Length of the extension to strip: two parts for the skeletons' ".skel.json".
size_t ExtensionLength(std::string_view fileName) {
  std::string lower = Lower(fileName);
  if (EndsWith(lower, ".skel.json")) return 10;
  auto dot = fileName.rfind('.');
  // A dot in first place starts a hidden file's name, not an extension, so ".config" loses
  // nothing. For "a.b.png" only the last 4 characters count.
  return dot == std::string_view::npos || dot == 0 ? 0 : fileName.size() - dot;
}

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to the error object, so it is copied into a string before zip_error_fini
  // releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Any: return "any";
    case AssetType::Picture: return "picture";
    case AssetType::Sound: return "sound";
    case AssetType::Text: return "text";
    case AssetType::Font: return "font";
    case AssetType::Skeleton: return "skeleton";
    case AssetType::Atlas: return "atlas";
    case AssetType::Binary: return "binary";
  }
  // Reached only by a value outside the enumerators; the switch has no default case.
  return "binary";
}

// Decides by file name, then extension, then folder, ignoring case. The special names go first
// because "json" is also in the extension table: otherwise "hero.skel.json" and "sprites.json"
// would both come out as Text.
AssetType AssetTypeOfPath(std::string_view entryPath) {
  std::string lower = Lower(entryPath);
  std::string_view file = FileName(lower);
  if (EndsWith(file, ".skel.json")) return AssetType::Skeleton;
  if (file == "sprites.json" || EndsWith(file, ".atlas")) return AssetType::Atlas;
  auto dot = file.rfind('.');
  // A name without a dot gives an empty extension, which matches no rule and leaves the decision
  // to the folders.
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : file.substr(dot + 1);
  struct Rule {
    std::string_view ext;
    AssetType type;
  };
  static constexpr std::array<Rule, 13> kByExtension{{
      {"png", AssetType::Picture},
      {"jpg", AssetType::Picture},
      {"jpeg", AssetType::Picture},
      {"webp", AssetType::Picture},
      {"ogg", AssetType::Sound},
      {"wav", AssetType::Sound},
      {"txt", AssetType::Text},
      {"csv", AssetType::Text},
      {"json", AssetType::Text},
      {"toml", AssetType::Text},
      {"ttf", AssetType::Font},
      {"otf", AssetType::Font},
      {"ttc", AssetType::Font},
  }};
  for (const auto& rule : kByExtension) {
    if (ext == rule.ext) return rule.type;
  }
  // An unknown extension: a folder of the path may say what it holds.
  static constexpr std::array<Rule, 6> kByFolder{{
      {"pictures", AssetType::Picture},
      {"sounds", AssetType::Sound},
      {"texts", AssetType::Text},
      {"fonts", AssetType::Font},
      {"skeletons", AssetType::Skeleton},
      {"atlases", AssetType::Atlas},
  }};
  // Cuts off the file name and keeps the trailing slash. "UI/Fonts/main.dat" leaves "ui/fonts/":
  // "ui" matches nothing, then "fonts" gives Font. The outermost matching folder wins, and only
  // whole folder names count.
  std::string_view folders(lower.data(), lower.size() - file.size());
  size_t start = 0;
  while (start < folders.size()) {
    size_t end = folders.find('/', start);
    if (end == std::string_view::npos) end = folders.size();
    std::string_view folder = folders.substr(start, end - start);
    for (const auto& rule : kByFolder) {
      if (folder == rule.ext) return rule.type;
    }
    start = end + 1;
  }
  return AssetType::Binary;
}

// Drops folders and extension, so different entries can share a name: "hero/walk.skel.json" and
// "sounds/walk.ogg" are both "walk".
std::string AssetNameOfPath(std::string_view entryPath) {
  std::string_view file = FileName(entryPath);
  return std::string(file.substr(0, file.size() - ExtensionLength(file)));
}

// Keeps the folders and drops only the extension: "hero/walk.skel.json" has 19 characters, loses
// 10 and becomes "hero/walk".
std::string AssetAddressOfPath(std::string_view entryPath) {
  return std::string(entryPath.substr(0, entryPath.size() - ExtensionLength(FileName(entryPath))));
}

// ---- the archive ---------------------------------------------------------------------------

// The open zip. libzip's handles are not safe across threads, so every read takes the lock.
struct AssetPackage::Archive {
  std::mutex mutex;
  zip_t* zip = nullptr;
  std::vector<uint8_t> memory;  // the whole file, for a package read on the worker

  ~Archive() { Close(); }
  // The zip is discarded before the memory is released because a package opened from bytes reads
  // straight from that buffer. Clearing the pointer makes a second call harmless and is what
  // IsOpen and LoadEntry test. Close does not lock; Unload takes the mutex around it.
  void Close() {
    if (zip) zip_discard(zip);
    zip = nullptr;
    memory = {};
  }

  // Opens from the file, or from `memory` when it is filled. Logs and gives false on failure.
  bool OpenFrom(const std::string& path) {
    int code = 0;
    if (memory.empty()) {
      zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    } else {
      zip_error_t error;
      zip_error_init(&error);
      // The 0 tells libzip not to free the buffer, which stays owned by this struct. The vector
      // must not be resized or moved from while the zip is open.
      zip_source_t* source = zip_source_buffer_create(memory.data(), memory.size(), 0, &error);
      if (source) {
        zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // libzip takes over the source only when opening succeeds, so after a failure it is still
        // ours to free.
        if (!zip) zip_source_free(source);
      }
      code = zip_error_code_zip(&error);
      zip_error_fini(&error);
    }
    if (!zip) Log::Errorf("Asset package {} is damaged: {}", path, ZipErrorText(code));
    return zip != nullptr;
  }
};

AssetPackage::AssetPackage(std::string path, std::unique_ptr<Archive> archive)
    : path_(std::move(path)), archive_(std::move(archive)) {
  // The name is the file name without folders and last extension: "data/ui.zip" becomes "ui".
  // Sprites carry it as their package.
  name_ = std::filesystem::path(path_).stem().string();
}

// Defined here, where Archive is a complete type, as the unique_ptr needs that to delete it.
AssetPackage::~AssetPackage() = default;

// Expects an archive that is already open. One unreadable entry or a bad sprite manifest rejects
// the whole package, and the half-built object is dropped with its archive.
std::shared_ptr<AssetPackage> AssetPackage::FromArchive(const std::string& path,
                                                        std::unique_ptr<Archive> archive) {
  std::shared_ptr<AssetPackage> package(new AssetPackage(path, std::move(archive)));
  zip_t* zip = package->archive_->zip;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      Log::Errorf("Asset package {} is damaged: entry {} cannot be read", path, i);
      return nullptr;
    }
    std::string entryPath = stat.name;
    if (entryPath.empty() || entryPath.back() == '/') continue;  // a folder
    AssetEntry entry;
    entry.path = entryPath;
    entry.name = AssetNameOfPath(entryPath);
    entry.address = AssetAddressOfPath(entryPath);
    entry.type = AssetTypeOfPath(entryPath);
    entry.size = stat.size;
    package->entries_.push_back(std::move(entry));
  }
  // Comes after the loop because the manifest is looked up among the entries just listed.
  if (!package->ReadSprites()) return nullptr;
  return package;
}

std::shared_ptr<AssetPackage> AssetPackage::Open(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Errorf("Asset package {} does not exist.", path);
    return nullptr;
  }
  auto archive = std::make_unique<Archive>();
  if (!archive->OpenFrom(path)) return nullptr;
  return FromArchive(path, std::move(archive));
}

std::shared_ptr<AssetPackage> AssetPackage::OpenBytes(const std::string& path, std::vector<uint8_t> bytes) {
  // Empty bytes must be caught here: OpenFrom takes an empty buffer as the sign to open the path
  // from disk.
  if (bytes.empty()) {
    Log::Errorf("Asset package {} is damaged: the file is empty", path);
    return nullptr;
  }
  auto archive = std::make_unique<Archive>();
  archive->memory = std::move(bytes);
  if (!archive->OpenFrom(path)) return nullptr;
  return FromArchive(path, std::move(archive));
}

std::shared_ptr<const PackageLoad> AssetPackage::OpenAsync(const std::string& path, Opened opened) {
  // The handle is shared by the caller, the worker job and the posted delivery, so progress can
  // still be reported if the caller lets go of it.
  auto load = std::make_shared<PackageLoad>(path);
  Assets::Instance().Worker().Run([load, path, opened = std::move(opened)] {
    std::shared_ptr<AssetPackage> package;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      Log::Errorf("Asset package {} does not exist.", path);
    } else {
      // Read in slices so that the progress moves while a large package loads.
      auto archive = std::make_unique<Archive>();
      std::ifstream in(path, std::ios::binary);
      auto size = std::filesystem::file_size(path, ec);
      // When the size cannot be read, the buffer stays empty, the loop is skipped and the test on
      // ec below reports the failure.
      if (!ec) archive->memory.resize(size);
      constexpr size_t kSlice = 1 << 18;
      size_t done = 0;
      while (in && done < archive->memory.size()) {
        size_t want = std::min(kSlice, archive->memory.size() - done);
        in.read(reinterpret_cast<char*>(archive->memory.data() + done), static_cast<std::streamsize>(want));
        done += static_cast<size_t>(in.gcount());
        // Reading fills only the first 0.9 of the progress, as opening and listing still follow.
        // For a file of 1 MiB the first slice of 262144 bytes gives 0.9 * 0.25 = 0.225.
        load->SetProgress(0.9f * static_cast<float>(done) / static_cast<float>(archive->memory.size()));
      }
      // A file that shrinks or fails while being read leaves done short of the size. The empty
      // file passes this test with 0 equal to 0 and needs its own branch, since OpenFrom would
      // otherwise go back to the disk.
      if (ec || done != archive->memory.size()) {
        Log::Errorf("Asset package {} could not be read.", path);
      } else if (archive->memory.empty()) {
        Log::Errorf("Asset package {} is damaged: the file is empty", path);
      } else if (archive->OpenFrom(path)) {
        package = FromArchive(path, std::move(archive));
      }
    }
    // Success and failure are delivered alike; after a failure the package is null.
    World::Instance().Post([load, package, opened] {
      load->Finish(package);
      if (opened) opened(package);
    });
  });
  return load;
}

// Fills the sprite list from the manifest at the root of the archive. Having no manifest is fine
// and gives true; one that cannot be loaded or parsed gives false, which makes FromArchive give up
// the package. LoadEntry takes the mutex, so this must be called without holding it.
bool AssetPackage::ReadSprites() {
  const AssetEntry* manifest = nullptr;
  for (const auto& entry : entries_) {
    if (entry.path == "sprites.json") manifest = &entry;
  }
  if (!manifest) return true;
  auto asset = LoadEntry(*manifest);
  if (!asset) return false;
  try {
    // ordered_json keeps the order of the manifest, and Sprite relies on that order when several
    // sprites share a name.
    auto json = nlohmann::ordered_json::parse(asset->Text());
    for (auto& [address, sprite] : json.items()) {
      SpriteInfo info;
      info.address = address;
      info.name = std::string(FileName(address));
      info.package = name_;
      // The at() calls throw when a required key or array element is missing, which ends in the
      // catch below. Pivot and border are optional and otherwise keep the defaults of SpriteInfo.
      info.texture = sprite.at("texture").get<std::string>();
      const auto& rect = sprite.at("rect");
      info.rect = {rect.at(0).get<int>(), rect.at(1).get<int>(), rect.at(2).get<int>(),
                   rect.at(3).get<int>()};
      if (sprite.contains("pivot")) {
        info.pivot = {sprite["pivot"].at(0).get<float>(), sprite["pivot"].at(1).get<float>()};
      }
      if (sprite.contains("border")) {
        const auto& b = sprite["border"];
        info.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                       b.at(3).get<float>()};
      }
      info.pixelsPerUnit = sprite.value("pixelsPerUnit", 53.33f);
      sprites_.push_back(std::move(info));
    }
  } catch (const nlohmann::json::exception& e) {
    Log::Errorf("Asset package {} is damaged: its sprites.json does not read: {}", path_, e.what());
    return false;
  }
  return true;
}

// ---- finding and loading -------------------------------------------------------------------

std::vector<std::string> AssetPackage::Names(AssetType type) const {
  std::vector<std::string> names;
  for (const auto& entry : entries_) {
    if (type == AssetType::Any || entry.type == type) names.push_back(entry.name);
  }
  return names;
}

// The first match in archive order wins. The type separates entries of one name, such as a picture
// and a sound both called "button". The pointer leads into the entry list and is invalid after
// Unload.
const AssetEntry* AssetPackage::Find(std::string_view name, AssetType type) const {
  for (const auto& entry : entries_) {
    if (entry.name == name && (type == AssetType::Any || entry.type == type)) return &entry;
  }
  return nullptr;
}

const AssetEntry* AssetPackage::FindAddress(std::string_view address, AssetType type) const {
  for (const auto& entry : entries_) {
    if (entry.address == address && (type == AssetType::Any || entry.type == type)) return &entry;
  }
  return nullptr;
}

// Reads and unpacks a whole entry under the lock, so a large read on the worker makes other
// readers, IsOpen and Unload wait. Gives null when the package is unloaded or the entry is
// damaged; a partly read asset is not returned.
std::shared_ptr<const Asset> AssetPackage::LoadEntry(const AssetEntry& entry) {
  std::lock_guard lock(archive_->mutex);
  zip_t* zip = archive_->zip;
  if (!zip) {
    Log::Errorf("Asset package {} is unloaded; {} cannot be read.", path_, entry.path);
    return nullptr;
  }
  zip_file_t* file = zip_fopen(zip, entry.path.c_str(), 0);
  if (!file) {
    Log::Errorf("Asset package {} is damaged: {}: {}", path_, entry.path, zip_strerror(zip));
    return nullptr;
  }
  auto asset = std::make_shared<Asset>();
  asset->name = entry.name;
  asset->path = entry.path;
  asset->type = entry.type;
  asset->bytes.resize(entry.size);
  zip_int64_t read = zip_fread(file, asset->bytes.data(), entry.size);
  // Reading one byte past the end makes libzip check the entry's checksum.
  uint8_t extra = 0;
  // Only 0, the clean end of the entry, counts as success. A short first read is turned into -1,
  // and a failed check gives a negative value too. An entry of size 0 passes, as both reads give
  // 0.
  zip_int64_t tail = read == static_cast<zip_int64_t>(entry.size) ? zip_fread(file, &extra, 1) : -1;
  // The error text is fetched before zip_fclose, which frees the file handle that holds it.
  std::string error = tail != 0 ? zip_file_strerror(file) : "";
  zip_fclose(file);
  if (tail != 0) {
    Log::Errorf("Asset package {} is damaged: {}: {}", path_, entry.path, error);
    return nullptr;
  }
  return asset;
}

std::shared_ptr<const Asset> AssetPackage::Load(std::string_view name, AssetType type) {
  const AssetEntry* entry = Find(name, type);
  return entry ? LoadEntry(*entry) : nullptr;
}

std::shared_ptr<const Asset> AssetPackage::LoadAddress(std::string_view address, AssetType type) {
  const AssetEntry* entry = FindAddress(address, type);
  return entry ? LoadEntry(*entry) : nullptr;
}

std::vector<std::shared_ptr<const Asset>> AssetPackage::LoadAll(AssetType type) {
  std::vector<std::shared_ptr<const Asset>> assets;
  for (const auto& entry : entries_) {
    if (type != AssetType::Any && entry.type != type) continue;
    // An entry that fails to load is left out, so the result can be shorter than Names gives for
    // the same type.
    if (auto asset = LoadEntry(entry)) assets.push_back(std::move(asset));
  }
  return assets;
}

// The name is looked up at once on the calling thread, and only the reading goes to the worker.
std::shared_ptr<const AssetLoad> AssetPackage::LoadAsync(std::string_view name, AssetType type,
                                                         Loaded loaded) {
  auto load = std::make_shared<AssetLoad>(std::string(name));
  const AssetEntry* found = Find(name, type);
  if (!found) {
    // Delivered in the next frame all the same, so that callers see one path.
    World::Instance().Post([load, loaded = std::move(loaded)] {
      load->Finish(nullptr);
      if (loaded) loaded(nullptr);
    });
    return load;
  }
  AssetEntry entry = *found;  // the entry list may change on the main thread meanwhile
  // Holding a shared pointer to itself keeps the package alive until the job is done. If Unload
  // comes first, LoadEntry finds no zip and the callback receives null.
  Assets::Instance().Worker().Run([self = shared_from_this(), entry, load, loaded = std::move(loaded)] {
    auto asset = self->LoadEntry(entry);
    World::Instance().Post([load, asset, loaded] {
      load->Finish(asset);
      if (loaded) loaded(asset);
    });
  });
  return load;
}

// Addresses are tried on all sprites before names, so an exact address beats an earlier sprite's
// name. With "old/star" listed before "star", asking for "star" gives the second, though both are
// named "star".
const SpriteInfo* AssetPackage::Sprite(std::string_view nameOrAddress) const {
  for (const auto& sprite : sprites_) {
    if (sprite.address == nameOrAddress) return &sprite;
  }
  for (const auto& sprite : sprites_) {
    if (sprite.name == nameOrAddress) return &sprite;
  }
  return nullptr;
}

// Waits for a read in progress, then closes the zip. Pointers from Find, FindAddress and Sprite
// are invalid afterwards.
void AssetPackage::Unload() {
  std::lock_guard lock(archive_->mutex);
  archive_->Close();
  entries_.clear();
  sprites_.clear();
}

// Takes the lock because Unload may change the pointer meanwhile. The answer holds only for the
// moment it is given.
bool AssetPackage::IsOpen() const {
  std::lock_guard lock(archive_->mutex);
  return archive_->zip != nullptr;
}

}  // namespace engine
