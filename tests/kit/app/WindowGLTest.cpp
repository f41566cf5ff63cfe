/*
 * Runs kit::Window and kit::Application on real SDL windows, from creation through the frame loop
 * to closing, with errors thrown on the way. The loop tests put a listener on the window's stage
 * that counts frames and calls quit, and exec then returns the code quit was given. That listener
 * is what ends the loop: if it were no longer called, exec would not return.
 */
#include "kit/app/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "kit/Lib.h"
#include "kit/app/Application.h"
#include "kit/events/KeyboardEvent.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

// Attributes of a small window for tests that only need one to exist.
std::shared_ptr<kit::WindowAttributes> smallWindow() {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = 64;
  attributes->height = 64;
  return attributes;
}

TEST(WindowGLTest, WindowAndContextAreCreatedWithTheirAttributes) {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = 320;
  attributes->height = 200;
  attributes->title = "kit window";
  attributes->resizable = false;
  attributes->frameRate = 30;
  attributes->context->vsync = true;
  attributes->context->background = 0x112233;
  kit::Application app;
  const auto& window = app.createWindow(attributes);
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 200);
  EXPECT_EQ(window->title(), "kit window");
  EXPECT_FALSE(window->resizable());
  EXPECT_EQ(window->frameRate(), 30);
  // Lower limits, because a GL driver may give more bits than were asked for.
  EXPECT_GE(window->depthBits(), 24);
  EXPECT_GE(window->stencilBits(), 8);
  EXPECT_EQ(window->colorBits(), 32);
  EXPECT_EQ(window->swapInterval(), 1);
  EXPECT_EQ(window->stage()->color, 0x112233);
  EXPECT_EQ(window->stage()->stageWidth, 320);
  // The window's stage shows the display root.
  EXPECT_EQ(kit::Lib::current()->stage(), window->stage().get());
}

TEST(WindowGLTest, FrameDispatchesEnterFrameAndQuitEndsTheLoop) {
  auto attributes = smallWindow();
  kit::Application app;
  const auto& window = app.createWindow(attributes);
  int frames = 0;
  window->stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::listener([&](kit::Event&) {
                                      // Counts before it compares, so the third frame quits. The 7
                                      // shows that the result of exec is the code given to quit
                                      // and not a default of 0.
                                      if (++frames == 3) app.quit(7);
                                    }));
  EXPECT_EQ(app.exec(), 7);
  EXPECT_EQ(frames, 3);
}

TEST(WindowGLTest, ClosedWindowIsHarmless) {
  auto attributes = smallWindow();
  auto window = std::make_shared<kit::Window>(attributes);
  window->close();
  // Closed a second time on purpose; this and the calls after it must cope with a window that is
  // already gone.
  window->close();
  window->resize(10, 10);
  window->present();
  EXPECT_TRUE(window->closed());
}

// The engine keeps the stage until its own reset, which at process exit
// comes after the application and its window are gone.
TEST(WindowGLTest, AStageThatOutlivesItsWindowNoLongerPointsAtIt) {
  // Declared outside the block so that it lives on when the window's last owner in this test goes
  // at the closing brace.
  kit::StagePtr stage;
  {
    auto window = std::make_shared<kit::Window>(smallWindow());
    stage = window->stage();
    EXPECT_EQ(stage->window(), window.get());
  }
  EXPECT_EQ(stage->window(), nullptr);
}

TEST(WindowGLTest, AnErrorInAFrameEndsThatFrameOnly) {
  testing_support::TraceCapture capture;
  auto attributes = smallWindow();
  kit::Application app;
  const auto& window = app.createWindow(attributes);
  int frames = 0;
  window->stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::listener([&](kit::Event&) {
                                      // Quits before the throw, which leaves the listener: in the
                                      // other order frame 3 would never reach quit and the loop
                                      // would not end.
                                      if (++frames == 3) app.quit(0);
                                      throw runtime::Error(runtime::Dynamic(frames));
                                    }));
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(frames, 3);
  // The text carries the frame number that was thrown, so a 2 proves that the loop went on after
  // the error of frame 1.
  EXPECT_TRUE(capture.contains("Error in frame: 2"));
}

TEST(WindowGLTest, AnErrorInAnInputListenerLosesThatEventOnly) {
  testing_support::TraceCapture capture;
  kit::Application app;
  const auto& window = app.createWindow(smallWindow());
  std::vector<int> heard;
  window->stage()->addEventListener(kit::KeyboardEvent::KEY_DOWN, kit::EventDispatcher::listener([&](kit::Event& e) {
                                      const int code = static_cast<kit::KeyboardEvent&>(e).keyCode;
                                      // Noted before the throw, so the failing key is in the list
                                      // as well.
                                      heard.push_back(code);
                                      if (code == 65) runtime::throwText("key listener failed");
                                    }));
  int frames = 0;
  window->stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::listener([&](kit::Event&) {
                                      if (++frames == 2) app.quit(0);
                                    }));
  for (SDL_Keycode key : {SDLK_a, SDLK_b}) {
    // SDL copies a pushed event into its queue, so this local may go out of scope. Both keys are
    // waiting before exec starts, which is why two frames are enough.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window->id();
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  EXPECT_EQ(app.exec(), 0) << "the game goes on";
  EXPECT_EQ(frames, 2);
  // SDL's own code for the A key is 97; the listener gets the kit's code, 65.
  EXPECT_EQ(heard, (std::vector<int>{65, 66})) << "the event after the failing one still arrives";
  EXPECT_TRUE(capture.contains("key listener failed"));
}

}  // namespace
