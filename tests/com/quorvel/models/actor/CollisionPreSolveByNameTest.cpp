// The collision responses' pre-solve hook called by name on a contact read
// from an actor's tables: "sensor" between the bodies' groups disables it,
// any other pair leaves it, and a contact that has ended is refused.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/PhysicsFixture.h"
#include "support/ErrorText.h"

namespace quorvel::physics::testing {
namespace pre_solve_by_name {

using models::actor::Collision;
using runtime::Dynamic;

class CollisionPreSolveByName : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Collision::resetStatics();
    // The world's own hook stays out: only the call by name decides.
    B2ContactListener::s.preSolve = nullptr;
  }
  void TearDown() override {
    Collision::resetStatics();
    PhysicsTest::TearDown();
  }
  static Dynamic preSolve(const Dynamic& contact) {
    const Dynamic args[] = {contact, Dynamic()};
    return Collision::staticClass().callStatic("preSolve", args);
  }
  // Two touching bodies of groups 0 and 3, and their contact as read by name.
  struct Pair {
    ContactActor a, b;
    std::shared_ptr<B2Body> bodyA, bodyB;
    b2Contact* raw = nullptr;
    Dynamic contact;
  };
  void touch(Pair& p) {
    p.bodyA = box(&p.a, 0, 0, 2, 0);
    p.bodyB = box(&p.b, 0.5f, 0, 2, 3);
    world->step();
    ASSERT_EQ(p.a.contacts.size(), 1u);
    const auto& [key, raw] = *p.a.contacts.begin();
    p.raw = raw;
    p.contact = Dynamic(std::make_shared<B2Contact>(raw, key));
  }
};

TEST_F(CollisionPreSolveByName, ASensorResponseDisablesTheContactAndNoneLeavesIt) {
  Pair p;
  touch(p);
  preSolve(p.contact);
  EXPECT_TRUE(p.raw->IsEnabled()) << "no response between the groups";
  Collision::collisionResponses[3][0] = "solid";
  Collision::collisionResponses[0][3] = "solid";
  preSolve(p.contact);
  EXPECT_TRUE(p.raw->IsEnabled()) << "only \"sensor\" means anything";
  Collision::collisionResponses[0][3] = "sensor";
  preSolve(p.contact);
  EXPECT_FALSE(p.raw->IsEnabled());
}

TEST_F(CollisionPreSolveByName, AContactThatHasEndedIsRefused) {
  Pair p;
  touch(p);
  p.bodyB->setTransform(20, 0, 0);
  world->step();
  world->step();
  const std::string error = testing_support::errorOf([&] { preSolve(p.contact); });
  EXPECT_NE(error.find("Collision.preSolve: the contact has ended"), std::string::npos) << error;
}

}  // namespace pre_solve_by_name
}  // namespace quorvel::physics::testing
