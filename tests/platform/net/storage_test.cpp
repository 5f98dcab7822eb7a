// Object storage: the request signature against a published reference, and fetching by bucket
// and key from the loopback store, which checks the signature as a real store does.
#include "platform/desktop/curl_http.h"
#include "platform/net/digest.h"
#include "platform/net/loopback_fixture.h"
#include "platform/net/object_storage.h"
#include "platform/net/request_signing.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(RequestSigning, MatchesTheReferenceSignatureOfAnObjectGet) {
  // The worked example of the signing documentation: GET /test.txt with a range.
  std::map<std::string, std::string> headers{
      {"host", "examplebucket.s3.amazonaws.com"},
      {"range", "bytes=0-9"},
      {"x-amz-content-sha256", std::string(platform::kEmptyPayloadSha256)},
      {"x-amz-date", "20130524T000000Z"},
  };
  platform::SigningKey key{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "us-east-1"};
  auto canonical = platform::CanonicalRequest("GET", "/test.txt", "", headers, platform::kEmptyPayloadSha256);
  EXPECT_EQ(platform::Sha256Hex(canonical),
            "7344ae5b7ee6c3e7e6b0fe0640412a37625d1fbfff95c48bbb2dc43964946972");
  auto signature = platform::SignRequest(key, "20130524T000000Z", canonical);
  EXPECT_EQ(signature, "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41");
  auto header = platform::AuthorizationHeader(key, "20130524T000000Z", headers, signature);
  auto parsed = platform::ParseAuthorization(header);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->keyId, key.keyId);
  EXPECT_EQ(parsed->date, "20130524");
  EXPECT_EQ(parsed->signedHeaders,
            (std::vector<std::string>{"host", "range", "x-amz-content-sha256", "x-amz-date"}));
  EXPECT_EQ(parsed->signature, signature);
  EXPECT_FALSE(platform::ParseAuthorization("Basic dXNlcjpwYXNz"));
}

TEST(Digests, Md5IsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(platform::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(platform::Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(platform::Md5Hex("gameId=7userCodeu1\xe4\xbd\xa0"),
            platform::Md5Hex(std::string("gameId=7userCodeu1") + "\xe4\xbd\xa0"));
}

class StorageTest : public testing_support::LoopbackFixture {
 protected:
  platform::StorageSettings Settings() const {
    return {server->StorageEndpoint(), "LOCALTESTKEY000000000000", "local-test-secret-0123456789ab"};
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(StorageTest, AnObjectIsCopiedWholeIntoItsFile) {
  auto bytes = Pattern(700000);
  Serve("buckets/mvrq/official_sheets_v2/Android/song 01+.zip", bytes);
  auto file = folder / "Downloads" / "song01.zip";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << Pattern(900000);  // a longer old copy
  auto storage = platform::ObjectStorage::Make(Settings());
  auto result = storage->GetObject("mvrq", "official_sheets_v2/Android/song 01+.zip", file.string());
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(Read(file), bytes);
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

TEST_F(StorageTest, AWrongKeyOrAMissingObjectFailsAndLeavesTheFileAlone) {
  Serve("buckets/mvrq/song.zip", Pattern(1000));
  auto file = folder / "song.zip";
  std::ofstream(file, std::ios::binary) << "old";
  struct Case {
    const char* name;
    std::string keyId, secret, key;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"wrong secret", "LOCALTESTKEY000000000000", "another-secret-0123456789abcde", "song.zip", 403,
       "SignatureDoesNotMatch"},
      {"unknown key id", "SOMEOTHERKEY000000000000", "local-test-secret-0123456789ab", "song.zip", 403,
       "InvalidAccessKeyId"},
      {"missing object", "LOCALTESTKEY000000000000", "local-test-secret-0123456789ab", "nothing.zip", 404,
       "NoSuchKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = Settings();
    settings.keyId = c.keyId;
    settings.keySecret = c.secret;
    auto result = platform::ObjectStorage::Make(settings)->GetObject("mvrq", c.key, file.string());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.error.find(c.code), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find(c.secret), std::string::npos);
    EXPECT_EQ(Read(file), "old");
  }
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find("secret-0123"), std::string::npos) << line.text;
}

TEST_F(StorageTest, TheStoreRefusesUnsignedRequestsAndStorageFailuresHaveMessages) {
  Serve("buckets/mvrq/song.zip", Pattern(1000));
  platform::desktop::CurlHttp http;
  std::optional<platform::HttpResponse> result;
  http.Get(server->StorageEndpoint() + "/mvrq/song.zip", nullptr,
           [&](const platform::HttpResponse& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, 403);
  EXPECT_NE(result->body.find("AccessDenied"), std::string::npos);

  auto file = (folder / "song.zip").string();
  auto settings = Settings();
  settings.timeoutSeconds = 0.5;
  server->SetFault(platform::desktop::LocalServices::Fault::Stall);
  auto stalled = platform::ObjectStorage::Make(settings)->GetObject("mvrq", "song.zip", file);
  EXPECT_FALSE(stalled);
  EXPECT_NE(stalled.error.find("timed out"), std::string::npos) << stalled.error;
  EXPECT_FALSE(fs::exists(file));

  server->SetFault(platform::desktop::LocalServices::Fault::Cut);
  auto cut = platform::ObjectStorage::Make(Settings())->GetObject("mvrq", "song.zip", file);
  EXPECT_FALSE(cut);
  EXPECT_FALSE(fs::exists(file));

  settings.endpoint = "";
  EXPECT_NE(platform::ObjectStorage::Make(settings)
                ->GetObject("mvrq", "song.zip", file)
                .error.find("not configured"),
            std::string::npos);
}

}  // namespace
