// The China edition's contact with the publisher, against the local publisher host and the
// local time service: login and role report, real-name status and the play-time rules, the
// save's way to and from the cloud archive, and the server time with every kind of reply.
#include "app/publisher/zendo_sdk_interface.h"

#include "app/publisher/publisher_login_link.h"
#include "app/save/save_fixture.h"
#include "app/save/save_time.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/desktop/local_services.h"
#include "platform/files/durable_file.h"
#include "platform/net/http.h"
#include "platform/settings/settings_store.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Aerivale::GameSave;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

// Takes the place of the cloud save that hears about logins. It puts itself into the inherited
// `current` while it lives and takes itself out at its end, so only one may exist at a time.
class FakeCloudSave : public PublisherLoginLink {
 public:
  FakeCloudSave() { current = this; }
  ~FakeCloudSave() override { current = nullptr; }
  void OnUserLoginSucceeded() override { heard.push_back("succeeded"); }
  void OnUserLoginFailed() override { heard.push_back("failed"); }
  std::vector<std::string> heard;
};

// Runs the interface against a local host that really answers. A call goes from the interface to
// the host, the answer comes back as a message in a later frame, and only then do the flags, the
// callbacks and `cloud` change; hence the Settle between an action and most checks.
class ZendoSDKInterfaceTest : public save_test::SaveTest {
 protected:
  ZendoSDKInterfaceTest() {
    // The store is opened in the test's own folder before the interface is made, because the login
    // report depends on the "FirstGame" setting.
    platform::SettingsStore::Instance().Open((folder / "settings.json").string());
    platform::LocalPublisherSettings settings;
    settings.folder = (folder / "publisher").string();
    settings.userName = "Ann";
    host = std::make_unique<platform::LocalPublisherHost>(settings);
    // The host must be in force before the frames below run, since the interface names itself as
    // listener and locks account switching as it starts.
    platform::HostBridge::Install(host.get());
    {
      // The braces end the build before Settle runs the first frames.
      engine::World::Build build;
      zendo = &scene().AddRoot("ZendoSDKInterface").Add<ZendoSDKInterface>();
    }
    // Tests begin with an interface that has already started and registered.
    Settle();
  }
  ~ZendoSDKInterfaceTest() override {
    // The world goes down first, while the settings, the host and the cloud save are still there
    // for whatever its objects do on their way out.
    world().Shutdown();
    platform::SettingsStore::Instance().Reset();
  }

  // The frames that bring the host's answers.
  void Settle() {
    // The number is fixed: an exchange that took more than three frames would look unanswered to
    // the checks that follow.
    for (int i = 0; i < 3; ++i) Step();
  }
  void LogIn() {
    zendo->Login();
    Settle();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(zendo->loggedIn);
  }
  int CallsOf(std::string_view method) const {
    int count = 0;
    // The comparison adds 1 or 0. The count runs over the calls the host has kept, so a test that
    // expects no new call compares the number before and after.
    for (const auto& call : host->Calls()) count += call.first == method;
    return count;
  }
  std::string InSaves(const char* file) const { return (fs::path(GameSave::savePath) / file).string(); }

  std::unique_ptr<platform::LocalPublisherHost> host;
  ZendoSDKInterface* zendo = nullptr;
  // Members are built before the constructor's body runs, so the cloud save is in place before the
  // interface exists.
  FakeCloudSave cloud;
};

TEST_F(ZendoSDKInterfaceTest, AtStartItBecomesTheListenerAndLocksAccountSwitching) {
  EXPECT_TRUE(zendo->ready);
  EXPECT_EQ(ZendoSDKInterface::Instance(), zendo);
  EXPECT_EQ(host->ListenerName(), "ZendoSDKInterface");
  EXPECT_TRUE(host->AccountChangeClosed());

  {
    // A second copy gets the same start as the first. Had it registered itself, the host would now
    // hold "Second" as the listener's name.
    engine::World::Build build;
    scene().AddRoot("Second").Add<ZendoSDKInterface>();
  }
  Settle();
  EXPECT_EQ(ZendoSDKInterface::Instance(), zendo);
  EXPECT_EQ(scene().Find("Second"), nullptr) << "a later copy destroys its own object";
  EXPECT_EQ(host->ListenerName(), "ZendoSDKInterface");
}

TEST_F(ZendoSDKInterfaceTest, ALoginReportsTheRoleAndTellsTheCloudSave) {
  zendo->Login();
  // Checked before any frame runs: asking raises the wait flag and nothing else, and the answer in
  // Settle swaps it for `loggedIn`.
  EXPECT_TRUE(zendo->waitingForLoginCallback);
  EXPECT_FALSE(zendo->loggedIn) << "only the publisher's message logs in";
  Settle();
  EXPECT_TRUE(zendo->loggedIn);
  EXPECT_TRUE(zendo->IsUserLoggedIn());
  EXPECT_FALSE(zendo->waitingForLoginCallback);
  EXPECT_EQ(zendo->userName, "Ann");
  // The code is the publisher's user id, the same text that goes second in the role report; the
  // name goes third.
  EXPECT_EQ(zendo->userCode, host->UserId());
  // "FirstGame" keeps its default: every report names the role as just created.
  EXPECT_THAT(host->LastRole(),
              ElementsAre("create", host->UserId(), "Ann", "1", "1", "1", "1", "0", "1", "1", "1"));
  EXPECT_THAT(cloud.heard, ElementsAre("succeeded"));

  // Logged in already: nothing is asked.
  const int logins = CallsOf("requestSdkLogin");
  zendo->Login();
  EXPECT_EQ(CallsOf("requestSdkLogin"), logins);
  // With no request sent there would be no answer to clear the flag, so it must not be raised
  // here.
  EXPECT_FALSE(zendo->waitingForLoginCallback);

  zendo->Logout();
  EXPECT_TRUE(zendo->loggedIn) << "until the publisher reports it";
  Settle();
  EXPECT_FALSE(zendo->loggedIn);

  // The player is logged out at this point, as a second Login would otherwise ask nothing. With
  // the setting at 0 the report starts with "login" in place of "create".
  platform::SettingsStore::Instance().SetInt("FirstGame", 0);
  zendo->Login();
  Settle();
  EXPECT_EQ(host->LastRole().front(), "login");
}

TEST_F(ZendoSDKInterfaceTest, AFailedLoginClearsTheWaitAndTellsTheCloudSave) {
  // Failures are keyed by the host's method name, and the text is the message the failing answer
  // brings.
  host->Settings().failures["requestSdkLogin"] = "cancelled by the player";
  zendo->Login();
  Settle();
  EXPECT_FALSE(zendo->loggedIn);
  EXPECT_FALSE(zendo->waitingForLoginCallback);
  EXPECT_THAT(cloud.heard, ElementsAre("failed"));
  EXPECT_TRUE(log.Contains("Failed to Login", engine::LogLevel::Error));

  // No login is under way here, so the flag is raised by hand to show that a cancellation clears
  // it.
  zendo->waitingForLoginCallback = true;
  zendo->OnUserLoginCancelled("closed");
  EXPECT_FALSE(zendo->waitingForLoginCallback);
}

TEST_F(ZendoSDKInterfaceTest, RealNameStatusDecidesThePlayTimeRules) {
  GameSave& save = NewCurrentSave();
  enum class Status { Unknown, Unverified, Minor, Adult };
  const struct {
    const char* name;
    Status status;
    // Which of the two matters depends on the status: the unverified limit is 3600 seconds of
    // `total`, the minor's is 5400 seconds of `daily`. Rows with a large value in the other field
    // show that it is ignored.
    float total, daily;
    bool overNoName, overChild;
    // The rest is divided by 60 and rounded up: 3600 - 3599 leaves 1 second, which gives 1; 5400 -
    // 100 leaves 5300, 88.3 minutes, which gives 89; 3600 - 3700 is -100, or -1.67, which gives
    // -1. An adult gets 0 although no limit applies, so 0 alone does not mean that the time is up.
    int minutes;
  } cases[] = {
      {"nothing heard yet", Status::Unknown, 0, 0, true, true, 0},
      {"unverified, just started", Status::Unverified, 0, 0, false, false, 60},
      {"unverified, a second short", Status::Unverified, 3599, 0, false, false, 1},
      {"unverified, exactly at the hour", Status::Unverified, 3600, 0, false, false, 0},
      {"unverified, past the hour", Status::Unverified, 3700, 9000, true, false, -1},
      {"minor, a while today", Status::Minor, 99999, 100, false, false, 89},
      {"minor, exactly at the limit", Status::Minor, 0, 5400, false, false, 0},
      {"minor, past the limit", Status::Minor, 0, 5520, false, true, -2},
      {"adult, however long", Status::Adult, 99999, 99999, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.status == Status::Unknown) {
      host->Settings().realNameFailure = "the service is down";
    } else {
      host->Settings().realNameFailure.clear();
      // The age is 20 in the minor's rows too, so it is the adult flag that makes a minor here,
      // not the age.
      host->Settings().realName = {c.status != Status::Unverified, c.status == Status::Adult, 20};
    }
    host->SendRealNameStatus();
    Settle();
    // Set after the frames, so that nothing they do can change the values the limits are worked
    // out from.
    save.accumulateLoginSeconds = c.total;
    save.accumulateDailyLoginSeconds = c.daily;
    EXPECT_EQ(zendo->realNameStatusReceived, c.status != Status::Unknown);
    EXPECT_EQ(zendo->ExceededNotRealNameTimeLimit(), c.overNoName);
    EXPECT_EQ(zendo->ExceededRealNameChildTimeLimit(), c.overChild);
    EXPECT_EQ(zendo->GetMinsCanStillPlay(), c.minutes);
  }
  // The text stems from the first row. The good statuses that followed did not clear it, so it
  // tells of the last failure, not of the present state.
  EXPECT_EQ(zendo->errorMessage, "the service is down");

  // Without a save every rule answers no.
  GameSave::SetCurrent(nullptr);
  // This is the opposite of a status not yet heard, where both limits count as exceeded.
  EXPECT_FALSE(zendo->ExceededNotRealNameTimeLimit());
  EXPECT_FALSE(zendo->ExceededRealNameChildTimeLimit());
  EXPECT_EQ(zendo->GetMinsCanStillPlay(), 0);
}

TEST_F(ZendoSDKInterfaceTest, AnUnverifiedStatusAfterAnAdultOneKeepsTheAgeButCountsAsUnverified) {
  // 100 seconds past the hour, so the unverified limit applies as soon as the player stops
  // counting as verified.
  NewCurrentSave().accumulateLoginSeconds = 3700;
  zendo->ReceiveRealNameStatus({true, true, 30});
  EXPECT_TRUE(zendo->realNameVerified);
  zendo->ReceiveRealNameStatus({false, false, 0});
  EXPECT_FALSE(zendo->realNameVerified);
  // The message said false, yet the earlier answer stays. The flag therefore means something only
  // together with `realNameVerified`, and the limit below goes by the latter.
  EXPECT_TRUE(zendo->isAdult);
  EXPECT_TRUE(zendo->ExceededNotRealNameTimeLimit());

  // Asking waits for the next status, unless verified already.
  zendo->FetchRealNameStatus();
  EXPECT_TRUE(zendo->waitingForRealName);
  // A minor's status ends the wait just as an adult's would, and it leaves the player verified,
  // which is why the page below starts no new wait.
  zendo->ReceiveRealNameStatus({true, false, 12});
  EXPECT_FALSE(zendo->waitingForRealName);
  zendo->ShowRealNamePage(nullptr);
  EXPECT_FALSE(zendo->waitingForRealName);

  host->Settings().realNameFailure = "no answer";
  host->SendRealNameStatus();
  Settle();
  // The player was verified a moment ago; a failed answer takes that back along with the mark that
  // a status was received.
  EXPECT_FALSE(zendo->realNameVerified);
  EXPECT_FALSE(zendo->realNameStatusReceived);
  EXPECT_TRUE(log.Contains("no answer", engine::LogLevel::Error));
}

TEST_F(ZendoSDKInterfaceTest, TheSaveGoesUpWithItsUploadTimeAndComesBackIntoTheTemporaryFile) {
  GameSave& save = NewCurrentSave();
  // An easily recognised value to follow through the archive and back.
  save.ownDandelion = 321;
  ASSERT_TRUE(GameSave::Save(save));
  LogIn();
  std::vector<std::string> results;
  zendo->TryUploadSave([&](const std::string& message) { results.push_back("uploaded: " + message); },
                       [&] { results.push_back("upload failed"); });
  // Read before any frame runs: the upload time is set inside TryUploadSave itself, not when the
  // host answers. The archived copy is compared with this value.
  const auto stamped = save.lastUploadTime;
  EXPECT_FALSE(Aerivale::IsNever(stamped));
  Settle();
  EXPECT_THAT(results, ElementsAre("uploaded: file upload success"));
  auto archived = GameSave::Load(host->ArchivePath(host->UserId()));
  ASSERT_TRUE(archived);
  EXPECT_EQ(archived->ownDandelion, 321);
  EXPECT_EQ(archived->lastUploadTime.ticks, stamped.ticks) << "the uploaded file carries its own upload time";

  // The temporary stream closes at the end of the statement, so the stale text is on disk before
  // the download begins. A download that left the file alone would then fail to load as a save.
  std::ofstream(InSaves(ZendoSDKInterface::kDownloadFile)) << "stale";
  results.clear();
  zendo->TryDownloadSave([&](const std::string& path) { results.push_back("downloaded: " + path); },
                         [&] { results.push_back("download failed"); });
  Settle();
  EXPECT_THAT(results, ElementsAre("downloaded: " + InSaves(ZendoSDKInterface::kDownloadFile)));
  auto downloaded = GameSave::Load(InSaves(ZendoSDKInterface::kDownloadFile));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->ownDandelion, 321);
}

TEST_F(ZendoSDKInterfaceTest, TransfersThatCannotHappenEndInTheirFailureCallback) {
  GameSave& save = NewCurrentSave();
  std::vector<std::string> results;
  // Both transfers hand a text to their success callback, so one pair of callbacks serves them
  // all, and a wrong success would show up with its text.
  auto onText = [&](const std::string& text) { results.push_back("success " + text); };
  auto onFailed = [&] { results.push_back("failed"); };

  // Not logged in: the download fails at once and asks nothing.
  zendo->TryDownloadSave(onText, onFailed);
  // No frames have run, so the callback was called from within TryDownloadSave.
  EXPECT_THAT(results, ElementsAre("failed"));
  EXPECT_EQ(CallsOf("requestSdkDownloadArchivesFile"), 0);
  // The upload still writes the new upload time, but uploads nothing and says so.
  results.clear();
  zendo->TryUploadSave(onText, onFailed);
  EXPECT_THAT(results, ElementsAre("failed"));
  EXPECT_EQ(CallsOf("requestSdkUploadArchivesFile"), 0);
  // Read from disk, not from memory: equal ticks show that the new time was written even though
  // the upload was refused.
  auto written = GameSave::Load();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->lastUploadTime.ticks, save.lastUploadTime.ticks);

  LogIn();
  const struct {
    const char* name;
    const char* method;
    bool upload;
  } refusals[] = {
      {"the archive cannot be read", "requestSdkDownloadArchivesFile", false},
      {"the archive cannot be kept", "requestSdkUploadArchivesFile", true},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    results.clear();
    // The row's name doubles as the host's failure text, which is how the log check at the end of
    // the loop can find it.
    host->Settings().failures[r.method] = r.name;
    // Both rows start with a stale file. The download removes it before it fails, the upload has
    // no business with it, so its presence afterwards equals `upload`.
    std::ofstream(InSaves(ZendoSDKInterface::kDownloadFile)) << "stale";
    if (r.upload)
      zendo->TryUploadSave(onText, onFailed);
    else
      zendo->TryDownloadSave(onText, onFailed);
    Settle();
    EXPECT_THAT(results, ElementsAre("failed"));
    // A download removes an earlier copy first, so that a failed one leaves nothing to read.
    EXPECT_EQ(fs::exists(InSaves(ZendoSDKInterface::kDownloadFile)), r.upload);
    EXPECT_TRUE(log.Contains(r.name, engine::LogLevel::Info));
  }
  // With the refusals gone, a failure below can come only from the save that could not be written.
  host->Settings().failures.clear();

  // A save that cannot be written is not uploaded: the archive would hold an older game.
  results.clear();
  // A plain file takes the folder's name, so nothing can be written beneath that path.
  fs::remove_all(GameSave::savePath);
  std::ofstream(GameSave::savePath) << "a file where the folder belongs";
  const int uploads = CallsOf("requestSdkUploadArchivesFile");
  zendo->TryUploadSave(onText, onFailed);
  Settle();
  EXPECT_THAT(results, ElementsAre("failed"));
  EXPECT_EQ(CallsOf("requestSdkUploadArchivesFile"), uploads);
}

TEST_F(ZendoSDKInterfaceTest, ATransferMessageWithNothingWaitingOnlyLogs) {
  // The message is empty, so the "file upload success" in the log is the interface's own text. No
  // transfer was started, so there is no callback to run.
  host->Send("ZendoSDKInterface", "onUploadArchivesFileSuccess", "{}");
  host->Send("ZendoSDKInterface", "onDownloadArchivesFileFailure", R"({"msg":"late"})");
  Settle();
  EXPECT_TRUE(log.Contains("Upload Save Success: file upload success", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Download Save Failed: late", engine::LogLevel::Info));
}

TEST_F(ZendoSDKInterfaceTest, TheSDKsOwnReports) {
  // Called on the host directly; the answer still goes to the interface, because it is the
  // registered listener.
  host->Call("requestSdkInit");
  Settle();
  EXPECT_TRUE(zendo->adInitialized);
  EXPECT_FALSE(world().QuitRequested());

  host->Send("ZendoSDKInterface", "onInterstitialAdClosed", R"({"placementId":"x"})");
  Settle();
  EXPECT_TRUE(log.Contains("onInterstitialAdClosed is not implemented", engine::LogLevel::Error));

  // The failure comes after a success on purpose: it shows that `adInitialized` is taken back and
  // not merely left unset.
  host->Settings().failures["requestSdkInit"] = "no platform";
  host->Call("requestSdkInit");
  Settle();
  EXPECT_FALSE(zendo->adInitialized);
  EXPECT_TRUE(world().QuitRequested()) << "the edition cannot run without the publisher's platform";
}

// ---- the server time -----------------------------------------------------------------------------

class ServerTimeTest : public ZendoSDKInterfaceTest {
 protected:
  // The local time service, answering `reply` (empty: its own success) or failing with `fault`.
  void Serve(std::string reply, platform::desktop::LocalServices::Fault fault = {}) {
    // The old service is gone before its successor starts, so the two never run side by side.
    services.reset();
    platform::desktop::LocalServicesSettings settings;
    settings.folder = (folder / "served").string();
    // A fixed clock makes the answer predictable. A quarter is exact in binary, so the time can be
    // compared as a double without a tolerance.
    settings.now = [] { return 1767139200.25; };
    // The reply is captured by copy, since the service uses it long after this call has returned.
    if (!reply.empty()) settings.timeReply = [reply] { return reply; };
    services = std::make_unique<platform::desktop::LocalServices>(settings);
    // Start gives something that tests as true when it fails, hence the ASSERT_FALSE.
    ASSERT_FALSE(services->Start());
    services->SetFault(fault);
    // Taken from the running service after every start, so the interface asks the present one.
    GlobalManager::Configuration().publisherAddress = services->Address();
  }
  ~ServerTimeTest() override {
    services.reset();
    GlobalManager::Configuration() = {};
  }

  // Asks for the time and runs frames until a callback or, for a reply that calls none, the
  // log line of its code.
  std::string Ask() {
    std::string result;
    zendo->GetServerTimeStamp([&] { result = "success"; }, [&] { result = "failed"; });
    // Far beyond the short HTTP time-out of the table test, so a stalled reply ends in its own
    // callback before this limit is reached.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result.empty() &&
           !log.Contains("The time service answered with code", engine::LogLevel::Warning)) {
      if (std::chrono::steady_clock::now() > deadline) return "no answer";
      Step();
      std::this_thread::yield();
    }
    // An empty result here means that the loop was ended by the log line, with neither callback
    // run.
    return result.empty() ? "neither" : result;
  }

  std::unique_ptr<platform::desktop::LocalServices> services;
};

TEST_F(ServerTimeTest, EachReplyEndsInItsCallback) {
  using Fault = platform::desktop::LocalServices::Fault;
  // Kept short for the stalled row, which has to wait it out in full.
  platform::Http::Instance().SetTimeout(0.5);
  const struct {
    const char* name;
    std::string reply;
    Fault fault;
    std::string result;
    // The rows build on each other: a failure leaves the time of the last success. 1767139200.25
    // from the first row stands until the other success brings 1767225600, so reordering rows
    // changes what they must expect. Code 65537 is 65536 + 1 and would pass for the success code 1
    // if cut to 16 bits.
    double time;  // currentServerTime afterwards
  } cases[] = {
      {"the service's success", "", Fault::None, "success", 1767139200.25},
      {"a failure code", R"({"code":0,"msg":"busy","data":{"timestamp":5}})", Fault::None, "failed",
       1767139200.25},
      {"a code it does not know", R"({"code":2,"msg":"?","data":{"timestamp":5}})", Fault::None, "neither",
       1767139200.25},
      {"a body that is not JSON", "<html>gateway</html>", Fault::None, "failed", 1767139200.25},
      {"a success without a time", R"({"code":1,"msg":"ok"})", Fault::None, "failed", 1767139200.25},
      {"a code beyond 16 bits", R"({"code":65537,"data":{"timestamp":5}})", Fault::None, "failed",
       1767139200.25},
      {"another success", R"({"code":1,"msg":"ok","data":{"timestamp":1767225600}})", Fault::None, "success",
       1767225600},
      {"a server error", "", Fault::Status, "failed", 1767225600},
      {"a cut connection", "", Fault::Cut, "failed", 1767225600},
      {"no answer before the time-out", "", Fault::Stall, "failed", 1767225600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The wrapper stops the test if the service did not start, as the ASSERT inside Serve leaves
    // only Serve.
    ASSERT_NO_FATAL_FAILURE(Serve(c.reply, c.fault));
    // Ask also ends on a log line, so one left by an earlier row would end the next wait at once
    // with "neither".
    log.Clear();
    EXPECT_EQ(Ask(), c.result);
    EXPECT_EQ(zendo->currentServerTime, c.time);
  }
}

TEST_F(ServerTimeTest, WithoutAnAddressTheRequestFails) {
  GlobalManager::Configuration().publisherAddress = "";
  EXPECT_EQ(Ask(), "failed");
  // No success came before in this test, so the time is still at its starting value.
  EXPECT_EQ(zendo->currentServerTime, 0);
}

}  // namespace
