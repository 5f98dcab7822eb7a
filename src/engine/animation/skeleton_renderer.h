// Skeletons on screen: `SkeletonRenderer` draws one in the world, sorted with the other
// renderables; `SkeletonGraphic` draws one inside a canvas among the widgets. Both play clips on
// tracks through their `state`, advance with the scaled frame time and draw each slot's picture
// at its bone, in slot order.
#pragma once

#include "engine/animation/skeleton.h"
#include "engine/graphics/renderable.h"
#include "engine/widgets/graphic.h"

#include <memory>
#include <optional>

namespace engine {

// The posed skeleton and its tracks, shared by both renderers.
class SkeletonInstance {
 public:
  // Replaces the skeleton (none clears it) and puts it in the setup pose.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  Skeleton* GetSkeleton() { return skeleton_ ? &*skeleton_ : nullptr; }
  AnimationState* State() { return state_ ? &*state_ : nullptr; }
  bool HasAnimation(std::string_view clip) const { return data_ && data_->FindClip(clip); }

  // Advances the tracks and poses the skeleton.
  void Step(float dt);
  // The slots' pictures as triangles in skeleton space; `unitScale` turns skeleton units into
  // the mesh's units. Calls `flush` whenever the picture's texture changes.
  void Build(Mesh& mesh, Color tint, float unitScale, bool flipX,
             const std::function<void(Mesh&, const Texture*)>& flush) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::optional<Skeleton> skeleton_;
  std::optional<AnimationState> state_;
};

class SkeletonRenderer : public Renderable {
 public:
  SkeletonInstance skeleton;
  Color color = Color::White();
  bool flipX = false;
  float timeScale = 1;

  AnimationState* State() { return skeleton.State(); }
  void Draw(DrawContext& context) override;

 protected:
  void Update() override;

 private:
  Mesh mesh_;
};

class SkeletonGraphic : public Graphic {
 public:
  SkeletonInstance skeleton;
  bool flipX = false;
  float timeScale = 1;

  AnimationState* State() { return skeleton.State(); }
  void Populate(Mesh& mesh, Color tint) override;
  const Texture* MainTexture() const override { return texture_; }
  void DrawWidget(DrawContext& context, float alpha) override;

 protected:
  void Update() override;

 private:
  mutable const Texture* texture_ = nullptr;
};

}  // namespace engine
