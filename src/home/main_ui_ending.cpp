// The finale's full-screen pictures. They live in a package of their own, opened the first time
// the finale shows one.
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "home/main_ui.h"

namespace {
constexpr std::string_view kStoryPackage = "story";
}

void MainUI::ShowCG(const std::string& picture) {
  auto* image = cgImage.Get();
  if (!image) return;
  if (picture.empty()) {
    image->GetObject().SetActive(false);
    image->sprite = nullptr;
    return;
  }
  auto& assets = engine::Assets::Instance();
  if (!assets.Package(kStoryPackage)) assets.Mount(kStoryPackage);
  image->sprite = engine::AssetCache::LoadSprite(picture);
  if (!image->sprite) engine::Log::Errorf("The picture {} is missing", picture);
  image->GetObject().SetActive(image->sprite != nullptr);
}
