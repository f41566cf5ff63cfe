/*
 * Opens a real window from the game's attributes and checks what the window itself reports, so a
 * setting lost on the way shows up.
 */
#include <gtest/gtest.h>

#include "app/ApplicationMain.h"
#include "kit/app/Application.h"

namespace {

TEST(GameWindowGLTest, GameWindowIsCreatedAs1024By520FixedWithDepthStencilAndVsync) {
  kit::Application application;
  const auto& window = application.createWindow(app::ApplicationMain::windowAttributes());
  EXPECT_EQ(window->width(), 1024);
  EXPECT_EQ(window->height(), 520);
  EXPECT_EQ(window->title(), "Dizov_Orodeviz_4_32");
  EXPECT_FALSE(window->resizable());
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->frameRate(), 65);
  // Lower bounds, because a driver may grant more bits than were asked for.
  EXPECT_GE(window->depthBits(), 24);
  EXPECT_GE(window->stencilBits(), 8);
  EXPECT_EQ(window->colorBits(), 32);
  EXPECT_EQ(window->swapInterval(), 1);
  EXPECT_EQ(window->stage()->color, 0);
}

}  // namespace
