// Asset packages: zip files of baked content, read by asset name and type. A package opens at
// once or on a worker thread; its entries load at once or on a worker thread too, and the
// results of other threads always arrive on the main thread in the frame's event step.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an entry holds, told from its extension (or, for an unknown extension, its folder).
enum class AssetType { Any, Picture, Sound, Text, Font, Skeleton, Atlas, Binary };

std::string_view AssetTypeName(AssetType type);
// The type of an entry path: png/jpg/webp pictures, ogg/wav sounds, txt/csv/json/toml texts,
// ttf/otf/ttc fonts, .skel.json skeletons, sprites.json and .atlas sprite manifests; anything
// else is binary unless a folder on its path names a type ("texts/", "sounds/" and so on).
AssetType AssetTypeOfPath(std::string_view entryPath);
// An entry's asset name: its file name without folder and extension ("UI/a.skel.json" -> "a").
std::string AssetNameOfPath(std::string_view entryPath);
// An entry's address among built-in resources: its path without extension ("UI/Loading/Theme1").
std::string AssetAddressOfPath(std::string_view entryPath);

struct AssetEntry {
  std::string path;     // inside the package, with folders and extension
  std::string name;     // file name without folder and extension
  std::string address;  // path without extension
  AssetType type = AssetType::Binary;
  uint64_t size = 0;
};

// One loaded asset: its bytes and where they came from.
struct Asset {
  std::string name;
  std::string path;
  AssetType type = AssetType::Binary;
  std::vector<uint8_t> bytes;

  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// A sprite as the bake described it: which picture entry holds it and how to cut it out.
struct SpriteInfo {
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // texture pixels, y down from the top
  };
  std::string name;     // the last part of the address
  std::string address;  // the key in the package's sprite manifest ("Sprites/Items/Item_01")
  std::string package;  // the package's name
  std::string texture;  // entry path of the picture inside that package
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};  // normalised, from the bottom-left corner
  glm::vec4 border{0};          // nine-slice borders in texture pixels: left, bottom, right, top
  float pixelsPerUnit = 53.33f;
};

class AssetPackage;

// Progress of work on the worker thread, polled each frame. `Done` turns true on the main
// thread, in the same step that delivers the result.
template <class T>
class AsyncLoad {
 public:
  explicit AsyncLoad(std::string subject) : subject_(std::move(subject)) {}
  const std::string& Subject() const { return subject_; }
  float Progress() const { return progress_.load(); }
  bool Done() const { return done_; }
  // None until done, and none when the load failed.
  const std::shared_ptr<T>& Result() const { return result_; }

  // For the loader.
  void SetProgress(float value) { progress_.store(value); }
  void Finish(std::shared_ptr<T> result) {
    result_ = std::move(result);
    progress_.store(1);
    done_ = true;
  }

 private:
  std::string subject_;
  std::atomic<float> progress_{0};
  bool done_ = false;
  std::shared_ptr<T> result_;
};

using PackageLoad = AsyncLoad<AssetPackage>;
using AssetLoad = AsyncLoad<const Asset>;

class AssetPackage : public std::enable_shared_from_this<AssetPackage> {
 public:
  using Opened = std::function<void(std::shared_ptr<AssetPackage>)>;
  using Loaded = std::function<void(std::shared_ptr<const Asset>)>;

  // Opens a package file; none, with an error naming the file, when it is missing or damaged.
  static std::shared_ptr<AssetPackage> Open(const std::string& path);
  // Reads the package whole on the worker thread and delivers it on the main thread, to
  // `opened` and through the returned load. A failure delivers none after logging the error.
  static std::shared_ptr<const PackageLoad> OpenAsync(const std::string& path, Opened opened = {});
  // Opens a package held in memory (one downloaded, say); `path` names it. None, with an error
  // naming it, when the bytes are not a package.
  static std::shared_ptr<AssetPackage> OpenBytes(const std::string& path, std::vector<uint8_t> bytes);

  ~AssetPackage();
  AssetPackage(const AssetPackage&) = delete;
  AssetPackage& operator=(const AssetPackage&) = delete;

  // The file name without folder and extension ("resources").
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }

  // Entries in package order.
  const std::vector<AssetEntry>& Entries() const { return entries_; }
  std::vector<std::string> Names(AssetType type = AssetType::Any) const;
  // The first entry of that name (and type) in package order.
  const AssetEntry* Find(std::string_view name, AssetType type = AssetType::Any) const;
  const AssetEntry* FindAddress(std::string_view address, AssetType type = AssetType::Any) const;
  bool Contains(std::string_view name, AssetType type = AssetType::Any) const {
    return Find(name, type) != nullptr;
  }

  // Bytes of one asset; none when there is no such asset (nothing is logged) or it cannot be read
  // (an error is logged).
  std::shared_ptr<const Asset> Load(std::string_view name, AssetType type = AssetType::Any);
  std::shared_ptr<const Asset> LoadAddress(std::string_view address, AssetType type = AssetType::Any);
  std::shared_ptr<const Asset> LoadEntry(const AssetEntry& entry);
  // Every asset of the type, in package order.
  std::vector<std::shared_ptr<const Asset>> LoadAll(AssetType type);
  // Reads one asset on the worker thread and delivers it on the main thread.
  std::shared_ptr<const AssetLoad> LoadAsync(std::string_view name, AssetType type = AssetType::Any,
                                             Loaded loaded = {});

  // The sprites of the package's sprite manifest, in its order.
  const std::vector<SpriteInfo>& Sprites() const { return sprites_; }
  // By address first, then by name.
  const SpriteInfo* Sprite(std::string_view nameOrAddress) const;

  // Closes the file and drops the entries; later loads give none.
  void Unload();
  bool IsOpen() const;

 private:
  struct Archive;
  AssetPackage(std::string path, std::unique_ptr<Archive> archive);
  static std::shared_ptr<AssetPackage> FromArchive(const std::string& path, std::unique_ptr<Archive> archive);
  bool ReadSprites();

  std::string path_;
  std::string name_;
  std::vector<AssetEntry> entries_;
  std::vector<SpriteInfo> sprites_;
  std::unique_ptr<Archive> archive_;
};

}  // namespace engine
