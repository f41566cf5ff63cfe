// The engine's drawing seam: the drawing context it makes when it begins,
// hands to drawing listeners, resets before them and whose text cache it
// ages once per frame; and the re-layout after a change of scale.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/G.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using quorvel::graphics::G;

// The tests run whole frames, or reload the screen, and look at the drawing context and the
// display objects afterwards. The default font and the cache of drawn strings are static members
// of G and outlive an engine, so they are reset before and after each test to keep one test's
// cache or font scale out of the next.
class EngineDrawingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    G::resetStatics();
  }
  void TearDown() override {
    G::resetStatics();
    EngineTest::TearDown();
  }
};

TEST_F(EngineDrawingTest, DrawingListenersGetTheResetContextOnTheTransitionLayer) {
  auto engine = start();
  ASSERT_NE(engine->g, nullptr);
  int calls = 0;
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args a) {
    ++calls;
    // A failed ASSERT in here leaves only this listener, not the test, but it does prevent reads
    // past the end of the arguments.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].as<G>(), engine->g);
    EXPECT_EQ(a[1].toInt(), 0);
    EXPECT_EQ(a[2].toInt(), 0);
    EXPECT_TRUE(a[3].isArray()) << "the listener's own list";
    auto& g = *engine->g;
    EXPECT_EQ(g.graphics, engine->transitionLayer->graphics);
    EXPECT_DOUBLE_EQ(g.alpha, 1.0) << "reset from the frame before";
    EXPECT_EQ(g.fillColor, 0);
    EXPECT_EQ(g.font, g.defaultFont);
    EXPECT_FALSE(g.drawActor);
    EXPECT_DOUBLE_EQ(g.x, 0);
    EXPECT_TRUE(g.graphics->empty()) << "cleared before the listeners";
    // Leaves colour, opacity, origin and drawing changed on purpose: the checks above prove the
    // reset only on the second frame, when they meet these leftovers.
    g.alpha = 0.3;
    g.fillColor = 0xFF0000;
    g.translate(40, 40);
    g.fillRect(0, 0, 10, 10);
  });
  frame(11);
  frame(11);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(engine->transitionLayer->graphics->empty()) << "what the listener drew stays until the next pass";
  EXPECT_EQ(Engine::staticClass().getStatic("engine").asObject(), engine);
  EXPECT_EQ(runtime::Dynamic(engine).get("g").as<G>(), engine->g) << "reachable by name";
}

TEST_F(EngineDrawingTest, TheTextCacheAgesOncePerFrame) {
  start();
  // The entry starts with its full lifetime, stays through four drawing passes and is dropped by
  // the fifth.
  G::drawnStringCache["Hi:7:1:0:1"] = std::make_shared<quorvel::graphics::TemporaryImage>(
      quorvel::graphics::TemporaryImage::LIFETIME, std::make_shared<kit::BitmapData>(4, 4));
  for (int f = 1; f <= 4; ++f) {
    frame(1);  // no step: the drawing pass alone ages the cache
    EXPECT_EQ(G::drawnStringCache.size(), 1u) << "after frame " << f;
  }
  frame(1);
  EXPECT_TRUE(G::drawnStringCache.empty());
}

// A main sprite whose screen set-up picks the scale it is told.
class ScalingRoot : public engine_testing::TestRoot {
 public:
  double nextScale = 1;
  void initScreen(bool full) override {
    TestRoot::initScreen(full);
    // Set after the base class's set-up, so that this scale is the one that remains.
    quorvel::settings::EngineSettings::s.SCALE = nextScale;
  }
};

TEST_F(EngineDrawingTest, ANewScaleReachesTheContextAndEveryScaledDisplayObject) {
  auto scaling = std::make_shared<ScalingRoot>();
  // The engine has to be created on the scaling root, so that root takes the fixture's place on
  // the stage and start() is not used.
  stage->removeChild(root);
  stage->addChild(scaling);
  auto engine = Engine::create(scaling);
  auto wrapper = std::make_shared<quorvel::graphics::BitmapWrapper>(std::make_shared<kit::Bitmap>());
  auto holder = std::make_shared<kit::Sprite>();
  // The wrapper sits one level below the engine's master sprite, so the new layout has to descend
  // into nested children to reach it.
  holder->addChild(wrapper);
  engine->master->addChild(holder);
  wrapper->set_imgX(10);
  engine->g->font = nullptr;

  scaling->nextScale = 1;
  // A marker that laying out would overwrite. It survives while the scale stays 1; at scale 2 the
  // wrapper's x is worked out again from imgX, 10 * 2 = 20.
  wrapper->x = 99;
  engine->view.reloadScreen();
  EXPECT_DOUBLE_EQ(wrapper->x, 99) << "the same scale lays nothing out again";

  scaling->nextScale = 2;
  engine->view.reloadScreen();
  EXPECT_DOUBLE_EQ(wrapper->x, 20);
  EXPECT_DOUBLE_EQ(engine->g->scaleX, 2);
  EXPECT_DOUBLE_EQ(engine->g->scaleY, 2);
  EXPECT_EQ(engine->g->font, engine->g->defaultFont);
  EXPECT_DOUBLE_EQ(engine->g->defaultFont->fontScale, 2);
}

}  // namespace
