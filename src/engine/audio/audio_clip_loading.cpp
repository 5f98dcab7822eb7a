// Decoding off the main thread: one worker takes jobs in order and hands each result to the
// main thread through the world's posted work, so a clip's last reference is dropped there too.
#include "engine/audio/audio_clip.h"
#include "engine/scene/world.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct DecodeJob {
  std::vector<uint8_t> bytes;
  std::string name;
  std::weak_ptr<Lifetime> owner;
  std::function<void(std::shared_ptr<AudioClip>)> done;
};

class DecodeWorker {
 public:
  static DecodeWorker& Instance() {
    // Never destroyed: sources may release clips from static destructors at exit.
    static auto* worker = new DecodeWorker;
    return *worker;
  }

  void Add(DecodeJob job) {
    std::lock_guard lock(mutex_);
    if (!registered_) {
      registered_ = true;
      World::Instance().AtShutdown([] { ShutdownAudioDecoding(); });
    }
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    jobs_.push_back(std::move(job));
    ++pending_;
    wake_.notify_one();
  }

  int Pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      pending_ -= static_cast<int>(jobs_.size());
      jobs_.clear();
      wake_.notify_one();
      idle_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      DecodeJob job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      auto clip = AudioClip::Decode(job.bytes, job.name);
      job.bytes = {};
      World::Instance().Post(
          [clip = std::move(clip), owner = std::move(job.owner), done = std::move(job.done)]() mutable {
            auto alive = owner.lock();
            if (alive && alive->alive && done) done(std::move(clip));
          });
      lock.lock();
      if (--pending_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<DecodeJob> jobs_;
  std::thread thread_;
  int pending_ = 0;
  bool stopping_ = false;
  bool registered_ = false;
};

}  // namespace

void AudioClip::DecodeAsync(std::vector<uint8_t> bytes, std::string name, const Living& owner,
                            std::function<void(std::shared_ptr<AudioClip>)> done) {
  DecodeWorker::Instance().Add({std::move(bytes), std::move(name), owner.Life(), std::move(done)});
}

int AudioClip::PendingDecodes() { return DecodeWorker::Instance().Pending(); }

void AudioClip::WaitForDecodes() { DecodeWorker::Instance().WaitIdle(); }

void ShutdownAudioDecoding() { DecodeWorker::Instance().Stop(); }

}  // namespace engine
