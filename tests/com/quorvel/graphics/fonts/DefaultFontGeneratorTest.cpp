/*
 * Checks the built-in font that is generated from embedded data and stored under the name
 * "default", and how the strip loader cuts an image into glyph rectangles. The fixture generates
 * and fetches the font before each test, so the tests compare a fresh font with known codes, tiles
 * and sizes.
 */
#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"

#include <gtest/gtest.h>

#include "com/quorvel/graphics/fonts/BitmapFont.h"

namespace {

using quorvel::graphics::fonts::BitmapFont;
using quorvel::graphics::fonts::DefaultFontGenerator;

class DefaultFontGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefaultFontGenerator::generateAndStoreDefaultFont();
    font = BitmapFont::fetch("default");
    ASSERT_NE(font, nullptr);
  }
  std::shared_ptr<BitmapFont> font;
};

TEST_F(DefaultFontGeneratorTest, TheDataHoldsNinetySixRecordsOfTheirStatedSize) {
  EXPECT_EQ(DefaultFontGenerator::fontData.size(), 2867u);
  EXPECT_EQ(font->getTileset()->numRects(), 96);
  EXPECT_EQ(font->get_numLetters(), 96);
  EXPECT_EQ(font->glyphs().size(), 94u) << "39 and 125 appear twice";
  EXPECT_EQ(font->getFontHeight(), 7) << "g, j, p, q and y are seven high";
  EXPECT_EQ(font->lineSpacing, 0);
  // The glyph string keeps the repeated codes, so it is 96 long while the lookup holds 94.
  EXPECT_EQ(font->_glyphString.size(), 96u);
}

TEST_F(DefaultFontGeneratorTest, GlyphTableMapsCodesToTheirTilesAndSizes) {
  struct Case {
    int code, tile, width, height;
  };
  // A tile can't be computed from its code: 65 sits at 65 - 32 = 33, but 39 is found at 64 and 92
  // at 95. Tiles start 7 pixels apart after a border of 1, so tile 33 has x = 232.
  for (const auto& c : {Case{32, 0, 3, 6}, Case{33, 1, 2, 6}, Case{65, 33, 5, 6}, Case{125, 93, 4, 6},
                        Case{39, 64, 2, 6}, Case{103, 71, 5, 7}, Case{92, 95, 4, 6}}) {
    const auto* g = font->glyph(c.code);
    ASSERT_NE(g, nullptr) << c.code;
    EXPECT_EQ(g->tileID, c.tile) << c.code;
    EXPECT_EQ(g->xadvance, c.width) << c.code;
    EXPECT_EQ(g->xoffset, 0);
    EXPECT_EQ(g->yoffset, 0);
    const auto rect = font->getTileset()->getRect(c.tile);
    EXPECT_EQ(rect.x, 1 + 7 * c.tile) << c.code;
    EXPECT_EQ(rect.y, 1);
    EXPECT_EQ(rect.width, c.width) << c.code;
    EXPECT_EQ(rect.height, c.height) << c.code;
  }
  EXPECT_EQ(font->glyph(96), nullptr);
  EXPECT_EQ(font->getTextWidth("`"), 0);
  EXPECT_EQ(font->getTextWidth("!A"), 7);
}

TEST_F(DefaultFontGeneratorTest, TheStripIsCutIntoTheGlyphRectanglesAndItsBackgroundCleared) {
  kit::BitmapData strip(700, 9, true, 0xFF888888);
  // An "A" (ink and empty pixels both differ from the background).
  const char* rows[] = {"01100", "10010", "10010", "11110", "10010", "00000"};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) strip.setPixel32(1 + c, 1 + r, rows[r][c] == '1' ? 0xFFFFFFFF : 0);
  std::vector<kit::Rectangle> rects;
  BitmapFont scratch;
  auto prepared = scratch.prepareBitmapData(strip, rects);
  // The glyph's last column and last row hold only transparent pixels, yet these are not
  // background and count towards the rectangle: 5 by 6, not the 4 by 5 of the ink.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].x, 1);
  EXPECT_EQ(rects[0].width, 5);
  EXPECT_EQ(rects[0].height, 6);
  EXPECT_EQ(prepared->getPixel32(0, 0), 0u) << "the background becomes transparent";
  EXPECT_EQ(prepared->getPixel32(2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(strip.getPixel32(0, 0), 0xFF888888u) << "the input is not changed";

  DefaultFontGenerator::generateAndStoreDefaultFont();
  // The fixture still holds the first font, so the two addresses can't coincide.
  auto stored = BitmapFont::fetch("default");
  EXPECT_NE(stored, font) << "a second generation replaces the stored font";
  const auto last = stored->getTileset()->getRect(95);
  EXPECT_EQ(last.x, 666);
  EXPECT_EQ(last.width, 4);
}

TEST_F(DefaultFontGeneratorTest, WithoutAnImageTheStripLoaderKeepsOnlyTheLetters) {
  auto self = std::make_shared<BitmapFont>();
  self->loadPixelizer(nullptr, "ABC");
  EXPECT_EQ(self->_glyphString, "ABC");
  EXPECT_EQ(self->get_numLetters(), 0);
}

}  // namespace
