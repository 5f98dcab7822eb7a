// A piece of work that runs on a thread of its own once started, so that the main thread can
// wait for it frame by frame (GlobalManager::StartLoadingThreads) instead of blocking.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class LoadingThread {
 public:
  explicit LoadingThread(std::function<void()> work);
  ~LoadingThread();  // waits for the work to end
  LoadingThread(const LoadingThread&) = delete;
  LoadingThread& operator=(const LoadingThread&) = delete;

  // Starts the work; a thread that was started once is not started again.
  void Start();
  bool Started() const { return started_; }
  // Started and not yet at its end.
  bool IsAlive() const { return running_.load(); }
  // Waits here until the work has ended; nothing when it was never started.
  void Join();

 private:
  std::function<void()> work_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  bool started_ = false;
};
