// The gallery, the share sheet and the permissions on the desktop.
#include "device_fixture.h"
#include "platform/desktop/desktop_media.h"

#include <cstdlib>
#include <optional>

namespace {

using namespace device_test;
using platform::GalleryResult;
using platform::desktop::DesktopGallery;

// A 1 x 1 picture of the seeds' gold.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\x7f\xb3\xeb\x3f\x00\x08\x9f"
    "\x03\x62\x39\xfa\x0c\x9a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

class MediaTest : public testing_support::WorldFixture {
 protected:
  MediaTest() : folder(FreshFolder("media")) {}
  ~MediaTest() override { fs::remove_all(folder); }

  GalleryResult Save(DesktopGallery& gallery, std::string_view png, const std::string& album,
                     const std::string& name) {
    std::optional<GalleryResult> got;
    gallery.SavePng(png, album, name, [&](const GalleryResult& r) { got = r; });
    EXPECT_FALSE(got);  // reported in a later frame
    RunUntil([&] { return got.has_value(); });
    return got.value_or(GalleryResult{});
  }

  fs::path folder;
};

TEST_F(MediaTest, TheGallerySavesThePngIntoTheGamesAlbum) {
  DesktopGallery gallery({(folder / "Pictures").string()});
  auto saved = Save(gallery, kPng, "Aerivale", "Saved_Memory_101.png");
  ASSERT_TRUE(saved.ok) << saved.error;
  auto file = folder / "Pictures" / "Aerivale" / "Saved_Memory_101.png";
  EXPECT_EQ(saved.path, file.string());
  EXPECT_EQ(ReadFile(file), kPng);

  // Saved again, the picture is replaced, not doubled.
  EXPECT_TRUE(Save(gallery, kPng, "Aerivale", "Saved_Memory_101.png").ok);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Pictures" / "Aerivale"), fs::directory_iterator()),
            1);
}

TEST_F(MediaTest, TheGalleryRefusesWhatItCannotSaveAndSaysWhy) {
  DesktopGallery gallery({(folder / "Pictures").string()});
  struct Case {
    std::string png, album, name, error;
  };
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  DesktopGallery blocked({(folder / "blocker").string()});
  for (const Case& c : {Case{"not a picture", "Aerivale", "a.png", "no PNG"},
                        Case{kPng, "Aerivale", "../a.png", "no album and picture name"},
                        Case{kPng, "..", "a.png", "no album and picture name"},
                        Case{kPng, "Aerivale", ".hidden.png", "no album and picture name"}}) {
    SCOPED_TRACE(c.album + "/" + c.name);
    auto result = Save(gallery, c.png, c.album, c.name);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
  auto failed = Save(blocked, kPng, "Aerivale", "a.png");
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("blocker"), std::string::npos) << failed.error;
  EXPECT_TRUE(log.Contains("was not saved", engine::LogLevel::Warning));
  EXPECT_FALSE(fs::exists(folder / "a.png"));
}

TEST_F(MediaTest, ThePicturesFolderComesFromTheDesktopOrTheHomeFolder) {
  auto record = folder / "asked";
  auto answer = (folder / "Bilder").string();
  DesktopGallery asked({"", RecordingProgram(folder, "user-dir", record, answer).string()});
  EXPECT_EQ(asked.PicturesFolder(), answer);
  EXPECT_EQ(WaitForLines(record), std::vector<std::string>{"PICTURES"});

  const char* home = std::getenv("HOME");
  DesktopGallery fallback({"", (folder / "absent-program").string()});
  EXPECT_EQ(fallback.PicturesFolder(), std::string(home && *home ? home : ".") + "/Pictures");
}

TEST_F(MediaTest, SharingHandsTheFilesAbsolutePathToTheOpener) {
  auto record = folder / "opened";
  platform::desktop::DesktopShareSheet sheet(RecordingProgram(folder, "opener", record).string());
  EXPECT_FALSE(sheet.ShareFile((folder / "absent.png").string(), "image/png"));

  std::ofstream(folder / "-share memory.png", std::ios::binary) << kPng;
  auto was = fs::current_path();
  fs::current_path(folder);
  EXPECT_TRUE(sheet.ShareFile("-share memory.png", "image/png"));
  fs::current_path(was);
  EXPECT_EQ(WaitForLines(record), std::vector<std::string>{(folder / "-share memory.png").string()});
}

TEST_F(MediaTest, PermissionsAreGrantedWithTheAnswerInALaterFrame) {
  platform::desktop::DesktopPermissions permissions;
  EXPECT_TRUE(permissions.Granted(platform::Permission::SaveToGallery));
  std::optional<platform::PermissionAnswer> answer;
  permissions.Request(platform::Permission::PostNotifications,
                      [&](platform::PermissionAnswer a) { answer = a; });
  EXPECT_FALSE(answer);
  Step();
  EXPECT_EQ(answer, platform::PermissionAnswer::Granted);
}

}  // namespace
