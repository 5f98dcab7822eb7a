/*
 * Computes the sizes widgets ask for and sets their rectangles, one axis at a time. For each axis,
 * CalculateInput walks the tree from the leaves up so that groups can total their children, then
 * SetLayout walks from the root down so that each parent has its size before its children are
 * placed. Groups keep their totals between the two walks, so the first must run before the second.
 * Sizes along y may depend on widths already set along x, which is why the x pass finishes first.
 * Fitters change their own object: its size, or its scale in ShrinkToFit.
 */
#include "engine/widgets/layout.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

// ---- combined sizes -----------------------------------------------------------------------

namespace layout {

namespace {

// Combines the enabled sources of one object. With an image preferring 64 at priority 0 and a
// LayoutElement asking for 100 at priority 1, the answer is 100; at equal priority the larger
// value wins.
template <class Get>
float Property(const Object& object, float fallback, Get get) {
  float value = fallback;
  int priority = INT_MIN;
  for (auto& c : object.Components()) {
    auto* source = ComponentCast<LayoutSource>(c.get());
    if (!source || !c->Enabled()) continue;
    float v = get(*source);
    // Skipped before the priority is looked at, so a high-priority source without an opinion does
    // not hide a lower one that has one.
    if (v < 0) continue;
    int p = source->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

void CalculateInput(Object& object, int axis) {
  if (!object.ActiveSelf() || object.Destroying()) return;
  // Children go first, because a group's totals read their sizes. Indexing looks the list up
  // afresh at each step, so no iterator goes stale if a call adds to it.
  for (size_t i = 0; i < object.Children().size(); ++i) CalculateInput(*object.Children()[i], axis);
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    if (auto* source = ComponentCast<LayoutSource>(c); source && c->Enabled())
      source->CalculateLayoutInput(axis);
  }
}

void SetLayout(Object& object, int axis) {
  if (!object.ActiveSelf() || object.Destroying()) return;
  auto controllers = [&](bool self) {
    for (size_t i = 0; i < object.Components().size(); ++i) {
      Component* c = object.Components()[i].get();
      auto* controller = ComponentCast<LayoutController>(c);
      if (controller && c->Enabled() && controller->ControlsSelf() == self) controller->SetLayout(axis);
    }
  };
  if (object.transform.IsRect()) {
    // Controllers of the object itself run first, so a fitter's new size is in place when a group
    // on the same object arranges its children.
    controllers(true);
    controllers(false);
  }
  // Objects without a rectangle skip their controllers, but their children are still visited.
  for (size_t i = 0; i < object.Children().size(); ++i) SetLayout(*object.Children()[i], axis);
}

}  // namespace

float MinSize(const Object& object, int axis) {
  return Property(object, 0, [&](const LayoutSource& s) { return s.MinSize(axis); });
}

float PreferredSize(const Object& object, int axis) {
  float preferred = Property(object, 0, [&](const LayoutSource& s) { return s.PreferredSize(axis); });
  // Preferred never falls below the minimum: a minimum of 80 with a preferred size of 50 gives 80.
  // LinearLayout relies on this when it blends between the two.
  return std::max(MinSize(object, axis), preferred);
}

float FlexibleSize(const Object& object, int axis) {
  return Property(object, 0, [&](const LayoutSource& s) { return s.FlexibleSize(axis); });
}

bool Ignored(const Object& object) {
  auto* element = object.Get<LayoutElement>();
  // A disabled LayoutElement does not take its object out of the layout.
  return element && element->Enabled() && element->ignoreLayout;
}

void Rebuild(Object& root) {
  // Both walks finish for x before y starts; a flexible grid, for one, counts its rows from the
  // width set in the first round.
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInput(root, axis);
    SetLayout(root, axis);
  }
}

}  // namespace layout

// ---- groups -------------------------------------------------------------------------------

std::vector<Transform*> LayoutGroup::LayoutChildren() const {
  std::vector<Transform*> children;
  for (auto& child : GetObject().Children()) {
    // Measuring and placing both use this filter, so they work on the same children in the same
    // order.
    if (!child->ActiveSelf() || child->Destroying() || !child->transform.IsRect() || layout::Ignored(*child))
      continue;
    children.push_back(&child->transform);
  }
  return children;
}

// These totals answer the size queries of LayoutSource, and LinearLayout::SetLayout reads them
// again when it shares out space.
void LayoutGroup::SetInput(int axis, float min, float preferred, float flexible) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::Alignment01(int axis) const {
  // Relies on Alignment listing three columns per row: LowerCenter is 7, so 7 % 3 = 1 gives 0.5
  // across and 7 / 3 = 2 gives 1 down.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float required = requiredWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
  float available = GetTransform().Size()[axis];
  // With a width of 300, paddings of 10 and content of 180, the surplus is 100, so centred content
  // starts at 10 + 50 = 60. When content is too large the surplus is negative: centred content
  // then overflows on both sides, while start-aligned content stays at the padding.
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * Alignment01(axis);
}

void LayoutGroup::SetChildAlongAxis(Transform& child, int axis, float position, float size) {
  auto& l = child.Layout();
  // Axis 0 is measured from the left edge, axis 1 from the top edge.
  float anchor = axis == 0 ? 0.0f : 1.0f;
  // Both anchors meet at one edge, so `sizeDelta` is the size itself. The child's own anchors on
  // this axis are overwritten.
  l.anchorMin[axis] = l.anchorMax[axis] = anchor;
  l.sizeDelta[axis] = size;
  // Positions along y count downwards while the anchored position counts upwards, hence the minus
  // signs: position 10, size 40 and pivot 0.5 give -30.
  l.anchoredPosition[axis] = axis == 0 ? position + size * l.pivot.x : -position - size * (1 - l.pivot.y);
}

void LayoutGroup::SetChildAlongAxis(Transform& child, int axis, float position) {
  // The size is read before the anchors change, so the child keeps the one it has.
  SetChildAlongAxis(child, axis, position, child.Size()[axis]);
}

// ---- rows and columns ---------------------------------------------------------------------

void LinearLayout::ChildSizes(Transform& child, int axis, bool control, bool expand, float& min,
                              float& preferred, float& flexible) const {
  // A child whose size is not controlled counts with its current size as both minimum and
  // preferred.
  if (!control) {
    min = preferred = child.Size()[axis];
    flexible = 0;
  } else {
    min = layout::MinSize(child.GetObject(), axis);
    preferred = layout::PreferredSize(child.GetObject(), axis);
    flexible = layout::FlexibleSize(child.GetObject(), axis);
  }
  // Expanding raises the share to at least 1; a child that asks for 3 keeps 3.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void LinearLayout::CalculateLayoutInput(int axis) {
  float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
  bool control = axis == 0 ? controlChildWidth : controlChildHeight;
  bool expand = axis == 0 ? forceExpandWidth : forceExpandHeight;
  // True for a row's height and a column's width. Across, the largest child decides; along, the
  // children add up.
  bool across = vertical_ != (axis == 1);  // the axis across the row
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  auto children = LayoutChildren();
  for (Transform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a gap after each child, one too many: three children of 50 with spacing 10 and
  // padding 20 come to 20 + 180 - 10 = 190.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetInput(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void LinearLayout::SetLayout(int axis) {
  float size = GetTransform().Size()[axis];
  float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
  bool control = axis == 0 ? controlChildWidth : controlChildHeight;
  bool expand = axis == 0 ? forceExpandWidth : forceExpandHeight;
  float align = Alignment01(axis);
  bool across = vertical_ != (axis == 1);
  auto children = LayoutChildren();
  if (across) {
    float inner = size - pad;
    for (Transform* child : children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, control, expand, min, preferred, flexible);
      // A flexible child fills the inner size, others stop at their preferred size, and none goes
      // below its minimum. With 80 inside, a minimum of 30 and a preferred size of 50, the slot is
      // 50, or 80 if flexible.
      float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size, so it is aligned within its slot instead.
        float offset = (required - child->Size()[axis]) * align;
        SetChildAlongAxis(*child, axis, start + offset);
      }
    }
    return;
  }
  float position = axis == 0 ? padding.left : padding.top;
  float flexibleShare = 0;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    if (totalFlexible_[axis] == 0) {
      // Nobody takes the surplus, so the children are aligned as one block. The padding is
      // subtracted because StartOffset adds it back.
      position = StartOffset(axis, totalPreferred_[axis] - pad);
    } else {
      // With 400 available, 300 preferred and shares of 1 and 3, one share is 25 and the children
      // gain 25 and 75.
      flexibleShare = surplus / totalFlexible_[axis];
    }
  }
  float minToPreferred = 0;
  // The test avoids a division by zero. Between the totals each child grows in step: a size of 250
  // between 200 and 300 gives 0.5. Below the minimum this stays 0 and the children overflow.
  if (totalMin_[axis] != totalPreferred_[axis]) {
    minToPreferred =
        std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
  }
  for (Transform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleShare;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      float offset = (childSize - child->Size()[axis]) * align;
      SetChildAlongAxis(*child, axis, position + offset);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child does not shift
    // the ones after it.
    position += childSize + spacing;
  }
}

// ---- grids --------------------------------------------------------------------------------

namespace {

// Rounds up: 7 children in threes need 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

int FitCount(float available, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // n cells need only n - 1 gaps, so one gap is added to the space: 320 with cells of 100 and gaps
  // of 10 gives 330 / 110 = 3. The small addition absorbs rounding error, and at least one cell is
  // assumed.
  return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}

}  // namespace

void GridLayout::CalculateLayoutInput(int axis) {
  int count = static_cast<int>(LayoutChildren().size());
  int n = std::max(1, constraintCount);
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = n;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = CeilDiv(count, n);
    } else {
      // Prefers a roughly square grid: 7 children ask for 3 columns, while the minimum stays at 1.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    auto width = [&](int columns) {
      return padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
    };
    // The -1 means no opinion on flexibility.
    SetInput(0, width(minColumns), width(preferredColumns), -1);
    return;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(count, n);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = n;
  } else {
    // Reads the width that the x pass has already set, so the height follows from how many columns
    // fit.
    int columns = FitCount(GetTransform().Size().x - padding.Horizontal(), cellSize.x, spacing.x);
    rows = CeilDiv(count, columns);
  }
  float height = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  SetInput(1, height, height, -1);
}

glm::ivec2 GridLayout::CellCounts() const {
  int count = static_cast<int>(LayoutChildren().size());
  glm::vec2 size = GetTransform().Size();
  int n = std::max(1, constraintCount);
  int x = 1, y = 1;
  if (constraint == Constraint::FixedColumnCount) {
    x = n;
    // A first line that is not full still counts as one row; 7 children in 3 columns take 3.
    if (count > x) y = CeilDiv(count, x);
  } else if (constraint == Constraint::FixedRowCount) {
    y = n;
    if (count > y) x = CeilDiv(count, y);
  } else {
    x = FitCount(size.x - padding.Horizontal(), cellSize.x, spacing.x);
    y = FitCount(size.y - padding.Vertical(), cellSize.y, spacing.y);
  }
  return {x, y};
}

void GridLayout::SetLayout(int axis) {
  auto children = LayoutChildren();
  if (axis == 0) {
    // Sizes now; positions once the height is known.
    for (Transform* child : children) {
      SetChildAlongAxis(*child, 0, 0, cellSize.x);
      SetChildAlongAxis(*child, 1, 0, cellSize.y);
    }
    return;
  }
  int count = static_cast<int>(children.size());
  // With no children, the clamps below would get an upper bound of 0 under a lower bound of 1,
  // which std::clamp does not allow.
  if (count == 0) return;
  glm::ivec2 cells = CellCounts();
  // Relies on the order of Corner: odd values are on the right, and the last two are at the
  // bottom.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cells.x;
    // Only cells in use count towards the block to align: 2 children where 5 columns fit make a
    // block 2 wide.
    actualX = std::clamp(cells.x, 1, count);
    actualY = std::clamp(cells.y, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cells.y;
    actualY = std::clamp(cells.y, 1, count);
    actualX = std::clamp(cells.x, 1, CeilDiv(count, perMainAxis));
  }
  glm::vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      // With 3 per row, child 4 lands in column 1 of row 1, counting from 0.
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrored within the used cells: with 3 columns, 0 becomes 2, so rows fill from the right.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                      start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                      start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
  }
}

// ---- fitters ------------------------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis) {
  Fit fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == Fit::Unconstrained) return;
  float size =
      fit == Fit::MinSize ? layout::MinSize(GetObject(), axis) : layout::PreferredSize(GetObject(), axis);
  GetTransform().SetSize(axis, size);
}

void ShrinkToFit::SetLayout(int axis) {
  if (axis != 1) return;  // once both sizes are known
  Transform& self = GetTransform();
  Transform* parent = self.Parent();
  Canvas* canvas = Canvas::Of(GetObject());
  if (!parent || !canvas) return;
  // What the object covers at scale 1 about its pivot, in its parent's units.
  const Rect own = self.LocalRect();
  // Distances from the pivot, without the object's current scale, so repeated passes do not shrink
  // it further each time.
  glm::vec2 low = own.Min(), high = own.Max();
  for (const auto& child : GetObject().Children()) {
    if (!child->ActiveSelf() || !child->transform.IsRect()) continue;
    const glm::vec2 at(child->transform.LocalPosition());
    const glm::vec2 scale(child->transform.LocalScale());
    const Rect r = child->transform.LocalRect();
    const glm::vec2 a = at + r.Min() * scale, b = at + r.Max() * scale;
    // A negative child scale swaps the corners, so both are compared in each direction.
    low = glm::min(low, glm::min(a, b));
    high = glm::max(high, glm::max(a, b));
  }
  // The screen's rectangle (the root canvas) and the object's pivot, in world space.
  const Transform& screen = canvas->RootCanvas().GetTransform();
  const auto corners = screen.WorldCorners();
  const glm::vec2 roomLow = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
  const glm::vec2 roomHigh = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
  // The pivot stays put when the object is scaled, so the room is measured from it on each side.
  const glm::vec2 at(parent->TransformPoint(self.LocalPosition()));
  const glm::vec2 unit = glm::abs(glm::vec2(parent->LossyScale()));  // world per parent unit
  const glm::vec2 keep = margin * glm::abs(glm::vec2(screen.LossyScale()));
  float fit = 1;
  for (int i = 0; i < 2; ++i) {
    if (unit[i] <= 0) continue;
    // For a pivot at 960, a right edge at 1920, a margin of 60 and 1200 units to the right at unit
    // scale, this gives 900 / 1200 = 0.75. Starting from 1, the tightest side wins and the object
    // is never enlarged. A pivot outside the room gives a negative value, which the floor below
    // raises.
    if (high[i] > 0) fit = std::min(fit, (roomHigh[i] - keep[i] - at[i]) / (high[i] * unit[i]));
    if (low[i] < 0) fit = std::min(fit, (at[i] - roomLow[i] - keep[i]) / (-low[i] * unit[i]));
  }
  // A screen too small for any sensible scale keeps a readable one.
  fit = std::max(fit, 0.25f);
  // One factor for x and y keeps the proportions.
  self.SetLocalScale(glm::vec3(fit, fit, 1));
}

}  // namespace engine
