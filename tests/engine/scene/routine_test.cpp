// Routines, delayed calls and events: how they wait, stop and die with their owners.
#include "engine/core/event.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "support/world_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Routine;

// Has no behaviour of its own; it only owns the routines, delayed calls and listeners under test.
class Host : public Component {};

class RoutineTest : public testing_support::WorldFixture {
 protected:
  // The base fixture is built before this member, so the scene is there to add to.
  Host& host = scene().AddRoot("Host").Add<Host>();
  std::vector<std::string> steps;

  // Leaves a mark before and after each wait, so the length of steps tells how far it has come. It
  // writes to the fixture through this.
  Routine Counted() {
    steps.push_back("begin");
    co_await engine::Seconds(1);
    steps.push_back("after 1 s");
    co_await engine::NextFrame();
    steps.push_back("next frame");
  }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAndThenByScaledTime) {
  // StartRoutine itself runs the routine up to its first wait, so "begin" is there before any
  // frame.
  host.StartRoutine(Counted());
  EXPECT_EQ(steps, std::vector<std::string>{"begin"});
  RunFor(0.5);
  EXPECT_EQ(steps.size(), 1u);
  engine::Time::SetTimeScale(0);
  RunFor(5);  // frames go on, the wait does not
  EXPECT_EQ(steps.size(), 1u);
  engine::Time::SetTimeScale(1);
  Step(0.3);
  // The wait has now seen 0.5 + 0.3 + 0.19 = 0.99 s of its one second; the next 0.02 s takes it
  // past the end.
  Step(0.19);
  EXPECT_EQ(steps.size(), 1u);
  Step(0.02);
  EXPECT_EQ(steps.back(), "after 1 s");
  Step();
  EXPECT_EQ(steps.back(), "next frame");
}

TEST_F(RoutineTest, AnExceptionReachesTheAwaitingRoutine) {
  auto failing = []() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("broken");
  };
  std::string caught;
  // A lambda's captures live in the lambda object and not in the routine's frame, so the object
  // must outlive the routine. Keeping it in a named variable ensures that; a temporary would be
  // gone after the first wait.
  auto outer = [&failing, &caught]() -> Routine {
    try {
      co_await failing();
    } catch (const std::exception& e) {
      caught = e.what();
    }
  };
  host.StartRoutine(outer());
  RunFor(0.1);
  EXPECT_EQ(caught, "broken");
  // Nobody awaits this one, so its exception ends up in the log as an error with the same text.
  host.StartRoutine(failing());
  RunFor(0.1);
  EXPECT_TRUE(log.Contains("broken", engine::LogLevel::Error));
}

TEST_F(RoutineTest, DeactivatingStopsAtTheNextWaitAndReactivatingDoesNotResume) {
  host.StartRoutine(Counted());
  host.GetObject().SetActive(false);
  host.GetObject().SetActive(true);
  // Two seconds would be enough for the one-second wait to end, had the routine still been alive.
  RunFor(2);
  EXPECT_EQ(steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, OwnerDestroyedInsideItsOwnRoutineEndsItCleanly) {
  // The host and the list are passed as parameters, which are copied into the routine's frame and
  // stay readable after the host is destroyed.
  auto selfDestroying = [](Host* self, std::vector<std::string>* out) -> Routine {
    co_await engine::NextFrame();
    engine::DestroyNow(&self->GetObject());
    out->push_back("still running");  // the routine runs on to its next wait
    co_await engine::NextFrame();
    out->push_back("never");
  };
  // Taken while the host still exists, because afterwards it can't be asked, and the scheduler
  // counts routines by this value.
  auto life = host.Life();
  host.StartRoutine(selfDestroying(&host, &steps));
  RunFor(0.5);
  EXPECT_EQ(steps, std::vector<std::string>{"still running"});
  EXPECT_EQ(engine::Scheduler::Instance().RunningCount(life), 0);
}

TEST_F(RoutineTest, UntilChecksAtOnceAndEveryFrame) {
  bool flag = true;
  auto waiter = [&flag, this]() -> Routine {
    // The flag is already true, so the routine passes without waiting and "first" is there before
    // any frame has run.
    co_await engine::Until([&flag] { return flag; });
    steps.push_back("first");
    flag = false;
    co_await engine::Until([&flag] { return flag; });
    steps.push_back("second");
  };
  host.StartRoutine(waiter());
  EXPECT_EQ(steps, std::vector<std::string>{"first"});
  // The flag stays false through this second of frames, so the second wait holds until it is set
  // below.
  RunFor(1);
  flag = true;
  Step();
  EXPECT_EQ(steps.back(), "second");
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLayout) {
  std::vector<std::string> order;
  world().AddHook(engine::FrameStage::Layout, [&] { order.push_back("layout"); });
  auto waiter = [&order]() -> Routine {
    co_await engine::NextFrame();
    order.push_back("routine");
    co_await engine::EndOfFrame();
    order.push_back("end of frame");
  };
  host.StartRoutine(waiter());
  // A single frame brings all three entries: the routine resumes, layout runs, and the routine
  // resumes once more.
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"routine", "layout", "end of frame"}));
}

TEST_F(RoutineTest, ARemovedHookStopsAtOnceAndLetsGoOfWhatItHeld) {
  // The test's pointer and the hook's copy make two owners. The count falls to one only when the
  // removed hook's closure is destroyed.
  auto held = std::make_shared<int>(0);
  int later = 0;
  int second = 0;
  // The first hook removes the second in the middle of their stage: the second must not run.
  int first = world().AddHook(engine::FrameStage::Layout, [&] { world().RemoveHook(second); });
  second = world().AddHook(engine::FrameStage::Layout, [held] { ++*held; });
  int third = world().AddHook(engine::FrameStage::Layout, [&later] { ++later; });
  Step();
  EXPECT_EQ(*held, 0);
  // Removing a hook in the middle of the stage must not make the one after it be skipped.
  EXPECT_EQ(later, 1);
  EXPECT_EQ(held.use_count(), 1) << "a removed hook is still kept";
  world().RemoveHook(first);
  world().RemoveHook(third);
  Step();
  EXPECT_EQ(later, 1);
}

TEST_F(RoutineTest, DelayedCallsRunOnInactiveObjectsAndCancelByName) {
  int departures = 0, ticks = 0;
  host.Invoke("Depart", 2, [&] { ++departures; });
  host.InvokeRepeating("Tick", 0.5, 1, [&] { ++ticks; });
  host.Invoke("Other", 1, [&] { ADD_FAILURE() << "cancelled call ran"; });
  host.CancelInvoke("Other");
  host.GetObject().SetActive(false);  // a closed window still times the departure
  RunFor(3.6);
  EXPECT_EQ(departures, 1);
  EXPECT_EQ(ticks, 4);  // 0.5, 1.5, 2.5, 3.5
  EXPECT_TRUE(host.IsInvoking("Tick"));
  engine::Destroy(&host.GetObject());
  // Destroy takes effect at the end of a frame, so one has to pass before the calls are gone.
  Step();
  // Ticks would have come at 4.5 and 5.5 s in this stretch.
  RunFor(2);
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, ACallbackThatReplacesItselfFinishesFirst) {
  engine::Action action;
  std::string seen;
  // The assignment replaces the very closure that is running, and text lives inside it. Reading
  // text afterwards works only because the call keeps the old closure until it returns.
  action = [&action, &seen, text = std::string("captured")] {
    action = [] {};
    seen = text;  // the old closure is still alive here
  };
  action();
  EXPECT_EQ(seen, "captured");
}

TEST_F(RoutineTest, EventListenersDieWithTheirOwnersAndRemoveByIdentity) {
  engine::Event<int> changed;
  int sum = 0;
  // Kept in a variable because Remove below must be given the same callback to find the listener.
  engine::Callback<void(int)> add = [&](int v) { sum += v; };
  changed.Add(host, add);
  auto& other = scene().AddRoot("Other").Add<Host>();
  changed.Add(other, [&](int v) { sum += 100 * v; });
  changed.Invoke(1);
  // The listeners add 1 and 100 * 1. Once the second one's owner is destroyed, the next call adds
  // only 1, giving 102.
  EXPECT_EQ(sum, 101);
  engine::DestroyNow(&other.GetObject());
  changed.Invoke(1);
  EXPECT_EQ(sum, 102);
  changed.Remove(add);
  changed.Invoke(1);
  EXPECT_EQ(sum, 102);
}

}  // namespace
