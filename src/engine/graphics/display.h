// The window and its renderer, and the run loop. The display pumps the window's events into
// Input and the world's application events, runs World frames paced to Time::TargetFrameRate,
// and draws each frame in the world's draw stage. Without a display it says so in one line.
//
// For tests and tools, SDL_VIDEODRIVER=offscreen gives a hidden window with the same renderer
// and repeatable pixels.
#pragma once

#include "engine/graphics/color.h"
#include "engine/graphics/renderable.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;

// A screen mode: its size in pixels and its refresh rate in Hz (0 when the screen does not say).
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  bool operator==(const Resolution&) const = default;
};

// How the window covers the screen.
enum class FullScreenMode {
  ExclusiveFullScreen = 0,
  FullScreenWindow = 1,
  MaximizedWindow = 2,
  Windowed = 3
};

struct DisplayOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Aerivale";
  bool vsync = true;  // wait for the screen when presenting (offscreen ignores it)
  // Frames are rasterized only when their pixels are read (ReadPixels, ReadPixel, Screenshot),
  // for tests and tools that step the world and look at the screen now and then. Each frame
  // still does all of its drawing work (culling, sorting, batching, uploads, stats, the picture
  // budget) and reads back exactly as if drawn at once; frames are not presented. A window
  // someone looks at draws every frame.
  bool rasterizeOnDemand = false;
};

class Display {
 public:
  // Opens the window and renderer and joins the world's frame stages. On failure gives nullptr
  // and a one-line reason starting "Aerivale needs a display: ".
  static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string* error);
  // The open display, or none.
  static Display* Current();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Runs frames until the window is closed or the world asks to quit.
  void Run();
  // Handles the pending window events; false once the window was closed.
  bool PumpEvents();
  // Shows the last drawn frame. A frame that is not shown by the start of the next one is shown
  // then, so the last drawn frame can still be read back between frames. Rasterizing on demand,
  // nothing is shown (nobody looks), and the last frame stays ready to be read.
  void Present();

  // Drawable size in pixels.
  glm::ivec2 Size() const;
  void Resize(int width, int height);
  // The modes the window's screen offers, largest first.
  std::vector<Resolution> Resolutions() const;
  // The window's size with the screen's refresh rate.
  Resolution CurrentResolution() const;
  FullScreenMode CurrentFullScreenMode() const;
  // Sizes the window and sets how it covers the screen; in exclusive full screen the screen takes
  // the mode nearest the size and rate.
  void SetResolution(const Resolution& resolution, FullScreenMode mode);
  bool Minimized() const { return minimized_; }
  bool Focused() const { return focused_; }
  bool CloseRequested() const { return closed_; }
  // The renderer in use ("opengl", "software", ...).
  std::string RendererName() const;

  // Writes a PNG of the last drawn frame. Asked during a frame, it waits for that frame's
  // drawing. False (and an error in the log) when it cannot write.
  bool Screenshot(const std::string& path);
  // The last drawn frame's pixels, straight RGBA rows from the top; for tests and tools.
  std::vector<uint8_t> ReadPixels() const;
  // One pixel of the last drawn frame at a screen point (bottom-left origin, y up).
  Color32 ReadPixel(int x, int y) const;

  // Joins the world's frame stages again (after World::Shutdown dropped every hook).
  void AttachToWorld();
  // Whether the world's frames are drawn; benchmarks of a frame's logic turn it off.
  bool drawing = true;
  const DrawStats& LastFrameStats() const;

  // Internal, for the drawing code.
  RenderDevice& Device() { return *device_; }

 private:
  Display() = default;
  void HandleEvent(const void* sdlEvent);
  void DrawFrame();
  void SetTilt();
  void UpdateScreenSize();

  struct Window;
  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderDevice> device_;
  std::vector<int> hooks_;
  std::string pendingShot_;
  bool inFrame_ = false;
  bool framePending_ = false;  // drawn and not yet presented
  bool minimized_ = false;
  bool hidden_ = false;
  bool focused_ = true;
  bool closed_ = false;
  // Ctrl-drag: the second finger mirrors the first through the press point.
  bool pinching_ = false;
  bool mouseDown_ = false;
  glm::vec2 pinchCenter_{0, 0};
};

}  // namespace engine
