/*
 * Works out where an object stands by walking up its parents on each call. Nothing is cached, so a
 * change to a parent shows in the next query of its children. For rect objects x and y come from
 * the parent's rectangle, the anchors and anchoredPosition, and the setters solve the same
 * formulas backwards. World queries combine local values up the chain.
 */
#include "engine/scene/transform.h"

#include "engine/scene/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

Transform* Transform::Parent() const {
  Object* parent = owner_.Parent();
  return parent ? &parent->transform : nullptr;
}

// A parent without a rectangle counts as an empty one at its origin, so the anchors then add
// nothing.
Rect Transform::ParentRect() const {
  Transform* parent = Parent();
  if (!parent || !parent->IsRect()) return {};
  return parent->LocalRect();
}

glm::vec2 Transform::AnchorReference() const {
  Rect parent = ParentRect();
  // The pivot picks a point between the anchors. In a parent spanning -100 to 100, anchors 0 and 1
  // with pivot 0.25 give -100 + 0.25 * 200 = -50.
  glm::vec2 anchor = rect_->anchorMin + (rect_->anchorMax - rect_->anchorMin) * rect_->pivot;
  return parent.Min() + anchor * parent.Size();
}

Rect Transform::LocalRect() const {
  if (!rect_) return {};
  // With a parent 200 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 180; pivot 0.5
  // then puts x at -90.
  glm::vec2 size = ParentRect().Size() * (rect_->anchorMax - rect_->anchorMin) + rect_->sizeDelta;
  return {-rect_->pivot.x * size.x, -rect_->pivot.y * size.y, size.x, size.y};
}

glm::vec3 Transform::LocalPosition() const {
  if (!rect_) return position_;
  glm::vec2 p = AnchorReference() + rect_->anchoredPosition;
  return {p, position_.z};
}

void Transform::SetLocalPosition(glm::vec3 p) {
  if (!rect_) {
    position_ = p;
    return;
  }
  rect_->anchoredPosition = glm::vec2(p) - AnchorReference();
  position_.z = p.z;
}

void Transform::MakeRect() {
  if (rect_) return;
  glm::vec3 p = position_;
  rect_ = std::make_unique<RectLayout>();
  // With rect_ now set, this turns the old x and y into an anchored position; without it the
  // object would jump to its anchors.
  SetLocalPosition(p);
}

RectLayout& Transform::Layout() {
  MakeRect();
  return *rect_;
}

const RectLayout& Transform::Layout() const {
  static const RectLayout none;
  return rect_ ? *rect_ : none;
}

void Transform::SetAnchoredPosition(glm::vec2 p) { Layout().anchoredPosition = p; }
void Transform::SetSizeDelta(glm::vec2 s) { Layout().sizeDelta = s; }

void Transform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  auto& layout = Layout();
  layout.anchorMin = min;
  layout.anchorMax = max;
}

void Transform::SetPivot(glm::vec2 p) { Layout().pivot = p; }

void Transform::Stretch(glm::vec4 insets) {
  auto& layout = Layout();
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  // With stretched anchors the offsets are measured from the pivot between the two edges.
  float left = insets.x, bottom = insets.y, right = insets.z, top = insets.w;
  layout.sizeDelta = {-(left + right), -(bottom + top)};
  // Insets of 10 left and 30 right in a 200 wide parent with pivot 0.5 give a width of 160 and an
  // offset of -10, so the edges lie at -90 and 70. The result depends on the current pivot, so set
  // the pivot first.
  layout.anchoredPosition = {left * (1 - layout.pivot.x) - right * layout.pivot.x,
                             bottom * (1 - layout.pivot.y) - top * layout.pivot.y};
}

void Transform::SetSize(int axis, float size) {
  auto& layout = Layout();
  float parent = ParentRect().Size()[axis];
  layout.sizeDelta[axis] = size - parent * (layout.anchorMax[axis] - layout.anchorMin[axis]);
}

glm::mat4 Transform::LocalMatrix() const {
  // Translation, a turn about the view axis and scale, written out: the same numbers as
  // glm::translate, glm::rotate about (0, 0, 1) and glm::scale compose, without multiplying
  // the zeros and ones of the general case (every drawn object asks for this each frame).
  const glm::vec3 p = LocalPosition();
  float c = 1, s = 0, cz = 1;
  if (rotation_ != 0) {
    const float angle = glm::radians(rotation_);
    c = std::cos(angle);
    s = std::sin(angle);
    cz = c + (1 - c);  // as the general rotation forms it
  }
  // glm takes the values column by column, so each line here is a column and the last one is the
  // translation.
  return glm::mat4(c * scale_.x, s * scale_.x, 0, 0,   //
                   -s * scale_.y, c * scale_.y, 0, 0,  //
                   0, 0, cz * scale_.z, 0,             //
                   p.x, p.y, p.z, 1);
}

glm::mat4 Transform::WorldMatrix() const {
  Transform* parent = Parent();
  return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const { return glm::vec3(WorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 world) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? parent->Rotation() + rotation_ : rotation_;
}

// Multiplies axis by axis and leaves rotation out, so it can't express the skew of a turned child
// under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
  Transform* parent = Parent();
  return parent ? parent->LossyScale() * scale_ : scale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1));
}

// Needs a matrix that can be inverted: no scale in the chain may be zero. SetPosition relies on
// this for the parent.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1));
}

std::array<glm::vec3, 4> Transform::WorldCorners() const {
  Rect r = LocalRect();
  glm::mat4 m = WorldMatrix();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

}  // namespace engine
