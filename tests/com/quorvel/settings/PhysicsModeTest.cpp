// The physics mode's names, in C++ and by name.
#include <gtest/gtest.h>

#include "com/quorvel/settings/PhysicsMode.h"
#include "com/quorvel/settings/SettingsStartup.h"
#include "runtime/Class.h"

namespace {

using quorvel::settings::PhysicsMode;

TEST(PhysicsMode, NamesAreExactAndEverythingElseIsNormal) {
  // The last four entries show that the match is exact: lower case, mixed case, empty text and a
  // trailing space all give 0, so the result alone can't tell an unknown name from
  // "NORMAL_PHYSICS".
  const std::pair<const char*, int> names[] = {{"NORMAL_PHYSICS", 0}, {"SIMPLE_PHYSICS", 1}, {"MINIMAL_PHYSICS", 2},
                                               {"simple_physics", 0}, {"Simple_Physics", 0}, {"", 0},
                                               {"SIMPLE_PHYSICS ", 0}};
  for (const auto& [name, mode] : names) EXPECT_EQ(PhysicsMode::fromString(name), mode) << name;
  // 7 and -1 lie on either side of the range 0 to 2 and take the name of mode 0, so such a number
  // is not recovered by converting it to a name and back.
  const std::pair<int, const char*> modes[] = {{0, "NORMAL_PHYSICS"},
                                               {1, "SIMPLE_PHYSICS"},
                                               {2, "MINIMAL_PHYSICS"},
                                               {7, "NORMAL_PHYSICS"},
                                               {-1, "NORMAL_PHYSICS"}};
  for (const auto& [mode, name] : modes) EXPECT_EQ(PhysicsMode::toString(mode), name) << mode;
  // Unlike the conversions to and from names, fromInt has no fallback: 7 stays 7.
  EXPECT_EQ(PhysicsMode::fromInt(7), 7);
}

TEST(PhysicsMode, IsReachableByName) {
  // This has to come before findClass, whose result is dereferenced unchecked.
  quorvel::settings::startup();
  const runtime::Class& c = *runtime::findClass("com.quorvel.models.PhysicsMode");
  EXPECT_EQ(c.getStatic("SIMPLE_PHYSICS").toInt(), 1);
  EXPECT_EQ(c.getStatic("MINIMAL_PHYSICS").toInt(), 2);
  const runtime::Dynamic simple[] = {runtime::Dynamic("SIMPLE_PHYSICS")}, none[] = {runtime::Dynamic()},
                         two[] = {runtime::Dynamic(2)};
  EXPECT_EQ(c.callStatic("fromString", simple).toInt(), 1);
  // A null argument counts as an unknown name and gives 0.
  EXPECT_EQ(c.callStatic("fromString", none).toInt(), 0);
  EXPECT_EQ(c.callStatic("toString", two).toString(), "MINIMAL_PHYSICS");
  EXPECT_EQ(c.callStatic("fromInt", two).toInt(), 2);
}

}  // namespace
