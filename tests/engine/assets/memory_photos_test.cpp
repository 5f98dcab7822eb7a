// The baked memory photos as the game reads them: each memory's photo by its id in the package
// "memoryphotos", and its grid icon, id + "_Sml", among the pictures of the atlas of its id range
// in "memoryphotosml". Every Origin and Dark memory must have both; an Earth memory must have them
// once its hand-drawn picture exists, and the ones not drawn yet are named in the output.
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(AERIVALE_TEST_DATA) / ".." / ".." / "content";

struct MemoryRow {
  std::string id;
  std::string type;
};

// The first and fourth columns of the memory table: the id and Origin, Dark or Earth.
std::vector<MemoryRow> Memories() {
  std::ifstream in(kContent / "tables" / "memories.csv");
  std::vector<MemoryRow> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t comma = line.find(','); cells.size() < 4; comma = line.find(',', start)) {
      cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (cells.size() == 4 && cells[0].starts_with("Memory_")) rows.push_back({cells[0], cells[3]});
  }
  return rows;
}

// The icon atlas of an id: each holds the ids up to the number its name ends with.
std::string AtlasOf(const std::string& id) {
  int n = std::stoi(id.substr(7));
  for (int bound : {100, 215, 600, 686, 829}) {
    if (n <= bound) return "MemoryPhotoSML_to_" + std::to_string(bound);
  }
  return "";
}

TEST(MemoryPhotosTest, EveryMemoryHasItsPhotoAndItsIconUnderTheNamesTheGameReads) {
  auto memories = Memories();
  ASSERT_EQ(memories.size(), 402u) << "the memory table could not be read from " << kContent;
  auto& assets = engine::Assets::Instance();
  auto photos = engine::AssetPackage::Open(assets.PackagePath("memoryphotos"));
  auto icons = engine::AssetPackage::Open(assets.PackagePath("memoryphotosml"));
  ASSERT_NE(photos, nullptr) << "bake the content first: " << assets.PackagePath("memoryphotos");
  ASSERT_NE(icons, nullptr) << "bake the content first: " << assets.PackagePath("memoryphotosml");

  std::vector<std::string> notDrawn;
  int checked = 0;
  for (const MemoryRow& memory : memories) {
    SCOPED_TRACE(memory.id);
    if (memory.type == "Earth" &&
        !fs::exists(kContent / "art" / "memories" / "earth" / (memory.id + ".svg"))) {
      notDrawn.push_back(memory.id);
      EXPECT_EQ(photos->Find(memory.id, engine::AssetType::Picture), nullptr);
      continue;
    }
    ++checked;
    const engine::AssetEntry* photo = photos->Find(memory.id, engine::AssetType::Picture);
    ASSERT_NE(photo, nullptr) << "no photo named " << memory.id;
    EXPECT_EQ(photo->path, memory.id + ".jpg");
    const engine::SpriteInfo* picture = photos->Sprite(memory.id);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rect.w, 1280);
    EXPECT_EQ(picture->rect.h, 720);

    std::string atlas = AtlasOf(memory.id);
    const engine::SpriteInfo* icon = icons->Sprite(atlas + "/" + memory.id + "_Sml");
    ASSERT_NE(icon, nullptr) << "no icon " << memory.id << "_Sml in atlas " << atlas;
    EXPECT_EQ(icon->name, memory.id + "_Sml");
    EXPECT_TRUE(icon->texture.starts_with(atlas + "/" + atlas + "_")) << icon->texture;
    EXPECT_EQ(icon->rect.w, 256);
    EXPECT_EQ(icon->rect.h, 144);
  }
  EXPECT_GE(checked, 373);
  // Nothing else hides among the pictures the game keys by name.
  EXPECT_EQ(photos->Sprites().size(), static_cast<size_t>(checked));
  EXPECT_EQ(icons->Sprites().size(), static_cast<size_t>(checked));
  if (!notDrawn.empty()) {
    std::string names;
    for (const std::string& id : notDrawn) names += " " + id;
    std::cout << "Earth photos not drawn yet (" << notDrawn.size() << "):" << names << '\n';
    testing::Test::RecordProperty("EarthPhotosNotDrawnYet", names);
  }
}

}  // namespace
