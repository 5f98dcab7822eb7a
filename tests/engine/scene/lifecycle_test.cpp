// The rules the game's callbacks rely on: hook order, deferred destruction, weak handles, and
// owners destroyed in the middle of their own routine or callback.
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Object;
using engine::Routine;

// Every Probe appends to this one list, so it shows the order of hooks across objects. Tests clear
// it to look at one stretch alone.
std::vector<std::string> trace;

// Writes its tag and the hook's name for each hook that runs, such as "a.start".
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void OnCreate() override { trace.push_back(tag_ + ".create"); }
  void OnEnable() override { trace.push_back(tag_ + ".enable"); }
  void Start() override { trace.push_back(tag_ + ".start"); }
  void Update() override {
    trace.push_back(tag_ + ".update");
    // Runs after the trace entry, so a callback that destroys its own object still leaves its
    // update on record.
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { trace.push_back(tag_ + ".disable"); }
  void OnDestroy() override { trace.push_back(tag_ + ".destroy"); }

 private:
  std::string tag_;
};

class LifecycleTest : public testing_support::WorldFixture {
 protected:
  // The list is global and would otherwise still hold the entries of the test before.
  LifecycleTest() { trace.clear(); }
};

TEST_F(LifecycleTest, SceneIsBuiltWholeBeforeHooksAndStartsPrecedeUpdates) {
  world().RegisterScene("S", [](engine::Scene& s) {
    auto& a = s.AddRoot("A");
    a.Add<Probe>("a");
    trace.push_back("built a");
    auto& b = a.AddChild("B");
    b.Add<Probe>("b");
    auto& hidden = s.AddRoot("Hidden");
    hidden.SetActive(false);
    hidden.Add<Probe>("h");
  });
  world().LoadScene("S");
  // "built a" comes before "a.create" because hooks wait until the builder has returned. Then
  // every create runs before the first enable. The hidden object's probe leaves no entry.
  EXPECT_EQ(trace, (std::vector<std::string>{"built a", "a.create", "b.create", "a.enable", "b.enable"}));
  trace.clear();
  Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
  trace.clear();
  // Turning the object on runs its held-back create and enable within this very call, with no
  // frame needed.
  scene().Find("Hidden")->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"h.create", "h.enable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndHandlesThenReadNone) {
  auto& a = scene().AddRoot("A");
  auto& probe = a.Add<Probe>("a");
  auto& child = a.AddChild("Child");
  child.Add<Probe>("c");
  engine::Weak<Probe> weak = &probe;
  engine::Weak<Object> weakChild = &child;
  Step();
  trace.clear();
  probe.onUpdate = [&] {
    engine::Destroy(&a);
    EXPECT_TRUE(weak);  // still there for the rest of the frame
  };
  Step();
  EXPECT_FALSE(weak);
  EXPECT_FALSE(weakChild);
  // The update finishes first. Then the parent and its child are both disabled before either is
  // destroyed, so in OnDisable neither has had its OnDestroy yet.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"a.update", "a.disable", "c.disable", "a.destroy", "c.destroy"}));
  EXPECT_EQ(scene().Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyNowInsideOwnCallbackKeepsMemoryUntilTheFrameEnds) {
  auto& a = scene().AddRoot("A");
  auto& probe = a.Add<Probe>("a");
  engine::Weak<Probe> weak = &probe;
  bool reached = false;
  // DestroyNow clears the weak handle at once, unlike Destroy, so the callback reaches the probe
  // through a plain pointer of its own.
  probe.onUpdate = [&, p = &probe] {
    engine::DestroyNow(&p->GetObject());
    EXPECT_FALSE(weak);
    reached = p->Name() == "A";  // the memory is still valid: sanitizers would catch otherwise
  };
  Step();
  Step();
  EXPECT_TRUE(reached);
}

TEST_F(LifecycleTest, ObjectsKeptAcrossScenesSurviveASceneChange) {
  world().RegisterScene("One", [](engine::Scene& s) { s.AddRoot("Local").Add<Probe>("l"); });
  world().RegisterScene("Two", [](engine::Scene&) {});
  world().LoadScene("One");
  auto& manager = scene().AddRoot("Manager");
  manager.Add<Probe>("m");
  // Manager is made in scene One, just as Local is, and only this call makes their fates differ.
  world().KeepAcrossScenes(manager);
  engine::Weak<Object> kept = &manager;
  engine::Weak<Object> local = scene().Find("Local");
  world().LoadScene("Two");
  Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(local);
  EXPECT_EQ(scene().name, "Two");
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndCompletesInALaterFrame) {
  int prepareSteps = 0;
  // The last argument makes a step function for the load. Each call of that function does one
  // piece of work and returns the share done: 0.25, 0.5, 0.75, then 1.
  world().RegisterScene(
      "Slow", [](engine::Scene& s) { s.AddRoot("Built"); },
      [&] { return [&]() { return ++prepareSteps / 4.0f; }; });
  auto load = world().LoadSceneAsync("Slow");
  std::vector<float> seen;
  while (!load->done) {
    Step();
    seen.push_back(load->progress);
  }
  // Preparing counts for nine tenths of the progress: 0.25 * 0.9 = 0.225, then 0.45 and 0.675. The
  // fourth step finishes it, and the scene is built in that same frame, so 1.0 follows directly.
  EXPECT_THAT(seen, testing::Pointwise(testing::FloatEq(), {0.225f, 0.45f, 0.675f, 1.0f}));
  EXPECT_NE(scene().Find("Built"), nullptr);
  // An unknown name still gives a load object to ask, already marked as failed.
  EXPECT_TRUE(world().LoadSceneAsync("Missing")->failed);
}

TEST_F(LifecycleTest, SiblingOrderAndPaths) {
  auto& root = scene().AddRoot("Canvas");
  auto& a = root.AddChild("A");
  auto& b = root.AddChild("B");
  a.AddChild("Title");
  // The children are now B, A, which puts A at index 1.
  a.SetAsLastSibling();
  EXPECT_EQ(root.Child(0), &b);
  EXPECT_EQ(a.SiblingIndex(), 1);
  EXPECT_NE(scene().Find("Canvas/A/Title"), nullptr);
  b.SetParent(&a);
  EXPECT_EQ(scene().Find("Canvas/A/B"), &b);
  a.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(a.Parent(), &root);
}

TEST_F(LifecycleTest, RemovedHooksAreDroppedAndOneRemovedByAnEarlierHookDoesNotRun) {
  // Counts are compared with this start value, since the world may hold hooks of its own.
  const size_t before = world().HookCount();
  // A window's canvas turned off and on again and again keeps a single hook.
  auto& window = scene().AddRoot("Window");
  window.Add<engine::Canvas>();
  for (int i = 0; i < 200; ++i) {
    window.SetActive(false);
    window.SetActive(true);
  }
  EXPECT_EQ(world().HookCount(), before + 1);
  // Turning the window off takes its canvas's hook away, which is why the rounds above don't pile
  // them up.
  window.SetActive(false);
  EXPECT_EQ(world().HookCount(), before);

  // The first hook needs the id of the second, which is known only later, so it refers to the
  // variable and reads it when it runs.
  int second = 0, runs = 0;
  const int first = world().AddHook(engine::FrameStage::Layout, [&] { world().RemoveHook(second); });
  second = world().AddHook(engine::FrameStage::Layout, [&] { ++runs; });
  Step();
  EXPECT_EQ(runs, 0);
  // The second hook is already gone, so removing the first brings the count back to its start.
  world().RemoveHook(first);
  EXPECT_EQ(world().HookCount(), before);
}

}  // namespace
