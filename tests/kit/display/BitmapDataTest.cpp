#include "kit/display/BitmapData.h"

#include <gtest/gtest.h>

namespace {

using kit::BitmapData;

TEST(BitmapDataTest, PngEncodeAndDecodeKeepEveryPixel) {
  BitmapData image(3, 2, true, 0);
  image.setPixel32(0, 0, 0xFFFF0000);
  image.setPixel32(1, 0, 0x8000FF00);
  image.setPixel32(2, 1, 0x000000FF);
  const auto png = image.encodePNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  auto decoded = BitmapData::fromBytes(png);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->pixels(), image.pixels());
}

TEST(BitmapDataTest, BytesThatAreNoImageGiveNull) {
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_EQ(BitmapData::fromBytes(junk), nullptr);
  EXPECT_EQ(BitmapData::fromBytes({}), nullptr);
  EXPECT_EQ(BitmapData::fromFile("/nonexistent/image.png"), nullptr);
}

TEST(BitmapDataTest, PixelAccessOutsideTheImageIsHarmless) {
  BitmapData image(2, 2, true, 0x11223344);
  EXPECT_EQ(image.getPixel32(-1, 0), 0u);
  EXPECT_EQ(image.getPixel32(2, 0), 0u);
  image.setPixel32(5, 5, 0xFFFFFFFF);
  image.fillRect(kit::Rectangle(-10, 1, 100, 100), 0xFF000000);
  EXPECT_EQ(image.getPixel32(0, 0), 0x11223344u);
  EXPECT_EQ(image.getPixel32(1, 1), 0xFF000000u);
  EXPECT_EQ(image.getPixel(1, 1), 0);
}

TEST(BitmapDataTest, OpaqueImagesIgnoreAlpha) {
  BitmapData image(1, 1, false, 0x00123456);
  EXPECT_EQ(image.getPixel32(0, 0), 0xFF123456u);
  image.setPixel32(0, 0, 0x00ABCDEF);
  EXPECT_EQ(image.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, NegativeSizesGiveAnEmptyImage) {
  BitmapData image(-5, 3);
  EXPECT_EQ(image.width(), 0);
  EXPECT_TRUE(image.pixels().empty());
  EXPECT_TRUE(image.encodePNG().empty());
}

}  // namespace
