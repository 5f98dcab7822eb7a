// The small controls driven by a player's taps: state buttons cycling their states, scroll arrows
// gliding their view a page at a time, anchors held at 0, and the edition switches.
#include "engine/animation/skeleton_renderer.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "support/canvas_harness.h"
#include "ui/controls/edition.h"
#include "ui/controls/edition_switches.h"
#include "ui/controls/keep_anchor_y.h"
#include "ui/controls/scroll_rect_button_control.h"
#include "ui/controls/ui_state_button.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Gives the sprite a name and nothing else, since the tests tell by name which sprite an image
// shows.
engine::SpriteRef NamedSprite(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

class StateButtonTest : public testing_support::CanvasHarness {
 protected:
  // The Build scope holds back the component hooks until it ends, so the button starts with its
  // states, sprites and default index already set. spriteCount may be 0 to 3: fewer sprites than
  // states is a case under test, while more would index past stateName.
  UIStateButton& MakeButton(int defaultState, int spriteCount) {
    engine::World::Build build;
    auto& object = canvasObject().AddChild("Voice");
    object.transform.SetSizeDelta({200, 100});
    image = &object.Add<engine::Image>();
    auto& button = object.Add<UIStateButton>();
    button.stateName = {"Off", "Quiet", "Loud"};
    for (int i = 0; i < spriteCount; ++i) button.stateSprites.push_back(NamedSprite(button.stateName[i]));
    button.defaultStateIndex = defaultState;
    // Both callbacks write to the same list, so a test can check their order as well as whether
    // each ran.
    button.onClick.Add(button, [this] { events.push_back("click"); });
    button.onStateChanged.Add(button, [this](const std::string& state) { events.push_back("now " + state); });
    return button;
  }
  std::string Shown() const { return image->sprite ? image->sprite->name : "no sprite"; }

  engine::Image* image = nullptr;
  std::vector<std::string> events;
};

TEST_F(StateButtonTest, ATapAdvancesAndWrapsAroundAfterTheClickActions) {
  auto& button = MakeButton(2, 3);
  Step();
  EXPECT_EQ(button.GetCurrentState(), "Loud");
  EXPECT_EQ(Shown(), "Loud");
  TapWidget(button.GetObject());
  // Index 2 is the last of three states, so the step forward wraps to 0, which is "Off".
  EXPECT_EQ(button.GetCurrentState(), "Off");
  EXPECT_EQ(button.lastState, "Loud");
  EXPECT_EQ(Shown(), "Off");
  EXPECT_THAT(events, ElementsAre("click", "now Off"));
}

TEST_F(StateButtonTest, ADefaultBeyondTheStatesStartsAtTheLastAndMissingSpritesShowNone) {
  auto& button = MakeButton(7, 1);
  Step();
  // A default of 7 with three states is held to the last index, 2. The single sprite belongs to
  // index 0, so state 2 has none to show.
  EXPECT_EQ(button.stateIndex, 2);
  EXPECT_EQ(Shown(), "no sprite");
  // The first tap wraps from 2 to 0, the one state with a sprite. The second goes on to 1, where
  // the image must be cleared again and not keep the sprite of state 0.
  TapWidget(button.GetObject());
  EXPECT_EQ(Shown(), "Off");
  TapWidget(button.GetObject());
  EXPECT_EQ(Shown(), "no sprite");
}

TEST_F(StateButtonTest, OwnersSetTheStateByNameOrIndexWithoutEvents) {
  auto& button = MakeButton(0, 3);
  Step();
  button.SetCurrentState("Loud");
  EXPECT_EQ(button.stateIndex, 2);
  EXPECT_EQ(Shown(), "Loud");
  button.SetCurrentState("Silent");  // no such state
  // The valid indexes are 0 to 2, so 3 is just past the end and -1 just before the start. Both are
  // ignored, as the unknown name is, and "Loud" stays.
  button.SetCurrentState(3);
  button.SetCurrentState(-1);
  EXPECT_EQ(button.GetCurrentState(), "Loud");
  button.SetCurrentState(1);
  EXPECT_EQ(Shown(), "Quiet");
  EXPECT_TRUE(events.empty());
  // The state went from "Off" to "Loud" to "Quiet", yet lastState is still empty: these setters do
  // not record the state they leave, as a tap does.
  EXPECT_EQ(button.lastState, "");
}

TEST_F(StateButtonTest, UnderScriptControlAClickRunsOnlyItsActions) {
  auto& button = MakeButton(1, 3);
  button.controlThroughScript = true;
  Step();
  TapWidget(button.GetObject());
  EXPECT_THAT(events, ElementsAre("click"));
  EXPECT_EQ(button.GetCurrentState(), "Quiet");
}

class ScrollArrowTest : public testing_support::CanvasHarness {
 protected:
  // A 600-wide view over content of `contentWidth`, with a left and a right arrow below it.
  void MakeView(float contentWidth) {
    engine::World::Build build;
    auto& viewObject = canvasObject().AddChild("View");
    viewObject.transform.SetSizeDelta({600, 300});
    viewObject.Add<engine::Image>();
    group = &viewObject.Add<engine::CanvasGroup>();
    view = &viewObject.Add<engine::ScrollView>();
    view->vertical = false;
    view->inertia = false;
    auto& content = viewObject.AddChild("Content");
    // Anchored to the view's left edge and stretched over its height, the content takes its width
    // from contentWidth alone; a height delta of 0 makes it as tall as the view.
    content.transform.SetAnchors({0, 0}, {0, 1});
    content.transform.SetPivot({0, 0.5f});
    content.transform.SetSizeDelta({contentWidth, 0});
    view->content = &content;
    // The arrows come last because MakeArrow copies the view and group pointers, which must be set
    // by then.
    left = &MakeArrow("Left", ScrollRectButtonControl::Direction::Left, {-200, -300});
    right = &MakeArrow("Right", ScrollRectButtonControl::Direction::Right, {200, -300});
  }
  ScrollRectButtonControl& MakeArrow(const std::string& name, ScrollRectButtonControl::Direction direction,
                                     glm::vec2 at) {
    auto& arrow = canvasObject().AddChild(name);
    arrow.transform.SetSizeDelta({100, 100});
    arrow.transform.SetAnchoredPosition(at);
    arrow.Add<engine::Image>();
    arrow.Add<engine::SkeletonGraphic>();
    // The scene action is registered before the control is added, so the tests can tell whether
    // the control leaves existing actions in place. The name is captured by value because the
    // parameter is gone by the time of a tap.
    arrow.Add<engine::Button>().onClick.AddInScene(arrow, [this, name] { sceneActions.push_back(name); });
    auto& control = arrow.Add<ScrollRectButtonControl>();
    control.targetScrollRect = view;
    control.scrollRectCanvas = group;
    control.direction = direction;
    return control;
  }
  // MakeArrow does not assign skeletonGraphic, so read the alpha only after a Step has let the
  // control find it.
  static float Alpha(ScrollRectButtonControl& arrow) { return arrow.skeletonGraphic->color.a; }

  engine::ScrollView* view = nullptr;
  engine::CanvasGroup* group = nullptr;
  ScrollRectButtonControl* left = nullptr;
  ScrollRectButtonControl* right = nullptr;
  std::vector<std::string> sceneActions;
};

TEST_F(ScrollArrowTest, ATapGlidesOnePageWithTheOvershootAsSpeedAndBlocksTouchesMeanwhile) {
  MakeView(1800);  // one page is 600 / (1800 - 600) = 0.5 of the range
  Step();
  view->SetHorizontalNormalizedPosition(0.8f);  // as a drag by hand leaves it
  Step();
  TapWidget(right->GetObject());
  EXPECT_THAT(sceneActions, ElementsAre("Right"));  // the scene's own action stays
  // One page on from 0.8 would be 0.8 + 0.5 = 1.3. The target is held to 1, and the unclamped 1.3
  // becomes the speed factor. The target and the lerping flag are static, so both arrows share one
  // glide.
  EXPECT_FLOAT_EQ(ScrollRectButtonControl::targetPosition.x, 1);
  EXPECT_FLOAT_EQ(right->speedMul, 1.3f);
  Step();
  EXPECT_FALSE(group->blocksRaycasts);
  double glide = 2.0 / 60;  // the frame of the click moved already, and the one just run
  // The limit of 2 seconds ends the loop if the glide never finishes; the check on its duration
  // then fails instead of the test hanging.
  while (ScrollRectButtonControl::lerping && glide < 2) {
    Step();
    glide += 1.0 / 60;
  }
  // 0.15 seconds is nine frames at 60 a second, and the tolerance of 0.02 allows for about one
  // frame either way.
  EXPECT_NEAR(glide, 0.15, 0.02);
  EXPECT_TRUE(group->blocksRaycasts);
  // The glide may stop slightly off its target: 0.011 of the 1200 units of range is about 13
  // units.
  EXPECT_NEAR(view->HorizontalNormalizedPosition(), 1, 0.011f);
  Step();
  EXPECT_EQ(Alpha(*right), 0);  // at the end it points to
  EXPECT_EQ(Alpha(*left), 1);

  TapWidget(left->GetObject());  // back one page, at the normal speed
  // From about 1, one page back is 1 - 0.5 = 0.5. That lies within the range, so there is no
  // overshoot and the speed factor is 1.
  EXPECT_FLOAT_EQ(ScrollRectButtonControl::targetPosition.x, 0.5f);
  EXPECT_FLOAT_EQ(left->speedMul, 1);
  RunUntil([] { return !ScrollRectButtonControl::lerping; });
  EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.5f, 0.011f);
}

TEST_F(ScrollArrowTest, ContentThatFitsHidesBothArrowsAndDoesNotMove) {
  // Content of 400 in a view of 600 leaves nothing to scroll. The page formula would give 600 /
  // (400 - 600) = -3, so this case must be caught before any glide starts.
  MakeView(400);
  Step();
  Step();
  EXPECT_EQ(Alpha(*left), 0);
  EXPECT_EQ(Alpha(*right), 0);
  TapWidget(right->GetObject());
  EXPECT_FALSE(ScrollRectButtonControl::lerping);
}

// The answers are read from plain fields at each call, so a test can change the edition between
// one object and the next.
class FakeEdition : public EditionHost {
 public:
  bool china = false, test = false;
  engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
  bool ForChina() const override { return china; }
  bool ChinaTest() const override { return test; }
  engine::RuntimePlatform Platform() const override { return platform; }
};

class EditionSwitchTest : public testing_support::CanvasHarness {
 protected:
  EditionSwitchTest() { EditionHost::current = &edition; }
  // The static pointer refers to a member of this fixture, so it must be cleared before that
  // member is destroyed.
  ~EditionSwitchTest() override { EditionHost::current = nullptr; }
  FakeEdition edition;
};

TEST_F(EditionSwitchTest, SwitchesShowTheirObjectPerEditionTestSwitchAndPlatform) {
  using P = engine::RuntimePlatform;
  struct Case {
    const char* what;
    bool china, test;
    P platform;
    bool shown;
  };
  // Names are compared whole, so "china on test" does not also match "china". A new case needs its
  // own branch here: a name without one adds no switch, and its object simply stays active.
  auto build = [](engine::Object& object, const std::string& what) {
    if (what == "china") object.Add<DisableOnChina>();
    if (what == "china on test") object.Add<DisableOnChina>().disableOnlyOnTest = true;
    if (what == "other") object.Add<DisableOtherThanChina>();
    if (what == "other on test") object.Add<DisableOtherThanChina>().disableOtherThanChinaTest = true;
    if (what == "android") object.Add<DisableOnPlatform>().runtimePlatform = P::Android;
    if (what == "android or china") {
      auto& platform = object.Add<DisableOnPlatform>();
      platform.runtimePlatform = P::Android;
      platform.disableIfChina = true;
    }
  };
  // The plain switches ignore the test flag: "other" hides outside China even with it set. The "on
  // test" ones need both: "other on test" hides in China without the flag and shows with it. For
  // "android or china" either condition is enough to hide.
  const Case cases[] = {
      {"china", false, false, P::LinuxPlayer, true},
      {"china", true, false, P::LinuxPlayer, false},
      {"china on test", true, false, P::LinuxPlayer, true},
      {"china on test", true, true, P::LinuxPlayer, false},
      {"other", false, true, P::LinuxPlayer, false},
      {"other", true, false, P::LinuxPlayer, true},
      {"other on test", true, false, P::LinuxPlayer, false},
      {"other on test", true, true, P::LinuxPlayer, true},
      {"android", false, false, P::LinuxPlayer, true},
      {"android", false, false, P::Android, false},
      {"android or china", false, false, P::LinuxPlayer, true},
      {"android or china", true, false, P::LinuxPlayer, false},
      {"android or china", true, false, P::Android, false},
  };
  for (const auto& c : cases) {
    // The edition must be set before the object is built, because the switches decide when the
    // Build scope closes and no frame runs before the check.
    edition.china = c.china;
    edition.test = c.test;
    edition.platform = c.platform;
    engine::Object* object = nullptr;
    {
      engine::World::Build scope;
      object = &canvasObject().AddChild(c.what);
      build(*object, c.what);
    }
    std::string label =
        std::string(c.what) + (c.china ? " in China" : " in store") + (c.test ? " testing" : "");
    EXPECT_EQ(object->ActiveSelf(), c.shown) << label;
    engine::DestroyNow(object);
  }
}

TEST_F(EditionSwitchTest, AnObjectThatAWindowActivatesIsHiddenAgainAtOnce) {
  edition.china = true;
  auto& panel = canvasObject().AddChild("Panel");
  // The panel is inactive while the switch is added, so activating the panel is what brings the
  // child to life, as when a window opens.
  panel.SetActive(false);
  auto& ads = panel.AddChild("Ads");
  ads.Add<DisableOnChina>();
  panel.SetActive(true);
  EXPECT_FALSE(ads.ActiveSelf());
  // No Step follows, so the switch has to hide the object within this very call and not on the
  // next frame.
  ads.SetActive(true);  // something else shows it
  EXPECT_FALSE(ads.ActiveSelf());
}

TEST_F(EditionSwitchTest, TheChinaEditionSwapsTheImageOnce) {
  auto swapped = NamedSprite("China logo");
  // Both passes assign the replacement sprite; the first shows that having one is not enough to
  // swap it outside the China edition.
  for (bool china : {false, true}) {
    edition.china = china;
    engine::Object* logo = nullptr;
    {
      engine::World::Build scope;
      logo = &canvasObject().AddChild("Logo");
      logo->Add<engine::Image>().sprite = NamedSprite("Logo");
      logo->Add<ChangeImageChina>().change = swapped;
    }
    Step();
    EXPECT_EQ(logo->Get<engine::Image>()->sprite->name, china ? "China logo" : "Logo");
  }
}

TEST_F(EditionSwitchTest, KeepAnchorYHoldsTheVerticalAnchorAtZero) {
  auto& bar = canvasObject().AddChild("Bar");
  bar.transform.SetAnchoredPosition({40, 25});
  bar.Add<KeepAnchorY>();
  Step();
  EXPECT_EQ(bar.transform.AnchoredPosition(), glm::vec2(40, 0));
  // Moving the bar a second time shows that the hold is repeated after the first frame, and that
  // it works from below 0 as from above while x is left alone.
  bar.transform.SetAnchoredPosition({-10, -3});
  Step();
  EXPECT_EQ(bar.transform.AnchoredPosition(), glm::vec2(-10, 0));
}

}  // namespace
