// Automatic layout of widgets. Layout sources tell the sizes a widget wants along each axis
// (minimum, preferred, flexible share of the surplus): texts and images by their content, layout
// groups by their children, a LayoutElement by hand. Layout controllers then set rectangles:
// rows, columns and grids place their children, a ContentSizeFitter sizes its own object.
//
// The canvas lays out its tree in every frame's layout stage: sizes along x first (bottom-up,
// then top-down), then along y, so that the height of wrapped text can follow its width.
// `layout::Rebuild` does the same at once for one subtree.
#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Object;

// Anything that tells its sizes to the layout. A negative answer means "no opinion".
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // Called before the sizes along an axis are read (children first).
  virtual void CalculateLayoutInput(int /*axis*/) {}
  virtual float MinSize(int /*axis*/) const { return -1; }
  virtual float PreferredSize(int /*axis*/) const { return -1; }
  virtual float FlexibleSize(int /*axis*/) const { return -1; }
  // Among the sources of one object, the highest priority with an opinion wins.
  virtual int LayoutPriority() const { return 0; }
};

// Something that sets rectangles: its children's (groups) or its own (fitters).
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayout(int axis) = 0;
  // Controllers of the object itself run before those of its children.
  virtual bool ControlsSelf() const { return false; }
};

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// Sizes set by hand, over what the widget's content says.
class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;  // the parent's group leaves this object alone
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
  float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

// The base of rows, columns and grids.
class LayoutGroup : public Component, public LayoutSource, public LayoutController {
 public:
  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  float MinSize(int axis) const override { return totalMin_[axis]; }
  float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
  float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

 protected:
  // Active rect children that take part in the layout, in order.
  std::vector<Transform*> LayoutChildren() const;
  void SetInput(int axis, float min, float preferred, float flexible);
  float Alignment01(int axis) const;  // 0 at the start edge (left, top), 1 at the end
  float StartOffset(int axis, float requiredWithoutPadding) const;
  // Places a child from the parent's left (axis 0) or top (axis 1) edge.
  static void SetChildAlongAxis(Transform& child, int axis, float position, float size);
  static void SetChildAlongAxis(Transform& child, int axis, float position);

  glm::vec2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
};

// Children in a row (HorizontalLayout) or a column (VerticalLayout).
class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = true;  // set the children's widths from their layout sizes
  bool controlChildHeight = true;
  bool forceExpandWidth = true;  // give every child a share of the surplus
  bool forceExpandHeight = true;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}

 private:
  void ChildSizes(Transform& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
  bool vertical_;
};

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(false) {}
};

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(true) {}
};

// Equal cells in rows and columns.
class GridLayout : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;  // fill rows first, or columns first
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  // Columns and rows the cells take at the current size.
  glm::ivec2 CellCounts() const;
};

// Sizes its own object to what its layout sources prefer (or need at least).
class ContentSizeFitter : public Component, public LayoutController {
 public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  void SetLayout(int axis) override;
  bool ControlsSelf() const override { return true; }
};

// Shrinks its object about its pivot, never past its own scale of 1, so that its rectangle and
// those of its active children (a close button over a corner) lie inside the parent's rectangle
// less `margin` on every side: a panel laid out for 1920 x 1080 stays whole on a canvas that the
// screen's shape makes shorter or narrower.
class ShrinkToFit : public Component, public LayoutController {
 public:
  float margin = 0;

  void SetLayout(int axis) override;
  bool ControlsSelf() const override { return true; }
};

namespace layout {

// What the layout sources of an object say, combined (0 when none says anything).
float MinSize(const Object& object, int axis);
float PreferredSize(const Object& object, int axis);
float FlexibleSize(const Object& object, int axis);
bool Ignored(const Object& object);

// Lays out a subtree now.
void Rebuild(Object& root);

}  // namespace layout

}  // namespace engine
