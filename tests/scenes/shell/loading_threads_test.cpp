// The song downloader's worker threads as the global manager runs them: one after another, each
// to its end, a thread already started not started again.
#include "app/shell/global_manager.h"
#include "app/shell/loading_thread.h"
#include "support/game/game_harness.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

namespace {

// Three workers go through the manager's loading routine while the test steps the game. The
// workers append to one list under a mutex, and an atomic flag holds the first open until the test
// releases it.
class LoadingThreadsTest : public testing_support::GameHarness {};

TEST_F(LoadingThreadsTest, ThreadsRunOneAfterAnotherAndNoneTwice) {
  Start();
  std::mutex guard;
  std::vector<std::string> order;
  std::atomic<bool> release{false};
  auto record = [&](std::string what) {
    std::lock_guard lock(guard);
    order.push_back(std::move(what));
  };
  auto first = std::make_shared<LoadingThread>([&] {
    record("first begins");
    while (!release) std::this_thread::yield();
    record("first ends");
  });
  auto second = std::make_shared<LoadingThread>([&] { record("second"); });
  int runs = 0;
  auto started = std::make_shared<LoadingThread>([&] { ++runs; });
  // This one runs to its end before the manager gets it, so a second start would raise its count
  // to 2.
  started->Start();
  while (started->IsAlive()) std::this_thread::yield();

  bool done = false;
  // The lambda captures nothing and takes its state as parameters: a coroutine keeps its
  // parameters in its own frame, while captures would die with the temporary closure at the end of
  // this statement.
  Manager().StartRoutine([](GlobalManager& manager, std::vector<std::shared_ptr<LoadingThread>> threads,
                            bool& finished) -> engine::Routine {
    co_await manager.StartLoadingThreads(std::move(threads));
    finished = true;
  }(Manager(), {started, first, second}, done));
  RunFor(0.5);
  EXPECT_FALSE(done);
  EXPECT_FALSE(second->Started()) << "the next waits for the one before to end";
  release = true;
  ASSERT_TRUE(RunUntil([&] { return done; }, 5));
  std::lock_guard lock(guard);
  EXPECT_THAT(order, testing::ElementsAre("first begins", "first ends", "second"));
  EXPECT_EQ(runs, 1);
}

}  // namespace
