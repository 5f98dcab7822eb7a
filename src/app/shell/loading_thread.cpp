/*
 * Runs one piece of work on a thread of its own. The flag behind IsAlive goes up before the thread
 * is created and comes down as its last step, also after a caught std::exception.
 */
#include "app/shell/loading_thread.h"

#include "engine/core/log.h"

#include <exception>

LoadingThread::LoadingThread(std::function<void()> work) : work_(std::move(work)) {}

LoadingThread::~LoadingThread() {
  if (thread_.joinable()) thread_.join();
}

void LoadingThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void LoadingThread::Start() {
  if (started_) return;
  started_ = true;
  running_ = true;
  thread_ = std::thread([this] {
    try {
      if (work_) work_();
    } catch (const std::exception& failure) {
      // The thread's own end: nothing above it would catch the failure.
      engine::Log::Errorf("A loading thread failed: {}", failure.what());
    }
    running_ = false;
  });
}
