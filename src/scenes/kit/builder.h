// A terse way to build widget trees, so that a window's file reads as its own layout tree:
//
//   Node frame = root.Child("Frame").Centre(1040, 600).Picture("panel");
//   frame.Column(24, 64).Child("Title", [&](Node n) { n.Label(Looks::Title(), &window.title); });
//
// Every call returns the node, so calls chain; `out` arguments fill a window's references.
#pragma once

#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/scene/object.h"
#include "engine/text/text_style.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Font;
class Image;
class Text;
}  // namespace engine

class UIWindow;

namespace scenes {

// Gives a window the house's motion: it fades in and out over the theme's times.
void HouseWindowMotion(UIWindow& window);

// How a text looks: font, size, colour and alignment.
struct TextLook {
  std::shared_ptr<const engine::Font> font;
  float size = 32;
  engine::Color color;
  engine::HorizontalAlign alignment = engine::HorizontalAlign::Centre;
  bool wrap = true;
};

struct Looks {
  static TextLook Title();
  static TextLook Body();
  static TextLook Caption();           // on a quiet button
  static TextLook CaptionOnPrimary();  // on the teal button
  static TextLook Notice();            // on a notice banner
  static TextLook Label();             // a slot's or a tile's name, left-aligned
  static TextLook Note();              // the line under a label
  static TextLook Tip();               // a window's hint line
  static TextLook Badge();             // a count on a dark badge
};

class Node {
 public:
  explicit Node(engine::Object& object);

  engine::Object& Object() const { return *object_; }
  engine::Transform& Rect() const { return object_->transform; }
  template <class T, class... Args>
  T& Add(Args&&... args) const {
    return object_->Add<T>(std::forward<Args>(args)...);
  }

  // ---- the tree ----
  Node Child(std::string name) const;
  template <class Build>
  const Node& Child(std::string name, Build&& build) const {
    build(Child(std::move(name)));
    return *this;
  }

  // ---- placement in the parent ----
  // Fills the parent, less the insets (left, bottom, right, top).
  const Node& Fill(glm::vec4 insets = {0, 0, 0, 0}) const;
  // A fixed size at the parent's centre.
  const Node& Centre(float width, float height) const;
  // A fixed size with anchor and pivot at the same point of parent and self (0..1), moved by `offset`.
  const Node& Pin(glm::vec2 point, float width, float height, glm::vec2 offset = {0, 0}) const;
  const Node& Size(float width, float height) const;
  const Node& Hidden() const;

  // ---- looks ----
  // A picture of the kit; nine-sliced when the picture has borders.
  const Node& Picture(const char* sprite, engine::Weak<engine::Image>* out = nullptr) const;
  const Node& Flat(engine::Color color, engine::Weak<engine::Image>* out = nullptr) const;
  const Node& Label(const TextLook& look, engine::Weak<engine::Text>* out = nullptr,
                    std::string text = "") const;
  // Long texts shrink to fit the label's rectangle, down to `smallest`.
  const Node& Fit(float smallest) const;
  // Binds the label to a localisation key, so that it follows a change of language.
  const Node& Key(const char* key) const;
  // Touches pass through the node's picture to what lies behind it.
  const Node& NoHits() const;

  // ---- behaviour ----
  // A button that presses to the house scale; its target is the node's picture.
  const Node& Button(engine::Weak<engine::Button>* out = nullptr) const;
  const Node& Group(engine::Weak<engine::CanvasGroup>* out = nullptr) const;
  // Lays out the children in a column or a row with spacing and padding.
  const Node& Column(float spacing, float padding = 0) const;
  const Node& Row(float spacing, float padding = 0) const;
  // The size a layout group gives this child (a preferred size; -1 leaves an axis free).
  const Node& Prefer(float width, float height) const;

 private:
  engine::Object* object_;
};

// ---- the house's window ----
// The window on `root`: its canvas group, the dimmer over what lies behind, and the paper panel of
// `size` at the centre moved by `offset`, with its stitch. Gives the panel.
Node WindowPanel(const Node& root, UIWindow& window, glm::vec2 size, glm::vec2 offset = {0, 0});
// The dashed stitch inside a panel's paper, as every panel of the house has.
void PanelStitch(const Node& panel);
// The panel's title at its top left, over the wavering underline.
void PanelTitle(const Node& panel, const char* key);
// The round close button on the panel's top right corner, outside its layout; it closes `window`.
void CloseButton(const Node& panel, UIWindow& window);

// One of the round buttons of the HUD's top right corner on `button`, `place` buttons in from the
// right, with `icon` of `iconSize` at its centre. Gives the button.
engine::Weak<engine::Button> CornerIconButton(Node& button, int place, glm::vec2 iconSize, const char* icon);

// The island's sky behind a screen, placed as the island's camera frames it: the picture
// overflows the view with its glow, its pivot at the screen's centre, one art pixel per unit.
void HomeSky(const Node& parent);

}  // namespace scenes
