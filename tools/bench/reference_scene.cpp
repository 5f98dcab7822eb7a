// The reference scene, drawn through the engine and straight through SDL, to keep the engine's
// cost per frame close to the renderer's own: 1280 x 720, three full-screen translucent layers,
// 300 moving and turning 64 x 64 sprites with a component each, and 20 labels of which one
// changes every frame. Each frame reads a pixel back before it counts as done, since presenting
// offscreen does not wait for the drawing.
//
// The labels are real text: through the engine they are text meshes; straight through SDL they
// are laid out by the same text module, kept as vertex lists and drawn from the glyph atlas,
// with only the changing label laid out again each frame. AERIVALE_BENCH_SHOTS=DIR saves the last
// frame of each as a picture there, for a look.
#include "bench_display.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_device.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/widgets/text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::kHeight;
using bench::kWidth;
// Both ways of drawing build their scene from these counts, so a change here alters the load on
// both sides alike.
constexpr int kSprites = 300, kLabels = 20, kLayers = 3;
// At 100 pixels to a unit the 1280 x 720 screen is 12.8 x 7.2 world units, and a 64-pixel sprite
// is 0.64 units wide.
constexpr float kPixelsPerUnit = 100;

// ---- pictures shared by both ways of drawing --------------------------------------------------

std::vector<uint8_t> LayerPixels(int which) {
  // Rows are packed without padding, four bytes to a pixel, which is the w * 4 pitch that Upload
  // passes to SDL.
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / kWidth);
      p[1] = static_cast<uint8_t>(y * 255 / kHeight);
      p[2] = static_cast<uint8_t>(80 * which);
      // Layers 0, 1 and 2 get blue 0, 80 and 160 and alpha 60, 100 and 140. Alpha stays below 255,
      // so each layer has to be blended with what lies under it.
      p[3] = static_cast<uint8_t>(60 + 40 * which);
    }
  }
  return rgba;
}

std::vector<uint8_t> SpritePixels() {
  std::vector<uint8_t> rgba(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * 64 + x) * 4];
      // The middle of a 64-pixel square lies between pixels 31 and 32, hence 31.5. The distance r
      // is about 0.02 at the centre and 1.39 in a corner, where alpha drops to 0, leaving a
      // hard-edged disc. Green fades from about 195 to 0 at the rim, and the clamp on r keeps it
      // from going negative outside.
      float r = std::hypot(x - 31.5f, y - 31.5f) / 32;
      p[0] = 255;
      p[1] = static_cast<uint8_t>(200 * (1 - std::min(r, 1.0f)));
      p[2] = 90;
      p[3] = static_cast<uint8_t>(r < 1 ? 255 : 0);
    }
  }
  return rgba;
}

constexpr float kLabelSize = 28;

// The font file is read on the first call only. Both scenes then share the same font object, so
// neither pays for loading it again.
std::shared_ptr<const engine::Font> LabelFont() {
  static auto font = [] {
    std::ifstream in("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return engine::Font::Create("Label", {engine::FontFace::Load(std::move(bytes), "NotoSans-Regular")});
  }();
  return font;
}

// Label 0 alone depends on the frame. The others keep their text, which lets the SDL scene lay
// them out just once.
std::string LabelText(int label, long frame) {
  return label == 0 ? "Frame " + std::to_string(frame) : "Label " + std::to_string(label);
}

// Labels fill rows of eight, and the integer division picks the row: label 9 is in column 1 of row
// 1, at (230, 90).
glm::vec2 LabelPlace(int i) {  // screen pixels, y down, centre of the label
  return {80 + 150.0f * static_cast<float>(i % 8), 40 + 50.0f * static_cast<float>(i / 8)};
}

// Position is in screen pixels with y down, velocity in pixels per second, angle in degrees and
// spin in degrees per second.
struct Motion {
  float x, y, vx, vy, angle, spin;
};

// Seeding on every call gives both scenes the same 300 paths. The braces evaluate the draws from
// left to right, so reordering the fields or adding a draw changes every path after it.
std::vector<Motion> Motions() {
  engine::Random::Seed(42);
  std::vector<Motion> m;
  for (int i = 0; i < kSprites; ++i) {
    m.push_back({engine::Random::Range(0.0f, float{kWidth}), engine::Random::Range(0.0f, float{kHeight}),
                 engine::Random::Range(-120.0f, 120.0f), engine::Random::Range(-120.0f, 120.0f),
                 engine::Random::Range(0.0f, 360.0f), engine::Random::Range(-90.0f, 90.0f)});
  }
  return m;
}

// A sprite's centre may overshoot an edge for one step, since only the velocity is turned round.
// With equal steps the next one brings it back: 1279 moves by 2 to 1281, then returns to 1279.
void Advance(Motion& m, float dt) {
  m.x += m.vx * dt;
  m.y += m.vy * dt;
  if (m.x < 0 || m.x > kWidth) m.vx = -m.vx;
  if (m.y < 0 || m.y > kHeight) m.vy = -m.vy;
  m.angle += m.spin * dt;
}

// ---- the window, shared by every drawn benchmark ------------------------------------------------

using bench::FinishFrame;
using bench::SharedDisplay;

// ---- through the engine ---------------------------------------------------------------------

// Moves its object like the SDL version moves its sprites.
class Mover : public engine::Component {
 public:
  Motion motion{};

 protected:
  void Update() override {
    Advance(motion, engine::Time::DeltaTime());
    // Screen pixels become world units with the origin in the middle and y up: (0, 0) maps to
    // (-6.4, 3.6) and (1280, 720) to (6.4, -3.6).
    GetTransform().SetLocalPosition(
        glm::vec2((motion.x - kWidth / 2.0f) / kPixelsPerUnit, (kHeight / 2.0f - motion.y) / kPixelsPerUnit));
    // Turning y upwards reverses the sense of rotation, so the angle is negated to match SDL's
    // clockwise degrees.
    GetTransform().SetLocalRotation(-motion.angle);
  }
};

// The label whose text changes every frame.
class Ticker : public engine::Component {
 protected:
  void Update() override {
    GetObject().Get<engine::TextMesh>()->text = LabelText(0, engine::Time::FrameCount());
  }
};

void ReferenceSceneEngine(benchmark::State& state) {
  engine::Display& display = SharedDisplay();
  // The world is given pointers to these local clocks, so they have to be uninstalled before the
  // function returns.
  engine::ManualFrameClock clock;
  engine::ManualWallClock wall(0);
  engine::Clocks::Install(&clock, &wall);
  engine::World& world = engine::World::Instance();
  // Whatever an earlier benchmark left in the world is cleared before the display is attached and
  // the scene built.
  world.Shutdown();
  display.AttachToWorld();

  engine::Scene& scene = world.ActiveScene();
  auto& cameraObject = scene.AddRoot("Camera");
  cameraObject.transform.SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.Add<engine::Camera>();
  // This is half the screen's height in units, 360 / 100 = 3.6, so that one picture pixel covers
  // one screen pixel as in the SDL scene.
  camera.orthographicSize = kHeight / 2.0f / kPixelsPerUnit;
  camera.background = engine::Color(0, 0, 0);

  for (int i = 0; i < kLayers; ++i) {
    auto pixels = LayerPixels(i);
    auto& layer = scene.AddRoot("Layer").Add<engine::SpriteRenderer>();
    layer.sprite =
        engine::Sprite::Whole(engine::Texture::FromPixels("layer", kWidth, kHeight, pixels), kPixelsPerUnit);
    layer.orderInLayer = i;
  }
  auto spritePixels = SpritePixels();
  auto spriteTexture =
      engine::Sprite::Whole(engine::Texture::FromPixels("sprite", 64, 64, spritePixels), kPixelsPerUnit);
  auto motions = Motions();
  for (int i = 0; i < kSprites; ++i) {
    auto& object = scene.AddRoot("Sprite");
    object.Add<Mover>().motion = motions[static_cast<size_t>(i)];
    auto& r = object.Add<engine::SpriteRenderer>();
    r.sprite = spriteTexture;
    // Layers stay on the default sorting layer, sprites go on 1 and labels on 2, matching the
    // order in which the SDL scene issues its draws.
    r.sortingLayer = 1;
  }
  for (int i = 0; i < kLabels; ++i) {
    auto& object = scene.AddRoot("Label");
    glm::vec2 at = LabelPlace(i);
    object.transform.SetLocalPosition(
        {(at.x - kWidth / 2.0f) / kPixelsPerUnit, (kHeight / 2.0f - at.y) / kPixelsPerUnit, 0});
    auto& mesh = object.Add<engine::TextMesh>();
    mesh.font = LabelFont();
    mesh.fontSize = kLabelSize;
    mesh.text = LabelText(i, 0);
    mesh.sortingLayer = 2;
    if (i == 0) object.Add<Ticker>();
  }
  // Warm up: every picture uploaded once.
  for (int i = 0; i < 3; ++i) {
    // The manual clock moves by a sixtieth of a second however long the frame really takes, so a
    // slow machine animates the same frames as a fast one.
    clock.Advance(1.0 / 60);
    world.Frame();
    FinishFrame(display);
  }
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world.Frame();
    FinishFrame(display);
  }
  // The picture is saved after the timed loop, so writing it does not count, and nothing is saved
  // when the variable is unset.
  if (const char* shot = std::getenv("AERIVALE_BENCH_SHOTS"))
    display.Screenshot(std::string(shot) + "/engine.png");
  // These counters describe the last frame alone and are read before the world is shut down.
  state.counters["batches"] = display.LastFrameStats().batches;
  state.counters["drawn"] = display.LastFrameStats().renderables;
  // The world goes first, while its clocks still exist; only then are they uninstalled.
  world.Shutdown();
  engine::Clocks::Install(nullptr, nullptr);
}

// ---- straight through SDL -------------------------------------------------------------------

SDL_Texture* Upload(SDL_Renderer* renderer, int w, int h, const std::vector<uint8_t>& rgba,
                    bool streaming = false) {
  // The caller owns the texture and must destroy it. A texture that is rewritten later, such as
  // the glyph atlas, asks for streaming access.
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                        streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void ReferenceSceneSdl(benchmark::State& state) {
  engine::Display& display = SharedDisplay();
  engine::World::Instance().Shutdown();  // the engine draws nothing here
  // This is the renderer the engine itself draws with, borrowed from the display, so both scenes
  // are measured on the same target.
  SDL_Renderer* renderer = display.Device().Native();
  std::vector<SDL_Texture*> layers;
  for (int i = 0; i < kLayers; ++i) layers.push_back(Upload(renderer, kWidth, kHeight, LayerPixels(i)));
  SDL_Texture* sprite = Upload(renderer, 64, 64, SpritePixels());
  // Labels: glyph quads from the text module, drawn from its atlas page.
  engine::TextSystem& text = engine::TextSystem::Instance();
  engine::TextStyle style;
  style.font = LabelFont();
  style.size = kLabelSize;
  style.align = engine::HorizontalAlign::Centre;
  style.verticalAlign = engine::VerticalAlign::Middle;
  SDL_Texture* atlas = nullptr;
  uint64_t atlasVersion = 0;
  std::vector<uint8_t> atlasPixels;
  std::vector<std::vector<SDL_Vertex>> labelVertices(kLabels);
  // Each label is laid out in a 240 x 48 box centred on its place: label 0, at (80, 40), has its
  // box's corner at (-40, 16). The label's old vertices are replaced, so it can be laid out again
  // every frame.
  auto layOut = [&](int i, long frame) {
    glm::vec2 box(240, 48);
    engine::TextLayout layout = text.Layout(LabelText(i, frame), style, box, 1);
    glm::vec2 origin = LabelPlace(i) - box / 2.0f;  // the box's top-left corner, y down
    auto& v = labelVertices[static_cast<size_t>(i)];
    v.clear();
    for (const auto& q : layout.quads) {
      auto at = [&](float x, float y, float u, float w) {
        // Quad coordinates grow upwards from the box's top, so y is subtracted: a y of -10 lands
        // 10 pixels below the top edge.
        return SDL_Vertex{{origin.x + x, origin.y - y}, {255, 255, 255, 255}, {u, w}};
      };
      SDL_Vertex a = at(q.x0, q.y1, q.u0, q.v0), b = at(q.x1, q.y1, q.u1, q.v0);
      SDL_Vertex c = at(q.x1, q.y0, q.u1, q.v1), d = at(q.x0, q.y0, q.u0, q.v1);
      // Each glyph becomes two triangles sharing the diagonal a-c, six vertices in all, because
      // the draw call uses no index list.
      v.insert(v.end(), {a, b, c, a, c, d});
    }
  };
  auto syncAtlas = [&] {
    const engine::GlyphAtlas& glyphs = text.Atlas();
    // Nothing is copied while the atlas has no page or its version is unchanged. The test for a
    // missing texture forces the first upload even if the page's version equals the initial 0.
    if (glyphs.PageCount() == 0 || (atlas && glyphs.PageVersion(0) == atlasVersion)) return;
    int size = glyphs.PageSize();
    atlasPixels.resize(static_cast<size_t>(size) * size * 4);
    glyphs.CopyPageRgba(0, atlasPixels.data());
    if (!atlas) atlas = Upload(renderer, size, size, atlasPixels, true);
    SDL_UpdateTexture(atlas, nullptr, atlasPixels.data(), size * 4);
    atlasVersion = glyphs.PageVersion(0);
  };
  for (int i = 0; i < kLabels; ++i) layOut(i, 0);
  std::vector<SDL_Vertex> allLabels;
  auto motions = Motions();
  long frame = 0;
  // Label 0 is laid out before the atlas is synced, since new digits may add glyphs that the
  // texture must hold before the labels are drawn.
  auto draw = [&] {
    ++frame;
    for (auto& m : motions) Advance(m, 1.0f / 60);
    layOut(0, frame);
    syncAtlas();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (SDL_Texture* layer : layers) SDL_RenderCopy(renderer, layer, nullptr, nullptr);
    for (auto& m : motions) {
      // A sprite's position is its centre, so (100, 100) covers 68 to 132 both ways; the null
      // centre below makes it turn about its middle.
      SDL_FRect dst{m.x - 32, m.y - 32, 64, 64};
      SDL_RenderCopyExF(renderer, sprite, nullptr, &dst, m.angle, nullptr, SDL_FLIP_NONE);
    }
    allLabels.clear();
    for (const auto& v : labelVertices) allLabels.insert(allLabels.end(), v.begin(), v.end());
    // All labels go out in one call, and with no indices SDL takes the vertices three at a time.
    SDL_RenderGeometry(renderer, atlas, allLabels.data(), static_cast<int>(allLabels.size()), nullptr, 0);
    FinishFrame(display);
  };
  // Three untimed frames, as in the engine's scene, get the first uploads over with before
  // measuring.
  for (int i = 0; i < 3; ++i) draw();
  for (auto _ : state) draw();
  if (const char* shot = std::getenv("AERIVALE_BENCH_SHOTS"))
    display.Screenshot(std::string(shot) + "/sdl.png");
  // The textures made here are destroyed while the shared renderer lives on for later benchmarks.
  // The atlas is null if no glyph page ever appeared.
  for (SDL_Texture* t : layers) SDL_DestroyTexture(t);
  if (atlas) SDL_DestroyTexture(atlas);
  SDL_DestroyTexture(sprite);
}

}  // namespace

// At least three seconds of measuring for each scene steadies the two figures that are compared.
BENCHMARK(ReferenceSceneEngine)->Name("ReferenceScene/engine")->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ReferenceSceneSdl)->Name("ReferenceScene/sdl")->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char** argv) {
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Creating the display here keeps the cost of opening it out of whichever benchmark runs first.
  // Bad arguments return before it is made.
  SharedDisplay();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::ReleaseSharedDisplay();  // before the world and SDL go away
  return 0;
}
