/*
 * Passes control between coroutine frames and records what a suspended routine waits for. Awaiting
 * a child makes it the task's leaf and jumps straight into it; when it ends, the parent becomes
 * the leaf again and continues at once. A wait stores its condition in the task, and the scheduler
 * later resumes the leaf.
 */
#include "engine/core/routine.h"

#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    if (promise.task) promise.task->leaf = promise.continuation;
    return promise.continuation;
  }
  if (promise.task) promise.task->done = true;
  // A root has no parent to continue, so control returns to whoever resumed the leaf. The frame
  // stays suspended here, which keeps its promise and any error readable until it is destroyed.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = handle_;
  return handle_;
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

bool RoutineRef::Running() const {
  auto task = task_.lock();
  return task && !task->done && !task->cancelled;
}

void RoutineRef::Stop() const {
  if (auto task = task_.lock()) task->cancelled = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->wait = std::move(wait);
  task->wait.frame = Time::FrameCount();
  // Until now the field held a duration; adding the clock makes it a deadline. Seconds(2) awaited
  // at scaled time 10 is due at 12, however long before that the awaiter was made.
  if (task->wait.kind == RoutineWait::Kind::ScaledSeconds) task->wait.until += Time::Now();
  if (task->wait.kind == RoutineWait::Kind::RealSeconds) task->wait.until += Time::RealNow();
}

WaitAwaiter Seconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds, {}, 0}};
}

WaitAwaiter RealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, {}, 0}};
}

WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::Frame, 0, {}, 0}}; }

WaitAwaiter EndOfFrame() { return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, {}, 0}}; }

WaitAwaiter Until(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(condition), 0}};
}

WaitAwaiter While(std::function<bool()> condition) {
  return Until([c = std::move(condition)] { return !c(); });
}

}  // namespace engine
