// The local publisher host: every request answered with its messages on the main thread, a local
// account that outlasts the program, archives that go up and come back, and the exit question.
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "platform/bridge/local_publisher_host.h"
#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "platform/net/json.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::LocalPublisherHost;

struct Received {
  std::string message;
  std::string text;
  long frame;
  std::thread::id thread;
};

class PublisherHostTest : public testing_support::WorldFixture {
 protected:
  // The data folder has to be set before Restart builds a host, since the host keeps its account
  // file under it.
  PublisherHostTest() {
    folder = fs::temp_directory_path() / ("aerivale-bridge-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform::Paths::Configure(folder.string());
    Restart();
  }
  ~PublisherHostTest() override {
    // The host goes first, while the paths still lead to this test's folder; only then are they
    // reset and the folder removed.
    host.reset();
    platform::Paths::Configure(std::nullopt);
    fs::remove_all(folder);
  }

  // A new host, as after the program starts again, with the game's listener registered.
  void Restart() {
    // Assigning builds the new host before an old one is destroyed, so tests that restart reset
    // host first.
    host = std::make_unique<LocalPublisherHost>();
    platform::HostBridge::Install(host.get());
    // Two steps are needed: the callback is registered under a name and tied to the life of
    // listener, and the call below tells the host to address its messages to that name.
    host->SetReceiver("Publisher", listener, [this](const std::string& message, const std::string& text) {
      received.push_back({message, text, engine::Time::FrameCount(), std::this_thread::get_id()});
    });
    host->Call(LocalPublisherHost::kSetListenerMethod, "Publisher");
  }

  // Makes a request and runs the frames that bring its answers; gives the messages' names.
  template <class... Args>
  std::vector<std::string> Ask(std::string_view method, Args&&... args) {
    // Earlier messages are dropped first, so a later Body sees this request's answers only. Call
    // may only queue them, which the check before the steps proves. Two steps are run because a
    // request can spread its messages over two frames, as the opening and closing of the user
    // centre do.
    received.clear();
    host->Call(method, std::forward<Args>(args)...);
    EXPECT_TRUE(received.empty()) << method << " was answered before a frame ran";
    Step();
    Step();
    std::vector<std::string> names;
    for (auto& r : received) names.push_back(r.message);
    return names;
  }
  // The JSON of the last message of that name.
  nlohmann::json Body(std::string_view message) const {
    // Searching from the back gives the newest message when a name arrived more than once. Text
    // that is no JSON gives a null value, so it is the caller's comparison that fails.
    for (auto r = received.rbegin(); r != received.rend(); ++r)
      if (r->message == message) return platform::ParseJson(r->text).value_or(nlohmann::json());
    ADD_FAILURE() << message << " did not arrive";
    return {};
  }
  // Checks the first message only, as the real-name status follows it. The fatal check leaves this
  // helper, not the calling test.
  void LogIn() { ASSERT_EQ(Ask("requestSdkLogin").front(), "onLoginSuccess"); }

  fs::path folder;
  engine::Owner listener;
  std::unique_ptr<LocalPublisherHost> host;
  std::vector<Received> received;
};

using Names = std::vector<std::string>;

TEST_F(PublisherHostTest, EachRequestIsAnsweredWithItsMessagesOnTheMainThread) {
  // The requests are held as functions so that they run in the loop, in table order, not while the
  // table is built.
  struct Case {
    std::function<Names()> ask;
    Names answers;
  };
  LogIn();
  // The order matters: the login above lets the first logout succeed, after which the user centre
  // and a second logout both fail.
  const Case cases[] = {
      {[&] { return Ask("requestSdkInit"); }, {"onInitSuccess", "onAdInitSuccess"}},
      {[&] {
         return Ask("requestSdkSubmitRoleInfo", "create", "id", "name", "1", "1", "1", "1", "0", "1", "1",
                    "1");
       },
       {"onSubmitRoleInfoSuccess"}},
      {[&] { return Ask("requestSdkRewardAd", "video-1"); },
       {"onRewardedAdStartPlay", "onRewardedAdEndPlay", "onRewardedAdReward", "onRewardedAdClosed"}},
      {[&] { return Ask("requestSdkInterstitialAd", "inter-1"); },
       {"onInterstitialAdStardPlay", "onInterstitialAdShow", "onInterstitialAdEndPlay",
        "onInterstitialAdClosed"}},
      {[&] { return Ask("requestSdkGameProgressPoint", "chapter-2", "extra"); },
       {"onSubmitGameProgressPointSuccess"}},
      {[&] { return Ask("requestSdkExitGame"); }, {"onExitGame"}},
      {[&] { return Ask("requestSdkCloseRightAgeFloatView"); }, {}},
      {[&] { return Ask("requestSdkCloseAccountChange", true); }, {}},
      {[&] { return Ask("requestSdkLogout"); }, {"onLogoutSuccess"}},
      {[&] { return Ask("requestSdkUserCenter"); }, {"onOpenUserCenterFailure"}},
      {[&] { return Ask("requestSdkLogout"); }, {"onLogoutFailure"}},
  };
  const auto main = std::this_thread::get_id();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].ask(), cases[i].answers) << "case " << i;
    for (auto& r : received) EXPECT_EQ(r.thread, main) << r.message;
  }
  // received still holds the answer of the last row, as Ask clears it only when the next request
  // starts.
  EXPECT_EQ(Body("onLogoutFailure")["msg"], "not logged in");
  EXPECT_TRUE(host->AccountChangeClosed());
  EXPECT_EQ(host->ProgressPoints().back(), std::make_pair(std::string("chapter-2"), std::string("extra")));
  EXPECT_EQ(host->LastRole().size(), 11u);
  EXPECT_EQ(host->LastRole()[0], "create");
}

TEST_F(PublisherHostTest, LoginNamesTheLocalAccountAndReportsTheRealNameStatus) {
  engine::LogCapture lines;
  EXPECT_EQ(Ask("requestSdkLogin"), (Names{"onLoginSuccess", "onGetRealNameStatusSuccess"}));
  auto login = Body("onLoginSuccess");
  EXPECT_EQ(login["userId"], host->UserId());
  EXPECT_EQ(login["userName"], "Local player");
  EXPECT_EQ(login["time"], std::to_string((wallClock.UtcTicks() - 621355968000000000) / 10000000));
  const std::string vsign = login["vsign"];
  EXPECT_EQ(vsign.size(), 32u);
  EXPECT_EQ(Body("onGetRealNameStatusSuccess"),
            (nlohmann::json{{"isReal", true}, {"isAdult", true}, {"age", 18}}))
      << "a verified adult unless told otherwise";
  // The captured log is searched for the signature itself, since a login must not write it in any
  // line.
  for (auto& line : lines.Lines()) EXPECT_EQ(line.text.find(vsign), std::string::npos) << line.text;

  // Each login signs anew.
  Ask("requestSdkLogin");
  EXPECT_NE(Body("onLoginSuccess")["vsign"], vsign);
  EXPECT_EQ(Body("onLoginSuccess")["userId"], login["userId"]);

  // The settings are read when the status is sent, so a change applies to the host already
  // running. Nothing clears received here; Body finds the newer status because it searches from
  // the back.
  host->Settings().realName = {.isReal = true, .isAdult = false, .age = 15};
  host->SendRealNameStatus();
  Step();
  EXPECT_EQ(Body("onGetRealNameStatusSuccess"),
            (nlohmann::json{{"isReal", true}, {"isAdult", false}, {"age", 15}}));
  host->Settings().realNameFailure = "verification service down";
  EXPECT_EQ(Ask("requestSdkLogin"), (Names{"onLoginSuccess", "onGetRealNameStatusFailure"}));
  EXPECT_EQ(Body("onGetRealNameStatusFailure")["msg"], "verification service down");
}

TEST_F(PublisherHostTest, TheLocalAccountSurvivesARestart) {
  LogIn();
  const std::string first = host->UserId();
  EXPECT_TRUE(first.starts_with("local-")) << first;
  EXPECT_TRUE(fs::exists(folder / "publisher" / "account.json")) << "kept under the persistent data folder";

  // With the host destroyed, nothing in it can carry the id over; it has to come back from
  // account.json.
  host.reset();
  world().Shutdown();
  engine::Random::Seed(99);  // a fresh id would now differ
  Restart();
  LogIn();
  EXPECT_EQ(Body("onLoginSuccess")["userId"], first);

  // A damaged account file gives a new account rather than none.
  host.reset();
  ASSERT_TRUE(platform::ReplaceFile((folder / "publisher" / "account.json").string(), "{not json"));
  Restart();
  LogIn();
  EXPECT_NE(Body("onLoginSuccess")["userId"], first);
  EXPECT_FALSE(std::string(Body("onLoginSuccess")["userId"]).empty());
}

TEST_F(PublisherHostTest, AnUploadedArchiveDownloadsAgain) {
  const std::string save = (folder / "Saves" / "Game.sav").string();
  const std::string copy = (folder / "Saves" / "Game-Temp.sav").string();
  platform::MakeFolders((folder / "Saves").string());
  // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10. Without it the string
  // would end after "save".
  ASSERT_TRUE(platform::ReplaceFile(save, std::string("save\0bytes", 10)));

  EXPECT_EQ(Ask("requestSdkUploadArchivesFile", save, ""), Names{"onUploadArchivesFileFailure"});
  EXPECT_EQ(Body("onUploadArchivesFileFailure")["msg"], "not logged in");
  LogIn();
  EXPECT_EQ(Ask("requestSdkDownloadArchivesFile", true, copy), Names{"onDownloadArchivesFileFailure"})
      << "nothing uploaded yet";
  EXPECT_EQ(Ask("requestSdkUploadArchivesFile", save, ""), Names{"onUploadArchivesFileSuccess"});
  // The local file changes after the upload, so the download can match only if the host kept its
  // own copy.
  ASSERT_TRUE(platform::ReplaceFile(save, "changed since"));

  EXPECT_EQ(Ask("requestSdkDownloadArchivesFile", true, copy), Names{"onDownloadArchivesFileSuccess"});
  EXPECT_EQ(Body("onDownloadArchivesFileSuccess")["filePath"], copy);
  EXPECT_EQ(Body("onDownloadArchivesFileSuccess")["downloadAddress"],
            "file://" + host->ArchivePath(host->UserId()));
  EXPECT_EQ(platform::ReadWholeFile(copy), std::string("save\0bytes", 10));

  // Without needing the file, only the address comes back.
  fs::remove(copy);
  EXPECT_EQ(Ask("requestSdkDownloadArchivesFile", false, copy), Names{"onDownloadArchivesFileSuccess"});
  EXPECT_FALSE(fs::exists(copy));

  // Refused with a reason: a flag passed as text instead of a bool, a file that does not exist,
  // and a null path.
  struct Refusal {
    std::function<Names()> ask;
    std::string message;
  } refusals[] = {
      {[&] { return Ask("requestSdkDownloadArchivesFile", "true", copy); }, "onDownloadArchivesFileFailure"},
      {[&] { return Ask("requestSdkUploadArchivesFile", (folder / "missing.sav").string(), ""); },
       "onUploadArchivesFileFailure"},
      {[&] { return Ask("requestSdkUploadArchivesFile", nullptr, ""); }, "onUploadArchivesFileFailure"},
  };
  for (auto& refusal : refusals) {
    EXPECT_EQ(refusal.ask(), Names{refusal.message});
    EXPECT_FALSE(std::string(Body(refusal.message)["msg"]).empty());
  }
}

TEST_F(PublisherHostTest, TheExitQuestionIsAnsweredByTheGameOrYes) {
  EXPECT_EQ(Ask("requestSdkExitGame"), Names{"onExitGame"});

  std::function<void(bool)> answer;
  // Keeps the callback instead of calling it, so the test decides when the player answers. Without
  // a question set, as above, the exit is agreed without asking.
  host->Settings().exitQuestion = [&](std::function<void(bool)> a) { answer = std::move(a); };
  EXPECT_EQ(Ask("requestSdkExitGame"), Names{}) << "the question waits for the player";
  ASSERT_TRUE(answer);
  answer(false);
  answer(true);  // a second answer to the same question is ignored
  Step();
  // Ask cleared received, so the one message here belongs to the first answer; the second one sent
  // nothing.
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(received.back().message, "onContinueGame");

  EXPECT_EQ(Ask("requestSdkExitGame"), Names{});
  answer(true);
  Step();
  EXPECT_EQ(received.back().message, "onExitGame");

  // This question is still open when the host is destroyed, so its callback must notice that the
  // host has gone.
  Ask("requestSdkExitGame");
  host.reset();
  answer(true);  // the host is gone: nothing is sent, nothing breaks
  Step();
}

TEST_F(PublisherHostTest, VideosEndAsTheSettingsSay) {
  using platform::VideoOutcome;
  struct Case {
    VideoOutcome outcome;
    const char* method;
    Names answers;
  } cases[] = {
      {VideoOutcome::ClosedEarly, "requestSdkRewardAd", {"onRewardedAdStartPlay", "onRewardedAdClosed"}},
      {VideoOutcome::WatchedAndClicked,
       "requestSdkRewardAd",
       {"onRewardedAdStartPlay", "onRewardedAdClicked", "onRewardedAdEndPlay", "onRewardedAdReward",
        "onRewardedAdClosed"}},
      {VideoOutcome::Disconnected, "requestSdkRewardAd", {"onRewardedAdPlayFailure"}},
      {VideoOutcome::ClosedEarly,
       "requestSdkInterstitialAd",
       {"onInterstitialAdStardPlay", "onInterstitialAdShow", "onInterstitialAdClosed"}},
      {VideoOutcome::WatchedAndClicked,
       "requestSdkInterstitialAd",
       {"onInterstitialAdStardPlay", "onInterstitialAdShow", "onInterstitialAdClicked",
        "onInterstitialAdEndPlay", "onInterstitialAdClosed"}},
      {VideoOutcome::Disconnected, "requestSdkInterstitialAd", {"onInterstitialAdPlayFailure"}},
  };
  for (auto& c : cases) {
    // The outcome is read at each request. A reward comes only with a video watched to its end:
    // closing early skips both the end and the reward message.
    host->Settings().videos = c.outcome;
    EXPECT_EQ(Ask(c.method, "spot"), c.answers) << c.method;
    for (auto& r : received)
      EXPECT_EQ(platform::ParseJson(r.text).value()["placementId"], "spot") << r.message;
  }
  // The last row was a disconnected interstitial, so its message is still in received.
  EXPECT_EQ(Body("onInterstitialAdPlayFailure")["isDisconnected"], true);

  host->Settings().videos = VideoOutcome::Watched;
  // Even with videos set to be watched, an empty or null placement fails. The interstitial then
  // answers with another message than for a lost connection, and that one has no isDisconnected
  // field.
  EXPECT_EQ(Ask("requestSdkRewardAd", ""), Names{"onRewardedAdPlayFailure"});
  EXPECT_EQ(Body("onRewardedAdPlayFailure")["isDisconnected"], false);
  EXPECT_EQ(Ask("requestSdkInterstitialAd", nullptr), Names{"onInterstitialAdShowFailure"});
  EXPECT_FALSE(Body("onInterstitialAdShowFailure").contains("isDisconnected"));
}

TEST_F(PublisherHostTest, FailuresCarryTheirMessageUnchanged) {
  const std::string msg = "the platform said no";
  struct Case {
    const char* method;
    Names answers;
  } cases[] = {
      {"requestSdkInit", {"onInitFailure", "onAdInitFailure"}},
      {"requestSdkLogin", {"onLoginFailure"}},
      {"requestSdkLogout", {"onLogoutFailure"}},
      {"requestSdkUserCenter", {"onOpenUserCenterFailure"}},
      {"requestSdkUploadArchivesFile", {"onUploadArchivesFileFailure"}},
      {"requestSdkDownloadArchivesFile", {"onDownloadArchivesFileFailure"}},
      {"requestSdkSubmitRoleInfo", {"onSubmitRoleInfoFailure"}},
      {"requestSdkGameProgressPoint", {"onSubmitGameProgressPointFailure"}},
      {"requestSdkRewardAd", {"onRewardedAdPlayFailure"}},
      {"requestSdkInterstitialAd", {"onInterstitialAdShowFailure"}},
  };
  for (auto& c : cases) {
    // Assigning replaces the whole table, so only the method of this row is set to fail. The set
    // failure comes before the host's own checks: a logout without a login would otherwise report
    // "not logged in", and two texts are too few for a role report.
    host->Settings().failures = {{c.method, msg}};
    EXPECT_EQ(Ask(c.method, "a", "b"), c.answers) << c.method;
    for (auto& r : received) EXPECT_EQ(platform::ParseJson(r.text).value()["msg"], msg) << r.message;
  }
  EXPECT_FALSE(host->LoggedIn());

  // A role report is eleven texts; anything else is refused.
  host->Settings().failures.clear();
  LogIn();
  EXPECT_EQ(Ask("requestSdkSubmitRoleInfo", "create", "id"), Names{"onSubmitRoleInfoFailure"});
}

TEST_F(PublisherHostTest, TheUserCentreClosesInALaterFrame) {
  LogIn();
  received.clear();
  // Call and single steps are used instead of Ask, whose two steps would hide the frame between
  // opening and closing.
  host->Call("requestSdkUserCenter");
  Step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, "onOpenUserCenterSuccess");
  Step();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].message, "onCloseUserCenter");
  EXPECT_GT(received[1].frame, received[0].frame);
}

TEST_F(PublisherHostTest, MessagesGoOnlyToALiveReceiverOfTheNamedObject) {
  // The receiver's name is fixed when a message is queued. Each init request brings two messages:
  // the first pair goes to Publisher, the second to a name without a receiver, so 2 arrive and not
  // 4.
  host->Call("requestSdkInit");
  host->Call(LocalPublisherHost::kSetListenerMethod, "Somebody else");
  host->Call("requestSdkInit");
  Step();
  EXPECT_EQ(received.size(), 2u) << "the messages sent before the name changed still go to the old name";

  // Messages from another thread arrive on the main thread.
  received.clear();
  // Joined before the step, so the message is certainly queued by then; the sending thread must
  // not run the callback itself.
  std::thread([&] { host->Send("Publisher", "onInitSuccess", "{}"); }).join();
  EXPECT_TRUE(received.empty());
  Step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].thread, std::this_thread::get_id());

  // A receiver whose owner is gone receives nothing.
  auto owner = std::make_unique<engine::Owner>();
  int calls = 0;
  host->SetReceiver("Short-lived", *owner, [&](const std::string&, const std::string&) { ++calls; });
  EXPECT_TRUE(host->HasReceiver("Short-lived"));
  host->Send("Short-lived", "onInitSuccess", "{}");
  // The message is already waiting when its owner goes, so the owner has to be looked at on
  // delivery, not only on sending.
  owner.reset();
  Step();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(host->HasReceiver("Short-lived"));

  // Unknown methods are refused in the log and answer nothing.
  EXPECT_EQ(Ask("requestSdkTeleport"), Names{});
  EXPECT_TRUE(log.Contains("the local publisher host has no method \"requestSdkTeleport\"",
                           engine::LogLevel::Warning));
}

TEST_F(PublisherHostTest, TheHostInForceGoesWithTheEngineShutdown) {
  EXPECT_EQ(platform::HostBridge::Current(), host.get());
  // Shutdown withdraws the host from the bridge without destroying it, so the same one can be
  // installed again. Destroying an installed host withdraws it as well, which leaves no pointer to
  // a dead object.
  world().Shutdown();
  EXPECT_EQ(platform::HostBridge::Current(), nullptr);
  platform::HostBridge::Install(host.get());
  host.reset();
  EXPECT_EQ(platform::HostBridge::Current(), nullptr);
}

}  // namespace
