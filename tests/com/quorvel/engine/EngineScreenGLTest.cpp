// The engine's answers to its window: full screen entered from outside, a
// window that left full screen by itself, a restored window.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "kit/app/Window.h"

namespace {

using quorvel::engine::Engine;

class EngineScreenGLTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto attributes = std::make_shared<kit::WindowAttributes>();
    attributes->width = 1024;
    attributes->height = 520;
    window = std::make_shared<kit::Window>(attributes);
    // The engine's main sprite moves to the window's stage.
    stage->removeChild(root);
    stage = window->stage();
    Engine::s.stage = stage;
    stage->addChild(root);
    engine = start();
    engine->listeners.fullscreenListeners = listOf([this](runtime::Args) { ++switches; });
  }
  void TearDown() override {
    engine = nullptr;
    EngineTest::TearDown();
    window = nullptr;
  }
  kit::WindowPtr window;
  quorvel::engine::EnginePtr engine;
  int switches = 0;
};

TEST_F(EngineScreenGLTest, AWindowMadeFullScreenFromOutsideSwitchesTheEngine) {
  const int screens = root->screens;
  window->setFullscreen(true);
  EXPECT_TRUE(engine->view.isFullScreen);
  EXPECT_EQ(root->screens, screens + 1);
  EXPECT_EQ(switches, 1);
  // The size change that follows is the engine's own.
  window->onResized(1280, 800);
  EXPECT_TRUE(engine->view.isFullScreen);
  EXPECT_EQ(switches, 1);
}

TEST_F(EngineScreenGLTest, OnlyAResizeAfterTheSwitchTakesTheEngineOutOfFullScreen) {
  // The switch's own resize comes while the window is not full screen yet.
  engine->listeners.fullscreenListeners = listOf([this](runtime::Args) {
    ++switches;
    stage->resize(1024, 520);
  });
  engine->view.setFullScreen(true);
  EXPECT_TRUE(engine->view.isFullScreen) << "its own resize is not the user leaving";
  EXPECT_EQ(switches, 1);
  EXPECT_FALSE(engine->view.ignoreResize);

  window->setFullscreen(true);
  window->setFullscreen(false);  // the system's shortcut, say
  EXPECT_TRUE(engine->view.isFullScreen);
  stage->resize(1024, 520);
  EXPECT_FALSE(engine->view.isFullScreen);
  EXPECT_EQ(switches, 2) << "in once and out once";
}

TEST_F(EngineScreenGLTest, ARestoredWindowIsMarkedFullScreenAgain) {
  engine->view.setFullScreen(true);
  ASSERT_FALSE(window->fullscreen()) << "the test's main sprite leaves the window alone";
  window->onRestored();
  EXPECT_TRUE(window->fullscreen());
  EXPECT_TRUE(engine->view.isFullScreen);
  engine->view.setFullScreen(false);
  window->setFullscreen(false);
  window->onRestored();
  EXPECT_FALSE(window->fullscreen()) << "a windowed engine leaves the window as it is";
}

}  // namespace
