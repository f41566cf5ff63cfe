// Golden images of the engine's drawing at the game's size (1024 by 520):
// every G primitive with outlines, fills and opacity, images plain, faded
// and turned, text in the game's BMFont fonts, and labels in the built-in
// pixel font and a BMFont font with word wrap, alignment, outline, shadow
// and background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/app/Window.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/GoldenImage.h"
#include "support/HiddenWindow.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::graphics::G;
using quorvel::graphics::fonts::Label;
using quorvel::graphics::fonts::TextAlign;
using testing_support::GoldenTolerance;
using testing_support::matchesGolden;

constexpr int GAME_WIDTH = 1024, GAME_HEIGHT = 520;
// Rasterisers and GL drivers differ on anti-aliased edges by a step or two;
// a wrong colour or a shifted shape differs by far more, on far more pixels.
constexpr GoldenTolerance TOLERANCE{3, 400};

std::filesystem::path golden(const char* name) {
  return std::filesystem::path(HELIX_SOURCE_DIR) / "tests" / "fixtures" / "golden" / name;
}

// An 8 by 8 checker of two colours with a transparent corner pixel.
kit::BitmapDataPtr checker(uint32_t a, uint32_t b) {
  auto image = std::make_shared<kit::BitmapData>(8, 8, true, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image->setPixel32(x, y, ((x / 4 + y / 4) % 2) ? a : b);
  image->setPixel32(0, 0, 0);
  return image;
}

class DrawingApiGLTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    EngineSettings::resetStatics();
    EngineSettings::s.IMG_BASE = "1x";
    G::resetStatics();
    quorvel::models::Font::resetStatics();
    window = testing_support::hiddenWindow(GAME_WIDTH, GAME_HEIGHT);
    // The game's own built fonts.
    const std::string game = std::string(HELIX_GAME_DIR) + "/";
    kit::Assets::reset();
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
    quorvel::models::GameModel::get();
  }
  void TearDown() override {
    G::resetStatics();
    quorvel::models::Font::resetStatics();
    kit::Assets::reset();
    EngineSettings::resetStatics();
    GameDataTest::TearDown();
  }
  kit::BitmapDataPtr render(kit::DisplayObject& root, uint32_t background = 0xFF203040) {
    return window->renderer().renderToImage(root, GAME_WIDTH, GAME_HEIGHT, background);
  }
  // A G drawing on `sprite`'s graphics, as the engine sets it up.
  std::shared_ptr<G> drawingOn(kit::Sprite& sprite) {
    auto g = std::make_shared<G>();
    g->graphics = sprite.graphics;
    g->resetGraphicsSettings();
    return g;
  }
  static quorvel::models::FontPtr loadedFont(int id, bool isDefault = false) {
    auto font = std::make_shared<quorvel::models::Font>(id, 0, "", isDefault);
    font->loadGraphics();
    return font;
  }
  kit::WindowPtr window;
};

TEST_F(DrawingApiGLTest, EveryPrimitiveWithOutlinesFillsAndOpacity) {
  kit::Sprite root;
  auto g = drawingOn(root);
  // Outlines of each shape: nothing without a stroke, then strokes.
  g->drawRect(10, 10, 50, 50);
  g->strokeSize = 3;
  g->strokeColor = 0xFFFF00;
  g->drawLine(20, 20, 200, 70);
  g->drawRect(220, 20, 120, 70);
  g->drawRoundRect(360, 20, 140, 70, 30);
  g->drawCircle(560, 55, 35);
  g->beginDrawPolygon();
  g->addPointToPolygon(620, 90);
  g->addPointToPolygon(680, 20);
  g->addPointToPolygon(740, 90);
  g->endDrawingPolygon();
  // Fills without and with an outline.
  g->strokeSize = 0;
  g->fillColor = 0x3080FF;
  g->fillRect(20, 120, 100, 60);
  g->fillRoundRect(140, 120, 120, 60, 24);
  g->fillCircle(310, 150, 30);
  g->strokeSize = 2;
  g->strokeColor = 0xFFFFFF;
  g->fillColor = 0x20C040;
  g->fillRect(360, 120, 100, 60);
  g->beginFillPolygon();
  g->addPointToPolygon(480, 180);
  g->addPointToPolygon(530, 120);
  g->addPointToPolygon(580, 180);
  g->addPointToPolygon(530, 160);
  g->endDrawingPolygon();
  // Single pixels in a row, never outlined.
  g->fillColor = 0xFF4040;
  for (int i = 0; i < 20; ++i) g->fillPixel(620 + 3 * i, 150 + (i % 3));
  // Opacity: overlapping translucent fills.
  g->strokeSize = 0;
  g->alpha = 0.5;
  g->fillColor = 0xFF0000;
  g->fillRect(20, 220, 120, 80);
  g->fillColor = 0x0000FF;
  g->fillCircle(140, 300, 60);
  // Images: plain (unscaled), faded, turned; then moved by translate.
  g->alpha = 1;
  auto tile = checker(0xFFFFFFFF, 0xFFA02040);
  auto big = std::make_shared<kit::BitmapData>(40, 24, true, 0xFF40C0C0);
  big->fillRect(kit::Rectangle(4, 4, 12, 16), 0xFFFFFF00);
  g->drawImage(tile, 260, 230);
  g->drawImage(big, 300, 230);
  g->alpha = 0.5;
  g->drawImage(big, 360, 230);
  g->alpha = 1;
  g->drawImage(big, 460, 230, 0.6);
  g->translate(600, 200);
  g->drawImage(big, 0, 30);
  g->fillColor = 0xFFFFFF;
  g->fillRect(50, 30, 20, 20);
  EXPECT_TRUE(matchesGolden(*render(root), golden("engine-g-primitives.png"), TOLERANCE));
}

TEST_F(DrawingApiGLTest, ShapesAndImagesFollowTheEngineScale) {
  EngineSettings::s.SCALE = 2;
  kit::Sprite root;
  auto g = drawingOn(root);
  g->fillColor = 0xFFA000;
  g->strokeSize = 2;
  g->strokeColor = 0x000000;
  g->fillRect(10, 10, 50, 30);
  g->fillRoundRect(80, 10, 60, 30, 12);  // the corner stays 12 pixels
  g->fillCircle(200, 25, 15);
  g->fillPixel(250, 20);
  g->drawImage(checker(0xFFFFFFFF, 0xFF000000), 10, 60);  // placed at 2x, not scaled
  EXPECT_TRUE(matchesGolden(*render(root), golden("engine-g-scaled.png"), TOLERANCE));
}

TEST_F(DrawingApiGLTest, TextInTheGamesBitmapFonts) {
  kit::Sprite root;
  auto g = drawingOn(root);
  testing_support::TraceCapture traces;
  // The fixture game has no atlas 0, so the default font loads when asked.
  g->defaultFont->loadGraphics();
  g->drawString("Default font: Helix Sentinel 0123456789", 20, 20);
  g->alpha = 0.5;
  g->drawString("Default font at half opacity", 20, 50);
  g->alpha = 1;
  for (const auto& [id, y] : {std::pair{28, 90}, std::pair{78, 150}, std::pair{98, 200}}) {
    g->setFont(loadedFont(id));
    g->drawString("Font " + std::to_string(id) + ": Phage defence!", 20, y);
  }
  g->resetFont();
  g->translate(600, 400);
  g->drawString("Moved by translate", 0, 0);
  EXPECT_TRUE(traces.lines().empty()) << traces.lines().front();
  EXPECT_TRUE(matchesGolden(*render(root), golden("engine-g-text.png"), TOLERANCE));
}

TEST_F(DrawingApiGLTest, LabelsWrapAlignOutlineAndShadow) {
  kit::Sprite root;
  auto add = [&](const std::shared_ptr<Label>& label, double x, double y) {
    label->x = x;
    label->y = y;
    root.addChild(label);
  };
  // The built-in pixel font: word wrap over two rows on a background.
  auto wrapped = std::make_shared<Label>();
  wrapped->set_multiLine(true);
  wrapped->setWidth(120);
  wrapped->set_background(true);
  wrapped->set_backgroundColor(0x304060);
  wrapped->set_padding(4);
  wrapped->set_color(0xFFFFFF);
  wrapped->set_text("The quick brown fox jumps over the lazy dog");
  add(wrapped, 20, 20);
  // Each alignment in a fixed width of 200, at font scale 2.
  const std::pair<int, const char*> alignments[] = {
      {TextAlign::LEFT, "Left"}, {TextAlign::CENTER, "Centre"}, {TextAlign::RIGHT, "Right"}};
  double y = 20;
  for (const auto& [alignment, word] : alignments) {
    auto label = std::make_shared<Label>();
    label->setWidth(200);
    label->set_fontScale(2);
    label->set_alignment(alignment);
    label->set_background(true);
    label->set_backgroundColor(0x102030);
    label->set_color(0xFFE060);
    label->set_text(word);
    add(label, 200, y);
    y += 24;
  }
  // Outline and shadow.
  auto outlined = std::make_shared<Label>();
  outlined->set_fixedWidth(false);
  outlined->set_fontScale(3);
  outlined->set_color(0xFFFFFF);
  outlined->set_outlineColor(0xC02020);
  outlined->set_outline(true);
  outlined->set_text("Outline");
  add(outlined, 450, 20);
  auto shadowed = std::make_shared<Label>();
  shadowed->set_fixedWidth(false);
  shadowed->set_fontScale(3);
  shadowed->set_color(0x80FF80);
  shadowed->set_shadowColor(0x000000);
  shadowed->set_shadow(true);
  shadowed->set_text("Shadow");
  add(shadowed, 450, 70);
  // A BMFont font (the game's font 78), multi-line and centred, untinted.
  auto story = loadedFont(78);
  auto bmfont = std::make_shared<Label>(story->font);
  bmfont->set_multiLine(true);
  bmfont->setWidth(360);
  bmfont->set_alignment(TextAlign::CENTER);
  bmfont->set_useColor(false);
  bmfont->set_lineSpacing(4);
  bmfont->set_text("A story label in a BMFont font that wraps\\nand keeps its own line break");
  add(bmfont, 20, 200);
  auto tinted = std::make_shared<Label>(story->font);
  tinted->set_fixedWidth(false);
  tinted->set_color(0x60C0FF);
  tinted->set_shadow(true);
  tinted->set_text("Tinted with a shadow");
  add(tinted, 500, 200);
  EXPECT_TRUE(matchesGolden(*render(root), golden("engine-labels.png"), TOLERANCE));
}

}  // namespace
