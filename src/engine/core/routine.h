// Routines: sequences that read top to bottom and wait between steps, written as C++20
// coroutines. A routine belongs to an owner and dies with it.
//
//   Routine Depart() {
//     co_await Seconds(2);
//     co_await Until([this] { return portal->open; });
//     co_await Walk();            // another routine; its exception reaches us
//   }
//   StartRoutine(Depart());
//
// Starting one runs it to its first wait. Waits are resumed by the scheduler once per frame.
// Arguments are taken by value: a coroutine lambda's captures die before the routine does.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Scheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Release(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Take() { return std::exchange(handle_, {}); }

  // Awaiting another routine runs it at once to its first wait; we resume when it ends.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for; the scheduler checks it once per frame.
struct RoutineWait {
  enum class Kind { None, Frame, EndOfFrame, ScaledSeconds, RealSeconds, Until } kind = Kind::None;
  double until = 0;             // deadline on the scaled or real clock
  std::function<bool()> ready;  // for Until
  long frame = 0;               // the frame in which the wait began
};

struct RoutineTask {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost running frame
  RoutineWait wait;
  std::shared_ptr<struct Lifetime> owner;
  std::function<bool()> ownerActive;  // stops the routine at its next wait when false
  bool cancelled = false;
  bool done = false;
  bool running = false;
  long id = 0;
};

// Handle to a started routine, for stopping it or asking whether it still runs.
class RoutineRef {
 public:
  RoutineRef() = default;
  explicit RoutineRef(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
  bool Running() const;
  void Stop() const;
  bool operator==(const RoutineRef& other) const { return task_.lock() == other.task_.lock(); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

// ---- waits ---------------------------------------------------------------------------------

struct WaitAwaiter {
  RoutineWait wait;
  // A condition that already holds does not wait.
  bool await_ready() const { return wait.kind == RoutineWait::Kind::Until && wait.ready && wait.ready(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Scaled seconds: stops while the time scale is 0.
WaitAwaiter Seconds(double seconds);
// Real seconds, unaffected by the time scale.
WaitAwaiter RealSeconds(double seconds);
// Resumes in the next frame's routine step.
WaitAwaiter NextFrame();
// Resumes after layout, at the end of this frame.
WaitAwaiter EndOfFrame();
// Resumes in the first routine step in which the condition holds (checked at once too).
WaitAwaiter Until(std::function<bool()> condition);
WaitAwaiter While(std::function<bool()> condition);

}  // namespace engine
