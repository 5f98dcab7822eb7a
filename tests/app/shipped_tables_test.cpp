// The game's own tables under content/tables/ load through the game's loaders, in the order of
// start-up and with one factory, without one logged error. The song pricing belongs to the save's
// records, so the check lives with the layer that sees every loader.
#include "app/save/save_records.h"
#include "app/shell/start_up_tables.h"
#include "data/csv/csv_factory.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/memory_data.h"
#include "data/records/random_dialog.h"
#include "data/records/review_tutorial_data.h"
#include "engine/core/log.h"
#include "platform/files/durable_file.h"
#include "support/world_fixture.h"

#include <filesystem>
#include <functional>
#include <limits>

namespace {

namespace fs = std::filesystem;
const fs::path kTables = fs::path(AERIVALE_TEST_DATA).parent_path().parent_path() / "content" / "tables";

// The fixture's shutdown empties every table again.
class ShippedTablesTest : public testing_support::WorldFixture {};

TEST_F(ShippedTablesTest, LoadWithoutOneLoggedError) {
  Tabra::CSVFactory factory;  // one factory for every table, as at start-up
  for (const auto& [name, load] : StartUpTables()) {
    SCOPED_TRACE(name);
    auto text = platform::ReadWholeFile((kTables / (std::string(name) + ".csv")).string());
    ASSERT_TRUE(text.has_value());
    load(*text, factory);
  }
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  EXPECT_EQ(Aerivale::MemoryData::memoryList.size(), 402u);
  EXPECT_EQ(Aerivale::RandomDialog::randomDialogs.size(), 58u);
  EXPECT_EQ(Aerivale::ReviewTutorialData::reviewTutorialList.size(), 21u);
  EXPECT_EQ(Aerivale::MusicGameData::musicPricing.size(), 12u);
  EXPECT_EQ(Aerivale::DispelBonusData::dispelBonusList.size(), 12u);
  // The free songs are not sold; the ones numbered 06 are, at their discount.
  EXPECT_EQ(Aerivale::MusicGameData::GetPrice("Tobiq01"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Aerivale::MusicGameData::GetPrice("Muvo06"), 640);
}

}  // namespace
