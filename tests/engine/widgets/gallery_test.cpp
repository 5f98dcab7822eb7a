// Every widget in one drawn scene: images (sliced, filled, grey), texts, a button, toggles, a
// slider, a scroll view with its bar, an open dropdown, an input field being typed into, rows and
// a grid, and a text mesh in the world. The picture is saved for a look, and a few pixels are
// checked where the widgets must be.
#include "engine/animation/skeleton_renderer.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/graphics/particle_system.h"
#include "engine/text/text_fixture.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/dropdown.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "support/scene_harness.h"

#include <cmath>

namespace widget_test {
namespace {

using namespace engine;

// A rounded white square with a 12-pixel border for nine-slicing.
SpriteRef RoundedSprite() {
  const int n = 48, r = 12;
  std::vector<uint8_t> rgba(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance of the pixel's centre past the edge of the middle block, zero inside it. Column 0
      // gives 12 - 0 - 0.5 = 11.5, and so does column 47 (47 - 35 - 0.5); columns 12 to 35 give 0.
      // Only in a corner are dx and dy both above zero.
      float dx =
          std::max({static_cast<float>(r - x) - 0.5f, static_cast<float>(x - (n - 1 - r)) - 0.5f, 0.0f});
      float dy =
          std::max({static_cast<float>(r - y) - 0.5f, static_cast<float>(y - (n - 1 - r)) - 0.5f, 0.0f});
      float d = std::sqrt(dx * dx + dy * dy);
      // Opacity fades over one pixel around the radius. An edge pixel with d = 11.5 gets exactly
      // 1, while the outermost corner pixel, with d of about 16.3, is clamped to 0.
      float a = std::clamp(static_cast<float>(r) - d + 0.5f, 0.0f, 1.0f);
      rgba[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255);
    }
  }
  // The whole-texture sprite is copied into one of its own, since its border is set afterwards.
  auto sprite = std::make_shared<Sprite>(*Sprite::Whole(Texture::FromPixels("rounded", n, n, rgba)));
  // The border equals the corner radius, so slicing keeps the round corners at their size and
  // stretches only the straight 24-pixel middle. Change one and the other must follow.
  sprite->border = {r, r, r, r};
  return sprite;
}

// A small checker picture, to show simple, filled and grey images.
SpriteRef Checker() {
  const int n = 64;
  std::vector<uint8_t> rgba(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Squares of 16 pixels, four to a side: pixel (0, 0) is dark, (16, 0) light and (16, 16)
      // dark again.
      bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      uint8_t* p = &rgba[static_cast<size_t>((y * n + x) * 4)];
      p[0] = dark ? 230 : 255;
      p[1] = dark ? 120 : 210;
      p[2] = dark ? 60 : 120;
      p[3] = 255;
    }
  }
  return Sprite::Whole(Texture::FromPixels("checker", n, n, rgba));
}

// Fixture with the builders that the scene is put together from. The two sprites are member
// initialisers, so their textures are made after the harness's constructor has run. The helpers
// return references to objects that belong to the scene.
class GalleryTest : public testing_support::SceneHarness {
 protected:
  GalleryTest() : SceneHarness(1280, 720) {}

  // ---- a tiny theme ----
  Object& Rect(Object& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
               glm::vec4 insets = {0, 0, 0, 0}) {
    auto& o = parent.AddChild(name);
    o.transform.MakeRect();
    o.transform.SetAnchors(anchorMin, anchorMax);
    o.transform.Stretch(insets);
    // The anchors are set once more after the stretch, so the caller's anchors are the ones that
    // stand. Insets run left, bottom, right, top.
    o.transform.SetAnchors(anchorMin, anchorMax);
    return o;
  }
  Object& Box(Object& parent, const std::string& name, glm::vec2 size) {
    auto& o = parent.AddChild(name);
    o.transform.MakeRect();
    o.transform.SetSizeDelta(size);
    auto& e = o.Add<LayoutElement>();
    e.preferredWidth = size.x;
    e.preferredHeight = size.y;
    // No flexible height, so a box asks for no share of a column's spare room and keeps its
    // preferred height.
    e.flexibleHeight = 0;
    return o;
  }
  Image& Panel(Object& o, Color color) {
    auto& image = o.Add<Image>();
    // One white sprite serves all the panels; the image colour alone gives each its look.
    image.sprite = rounded;
    image.type = Image::Type::Sliced;
    image.color = color;
    return image;
  }
  Text& Label(Object& parent, const std::string& text, float size = 32, Color color = kInk,
              HorizontalAlign align = HorizontalAlign::Left) {
    auto& o = Rect(parent, "Label", {0, 0}, {1, 1}, {16, 0, 16, 0});
    auto& t = o.Add<Text>();
    t.text = text;
    t.font = font;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.verticalAlignment = VerticalAlign::Middle;
    // The label lies over its parent, so it must not take the pointer hits meant for the button,
    // field or dropdown below it.
    t.raycastTarget = false;
    return t;
  }
  Toggle& Check(Object& parent, const std::string& text, ToggleGroup* group) {
    auto& o = Box(parent, text, {180, 56});
    auto& toggle = o.Add<Toggle>();
    auto& boxObject = Rect(o, "Box", {0, 0.5f}, {0, 0.5f});
    boxObject.transform.SetSizeDelta({44, 44});
    boxObject.transform.SetAnchoredPosition({26, 0});
    toggle.targetGraphic = &Panel(boxObject, Color(0.84f, 0.88f, 0.93f, 1));
    auto& mark = Rect(boxObject, "Mark", {0, 0}, {1, 1}, {9, 9, 9, 9});
    toggle.graphic = &Panel(mark, kAccent);
    auto& label = Label(o, text, 28);
    // Replaces the usual 16-unit insets. The tick box is centred at 26 and 44 wide, so it ends at
    // 48, and the words start at 56.
    label.GetTransform().Stretch({56, 0, 0, 0});
    toggle.SetGroup(group);
    return toggle;
  }

  static constexpr Color kInk{0.16f, 0.2f, 0.3f, 1};
  // In bytes this is about 69, 140, 219; the pixel check at the end of the test expects the red
  // and blue of it, so change them together.
  static constexpr Color kAccent{0.27f, 0.55f, 0.86f, 1};
  static constexpr Color kCard{1, 1, 1, 0.92f};

  // Empty until the test body creates it, so a label built earlier would have no font.
  std::shared_ptr<const Font> font;
  SpriteRef rounded = RoundedSprite();
  SpriteRef checker = Checker();
};

TEST_F(GalleryTest, EveryWidgetInOneScene) {
  ASSERT_TRUE(HasDisplay());
  auto face = text_test::SystemFace("NotoSans-Regular.ttf");
  ASSERT_TRUE(face) << "Noto Sans is missing; tools/setup/packages.txt installs it";
  // Every other script falls back per character to its own face.
  font = Font::Create("Sans", {face, text_test::SystemFace("NotoSansCJK-Regular.ttc"),
                               text_test::SystemFace("NotoSansArabic-Regular.ttf"),
                               text_test::SystemFace("NotoSansThai-Regular.ttf"),
                               text_test::SystemFace("NotoSansDevanagari-Regular.ttf")});
  // Must come before the skeleton is loaded by name further down.
  Assets::Instance().Mount("characters");
  Owner owner;
  // Filled in while the scene is built and used after the block ends. The scene owns the widgets;
  // these only point at them.
  Dropdown* dropdown = nullptr;
  InputField* field = nullptr;
  Button* play = nullptr;
  Scrollbar* scrollBar = nullptr;
  ScrollView* scrollView = nullptr;
  {
    // Lives until the end of the block, so the building is over before the first frame runs.
    World::Build build;
    auto& cameraObject = scene().AddRoot("Camera");
    cameraObject.transform.SetLocalPosition(glm::vec3(0, 0, -10));
    cameraObject.Add<Camera>().background = Color::Hex("#cfe8f0");
    scene().AddRoot("EventSystem").Add<EventSystem>();

    // The world behind: a text mesh.
    auto& sign = scene().AddRoot("Sign");
    sign.transform.SetLocalPosition(glm::vec3(0, 8.6f, 0));
    auto& mesh = sign.Add<TextMesh>();
    // The other scripts are written as UTF-8 bytes. Each run of escapes is followed by a space or
    // the closing quote, because a hex escape would swallow a following letter or digit that is
    // also a hex digit.
    mesh.text =
        "Aerivale <color=#2f7fd0>widgets</color> \xC2\xB7 \xE5\xA4\xA9\xE7\xA9\xBA\xE4\xB9\x8B\xE5\xB2\x9B "
        "\xC2\xB7 "
        "\xD8\xAC\xD8\xB2\xD9\x8A\xD8\xB1\xD8\xA9 \xC2\xB7 \xE0\xB9\x80\xE0\xB8\x81\xE0\xB8\xB2\xE0\xB8\xB0 "
        "\xC2\xB7 \xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA5\x80\xE0\xA4\xAA";
    mesh.font = font;
    mesh.fontSize = 60;
    mesh.color = kInk;

    // Seeds drifting up past the sign.
    auto& seeds = scene().AddRoot("Seeds");
    seeds.transform.SetLocalPosition(glm::vec3(0, 6.5f, 0));
    auto& particles = seeds.Add<ParticleSystem>();
    particles.shape = ParticleSystem::Shape::Box;
    particles.boxSize = {34, 0.5f};
    // Sixty a second, living two to three seconds. The timed runs below add up to 1.1 seconds, so
    // roughly 66 seeds are out by the last picture.
    particles.rateOverTime = 60;
    particles.startLifetime = {2, 3};
    particles.startSpeed = {0.4f, 0.9f};
    particles.startSize = {0.2f, 0.45f};
    particles.startColor = ColorRange{Color::Hex("#ffd98a"), Color::Hex("#ffffff")};
    particles.gravity = {-0.1f, 0.2f};

    auto& root = scene().AddRoot("Canvas");
    root.Add<Canvas>();

    // ---- left card: a column of controls ----
    auto& left = Rect(root, "Left", {0, 0}, {0, 1}, {0, 60, 0, 150});
    // The canvas lays out 1920 x 1080 units on this 1280 x 720 screen, a scale of 2/3. The card is
    // centred at 450 and 820 wide, so it spans 40 to 860; its height is 1080 - 60 - 150 = 870,
    // moved down by 45 because the top gap is the larger.
    left.transform.SetSizeDelta({820, -210});
    left.transform.SetAnchoredPosition({40 + 410, -45});
    Panel(left, kCard);
    auto& column = left.Add<VerticalLayout>();
    column.padding = {36, 36, 30, 30};
    column.spacing = 22;
    // The six boxes take 376 units, the gaps 110 and the padding 60, in all 546 of 870. Without
    // this the remaining 324 would be shared out and the controls would grow.
    column.forceExpandHeight = false;
    column.controlChildHeight = true;

    auto& title = Box(left, "Title", {0, 56});
    Label(title, "Settings <color=#2f7fd0>and</color> controls", 44);

    // A width of 0 leaves the width to the column: 820 - 2 * 36 = 748 units.
    auto& playObject = Box(left, "Play", {0, 84});
    Panel(playObject, kAccent);
    play = &playObject.Add<Button>();
    play->pressScale = Selectable::kHousePressScale;
    Label(playObject, "Play", 36, Color::White(), HorizontalAlign::Centre);

    auto& toggles = Box(left, "Toggles", {0, 56});
    auto& row = toggles.Add<HorizontalLayout>();
    row.spacing = 12;
    row.forceExpandWidth = false;
    auto& group = toggles.Add<ToggleGroup>();
    Check(toggles, "Easy", &group);
    // Switched on after it has joined the group, so the group knows of the choice.
    Check(toggles, "Calm", &group).SetIsOn(true);
    Check(toggles, "Wild", &group);

    auto& sliderObject = Box(left, "Volume", {0, 40});
    auto& slider = sliderObject.Add<Slider>();
    auto& track = Rect(sliderObject, "Track", {0, 0.5f}, {1, 0.5f}, {0, 0, 0, 0});
    track.transform.SetSizeDelta({-40, 14});
    Panel(track, Color(0.8f, 0.85f, 0.9f, 1));
    auto& fillArea = Rect(sliderObject, "Fill Area", {0, 0.5f}, {1, 0.5f});
    fillArea.transform.SetSizeDelta({-40, 14});
    auto& fill = Rect(fillArea, "Fill", {0, 0}, {0, 1});
    Panel(fill, kAccent);
    // Inset by 20, half the handle's width, so the handle's centre travels the same span as the
    // end of the fill, and at either end the handle stops flush with the slider's edge.
    auto& handleArea = Rect(sliderObject, "Handle Area", {0, 0}, {1, 1}, {20, 0, 20, 0});
    auto& handle = Rect(handleArea, "Handle", {0, 0}, {0, 1});
    handle.transform.SetSizeDelta({40, 0});
    Panel(handle, Color(0.2f, 0.42f, 0.7f, 1));
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // Comes after both rectangles are assigned, so that the value has a fill and a handle to move.
    slider.SetValue(0.65f);

    auto& fieldObject = Box(left, "Name", {0, 70});
    Panel(fieldObject, Color::White());
    field = &fieldObject.Add<InputField>();
    auto& hint = Label(fieldObject, "Your name", 30, Color(0.6f, 0.62f, 0.7f, 1));
    auto& typed = Label(fieldObject, "", 30);
    field->textComponent = &typed;
    field->placeholder = &hint;
    field->caretColor = kAccent;

    auto& dropObject = Box(left, "Language", {0, 70});
    Panel(dropObject, Color::White());
    dropdown = &dropObject.Add<Dropdown>();
    dropdown->captionText = &Label(dropObject, "", 30);
    auto& list = Rect(dropObject, "Template", {0, 0}, {1, 0});
    // With its pivot at the top and its anchors on the dropdown's lower edge, the list hangs
    // below, 6 units clear. Five options of 60 units need 300 and the list is 200 high, hence the
    // mask and the scroll view.
    list.transform.SetPivot({0.5f, 1});
    list.transform.SetSizeDelta({0, 200});
    list.transform.SetAnchoredPosition({0, -6});
    Panel(list, Color(0.96f, 0.98f, 1, 1));
    list.Add<RectMask>();
    auto& listScroll = list.Add<ScrollView>();
    listScroll.horizontal = false;
    auto& listContent = Rect(list, "Content", {0, 1}, {1, 1});
    listScroll.content = &listContent;
    dropdown->listTemplate = &list;
    dropdown->itemHeight = 60;
    dropdown->AddOptions({"English", "Français", "Deutsch", "Español", "Italiano"});

    // ---- right card: a scroll view of rows, and a grid ----
    auto& right = Rect(root, "Right", {1, 0}, {1, 1}, {0, 60, 0, 150});
    right.transform.SetSizeDelta({960, -210});
    // Centred 520 units in from the right edge and 960 wide, the card spans 920 to 1880, which
    // leaves 60 units between the two cards.
    right.transform.SetAnchoredPosition({-40 - 480, -45});
    Panel(right, kCard);

    auto& view = Rect(right, "View", {0, 0.42f}, {1, 1}, {30, 10, 80, 30});
    Panel(view, Color(0.93f, 0.96f, 0.99f, 1));
    view.Add<RectMask>();
    auto& scroll = view.Add<ScrollView>();
    scroll.horizontal = false;
    auto& content = Rect(view, "Content", {0, 1}, {1, 1});
    // The pivot at the top makes the content grow downwards when the fitter sets its height, so
    // the first row stays at the top of the view.
    content.transform.SetPivot({0.5f, 1});
    scroll.content = &content;
    auto& rows = content.Add<VerticalLayout>();
    rows.padding = {16, 16, 14, 14};
    rows.spacing = 10;
    rows.forceExpandHeight = false;
    content.Add<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    for (int i = 1; i <= 12; ++i) {
      auto& r = Box(content, "Row", {0, 58});
      Panel(r, i % 2 ? Color::White() : Color(0.88f, 0.93f, 0.98f, 1));
      Label(r, "Memory " + std::to_string(i) + (i == 1 ? ": a long journey over the quiet sea, wrapped" : ""),
            28);
    }
    auto& barObject = Rect(right, "Scrollbar", {1, 0.42f}, {1, 1}, {0, 10, 0, 30});
    // Matches the view beside it: 10 units off the bottom and 30 off the top make a height of -40
    // and a shift of -10. Its 30 units of width sit within the 80 that the view leaves free on the
    // right.
    barObject.transform.SetSizeDelta({30, -40});
    barObject.transform.SetAnchoredPosition({-50, -10});
    Panel(barObject, Color(0.8f, 0.85f, 0.9f, 1));
    auto& bar = barObject.Add<Scrollbar>();
    // With this direction a value of 1 is the top, which is what the checks below expect of an
    // unscrolled list.
    bar.direction = SliderDirection::BottomToTop;
    auto& barHandle = Rect(barObject, "Handle", {0, 0}, {1, 1});
    Panel(barHandle, kAccent);
    bar.handleRect = &barHandle;
    scroll.verticalScrollbar = &bar;
    scrollBar = &bar;
    scrollView = &scroll;

    auto& gridObject = Rect(right, "Grid", {0, 0}, {1, 0.42f}, {30, 30, 30, 10});
    auto& grid = gridObject.Add<GridLayout>();
    // The nine pictures and the skeleton's stage make ten cells. Five columns take 756 of the 900
    // units, a sixth would need 910, and two rows take 254 of about 325.
    grid.cellSize = {140, 120};
    grid.spacing = {14, 14};
    grid.childAlignment = Alignment::MiddleCenter;
    for (int i = 0; i < 9; ++i) {
      auto& cell = gridObject.AddChild("Cell");
      cell.transform.MakeRect();
      auto& picture = cell.Add<Image>();
      picture.sprite = checker;
      if (i % 3 == 1) {
        picture.type = Image::Type::Filled;
        // Pictures 1, 4 and 7 are filled to 0.25, 0.55 and 0.85; 2, 5 and 8 are grey and the rest
        // plain.
        picture.fillAmount = 0.15f + 0.1f * static_cast<float>(i);
      }
      if (i % 3 == 2) picture.material = Material::Make(Look::Grey);
      // Only the last picture keeps its shape: the square checker is drawn 120 x 120 in its 140 x
      // 120 cell.
      picture.preserveAspect = i == 8;
    }
    // Veyla, a skeleton among the widgets, standing on the last cell's floor.
    auto& stage = gridObject.AddChild("Veyla");
    stage.transform.MakeRect();
    auto& feet = stage.AddChild("Feet");
    // The grid places the stage, and the skeleton sits on a child of it, so its anchor at the
    // middle of the cell's floor is left alone by the grid.
    feet.transform.SetAnchors({0.5f, 0}, {0.5f, 0});
    feet.transform.SetSizeDelta({140, 120});
    auto& veyla = feet.Add<SkeletonGraphic>();
    veyla.skeleton.SetData(AssetCache::LoadSkeleton("veyla"));
    // Without a state there is nothing to animate, and no check below depends on her.
    if (veyla.State()) veyla.State()->SetAnimation(0, "idle", true);
  }
  // The layouts must have run before the screen rectangles of the field and the dropdown are read
  // for the taps.
  RunFor(0.2);

  // The player taps the field and types, then opens the dropdown.
  Canvas& canvas = *Canvas::AllTopmostFirst().front();
  Tap(canvas.ScreenRect(field->GetTransform()).Center());
  ASSERT_TRUE(field->IsFocused());
  Input::Type("Mira");
  Step();
  EXPECT_EQ(field->GetText(), "Mira");
  Key(Key::Left);
  // Shift is held across the whole key press. The caret stands after "Mira", the plain Left moves
  // it before the "a", and this one selects back over the "r".
  Input::KeyDown(Key::LeftShift);
  Key(Key::Left);
  Input::KeyUp(Key::LeftShift);
  Step();
  EXPECT_EQ(field->SelectedText(), "r");
  Key(Key::Right);
  Step();
  Screenshot("widget_gallery_typing");
  Tap(canvas.ScreenRect(dropdown->GetTransform()).Center());
  ASSERT_TRUE(dropdown->IsExpanded());
  RunFor(0.3);
  EXPECT_NEAR(scrollBar->Value(), 1, 1e-3f) << "the rows start at the top";
  // Twelve rows of 58, eleven gaps of 10 and 28 of padding make 834 units, of which the view shows
  // about 465, so the handle should be near 0.56.
  EXPECT_LT(scrollBar->Size(), 0.8f);
  EXPECT_NEAR(scrollView->VerticalNormalizedPosition(), 1, 1e-3f);
  RunFor(0.6);  // the seeds rise and Veyla breathes
  std::string path = Screenshot("widget_gallery");
  std::printf("gallery: %s\n", path.c_str());

  // The play button is drawn in the accent colour where the layout put it.
  glm::vec2 playAt = canvas.ScreenRect(play->GetTransform()).Center() + glm::vec2(-150, 0);
  // The sample lies 150 screen pixels left of the centre, clear of the centred word. The button is
  // 748 units or about 499 pixels wide, so its left edge is 249 pixels away.
  Color32 p = Pixel(static_cast<int>(playAt.x), static_cast<int>(playAt.y));
  // 219 is 0.86 * 255 and 69 is 0.27 * 255, the accent's blue and red; the tolerance leaves room
  // for rounding and blending.
  EXPECT_NEAR(p.b, 219, 12);
  EXPECT_NEAR(p.r, 69, 12);
}

}  // namespace
}  // namespace widget_test
