// The monkey: random actions mixed into the player's own play, each drawn from the seed. It taps
// anywhere, drags, pinches with two fingers, presses the back key, loses the focus or sends the
// game to the background and brings it back, quits and starts again, and moves the device clock
// forwards or backwards by minutes to days. Most actions come a few frames after one of the
// player's own touches, so that they fall inside what that touch set going; a few come on any
// frame, in the middle of a wait. After its last action the player plays on to its goal.
#include "player.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"

#include <cmath>

namespace play {
namespace {

// Besides the moments after the player's touches, any frame may be one, one in this many.
constexpr int kFramesApart = 25;

enum class Kind { Tap, Drag, Pinch, Back, Pause, Restart, ClockForward, ClockBack };

// How often each kind is drawn, against the others. A restart costs a whole start-up, so it is
// the rarest.
constexpr std::pair<Kind, int> kWeights[] = {
    {Kind::Tap, 30},   {Kind::Drag, 16},   {Kind::Pinch, 8},        {Kind::Back, 16},
    {Kind::Pause, 10}, {Kind::Restart, 4}, {Kind::ClockForward, 8}, {Kind::ClockBack, 8},
};

// A length drawn evenly on a logarithmic scale between the two, in seconds: as many jumps of
// minutes as of hours or of days.
double LogUniform(std::mt19937_64& draws, double shortest, double longest) {
  std::uniform_real_distribution<double> exponent(std::log(shortest), std::log(longest));
  return std::exp(exponent(draws));
}

}  // namespace

bool Player::MonkeyIfDue() {
  if (monkeyLeft_ <= 0) return false;
  std::bernoulli_distribution anyFrame(1.0 / kFramesApart);
  if (!monkeyMoments_.Due() && !anyFrame(monkeyMoments_.Draws())) return false;
  --monkeyLeft_;
  MonkeyAct();
  return true;
}

int Player::FreeFinger(int from) const {
  int id = from;
  while (engine::Input::FindTouch(id)) ++id;
  return id;
}

glm::vec2 Player::AnyPoint() {
  std::uniform_real_distribution<float> x(0, static_cast<float>(options_.width));
  std::uniform_real_distribution<float> y(0, static_cast<float>(options_.height));
  auto& draws = monkeyMoments_.Draws();
  return {x(draws), y(draws)};
}

void Player::MonkeyAct() {
  auto& draws = monkeyMoments_.Draws();
  int total = 0;
  for (const auto& [kind, weight] : kWeights) total += weight;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(draws);
  Kind kind = Kind::Tap;
  for (const auto& [candidate, weight] : kWeights) {
    if (pick < weight) {
      kind = candidate;
      break;
    }
    pick -= weight;
  }
  const auto frames = [&](int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(draws);
  };
  MonkeyCounts& counts = result_.monkey;
  switch (kind) {
    case Kind::Tap: {
      // A finger the player's own (in a song) does not hold, resting a frame or a few.
      const int finger = FreeFinger();
      const glm::vec2 at = AnyPoint();
      engine::Input::PointerDown(finger, at);
      for (int i = frames(1, 4); i > 0; --i) Step();
      engine::Input::PointerUp(finger, at);
      Step();
      ++counts.taps;
      break;
    }
    case Kind::Drag: {
      const int finger = FreeFinger();
      glm::vec2 from = AnyPoint();
      engine::Input::PointerDown(finger, from);
      Step();
      for (int leg = frames(1, 3); leg > 0; --leg) {
        const glm::vec2 to = AnyPoint();
        const int steps = frames(3, 12);
        for (int i = 1; i <= steps; ++i) {
          engine::Input::PointerMove(finger, glm::mix(from, to, static_cast<float>(i) / steps));
          Step();
        }
        from = to;
      }
      engine::Input::PointerUp(finger, from);
      Step();
      ++counts.drags;
      break;
    }
    case Kind::Pinch: {
      // Two fingers about a point, opening or closing along a line drawn at random.
      const int first = FreeFinger();
      const int second = FreeFinger(first + 1);
      const glm::vec2 centre = AnyPoint();
      const float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(draws);
      const glm::vec2 along{std::cos(angle), std::sin(angle)};
      const float start = std::uniform_real_distribution<float>(20, 300)(draws);
      const float end = std::uniform_real_distribution<float>(20, 300)(draws);
      engine::Input::PointerDown(first, centre + along * start);
      engine::Input::PointerDown(second, centre - along * start);
      Step();
      const int steps = frames(4, 20);
      for (int i = 1; i <= steps; ++i) {
        const float reach = glm::mix(start, end, static_cast<float>(i) / steps);
        engine::Input::PointerMove(first, centre + along * reach);
        engine::Input::PointerMove(second, centre - along * reach);
        Step();
      }
      engine::Input::PointerUp(first, centre + along * end);
      engine::Input::PointerUp(second, centre - along * end);
      Step();
      ++counts.pinches;
      break;
    }
    case Kind::Back:
      PressBack();
      ++counts.backKeys;
      break;
    case Kind::Pause:
      PauseAndResume();
      ++counts.pauses;
      break;
    case Kind::Restart:
      Restart();
      ++counts.restarts;
      break;
    case Kind::ClockForward:
    case Kind::ClockBack:
      JumpClock(kind == Kind::ClockForward);
      ++(kind == Kind::ClockForward ? counts.clockForward : counts.clockBack);
      break;
  }
}

void Player::PauseAndResume() {
  auto& world = engine::World::Instance();
  auto& draws = monkeyMoments_.Draws();
  world.focused.Invoke(false);
  if (std::bernoulli_distribution(0.5)(draws)) {
    // Another window in front: the game goes on drawing behind it.
    for (int i = std::uniform_int_distribution<int>(1, 90)(draws); i > 0; --i) Step();
  } else {
    // The home button: no frames while away, and both clocks move on, from a second to an hour.
    world.paused.Invoke(true);
    const double away = LogUniform(draws, 1, 3600);
    frameClock_.Advance(away);
    wallClock_.AdvanceSeconds(away);
    world.paused.Invoke(false);
  }
  world.focused.Invoke(true);
  Step();
}

void Player::JumpClock(bool forwards) {
  auto& world = engine::World::Instance();
  auto& draws = monkeyMoments_.Draws();
  const double by = LogUniform(draws, 60, 3 * 24 * 3600) * (forwards ? 1 : -1);
  // Half the time the clock is set while the game waits in the background, as on a phone's own
  // settings page; else it changes under the running game, as a network's time does.
  const bool away = std::bernoulli_distribution(0.5)(draws);
  if (away) {
    world.focused.Invoke(false);
    world.paused.Invoke(true);
  }
  wallClock_.AdvanceSeconds(by);
  if (away) {
    world.paused.Invoke(false);
    world.focused.Invoke(true);
  }
  Step();
}

}  // namespace play
