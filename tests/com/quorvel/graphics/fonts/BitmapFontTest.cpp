/*
 * Checks how a bitmap font turns a BMFont XML description and a sheet image into glyph metrics and
 * tile rectangles, and how it measures and draws text from them. fontOf writes the description
 * from a short glyph list and loads it over a white sheet, so the expected numbers follow from
 * that list. Loading comes first, as it fills the glyph table and tileset that measuring and
 * drawing work from.
 */
#include "com/quorvel/graphics/fonts/BitmapFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/display/Tilemap.h"
#include "kit/xml/Xml.h"

namespace {

using quorvel::graphics::fonts::BitmapFont;
using quorvel::graphics::fonts::BitmapFontPtr;

struct Char {
  int id, x, y, width, height, xoffset, yoffset, xadvance;
};

// A BMFont description of the given glyphs over a 64 × 16 image.
BitmapFontPtr fontOf(const std::vector<Char>& chars, int lineHeight = 12) {
  std::string text = "<font><info lspace=\"0\"/><common lineHeight=\"" + std::to_string(lineHeight) + "\"/><chars>";
  for (const auto& c : chars)
    text += "<char id=\"" + std::to_string(c.id) + "\" x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
            "\" width=\"" + std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\" xoffset=\"" +
            std::to_string(c.xoffset) + "\" yoffset=\"" + std::to_string(c.yoffset) + "\" xadvance=\"" +
            std::to_string(c.xadvance) + "\"/>";
  text += "</chars></font>";
  auto font = std::make_shared<BitmapFont>();
  font->loadAngelCode(std::make_shared<kit::BitmapData>(64, 16, true, 0xFFFFFFFF), kit::Xml::parse(text));
  return font;
}

// Decimal reading stops at the first character that is not a digit: "7px" gives 7, text without
// leading digits gives 0, and values past 32 bits are held at the nearest limit. A leading zero
// does not mean octal, so "012" is 12.
TEST(BitmapFontTest, AttributesReadAsHexadecimalOrTheirLeadingDecimalDigits) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (const auto& c :
       {Case{"12", 12}, Case{"0x1F", 31}, Case{"0X10", 16}, Case{"012", 12}, Case{"7px", 7}, Case{"-3", -3},
        Case{"abc", 0}, Case{"", 0}, Case{"0x", 0}, Case{"99999999999", INT32_MAX}, Case{"-99999999999", INT32_MIN}})
    EXPECT_EQ(BitmapFont::parseInt(c.text), c.value) << '"' << c.text << '"';
}

// The width of 10 exceeds the advance of 8, so loading raises the advance to 10 and drops the x
// offset of 3. The y offset is kept and counts towards the font height, 8 + 2 = 10.
TEST(BitmapFontTest, AGlyphWiderThanItsAdvanceAdvancesByItsWidthFromOffsetZero) {
  auto font = fontOf({{65, 0, 0, 10, 8, 3, 2, 8}});
  const auto* a = font->glyph(65);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->xadvance, 10);
  EXPECT_EQ(a->xoffset, 0);
  EXPECT_EQ(a->yoffset, 2);
  EXPECT_EQ(font->getFontHeight(), 10) << "height plus y offset";
  EXPECT_EQ(font->lineSpacing, 12);
}

// The space takes tile 1 at loading although render adds no tile for it, which is why B has id 2.
// Its described y offset of 5 is replaced by 1.
TEST(BitmapFontTest, ASpaceSitsAtOffsetOneAndMovesThePenWithoutATile) {
  auto font = fontOf({{65, 0, 0, 5, 6, 1, 0, 5}, {32, 0, 0, 0, 0, 0, 5, 3}, {66, 6, 0, 6, 6, 0, 0, 6}});
  EXPECT_EQ(font->glyph(32)->yoffset, 1);
  kit::Tilemap map(64, 16, font->getTileset());
  font->render(map, "A B", 1.0, 0, 0, 1, 1.0);
  ASSERT_EQ(map.numTiles(), 2);
  EXPECT_DOUBLE_EQ(map.getTileAt(0)->x, 1) << "pen 0 plus the x offset";
  EXPECT_DOUBLE_EQ(map.getTileAt(1)->x, 10) << "pen after 5 + 1 and 3 + 1";
  EXPECT_EQ(map.getTileAt(1)->id, 2);
  kit::Tilemap empty(64, 16, font->getTileset());
  font->render(empty, "", 1.0, 0, 0, 1, 1.0);
  EXPECT_EQ(empty.numTiles(), 0);
}

// Tile ids follow the order of the description, so the second 65 gets tile 1 and replaces the
// first in the lookup, while the first keeps its rectangle. That leaves three letters for two
// codes.
TEST(BitmapFontTest, ALaterGlyphOfTheSameCodeWinsButBothAreCountedAndCut) {
  auto font = fontOf({{65, 0, 0, 5, 6, 0, 0, 5}, {65, 8, 0, 7, 6, 0, 0, 7}, {66, 0, 0, 0, 0, 0, 0, 4}});
  EXPECT_EQ(font->glyph(65)->tileID, 1);
  EXPECT_EQ(font->glyph(65)->xadvance, 7);
  EXPECT_EQ(font->get_numLetters(), 3);
  ASSERT_EQ(font->getTileset()->numRects(), 3);
  const auto empty = font->getTileset()->getRect(2);
  EXPECT_EQ(empty.width, 1) << "a zero-sized glyph becomes 1 by 1";
  EXPECT_EQ(empty.height, 1);
  EXPECT_TRUE(font->containsCharacter("B"));
  EXPECT_FALSE(font->containsCharacter("C"));
}

TEST(BitmapFontTest, TextWidthRoundsTheScaledAdvancesAndAddsSpacingPerRawCharacter) {
  auto font = fontOf({{65, 0, 0, 5, 6, 0, 0, 5}, {66, 0, 0, 6, 6, 0, 0, 6}});
  struct Case {
    const char* text;
    int spacing;
    double scale;
    int32_t width;
  };
  // Spacing counts the gaps between raw characters and is not scaled: "AB" at 1.5 is 16.5 + 2,
  // rounded to 19. An escape measures as one glyph but is six raw characters, so "~x0041" with
  // spacing 1 is 5 + 5 = 10. A code without a glyph adds no advance.
  for (const auto& c : {Case{"AB", 2, 1.0, 13}, Case{"AB", 2, 1.5, 19}, Case{"A", 4, 1.0, 5}, Case{"", 3, 1.0, 0},
                        Case{"~x0041", 0, 1.0, 5}, Case{"~x0041", 1, 1.0, 10}, Case{"A?B", 0, 1.0, 11},
                        Case{"AB", 0, 0.0, 0}, Case{"~x004", 0, 1.0, 0}, Case{"~xZZZZ", 0, 1.0, 0}})
    EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width)
        << '"' << c.text << "\" spacing " << c.spacing << " scale " << c.scale;
}

TEST(BitmapFontTest, TheEscapeReachesGlyphsAboveTheByteRange) {
  auto font = fontOf({{0x20AC, 0, 0, 7, 6, 0, 0, 7}});
  EXPECT_EQ(font->getTextWidth("~x20AC"), 7);
  EXPECT_EQ(font->getTextWidth("~x20ac"), 7) << "hex digits in either case";
  EXPECT_TRUE(font->containsCharacter("\xE2\x82\xAC")) << "recorded as UTF-8";
  kit::Tilemap map(64, 16, font->getTileset());
  font->render(map, "~x20AC~x20AC", 1.0, 0, 0, 0, 1.0);
  EXPECT_EQ(map.numTiles(), 2);
}

// With no image the char element is not loaded, so the three letters add no advance and the two
// gaps of 2 make 4.
TEST(BitmapFontTest, WithoutAnImageTheFontIsEmptyAndMeasuresOnlyItsSpacing) {
  auto font = std::make_shared<BitmapFont>();
  font->loadAngelCode(nullptr, kit::Xml::parse("<font><chars><char id=\"65\" width=\"5\"/></chars></font>"));
  EXPECT_EQ(font->get_numLetters(), 0);
  EXPECT_EQ(font->getTileset(), nullptr);
  EXPECT_EQ(font->getTextWidth("AAA", 2), 4);
  kit::BitmapData target(8, 8, true, 0);
  font->renderToImg(target, "AAA", 0xFFFFFF, 1.0, 0, 0, 0, 1.0);
  EXPECT_EQ(target.getPixel32(0, 0), 0u);
}

TEST(BitmapFontTest, StoredFontsAreFoundByNameAndReplaced) {
  auto first = std::make_shared<BitmapFont>(), second = std::make_shared<BitmapFont>();
  BitmapFont::store("test-font", first);
  BitmapFont::store("test-font", second);
  EXPECT_EQ(BitmapFont::fetch("test-font"), second);
  EXPECT_EQ(BitmapFont::fetch("never-stored"), nullptr);
}

TEST(BitmapFontTest, RenderToImageTintsWhiteGlyphPixelsOnlyWhenAsked) {
  // A 2 × 1 glyph: one white pixel and one half-blue pixel.
  auto sheet = std::make_shared<kit::BitmapData>(2, 1, true, 0);
  sheet->setPixel32(0, 0, 0xFFFFFFFF);
  sheet->setPixel32(1, 0, 0xFF000080);
  auto font = std::make_shared<BitmapFont>();
  font->loadAngelCode(
      sheet,
      kit::Xml::parse(R"(<font><chars><char id="65" x="0" y="0" width="2" height="1" xadvance="2"/></chars></font>)"));
  kit::BitmapData plain(4, 2, true, 0);
  font->renderToImg(plain, "A", 0xFF0000, 1.0, 1, 1, 0, 1.0, false);
  EXPECT_EQ(plain.getPixel32(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(plain.getPixel32(2, 1), 0xFF000080u);
  EXPECT_EQ(plain.getPixel32(0, 0), 0u) << "the rest of the image stays as it was";
  kit::BitmapData tinted(4, 2, true, 0);
  // The expected values fit a multiply per colour channel: white times red is red, while the blue
  // pixel has no red to keep and turns black.
  font->renderToImg(tinted, "A", 0xFF0000, 1.0, 0, 0, 0, 1.0, true);
  EXPECT_EQ(tinted.getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(tinted.getPixel32(1, 0), 0xFF000000u);
}

}  // namespace
