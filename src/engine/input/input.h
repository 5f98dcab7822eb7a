// Touches, mouse, keys and tilt as the game reads them each frame. The platform layer (or a
// test) feeds raw events in; the frame sees a stable snapshot with per-frame phases.
//
// Screen positions are pixels from the bottom-left corner, y up, as the cameras use them.
// On a desktop the mouse is the first finger, Ctrl-drag is a two-finger pinch about the point
// where the drag began, the arrow keys tilt, and Esc is the back key.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

struct KeyState {
  bool held = false, pressed = false, released = false;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Escape,  // the back key
  Return,
  Space,
  Tab,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  LeftControl,
  LeftShift,
  F1,
  F12,
  BackQuote,  // opens the developer console
  Count
};

class Input {
 public:
  // ---- reading, during a frame ----
  static const std::vector<Touch>& Touches() { return touches_; }
  static int TouchCount() { return static_cast<int>(touches_.size()); }
  static const Touch* FindTouch(int id);
  // With multi-touch off only the first finger is reported.
  static bool MultiTouch() { return multiTouch_; }
  static void SetMultiTouch(bool on) { multiTouch_ = on; }

  static glm::vec2 MousePosition() { return mouse_; }
  static bool MouseHeld() { return mouseHeld_; }
  static bool MousePressed() { return mousePressed_; }    // went down this frame
  static bool MouseReleased() { return mouseReleased_; }  // went up this frame
  static float ScrollDelta() { return scroll_; }
  // Mouse buttons by number: 0 the left (the first finger's press), 1 the right, 2 the middle.
  // The right and middle buttons press nothing on the screen; controls read them as keys do.
  static bool MouseButtonHeld(int button);
  static bool MouseButtonPressed(int button);
  static bool MouseButtonReleased(int button);

  static bool KeyHeld(Key key) { return keys_[Index(key)].held; }
  static bool KeyPressed(Key key) { return keys_[Index(key)].pressed; }
  static bool KeyReleased(Key key) { return keys_[Index(key)].released; }
  // Text typed this frame, UTF-8.
  static const std::string& TypedText() { return typed_; }

  // Device tilt in g: x to the right, y up the screen, z out of it. Resting flat is (0, 0, -1).
  static glm::vec3 Acceleration() { return acceleration_; }

  // Screen size in pixels and density, for layout and hit tests.
  static glm::vec2 ScreenSize() { return screen_; }
  static float Dpi() { return dpi_; }

  // ---- feeding, by the platform layer or a test; takes effect at the next BeginFrame ----
  static void PointerDown(int id, glm::vec2 position);
  static void PointerMove(int id, glm::vec2 position);
  static void PointerUp(int id, glm::vec2 position);
  static void PointerCancel(int id);
  static void MouseMove(glm::vec2 position);
  static void Scroll(float delta);
  // The right (1) and middle (2) buttons; the left one is pointer 0.
  static void MouseButtonDown(int button);
  static void MouseButtonUp(int button);
  static void KeyDown(Key key);
  static void KeyUp(Key key);
  static void Type(const std::string& text);
  static void SetAcceleration(glm::vec3 g) { acceleration_ = g; }
  static void SetScreen(glm::vec2 size, float dpi = 96) {
    screen_ = size;
    dpi_ = dpi;
  }

  // Turns the events fed since the last frame into this frame's snapshot.
  static void BeginFrame();
  static void Reset();

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  struct Event {
    enum class Kind { Down, Move, Up, Cancel } kind;
    int id;
    glm::vec2 position;
  };

  static inline std::vector<Touch> touches_;
  static inline std::vector<Event> pending_;
  static inline bool multiTouch_ = true;
  static inline glm::vec2 mouse_{0, 0};
  static inline bool mouseHeld_ = false, mousePressed_ = false, mouseReleased_ = false;
  static inline float scroll_ = 0, pendingScroll_ = 0;
  static inline KeyState extraButtons_[2];  // right, middle
  static inline std::vector<std::pair<int, bool>> pendingButtons_;
  static inline KeyState keys_[static_cast<size_t>(Key::Count)];
  static inline std::vector<std::pair<Key, bool>> pendingKeys_;
  static inline std::string typed_, pendingTyped_;
  static inline glm::vec3 acceleration_{0, 0, -1};
  static inline glm::vec2 screen_{1920, 1080};
  static inline float dpi_ = 96;
};

}  // namespace engine
