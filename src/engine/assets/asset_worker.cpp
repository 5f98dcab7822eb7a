/*
 * Runs queued jobs on one thread, with a single mutex guarding the queue and flags, wake_
 * signalling work or a stop to Loop, and idle_ signalling an empty queue to the drains.
 */
#include "engine/assets/asset_worker.h"

namespace engine {

void AssetWorker::Run(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void AssetWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined with the mutex released, since Loop must take it again after its job to see stopping_.
  thread_.join();
  std::lock_guard lock(mutex_);
  thread_ = std::thread();
  idle_.notify_all();
}

void AssetWorker::Drain() {
  std::unique_lock lock(mutex_);
  // busy_ covers the job already taken off the queue but still running.
  idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || !thread_.joinable(); });
}

bool AssetWorker::DrainFor(std::chrono::milliseconds most) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, most, [this] { return (jobs_.empty() && !busy_) || !thread_.joinable(); });
}

void AssetWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) break;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    // Runs unlocked, so Run can queue more jobs meanwhile.
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine
