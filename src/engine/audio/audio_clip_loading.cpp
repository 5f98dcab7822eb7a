// Decoding off the main thread: one worker takes jobs in order and hands each result to the
// main thread through the world's posted work, so a clip's last reference is dropped there too.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/scene/world.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Runs on the worker and gives what is to run on the main thread with its result.
using DecodeJob = std::function<std::function<void()>()>;

// One mutex guards the queue, the count and the flags. The thread starts with the first Add, and
// again with the first Add after a Stop. `pending_` covers queued and running jobs, so it can be
// one above the queue's length.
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
      // Left set by an earlier Stop, the flag would make the new thread return from Run at once.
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

  // Queued jobs leave the count here, while a running one takes itself off in Run: with one
  // running and three queued, `pending_` goes from 4 to 1, then to 0.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      pending_ -= static_cast<int>(jobs_.size());
      jobs_.clear();
      wake_.notify_one();
      idle_.notify_all();
    }
    // Joined without the mutex, which Run has to take again before it can see `stopping_` and
    // return.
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
      // Decoding runs unlocked, so Add and Pending don't block the main thread for its length.
      std::function<void()> result = job();
      job = nullptr;  // the job's bytes go before the next decode begins
      // Posted before the count falls: when WaitIdle returns, finished results are posted, though
      // not necessarily run.
      World::Instance().Post(std::move(result));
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
                            std::function<void(std::shared_ptr<AudioClip>)> done, bool keepStored) {
  // Shared because std::function needs a copyable job: a copy takes a share, not the bytes, and a
  // clip made with `keepStored` holds the same block.
  auto stored = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  DecodeWorker::Instance().Add([stored = std::move(stored), name = std::move(name),
                                life = std::weak_ptr(owner.Life()), done = std::move(done),
                                keepStored]() mutable -> std::function<void()> {
    std::shared_ptr<AudioClip> clip;
    if (auto sound = DecodeSound(*stored, name)) {
      clip = std::make_shared<AudioClip>(std::move(name), std::move(sound->stereo), sound->sourceChannels,
                                         sound->sourceRate, keepStored ? stored : nullptr);
    }
    stored.reset();
    return [clip = std::move(clip), life = std::move(life), done = std::move(done)]() mutable {
      // A failed decode still calls `done`, with null; only a dead owner drops the call.
      auto alive = life.lock();
      if (alive && alive->alive && done) done(std::move(clip));
    };
  });
}

void AudioClip::LoadAudioData() {
  if (state_ != DataState::Unloaded) return;
  state_ = DataState::Loading;
  // The job holds the clip weakly but shares its bytes, so a clip released meanwhile can die while
  // its decode still has valid input.
  DecodeWorker::Instance().Add([self = weak_from_this(), stored = stored_, name = name_,
                                generation = generation_]() -> std::function<void()> {
    // A failure goes on as empty samples with zero channels and rate, so Arrive hears of it too.
    DecodedSound sound = DecodeSound(*stored, name).value_or(DecodedSound{});
    return [self, generation, sound = std::move(sound)]() mutable {
      // Locked only here, on the main thread: a strong reference taken on the worker could become
      // the last one there.
      if (auto clip = self.lock())
        clip->Arrive(generation, std::move(sound.stereo), sound.sourceChannels, sound.sourceRate);
    };
  });
}

int AudioClip::PendingDecodes() { return DecodeWorker::Instance().Pending(); }

void AudioClip::WaitForDecodes() { DecodeWorker::Instance().WaitIdle(); }

void ShutdownAudioDecoding() { DecodeWorker::Instance().Stop(); }

}  // namespace engine
