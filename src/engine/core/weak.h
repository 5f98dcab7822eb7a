// Weak handles. Everything the scene owns (objects, components) carries a lifetime token; a
// Weak<T> reads as none once its target is destroyed, so callbacks that outlive a scene never
// reach freed memory.
#pragma once

#include <memory>

namespace engine {

struct Lifetime {
  bool alive = true;
};

// Base of everything a Weak<T> can point at.
class Living {
 public:
  Living() : life_(std::make_shared<Lifetime>()) {}
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  virtual ~Living() { life_->alive = false; }

  bool Alive() const { return life_->alive; }
  const std::shared_ptr<Lifetime>& Life() const { return life_; }

 protected:
  // Marks the target dead before its memory goes; weak handles read none from here on.
  void EndLife() { life_->alive = false; }

 private:
  std::shared_ptr<Lifetime> life_;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) {  // NOLINT(google-explicit-constructor): handles read like pointers
    if (target) {
      life_ = target->Life();
      target_ = target;
    }
  }
  template <class U>
  Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    life_.reset();
    target_ = nullptr;
  }

 private:
  std::shared_ptr<Lifetime> life_;
  T* target_ = nullptr;
};

// A lifetime that anything can own: the owner of callbacks that belong to no scene object.
class Owner : public Living {};

}  // namespace engine
