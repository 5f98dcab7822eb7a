#include "engine/graphics/display.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graphics/collider.h"
#include "engine/graphics/render_device.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Display* current = nullptr;

std::optional<Key> MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_F1: return Key::F1;
    case SDLK_F12: return Key::F12;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    default: return std::nullopt;
  }
}
}  // namespace

struct Display::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ownsVideo = false;
  // A window drawn off screen swaps nothing, so its OpenGL drawing is never pushed through by a
  // swap: the driver keeps every frame's drawing queued, with the buffers and pictures it used,
  // and grows by a frame's worth each frame. Such a window flushes by hand when it presents.
  void (*flush)() = nullptr;
};

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Display> {
    std::string line = "Aerivale needs a display: " + why;
    if (error) {
      *error = line;  // the caller says it, once
    } else {
      Log::Error(line);
    }
    return nullptr;
  };
  if (current) return fail("a window is already open");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool named = asked && *asked;
  if (!named && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    return fail("no screen was found (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
#ifdef __GLIBC__
  // Pictures and sounds are decoded into blocks of megabytes that live a moment. Each such block
  // gets pages of its own that go back to the system as it is freed, rather than staying in the
  // heap after it (the allocator's own rule raises that bound to the largest block freed so far).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches arrive as touches, not as a mouse too
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  // Without a screen SDL falls back to drawing off screen, and the game would run unseen. That is
  // only wanted when asked for by name, as tests and tools do.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !named) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("no screen was found (DISPLAY and WAYLAND_DISPLAY are not set)");
  }

  std::unique_ptr<Display> display(new Display());
  display->window_ = std::make_unique<Window>();
  display->window_->ownsVideo = true;
  int width = std::max(options.width, 64), height = std::max(options.height, 64);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  display->window_->window = window;
  display->window_->renderer = renderer;
  display->device_ = std::make_unique<RenderDevice>(renderer, options.rasterizeOnDemand);
  current = display.get();
  if (driver == "offscreen" && display->RendererName().starts_with("opengl"))
    display->window_->flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  if (display->RendererName() == "software") {
    Log::Warning("drawing with the software renderer: slower, and rotated pictures are not filtered");
  }
  SDL_StartTextInput();
  display->UpdateScreenSize();
  display->AttachToWorld();
  return display;
}

Display* Display::Current() { return current; }

Display::~Display() {
  for (int id : hooks_) World::Instance().RemoveHook(id);
  device_.reset();  // frees every texture copy while the renderer lives
  if (window_) {
    if (window_->renderer) SDL_DestroyRenderer(window_->renderer);
    if (window_->window) SDL_DestroyWindow(window_->window);
    if (window_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (current == this) current = nullptr;
}

void Display::AttachToWorld() {
  World& world = World::Instance();
  for (int id : hooks_) world.RemoveHook(id);
  hooks_.clear();
  hooks_.push_back(world.AddHook(FrameStage::Events, [this] {
    // A frame drawn and never shown (a tool or test stepping the world without the run loop) is
    // shown now: until it is, the renderer keeps every drawing command and the vertices of each
    // frame since the last one shown, and grows by a frame's worth each frame.
    if (framePending_) Present();
    inFrame_ = true;
    PumpEvents();
  }));
  hooks_.push_back(world.AddHook(FrameStage::Draw, [this] {
    if (drawing) DrawFrame();
  }));
  Taps::Install();
}

std::string Display::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(window_->renderer, &info) != 0) return "unknown";
  return info.name;
}

glm::ivec2 Display::Size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(window_->renderer, &w, &h);
  return {w, h};
}

void Display::Resize(int width, int height) {
  device_->Play();  // the last frame is drawn at the size it was drawn for
  SDL_SetWindowSize(window_->window, std::max(width, 64), std::max(height, 64));
  UpdateScreenSize();
}

std::vector<Resolution> Display::Resolutions() const {
  std::vector<Resolution> modes;
  int index = std::max(0, SDL_GetWindowDisplayIndex(window_->window));
  for (int i = 0, count = SDL_GetNumDisplayModes(index); i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(index, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  return modes;
}

Resolution Display::CurrentResolution() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  SDL_DisplayMode mode;
  int rate = SDL_GetWindowDisplayMode(window_->window, &mode) == 0 ? mode.refresh_rate : 0;
  return {w, h, rate};
}

FullScreenMode Display::CurrentFullScreenMode() const {
  Uint32 flags = SDL_GetWindowFlags(window_->window);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
    return FullScreenMode::FullScreenWindow;
  if (flags & SDL_WINDOW_FULLSCREEN) return FullScreenMode::ExclusiveFullScreen;
  if (flags & SDL_WINDOW_MAXIMIZED) return FullScreenMode::MaximizedWindow;
  return FullScreenMode::Windowed;
}

void Display::SetResolution(const Resolution& resolution, FullScreenMode mode) {
  SDL_Window* window = window_->window;
  device_->Play();
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, std::max(resolution.width, 64), std::max(resolution.height, 64));
  switch (mode) {
    case FullScreenMode::ExclusiveFullScreen: {
      SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, resolution.width, resolution.height,
                             resolution.refreshRate, nullptr};
      SDL_DisplayMode closest;
      int index = std::max(0, SDL_GetWindowDisplayIndex(window));
      if (SDL_GetClosestDisplayMode(index, &wanted, &closest)) SDL_SetWindowDisplayMode(window, &closest);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
      break;
    }
    case FullScreenMode::FullScreenWindow:
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    case FullScreenMode::MaximizedWindow: SDL_MaximizeWindow(window); break;
    case FullScreenMode::Windowed: SDL_RestoreWindow(window); break;
  }
  UpdateScreenSize();
}

void Display::UpdateScreenSize() {
  glm::ivec2 size = Size();
  float ddpi = 96;
  int index = SDL_GetWindowDisplayIndex(window_->window);
  if (index < 0 || SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
  Input::SetScreen(glm::vec2(size), ddpi);
}

// ---- events --------------------------------------------------------------------------------

bool Display::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(&event);
  return !closed_;
}

void Display::SetTilt() {
  // The arrow keys stand in for tilting the device by half a g.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  float x =
      0.5f * (static_cast<float>(keys[SDL_SCANCODE_RIGHT]) - static_cast<float>(keys[SDL_SCANCODE_LEFT]));
  float y = 0.5f * (static_cast<float>(keys[SDL_SCANCODE_UP]) - static_cast<float>(keys[SDL_SCANCODE_DOWN]));
  Input::SetAcceleration({x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))});
}

void Display::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  World& world = World::Instance();
  // Window points to drawable pixels, bottom-left origin.
  auto toScreen = [this](int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_->window, &ww, &wh);
    glm::vec2 size(Size());
    float sx = size.x / static_cast<float>(std::max(ww, 1)),
          sy = size.y / static_cast<float>(std::max(wh, 1));
    return glm::vec2((static_cast<float>(x) + 0.5f) * sx, size.y - (static_cast<float>(y) + 0.5f) * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      world.RaiseQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          world.RaiseQuit();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (!minimized_ && !hidden_) world.paused.Invoke(true);
          (e.window.event == SDL_WINDOWEVENT_HIDDEN ? hidden_ : minimized_) = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: {
          bool was = minimized_ || hidden_;
          if (e.window.event == SDL_WINDOWEVENT_SHOWN) hidden_ = false;
          if (e.window.event != SDL_WINDOWEVENT_SHOWN) minimized_ = false;
          if (was && !minimized_ && !hidden_) world.paused.Invoke(false);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) world.focused.Invoke(true);
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focused_) world.focused.Invoke(false);
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_RIGHT) Input::MouseButtonDown(1);
      if (e.button.button == SDL_BUTTON_MIDDLE) Input::MouseButtonDown(2);
      if (e.button.button != SDL_BUTTON_LEFT) break;
      glm::vec2 p = toScreen(e.button.x, e.button.y);
      mouseDown_ = true;
      Input::PointerDown(0, p);
      if (SDL_GetModState() & KMOD_CTRL) {
        // A pinch about the press point: the second finger mirrors the mouse through it.
        pinching_ = true;
        pinchCenter_ = p;
        Input::PointerDown(1, p);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      glm::vec2 p = toScreen(e.motion.x, e.motion.y);
      Input::MouseMove(p);
      if (mouseDown_) Input::PointerMove(0, p);
      if (pinching_) Input::PointerMove(1, 2.0f * pinchCenter_ - p);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_RIGHT) Input::MouseButtonUp(1);
      if (e.button.button == SDL_BUTTON_MIDDLE) Input::MouseButtonUp(2);
      if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      glm::vec2 p = toScreen(e.button.x, e.button.y);
      mouseDown_ = false;
      Input::PointerUp(0, p);
      if (pinching_) Input::PointerUp(1, 2.0f * pinchCenter_ - p);
      pinching_ = false;
      break;
    }
    case SDL_MOUSEWHEEL: Input::Scroll(e.wheel.preciseY); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Real touches take ids after the mouse and the pinch's mirrored finger.
      int id = 2 + static_cast<int>(e.tfinger.fingerId % 1000);
      glm::vec2 size(Size());
      glm::vec2 p(e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y);
      if (e.type == SDL_FINGERDOWN) Input::PointerDown(id, p);
      if (e.type == SDL_FINGERMOTION) Input::PointerMove(id, p);
      if (e.type == SDL_FINGERUP) Input::PointerUp(id, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      if (auto key = MapKey(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN)
          Input::KeyDown(*key);
        else
          Input::KeyUp(*key);
      }
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_UP || k == SDLK_DOWN) SetTilt();
      break;
    }
    case SDL_TEXTINPUT: Input::Type(e.text.text); break;
    default: break;
  }
}

// ---- frames --------------------------------------------------------------------------------

void Display::DrawFrame() {
  glm::ivec2 size = Size();
  if (glm::vec2(size) != Input::ScreenSize()) UpdateScreenSize();
  DrawWorld(*device_, size.x, size.y);
  framePending_ = true;
  inFrame_ = false;
  if (!pendingShot_.empty()) {
    std::string path = std::move(pendingShot_);
    pendingShot_.clear();
    Screenshot(path);
  }
}

void Display::Present() {
  if (device_->DrawsOnDemand()) {
    // Nobody looks: the frame stays as drawn, and what is still recorded stays ready for a read.
    // Drawing played since (a picture changed or freed under the record) is pushed through the
    // driver, so that it never piles up.
    framePending_ = false;
    if (device_->DrewSincePushed()) {
      SDL_RenderFlush(window_->renderer);
      if (window_->flush) window_->flush();
      device_->MarkPushed();
    }
    return;
  }
  SDL_RenderPresent(window_->renderer);
  if (window_->flush) window_->flush();
  framePending_ = false;
}

const DrawStats& Display::LastFrameStats() const { return device_->stats; }

void Display::Run() {
  World& world = World::Instance();
  double next = Clocks::Frame().Now();
  while (!closed_ && !world.QuitRequested()) {
    if (minimized_ || hidden_) {
      // Nothing to show: sleep until the window comes back (or is closed).
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(&event);
      next = Clocks::Frame().Now();
      continue;
    }
    world.Frame();
    if (closed_) break;
    Present();
    int fps = Time::TargetFrameRate();
    if (!focused_) fps = fps > 0 ? std::min(fps, 30) : 30;  // an idle window takes less
    if (fps > 0) {
      double period = 1.0 / fps;
      next += period;
      double now = Clocks::Frame().Now();
      if (next < now - period) next = now;  // fell behind: do not race to catch up
      double wait = std::clamp(next - now, 0.0, period);
      if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  world.RaiseQuit();
}

// ---- pixels --------------------------------------------------------------------------------

std::vector<uint8_t> Display::ReadPixels() const {
  glm::ivec2 size = Size();
  std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
  device_->Flush();
  device_->Play();
  if (SDL_RenderReadPixels(window_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.x * 4) !=
      0) {
    Log::Errorf("the frame could not be read: {}", SDL_GetError());
    return {};
  }
  // The frame is opaque; the alpha channel keeps only what blending left there.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

Color32 Display::ReadPixel(int x, int y) const {
  glm::ivec2 size = Size();
  SDL_Rect r{x, size.y - 1 - y, 1, 1};
  uint8_t p[4] = {0, 0, 0, 0};
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return {};
  device_->Flush();
  device_->Play();
  SDL_RenderReadPixels(window_->renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
  return {p[0], p[1], p[2], 255};
}

bool Display::Screenshot(const std::string& path) {
  if (inFrame_) {
    pendingShot_ = path;  // after this frame's drawing
    return true;
  }
  // (Drawn on demand, the frame is never shown and its picture stays whole.)
  if (!framePending_ && !device_->DrawsOnDemand())
    Log::Warning("screenshot after the frame was shown: the picture may be stale");
  std::vector<uint8_t> pixels = ReadPixels();
  if (pixels.empty()) return false;
  glm::ivec2 size = Size();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Errorf("screenshot {} could not be written: {}", path, IMG_GetError());
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
