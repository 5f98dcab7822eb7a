// The drawing code's side of SDL's renderer (internal: game code never includes it). It uploads
// textures on first use, keeps one premultiplied blend mode, and gathers triangles into batches
// that go out in one geometry call each time the texture or clip changes.
#pragma once

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/texture.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

class RenderDevice {
 public:
  explicit RenderDevice(SDL_Renderer* renderer);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  static RenderDevice* Current();
  SDL_Renderer* Native() const { return renderer_; }
  SDL_BlendMode Premultiplied() const { return blend_; }

  // The renderer's copy of a texture, made or refreshed as needed; nullptr on failure.
  SDL_Texture* Resolve(Texture& texture);
  // Called as a texture dies.
  static void Forget(Texture& texture);

  // Starts a batch for this texture and clip if the current one differs, and returns the
  // vertex offset for new indices.
  void Use(SDL_Texture* texture, const std::optional<SDL_Rect>& clip);
  std::vector<Vertex>& Vertices() { return vertices_; }
  std::vector<int>& Indices() { return indices_; }
  void Flush();
  // Fills a rectangle (SDL pixels, top-left origin) with an opaque or clear colour, ignoring blending.
  void Clear(const SDL_Rect& rect, Color color);

  DrawStats stats;

 private:
  SDL_Renderer* renderer_;
  SDL_BlendMode blend_;
  uint64_t generation_;
  SDL_Texture* batchTexture_ = nullptr;
  std::optional<SDL_Rect> batchClip_;
  bool clipApplied_ = false;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine

namespace engine {
// The draw stage: every camera in depth order draws the renderables it sees.
void DrawWorld(RenderDevice& device, int screenWidth, int screenHeight);
}  // namespace engine
