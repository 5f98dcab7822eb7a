// What the small controls ask of the shell: whether the mainland-China edition runs, whether its
// test switch is on, and the platform the game runs on. The shell registers itself as the
// current host; without one the store edition runs on the engine's platform.
#pragma once

#include "engine/core/runtime_platform.h"

class EditionHost {
 public:
  virtual ~EditionHost() = default;
  virtual bool ForChina() const = 0;
  virtual bool ChinaTest() const = 0;
  virtual engine::RuntimePlatform Platform() const { return engine::RunningPlatform(); }

  static inline EditionHost* current = nullptr;

  static bool IsChina() { return current && current->ForChina(); }
  static bool IsChinaTest() { return current && current->ChinaTest(); }
  static engine::RuntimePlatform RunningPlatform() {
    return current ? current->Platform() : engine::RunningPlatform();
  }
};
