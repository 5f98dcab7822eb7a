#include "engine/dialogue/typewriter.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Typewriter::Write(std::string_view content, bool clearPrevious, bool waitForInput, Action onDone) {
  routine_.Stop();
  ++line_;
  TypewriterText* text = target.Get();
  if (!text) Log::Warning("a typewriter has no text to write into");
  std::string before = clearPrevious || !text ? std::string() : text->text;
  script_ = MakeWriterScript(before, content, text ? text->richText : true, text ? text->fontSize : 36);
  if (text) {
    text->text = script_.text;
    text->revealed = script_.start;
  }
  state_ = State::Writing;
  waitForInput_ = waitForInput;
  waited_ = false;
  next_ = 0;
  owed_ = 0;  // the first character shows at once
  unsounded_ = 0;
  onDone_ = std::move(onDone);
  // A line with nothing to write is done at once, and its callback may write the next line
  // before this returns: that line's routine is the one to keep.
  const long line = line_;
  RoutineRef started = StartRoutine(Run(line));
  if (line == line_) routine_ = started;
}

void Typewriter::Tap() {
  if (paused_) return;
  if (state_ == State::Writing) {
    routine_.Stop();
    next_ = script_.steps.size();
    Finish();
  } else if (state_ == State::Waiting) {
    Complete();
  }
}

void Typewriter::Stop() {
  routine_.Stop();
  state_ = State::Idle;
  onDone_ = nullptr;
}

void Typewriter::OnEnable() {
  // Deactivating the object stops the routine; the line goes on where it was.
  if (state_ == State::Writing && !routine_.Running()) routine_ = StartRoutine(Run(line_));
}

Routine Typewriter::Run(long line) {
  for (;;) {
    if (line != line_ || state_ != State::Writing) co_return;
    Advance();
    if (next_ >= script_.steps.size()) {
      Finish();
      co_return;
    }
    co_await NextFrame();
    if (!paused_) owed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  }
}

void Typewriter::Advance() {
  if (paused_) return;
  const size_t before = next_;
  while (next_ < script_.steps.size()) {
    const WriterStep& step = script_.steps[next_];
    if (!waited_) {
      owed_ -= step.waitBefore;
      waited_ = true;
    }
    if (owed_ < 0) break;
    ++next_;
    waited_ = false;
    if (!step.space) ++unsounded_;
    const float rate = step.rate > 0 ? step.rate : charactersPerSecond;
    if (rate > 0) owed_ -= 1.0 / rate;
    if (step.punctuation) owed_ -= punctuationPause;
  }
  if (next_ == before) return;
  if (TypewriterText* text = target.Get()) text->revealed = script_.steps[next_ - 1].end;
  if (unsounded_ >= std::max(1, charactersPerSound)) {
    unsounded_ = 0;
    onType();
  }
}

void Typewriter::Finish() {
  if (TypewriterText* text = target.Get()) text->revealed = -1;
  state_ = State::Waiting;
  if (!waitForInput_) Complete();
}

void Typewriter::Complete() {
  state_ = State::Idle;
  Action done = std::move(onDone_);
  onDone_ = nullptr;
  done();  // may write the next line at once
}

}  // namespace engine
