// Pointers and keys reach widgets as a player would expect: clicks need press and release on
// one target, drags take the press, the topmost widget takes a press and hides the world, and
// the arrows, Return and Escape drive the selection.
#include "widget_fixture.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/collider.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/virtual_input.h"

namespace widget_test {
namespace {

using engine::Key;

class EventSystemTest : public WidgetFixture {};

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  auto& a = AddButton("A", {400, 500});
  auto& b = AddButton("B", {900, 500});
  Step();
  struct Case {
    glm::vec2 press, release;
    int clicksA, clicksB;
  } cases[] = {
      {ScreenCenter(a.GetObject()), ScreenCenter(a.GetObject()), 1, 0},
      {ScreenCenter(a.GetObject()), ScreenCenter(b.GetObject()), 0, 0},  // slid off onto another
      {{1500, 900}, ScreenCenter(b.GetObject()), 0, 0},                  // began on nothing
      {ScreenCenter(a.GetObject()), {1500, 900}, 0, 0},                  // released on nothing
  };
  for (auto& c : cases) {
    // Counts would otherwise carry over from the case before. After the clear, a name without
    // clicks reads as 0.
    clicks.clear();
    Press(c.press);
    MoveTo(c.release);
    Release();
    EXPECT_EQ(clicks["A"], c.clicksA) << c.press.x << " -> " << c.release.x;
    EXPECT_EQ(clicks["B"], c.clicksB) << c.press.x << " -> " << c.release.x;
  }
}

TEST_F(EventSystemTest, DraggingPastTheThresholdScrollsAndDoesNotClick) {
  auto& view = AddRect("View", {960, 540}, {600, 400});
  view.Add<engine::Image>();
  view.Add<engine::RectMask>();
  auto& scroll = view.Add<engine::ScrollView>();
  scroll.horizontal = false;
  // Without inertia the content stays where the finger leaves it, so its position can still be
  // checked a second later.
  scroll.inertia = false;
  auto& content = AddRect("Content", {0, 0}, {600, 1200}, &view);
  content.transform.SetPivot({0.5f, 1});
  content.transform.SetAnchors({0.5f, 1}, {0.5f, 1});
  content.transform.SetAnchoredPosition({0, 0});
  scroll.content = &content;
  auto& row = AddButton("Row", {0, -100}, {500, 100}, &content);
  row.GetObject().transform.SetAnchors({0.5f, 1}, {0.5f, 1});
  Step();
  // Taken once, before anything scrolls, so all three presses below begin at the same point on the
  // screen.
  glm::vec2 start = ScreenCenter(row.GetObject());

  // A small wobble under the threshold still clicks.
  Press(start);
  MoveTo(start + glm::vec2(0, 6));
  Release();
  EXPECT_EQ(clicks["Row"], 1);
  EXPECT_NEAR(content.transform.AnchoredPosition().y, 0, 0.01f);

  Press(start);
  MoveTo(start + glm::vec2(0, 150), 0, 6);
  Release();
  RunFor(1);
  // The content moved as far as the finger did, so the release is over the row again. Only the
  // drag, which took the press, keeps the count at 1.
  EXPECT_EQ(clicks["Row"], 1);
  EXPECT_NEAR(content.transform.AnchoredPosition().y, 150, 1);

  // The same 150-unit move now stays below the threshold, so the content keeps the position the
  // last drag gave it.
  events->pixelDragThreshold = 200;
  Press(start);
  MoveTo(start + glm::vec2(0, 150), 0, 6);
  Release();
  EXPECT_NEAR(content.transform.AnchoredPosition().y, 150, 1) << "under a larger threshold nothing drags";
}

TEST_F(EventSystemTest, APressOnAnOverlayNeverClicksWhatItUncovers) {
  auto& button = AddButton("Button", {960, 540});
  auto& overlay = AddRect("Overlay", {960, 540}, {1920, 1080});
  // The image gives the overlay something for pointers to hit, and being half transparent does not
  // let the press through.
  overlay.Add<engine::Image>().color = engine::Color(0, 0, 0, 0.5f);
  Step();
  glm::vec2 at = ScreenCenter(button.GetObject());
  Press(at);
  // Hidden between press and release: the release is over the button, but the press was not, and a
  // click needs both.
  overlay.SetActive(false);
  Step();
  Release();
  EXPECT_EQ(clicks["Button"], 0);
  Tap(at);
  EXPECT_EQ(clicks["Button"], 1) << "once uncovered, a fresh tap clicks";
}

TEST_F(EventSystemTest, TheTopmostCanvasTakesThePressAndGroupsAndMasksLetPointersThrough) {
  auto& below = AddButton("Below", {960, 540});
  auto& top = scene().AddRoot("Top");
  auto& topCanvas = top.Add<engine::Canvas>();
  // Both buttons are centred on the same point, so the sort order alone decides which canvas gets
  // the tap.
  topCanvas.sortOrder = 5;
  Step();
  auto& above = AddButton("Above", {960, 540}, {200, 80}, nullptr);
  above.GetObject().SetParent(&top);
  Step();
  glm::vec2 at = ScreenCenter(below.GetObject());
  Tap(at);
  EXPECT_EQ(clicks["Above"], 1);
  EXPECT_EQ(clicks["Below"], 0);

  // A group that does not block raycasts lets the press through.
  auto& group = top.Add<engine::CanvasGroup>();
  // The group covers everything under the top canvas, so "Above" is passed over and the tap lands
  // on "Below".
  group.blocksRaycasts = false;
  Tap(at);
  EXPECT_EQ(clicks["Below"], 1);

  // A mask hides the parts of its subtree outside it from pointers too.
  group.blocksRaycasts = true;
  auto& clip = AddRect("Clip", {960, 540}, {100, 100}, nullptr);
  clip.SetParent(&top);
  clip.Add<engine::RectMask>();
  above.GetObject().SetParent(&clip, true);
  Step();
  // At x 1040 the tap is inside the 200-wide button (860 to 1060) but outside the 100-wide mask
  // (910 to 1010). The counts add up through this test, so "Below" goes from 1 to 2.
  Tap(at + glm::vec2(80, 0));
  EXPECT_EQ(clicks["Above"], 1) << "outside the mask the button is not hit";
  EXPECT_EQ(clicks["Below"], 2);
  Tap(at);
  EXPECT_EQ(clicks["Above"], 2);
}

TEST_F(EventSystemTest, AWidgetHidesTheWorldFromTaps) {
  auto& cameraObject = scene().AddRoot("Camera");
  // The camera is moved back along z so that the box at the origin lies in front of it.
  cameraObject.transform.SetLocalPosition(glm::vec3(0, 0, -10));
  cameraObject.Add<engine::Camera>();
  auto& box = scene().AddRoot("Box");
  auto& collider = box.Add<engine::BoxCollider2D>();
  // The box is large enough to lie under the middle of the screen, where every tap of this test
  // goes.
  collider.size = {20, 20};
  int taps = 0;
  collider.tapped.Add(owner, [&](const engine::PointerInfo&) { ++taps; });
  engine::Taps::Install();
  Step();
  Tap({960, 540});
  EXPECT_EQ(taps, 1);

  auto& button = AddButton("Button", {960, 540});
  // The new button is given a step before its place on the screen is read and tapped.
  Step();
  EXPECT_NEAR(ScreenCenter(button.GetObject()).x, 960, 0.5f) << "the canvas stands in front of the camera";
  Tap({960, 540});
  EXPECT_EQ(taps, 1) << "the press went to the button";
  EXPECT_EQ(clicks["Button"], 1);

  // A press that began on the widget does not tap the world it then uncovers.
  Press({960, 540});
  button.GetObject().SetActive(false);
  Step();
  Release();
  EXPECT_EQ(taps, 1);
  Tap({960, 540});
  EXPECT_EQ(taps, 2);
}

TEST_F(EventSystemTest, EnterExitDownUpFollowThePointerWithItsId) {
  // Keeps the callbacks in the order they arrive, each with its pointer id, so one comparison
  // checks order, count and id together.
  struct Recorder : engine::Component, engine::PointerEnterHandler, engine::PointerExitHandler,
                    engine::PointerDownHandler, engine::PointerUpHandler {
    std::vector<std::string> seen;
    void OnPointerEnter(const engine::PointerEvent& e) override { seen.push_back("enter " + std::to_string(e.pointerId)); }
    void OnPointerExit(const engine::PointerEvent& e) override { seen.push_back("exit " + std::to_string(e.pointerId)); }
    void OnPointerDown(const engine::PointerEvent& e) override { seen.push_back("down " + std::to_string(e.pointerId)); }
    void OnPointerUp(const engine::PointerEvent& e) override { seen.push_back("up " + std::to_string(e.pointerId)); }
  };
  auto& widget = AddRect("Widget", {300, 300}, {200, 200});
  widget.Add<engine::Image>();
  auto& recorder = widget.Add<Recorder>();
  Step();
  Press({300, 300}, 2);
  Release(2);
  // A finger does not hover: its press brings the enter before the down, and its release brings
  // the exit after the up.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"enter 2", "down 2", "up 2", "exit 2"}));

  recorder.seen.clear();
  engine::Input::SetMultiTouch(false);
  // The first finger lands on nothing and stays down, which makes the one on the widget the second
  // finger.
  Press({1500, 900}, 0);
  Press({300, 300}, 1);
  Release(1);
  Release(0);
  EXPECT_TRUE(recorder.seen.empty()) << "without multi-touch a second finger reaches nothing";
}

TEST_F(EventSystemTest, ArrowsMoveTheSelectionReturnSubmitsAndHeldArrowsRepeat) {
  auto& top = AddButton("Top", {960, 800});
  auto& middle = AddButton("Middle", {960, 600});
  auto& bottom = AddButton("Bottom", {960, 400});
  AddButton("Right", {1400, 600});
  // Naming the first control does not select it: the selection is still null after the step, and
  // the first arrow press goes to it instead of moving on.
  events->firstSelectedGameObject = &top.GetObject();
  Step();
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
  Key(Key::Down);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &top.GetObject()) << "the first arrow selects the first control";

  Key(Key::Down);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &middle.GetObject());
  Key(Key::Right);
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Right");
  // Goes back from "Right" to "Middle"; the click count after Return shows that it arrived there.
  Key(Key::Left);
  Key(Key::Return);
  EXPECT_EQ(clicks["Middle"], 1);
  EXPECT_EQ(middle.CurrentSelectionState(), engine::SelectionState::Selected);

  // Held: one move at once, the next after the repeat delay, then at the action rate.
  middle.interactable = false;  // skipped over
  events->SetSelectedGameObject(&top.GetObject());
  // The key is pressed without being let go, because the repeat depends on it staying down.
  engine::Input::KeyDown(Key::Down);
  Step();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &bottom.GetObject());
  // Released before the repeat settings change, so that the timed part below starts with a fresh
  // press.
  engine::Input::KeyUp(Key::Down);
  Step();

  auto& module = *events->GetObject().Get<engine::StandaloneInputModule>();
  module.repeatDelay = 0.5f;
  module.inputActionsPerSecond = 10;
  std::vector<std::string> path;
  // A column at x 200 with y 1000, 850, 700, 550 and 400, so each move down has a next row
  // straight below it.
  for (int i = 0; i < 5; ++i) AddButton("Row" + std::to_string(i), {200, 1000 - 150.0f * static_cast<float>(i)});
  Step();
  events->SetSelectedGameObject(scene().Find("Canvas/Row0"));
  engine::Input::KeyDown(Key::Down);
  Step();
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Row1");
  // Counted from the press, the first move comes at once. At 0.4 s the 0.5 s delay still holds, at
  // 0.55 s one repeat has come, and at ten actions a second another follows by 0.65 s.
  RunFor(0.4);
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Row1") << "still within the repeat delay";
  RunFor(0.15);
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Row2");
  RunFor(0.1);
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Row3");
  engine::Input::KeyUp(Key::Down);
  Step();

  // With navigation events off the arrow is ignored and the selection stays as it was.
  events->sendNavigationEvents = false;
  Key(Key::Up);
  EXPECT_EQ(events->CurrentSelectedGameObject()->name, "Row3");
}

TEST_F(EventSystemTest, NamedButtonsAndAxesReadTheKeys) {
  engine::Input::KeyDown(Key::Return);
  engine::Input::KeyDown(Key::Left);
  Step();
  EXPECT_TRUE(engine::VirtualInput::ButtonDown("Submit"));
  EXPECT_FALSE(engine::VirtualInput::ButtonDown("Cancel"));
  EXPECT_EQ(engine::VirtualInput::Axis("Horizontal"), -1);
  EXPECT_EQ(engine::VirtualInput::Axis("Vertical"), 0);
  EXPECT_TRUE(engine::VirtualInput::KeyHeld("return"));
  engine::VirtualInput::ResetAxes();
  EXPECT_EQ(engine::VirtualInput::Axis("Horizontal"), 0) << "a reset axis reads 0 until the key is let go";
  // The release gets a step of its own before the key goes down again, since the reset axis stays
  // at 0 until the key is seen to be up.
  engine::Input::KeyUp(Key::Left);
  Step();
  engine::Input::KeyDown(Key::Left);
  Step();
  EXPECT_EQ(engine::VirtualInput::Axis("Horizontal"), -1);
  // A name that isn't set up reads as not pressed and leaves an error in the log that mentions it.
  EXPECT_FALSE(engine::VirtualInput::Button("Jump"));
  EXPECT_TRUE(log.Contains("Jump", engine::LogLevel::Error));
}

TEST_F(EventSystemTest, CodeListenersGoAndSceneListenersStay) {
  engine::Button* button = nullptr;
  int sceneClicks = 0, codeClicks = 0;
  // The builder captures this test's locals by reference and sets `button`, so the pointer may be
  // used only after the scene has loaded.
  world().RegisterScene("Menu", [&](engine::Scene& s) {
    auto& root = s.AddRoot("Canvas");
    root.Add<engine::Canvas>();
    auto& o = root.AddChild("Button");
    o.transform.MakeRect();
    o.transform.SetSizeDelta({200, 80});
    o.Add<engine::Image>();
    button = &o.Add<engine::Button>();
    button->onClick.Add(owner, [&] { ++sceneClicks; });  // wired while the scene is built
    s.AddRoot("EventSystem").Add<engine::EventSystem>();
  });
  world().LoadScene("Menu");
  Step();
  // Added after the load, so it counts as a code listener. The identical one below is kept as a
  // second listener, and one tap calls both.
  button->onClick.Add(owner, [&] { ++codeClicks; });
  button->onClick.Add(owner, [&] { ++codeClicks; });
  EXPECT_EQ(button->onClick.SceneCount(), 1);
  EXPECT_EQ(button->onClick.CodeCount(), 2);
  Tap({960, 540});
  EXPECT_EQ(sceneClicks, 1);
  EXPECT_EQ(codeClicks, 2);
  // Removes the code listeners only: the next tap takes the scene's count from 1 to 2 while the
  // code's count stays at 2.
  button->onClick.RemoveAllListeners();
  Tap({960, 540});
  EXPECT_EQ(sceneClicks, 2);
  EXPECT_EQ(codeClicks, 2);
}

}  // namespace
}  // namespace widget_test
