// The thread that reads packages and assets for the asynchronous loads. Jobs run one at a time
// in the order given; each posts its result to the main thread itself. Stopping waits for the
// running job and drops the ones not started, so nothing reaches a world that has shut down.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class AssetWorker {
 public:
  AssetWorker() = default;
  ~AssetWorker() { Stop(); }
  AssetWorker(const AssetWorker&) = delete;
  AssetWorker& operator=(const AssetWorker&) = delete;

  // Queues a job; the thread starts with the first one.
  void Run(std::function<void()> job);
  // Waits for the running job, drops the rest and ends the thread. The next Run starts it again.
  void Stop();
  // Waits until every queued job has run (for tests and for a load that must finish now).
  void Drain();
  // Waits until every queued job has run or the time is up; whether they all have.
  bool DrainFor(std::chrono::milliseconds most);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
  bool stopping_ = false;
  bool busy_ = false;
};

}  // namespace engine
