// The actor's display transform: the drawing matrix from position, origin,
// angle and scale, with pixel snapping and smooth motion, and the origin
// point that moves the pivot without moving the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <box2d/b2_body.h>

#include "ActorAnimFixture.h"
#include "com/quorvel/physics/B2Body.h"

namespace {

using namespace actor_anim;

// Where the frame bitmap's top-left corner lands in the actor's parent.
kit::Point drawnCorner(Actor& a) {
  // Rebuilds the matrix first, so the corner reflects what the test has just written to the actor.
  // Force makes this hold for a paused actor too.
  a.updateDrawingMatrix(true);
  return a.matrix().transformPoint(kit::Point(a.core.currAnimation->x, a.core.currAnimation->y));
}

using ActorAnimTransform = ActorAnimTest;

TEST_F(ActorAnimTransform, TheMatrixPivotsAboutTheOriginAndSnapsWhenAsked) {
  // The last six numbers are the expected matrix. Its translation includes the step from the
  // origin to the frame's centre: with a corner origin, 10.6 + 16 = 26.6 and 20.2 + 8 = 28.2. In
  // the turned case (16, 8) is stretched to (32, 8), turned to (-8, 32) and added to the position,
  // giving (2.6, 52.2). Snapping comes before scaling: 10.6 rounds to 11 and doubles to 22, where
  // rounding 21.2 on the screen would give 21.
  struct Case {
    const char* what;
    double scale;
    bool snap;
    double originX, originY;
    double angle, scaleX, scaleY;
    double a, b, c, d, tx, ty;
  };
  // Frames of 32 by 16 at (10.6, 20.2).
  const Case cases[] = {
      {"centred origin", 1, false, 16, 8, 0, 1, 1, 1, 0, 0, 1, 10.6, 20.2},
      {"scaled screen", 2, false, 16, 8, 0, 1, 1, 1, 0, 0, 1, 21.2, 40.4},
      {"snapped to whole game pixels", 2, true, 16, 8, 0, 1, 1, 1, 0, 0, 1, 22, 40},
      {"corner origin", 1, false, 0, 0, 0, 1, 1, 1, 0, 0, 1, 26.6, 28.2},
      // translate (16, 8), scale (2, 1), turn 90 degrees, then the position
      {"turned and stretched", 1, false, 0, 0, 90, 2, 1, 0, 2, -1, 0, 2.6, 52.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EngineSettings::s.SCALE = c.scale;
    Config::s.pixelsnap = c.snap;
    sprite->animations.clear();
    addModel(0, "walk", {32, 16, c.originX, c.originY});
    auto a = actorWith();
    a->switchAnimation("walk");
    a->core.realX = 10.6;
    a->core.realY = 20.2;
    a->core.realAngle = c.angle;
    a->core.realScaleX = c.scaleX;
    a->core.realScaleY = c.scaleY;
    a->updateDrawingMatrix();
    const kit::Matrix& m = *a->drawing.transformMatrix;
    EXPECT_NEAR(m.a, c.a, 1e-9);
    EXPECT_NEAR(m.b, c.b, 1e-9);
    EXPECT_NEAR(m.c, c.c, 1e-9);
    EXPECT_NEAR(m.d, c.d, 1e-9);
    EXPECT_NEAR(m.tx, c.tx, 1e-9);
    EXPECT_NEAR(m.ty, c.ty, 1e-9);
    // The display node shows exactly that transform.
    const kit::Matrix shown = a->matrix();
    EXPECT_NEAR(shown.a, m.a, 1e-9);
    EXPECT_NEAR(shown.b, m.b, 1e-9);
    EXPECT_NEAR(shown.c, m.c, 1e-9);
    EXPECT_NEAR(shown.d, m.d, 1e-9);
    EXPECT_NEAR(shown.tx, m.tx, 1e-9);
    EXPECT_NEAR(shown.ty, m.ty, 1e-9);
  }
}

TEST_F(ActorAnimTransform, APausedActorKeepsItsMatrixUnlessForced) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto a = actorWith();
  a->switchAnimation("walk");
  a->core.realX = 10;
  a->updateDrawingMatrix();
  a->core.paused = true;
  // The position itself still changes while the actor is paused; only the drawing stays at 10
  // until an update is forced.
  a->core.realX = 50;
  a->updateDrawingMatrix();
  EXPECT_EQ(a->x, 10);
  a->updateDrawingMatrix(true);
  EXPECT_EQ(a->x, 50);
}

TEST_F(ActorAnimTransform, InNormalPhysicsTheBodyPlacesTheDrawing) {
  ActorSetup s;
  s.engine = &engine;
  s.ID = 3;
  s.x = 40;
  s.y = 20;
  auto a = Actor::create(s);  // a box body at (4, 2) metres
  ASSERT_TRUE(a->core.body);
  // Clears the actor's own position, so that 40 and 20 can only come from the body: 4 and 2 metres
  // at ten pixels each. The tolerance is wider here because Box2D keeps positions as floats.
  a->core.realX = a->core.realY = 0;
  a->updateDrawingMatrix();
  EXPECT_NEAR(a->drawing.transformMatrix->tx, 40, 1e-5);
  EXPECT_NEAR(a->drawing.transformMatrix->ty, 20, 1e-5);
  EXPECT_NEAR(a->motion.drawX, 40, 1e-5);
}

TEST_F(ActorAnimTransform, SmoothMotionCoversAShareOfTheDistanceWithinItsBounds) {
  // With the settings below, a distance of 10 gives a step of 3.3. For 2 the share is 0.66, less
  // than minMove, so the step is raised to 1. The bound at maxMove is inclusive: 100 still eases
  // by 33, while 200 jumps. Negative distances mirror this.
  struct Case {
    double ahead;     // real minus drawn
    double expected;  // the drawn position after one update, from 100
  };
  const Case cases[] = {
      {10, 103.3},   // a third of the way
      {2, 101},      // a third would be below the least step
      {0.5, 100.5},  // within the least step: jumps
      {100, 133},    // at the farthest distance still eased
      {200, 300},    // beyond it: jumps
      {-10, 96.7},  {-2, 99}, {-0.5, 99.5}, {-200, -100}, {0, 100},
  };
  addModel(0, "walk", {32, 16, 16, 8});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ahead << " ahead");
    auto a = actorWith();
    a->switchAnimation("walk");
    a->motion.smoothMove = true;
    // Marks the start as already made, so the update eases from 100 instead of taking over the
    // real position.
    a->motion.firstMove = true;
    a->motion.minMove = 1;
    a->motion.maxMove = 100;
    a->motion.moveMultiplier = 0.33;
    a->motion.drawX = a->motion.drawY = 100;
    a->core.realX = a->core.realY = 100 + c.ahead;
    a->updateDrawingMatrix();
    EXPECT_NEAR(a->motion.drawX, c.expected, 1e-9);
    EXPECT_NEAR(a->motion.drawY, c.expected, 1e-9);
    // This holds the whole distance found before the step, not the part covered by it.
    EXPECT_NEAR(a->motion.moveXDistance, c.ahead, 1e-9);
    EXPECT_NEAR(a->drawing.transformMatrix->tx, c.expected, 1e-9) << "the drawn position, not the real one, is shown";
  }
}

TEST_F(ActorAnimTransform, SmoothMotionStartsFromTheRealPosition) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto a = actorWith();
  a->switchAnimation("walk");
  a->motion.smoothMove = true;
  a->core.realX = 250;
  a->core.realY = -40;
  // There is no drawn position to ease from yet. The first update takes the real one, or the actor
  // would glide in from wherever drawX began, and it sets firstMove so that later updates ease.
  a->updateDrawingMatrix();
  EXPECT_TRUE(a->motion.firstMove);
  EXPECT_EQ(a->motion.drawX, 250);
  EXPECT_EQ(a->motion.drawY, -40);
}

TEST_F(ActorAnimTransform, MovingTheOriginKeepsThePictureInPlace) {
  // The reference point has to move by as much as the origin does. At angle 0, going from (16, 8)
  // to (0, 0) takes the position from (200, 120) to (184, 112), and the corner is at (184, 112)
  // both before and after.
  struct Case {
    double angle;
    int32_t fromX, fromY, toX, toY;
    double tolerance;  // the turned offsets are rounded to whole pixels
  };
  const Case cases[] = {
      {0, 16, 8, 0, 0, 1e-9},    {0, 0, 0, 32, 16, 1e-9}, {0, 16, 8, 20, 3, 1e-9},   {90, 16, 8, 0, 0, 1e-6},
      {-90, 0, 0, 30, 12, 1e-6}, {30, 16, 8, 0, 0, 1.0},  {-145, 4, 12, 28, 2, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", origin " << c.fromX << "," << c.fromY << " to "
                                    << c.toX << "," << c.toY);
    sprite->animations.clear();
    addModel(0, "walk", {32, 16, double(c.fromX), double(c.fromY)});
    auto a = actorWith();
    a->switchAnimation("walk");
    a->core.realX = 200;
    a->core.realY = 120;
    a->core.realAngle = c.angle;
    // Must be taken before setOriginPoint, which changes both the position and the offset that the
    // corner is worked out from.
    const kit::Point before = drawnCorner(*a);

    a->setOriginPoint(c.toX, c.toY);
    EXPECT_EQ(a->drawing.currOrigin->x, c.toX);
    EXPECT_EQ(a->currOffsetX, c.toX - 16);
    EXPECT_EQ(a->currOffsetY, c.toY - 8);
    const kit::Point after = drawnCorner(*a);
    EXPECT_NEAR(after.x, before.x, c.tolerance);
    EXPECT_NEAR(after.y, before.y, c.tolerance);
    EXPECT_TRUE(a->flags.resetOrigin);
  }
}

TEST_F(ActorAnimTransform, InNormalPhysicsTheOriginMovesTheBody) {
  ActorSetup s;
  s.engine = &engine;
  s.ID = 3;
  s.x = 100;
  s.y = 50;
  auto a = Actor::create(s);
  ASSERT_TRUE(a->core.body);
  // A 32 by 16 frame with its origin at the centre.
  a->cacheWidth = 32;
  a->cacheHeight = 16;
  // This actor has no animation to supply its size and origin, so they are set by hand. They must
  // agree: 16 - 32 / 2 and 8 - 16 / 2 give a starting offset of 0.
  a->drawing.currOrigin->setTo(16, 8);
  a->core.body->setTransform(10, 5, 0.5 * M_PI);

  a->setOriginPoint(0, 0);
  // Turned a quarter: the offset (-16, -8) pixels turns to (8, -16).
  const b2Vec2 p = a->core.body->body()->GetPosition();
  // The turned offset (8, -16) is 0.8 and -1.6 metres, which takes the body from (10, 5) to (10.8,
  // 3.4).
  EXPECT_NEAR(p.x, 10.8, 1e-5);
  EXPECT_NEAR(p.y, 3.4, 1e-5);
  EXPECT_NEAR(a->core.body->body()->GetAngle(), 0.5 * M_PI, 1e-6) << "the angle stays";
  EXPECT_EQ(a->core.realX, 0) << "the body, not realX, is the reference point";
}

TEST_F(ActorAnimTransform, PositionsBeyondThePixelRangeSnapToItsEdge) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double most = std::numeric_limits<int32_t>::max();
  const double least = std::numeric_limits<int32_t>::min();
  struct Case {
    double position;
    double snapped;
  };
  // The frame is centred and the scale is 1, so nothing is added to the snapped position and tx
  // shows it directly. The values cover NaN, both infinities and finite numbers too large for an
  // int32_t, whose direct conversion would be undefined.
  const Case cases[] = {{nan, 0}, {inf, most}, {1e300, most}, {-inf, least}, {-1e300, least}};
  Config::s.pixelsnap = true;
  addModel(0, "walk", {32, 16, 16, 8});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    auto a = actorWith();
    a->switchAnimation("walk");
    a->core.realX = c.position;
    a->core.realY = c.position;
    a->updateDrawingMatrix();
    EXPECT_EQ(a->drawing.transformMatrix->tx, c.snapped);
    EXPECT_EQ(a->drawing.transformMatrix->ty, c.snapped);
  }
}

}  // namespace
