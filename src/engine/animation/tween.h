// Tweens: values that move over time with an ease, sequences of them, and restartable named
// animations. Every tween has an owner and dies with it; tweens keep running while their owner
// is inactive, stop while the time scale is 0 (unless unscaled), and ease quadratically out
// unless told otherwise.
//
//   auto seq = Tweens::NewSequence(*this);
//   seq->Append(Tweens::MoveLocalX(frame, 0, 0.28f)).Join(Tweens::Value(*this, 0, 1, 0.28f, setAlpha));
//   seq->OnComplete([this] { opened = true; });
#pragma once

#include "engine/animation/ease.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
class Sequence;

enum class LoopKind { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops < 0 repeats for ever.
  Tween& SetLoops(int loops, LoopKind kind = LoopKind::Restart);
  // Unscaled tweens run on real time, also while the time scale is 0.
  Tween& SetUnscaled(bool unscaled);
  // Without auto-kill a finished tween stays, paused at its end, and can be restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(std::string id);
  Tween& OnComplete(Action action);
  Tween& OnUpdate(Action action);

  void Play();
  void Pause();
  // Back to the start values and playing.
  void Restart();
  // Back to the start values, paused.
  void Rewind();
  // Jumps to the end, runs the completion callback, and ends the tween if it auto-kills.
  void Complete();
  // Ends the tween where it stands (or at its end, with its callback, when `complete`).
  void Kill(bool complete = false);

  bool Active() const { return !killed_; }
  bool Playing() const { return playing_ && !killed_; }
  bool Finished() const { return finished_; }
  const std::string& Id() const { return id_; }
  Ease GetEase() const { return ease_; }
  // One loop, without the delay.
  virtual float Duration() const { return duration_; }
  // All loops and the delay; infinite loops count once.
  float FullDuration() const;
  float Elapsed() const { return elapsed_; }
  bool OwnedBy(const Living& owner) const { return owner_.lock() == owner.Life(); }

  // Moves the tween to a time since its start (delay included) and applies it.
  void Goto(float time);

 protected:
  explicit Tween(std::shared_ptr<Lifetime> owner, float duration);
  // Captures start values the first time the tween is reached.
  virtual void Begin() {}
  // Applies eased progress of one loop.
  virtual void Apply(float eased, float linear) = 0;
  // Puts the tween at its start, as before it was reached.
  virtual void Reset() {}

 private:
  friend class Sequence;
  friend struct TweenRunner;
  void Advance(float dt);
  void Finish();

  std::weak_ptr<Lifetime> owner_;
  float duration_;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  LoopKind loopKind_ = LoopKind::Restart;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool begun_ = false;
  bool finished_ = false;
  bool killed_ = false;
  bool nested_ = false;
  std::string id_;
  Action onComplete_;
  Action onUpdate_;
};

using TweenRef = std::shared_ptr<Tween>;

// A timeline of tweens, intervals and callbacks, played as one tween.
class Sequence final : public Tween {
 public:
  explicit Sequence(std::shared_ptr<Lifetime> owner);
  // After everything so far.
  Sequence& Append(TweenRef tween);
  // At the start of the last appended item.
  Sequence& Join(TweenRef tween);
  Sequence& Insert(float at, TweenRef tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Action action);
  Sequence& InsertCallback(float at, Action action);
  float Duration() const override { return length_; }

 protected:
  void Apply(float eased, float linear) override;
  void Reset() override;

 private:
  struct Item {
    float at;
    TweenRef tween;  // null for a callback
    Action callback;
    bool fired = false;
  };
  std::vector<Item> items_;
  float length_ = 0;
  float lastStart_ = 0;
  float position_ = -1;
};

// A tween of any value through a getter and a setter.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::shared_ptr<Lifetime> owner, std::function<T()> get, std::function<void(T)> set, T to,
             float duration)
      : Tween(std::move(owner), duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}
  // Starts from a fixed value instead of the value found when the tween is reached.
  ValueTween& From(T from) {
    from_ = from;
    fixedFrom_ = true;
    return *this;
  }

 protected:
  void Begin() override {
    if (!fixedFrom_) from_ = get_();
  }
  void Apply(float eased, float) override { set_(from_ + (to_ - from_) * eased); }
  void Reset() override { set_(from_); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T to_;
  bool fixedFrom_ = false;
};

// Makers for the usual tweens. Transform tweens are owned by the transform's object.
namespace Tweens {

template <class T>
std::shared_ptr<ValueTween<T>> To(const Living& owner, std::function<T()> get, std::function<void(T)> set,
                                  T to, float duration);
std::shared_ptr<ValueTween<float>> Value(const Living& owner, float from, float to, float duration,
                                         std::function<void(float)> set);
std::shared_ptr<Sequence> NewSequence(const Living& owner);
TweenRef Delay(const Living& owner, float seconds, Action then);

std::shared_ptr<ValueTween<glm::vec3>> Move(Transform& transform, glm::vec3 to, float duration);
std::shared_ptr<ValueTween<glm::vec3>> MoveLocal(Transform& transform, glm::vec3 to, float duration);
// One axis of the world position.
std::shared_ptr<ValueTween<float>> MoveX(Transform& transform, float to, float duration);
std::shared_ptr<ValueTween<float>> MoveY(Transform& transform, float to, float duration);
std::shared_ptr<ValueTween<float>> MoveLocalX(Transform& transform, float to, float duration);
std::shared_ptr<ValueTween<float>> MoveLocalY(Transform& transform, float to, float duration);
std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& transform, glm::vec3 to, float duration);
std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& transform, float to, float duration);
std::shared_ptr<ValueTween<float>> Rotate(Transform& transform, float degrees, float duration);

// Tweens by id, e.g. an animation set up in a scene and replayed by code.
int RestartById(const std::string& id);
int PlayById(const std::string& id);
int PauseById(const std::string& id);
int KillById(const std::string& id, bool complete = false);
int KillAll(const Living& owner, bool complete = false);
int ActiveCount();

// The frame loop's step, and the shutdown.
void Step();
void Clear();
// Internal: starts running a new tween.
void Register(TweenRef tween);

}  // namespace Tweens

template <class T>
std::shared_ptr<ValueTween<T>> Tweens::To(const Living& owner, std::function<T()> get,
                                          std::function<void(T)> set, T to, float duration) {
  auto tween = std::make_shared<ValueTween<T>>(owner.Life(), std::move(get), std::move(set), to, duration);
  Register(tween);
  return tween;
}

}  // namespace engine
