// A bounded lock-free queue between exactly one producing thread and one consuming thread: how
// the main thread sends commands to the audio thread and how the audio thread hands finished
// voices back. Storage is allocated once, so neither side ever allocates, frees or waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T>, "items are copied by value across threads");

 public:
  // Holds up to `capacity` items (rounded up to a power of two).
  explicit SpscQueue(size_t capacity) {
    size_t size = 2;
    while (size < capacity) size *= 2;
    mask_ = size - 1;
    items_ = std::make_unique<T[]>(size);
  }
  SpscQueue(const SpscQueue&) = delete;
  SpscQueue& operator=(const SpscQueue&) = delete;

  size_t Capacity() const { return mask_ + 1; }

  // Producer side. False when the queue is full; the item is not taken.
  bool Push(const T& item) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
    items_[tail & mask_] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side. False when the queue is empty.
  bool Pop(T& item) {
    size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = items_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Either side; only an estimate while the other side runs.
  bool Empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

  // Only while neither side runs (the mixer is closed).
  void Clear() { head_.store(tail_.load()); }

 private:
  // Head and tail on separate cache lines, so the two threads do not contend for one.
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
  alignas(64) size_t mask_ = 1;
  std::unique_ptr<T[]> items_;
};

}  // namespace engine
