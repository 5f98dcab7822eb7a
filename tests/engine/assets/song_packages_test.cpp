// The baked songs as the game reads them. Every song of the pricing table has its header in the
// package "sheet_header" (the text "meta", the "localization" mark, the list picture and the
// preview, each under the song's id) and a package of its own named by the id in lower case: the
// first song among the game's packages, every other one as the single file of its download. A
// song's package holds its music, its keysounds and its big picture; music and preview decode to
// the lengths the song menu and the player expect and never reach full scale.
#include "support/song_packages.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AssetPackage;
using engine::AssetType;
using testing_support::SongIds;
using testing_support::SongPackage;

const fs::path kContent = testing_support::ContentFolder();

struct Levels {
  double seconds = 0;
  double peak = 0;  // dBFS
};

Levels Measure(AssetPackage& package, const std::string& address) {
  auto asset = package.LoadAddress(address, AssetType::Sound);
  if (!asset) return {};
  auto clip = engine::AudioClip::Decode(asset->bytes, address);
  if (!clip) return {};
  float peak = 0;
  for (size_t i = 0; i < clip->Samples().size(); ++i) peak = std::max(peak, std::abs(clip->Sample(i)));
  return {clip->Length(), 20 * std::log10(std::max(peak, 1e-9f))};
}

bool HasTextKey(const std::string& file, const std::string& key) {
  std::ifstream in(kContent / "text" / file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(key + ",") && line.size() > key.size() + 1) return true;
  }
  return false;
}

TEST(SongPackagesTest, EverySongHasItsHeaderPreviewCoverMusicAndKeysoundsUnderTheNamesTheGameReads) {
  auto ids = SongIds();
  ASSERT_EQ(ids.size(), 12u) << "the pricing table could not be read from " << kContent;
  auto& assets = engine::Assets::Instance();
  auto header = AssetPackage::Open(assets.PackagePath("sheet_header"));
  ASSERT_NE(header, nullptr) << "bake the content first: " << assets.PackagePath("sheet_header");

  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    // The header: four lines, the id, the composer and two difficulty numbers.
    auto meta = header->LoadAddress(id + "/meta", AssetType::Text);
    ASSERT_NE(meta, nullptr);
    std::istringstream lines{std::string(meta->Text())};
    std::string songId, author, easy, hard, extra;
    std::getline(lines, songId);
    std::getline(lines, author);
    std::getline(lines, easy);
    std::getline(lines, hard);
    EXPECT_EQ(songId, id);
    EXPECT_FALSE(author.empty());
    ASSERT_FALSE(easy.empty() || hard.empty());
    EXPECT_TRUE(std::all_of(easy.begin(), easy.end(), ::isdigit)) << easy;
    EXPECT_TRUE(std::all_of(hard.begin(), hard.end(), ::isdigit)) << hard;
    EXPECT_LE(std::stoi(easy), std::stoi(hard));
    EXPECT_FALSE(std::getline(lines, extra) && !extra.empty()) << "a fifth line: " << extra;

    EXPECT_NE(header->FindAddress(id + "/localization", AssetType::Text), nullptr);
    EXPECT_TRUE(HasTextKey("TEXT_ENG.csv", id + "_Name"));
    EXPECT_TRUE(HasTextKey("TEXT_SC.csv", id + "_Name"));
    const engine::SpriteInfo* icon = header->Sprite(id + "/splash-preview");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->rect.w, icon->rect.h);
    Levels preview = Measure(*header, id + "/music-preview");
    EXPECT_GE(preview.seconds, 15);
    EXPECT_LE(preview.seconds, 35);
    EXPECT_LT(preview.peak, -1);

    auto song = SongPackage(id);
    ASSERT_NE(song, nullptr) << "no package for " << id;
    Levels music = Measure(*song, "music");
    EXPECT_GE(music.seconds, 60);
    EXPECT_LE(music.seconds, 100);
    EXPECT_LT(music.peak, -1);
    for (const char* key : {"Tap", "Swipe", "Hold"}) {
      Levels keysound = Measure(*song, key);
      EXPECT_GT(keysound.seconds, 0) << key;
      EXPECT_LT(keysound.seconds, 1) << key;
      EXPECT_LT(keysound.peak, -1) << key;
    }
    const engine::SpriteInfo* cover = song->Sprite("splash-image");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->rect.w, 1024);
    EXPECT_EQ(cover->rect.h, 1024);
  }
}

}  // namespace
