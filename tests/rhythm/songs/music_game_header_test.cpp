// Song headers: the four lines of a header text, the faults that stop the song list, and the
// headers of every song the game ships, read from the baked header package.
#include "rhythm/songs/music_game_header.h"
#include "app/save/save_records.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/assets.h"
#include "support/world_fixture.h"

#include <zip.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using Aerivale::MusicGameHeader;
using Aerivale::MusicGameHeaderError;
using Difficulty = Tavrin::Rhythm::Difficulty;

// Adds nothing to the world fixture. It names the suite and is the base of the package tests
// below.
class MusicGameHeaderTest : public testing_support::WorldFixture {};

TEST_F(MusicGameHeaderTest, FourLinesGiveIdAuthorAndBothDifficulties) {
  struct Case {
    const char* text;
    int32_t easy, hard;
  };
  // Spaces around a number and a plus sign are accepted, so " +2 " gives 2. A negative number
  // passes as well, and whatever follows the fourth line is ignored.
  const Case cases[] = {
      {"QX01\nQX\n2\n6\n", 2, 6},      {"QX01\r\nQX\r\n2\r\n6\r\n", 2, 6},  // written on another system
      {"QX01\nQX\n2\n6", 2, 6},  // no line end after the last number
      {"QX01\nQX\n +2 \n-1\n", 2, -1}, {"QX01\nQX\n2\n6\na note after the header\n", 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MusicGameHeader header = MusicGameHeader::LoadByHeader(c.text);
    EXPECT_EQ(header.projectName, "QX01");
    EXPECT_EQ(header.author, "QX");
    EXPECT_EQ(header.difficultyEasy, c.easy);
    EXPECT_EQ(header.difficultyHard, c.hard);
    EXPECT_EQ(header.nameLocalized, "") << "the menu names the song when it first opens";
    EXPECT_EQ(header.GetDifficulty(Difficulty::Easy), c.easy);
    EXPECT_EQ(header.GetDifficulty(Difficulty::Hard), c.hard);
  }
}

TEST_F(MusicGameHeaderTest, ANumberLineThatIsNoWholeNumberOrAMissingLineRaises) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An empty line and a missing line are told apart. "2\n" at the end is followed by an empty
  // fourth line, which is no number, while "2" without the line end leaves no fourth line at all.
  // An empty text still has one empty line, taken as the id, so the first line missed is the
  // second. 2147483648 is one more than an int32_t can hold.
  const Case cases[] = {
      {"QX01\nQX\neasy\n6\n", "line 3: the easy difficulty \"easy\" is not a whole number"},
      {"QX01\nQX\n2\n6.5\n", "line 4: the hard difficulty \"6.5\" is not a whole number"},
      {"QX01\nQX\n2\n\n", "line 4: the hard difficulty \"\" is not a whole number"},
      {"QX01\nQX\n2\n2147483648\n", "line 4: the hard difficulty \"2147483648\" is not a whole number"},
      {"QX01\nQX\n+-2\n6\n", "line 3: the easy difficulty \"+-2\" is not a whole number"},
      {"QX01\nQX\n2\n", "line 4: the hard difficulty \"\" is not a whole number"},
      {"QX01\nQX\n2", "line 4: the hard difficulty is missing"},
      {"", "line 2: the author is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      MusicGameHeader::LoadByHeader(c.text);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "read without complaint";
    } catch (const MusicGameHeaderError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A header package of our own, for the faults the shipped one does not have.
class HeaderPackageTest : public MusicGameHeaderTest {
 protected:
  HeaderPackageTest() {
    // The process id keeps test processes that run side by side out of each other's folder.
    // Anything an earlier process with the same id left there is removed first.
    dir = fs::temp_directory_path() / ("aerivale-headers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~HeaderPackageTest() override { fs::remove_all(dir); }

  // Writes the files as a zip in the order given and opens it as a package. ASSERT macros can't be
  // used in a function that returns a value, so the checks here are EXPECT and the caller asserts
  // on the result.
  std::shared_ptr<engine::AssetPackage> Package(
      const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path file = dir / "sheet_header.zip";
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const auto& [path, bytes] : files) {
      zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
      EXPECT_GE(zip_file_add(zip, path.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    // The entries are written to disk here, not when they are added, so the package can be opened
    // only after this call.
    EXPECT_EQ(zip_close(zip), 0);
    return engine::AssetPackage::Open(file.string());
  }

  fs::path dir;
};

TEST_F(HeaderPackageTest, OnlyTextsNamedMetaAreHeadersInPackageOrder) {
  // B02 stands before A01 so that package order differs from sorted order. song-meta.txt counts as
  // a header, so the name need not be exactly meta, while metadata-notes.bin is passed over
  // because it is not a text.
  auto package = Package({{"B02/meta.txt", "B02\nBee\n3\n5\n"},
                          {"B02/localization.txt", "B02_Name"},
                          {"B02/metadata-notes.bin", "not a text"},
                          {"A01/meta.txt", "A01\nAy\n1\n2\n"},
                          {"C03/song-meta.txt", "C03\nSea\n4\n9\n"}});
  ASSERT_NE(package, nullptr);
  const auto headers = MusicGameHeader::LoadAllHeaders(*package);
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].projectName, "B02");
  EXPECT_EQ(headers[1].projectName, "A01");
  EXPECT_EQ(headers[2].projectName, "C03");
  EXPECT_EQ(headers[2].difficultyHard, 9);
}

TEST_F(HeaderPackageTest, OneBrokenHeaderBuildsNoListAndNamesItsEntry) {
  // The first header is sound, so this also shows that no partial list comes back when a later one
  // fails.
  auto package = Package({{"A01/meta.txt", "A01\nAy\n1\n2\n"}, {"B02/meta.txt", "B02\nBee\nthree\n5\n"}});
  ASSERT_NE(package, nullptr);
  try {
    MusicGameHeader::LoadAllHeaders(*package);
    ADD_FAILURE() << "a list with a broken header";
  } catch (const MusicGameHeaderError& e) {
    // The message is the one LoadByHeader gives for the text, with the path of the entry put in
    // front.
    EXPECT_STREQ(e.what(), "B02/meta.txt, line 3: the easy difficulty \"three\" is not a whole number");
  }
}

// The package the game ships: twelve songs, each with its header, picture, preview and name mark,
// each priced by the song-pricing table.
TEST_F(MusicGameHeaderTest, EveryShippedSongHeaderReadsAndHasItsAssetsAndPricingRow) {
  auto package = engine::Assets::Instance().Mount("sheet_header");
  ASSERT_NE(package, nullptr) << "the header package is baked with the content";
  const auto headers = MusicGameHeader::LoadAllHeaders(*package);

  // This is the order of the package, not an alphabetical one, so changing the order of the baked
  // songs changes this list.
  const std::vector<std::string> expected = {"Tobiq01", "QX01",       "Sapphine01", "Corvane01",
                                             "Zun01",   "Muvo01",     "Wenra01",    "Ilsary01",
                                             "Tobiq06", "Sapphine06", "Muvo06",     "Ilsary06"};
  std::vector<std::string> ids;
  for (const MusicGameHeader& header : headers) ids.push_back(header.projectName);
  EXPECT_EQ(ids, expected);

  auto tables = engine::Assets::Instance().Mount("tables");
  ASSERT_NE(tables, nullptr);
  auto prices = tables->Load("song_prices", engine::AssetType::Text);
  ASSERT_NE(prices, nullptr);
  Tabra::CSVFactory factory;
  // The prices go into a static table that outlives the test. The checks from here to the reset at
  // the end are EXPECT, which does not return early, so the reset is reached even when one of them
  // fails.
  Aerivale::MusicGameData::LoadPricing(prices->Text(), factory);

  std::set<std::string> authors;
  for (const MusicGameHeader& header : headers) {
    SCOPED_TRACE(header.projectName);
    const std::string& id = header.projectName;
    // The composer is the id without its number, as the songs' folders are laid out.
    EXPECT_EQ(id.substr(0, id.size() - 2), header.author);
    authors.insert(header.author);
    // Together with the next line this keeps 1 <= easy < hard, so a song can't have two equal
    // difficulties.
    EXPECT_GE(header.difficultyEasy, 1);
    EXPECT_LT(header.difficultyEasy, header.difficultyHard);
    EXPECT_NE(package->FindAddress(id + "/splash-preview", engine::AssetType::Picture), nullptr);
    EXPECT_NE(package->FindAddress(id + "/music-preview", engine::AssetType::Sound), nullptr);
    EXPECT_NE(package->FindAddress(id + "/localization", engine::AssetType::Text), nullptr);
    EXPECT_EQ(Aerivale::MusicGameData::musicPricing.count(id), 1u);
  }
  // Twelve songs by eight composers: Tobiq, Sapphine, Muvo and Ilsary have two each, the other
  // four have one.
  EXPECT_EQ(authors.size(), 8u);
  Aerivale::MusicGameData::musicPricing = {};
}

}  // namespace
