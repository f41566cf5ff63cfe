/*
 * Runs startup and then reaches the physics code the way scripts do: by class name, with arguments
 * and results passed as Dynamic values. The one test creates a grid, a mask list, a hitbox and a
 * joint definition by name, then reads and writes statics through the class registry. startup
 * comes first because the lookups by name rely on it.
 */
#include "com/quorvel/physics/PhysicsStartup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "com/quorvel/physics/collision/CollisionInfo.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"
#include "support/ErrorText.h"

namespace quorvel::physics {
namespace {

TEST(PhysicsStartupTest, ScriptsReachMasksAndDefinitionsByName) {
  startup();
  const runtime::Dynamic sizes[] = {100, 50, 16, 16};
  runtime::Dynamic grid(runtime::createInstance("com.quorvel.models.collision.Grid", runtime::Args(sizes, 4)));
  // 100 / 16 is 6.25, and the part of a column left over is dropped.
  EXPECT_EQ(grid.get("columns").toInt(), 6);
  EXPECT_EQ(grid.get("_class").asString(), "com.quorvel.models.collision.Grid");
  const runtime::Dynamic zero[] = {0, 10, 8, 8};
  EXPECT_EQ(testing_support::errorOf(
                [&] { runtime::createInstance("com.quorvel.models.collision.Grid", runtime::Args(zero, 4)); }),
            "Illegal Grid, sizes cannot be 0.");

  runtime::Dynamic list(runtime::createInstance("com.quorvel.models.collision.Masklist"));
  runtime::Dynamic box(runtime::createInstance("com.quorvel.models.collision.Hitbox"));
  list.callMethod("add", runtime::Args(&box, 1));
  box.set("width", 30);  // through the setter: the list's box follows once attached
  EXPECT_EQ(list.get("count").toInt(), 1);
  // Without an index getMask gives the first child, and it is the very object that was added, not
  // a copy.
  EXPECT_EQ(list.callMethod("getMask", {}).asObject(), box.asObject());

  runtime::Dynamic joint(runtime::createInstance("com.quorvel.physics.B2JointDef"));
  EXPECT_EQ(joint.get("actor1").toInt(), 0);
  EXPECT_EQ(runtime::findClass("com.quorvel.physics.B2JointDef")->getStatic("CENTER").asString(), "center");
  EXPECT_NE(runtime::findClass("com.quorvel.physics.B2ContactListener"), nullptr);

  // The pool goes back to empty on a restart; the contact key counter does not.
  auto names = runtime::restartNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "com.quorvel.models.collision.CollisionInfo"), names.end());
  // Earlier tests may have moved the counter, so the check is against the value read here, not a
  // constant.
  auto before = runtime::findClass("com.quorvel.physics.B2ContactListener")->getStatic("KEY_LOCK").toFloat();
  runtime::findClass("com.quorvel.physics.B2ContactListener")->setStatic("KEY_LOCK", before - 1);  // refused
  EXPECT_EQ(runtime::findClass("com.quorvel.physics.B2ContactListener")->getStatic("KEY_LOCK").toFloat(), before);
}

}  // namespace
}  // namespace quorvel::physics
