// The engine's drawing pass and its shader layer on a real GL context: once
// an effect is enabled, each frame's draw makes the first pass capture what
// the display kit draws next, so the screen shows the scene through the
// effect; the HUD goes through it too until toggleShadersForHUD draws it
// after the passes; disabling shows the plain scene again.
#include <gtest/gtest.h>

#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "runtime/Class.h"
#include "support/HiddenWindow.h"

namespace {

using runtime::Dynamic;

constexpr int WIDTH = 1024, HEIGHT = 520;

class EngineShadersGLTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    window = testing_support::hiddenWindow(WIDTH, HEIGHT);
    quorvel::graphics::shaders::startup();
  }
  void TearDown() override {
    kit::Renderer::renderToBackBuffer();
    EngineTest::TearDown();
  }
  // One frame of the engine, then the display kit's drawing of the stage.
  kit::BitmapDataPtr frameShown() {
    frame(20);
    return window->renderer().renderToImage(*stage, WIDTH, HEIGHT, 0xFF000000);
  }
  kit::WindowPtr window;
};

TEST_F(EngineShadersGLTest, TheSceneAndTheHudAreShownThroughTheEnabledEffect) {
  auto engine = start();
  engine->master->addChild(
      std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, 0xFFC86432)));
  engine->hudLayer->addChild(
      std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(50, 50, true, 0xFF00FF00)));
  auto plain = frameShown();
  ASSERT_EQ(plain->getPixel32(512, 260), 0xFFC86432u);
  ASSERT_EQ(plain->getPixel32(10, 10), 0xFF00FF00u);

  const Dynamic invert(runtime::createInstance("com.quorvel.graphics.shaders.InvertShader"));
  invert.callMethod("enable", {});
  auto shown = frameShown();
  EXPECT_EQ(shown->getPixel32(512, 260), 0xFF379BCDu);
  EXPECT_EQ(shown->getPixel32(10, 10), 0xFFFF00FFu);

  Dynamic(engine).callMethod("toggleShadersForHUD", {});
  shown = frameShown();
  EXPECT_EQ(shown->getPixel32(512, 260), 0xFF379BCDu);
  EXPECT_EQ(shown->getPixel32(10, 10), 0xFF00FF00u);

  invert.callMethod("disable", {});
  shown = frameShown();
  EXPECT_EQ(shown->getPixel32(512, 260), 0xFFC86432u);
  EXPECT_EQ(shown->getPixel32(10, 10), 0xFF00FF00u);
}

}  // namespace
