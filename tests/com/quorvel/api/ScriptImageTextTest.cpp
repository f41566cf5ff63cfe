// Drawing a text onto an image with a game font on a started engine (a
// font belongs to the game's model): the pen in game units, the glyphs'
// own colours, and a font without a bitmap font.
#include <gtest/gtest.h>

#include <memory>

#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::behavior::Script;
using quorvel::api::ScriptImages;
using quorvel::graphics::fonts::BitmapFont;
using quorvel::models::Font;
using runtime::Dynamic;

class ScriptImageTextTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine = start();
    quorvel::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    // An atlas the game does not have: the font loads nothing by itself.
    font = std::make_shared<Font>(900, 9999, "Test font", false);
  }
  void TearDown() override {
    quorvel::settings::EngineSettings::s.SCALE = 1;
    Font::resetStatics();
    engine = nullptr;
    EngineTest::TearDown();
  }
  quorvel::engine::EnginePtr engine;
  std::shared_ptr<Font> font;
  testing_support::TraceCapture traces;
};

TEST_F(ScriptImageTextTest, TheTextIsDrawnAtThePenInGameUnitsInTheGlyphsOwnColours) {
  font->font = BitmapFont::fetch("default");
  ASSERT_TRUE(font->font);
  font->fontScale = 1;
  quorvel::settings::EngineSettings::s.SCALE = 2;
  auto img = std::make_shared<kit::BitmapData>(40, 20, true, 0);
  Script::staticClass().callStatic("drawTextOnImage",
                                   std::vector<Dynamic>{Dynamic(img), Dynamic("A"), 3, 2, Dynamic(font)});
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t p = img->getPixel32(x, y);
      if (!p) continue;
      ++inked;
      EXPECT_GE(x, 6) << "left of the pen";
      EXPECT_GE(y, 4) << "above the pen";
    }
  EXPECT_GT(inked, 0);
  // Drawing the same text through the font itself gives the same pixels.
  kit::BitmapData direct(40, 20, true, 0);
  font->font->renderToImg(direct, "A", 0, 1.0, 6, 4, 0, 1.0, false);
  EXPECT_EQ(img->pixels(), direct.pixels());
}

TEST_F(ScriptImageTextTest, AnUnloadedFontDrawsWithTheDefaultFontOrTracesWithoutOne) {
  auto img = std::make_shared<kit::BitmapData>(8, 8, true, 0);
  Font::defaultFont = nullptr;
  ScriptImages::drawTextOnImage(img, "A", 0, 0, font);
  ScriptImages::drawTextOnImage(img, "A", 0, 0, nullptr);
  for (uint32_t p : img->pixels()) EXPECT_EQ(p, 0u);
  EXPECT_TRUE(traces.contains("drawTextOnImage"));

  Font::defaultFont = BitmapFont::fetch("default");
  ScriptImages::drawTextOnImage(img, "A", 0, 0, font);
  int inked = 0;
  for (uint32_t p : img->pixels()) inked += p != 0;
  EXPECT_GT(inked, 0);
}

}  // namespace
