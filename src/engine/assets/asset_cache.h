// Loaded assets by name: pictures become textures and sprites, font files become font chains,
// sounds become clips and skeleton files skeleton data, each made once from the mounted packages
// and shared. A missing or damaged asset gives none and one logged error naming it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetPackage;
class AudioClip;
class Font;
class SkeletonData;
class Texture;
struct Sprite;
struct SpriteInfo;

class AssetCache {
 public:
  // A sprite by address or name in mount order, or a built-in resource by path.
  static std::shared_ptr<const Sprite> LoadSprite(std::string_view nameOrAddress);
  static std::shared_ptr<const Sprite> LoadResourceSprite(std::string_view path);
  // The sprite of a manifest entry of a mounted package, not kept by name (two packages may use
  // one name).
  static std::shared_ptr<const Sprite> SpriteOf(const SpriteInfo& info);
  // A picture of a package that is decoded now and kept by nobody but the caller, so that large
  // pictures shown one at a time (the memory photos) are released when they are no longer shown.
  static std::shared_ptr<const Sprite> LoadUncachedSprite(AssetPackage& package, std::string_view name);
  // The picture entry of a package as a texture.
  static std::shared_ptr<Texture> LoadTexture(const std::string& package, const std::string& entry);
  // A font chain: the first face file is the primary, the rest are fallbacks, all by asset name.
  static std::shared_ptr<const Font> LoadFont(const std::string& name,
                                              const std::vector<std::string>& faceFiles);
  static std::shared_ptr<AudioClip> LoadClip(std::string_view name);
  static std::shared_ptr<const SkeletonData> LoadSkeleton(std::string_view name);

  // Drops everything; part of the engine's shutdown.
  static void Clear();
};

}  // namespace engine
