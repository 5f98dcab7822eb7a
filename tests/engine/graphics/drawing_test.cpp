#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/geometry.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/png_encoder.h"
#include "engine/graphics/render_device.h"
#include "graphics_test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using engine::Color;
using engine::Color32;
using graphics_test::Near;
using graphics_test::Solid;

namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

engine::TextureRef Quarters(const std::string& name);

class Drawing : public graphics_test::DrawingTest {
 protected:
  // The quarters picture drawn a frame at a quarter of its size, then a frame eight times larger.
  struct Drawn {
    engine::TextureRef texture;
    engine::SpriteRenderer& sprite;
  };
  Drawn DrawnSmallThenLarge(const std::string& name) {
    auto texture = Quarters(name);
    auto& sprite = AddSprite(texture, {0, 0, 0}, 400);
    Step();
    EXPECT_EQ(texture->UploadedReduction(), 2) << "drawn small, its first copy is made small at once";
    sprite.GetTransform().SetLocalScale(8);
    Step();
    return {texture, sprite};
  }
  // Draws `frames` frames, each followed by the wait for the change of detail being decoded, then
  // one more, whose drawing takes the last change in.
  void StepTakingDetail(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      display().Device().FinishDetail();
    }
    Step();
  }
  // For its lifetime, changes of detail are decoded aside as in the game, not within the frame.
  struct DetailAside {
    DetailAside() { engine::RenderDevice::detailAtOnce = false; }
    ~DetailAside() { engine::RenderDevice::detailAtOnce = true; }
    DetailAside(const DetailAside&) = delete;
    DetailAside& operator=(const DetailAside&) = delete;
  };
};

TEST_F(Drawing, SpritesAreDrawnByLayerThenOrderThenDepthThenHierarchy) {
  struct Case {
    const char* what;
    int layerA, orderA;
    float zA;
    int layerB, orderB;
    float zB;
    bool aOnTop;
  };
  const Case cases[] = {
      {"higher layer wins over order", 1, 0, 0, 0, 9, 0, true},
      {"same layer, higher order", 0, 3, 0, 0, 2, 0, true},
      {"same order, nearer z", 0, 0, -1, 0, 0, 0, true},
      {"all equal: later in the hierarchy", 0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world().Shutdown();
    display().AttachToWorld();
    camera = &AddCamera({0, 0}, 1.8f);
    auto& a = AddSprite(Solid(Color(1, 0, 0)), {0, 0, c.zA});
    auto& b = AddSprite(Solid(Color(0, 0, 1)), {0.01f, 0, c.zB});
    a.sortingLayer = c.layerA;
    a.orderInLayer = c.orderA;
    b.sortingLayer = c.layerB;
    b.orderInLayer = c.orderB;
    Step();
    EXPECT_EQ(At(0, 0), c.aOnTop ? kRed : kBlue);
  }
}

TEST_F(Drawing, EveryLiveSpriteIsDrawnWhileManyComeAndGoInAnyOrder) {
  // Enough sprites to grow the draw stage's record of renderables several times, destroyed in
  // an order that leaves gaps all through it, then more made into those gaps.
  auto texture = Solid(Color(1, 0, 0));
  std::vector<engine::SpriteRenderer*> sprites;
  for (int i = 0; i < 600; ++i) sprites.push_back(&AddSprite(texture, {0, 0, 0}));
  size_t alive = sprites.size();
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (i % 3 == 0 || i % 7 == 2) {
      engine::Destroy(&sprites[i]->GetObject());
      --alive;
    }
  }
  Step();
  EXPECT_EQ(display().LastFrameStats().renderables, static_cast<int>(alive));
  for (int i = 0; i < 150; ++i) AddSprite(texture, {0, 0, 0});
  Step();
  EXPECT_EQ(display().LastFrameStats().renderables, static_cast<int>(alive + 150));
  EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(Drawing, ScaledSemiTransparentEdgeHasNoDarkFringe) {
  camera->background = Color(1, 1, 1);
  // Half-transparent red in the middle of clear pixels, magnified twenty times and turned,
  // so that filtering blends the edge with the clear texels.
  std::vector<uint8_t> rgba(16 * 16 * 4, 0);
  for (int y = 4; y < 12; ++y) {
    for (int x = 4; x < 12; ++x) {
      uint8_t* p = &rgba[static_cast<size_t>(y * 16 + x) * 4];
      p[0] = 255;
      p[3] = 128;
    }
  }
  auto& sprite = AddSprite(engine::Texture::FromPixels("edge", 16, 16, rgba), {0, 0, 0}, 100);
  sprite.GetTransform().SetLocalScale(20);
  sprite.GetTransform().SetLocalRotation(10);
  Step();
  auto pixels = display().ReadPixels();
  int darkest = 255, reddest = 255;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // Red over white keeps red at full; a dark fringe would pull it down.
    darkest = std::min<int>(darkest, pixels[i]);
    reddest = std::min<int>(reddest, pixels[i + 1]);
  }
  EXPECT_GE(darkest, 253);
  EXPECT_LE(reddest, 130) << "the sprite was drawn";
}

TEST_F(Drawing, NineSliceKeepsItsCornersAtAnySize) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/corners.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto texture = engine::Texture::FromBytes("corners.png", bytes);
  ASSERT_TRUE(texture);
  texture->SetFilter(engine::Texture::Filter::Nearest);
  auto& r = AddSprite(texture, {0, 0, 0}, 100);
  auto sprite = std::make_shared<engine::Sprite>(*r.sprite);
  sprite->border = {8, 8, 8, 8};
  r.sprite = sprite;
  r.drawMode = engine::SpriteRenderer::DrawMode::Sliced;
  for (glm::vec2 size : {glm::vec2(0.5f, 0.5f), glm::vec2(3, 1), glm::vec2(1.2f, 3)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    r.size = size;
    Step();
    // The corners are 8 px of picture at 100 px per unit: 0.08 units on screen at any size.
    float hx = size.x / 2, hy = size.y / 2, in = 0.04f, out = 0.12f;
    EXPECT_EQ(At(-hx + in, hy - in), kRed);
    EXPECT_EQ(At(hx - in, hy - in), kGreen);
    EXPECT_EQ(At(-hx + in, -hy + in), kBlue);
    EXPECT_EQ(At(hx - in, -hy + in), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(At(-hx + out, hy - out), (Color32{255, 255, 255, 255})) << "centre just inside the corner";
    EXPECT_EQ(At(0, hy - in), (Color32{128, 128, 128, 255})) << "top edge";
  }
}

// Draws a filled white quad through a renderable made for the test.
class Filled : public engine::Renderable {
 public:
  engine::geometry::Fill fill;
  void Draw(engine::DrawContext& context) override {
    auto& mesh = context.Scratch();
    engine::geometry::Filled(mesh, {-1, -1, 2, 2}, {}, fill, Color(1, 0, 0));
    context.Draw(mesh, GetTransform().WorldMatrix(), nullptr);
  }
};

TEST_F(Drawing, RadialFillAtAQuarterCoversOneQuadrant) {
  auto& f = scene().AddRoot("Fill").Add<Filled>();
  f.fill = {engine::geometry::FillMethod::Radial360, 2, true, 0.25f};  // from the top, clockwise
  Step();
  EXPECT_EQ(At(0.5f, 0.5f), kRed);
  EXPECT_NE(At(-0.5f, 0.5f), kRed);
  EXPECT_NE(At(-0.5f, -0.5f), kRed);
  EXPECT_NE(At(0.5f, -0.5f), kRed);
  // A sweep about a corner reaches the picture's edge, where rounding once pushed texture
  // coordinates past 1 and the renderer dropped the whole batch.
  f.fill = {engine::geometry::FillMethod::Radial90, 0, true, 0.65f};
  Step();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_NE(At(0.9f, 0.1f), kRed);
}

TEST_F(Drawing, ProgressBarDrawsColouredSegmentsUpToTheCurrentProgress) {
  auto& bar = AddSprite(Solid(Color(1, 1, 1)), {0, 0, 0}, 1);  // 4 x 4 px at 1 px a unit: 4 units
  bar.material = engine::Material::Make(engine::Look::ProgressBar);
  bar.material->SetFloatArray("dataProgress", {0, 0.25f, 0.5f});
  bar.material->SetFloat("dataCount", 3);
  bar.material->SetFloat("currentP", 0.75f);
  bar.material->SetColor("color0", Color(1, 0, 0));
  bar.material->SetColor("color1", Color(0, 1, 0));
  Step();
  // The bar spans x -2..2: segments at -2..-1 red, -1..0 green, 0..1 red again, then nothing.
  EXPECT_EQ(At(-1.5f, 0), kRed);
  EXPECT_EQ(At(-0.5f, 0), kGreen);
  EXPECT_EQ(At(0.5f, 0), kRed);
  EXPECT_TRUE(Near(At(1.5f, 0), camera->background.Straight())) << At(1.5f, 0);
}

TEST_F(Drawing, GreyAndLockedLooksDesaturateAndDarken) {
  auto texture = Solid(Color(1, 0.5f, 0));
  AddSprite(texture, {-1, 0, 0}, 10);
  auto& grey = AddSprite(texture, {0, 0, 0}, 10);
  auto& locked = AddSprite(texture, {1, 0, 0}, 10);
  auto greyLook = engine::Material::Make(engine::Look::Grey);
  grey.material = greyLook;
  locked.material = engine::Material::Make(engine::Look::Locked);
  Step();
  Color32 n = At(-1, 0), g = At(0, 0), l = At(1, 0);
  EXPECT_EQ(n, (Color32{255, 128, 0, 255}));
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  EXPECT_GT(g.r, 100);
  EXPECT_EQ(l.r, l.b);
  EXPECT_LT(l.r, g.r - 30);
  EXPECT_EQ(texture->Grey().get(), texture->Grey().get()) << "the grey copy is made once";
}

TEST_F(Drawing, HintLookPulsesBrighter) {
  auto& hint = AddSprite(Solid(Color(0.4f, 0.4f, 0.4f)), {0, 0, 0}, 10);
  hint.material = engine::Material::Make(engine::Look::Hint);
  hint.material->SetFloat("speed", 1);
  hint.material->SetFloat("intensity", 0.5f);
  int bright = 0, dim = 255;
  for (int i = 0; i < 8; ++i) {  // one pulse
    Step(0.125);
    bright = std::max<int>(bright, At(0, 0).r);
    dim = std::min<int>(dim, At(0, 0).r);
  }
  EXPECT_NEAR(dim, 102, 3) << "the picture itself at the pulse's low";
  EXPECT_NEAR(bright, 153, 4) << "half again as bright at its height";
}

TEST_F(Drawing, RectMaskClipsItsSubtree) {
  auto& holder = scene().AddRoot("Scroll");
  auto& mask = holder.Add<engine::RectMask>();
  mask.rect = {-1, -1, 2, 2};
  AddSprite(Solid(Color(1, 0, 0)), {0, 0, 0}, 1, &holder);  // 4 units wide, larger than the mask
  AddSprite(Solid(Color(0, 0, 1)), {0, -1.5f, 0}, 10);      // outside the subtree: not clipped
  Step();
  EXPECT_EQ(At(0.9f, 0), kRed);
  EXPECT_NE(At(1.1f, 0), kRed);
  EXPECT_NE(At(-1.5f, 0.5f), kRed);
  EXPECT_EQ(At(0, -1.5f), kBlue);
}

TEST_F(Drawing, CamerasDrawInDepthOrderWithTheirViewportsAndMasks) {
  camera->background = Color(0, 0, 0);
  auto& sprite = AddSprite(Solid(Color(1, 0, 0)), {0, 0, 0}, 1);
  auto& overlay = AddCamera({100, 0}, 1.8f);  // looks at empty space, over the right half
  overlay.depth = 1;
  overlay.viewport = {0.5f, 0, 0.5f, 1};
  overlay.background = Color(0, 1, 0);
  Step();
  EXPECT_EQ(Pixel(250, 180), kRed);
  EXPECT_EQ(Pixel(500, 180), kGreen);
  // Without its layer in the mask, the first camera shows nothing.
  sprite.GetObject().layer = 5;
  camera->cullingMask = ~(1u << 5);
  Step();
  EXPECT_EQ(Pixel(250, 180), (Color32{0, 0, 0, 255}));
}

// A glyph page of 2 x 2 texels, every one covered, at its first version.
std::shared_ptr<engine::Bitmap> FullGlyphPage() {
  auto bitmap = std::make_shared<engine::Bitmap>();
  bitmap->format = engine::Bitmap::Format::Alpha8;
  bitmap->width = bitmap->height = 2;
  bitmap->pixels = {255, 255, 255, 255};
  bitmap->version = 1;
  return bitmap;
}

TEST_F(Drawing, DynamicTextureUploadsAgainWhenItsVersionMoves) {
  auto bitmap = FullGlyphPage();
  auto texture = engine::DynamicTexture::Make("glyphs", bitmap);
  AddSprite(texture, {0, 0, 0}, 2).color = Color(0, 0, 1);
  Step();
  EXPECT_EQ(At(0, 0), kBlue);
  bitmap->pixels = {0, 0, 0, 0};
  Step();
  EXPECT_EQ(At(0, 0), kBlue) << "no new version, no upload";
  bitmap->version = 2;
  Step();
  EXPECT_TRUE(Near(At(0, 0), camera->background.Straight()));
  EXPECT_EQ(texture->UploadedVersion(), 2u);
}

TEST_F(Drawing, ADynamicTextureKeepsNoCopyOnceTheRendererHasIt) {
  auto bitmap = FullGlyphPage();
  auto texture = engine::DynamicTexture::Make("glyphs", bitmap);
  auto& r = AddSprite(texture, {0, 0, 0}, 2);
  r.color = Color(0, 0, 1);
  Step();
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_FALSE(texture->HoldsPixels()) << "drawn, only the bitmap is kept";
  EXPECT_EQ(texture->Pixels(), std::vector<uint8_t>(16, 255)) << "asked for, they are made again";

  // New versions are taken and drawn, and their copies go as well.
  bitmap->pixels = {0, 0, 0, 0};
  bitmap->version = 2;
  Step();
  EXPECT_TRUE(Near(At(0, 0), camera->background.Straight()));
  bitmap->pixels = {255, 255, 255, 255};
  bitmap->version = 3;
  Step();
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_FALSE(texture->HoldsPixels());

  // Let go by the renderer while hidden, it is drawn again from its bitmap.
  const size_t budget = engine::RenderDevice::pictureBudget;
  engine::RenderDevice::pictureBudget = 0;
  r.GetObject().SetActive(false);
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames + 2; ++i) Step();
  engine::RenderDevice::pictureBudget = budget;
  EXPECT_EQ(display().Device().ResidentBytes(), size_t{0});
  r.GetObject().SetActive(true);
  Step();
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_EQ(display().Device().ResidentBytes(), size_t{2 * 2 * 4});
  EXPECT_FALSE(texture->HoldsPixels());
}

TEST_F(Drawing, APictureFromAFileIsHeldOnceTheRendererHasIt) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/corners.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto texture = engine::Texture::FromBytes("corners.png", bytes);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 32);
  EXPECT_FALSE(texture->HoldsPixels()) << "loaded, a picture is not decoded before it is needed";
  const std::vector<uint8_t> decoded = texture->Pixels();
  texture->SetFilter(engine::Texture::Filter::Nearest);
  AddSprite(texture, {0, 0, 0}, 16);  // 2 x 2 units, the red corner at the top left
  Step();
  const Color32 corner = At(-0.9f, 0.9f);
  EXPECT_EQ(corner, kRed);
  EXPECT_FALSE(texture->HoldsPixels()) << "drawn, only the file's bytes are kept";
  EXPECT_EQ(texture->Pixels(), decoded) << "asked for, the same pixels come back";
  EXPECT_TRUE(texture->HoldsPixels());
  Step();
  EXPECT_FALSE(texture->HoldsPixels()) << "and go again with the next drawing";
  // Uploading again (a new filter, as a new renderer would) decodes them once more.
  texture->SetFilter(engine::Texture::Filter::Linear);
  Step();
  EXPECT_EQ(At(-0.9f, 0.9f), corner);
  EXPECT_FALSE(texture->HoldsPixels());

  // Pictures made from pixels have no file to come back from, and keep them.
  auto solid = Solid(Color(0, 1, 0));
  AddSprite(solid, {0, 0, -1}, 100);
  Step();
  EXPECT_TRUE(solid->HoldsPixels());
}

TEST_F(Drawing, PicturesNotDrawnForAWhileLeaveTheRendererWhileOverItsBudget) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/corners.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto shown = engine::Texture::FromBytes("shown.png", bytes);
  auto hidden = engine::Texture::FromBytes("hidden.png", bytes);
  auto made = Solid(Color(0, 1, 0));
  hidden->SetFilter(engine::Texture::Filter::Nearest);
  auto& always = AddSprite(shown, {0, 0, 0}, 16);
  auto& window = AddSprite(hidden, {0, 0, -1}, 16);
  auto& panel = AddSprite(made, {0, 0, -2}, 2);
  Step();
  engine::RenderDevice& device = display().Device();
  const size_t both = device.ResidentBytes();
  ASSERT_GE(both, size_t{2 * 32 * 32 * 4});
  EXPECT_EQ(display().LastFrameStats().pictureBytes, both);

  const size_t budget = engine::RenderDevice::pictureBudget;
  engine::RenderDevice::pictureBudget = 0;
  window.GetObject().SetActive(false);
  panel.GetObject().SetActive(false);
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames; ++i) Step();
  EXPECT_EQ(device.ResidentBytes(), both) << "a picture hidden for a moment stays";
  Step();
  Step();
  EXPECT_EQ(device.ResidentBytes(), size_t{32 * 32 * 4}) << "only the picture still drawn stays";

  // Shown again, each is uploaded again: the file's picture decoded once more, the made one from
  // the pixels it keeps.
  always.GetObject().SetActive(false);
  window.GetObject().SetActive(true);
  Step();
  EXPECT_EQ(At(-0.9f, 0.9f), kRed);
  EXPECT_FALSE(hidden->HoldsPixels());
  window.GetObject().SetActive(false);
  panel.GetObject().SetActive(true);
  Step();
  EXPECT_EQ(At(0, 0), kGreen);
  engine::RenderDevice::pictureBudget = budget;

  // Within the budget nothing goes, however long it was not drawn.
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames + 2; ++i) Step();
  EXPECT_GT(device.ResidentBytes(), size_t{32 * 32 * 4});
}

// A picture from a file of four coloured quarters, 64 texels square.
engine::TextureRef Quarters(const std::string& name) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Color32 c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : Color32{255, 255, 255, 255});
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  const std::string png = engine::EncodePng(64, 64, rgba);
  return engine::Texture::FromBytes(name, std::vector<uint8_t>(png.begin(), png.end()));
}

TEST_F(Drawing, APictureDrawnSmallIsHeldSmallAndAtItsOwnSizeOnceDrawnLarge) {
  engine::RenderDevice& device = display().Device();
  auto texture = Quarters("quarters.png");
  // 64 texels over 16 pixels: halved twice, and every quarter keeps its colour.
  auto& sprite = AddSprite(texture, {0, 0, 0}, 400);
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 2);
  EXPECT_EQ(device.ResidentBytes(), size_t{16 * 16 * 4});
  EXPECT_EQ(At(-0.04f, 0.04f), kRed);
  EXPECT_EQ(At(0.04f, -0.04f), (Color32{255, 255, 255, 255}));

  // Drawn at 3 texels to a pixel, halved once: never below a texel to a pixel.
  sprite.GetTransform().SetLocalScale(4.0f / 3);
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 1);

  // Drawn larger than itself, it is uploaded whole at once.
  sprite.GetTransform().SetLocalScale(8);
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  EXPECT_EQ(device.ResidentBytes(), size_t{64 * 64 * 4});
  EXPECT_EQ(At(-0.5f, -0.5f), kBlue);

  // Drawn small again, it keeps its detail for a while, then is made small.
  sprite.GetTransform().SetLocalScale(1);
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames; ++i) Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  Step();
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 2);
  EXPECT_EQ(At(0.04f, 0.04f), kGreen);

  // Drawn at two sizes in every frame, it keeps the detail of the larger.
  auto& large = AddSprite(texture, {1, 0, 0}, 64);
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames + 2; ++i) Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);

  // While the copies are over the budget, spare detail goes within a second.
  const size_t budget = engine::RenderDevice::pictureBudget;
  engine::RenderDevice::pictureBudget = 16 * 16 * 4;
  large.GetObject().SetActive(false);
  for (uint64_t i = 0; i < engine::RenderDevice::kSpareDetailFrames; ++i) Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  Step();
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 2);
  EXPECT_EQ(device.ResidentBytes(), size_t{16 * 16 * 4});
  engine::RenderDevice::pictureBudget = budget;
}

TEST_F(Drawing, HoweverCloseAPictureIsDrawnItsCopyStaysWithinTheCap) {
  engine::RenderDevice& device = display().Device();
  const size_t cap = engine::RenderDevice::maxCopyBytes;
  engine::RenderDevice::maxCopyBytes = 32 * 32 * 4;
  auto texture = DrawnSmallThenLarge("capped.png").texture;
  EXPECT_EQ(texture->UploadedReduction(), 1) << "drawn large, it is held at the cap";
  EXPECT_EQ(device.ResidentBytes(), size_t{32 * 32 * 4});
  EXPECT_EQ(At(-0.5f, -0.5f), kBlue);
  EXPECT_EQ(At(0.5f, 0.5f), kGreen);
  engine::RenderDevice::maxCopyBytes = cap;
  // Made from pixels, a picture cannot be decoded smaller and is held whole.
  auto made = Solid(Color(0, 0, 1));
  engine::RenderDevice::maxCopyBytes = 0;
  AddSprite(made, {1, 0, 0}, 400);
  Step();
  EXPECT_EQ(made->UploadedReduction(), 0);
  engine::RenderDevice::maxCopyBytes = cap;
}

TEST_F(Drawing, InTheGameAChangeOfDetailIsDecodedAsideWhileTheOldCopyIsDrawn) {
  const DetailAside aside;
  engine::RenderDevice& device = display().Device();
  auto [texture, sprite] = DrawnSmallThenLarge("aside.png");
  device.FinishDetail();
  EXPECT_EQ(texture->UploadedReduction(), 2) << "the frame that asked drew the copy it had";
  EXPECT_EQ(At(-0.5f, -0.5f), kBlue);
  Step();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  EXPECT_EQ(device.ResidentBytes(), size_t{64 * 64 * 4});

  // A picture destroyed while its change is decoded is simply gone.
  sprite.GetTransform().SetLocalScale(1);
  for (uint64_t i = 0; i < engine::RenderDevice::kIdleFrames + 2; ++i) Step();
  engine::DestroyNow(&sprite.GetObject());
  texture.reset();
  device.FinishDetail();
  Step();
  EXPECT_EQ(device.ResidentBytes(), size_t{0});
}

TEST_F(Drawing, MoreDetailNoDrawingWantsByTheTimeItIsReadyIsLeft) {
  const DetailAside aside;
  // Drawn large for a frame, as a camera passing closer on its way out draws it, then small.
  auto [texture, sprite] = DrawnSmallThenLarge("passing.png");
  sprite.GetTransform().SetLocalScale(1);
  StepTakingDetail();
  EXPECT_EQ(texture->UploadedReduction(), 2) << "the small copy suffices";
  EXPECT_EQ(display().Device().ResidentBytes(), size_t{16 * 16 * 4});

  // Drawn large for good, the detail comes as before.
  sprite.GetTransform().SetLocalScale(8);
  StepTakingDetail();
  EXPECT_EQ(texture->UploadedReduction(), 0);
  EXPECT_EQ(At(-0.5f, -0.5f), kBlue);
}

TEST_F(Drawing, ChangesOfDetailAreDecodedOneAtATimeAndAPictureNoLongerDrawnGivesWay) {
  const DetailAside aside;
  engine::RenderDevice& device = display().Device();
  auto first = Quarters("first.png"), second = Quarters("second.png");
  auto third = Quarters("third.png"), fourth = Quarters("fourth.png");
  auto& a = AddSprite(first, {-0.5f, 0, 0}, 400);
  auto& b = AddSprite(second, {0.5f, 0, 0}, 400);
  Step();
  ASSERT_EQ(first->UploadedReduction(), 2);
  ASSERT_EQ(second->UploadedReduction(), 2);

  // Both drawn large in the same frame: the second is read only once the first is in place.
  a.GetTransform().SetLocalScale(8);
  b.GetTransform().SetLocalScale(8);
  StepTakingDetail();
  EXPECT_EQ(first->UploadedReduction(), 0);
  EXPECT_EQ(second->UploadedReduction(), 2) << "its change waits for the one before";
  device.FinishDetail();
  Step();
  EXPECT_EQ(second->UploadedReduction(), 0);
  EXPECT_EQ(At(0.25f, -0.5f), kBlue) << "the finer copy is the one drawn";

  // A change ready for a picture hidden before it was taken gives way to the next one, and is
  // asked for again once the picture is drawn large again.
  a.GetObject().SetActive(false);
  b.GetObject().SetActive(false);
  auto& c = AddSprite(third, {-0.5f, 0, 0}, 400);
  auto& d = AddSprite(fourth, {0.5f, 0, 0}, 400);
  Step();
  c.GetTransform().SetLocalScale(8);
  d.GetTransform().SetLocalScale(8);
  Step();
  device.FinishDetail();
  c.GetObject().SetActive(false);
  StepTakingDetail(3);
  EXPECT_EQ(fourth->UploadedReduction(), 0) << "the hidden picture's change does not hold it up";
  EXPECT_EQ(third->UploadedReduction(), 2);
  d.GetObject().SetActive(false);
  c.GetObject().SetActive(true);
  StepTakingDetail(3);
  EXPECT_EQ(third->UploadedReduction(), 0);
  EXPECT_EQ(At(-0.75f, -0.5f), kBlue);
}

TEST_F(Drawing, OnlyAWholePictureFromAFileIsEverHeldSmall) {
  // A part of a picture (as an atlas's sprite is) and a picture made from pixels keep every texel
  // however small they are drawn.
  auto atlas = Quarters("atlas.png");
  auto part = std::make_shared<engine::Sprite>();
  part->texture = atlas;
  part->width = part->height = 32;
  part->pixelsPerUnit = 800;
  auto& sprite = scene().AddRoot("Part").Add<engine::SpriteRenderer>();
  sprite.sprite = part;
  auto made = Solid(Color(0, 1, 0), 64, 64);
  AddSprite(made, {1, 0, 0}, 800);
  Step();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(atlas->UploadedReduction(), 0);
  EXPECT_EQ(made->UploadedReduction(), 0);
  EXPECT_EQ(display().Device().ResidentBytes(), size_t{2 * 64 * 64 * 4});
}

TEST_F(Drawing, APictureThatCannotBeDecodedWhenDrawnDrawsNothingAndSaysSoOnce) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/corners.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  // The chunks stay whole, so the picture loads; the compressed data inside them does not decode.
  std::vector<uint8_t> garbled = bytes;
  for (size_t i = 0; i + 12 < garbled.size(); ++i) {
    if (std::memcmp(&garbled[i], "IDAT", 4) == 0)
      std::fill(garbled.begin() + i + 4, garbled.begin() + i + 12, 0xff);
  }
  // A whole picture, but not the one that was loaded.
  const std::string png = engine::EncodePng(2, 2, std::vector<uint8_t>(16, 255));
  const std::vector<uint8_t> smaller(png.begin(), png.end());
  struct Case {
    const char* name;
    engine::TextureRef texture;
    float pixelsPerUnit;  // 16: drawn at its own size; 400: at an eighth, decoded reduced
  };
  std::vector<Case> cases;
  for (float pixelsPerUnit : {16.f, 400.f}) {
    cases.push_back(
        {"island/garbled.png", engine::Texture::FromBytes("island/garbled.png", garbled), pixelsPerUnit});
    cases.push_back(
        {"island/gone.png",
         engine::Texture::FromBytes("island/gone.png", bytes, [] { return std::vector<uint8_t>(); }),
         pixelsPerUnit});
    cases.push_back({"island/other.png",
                     engine::Texture::FromBytes("island/other.png", bytes, [&] { return smaller; }),
                     pixelsPerUnit});
  }
  camera->background = Color(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.pixelsPerUnit));
    ASSERT_TRUE(c.texture);
    EXPECT_EQ(c.texture->Width(), 32);
    auto& sprite = AddSprite(c.texture, {0, 0, 0}, c.pixelsPerUnit);
    engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(c.name, engine::LogLevel::Error));
    EXPECT_TRUE(Near(At(0, 0), kBlue));
    log.Clear();
    Step();
    EXPECT_FALSE(log.Contains(c.name, engine::LogLevel::Error)) << "said once";
    sprite.GetObject().SetActive(false);
  }
  // Read again from where it came, a whole file draws.
  auto read = engine::Texture::FromBytes("island/read.png", bytes, [&] { return bytes; });
  read->SetFilter(engine::Texture::Filter::Nearest);
  AddSprite(read, {0, 0, 0}, 16);
  Step();
  EXPECT_EQ(At(-0.9f, 0.9f), kRed);
  EXPECT_FALSE(read->HoldsPixels());
}

TEST_F(Drawing, LinesAndParticlesDraw) {
  auto& line = scene().AddRoot("Line").Add<engine::LineRenderer>();
  line.points = {{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  line.width = 0.2f;
  line.roundCaps = true;
  line.colors = engine::Gradient::Between(Color(1, 0, 0), Color(0, 0, 1));
  Step();
  Color32 start = At(-2.05f, 0), middle = At(0, 1), end = At(2.05f, 0);
  EXPECT_GT(start.r, 200) << "round cap beyond the first point";
  EXPECT_GT(end.b, 200);
  EXPECT_GT(middle.r, 80);
  EXPECT_GT(middle.b, 80);
  EXPECT_NE(At(0, 0), start) << "nothing under the bend";
}

TEST_F(Drawing, ScreenshotWritesTheDrawnFrame) {
  AddSprite(Solid(Color(1, 0, 0)), {0, 0, 0}, 4);
  Step();
  std::string path = Screenshot("screenshot-test");
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto shot = engine::Texture::FromBytes(path, bytes);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 640);
  EXPECT_EQ(shot->Height(), 360);
  size_t centre = (static_cast<size_t>(180) * 640 + 320) * 4;
  EXPECT_EQ(shot->Pixels()[centre], 255);
  EXPECT_EQ(shot->Pixels()[centre + 1], 0);
}

}  // namespace
