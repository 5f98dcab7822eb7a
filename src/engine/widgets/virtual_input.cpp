/*
 * Answers queries about named buttons, axes and keys from the raw key state in Input. A button or
 * axis name goes through Find to its binding, a key name through KeyByName, and both end at Held,
 * Pressed or Released. ResetAxes fills a list of the keys that are down, shared by the whole
 * program; Held and Pressed consult it through IsSuppressed, which also prunes it, while Released
 * reads Input directly.
 */
#include "engine/widgets/virtual_input.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Named {
  std::string_view name;
  Key key;
};

constexpr std::array kKeyNames{
    Named{"escape", Key::Escape},
    Named{"return", Key::Return},
    Named{"space", Key::Space},
    Named{"tab", Key::Tab},
    Named{"backspace", Key::Backspace},
    Named{"delete", Key::Delete},
    Named{"left", Key::Left},
    Named{"right", Key::Right},
    Named{"up", Key::Up},
    Named{"down", Key::Down},
    Named{"home", Key::Home},
    Named{"end", Key::End},
    Named{"left ctrl", Key::LeftControl},
    Named{"left shift", Key::LeftShift},
    Named{"f1", Key::F1},
    Named{"f12", Key::F12},
    Named{"`", Key::BackQuote},
};

// For an axis the negative keys pull towards -1 and the positive ones towards 1; for a button both
// lists count alike.
struct Binding {
  std::string_view name;
  std::vector<Key> negative;
  std::vector<Key> positive;
};

// Find hands out pointers into this list, so it must not change once built.
const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> bindings{
      {"Submit", {}, {Key::Return, Key::Space}},
      {"Cancel", {}, {Key::Escape}},
      {"Horizontal", {Key::Left}, {Key::Right}},
      {"Vertical", {Key::Down}, {Key::Up}},
  };
  return bindings;
}

// Keys held when the axes were reset; each reads as up until it is released.
struct Suppression {
  Key key;
  long frame;  // of the reset
};

std::vector<Suppression>& Suppressed() {
  static std::vector<Suppression> keys;
  return keys;
}

bool IsSuppressed(Key key) {
  auto& keys = Suppressed();
  // A key leaves the set once it is up, or pressed anew in a later frame.
  std::erase_if(keys, [](const Suppression& s) {
    // Pruning runs only on a query, so a release can pass unseen; a fresh press then frees the
    // key. With a reset in frame 100, a press seen in frame 100 keeps the key suppressed (100 >
    // 100 is false), while one seen in frame 120 drops the entry.
    return !Input::KeyHeld(s.key) || (Input::KeyPressed(s.key) && Time::FrameCount() > s.frame);
  });
  return std::any_of(keys.begin(), keys.end(), [&](const Suppression& s) { return s.key == key; });
}

const Binding* Find(std::string_view name) {
  for (auto& b : Bindings()) {
    if (b.name == name) return &b;
  }
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second)
    Log::Errorf("Input button or axis '{}' is not defined.", name);
  return nullptr;
}

template <class F>
bool AnyOf(const Binding& b, F&& test) {
  return std::any_of(b.negative.begin(), b.negative.end(), test) ||
         std::any_of(b.positive.begin(), b.positive.end(), test);
}

}  // namespace

bool VirtualInput::Held(Key key) { return Input::KeyHeld(key) && !IsSuppressed(key); }
bool VirtualInput::Pressed(Key key) { return Input::KeyPressed(key) && !IsSuppressed(key); }
// Not filtered: a key suppressed by a reset still reports its release.
bool VirtualInput::Released(Key key) { return Input::KeyReleased(key); }

bool VirtualInput::Button(std::string_view name) {
  const Binding* b = Find(name);
  return b && AnyOf(*b, [](Key k) { return Held(k); });
}

bool VirtualInput::ButtonDown(std::string_view name) {
  const Binding* b = Find(name);
  return b && AnyOf(*b, [](Key k) { return Pressed(k); });
}

bool VirtualInput::ButtonUp(std::string_view name) {
  const Binding* b = Find(name);
  return b && AnyOf(*b, [](Key k) { return Released(k); });
}

float VirtualInput::Axis(std::string_view name) {
  const Binding* b = Find(name);
  if (!b) return 0;
  float value = 0;
  // Each side counts once however many of its keys are held: Right alone gives 1, Left and Right
  // together 1 - 1 = 0.
  if (std::any_of(b->positive.begin(), b->positive.end(), [](Key k) { return Held(k); })) value += 1;
  if (std::any_of(b->negative.begin(), b->negative.end(), [](Key k) { return Held(k); })) value -= 1;
  return value;
}

void VirtualInput::ResetAxes() {
  auto& keys = Suppressed();
  // Starts afresh, so a key still held from an earlier reset gets one entry with the new frame,
  // not two.
  keys.clear();
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    auto key = static_cast<Key>(i);
    if (Input::KeyHeld(key)) keys.push_back({key, Time::FrameCount()});
  }
}

bool VirtualInput::KeyByName(std::string_view name, Key& key) {
  for (auto& n : kKeyNames) {
    if (n.name == name) {
      key = n.key;
      return true;
    }
  }
  return false;
}

std::string_view VirtualInput::KeyName(Key key) {
  for (auto& n : kKeyNames) {
    if (n.key == key) return n.name;
  }
  return "";
}

bool VirtualInput::KeyHeld(std::string_view name) {
  Key key;
  // `key` is set only when the name is found; && keeps the unset value from being read.
  return KeyByName(name, key) && Held(key);
}

bool VirtualInput::KeyPressed(std::string_view name) {
  Key key;
  return KeyByName(name, key) && Pressed(key);
}

bool VirtualInput::KeyReleased(std::string_view name) {
  Key key;
  return KeyByName(name, key) && Released(key);
}

bool VirtualInput::AnyKey() {
  // Mouse buttons are read straight from Input, so a reset does not hide them as it hides held
  // keys.
  for (int button = 0; button < 3; ++button) {
    if (Input::MouseButtonHeld(button)) return true;
  }
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    if (Held(static_cast<Key>(i))) return true;
  }
  return false;
}

bool VirtualInput::AnyKeyDown() {
  for (int button = 0; button < 3; ++button) {
    if (Input::MouseButtonPressed(button)) return true;
  }
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    if (Pressed(static_cast<Key>(i))) return true;
  }
  return false;
}

}  // namespace engine
