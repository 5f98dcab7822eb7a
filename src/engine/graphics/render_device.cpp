#include "engine/graphics/render_device.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

// Vertices go to the renderer as they are; the layouts must agree.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
RenderDevice* current = nullptr;
uint64_t nextGeneration = 1;
// Textures holding a renderer copy, so that closing the device can free every copy.
std::unordered_set<Texture*>& Uploaded() {
  static std::unordered_set<Texture*> set;
  return set;
}
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer, bool drawOnDemand)
    : renderer_(renderer), generation_(nextGeneration++), onDemand_(drawOnDemand) {
  // Pictures are premultiplied, so that filtering never blends in the colour of clear pixels.
  blend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  current = this;
}

RenderDevice::~RenderDevice() {
  DropRecord();  // nothing is shown any more
  for (Texture* t : Uploaded()) {
    if (t->native_ && t->nativeDevice_ == generation_)
      SDL_DestroyTexture(static_cast<SDL_Texture*>(t->native_));
    t->native_ = nullptr;
    t->nativeDevice_ = 0;
    t->nativeBytes_ = 0;
    t->dirty_ = true;
  }
  Uploaded().clear();
  if (current == this) current = nullptr;
}

RenderDevice* RenderDevice::Current() { return current; }

void RenderDevice::Forget(Texture& texture) {
  if (!texture.native_) return;
  if (current && texture.nativeDevice_ == current->generation_) {
    if (current->batchTexture_ == texture.native_) current->Flush();
    current->Release(texture, current->Recorded(texture));
  }
  texture.native_ = nullptr;
  texture.nativeBytes_ = 0;
  Uploaded().erase(&texture);
}

void RenderDevice::BeginFrame() {
  ++frame_;
  earlierFrameKept_ = !commands_.empty();
  if (residentBytes_ <= pictureBudget) return;
  std::vector<Texture*> idle;
  for (Texture* t : Uploaded()) {
    if (t->nativeDevice_ == generation_ && t->drawnFrame_ + kIdleFrames < frame_) idle.push_back(t);
  }
  std::sort(idle.begin(), idle.end(),
            [](const Texture* a, const Texture* b) { return a->drawnFrame_ < b->drawnFrame_; });
  for (Texture* t : idle) {
    if (residentBytes_ <= pictureBudget) break;
    Forget(*t);
    t->nativeDevice_ = 0;
    t->dirty_ = true;  // the next drawing uploads it again
  }
}

SDL_Texture* RenderDevice::Resolve(Texture& texture) {
  // The record must draw the copy as it was, not as it is changed into now.
  const bool recorded = Recorded(texture);
  texture.Refresh();
  if (texture.width_ <= 0 || texture.height_ <= 0) return nullptr;
  texture.drawnFrame_ = frame_;
  auto* native = static_cast<SDL_Texture*>(texture.native_);
  if (native && (texture.nativeDevice_ != generation_ || texture.sizeChanged_)) {
    if (texture.nativeDevice_ == generation_) {
      Flush();  // the batch may still point at it
      Release(texture, recorded);
    }
    native = nullptr;
    texture.native_ = nullptr;
    texture.nativeBytes_ = 0;
  }
  if (native && texture.dirty_ && recorded) {
    // The new pixels go to a new copy, and the record keeps drawing the old one.
    if (native == batchTexture_) Flush();
    Release(texture, true);
    native = nullptr;
  }
  if (!native) {
    native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width_,
                               texture.height_);
    if (!native) {
      Log::Errorf("picture {} could not be uploaded: {}", texture.name_, SDL_GetError());
      texture.width_ = 0;  // stop trying every frame
      return nullptr;
    }
    if (SDL_SetTextureBlendMode(native, blend_) != 0) {
      static bool warned = false;
      if (!warned) Log::Warningf("the renderer has no premultiplied blending: {}", SDL_GetError());
      warned = true;
      SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    }
    texture.native_ = native;
    texture.nativeDevice_ = generation_;
    texture.nativeBytes_ = static_cast<size_t>(texture.width_) * texture.height_ * 4;
    residentBytes_ += texture.nativeBytes_;
    texture.dirty_ = true;
    texture.sizeChanged_ = false;
    Uploaded().insert(&texture);
  }
  if (texture.dirty_) {
    if (native == batchTexture_) Flush();
    const std::vector<uint8_t>& pixels = texture.Pixels();
    if (pixels.size() != static_cast<size_t>(texture.width_) * texture.height_ * 4) {
      // A file that proves damaged only now: the error is logged, and it draws nothing from here on.
      Forget(texture);
      texture.nativeDevice_ = 0;
      texture.width_ = 0;
      return nullptr;
    }
    SDL_UpdateTexture(native, nullptr, pixels.data(), texture.width_ * 4);
    SDL_SetTextureScaleMode(
        native, texture.filter_ == Texture::Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture.dirty_ = false;
  }
  // The renderer holds the picture now; one from a file is decoded again if it is ever needed.
  if (texture.HoldsPixels()) texture.ReleaseDecodablePixels();
  return native;
}

namespace {
bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}
}  // namespace

void RenderDevice::Use(SDL_Texture* texture, const std::optional<SDL_Rect>& clip) {
  if (texture == batchTexture_ && SameClip(clip, batchClip_)) return;
  Flush();
  batchTexture_ = texture;
  if (!SameClip(clip, batchClip_) || !clipApplied_) {
    Command command{clip ? Command::Kind::Clip : Command::Kind::Unclip};
    if (clip) command.rect = *clip;
    Submit(command);
    clipApplied_ = true;
  }
  batchClip_ = clip;
}

void RenderDevice::Flush() {
  if (!indices_.empty()) {
    Command command{Command::Kind::Geometry};
    command.texture = batchTexture_;
    command.vertexCount = static_cast<int>(vertices_.size());
    command.indexCount = static_cast<int>(indices_.size());
    Submit(command, vertices_.data(), indices_.data());
    stats.batches++;
    stats.triangles += static_cast<int>(indices_.size() / 3);
  }
  vertices_.clear();
  indices_.clear();
}

void RenderDevice::Clear(const SDL_Rect& rect, Color color) {
  Flush();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  bool all = rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= w && rect.y + rect.h >= h;
  Command command{all ? Command::Kind::ClearAll : Command::Kind::Fill, rect, color.Straight()};
  Submit(command);
  batchClip_.reset();
  clipApplied_ = true;
}

// ---- the record ------------------------------------------------------------------------------

void RenderDevice::Submit(const Command& command, const Vertex* vertices, const int* indices) {
  if (!onDemand_) {
    Execute(command, vertices, indices);
    drawn_ = true;
    return;
  }
  if (earlierFrameKept_) {
    // A frame that begins by clearing the whole screen hides every pixel of the one before,
    // which then need never be drawn; any other start draws over it.
    if (command.kind == Command::Kind::ClearAll) {
      DropRecord();
    } else {
      Play();
    }
  }
  if (commands_.empty()) recordedSince_ = frame_;
  Command kept = command;
  if (command.kind == Command::Kind::Geometry) {
    kept.firstVertex = static_cast<int>(recordedVertices_.size());
    kept.firstIndex = static_cast<int>(recordedIndices_.size());
    recordedVertices_.insert(recordedVertices_.end(), vertices, vertices + command.vertexCount);
    recordedIndices_.insert(recordedIndices_.end(), indices, indices + command.indexCount);
  }
  commands_.push_back(kept);
}

void RenderDevice::Execute(const Command& command, const Vertex* vertices, const int* indices) {
  switch (command.kind) {
    case Command::Kind::Clip: SDL_RenderSetClipRect(renderer_, &command.rect); break;
    case Command::Kind::Unclip: SDL_RenderSetClipRect(renderer_, nullptr); break;
    case Command::Kind::Geometry:
      if (SDL_RenderGeometry(renderer_, command.texture, reinterpret_cast<const SDL_Vertex*>(vertices),
                             command.vertexCount, indices, command.indexCount) != 0) {
        static int reported = 0;
        if (reported++ < 3)
          Log::Errorf("a batch of {} triangles was refused: {}", command.indexCount / 3, SDL_GetError());
      }
      break;
    case Command::Kind::ClearAll:
    case Command::Kind::Fill: {
      const Color32 c = command.color;
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      if (command.kind == Command::Kind::ClearAll) {
        SDL_RenderClear(renderer_);
      } else {
        // Clearing ignores the clip, so a viewport is filled instead, replacing what was there.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &command.rect);
      }
      break;
    }
  }
}

void RenderDevice::Play() {
  if (!commands_.empty()) drawn_ = true;
  for (const Command& command : commands_) {
    Execute(command, recordedVertices_.data() + command.firstVertex,
            recordedIndices_.data() + command.firstIndex);
  }
  DropRecord();
}

void RenderDevice::Release(Texture& texture, bool recorded) {
  auto* native = static_cast<SDL_Texture*>(texture.native_);
  if (recorded && retiredBytes_ + texture.nativeBytes_ <= retiredBudget) {
    retired_.push_back(native);
    retiredBytes_ += texture.nativeBytes_;
  } else {
    if (recorded) Play();
    SDL_DestroyTexture(native);
  }
  residentBytes_ -= texture.nativeBytes_;
  texture.native_ = nullptr;
  texture.nativeBytes_ = 0;
}

bool RenderDevice::Recorded(const Texture& texture) const {
  return !commands_.empty() && texture.nativeDevice_ == generation_ && texture.drawnFrame_ >= recordedSince_;
}

void RenderDevice::DropRecord() {
  commands_.clear();
  recordedVertices_.clear();
  recordedIndices_.clear();
  earlierFrameKept_ = false;
  for (SDL_Texture* native : retired_) SDL_DestroyTexture(native);
  retired_.clear();
  retiredBytes_ = 0;
}

}  // namespace engine
