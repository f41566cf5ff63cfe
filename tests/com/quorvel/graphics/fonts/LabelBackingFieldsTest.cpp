// A label's backing fields written by name: the value is stored as written,
// past the setters, and the label shows it at its next redraw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/xml/Xml.h"

namespace label_backing_fields {

using quorvel::graphics::fonts::BitmapFont;
using quorvel::graphics::fonts::Label;
using runtime::Dynamic;

// "b" advances 5, "c" 6, space 3; every glyph 8 high.
std::shared_ptr<BitmapFont> metricFont() {
  std::string text = "<font><chars>";
  const std::pair<int, int> glyphs[] = {{'b', 5}, {'c', 6}, {' ', 3}};
  int x = 0;
  for (const auto& [code, advance] : glyphs) {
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

class LabelBackingFields : public ::testing::Test {
 protected:
  void SetUp() override {
    quorvel::settings::EngineSettings::resetStatics();
    // "bc" on one free-width row: 11 by 8.
    label->set_fixedWidth(false);
    label->set_text("bc");
  }
  void write(const char* field, const Dynamic& value) { label->setField(field, value); }
  void redraw() { label->callMethod("updateBitmapData", {}); }
  std::shared_ptr<Label> label = std::make_shared<Label>(metricFont());
};

TEST_F(LabelBackingFields, AWriteShowsAtTheNextRedraw) {
  write("_text", Dynamic("bcb"));
  EXPECT_EQ(label->labelWidth(), 11) << "a write alone draws nothing";
  EXPECT_EQ(label->getField("_text").toString(), "bcb");
  redraw();
  EXPECT_EQ(label->labelWidth(), 16);

  // The next redraw of a pending label comes with its update.
  write("_text", Dynamic("b"));
  label->callMethod("update", {});
  EXPECT_EQ(label->labelWidth(), 16) << "not pending: the update draws nothing";
  write("_pendingTextChange", Dynamic(true));
  label->callMethod("update", {});
  EXPECT_EQ(label->labelWidth(), 5);
}

TEST_F(LabelBackingFields, EachFieldTakesEffectAsTheRedrawReadsIt) {
  struct Case {
    const char* field;
    Dynamic value;
    std::function<void(const Label&)> check;
  };
  const Case cases[] = {
      {"_padding", Dynamic(5), [](const Label& l) { EXPECT_EQ(l.labelWidth(), 21); }},
      {"_fontScale", Dynamic(2.0), [](const Label& l) { EXPECT_EQ(l.labelHeight(), 16); }},
      {"_letterSpacing", Dynamic(1),
       [](const Label& l) { EXPECT_EQ(l.labelWidth(), 12) << "one space between b and c"; }},
      {"_outline", Dynamic(true), [](const Label& l) { EXPECT_NE(l._outlineTilemap, nullptr); }},
      {"_shadow", Dynamic(true), [](const Label& l) { EXPECT_NE(l._shadowTilemap, nullptr); }},
      {"_useColor", Dynamic(false), [](const Label& l) { EXPECT_TRUE(l._characterTilemap->filters.empty()); }},
      {"_background", Dynamic(true), [](const Label& l) { EXPECT_FALSE(l.graphics->empty()); }},
      {"_multiLine", Dynamic(true), [](const Label& l) { EXPECT_EQ(l.labelHeight(), 16) << "both lines"; }},
      {"_fixedWidth", Dynamic(true), [](const Label& l) { EXPECT_EQ(l.labelWidth(), 1) << "no word fits in 1"; }},
  };
  for (const auto& c : cases) {
    label = std::make_shared<Label>(metricFont());
    label->set_fixedWidth(false);
    label->set_text("bc\nb");  // one line shows: 11 by 8
    ASSERT_EQ(label->labelHeight(), 8);
    ASSERT_TRUE(label->graphics->empty());
    write(c.field, c.value);
    EXPECT_EQ(label->getField(c.field), c.value) << c.field;
    redraw();
    c.check(*label);
  }
}

TEST_F(LabelBackingFields, FieldsWrittenByNameSkipTheSettersRules) {
  // The setters store a line spacing's size and keep outline and shadow
  // apart; the fields hold what is written.
  write("_lineSpacing", Dynamic(-4));
  EXPECT_EQ(label->_lineSpacing, -4);
  write("_outline", Dynamic(true));
  write("_shadow", Dynamic(true));
  redraw();
  EXPECT_NE(label->_outlineTilemap, nullptr);
  EXPECT_NE(label->_shadowTilemap, nullptr);
  // Without a font nothing is drawn and the redraw stays pending.
  write("_font", Dynamic());
  write("_pendingTextChange", Dynamic(true));
  redraw();
  EXPECT_TRUE(label->_pendingTextChange);
  write("_font", Dynamic(metricFont()));
  redraw();
  EXPECT_FALSE(label->_pendingTextChange);
}

}  // namespace label_backing_fields
