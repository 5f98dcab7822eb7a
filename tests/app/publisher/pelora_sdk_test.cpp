// The publisher's wire: each request reaches the host as its method with its arguments in order
// and of their kinds, and each message reaches the handler of its name with the members read
// as the wire writes them.
#include "app/publisher/pelora_sdk.h"
#include "app/publisher/pelora_sdk_listener.h"
#include "app/publisher/pelora_support_android.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "platform/bridge/host_bridge.h"
#include "platform/bridge/local_publisher_host.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using pelorasdk::PeloraSDK;
using platform::HostArgument;
using platform::HostArguments;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Plays the platform side for the tests: it notes what arrives and answers nothing by itself, so a
// message comes back only when a test sends one.
class RecordingHost final : public platform::HostBridge {
 public:
  void HandleCall(std::string_view method, const HostArguments& arguments) override {
    // The method arrives as a view, so it is copied into a string of its own; the record must stay
    // readable after the caller's text is gone.
    calls.emplace_back(std::string(method), arguments);
  }
  // Calls pile up in order of arrival until OnlyCall empties the list. A request whose call is not
  // taken that way would spoil the count of the next one.
  std::vector<std::pair<std::string, HostArguments>> calls;
};

// A listener that writes down each handler it got and what its record held.
class RecordingListener final : public pelorasdk::PeloraSDKListener {
 public:
  // The listener itself never empties this list, so a test that sends several messages either
  // compares the whole history or clears it between steps.
  std::vector<std::string> heard;
  pelorasdk::ErrorInfo error;
  pelorasdk::UserInfo user;
  // Rewarded and interstitial handlers share this one record, as the handlers that take an
  // ErrorInfo share `error`. It holds the last ad message of either kind, so it has to be checked
  // before the next one is sent.
  pelorasdk::AdInfo ad;
  pelorasdk::RealNameStatusInfo realName;
  pelorasdk::ArchivesInfo archives;

  void onInitSuccess() override { heard.push_back("onInitSuccess"); }
  void onInitFailure(const pelorasdk::ErrorInfo& e) override { Error("onInitFailure", e); }
  void onAdInitSuccess() override { heard.push_back("onAdInitSuccess"); }
  void onAdInitFailure(const pelorasdk::ErrorInfo& e) override { Error("onAdInitFailure", e); }
  void onLoginSuccess(const pelorasdk::UserInfo& u) override {
    heard.push_back("onLoginSuccess");
    // The whole record is assigned, not merged: a member the new message lacks takes over as empty
    // instead of keeping the value of an earlier login.
    user = u;
  }
  void onLoginFailure(const pelorasdk::ErrorInfo& e) override { Error("onLoginFailure", e); }
  void onLogoutSuccess() override { heard.push_back("onLogoutSuccess"); }
  void onLogoutFailure(const pelorasdk::ErrorInfo& e) override { Error("onLogoutFailure", e); }
  void onExitGame() override { heard.push_back("onExitGame"); }
  void onContinueGame() override { heard.push_back("onContinueGame"); }
  void onSubmitRoleInfoSuccess() override { heard.push_back("onSubmitRoleInfoSuccess"); }
  void onSubmitRoleInfoFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onSubmitRoleInfoFailure", e);
  }
  void onOpenUserCenterSuccess() override { heard.push_back("onOpenUserCenterSuccess"); }
  void onOpenUserCenterFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onOpenUserCenterFailure", e);
  }
  void onCloseUserCenter() override { heard.push_back("onCloseUserCenter"); }
  void onRewardedAdStartPlay(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdStartPlay", a); }
  void onRewardedAdEndPlay(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdEndPlay", a); }
  // The ad failures bring an AdInfo, so their text ends up in `ad.msg` and `error` stays as it
  // was.
  void onRewardedAdPlayFailure(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdPlayFailure", a); }
  void onRewardedAdClicked(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdClicked", a); }
  void onRewardedAdReward(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdReward", a); }
  void onRewardedAdClosed(const pelorasdk::AdInfo& a) override { Ad("onRewardedAdClosed", a); }
  // The name is part of the wire as it is spelled: a test below sends a message under exactly this
  // name and expects this handler to run.
  void onInterstitialAdStardPlay(const pelorasdk::AdInfo& a) override { Ad("onInterstitialAdStardPlay", a); }
  void onInterstitialAdEndPlay(const pelorasdk::AdInfo& a) override { Ad("onInterstitialAdEndPlay", a); }
  void onInterstitialAdPlayFailure(const pelorasdk::AdInfo& a) override {
    Ad("onInterstitialAdPlayFailure", a);
  }
  void onInterstitialAdShow(const pelorasdk::AdInfo& a) override { Ad("onInterstitialAdShow", a); }
  void onInterstitialAdShowFailure(const pelorasdk::AdInfo& a) override {
    Ad("onInterstitialAdShowFailure", a);
  }
  void onInterstitialAdClicked(const pelorasdk::AdInfo& a) override { Ad("onInterstitialAdClicked", a); }
  void onInterstitialAdClosed(const pelorasdk::AdInfo& a) override { Ad("onInterstitialAdClosed", a); }
  void onGetRealNameStatusSuccess(const pelorasdk::RealNameStatusInfo& r) override {
    heard.push_back("onGetRealNameStatusSuccess");
    realName = r;
  }
  void onGetRealNameStatusFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onGetRealNameStatusFailure", e);
  }
  void onUploadArchivesFileSuccess() override { heard.push_back("onUploadArchivesFileSuccess"); }
  void onUploadArchivesFileFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onUploadArchivesFileFailure", e);
  }
  void onDownloadArchivesFileSuccess(const pelorasdk::ArchivesInfo& a) override {
    heard.push_back("onDownloadArchivesFileSuccess");
    archives = a;
  }
  void onDownloadArchivesFileFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onDownloadArchivesFileFailure", e);
  }
  void onSubmitGameProgressPointSuccess() override { heard.push_back("onSubmitGameProgressPointSuccess"); }
  void onSubmitGameProgressPointFailure(const pelorasdk::ErrorInfo& e) override {
    Error("onSubmitGameProgressPointFailure", e);
  }

 private:
  // The callers pass their own names as literals, which is how a test can tell which failure ran
  // although they all write into the same record.
  void Error(const char* name, const pelorasdk::ErrorInfo& e) {
    heard.push_back(name);
    error = e;
  }
  void Ad(const char* name, const pelorasdk::AdInfo& a) {
    heard.push_back(name);
    ad = a;
  }
};

// A world with one listener object and a recording host. Tests look in two directions: requests go
// through sdk() and are read from `host.calls`, messages go into the listener directly or through
// host.Send and a frame.
class PeloraSDKTest : public testing_support::WorldFixture {
 protected:
  PeloraSDKTest() {
    // The host is in force before the first request, because the layer under the SDK keeps the
    // host it finds when it is made.
    platform::HostBridge::Install(&host);
    engine::World::Build build;
    // The object's name matters beyond this line: setListener passes it to the host, and messages
    // are addressed by it.
    listener = &scene().AddRoot("Publisher Listener").Add<RecordingListener>();
  }
  // The world goes down in the destructor's body, while `host` is still alive; members are
  // destroyed only after the body has ended.
  ~PeloraSDKTest() override { world().Shutdown(); }

  PeloraSDK& sdk() { return *PeloraSDK::getInstance(); }
  // The one call the host received since the last look.
  std::pair<std::string, HostArguments> OnlyCall() {
    // An EXPECT, since GoogleTest's fatal assertions cannot be used in a function that returns a
    // value. The test therefore runs on after a wrong count, and the next line must cope with an
    // empty list, where back() would be undefined.
    EXPECT_EQ(host.calls.size(), 1u);
    auto call = host.calls.empty() ? std::pair<std::string, HostArguments>{} : host.calls.back();
    // Emptying the list lets the next call be counted from zero, and lets a test show with a plain
    // IsEmpty that a refused request did not reach the host.
    host.calls.clear();
    return call;
  }

  RecordingHost host;
  RecordingListener* listener = nullptr;
};

// Going through std::string settles the kind of the argument: in overload resolution a bare char
// pointer converts to bool before it converts to std::string, and the kind is part of what the
// tests compare.
HostArgument Text(const char* text) { return HostArgument(std::string(text)); }

TEST_F(PeloraSDKTest, EveryRequestCallsItsHostMethodWithItsArgumentsInOrder) {
  using Request = void (*)(PeloraSDK&);
  // The lambdas capture nothing, so they convert to plain function pointers. The values a row
  // passes therefore stand in it twice, once in the request and once in the expected arguments.
  const struct {
    Request request;
    const char* method;
    HostArguments arguments;
  } cases[] = {
      {[](PeloraSDK& s) { s.init(); }, "requestSdkInit", {}},
      {[](PeloraSDK& s) { s.login(); }, "requestSdkLogin", {}},
      {[](PeloraSDK& s) { s.logout(); }, "requestSdkLogout", {}},
      {[](PeloraSDK& s) { s.exit(); }, "requestSdkExitGame", {}},
      {[](PeloraSDK& s) { s.openUserCenter(); }, "requestSdkUserCenter", {}},
      {[](PeloraSDK& s) { s.playRewardedAd("jump_time"); }, "requestSdkRewardAd", {Text("jump_time")}},
      {[](PeloraSDK& s) { s.playInsterstitialAd("between"); }, "requestSdkInterstitialAd", {Text("between")}},
      // The empty file name goes as an empty text, not as a missing one.
      {[](PeloraSDK& s) { s.uploadArchivesFile("/saves/Game.sav", ""); },
       "requestSdkUploadArchivesFile",
       {Text("/saves/Game.sav"), Text("")}},
      // The flag goes first, as a boolean object.
      {[](PeloraSDK& s) { s.downloadArchivesFile(true, "/saves/Game-Temp.sav"); },
       "requestSdkDownloadArchivesFile",
       {HostArgument(true), Text("/saves/Game-Temp.sav")}},
      {[](PeloraSDK& s) { s.downloadArchivesFile(false, ""); },
       "requestSdkDownloadArchivesFile",
       {HostArgument(false), Text("")}},
      {[](PeloraSDK& s) { s.closeRightAgeFloatView(); }, "requestSdkCloseRightAgeFloatView", {}},
      {[](PeloraSDK& s) { s.setAccountChangeClose(true); },
       "requestSdkCloseAccountChange",
       {HostArgument(true)}},
      {[](PeloraSDK& s) { s.submitGameProgressPoint("chapter", "2"); },
       "requestSdkGameProgressPoint",
       {Text("chapter"), Text("2")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    c.request(sdk());
    // OnlyCall checks that the request made exactly one call and clears it for the next row; the
    // pair comes back by value, so the clearing does not touch it.
    auto [method, arguments] = OnlyCall();
    EXPECT_EQ(method, c.method);
    EXPECT_EQ(arguments, c.arguments);
  }
}

TEST_F(PeloraSDKTest, ARoleGoesAsElevenTextsInTheirFixedOrderEvenWhenEmpty) {
  // Five members are set and six are left empty. The set ones hold different texts, so a swap
  // between any of their places would show in the comparison.
  pelorasdk::RoleInfo role;
  role.scene = "create";
  role.roleId = "u-7";
  role.roleName = "Ann";
  role.power = "0";
  role.currency = "1";
  sdk().submitRoleInfo(&role);
  auto [method, arguments] = OnlyCall();
  EXPECT_EQ(method, "requestSdkSubmitRoleInfo");
  // The set members land in places 1, 2, 3, 8 and 11: power "0" comes eighth and currency "1"
  // last. The empty ones fill places 4 to 7, 9 and 10, since leaving one out would shift those
  // behind it.
  EXPECT_EQ(arguments, (HostArguments{Text("create"), Text("u-7"), Text("Ann"), Text(""), Text(""), Text(""),
                                      Text(""), Text("0"), Text(""), Text(""), Text("1")}));

  sdk().submitRoleInfo(nullptr);
  // OnlyCall has emptied the list above, so an empty list here means that the null role was
  // stopped before the host.
  EXPECT_THAT(host.calls, IsEmpty());
  EXPECT_TRUE(log.Contains("call submitRoleInfo error, roleInfo is null", engine::LogLevel::Error));
}

TEST_F(PeloraSDKTest, TheListenerIsNamedToTheHostAndItsMessagesReachIt) {
  sdk().setListener(listener);
  auto [method, arguments] = OnlyCall();
  // The name comes from the local host's own constant, so the SDK and the local host are held to
  // the same word.
  EXPECT_EQ(method, platform::LocalPublisherHost::kSetListenerMethod);
  EXPECT_EQ(arguments, HostArguments{Text("Publisher Listener")});

  host.Send("Publisher Listener", "onLoginSuccess", R"({"userId":"u-7","userName":"Ann"})");
  // The message is handed over by name and looked for after a frame has run, not straight after
  // Send.
  Step();
  EXPECT_THAT(listener->heard, ElementsAre("onLoginSuccess"));
  EXPECT_EQ(listener->user.userId, "u-7");

  sdk().setListener(nullptr);
  EXPECT_THAT(host.calls, IsEmpty());
  EXPECT_TRUE(log.Contains("set PeloraSDKListener error, listener is null", engine::LogLevel::Error));
}

TEST_F(PeloraSDKTest, WithoutAHostTheListenerIsRefusedAndRequestsDoNothing) {
  sdk().login();
  // This first request has a part in the setup too: it makes sure the layer exists and has taken
  // `host` before another host is installed.
  EXPECT_EQ(OnlyCall().first, "requestSdkLogin");
  // The layer took this host when it was made; once another is in force it calls neither.
  RecordingHost other;
  // `other` lives on this test's stack. It is taken out of force again further down, before it
  // goes away.
  platform::HostBridge::Install(&other);
  sdk().login();
  EXPECT_THAT(host.calls, IsEmpty());
  EXPECT_THAT(other.calls, IsEmpty());

  // A run without a host at all.
  platform::HostBridge::Install(nullptr);
  // The reset follows the removal of the host, so that the requests below meet a layer made with
  // no host in force, not the one left from the steps above.
  pelorasdk::PeloraSupportAndroid::ResetAll();
  sdk().setListener(listener);
  sdk().login();
  sdk().downloadArchivesFile(true, "/saves/Game-Temp.sav");
  EXPECT_THAT(host.calls, IsEmpty());
  EXPECT_TRUE(log.Contains("set PeloraSDKListener error, current activity is null", engine::LogLevel::Error));
}

TEST_F(PeloraSDKTest, MessagesAreReadIntoTheirRecords) {
  auto& l = *listener;
  // ReceiveMessage is called directly here, without host or frames, so the record can be read on
  // the next line.
  l.ReceiveMessage("onLoginSuccess",
                   R"({"userId":"u-7","userName":"Ann","vsign":"t0k","time":"1767139200"})");
  EXPECT_EQ(l.user.userId, "u-7");
  EXPECT_EQ(l.user.userName, "Ann");
  EXPECT_EQ(l.user.vsign, "t0k");
  EXPECT_EQ(l.user.time, "1767139200");

  l.ReceiveMessage("onDownloadArchivesFileSuccess",
                   R"({"downloadAddress":"file:///a","filePath":"/s/T.sav"})");
  EXPECT_EQ(l.archives.downloadAddress, "file:///a");
  EXPECT_EQ(l.archives.filePath, "/s/T.sav");

  l.ReceiveMessage("onUploadArchivesFileFailure", R"({"msg":"quota"})");
  EXPECT_EQ(l.error.msg, "quota");

  l.ReceiveMessage("onRewardedAdPlayFailure", R"({"placementId":"p","msg":"gone","isDisconnected":true})");
  EXPECT_EQ(l.ad.placementId, "p");
  EXPECT_EQ(l.ad.msg, "gone");
  // The flag has to be true once here: the two later checks for false use the same record, and a
  // flag left over from this message would show in them.
  EXPECT_TRUE(l.ad.isDisconnected);
  // A failure to show carries no network flag, whatever the text says.
  l.ReceiveMessage("onInterstitialAdShowFailure",
                   R"({"placementId":"q","msg":"busy","isDisconnected":true})");
  EXPECT_EQ(l.ad.msg, "busy");
  EXPECT_FALSE(l.ad.isDisconnected);
  // A reward reads only the placement.
  l.ReceiveMessage("onRewardedAdReward", R"({"placementId":"r","msg":"ignored","isDisconnected":true})");
  EXPECT_EQ(l.ad.placementId, "r");
  // The message before left "busy" in this record, so the empty text shows both that "ignored" was
  // not read and that the old text was replaced.
  EXPECT_EQ(l.ad.msg, "");
  EXPECT_FALSE(l.ad.isDisconnected);

  EXPECT_THAT(l.heard,
              ElementsAre("onLoginSuccess", "onDownloadArchivesFileSuccess", "onUploadArchivesFileFailure",
                          "onRewardedAdPlayFailure", "onInterstitialAdShowFailure", "onRewardedAdReward"));
}

TEST_F(PeloraSDKTest, FlagsAndAgesReadAsTheWireWritesThem) {
  // Texts count as flags in either case: "TRUE" is true and "False" is false. The text "yes" also
  // reads as true, while an empty text, a null and a missing member read as false.
  const struct {
    const char* json;
    bool isDisconnected;
  } flags[] = {
      {R"({"isDisconnected":"TRUE"})", true},
      {R"({"isDisconnected":"False"})", false},
      {R"({"isDisconnected":"yes"})", true},
      {R"({"isDisconnected":""})", false},
      {R"({"isDisconnected":false})", false},
      {R"({"isDisconnected":null})", false},
      {R"({})", false},
  };
  for (const auto& f : flags) {
    SCOPED_TRACE(f.json);
    // This handler is used because it does read the flag; onInterstitialAdShowFailure would give
    // false for every row.
    listener->ReceiveMessage("onInterstitialAdPlayFailure", f.json);
    EXPECT_EQ(listener->ad.isDisconnected, f.isDisconnected);
  }

  // The age may come as a number or as digits in a text. What does not fit gives 0: "old" is no
  // number, and 99999999999 is beyond a 32-bit int, where cutting it down would have left
  // 1215752191.
  const struct {
    const char* json;
    bool isReal, isAdult;
    int age;
  } statuses[] = {
      {R"({"isReal":true,"isAdult":false,"age":15})", true, false, 15},
      {R"({"isReal":"true","isAdult":"TRUE","age":"30"})", true, true, 30},
      // Without "age" the age is 0; without "isReal" the player reads as not verified.
      {R"({"isAdult":true})", false, true, 0},
      {R"({"isReal":true,"age":"old"})", true, false, 0},
      {R"({"isReal":true,"age":99999999999})", true, false, 0},
  };
  for (const auto& s : statuses) {
    SCOPED_TRACE(s.json);
    listener->ReceiveMessage("onGetRealNameStatusSuccess", s.json);
    EXPECT_EQ(listener->realName.isReal, s.isReal);
    EXPECT_EQ(listener->realName.isAdult, s.isAdult);
    EXPECT_EQ(listener->realName.age, s.age);
  }
}

TEST_F(PeloraSDKTest, ATextThatIsNotAnObjectGivesAnEmptyRecordAndTheHandlerStillRuns) {
  // The texts cover nothing at all, text that is not JSON, an object cut off in the middle, and
  // valid JSON of the wrong kind: an array, a string and null.
  for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"userId\":", "null"}) {
    SCOPED_TRACE(text);
    listener->heard.clear();
    // Planted so that the empty id below proves the record was replaced; without it an untouched
    // record would pass as well.
    listener->user.userId = "stale";
    listener->ReceiveMessage("onLoginSuccess", text);
    EXPECT_THAT(listener->heard, ElementsAre("onLoginSuccess"));
    EXPECT_EQ(listener->user.userId, "");
    EXPECT_EQ(listener->user.vsign, "");
  }
  // Messages without members never look at the text.
  listener->heard.clear();
  // The space after the escape is needed: hex escapes take as many hex digits as follow, and the
  // "b" of "broken" is one.
  listener->ReceiveMessage("onInitSuccess", "\x01 broken");
  listener->ReceiveMessage("onInterstitialAdStardPlay", R"({"placementId":"s"})");
  EXPECT_THAT(listener->heard, ElementsAre("onInitSuccess", "onInterstitialAdStardPlay"));
  EXPECT_EQ(listener->ad.placementId, "s");

  listener->ReceiveMessage("onSomethingNew", "{}");
  // The list is the same as before the unknown message, so no handler ran for it; the warning with
  // its name is the only trace.
  EXPECT_THAT(listener->heard, ElementsAre("onInitSuccess", "onInterstitialAdStardPlay"));
  EXPECT_TRUE(log.Contains("onSomethingNew", engine::LogLevel::Warning));
}

}  // namespace
