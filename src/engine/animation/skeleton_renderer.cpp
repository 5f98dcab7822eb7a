/*
 * Turns a posed skeleton into textured quads, for the world and for a canvas. Step moves the
 * tracks on and poses the bones; Build then reads that pose, walks the slots in draw order and
 * hands over a batch at each texture change. Both drawing classes share this path and differ in
 * unit scale, tint and what they do with a batch.
 */
#include "engine/animation/skeleton_renderer.h"

#include "engine/assets/asset_cache.h"
#include "engine/core/time.h"
#include "engine/graphics/geometry.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

// The state holds a raw pointer to the skeleton, so it is dropped first and made again last. Entry
// pointers taken from the old state are invalid after this call.
void SkeletonInstance::SetData(std::shared_ptr<const SkeletonData> data) {
  state_.reset();
  skeleton_.reset();
  data_ = std::move(data);
  if (!data_) return;
  skeleton_.emplace(data_);
  state_.emplace(*skeleton_);
}

void SkeletonInstance::Step(float dt) {
  if (!state_) return;
  state_->Update(dt);
  state_->Apply();
}

void SkeletonInstance::Build(Mesh& mesh, Color tint, float unitScale, bool flipX,
                             const std::function<void(Mesh&, const Texture*)>& flush) const {
  if (!skeleton_) return;
  const Texture* current = nullptr;
  const auto& slots = skeleton_->Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const AttachmentData* attachment = skeleton_->Attachment(static_cast<int>(i));
    if (!attachment) continue;
    auto sprite = AssetCache::LoadSprite(attachment->sprite);
    if (!sprite || !sprite->texture) continue;
    // Slots are batched only while neighbours share a texture, because regrouping them would break
    // the draw order. Textures A, A, B give two batches. The empty check keeps the first picture
    // from flushing nothing.
    if (sprite->texture.get() != current && !mesh.Empty()) {
      flush(mesh, current);
      mesh.Clear();
    }
    current = sprite->texture.get();
    // The bone carries the attachment; the attachment places the picture by its pivot.
    const auto& bone = skeleton_->Bones()[static_cast<size_t>(data_->slots[i].bone)];
    float r = glm::radians(attachment->rotation);
    // glm takes columns, so each line here is one axis: scale first, then rotate, then move. With
    // rotation 90, scale (2, 1) and position (1, 0), the point (1, 0) lands on (1, 2).
    glm::mat3 local(std::cos(r) * attachment->scale.x, std::sin(r) * attachment->scale.x, 0,
                    -std::sin(r) * attachment->scale.y, std::cos(r) * attachment->scale.y, 0,
                    attachment->position.x, attachment->position.y, 1);
    glm::mat3 toSkeleton = bone.world * local;
    Rect rect = sprite->LocalRect();
    UvRect uv = sprite->Uv();
    Color color = tint * Color(slots[i].color.r, slots[i].color.g, slots[i].color.b, slots[i].color.a);
    int first = static_cast<int>(mesh.vertices.size());
    geometry::Quad(mesh, rect, uv, color);
    // Starts at this quad's first vertex, since earlier vertices in the batch are already
    // converted.
    for (size_t v = static_cast<size_t>(first); v < mesh.vertices.size(); ++v) {
      glm::vec3 p = toSkeleton * glm::vec3(mesh.vertices[v].position, 1);
      // Mirroring comes after the bones, so the whole figure flips about the skeleton's own x = 0.
      mesh.vertices[v].position = glm::vec2(flipX ? -p.x : p.x, p.y) * unitScale;
    }
  }
  if (!mesh.Empty()) flush(mesh, current);
}

// ---- in the world ---------------------------------------------------------------------------------

void SkeletonRenderer::Update() { skeleton.Step(Time::DeltaTime() * timeScale); }

void SkeletonRenderer::Draw(DrawContext& context) {
  glm::mat4 toWorld = GetTransform().WorldMatrix();
  // Build does not clear the mesh after its last flush, so last frame's final batch is still in
  // here.
  mesh_.Clear();
  skeleton.Build(mesh_, color, 1, flipX, [&](Mesh& mesh, const Texture* texture) {
    context.Draw(mesh, toWorld, texture, material.get());
  });
}

// ---- among widgets --------------------------------------------------------------------------------

void SkeletonGraphic::Update() {
  Graphic::Update();
  skeleton.Step(Time::DeltaTime() * timeScale);
}

// The callback draws nothing and just notes the texture. If any picture was built, the mesh ends
// up with the last batch and texture_ matches it.
void SkeletonGraphic::Populate(Mesh& mesh, Color tint) {
  // One world unit of the skeleton is as many widget units as a sprite pixel of the art.
  skeleton.Build(mesh, tint, Canvas::kReferencePixelsPerUnit, flipX,
                 [this](Mesh&, const Texture* texture) { texture_ = texture; });
}

void SkeletonGraphic::DrawWidget(DrawContext& context, float alpha) {
  glm::mat4 toWorld = GetTransform().WorldMatrix();
  Mesh mesh;
  Color tint = DrawColor().WithAlpha(DrawColor().a * alpha);
  skeleton.Build(mesh, tint, Canvas::kReferencePixelsPerUnit, flipX, [&](Mesh& part, const Texture* texture) {
    context.Draw(part, toWorld, texture, material.get());
  });
}

}  // namespace engine
