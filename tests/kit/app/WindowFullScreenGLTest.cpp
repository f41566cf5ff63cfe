/*
 * Checks that the window, its stage and SDL agree on whether the window is full screen, whichever
 * of them starts the change. The fixture's listeners count the FULLSCREEN events and note what the
 * window says of itself during a stage resize. The tests switch through setFullscreen, through the
 * stage's display state or through SDL directly, and then compare the three.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "kit/app/Window.h"
#include "kit/display/Stage.h"

namespace {

class WindowFullScreenGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto attributes = std::make_shared<kit::WindowAttributes>();
    attributes->width = 160;
    attributes->height = 100;
    window = std::make_shared<kit::Window>(attributes);
    window->addEventListener(kit::Window::FULLSCREEN,
                             kit::EventDispatcher::listener([this](kit::Event&) { ++fullScreenEvents; }));
    window->stage()->addEventListener(kit::Event::RESIZE, kit::EventDispatcher::listener([this](kit::Event&) {
                                        // Noted inside the listener, because a look after
                                        // onResized could not tell whether the window was up to
                                        // date before the stage heard.
                                        resizedWhileFullScreen.push_back(window->fullscreen());
                                      }));
  }
  // The desktop full-screen flag contains this bit as well, so one test covers both of SDL's
  // full-screen modes.
  bool systemSaysFullScreen() const { return (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN) != 0; }

  kit::WindowPtr window;
  int fullScreenEvents = 0;
  std::vector<bool> resizedWhileFullScreen;
};

TEST_F(WindowFullScreenGLTest, AskingForFullScreenSwitchesTheWindowAndTellsOnlyOnTheWayIn) {
  window->setFullscreen(true);
  EXPECT_TRUE(systemSaysFullScreen());
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(fullScreenEvents, 1);
  // Asking for the state the window is already in sends no second event.
  window->setFullscreen(true);
  EXPECT_EQ(fullScreenEvents, 1);
  window->setFullscreen(false);
  EXPECT_FALSE(systemSaysFullScreen());
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(fullScreenEvents, 1);
}

// The system's own shortcut changes the window behind the kit's back; the
// size change that follows is when the kit hears of it.
TEST_F(WindowFullScreenGLTest, AChangeTheSystemMadeIsTakenUpBeforeTheStageHearsOfTheNewSize) {
  ASSERT_EQ(SDL_SetWindowFullscreen(window->sdlWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
  // Called by hand, since no event loop runs here to pass on SDL's size change.
  window->onResized(1024, 768);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(fullScreenEvents, 1);
  EXPECT_EQ(window->stage()->displayState(), kit::Stage::FULL_SCREEN_INTERACTIVE);

  ASSERT_EQ(SDL_SetWindowFullscreen(window->sdlWindow(), 0), 0);
  window->onResized(160, 100);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->stage()->displayState(), kit::Stage::NORMAL);
  EXPECT_EQ(fullScreenEvents, 1);
  // One entry for each onResized call. A window that took up the change after telling its stage
  // would give false, then true.
  EXPECT_EQ(resizedWhileFullScreen, (std::vector<bool>{true, false}));
  EXPECT_EQ(window->stage()->stageWidth, 160);
}

TEST_F(WindowFullScreenGLTest, TheStageSwitchesTheWindowThroughItsDisplayState) {
  window->stage()->setDisplayState(kit::Stage::FULL_SCREEN_INTERACTIVE);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(fullScreenEvents, 1);
  window->stage()->setDisplayState(kit::Stage::NORMAL);
  EXPECT_FALSE(window->fullscreen());
}

}  // namespace
