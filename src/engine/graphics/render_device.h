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
// cost a sixteenth. However close it is drawn, no such picture is held at more than maxCopyBytes:
// a larger one is held halved as often as that takes, so that a camera closing in on the largest
// layers never brings them back whole. A drawing that needs more detail uploads the picture again
// at once; a copy with more detail than any drawing has needed for kIdleFrames frames is made
// smaller again, or for kSpareDetailFrames while the copies are over the budget (a camera that
// closed in and drew back leaves its finer copies within a second). Such a change of an uploaded
// picture is decoded on the device's own thread while the copy it has goes on being drawn, so that
// a camera closing in never waits on a large file; a test that reads the pixels it draws may ask
// for the change within the frame instead (detailAtOnce). One such change is read and decoded at
// a time, and the next only once the one before is in the renderer's copy, so that closing in on
// several large layers together holds one layer's file and pixels beside the copies; more detail
// that no drawing wants any more by the time it is decoded (a camera passed closer on its way
// out) is left.
//
// A device that draws on demand does all of a frame's work but the rasterizing: its batches,
// clips and clears are kept as the frame's record, and reach the renderer only when someone
// wants the pixels (Play). The renderer then does exactly what it would have done at once, in
// the same order: a picture changed or freed while the record draws it leaves the record its old
// copy until the record is played or dropped (or, past retiredBudget bytes of such copies, the
// record is played first), and a record is dropped unplayed only when the next frame begins by
// clearing the whole screen.
//
// A device that draws every frame records it as well, and plays it as the frame's drawing ends.
// What does not move is then not drawn again: when a frame begins by clearing the whole screen
// and its first calls are the same as those of the frames played before it (the same pictures,
// unchanged since, the same vertices, clips and clears) for kStillFrames frames, and those calls
// cover at least kStillScreens screens, the screen is read into a picture of its own size (the
// still) once they are drawn, and each later frame that begins with the same calls copies the
// still instead, then draws the rest. A still that a frame leaves out in part is let go; one that
// a longer run of unchanged calls could extend is taken again further on. What a frame shows
// never depends on it: the still holds the very pixels those calls left.
#pragma once

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderable.h"
#include "engine/graphics/texture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// The growing store of a batch's vertices or indices. Room is added unfilled, since the drawing
// that asks for it writes every element at once, and it is kept from frame to frame.
template <class T>
class BatchBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  BatchBuffer() = default;
  ~BatchBuffer() {
    if (data_) std::allocator<T>().deallocate(data_, capacity_);
  }
  BatchBuffer(const BatchBuffer&) = delete;
  BatchBuffer& operator=(const BatchBuffer&) = delete;

  // `count` more elements at the end, for the caller to write.
  T* Extend(size_t count) {
    if (count > capacity_ - size_) Grow(size_ + count);
    T* at = data_ + size_;
    size_ += count;
    return at;
  }
  void push_back(const T& value) { *Extend(1) = value; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return data_; }
  void clear() { size_ = 0; }

 private:
  [[gnu::noinline]] void Grow(size_t least) {
    const size_t capacity = std::max({least, 2 * capacity_, size_t{256}});
    T* grown = std::allocator<T>().allocate(capacity);
    if (size_ > 0) std::memcpy(grown, data_, size_ * sizeof(T));
    if (data_) std::allocator<T>().deallocate(data_, capacity_);
    data_ = grown;
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

class RenderDevice {
 public:
  explicit RenderDevice(SDL_Renderer* renderer, bool drawOnDemand = false);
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
  // The most a copy of a picture from a file may take (4096 x 2048 texels); tests may lower it.
  static inline size_t maxCopyBytes = size_t{32} << 20;
  // Whether a picture already uploaded changes its detail within the drawing that asks for it,
  // rather than a few frames later; tests that compare what they draw set it.
  static inline bool detailAtOnce = false;
  // Waits for the change of detail being decoded, if there is one (tests): the next one waiting
  // is read and decoded only once this one is taken in by a drawing of its picture.
  void FinishDetail();
  // Called as a texture dies.
  static void Forget(Texture& texture);

  // Frames a picture stays uploaded after its last drawing however full the budget is: a few
  // seconds of play, so that a window opened again soon after is not decoded again.
  static constexpr uint64_t kIdleFrames = 300;
  // Frames a copy keeps more detail than its drawings need while the copies are over the budget.
  static constexpr uint64_t kSpareDetailFrames = 30;
  // Bytes of uploaded pictures above which idle ones are let go; tests may lower it.
  static inline size_t pictureBudget = size_t{128} << 20;
  // Starts a frame's drawing: counts it, and lets idle pictures go while over the budget.
  void BeginFrame();
  // The bytes of every picture the renderer holds now.
  size_t ResidentBytes() const { return residentBytes_; }

  // Starts a batch for this texture and clip if the current one differs, and returns the
  // vertex offset for new indices.
  void Use(SDL_Texture* texture, const std::optional<SDL_Rect>& clip);
  BatchBuffer<Vertex>& Vertices() { return vertices_; }
  BatchBuffer<int>& Indices() { return indices_; }
  void Flush();
  // Fills a rectangle (SDL pixels, top-left origin) with an opaque or clear colour, ignoring blending.
  void Clear(const SDL_Rect& rect, Color color);

  // Bytes of old copies of pictures that a record may keep; past them it is played instead.
  static inline size_t retiredBudget = size_t{32} << 20;
  // Whether batches wait in the record until Play rather than going to the renderer at once.
  bool DrawsOnDemand() const { return onDemand_; }
  // Hands the recorded batches, clips and clears to the renderer (no-op when there are none),
  // through the still where the record begins with what it holds.
  void Play();
  // Whether unchanged first calls are drawn from the still. Off, every call is made, and a still
  // already made is kept for when it is on again (tests compare a frame both ways).
  static inline bool keepStill = true;
  // Frames the first calls must have stayed the same before they are kept in a still, and the
  // screens of pixels they must cover at least: copying the still, unfiltered and unblended,
  // costs about two thirds of what a screen of a filtered, blended picture does.
  static constexpr int kStillFrames = 3;
  static constexpr float kStillScreens = 0.9f;
  // Whether drawing reached the renderer since the last MarkPushed.
  bool DrewSincePushed() const { return drawn_; }
  void MarkPushed() { drawn_ = false; }

  DrawStats stats;

 private:
  class DetailDecoder;
  struct DetailJob;
  // Makes the renderer's copy of a texture at `level` halvings from these pixels (the texture's
  // own at its own size; none leaves the copy for the caller to fill); nullptr on failure.
  SDL_Texture* Upload(Texture& texture, int level, int width, int height, const std::vector<uint8_t>& pixels,
                      bool recorded);
  // The copy at `level`, decoded on the decoder's thread; the old copy stays until it is ready.
  void ChangeDetailLater(Texture& texture, int level);
  // Reads the file of the next change waiting and hands it to the decoder, unless one is there
  // or its pixels still wait to be taken.
  void PostDetail();
  // Whether the job is still its picture's change to come.
  bool Pending(const std::shared_ptr<DetailJob>& job) const;
  // Swaps in a finished change of detail, if there is one and a drawing wanting `wanted` halvings
  // still has a use for it.
  void TakeDetail(Texture& texture, int wanted, bool recorded);
  // Uploads a picture from a file that is not held, decoded straight into the copy at `level`
  // halvings.
  SDL_Texture* UploadDecoded(Texture& texture, int level, bool recorded);
  // Lets go of a picture whose file proves damaged when it is decoded; nullptr.
  SDL_Texture* Damaged(Texture& texture);
  // One renderer call of the record: a clip, a batch, or a clear of the screen or a rectangle.
  struct Command {
    enum class Kind : uint8_t { Clip, Unclip, Geometry, ClearAll, Fill } kind;
    SDL_Rect rect{};
    Color32 color{};
    SDL_Texture* texture = nullptr;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  // Does a command now, or records it.
  void Submit(const Command& command, const Vertex* vertices = nullptr, const int* indices = nullptr);
  void Execute(const Command& command, const Vertex* vertices, const int* indices);
  // Whether the record may still draw this texture (errs towards yes).
  bool Recorded(const Texture& texture) const;
  // Takes the texture's copy away from it: destroyed, or kept for the record that still draws it.
  void Release(Texture& texture, bool recorded);
  void DropRecord();
  // A picture's copy changes its pixels or dies: frames played before that drew it can no longer
  // stand for a new frame from their first call that used it.
  void Touch(SDL_Texture* native);
  // The calls at the start of the record that are the same as those of the last frame played.
  size_t SameAsLast() const;
  // The screen pixels that calls [from, to) of the record cover, roughly (their triangles' areas
  // with the corners kept on the screen).
  double Covered(size_t from, size_t to, int width, int height) const;
  // Reads the screen into the still (made at this size if it is not); false if the renderer
  // cannot, which it is then never asked again.
  bool TakeStill(int width, int height);
  void DropStill();

  SDL_Renderer* renderer_;
  std::unique_ptr<DetailDecoder> decoder_;
  std::unordered_map<const Texture*, std::shared_ptr<DetailJob>> pendingDetail_;
  std::deque<std::shared_ptr<DetailJob>> waitingDetail_;  // not yet read, in the order asked
  std::shared_ptr<DetailJob> decoding_;                   // read, and with the decoder or ready
  SDL_BlendMode blend_;
  uint64_t generation_;
  uint64_t frame_ = 1;
  size_t residentBytes_ = 0;
  SDL_Texture* batchTexture_ = nullptr;
  std::optional<SDL_Rect> batchClip_;
  bool clipApplied_ = false;
  BatchBuffer<Vertex> vertices_;
  BatchBuffer<int> indices_;
  // The record, kept between frames; its buffers keep their room.
  bool onDemand_ = false;
  std::vector<Command> commands_;
  std::vector<Vertex> recordedVertices_;
  std::vector<int> recordedIndices_;
  uint64_t recordedSince_ = 0;         // the frame of the record's first command
  bool earlierFrameKept_ = false;      // the record holds a frame before the one being drawn
  bool drawn_ = false;                 // drawing reached the renderer since MarkPushed
  std::vector<SDL_Texture*> retired_;  // old copies the record still draws
  size_t retiredBytes_ = 0;
  // The last frame played, to compare the next one with; only its first lastValid_ calls still
  // draw what they drew then.
  std::vector<Command> lastCommands_;
  std::vector<Vertex> lastVertices_;
  std::vector<int> lastIndices_;
  size_t lastValid_ = 0;
  // The calls each of the frames played last had in common with the one before it, newest first.
  std::array<size_t, kStillFrames - 1> sameBefore_{};
  // The still: the screen as the first stillLength_ calls of the last frame played left it.
  SDL_Texture* still_ = nullptr;
  int stillWidth_ = 0, stillHeight_ = 0;
  size_t stillLength_ = 0;
  bool stillRefused_ = false;  // the renderer could not take one
};

}  // namespace engine

namespace engine {
// The draw stage: every camera in depth order draws the renderables it sees.
void DrawWorld(RenderDevice& device, int screenWidth, int screenHeight);
}  // namespace engine
