// Regions: their size from the shapes they are made of, resizing that keeps
// the top-left corner, placement, and the pointer test of their box.
#include "com/quorvel/models/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Error.h"
#include "support/ActorTestEngine.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Region;
using quorvel::models::RegionPtr;
using quorvel::models::ShapeList;
using quorvel::test::ActorTestEngine;
using runtime::Dynamic;

// Each test gets its own engine, which regions are created against and read their input from.
// Tests write the pointer and camera values straight into it instead of sending events, so a value
// stays in force until something overwrites it.
class RegionShape : public testing_support::GameDataTest {
 protected:
  // The pointer and camera go back to zero before the base teardown runs, so it starts from
  // neutral input whatever the test left behind.
  void TearDown() override {
    engine.pointerValues.mouseX = engine.pointerValues.mouseY = 0;
    engine.pointerValues.mouseDown = engine.pointerValues.mousePressed = engine.pointerValues.mouseReleased = false;
    engine.screenValues.cameraX = 0;
    engine.screenValues.cameraY = 0;
    GameDataTest::TearDown();
  }
  // Half sizes in physics units (10 pixels each), centred at (cx, cy) pixels.
  RegionPtr box(double cx, double cy, float halfW, float halfH) {
    // Box2D takes half extents, so halves of 2 and 1 give a region 4 by 2 units, that is 40 by 20
    // pixels.
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(halfW, halfH);
    return Region::create(&engine, cx, cy, ShapeList{shape}, nullptr);
  }
  // Walks Box2D's linked list of fixtures, which ends in null, so a body without fixtures gives 0.
  // Comparing the result with the full number of fixtures shows whether a solid one has slipped
  // in.
  static int sensorFixtures(const Region& r) {
    int n = 0;
    for (b2Fixture* f = r.core.body->body()->GetFixtureList(); f; f = f->GetNext()) n += f->IsSensor() ? 1 : 0;
    return n;
  }

  ActorTestEngine engine;
};

TEST_F(RegionShape, ACircleOfTwoUnitsIsFortyPixelsAcross) {
  auto circle = std::make_shared<b2CircleShape>();
  circle->m_radius = 2;
  auto r = Region::create(&engine, 50, 50, ShapeList{circle}, nullptr);
  EXPECT_TRUE(r->isCircle);
  // A radius of 2 units is a diameter of 4, and 4 times 10 pixels is 40.
  EXPECT_DOUBLE_EQ(r->getWidth(), 40);
  EXPECT_DOUBLE_EQ(r->getHeight(), 40);
  EXPECT_EQ(sensorFixtures(*r), 1);
}

TEST_F(RegionShape, ABoxRegionIsASleepingSensorBodyAsWideAsAllItsShapes) {
  auto left = std::make_shared<b2PolygonShape>();
  left->SetAsBox(1, 1);  // -1..1
  auto right = std::make_shared<b2PolygonShape>();
  right->SetAsBox(1, 2, b2Vec2(3, 0), 0);  // 2..4, -2..2
  auto r = Region::create(&engine, 0, 0, ShapeList{left, right}, nullptr);
  EXPECT_FALSE(r->isCircle);
  // The width spans both shapes with the gap between them: from -1 to 4 is 5 units, or 50 pixels.
  // The height comes from the taller shape, -2 to 2, which is 40 pixels.
  EXPECT_DOUBLE_EQ(r->getWidth(), 50);
  EXPECT_DOUBLE_EQ(r->getHeight(), 40);
  EXPECT_DOUBLE_EQ(r->originalWidth, 50);
  b2Body* b = r->core.body->body();
  EXPECT_FALSE(b->IsAwake());
  EXPECT_TRUE(r->core.body->isIgnoringGravity());
  int fixtures = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  EXPECT_EQ(fixtures, 3) << "the first shape is built twice, the construction's and the region's";
  // The same number as the full count above, so no fixture of the region is solid.
  EXPECT_EQ(sensorFixtures(*r), 3);
}

TEST_F(RegionShape, ResizingKeepsTheTopLeftCornerAndResetBringsBackTheFirstSize) {
  auto r = box(100, 80, 2, 1);  // 40 by 20 pixels, top-left (80, 70)
  ASSERT_EQ(r->getX(), 80);
  ASSERT_EQ(r->getY(), 70);
  r->setRegionSize(100, 50);
  EXPECT_DOUBLE_EQ(r->getWidth(), 100);
  EXPECT_DOUBLE_EQ(r->getHeight(), 50);
  EXPECT_EQ(r->getX(), 80);
  EXPECT_EQ(r->getY(), 70);
  // The corner stays at 80, so the centre is 80 + 100 / 2 = 130 pixels, or 13 units, where it was
  // 10 before. Box2D keeps positions as floats, hence the tolerance.
  EXPECT_NEAR(r->core.body->body()->GetPosition().x, 13.0, 1e-5) << "the centre moves to the middle of the new box";
  int fixtures = 0;
  for (b2Fixture* f = r->core.body->body()->GetFixtureList(); f; f = f->GetNext()) {
    ++fixtures;
    EXPECT_TRUE(f->IsSensor());
  }
  // Resizing replaces the old fixtures instead of adding to them; a leftover one would keep the
  // old outline reporting contacts.
  EXPECT_EQ(fixtures, 1);

  // The size returns to the one from construction, 40 by 20, while the corner is held again, so
  // the centre moves back as well.
  r->resetSize();
  EXPECT_DOUBLE_EQ(r->getWidth(), 40);
  EXPECT_DOUBLE_EQ(r->getHeight(), 20);
  EXPECT_EQ(r->getX(), 80);
  EXPECT_EQ(r->getY(), 70);

  r->setRegionDiameter(30);
  EXPECT_DOUBLE_EQ(r->getWidth(), 30);
  EXPECT_DOUBLE_EQ(r->getHeight(), 30);
}

TEST_F(RegionShape, ASizeThePhysicsCannotBuildIsRefusedAndChangesNothing) {
  auto r = box(100, 80, 2, 1);
  // NaN needs its own case because it compares false with everything: a plain test for "zero or
  // less" would let it through to the physics. The height of 20 is valid, so the width alone
  // causes the refusal.
  for (double bad : {0.0, -10.0, std::nan("")}) {
    EXPECT_THROW(r->setRegionSize(bad, 20), runtime::Error) << bad;
    // The old size and corner must survive the throw; the next pass of the loop relies on them
    // too.
    EXPECT_DOUBLE_EQ(r->getWidth(), 40);
    EXPECT_EQ(r->getX(), 80);
  }
}

TEST_F(RegionShape, PlacementIsByTheTopLeftCornerAndFollowingCentresOnTheOtherBox) {
  auto r = box(0, 0, 2, 1);  // 40 by 20
  // The region was made with its centre at the origin, so its corner was at (-20, -10). Placing
  // the corner at (10, 30) puts the centre at (30, 40).
  r->setLocation(10, 30);
  EXPECT_EQ(r->getX(), 10);
  EXPECT_EQ(r->getY(), 30);
  auto other = box(0, 0, 1, 1);
  other->core.realX = 200;
  other->core.realY = 100;
  // These cached sizes differ from the other's real shape, which is 20 by 20. The target is 200 +
  // 20 / 2 = 210 and 100 + 10 / 2 = 105 pixels, or (21, 10.5) units; the real height would have
  // given 11.
  other->cacheWidth = 20;
  other->cacheHeight = 10;
  r->follow(other);
  EXPECT_NEAR(r->core.body->body()->GetPosition().x, 21.0, 1e-5);
  EXPECT_NEAR(r->core.body->body()->GetPosition().y, 10.5, 1e-5);
  // With nothing to follow, the region stays where it is.
  r->follow(nullptr);
  EXPECT_NEAR(r->core.body->body()->GetPosition().x, 21.0, 1e-5);
}

TEST_F(RegionShape, ThePointerIsOverTheBoxButNotOnItsRightOrBottomEdge) {
  auto r = box(100, 80, 2, 1);  // x 80..120, y 70..90
  struct Case {
    double x, y;
    bool over;
  };
  // The left and top edges belong to the box, the right and bottom ones do not, so two boxes side
  // by side never both claim the pointer. Each miss breaks one bound while its other coordinate
  // lies inside.
  const Case cases[] = {{80, 70, true},   {119.5, 89.5, true}, {120, 80, false},
                        {100, 90, false}, {79.9, 80, false},   {100, 69.9, false}};
  for (const Case& c : cases) {
    engine.pointerValues.mouseX = c.x;
    engine.pointerValues.mouseY = c.y;
    EXPECT_EQ(r->isMouseOver(), c.over) << c.x << ", " << c.y;
  }
  // The camera shifts the pointer into the scene.
  engine.screenValues.cameraX = 50;
  // 40 + 50 = 90 falls within 80..120; without the camera, 40 would be left of the box.
  engine.pointerValues.mouseX = 40;
  engine.pointerValues.mouseY = 75;
  EXPECT_TRUE(r->isMouseOver());
}

TEST_F(RegionShape, TheStepTellsTheMouseListenersTheStateEveryStep) {
  auto r = box(100, 80, 2, 1);
  std::vector<int> states;
  // The listener gets the state as its first argument, and the test keeps each one in order.
  r->listeners.mouseOverListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args args) {
    states.push_back(args[0].toInt());
    return Dynamic();
  }));
  // Sets all the inputs anew before a single update, because the engine would otherwise carry the
  // buttons over from the previous step.
  auto step = [&](double x, bool pressed, bool down, bool released) {
    engine.pointerValues.mouseX = x;
    engine.pointerValues.mouseY = 80;
    engine.pointerValues.mousePressed = pressed;
    engine.pointerValues.mouseDown = down;
    engine.pointerValues.mouseReleased = released;
    r->innerUpdate(10, false);
  };
  step(0, false, false, false);    // away
  step(100, false, false, false);  // enters
  step(100, false, false, false);  // rests
  step(100, true, true, false);    // press
  step(100, false, true, false);   // held
  // Press, hold and release are all true here, and the release wins: the state is 5, not 3 or 4.
  step(100, true, true, true);     // press and release in one step
  step(0, false, false, false);    // leaves
  step(0, false, false, false);    // away again
  // Leaving is reported once as -1; after that the state is 0 again, as it was before the pointer
  // first came in.
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4, 5, -1, 0}));
}

}  // namespace
