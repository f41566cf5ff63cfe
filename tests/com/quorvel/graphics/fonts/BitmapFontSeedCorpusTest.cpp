// The bitmap-font fuzz target's committed seed corpus, replayed in the
// ordinary build: every description loads (or is refused with a text
// error) and the font measures and draws text without fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "kit/display/Tilemap.h"
#include "kit/xml/Xml.h"
#include "runtime/Error.h"

namespace {

using quorvel::graphics::fonts::BitmapFont;

TEST(BitmapFontSeedCorpus, EverySeedLoadsAndDrawsOrIsRefusedWithATextError) {
  const auto corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "bmfont";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kit::XmlPtr xml;
    try {
      xml = kit::Xml::parse(text, entry.path().filename().string());
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText());
      continue;
    }
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(std::make_shared<kit::BitmapData>(32, 32, true, 0xFFFFFFFF), xml);
    const std::string sample = "Ab ~x0041~x20AC~xZZ";
    EXPECT_GE(font->getTextWidth(sample, 0, 1.0), 0);
    kit::Tilemap map(64, 32, font->getTileset());
    font->render(map, sample, 1.0, 0, 0, 1, 1.5);
    kit::BitmapData image(64, 32, true, 0);
    font->renderToImg(image, sample, 0xFF8000, 1.0, 0, 0, 1, 1.0, true);
    loaded += font->get_numLetters() > 0;
  }
  EXPECT_GE(loaded, 3);
}

}  // namespace
