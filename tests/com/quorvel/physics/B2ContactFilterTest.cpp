#include "com/quorvel/physics/B2ContactFilter.h"

#include "com/quorvel/physics/PhysicsFixture.h"

namespace quorvel::physics::testing {
namespace {

class B2ContactFilterTest : public PhysicsTest {
 protected:
  // Whether two overlapping bodies of these fixture groups begin a contact.
  bool touch(int32_t groupA, int32_t groupB, int32_t bodyGroupA = 3, int32_t bodyGroupB = 3) {
    ContactActor a, b;
    auto bodyA = box(&a, 0, 0, 2, bodyGroupA, groupA);
    auto bodyB = box(&b, 0.5f, 0, 2, bodyGroupB, groupB);
    world->step();
    const bool touched = a.contactCount == 1 && b.contactCount == 1;
    world->destroyBody(*bodyA);
    world->destroyBody(*bodyB);
    return touched;
  }
};

TEST_F(B2ContactFilterTest, GroupRulesOnRealContacts) {
  struct Case {
    int32_t a, b;
    bool collide;
  } cases[] = {
      {-1, 0, false},
      {-1, 1, false},
      {-1, 2, false},
      {-1, 3, false},
      {-1, -2, false},
      {-1, -1, false},
      {-2, 0, true},
      {-2, 1, false},
      {-2, 2, true},
      {-2, 3, true},
      {-2, -2, true},
      {0, 1, true},
      {2, 3, false},
      {3, 2, false},
      {3, 3, true},
      // Outside the four-group table: nothing.
      {4, 0, false},
      {-3, 0, false},
      {4095, 4095, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(touch(c.a, c.b), c.collide) << c.a << " against " << c.b;
    EXPECT_EQ(B2ContactFilter::groupsCollide(c.b, c.a), c.collide) << c.b << " against " << c.a;
  }
}

TEST_F(B2ContactFilterTest, BodyGroupStandsInForMinus1000) {
  // A -1000 fixture on a body of group 3 filters as group 3: not with 2.
  EXPECT_FALSE(touch(-1000, 2, 3, 0));
  EXPECT_TRUE(touch(-1000, 0, 3, 0));
  // And a body of group -1 takes its -1000 fixtures out of every pair.
  EXPECT_FALSE(touch(-1000, 0, -1, 0));
}

TEST_F(B2ContactFilterTest, CategoryAndMaskBitsPlayNoPart) {
  ContactActor a, b, c, d;
  // Bits that forbid the pair, groups that allow it.
  auto bodyA = box(&a, 0, 0, 2, 0, -1000);
  auto bodyB = box(&b, 0.5f, 0, 2, 1, -1000);
  b2Filter apart;
  apart.categoryBits = 0x0002;
  apart.maskBits = 0x0002;
  apart.groupIndex = -1;
  bodyA->body()->GetFixtureList()->SetFilterData(apart);
  apart.categoryBits = apart.maskBits = 0x0004;
  bodyB->body()->GetFixtureList()->SetFilterData(apart);
  // Bits that allow the pair, groups that forbid it.
  auto bodyC = box(&c, 10, 0, 2, 2, -1000);
  auto bodyD = box(&d, 10.5f, 0, 2, 3, -1000);
  world->step();
  EXPECT_EQ(a.contactCount, 1);
  EXPECT_EQ(c.contactCount, 0);
}

}  // namespace
}  // namespace quorvel::physics::testing
