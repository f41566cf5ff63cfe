/*
 * Checks the path from pixels to PNG and back, and what becomes of input that cannot be decoded.
 * The decoding tests give the same bytes to fromBytes directly and to fromFile by way of image.png
 * in a temporary folder. For foreign or damaged data the first returns null quietly while the
 * second throws a text that starts with the path; a size beyond the limits makes both throw.
 * errorOf catches the throw and hands back its text, so a table row can state the outcome in full.
 * The tests at the end need no file: they cover access outside the image, opaque images and empty
 * sizes.
 */
#include "kit/display/BitmapData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kit/system/FileLimits.h"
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
  // Alpha is 0 but blue is 0xFF: the colour of a pixel that shows nothing must survive too, since
  // the whole pixel buffers are compared below.
  image.setPixel32(2, 1, 0x000000FF);
  const auto png = image.encodePNG();
  // This stops the test on failure, because the next check indexes the bytes and would read past
  // an empty result.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  auto decoded = BitmapData::fromBytes(png);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->pixels(), image.pixels());
}

TEST(BitmapDataTest, BytesThatAreNoImageGiveNull) {
  // The first four bytes match the PNG signature and the fifth does not, so a check of the letters
  // alone would let this through.
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_EQ(BitmapData::fromBytes(junk), nullptr);
  EXPECT_EQ(BitmapData::fromBytes({}), nullptr);
  // A file that cannot be opened gives null without a throw, unlike a file that opens and holds no
  // usable PNG.
  EXPECT_EQ(BitmapData::fromFile("/nonexistent/image.png"), nullptr);
}

// The files hold a header and no pixels: decoding one gives null, so the
// size error shows the size was refused before decoding began.
TEST(BitmapDataTest, AnImageLargerThanTheLimitsIsRefusedFromItsHeader) {
  // Each refusal names the file (or "A PNG image" for bytes) and the limit
  // the header breaks: a side longer than 16384 pixels, or more pixels than
  // a decoded image may have.
  const auto tooLong = [](const std::string& name, int w, int h) {
    return name + ": an image of " + std::to_string(w) + " by " + std::to_string(h) +
           " pixels has a side longer than the 16384 pixels an image of the game may have";
  };
  const auto tooMany = [](const std::string& name, int w, int h) {
    return name + ": an image of " + std::to_string(w) + " by " + std::to_string(h) + " pixels is more than the " +
           std::to_string(kit::file_limits::MAX_DECODED_PIXELS) + " pixels an image of the game may have";
  };
  using Message = std::function<std::string(const std::string&, int, int)>;
  // The first case breaks both limits, 16385 being one past the longest side and 16385 * 4096 =
  // 67,112,960 pixels being too many, and expects the text about the side: that check must come
  // first. The third has only 65,535 pixels, so its side alone condemns it. The last has a side of
  // exactly 16384, which is allowed, and fails on its pixel count.
  const struct {
    const char* what;
    int width, height;
    Message error;
  } cases[] = {
      {"a PNG one pixel too wide", 16385, 4096, tooLong},
      {"a PNG one pixel too tall", 1, 16385, tooLong},
      {"a PNG of one row, too wide", 65535, 1, tooLong},
      {"a PNG with one row too many pixels", 16384, 4097, tooMany},
  };
  testing_support::TempFolder folder;
  const std::string path = (folder.path() / "image.png").string();
  for (const auto& c : cases) {
    const auto bytes = testing_support::pngHeaderClaiming(c.width, c.height);
    std::shared_ptr<BitmapData> image;
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromBytes(bytes); }), c.error("A PNG image", c.width, c.height))
        << c.what;
    // The throw leaves the lambda before the assignment, so the pointer keeps the null it was
    // declared with.
    EXPECT_EQ(image, nullptr) << c.what;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromFile(path); }), c.error(path, c.width, c.height))
        << c.what << " read from a file";
  }
}

// A decoded image is held to fewer pixels than a new one: a PNG of a few
// hundred kilobytes claiming 8192 by 8192 would take a quarter of a
// gigabyte and many seconds to decode. The headers hold no pixels, so the
// largest size accepted is refused only once decoding begins.
TEST(BitmapDataTest, APngClaimingMorePixelsThanTheGameDecodesIsRefusedFromItsHeader) {
  constexpr int64_t LIMIT = kit::file_limits::MAX_DECODED_PIXELS;
  const auto tooMany = [](const std::string& name, int w, int h) {
    return name + ": an image of " + std::to_string(w) + " by " + std::to_string(h) + " pixels is more than the " +
           std::to_string(LIMIT) + " pixels an image of the game may have";
  };
  testing_support::TempFolder folder;
  const std::string path = (folder.path() / "image.png").string();
  const struct {
    const char* what;
    int width, height;
    bool refusedForSize;
  } cases[] = {
      {"a PNG of the largest size decoded", 4096, 4096, false},
      {"a PNG one row beyond it", 4096, 4097, true},
      {"a PNG of 8192 by 8192", 8192, 8192, true},
      {"a PNG of the largest size a new image may have", 16384, 4096, true},
  };
  // The product is 16,777,216 pixels. The row of 4097 adds just 4096 more, so the first two cases
  // sit on either side of the limit; with another limit they would no longer test its edge.
  ASSERT_EQ(int64_t(4096) * 4096, LIMIT) << "the cases follow the limit";
  for (const auto& c : cases) {
    const auto bytes = testing_support::pngHeaderClaiming(c.width, c.height);
    std::shared_ptr<BitmapData> image;
    // The accepted size also ends in null, for want of pixels, so the null check below cannot tell
    // it from a refusal. The error text does: none here for 4096 by 4096, and a damaged image
    // rather than a size when read from the file.
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromBytes(bytes); }),
              c.refusedForSize ? tooMany("A PNG image", c.width, c.height) : "")
        << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string error = errorOf([&] { image = BitmapData::fromFile(path); });
    if (c.refusedForSize)
      EXPECT_EQ(error, tooMany(path, c.width, c.height)) << c.what;
    else
      EXPECT_EQ(error.rfind(path + " is a damaged PNG image", 0), 0u) << c.what << ": " << error;
  }
}

// The bytes of a literal, its closing NUL left out.
template <size_t N>
std::vector<uint8_t> literalBytes(const char (&text)[N]) {
  // The length comes from the array's type, so zero bytes inside a literal are kept; read as a C
  // string, the Photoshop case would end after "8BPS". A char such as \xff becomes 0xFF whether or
  // not char is signed.
  return std::vector<uint8_t>(text, text + N - 1);
}

// Only PNG is decoded: a file of another format named ".png" never reaches
// a decoder (stb's HDR decoder spins for ever on a cut-off scanline).
TEST(BitmapDataTest, AFileOfAnotherFormatUnderAPngNameIsRefusedAsNotAPng) {
  // The last case has seven of the signature's eight bytes, so a match on a prefix is not enough
  // to count as PNG.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a Radiance HDR image with a cut-off scanline",
       literalBytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4 +X 64\n\x02\x02\x00\x40\x80\x7f")},
      {"a GIF", testing_support::gifHeaderClaiming(2, 2)},
      {"a GIF claiming 20000 by 1 pixels", testing_support::gifHeaderClaiming(20000, 1)},
      {"a Photoshop image", literalBytes("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00"
                                         "\x00\x02\x00\x00\x00\x02\x00\x08\x00\x03")},
      {"a JPEG", literalBytes("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")},
      {"a BMP", literalBytes("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"
                             "\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00")},
      {"a PNG signature cut short", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}},
  };
  testing_support::TempFolder folder;
  const std::string path = (folder.path() / "image.png").string();
  for (const auto& c : cases) {
    // The time covers both decoding calls and the writing of the file between them. A steady clock
    // is used because a change of the system's time cannot move it.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(BitmapData::fromBytes(c.bytes), nullptr) << c.what;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(errorOf([&] { BitmapData::fromFile(path); }), path + " is not a PNG image") << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
  }
}

TEST(BitmapDataTest, ACutOffOrDamagedPngIsRefused) {
  BitmapData whole(64, 64, true, 0);
  // Row i * 7 % 64 differs for each i, as 7 and 64 share no factor, so every column and every row
  // gets one pixel. Its red, green and blue are i, 2i and 3i, at most 189, so no byte carries into
  // the next: i = 10 puts 0xFF0A141E at (10, 6).
  for (int i = 0; i < 64; ++i) whole.setPixel32(i, (i * 7) % 64, 0xFF000000u | static_cast<uint32_t>(i * 0x010203));
  const auto png = whole.encodePNG();
  // The undamaged bytes must decode, or the refusals below would prove nothing about the damage.
  ASSERT_NE(BitmapData::fromBytes(png), nullptr);
  // The signature, the header and the 12 bytes of the closing chunk stay intact, so only what lies
  // between can cause the refusal. XOR with a value other than zero changes each byte it touches.
  auto damaged = png;
  // The pixel data starts after the signature (8 bytes), the header chunk
  // (25) and the data chunk's length and type (8).
  for (size_t i = 41; i < damaged.size() - 12; i += 3) damaged[i] ^= 0x5A;
  // The first cut, at byte 33, ends right after the signature (8) and header chunk (25): the size
  // can be read but no data chunk follows.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut off after its header", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
      {"cut off in its pixels", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"with its pixel data garbled", damaged},
  };
  testing_support::TempFolder folder;
  const std::string path = (folder.path() / "image.png").string();
  for (const auto& c : cases) {
    std::shared_ptr<BitmapData> image;
    EXPECT_EQ(errorOf([&] { image = BitmapData::fromBytes(c.bytes); }), "") << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    const std::string error = errorOf([&] { image = BitmapData::fromFile(path); });
    // rfind with position 0 tests whether the text starts this way. The reason after the colon is
    // left open, as it differs with the kind of damage.
    EXPECT_EQ(error.rfind(path + " is a damaged PNG image: ", 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(image, nullptr) << c.what;
  }
}

TEST(BitmapDataTest, PixelAccessOutsideTheImageIsHarmless) {
  BitmapData image(2, 2, true, 0x11223344);
  EXPECT_EQ(image.getPixel32(-1, 0), 0u);
  EXPECT_EQ(image.getPixel32(2, 0), 0u);
  image.setPixel32(5, 5, 0xFFFFFFFF);
  // Clipped to the image, this rectangle leaves only row 1, both columns; row 0 must keep its
  // first colour.
  image.fillRect(kit::Rectangle(-10, 1, 100, 100), 0xFF000000);
  EXPECT_EQ(image.getPixel32(0, 0), 0x11223344u);
  EXPECT_EQ(image.getPixel32(1, 1), 0xFF000000u);
  // getPixel leaves the alpha out, so opaque black reads as 0.
  EXPECT_EQ(image.getPixel(1, 1), 0);
}

TEST(BitmapDataTest, OpaqueImagesIgnoreAlpha) {
  BitmapData image(1, 1, false, 0x00123456);
  // Alpha is forced to 0xFF when the image is filled at construction as well as when a pixel is
  // set later.
  EXPECT_EQ(image.getPixel32(0, 0), 0xFF123456u);
  image.setPixel32(0, 0, 0x00ABCDEF);
  EXPECT_EQ(image.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, NegativeSizesGiveAnEmptyImage) {
  BitmapData image(-5, 3);
  // A negative width counts as 0. With no pixels to write, encodePNG gives no bytes rather than an
  // error.
  EXPECT_EQ(image.width(), 0);
  EXPECT_TRUE(image.pixels().empty());
  EXPECT_TRUE(image.encodePNG().empty());
}

}  // namespace
