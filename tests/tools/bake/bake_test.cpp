// The baker on small content in a temporary folder: sprites cut from SVG, the colour bleed,
// atlas packing, derived languages, the cache that skips unchanged work, and faults named by file
// and line.
#include "bake_atlas.h"
#include "bake_fixture.h"
#include "bake_hash.h"
#include "bake_image.h"
#include "bake_manifest.h"
#include "bake_run.h"
#include "bake_svg.h"
#include "engine/assets/asset_package.h"
#include "engine/core/log.h"
#include "rhythm/chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Gives each test an empty content folder of its own, so that a first bake finds nothing left over
// from another run or from a test running beside it.
class BakeTest : public bake_test::BakeFixture {
 protected:
  BakeTest() : BakeFixture("aerivale-bake-") {}
};

// Two sprites: a 30x40 rect with its pivot at its bottom-left corner, and a 50x10 rect moved by
// its group's transform, with the default pivot and nine-slice borders.
const char* kTwoSprites =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100" %SCALE%>
<defs><linearGradient id="g"><stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#ff0000"/></linearGradient></defs>
<rect data-sprite="tall" data-pivot="10 60" x="10" y="20" width="30" height="40" fill="url(#g)"/>
<g transform="translate(100 0)">
  <rect data-sprite="wide" data-border="4 3 2 1" x="0" y="0" width="50" height="10" fill="#0000ff"/>
</g>
</svg>
)svg";

// Fills the marker in the root element, whose text is 7 characters long. "2" turns it into
// data-scale="2"; an empty scale removes it, so that the options passed to the baker decide.
std::string WithScale(const std::string& scale) {
  std::string text = kTwoSprites;
  text.replace(text.find("%SCALE%"), 7, scale.empty() ? "" : "data-scale=\"" + scale + "\"");
  return text;
}

// Draws the same file at scale 1 and 2. Measures in pixels grow with the scale but the margin does
// not: the tall sprite is 30 + 4 = 34 wide at scale 1 and 60 + 4 = 64 at scale 2.
TEST_F(BakeTest, EachDataSpriteElementBecomesACroppedSpriteWithItsPivot) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    fs::path file = Write("parts.svg", WithScale(scale == 1 ? "" : std::to_string(scale)));
    auto sprites = bake::RasteriseSvg(file, {});
    // Fatal, because the two sprites are then read by index, in the order of the document.
    ASSERT_EQ(sprites.size(), 2u);
    const auto& tall = sprites[0];
    const auto& wide = sprites[1];
    EXPECT_EQ(tall.name, "tall");
    EXPECT_EQ(wide.name, "wide");
    // Painted bounds plus 2 px on every side.
    EXPECT_EQ(tall.image.width, 30 * scale + 4);
    EXPECT_EQ(tall.image.height, 40 * scale + 4);
    EXPECT_EQ(wide.image.width, 50 * scale + 4);
    EXPECT_EQ(wide.image.height, 10 * scale + 4);
    // The pivot is normalised from the bottom-left: the rect's corner lies 2 px in from each edge.
    EXPECT_NEAR(tall.pivot.x, 2.0 / tall.image.width, 1e-4);
    // SVG counts y downwards, so the pivot's y of 60 is the rect's lower edge (20 + 40). At scale
    // 1 the pivot comes out as 2/34 and 2/44, about 0.059 and 0.045.
    EXPECT_NEAR(tall.pivot.y, 2.0 / tall.image.height, 1e-4);
    // The wide element sets no data-pivot and gets the centre.
    EXPECT_FLOAT_EQ(wide.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(wide.pivot.y, 0.5f);
    // Borders are measured in pixels of the drawn image, so at scale 2 they become 8, 6, 4 and 2.
    EXPECT_EQ(wide.border, glm::vec4(4, 3, 2, 1) * static_cast<float>(scale));
    // Growing with the scale keeps a sprite's size in units: 30 px at 53.33 per unit are as wide
    // as 60 px at 106.66.
    EXPECT_NEAR(tall.pixelsPerUnit, 53.33 * scale, 1e-9);
    // Each is drawn alone: the red sprite holds no blue, and the other way round.
    const uint8_t* centre = tall.image.At(tall.image.width / 2, tall.image.height / 2);
    EXPECT_EQ((std::vector<int>{centre[0], centre[2], centre[3]}), (std::vector<int>{255, 0, 255}));
    for (int y = 0; y < wide.image.height; ++y) {
      // The margin is looked at too, so colour spread under the transparent pixels must also come
      // from this sprite alone. Fatal, so that one bad pixel does not report thousands.
      for (int x = 0; x < wide.image.width; ++x) ASSERT_EQ(wide.image.At(x, y)[0], 0);
    }
  }
}

// With no data-sprite in the file, the root element stands for the sprite and carries the pivot
// itself.
TEST_F(BakeTest, AFileWithoutSpriteElementsIsOneSpriteNamedAfterIt) {
  fs::path file = Write(
      "moon.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" data-pivot="50 90">
<circle cx="50" cy="50" r="40" fill="#fff6dc"/></svg>)");
  auto sprites = bake::RasteriseSvg(file, {.scale = 3});  // the folder's scale, as the root sets none
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].name, "moon");
  // The crop follows the paint and not the canvas: the circle is 80 px across, so 80 * 3 = 240,
  // where the whole canvas would give 300.
  EXPECT_EQ(sprites[0].image.width, 240 + 4);
  EXPECT_NEAR(sprites[0].pixelsPerUnit, 53.33 * 3, 1e-9);
  // The pivot (50, 90) is the circle's lowest point: 2 px above the bottom edge, halfway across.
  EXPECT_NEAR(sprites[0].pivot.x, 0.5, 1e-4);
  // The image is 244 px high as well, which puts the pivot at about 0.008.
  EXPECT_NEAR(sprites[0].pivot.y, 2.0 / 244, 1e-4);
}

// Uses one row of six pixels with paint only at its two ends. The even number of empty pixels
// between them leaves none at the same distance from both, so every expected colour is certain.
TEST(BleedTest, TransparentPixelsTakeTheNearestPaintedColourAndStayTransparent) {
  // red . . . . blue, and a lone pixel of low alpha counts as painted.
  bake::Image image(6, 1);
  auto set = [&](int x, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = image.At(x, 0);
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  set(0, 255, 0, 0, 255);
  set(5, 0, 0, 255, 1);
  bake::Bleed(image);
  std::vector<std::vector<int>> pixels;
  for (int x = 0; x < 6; ++x)
    pixels.push_back({image.At(x, 0)[0], image.At(x, 0)[1], image.At(x, 0)[2], image.At(x, 0)[3]});
  // Pixel 2 lies two steps from the red and three from the blue, so it turns red; for pixel 3 it
  // is the other way round. The alphas stay 255, 0, 0, 0, 0 and 1, since only colour may spread.
  EXPECT_EQ(
      pixels,
      (std::vector<std::vector<int>>{
          {255, 0, 0, 255}, {255, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 255, 0}, {0, 0, 255, 1}}));
}

// Filtering a texture mixes neighbouring texels, so a margin of another colour would show as a
// fringe around the sprite. The check goes through the whole drawing path, not through Bleed
// alone.
TEST_F(BakeTest, DrawnSpritesCarryColourUnderTheirTransparentMargin) {
  fs::path file = Write("parts.svg", WithScale(""));
  auto sprites = bake::RasteriseSvg(file, {});
  const auto& image = sprites[1].image;  // the blue one
  const uint8_t* corner = image.At(0, 0);
  EXPECT_EQ(corner[3], 0);
  EXPECT_EQ(corner[2], 255);
  // And the PNG keeps it.
  bake::Image back = bake::DecodePng(bake::EncodePng(image), "test");
  // Compares every byte, so an encoder that cleared the colour of transparent pixels would fail
  // here.
  EXPECT_EQ(back.rgba, image.rgba);
}

// Packs 300 random sizes and checks each placement against the page and against all the boxes
// before it. The fixed seed repeats the same sizes on each run with the same standard library.
TEST(AtlasPackTest, PlacesEverySpriteInsideAPageWithoutOverlapIncludingPadding) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 300);
  std::vector<bake::PackSize> sizes;
  for (int i = 0; i < 300; ++i) sizes.push_back({side(random), side(random)});
  bake::Packing packing;
  ASSERT_TRUE(bake::Pack(sizes, 1024, 2, packing));
  // Sides average about 150 px, so the sprites cover some 6.8 million pixels, while a page of 1024
  // by 1024 has about 1.05 million.
  EXPECT_GT(packing.pages.size(), 1u);  // 300 of these cannot share one 1024 page
  struct Box {
    int page, x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (size_t i = 0; i < sizes.size(); ++i) {
    // Placements keep the order of the sizes given, so index i means the same sprite in both
    // lists.
    const auto& at = packing.placements[i];
    // The box is the sprite with its 2 px of padding on each side. A placement at x 2 gives x0 =
    // 0, the lowest that the checks below accept.
    Box box{at.page, at.x - 2, at.y - 2, at.x + sizes[i].width + 2, at.y + sizes[i].height + 2};
    ASSERT_GE(box.x0, 0);
    ASSERT_GE(box.y0, 0);
    ASSERT_LE(at.x + sizes[i].width, packing.pages[static_cast<size_t>(at.page)].width);
    ASSERT_LE(at.y + sizes[i].height, packing.pages[static_cast<size_t>(at.page)].height);
    ASSERT_LE(box.x1, 1024);
    ASSERT_LE(box.y1, 1024);
    for (const Box& other : boxes) {
      // Two boxes are apart on different pages, or when one ends where the other begins or
      // earlier, on either axis. Boxes may touch, as x1 and y1 are exclusive; sprites side by side
      // then have at least 4 px between them.
      bool apart = other.page != box.page || other.x1 <= box.x0 || box.x1 <= other.x0 || other.y1 <= box.y0 ||
                   box.y1 <= other.y0;
      ASSERT_TRUE(apart) << "sprite " << i << " overlaps another";
    }
    boxes.push_back(box);
  }
  // 2 + 1021 + 2 = 1025, one pixel more than the page has. The packer answers false instead of
  // placing the sprite without its padding.
  EXPECT_FALSE(bake::Pack({{1021, 10}}, 1024, 2, packing));  // too wide with its padding
}

// Places a sprite of two pixels at (3, 2) with 2 px of extrusion. The page is 5 high: two rows
// above the sprite, its own row and two below.
TEST(AtlasPackTest, BlitExtrudesTheEdges) {
  bake::Image sprite(2, 1);
  sprite.At(0, 0)[0] = 10;
  sprite.At(1, 0)[0] = 20;
  bake::Image page(8, 5);
  bake::Blit(page, sprite, 3, 2, 2);
  std::vector<int> row, above;
  for (int x = 0; x < 8; ++x) row.push_back(page.At(x, 2)[0]), above.push_back(page.At(x, 0)[0]);
  // Columns 3 and 4 hold the sprite itself; 1 and 2 repeat its left pixel, 5 and 6 its right one.
  // Columns 0 and 7 lie beyond the extrusion and stay untouched.
  EXPECT_EQ(row, (std::vector<int>{0, 10, 10, 10, 20, 20, 20, 0}));
  // The topmost row equals the sprite's own from end to end, so the corners are filled as well.
  EXPECT_EQ(above, row);
}

// One package, art, with three kinds of include: a folder whose sprites become pictures of their
// own, a folder packed into an atlas under UI/Icons at scale 2, and a single text file.
const char* kManifest = R"(
[art]
include = [
  "pictures",
  { path = "icons", atlas = "icons", into = "UI/Icons", scale = 2 },
  "texts/notes.json",
]
)";

// The disc is 20 px across on a canvas of 40. Sprites are cropped to the paint, so the sizes
// expected of it are 20 times the scale plus 4, whatever the canvas.
const char* kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="10" fill="#6fdad8"/></svg>)";

// Bakes three times into the same output: from nothing, with nothing changed, and with one icon
// changed. The counters of the report tell how much work each run did.
TEST_F(BakeTest, BakesPackagesTheEngineReadsAndRedoesOnlyWhatChanged) {
  Write("packages.toml", kManifest);
  Write("pictures/parts.svg", WithScale(""));
  Write("icons/a.svg", kIcon);
  Write("icons/b.svg", kIcon);
  Write("texts/notes.json", R"({"a": 1})");

  auto first = Run();
  ASSERT_TRUE(first.Ok()) << first.problems[0].Text();
  // Counts files and not sprites: parts.svg is drawn once though it yields two sprites, and the
  // two icons make three.
  EXPECT_EQ(first.picturesDrawn, 3);
  EXPECT_EQ(first.atlasesPacked, 1);
  EXPECT_EQ(first.packagesWritten, 1);

  engine::Log::SetEchoToStandardError(false);
  auto package = engine::AssetPackage::Open((root / "out" / "art.zip").string());
  // The echo is a setting of the whole process, so it comes back on before an ASSERT can leave the
  // test.
  engine::Log::SetEchoToStandardError(true);
  ASSERT_NE(package, nullptr);
  // Names follow the order of the includes. The icons appear only as the atlas page icons_0, not
  // as pictures of their own.
  EXPECT_EQ(package->Names(engine::AssetType::Picture),
            (std::vector<std::string>{"tall", "wide", "icons_0"}));
  EXPECT_EQ(package->Load("notes")->Text(), R"({"a": 1})");
  const engine::SpriteInfo* tall = package->Sprite("tall");
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->texture, "tall.png");
  // The 30 px rect with its margin: 30 + 4.
  EXPECT_EQ(tall->rect.w, 34);
  const engine::SpriteInfo* icon = package->Sprite("UI/Icons/b");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->texture, "UI/Icons/icons_0.png");
  EXPECT_EQ(icon->rect.w, 44);  // 20 px at scale 2, plus the margin
  EXPECT_FLOAT_EQ(icon->pixelsPerUnit, 106.66f);
  // Both icons share a page and must not share a place. This lookup uses the bare name, the one
  // above the full address; both find their sprite.
  EXPECT_NE(package->Sprite("a")->rect.x, icon->rect.x);

  auto second = Run();
  ASSERT_TRUE(second.Ok());
  EXPECT_EQ(second.picturesDrawn, 0);
  EXPECT_EQ(second.atlasesPacked, 0);
  EXPECT_EQ(second.packagesWritten, 0);

  // One icon changes: it alone is drawn again, and the atlas and the package follow.
  Write("icons/b.svg", std::string(kIcon).replace(std::string(kIcon).find("r=\"10\""), 6, "r=\"12\""));
  auto third = Run();
  ASSERT_TRUE(third.Ok());
  // Icon a comes from the cache although the atlas that holds it is packed anew.
  EXPECT_EQ(third.picturesDrawn, 1);
  EXPECT_EQ(third.atlasesPacked, 1);
  EXPECT_EQ(third.packagesWritten, 1);
}

// Pictures the bake composes itself (the memory photos) lie in its own output, not in content/:
// a composed include reads them there, as JPEG pictures or as an atlas.
TEST_F(BakeTest, ComposedIncludesReadTheBakesOwnFolder) {
  Write("packages.toml", R"(
[photos]
include = [
  { composed = "memories/photos", format = "jpeg", quality = 85 },
  { composed = "memories/icons", atlas = "small", into = "small" },
]
)");
  // The test plays the composer here: it writes the pictures into the output folder before the
  // bake runs.
  auto composed = bake::ComposedFolder(root / "out");
  fs::create_directories(composed / "memories" / "photos");
  fs::create_directories(composed / "memories" / "icons");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the bake reads it.
  std::ofstream(composed / "memories" / "photos" / "Memory_001.svg") << kIcon;
  std::ofstream(composed / "memories" / "icons" / "Memory_001_Sml.svg") << kIcon;

  auto report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();
  auto package = engine::AssetPackage::Open((root / "out" / "photos.zip").string());
  ASSERT_NE(package, nullptr);
  ASSERT_NE(package->Find("Memory_001", engine::AssetType::Picture), nullptr);
  // The format decides the extension of the stored file, while the name to look it up by has none.
  EXPECT_EQ(package->Find("Memory_001", engine::AssetType::Picture)->path, "Memory_001.jpg");
  const engine::SpriteInfo* icon = package->Sprite("small/Memory_001_Sml");
  ASSERT_NE(icon, nullptr);
  // A page is named after its atlas with an index from 0, inside the folder given by `into`.
  EXPECT_EQ(icon->texture, "small/small_0.png");

  // A composed folder the composer never made is a fault of the manifest's line.
  fs::remove_all(composed / "memories" / "icons");
  auto missing = Run();
  ASSERT_FALSE(missing.Ok());
  EXPECT_THAT(missing.problems[0].Text(), HasSubstr("packages.toml:5"));
  EXPECT_THAT(missing.problems[0].Text(), HasSubstr("does not exist"));
}

// The entries of a zip file, name to bytes, in the zip's order.
std::vector<std::pair<std::string, std::string>> ZipEntries(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> entries;
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &code);
  // A file that cannot be opened gives no entries, so a caller's check of their count fails
  // instead of the helper.
  if (!zip) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    // The size from the zip's directory is the uncompressed one, so a single read into this buffer
    // takes the whole entry.
    std::string bytes(stat.size, '\0');
    zip_file_t* entry = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    zip_fread(entry, bytes.data(), stat.size);
    zip_fclose(entry);
    entries.emplace_back(stat.name, std::move(bytes));
  }
  zip_close(zip);
  return entries;
}

// A download is the package wrapped as the one file of a zip under downloads/, and nothing in
// the package folder; a small copy of a picture drawn by reference follows it in package order.
TEST_F(BakeTest, ADownloadWrapsThePackageAsItsOneFile) {
  // The download path is relative to the downloads folder of the output; the table's name, extra,
  // still names the package inside.
  Write("packages.toml",
        "[extra]\ninclude = [{ path = \"album\", format = \"jpeg\" }]\n"
        "download = \"buckets/b/images/Android/Extra.zip\"\n");
  Write(
      "album/Album_01.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="108"><rect width="192" height="108" fill="#6cb0e4"/></svg>)");
  Write(
      "album/Album_01_LOW.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="27"><image href="Album_01.svg" width="48" height="27"/></svg>)");

  auto first = Run();
  ASSERT_TRUE(first.Ok()) << first.problems[0].Text();
  EXPECT_EQ(first.packagesWritten, 1);
  EXPECT_FALSE(fs::exists(root / "out" / "extra.zip"));
  auto entries = ZipEntries(root / "out" / "downloads" / "buckets/b/images/Android/Extra.zip");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "extra");
  // OpenBytes takes a vector of bytes, so the text read from the zip is copied into one and moved
  // in.
  std::vector<uint8_t> bytes(entries[0].second.begin(), entries[0].second.end());
  auto package = engine::AssetPackage::OpenBytes("extra", std::move(bytes));
  ASSERT_NE(package, nullptr);
  ASSERT_EQ(package->Sprites().size(), 2u);
  EXPECT_EQ(package->Sprites()[0].address, "Album_01");
  EXPECT_EQ(package->Sprites()[1].address, "Album_01_LOW");
  EXPECT_EQ(package->Sprites()[0].texture, "Album_01.jpg");
  // These JPEG pictures get no margin: the width is the 48 px of the drawing, where the cropped
  // sprites above have 4 px more.
  EXPECT_EQ(package->Sprites()[1].rect.w, 48);

  EXPECT_EQ(Run().packagesWritten, 0);
  // The small copy is drawn again when the picture it shows changes.
  Write(
      "album/Album_01.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="108"><rect width="192" height="108" fill="#f2695c"/></svg>)");
  auto third = Run();
  // Only Album_01.svg was written again, yet Album_01_LOW.svg is drawn too, because its image
  // element refers to it.
  EXPECT_EQ(third.picturesDrawn, 2);
  EXPECT_EQ(third.packagesWritten, 1);
}

// Two downloads that the game unpacks into folders of their own hold their packages under one
// file name, each with its own content.
TEST_F(BakeTest, DownloadsMayHoldTheirPackageUnderAnotherName) {
  // The tables need different names within the manifest, while download_as gives both packages the
  // same name inside their zips. The download paths differ, so neither replaces the other.
  Write("packages.toml",
        "[voice_a]\ninclude = [{ path = \"a\", into = \"assets/cv\" }]\n"
        "download = \"cv/a/cv.zip\"\ndownload_as = \"cv\"\n"
        "[voice_b]\ninclude = [{ path = \"b\", into = \"assets/cv\" }]\n"
        "download = \"cv/b/cv.zip\"\ndownload_as = \"cv\"\n");
  Write("a/Line.txt", "first");
  Write("b/Line.txt", "second");
  auto report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();
  for (auto [folder, text] : {std::pair{"a", "first"}, std::pair{"b", "second"}}) {
    SCOPED_TRACE(folder);
    auto entries = ZipEntries(root / "out" / "downloads" / "cv" / folder / "cv.zip");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "cv");
    std::vector<uint8_t> bytes(entries[0].second.begin(), entries[0].second.end());
    auto package = engine::AssetPackage::OpenBytes("cv", std::move(bytes));
    ASSERT_NE(package, nullptr);
    // The address is the `into` folder with the file's name, without its extension.
    auto line = package->LoadAddress("assets/cv/Line", engine::AssetType::Text);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Text(), text);
  }
}

// One picture can go into two packages under the names each wants, at two sizes: the sprite
// takes the given name, and a text keeps its extension under its new name.
TEST_F(BakeTest, ANamedFileTakesItsNameInEachPackage) {
  Write("packages.toml",
        "[big]\ninclude = [{ path = \"song/cover.svg\", name = \"splash-image\", scale = 2 }]\n"
        "[small]\ninclude = [\n"
        "  { path = \"song/cover.svg\", into = \"Song\", name = \"splash-preview\", scale = 0.5 },\n"
        "  { path = \"song/header.txt\", into = \"Song\", name = \"meta\" },\n]\n");
  Write("song/cover.svg", kIcon);
  Write("song/header.txt", "Song\nSomeone\n1\n2\n");

  auto report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();
  // One source counts twice here, because each scale needs a drawing of its own.
  EXPECT_EQ(report.picturesDrawn, 2);
  engine::Log::SetEchoToStandardError(false);
  auto big = engine::AssetPackage::Open((root / "out" / "big.zip").string());
  auto small = engine::AssetPackage::Open((root / "out" / "small.zip").string());
  engine::Log::SetEchoToStandardError(true);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big->Sprite("splash-image"), nullptr);
  EXPECT_EQ(big->Sprite("splash-image")->texture, "splash-image.png");
  EXPECT_EQ(big->Sprite("splash-image")->rect.w, 44);  // the 20 px disc at scale 2, plus the margin
  ASSERT_NE(small->Sprite("Song/splash-preview"), nullptr);
  // The disc at scale 0.5 is 10 px, and the margin stays at its full 4.
  EXPECT_EQ(small->Sprite("Song/splash-preview")->rect.w, 14);
  // The given name replaces the file's own, which no longer finds anything.
  EXPECT_EQ(big->Sprite("cover"), nullptr);
  EXPECT_EQ(small->Load("meta")->Text(), "Song\nSomeone\n1\n2\n");
}

// Runs one broken source tree after another through the whole bake and checks that the first
// problem reported points at the file and line at fault.
TEST_F(BakeTest, BrokenSourcesAndMissingReferencesFailNamingFileAndLine) {
  struct Case {
    const char* what;
    std::string manifest;
    std::vector<std::pair<std::string, std::string>> files;
    std::string file;  // the file named in the fault
    int line;
    // Every text contains the empty one, so a case that leaves this out checks the place of the
    // fault alone.
    std::string mention = "";
  };
  std::string svgOnly = "[art]\ninclude = [\"pictures\"]\n";
  std::vector<Case> cases{
      {"an SVG that does not parse",
       svgOnly,
       {{"pictures/bad.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n<g>\n<rect/>\n</svg>\n"}},
       "pictures/bad.svg",
       5},
      {"an SVG that uses a gradient it lacks",
       svgOnly,
       {{"pictures/ref.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n\n<rect width=\"5\" "
         "height=\"5\" fill=\"url(#sky)\"/>\n</svg>\n"}},
       "pictures/ref.svg",
       3},
      {"an SVG that draws a missing file",
       svgOnly,
       {{"pictures/img.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n<image href=\"home.png\" "
         "width=\"10\" height=\"10\"/>\n</svg>\n"}},
       "pictures/img.svg",
       2},
      {"a JSON file that does not parse",
       "[data]\ninclude = [\"texts\"]\n",
       {{"texts/broken.json", "{\n  \"a\": 1,\n  \"b\": ,\n}\n"}},
       "texts/broken.json",
       3},
      {"a manifest naming a missing folder",
       "[art]\ninclude = [\n  \"pictures\",\n  \"nowhere\",\n]\n",
       {{"pictures/x.txt", "x"}},
       "packages.toml",
       4},
      {"a missing font",
       "[fonts]\nfonts = [\"/usr/share/fonts/none/Missing-Regular.ttf\"]\n",
       {},
       "packages.toml",
       2,
       "Missing-Regular.ttf"},
      {"a download outside the downloads folder",
       "[art]\ninclude = [\"pictures\"]\ndownload = \"../Album1.zip\"\n",
       {{"pictures/x.txt", "x"}},
       "packages.toml",
       3},
      {"a download's file name for a package that ships",
       "[art]\ninclude = [\"pictures\"]\ndownload_as = \"cv\"\n",
       {{"pictures/x.txt", "x"}},
       "packages.toml",
       1,
       "no download"},
      {"a name given to a folder",
       "[art]\ninclude = [{ path = \"pictures\", name = \"x\" }]\n",
       {{"pictures/x.txt", "x"}},
       "packages.toml",
       2,
       "only a file"},
      {"a manifest with an unknown option",
       "[art]\ninclude = [{ path = \"pictures\", atlass = \"x\" }]\n",
       {{"pictures/x.txt", "x"}},
       "packages.toml",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the sources of the case before, so that its fault cannot be reported again in this
    // one.
    fs::remove_all(root / "content");
    Write("packages.toml", c.manifest);
    for (const auto& [path, text] : c.files) Write(path, text);
    auto report = Run();
    // Fatal, since problems[0] exists only when the bake has failed.
    ASSERT_FALSE(report.Ok());
    std::string expected = (root / "content" / c.file).string() + ":" + std::to_string(c.line) + ":";
    EXPECT_THAT(report.problems[0].Text(), HasSubstr(expected));
    EXPECT_THAT(report.problems[0].Text(), HasSubstr(c.mention));
    EXPECT_FALSE(fs::exists(root / "out" / "art.zip"));
  }
}

// TC goes through OpenCC's s2twp conversion. ZENDO names no conversion, so its tables are plain
// copies of the SC ones.
const char* kLanguages = R"(
[languages]
include = ["text"]
derive = [
  { language = "TC", from = "SC", opencc = "s2twp" },
  { language = "ZENDO", from = "SC" },
]
)";

// Follows the derived tables through four bakes: the first, one without changes, one with a new
// source table and one with a source edited. Each count shows that only the tables concerned are
// converted.
TEST_F(BakeTest, DerivedLanguagesAreConvertedOnceAndFollowTheirSource) {
  Write("packages.toml", kLanguages);
  const std::string text = "key,value\nSoftware,\"软件, 头发\"\nWhere,这里\n";
  Write("text/TEXT_SC.csv", text);
  Write("text/Dialog_SC.csv", "ID,Content\nD_01,着急\n");
  Write("text/TEXT_ENG.csv", "key,value\nWhere,here\n");
  // Opens the package anew at each call, as the bakes in between may have written it again.
  auto open = [&] {
    engine::Log::SetEchoToStandardError(false);
    auto package = engine::AssetPackage::Open((root / "out" / "languages.zip").string());
    engine::Log::SetEchoToStandardError(true);
    return package;
  };

  auto first = Run();
  ASSERT_TRUE(first.Ok()) << first.problems[0].Text();
  // The two SC tables converted to TC. The ZENDO copies do not count, and TEXT_ENG is no source of
  // any rule.
  EXPECT_EQ(first.textsConverted, 2);
  auto package = open();
  ASSERT_NE(package, nullptr);
  // The written tables come first, sorted by name, and then the derived ones in the order of the
  // rules: TC before ZENDO.
  EXPECT_EQ(package->Names(engine::AssetType::Text),
            (std::vector<std::string>{"Dialog_SC", "TEXT_ENG", "TEXT_SC", "Dialog_TC", "TEXT_TC",
                                      "Dialog_ZENDO", "TEXT_ZENDO"}));
  // Traditional characters with Taiwan's words (software, memory), the table itself untouched.
  EXPECT_EQ(package->Load("TEXT_TC")->Text(), "key,value\nSoftware,\"軟體, 頭髮\"\nWhere,這裡\n");
  EXPECT_EQ(package->Load("Dialog_TC")->Text(), "ID,Content\nD_01,著急\n");
  // Without a conversion the copy equals its source to the byte, quotes and commas included.
  EXPECT_EQ(package->Load("TEXT_ZENDO")->Text(), text);

  auto second = Run();
  ASSERT_TRUE(second.Ok());
  EXPECT_EQ(second.textsConverted, 0);
  EXPECT_EQ(second.packagesWritten, 0);

  // A tutorial table appears: it alone is converted, and the package gains both its languages.
  Write("text/Tutorial_SC.csv", "ID,Content\nT_01,欢迎\n");
  auto third = Run();
  ASSERT_TRUE(third.Ok());
  EXPECT_EQ(third.textsConverted, 1);
  // The package is written again although its other tables come from the cache, since its list of
  // entries has grown.
  EXPECT_EQ(third.packagesWritten, 1);
  package = open();
  EXPECT_EQ(package->Load("Tutorial_TC")->Text(), "ID,Content\nT_01,歡迎\n");
  EXPECT_EQ(package->Load("Tutorial_ZENDO")->Text(), "ID,Content\nT_01,欢迎\n");

  // The written text changes: its converted copy follows.
  Write("text/TEXT_SC.csv", "key,value\nWhere,那里\n");
  auto fourth = Run();
  ASSERT_TRUE(fourth.Ok());
  // Dialog and Tutorial are unchanged, so TEXT alone goes through OpenCC again.
  EXPECT_EQ(fourth.textsConverted, 1);
  EXPECT_EQ(open()->Load("TEXT_TC")->Text(), "key,value\nWhere,那裡\n");
}

// Gives each faulty rule the same two tables, so that the manifest is all that differs from case
// to case.
TEST_F(BakeTest, FaultsOfDerivedLanguagesNameTheManifestLineOrTheClash) {
  struct Case {
    const char* what;
    std::string manifest;
    std::string file;  // the file named in the fault
    // 0 stands for a fault that belongs to a file as a whole and names no line.
    int line;
    std::string mention;
  };
  const std::vector<Case> cases{
      {"a conversion OpenCC lacks",
       "[languages]\ninclude = [\"text\"]\nderive = [\n  { language = \"TC\", from = \"SC\", opencc = "
       "\"s2xx\" },\n]\n",
       "packages.toml", 4, "s2xx"},
      {"a rule without its source language",
       "[languages]\ninclude = [\"text\"]\nderive = [{ language = \"TC\" }]\n", "packages.toml", 3,
       "needs a language"},
      {"an unknown option",
       "[languages]\ninclude = [\"text\"]\nderive = [{ language = \"TC\", from = \"SC\", into = \"x\" }]\n",
       "packages.toml", 3, "unknown option 'into'"},
      {"a derived table that is also written by hand",
       "[languages]\ninclude = [\"text\"]\nderive = [{ language = \"ENG\", from = \"SC\" }]\n",
       "text/TEXT_SC.csv", 0, "makes entry 'TEXT_ENG.csv'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root / "content");
    // The output goes too, so that neither a package nor cached work of an earlier case can stand
    // in for this one.
    fs::remove_all(root / "out");
    Write("packages.toml", c.manifest);
    Write("text/TEXT_SC.csv", "key,value\nA,这里\n");
    Write("text/TEXT_ENG.csv", "key,value\nA,here\n");
    auto report = Run();
    ASSERT_FALSE(report.Ok());
    // With a line this gives "packages.toml:4:", and with 0 only "TEXT_SC.csv:".
    std::string expected =
        (root / "content" / c.file).string() + (c.line ? ":" + std::to_string(c.line) : "") + ":";
    EXPECT_THAT(report.problems[0].Text(), HasSubstr(expected));
    EXPECT_THAT(report.problems[0].Text(), HasSubstr(c.mention));
    // A bake with a fault must not leave a package behind.
    EXPECT_FALSE(fs::exists(root / "out" / "languages.zip"));
  }
}

}  // namespace

namespace {

// Bakes a chart written as text and reads the result with the rhythm code's own loader, so that
// the writing and the reading side are tested against each other.
TEST_F(BakeTest, ChartTextsBecomeTheChartStreamsTheGameReads) {
  Write("packages.toml", "[song]\ninclude = [\"songs/Demo\"]\n");
  std::ifstream demo(std::string(AERIVALE_TEST_DATA) + "/rhythm/demo.rhythm", std::ios::binary);
  // The braces build a string from the whole stream, up to its end; both files are opened as
  // binary, so the bytes stay as they are.
  Write("songs/Demo/Project_Easy.rhythm", {std::istreambuf_iterator<char>(demo), {}});
  auto report = Run();
  ASSERT_TRUE(report.Ok()) << report.problems[0].Text();

  engine::Log::SetEchoToStandardError(false);
  auto package = engine::AssetPackage::Open((root / "out" / "song.zip").string());
  engine::Log::SetEchoToStandardError(true);
  ASSERT_NE(package, nullptr);
  auto asset = package->Load("Project_Easy");
  ASSERT_NE(asset, nullptr);
  auto chart = Tavrin::Rhythm::Project::LoadProject(asset->bytes);
  // Checked before Value() is used, with the loader's own message shown on failure.
  ASSERT_TRUE(chart.Ok()) << chart.Error();
  EXPECT_EQ(chart.Value()->name, "Demo");
  // Fatal, because the next line reads the second track by its index.
  ASSERT_EQ(chart.Value()->playableTracks.size(), 4u);
  EXPECT_EQ(chart.Value()->playableTracks[1]->trackNodes.size(), 2u);

  // A fault names the chart and its line.
  Write("songs/Demo/Project_Hard.rhythm", "chart\nbpm 120\nlane 0\n  tap soon \"bell\"\n");
  auto broken = Run();
  ASSERT_FALSE(broken.Ok());
  // The parts of the problem are checked one by one here, not as the joined text that the earlier
  // tests search.
  EXPECT_THAT(broken.problems[0].file, HasSubstr("Project_Hard.rhythm"));
  EXPECT_EQ(broken.problems[0].line, 4);
  EXPECT_THAT(broken.problems[0].message, HasSubstr("expected a number for tap time"));
}

}  // namespace
