// The drawing code's side of SDL's renderer (internal: game code never includes it). It uploads
// textures on first use, keeps one premultiplied blend mode, and gathers triangles into batches
// that go out in one geometry call each time the texture or clip changes.
//
// The renderer's copies of pictures are most of a game's memory. While they add up to more than
// the budget, the copies of pictures not drawn in the last kIdleFrames frames are let go, those
// drawn longest ago first; a picture drawn again is uploaded again (and a picture from a file
// decoded again), so windows and scenes that are not shown cost only their files.
//
// A picture from a file that is drawn whole at half its size or less is uploaded halved, once for
// each halving that still leaves at least a texel to a pixel (up to kMaxReduction), averaging each
// block of texels: the large home layers, drawn at a quarter of their size in a small window, then
// cost a sixteenth. A drawing that needs more detail uploads the picture again at once; a copy
// with more detail than any drawing has needed for kIdleFrames frames is made smaller again.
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

  // The renderer's copy of a texture, made or refreshed as needed; nullptr on failure. `reduction`
  // is how many times this drawing could have it halved (only pictures from files ever are).
  SDL_Texture* Resolve(Texture& texture, int reduction = 0);
  static constexpr int kMaxReduction = 3;
  // Called as a texture dies.
  static void Forget(Texture& texture);

  // Frames a picture stays uploaded after its last drawing however full the budget is: a few
  // seconds of play, so that a window opened again soon after is not decoded again.
  static constexpr uint64_t kIdleFrames = 300;
  // Bytes of uploaded pictures above which idle ones are let go; tests may lower it.
  static inline size_t pictureBudget = size_t{160} << 20;
  // Starts a frame's drawing: counts it, and lets idle pictures go while over the budget.
  void BeginFrame();
  // The bytes of every picture the renderer holds now.
  size_t ResidentBytes() const { return residentBytes_; }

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
  uint64_t frame_ = 1;
  size_t residentBytes_ = 0;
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
