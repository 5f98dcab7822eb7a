/*
 * Changes values over time by mapping elapsed time to an eased fraction and applying it. Goto does
 * that work, and Advance, Complete, Restart and a completing Kill go through it. A Sequence is a
 * tween whose Apply turns the fraction into a position on its own timeline and drives child tweens
 * and callbacks from there. One shared runner holds the registered tweens, steps them with scaled
 * or unscaled frame time and erases the killed ones, including those whose owner is gone.
 */
#include "engine/animation/tween.h"

#include "engine/core/time.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- one tween ---------------------------------------------------------------------------------

Tween::Tween(std::shared_ptr<Lifetime> owner, float duration)
    : owner_(owner), duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopKind kind) {
  // Zero counts as one pass; a negative count repeats without end.
  loops_ = loops == 0 ? 1 : loops;
  loopKind_ = kind;
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}
Tween& Tween::OnComplete(Action action) {
  onComplete_ = std::move(action);
  return *this;
}
Tween& Tween::OnUpdate(Action action) {
  onUpdate_ = std::move(action);
  return *this;
}

// An endless tween counts as a single pass here. Delay 0.5, duration 2 and 3 loops give 6.5.
float Tween::FullDuration() const {
  return delay_ + Duration() * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

// A finished tween stays finished; it needs Rewind or Restart to run again.
void Tween::Play() {
  if (!killed_ && !finished_) playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::Rewind() {
  if (killed_) return;
  if (begun_) Reset();
  elapsed_ = 0;
  finished_ = false;
  playing_ = false;
}

// playing_ is set before Goto because a tween with no length finishes inside that call and must
// end up stopped. With a delay, Goto(0) applies nothing yet.
void Tween::Restart() {
  if (killed_) return;
  Rewind();
  playing_ = true;
  Goto(0);
}

void Tween::Goto(float time) {
  elapsed_ = std::max(0.0f, time);
  float local = elapsed_ - delay_;
  if (local < 0) return;
  // Begin waits until the delay has passed, so nothing is set up while the tween is still waiting.
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  float length = Duration();
  bool endless = loops_ < 0;
  float total = length * static_cast<float>(endless ? 1 : loops_);
  float linear;
  int loop = 0;
  // A tween without length jumps to its end, which also avoids dividing by zero below.
  if (length <= 0) {
    linear = 1;
  } else if (!endless && local >= total) {
    linear = 1;
    // Pins the last loop, since dividing would yield one loop too many and flip the Yoyo
    // direction. Two Yoyo loops thus end on loop 1, back at the start value.
    loop = loops_ - 1;
  } else {
    loop = static_cast<int>(std::floor(local / length));
    linear = (local - static_cast<float>(loop) * length) / length;
    if (loop > 0 && linear == 0 && loopKind_ == LoopKind::Restart) Reset();
  }
  if (loopKind_ == LoopKind::Yoyo && loop % 2 == 1) linear = 1 - linear;
  Apply(Evaluate(ease_, linear), linear);
  if (onUpdate_) onUpdate_();
  // finished_ keeps a later Goto past the end from completing twice; a Sequence makes such calls
  // for children that are already done.
  if (!endless && local >= total && !finished_) Finish();
}

void Tween::Finish() {
  finished_ = true;
  playing_ = false;
  auto keep = shared_from_this();  // the callback may drop the last other reference
  onComplete_();
  // A nested tween is left alive so that its sequence can run it again after a Reset.
  if (autoKill_ && !nested_) killed_ = true;
}

void Tween::Advance(float dt) {
  if (killed_ || !playing_ || finished_) return;
  Goto(elapsed_ + dt);
}

// Works on a paused tween too, because it bypasses Advance. An endless tween is moved but does not
// finish, so its completion callback does not run.
void Tween::Complete() {
  if (killed_ || finished_) return;
  Goto(FullDuration());
}

// Without complete, the value stays where it is and the completion callback is skipped. The runner
// still lists the tween until its next Step.
void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !finished_) Goto(FullDuration());
  killed_ = true;
  playing_ = false;
}

// ---- sequences ---------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<Lifetime> owner) : Tween(std::move(owner), 0) {}

// A child may also be registered with the runner; with playing_ off, Advance ignores it there, so
// time is not counted twice. The length only grows: inserting a tween of 3 at 1 into a sequence of
// 2 makes it 4.
Sequence& Sequence::Insert(float at, TweenRef tween) {
  if (!tween) return *this;
  tween->nested_ = true;
  tween->playing_ = false;  // the sequence drives it
  items_.push_back({at, tween, {}});
  lastStart_ = at;
  length_ = std::max(length_, at + tween->FullDuration());
  return *this;
}

Sequence& Sequence::Append(TweenRef tween) { return Insert(length_, std::move(tween)); }

// Starts together with the tween inserted last. Intervals and callbacks do not move that start.
Sequence& Sequence::Join(TweenRef tween) { return Insert(lastStart_, std::move(tween)); }

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Action action) { return InsertCallback(length_, std::move(action)); }

Sequence& Sequence::InsertCallback(float at, Action action) {
  items_.push_back({at, nullptr, std::move(action)});
  length_ = std::max(length_, at);
  return *this;
}

// Uses the linear fraction, so an ease set on the sequence itself does not bend its timeline. At
// length 3 and linear 0.5 the position is 1.5, and a tween placed at 1 receives Goto(0.5).
void Sequence::Apply(float, float linear) {
  float position = linear * length_;
  // Items run in the order they were added; a callback fires once when its time is passed.
  auto items = items_;  // a callback may add to the sequence
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = items[i];
    if (position < item.at) continue;
    if (item.tween) {
      if (item.tween->Active()) item.tween->Goto(position - item.at);
    } else if (!items_[i].fired) {
      // Written to items_ because the copy is thrown away; additions go to the end, so the index
      // still matches. Marking it before the call stops a callback that re-enters the sequence
      // from firing again.
      items_[i].fired = true;
      item.callback();
    }
  }
  position_ = position;
}

void Sequence::Reset() {
  // Goes backwards so that, where several children drive the same value, the one added first is
  // reset last and has the final word. Children that have not begun have nothing to undo.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->fired = false;
    if (it->tween && it->tween->begun_) {
      it->tween->Reset();
      it->tween->elapsed_ = 0;
      it->tween->finished_ = false;
    }
  }
  position_ = -1;
}

// ---- running -----------------------------------------------------------------------------------

struct TweenRunner {
  std::vector<TweenRef> tweens;

  static TweenRunner& Instance() {
    static TweenRunner runner;
    return runner;
  }

  // Tweens registered by a callback are not in the snapshot and first advance on the next Step. A
  // tween whose owner has died is killed without completing, before its setters can touch the
  // owner.
  void Step() {
    auto snapshot = tweens;  // callbacks may start or kill tweens
    for (auto& tween : snapshot) {
      auto owner = tween->owner_.lock();
      if (!owner || !owner->alive) tween->killed_ = true;
      if (tween->killed_) continue;
      tween->Advance(tween->unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    std::erase_if(tweens, [](const TweenRef& t) { return t->killed_; });
  }

  template <class F>
  int ForId(const std::string& id, F&& f) {
    int n = 0;
    // Iterates a copy because f can run callbacks that register more tweens.
    for (auto& tween : std::vector<TweenRef>(tweens)) {
      if (!tween->killed_ && tween->id_ == id) {
        f(*tween);
        ++n;
      }
    }
    return n;
  }
};

namespace Tweens {

// The runner shares ownership, so a caller may ignore the returned tween and it still runs.
void Register(TweenRef tween) { TweenRunner::Instance().tweens.push_back(std::move(tween)); }

std::shared_ptr<ValueTween<float>> Value(const Living& owner, float from, float to, float duration,
                                         std::function<void(float)> set) {
  // There is no source to read the start from, so the getter simply returns the given value.
  auto tween = std::make_shared<ValueTween<float>>(
      owner.Life(), [from] { return from; }, std::move(set), to, duration);
  tween->From(from);
  Register(tween);
  return tween;
}

std::shared_ptr<Sequence> NewSequence(const Living& owner) {
  auto sequence = std::make_shared<Sequence>(owner.Life());
  Register(sequence);
  return sequence;
}

// An empty stretch of timeline whose completion runs the action. If the owner dies first, the
// action does not run.
TweenRef Delay(const Living& owner, float seconds, Action then) {
  auto sequence = NewSequence(owner);
  sequence->AppendInterval(seconds);
  sequence->OnComplete(std::move(then));
  return sequence;
}

// The lambdas keep a reference to t, so t's own object is passed as owner: once it dies, the
// runner stops stepping the tween.
std::shared_ptr<ValueTween<glm::vec3>> Move(Transform& t, glm::vec3 to, float duration) {
  return To<glm::vec3>(
      t.GetObject(), [&t] { return t.Position(); }, [&t](glm::vec3 p) { t.SetPosition(p); }, to, duration);
}

std::shared_ptr<ValueTween<glm::vec3>> MoveLocal(Transform& t, glm::vec3 to, float duration) {
  return To<glm::vec3>(
      t.GetObject(), [&t] { return t.LocalPosition(); }, [&t](glm::vec3 p) { t.SetLocalPosition(p); }, to,
      duration);
}

std::shared_ptr<ValueTween<float>> MoveX(Transform& t, float to, float duration) {
  return To<float>(
      t.GetObject(), [&t] { return t.Position().x; },
      [&t](float x) {
        // Reads the position afresh on each update and replaces x alone, so a MoveY on the same
        // transform can run alongside.
        auto p = t.Position();
        t.SetPosition(glm::vec3(x, p.y, p.z));
      },
      to, duration);
}

std::shared_ptr<ValueTween<float>> MoveY(Transform& t, float to, float duration) {
  return To<float>(
      t.GetObject(), [&t] { return t.Position().y; },
      [&t](float y) {
        auto p = t.Position();
        t.SetPosition(glm::vec3(p.x, y, p.z));
      },
      to, duration);
}

std::shared_ptr<ValueTween<float>> MoveLocalX(Transform& t, float to, float duration) {
  return To<float>(
      t.GetObject(), [&t] { return t.LocalPosition().x; },
      [&t](float x) {
        auto p = t.LocalPosition();
        t.SetLocalPosition(glm::vec3(x, p.y, p.z));
      },
      to, duration);
}

std::shared_ptr<ValueTween<float>> MoveLocalY(Transform& t, float to, float duration) {
  return To<float>(
      t.GetObject(), [&t] { return t.LocalPosition().y; },
      [&t](float y) {
        auto p = t.LocalPosition();
        t.SetLocalPosition(glm::vec3(p.x, y, p.z));
      },
      to, duration);
}

std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& t, glm::vec3 to, float duration) {
  return To<glm::vec3>(
      t.GetObject(), [&t] { return t.LocalScale(); }, [&t](glm::vec3 s) { t.SetLocalScale(s); }, to,
      duration);
}

// Sets all three axes, z included: 2 becomes (2, 2, 2).
std::shared_ptr<ValueTween<glm::vec3>> Scale(Transform& t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}

std::shared_ptr<ValueTween<float>> Rotate(Transform& t, float degrees, float duration) {
  return To<float>(
      t.GetObject(), [&t] { return t.LocalRotation(); }, [&t](float r) { t.SetLocalRotation(r); }, degrees,
      duration);
}

// Killed tweens are not found, so one meant to be restarted after finishing needs
// SetAutoKill(false). The result counts matching tweens.
int RestartById(const std::string& id) {
  return TweenRunner::Instance().ForId(id, [](Tween& t) { t.Restart(); });
}
int PlayById(const std::string& id) {
  return TweenRunner::Instance().ForId(id, [](Tween& t) { t.Play(); });
}
int PauseById(const std::string& id) {
  return TweenRunner::Instance().ForId(id, [](Tween& t) { t.Pause(); });
}
int KillById(const std::string& id, bool complete) {
  return TweenRunner::Instance().ForId(id, [complete](Tween& t) { t.Kill(complete); });
}

int KillAll(const Living& owner, bool complete) {
  int n = 0;
  // Works on a copy, since completing a tween may start new ones; those are not killed by this
  // call.
  for (auto& tween : std::vector<TweenRef>(TweenRunner::Instance().tweens)) {
    if (!tween->Active()) continue;
    if (tween->OwnedBy(owner)) {
      tween->Kill(complete);
      ++n;
    }
  }
  return n;
}

int ActiveCount() {
  auto& tweens = TweenRunner::Instance().tweens;
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](auto& t) { return t->Active(); }));
}

void Step() { TweenRunner::Instance().Step(); }
// Drops the runner's references without killing or completing anything. A tween held elsewhere
// survives but is no longer stepped.
void Clear() { TweenRunner::Instance().tweens.clear(); }

}  // namespace Tweens
}  // namespace engine
