#include "scenes/kit/theme.h"

#include "engine/assets/asset_cache.h"

namespace scenes {
namespace {

// Every face falls back per character, so one chain shows all the shipped languages.
const std::vector<std::string> kFallbacks = {"NotoSansCJK-Regular", "NotoSansArabic-Regular",
                                             "NotoSansThai-Regular", "NotoSansDevanagari-Regular"};

std::vector<std::string> Chain(const char* primary) {
  std::vector<std::string> faces{primary};
  faces.insert(faces.end(), kFallbacks.begin(), kFallbacks.end());
  return faces;
}

}  // namespace

engine::SpriteRef Kit::Picture(const char* name) { return engine::AssetCache::LoadSprite(name); }

std::shared_ptr<const engine::Font> Kit::Bold() {
  return engine::AssetCache::LoadFont("Bold", Chain("NotoSans-Bold"));
}

std::shared_ptr<const engine::Font> Kit::Medium() {
  return engine::AssetCache::LoadFont("Medium", Chain("NotoSans-Regular"));
}

}  // namespace scenes
