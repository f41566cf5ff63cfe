// What each transition shows, halfway and at its end, over a small scene
// that changes right after the transition starts (as the scene does when a
// transition enters a new scene): the scene's colour, layers and the
// transition layer composited on the CPU, compared with reference images.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TransitionFixture.h"
#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "support/GoldenImage.h"

namespace {

namespace tr = quorvel::graphics::transitions;
using transition_testing::TransitionTest;

// Runs each kind of transition for one second and compares two pictures of it with stored images.
// A case paints the scene, starts its transition, repaints the scene shifted, and then uses the
// fixture's drawAt to move the clock, advance the tweens and draw. After each draw, screen()
// flattens the engine's three layers into one bitmap for the comparison. The cases share one
// engine and one scene, so each pass sets the scene, the random seed and the clock again before it
// builds its transition, and ends with cleanup.
class TransitionImagesTest : public TransitionTest {
 protected:
  // The base set-up has to come first: it starts the engine whose master layer receives the
  // shapes.
  void SetUp() override {
    TransitionTest::SetUp();
    shapes = std::make_shared<kit::Shape>();
    engine->master->addChild(shapes);
    paintScene(0x203060, 0);
  }
  // The scene: a background colour and a few shapes, shifted by `dx`.
  void paintScene(int32_t background, double dx) {
    auto& bg = *engine->colorLayer->graphics;
    // The same two shapes serve every picture and drawing commands accumulate, so each is cleared
    // before it is painted again.
    bg.clear();
    bg.beginFill(background);
    bg.drawRect(0, 0, 1024, 520);
    bg.endFill();
    auto& g = *shapes->graphics;
    g.clear();
    g.beginFill(0xD03030);
    g.drawRect(100 + dx, 80, 300, 200);
    g.endFill();
    g.beginFill(0x30C050);
    g.drawCircle(700 + dx, 260, 150);
    g.endFill();
    g.beginFill(0xF0D020);
    g.drawRect(0, 420, 1024, 50);
    g.endFill();
    g.beginFill(0xFFFFFF);
    // The squares move by half of dx. At 150 the first goes from x 40 to 115 and the last ends at
    // 985, still on the stage.
    for (int i = 0; i < 8; ++i) g.drawRect(40 + i * 120 + dx * 0.5, 20, 30, 30);
    g.endFill();
  }
  kit::BitmapDataPtr screen() const {
    auto image = std::make_shared<kit::BitmapData>(1024, 520, false, 0xFF000000);
    // Painted back to front: in another order the scene would cover the transition's shape.
    image->draw(*engine->colorLayer);
    image->draw(*engine->master);
    image->draw(*engine->transitionLayer);
    return image;
  }

  kit::ShapePtr shapes;
};

constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);
constexpr int32_t PURPLE = 0x602080;

TEST_F(TransitionImagesTest, EachKindHalfwayAndAtItsEnd) {
  struct Case {
    const char* name;
    // A factory, so that the transition is built inside the loop, after the scene, seed and clock
    // are set.
    std::function<tr::TransitionPtr()> make;
  };
  const Case cases[] = {
      {"slide-left",
       [&] { return std::make_shared<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, "left"); }},
      {"fade-out", [] { return std::make_shared<tr::FadeOutTransition>(1.0, PURPLE); }},
      {"fade-in", [] { return std::make_shared<tr::FadeInTransition>(1.0, BLACK); }},
      {"crossfade", [&] { return std::make_shared<tr::CrossfadeTransition>(engine->root, 1.0); }},
      {"rectangle-in", [] { return std::make_shared<tr::RectangleTransition>("in", 1.0, BLACK); }},
      {"circle-in", [] { return std::make_shared<tr::CircleTransition>("in", 1.0, PURPLE); }},
      {"pixelize-out", [] { return std::make_shared<tr::PixelizeTransition>(1.0, 1, 15); }},
      {"bubbles-in", [] { return std::make_shared<tr::BubblesTransition>("in", 1.0, 50, BLACK); }},
      {"blinds-out", [] { return std::make_shared<tr::BlindsTransition>("out", 1.0, 10, PURPLE); }},
  };
  const testing_support::GoldenTolerance tolerance{8, 300};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paintScene(0x203060, 0);
    tr::BubblesTransition::seedRandom(7);
    // The case before left the clock at 1.0; starting from 0 makes 0.5 and 1.0 the middle and the
    // end.
    seconds = 0;
    auto t = c.make();
    t->start();
    paintScene(0x305020, 150);  // the scene the transition now draws over
    drawAt(*t, 0.5);
    EXPECT_TRUE(testing_support::matchesGolden(
        *screen(), HELIX_SOURCE_DIR "/tests/fixtures/golden/transition-" + std::string(c.name) + "-mid.png",
        tolerance));
    drawAt(*t, 1.0);
    EXPECT_TRUE(t->isComplete());
    EXPECT_TRUE(testing_support::matchesGolden(
        *screen(), HELIX_SOURCE_DIR "/tests/fixtures/golden/transition-" + std::string(c.name) + "-end.png",
        tolerance));
    // Takes the shape off the transition layer, where the next case's pictures would still include
    // it.
    t->cleanup();
  }
}

}  // namespace
