// The transitions' life cycle and geometry: what each kind puts on the
// transition layer and takes off it, the sizes it derives from the screen,
// its defaults when made by name, and the guards for sizes that would
// divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "TransitionFixture.h"
#include "com/quorvel/engine/EngineScreen.h"
#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

namespace tr = quorvel::graphics::transitions;
using runtime::Dynamic;
using transition_testing::TransitionTest;

// Checks the numbers and state behind the transitions rather than their pictures. The tests build
// a transition directly or by class name, start it, and move it along with the fixture's drawAt,
// which sets the clock, advances the tweens and draws; then they read its public fields, the
// bounds of its shape and the children of the transition layer. Sizes are worked out for the
// fixture's 1024 x 520 stage, except in the test that sets the screen to zero. A test that runs
// several transitions in turn on the same clock sets it again for each one.
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);

// Needs no engine, since the plain transition touches no layer or tween. Active and complete are
// separate flags: a zero duration sets both in the constructor, stop sets complete without making
// the transition active, and reset clears complete but leaves active as it was.
TEST(TransitionBaseTest, DurationZeroIsFinishedAtOnceAndAnyOtherWaitsForItsStart) {
  const tr::Transition none(0);
  EXPECT_TRUE(none.isActive());
  EXPECT_TRUE(none.isComplete());
  EXPECT_EQ(none.getDuration(), 0);
  EXPECT_TRUE(none.direction.isNull());

  // Only exactly zero counts as finished. A negative duration and NaN, which equals nothing, wait
  // like a duration of one second.
  for (double duration : {1.0, -1.0, std::nan("")}) {
    tr::Transition t(duration);
    t.start();  // the plain transition's start changes nothing
    EXPECT_FALSE(t.isActive()) << duration;
    EXPECT_FALSE(t.isComplete()) << duration;
  }

  tr::Transition t(1.0);
  t.stop();
  EXPECT_TRUE(t.isComplete());
  EXPECT_FALSE(t.isActive());
  // Set by hand because the plain start leaves it false; otherwise the check after reset could not
  // tell whether reset keeps the flag.
  t.active = true;
  t.reset();
  EXPECT_FALSE(t.isComplete());
  EXPECT_TRUE(t.isActive());
  t.deactivate();
  EXPECT_FALSE(t.isActive());
}

TEST_F(TransitionTest, KindsAreMadeByNameWithTheirDefaultsAndTruncateIntegerFields) {
  struct Case {
    const char* kind;
    std::vector<Dynamic> args;
    const char* field;
    Dynamic expected;
  };
  const std::string ns = "com.quorvel.graphics.transitions.";
  // Arguments left out fall back to the defaults: black, 50 bubbles, 10 blinds. The fade-out
  // reports the direction "in", and the crossfade can be constructed with a null first argument.
  const Case cases[] = {
      {"FadeOutTransition", {Dynamic(0.5)}, "color", Dynamic(BLACK)},
      {"FadeOutTransition", {Dynamic(0.5)}, "direction", Dynamic("in")},
      {"FadeInTransition", {Dynamic(0.5), Dynamic(0x00FF0000)}, "color", Dynamic(0x00FF0000)},
      {"CircleTransition", {Dynamic("in"), Dynamic(1.0)}, "color", Dynamic(BLACK)},
      {"BubblesTransition", {Dynamic("out"), Dynamic(1.0)}, "numBubbles", Dynamic(50)},
      {"BubblesTransition", {Dynamic("out"), Dynamic(1.0)}, "color", Dynamic(BLACK)},
      {"BlindsTransition", {Dynamic("out"), Dynamic(1.0)}, "numBlinds", Dynamic(10)},
      {"PixelizeTransition", {Dynamic(1.0), Dynamic(15), Dynamic(1)}, "pixelSize", Dynamic(15)},
      {"CrossfadeTransition", {Dynamic(), Dynamic(2.0)}, "duration", Dynamic(2.0)},
      {"Transition", {Dynamic(0.0)}, "complete", Dynamic(true)},
  };
  for (const auto& c : cases) {
    auto t = runtime::createInstance(ns + c.kind, c.args);
    ASSERT_TRUE(t) << c.kind;
    // Both sides are compared as text, so one table can hold numbers, strings and booleans.
    EXPECT_EQ(t->getField(c.field).toString(), c.expected.toString()) << c.kind << "." << c.field;
  }
  EXPECT_EQ(runtime::findClass(ns + "Transition")->getStatic("THROUGH").toString(), "through");

  auto rectangle = runtime::createInstance(ns + "RectangleTransition",
                                           std::vector<Dynamic>{Dynamic("in"), Dynamic(1.0), Dynamic(0)});
  // Setting an integer field by name cuts the fraction off towards zero: 12.9 becomes 12, and -3.7
  // becomes -3 where rounding down would give -4.
  rectangle->setField("width", Dynamic(12.9));
  EXPECT_EQ(rectangle->getField("width").toInt(), 12);
  rectangle->setField("width", Dynamic(-3.7));
  EXPECT_EQ(rectangle->getField("width").toInt(), -3);
}

TEST_F(TransitionTest, UnknownDirectionWordsAreTracedAndFinishTheKindsThatCheckThem) {
  testing_support::TraceCapture traces;
  // Direction words are case-sensitive: "Up" is refused although "up" is a valid slide. The
  // refusal happens in the constructor, which marks the transition complete but not active.
  auto slide = std::make_shared<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, "Up");
  EXPECT_TRUE(slide->isComplete());
  EXPECT_FALSE(slide->isActive());
  EXPECT_TRUE(traces.contains("Invalid slide direction: Up"));
  auto rectangle = std::make_shared<tr::RectangleTransition>("sideways", 1.0, BLACK);
  EXPECT_TRUE(rectangle->isComplete());
  EXPECT_TRUE(traces.contains("Invalid transition direction: sideways"));
  // "through" is the value of the base class's THROUGH constant, yet the blinds do not accept it.
  auto blinds = std::make_shared<tr::BlindsTransition>("through", 1.0, 10, BLACK);
  EXPECT_TRUE(blinds->isComplete());
  EXPECT_TRUE(traces.contains("Invalid transition direction: through"));

  // Emptied so that the last check sees only what the circle and the bubbles trace. Those two take
  // an unknown word silently and stay unfinished, and the circle then ends at radius 0, as it does
  // for "out".
  traces.clear();
  auto circle = std::make_shared<tr::CircleTransition>("sideways", 1.0);
  auto bubbles = std::make_shared<tr::BubblesTransition>("sideways", 1.0);
  EXPECT_FALSE(circle->isComplete());
  EXPECT_FALSE(bubbles->isComplete());
  EXPECT_EQ(circle->endRadius, 0);
  EXPECT_TRUE(traces.lines().empty());
}

// Each kind puts exactly one shape on top of the transition layer in its
// start, finishes when its tween ends, and takes the shape off in cleanup.
TEST_F(TransitionTest, EveryKindOwnsOneShapeFromStartToCleanupAndFinishesWithItsTween) {
  const std::function<tr::TransitionPtr()> kinds[] = {
      [&] { return std::make_shared<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, "left"); },
      [] { return std::make_shared<tr::FadeOutTransition>(1.0, BLACK); },
      [] { return std::make_shared<tr::FadeInTransition>(1.0, BLACK); },
      [&] { return std::make_shared<tr::CrossfadeTransition>(engine->root, 1.0); },
      [] { return std::make_shared<tr::RectangleTransition>("out", 1.0, BLACK); },
      [] { return std::make_shared<tr::CircleTransition>("in", 1.0); },
      [] { return std::make_shared<tr::PixelizeTransition>(1.0, 1, 15); },
      [] { return std::make_shared<tr::BubblesTransition>("in", 1.0); },
      [] { return std::make_shared<tr::BlindsTransition>("in", 1.0, 10, BLACK); },
  };
  // A shape that belongs to no transition: it shows that the new shape goes on top and that
  // cleanup removes only the transition's own.
  auto underneath = std::make_shared<kit::Shape>();
  engine->transitionLayer->addChild(underneath);
  for (const auto& make : kinds) {
    auto t = make();
    const std::string kind = t->getClass().name();
    t->cleanup();  // before start: nothing to remove
    EXPECT_EQ(layerChildren(), 1) << kind;
    // A start at 10 instead of 0 shows that the tween counts from its start: 10.5 is halfway and
    // 11 the end. It also turns the clock back from the 11 the previous kind finished at.
    seconds = 10;
    t->start();
    EXPECT_TRUE(t->isActive()) << kind;
    ASSERT_EQ(layerChildren(), 2) << kind;
    EXPECT_NE(engine->transitionLayer->getChildAt(1), underneath) << kind;
    drawAt(*t, 10.5);
    EXPECT_FALSE(t->isComplete()) << kind;
    drawAt(*t, 11);
    EXPECT_TRUE(t->isComplete()) << kind;
    // Finishing does not deactivate: a transition stays active after its tween ends, until
    // something else changes the flag.
    EXPECT_TRUE(t->isActive()) << kind;
    t->cleanup();
    EXPECT_EQ(layerChildren(), 1) << kind;
    EXPECT_EQ(engine->transitionLayer->getChildAt(0), underneath) << kind;
    // Cleanup may be called again; a second call must not take the shape underneath.
    t->cleanup();
    EXPECT_EQ(layerChildren(), 1) << kind;
  }
}

// Both offsets grow by 1024 over the run and stay 1024 apart: the old scene's goes from 0 through
// 512 to 1024 while the new scene's goes from -1024 through -512 to 0. The new scene's offset is
// already set by the constructor, before start.
TEST_F(TransitionTest, SlideMovesBothImagesTogetherByOneScreen) {
  auto slide = std::make_shared<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, "left");
  EXPECT_EQ(slide->newSceneMatrix->tx, -1024);
  slide->start();
  drawAt(*slide, 0.5);
  EXPECT_DOUBLE_EQ(slide->oldSceneMatrix->tx, 512);
  EXPECT_DOUBLE_EQ(slide->newSceneMatrix->tx, -512);
  drawAt(*slide, 1.0);
  EXPECT_DOUBLE_EQ(slide->oldSceneMatrix->tx, 1024);
  EXPECT_DOUBLE_EQ(slide->newSceneMatrix->tx, 0);
  EXPECT_TRUE(slide->isComplete());
  slide->cleanup();
  EXPECT_EQ(slide->sceneSpr, nullptr);
}

TEST_F(TransitionTest, FadesCoverBeyondTheEdgesAndTheCrossfadeCoversTheScreen) {
  auto fade = std::make_shared<tr::FadeOutTransition>(1.0, BLACK);
  fade->start();
  EXPECT_EQ(fade->rect->alpha, 0);
  const auto bounds = fade->rect->graphics->bounds();
  // Four pixels more than the stage each way, 1024 + 4 and 520 + 4. The rectangle is drawn at full
  // size in start with alpha 0, and the tween changes only the alpha, linearly.
  EXPECT_EQ(bounds.width, 1028);
  EXPECT_EQ(bounds.height, 524);
  drawAt(*fade, 0.5);
  EXPECT_DOUBLE_EQ(fade->rect->alpha, 0.5);

  auto cross = std::make_shared<tr::CrossfadeTransition>(engine->root, 1.0);
  cross->start();
  EXPECT_EQ(cross->rect->graphics->bounds().width, 1024);
  EXPECT_EQ(cross->rect->graphics->bounds().height, 520);
  // Cleanup also drops the picture of the old scene and the bitmap, so a finished crossfade does
  // not hold on to them.
  cross->cleanup();
  EXPECT_EQ(cross->oldImg, nullptr);
  EXPECT_EQ(cross->bitmap, nullptr);
}

TEST_F(TransitionTest, CircleAndRectangleSizesComeFromTheScreen) {
  auto in = std::make_shared<tr::CircleTransition>("in", 1.0);
  auto out = std::make_shared<tr::CircleTransition>("out", 1.0);
  EXPECT_EQ(in->beginRadius, 0);
  // The square root of 512 x 512 + 260 x 260 is 574.2. Rounding up lets a circle around the centre
  // reach the corners; rounding down would leave them outside it.
  EXPECT_EQ(in->endRadius, 575);  // half the diagonal, 574.2, rounded up
  EXPECT_EQ(out->beginRadius, 575);
  EXPECT_EQ(out->endRadius, 0);

  auto rectangle = std::make_shared<tr::RectangleTransition>("in", 1.0, BLACK);
  EXPECT_EQ(rectangle->endWidth, 1024);
  EXPECT_EQ(rectangle->endHeight, 520);
  rectangle->start();
  // Covered before its first draw; halfway, the window is the centre half.
  EXPECT_EQ(rectangle->rect->graphics->bounds().width, 1024);
  drawAt(*rectangle, 0.5);
  // The window grows linearly from nothing to the screen's size, so half the time gives 1024 / 2
  // by 520 / 2.
  EXPECT_EQ(rectangle->width, 512);
  EXPECT_EQ(rectangle->height, 260);

  auto shrinking = std::make_shared<tr::RectangleTransition>("out", 1.0, BLACK);
  shrinking->start();
  EXPECT_TRUE(shrinking->rect->graphics->empty());  // the scene shows until the first draw
}

// Cells of 10 need 103 columns to cover 1024, which makes 1030 and an overflow of 6; 52 rows fit
// 520 exactly. Half the overflow goes to each side, so the grid starts at x -3. Begin and end
// sizes are equal, which keeps the cell size at 10 whatever the clock says.
TEST_F(TransitionTest, PixelizeCentresItsGridOnTheScreen) {
  auto pixelize = std::make_shared<tr::PixelizeTransition>(1.0, 10, 10);
  pixelize->start();
  pixelize->draw({});
  EXPECT_EQ(pixelize->c, 103);
  EXPECT_EQ(pixelize->r, 52);
  EXPECT_EQ(pixelize->xOverflow, 6);
  EXPECT_EQ(pixelize->yOverflow, 0);
  EXPECT_EQ(pixelize->halfSize, 5);
  const auto bounds = pixelize->rect->graphics->bounds();
  EXPECT_EQ(bounds.x, -3);
  EXPECT_EQ(bounds.width, 1030);
}

// A draw with a cell size of one or less must leave the shape's graphics untouched, neither
// cleared nor redrawn. The version number proves it: it is read after the draw at 0.1, when cells
// are still about 13 pixels, and must be the same after the last draw.
TEST_F(TransitionTest, PixelizeKeepsItsLastMosaicOnceCellsAreOnePixelOrLess) {
  for (int32_t end : {1, 0, -4}) {
    auto pixelize = std::make_shared<tr::PixelizeTransition>(1.0, 15, end);
    seconds = 0;
    pixelize->start();
    drawAt(*pixelize, 0.1);
    const auto mosaic = pixelize->rect->graphics->version();
    EXPECT_FALSE(pixelize->rect->graphics->empty()) << end;
    drawAt(*pixelize, 1.0);
    EXPECT_EQ(pixelize->pixelSize, end);
    EXPECT_EQ(pixelize->rect->graphics->version(), mosaic) << end;
    pixelize->cleanup();
  }
  // Growing from size 1 there is no earlier mosaic to keep, so the first draw leaves the shape
  // empty.
  auto growing = std::make_shared<tr::PixelizeTransition>(1.0, 1, 15);
  growing->start();
  growing->draw({});
  EXPECT_TRUE(growing->rect->graphics->empty());
}

TEST_F(TransitionTest, BubblesLayOneBubbleInEachCellOfAGridWithTheScreensAspect) {
  struct Case {
    int32_t requested;
    size_t bubbles;
    double endRadius;
  };
  // The grid can hold fewer bubbles than requested: 50 gives 5 rows of 9, or 45, and 100 gives 91.
  // The end radius matches a cell's diagonal rounded up, 104 x 1.414 = 147.1 and so 148, enough
  // for a bubble to fill its cell from any point in it. Requests of 1, 0 and -5 give no bubbles,
  // and starting and drawing must still work.
  for (const Case c : {Case{50, 45, 148}, Case{100, 91, 106}, Case{1, 0, 0}, Case{0, 0, 0}, Case{-5, 0, 0}}) {
    auto bubbles = std::make_shared<tr::BubblesTransition>("out", 1.0, c.requested);
    seconds = 0;
    bubbles->start();
    EXPECT_EQ(bubbles->bubblePositions.size(), c.bubbles) << c.requested;
    EXPECT_EQ(bubbles->endRadius, c.endRadius) << c.requested;
    drawAt(*bubbles, 0.5);
    bubbles->cleanup();
  }
  auto bubbles = std::make_shared<tr::BubblesTransition>("in", 1.0, 50);
  bubbles->start();
  ASSERT_EQ(bubbles->bubblePositions.size(), 45u);
  // Positions are stored row by row, so i % 9 is the column and i / 9, an integer division, the
  // row: bubble 10 belongs to the cell with its corner at (148, 104). The random offset within a
  // cell is a whole number, and both ends, 0 and 104, are allowed.
  for (size_t i = 0; i < 45; ++i) {
    // 5 rows of 9 cells of 104 pixels, the first corner at (44, 0).
    const double dx = bubbles->bubblePositions[i].x - (44 + double(i % 9) * 104);
    const double dy = bubbles->bubblePositions[i].y - double(i / 9) * 104;
    EXPECT_TRUE(dx >= 0 && dx <= 104 && dx == std::floor(dx)) << i << ": " << dx;
    EXPECT_TRUE(dy >= 0 && dy <= 104 && dy == std::floor(dy)) << i << ": " << dy;
  }
  EXPECT_EQ(bubbles->getField("bubblePositions").asArray().items.size(), 45u);
}

TEST_F(TransitionTest, BlindsFillEqualSlotsAgainstOneEdge) {
  auto in = std::make_shared<tr::BlindsTransition>("in", 1.0, 10, BLACK);
  EXPECT_DOUBLE_EQ(in->beginBlindWidth, 102.4);
  in->start();
  // The width is set by hand and draw called directly, because drawAt would advance the tween and
  // could overwrite it.
  in->blindWidth = 40;
  in->draw({});
  auto bounds = in->rect->graphics->bounds();
  // Going in, a blind sits against the right edge of its slot: the first covers 62.4 to 102.4, and
  // the last ends at the screen's edge.
  EXPECT_NEAR(bounds.x, 62.4, 1e-9);
  EXPECT_NEAR(bounds.right(), 1024, 1e-9);

  auto out = std::make_shared<tr::BlindsTransition>("out", 1.0, 10, BLACK);
  out->start();
  drawAt(*out, 0.5);
  EXPECT_DOUBLE_EQ(out->blindWidth, 51.2);
  bounds = out->rect->graphics->bounds();
  // Going out, it sits against the left edge: the first starts at 0, and the tenth starts at 921.6
  // and ends at 972.8 halfway through.
  EXPECT_EQ(bounds.x, 0);
  EXPECT_NEAR(bounds.right(), 9 * 102.4 + 51.2, 1e-9);

  // With no blinds, or a negative number of them, the slot width is 0 instead of the result of a
  // division, and the draw covers nothing.
  for (int32_t none : {0, -3}) {
    auto blinds = std::make_shared<tr::BlindsTransition>("out", 1.0, none, BLACK);
    EXPECT_EQ(blinds->endBlindWidth, 0);
    blinds->start();
    drawAt(*blinds, 0.7);
    EXPECT_TRUE(blinds->rect->graphics->bounds().isEmpty()) << none;
    blinds->cleanup();
  }
}

TEST_F(TransitionTest, AnEmptyScreenDrawsNothingAndDividesByNothing) {
  auto& screen = quorvel::engine::EngineScreen::screen;
  // The screen sizes are shared by the whole engine and read when a transition is built or
  // started, so they are zeroed after the engine has started and before any transition is made.
  screen.screenWidth = screen.screenHeight = screen.screenWidthHalf = screen.screenHeightHalf = 0;
  const std::function<tr::TransitionPtr()> kinds[] = {
      [] { return std::make_shared<tr::BubblesTransition>("in", 1.0); },
      [] { return std::make_shared<tr::BlindsTransition>("in", 1.0, 10, BLACK); },
      [] { return std::make_shared<tr::PixelizeTransition>(1.0, 15, 1); },
      [] { return std::make_shared<tr::CircleTransition>("out", 1.0); },
      [] { return std::make_shared<tr::RectangleTransition>("in", 1.0, BLACK); },
      [&] { return std::make_shared<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, "up"); },
  };
  for (const auto& make : kinds) {
    auto t = make();
    seconds = 0;
    t->start();
    drawAt(*t, 0.5);
    drawAt(*t, 1.0);
    // With nothing to show the tween still runs, so whatever waits for the transition to complete
    // is not left waiting.
    EXPECT_TRUE(t->isComplete()) << t->getClass().name();
    t->cleanup();
  }
  auto bubbles = std::make_shared<tr::BubblesTransition>("out", 1.0);
  bubbles->start();
  EXPECT_TRUE(bubbles->bubblePositions.empty());
  EXPECT_EQ(bubbles->endRadius, 0);
}

// Such a transition is not complete when built, as only a duration of zero is. Its tween jumps to
// the end value at the first update, even though the clock has not moved since start: the radius
// goes straight from 0 to 575.
TEST_F(TransitionTest, ANegativeOrNaNDurationEndsItsTweenAtOnce) {
  for (double duration : {-2.0, std::nan("")}) {
    auto circle = std::make_shared<tr::CircleTransition>("in", duration);
    circle->start();
    drawAt(*circle, 0);
    EXPECT_TRUE(circle->isComplete()) << duration;
    EXPECT_EQ(circle->radius, 575) << duration;
    circle->cleanup();
  }
}

}  // namespace
