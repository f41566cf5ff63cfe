// The drawing context's arithmetic and its text cache, read back from the
// commands it gives its target graphics (their bounds) and from the cache.
#include "com/quorvel/graphics/G.h"

#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/xml/Xml.h"
#include "runtime/ClassBuilder.h"

namespace {

// The drawing fields of an actor, as G reads them by name.
class FakeActor : public runtime::Object {
  HELIX_CLASS(FakeActor)
 public:
  double colX = 0, colY = 0, drawX = 0, drawY = 0, cacheWidth = 0, cacheHeight = 0;
  bool isHUD = false, smoothMove = false;
  kit::PointPtr currOffset = std::make_shared<kit::Point>();
};

}  // namespace

// G looks these fields up by name, so the registered strings have to match the names it asks for;
// a member left out here could not be found that way.
HELIX_DEFINE_CLASS(FakeActor, "tests.FakeActor", runtime::Object) {
  c.field("colX", &FakeActor::colX)
      .field("colY", &FakeActor::colY)
      .field("drawX", &FakeActor::drawX)
      .field("drawY", &FakeActor::drawY)
      .field("cacheWidth", &FakeActor::cacheWidth)
      .field("cacheHeight", &FakeActor::cacheHeight)
      .field("isHUD", &FakeActor::isHUD)
      .field("smoothMove", &FakeActor::smoothMove)
      .field("currOffset", &FakeActor::currOffset);
}

namespace {

using quorvel::settings::EngineSettings;
using quorvel::graphics::G;

class GTest : public testing_support::GameDataTest {
 protected:
  // The screen is a plain member, so it is cleared along with the statics; a camera position set
  // by a test would otherwise be the one thing not reset here.
  void SetUp() override {
    GameDataTest::SetUp();
    EngineSettings::resetStatics();
    screen = {};
    G::resetStatics();
  }
  void TearDown() override {
    G::resetStatics();
    EngineSettings::resetStatics();
    screen = {};
    GameDataTest::TearDown();
  }
  // The screen the engine would hand its G.
  quorvel::settings::ScreenStatics screen;
  // A G drawing into fresh graphics.
  std::shared_ptr<G> make() {
    // Each call gives new, empty graphics, so bounds() covers just the shapes drawn since. The
    // context keeps a plain pointer to the fixture's screen: camera changes are seen without
    // handing it over again, and the context must not be used after the fixture is gone.
    auto g = std::make_shared<G>();
    g->graphics = std::make_shared<kit::Graphics>();
    g->screen = &screen;
    return g;
  }
  // A font resource whose glyphs "H" and "i" advance 4 and 2, 5 high.
  static quorvel::models::FontPtr textFont(int id = 7) {
    // Only codes 72 and 105 have glyphs. "Hi" is therefore 4 + 2 = 6 pixels wide and 5 high, and
    // text made of other characters yields no image.
    auto font = std::make_shared<quorvel::models::Font>(id, 2, "Test", false);
    font->font = std::make_shared<quorvel::graphics::fonts::BitmapFont>();
    font->font->loadAngelCode(std::make_shared<kit::BitmapData>(8, 5, true, 0xFFFFFFFF),
                              kit::Xml::parse(R"(<font><chars>
        <char id="72" x="0" y="0" width="4" height="5" xadvance="4"/>
        <char id="105" x="4" y="0" width="2" height="5" xadvance="2"/></chars></font>)"));
    font->fontScale = 1;
    return font;
  }
  // The area covered by the recorded drawing commands; nothing is rasterised, so these tests need
  // no window.
  static kit::Rectangle bounds(const G& g) { return g.graphics->bounds(); }
};

void expectRect(const kit::Rectangle& r, double x, double y, double w, double h, const char* what) {
  EXPECT_DOUBLE_EQ(r.x, x) << what;
  EXPECT_DOUBLE_EQ(r.y, y) << what;
  EXPECT_DOUBLE_EQ(r.width, w) << what;
  EXPECT_DOUBLE_EQ(r.height, h) << what;
}

TEST_F(GTest, TheCacheKeyWritesNumbersInTheirShortestForm) {
  auto g = make();
  auto font = textFont();
  EXPECT_EQ(g->getCacheKey("Score", *font, 1.0), "Score:7:1:0:1");
  EngineSettings::s.SCALE = 1.5;
  // The letter spacing is cut to a whole number, so 2.9 appears in the key as 2, while opacity and
  // scale keep their fractions.
  font->setLetterSpacing(2.9);
  EXPECT_EQ(g->getCacheKey("Score", *font, 0.5), "Score:7:0.5:2:1.5");
}

TEST_F(GTest, ATextImageLivesFiveAgeingsAfterItWasLastDrawn) {
  auto g = make();
  g->setFont(textFont());
  g->drawString("Hi", 0, 0);
  ASSERT_EQ(G::drawnStringCache.size(), 1u);
  // Holding the image here keeps the object alive after its cache entry goes, so the width of 0
  // checked later shows that the cache released the pixels itself.
  const auto image = G::drawnStringCache.begin()->second->img;
  EXPECT_EQ(image->width(), 6);
  EXPECT_EQ(image->height(), 5);
  for (int frame = 1; frame <= 4; ++frame) {
    G::visitStringCache();
    EXPECT_EQ(G::drawnStringCache.size(), 1u) << "after the ageing of frame " << frame;
  }
  G::visitStringCache();
  EXPECT_TRUE(G::drawnStringCache.empty()) << "gone after the fifth";
  EXPECT_EQ(image->width(), 0) << "and its image released";

  g->drawString("Hi", 0, 0);
  // Three ageings, a redraw and four more make seven in total, beyond the limit of five. The entry
  // survives only because drawing from the cache restarts its count.
  for (int frame = 1; frame <= 3; ++frame) G::visitStringCache();
  g->drawString("Hi", 0, 0);  // drawn again: five more
  for (int frame = 1; frame <= 4; ++frame) G::visitStringCache();
  EXPECT_EQ(G::drawnStringCache.size(), 1u);
}

TEST_F(GTest, TextIsRenderedOncePerKeyAndNothingIsCachedForAnEmptyImage) {
  auto g = make();
  g->setFont(textFont());
  g->drawString("Hi", 0, 0);
  const auto first = G::drawnStringCache.begin()->second->img;
  g->drawString("Hi", 10, 10);
  EXPECT_EQ(G::drawnStringCache.size(), 1u);
  // The same image object proves that the second draw, at another position, reused the cached one;
  // position is no part of the key.
  EXPECT_EQ(G::drawnStringCache.begin()->second->img, first);
  g->alpha = 0.5;
  g->drawString("Hi", 0, 0);
  EXPECT_EQ(G::drawnStringCache.size(), 2u) << "a new opacity is a new key";
  g->drawString("", 0, 0);
  g->drawString("???", 0, 0);
  EXPECT_EQ(G::drawnStringCache.size(), 2u) << "an image under one pixel is neither drawn nor kept";
  g->font->fontScale = 0;
  // The text is new on purpose. The key holds no font scale, so "Hi" would find its cached image
  // and the size would stay 2 whatever the scale did.
  g->drawString("Hi!", 0, 0);
  EXPECT_EQ(G::drawnStringCache.size(), 2u) << "a font scale of 0 draws nothing";
}

TEST_F(GTest, ATextImageAboveTheTextureLimitIsNotMade) {
  auto g = make();
  g->setFont(textFont());
  // A single gap of 5000 is already wider than 4096, the highest value the texture limit can take,
  // so the image is refused before anything is cached or drawn.
  g->font->setLetterSpacing(5000);
  g->drawString("HiHi", 0, 0);
  EXPECT_TRUE(G::drawnStringCache.empty());
  EXPECT_TRUE(g->graphics->empty());
}

TEST_F(GTest, ShapesAreScaledAndPlacedAtTheOrigin) {
  EngineSettings::s.SCALE = 2;
  auto g = make();
  g->fillRect(10, 10, 5, 5);
  expectRect(bounds(*g), 20, 20, 10, 10, "fillRect at scale 2");

  // A new context, because bounds() would otherwise join the circle with the rectangle before it.
  g = make();
  g->translate(3, 4);
  g->fillCircle(0, 0, 2);
  // At scale 2 the origin (3, 4) becomes (6, 8) and the radius 2 becomes 4, so the box starts at
  // (2, 4) and is 8 wide and high.
  expectRect(bounds(*g), 6 - 4, 8 - 4, 8, 8, "a circle's radius follows scaleX");
}

TEST_F(GTest, FillPixelUsesTheWholeEngineScaleAndNeverAnOutline) {
  EngineSettings::s.SCALE = 1.5;
  auto g = make();
  // With an outline of 4 the bounds would grow beyond 1 by 1, so the expected size shows that the
  // stroke is ignored.
  g->strokeSize = 4;
  g->x = 2;
  g->y = 3;
  g->fillPixel(3, 3);
  expectRect(bounds(*g), 6, 7, 1, 1, "fillPixel at scale 1.5");
}

TEST_F(GTest, OnlyWorldAnchoredActorDrawingFollowsTheCamera) {
  screen.cameraX = 100;
  auto actor = std::make_shared<FakeActor>();
  actor->colX = 150;
  actor->colY = 20;
  auto g = make();
  g->translateToActor(actor);
  g->fillRect(0, 0, 1, 1);
  // The actor stands at 150 and the camera at 100, which puts the shape at 50. The shift is
  // applied only while the shape is drawn, so g->x must read 150 again afterwards; otherwise each
  // further shape would move by another 100.
  expectRect(bounds(*g), 50, 20, 1, 1, "a world actor's drawing is shifted left by the camera");
  EXPECT_DOUBLE_EQ(g->x, 150) << "and the origin is restored";

  actor->isHUD = true;
  g = make();
  g->translateToActor(actor);
  g->fillRect(0, 0, 1, 1);
  expectRect(bounds(*g), 150, 20, 1, 1, "a HUD actor's is not");

  // The camera is still at 100, so landing at 5 shows that screen anchoring ignores it.
  g = make();
  g->translateToScreen();
  g->moveTo(5, 5);
  g->fillRect(0, 0, 1, 1);
  expectRect(bounds(*g), 5, 5, 1, 1, "nor is scene drawing");
}

TEST_F(GTest, ActorAnchorsUseTheSmoothedPositionWhenTheActorMovesSmoothly) {
  auto actor = std::make_shared<FakeActor>();
  // colX and colY stay 0, so an anchor taken from them instead of drawX and drawY would miss the
  // values below.
  actor->smoothMove = true;
  actor->drawX = 50;
  actor->drawY = 40;
  actor->cacheWidth = 9;
  actor->cacheHeight = 6;
  actor->currOffset->setTo(1, 2);
  auto g = make();
  g->translateToActor(actor);
  // Half of the width 9 counts as 4, in whole pixels, and the offset takes 1 more: 50 - 4 - 1 =
  // 45. Vertically it is 40 - 3 - 2 = 35.
  EXPECT_DOUBLE_EQ(g->x, 50 - 4 - 1);
  EXPECT_DOUBLE_EQ(g->y, 40 - 3 - 2);
  // moveTo counts from the actor's anchor, not from the screen corner: 45 + 5 = 50.
  g->moveTo(5, 5);
  EXPECT_DOUBLE_EQ(g->x, 50);
}

TEST_F(GTest, APolygonOfOnePointStillRestoresTheOrigin) {
  screen.cameraX = 30;
  auto actor = std::make_shared<FakeActor>();
  actor->colX = 40;
  auto g = make();
  g->translateToActor(actor);
  g->beginFillPolygon();
  g->addPointToPolygon(1, 1);
  // Ending the polygon has to undo the camera shift made for it even when there are too few points
  // for a shape. Were the shift of 30 left in, the rectangle below would land at -20 instead of 40
  // - 30 = 10.
  g->endDrawingPolygon();
  EXPECT_DOUBLE_EQ(g->x, 40);
  // Fresh graphics keep whatever the polygon recorded out of the bounds measured next.
  g->graphics = std::make_shared<kit::Graphics>();
  g->fillRect(0, 0, 2, 2);
  expectRect(bounds(*g), 10, 0, 2, 2, "the next shape lands where it would without the polygon");
}

TEST_F(GTest, ZeroSizedOrMissingImagesDrawNothingAndColoursPackTheirAlpha) {
  auto g = make();
  g->drawImage(nullptr, 0, 0);
  g->drawImage(std::make_shared<kit::BitmapData>(0, 4), 0, 0);
  g->alpha = 0.5;
  // The turned form of the call takes its own arguments, so the check for an empty image is tried
  // there too, this time with a height of 0 and a reduced opacity.
  g->drawImage(std::make_shared<kit::BitmapData>(3, 0), 0, 0, 1.0);
  EXPECT_TRUE(g->graphics->empty());
  // The alpha byte goes above the 24 colour bits. The result is a signed 32-bit number, so
  // 0xFF123456 comes out negative and the expected value is cast to match.
  EXPECT_EQ(G::toARGB(0x123456, 0xFF), static_cast<int32_t>(0xFF123456u));
}

TEST_F(GTest, DrawingWithoutTargetGraphicsIsANullReferenceError) {
  // Built without make(), which would have supplied the graphics that must be missing here.
  auto g = std::make_shared<G>();
  const std::string error = [&] {
    try {
      g->fillRect(0, 0, 1, 1);
    } catch (const runtime::Error& e) {
      return e.value().toString();
    }
    return std::string();
  }();
  EXPECT_EQ(error, runtime::NULL_OBJECT_REFERENCE);
}

}  // namespace
