// Scroll rectangles, drawn on screen by the GL renderer and into an image by
// BitmapData::draw: the shown part moves to the object's origin, nothing
// outside it is drawn, clips nest, and what follows the clipped object is
// drawn whole again. Both drawers must agree pixel for pixel.
#include <gtest/gtest.h>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"

namespace {

constexpr int WIDTH = 40, HEIGHT = 30;
constexpr uint32_t BLACK = 0xFF000000, RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF;

// beginFill gets the colour without its alpha byte, while the constants keep 0xFF there so that
// they can be compared with getPixel32 directly.
std::shared_ptr<kit::Shape> rect(uint32_t color, double x, double y, double w, double h) {
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(static_cast<int32_t>(color & 0xFFFFFF));
  shape->graphics->drawRect(x, y, w, h);
  shape->graphics->endFill();
  return shape;
}

// Red everywhere, with a green 4 by 3 patch at (10, 0) of its own space.
std::shared_ptr<kit::Sprite> patterned() {
  auto content = std::make_shared<kit::Sprite>();
  content->addChild(rect(RED, 0, 0, WIDTH, HEIGHT));
  content->addChild(rect(GREEN, 10, 0, 4, 3));
  return content;
}

struct Case {
  const char* name;
  // A function rather than a finished tree, so that each case builds its objects only when the
  // loop reaches it.
  std::function<std::shared_ptr<kit::DisplayObject>()> tree;
  // Pixels and the colour each must have.
  std::vector<std::tuple<int, int, uint32_t>> expected;
};

class ScrollRectGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(64, 64); }
  kit::WindowPtr window;
};

TEST_F(ScrollRectGLTest, BothDrawersClipAndScrollTheSame) {
  const std::vector<Case> cases = {
      {"scrolled and placed",
       [] {
         auto clipped = patterned();
         clipped->x = 5;
         clipped->y = 4;
         // Content x 10 lands on screen x 5, so the green patch shows at x 5 to 8 and y 4 to 6,
         // with red around it. The clip ends before x 5 + 8 = 13 and y 4 + 6 = 10.
         clipped->scrollRect = std::make_shared<kit::Rectangle>(10, 0, 8, 6);
         return clipped;
       },
       {{5, 4, GREEN},
        {8, 6, GREEN},
        {9, 4, RED},
        {12, 9, RED},
        {13, 4, BLACK},
        {5, 10, BLACK},
        {4, 4, BLACK},
        {5, 3, BLACK}}},
      {"inside a scaled parent",
       [] {
         auto parent = std::make_shared<kit::Sprite>();
         parent->scaleX = parent->scaleY = 2;
         auto clipped = patterned();
         // The rectangle is measured in the object's own space, so the parent's scale doubles it:
         // 5 by 4 becomes 10 by 8 pixels on screen.
         clipped->scrollRect = std::make_shared<kit::Rectangle>(0, 0, 5, 4);
         parent->addChild(clipped);
         return parent;
       },
       {{0, 0, RED}, {9, 7, RED}, {10, 0, BLACK}, {0, 8, BLACK}, {20, 0, BLACK}}},
      {"nested clips intersect",
       [] {
         auto outer = std::make_shared<kit::Sprite>();
         outer->scrollRect = std::make_shared<kit::Rectangle>(0, 0, 12, 12);
         auto inner = patterned();
         inner->x = 8;
         // Alone this would show x 8 to 17, but the outer clip ends before x 12, leaving 8 to 11.
         // Downwards the inner height of 10 is the tighter limit. Pixel (17, 5) is inside the
         // inner rectangle and outside the outer one, so it tells an intersection from a replaced
         // clip.
         inner->scrollRect = std::make_shared<kit::Rectangle>(0, 0, 10, 10);
         outer->addChild(inner);
         return outer;
       },
       {{8, 0, RED}, {11, 9, RED}, {12, 0, BLACK}, {17, 5, BLACK}, {8, 10, BLACK}, {7, 0, BLACK}}},
      {"an empty rectangle shows nothing, a later sibling shows whole",
       [] {
         auto parent = std::make_shared<kit::Sprite>();
         auto clipped = patterned();
         // A width of zero has to hide everything; it must not be taken for having no clip at all.
         clipped->scrollRect = std::make_shared<kit::Rectangle>(0, 0, 0, 10);
         parent->addChild(clipped);
         parent->addChild(rect(BLUE, 30, 20, 10, 10));
         return parent;
       },
       {{0, 0, BLACK}, {20, 10, BLACK}, {30, 20, BLUE}, {39, 29, BLUE}}},
      {"a sibling after a clipped one is not clipped",
       [] {
         auto parent = std::make_shared<kit::Sprite>();
         auto clipped = patterned();
         clipped->scrollRect = std::make_shared<kit::Rectangle>(0, 0, 4, 4);
         parent->addChild(clipped);
         // This lies wholly outside the 4 by 4 clip before it, so it would vanish if that clip
         // were still in force.
         parent->addChild(rect(BLUE, 20, 0, 20, 30));
         return parent;
       },
       {{0, 0, RED}, {4, 0, BLACK}, {20, 0, BLUE}, {39, 29, BLUE}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a plain root, so the clipped objects are never a draw's root.
    kit::Sprite root;
    root.addChild(c.tree());
    // The same tree goes through both drawers over the same black background, so any difference
    // comes from the drawing.
    auto screen = window->renderer().renderToImage(root, WIDTH, HEIGHT, BLACK);
    kit::BitmapData image(WIDTH, HEIGHT, false, BLACK);
    image.draw(root);
    for (const auto& [x, y, color] : c.expected) {
      EXPECT_EQ(screen->getPixel32(x, y), color) << "GL at " << x << ", " << y;
      EXPECT_EQ(image.getPixel32(x, y), color) << "software at " << x << ", " << y;
    }
    // The listed pixels pin down the right answer; this sweep covers the rest of the 40 by 30
    // image. ASSERT ends the whole test at the first difference, which avoids up to 1200 messages
    // but also leaves later cases unrun.
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
        ASSERT_EQ(screen->getPixel32(x, y), image.getPixel32(x, y)) << "drawers differ at " << x << ", " << y;
  }
}

TEST_F(ScrollRectGLTest, TheRootOfAnImageDrawIsDrawnWholeButTheScreenRootIsClipped) {
  auto root = patterned();
  // The rectangle is exactly the green patch, so clipped and unclipped results differ clearly.
  root->scrollRect = std::make_shared<kit::Rectangle>(10, 0, 4, 3);
  kit::BitmapData image(WIDTH, HEIGHT, false, BLACK);
  image.draw(*root);
  // draw ignores the root's own rectangle: red still fills the origin and the patch stays at x 10.
  EXPECT_EQ(image.getPixel32(0, 0), RED);
  EXPECT_EQ(image.getPixel32(10, 0), GREEN);
  auto screen = window->renderer().renderToImage(*root, WIDTH, HEIGHT, BLACK);
  // On screen the patch moves to the origin and covers x 0 to 3 and y 0 to 2; beyond that the
  // black background stays.
  EXPECT_EQ(screen->getPixel32(0, 0), GREEN);
  EXPECT_EQ(screen->getPixel32(3, 2), GREEN);
  EXPECT_EQ(screen->getPixel32(4, 0), BLACK);
  EXPECT_EQ(screen->getPixel32(0, 3), BLACK);
}

}  // namespace
