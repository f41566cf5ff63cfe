// Every kind of PNG reads as the same ARGB words, whole or a band of rows
// at a time; a damaged file is a problem naming it, also when the damage
// lies past the rows already read.
#include "kit/display/PngReader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Named: the test files of a batch share one compilation unit.
namespace png_reader {

using kit::PngReader;

// A PNG of the given kind, written by libpng's own writer. `rows` holds
// the samples of each row as the kind stores them (big-endian for 16 bits).
struct Kind {
  // Handed to libpng unchanged, so the pair must be one that PNG allows.
  int colorType, bitDepth;
  bool interlaced = false;
  std::vector<png_color> palette = {};
  // Alpha of the first palette entries, in palette order; when empty, no tRNS chunk is written.
  std::vector<png_byte> transparency = {};
};

// Encodes into memory: libpng hands each piece of output to a callback that appends it to `out`.
// The height is the number of rows, and each row must hold enough bytes for `width` pixels of the
// kind, since libpng reads them through bare pointers.
std::vector<uint8_t> writePng(const Kind& kind, int width, const std::vector<std::vector<png_byte>>& rows) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        // The lambda must turn into a plain C function pointer, so it cannot capture `out` and
        // gets it back through libpng's io pointer.
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()), kind.bitDepth,
               kind.colorType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // come ahead of the pixels.
  if (!kind.palette.empty()) png_set_PLTE(png, info, kind.palette.data(), static_cast<int>(kind.palette.size()));
  if (!kind.transparency.empty())
    png_set_tRNS(png, info, kind.transparency.data(), static_cast<int>(kind.transparency.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  // libpng asks for non-const row pointers though it only reads the rows. The pointers stay valid
  // because `rows` outlives the write.
  for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Returns no words at all when the read fails, so rows decoded before the damage cannot pass for
// an image. The problem is copied out on success too, which lets callers check that it is empty.
std::vector<uint32_t> readAll(const std::vector<uint8_t>& bytes, std::string* problem = nullptr) {
  PngReader reader(bytes, "image.png");
  std::vector<uint32_t> words(static_cast<size_t>(reader.width()) * reader.height());
  const bool read = reader.readAll(words.data());
  if (problem) *problem = reader.problem();
  return read ? words : std::vector<uint32_t>{};
}

// Straight alpha shows in the palette case: entry 0 has alpha 0 yet keeps its red, 0x00FF0000,
// where premultiplied words would be 0. Entry 1 is blue with alpha 127, giving 0x7F0000FF.
TEST(PngReaderTest, EveryKindOfPngReadsAsStraightAlphaArgb) {
  const struct {
    const char* what;
    Kind kind;
    std::vector<std::vector<png_byte>> rows;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"8-bit RGBA", {PNG_COLOR_TYPE_RGBA, 8}, {{10, 20, 30, 255, 200, 100, 50, 128}}, {0xFF0A141E, 0x80C86432}},
      {"8-bit RGB, opaque", {PNG_COLOR_TYPE_RGB, 8}, {{1, 2, 3, 250, 251, 252}}, {0xFF010203, 0xFFFAFBFC}},
      {"a palette with transparency",
       {PNG_COLOR_TYPE_PALETTE, 8, false, {{255, 0, 0}, {0, 0, 255}}, {0, 127}},
       {{0, 1, 1}},
       {0x00FF0000, 0x7F0000FF, 0x7F0000FF}},
      {"8-bit grey", {PNG_COLOR_TYPE_GRAY, 8}, {{0, 77, 255}}, {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}},
      {"grey with alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {{90, 0, 90, 255}}, {0x005A5A5A, 0xFF5A5A5A}},
      {"1-bit grey", {PNG_COLOR_TYPE_GRAY, 1}, {{0b10100000}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      // The high byte of each 16-bit sample.
      {"16-bit RGBA", {PNG_COLOR_TYPE_RGBA, 16}, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x80, 0xFF}}, {0x8012569A}},
      {"interlaced 8-bit RGBA",
       {PNG_COLOR_TYPE_RGBA, 8, true},
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
       {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F, 0x14111213, 0x18151617}},
  };
  for (const auto& c : cases) {
    // The width follows from the expected words: the interlaced case has 6 for 2 rows, so it is 3
    // wide, and the 1-bit case uses only the top 3 bits of its byte.
    const int width = static_cast<int>(c.expected.size() / c.rows.size());
    std::string problem;
    EXPECT_EQ(readAll(writePng(c.kind, width, c.rows), &problem), c.expected) << c.what;
    EXPECT_EQ(problem, "") << c.what;
  }
}

// Noise, so the compressed pixels are about as long as the pixels.
std::vector<std::vector<png_byte>> noiseRows(int width, int height) {
  // The seed is fixed and the generator local, so equal sizes give equal rows on every call. The
  // interlaced test relies on this when it builds its image twice.
  std::mt19937 random(7);
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height), std::vector<png_byte>(size_t(width) * 4));
  for (auto& row : rows)
    for (auto& sample : row) sample = static_cast<png_byte>(random());
  return rows;
}

TEST(PngReaderTest, BandsOfAnySizeReadTheSameRowsAsTheWholeImage) {
  constexpr int WIDTH = 40, HEIGHT = 50;
  const auto bytes = writePng({PNG_COLOR_TYPE_RGBA, 8}, WIDTH, noiseRows(WIDTH, HEIGHT));
  const auto whole = readAll(bytes);
  ASSERT_EQ(whole.size(), size_t(WIDTH) * HEIGHT);
  // One row at a time, a size that does not divide 50 (seven bands of 7, then one of 1), and the
  // whole image in one call.
  for (int band : {1, 7, 50}) {
    PngReader reader(bytes, "image.png");
    std::vector<uint32_t> rows;
    for (int y = 0; y < HEIGHT; y += band) {
      const int count = std::min(band, HEIGHT - y);
      std::vector<uint32_t> part(size_t(WIDTH) * count);
      ASSERT_TRUE(reader.readRows(part.data(), count)) << band << ": " << reader.problem();
      rows.insert(rows.end(), part.begin(), part.end());
    }
    EXPECT_EQ(rows, whole) << "bands of " << band;
    uint32_t beyond = 0;
    EXPECT_FALSE(reader.readRows(&beyond, 1)) << "no row past the last";
  }
}

TEST(PngReaderTest, ADamageIsAProblemNamingTheFileWhereverItLies) {
  constexpr int WIDTH = 64, HEIGHT = 64;
  const auto bytes = writePng({PNG_COLOR_TYPE_RGBA, 8}, WIDTH, noiseRows(WIDTH, HEIGHT));
  // Noise hardly shrinks, so 60% of the file reaches to about row 38 of 64, well past the 8 rows
  // read first below.
  const std::vector<uint8_t> cutInItsRows(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 6 / 10));
  auto garbled = bytes;
  // Damage starts after the 8-byte signature, the 25-byte IHDR chunk and the 8 bytes of length and
  // type that open the first IDAT: 41 in all. The last 12 bytes, the IEND chunk, are spared as
  // well. The header therefore still parses and the fault shows up only in the pixel data.
  for (size_t i = 41; i < garbled.size() - 12; i += 5) garbled[i] ^= 0x5A;
  const std::string damaged = "image.png is a damaged PNG image: ";

  for (const auto& file : {cutInItsRows, garbled}) {
    std::string problem;
    EXPECT_TRUE(readAll(file, &problem).empty());
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(problem.rfind(damaged, 0), 0u) << problem;
  }

  // Cut in its rows: the first rows read, the rest is a problem, and so is
  // every read after it.
  PngReader reader(cutInItsRows, "image.png");
  std::vector<uint32_t> rows(size_t(WIDTH) * HEIGHT);
  EXPECT_TRUE(reader.readRows(rows.data(), 8));
  EXPECT_FALSE(reader.readRows(rows.data(), HEIGHT - 8));
  EXPECT_EQ(reader.problem().rfind(damaged, 0), 0u) << reader.problem();
  // A single row is asked for, to show that the failure sticks and does not depend on the size of
  // the request.
  EXPECT_FALSE(reader.readRows(rows.data(), 1));

  // 20 bytes end inside the IHDR chunk: 8 of signature, 8 of length and type, then the width but
  // no height.
  const std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 20);
  PngReader cutInItsHeader(headerOnly, "image.png");
  EXPECT_FALSE(cutInItsHeader.ok());
  EXPECT_EQ(cutInItsHeader.problem().rfind(damaged, 0), 0u) << cutInItsHeader.problem();
}

// Adam7 spreads the pixels over seven passes, so the first row is not complete until late in the
// file and cannot be handed out alone. The refusal must leave the reader usable, which the readAll
// after it proves.
TEST(PngReaderTest, AnInterlacedFileIsReadWholeOnly) {
  const auto bytes = writePng({PNG_COLOR_TYPE_RGBA, 8, true}, 4, noiseRows(4, 4));
  PngReader reader(bytes, "image.png");
  EXPECT_TRUE(reader.interlaced());
  uint32_t row[4];
  EXPECT_FALSE(reader.readRows(row, 1));
  EXPECT_TRUE(reader.ok()) << "refused, not damaged";
  std::vector<uint32_t> whole(16);
  EXPECT_TRUE(reader.readAll(whole.data()));
  // The same noise written without interlacing must decode to the same words.
  EXPECT_EQ(whole, readAll(writePng({PNG_COLOR_TYPE_RGBA, 8}, 4, noiseRows(4, 4))));
}

}  // namespace png_reader
