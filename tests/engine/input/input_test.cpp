// Raw pointer and key events become one phase per frame, so a quick tap is never lost.
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  // Input is static and shared by all tests, so a finger or key left down would show up in the
  // next one.
  ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, APressAndReleaseInOneFrameShowAsBeganThenEnded) {
  Input::PointerDown(0, {10, 20});
  // Both events arrive before BeginFrame. The frame shows only the press, and the release waits
  // for the next one with its own position.
  Input::PointerUp(0, {12, 20});
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(Input::MousePressed());
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Touches()[0].position, glm::vec2(12, 20));
  EXPECT_TRUE(Input::MouseReleased());
  // An ended touch is listed for one frame and then dropped.
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MovesAccumulateIntoOneDeltaAndFingersStayApart) {
  Input::PointerDown(0, {0, 0});
  Input::PointerDown(1, {100, 0});
  Input::BeginFrame();
  Input::PointerMove(0, {5, 0});
  // Moves carry positions, not steps: from (0, 0) through (5, 0) to (8, 4) the delta is (8, 4),
  // not the sum (13, 4).
  Input::PointerMove(0, {8, 4});
  Input::BeginFrame();
  EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::FindTouch(0)->delta, glm::vec2(8, 4));
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysHaveOnePressAndOneReleasePerFrame) {
  Input::KeyDown(Key::Escape);
  // As with a quick tap, the release is held back so that the press gets a frame of its own.
  Input::KeyUp(Key::Escape);
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyPressed(Key::Escape));
  EXPECT_FALSE(Input::KeyReleased(Key::Escape));
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyReleased(Key::Escape));
  EXPECT_FALSE(Input::KeyHeld(Key::Escape));
}

}  // namespace
