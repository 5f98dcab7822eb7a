// The first-play lesson: three practice steps on one-note charts of four lanes (a tap, a dragged
// hold, a swipe to the right), each explained by Veyla and offered again when it failed, before
// the song starts as usual. The ordinary input, judgement and views do the playing; the steps
// watch the counters.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/pools/object_pool.h"
#include "rhythm/play/rg_player.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <algorithm>

namespace Tavrin::Rhythm {

namespace {

enum class Step { Tap, DragHold, Swipe };

// What each step plays and says.
struct Lesson {
  float songLength;
  int goodJudgements;   // at least this many Perfect or Normal judgements pass the step
  const char* explain;  // 1.5 s into the first run
  const char* closing;  // after a pass, or a retry declined; none for the last step
};

// Indexed by Step, so the rows must keep the order of the enum. The second row's 5 is every
// judgement its hold offers: one for the head and two for each of its two points.
constexpr Lesson kLessons[] = {
    {4.5f, 1, "T087_D_01", "T087C_D_01"},
    {8.0f, 5, "T088_D_01", "T088B_D_01"},
    {4.5f, 1, "T089_D_01", nullptr},
};
constexpr const char* kRetryDialogue = "T087B_D_01";
// The note lies well after the explanation, so the clock stops for the dialogue before the note is
// due. The song lengths leave time after it: 0.5 s for the single notes, and 2 s for the hold,
// which ends at 6 s.
constexpr float kNoteTime = 4, kExplainAt = 1.5f;
constexpr int kLane = 3;

std::shared_ptr<PlayableTrackNode> LessonNote(Step step) {
  switch (step) {
    case Step::Tap: {
      auto tap = NewPointTapNode();
      tap->note.timing = kNoteTime;
      tap->trackIndex = kLane;
      return tap;
    }
    case Step::DragHold: {
      // Held on lane 3 for a second, then dragged to lane 2 over the next.
      auto hold = NewLongHoldNode();
      hold->note->timing = kNoteTime;
      hold->trackIndex = kLane;
      for (auto [offset, lane] : {std::pair{1.0f, 3}, std::pair{2.0f, 2}}) {
        auto point = std::make_shared<LongHoldData>();
        point->timingOffset = offset;
        point->onTrack = lane;
        point->numberOfPointFromLast = 1;
        hold->note->children.push_back(point);
      }
      return hold;
    }
    case Step::Swipe: {
      auto swipe = NewSwipeNode();
      swipe->note.timing = kNoteTime;
      swipe->note.direction = SwipeDirection::Positive;
      swipe->trackIndex = kLane;
      return swipe;
    }
  }
  return nullptr;
}

// A missing image counts as fully shown. Otherwise the tap step would wait for a fade that nothing
// can advance, with the clock stopped.
float PerfectLineAlpha(const engine::Weak<engine::Image>& line) {
  const engine::Image* image = line.Get();
  return image ? image->color.a : 1;
}

void SetPerfectLineAlpha(const engine::Weak<engine::Image>& line, float alpha) {
  if (engine::Image* image = line.Get()) image->color.a = alpha;
}

}  // namespace

// Resumes its caller once the dialogue has finished. An unknown id or a missing dialogue control
// is logged and skipped, so the lesson goes on without the words.
engine::Routine RGPlayer::PlayDialogue(std::string id) {
  DialogControl* dialog = DialogControl::Instance();
  if (!dialog || (!DialogData::dialogList.count(id) && !DialogData::tutorialDialogs.count(id))) {
    engine::Log::Warningf("The lesson's dialogue {} cannot be played", id);
    co_return;
  }
  auto finished = std::make_shared<bool>(false);
  // Set before StartDialog, so that a dialogue that finishes at once is still noticed.
  dialog->onAllDialogFinished = [finished] { *finished = true; };
  dialog->StartDialog(id);
  co_await engine::Until([finished] { return *finished; });
}

// Writes its result through pointers to locals of RunTutorialStep, which stay valid because that
// coroutine is suspended on this one. Without a window the answer is to go on, not to retry.
engine::Routine RGPlayer::AskToRetry(bool* answer, bool* repeat) {
  ConfirmationWindow* prompt = confirmationWindow.Get();
  if (!prompt) {
    *answer = true;
    *repeat = false;
    co_return;
  }
  auto chosen = std::make_shared<int>(0);  // 1: try again, 2: go on
  prompt->SetButtonName(LocalizationManager::GetValue("MusicTryAgain"),
                        LocalizationManager::GetValue("Cancel"));
  // The wait below ends when one of the two buttons sets chosen; closing the window in another way
  // would leave it at 0 and the lesson stuck.
  prompt->SetCloseButton(false);
  prompt->SetConfirmation(
      LocalizationManager::GetValue("MusicTryAgainTutorial"), {},
      LocalizationManager::GetValue("MusicTryAgainTutorialContent"),
      [chosen, prompt] {
        *chosen = 1;
        prompt->CloseWindow();
      },
      [chosen, prompt] {
        *chosen = 2;
        prompt->CloseWindow();
      });
  prompt->OpenWindow();
  co_await engine::Until([chosen] { return *chosen != 0; });
  *answer = true;
  *repeat = *chosen == 1;
}

// Puts a one-note chart in place of the song. It reads the song's settings from
// tutorialTempProject, so RunTutorial must have stored the project there first. The node's
// trackIndex must be 0 to 3, as it indexes the four lanes made here.
void RGPlayer::SetUpTutorialChart(std::shared_ptr<PlayableTrackNode> node, float songLength) {
  // Comes before allNotes is cleared, because the views and activeNoteControllers hold raw
  // pointers to those notes.
  RecycleAllViews();
  const Project& song = *tutorialTempProject;
  auto lesson = std::make_shared<Project>();
  lesson->bpm = song.bpm;
  lesson->difficulty = song.difficulty;
  lesson->testConfig = song.testConfig;  // the song's visible span and windows
  for (int i = 0; i < 4; ++i) lesson->playableTracks.push_back(NewPlayableTrack(i));
  lesson->playableTracks[static_cast<size_t>(node->trackIndex)]->trackNodes.push_back(node);
  allNotes.clear();
  allNotes.push_back(std::make_unique<Runtime::RuntimeNote>(node, node->trackIndex));
  project = lesson;
  timeline = std::make_shared<Runtime::Timeline>(0.0f, songLength, 0.0f);
  // The clock and the judge must follow the new chart too, or they would go on working with the
  // previous one.
  clock->SetTimeline(timeline);
  MakeJudge(*project);
}

// One step of the lesson; the three steps differ only in their table row.
engine::Routine RGPlayer::RunTutorialStep(int which, bool retry) {
  const Step step = static_cast<Step>(which);
  const Lesson& lesson = kLessons[static_cast<int>(step)];
  SetUpTutorialChart(LessonNote(step), lesson.songLength);
  if (step == Step::Tap && !retry) SetPerfectLineAlpha(perfectLineImage, 0);
  perfectCount = normalCount = combo = 0;
  UpdateCombo();
  UpdateScore();
  clock->playing = true;

  bool end = false, triggered = false, answer = false, repeat = false;
  bool alphaStart = false, alphaEnd = false;
  while (true) {
    const Runtime::Timeline& now = *timeline;
    if (end) {
      co_await engine::Until([&answer] { return answer; });
      break;
    }
    if (now.CurrentTime() >= kExplainAt && !triggered && !retry) {
      clock->playing = false;
      triggered = true;
      co_await PlayDialogue(lesson.explain);
      if (step == Step::Tap) {
        // The clock stays stopped here: the perfect line fades in first, and the branch that finds
        // it fully shown starts the clock again.
        alphaStart = true;
      } else {
        clock->playing = true;
      }
    } else if (step == Step::Tap && !retry && PerfectLineAlpha(perfectLineImage) >= 1 && !alphaEnd &&
               alphaStart) {
      alphaStart = false;
      alphaEnd = true;
      clock->playing = true;
    } else if (step == Step::Tap && alphaStart && !retry) {
      // Alpha grows by the frame time, so the line takes about a second to appear.
      SetPerfectLineAlpha(perfectLineImage,
                          std::min(1.0f, PerfectLineAlpha(perfectLineImage) + engine::Time::DeltaTime()));
    } else if (perfectCount + normalCount >= lesson.goodJudgements) {
      // Tested before the time-out, so a hit counted just as the song runs out is still a pass.
      end = true;
      answer = true;
      repeat = false;
    } else if (now.DuringOutTime()) {
      end = true;
      // The clock is not stopped while the window is open. Afterwards the loop comes back to the
      // end branch with the answer already set and leaves.
      co_await AskToRetry(&answer, &repeat);
      continue;
    }
    co_await engine::NextFrame();
  }

  // The swipe step has no closing dialogue, so it must return before the null closing would be
  // made into a std::string.
  if (step == Step::Swipe && !repeat) co_return;
  clock->playing = false;
  co_await PlayDialogue(repeat ? kRetryDialogue : lesson.closing);
  clock->playing = true;
  // A retry is a whole new run awaited inside this one. When it returns, this run has nothing left
  // but the wait below.
  if (repeat) {
    switch (step) {
      case Step::Tap: co_await TutorialStep1Tap(true); break;
      case Step::DragHold: co_await TutorialStep2DragHold(true); break;
      case Step::Swipe: co_await TutorialStep3Swipe(true); break;
    }
  }
  if (step == Step::DragHold) {
    // Lets the hold's views finish clearing away; the next step's set-up would recycle them at
    // once and cut their feedback short.
    co_await engine::Until([this] {
      const auto& pool = playerNotePool;
      return !pool ||
             std::none_of(pool->busyPool.begin(), pool->busyPool.end(), [](bool busy) { return busy; });
    });
  }
}

engine::Routine RGPlayer::TutorialStart() {
  SetPerfectLineAlpha(perfectLineImage, 0);
  co_await PlayDialogue("T086_D_01");
}

engine::Routine RGPlayer::TutorialStep1Tap(bool retry) {
  return RunTutorialStep(static_cast<int>(Step::Tap), retry);
}
engine::Routine RGPlayer::TutorialStep2DragHold(bool retry) {
  return RunTutorialStep(static_cast<int>(Step::DragHold), retry);
}
engine::Routine RGPlayer::TutorialStep3Swipe(bool retry) {
  return RunTutorialStep(static_cast<int>(Step::Swipe), retry);
}

engine::Routine RGPlayer::TutorialEnd() {
  SetPerfectLineAlpha(perfectLineImage, 1);
  co_await PlayDialogue("T090_D_01");
}

engine::Routine RGPlayer::RunTutorial() {
  RecycleAllViews();
  // Keeps the song's notes, timeline and project aside. The project is needed throughout the
  // lesson, since each practice chart copies its settings.
  tutorialTempOfficialNotes = std::move(allNotes);
  allNotes.clear();
  tutorialTempTimeline = timeline;
  tutorialTempProject = project;
  tutorialEnd = true;
  co_await TutorialStart();
  co_await TutorialStep1Tap(false);
  co_await TutorialStep2DragHold(false);
  co_await TutorialStep3Swipe(false);
  co_await TutorialEnd();

  tutorialMode = false;
  // Practice views go back first: the assignment below destroys the practice notes they point to.
  RecycleAllViews();
  allNotes = std::move(tutorialTempOfficialNotes);
  timeline = std::move(tutorialTempTimeline);
  project = std::move(tutorialTempProject);
  clock->SetTimeline(timeline);
  clock->tutorialMode = false;
  MakeJudge(*project);
  // Practice hits must not count towards the song's score.
  perfectCount = combo = normalCount = 0;
  UpdateCombo();
  UpdateScore();
  // Gives TogglePlay a stopped clock to start from, whatever state the last step left.
  clock->playing = false;
  TogglePlay();
}

}  // namespace Tavrin::Rhythm
