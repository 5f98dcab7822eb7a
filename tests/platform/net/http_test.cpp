// The HTTP client against the loopback services: results and progress on the main thread, every
// end state, files that appear only whole, and no secret in the log.
#include "platform/desktop/curl_http.h"
#include "platform/net/json.h"
#include "platform/net/loopback_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::HttpOutcome;
using platform::HttpProgress;
using platform::HttpResponse;
using Fault = platform::desktop::LocalServices::Fault;

class HttpTest : public testing_support::LoopbackFixture {
 protected:
  // Sends a GET and steps frames until its result has arrived.
  HttpResponse Fetch(const std::string& url, std::vector<HttpProgress>* progress = nullptr) {
    std::optional<HttpResponse> result;
    http.Get(
        url,
        [&](const HttpProgress& p) {
          if (progress) progress->push_back(p);
        },
        [&](const HttpResponse& r) { result = r; });
    StepUntil([&] { return result.has_value(); });
    return result.value_or(HttpResponse{});
  }

  platform::desktop::CurlHttp http;
};

TEST_F(HttpTest, AGetReportsGrowingProgressAndTheWholeBodyOnTheMainThread) {
  auto bytes = Pattern(3 << 20);
  Serve("content/images/Album1.zip", bytes);
  auto mainThread = std::this_thread::get_id();
  std::vector<HttpProgress> progress;
  bool onMain = true;
  std::optional<HttpResponse> result;
  http.Get(
      server->ContentAddress() + "images/Album1.zip",
      [&](const HttpProgress& p) {
        onMain &= std::this_thread::get_id() == mainThread;
        progress.push_back(p);
      },
      [&](const HttpResponse& r) {
        onMain &= std::this_thread::get_id() == mainThread;
        result = r;
      });
  EXPECT_FALSE(result) << "a result never arrives inside the call";
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(result->outcome, HttpOutcome::Success);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, bytes);
  ASSERT_FALSE(progress.empty());
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].received, progress[i - 1].received);
  EXPECT_EQ(progress.back().received, static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(progress.back().total, static_cast<int64_t>(bytes.size()));
  EXPECT_DOUBLE_EQ(progress.back().Fraction(), 1.0);
}

TEST_F(HttpTest, AResponseWithoutALengthReportsNoFraction) {
  auto bytes = Pattern(200000);
  Serve("content/cv.zip", bytes);
  server->SetFault(Fault::Chunked);
  std::vector<HttpProgress> progress;
  auto result = Fetch(server->ContentAddress() + "cv.zip", &progress);
  EXPECT_EQ(result.outcome, HttpOutcome::Success);
  EXPECT_EQ(result.body, bytes);
  ASSERT_FALSE(progress.empty());
  for (const auto& p : progress) {
    EXPECT_EQ(p.total, -1);
    EXPECT_EQ(p.Fraction(), -1);
  }
}

TEST_F(HttpTest, EachFailureEndsInItsOwnStateAndLeavesNoFile) {
  Serve("content/album1.zip", Pattern(100000));
  struct Case {
    const char* name;
    Fault fault;
    int serverStatus;
    std::string path;
    HttpOutcome outcome;
    int status;
  };
  const Case cases[] = {
      {"server error", Fault::Status, 503, "album1.zip", HttpOutcome::HttpError, 503},
      {"missing file", Fault::None, 0, "nothing.zip", HttpOutcome::HttpError, 404},
      {"cut connection", Fault::Cut, 0, "album1.zip", HttpOutcome::ConnectionError, 200},
      {"stall past the time-out", Fault::Stall, 0, "album1.zip", HttpOutcome::TimedOut, 200},
  };
  http.SetTimeout(0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->SetFault(c.fault, c.serverStatus);
    auto target = folder / "album1.zip";
    std::optional<HttpResponse> result;
    http.GetToFile(server->ContentAddress() + c.path, target.string(), nullptr,
                   [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, c.outcome)
        << platform::HttpOutcomeName(result->outcome) << ": " << result->error;
    EXPECT_EQ(result->status, c.status);
    EXPECT_FALSE(result->error.empty());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
  }
}

TEST_F(HttpTest, AFileTakesItsNameOnlyWhenWholeAndReplacesALongerOne) {
  auto bytes = Pattern(50000);
  Serve("content/song.zip", bytes);
  auto target = folder / "song.zip";
  std::ofstream(target, std::ios::binary) << Pattern(90000);
  std::optional<HttpResponse> result;
  http.GetToFile(server->ContentAddress() + "song.zip", target.string(), nullptr,
                 [&](const HttpResponse& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  ASSERT_EQ(result->outcome, HttpOutcome::Success) << result->error;
  EXPECT_TRUE(result->body.empty());
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(HttpTest, OtherSchemesAreRefusedWithoutARequest) {
  for (const std::string& url : std::vector<std::string>{
           "file:///etc/passwd", "ftp://127.0.0.1:" + std::to_string(server->Port()) + "/x",
           "gopher://127.0.0.1/", "127.0.0.1/content/x", "http:///nohost", "",
           server->ContentAddress() + "a b"}) {
    SCOPED_TRACE(url);
    auto result = Fetch(url);
    EXPECT_EQ(result.outcome, HttpOutcome::Refused);
  }
  EXPECT_EQ(server->Requests(), 0);
}

TEST_F(HttpTest, ACancelledRequestEndsPromptlyAsCancelled) {
  Serve("content/big.zip", Pattern(1000));
  server->SetFault(Fault::Stall);
  std::vector<HttpProgress> progress;
  std::optional<HttpResponse> result;
  auto request = http.Get(
      server->ContentAddress() + "big.zip", [&](const HttpProgress& p) { progress.push_back(p); },
      [&](const HttpResponse& r) { result = r; });
  StepUntil([&] { return server->Requests() == 1; });
  request->Cancel();
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 5));
  EXPECT_EQ(result->outcome, HttpOutcome::Cancelled);
  EXPECT_TRUE(request->Finished());
  EXPECT_TRUE(progress.empty());
}

TEST_F(HttpTest, ThePublisherTimeServiceAnswersAPostWithItsReply) {
  std::optional<HttpResponse> result;
  http.PostForm(server->Address() + "/Api/Normal/getTime", {}, [&](const HttpResponse& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  ASSERT_EQ(result->outcome, HttpOutcome::Success) << result->error;
  auto reply = platform::ParseJson(result->body);
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["code"], 1);
  EXPECT_TRUE((*reply)["msg"].is_string());
  EXPECT_DOUBLE_EQ((*reply)["data"]["timestamp"].get<double>(), 1661990400.5);

  // A failing service: the caller's parse gives nothing rather than throwing.
  server->SetFault(Fault::Status, 502);
  result.reset();
  http.PostForm(server->Address() + "/Api/Normal/getTime", {{"gameId", "1"}},
                [&](const HttpResponse& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, 502);
  EXPECT_FALSE(platform::ParseJson(result->body));
  EXPECT_FALSE(platform::ParseJson(""));
  EXPECT_FALSE(platform::ParseJson("{\"code\":"));
}

TEST_F(HttpTest, ASignedQueryNeverReachesTheLog) {
  server->SetFault(Fault::Status, 403);
  auto result = Fetch(server->ContentAddress() + "x.zip?OSSAccessKeyId=KEYID42&Signature=TOPSECRET");
  EXPECT_EQ(result.outcome, HttpOutcome::HttpError);
  auto refused = Fetch("ftp://user:PASSWORD@127.0.0.1/x?Signature=TOPSECRET");
  EXPECT_EQ(refused.outcome, HttpOutcome::Refused);
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("TOPSECRET"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("KEYID42"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("PASSWORD"), std::string::npos) << line.text;
  }
  EXPECT_EQ(result.error.find("TOPSECRET"), std::string::npos);
  EXPECT_EQ(refused.error.find("TOPSECRET"), std::string::npos);
}

}  // namespace
