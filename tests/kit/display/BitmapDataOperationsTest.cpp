// The CPU pixel operations of BitmapData: copies, channel copies,
// thresholds, byte access, draw through the software compositor, and the
// dropped-CPU-copy state.
#include <gtest/gtest.h>

#include "kit/ColorMatrixFilter.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilemap.h"
#include "support/ErrorText.h"

namespace {

using kit::BitmapData;
using kit::Point;
using kit::Rectangle;
using testing_support::errorOf;

// A 4 by 4 image whose pixel (x, y) is opaque with red x*16 and green y*16.
std::shared_ptr<BitmapData> ramp() {
  auto image = std::make_shared<BitmapData>(4, 4, true, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      image->setPixel32(x, y, 0xFF000000u | (uint32_t(x * 16) << 16) | (uint32_t(y * 16) << 8));
  return image;
}

TEST(BitmapDataOperationsTest, CopyPixelsClipsAgainstBothImages) {
  auto source = ramp();
  BitmapData target(3, 3, true, 0);
  // The source rectangle starts left of the source and ends right of the
  // target: only the overlap is copied, each pixel to its own place.
  target.copyPixels(*source, Rectangle(-1, 1, 4, 2), Point(0, 1));
  EXPECT_EQ(target.getPixel32(0, 1), 0u);  // from x = -1: outside the source
  EXPECT_EQ(target.getPixel32(1, 1), source->getPixel32(0, 1));
  EXPECT_EQ(target.getPixel32(2, 2), source->getPixel32(1, 2));
  EXPECT_EQ(target.getPixel32(1, 0), 0u);
}

TEST(BitmapDataOperationsTest, CopyPixelsOntoItselfReadsThePixelsBeforeTheCopy) {
  auto image = ramp();
  const auto before = image->clone();
  image->copyPixels(*image, Rectangle(0, 0, 3, 3), Point(1, 1));
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) EXPECT_EQ(image->getPixel32(x, y), before->getPixel32(x - 1, y - 1)) << x << "," << y;
}

TEST(BitmapDataOperationsTest, CopyPixelsReplacesOrMergesAndTakesAnAlphaBitmap) {
  BitmapData source(1, 1, true, 0x80FF0000);  // half-transparent red
  struct Case {
    const char* name;
    bool merge;
    uint32_t maskAlpha;  // 0 = no alpha bitmap
    uint32_t expected;
  };
  const Case cases[] = {
      {"replace", false, 0, 0x80FF0000},
      {"merge over blue", true, 0, 0xFF7F0080},
      {"replace through a half mask", false, 0x80, 0x40FF0000},
      {"merge through a half mask", true, 0x80, 0xFF3F00BF},
  };
  for (const auto& c : cases) {
    BitmapData target(1, 1, true, 0xFF0000FF);
    BitmapData mask(1, 1, true, c.maskAlpha << 24);
    target.copyPixels(source, source.rect(), Point(), c.maskAlpha ? &mask : nullptr, Point(), c.merge);
    const uint32_t p = target.getPixel32(0, 0);
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1) << c.name << std::hex << " " << p;
  }
}

TEST(BitmapDataOperationsTest, AnAlphaBitmapLinesUpWithTheSourceRectangle) {
  BitmapData source(3, 1, true, 0xFF00FF00);
  BitmapData mask(2, 1, true, 0);
  mask.setPixel32(0, 0, 0xFF000000);  // only its first pixel lets through
  BitmapData target(3, 1, true, 0);
  // The source rectangle starts at x = 1, so source pixel 1 meets mask
  // pixel 0 and source pixel 2 meets mask pixel 1.
  target.copyPixels(source, Rectangle(1, 0, 2, 1), Point(0, 0), &mask, Point(0, 0));
  EXPECT_EQ(target.getPixel32(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(target.getPixel32(1, 0) >> 24, 0u);
}

TEST(BitmapDataOperationsTest, CopyChannelMovesOneChannelOnly) {
  BitmapData source(2, 1, true, 0x00000000);
  source.setPixel32(0, 0, 0x40102030);
  source.setPixel32(1, 0, 0xC0405060);
  BitmapData target(2, 1, true, 0xFFAABBCC);
  target.copyChannel(source, source.rect(), Point(), kit::BitmapChannel::Alpha, kit::BitmapChannel::Alpha);
  EXPECT_EQ(target.getPixel32(0, 0), 0x40AABBCCu);
  EXPECT_EQ(target.getPixel32(1, 0), 0xC0AABBCCu);
  target.copyChannel(source, Rectangle(1, 0, 1, 1), Point(0, 0), kit::BitmapChannel::Green, kit::BitmapChannel::Red);
  EXPECT_EQ(target.getPixel32(0, 0), 0x4050BBCCu);
}

TEST(BitmapDataOperationsTest, ThresholdOperations) {
  auto source = std::make_shared<BitmapData>(3, 1, true, 0);
  source->setPixel32(0, 0, 0xFF000010);
  source->setPixel32(1, 0, 0xFF000020);
  source->setPixel32(2, 0, 0xFF000030);
  struct Case {
    const char* op;
    int passed;
    uint32_t first, last;
  };
  const Case cases[] = {
      {"<", 1, 0xFFFFFFFF, 0xFF000030},  {"<=", 2, 0xFFFFFFFF, 0xFF000030}, {">", 1, 0xFF000010, 0xFFFFFFFF},
      {">=", 2, 0xFF000010, 0xFFFFFFFF}, {"==", 1, 0xFF000010, 0xFF000030}, {"!=", 2, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    auto target = source->clone();
    EXPECT_EQ(target->threshold(*source, source->rect(), Point(), c.op, 0xFF000020, 0xFFFFFFFF), c.passed) << c.op;
    EXPECT_EQ(target->getPixel32(0, 0), c.first) << c.op;
    EXPECT_EQ(target->getPixel32(2, 0), c.last) << c.op;
  }
  // The mask limits what is compared: only blue here.
  auto target = source->clone();
  EXPECT_EQ(target->threshold(*source, source->rect(), Point(), "==", 0x00000020, 0xFF00FF00, 0x000000FF), 1);
  EXPECT_EQ(target->getPixel32(1, 0), 0xFF00FF00u);
  EXPECT_NE(errorOf([&] { target->threshold(*source, source->rect(), Point(), "=<", 0); }), "");
}

TEST(BitmapDataOperationsTest, GetAndSetPixelsAreArgbBytesRowByRow) {
  auto image = ramp();
  const auto bytes = image->getPixels(Rectangle(1, 2, 2, 1));
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 16, 32, 0, 0xFF, 32, 32, 0}));
  BitmapData copy(4, 4, true, 0);
  copy.setPixels(Rectangle(0, 0, 2, 1), bytes);
  EXPECT_EQ(copy.getPixel32(1, 0), image->getPixel32(2, 2));
  // Too few bytes: a text error, and nothing written.
  const std::vector<uint8_t> shortBytes(7, 0xFF);
  EXPECT_NE(errorOf([&] { copy.setPixels(Rectangle(2, 2, 2, 1), shortBytes); }), "");
  EXPECT_EQ(copy.getPixel32(2, 2), 0u);
}

TEST(BitmapDataOperationsTest, DrawingAnImageAppliesMatrixColourTransformAndClip) {
  auto source = ramp();
  BitmapData target(4, 4, true, 0);
  // A horizontal flip: x -> 3 - x + 1 (the image's width is 4).
  const kit::Matrix flip(-1, 0, 0, 1, 4, 0);
  const kit::ColorTransform noRed(0, 1, 1, 1);
  const Rectangle clip(0, 0, 2, 4);
  target.draw(*source, &flip, &noRed, kit::BlendMode::Normal, &clip);
  EXPECT_EQ(target.getPixel32(0, 1), 0xFF001000u);  // source (3, 1) without its red
  EXPECT_EQ(target.getPixel32(1, 3), 0xFF003000u);
  EXPECT_EQ(target.getPixel32(2, 0), 0u);  // outside the clip
}

TEST(BitmapDataOperationsTest, ATilemapDrawsThroughAColourTransformAndItsOwnSize) {
  // A font-like sheet: two white glyphs, drawn into a text image tinted
  // green, the second tile cut by the tilemap's width.
  auto sheet = std::make_shared<BitmapData>(4, 2, true, 0xFFFFFFFF);
  auto tileset = std::make_shared<kit::Tileset>(sheet);
  EXPECT_EQ(tileset->addRect(Rectangle(0, 0, 2, 2)), 0);
  EXPECT_EQ(tileset->addRect(Rectangle(2, 0, 2, 2)), 1);
  kit::Tilemap map(3, 2, tileset, false);
  map.addTile(std::make_shared<kit::Tile>(0, 0, 0));
  map.addTile(std::make_shared<kit::Tile>(1, 2, 0, 1, 1, 0.5));
  map.addTile(std::make_shared<kit::Tile>(7, 0, 0));  // no such rectangle: nothing
  BitmapData image(4, 2, true, 0);
  const kit::ColorTransform green(0, 1, 0, 1);
  image.draw(map, nullptr, &green);
  EXPECT_EQ(image.getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_NEAR(int(image.getPixel32(2, 0) >> 24), 128, 1);
  EXPECT_EQ(image.getPixel32(3, 0), 0u);  // beyond the tilemap's width
}

TEST(BitmapDataOperationsTest, ALayerKeepsAnEraseInsideItself) {
  // A layer holding a red square and an erasing square over part of it:
  // the erase cuts the red only, never the blue image beneath the layer.
  auto red = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(4, 1, true, 0xFFFF0000));
  auto eraser = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(2, 1, true, 0xFF000000));
  eraser->blendMode = kit::BlendMode::Erase;
  kit::Sprite layer;
  layer.addChild(red);
  layer.addChild(eraser);
  BitmapData target(4, 1, true, 0xFF0000FF);
  target.draw(layer, nullptr, nullptr, kit::BlendMode::Layer);
  EXPECT_EQ(target.getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.getPixel32(3, 0), 0xFFFF0000u);
  // Without the layer the erase reaches the image itself.
  BitmapData plain(4, 1, true, 0xFF0000FF);
  plain.draw(layer);
  EXPECT_EQ(plain.getPixel32(0, 0) >> 24, 0u);
}

TEST(BitmapDataOperationsTest, AFilteredChildIsDrawnThroughItsColourMatrix) {
  auto bitmap = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF));
  // Keeps red only.
  bitmap->filters.push_back(std::make_shared<kit::ColorMatrixFilter>(
      std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  kit::Sprite root;
  root.addChild(bitmap);
  BitmapData target(1, 1, true, 0);
  target.draw(root);
  EXPECT_EQ(target.getPixel32(0, 0), 0xFFFF0000u);
}

TEST(BitmapDataOperationsTest, WithoutItsCpuCopyAnImageKeepsItsSizeButReadsEmpty) {
  auto image = ramp();
  image->disposeSoftwareBuffer();
  EXPECT_TRUE(image->softwareBufferDropped());
  EXPECT_FALSE(image->readable());
  EXPECT_EQ(image->width(), 4);
  EXPECT_EQ(image->getPixel32(1, 1), 0u);
  image->setPixel32(1, 1, 0xFFFFFFFF);
  image->fillRect(image->rect(), 0xFFFFFFFF);
  EXPECT_TRUE(image->getPixels(image->rect()).empty());
  // Drawing it into another image draws nothing.
  BitmapData target(4, 4, true, 0);
  target.draw(*image);
  EXPECT_EQ(target.getPixel32(1, 1), 0u);
}

TEST(BitmapDataOperationsTest, SizesThatWouldTakeGigabytesAreATextError) {
  EXPECT_NE(errorOf([] { BitmapData(100000, 100000); }), "");
  EXPECT_NE(errorOf([] { BitmapData(BitmapData::MAX_SIDE + 1, 1); }), "");
  EXPECT_EQ(errorOf([] { BitmapData(0, 5); }), "");
}

}  // namespace
