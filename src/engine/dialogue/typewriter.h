// The typewriter: writes a text into its label a grapheme at a time, at a rate, then waits for
// the player's tap when asked to, and calls back. A tap while it writes finishes the line at
// once; a tap once it is written goes on. It runs on scaled time (a time scale of 0 holds it)
// unless told otherwise, can be paused, resumed and stopped, and calls a typing hook for each
// group of characters it writes, for the game's typing sound.
//
//   writer.Write("Good {color=#FFD080}morning{/color}.{w=0.4} Shall we?", /*clearPrevious=*/true,
//                /*waitForInput=*/true, [this] { ShowNextLine(); });
//
// The markup is in writer_script.h.
#pragma once

#include "engine/core/callback.h"
#include "engine/dialogue/typewriter_text.h"
#include "engine/dialogue/writer_script.h"
#include "engine/scene/component.h"

#include <string_view>

namespace engine {

class Typewriter : public Component {
 public:
  Weak<TypewriterText> target;
  // Graphemes written a second; 0 or less writes each line at once ({w} waits aside).
  float charactersPerSecond = 40;
  // Extra seconds after a character that ends a phrase (. , ! ? ...); 0 writes straight on.
  float punctuationPause = 0;
  // Real time instead of scaled time.
  bool unscaledTime = false;
  // Characters (white space aside) per call of onType; at most one call a frame.
  int charactersPerSound = 2;
  Action onType;

  // Writes `content` into the target, after the text it shows unless `clearPrevious`. `onDone`
  // runs once the line is written and, with `waitForInput`, the player has tapped. A line that
  // is written or stopped before it is done drops its callback. A pause holds across lines.
  void Write(std::string_view content, bool clearPrevious, bool waitForInput, Action onDone);
  // The player's tap: finishes the line at once while it is written, goes on once it is.
  // Ignored while paused or idle.
  void Tap();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // Ends the line where it stands, without its callback.
  void Stop();

  bool Paused() const { return paused_; }
  // Characters are still to come.
  bool Writing() const { return state_ == State::Writing; }
  // Written, waiting for the player's tap.
  bool WaitingForInput() const { return state_ == State::Waiting; }
  // Writing or waiting: the line is not done.
  bool Busy() const { return state_ != State::Idle; }
  // Graphemes of the line written so far, and in all.
  int Written() const { return static_cast<int>(next_); }
  int Length() const { return static_cast<int>(script_.steps.size()); }

 protected:
  void OnEnable() override;

 private:
  enum class State { Idle, Writing, Waiting };

  Routine Run(long line);
  // Writes whatever the time owed allows.
  void Advance();
  void Finish();
  void Complete();

  WriterScript script_;
  State state_ = State::Idle;
  bool paused_ = false;
  bool waitForInput_ = false;
  bool waited_ = false;  // the {w} before the next step is paid
  size_t next_ = 0;
  double owed_ = 0;  // seconds of writing due; below 0 while the next step waits
  int unsounded_ = 0;
  long line_ = 0;
  Action onDone_;
  RoutineRef routine_;
};

}  // namespace engine
