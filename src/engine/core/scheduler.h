// Runs routines and delayed calls. Each has an owner's lifetime and dies with it; delayed and
// repeating calls keep running while their owner is inactive, routines stop at their next wait.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
 public:
  static Scheduler& Instance();

  // Starts a routine and runs it to its first wait.
  RoutineRef Start(Routine routine, std::shared_ptr<Lifetime> owner, std::function<bool()> ownerActive = {});
  // Stops every routine of the owner at its next resumption point.
  void StopAll(const std::shared_ptr<Lifetime>& owner);
  int RunningCount(const std::shared_ptr<Lifetime>& owner) const;

  // Calls `action` after `delay` scaled seconds; with rate > 0 it repeats every `rate` seconds.
  void Invoke(const std::shared_ptr<Lifetime>& owner, std::string name, double delay, Action action,
              double rate = 0);
  void CancelInvoke(const std::shared_ptr<Lifetime>& owner, const std::string& name);
  void CancelAllInvokes(const std::shared_ptr<Lifetime>& owner);
  bool IsInvoking(const std::shared_ptr<Lifetime>& owner, const std::string& name) const;

  // The frame loop's steps.
  void StepRoutines();    // resumes routines waiting on frames, time or conditions
  void StepInvokes();     // fires delayed calls whose time has come
  void StepEndOfFrame();  // resumes routines waiting for the end of the frame
  void Collect();         // frees routines that ended or were stopped

  // Drops everything; part of the engine's shutdown.
  void Clear();

  // Internal: resumes a task's leaf and handles its end.
  void Resume(const std::shared_ptr<RoutineTask>& task);

 private:
  bool Due(RoutineTask& task, bool endOfFrame) const;
  void Step(bool endOfFrame);

  struct DelayedCall {
    std::weak_ptr<Lifetime> owner;
    std::string name;
    double due;
    double rate;
    Action action;
    bool cancelled = false;
  };

  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  std::vector<std::shared_ptr<DelayedCall>> calls_;
  long nextId_ = 1;
};

}  // namespace engine
