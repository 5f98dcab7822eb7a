#include "platform/desktop/video_overlay.h"

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform::desktop {
namespace {

constexpr const char* kSky = "home-sky";
constexpr const char* kSeed = "memory-seed";
constexpr const char* kRound = "button-icon";
constexpr const char* kClose = "icon-close";
constexpr const char* kTrack = "progress-track";
constexpr const char* kFill = "progress-fill";
constexpr int kSeeds = 14;
// The part of the sky's picture that is sky, in widget units: the view and 5% on each side.
constexpr glm::vec2 kSkyView{2112, 1188};
constexpr float kFadeSeconds = 0.35f;

// The seeds' paths are fixed, so every showing looks the same and the game's random numbers
// are left alone.
float Fraction(int i, float k) { return std::fmod(static_cast<float>(i) * k, 1.0f); }

engine::Object& Widget(engine::Object& parent, const char* name) {
  auto& o = parent.AddChild(name);
  o.transform.MakeRect();
  return o;
}

engine::Image& Picture(engine::Object& o, const char* sprite) {
  auto& image = o.Add<engine::Image>();
  image.sprite = engine::AssetCache::LoadSprite(sprite);
  if (image.sprite && image.sprite->HasBorder()) image.type = engine::Image::Type::Sliced;
  return image;
}

}  // namespace

bool VideoOverlay::ArtAvailable() {
  auto& assets = engine::Assets::Instance();
  for (const char* package : {"home", "ui"}) {
    if (!assets.Package(package) && std::filesystem::exists(assets.PackagePath(package)))
      assets.Mount(package);
  }
  for (const char* sprite : {kSky, kSeed, kRound, kClose, kTrack, kFill})
    if (!assets.Sprite(sprite)) return false;
  return true;
}

VideoOverlay& VideoOverlay::Show(float seconds, std::function<void(bool watched)> ended) {
  auto& world = engine::World::Instance();
  engine::World::Build build;
  auto& root = world.ActiveScene().AddRoot("Rewarded Video");
  root.transform.MakeRect();
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = kSortOrder;
  auto& overlay = root.Add<VideoOverlay>();
  overlay.seconds = seconds;
  overlay.ended_ = std::move(ended);
  auto& group = root.Add<engine::CanvasGroup>();
  group.alpha = 0;
  overlay.group = &group;

  // Something must take every pointer, so nothing behind the video is touched.
  auto& blocker = Widget(root, "Blocker");
  blocker.transform.Stretch();
  blocker.Add<engine::Image>().color = engine::Color::Hex("#4a6cc0");  // the top of the sky

  // The sky's picture is larger than the view: its glow spills past the edges of the sky. Its
  // pivot stands where the home screen's centre is, so it sits there at its drawn size.
  auto& sky = Widget(root, "Sky");
  auto& skyImage = Picture(sky, kSky);
  skyImage.raycastTarget = false;
  skyImage.SetNativeSize();
  if (skyImage.sprite) sky.transform.SetPivot(skyImage.sprite->pivot);
  overlay.sky = &sky;

  auto& drift = Widget(root, "Seeds");
  drift.transform.Stretch();
  for (int i = 0; i < kSeeds; ++i) {
    auto& seed = Widget(drift, "Seed");
    auto& image = Picture(seed, kSeed);
    image.raycastTarget = false;
    image.SetNativeSize();
    seed.transform.SetLocalScale(0.8f + 0.9f * Fraction(i, 0.618f));
    overlay.seeds.emplace_back(&seed);
  }

  auto& track = Widget(root, "Progress");
  track.transform.SetAnchors({0.5f, 0}, {0.5f, 0});
  track.transform.SetSizeDelta({1200, 28});
  track.transform.SetAnchoredPosition({0, 70});
  Picture(track, kTrack).raycastTarget = false;
  auto& fill = Widget(track, "Fill");
  fill.transform.Stretch();
  auto& bar = Picture(fill, kFill);
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::geometry::FillMethod::Horizontal;
  bar.fillAmount = 0;
  bar.raycastTarget = false;
  overlay.progress = &bar;

  auto& skip = Widget(root, "Skip");
  skip.transform.SetAnchors({1, 1}, {1, 1});
  skip.transform.SetSizeDelta({120, 120});
  skip.transform.SetAnchoredPosition({-110, -110});
  Picture(skip, kRound);
  auto& button = skip.Add<engine::Button>();
  auto& cross = Widget(skip, "Cross");
  cross.transform.SetSizeDelta({64, 64});
  Picture(cross, kClose).raycastTarget = false;
  button.onClick.AddInScene(overlay, [&overlay] { overlay.End(false); });
  overlay.skipButton = &button;

  world.KeepAcrossScenes(root);
  overlay.PlaceSeeds();
  return overlay;
}

void VideoOverlay::Update() {
  if (!ended_) return;
  // Real time: the game's time is stopped while a video plays.
  elapsed += engine::Time::UnscaledDeltaTime();
  if (group) group->alpha = std::min(1.0f, elapsed / kFadeSeconds);
  if (progress) progress->fillAmount = std::clamp(elapsed / seconds, 0.0f, 1.0f);
  PlaceSeeds();
  if (auto* view = sky.Get()) {
    // On screens wider (or taller) than the sky was drawn for, it grows to cover them.
    glm::vec2 screen = GetObject().transform.Size();
    float cover = std::max({1.0f, screen.x / kSkyView.x, screen.y / kSkyView.y});
    view->transform.SetLocalScale(cover);
  }
  if (elapsed >= seconds) End(true);
}

void VideoOverlay::PlaceSeeds() {
  // Each seed rises from below the screen and sways on the wind, drifting right.
  for (size_t i = 0; i < seeds.size(); ++i) {
    auto* seed = seeds[i].Get();
    if (!seed) continue;
    int k = static_cast<int>(i);
    float speed = 0.12f + 0.08f * Fraction(k, 0.377f);  // screens per second
    float height = std::fmod(Fraction(k, 0.7548f) + elapsed * speed, 1.0f);
    float sway = std::sin(elapsed * (0.9f + Fraction(k, 0.29f)) + static_cast<float>(k)) * 60;
    float x = -860 + 1720 * Fraction(k, 0.4142f) + height * 220 + sway;
    float y = -640 + height * 1280;
    seed->transform.SetAnchoredPosition({x, y});
    seed->transform.SetLocalRotation(sway * 0.25f);
  }
}

void VideoOverlay::End(bool watched) {
  if (!ended_) return;
  auto ended = std::move(ended_);
  ended_ = nullptr;
  engine::DestroyNow(&GetObject());
  ended(watched);
}

}  // namespace platform::desktop
