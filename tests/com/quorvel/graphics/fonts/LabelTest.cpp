/*
 * Checks how a label splits its text into rows, sizes itself and redraws when its properties
 * change. Text is measured with a small font of known advances, so widths can be worked out by
 * hand, and rows are read straight from buildRows. Setters that change the picture redraw at once
 * while the label has a font, so the tests read sizes and tilemaps right after them.
 */
#include "com/quorvel/graphics/fonts/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/settings/EngineSettings.h"
#include "kit/xml/Xml.h"

namespace {

using quorvel::graphics::fonts::BitmapFont;
using quorvel::graphics::fonts::Label;
using quorvel::graphics::fonts::TextAlign;

// Glyphs of known advances: "a" 12 (a word of one letter is 12 wide), "b" 5,
// "c" 6, space 3; every glyph 8 high.
std::shared_ptr<BitmapFont> metricFont() {
  std::string text = "<font><chars>";
  const std::pair<int, int> glyphs[] = {{'a', 12}, {'b', 5}, {'c', 6}, {' ', 3}, {'w', 4}};
  int x = 0;
  for (const auto& [code, advance] : glyphs) {
    // Glyph images are at most 2 wide and so narrower than their advances, which keeps loading
    // from replacing an advance by the width.
    text += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
            std::to_string(code == ' ' ? 0 : 2) + "\" height=\"" + std::to_string(code == ' ' ? 0 : 8) +
            "\" xadvance=\"" + std::to_string(advance) + "\"/>";
    x += 4;
  }
  text += "</chars></font>";
  auto font = std::make_shared<BitmapFont>();
  font->loadAngelCode(std::make_shared<kit::BitmapData>(32, 8, true, 0xFFFFFFFF), kit::Xml::parse(text));
  return font;
}

class LabelTest : public ::testing::Test {
 protected:
  // The engine scale is static state that the position test sets to 2, so each test starts from
  // reset settings.
  void SetUp() override { quorvel::settings::EngineSettings::resetStatics(); }
  std::vector<std::string> rows(const Label& label) const {
    int32_t width = 0;
    return label.buildRows(width);
  }
  std::shared_ptr<Label> label = std::make_shared<Label>(metricFont());
};

TEST_F(LabelTest, TheDefaultsShowNoRowsAndMeasureOneByOne) {
  Label plain;  // the built-in pixel font, width 1
  plain.set_text("Hello there");
  // No word fits the default fixed width of 1, so no row is built and the size stays 1 by 1.
  EXPECT_TRUE(rows(plain).empty());
  EXPECT_EQ(plain.labelWidth(), 1);
  EXPECT_EQ(plain.labelHeight(), 1);
  EXPECT_EQ(plain._font, BitmapFont::fetch("default"));
}

TEST_F(LabelTest, FixedWidthRowsBreakBetweenWordsOrAtTheCharacterThatNoLongerFits) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool wordWrap, multiLine;
    std::vector<std::string> rows;
  };
  // With word wrap, "a a" is 12 + 3 + 12 = 27 and fits 30, but a third word would make 42. Without
  // it, the four b's that fit 22 make 20 and the last of them is given up, leaving "bbb".
  const Case cases[] = {
      {"three words of 12 in 30", "a a a", 30, true, true, {"a a", "a"}},
      {"only the first row without multiLine", "a a a", 30, true, false, {"a a"}},
      {"a word wider than the field is dropped", "a bbbbbbb a", 20, true, true, {"a", "a"}},
      {"newlines start lines", "a\na", 30, true, true, {"a", "a"}},
      {"the first line only without multiLine", "a\na", 30, true, false, {"a"}},
      {"cut: the fitting characters less the last", "bbbbbbbbbb", 22, false, true, {"bbb"}},
      {"cut drops the rest of the line only", "bbbbbbb a\nc", 22, false, true, {"bbb", "c"}},
      {"an empty word that does not fit ends the row", "bbbb  ", 23, false, true, {"bbbb"}},
  };
  for (const auto& c : cases) {
    label->set_wordWrap(c.wordWrap);
    label->set_multiLine(c.multiLine);
    label->setWidth(c.width);
    label->set_text(c.text);
    EXPECT_EQ(rows(*label), c.rows) << c.name;
  }
}

TEST_F(LabelTest, AFreeWidthLabelGrowsToItsTextAndItsOutline) {
  label->set_fixedWidth(false);
  label->set_text("bc");
  EXPECT_EQ(label->labelWidth(), 11);
  EXPECT_EQ(label->labelHeight(), 8);
  // The outline adds a pixel on each side, so 11 by 8 becomes 13 by 10.
  label->set_outline(true);
  EXPECT_EQ(label->labelWidth(), 13);
  EXPECT_EQ(label->labelHeight(), 10);
  ASSERT_NE(label->_characterTilemap, nullptr);
  ASSERT_NE(label->_outlineTilemap, nullptr);
  EXPECT_EQ(label->_outlineTilemap->numTiles(), 18) << "two glyphs, nine times";
  EXPECT_DOUBLE_EQ(label->_characterTilemap->getTileAt(0)->x, 1) << "characters sit one pixel right";
  EXPECT_DOUBLE_EQ(label->_characterTilemap->getTileAt(0)->y, 1) << "and one down";
  EXPECT_EQ(label->numChildren(), 2);
}

TEST_F(LabelTest, OutlineAndShadowExcludeEachOther) {
  label->set_outline(true);
  label->set_shadow(true);
  EXPECT_FALSE(label->_outline);
  EXPECT_TRUE(label->_shadow);
  EXPECT_EQ(label->_outlineTilemap, nullptr);
  ASSERT_NE(label->_shadowTilemap, nullptr);
  label->set_outline(true);
  EXPECT_FALSE(label->_shadow);
}

TEST_F(LabelTest, CentredRowsWithoutFixedWidthIncludeThePadding) {
  label->set_fixedWidth(false);
  label->setWidth(40);
  label->set_padding(5);
  label->set_alignment(TextAlign::CENTER);
  label->set_text("b");
  // The full width is 40 + 2 × 5 = 50. The centred start is 45 / 2 = 22 in whole numbers, plus 5,
  // which makes 27; the right-aligned one is 40, so the letter ends 5 pixels before the edge.
  EXPECT_EQ(label->labelWidth(), 50);
  EXPECT_DOUBLE_EQ(label->_characterTilemap->getTileAt(0)->x, (50 - 5) / 2 + 5);
  label->set_alignment(TextAlign::RIGHT);
  EXPECT_DOUBLE_EQ(label->_characterTilemap->getTileAt(0)->x, 50 - 5 - 10 + 5);
}

TEST_F(LabelTest, SettersCompareFirstAndStoreWhatTheTableSays) {
  label->setWidth(100);
  label->set_text("a");
  int32_t redraws = 0;
  auto before = label->_characterTilemap;
  // A redraw replaces the character tilemap, so a changed pointer shows one. Each call also takes
  // the current tilemap as the next baseline, and so reports just the redraws since the previous
  // call.
  auto redrawn = [&] {
    const bool changed = label->_characterTilemap != before;
    before = label->_characterTilemap;
    return changed;
  };
  label->set_text("a");
  EXPECT_FALSE(redrawn()) << "the same text draws nothing new";
  EXPECT_EQ(label->set_lineSpacing(-4), -4);
  EXPECT_EQ(label->_lineSpacing, 4);
  EXPECT_TRUE(redrawn());
  label->set_lineSpacing(-4);
  EXPECT_TRUE(redrawn()) << "-4 differs from the stored 4";
  label->set_backgroundColor(0x123456);
  EXPECT_FALSE(redrawn()) << "no background, no redraw";
  EXPECT_EQ(label->setWidth(runtime::Dynamic()), 1);
  EXPECT_EQ(label->setWidth(0), 1);
  label->set_text("a\\na");
  EXPECT_EQ(label->_text, "a\na");
  label->set_autoUpperCase(true);
  EXPECT_EQ(label->_text, "A\nA");
  // Like set_lineSpacing, this returns the value it was given but stores its size.
  EXPECT_EQ(label->set_fontScale(-2.0), -2.0);
  EXPECT_DOUBLE_EQ(label->_fontScale, 2.0);
  (void)redraws;
}

TEST_F(LabelTest, PositionFollowsTheEngineScaleAndTheParentAnchor) {
  quorvel::settings::EngineSettings::s.SCALE = 2;
  label->set_labelX(10);
  label->set_labelY(5);
  EXPECT_DOUBLE_EQ(label->x, 20);
  // The anchor is written straight to the field, so updatePosition must be called for it to count:
  // 10 × 2 - 4 = 16 and 5 × 2 - 6 = 4.
  label->cacheParentAnchor = std::make_shared<kit::Point>(4, 6);
  label->updatePosition();
  EXPECT_DOUBLE_EQ(label->x, 16);
  EXPECT_DOUBLE_EQ(label->y, 4);
}

TEST_F(LabelTest, WithoutAFontNothingIsDrawnAndTheRedrawStaysDue) {
  label->set_text("a");
  // destroy takes the font away, so the next text change cannot be drawn and stays marked as
  // pending.
  label->destroy();
  label->set_text("b");
  EXPECT_TRUE(label->_pendingTextChange);
  EXPECT_EQ(label->numChildren(), 0);
}

}  // namespace
