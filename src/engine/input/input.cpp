/*
 * Queues raw input events between frames and turns them into one snapshot per frame. The feeding
 * calls for pointers, extra buttons, keys, scroll and text add to pending state, and BeginFrame
 * applies it to the touches, button states and key states that the reading calls return.
 * Everything is static, so all callers share one state. BeginFrame has to run once per frame
 * before anything reads input: it ages the old phases first, then plays the queues in order. An
 * event that would hide an earlier change of the same finger, button or key goes back in the queue
 * for the next frame.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// The pointer leads into touches_, so it is good only until the next BeginFrame or Reset changes
// that list. Keep the id across frames, not the pointer.
const Touch* Input::FindTouch(int id) {
  for (auto& touch : touches_) {
    if (touch.id == id) return &touch;
  }
  return nullptr;
}

void Input::PointerDown(int id, glm::vec2 position) { pending_.push_back({Event::Kind::Down, id, position}); }
void Input::PointerMove(int id, glm::vec2 position) { pending_.push_back({Event::Kind::Move, id, position}); }
void Input::PointerUp(int id, glm::vec2 position) { pending_.push_back({Event::Kind::Up, id, position}); }
void Input::PointerCancel(int id) { pending_.push_back({Event::Kind::Cancel, id, {}}); }
void Input::MouseMove(glm::vec2 position) { mouse_ = position; }
void Input::Scroll(float delta) { pendingScroll_ += delta; }
void Input::MouseButtonDown(int button) {
  // Other numbers are dropped here, which keeps the index button - 1 in BeginFrame within the two
  // entries of extraButtons_.
  if (button == 1 || button == 2) pendingButtons_.emplace_back(button, true);
}
void Input::MouseButtonUp(int button) {
  if (button == 1 || button == 2) pendingButtons_.emplace_back(button, false);
}

bool Input::MouseButtonHeld(int button) {
  if (button == 0) return mouseHeld_;
  return (button == 1 || button == 2) && extraButtons_[button - 1].held;
}
bool Input::MouseButtonPressed(int button) {
  if (button == 0) return mousePressed_;
  return (button == 1 || button == 2) && extraButtons_[button - 1].pressed;
}
bool Input::MouseButtonReleased(int button) {
  if (button == 0) return mouseReleased_;
  return (button == 1 || button == 2) && extraButtons_[button - 1].released;
}

void Input::KeyDown(Key key) { pendingKeys_.emplace_back(key, true); }
void Input::KeyUp(Key key) { pendingKeys_.emplace_back(key, false); }
void Input::Type(const std::string& text) { pendingTyped_ += text; }

void Input::BeginFrame() {
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.delta = {0, 0};
  }
  // These two last one frame, while mouseHeld_ stays until pointer 0 goes up or is cancelled.
  mousePressed_ = mouseReleased_ = false;

  // One frame shows each touch in one phase: a press and release within a frame are kept
  // apart by carrying the release over to the next frame.
  std::vector<Event> carried;
  auto waiting = [&](int id) {
    return std::any_of(carried.begin(), carried.end(), [&](auto& e) { return e.id == id; });
  };
  for (auto& event : pending_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.id == event.id; });
    // Once one event of a finger is held back, its later ones must queue behind it. Down, Up, Down
    // in one frame gives Began now, Ended in the next frame and Began again in the one after.
    if (waiting(event.id)) {  // keeps the order of one finger's events
      carried.push_back(event);
      continue;
    }
    switch (event.kind) {
      case Event::Kind::Down:
        // A finger that ended earlier in this pass keeps its entry until the next BeginFrame
        // erases it, so a new press with the same id waits for that.
        if (it != touches_.end()) {
          carried.push_back(event);
          break;
        }
        touches_.push_back({event.id, event.position, {0, 0}, TouchPhase::Began});
        if (event.id == 0) {
          mouse_ = event.position;
          mouseHeld_ = mousePressed_ = true;
        }
        break;
      case Event::Kind::Move:
        if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
        // Moves add up within a frame: from x = 10 to 14 and then 20 gives a delta of 4 + 6 = 10.
        it->delta += event.position - it->position;
        it->position = event.position;
        // Began is kept even if the finger moves in its first frame, so readers still see the
        // press; the movement shows in delta.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        if (event.id == 0) mouse_ = event.position;
        break;
      case Event::Kind::Up:
      case Event::Kind::Cancel:
        if (it == touches_.end()) break;
        // By the next frame the phase has become Stationary, so the carried release then goes
        // through.
        if (it->phase == TouchPhase::Began) {
          carried.push_back(event);
          break;
        }
        // A cancel is queued with an empty position, and using it would make the touch jump to the
        // origin.
        if (event.kind == Event::Kind::Up) {
          it->delta += event.position - it->position;
          it->position = event.position;
        }
        it->phase = event.kind == Event::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (event.id == 0) {
          mouseHeld_ = false;
          mouseReleased_ = true;
        }
        break;
    }
  }
  pending_ = std::move(carried);

  for (auto& key : keys_) key.pressed = key.released = false;
  for (auto& button : extraButtons_) button.pressed = button.released = false;
  std::vector<std::pair<int, bool>> carriedButtons;
  for (auto& [button, down] : pendingButtons_) {
    auto& state = extraButtons_[button - 1];
    if (state.pressed || state.released) {  // a second change waits for the next frame
      carriedButtons.emplace_back(button, down);
      continue;
    }
    // A repeated down while held changes nothing, so it gives no second press; an up without a
    // press is ignored too.
    if (down && !state.held) state.held = state.pressed = true;
    if (!down && state.held) {
      state.held = false;
      state.released = true;
    }
  }
  pendingButtons_ = std::move(carriedButtons);
  std::vector<std::pair<Key, bool>> carriedKeys;
  for (auto& [key, down] : pendingKeys_) {
    auto& state = keys_[Index(key)];
    if (state.pressed || state.released) {  // a second change waits for the next frame
      carriedKeys.emplace_back(key, down);
      continue;
    }
    if (down && !state.held) state.held = state.pressed = true;
    if (!down && state.held) {
      state.held = false;
      state.released = true;
    }
  }
  pendingKeys_ = std::move(carriedKeys);

  scroll_ = pendingScroll_;
  pendingScroll_ = 0;
  typed_ = std::move(pendingTyped_);
  // A moved-from string has no guaranteed content, so it is cleared before new text is appended.
  pendingTyped_.clear();
}

// Drops queued events along with the current state, so nothing fed earlier shows up in the next
// frame. Mouse position, screen size and density keep their values.
void Input::Reset() {
  touches_.clear();
  pending_.clear();
  pendingKeys_.clear();
  for (auto& key : keys_) key = {};
  for (auto& button : extraButtons_) button = {};
  pendingButtons_.clear();
  multiTouch_ = true;
  mouseHeld_ = mousePressed_ = mouseReleased_ = false;
  scroll_ = pendingScroll_ = 0;
  typed_.clear();
  pendingTyped_.clear();
  acceleration_ = {0, 0, -1};
}

}  // namespace engine
