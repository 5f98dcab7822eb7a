/*
 * Drives a window through SDL's event queue and checks what the display, the input state and the
 * world's signals report. Tests push their events first and then call Step, which takes in what is
 * queued, or hand control to Run, which loops until the game quits. The last test does without the
 * harness, because there opening the display has to fail.
 */
#include "engine/graphics/display.h"
#include "support/scene_harness.h"

#include <SDL.h>

namespace {

class DisplayTest : public testing_support::SceneHarness {
 protected:
  DisplayTest() : SceneHarness(800, 450) {}
};

TEST_F(DisplayTest, TheWindowOpensResizesAndClosingItQuits) {
  EXPECT_EQ(display().Size(), glm::ivec2(800, 450));
  EXPECT_EQ(engine::Input::ScreenSize(), glm::vec2(800, 450));
  EXPECT_NE(display().RendererName(), "software") << "the offscreen driver should give the OpenGL renderer";

  Resize(1024, 768);
  EXPECT_EQ(display().Size(), glm::ivec2(1024, 768));
  EXPECT_EQ(engine::Input::ScreenSize(), glm::vec2(1024, 768));

  int quits = 0;
  engine::Owner owner;
  world().quitting.Add(owner, [&] { ++quits; });
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  Step();
  EXPECT_TRUE(display().CloseRequested());
  EXPECT_EQ(quits, 1);
  display().Run();  // returns at once: the window is closed
  EXPECT_EQ(quits, 1) << "quitting is raised once";
}

TEST_F(DisplayTest, TheRunLoopRunsFramesUntilTheGameQuits) {
  int frames = 0, quits = 0;
  engine::Owner owner;
  world().quitting.Add(owner, [&] { ++quits; });
  world().AddHook(engine::FrameStage::Routines, [&] {
    // The request goes out during the third frame, and the loop must end with that frame: a fourth
    // would leave the count at 4.
    if (++frames == 3) world().RequestQuit();
  });
  display().Run();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(quits, 1);
}

TEST_F(DisplayTest, WindowEventsReachTheWorldAndInput) {
  std::vector<bool> pauses, focus;
  engine::Owner owner;
  world().paused.Add(owner, [&](bool p) { pauses.push_back(p); });
  world().focused.Add(owner, [&](bool f) { focus.push_back(f); });
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  EXPECT_TRUE(display().Minimized());
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  // Minimising pauses and restoring resumes, hence true then false; focus is lost first, so its
  // values come in the opposite order.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  // Keys: Esc is the back key; typed text arrives as text; arrows tilt.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array, so the copy is bounded by the array's size.
  SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
  SDL_PushEvent(&text);
  Step();
  EXPECT_TRUE(engine::Input::KeyPressed(engine::Key::Escape));
  EXPECT_EQ(engine::Input::TypedText(), "é");

  // The mouse is finger 0, at pixels from the bottom-left.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  SDL_PushEvent(&down);
  Step();
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_NEAR(engine::Input::Touches()[0].position.x, 100.5f, 0.01f);
  // SDL counts y down from the top, so row 50, taken at its middle, becomes 450 - 50.5 = 399.5
  // from the bottom.
  EXPECT_NEAR(engine::Input::Touches()[0].position.y, 450 - 50.5f, 0.01f);
}

TEST(DisplayWithoutScreen, SaysInOneLineThatItNeedsADisplay) {
  // A video driver that does not exist stands in for a machine without a screen.
  const char* before = SDL_getenv("SDL_VIDEODRIVER");
  // Copied before the variable is overwritten, since the pointer from SDL_getenv need not survive
  // that; a null pointer cannot initialise a string.
  std::string saved = before ? before : "";
  SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  engine::LogCapture log;
  auto display = engine::Display::Open({}, &error);
  SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(display, nullptr);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(error.rfind("Aerivale needs a display: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
