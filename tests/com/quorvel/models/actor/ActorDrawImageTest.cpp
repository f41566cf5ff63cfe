// An actor's current frame drawn into a drawing context, read back by
// rasterising the context's graphics: where the frame lands, what covers
// it, how opaque it is, and when nothing is drawn at all.
//
// The actors here stand still with their origin at the frame's centre; their
// display transform is set as the animation work builds it for such an
// actor, and their current frame is set directly (no animation switch).
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "support/ActorTestEngine.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::Config;
using quorvel::settings::EngineSettings;
using quorvel::graphics::BitmapAnimation;
using quorvel::graphics::G;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::actor::Animation;
using testing_support::errorOf;

constexpr double DEG = 0.01745329251994278;
constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF;

// What the rasterised graphics show.
struct Drawn {
  kit::Rectangle area;              // the filled region as drawn
  int covered = 0;                  // pixels opaque enough
  double centreX = 0, centreY = 0;  // the centre of the covered pixels
};

void expectArea(const kit::Rectangle& r, double x, double y, double w, double h, const std::string& what) {
  EXPECT_DOUBLE_EQ(r.x, x) << what;
  EXPECT_DOUBLE_EQ(r.y, y) << what;
  EXPECT_DOUBLE_EQ(r.width, w) << what;
  EXPECT_DOUBLE_EQ(r.height, h) << what;
}

// How far a turned frame's centre lies from its box's centre: the bordered
// copy is placed one pixel up and left of the frame, turned with it.
double borderShiftX(double degrees) { return degrees == 0 ? 0 : std::cos(degrees * DEG) - std::sin(degrees * DEG); }
double borderShiftY(double degrees) { return degrees == 0 ? 0 : std::sin(degrees * DEG) + std::cos(degrees * DEG); }

class ActorDrawImage : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    reset();
  }
  void TearDown() override {
    reset();
    GameDataTest::TearDown();
  }
  void reset() {
    EngineSettings::resetStatics();
    engine.screenValues = {};
    Config::resetStatics();
    Animation::resetStatics();
    G::resetStatics();
  }

  // A frame of w by h screen pixels, red with a blue top-left pixel.
  static kit::BitmapDataPtr frame(int w, int h) {
    auto img = std::make_shared<kit::BitmapData>(w, h, true, RED);
    img->setPixel32(0, 0, BLUE);
    return img;
  }
  static std::shared_ptr<BitmapAnimation> showing(kit::BitmapDataPtr img, int w, int h) {
    auto model = std::make_shared<Animation>(0, "Stand", nullptr, Animation::Hitboxes{}, Animation::Fixtures{}, false,
                                             false, w, h, 0.0, 0.0, std::vector<int32_t>{100}, 1, 1, 1);
    model->frames = {std::move(img)};
    return std::make_shared<BitmapAnimation>(model);
  }

  // An actor whose box's top-left corner is (left, top) in game pixels,
  // turned by `degrees` about the centre of its w by h pixel frame.
  ActorPtr standing(double left, double top, double degrees, int w = 20, int h = 10) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 4;
    s.physicsMode = Actor::SIMPLE_PHYSICS;
    auto a = Actor::create(s);
    const double scale = EngineSettings::s.SCALE;
    a->core.currAnimation = showing(frame(w, h), w, h);
    a->cacheWidth = w / scale;
    a->cacheHeight = h / scale;
    a->colX = left;
    a->colY = top;
    a->core.realX = a->motion.drawX = left + a->cacheWidth / 2;
    a->core.realY = a->motion.drawY = top + a->cacheHeight / 2;
    a->core.realAngle = degrees;
    a->drawing.currOrigin->setTo(a->cacheWidth / 2, a->cacheHeight / 2);
    a->drawing.transformMatrix->identity();
    if (degrees != 0) a->drawing.transformMatrix->rotate(degrees * DEG);
    a->drawing.transformMatrix->translate(a->motion.drawX * scale, a->motion.drawY * scale);
    return a;
  }

  static std::shared_ptr<G> context() {
    auto g = std::make_shared<G>();
    g->graphics = std::make_shared<kit::Graphics>();
    return g;
  }

  // `minAlpha`: the least alpha of a pixel that counts as covered.
  static Drawn drawn(G& g, uint32_t minAlpha = 128) {
    Drawn d;
    d.area = g.graphics->bounds();
    const auto& r = g.graphics->raster();
    double sx = 0, sy = 0;
    for (int j = 0; j < r.height; ++j)
      for (int i = 0; i < r.width; ++i)
        if ((r.pixels[size_t(j * r.width + i)] >> 24) >= minAlpha) {
          ++d.covered;
          sx += r.x + i + 0.5;
          sy += r.y + j + 0.5;
        }
    if (d.covered) d.centreX = sx / d.covered, d.centreY = sy / d.covered;
    return d;
  }
  // The rasterised pixel at (x, y) of the graphics' space (premultiplied).
  static uint32_t pixelAt(G& g, int x, int y) {
    const auto& r = g.graphics->raster();
    const int i = x - r.x, j = y - r.y;
    if (i < 0 || j < 0 || i >= r.width || j >= r.height) return 0;
    return r.pixels[size_t(j * r.width + i)];
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(ActorDrawImage, AnUnturnedFrameFillsItsBoxAtTheContextsOriginWithTheContextsOpacity) {
  for (const double alpha : {1.0, 0.5}) {
    auto a = standing(50, 40, 0);
    auto g = context();
    g->translateToActor(a);
    g->alpha = alpha;
    a->callMethod("drawImage", std::vector<runtime::Dynamic>{runtime::Dynamic(g)});
    const Drawn d = drawn(*g);
    expectArea(d.area, 50, 40, 20, 10, "alpha " + std::to_string(alpha));
    const uint32_t expectedAlpha = alpha == 1 ? 255 : 127;  // int(0.5 * 255)
    EXPECT_EQ(pixelAt(*g, 50, 40) >> 24, expectedAlpha) << alpha;
    EXPECT_EQ(pixelAt(*g, 50, 40) & 0xFF, expectedAlpha) << "the top-left pixel stays top-left, at " << alpha;
    EXPECT_EQ(pixelAt(*g, 69, 49) >> 24, expectedAlpha) << alpha;
    EXPECT_EQ((pixelAt(*g, 69, 49) >> 16) & 0xFF, expectedAlpha) << alpha;
    EXPECT_EQ(pixelAt(*g, 70, 49), 0u) << "nothing beyond the frame, at " << alpha;
  }
}

// Turned either way, the frame turns about its centre, which stays where the
// actor stands, inside a square of the bordered frame's diagonal centred
// there too, so that nothing of the frame is cut. The bordered copy puts
// the frame's centre one pixel (turned) past the box's centre.
TEST_F(ActorDrawImage, AFrameTurnedEitherWayTurnsAboutItsCentreInsideItsSquare) {
  for (const double degrees : {30.0, -30.0, 150.0, -100.0}) {
    for (const double alpha : {1.0, 0.5}) {
      auto a = standing(50, 40, degrees);
      auto g = context();
      g->translateToActor(a);
      g->alpha = alpha;
      a->drawImage(*g);
      const Drawn d = drawn(*g, alpha == 1 ? 128 : 64);
      const std::string what = std::to_string(degrees) + " degrees, alpha " + std::to_string(alpha);
      const int diag = 25;  // int(sqrt(22² + 12²))
      expectArea(d.area, 60 - diag / 2.0, 45 - diag / 2.0, diag, diag, what);
      EXPECT_NEAR(d.covered, 200, 20) << "the whole frame shows: " << what;
      EXPECT_NEAR(d.centreX, 60 + borderShiftX(degrees), 0.75) << what;
      EXPECT_NEAR(d.centreY, 45 + borderShiftY(degrees), 0.75) << what;
      if (alpha != 1) {
        EXPECT_EQ(drawn(*g, 129).covered, 0) << "the opacity is halved: " << what;
      }
    }
  }
}

TEST_F(ActorDrawImage, TheCameraShiftsOnlyWorldAnchoredDrawing) {
  engine.screenValues.cameraX = 100;
  engine.screenValues.cameraY = 30;
  struct Case {
    const char* what;
    bool hud;
    bool anchoredToActor;
    double shiftX, shiftY;
  };
  const std::vector<Case> cases = {
      {"drawn in the world", false, true, -100, -30},
      {"drawn on the HUD", true, true, 0, 0},
      {"drawn at a screen position", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    for (const double degrees : {0.0, 30.0}) {
      auto a = standing(150, 70, degrees);
      a->core.isHUD = c.hud;
      auto g = context();
      if (c.anchoredToActor) {
        g->translateToActor(a);
      } else {
        g->translateToScreen();
        g->moveTo(150, 70);
      }
      a->drawImage(*g);
      const Drawn d = drawn(*g);
      EXPECT_NEAR(d.covered, 200, 20) << c.what << " at " << degrees;
      const double cx = 160 + c.shiftX, cy = 75 + c.shiftY;
      if (degrees == 0) {
        expectArea(d.area, cx - 10, cy - 5, 20, 10, c.what);
      } else {
        EXPECT_NEAR(d.area.x + d.area.width / 2, cx, 1e-9) << c.what << ": the square follows the frame";
        EXPECT_NEAR(d.area.y + d.area.height / 2, cy, 1e-9) << c.what;
      }
      EXPECT_NEAR(d.centreX, cx + borderShiftX(degrees), 0.75) << c.what << " at " << degrees;
      EXPECT_NEAR(d.centreY, cy + borderShiftY(degrees), 0.75) << c.what << " at " << degrees;
    }
  }
}

// At an engine scale of 2 the frame and the context's origin are twice the
// game size; the turned frame's centre still lands on the actor's.
TEST_F(ActorDrawImage, ATurnedFrameStaysOnTheActorAtAnotherEngineScale) {
  EngineSettings::s.SCALE = 2;
  auto a = standing(50, 40, 30, 40, 20);
  auto g = context();
  g->translateToActor(a);
  a->drawImage(*g);
  const Drawn d = drawn(*g);
  EXPECT_NEAR(d.covered, 800, 60);
  EXPECT_NEAR(d.centreX, 120 + borderShiftX(30), 0.75);
  EXPECT_NEAR(d.centreY, 90 + borderShiftY(30), 0.75);
}

TEST_F(ActorDrawImage, DrawingShowsAHiddenFrameOnlyForTheDraw) {
  for (const bool visible : {false, true}) {
    auto a = standing(50, 40, 0);
    a->core.currAnimation->visible = visible;
    auto g = context();
    g->translateToActor(a);
    a->drawImage(*g);
    EXPECT_EQ(drawn(*g).covered, 200) << visible;
    EXPECT_EQ(a->core.currAnimation->visible, visible);
  }
}

TEST_F(ActorDrawImage, NothingIsDrawnWithoutAFrameToShow) {
  struct Case {
    const char* what;
    void (*prepare)(Actor&);
  };
  const std::vector<Case> cases = {
      {"no current animation", [](Actor& a) { a.core.currAnimation = nullptr; }},
      {"an animation without frames", [](Actor& a) { a.core.currAnimation->bitmapData = nullptr; }},
      {"a frame of zero size", [](Actor& a) { a.core.currAnimation->bitmapData->dispose(); }},
      {"pictures dropped while images are disposed",
       [](Actor& a) {
         Config::s.disposeImages = true;
         a.core.currAnimation->model->frames.front()->disposeSoftwareBuffer();
       }},
      {"an angle that is not a number", [](Actor& a) { a.core.realAngle = std::numeric_limits<double>::quiet_NaN(); }},
  };
  for (const auto& c : cases) {
    Config::s.disposeImages = false;
    auto a = standing(50, 40, 30);
    auto visibleBefore = a->core.currAnimation ? a->core.currAnimation->visible : true;
    c.prepare(*a);
    auto g = context();
    g->translateToActor(a);
    EXPECT_NO_THROW(a->drawImage(*g)) << c.what;
    EXPECT_TRUE(g->graphics->empty()) << c.what;
    if (a->core.currAnimation) {
      EXPECT_EQ(a->core.currAnimation->visible, visibleBefore) << c.what;
    }
  }
  Config::s.disposeImages = false;
}

TEST_F(ActorDrawImage, WithoutADrawingContextOrItsGraphicsTheCallIsATextError) {
  auto a = standing(50, 40, 0);
  using runtime::Dynamic;
  EXPECT_EQ(errorOf([&] { a->callMethod("drawImage", {}); }), "Null Object Reference");
  EXPECT_EQ(
      errorOf([&] { a->callMethod("drawImage", std::vector<Dynamic>{Dynamic(std::make_shared<runtime::Object>())}); }),
      "Bad Cast");
  G noGraphics;
  EXPECT_EQ(errorOf([&] { a->drawImage(noGraphics); }), "Null Object Reference");
  EXPECT_TRUE(a->core.currAnimation->visible) << "nothing was changed on the way";
}

}  // namespace
