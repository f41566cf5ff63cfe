/*
 * Checks how a font gets its description and image through the asset library, which scale it
 * takes, and what is left when a file is missing or damaged. Most tests write font files and a
 * manifest into a temporary folder with serve(), build a font on an inactive atlas and call
 * loadGraphics() themselves, so they decide when loading happens. The asset libraries, the engine
 * settings and the statics of Font are shared by all tests, so they are reset on both sides of
 * each one. The last test reads the built game's own manifest instead.
 */
#include "com/quorvel/models/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Font;

// Font files served through the kit's asset library from a temporary folder.
class FontTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    kit::Assets::reset();
    EngineSettings::resetStatics();
    // Set after the reset, which would undo it. It picks the scale folder, and the tests put their
    // files under assets/graphics/2x.
    EngineSettings::s.IMG_BASE = "2x";
    // A test that loads the default font leaves Font::defaultFont set, while the first test
    // expects it to be null.
    Font::resetStatics();
  }
  void TearDown() override {
    kit::Assets::reset();
    EngineSettings::resetStatics();
    Font::resetStatics();
    GameDataTest::TearDown();
  }
  // Writes the files and a manifest listing them.
  void serve(const std::vector<std::pair<std::string, std::string>>& files) {
    // The id doubles as the path below the folder, so a font's asset name is also where its file
    // lies.
    nlohmann::json assets = nlohmann::json::array();
    for (const auto& [id, bytes] : files) {
      // An output stream creates no folders, so the parent has to exist before the file is opened.
      std::filesystem::create_directories((folder.path() / id).parent_path());
      std::ofstream(folder.path() / id, std::ios::binary) << bytes;
      // The type follows the file's name and not its bytes: text stored under a .png name is still
      // listed as an image.
      assets.push_back({{"id", id}, {"path", id}, {"type", id.ends_with(".png") ? "image" : "text"}});
    }
    // Needed even when no files are given: serve({}) still writes a manifest, with an empty asset
    // list.
    std::filesystem::create_directories(folder.path() / "manifest");
    std::ofstream(folder.path() / "manifest/default.json")
        << nlohmann::json{{"libraries", {{"default", {{"rootPath", ""}}}}}, {"assets", assets}}.dump();
    const std::string root = folder.path().string() + "/";
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(root + "manifest/default.json", root));
  }
  // An opaque white image as PNG bytes. The string may hold zero bytes, so it is built from the
  // byte range and not from a C string.
  static std::string png(int w, int h) {
    const auto bytes = kit::BitmapData(w, h, true, 0xFFFFFFFF).encodePNG();
    return std::string(bytes.begin(), bytes.end());
  }
  // Two letters, A (65) and B (66), side by side. B ends at x = 11 and y = 7, so both fit the 16
  // by 8 image the tests pair with it.
  static constexpr const char* DESCRIPTION = R"(<?xml version="1.0"?>
<font><info face="Test" lspace="0"/><common lineHeight="9"/>
<chars count="2"><char id="65" x="0" y="0" width="5" height="7" xoffset="0" yoffset="1" xadvance="6"/>
<char id="66" x="6" y="0" width="5" height="7" xoffset="0" yoffset="1" xadvance="6"/></chars></font>)";
  // Inactive atlas 2: nothing loads until asked.
  std::shared_ptr<Font> font(int id = 5, bool isDefault = false) {
    return std::make_shared<Font>(id, 2, "Test", isDefault);
  }
  testing_support::TempFolder folder;
};

TEST_F(FontTest, AFontLoadsFromItsAssetScaleFolderUnscaled) {
  serve({{"assets/graphics/2x/font-5.fnt", DESCRIPTION}, {"assets/graphics/2x/font-5.png", png(16, 8)}});
  auto f = font();
  EXPECT_EQ(f->font, nullptr) << "its atlas is not active";
  EXPECT_EQ(f->getHeight(), 0);
  f->loadGraphics();
  ASSERT_NE(f->font, nullptr);
  EXPECT_TRUE(f->graphicsLoaded);
  EXPECT_EQ(f->font->get_numLetters(), 2);
  // Equal to a letter's yoffset 1 plus its height 7, and not to the lineHeight of 9.
  EXPECT_EQ(f->getHeight(), 8);
  EXPECT_DOUBLE_EQ(f->fontScale, 1.0);
  EXPECT_TRUE(f->isBitmapFont(nullptr));
  EXPECT_FALSE(f->isBitmapFont(kit::Xml::parse("<font><info face=\"x\"/></font>")));
  EXPECT_EQ(Font::defaultFont, nullptr) << "only the default font sets the default";
}

// The default font's files lie outside the scale folders, so it is enlarged by SCALE, here to 2.0.
// A font from the 2x folder stays at 1.0 under the same setting.
TEST_F(FontTest, TheDefaultFontIsDrawnAtTheEngineScaleAndUnloadedFontsFallBackToIt) {
  serve({{"assets/graphics/default-font.fnt", DESCRIPTION},
         {"assets/graphics/default-font.png", png(16, 8)},
         {"assets/graphics/2x/font-5.fnt", DESCRIPTION},
         {"assets/graphics/2x/font-5.png", png(16, 8)}});
  EngineSettings::s.SCALE = 2;
  auto never = font(6);
  never->unloadGraphics();
  EXPECT_EQ(never->font, nullptr) << "unloading a font that never loaded changes nothing";

  auto standard = font(-1, true);
  // Loaded before the other font is unloaded, because the fallback is whatever Font::defaultFont
  // holds at that moment.
  standard->loadGraphics();
  EXPECT_DOUBLE_EQ(standard->fontScale, 2.0);
  EXPECT_EQ(Font::defaultFont, standard->font);
  EXPECT_TRUE(standard->font->isDefault);

  auto own = font();
  own->loadGraphics();
  // The fraction is cut off, not rounded: 3.7 gives 3. Unloading puts the spacing back to 0.
  own->setLetterSpacing(3.7);
  EXPECT_EQ(own->letterSpacing, 3);
  own->unloadGraphics();
  EXPECT_EQ(own->font, Font::defaultFont);
  EXPECT_DOUBLE_EQ(own->fontScale, 1.0);
  EXPECT_EQ(own->letterSpacing, 0);
  EXPECT_FALSE(own->graphicsLoaded);
}

// With both files absent the load stays silent and graphicsLoaded stays false, which lets the
// second call load the font. One absent file is an error instead, as the next test shows.
TEST_F(FontTest, WithoutEitherFileNothingLoadsYetAndALaterLoadTriesAgain) {
  serve({});
  auto f = font();
  testing_support::TraceCapture traces;
  f->loadGraphics();
  EXPECT_EQ(f->font, nullptr);
  EXPECT_FALSE(f->graphicsLoaded);
  EXPECT_TRUE(traces.lines().empty());
  kit::Assets::reset();
  serve({{"assets/graphics/2x/font-5.fnt", DESCRIPTION}, {"assets/graphics/2x/font-5.png", png(16, 8)}});
  f->loadGraphics();
  ASSERT_NE(f->font, nullptr);
  EXPECT_EQ(f->font->get_numLetters(), 2);
}

// Each failure leaves a font object without letters rather than null, so measuring text on it
// still works and gives 0.
TEST_F(FontTest, AMissingOrDamagedFontFileLeavesAnEmptyFontAndSaysWhich) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* fragment;
  };
  const Case cases[] = {
      {"no image",
       {{"assets/graphics/2x/font-5.fnt", DESCRIPTION}},
       "assets/graphics/2x/font-5.png is missing or not an image"},
      {"not an image",
       {{"assets/graphics/2x/font-5.fnt", DESCRIPTION}, {"assets/graphics/2x/font-5.png", "not a PNG"}},
       "assets/graphics/2x/font-5.png is missing or not an image"},
      {"no description", {{"assets/graphics/2x/font-5.png", png(4, 4)}}, "assets/graphics/2x/font-5.fnt is missing"},
      {"not XML",
       {{"assets/graphics/2x/font-5.fnt", "<font><chars>"}, {"assets/graphics/2x/font-5.png", png(4, 4)}},
       "assets/graphics/2x/font-5.fnt: not well-formed XML"},
  };
  for (const auto& c : cases) {
    // The folder is kept between cases. In "no description" the .fnt of an earlier case is still
    // on disk, and only the new manifest no longer lists it.
    kit::Assets::reset();
    serve(c.files);
    auto f = font();
    testing_support::TraceCapture traces;
    f->loadGraphics();
    EXPECT_TRUE(traces.contains(c.fragment)) << c.name;
    ASSERT_NE(f->font, nullptr) << c.name;
    EXPECT_EQ(f->font->get_numLetters(), 0) << c.name;
    EXPECT_EQ(f->font->getTextWidth("AB"), 0) << c.name;
  }
}

// Every font the game ships (the default font and each font resource of
// the content) loads from the built files and draws text.
TEST_F(FontTest, EveryBuiltFontOfTheGameLoadsAndDrawsText) {
  const std::string game = std::string(HELIX_GAME_DIR) + "/";
  kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
  EngineSettings::s.IMG_BASE = "1x";
  const auto content = nlohmann::json::parse(std::ifstream(std::string(HELIX_SOURCE_DIR) + "/content/fonts.json"));
  std::vector<std::pair<int, bool>> fonts = {{-1, true}};
  for (const auto& f : content["fonts"]) fonts.emplace_back(f["id"].get<int>(), false);
  // Without this, an empty content list would let the test pass on the default font alone.
  ASSERT_GT(fonts.size(), 1u);
  quorvel::models::GameModel::get();  // read before the traces are watched
  for (const auto& [id, isDefault] : fonts) {
    testing_support::TraceCapture traces;
    auto f = font(id, isDefault);
    f->loadGraphics();
    EXPECT_TRUE(traces.lines().empty()) << "font " << id << ": " << (traces.lines().empty() ? "" : traces.lines()[0]);
    ASSERT_NE(f->font, nullptr);
    // Printable ASCII runs from 32 to 126, which is 95 characters.
    EXPECT_GE(f->font->get_numLetters(), 95) << "font " << id << ": printable ASCII";
    EXPECT_GT(f->getHeight(), 0) << "font " << id;
    // Measured with the same spacing and scale as the drawing below, so the image is as wide as
    // the text.
    const int width = f->font->getTextWidth("Helix Sentinel 42", f->letterSpacing, f->fontScale);
    ASSERT_GT(width, 0) << "font " << id;
    kit::BitmapData image(width, f->getHeight(), true, 0);
    f->font->renderToImg(image, "Helix Sentinel 42", 0, 1.0, 0, 0, f->letterSpacing, f->fontScale, false);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += (image.getPixel32(x, y) >> 24) > 0x80;
    // Counts pixels more than half opaque. More of them than columns means over one per column on
    // average: a text 100 wide needs at least 101.
    EXPECT_GT(inked, width) << "font " << id << " drew its glyphs";
  }
}

}  // namespace
