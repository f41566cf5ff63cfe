// The world's screen box by name is the object the world holds.
#include <memory>

#include "com/quorvel/physics/B2AABB.h"
#include "com/quorvel/physics/PhysicsFixture.h"
#include "com/quorvel/physics/PhysicsStartup.h"

namespace quorvel::physics::testing {
namespace screen_box_by_name {

using runtime::Dynamic;
using B2WorldScreenBox = PhysicsTest;

TEST_F(B2WorldScreenBox, TheScreenBoxByNameIsTheOneTheWorldHolds) {
  startup();
  const Dynamic named(world);
  const Dynamic box = named.asObject()->getField("m_aabb");
  EXPECT_EQ(box.as<B2AABB>(), world->screenBounds());
  auto other = std::make_shared<B2AABB>();
  other->upperBound.Set(3, 4);
  named.asObject()->setField("m_aabb", Dynamic(other));
  EXPECT_EQ(world->screenBounds(), other);
  EXPECT_EQ(world->getScreenBounds().upperBound.y, 4);
}

}  // namespace screen_box_by_name
}  // namespace quorvel::physics::testing
