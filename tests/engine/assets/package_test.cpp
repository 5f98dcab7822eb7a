// Asset packages and the registry: finding assets by name and type, the sprite manifest, damaged
// and missing files, loads on the worker thread, and the built-in resources.
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/graphics/texture.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::AssetCache;
using engine::AssetPackage;
using engine::Assets;
using engine::AssetType;
using engine::LogLevel;

// One file to put in a zip: `path` is its name inside the archive, folders included, and `bytes`
// may hold zeros because the length comes from the string.
struct Entry {
  std::string path;
  std::string bytes;
};

// Writes a zip of the entries, stored uncompressed so that a test can damage one by offset.
void WriteZip(const fs::path& file, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // A failed assertion returns from this helper only; the calling test or constructor goes on,
  // with the failure recorded.
  ASSERT_NE(zip, nullptr);
  for (const auto& entry : entries) {
    // The last argument, 0, leaves ownership of the buffer with the caller, so `entries` has to
    // stay alive until zip_close has read it.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = zip_file_add(zip, entry.path.c_str(), source, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // libzip writes the archive on close, so there is no finished file to open before this succeeds.
  ASSERT_EQ(zip_close(zip), 0);
}

// Two sprites, one whose address has folders and one whose address is also its name. The same text
// goes into main.zip and resources.zip, so a sprite's `package` tells which archive a lookup took
// it from.
const char* kSprites = R"({
  "Sprites/Items/Item_01": {"texture": "Sprites/Items/page_0.png", "rect": [2, 4, 30, 20],
                            "pivot": [0.25, 0], "border": [1, 2, 3, 4], "pixelsPerUnit": 106.66},
  "hero": {"texture": "hero.png", "rect": [0, 0, 8, 8], "pivot": [0.5, 0.5], "border": [0, 0, 0, 0],
           "pixelsPerUnit": 53.33}
})";

// Gives each test a new folder holding main.zip, and a way to run frames until an asynchronous
// load arrives.
class PackageTest : public testing_support::WorldFixture {
 protected:
  PackageTest() {
    // The process id keeps test programs running side by side apart. Tests in one process reuse
    // the path, hence the removal before the folder is created.
    dir = fs::temp_directory_path() / ("aerivale-packages-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Order and content matter to the tests: hero.png stands before texts/hero.txt, the texts come
    // as hero, b, a, and "hello" occurs once so that it can be found and damaged. The binary entry
    // passes its length because a plain literal would end at the leading zero.
    WriteZip(dir / "main.zip", {{"hero.png", "PNG hero"},
                                {"texts/hero.txt", "hello"},
                                {"tables/b.csv", "b,1"},
                                {"a.txt", "a"},
                                {"veyla.skel.json", "{}"},
                                {"songs/Project_Easy.bytes", std::string("\0\1\2", 3)},
                                {"sprites.json", kSprites}});
  }
  ~PackageTest() override { fs::remove_all(dir); }

  // Frames until the load is delivered; the worker is let finish first, so that no frame count
  // depends on how fast the thread runs.
  template <class Load>
  bool RunUntilDelivered(const Load& load) {
    return RunUntil([&] {
      engine::Assets::Instance().Worker().Drain();
      return load->Done();
    });
  }

  fs::path dir;
};

TEST(AssetTypeTest, ComesFromTheExtensionOrTheFolder) {
  struct Case {
    const char* path;
    AssetType type;
    const char* name;
  };
  // An upper-case extension counts like a lower-case one, and .skel.json is taken as a whole,
  // while sprites.json is an atlas. Without an extension the folder decides: texts/readme is text,
  // but noextension falls back to binary.
  for (const Case& c : std::vector<Case>{
           {"a/b/Photo.JPG", AssetType::Picture, "Photo"},
           {"x.webp", AssetType::Picture, "x"},
           {"sfx/tap.ogg", AssetType::Sound, "tap"},
           {"tables/planets.csv", AssetType::Text, "planets"},
           {"config.toml", AssetType::Text, "config"},
           {"fonts/NotoSansCJK-Regular.ttc", AssetType::Font, "NotoSansCJK-Regular"},
           {"chars/veyla.skel.json", AssetType::Skeleton, "veyla"},
           {"sprites.json", AssetType::Atlas, "sprites"},
           {"Project_Hard.bytes", AssetType::Binary, "Project_Hard"},
           {"texts/readme", AssetType::Text, "readme"},
           {"noextension", AssetType::Binary, "noextension"},
       }) {
    EXPECT_EQ(engine::AssetTypeOfPath(c.path), c.type) << c.path;
    EXPECT_EQ(engine::AssetNameOfPath(c.path), c.name) << c.path;
  }
  // An address keeps the folders, which a name drops, and loses the double extension whole:
  // chars/veyla, not chars/veyla.skel.
  EXPECT_EQ(engine::AssetAddressOfPath("UI/Loading/Theme1.png"), "UI/Loading/Theme1");
  EXPECT_EQ(engine::AssetAddressOfPath("chars/veyla.skel.json"), "chars/veyla");
}

TEST_F(PackageTest, LoadsByNameAndTypeAndAllOfATypeInPackageOrder) {
  auto package = AssetPackage::Open((dir / "main.zip").string());
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->Name(), "main");
  EXPECT_EQ(package->Load("hero")->Text(), "PNG hero");  // the first of the name
  auto text = package->Load("hero", AssetType::Text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "hello");
  EXPECT_EQ(text->path, "texts/hero.txt");
  // The first byte is zero, so this also shows that an entry is not cut short at a zero.
  EXPECT_EQ(package->Load("Project_Easy")->bytes, (std::vector<uint8_t>{0, 1, 2}));
  // "hero" exists as a picture and a text, so the type has to match as well as the name. A miss
  // gives null and, as the count further down shows, logs no error.
  EXPECT_EQ(package->Load("hero", AssetType::Sound), nullptr);
  EXPECT_EQ(package->Load("nobody"), nullptr);

  std::vector<std::string> texts;
  for (auto& asset : package->LoadAll(AssetType::Text)) texts.push_back(asset->name);
  // The .csv table counts as text too, and the order is that of the entries in the zip, not of the
  // alphabet.
  EXPECT_EQ(texts, (std::vector<std::string>{"hero", "b", "a"}));
  EXPECT_EQ(package->Names(AssetType::Skeleton), std::vector<std::string>{"veyla"});
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);

  package->Unload();
  EXPECT_FALSE(package->IsOpen());
  // The handle may still be asked after Unload; it answers null even for an entry it had read
  // before.
  EXPECT_EQ(package->Load("a"), nullptr);
}

TEST_F(PackageTest, ReadsTheSpriteManifest) {
  auto package = AssetPackage::Open((dir / "main.zip").string());
  ASSERT_NE(package, nullptr);
  ASSERT_EQ(package->Sprites().size(), 2u);
  const engine::SpriteInfo* item = package->Sprite("Item_01");  // by name
  ASSERT_NE(item, nullptr);
  // Pointers are compared, so both keys must lead to the same record and not to equal copies.
  EXPECT_EQ(item, package->Sprite("Sprites/Items/Item_01"));  // and by address
  EXPECT_EQ(item->texture, "Sprites/Items/page_0.png");
  EXPECT_EQ(item->package, "main");
  // The first and last numbers of [2, 4, 30, 20] are checked, which catches a rect read in another
  // order; border.w is likewise the fourth of [1, 2, 3, 4].
  EXPECT_EQ(item->rect.x, 2);
  EXPECT_EQ(item->rect.h, 20);
  EXPECT_FLOAT_EQ(item->pivot.x, 0.25f);
  EXPECT_FLOAT_EQ(item->border.w, 4);
  EXPECT_FLOAT_EQ(item->pixelsPerUnit, 106.66f);
}

TEST_F(PackageTest, AMissingOrDamagedPackageLogsAnErrorNamingItAndGivesNone) {
  std::string whole;
  {
    std::ifstream in(dir / "main.zip", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Each temporary stream closes at the end of its statement, so the file is complete before Open
  // reads it.
  std::ofstream(dir / "garbage.zip", std::ios::binary) << "this is not a zip file at all";
  // A zip keeps its directory at the end, so the first half has entries but no list of them.
  std::ofstream(dir / "truncated.zip", std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::ofstream(dir / "empty.zip", std::ios::binary) << "";
  // Here the archive and the JSON are both well formed, but `rect` is a number instead of four. A
  // bad manifest refuses the whole package.
  WriteZip(dir / "bad-sprites.zip", {{"sprites.json", "{\"a\": {\"rect\": 3}}"}});
  for (const char* file : {"absent.zip", "garbage.zip", "truncated.zip", "empty.zip", "bad-sprites.zip"}) {
    log.Clear();
    std::string path = (dir / file).string();
    EXPECT_EQ(AssetPackage::Open(path), nullptr) << file;
    EXPECT_TRUE(log.Contains(path, LogLevel::Error)) << file;
  }
}

TEST_F(PackageTest, ADamagedEntryLogsAnErrorAndGivesNone) {
  std::string whole;
  {
    std::ifstream in(dir / "main.zip", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto at = whole.find("hello");  // stored, so its bytes lie in the file as they are
  ASSERT_NE(at, std::string::npos);
  // Changing one letter keeps the length, so offsets and directory still hold and the package
  // opens. Only the checksum stored for the entry disagrees, which comes to light when the entry
  // is read.
  whole[at] = 'j';
  std::ofstream(dir / "flipped.zip", std::ios::binary) << whole;
  auto package = AssetPackage::Open((dir / "flipped.zip").string());
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->Load("hero", AssetType::Text), nullptr);
  EXPECT_TRUE(log.Contains("texts/hero.txt", LogLevel::Error));
  EXPECT_NE(package->Load("a"), nullptr);  // the other entries still read
}

TEST_F(PackageTest, AnAsynchronousOpenDeliversOnTheMainThread) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id deliveredOn;
  std::shared_ptr<AssetPackage> delivered;
  // The callback writes to locals by reference, so the test has to stay in this scope until
  // delivery, which RunUntilDelivered waits for.
  auto load = AssetPackage::OpenAsync((dir / "main.zip").string(), [&](std::shared_ptr<AssetPackage> p) {
    deliveredOn = std::this_thread::get_id();
    delivered = std::move(p);
  });
  EXPECT_FALSE(load->Done());  // never within the call
  ASSERT_TRUE(RunUntilDelivered(load));
  EXPECT_EQ(deliveredOn, mainThread);
  ASSERT_NE(delivered, nullptr);
  // The callback and the load handle share one package.
  EXPECT_EQ(load->Result(), delivered);
  EXPECT_FLOAT_EQ(load->Progress(), 1);
  EXPECT_EQ(delivered->Load("a")->Text(), "a");
  ASSERT_NE(delivered->Sprite("hero"), nullptr);

  // An asset read on the worker comes back the same way.
  std::thread::id assetOn;
  auto assetLoad = delivered->LoadAsync("b", AssetType::Text, [&](std::shared_ptr<const engine::Asset>) {
    assetOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(RunUntilDelivered(assetLoad));
  EXPECT_EQ(assetOn, mainThread);
  ASSERT_NE(assetLoad->Result(), nullptr);
  EXPECT_EQ(assetLoad->Result()->Text(), "b,1");

  auto none = delivered->LoadAsync("nobody");
  ASSERT_TRUE(RunUntilDelivered(none));
  // Done means delivered, not found: a miss finishes as well, with a null result.
  EXPECT_EQ(none->Result(), nullptr);
}

TEST_F(PackageTest, AFailedAsynchronousOpenDeliversNoneAndNamesTheFile) {
  std::string path = (dir / "absent.zip").string();
  // Without this flag the check inside the callback would pass unnoticed if the callback did not
  // run.
  bool called = false;
  auto load = AssetPackage::OpenAsync(path, [&](std::shared_ptr<AssetPackage> p) {
    called = true;
    EXPECT_EQ(p, nullptr);
  });
  ASSERT_TRUE(RunUntilDelivered(load));
  EXPECT_TRUE(called);
  EXPECT_EQ(load->Result(), nullptr);
  EXPECT_TRUE(log.Contains(path, LogLevel::Error));
}

TEST_F(PackageTest, ShutdownWaitsForTheWorkerAndDropsWhatItWouldDeliver) {
  bool called = false;
  auto load = AssetPackage::OpenAsync((dir / "main.zip").string(), [&](auto) { called = true; });
  world().Shutdown();
  // Deliveries land in a frame, so one that survived the shutdown would show here.
  // RunUntilDelivered would not do, because Done stays false.
  Step();
  EXPECT_FALSE(called);
  EXPECT_FALSE(load->Done());
}

// Adds two more packages beside main.zip and points the registry at the folder; the base
// constructor has already made it.
class RegistryTest : public PackageTest {
 protected:
  RegistryTest() {
    // a.txt is in main.zip too, with other text, so what Find returns tells which package
    // answered.
    WriteZip(dir / "second.zip", {{"a.txt", "second a"}, {"c.txt", "second c"}});
    WriteZip(dir / "resources.zip", {{"UI/Loading/Theme1.png", "theme one"},
                                     {"UI/Other/Theme1.png", "another theme"},
                                     {"Sprites/Items/page_0.png", "page"},
                                     {"sprites.json", kSprites}});
    // The registry is one object shared by the tests and a shutdown resets its folder, so each
    // test sets it again.
    Assets::Instance().SetPackageFolder(dir.string());
  }
  Assets& assets = Assets::Instance();
};

TEST_F(RegistryTest, FindsInMountOrderWithTheResourcesFirst) {
  ASSERT_NE(assets.Mount("second"), nullptr);
  ASSERT_NE(assets.Mount("main"), nullptr);
  // Package names ignore case, and mounting a second time returns the package already there.
  EXPECT_EQ(assets.Mount("MAIN"), assets.Package("main"));  // mounted once
  EXPECT_EQ(assets.Find("a")->Text(), "second a");
  EXPECT_EQ(assets.Find("hero", AssetType::Text)->Text(), "hello");
  EXPECT_EQ(assets.Find("nobody"), nullptr);
  // The resources were found in the package folder on first use and went first.
  ASSERT_EQ(assets.Mounted().size(), 3u);
  EXPECT_EQ(assets.Mounted().front()->Name(), "resources");
  // main.zip has the same two sprites, so the package name proves that the resources were asked
  // first.
  EXPECT_EQ(assets.Sprite("Item_01")->package, "resources");
  EXPECT_EQ(assets.Sprite("hero")->package, "resources");

  EXPECT_TRUE(assets.Unmount("second"));
  EXPECT_FALSE(assets.Unmount("second"));
  // With "second" gone the search falls through to main, whose a.txt holds "a".
  EXPECT_EQ(assets.Find("a")->Text(), "a");
  EXPECT_EQ(assets.Mount("absent"), nullptr);
  EXPECT_TRUE(log.Contains("absent.zip", LogLevel::Error));
}

TEST_F(RegistryTest, ReachesBuiltInResourcesByPath) {
  EXPECT_EQ(assets.Resource("UI/Loading/Theme1")->Text(), "theme one");
  EXPECT_EQ(assets.Resource("UI/Other/Theme1")->Text(), "another theme");
  EXPECT_EQ(assets.Resource("UI/Loading/Theme2"), nullptr);
  EXPECT_EQ(assets.Resource("UI/Loading/Theme1", AssetType::Sound), nullptr);
  auto sprite = assets.ResourceSprite("Sprites/Items/Item_01");
  ASSERT_TRUE(sprite.has_value());
  EXPECT_EQ(sprite->texture, "Sprites/Items/page_0.png");
  // Sprite finds "Item_01" by its bare name, while ResourceSprite wants the whole address.
  EXPECT_FALSE(assets.ResourceSprite("Item_01").has_value());  // a path, not a bare name
}

TEST_F(RegistryTest, ShutdownUnmountsAndRestoresTheDefaultFolder) {
  auto main = assets.Mount("main");
  ASSERT_NE(main, nullptr);
  world().Shutdown();
  EXPECT_TRUE(assets.Mounted().empty());
  // The test still holds a pointer to the package, yet shutdown closes it: holding one keeps the
  // object, not the open archive.
  EXPECT_FALSE(main->IsOpen());
  EXPECT_EQ(assets.PackageFolder(), Assets::DefaultPackageFolder());
  // Beside the folder of the running program.
  fs::path expected =
      (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "packages").lexically_normal();
  // The strings are compared exactly, so the ".." has to be folded first: a program in /x/bin
  // gives /x/packages.
  EXPECT_EQ(assets.PackageFolder(), expected.string());
}

TEST_F(RegistryTest, APictureIsReadFromItsPackageWhenDecodedEvenAfterThePackageWasLetGo) {
  std::ifstream file(std::string(AERIVALE_TEST_DATA) + "/graphics/corners.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(file)), {});
  WriteZip(dir / "pictures.zip", {{"island.png", png}});
  ASSERT_NE(assets.Mount("pictures"), nullptr);
  auto texture = AssetCache::LoadTexture("pictures", "island.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 32);
  EXPECT_FALSE(texture->HoldsPixels()) << "not decoded before it is needed";
  // The loading lets go of packages it took pictures from; their files stay.
  EXPECT_TRUE(assets.Unmount("pictures"));
  // Asking for the pixels is what decodes them: 32 * 32 pixels of 4 bytes, 4096 in all. The
  // package is unmounted by now, so the bytes come from the zip on disk, which must still exist.
  ASSERT_EQ(texture->Pixels().size(), size_t{32 * 32 * 4});
  EXPECT_EQ(texture->Pixels()[0], 255) << "the red corner, read from the package's file";
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_F(RegistryTest, WithoutResourcesFileTheRegistryStillWorks) {
  // Removing the file here is early enough, because the registry looks for the resources on first
  // use and not when the folder is set.
  fs::remove(dir / "resources.zip");
  ASSERT_NE(assets.Mount("main"), nullptr);
  EXPECT_EQ(assets.Resource("UI/Loading/Theme1"), nullptr);
  EXPECT_EQ(assets.Find("a")->Text(), "a");
  // Missing resources are no error, unlike a package that is mounted by name and is not there.
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

}  // namespace
