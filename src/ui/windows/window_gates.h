// What windows ask of the layers above them before they answer the back key: whether the shell
// blocks input and whether a dialogue plays. The shell and the dialogue player register these.
#pragma once

#include <functional>

struct WindowGates {
  static inline std::function<bool()> inputBlocked;
  static inline std::function<bool()> dialoguePlaying;

  static bool InputBlocked() { return inputBlocked && inputBlocked(); }
  static bool DialoguePlaying() { return dialoguePlaying && dialoguePlaying(); }
};
