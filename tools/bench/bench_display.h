// The one hidden window the drawn benchmarks share (the offscreen driver), at 1280 x 720.
#pragma once

namespace engine {
class Display;
}

namespace bench {

constexpr int kWidth = 1280, kHeight = 720;

engine::Display& SharedDisplay();
// Closes it, before the world and SDL go away at exit.
void ReleaseSharedDisplay();
// Reads a pixel back, so that the frame counts only once it is drawn, and presents it.
void FinishFrame(engine::Display& display);

}  // namespace bench
