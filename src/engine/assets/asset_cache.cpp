/*
 * Serves loaded assets from process-wide maps: a keyed loader looks its key up first, and on a
 * miss fetches the bytes from the mounted packages, decodes them and stores the result. Sprites
 * are built on cached textures, so sprites cut from one picture share it. A failed load returns
 * null and is not stored, so a later call tries again. The maps hold strong references until
 * Clear, except for font faces, which are held weakly and go with their last user. The maps have
 * no lock, so loaders and Clear must not run at the same time.
 */
#include "engine/assets/asset_cache.h"

#include "engine/animation/skeleton.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture.h"
#include "engine/text/font.h"

#include <filesystem>
#include <map>
#include <span>

namespace engine {
namespace {

// The transparent std::less<> comparators let a string_view be looked up without building a
// std::string first.
struct Cache {
  std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<const engine::Font>, std::less<>> fonts;
  // Fonts share their faces: the large fallback faces stand behind every font.
  std::map<std::string, std::weak_ptr<const FontFace>, std::less<>> faces;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons;
};

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
Cache& Store() {
  static Cache cache;
  return cache;
}

// A sprite of a manifest entry on the texture that holds it.
std::shared_ptr<const engine::Sprite> SpriteOn(const SpriteInfo& info,
                                               std::shared_ptr<engine::Texture> texture) {
  // A failed texture load passes through as a null sprite, so callers can hand the result over
  // unchecked.
  if (!texture) return nullptr;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = info.name;
  sprite->texture = std::move(texture);
  sprite->x = static_cast<float>(info.rect.x);
  sprite->y = static_cast<float>(info.rect.y);
  sprite->width = static_cast<float>(info.rect.w);
  sprite->height = static_cast<float>(info.rect.h);
  sprite->pivot = info.pivot;
  sprite->border = info.border;
  sprite->pixelsPerUnit = info.pixelsPerUnit;
  return sprite;
}

// Two manifest entries with different rects on one picture give two Sprite objects but one
// Texture, because the picture goes through the texture cache.
std::shared_ptr<const engine::Sprite> MakeSprite(const SpriteInfo& info) {
  return SpriteOn(info, AssetCache::LoadTexture(info.package, info.texture));
}

}  // namespace

std::shared_ptr<engine::Texture> AssetCache::LoadTexture(const std::string& package,
                                                         const std::string& entry) {
  // The package is part of the key because entry paths repeat between packages: "a" and
  // "icons.png" give "a/icons.png", apart from "b/icons.png".
  std::string key = package + "/" + entry;
  auto& textures = Store().textures;
  if (auto it = textures.find(key); it != textures.end()) return it->second;
  auto mounted = Assets::Instance().Package(package);
  // The entry path is captured by copy because the reader below keeps this lambda after the call
  // has returned. The package is a parameter so that the same search works on the mounted package
  // and on a reopened one.
  auto readFrom = [entry](AssetPackage& from) -> std::shared_ptr<const Asset> {
    for (const auto& candidate : from.Entries()) {
      if (candidate.path == entry) return from.LoadEntry(candidate);
    }
    return nullptr;
  };
  auto asset = mounted ? readFrom(*mounted) : nullptr;
  if (!asset) {
    Log::Errorf("The picture {} is missing from package {}.", entry, package);
    return nullptr;
  }
  std::error_code ec;
  // Without a file at the package's path there is nothing to reopen later, so the texture is made
  // without a reader. The error_code overload turns a failed check into false instead of an
  // exception.
  if (!std::filesystem::is_regular_file(mounted->Path(), ec)) {
    auto texture = engine::Texture::FromBytes(key, std::span<const uint8_t>(asset->bytes));
    if (texture) textures[key] = texture;
    return texture;
  }
  // A package on disk: the picture's file is read from it again whenever it is decoded, from the
  // file itself once the package has been let go.
  auto read = [mounted, readFrom] {
    // The captured package object still knows its path after Unload. A reopened package is local
    // to this call and closes when it returns; any failure gives an empty byte vector.
    auto from = mounted->IsOpen() ? mounted : AssetPackage::Open(mounted->Path());
    auto again = from ? readFrom(*from) : nullptr;
    return again ? again->bytes : std::vector<uint8_t>();
  };
  auto texture = engine::Texture::FromBytes(key, std::span<const uint8_t>(asset->bytes), read);
  if (texture) textures[key] = texture;
  return texture;
}

std::shared_ptr<const engine::Sprite> AssetCache::LoadSprite(std::string_view nameOrAddress) {
  auto& sprites = Store().sprites;
  if (auto it = sprites.find(nameOrAddress); it != sprites.end()) return it->second;
  auto info = Assets::Instance().Sprite(nameOrAddress);
  if (!info) {
    Log::Errorf("The sprite {} is in no mounted package.", nameOrAddress);
    return nullptr;
  }
  auto sprite = MakeSprite(*info);
  // The key is the text the caller used, so a sprite requested once by name and once by address is
  // stored twice, still on one texture.
  if (sprite) sprites.emplace(std::string(nameOrAddress), sprite);
  return sprite;
}

std::shared_ptr<const engine::Sprite> AssetCache::SpriteOf(const SpriteInfo& info) {
  return MakeSprite(info);
}

std::shared_ptr<const engine::Sprite> AssetCache::LoadUncachedSprite(AssetPackage& package,
                                                                     std::string_view name) {
  const SpriteInfo* info = package.Sprite(name);
  if (!info) {
    Log::Errorf("The picture {} is not in the package {}.", name, package.Name());
    return nullptr;
  }
  // The entry is read directly rather than through LoadTexture, which would store the texture and
  // hold it until Clear.
  std::shared_ptr<const Asset> asset;
  for (const auto& entry : package.Entries())
    if (entry.path == info->texture) asset = package.LoadEntry(entry);
  return asset ? SpriteOn(*info, Texture::FromBytes(info->texture, asset->bytes)) : nullptr;
}

std::shared_ptr<const engine::Sprite> AssetCache::LoadResourceSprite(std::string_view path) {
  // The prefix keeps built-in paths apart from package sprites in the shared map: "ui/dot" is
  // stored as "resources:ui/dot".
  std::string key = "resources:" + std::string(path);
  auto& sprites = Store().sprites;
  if (auto it = sprites.find(key); it != sprites.end()) return it->second;
  auto info = Assets::Instance().ResourceSprite(path);
  if (!info) {
    Log::Errorf("The built-in picture {} does not exist.", path);
    return nullptr;
  }
  auto sprite = MakeSprite(*info);
  if (sprite) sprites.emplace(key, sprite);
  return sprite;
}

std::shared_ptr<const engine::Font> AssetCache::LoadFont(const std::string& name,
                                                         const std::vector<std::string>& faceFiles) {
  auto& fonts = Store().fonts;
  // Only the name is compared: a second call with the same name and other face files gets the font
  // made first.
  if (auto it = fonts.find(name); it != fonts.end()) return it->second;
  std::vector<std::shared_ptr<const FontFace>> faces;
  for (const auto& file : faceFiles) {
    // For a file not seen before, operator[] adds an empty weak_ptr. Its lock() gives null, as it
    // does for a face whose fonts are gone, so both cases go on to load the file.
    if (auto shared = Store().faces[file].lock()) {
      faces.push_back(std::move(shared));
      continue;
    }
    auto asset = Assets::Instance().Find(file, AssetType::Font);
    if (!asset) {
      Log::Errorf("The font file {} of font {} is in no mounted package.", file, name);
      // A missing file drops out of the chain and the faces after it move up.
      continue;
    }
    auto face = FontFace::Load(asset->bytes, file);
    // The weak reference has to be taken before the next line moves the pointer away.
    if (face) Store().faces[file] = face;
    faces.push_back(std::move(face));
  }
  auto font = engine::Font::Create(name, std::move(faces));
  if (font) fonts[name] = font;
  return font;
}

std::shared_ptr<AudioClip> AssetCache::LoadClip(std::string_view name) {
  auto& clips = Store().clips;
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  auto asset = Assets::Instance().Find(name, AssetType::Sound);
  if (!asset) {
    Log::Errorf("The sound {} is in no mounted package.", name);
    return nullptr;
  }
  auto clip = AudioClip::Decode(asset->bytes, std::string(name));
  if (clip) clips.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const SkeletonData> AssetCache::LoadSkeleton(std::string_view name) {
  auto& skeletons = Store().skeletons;
  if (auto it = skeletons.find(name); it != skeletons.end()) return it->second;
  auto asset = Assets::Instance().Find(name, AssetType::Skeleton);
  if (!asset) {
    Log::Errorf("The skeleton {} is in no mounted package.", name);
    return nullptr;
  }
  auto data = SkeletonData::Parse(asset->Text(), std::string(name));
  if (data) skeletons.emplace(std::string(name), data);
  return data;
}

// This drops only the cache's own references. Assets still held elsewhere live on, and loading
// such a name again makes a second object.
void AssetCache::Clear() { Store() = Cache{}; }

}  // namespace engine
