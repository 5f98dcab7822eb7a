#include "engine/graphics/render_device.h"

#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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
  DropStill();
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
  if (current) current->pendingDetail_.erase(&texture);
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
  PostDetail();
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

// A change of a picture's detail: the file's bytes go to the decoder's thread, which leaves the
// pixels at the wanted size here. Only one is read and decoded at a time, and the next only once
// its pixels are in the renderer's copy: a camera closing in on several large layers at once then
// holds one layer's file and pixels beside the copies, not all of them.
struct RenderDevice::DetailJob {
  const Texture* texture = nullptr;  // whose it is (the device's thread only)
  std::vector<uint8_t> file;
  int width = 0, height = 0, level = 0;  // the picture's own size, and the halvings wanted
  uint64_t wantedFrame = 0;              // the last frame a drawing wanted that much detail
  std::vector<uint8_t> pixels;           // the result, at the reduced size
  int outWidth = 0, outHeight = 0;
  std::string error;  // why there is none
  std::atomic<bool> done{false};
};

// One thread that decodes changes of detail in the order asked. It ends with the device, after
// the job it is working on; jobs not started are dropped.
class RenderDevice::DetailDecoder {
 public:
  ~DetailDecoder() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Post(std::shared_ptr<DetailJob> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
  }
  void Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  void Loop() {
    for (;;) {
      std::shared_ptr<DetailJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
      }
      Work(*job);
      job->done.store(true, std::memory_order_release);
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
      }
      idle_.notify_all();
    }
  }
  static void Work(DetailJob& job) {
    int width = 0, height = 0;
    // Reduced as it is decoded: the picture is never held whole beside the file's own pixels.
    auto pixels = Texture::DecodeFile(job.file, width, height, job.error, job.level);
    std::vector<uint8_t>().swap(job.file);
    if (!pixels) return;
    if (width != job.width || height != job.height) {
      job.error = fmt::format("is {} x {} now, not {} x {}", width, height, job.width, job.height);
      return;
    }
    job.pixels = std::move(*pixels);
    job.outWidth = ReducedSide(width, job.level);
    job.outHeight = ReducedSide(height, job.level);
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<DetailJob>> jobs_;
  std::thread thread_;
  bool stopping_ = false, busy_ = false;
};

void RenderDevice::FinishDetail() {
  if (decoder_) decoder_->Drain();
}

void RenderDevice::ChangeDetailLater(Texture& texture, int level) {
  if (auto it = pendingDetail_.find(&texture); it != pendingDetail_.end()) {
    // One change of a picture at a time.
    if (level <= it->second->level) it->second->wantedFrame = frame_;
    return;
  }
  auto job = std::make_shared<DetailJob>();
  job->texture = &texture;
  job->width = texture.width_;
  job->height = texture.height_;
  job->level = level;
  job->wantedFrame = frame_;
  pendingDetail_[&texture] = job;
  waitingDetail_.push_back(std::move(job));
  PostDetail();
}

bool RenderDevice::Pending(const std::shared_ptr<DetailJob>& job) const {
  auto it = pendingDetail_.find(job->texture);
  return it != pendingDetail_.end() && it->second == job;
}

void RenderDevice::PostDetail() {
  if (decoding_) {
    // The thread is on it, or its pixels wait for the picture's next drawing; a picture that
    // was not drawn since gives way to the next.
    if (!decoding_->done.load(std::memory_order_acquire)) return;
    if (Pending(decoding_)) {
      if (decoding_->texture->drawnFrame_ + 1 >= frame_) return;
      pendingDetail_.erase(decoding_->texture);
    }
    decoding_.reset();  // taken, dropped, or its picture is gone
  }
  while (!waitingDetail_.empty()) {
    std::shared_ptr<DetailJob> job = std::move(waitingDetail_.front());
    waitingDetail_.pop_front();
    if (!Pending(job)) continue;  // its picture is gone
    // A picture no longer drawn is not worth reading: a drawing that needs it asks again.
    if (job->texture->drawnFrame_ + 1 < frame_) {
      pendingDetail_.erase(job->texture);
      continue;
    }
    // The file is read now, on the device's thread, as the decoder is about to want it.
    job->file = job->texture->FileBytes();
    if (!decoder_) decoder_ = std::make_unique<DetailDecoder>();
    decoding_ = job;
    decoder_->Post(std::move(job));
    return;
  }
}

void RenderDevice::TakeDetail(Texture& texture, int wanted, bool recorded) {
  if (pendingDetail_.empty()) return;  // as it is but while a camera changes its distance
  auto it = pendingDetail_.find(&texture);
  if (it == pendingDetail_.end() || !it->second->done.load(std::memory_order_acquire)) return;
  // More detail than this drawing needs waits for one that wants it, and is dropped once no
  // drawing has wanted it since the frame before: a camera passing closer on its way out leaves
  // the copy the picture has.
  const bool finerUnwanted = it->second->level < texture.nativeLevel_ && wanted >= texture.nativeLevel_;
  if (finerUnwanted && it->second->wantedFrame + 1 >= frame_) return;
  std::shared_ptr<DetailJob> job = std::move(it->second);
  pendingDetail_.erase(it);
  // Less detail that a drawing needs again by the time it is ready is dropped.
  if (finerUnwanted || (job->level > texture.nativeLevel_ && wanted < job->level)) {
    PostDetail();
    return;
  }
  if (job->pixels.empty()) {
    // The copy it has stays; the file is no longer what it was.
    Log::Errorf("picture {} {}", texture.name_, job->error);
    PostDetail();
    return;
  }
  Upload(texture, job->level, job->outWidth, job->outHeight, job->pixels, recorded);
  // Its pixels go before the next change is read.
  std::vector<uint8_t>().swap(job->pixels);
  PostDetail();
}

SDL_Texture* RenderDevice::Upload(Texture& texture, int level, int width, int height,
                                  const std::vector<uint8_t>& pixels, bool recorded) {
  if (texture.native_) {
    if (texture.nativeDevice_ == generation_) {
      Flush();  // the batch may still point at it
      Release(texture, recorded);
    }
    texture.native_ = nullptr;
    texture.nativeBytes_ = 0;
  }
  auto* native =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!native) {
    Log::Errorf("picture {} could not be uploaded: {}", texture.name_, SDL_GetError());
    Uploaded().erase(&texture);
    texture.width_ = 0;  // stop trying every frame
    return nullptr;
  }
  if (SDL_SetTextureBlendMode(native, blend_) != 0) {
    static bool warned = false;
    if (!warned) Log::Warningf("the renderer has no premultiplied blending: {}", SDL_GetError());
    warned = true;
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
  }
  if (!pixels.empty()) SDL_UpdateTexture(native, nullptr, pixels.data(), width * 4);
  SDL_SetTextureScaleMode(
      native, texture.filter_ == Texture::Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  texture.native_ = native;
  texture.nativeDevice_ = generation_;
  texture.nativeLevel_ = level;
  texture.levelNeededFrame_ = frame_;
  texture.nativeBytes_ = static_cast<size_t>(width) * height * 4;
  residentBytes_ += texture.nativeBytes_;
  texture.dirty_ = false;
  texture.undrawnOnly_ = false;
  texture.sizeChanged_ = false;
  Uploaded().insert(&texture);
  return native;
}

SDL_Texture* RenderDevice::Resolve(Texture& texture, int reduction) {
  // The record must draw the copy as it was, not as it is changed into now.
  const bool recorded = Recorded(texture);
  texture.Refresh();
  if (texture.width_ <= 0 || texture.height_ <= 0) return nullptr;
  texture.drawnFrame_ = frame_;
  // The halvings this drawing would have: only a picture from a file is ever held smaller, and
  // never below a texel a side.
  int wanted = texture.Decodable() ? std::clamp(reduction, 0, kMaxReduction) : 0;
  // However close it is drawn, a copy is never larger than maxCopyBytes.
  auto bytes = [&texture](int level) {
    return static_cast<size_t>(texture.width_ >> level) * static_cast<size_t>(texture.height_ >> level) * 4;
  };
  while (texture.Decodable() && wanted < kMaxReduction && bytes(wanted) > maxCopyBytes) ++wanted;
  while (wanted > 0 && ((texture.width_ >> wanted) == 0 || (texture.height_ >> wanted) == 0)) --wanted;
  auto* native = static_cast<SDL_Texture*>(texture.native_);
  int level = wanted;
  if (native && texture.nativeDevice_ == generation_ && !texture.sizeChanged_) {
    TakeDetail(texture, wanted, recorded);
    native = static_cast<SDL_Texture*>(texture.native_);
    if (!native) return nullptr;
    // More detail as soon as a drawing needs it; less once none has needed it for a while, soon
    // when the pictures are over the budget.
    level = texture.nativeLevel_;
    if (wanted <= level) texture.levelNeededFrame_ = frame_;
    const uint64_t spare = residentBytes_ > pictureBudget ? kSpareDetailFrames : kIdleFrames;
    if (wanted < level || (wanted > level && texture.levelNeededFrame_ + spare < frame_)) {
      if (detailAtOnce) {
        level = wanted;
      } else {
        ChangeDetailLater(texture, wanted);
      }
    }
    if (level == texture.nativeLevel_ && !(texture.dirty_ && recorded && !texture.undrawnOnly_)) {
      if (texture.dirty_) {
        // The same copy with new pixels: a changing texture, or a new filter. (A copy the record
        // still draws is left to it, and the new pixels go to a new copy below, unless they
        // changed only where nothing drew from it: a glyph page gaining glyphs as a frame's text
        // is laid out keeps its one copy.)
        // The batch being gathered draws at once with the new pixels, which leave what it
        // takes as it was when they only fill room nothing was drawn from.
        if (native == batchTexture_ && !texture.undrawnOnly_) Flush();
        Touch(native);
        const std::vector<uint8_t>& pixels = texture.Pixels();
        if (pixels.size() != static_cast<size_t>(texture.width_) * texture.height_ * 4)
          return Damaged(texture);
        if (level == 0) {
          SDL_UpdateTexture(native, nullptr, pixels.data(), texture.width_ * 4);
        } else {
          int width = 0, height = 0;
          const std::vector<uint8_t> reduced =
              ReducePixels(pixels.data(), texture.width_, texture.height_, level, width, height);
          SDL_UpdateTexture(native, nullptr, reduced.data(), width * 4);
        }
        SDL_SetTextureScaleMode(
            native, texture.filter_ == Texture::Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        texture.dirty_ = false;
        texture.undrawnOnly_ = false;
      }
      if (texture.HoldsPixels()) texture.ReleaseDecodablePixels();
      return native;
    }
  }
  // A new copy: there is none yet, the one there is belongs to another renderer or size or is
  // still drawn by the record, or it changes its detail now.
  if (texture.Decodable() && !texture.HoldsPixels() && !texture.ahead_.valid())
    return UploadDecoded(texture, level, recorded);
  const std::vector<uint8_t>& pixels = texture.Pixels();
  if (pixels.size() != static_cast<size_t>(texture.width_) * texture.height_ * 4) return Damaged(texture);
  if (level == 0) {
    native = Upload(texture, 0, texture.width_, texture.height_, pixels, recorded);
  } else {
    int width = 0, height = 0;
    const std::vector<uint8_t> reduced =
        ReducePixels(pixels.data(), texture.width_, texture.height_, level, width, height);
    native = Upload(texture, level, width, height, reduced, recorded);
  }
  // The renderer holds the picture now; one from a file is decoded again if it is ever needed.
  if (texture.HoldsPixels()) texture.ReleaseDecodablePixels();
  return native;
}

SDL_Texture* RenderDevice::UploadDecoded(Texture& texture, int level, bool recorded) {
  // Decoded into the renderer's copy a band of rows at a time, reduced as it is decoded: a picture
  // is never held whole beside its copy (the largest home layers would be tens of megabytes).
  const int width = ReducedSide(texture.width_, level), height = ReducedSide(texture.height_, level);
  SDL_Texture* native = Upload(texture, level, width, height, {}, recorded);
  if (!native) return nullptr;
  int fileWidth = 0, fileHeight = 0;
  std::string error;
  const bool read = Texture::DecodeFileStrips(
      texture.FileBytes(), fileWidth, fileHeight, error, level, [&](int y, int rows, const uint8_t* strip) {
        if (fileWidth != texture.width_ || fileHeight != texture.height_) return;  // told below
        const SDL_Rect rect{0, y, width, rows};
        SDL_UpdateTexture(native, &rect, strip, width * 4);
      });
  if (read && (fileWidth != texture.width_ || fileHeight != texture.height_))
    error =
        fmt::format("is {} x {} now, not {} x {}", fileWidth, fileHeight, texture.width_, texture.height_);
  if (!read || !error.empty()) {
    Log::Errorf("picture {} {}", texture.name_, error);
    return Damaged(texture);
  }
  return native;
}

SDL_Texture* RenderDevice::Damaged(Texture& texture) {
  // A file that proves damaged only now: the error is logged, and it draws nothing from here on.
  Forget(texture);
  texture.nativeDevice_ = 0;
  texture.width_ = 0;
  return nullptr;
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
  if (commands_.empty()) {
    DropRecord();
    return;
  }
  drawn_ = true;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  auto run = [this](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const Command& command = commands_[i];
      Execute(command, recordedVertices_.data() + command.firstVertex,
              recordedIndices_.data() + command.firstIndex);
    }
  };

  // The still stands for the record's first calls while they are what it was taken from.
  const size_t same = SameAsLast();
  if (same < stillLength_ || stillWidth_ != width || stillHeight_ != height) stillLength_ = 0;
  // The first calls that have stayed the same over the last kStillFrames frames.
  size_t steady = same;
  for (size_t before : sameBefore_) steady = std::min(steady, before);
  std::copy_backward(sameBefore_.begin(), sameBefore_.end() - 1, sameBefore_.end());
  sameBefore_.front() = same;

  size_t drawn = 0;  // the calls whose pixels are on the screen
  if (keepStill && stillLength_ > 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, still_, nullptr, nullptr);
    // The clip in force after the calls it stands for.
    const Command* clip = nullptr;
    for (size_t i = stillLength_; i-- > 0 && !clip;) {
      if (commands_[i].kind != Command::Kind::Geometry) clip = &commands_[i];
    }
    if (clip && clip->kind == Command::Kind::Clip) SDL_RenderSetClipRect(renderer_, &clip->rect);
    stats.stillCalls += static_cast<int>(stillLength_);
    drawn = stillLength_;
  }
  if (keepStill && steady > drawn && commands_.front().kind == Command::Kind::ClearAll) {
    // Only what covers enough of the screen is worth a still; once there is one, taking more
    // into it costs a read of the screen and the chance of losing it sooner.
    const double screen = static_cast<double>(width) * height;
    const double covered = Covered(drawn, steady, width, height);
    if (covered >= (drawn == 0 ? kStillScreens : 0.25f) * screen) {
      // The screen itself is read once those calls are drawn, so the still holds exactly what
      // they leave there.
      run(drawn, steady);
      drawn = steady;
      if (TakeStill(width, height)) stillLength_ = steady;
    }
  }
  run(drawn, commands_.size());

  // The record is the frame the next one is compared with.
  commands_.swap(lastCommands_);
  recordedVertices_.swap(lastVertices_);
  recordedIndices_.swap(lastIndices_);
  lastValid_ = lastCommands_.size();
  DropRecord();
}

size_t RenderDevice::SameAsLast() const {
  const size_t count = std::min(commands_.size(), lastValid_);
  for (size_t i = 0; i < count; ++i) {
    const Command& a = commands_[i];
    const Command& b = lastCommands_[i];
    if (a.kind != b.kind || a.texture != b.texture || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount || std::memcmp(&a.color, &b.color, sizeof a.color) != 0)
      return i;
    if (a.kind != Command::Kind::Geometry && a.kind != Command::Kind::Unclip &&
        std::memcmp(&a.rect, &b.rect, sizeof a.rect) != 0)
      return i;
    if (a.kind == Command::Kind::Geometry &&
        (std::memcmp(recordedVertices_.data() + a.firstVertex, lastVertices_.data() + b.firstVertex,
                     sizeof(Vertex) * static_cast<size_t>(a.vertexCount)) != 0 ||
         std::memcmp(recordedIndices_.data() + a.firstIndex, lastIndices_.data() + b.firstIndex,
                     sizeof(int) * static_cast<size_t>(a.indexCount)) != 0))
      return i;
  }
  return count;
}

double RenderDevice::Covered(size_t from, size_t to, int width, int height) const {
  double covered = 0;
  const glm::vec2 lo(0), hi(static_cast<float>(width), static_cast<float>(height));
  for (size_t i = from; i < to; ++i) {
    const Command& command = commands_[i];
    if (command.kind == Command::Kind::Fill) covered += static_cast<double>(command.rect.w) * command.rect.h;
    if (command.kind != Command::Kind::Geometry) continue;
    const Vertex* vertices = recordedVertices_.data() + command.firstVertex;
    const int* indices = recordedIndices_.data() + command.firstIndex;
    for (int t = 0; t + 2 < command.indexCount; t += 3) {
      const glm::vec2 a = glm::clamp(vertices[indices[t]].position, lo, hi);
      const glm::vec2 b = glm::clamp(vertices[indices[t + 1]].position, lo, hi);
      const glm::vec2 c = glm::clamp(vertices[indices[t + 2]].position, lo, hi);
      covered += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
  }
  return covered;
}

bool RenderDevice::TakeStill(int width, int height) {
  if (stillRefused_) return false;
  if (!still_ || stillWidth_ != width || stillHeight_ != height) {
    DropStill();
    still_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!still_) {
      // Every frame is drawn whole then, as it would be anyway.
      Log::Warningf("the renderer cannot keep what does not move: {}", SDL_GetError());
      stillRefused_ = true;
      return false;
    }
    SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(still_, SDL_ScaleModeNearest);
    stillWidth_ = width;
    stillHeight_ = height;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0 ||
      SDL_UpdateTexture(still_, nullptr, pixels.data(), width * 4) != 0) {
    Log::Warningf("the renderer cannot keep what does not move: {}", SDL_GetError());
    stillRefused_ = true;
    DropStill();
    return false;
  }
  return true;
}

void RenderDevice::DropStill() {
  if (still_) SDL_DestroyTexture(still_);
  still_ = nullptr;
  stillWidth_ = stillHeight_ = 0;
  stillLength_ = 0;
}

void RenderDevice::Touch(SDL_Texture* native) {
  for (size_t i = 0; i < lastValid_; ++i) {
    if (lastCommands_[i].texture == native) {
      lastValid_ = i;
      break;
    }
  }
  if (stillLength_ > lastValid_) stillLength_ = 0;
}

void RenderDevice::Release(Texture& texture, bool recorded) {
  auto* native = static_cast<SDL_Texture*>(texture.native_);
  if (recorded && retiredBytes_ + texture.nativeBytes_ <= retiredBudget) {
    retired_.push_back(native);  // the record draws it, and lets it go once played or dropped
    retiredBytes_ += texture.nativeBytes_;
  } else {
    if (recorded) Play();
    Touch(native);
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
  for (SDL_Texture* native : retired_) {
    Touch(native);  // the frame just played may have drawn it
    SDL_DestroyTexture(native);
  }
  retired_.clear();
  retiredBytes_ = 0;
}

}  // namespace engine
