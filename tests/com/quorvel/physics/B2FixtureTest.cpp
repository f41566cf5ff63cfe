// A fixture record that a collision record or a script keeps outlives the
// library fixture: once the fixture goes, however it goes, the record
// points at no fixture, body or actor.
#include <functional>

#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/PhysicsFixture.h"

namespace quorvel::physics::testing {
namespace {

using B2FixtureTest = PhysicsTest;

TEST_F(B2FixtureTest, AKeptFixturePointsAtNothingOnceItsFixtureIsGone) {
  struct Case {
    const char* what;
    std::function<void(std::shared_ptr<B2World>&, B2Body&, B2Fixture&)> end;
  } cases[] = {
      {"destroyed by hand", [](auto& w, B2Body&, B2Fixture& f) { w->destroyFixture(f); }},
      {"destroyed with its body", [](auto& w, B2Body& b, B2Fixture&) { w->destroyBody(b); }},
      {"gone with its world", [](auto& w, B2Body&, B2Fixture&) { w.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = std::make_shared<B2World>(0.0, 0.0);
    ContactActor actor;
    auto body = box(&actor, 0, 0, 2, 3, -1000);
    const B2FixturePtr kept = body->fixtures().front();
    ASSERT_TRUE(kept->fixture && kept->body == body.get() && kept->actor == &actor);

    c.end(world, *body, *kept);
    body.reset();  // the body's record goes too, as the actor drops it
    EXPECT_EQ(kept->fixture, nullptr);
    EXPECT_EQ(kept->body, nullptr);
    EXPECT_EQ(kept->actor, nullptr);
    EXPECT_EQ(kept->groupID, -1000);
    EXPECT_EQ(B2ContactFilter::groupOf(*kept), -1) << "no body to take the group from";
    EXPECT_TRUE(kept->callMethod("getBody", {}).isNull());
    EXPECT_TRUE(kept->callMethod("getUserData", {}).isNull());
  }
}

}  // namespace
}  // namespace quorvel::physics::testing
