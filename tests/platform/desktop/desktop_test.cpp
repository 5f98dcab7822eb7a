// Desktop services: opening addresses without a shell, and the loopback services standing in
// for every address the configuration leaves empty.
#include "platform/desktop/local_services.h"
#include "platform/desktop/open_address.h"
#include "platform/net/object_storage.h"
#include "platform/net/open_address.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Checks which addresses may be opened, how an address reaches the opener program, and how local
// services fill in a configuration. Each test works in its own temporary folder, made in the
// constructor and removed in the destructor, with process id and test name in its path so that
// parallel runs stay apart. The opener test puts a recording script there, and the services test
// uses it as the root for stored objects.
class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() {
    folder = fs::temp_directory_path() / ("aerivale-desktop-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~DesktopTest() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(DesktopTest, OnlyWebAndMailAddressesAreOpened) {
  for (const char* address :
       {"https://example.test/page", "http://example.test", "mailto:maker@example.test?subject=Hi"})
    EXPECT_TRUE(platform::IsOpenableAddress(address)) << address;
  // A space or line break could split an address, and a leading dash could be taken for an option
  // by the opener. A bare mailto: names no recipient.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "mailto:", "ftp://example.test",
                              "https://example.test/a b", "https://example.test/\n--help", "-https://x", ""})
    EXPECT_FALSE(platform::IsOpenableAddress(address)) << address;
  EXPECT_FALSE(platform::OpenAddress("file:///etc/passwd"));
}

TEST_F(DesktopTest, TheOpenerGetsTheAddressAsOneArgumentAndNoShellReadsIt) {
  auto opener = folder / "opener.sh";
  auto record = folder / "arguments";
  // The script writes the argument count and then each argument, every one followed by a bar, so
  // one argument gives "1|address|". It writes to a .tmp name and renames it, so the waiting loop
  // never finds a half-written record.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".tmp'\nmv '"
                        << record.string() << ".tmp' '" << record.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  // Were a shell to interpret this text, the substitution or the command after the semicolon would
  // create a marker file in the folder.
  std::string address = "https://example.test/?q=$(touch " + (folder / "pwned").string() + ");touch " +
                        (folder / "pwned2").string() + "&x=`id`";
  ASSERT_TRUE(platform::desktop::RunOpener(opener.string(), address));
  // The opener runs detached: wait, within a bound, for the file it writes.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // If the wait ran out, the record is missing, the text reads as empty and the comparison fails.
  std::ifstream in(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1|" + address + "|");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_FALSE(fs::exists(folder / "pwned2"));
}

TEST_F(DesktopTest, EmptyAddressesAreServedLocallyAndConfiguredOnesAreKept) {
  // Objects lie at buckets/<bucket>/<key> below the root, so this file is fetched as
  // official_sheets_v2/song.zip from mvrq.
  fs::create_directories(folder / "buckets" / "mvrq" / "official_sheets_v2");
  std::ofstream(folder / "buckets" / "mvrq" / "official_sheets_v2" / "song.zip") << "song pack";
  platform::Config config;
  config.contentAddress = "https://content.example.test/";
  std::string error;
  // StartFor writes the addresses and the generated key into config itself, so the checks and the
  // requests below read them from there.
  auto services = platform::desktop::LocalServices::StartFor(config, folder.string(), &error);
  ASSERT_TRUE(services) << error;
  EXPECT_EQ(config.contentAddress, "https://content.example.test/");
  EXPECT_EQ(config.storageEndpoint, services->StorageEndpoint());
  EXPECT_EQ(config.storagePublicAddress, services->PublicAddress("mvrq"));
  EXPECT_EQ(config.publisherAddress, services->Address());
  EXPECT_EQ(config.storageKeyId.size(), 24u);
  EXPECT_EQ(config.storageKeySecret.size(), 30u);

  // The store takes the run's key, and only that key.
  auto file = (folder / "song.zip").string();
  platform::StorageSettings settings{config.storageEndpoint, config.storageKeyId, config.storageKeySecret};
  auto fetched =
      platform::ObjectStorage::Make(settings)->GetObject("mvrq", "official_sheets_v2/song.zip", file);
  EXPECT_TRUE(fetched) << fetched.error;
  // Same length as the real secret, so the refusal depends on its content and not its size.
  settings.keySecret = std::string(30, 'x');
  EXPECT_EQ(
      platform::ObjectStorage::Make(settings)->GetObject("mvrq", "official_sheets_v2/song.zip", file).status,
      403);

  platform::Config configured;
  configured.storageEndpoint = configured.storagePublicAddress = "https://store.example.test";
  configured.contentAddress = "https://content.example.test/";
  configured.publisherAddress = "http://publisher.example.test";
  // With every address configured there is nothing to serve, so a null result here does not mean
  // that starting failed.
  EXPECT_FALSE(platform::desktop::LocalServices::StartFor(configured, folder.string(), &error));
}

}  // namespace
