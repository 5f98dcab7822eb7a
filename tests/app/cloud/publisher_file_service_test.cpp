// The publisher's file service: its signature, and the authentication that succeeds only on an
// accepted answer. A refusal, an error status or a reply that is no JSON calls the failure.
#include "app/cloud/cloud_save_manager.h"
#include "app/shell/global_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "platform/desktop/local_services.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using Aerivale::CloudSaveManager;
using platform::desktop::LocalServices;

TEST(PublisherFileServiceSign, IsTheLowerCaseDigestOfIdUserAndSigningCode) {
  EXPECT_EQ(CloudSaveManager::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  // md5("gameId=g1userCodeu2secret")
  EXPECT_EQ(CloudSaveManager::FileServiceSign("g1", "u2", "secret"), "c3ac59afd92161cf3a326097dfaa02ad");
}

class PublisherFileServiceTest : public testing_support::WorldFixture {
 protected:
  PublisherFileServiceTest() {
    // The local publisher answers the file service's path as it answers its time service: with
    // an accepted reply that names no stored save.
    platform::desktop::LocalServicesSettings settings;
    settings.folder = (std::filesystem::temp_directory_path() / "aerivale-file-service").string();
    settings.timePath = CloudSaveManager::kGetFilePath;
    server = std::make_unique<LocalServices>(settings);
    EXPECT_FALSE(server->Start());
    saved = GlobalManager::Configuration();
    GlobalManager::Configuration().publisherAddress = server->Address();
    engine::World::Build build;
    manager = &scene().AddRoot("Cloud Save Manager").Add<CloudSaveManager>();
  }
  ~PublisherFileServiceTest() override { GlobalManager::Configuration() = saved; }

  // "failed", "succeeded: ADDRESS", or "" while no answer came.
  std::string Authenticate() {
    std::string outcome;
    manager->AuthenticateSaveDataZendo(
        "u2", [&] { outcome = "failed"; }, [&](const std::string& url) { outcome = "succeeded: " + url; });
    // The request runs on a worker: frames go on until its result is back, in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outcome.empty() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::yield();
    }
    return outcome;
  }

  std::unique_ptr<LocalServices> server;
  platform::Config saved;
  CloudSaveManager* manager = nullptr;
};

TEST_F(PublisherFileServiceTest, OnlyAnAcceptedAnswerWithAnAddressAuthenticates) {
  EXPECT_EQ(Authenticate(), "failed") << "an accepted reply without an address";
  server->SetFault(LocalServices::Fault::Status, 500);
  EXPECT_EQ(Authenticate(), "failed") << "an error status";
  server->SetFault(LocalServices::Fault::Status, 200);
  EXPECT_EQ(Authenticate(), "failed") << "an empty reply is no JSON";
  server->SetFault(LocalServices::Fault::Cut);
  EXPECT_EQ(Authenticate(), "failed") << "a cut connection";
  EXPECT_EQ(server->Requests(), 4);
}

}  // namespace
