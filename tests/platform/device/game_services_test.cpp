// Game services on the desktop: local sign-in, and saved games in a folder where the newest
// version wins when a sync has left more than one.
#include "device_fixture.h"
#include "platform/desktop/desktop_game_services.h"

#include <optional>
#include <set>

namespace {

using namespace device_test;
using platform::SavedGame;
using platform::SavedGameResult;
using platform::SavedGameStatus;
using platform::desktop::DesktopGameServices;

// Drives DesktopGameServices through sign-in, open, read and write against a real saves folder,
// and checks both the results and the files left there. Results arrive through callbacks in a
// later frame, so the helpers start a call, run frames until its callback has stored a result, and
// return that as a plain value. Tests sign in first unless they check the refusal. PlaceVersion
// bypasses the service and puts encoded versions straight into the folder, which is how conflicts
// are staged.
class GameServicesTest : public testing_support::WorldFixture {
 protected:
  GameServicesTest() : folder(FreshFolder("saved-games")) {
    fs::create_directories(folder / "saves");
    Make((folder / "saves").string());
  }
  ~GameServicesTest() override { fs::remove_all(folder); }

  // Replaces the whole service, as a restart would: files stay, but the sign-in is lost, so
  // callers sign in again before using saved games.
  void Make(std::string savesFolder) {
    services = std::make_unique<DesktopGameServices>(
        platform::desktop::DesktopGameServicesSettings{std::move(savesFolder), "Robin"});
  }
  void SignIn() {
    bool in = false;
    // The listener captures a local by reference, so it must be gone before this method returns;
    // otherwise a later sign-in would write to a dead variable.
    engine::Owner once;  // the listener goes with this call
    services->signInSucceeded.Add(once, [&] { in = true; });
    services->SignIn();
    RunUntil([&] { return in; });
  }

  // Each call waits for its result, which never comes in the calling frame.
  std::pair<SavedGameResult, SavedGame> Open(const std::string& name = "game.sav") {
    std::optional<std::pair<SavedGameResult, SavedGame>> got;
    services->Open(name, [&](const SavedGameResult& r, const SavedGame& g) { got.emplace(r, g); });
    // The callback must not run inside the call itself, so nothing may have arrived yet.
    EXPECT_FALSE(got);
    RunUntil([&] { return got.has_value(); });
    // Falls back to a default pair if no result came, so a failed wait ends in failed expectations
    // and not in reading an empty optional.
    return got.value_or(std::pair<SavedGameResult, SavedGame>{});
  }
  std::pair<SavedGameResult, std::string> Read(const SavedGame& game) {
    std::optional<std::pair<SavedGameResult, std::string>> got;
    services->Read(game, [&](const SavedGameResult& r, const std::string& bytes) { got.emplace(r, bytes); });
    RunUntil([&] { return got.has_value(); });
    return got.value_or(std::pair<SavedGameResult, std::string>{});
  }
  std::pair<SavedGameResult, SavedGame> Write(const SavedGame& game, std::string bytes,
                                              std::string description = "Saved game at 09/01/2022 00:00:00") {
    std::optional<std::pair<SavedGameResult, SavedGame>> got;
    // The modified time is left at its default because the service sets it when writing; the first
    // test compares it with the clock.
    platform::SavedGameMetadata metadata{std::move(description), engine::TimeSpan(5, 0, 0), {}};
    services->Write(game, std::move(bytes), metadata,
                    [&](const SavedGameResult& r, const SavedGame& g) { got.emplace(r, g); });
    RunUntil([&] { return got.has_value(); });
    return got.value_or(std::pair<SavedGameResult, SavedGame>{});
  }

  // A version as another computer would have left it in the folder.
  void PlaceVersion(const std::string& file, int64_t modifiedTicks, int64_t revision,
                    const std::string& bytes) {
    // The header names game.sav whatever the file is called, so a copy such as game.sav.laptop
    // still claims to be the same saved game.
    SavedGame game{
        "game.sav", {"elsewhere", engine::TimeSpan(1, 0, 0), engine::DateTime(modifiedTicks)}, revision};
    std::ofstream(folder / "saves" / file, std::ios::binary) << DesktopGameServices::Encode(game, bytes);
  }
  // A set, because directory order is unspecified and the comparisons must not depend on it.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder / "saves")) files.insert(e.path().filename().string());
    return files;
  }

  fs::path folder;
  std::unique_ptr<DesktopGameServices> services;
  engine::Owner owner;
};

TEST_F(GameServicesTest, SignedInLocallyASavedGameIsWrittenAndReadBack) {
  EXPECT_EQ(services->LocalPlayerName(), "");
  EXPECT_EQ(Open().first.status, SavedGameStatus::NotSignedIn);
  SignIn();
  EXPECT_TRUE(services->SignedIn());
  EXPECT_EQ(services->LocalPlayerName(), "Robin");

  auto [opened, fresh] = Open();
  ASSERT_TRUE(opened.Succeeded()) << opened.error;
  // Opening a name that has no file yet succeeds, and revision 0 marks it as never written.
  EXPECT_EQ(fresh.revision, 0);
  auto [empty, none] = Read(fresh);
  EXPECT_TRUE(empty.Succeeded());
  EXPECT_EQ(none, "");  // never written: no bytes

  // The explicit length keeps the zero byte that would otherwise end the string after "save". It
  // counts 21 characters plus the literal's closing zero, so the data also ends in a zero byte
  // that must survive.
  std::string bytes("save\0with\nevery\xff byte", 22);
  auto writtenAt = engine::DateTime::UtcNow();
  auto [wrote, written] = Write(fresh, bytes);
  ASSERT_TRUE(wrote.Succeeded()) << wrote.error;
  EXPECT_EQ(written.revision, 1);
  EXPECT_EQ(written.metadata.modified, writtenAt);

  auto [reopened, again] = Open();
  EXPECT_EQ(again.metadata.description, "Saved game at 09/01/2022 00:00:00");
  EXPECT_EQ(again.metadata.playedTime, engine::TimeSpan(5, 0, 0));
  EXPECT_EQ(again.revision, 1);
  EXPECT_EQ(Read(again).second, bytes);
  // One file only: the write must leave no temporary file beside the saved game.
  EXPECT_EQ(Files(), std::set<std::string>{"game.sav"});

  services->SignOut();
  // A SavedGame obtained while signed in gives no access after sign-out; each call checks again.
  EXPECT_EQ(Read(again).first.status, SavedGameStatus::NotSignedIn);
  EXPECT_EQ(Write(again, "x").first.status, SavedGameStatus::NotSignedIn);
}

TEST_F(GameServicesTest, OnAConflictTheNewerVersionWinsAndTheOthersGo) {
  constexpr int64_t kHour = engine::TimeSpan::kTicksPerHour;
  int64_t now = engine::DateTime::UtcNow().Ticks();
  struct Case {
    const char* what;
    int64_t mainModified, mainRevision, copyModified, copyRevision;
    const char* winner;
  };
  // The modified time decides first and the revision only breaks ties. In the first row the copy
  // wins with revision 3 against 9 because it is an hour newer; in the last the times are equal,
  // so 5 beats 4.
  for (const Case& c : {Case{"the copy is newer", now - 2 * kHour, 9, now - kHour, 3, "copy"},
                        Case{"the main file is newer", now - kHour, 3, now - 2 * kHour, 9, "main"},
                        Case{"same moment: more writes win", now, 4, now, 5, "copy"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder / "saves");
    fs::create_directories(folder / "saves");
    PlaceVersion("game.sav", c.mainModified, c.mainRevision, "main");
    PlaceVersion("game.sav.laptop", c.copyModified, c.copyRevision, "copy");
    // Shares the prefix game.sav but has no dot after it, so it is not a copy: matching by prefix
    // alone would delete another saved game.
    std::ofstream(folder / "saves" / "game.savings") << "another saved game entirely";
    // From the second row on, the service remade at the end of the previous round is already
    // signed in.
    if (!services->SignedIn()) SignIn();

    auto [opened, game] = Open();
    ASSERT_TRUE(opened.Succeeded()) << opened.error;
    EXPECT_EQ(Read(game).second, c.winner);
    EXPECT_EQ(Files(), (std::set<std::string>{"game.sav", "game.savings"}));
    // The winner is the saved game now, also for the next start.
    Make((folder / "saves").string());
    SignIn();
    EXPECT_EQ(Read(Open().second).second, c.winner);
  }
}

TEST_F(GameServicesTest, AWriteCountsOnFromTheStoredVersionSoItIsNeverBeatenByIt) {
  SignIn();
  auto stale = Open().second;  // opened before another computer's copy arrived
  PlaceVersion("game.sav", engine::DateTime::UtcNow().Ticks(), 7, "from the laptop");
  auto written = Write(stale, "from here").second;
  // The stale handle still holds revision 0, but the count continues from the 7 on disk, giving 8
  // and not 1. Should both versions carry the same time, the higher revision then decides for the
  // new one.
  EXPECT_EQ(written.revision, 8);
  EXPECT_EQ(Read(Open().second).second, "from here");
}

TEST_F(GameServicesTest, FailuresAreReported) {
  SignIn();
  PlaceVersion("game.sav", 0, 1, "");
  // Opening the stream truncates the file, so the valid header is gone. Content that cannot be
  // decoded is reported as Damaged, apart from the Failed used for folder trouble.
  std::ofstream(folder / "saves" / "game.sav") << "no header at all";
  EXPECT_EQ(Open().first.status, SavedGameStatus::Damaged);

  // A regular file in the path makes creating the folder below it impossible for any user, whereas
  // removed permissions would not stop root.
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  Make((folder / "blocker" / "saves").string());
  SignIn();
  auto [opened, game] = Open();
  EXPECT_EQ(opened.status, SavedGameStatus::Failed);
  auto [wrote, unchanged] = Write(game, "bytes");
  EXPECT_EQ(wrote.status, SavedGameStatus::Failed);
  EXPECT_NE(wrote.error.find("blocker"), std::string::npos) << wrote.error;
  // A failed write must not advance the revision, or the caller would hold a count that no stored
  // version has.
  EXPECT_EQ(unchanged.revision, 0);
  EXPECT_EQ(Open("../escape").first.status, SavedGameStatus::Failed);
}

}  // namespace
