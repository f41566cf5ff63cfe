// Golden images of the kit's drawing at the game's size (1024 by 520):
// the vector primitives and fills, every blend mode on bitmaps, tilemaps
// and BitmapData::draw, a tilemap with scaled and translucent tiles, and a
// stage snapshot. Also the GL texture limit and GPU-only images.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ColorMatrixFilter.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "kit/display/Tilemap.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "support/ErrorText.h"
#include "support/GoldenImage.h"
#include "support/HiddenWindow.h"

namespace {

using kit::BitmapData;
using kit::BlendMode;
using testing_support::GoldenTolerance;
using testing_support::matchesGolden;

constexpr int GAME_WIDTH = 1024, GAME_HEIGHT = 520;
// Rasterisers and GL drivers differ on anti-aliased edges by a step or two;
// a wrong colour or a shifted shape differs by far more, on far more pixels.
constexpr GoldenTolerance TOLERANCE{3, 400};

std::filesystem::path golden(const char* name) {
  return std::filesystem::path(HELIX_SOURCE_DIR) / "tests" / "fixtures" / "golden" / name;
}

class DrawingGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(GAME_WIDTH, GAME_HEIGHT); }
  kit::BitmapDataPtr render(kit::DisplayObject& root, uint32_t background = 0xFF404040) {
    return window->renderer().renderToImage(root, GAME_WIDTH, GAME_HEIGHT, background);
  }
  kit::WindowPtr window;
};

// An 8 by 8 checker of two colours with a transparent corner pixel.
kit::BitmapDataPtr checker(uint32_t a, uint32_t b) {
  auto image = std::make_shared<BitmapData>(8, 8, true, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image->setPixel32(x, y, ((x / 4 + y / 4) % 2) ? a : b);
  image->setPixel32(0, 0, 0);
  return image;
}

TEST_F(DrawingGLTest, VectorPrimitivesAndFills) {
  kit::Sprite root;
  auto shape = std::make_shared<kit::Shape>();
  auto& g = *shape->graphics;
  // Outlines: lines, a rectangle, a rounded rectangle and a circle.
  g.lineStyle(3, 0xFFFF00, 1);
  g.moveTo(20, 20);
  g.lineTo(200, 60);
  g.lineTo(40, 120);
  g.lineStyle(1, 0x00FFFF, 1);
  g.drawRect(220, 20, 120, 80);
  g.lineStyle(4, 0xFF00FF, 0.5);
  g.drawRoundRect(360, 20, 140, 80, 30, 30);
  g.lineStyle();  // none: the next shapes have no outline
  // Several rectangles in one fill, a translucent circle over them.
  g.beginFill(0x3080FF, 1);
  g.drawRect(20, 150, 60, 60);
  g.drawRect(100, 150, 60, 60);
  g.drawRect(180, 150, 60, 60);
  g.endFill();
  g.beginFill(0xFF2020, 0.5);
  g.drawCircle(130, 180, 50);
  g.endFill();
  g.lineStyle(2, 0xFFFFFF, 1);
  g.beginFill(0x20C040, 1);
  g.drawRoundRect(280, 140, 160, 90, 40, 20);
  g.drawCircle(520, 185, 45);
  g.endFill();
  g.lineStyle();
  // Bitmap fills: no matrix (the image at the origin, repeated), a matrix
  // that scales and rotates, repeat off, and smoothing on.
  auto tile = checker(0xFFFFFFFF, 0xFF2040A0);
  g.beginBitmapFill(tile);
  g.drawRect(20, 260, 200, 100);
  g.endFill();
  kit::Matrix m;
  m.scale(3, 3);
  m.rotate(0.5);
  m.translate(300, 260);
  g.beginBitmapFill(tile, &m);
  g.drawRect(240, 260, 200, 100);
  g.endFill();
  kit::Matrix at(4, 0, 0, 4, 470, 270);
  g.beginBitmapFill(tile, &at, false);
  g.drawRect(460, 260, 200, 100);
  g.endFill();
  kit::Matrix smooth(6, 0, 0, 6, 700, 260);
  g.beginBitmapFill(tile, &smooth, true, true);
  g.drawRect(680, 260, 200, 100);
  g.endFill();
  // The vertical gradient, top to bottom.
  g.beginVerticalGradientFill(0x102080, 1, 0xF0A020, 1, 390, 500);
  g.drawRect(20, 380, 980, 120);
  g.endFill();
  root.addChild(shape);
  // A whole shape at half alpha over the others.
  auto half = std::make_shared<kit::Shape>();
  half->graphics->beginFill(0xFFFFFF);
  half->graphics->drawRect(0, 0, 300, 100);
  half->x = 600;
  half->y = 40;
  half->alpha = 0.5;
  root.addChild(half);
  EXPECT_TRUE(matchesGolden(*render(root), golden("kit-graphics.png"), TOLERANCE));
}

// The source of each blend cell: a 48 by 48 image, opaque on its left
// half and half transparent on its right, with colour ramps.
kit::BitmapDataPtr blendSource() {
  auto image = std::make_shared<BitmapData>(48, 48, true, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const uint32_t a = x < 24 ? 0xFF : 0x80;
      image->setPixel32(x, y, (a << 24) | (uint32_t(x * 5) << 16) | (uint32_t(255 - y * 5) << 8) | 0x60);
    }
  return image;
}

// What lies beneath: horizontal bands of four colours over the whole game.
kit::BitmapDataPtr blendBackground() {
  auto image = std::make_shared<BitmapData>(GAME_WIDTH, GAME_HEIGHT, false, 0);
  const uint32_t bands[] = {0xFF202020, 0xFFE0E0E0, 0xFFC03060, 0xFF3090C0};
  for (int y = 0; y < GAME_HEIGHT; ++y) image->fillRect(kit::Rectangle(0, y, GAME_WIDTH, 1), bands[(y / 12) % 4]);
  return image;
}

TEST_F(DrawingGLTest, EveryBlendModeOnBitmapsTilemapsAndDraw) {
  kit::Sprite root;
  auto background = blendBackground();
  root.addChild(std::make_shared<kit::Bitmap>(background));
  auto source = blendSource();
  auto tileset = std::make_shared<kit::Tileset>(source);
  tileset->addRect(kit::Rectangle(0, 0, 48, 48));
  // The rows start a whole band period (48) apart, over the same bands.
  // Row 3 is drawn on the CPU: the background's band of that row, with the
  // source drawn onto it in each mode, shown as one bitmap.
  auto drawn = std::make_shared<BitmapData>(GAME_WIDTH, 60, false, 0);
  drawn->copyPixels(*background, kit::Rectangle(0, 336, GAME_WIDTH, 60), kit::Point(0, 0));
  for (int code = 0; code < kit::BLEND_MODE_COUNT; ++code) {
    const auto mode = static_cast<BlendMode>(code);
    const double x = 20 + code * 66;
    auto bitmap = std::make_shared<kit::Bitmap>(source);
    bitmap->x = x;
    bitmap->y = 48;
    bitmap->blendMode = mode;
    root.addChild(bitmap);
    auto map = std::make_shared<kit::Tilemap>(48, 48, tileset, false);
    map->addTile(std::make_shared<kit::Tile>(0, 0, 0));
    map->x = x;
    map->y = 192;
    map->blendMode = mode;
    root.addChild(map);
    const kit::Matrix at(1, 0, 0, 1, x, 0);
    drawn->draw(*source, &at, nullptr, mode);
  }
  auto drawnBitmap = std::make_shared<kit::Bitmap>(drawn);
  drawnBitmap->y = 336;
  root.addChild(drawnBitmap);
  auto image = render(root);
  EXPECT_TRUE(matchesGolden(*image, golden("kit-blend-modes.png"), TOLERANCE));
  // The three rows agree cell by cell: the GL modes and the software
  // compositor use one definition. (Multiply's GL blend function matches
  // only over an opaque destination, which the bands are.)
  int differing = 0;
  for (int code = 0; code < kit::BLEND_MODE_COUNT; ++code)
    for (int y = 0; y < 48; ++y)
      for (int dx = 0; dx < 48; ++dx) {
        const int x = 20 + code * 66 + dx;
        const uint32_t sprite = image->getPixel32(x, 48 + y);
        const uint32_t software = drawn->getPixel32(x, y);
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
          most = std::max(most, std::abs(int((sprite >> shift) & 0xFF) - int((software >> shift) & 0xFF)));
        if (most > 3) ++differing;
        EXPECT_EQ(image->getPixel32(x, 192 + y), sprite) << kit::blendModeName(static_cast<BlendMode>(code));
      }
  EXPECT_EQ(differing, 0);
}

TEST_F(DrawingGLTest, TilemapWithScaledAndTranslucentTilesAndAStageSnapshot) {
  auto stage = window->stage();
  stage->color = 0x203040;
  auto sheet = checker(0xFFFFC040, 0xFF40A0FF);
  auto tileset = std::make_shared<kit::Tileset>(sheet);
  tileset->addRect(kit::Rectangle(0, 0, 4, 4));  // transparent corner, blue
  tileset->addRect(kit::Rectangle(4, 0, 4, 4));  // yellow
  tileset->addRect(kit::Rectangle(0, 0, 8, 8));  // the whole checker
  auto map = std::make_shared<kit::Tilemap>(600, 300, tileset, false);
  map->addTile(std::make_shared<kit::Tile>(0, 10, 10, 10, 10));
  map->addTile(std::make_shared<kit::Tile>(1, 60, 10, 10, 5, 0.5));
  map->addTile(std::make_shared<kit::Tile>(2, 120, 40, 20, 20, 0.75));
  // Cut by the tilemap's right and bottom edges.
  map->addTile(std::make_shared<kit::Tile>(2, 560, 260, 10, 10));
  map->x = 100;
  map->y = 60;
  map->rotation = 10;
  stage->addChild(map);
  // A second, smoothed and tinted tilemap.
  auto tinted = std::make_shared<kit::Tilemap>(200, 200, tileset, true);
  tinted->addTile(std::make_shared<kit::Tile>(2, 0, 0, 12.5, 12.5));
  tinted->colorTransform = kit::ColorTransform(1, 0.5, 0.2, 1);
  tinted->x = 780;
  tinted->y = 260;
  stage->addChild(tinted);
  auto snapshot = stage->snapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(matchesGolden(*snapshot, golden("kit-tilemap-snapshot.png"), TOLERANCE));
  // Without a GL context behind it the stage is drawn by the software
  // compositor, to the same picture.
  auto detached = kit::Stage::create(GAME_WIDTH, GAME_HEIGHT);
  detached->color = stage->color;
  detached->addChild(map);
  detached->addChild(tinted);
  EXPECT_TRUE(matchesGolden(*detached->snapshot(), golden("kit-tilemap-snapshot.png"), TOLERANCE));
}

TEST_F(DrawingGLTest, AnImageWithoutItsCpuCopyIsStillDrawnFromItsTexture) {
  auto data = std::make_shared<BitmapData>(2, 2, false, 0xFF00FF00);
  data->uploadTexture(true);
  EXPECT_FALSE(data->readable());
  EXPECT_EQ(data->getPixel32(0, 0), 0u);
  kit::Sprite root;
  root.addChild(std::make_shared<kit::Bitmap>(data));
  EXPECT_EQ(render(root)->getPixel32(1, 1), 0xFF00FF00u);
}

TEST_F(DrawingGLTest, SizesBeyondTheTextureLimitAreRefused) {
  const int max = kit::GLTexture::maxTextureSize();
  ASSERT_GT(max, 0);
  EXPECT_FALSE(kit::GLTexture::fits(max + 1, 1));
  EXPECT_FALSE(kit::GLTexture::fits(0, 1));
  EXPECT_NE(testing_support::errorOf([&] { BitmapData::createGPUTexture(max + 1); }), "");
  EXPECT_NE(testing_support::errorOf([&] { BitmapData::createGPUTexture(0); }), "");
  EXPECT_NE(testing_support::errorOf([&] { window->renderer().renderToImage(*window->stage(), max + 1, 1, 0); }), "");
  // A GPU-only image is drawn (transparent) and cannot be read.
  auto gpu = BitmapData::createGPUTexture(16);
  EXPECT_FALSE(gpu->readable());
  EXPECT_EQ(gpu->width(), 16);
  kit::Sprite root;
  root.addChild(std::make_shared<kit::Bitmap>(gpu));
  EXPECT_EQ(render(root, 0xFF102030)->getPixel32(5, 5), 0xFF102030u);
}

}  // namespace
