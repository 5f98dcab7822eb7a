/*
 * Assembles widget trees through `Node`, a light handle that holds nothing but a pointer to a
 * scene object. Its methods write straight to that object's transform or add a component to it,
 * then hand the node back so calls chain. Some steps build on earlier ones: `Fit` needs the text
 * that `Label` adds, and `NoHits` needs an image. On top of these stand the shared pieces of a
 * window, where `WindowPanel` makes the panel that `PanelTitle` and `CloseButton` then add to, and
 * the sky, which rescales itself to its parent.
 */
#include "scenes/kit/builder.h"

#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"
#include "ui/localisation/localized_text.h"
#include "ui/windows/ui_window.h"

#include <algorithm>

namespace scenes {

// Sets fields and plays nothing itself. Opening takes 0.28 and closing 0.18, so a window leaves
// faster than it arrives.
void HouseWindowMotion(UIWindow& window) {
  window.inAnimation = window.outAnimation = UIWindow::InOutAnimation::Custom;
  window.inAnimationDuration = Motion::windowIn;
  window.outAnimationDuration = Motion::windowOut;
  window.fadeEffectForInAnimation = window.fadeEffectForOutAnimation = true;
}

namespace {

// Grows a picture about its pivot, never shrinks it, until it covers its parent: a canvas
// taller or wider than the picture's art shows no edge of it. The outermost `kSoftEdge` units of
// the art fade out and count as no cover.
class CoverParent final : public engine::Component {
 public:
  static constexpr float kSoftEdge = 40;

 protected:
  // Works the scale out afresh from 1 on each update, so the picture comes back down when its
  // parent shrinks again. Without a parent it leaves the scale alone.
  void LateUpdate() override {
    auto& at = GetTransform();
    const engine::Transform* above = at.Parent();
    if (!above) return;
    const engine::Rect parent = above->LocalRect();
    engine::Rect own = at.LocalRect();
    // Trimming the soft edge first makes the solid part do the covering. A picture 1920 wide with
    // a centred pivot counts as reaching 920 each way; a parent of the same width needs 960, so
    // the scale becomes 960 / 920, about 1.04.
    own = {own.x + kSoftEdge, own.y + kSoftEdge, own.width - 2 * kSoftEdge, own.height - 2 * kSoftEdge};
    const glm::vec2 at2 = glm::vec2(at.LocalPosition());
    float scale = 1;
    // Each edge of the picture, at `scale` times its reach from the pivot, meets the parent's.
    auto reach = [&scale](float from, float edge, float wanted) {
      // An edge that lies on the pivot does not move with scale, so it is skipped, which also
      // avoids dividing by zero. The largest ratio of the four edges wins and serves both axes,
      // keeping the art's proportions.
      if (edge != 0 && (wanted - from) / edge > scale) scale = (wanted - from) / edge;
    };
    reach(at2.x, own.Min().x, parent.Min().x);
    reach(at2.y, own.Min().y, parent.Min().y);
    reach(at2.x, own.Max().x, parent.Max().x);
    reach(at2.y, own.Max().y, parent.Max().y);
    at.SetLocalScale(glm::vec3(scale, scale, 1));
  }
};

}  // namespace

void HomeSky(const Node& parent) {
  parent.Child("Sky", [](Node n) {
    n.Picture("home-sky");
    const auto sky = Kit::Picture("home-sky");
    // If the picture can't be loaded, a full-screen size and a centred pivot stand in, so the
    // layout below still has sound numbers.
    const glm::vec2 size = sky ? glm::vec2(sky->width, sky->height) : glm::vec2(1920, 1080);
    const glm::vec2 pivot = sky ? sky->pivot : glm::vec2(0.5f);
    // `Pin` puts the rectangle's middle at the parent's centre, and the offset then brings the
    // art's own pivot there. With a height of 1000 and a pivot at 0.6, that pivot lies 100 above
    // the middle, so the offset is (0.5 - 0.6) * 1000 = -100.
    n.Pin({0.5f, 0.5f}, size.x, size.y, (glm::vec2(0.5f) - pivot) * size);
    n.Object().Add<CoverParent>();
  });
}

Node WindowPanel(const Node& root, UIWindow& window, glm::vec2 size, glm::vec2 offset) {
  // The canvas group goes on the root rather than the panel, so the dimmer and the panel both come
  // under it and fade together.
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  Node panel = root.Child("Frame");
  // The window keeps a pointer to the panel's transform, so the panel has to stay alive as long as
  // the window uses its frame.
  window.windowFrame = &panel.Pin({0.5f, 0.5f}, size.x, size.y, offset).Picture("panel").Rect();
  PanelStitch(panel);
  return panel;
}

// The insets follow the paper, not the picture's outer edge, hence the larger one at the bottom. A
// panel of 1260 by 720 gets a stitch of 1190 by 650.
void PanelStitch(const Node& panel) {
  using J = JourneyMetrics;
  panel.Child("Stitch", [](Node n) {
    n.Fill({J::stitchSide, J::stitchBottom, J::stitchSide, J::stitchTop}).Picture("panel-stitch").NoHits();
  });
}

void PanelTitle(const Node& panel, const char* key) {
  using J = JourneyMetrics;
  panel.Child("Title", [&](Node title) {
    title.Pin({0, 1}, 900, 80, {Metrics::padding + 16, -32})
        .Label({Kit::Bold(), Type::title, Palette::ink, engine::HorizontalAlign::Left, false})
        .Key(key);
  });
  panel.Child("Title Line", [](Node line) {
    // The title's box runs from 32 to 112 below the panel's top and the underline starts at 100,
    // so the two overlap by 12. Both begin 64 from the left; change the inset in both places to
    // keep them aligned.
    line.Pin({0, 1}, J::underlineWidth, J::underlineHeight, {Metrics::padding + 16, -J::underlineTop})
        .Picture("title-underline")
        .NoHits();
  });
}

engine::Weak<engine::Button> CornerIconButton(Node& button, int place, glm::vec2 iconSize, const char* icon) {
  // `place` counts from 0 at the right: 0 gives 40 from the edge, 1 gives 40 + 112 = 152 and 2
  // gives 264. Two buttons given the same place would lie on top of each other.
  const float fromRight = Metrics::margin + static_cast<float>(place) * (Metrics::iconButton + Metrics::gap);
  engine::Weak<engine::Button> pressed;
  button.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {-fromRight, -Metrics::margin})
      .Picture("button-icon")
      .Button(&pressed);
  button.Child("Icon", [&](Node n) {
    n.Centre(iconSize.x, iconSize.y).Picture(icon);
    n.Object().Get<engine::Image>()->preserveAspect = true;
    // The icon lets touches through, so a press on it reaches the button's own picture.
    n.NoHits();
  });
  return pressed;
}

void CloseButton(const Node& panel, UIWindow& window) {
  panel.Child("Close", [&](Node close) {
    // Without this a panel that lays out its children in a column or row would take the close
    // button as one more item and move it from its corner.
    close.Add<engine::LayoutElement>().ignoreLayout = true;
    // The positive offset pushes the button 25 past the panel's right edge and 22 above its top.
    close.Pin({1, 1}, Metrics::iconButton, Metrics::iconButton, {25, 22}).Picture("button-icon");
    engine::Weak<engine::Button> button;
    close.Button(&button);
    // The handler refers to the window instead of copying it, so it must not run once the window
    // is gone.
    button->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
    close.Child("Icon", [](Node n) { n.Centre(40, 40).Picture("icon-close"); });
  });
}

// Looks that name no alignment or wrapping, like this one and the next, take the defaults of
// `TextLook`: centred and wrapping.
TextLook Looks::Title() { return {Kit::Bold(), Type::title, Palette::ink}; }
TextLook Looks::Body() { return {Kit::Medium(), Type::dialogue, Palette::quietInk}; }
TextLook Looks::Caption() {
  return {Kit::Bold(), Type::button, Palette::ink, engine::HorizontalAlign::Centre, false};
}
TextLook Looks::CaptionOnPrimary() {
  return {Kit::Bold(), Type::button, Palette::onPrimary, engine::HorizontalAlign::Centre, false};
}
TextLook Looks::Notice() {
  return {Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, true};
}

TextLook Looks::Label() {
  return {Kit::Bold(), Type::label, Palette::ink, engine::HorizontalAlign::Left, false};
}
TextLook Looks::Note() {
  return {Kit::Medium(), Type::note, Palette::quietInk, engine::HorizontalAlign::Left, true};
}
TextLook Looks::Tip() {
  return {Kit::Medium(), Type::tip, Palette::quietInk, engine::HorizontalAlign::Left, true};
}
TextLook Looks::Badge() {
  return {Kit::Bold(), Type::badge, Palette::onPrimary, engine::HorizontalAlign::Centre, false};
}

// The object is turned into a rectangle at once, since the placement methods write to its layout.
// The node doesn't own the object: copies of a node refer to the same one, which must outlive
// them.
Node::Node(engine::Object& object) : object_(&object) { object.transform.MakeRect(); }

Node Node::Child(std::string name) const { return Node(object_->AddChild(std::move(name))); }

const Node& Node::Fill(glm::vec4 insets) const {
  Rect().Stretch(insets);
  return *this;
}

const Node& Node::Centre(float width, float height) const { return Pin({0.5f, 0.5f}, width, height); }

const Node& Node::Pin(glm::vec2 point, float width, float height, glm::vec2 offset) const {
  auto& layout = Rect().Layout();
  // Both anchors meet in one point, so the size delta below is the node's full size, whatever the
  // parent measures.
  layout.anchorMin = layout.anchorMax = layout.pivot = point;
  layout.sizeDelta = {width, height};
  layout.anchoredPosition = offset;
  return *this;
}

const Node& Node::Size(float width, float height) const {
  Rect().SetSizeDelta({width, height});
  return *this;
}

const Node& Node::Hidden() const {
  object_->SetActive(false);
  return *this;
}

const Node& Node::Picture(const char* sprite, engine::Weak<engine::Image>* out) const {
  auto& image = Add<engine::Image>();
  image.sprite = Kit::Picture(sprite);
  // A sprite that failed to load is tested first and leaves the image's type as it was.
  if (image.sprite && image.sprite->HasBorder()) image.type = engine::Image::Type::Sliced;
  if (out) *out = &image;
  return *this;
}

const Node& Node::Flat(engine::Color color, engine::Weak<engine::Image>* out) const {
  auto& image = Add<engine::Image>();
  image.color = color;
  if (out) *out = &image;
  return *this;
}

const Node& Node::Label(const TextLook& look, engine::Weak<engine::Text>* out, std::string text) const {
  auto& label = Add<engine::Text>();
  label.font = look.font;
  label.fontSize = look.size;
  label.color = look.color;
  label.alignment = look.alignment;
  label.verticalAlignment = engine::VerticalAlign::Middle;
  label.wrap = look.wrap;
  // Words never catch touches, so a caption doesn't block the button under it.
  label.raycastTarget = false;
  label.text = std::move(text);
  if (out) *out = &label;
  return *this;
}

const Node& Node::Fit(float smallest) const {
  // Call this after `Label`: the current font size becomes the upper limit, and a node without
  // text is left unchanged. A caption of 34 fitted with 24 can take sizes from 24 to 34.
  if (auto* label = object_->Get<engine::Text>()) {
    label->bestFit = true;
    label->minSize = smallest;
    label->maxSize = label->fontSize;
  }
  return *this;
}

const Node& Node::Key(const char* key) const {
  Add<LocalizedText>().key = key;
  return *this;
}

const Node& Node::NoHits() const {
  // Call this after `Picture` or `Flat`; with no image yet on the node it does nothing, and an
  // image added later would not be covered.
  if (auto* image = object_->Get<engine::Image>()) image->raycastTarget = false;
  return *this;
}

const Node& Node::Button(engine::Weak<engine::Button>* out) const {
  auto& button = Add<engine::Button>();
  button.pressScale = engine::Selectable::kHousePressScale;
  if (out) *out = &button;
  return *this;
}

const Node& Node::Group(engine::Weak<engine::CanvasGroup>* out) const {
  auto& group = Add<engine::CanvasGroup>();
  if (out) *out = &group;
  return *this;
}

const Node& Node::Column(float spacing, float padding) const {
  auto& column = Add<engine::VerticalLayout>();
  column.spacing = spacing;
  column.padding = {padding, padding, padding, padding};
  column.childAlignment = engine::Alignment::MiddleCenter;
  // Spare room is not shared out among the children; they stay together around the middle.
  column.forceExpandWidth = column.forceExpandHeight = false;
  return *this;
}

const Node& Node::Row(float spacing, float padding) const {
  auto& row = Add<engine::HorizontalLayout>();
  row.spacing = spacing;
  row.padding = {padding, padding, padding, padding};
  row.childAlignment = engine::Alignment::MiddleCenter;
  row.forceExpandWidth = row.forceExpandHeight = false;
  return *this;
}

const Node& Node::Prefer(float width, float height) const {
  auto& element = Add<engine::LayoutElement>();
  element.preferredWidth = width;
  element.preferredHeight = height;
  return *this;
}

}  // namespace scenes
