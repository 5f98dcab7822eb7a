// The song-pricing table: which songs are sold for dandelions, their final price after the
// discount, their default sorting, and the faults that stop start-up.
#include "app/save/save_records.h"
#include "data/records/table_records.h"
#include "support/world_fixture.h"

#include <limits>

namespace {

using Aerivale::MusicGameData;

// GetPrice and GetDefaultSorting both give this value for a song without a row, so in ascending
// order such a song comes after the listed ones.
constexpr int32_t kNotSold = std::numeric_limits<int32_t>::max();

class MusicPricingTest : public testing_support::WorldFixture {
 protected:
  // The pricing table is static, so it is emptied after each test; otherwise the next test would
  // still find these rows.
  ~MusicPricingTest() override { MusicGameData::musicPricing = {}; }
  Tabra::CSVFactory factory;
};

TEST_F(MusicPricingTest, TheFinalPriceIsTheListPriceLessItsDiscountTruncated) {
  struct Case {
    const char* price;
    const char* discount;
    int32_t expected;
  };
  // 99 less half is 49.5, which truncates to 49. A fraction and a percentage both work as a
  // discount: 0.1 and 10% each take 15 from 150. Zero and negative prices count as sold; text, a
  // blank, a decimal point, an exponent or a number one past the int32_t range does not.
  const Case cases[] = {
      {"99", "0.5", 49},
      {"150", "0.1", 135},
      {"150", "10%", 135},
      {"800", "20%", 640},
      {"600", "", 600},
      {" +600 ", "", 600},
      {"-5", "", -5},
      {"0", "", 0},
      {"Free", "", kNotSold},
      {"", "0.5", kNotSold},
      {"600.5", "", kNotSold},
      {"1e3", "", kNotSold},
      {"2147483648", "", kNotSold},
      {"900", "soon", 900},  // a malformed discount is logged and counts as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " at " + c.discount);
    MusicGameData::LoadPricing(
        std::string("SongID,Price,Sorting,Discount\nSong01,") + c.price + ",3," + c.discount + "\n", factory);
    EXPECT_EQ(MusicGameData::GetPrice("Song01"), c.expected);
    // The flag has to agree with the price: 0 and -5 are still prices of sold songs.
    EXPECT_EQ(MusicGameData::musicPricing.at("Song01").useDandelionToPurchase, c.expected != kNotSold);
  }
}

TEST_F(MusicPricingTest, RowsAreReadBySongIdAndAMissingSongIsNotSold) {
  MusicGameData::LoadPricing(
      "SongID,Price,Sorting,Discount\n"
      "Tobiq01,Free,1,\n"
      "Muvo06,800,11,20%\n"
      "Ilsary06,900,,\n",
      factory);
  ASSERT_EQ(MusicGameData::musicPricing.size(), 3u);
  const auto& muvo = MusicGameData::musicPricing.at("Muvo06");
  EXPECT_EQ(muvo.songID, "Muvo06");
  EXPECT_TRUE(muvo.useDandelionToPurchase);
  EXPECT_EQ(muvo.requireDandelion, 800);
  EXPECT_EQ(muvo.defaultSorting, 11);
  EXPECT_FLOAT_EQ(muvo.discount, 0.2f);
  EXPECT_EQ(muvo.GetFinalDandelion(), 640);
  // A song marked Free stores a price of 0, so requireDandelion alone cannot tell it from a song
  // sold for 0; the flag does.
  const auto& free = MusicGameData::musicPricing.at("Tobiq01");
  EXPECT_FALSE(free.useDandelionToPurchase);
  EXPECT_EQ(free.requireDandelion, 0);

  EXPECT_EQ(MusicGameData::GetDefaultSorting("Tobiq01"), 1);
  EXPECT_EQ(MusicGameData::GetDefaultSorting("Ilsary06"), 0);  // blank
  EXPECT_EQ(MusicGameData::GetDefaultSorting("Zun01"), kNotSold);
  EXPECT_EQ(MusicGameData::GetPrice("Zun01"), kNotSold);

  // Loading again replaces the table whole.
  MusicGameData::LoadPricing("SongID,Price,Sorting,Discount\nZun01,5,1,\n", factory);
  EXPECT_EQ(MusicGameData::GetPrice("Muvo06"), kNotSold);
  EXPECT_EQ(MusicGameData::GetPrice("Zun01"), 5);
}

TEST_F(MusicPricingTest, ARepeatedSongOrAMissingColumnStopsTheLoadAndAShutdownEmptiesTheTable) {
  EXPECT_THROW(MusicGameData::LoadPricing("SongID,Price,Sorting,Discount\nA,1,1,\nA,2,2,\n", factory),
               Aerivale::TableError);
  EXPECT_THROW(MusicGameData::LoadPricing("SongID,Price,Sorting\nA,1,1\n", factory), Tabra::CSVOutOfRange);
  // The factory is left empty for the next table either way.
  EXPECT_FALSE(factory.CSVLoaded());

  // The same factory loads again after both throws. The one row is asserted first, so that the
  // empty table below is the work of Shutdown.
  MusicGameData::LoadPricing("SongID,Price,Sorting,Discount\nA,1,1,\n", factory);
  ASSERT_EQ(MusicGameData::musicPricing.size(), 1u);
  world().Shutdown();
  EXPECT_TRUE(MusicGameData::musicPricing.empty());
}

}  // namespace
