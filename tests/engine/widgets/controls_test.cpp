// The controls as a player drives them: toggles in a group, a slider under a finger, a scroll
// bar and its view, a dropdown's list, typing into an input field, and the press look.
#include "widget_fixture.h"

#include "engine/widgets/dropdown.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

namespace widget_test {
namespace {

using engine::Key;

class ControlsTest : public WidgetFixture {
 protected:
  engine::Toggle& AddToggle(const std::string& name, glm::vec2 center, engine::ToggleGroup* group) {
    auto& o = AddRect(name, center, {80, 80});
    o.Add<engine::Image>();
    auto& toggle = o.Add<engine::Toggle>();
    toggle.SetGroup(group);
    return toggle;
  }
};

TEST_F(ControlsTest, AToggleGroupKeepsOneOn) {
  auto& groupObject = AddRect("Group", {960, 540}, {10, 10});
  auto& group = groupObject.Add<engine::ToggleGroup>();
  auto& a = AddToggle("A", {400, 500}, &group);
  auto& b = AddToggle("B", {600, 500}, &group);
  auto& c = AddToggle("C", {800, 500}, &group);
  std::vector<std::string> changes;
  for (auto* t : {&a, &b, &c}) {
    // The toggle pointer is captured by value because `t` is gone by the time the callback runs;
    // `changes` lives to the end of the test.
    t->onValueChanged.Add(owner, [&, t](bool on) { changes.push_back(t->Name() + (on ? " on" : " off")); });
  }
  Step();
  EXPECT_TRUE(a.IsOn()) << "a group that must keep one on turns the first on";
  // Drops whatever the first step recorded, so that the comparison below sees only the tap.
  changes.clear();

  Tap(b.GetObject());
  EXPECT_FALSE(a.IsOn());
  EXPECT_TRUE(b.IsOn());
  // The order is part of the check: the toggle that gives way reports before the one that was
  // tapped.
  EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
  Tap(b.GetObject());
  EXPECT_TRUE(b.IsOn()) << "the last one on stays on";
  EXPECT_EQ(group.ActiveToggles().size(), 1u);

  // With switching off allowed, the same tap that changed nothing above now leaves the group
  // empty.
  group.allowSwitchOff = true;
  Tap(b.GetObject());
  EXPECT_FALSE(group.AnyTogglesOn());
  // No toggle is on at this point, so C would be free to turn on; only `interactable` holds it
  // back.
  c.interactable = false;
  Tap(c.GetObject());
  EXPECT_FALSE(c.IsOn());
}

TEST_F(ControlsTest, ASliderFollowsADrag) {
  auto& o = AddRect("Slider", {960, 540}, {1000, 40});
  o.Add<engine::Image>();
  auto& slider = o.Add<engine::Slider>();
  auto& area = AddRect("Handle Area", {0, 0}, {0, 0}, &o);
  // The handle travels inside this area, which is stretched over the slider's whole 1000 units of
  // width.
  area.transform.Stretch();
  auto& handle = AddRect("Handle", {0, 0}, {40, 0}, &area);
  handle.Add<engine::Image>();
  slider.handleRect = &handle;
  slider.minValue = 0;
  slider.maxValue = 100;
  std::vector<float> values;
  slider.onValueChanged.Add(owner, [&](float v) { values.push_back(v); });
  Step();
  // The track spans x 460..1460 on the screen.
  Press({710, 540});
  // (710 - 460) / 1000 is a quarter of the track, which is 25 on the range 0 to 100.
  EXPECT_NEAR(slider.Value(), 25, 0.01f) << "a press on the track jumps there";
  MoveTo({1210, 540}, 0, 5);
  EXPECT_NEAR(slider.Value(), 75, 0.01f);
  MoveTo({2000, 540});
  EXPECT_NEAR(slider.Value(), 100, 0.01f) << "clamped at the end";
  Release();
  EXPECT_NEAR(ScreenCenter(handle).x, 1460, 0.5f) << "the handle follows the value";
  // One press and two moves give at least six reports, so the slider reports along the way and not
  // only where a move ends.
  EXPECT_GE(values.size(), 6u);

  slider.wholeNumbers = true;
  slider.maxValue = 4;
  Tap({960 + 130, 540});  // 0.63 of the way: 2.52 rounds to 3
  EXPECT_EQ(slider.Value(), 3);

  // With keys: the arrows along the slider change the value.
  events->SetSelectedGameObject(&o);
  // The arrow goes to the selected object, and with whole numbers one press is one unit: 3 becomes
  // 2.
  Key(Key::Left);
  EXPECT_EQ(slider.Value(), 2);
}

TEST_F(ControlsTest, AScrollBarAndItsViewMoveTogether) {
  auto& view = AddRect("View", {800, 540}, {600, 400});
  view.Add<engine::Image>();
  view.Add<engine::RectMask>();
  auto& scroll = view.Add<engine::ScrollView>();
  scroll.horizontal = false;
  auto& content = AddRect("Content", {0, 0}, {600, 1200}, &view);
  // Anchors and pivot all sit on the top edge, so the anchored y is 0 at the top and grows as the
  // content moves up, reaching 1200 - 400 = 800 at the end.
  content.transform.SetAnchors({0.5f, 1}, {0.5f, 1});
  content.transform.SetPivot({0.5f, 1});
  content.transform.SetAnchoredPosition({0, 0});
  scroll.content = &content;
  auto& bar = AddRect("Bar", {1150, 540}, {40, 400});
  bar.Add<engine::Image>();
  auto& scrollbar = bar.Add<engine::Scrollbar>();
  // In this direction value 1 is the top of the bar, which agrees with normalized position 1 being
  // the top of the view.
  scrollbar.direction = engine::SliderDirection::BottomToTop;
  auto& track = AddRect("Track", {0, 0}, {0, 0}, &bar);
  track.transform.Stretch();
  auto& handle = AddRect("Handle", {0, 0}, {0, 0}, &track);
  handle.transform.Stretch();
  handle.Add<engine::Image>();
  scrollbar.handleRect = &handle;
  scroll.verticalScrollbar = &scrollbar;
  // The view hears the bar once it is enabled with it.
  view.SetActive(false);
  view.SetActive(true);
  Step();
  // The handle's share of the bar is the visible height over the content height, here one third.
  EXPECT_NEAR(scrollbar.Size(), 400.0f / 1200, 1e-3f);
  EXPECT_NEAR(scrollbar.Value(), 1, 1e-3f) << "at the top";

  // Drag the handle to the bottom of its track.
  glm::vec2 grip = ScreenCenter(handle);
  Press(grip);
  // A handle one third of the 400-unit bar can travel only about 267, so this drag overshoots and
  // the value has to stop at 0.
  MoveTo(grip - glm::vec2(0, 400));
  Release();
  EXPECT_NEAR(scrollbar.Value(), 0, 1e-3f);
  EXPECT_NEAR(content.transform.AnchoredPosition().y, 800, 0.5f) << "the view shows the end";

  // A flick glides on and slows; beyond the end the view pulls back.
  scroll.SetVerticalNormalizedPosition(1);
  Step();
  Press({800, 400});
  MoveTo({800, 460}, 0, 2);
  Release();
  // The finger has already moved the content by now, so the glide is measured from the position at
  // release.
  float afterRelease = content.transform.AnchoredPosition().y;
  RunFor(0.5);
  EXPECT_GT(content.transform.AnchoredPosition().y, afterRelease + 5) << "inertia carries it on";
  EXPECT_LT(scroll.Velocity().y, 30 * 60.0f);
  RunFor(5);
  // Compared exactly: the glide has to come to a full stop, not merely become very slow.
  EXPECT_EQ(scroll.Velocity().y, 0);

  scroll.SetVerticalNormalizedPosition(1);
  Step();
  Press({800, 600});
  MoveTo({800, 400}, 0, 4);
  EXPECT_LT(content.transform.AnchoredPosition().y, 0) << "pulled past the top";
  // The finger goes down by 200, from 600 to 400, so a drag without resistance would reach -200.
  EXPECT_GT(content.transform.AnchoredPosition().y, -200) << "but less than the finger moved";
  Release();
  RunFor(1);
  EXPECT_NEAR(content.transform.AnchoredPosition().y, 0, 1) << "and it springs back";

  // Puts the pointer at the centre of the view, so that the wheel turn lands on it.
  engine::Input::MouseMove({800, 540});
  engine::Input::Scroll(-2);
  Step();
  EXPECT_GT(content.transform.AnchoredPosition().y, 30) << "the wheel towards the player scrolls down";
}

TEST_F(ControlsTest, AnInputFieldTakesTypedTextAndBackspace) {
  auto& o = AddRect("Field", {960, 540}, {600, 80});
  o.Add<engine::Image>();
  auto& field = o.Add<engine::InputField>();
  auto& label = AddRect("Text", {0, 0}, {0, 0}, &o);
  label.transform.Stretch({10, 6, 10, 6});
  auto& text = label.Add<engine::Text>();
  field.textComponent = &text;
  std::vector<std::string> ended, submitted;
  field.onEndEdit.Add(owner, [&](const std::string& s) { ended.push_back(s); });
  field.onSubmit.Add(owner, [&](const std::string& s) { submitted.push_back(s); });
  Step();

  Tap(o);
  ASSERT_TRUE(field.IsFocused());
  Type("Hé");
  Type("llo");
  EXPECT_EQ(field.GetText(), "Héllo");
  EXPECT_EQ(text.text, "Héllo");
  // This leaves "Héll" with the caret at the end; two steps left put it just after the é, which
  // the next Backspace removes.
  Key(Key::Backspace);
  Key(Key::Left);
  Key(Key::Left);
  Key(Key::Backspace);  // takes the two-byte é
  EXPECT_EQ(field.GetText(), "Hll");
  // The caret still stands after the H, so the letter goes in there and not at the end.
  Type("e");
  EXPECT_EQ(field.GetText(), "Hell");
  Key(Key::Return);
  EXPECT_FALSE(field.IsFocused());
  // Return both submits and ends the edit, and each event fires once with the final text.
  EXPECT_EQ(submitted, std::vector<std::string>{"Hell"});
  EXPECT_EQ(ended, std::vector<std::string>{"Hell"});
  Type("ignored");
  EXPECT_EQ(field.GetText(), "Hell");

  // Numbers only, with a limit; Escape restores what was there.
  field.contentType = engine::InputField::ContentType::IntegerNumber;
  field.characterLimit = 4;
  // This empty text is what the field holds when editing starts again, and so what Escape brings
  // back below.
  field.SetText("");
  Key(Key::Return);  // submit on the selected field focuses it again
  ASSERT_TRUE(field.IsFocused());
  Type("-1a2.345");
  // The "a" and the "." are refused and use up no room. The minus sign does count, so "-123"
  // reaches the limit of four and the 4 and 5 are dropped.
  EXPECT_EQ(field.GetText(), "-123");
  Key(Key::Escape);
  EXPECT_EQ(field.GetText(), "");
}

TEST_F(ControlsTest, ADropdownOpensItsListAndTakesAPick) {
  auto& o = AddRect("Dropdown", {960, 700}, {400, 80});
  o.Add<engine::Image>();
  auto& dropdown = o.Add<engine::Dropdown>();
  auto& caption = AddRect("Label", {0, 0}, {0, 0}, &o);
  caption.transform.Stretch();
  dropdown.captionText = &caption.Add<engine::Text>();
  auto& list = AddRect("Template", {0, 0}, {400, 300}, &o);
  list.transform.SetAnchors({0, 0}, {1, 0});
  // With its anchors on the dropdown's bottom edge and its pivot at its own top, the list hangs
  // below the dropdown. A width delta of 0 keeps it as wide as the dropdown.
  list.transform.SetPivot({0.5f, 1});
  list.transform.SetSizeDelta({0, 300});
  list.Add<engine::Image>();
  auto& scroll = list.Add<engine::ScrollView>();
  auto& content = AddRect("Content", {0, 0}, {0, 0}, &list);
  scroll.content = &content;
  dropdown.listTemplate = &list;
  // Three rows of 60 take 180 of the list's 300, so the last one can be tapped without scrolling.
  dropdown.itemHeight = 60;
  dropdown.AddOptions({"Small", "Medium", "Large"});
  std::vector<int> picked;
  dropdown.onValueChanged.Add(owner, [&](int v) { picked.push_back(v); });
  Step();
  // The template is an active object until the dropdown hides it; by the end of the first step it
  // must be gone and the caption must show option 0.
  EXPECT_FALSE(list.ActiveSelf());
  EXPECT_EQ(dropdown.captionText->text, "Small");

  Tap(o);
  ASSERT_TRUE(dropdown.IsExpanded());
  auto items = dropdown.Items();
  ASSERT_EQ(items.size(), 3u);
  // The item of the current value, 0, is shown as on when the list opens.
  EXPECT_TRUE(items[0]->IsOn());
  Tap(items[2]->GetObject());
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.Value(), 2);
  EXPECT_EQ(picked, std::vector<int>{2});
  EXPECT_EQ(dropdown.captionText->text, "Large");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &o);

  // A press outside the list closes it without a pick; so does Cancel.
  Tap(o);
  ASSERT_TRUE(dropdown.IsExpanded());
  Tap({100, 100});
  EXPECT_FALSE(dropdown.IsExpanded());
  // Return reaches the dropdown only while it is selected, so closing the list by a press
  // elsewhere must not lose the selection.
  Key(Key::Return);
  ASSERT_TRUE(dropdown.IsExpanded());
  Key(Key::Escape);
  EXPECT_FALSE(dropdown.IsExpanded());
  // Still just the entry from the first pick: neither way of closing the list reported a value.
  EXPECT_EQ(picked, std::vector<int>{2});
}

TEST_F(ControlsTest, ThePressLookTintsAndScalesInTheHouseStyle) {
  auto& button = AddButton("Button", {960, 540});
  button.pressScale = engine::Selectable::kHousePressScale;
  // Without a fade the tint changes at once, so it can be compared exactly right after the press.
  button.colors.fadeDuration = 0;
  Step();
  auto* image = button.GetObject().Get<engine::Image>();
  Press(ScreenCenter(button.GetObject()));
  EXPECT_EQ(button.CurrentSelectionState(), engine::SelectionState::Pressed);
  EXPECT_EQ(image->Tint(), button.colors.pressed);
  // The scale is given a moment to settle before it is measured, both here and after the release.
  RunFor(0.1);
  EXPECT_NEAR(button.GetTransform().LocalScale().x, 0.96f, 1e-4f);
  Release();
  RunFor(0.1);
  EXPECT_NEAR(button.GetTransform().LocalScale().x, 1, 1e-4f);
  button.interactable = false;
  Step();
  EXPECT_EQ(button.CurrentSelectionState(), engine::SelectionState::Disabled);
  EXPECT_EQ(image->Tint(), button.colors.disabled);
  EXPECT_EQ(engine::SelectionStateFromName("Highlighted"), engine::SelectionState::Highlighted);
  // An unknown name gives Normal and not an error.
  EXPECT_EQ(engine::SelectionStateFromName("Bogus"), engine::SelectionState::Normal);
}

}  // namespace
}  // namespace widget_test
