/*
 * Runs two kinds of delayed work for owners: coroutine tasks and named calls with an optional
 * repeat. Each step walks a copy of its list, drops entries whose owner is gone and runs those
 * that are due. Stopping or cancelling only sets a flag; entries leave the lists later, calls at
 * the end of StepInvokes and tasks in Collect, which also destroys their coroutine frames.
 */
#include "engine/core/scheduler.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

Scheduler& Scheduler::Instance() {
  static Scheduler scheduler;
  return scheduler;
}

RoutineRef Scheduler::Start(Routine routine, std::shared_ptr<Lifetime> owner,
                            std::function<bool()> ownerActive) {
  if (!routine.Valid()) return {};
  auto task = std::make_shared<RoutineTask>();
  task->root = task->leaf = routine.Take();
  task->root.promise().task = task.get();
  task->owner = std::move(owner);
  task->ownerActive = std::move(ownerActive);
  task->id = nextId_++;
  // Listed before its first run, so a StopAll made by the routine itself already finds it.
  tasks_.push_back(task);
  Resume(task);
  return RoutineRef(task);
}

void Scheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
  // Cleared before resuming, because the routine stores its next wait while it runs; clearing
  // afterwards would lose that wait.
  task->wait = {};
  task->running = true;
  task->leaf.resume();
  task->running = false;
  // A nested routine's error is rethrown in the parent that awaits it, so only one that no routine
  // caught arrives at the root. It is logged here and goes no further.
  if (task->done && task->root.promise().error) {
    try {
      std::rethrow_exception(task->root.promise().error);
    } catch (const std::exception& e) {
      Log::Errorf("A routine ended with an error: {}", e.what());
    } catch (...) {
      Log::Error("A routine ended with an unknown error.");
    }
  }
}

bool Scheduler::Due(RoutineTask& task, bool endOfFrame) const {
  const auto& wait = task.wait;
  // There is no frame check on this path, so an EndOfFrame wait can resume in the very frame it
  // began.
  if (endOfFrame) return wait.kind == RoutineWait::Kind::EndOfFrame;
  if (wait.kind == RoutineWait::Kind::EndOfFrame) return false;
  // A wait begun in frame 7 is first looked at in frame 8, even for Seconds(0).
  if (Time::FrameCount() <= wait.frame) return false;  // no wait resumes in the frame it began
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::ScaledSeconds: return Time::Now() >= wait.until;
    case RoutineWait::Kind::RealSeconds: return Time::RealNow() >= wait.until;
    case RoutineWait::Kind::Until: return !wait.ready || wait.ready();
    case RoutineWait::Kind::EndOfFrame: return false;
  }
  return false;
}

void Scheduler::Step(bool endOfFrame) {
  auto snapshot = tasks_;  // routines started during the step wait for the next one
  for (auto& task : snapshot) {
    if (task->done || task->cancelled || task->running) continue;
    // Checked before Due, so an Until condition is not called once its owner is gone. The task
    // shares ownership of the Lifetime object, which is why the alive flag has to be read as well
    // as the pointer. An inactive owner cancels the routine for good rather than pausing it.
    if (!task->owner || !task->owner->alive || (task->ownerActive && !task->ownerActive())) {
      task->cancelled = true;
      continue;
    }
    if (Due(*task, endOfFrame)) Resume(task);
  }
}

void Scheduler::StepRoutines() { Step(false); }
void Scheduler::StepEndOfFrame() { Step(true); }

void Scheduler::StopAll(const std::shared_ptr<Lifetime>& owner) {
  for (auto& task : tasks_) {
    if (task->owner == owner) task->cancelled = true;
  }
}

int Scheduler::RunningCount(const std::shared_ptr<Lifetime>& owner) const {
  int n = 0;
  for (auto& task : tasks_) n += task->owner == owner && !task->done && !task->cancelled;
  return n;
}

void Scheduler::Invoke(const std::shared_ptr<Lifetime>& owner, std::string name, double delay, Action action,
                       double rate) {
  calls_.push_back(std::make_shared<DelayedCall>(
      DelayedCall{owner, std::move(name), Time::Now() + std::max(0.0, delay), rate, std::move(action)}));
}

void Scheduler::CancelInvoke(const std::shared_ptr<Lifetime>& owner, const std::string& name) {
  for (auto& call : calls_) {
    if (call->owner.lock() == owner && call->name == name) call->cancelled = true;
  }
}

void Scheduler::CancelAllInvokes(const std::shared_ptr<Lifetime>& owner) {
  for (auto& call : calls_) {
    if (call->owner.lock() == owner) call->cancelled = true;
  }
}

bool Scheduler::IsInvoking(const std::shared_ptr<Lifetime>& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& call) {
    return !call->cancelled && call->owner.lock() == owner && call->name == name;
  });
}

void Scheduler::StepInvokes() {
  auto snapshot = calls_;
  for (auto& call : snapshot) {
    auto owner = call->owner.lock();
    if (call->cancelled || !owner || !owner->alive) {
      call->cancelled = true;
      continue;
    }
    if (Time::Now() < call->due) continue;
    if (call->rate > 0) {
      // With due 10 and rate 1, a call made at 10.3 is next due at 11. Made at 13.5 after a stall,
      // it is next due at 13.5, so the missed repeats are dropped instead of being caught up.
      call->due = std::max(call->due + call->rate, Time::Now());  // at most once per frame
    } else {
      // Marked before the action runs, so an action that invokes the same name again adds a fresh
      // entry, which the erase below leaves in place.
      call->cancelled = true;
    }
    call->action();
  }
  std::erase_if(calls_, [](auto& call) { return call->cancelled; });
}

void Scheduler::Collect() {
  std::vector<std::shared_ptr<RoutineTask>> finished;
  std::erase_if(tasks_, [&](auto& task) {
    // A running task is kept even when cancelled, since a coroutine may be destroyed only while
    // suspended. A routine that stops itself is collected in a later call.
    if (task->running || !(task->done || task->cancelled)) return false;
    finished.push_back(task);
    return true;
  });
  // Frames are destroyed after the erase has finished, because destructors of their locals may
  // call back into the scheduler and change tasks_.
  for (auto& task : finished) {
    task->root.destroy();  // destroys nested frames through their Routine objects
    task->root = task->leaf = {};
  }
}

void Scheduler::Clear() {
  for (auto& task : tasks_) task->cancelled = true;
  Collect();
  tasks_.clear();
  calls_.clear();
}

}  // namespace engine
