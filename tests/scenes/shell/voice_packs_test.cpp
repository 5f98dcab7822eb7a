// The voice packs in the running game: a new player's voice offer, the game's own "jp" pack
// downloaded from the bucket through the download window with its progress, chosen, and heard in
// the first guidance line; and every way a download can fail ending in the choice to try again,
// with nothing left on disk.
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/desktop/local_services.h"
#include "platform/settings/settings_store.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "support/game/game_harness.h"
#include "support/test_package.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/download_window.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Fault = platform::desktop::LocalServices::Fault;
using testing::HasSubstr;

// A file that cannot be opened gives an empty string rather than an error, which callers use to
// tell a missing archive from a present one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A zip file's bytes with the given entries.
std::string Zip(const std::string& name, const std::vector<testing_support::PackageEntry>& entries) {
  // WriteTestPackage puts the package on disk and returns its path, so the bytes are read back
  // from there. They can then be an entry of another zip, as in VoiceArchive.
  return ReadFile(testing_support::WriteTestPackage(name, entries));
}

// Half a second of a 440 Hz tone as 16-bit mono WAV.
std::string ToneWav() {
  // 24000 frames of two bytes each make 48000 bytes of samples.
  constexpr int kRate = 48000, kFrames = kRate / 2;
  std::string wav;
  // Appends the lowest bytes of a value, least significant first, as WAV wants them: put(16, 4)
  // adds 10 00 00 00 in hex.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  wav += "RIFF";
  // The RIFF size leaves out its own first eight bytes: 36 for the rest of the headers plus 48000
  // of samples gives 48036.
  put(36 + kFrames * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  // Bytes per second, 48000 * 2 = 96000, followed by the bytes per frame and the bits per sample.
  // The three have to agree with the rate and the channel count above.
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(kFrames * 2, 4);
  for (int i = 0; i < kFrames; ++i)
    put(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / kRate))), 2);
  return wav;
}

// The voice pack's archive: the package "cv" at its top, which holds the line's voice, and
// enough of filler that the unpacking takes several frames.
std::string VoiceArchive() {
  std::string filler(3 << 20, '\0');
  // Each byte is mixed from its index, so the filler has no long runs that would compress away,
  // and it is the same on every run.
  for (size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string package =
      Zip("cv-package", {{"assets/cv/Hello.wav", ToneWav()}, {"assets/filler.bin", filler}});
  // A zip within a zip: the outer archive has the single entry "cv", whose bytes are the inner
  // package.
  return Zip("cv-archive", {{"cv", package}});
}

// A voice pack as the game's content bakes and the bucket serves it.
std::string BakedVoiceArchive(const std::string& locale) {
  // The path below "buckets" is the one ServeVoice writes to, so a baked archive is served under
  // the key it was baked for. Without the baked content the result is empty.
  return ReadFile((fs::path(engine::Assets::Instance().PackageFolder()) / "downloads" / "buckets" / "mvrq" /
                   "cv" / "Android" / locale / "cv.zip")
                      .string());
}

// The clip of a voice in the package of a voice pack's archive.
std::shared_ptr<engine::AudioClip> VoiceInArchive(const std::string& archive, const std::string& voice) {
  // Opens both layers in turn, and a failure at either one, or an outer archive with more than the
  // entry "cv", gives null instead of a clip.
  auto zip = engine::AssetPackage::OpenBytes("archive", std::vector<uint8_t>(archive.begin(), archive.end()));
  if (!zip || zip->Entries().size() != 1 || zip->Entries()[0].path != "cv") return nullptr;
  auto inner = zip->LoadEntry(zip->Entries()[0]);
  auto package = inner ? engine::AssetPackage::OpenBytes("cv", inner->bytes) : nullptr;
  auto clip = package ? package->LoadAddress("assets/cv/" + voice, engine::AssetType::Sound) : nullptr;
  return clip ? engine::AudioClip::Decode(clip->bytes, voice) : nullptr;
}

// Looks the text up in the language of the running game, so the same expectation holds for both
// parameters.
std::string Text(const char* key) { return LocalizationManager::GetValue(key); }

// The parameter is the language code the game is started in.
class VoicePacksTest : public testing_support::GameHarness, public testing::WithParamInterface<const char*> {
 protected:
  // The bucket's address has to be in the config before the game starts, and the tests start it in
  // their bodies. ADD_FAILURE is used because an ASSERT returns from its function, which a
  // constructor does not allow.
  VoicePacksTest() {
    platform::desktop::LocalServicesSettings settings;
    settings.folder = DataFolder() + "/server";
    server = std::make_unique<platform::desktop::LocalServices>(settings);
    if (auto error = server->Start()) ADD_FAILURE() << *error;
    config.storagePublicAddress = server->PublicAddress("mvrq");
  }

  // Puts a file where the bucket's public address serves it.
  void Serve(const std::string& key, const std::string& bytes) {
    // The key becomes a path under the server's own folder: "cv/Android/jp/cv.zip" lands in
    // server/buckets/mvrq/cv/Android/jp. The folders are made first, since an ofstream does not
    // create them.
    const fs::path path = fs::path(DataFolder()) / "server" / "buckets" / "mvrq" / key;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void ServeVoice(const std::string& locale, const std::string& bytes) {
    Serve("cv/Android/" + locale + "/cv.zip", bytes);
  }

  // A new player up to the voice offer.
  void StartAsANewPlayer() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(StartOnTitle(GetParam()));
    TapWidget(*Manager().titlePage);
    ASSERT_TRUE(RunUntil(
        [&] {
          engine::AudioClip::WaitForDecodes();  // as the island's own wait does
          return VoiceOfferShown();
        },
        30))
        << "a new player is offered the voices";
    RunFor(0.5);
  }

  DownloadWindow& Window() { return *Manager().downloadWindow; }
  std::string Caption(const engine::Weak<engine::Text>& text) { return text->text; }
  bool Shown(const engine::Object* object) { return object && object->ActiveInHierarchy(); }
  // True for the question after a success as well as after a failure, so a test must read the
  // window's content to tell which one it got.
  bool Asking() { return Ready(Window()) && Shown(Window().controlGroup.Get()); }
  // Files under the downloaded-content folder, in any folder.
  int DownloadedFiles() {
    // A folder that does not exist sets the error code and ends the loop before it begins, so the
    // count is 0 and nothing is thrown.
    const fs::path folder = fs::path(GlobalManager::GetPersistenDataPath()) / "DLCs";
    std::error_code error;
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error))
      files += it->is_regular_file() ? 1 : 0;
    return files;
  }

  std::unique_ptr<platform::desktop::LocalServices> server;
};

INSTANTIATE_TEST_SUITE_P(Languages, VoicePacksTest, testing::Values("ENG", "SC"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(VoicePacksTest, ANewPlayerDownloadsAVoiceChoosesItAndHearsItInATutorialLine) {
  const std::string archive = BakedVoiceArchive("jp");
  ASSERT_FALSE(archive.empty()) << "the content is baked, with the voice packs among the downloads";
  ServeVoice("jp", archive);
  ASSERT_NO_FATAL_FAILURE(StartAsANewPlayer());
  auto& manager = Manager();
  // The captions of the offer are Chinese in both languages under test, hence the literals instead
  // of Text().
  EXPECT_EQ(Caption(manager.predownloadCVJPText), "下载");
  EXPECT_EQ(Caption(manager.predownloadCVSCText), "下载");
  Screenshot(std::string("voice-offer-") + GetParam());

  TapWidget(manager.predownloadCVJPButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Window().open; }, 1));
  EXPECT_TRUE(Shown(Window().progressGroup.Get()));
  EXPECT_FALSE(Shown(Window().controlGroup.Get()));
  EXPECT_THAT(Window().progressText->text, HasSubstr("0%"));
  EXPECT_EQ(server->Requests(), 0) << "the download starts once the window has opened";

  // What the progress line says, frame by frame, until the question.
  std::vector<std::string> lines;
  bool pictured = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::string& line = Window().progressText->text;
        // The condition runs once a frame, so it doubles as a recorder: a line is kept only when
        // it differs from the last one, and a text shown for a single frame is still caught.
        if (lines.empty() || lines.back() != line) lines.push_back(line);
        // One picture is enough, and it waits until the window is ready while the progress is
        // still showing.
        if (!pictured && Ready(Window()) && Shown(Window().progressGroup.Get())) {
          Screenshot(std::string("voice-download-progress-") + GetParam());
          pictured = true;
        }
        return Asking();
      },
      10));
  EXPECT_EQ(server->Requests(), 1);
  EXPECT_THAT(lines, testing::Contains(Text("Extracting"))) << "the unpacking takes frames of its own";
  EXPECT_EQ(Window().content->text, Text("Download_Succeed"));
  EXPECT_EQ(Window().yesName->text, Text("Confirm"));
  EXPECT_FALSE(Shown(&Window().noButton->GetObject()));
  EXPECT_TRUE(GlobalManager::HasCV("jp"));
  Screenshot(std::string("voice-download-done-") + GetParam());

  // The download alone does not choose the voice in the save; the checks that follow expect "jp"
  // once the window is confirmed and closed.
  TapWidget(Window().yesButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return !Window().open && !Window().animating; }, 2));
  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), "jp");
  EXPECT_EQ(Caption(manager.predownloadCVJPText), "已设定");
  EXPECT_EQ(Caption(manager.predownloadCVSCText), "下载");
  auto* jpPicture = dynamic_cast<engine::Image*>(manager.predownloadCVJPButton->TargetGraphic());
  ASSERT_NE(jpPicture, nullptr);
  EXPECT_EQ(jpPicture->sprite, manager.settingOn);
  Screenshot(std::string("voice-offer-chosen-") + GetParam());

  ASSERT_TRUE(RunUntilIsland());
  ASSERT_TRUE(ReadDialogueToItsEnd());
  // The first guidance line, sung in the downloaded pack's voice. What the mixer makes of the
  // dialogue's voice source is measured on its own strip, apart from the island's music and
  // effects, over the line's first second.
  constexpr const char* kLine = "T054_D_01";
  float peak = 0;
  // The filter runs when the mixer is pulled and only reads the samples, so the sound itself is
  // unchanged.
  DialogControl::Instance()->cvPlayer->SetFilter([&peak](engine::AudioBuffer& buffer) {
    for (int i = 0; i < buffer.frames * buffer.channels; ++i)
      peak = std::max(peak, std::abs(buffer.samples[i]));
  });
  // Room for 4800 frames of two channels. Ten pulls make 48000 frames, the second over which the
  // peak is taken.
  std::vector<float> mix(2 * 4800);
  auto loudness = [&] {
    peak = 0;
    for (int pull = 0; pull < 10; ++pull) engine::Mixer::Instance().Pull(mix.data(), 4800);
    return peak;
  };
  RunFor(0.2);
  // The quiet level before the line shows that the later peak comes from the line and not from
  // something already playing on this source.
  const float before = loudness();
  DialogControl::Instance()->StartDialog(kLine);
  RunFor(0.1);
  const float during = loudness();
  EXPECT_LT(before, 0.01f);
  EXPECT_GT(during, 0.1f) << "the pack's voice plays for the line";
  // The frame count identifies the clip: the one the dialogue loaded must be as long as the same
  // line in the served archive.
  const auto heard = DialogControl::Instance()->preloadedCV.find(kLine);
  ASSERT_NE(heard, DialogControl::Instance()->preloadedCV.end());
  const auto jp = VoiceInArchive(archive, kLine);
  const auto sc = VoiceInArchive(BakedVoiceArchive("sc"), kLine);
  ASSERT_TRUE(jp && sc);
  EXPECT_EQ(heard->second->Frames(), jp->Frames()) << "the chosen pack sings, not the built-in one";
  // Were both packs' clips equally long, the check above could not tell one voice from the other.
  EXPECT_NE(jp->Frames(), sc->Frames());

  platform::SettingsStore::Instance().SetString("CV", "OFF");
  ASSERT_TRUE(ReadDialogueToItsEnd());
  RunFor(0.6);
  // Pulls a second and drops its peak, so that sound left over from the first playing is not
  // measured as part of the silent line.
  loudness();
  DialogControl::Instance()->StartDialog(kLine);
  RunFor(0.1);
  EXPECT_LT(loudness(), 0.01f) << "with voices off the line is silent";
  DialogControl::Instance()->cvPlayer->SetFilter(nullptr);
}

TEST_P(VoicePacksTest, APackOnDiskIsChosenWithATapAndTheEmptyLanguageReadsChinese) {
  // The pack is a file named "cv" in its locale's folder. It is written before the game starts,
  // and its content is no real package: the offer reads "设定" for it all the same.
  const fs::path pack = fs::path(GlobalManager::GetPersistenDataPath()) / "DLCs" / "jp" / "cv";
  fs::create_directories(pack.parent_path());
  std::ofstream(pack, std::ios::binary) << "a pack";
  ASSERT_NO_FATAL_FAILURE(StartAsANewPlayer());
  auto& manager = Manager();
  // UpdateCVState turns the empty language into "sc", yet the Chinese caption still asks for a
  // download, since being chosen does not put a pack on disk.
  Aerivale::GameSave::currentSave->cvLang("");
  manager.UpdateCVState();
  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), "sc");
  EXPECT_EQ(Caption(manager.predownloadCVJPText), "设定");
  EXPECT_EQ(Caption(manager.predownloadCVSCText), "下载");
  auto* jpPicture = dynamic_cast<engine::Image*>(manager.predownloadCVJPButton->TargetGraphic());
  ASSERT_NE(jpPicture, nullptr);
  EXPECT_EQ(jpPicture->sprite, manager.settingOff);

  // No frames are run between the tap and the checks: choosing a pack already on disk takes effect
  // within the tap.
  TapWidget(manager.predownloadCVJPButton->GetObject());
  EXPECT_EQ(Aerivale::GameSave::currentSave->cvLang(), "jp");
  EXPECT_EQ(Caption(manager.predownloadCVJPText), "已设定");
  EXPECT_EQ(jpPicture->sprite, manager.settingOn);
  EXPECT_FALSE(Window().open) << "a pack on disk downloads nothing";
  EXPECT_EQ(server->Requests(), 0);

  TapWidget(manager.predownloadCVENDButton->GetObject());
  EXPECT_FALSE(VoiceOfferShown());
  ASSERT_TRUE(RunUntilIsland());
}

// The status counts only with Fault::Status. The archive is a function, so its bytes are built
// when its case is reached, and an empty result means that nothing is served.
struct Failure {
  const char* name;
  Fault fault;
  int status;
  std::string (*archive)();
};

std::string Corrupt() { return std::string(4096, 'x'); }
// The second entry is a proper "cv", so an unpacker that merely skipped the climbing one would
// leave a file behind and fail the test.
std::string Climbing() { return Zip("cv-climbing", {{"../cv", "escaped"}, {"cv", "inside"}}); }
std::string Absolute() { return Zip("cv-absolute", {{"/tmp/cv", "escaped"}}); }
std::string Missing() { return {}; }

// The first two cases serve a good archive over a failing connection, the next three a bad archive
// over a good one, and the last has no file to serve.
const Failure kFailures[] = {
    {"ServerError", Fault::Status, 503, VoiceArchive}, {"CutConnection", Fault::Cut, 0, VoiceArchive},
    {"CorruptArchive", Fault::None, 0, Corrupt},       {"ClimbingEntry", Fault::None, 0, Climbing},
    {"AbsoluteEntry", Fault::None, 0, Absolute},       {"NoPackOnTheServer", Fault::None, 0, Missing},
};

// All the cases run in one game, each beginning at the offer the one before returned to, so a
// failure must also leave the window fit for the next download.
TEST_P(VoicePacksTest, EveryFailureEndsInTheChoiceToTryAgainAndLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(StartAsANewPlayer());
  for (const Failure& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    const std::string archive = failure.archive();
    if (!archive.empty()) ServeVoice("sc", archive);
    server->SetFault(failure.fault, failure.status);
    // The server's count runs on through the cases, so each compares with its own start: one
    // request more means no silent second try.
    const int requests = server->Requests();
    TapWidget(Manager().predownloadCVSCButton->GetObject());
    ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
    EXPECT_EQ(server->Requests(), requests + 1);
    EXPECT_EQ(Window().content->text, Text("Redownload_Hint2"));
    EXPECT_EQ(Window().yesName->text, Text("Redownload"));
    EXPECT_EQ(Window().noName->text, Text("Back"));
    EXPECT_EQ(DownloadedFiles(), 0);
    EXPECT_FALSE(GlobalManager::HasCV("sc"));
    // An entry "../cv" resolved against DLCs would land here; resolved against DLCs/sc it would be
    // in the count of DownloadedFiles.
    EXPECT_FALSE(fs::exists(fs::path(GlobalManager::GetPersistenDataPath()) / "cv"));
    // Another program may own a file of this name, so only one with the escaped entry's content
    // fails the test.
    EXPECT_FALSE(fs::exists("/tmp/cv") && ReadFile("/tmp/cv") == "escaped");
    if (failure.fault == Fault::Status) Screenshot(std::string("voice-download-retry-") + GetParam());

    TapWidget(Window().noButton->GetObject());
    ASSERT_TRUE(RunUntil([&] { return !Window().open && !Window().animating; }, 2));
    EXPECT_EQ(Caption(Manager().predownloadCVSCText), "下载");
    // The last case serves nothing, and an archive left from an earlier case would let its
    // download succeed. Removing a file that is not there is no error.
    fs::remove(fs::path(DataFolder()) / "server" / "buckets" / "mvrq" / "cv" / "Android" / "sc" / "cv.zip");
  }

  // Once the server mends, "Redownload" asks again for the same address, and the pack arrives.
  server->SetFault(Fault::Status, 500);
  TapWidget(Manager().predownloadCVSCButton->GetObject());
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  server->SetFault(Fault::None);
  ServeVoice("sc", VoiceArchive());
  const int requests = server->Requests();
  // The same tap puts the window back to its progress at 0%, before any frame has run.
  TapWidget(Window().yesButton->GetObject());
  EXPECT_THAT(Window().progressText->text, HasSubstr("0%"));
  ASSERT_TRUE(RunUntil([&] { return Asking(); }, 10));
  EXPECT_EQ(server->Requests(), requests + 1);
  EXPECT_EQ(Window().content->text, Text("Download_Succeed"));
  EXPECT_TRUE(GlobalManager::HasCV("sc"));
  // The pack is the only file: the downloaded archive is not kept beside it.
  EXPECT_EQ(DownloadedFiles(), 1);
}

}  // namespace
