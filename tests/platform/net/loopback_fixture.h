// A world on a manual clock with the loopback services over a fresh folder, and a way to step
// frames until a worker's result has reached the main thread.
#pragma once

#include "platform/desktop/local_services.h"
#include "support/world_fixture.h"

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackFixture : public WorldFixture {
 protected:
  LoopbackFixture() {
    folder = std::filesystem::temp_directory_path() /
             ("aerivale-net-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "served");
    platform::desktop::LocalServicesSettings settings;
    settings.folder = (folder / "served").string();
    settings.keyId = "LOCALTESTKEY000000000000";
    settings.keySecret = "local-test-secret-0123456789ab";
    settings.now = [] { return 1661990400.5; };
    server = std::make_unique<platform::desktop::LocalServices>(settings);
    auto error = server->Start();
    EXPECT_FALSE(error) << *error;
  }
  ~LoopbackFixture() override {
    server.reset();
    std::filesystem::remove_all(folder);
  }

  // Puts a file where the server serves it ("content/x.zip", "buckets/mvrq/key").
  void Serve(const std::string& relative, const std::string& bytes) {
    auto path = folder / "served" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Frames until `done` holds; a worker gets at most `seconds` of real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no result within " << seconds << " s";
        return false;
      }
      Step();
      std::this_thread::yield();
    }
    return true;
  }

  static std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xff);
    return bytes;
  }

  std::filesystem::path folder;
  std::unique_ptr<platform::desktop::LocalServices> server;
};

}  // namespace testing_support
