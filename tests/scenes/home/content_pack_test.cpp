// The art album's content pack in the running game: the home scene's download question, the
// download window's progress and its two endings, and an album already on disk asking nothing.
#include "app/downloads/iap_manager.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "platform/desktop/local_services.h"
#include "support/game/game_harness.h"
#include "support/test_package.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"
#include "ui/windows/download_window.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Aerivale::IAPManager;
using Fault = platform::desktop::LocalServices::Fault;
using testing::HasSubstr;

// Looked up in the language the game runs in, so the same expectations serve both languages.
std::string Text(const char* key) { return LocalizationManager::GetValue(key); }

// Runs the game against a local content server whose folder lies under the test's own data folder.
// The server has no album until ServeAlbum is called, which lets a test choose between a failed
// and a successful download.
class ContentPackTest : public testing_support::GameHarness, public testing::WithParamInterface<const char*> {
 protected:
  // The language parameter is read only when forChina is false. The China test is a plain TEST_F
  // without a parameter, where GetParam would fail.
  explicit ContentPackTest(bool forChina = false) {
    config.forChina = forChina;
    platform::desktop::LocalServicesSettings settings;
    settings.folder = DataFolder() + "/server";
    server = std::make_unique<platform::desktop::LocalServices>(settings);
    // A fatal assertion cannot be used in a constructor, so a failed start is recorded and the
    // setup goes on.
    if (auto error = server->Start()) ADD_FAILURE() << *error;
    // Set before StartOnIsland, so the game starts with the local server as its content address.
    config.contentAddress = server->ContentAddress();
    StartOnIsland(forChina ? "SC" : GetParam());
  }

  // Puts the package where the address asked for by AskForTheAlbum leads: "/images/Android/" and
  // "Album1.zip" below the server's content folder.
  void ServeAlbum() {
    const fs::path path = fs::path(DataFolder()) / "server" / "content" / "images" / "Android" / "Album1.zip";
    fs::create_directories(path.parent_path());
    std::ifstream in(
        testing_support::WriteTestPackage("album-archive", {{"album1", std::string(200000, 'a')}}),
        std::ios::binary);
    // The unnamed stream closes at the end of this statement, so the archive is complete before a
    // request can ask for it.
    std::ofstream(path, std::ios::binary) << in.rdbuf();
  }
  void AskForTheAlbum() { IAPManager::Instance()->TryDownloadDLCs("/images/Android/", "Album1.zip"); }

  ConfirmationWindow& Dialog() { return *MainUI::Instance()->confirmation; }
  DownloadWindow& Window() { return *MainUI::Instance()->downloadWindow; }
  // True at both endings, the retry question and the finished download, since each shows the
  // buttons. Check the content text afterwards to tell which one was reached.
  bool Asking() { return Ready(Window()) && Window().controlGroup->ActiveInHierarchy(); }

  std::unique_ptr<platform::desktop::LocalServices> server;
};

// The language becomes part of the test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Languages, ContentPackTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(ContentPackTest, TheAlbumIsAskedForDownloadedAgainAfterAFailureAndPutInPlace) {
  ASSERT_NE(IAPManager::Instance(), nullptr);
  AskForTheAlbum();
  ASSERT_TRUE(RunUntilReady(Dialog()));
  EXPECT_EQ(Dialog().content->text, Text("Download_Warning"));
  EXPECT_EQ(Dialog().yesName->text, Text("OK"));
  EXPECT_EQ(Dialog().noName->text, Text("Cancel"));

  // Not on the server yet: the retry question.
  TapWidget(Dialog().yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  EXPECT_FALSE(Dialog().open);
  // One request for one tap: a failure is not tried again without the player.
  EXPECT_EQ(server->Requests(), 1);
  EXPECT_EQ(Window().content->text, Text("Redownload_Hint"));
  EXPECT_EQ(Window().yesName->text, Text("Redownload"));
  EXPECT_EQ(Window().noName->text, Text("Back"));
  EXPECT_FALSE(GlobalManager::CheckHasDLC("album1"));
  Screenshot(std::string("content-pack-retry-") + GetParam());

  // "Redownload" starts over from "0%" with the same address, which answers now.
  ServeAlbum();
  server->SetFault(Fault::Chunked);  // no length: the line tells what has arrived
  TapWidget(Window().yesButton->GetObject());
  EXPECT_TRUE(Window().progressGroup->ActiveInHierarchy());
  EXPECT_THAT(Window().progressText->text, HasSubstr("0%"));
  Screenshot(std::string("content-pack-progress-") + GetParam());
  std::vector<std::string> lines;
  // The condition also samples: each time it is evaluated it notes the progress line if it differs
  // from the last one noted. The empty check comes first because back() needs an element.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (lines.empty() || lines.back() != Window().progressText->text)
          lines.push_back(Window().progressText->text);
        return Asking();
      },
      10));
  // The count runs over the whole test: one failed request and one that succeeded.
  EXPECT_EQ(server->Requests(), 2);
  for (const auto& line : lines)
    EXPECT_THAT(line, testing::Not(HasSubstr("-"))) << "no share of an unknown total";
  EXPECT_EQ(Window().content->text, Text("Put_In_RockStorage"));
  EXPECT_EQ(Window().yesName->text, Text("Confirm"));
  // A finished download leaves nothing to refuse, so only the confirming button is shown.
  EXPECT_FALSE(Window().noButton->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(GlobalManager::CheckHasDLC("album1"));
  Screenshot(std::string("content-pack-done-") + GetParam());

  TapWidget(Window().yesButton->GetObject());
  // The window counts as gone only when its closing animation has ended too.
  ASSERT_TRUE(RunUntil([&] { return !Window().open && !Window().animating; }, 2));

  // With the album on disk nothing is asked.
  AskForTheAlbum();
  // Something that must not happen cannot be waited for, so a second is given for a question to
  // appear.
  RunFor(1);
  EXPECT_FALSE(Dialog().open);
  EXPECT_FALSE(Window().open);
  EXPECT_EQ(server->Requests(), 2);
}

TEST_P(ContentPackTest, CancellingTheQuestionDownloadsNothing) {
  // The album is there to be had, so a count of 0 comes from the refusal and not from a missing
  // file.
  ServeAlbum();
  AskForTheAlbum();
  ASSERT_TRUE(RunUntilReady(Dialog()));
  TapWidget(Dialog().noButton->GetObject());
  RunFor(1);
  EXPECT_FALSE(Dialog().open);
  EXPECT_FALSE(Window().open);
  EXPECT_EQ(server->Requests(), 0);
}

// The China edition asks for the album through its publisher's interface, which runs the same
// question and download.
class ChinaContentPackTest : public ContentPackTest {
 protected:
  ChinaContentPackTest() : ContentPackTest(true) {}
};

TEST_F(ChinaContentPackTest, ThePublishersAlbumTriggerAsksAndDownloadsOnce) {
  ASSERT_NE(ZendoSDKInterface::Instance(), nullptr);
  ServeAlbum();
  ZendoSDKInterface::Instance()->TryDownloadDLCs("/images/Android/", "Album1.zip");
  ASSERT_TRUE(RunUntilReady(Dialog()));
  TapWidget(Dialog().yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  // Asking would also be true after a failure; this text shows that the download succeeded.
  EXPECT_EQ(Window().content->text, Text("Put_In_RockStorage"));
  EXPECT_TRUE(GlobalManager::CheckHasDLC("album1"));
  TapWidget(Window().yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Window().open; }, 5));

  // On disk now: nothing is asked again.
  ZendoSDKInterface::Instance()->TryDownloadDLCs("/images/Android/", "Album1.zip");
  RunFor(1);
  EXPECT_FALSE(Dialog().open);
  // Still the one request from the first trigger.
  EXPECT_EQ(server->Requests(), 1);
}

}  // namespace
