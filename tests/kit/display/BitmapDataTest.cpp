#include "kit/display/BitmapData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "support/ImageHeaders.h"
#include "support/TempFolder.h"

namespace {

using kit::BitmapData;
using testing_support::errorOf;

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

// The files hold a header and no pixels: decoding one gives null, so the
// size error shows the size was refused before decoding began.
TEST(BitmapDataTest, AnImageLargerThanTheLimitsIsRefusedFromItsHeader) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string error;
  } cases[] = {
      {"a PNG one pixel too wide", testing_support::pngHeaderClaiming(16385, 4096),
       "An image of 16385 by 4096 pixels is too large"},
      {"a PNG one pixel too tall", testing_support::pngHeaderClaiming(1, 16385),
       "An image of 1 by 16385 pixels is too large"},
      {"a PNG with one row too many pixels", testing_support::pngHeaderClaiming(16384, 4097),
       "An image of 16384 by 4097 pixels is too large"},
      {"a GIF too wide", testing_support::gifHeaderClaiming(20000, 1), "An image of 20000 by 1 pixels is too large"},
      {"a PNG of the largest size", testing_support::pngHeaderClaiming(16384, 4096), ""},
  };
  testing_support::TempFolder folder;
  const std::string path = (folder.path() / "image.png").string();
  for (const auto& c : cases) {
    std::shared_ptr<BitmapData> image;
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromBytes(c.bytes); }), c.error) << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromFile(path); }), c.error) << c.what << " read from a file";
  }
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
