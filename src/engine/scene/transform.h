// Where an object sits: position, rotation about the view axis and scale, relative to its
// parent. Objects under a canvas also carry a rectangle (anchors, pivot, size); for them the
// local position is derived from the rectangle, so moving either moves both.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace engine {

class Object;

// A rectangle in a parent's local space, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

struct RectLayout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }
  Transform* Parent() const;

  glm::vec3 LocalPosition() const;
  void SetLocalPosition(glm::vec3 p);
  void SetLocalPosition(glm::vec2 p) { SetLocalPosition(glm::vec3(p, LocalPosition().z)); }
  // Degrees, counter-clockwise, about the view axis.
  float LocalRotation() const { return rotation_; }
  void SetLocalRotation(float degrees) { rotation_ = degrees; }
  glm::vec3 LocalScale() const { return scale_; }
  void SetLocalScale(glm::vec3 s) { scale_ = s; }
  void SetLocalScale(float s) { scale_ = {s, s, s}; }

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 Position() const;
  void SetPosition(glm::vec3 world);
  float Rotation() const;
  glm::vec3 LossyScale() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  // ---- rectangle (objects under a canvas) ----
  bool IsRect() const { return rect_ != nullptr; }
  void MakeRect();  // gives the object a rectangle, keeping its position
  RectLayout& Layout();
  const RectLayout& Layout() const;
  glm::vec2 AnchoredPosition() const { return rect_ ? rect_->anchoredPosition : glm::vec2(position_); }
  void SetAnchoredPosition(glm::vec2 p);
  glm::vec2 SizeDelta() const { return rect_ ? rect_->sizeDelta : glm::vec2(0); }
  void SetSizeDelta(glm::vec2 s);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 p);
  // Fills the parent: anchors at the corners, no size delta, no offset.
  void Stretch(glm::vec4 insets = {0, 0, 0, 0});  // left, bottom, right, top
  // The object's own rectangle in its local space (pivot at the origin).
  Rect LocalRect() const;
  glm::vec2 Size() const { return LocalRect().Size(); }
  // Sets the size along one axis as the anchors allow (0: width, 1: height).
  void SetSize(int axis, float size);
  // The rectangle's corners in world space: bottom left, top left, top right, bottom right.
  std::array<glm::vec3, 4> WorldCorners() const;

 private:
  glm::vec2 AnchorReference() const;
  Rect ParentRect() const;

  Object& owner_;
  glm::vec3 position_{0, 0, 0};  // for rect objects only z is kept here
  float rotation_ = 0;
  glm::vec3 scale_{1, 1, 1};
  std::unique_ptr<RectLayout> rect_;
};

}  // namespace engine
