// ClassBuilder::part: members of an object a class holds as a field,
// reached by name on the holder as if they were its own.
#include <gtest/gtest.h>

#include "runtime/Runtime.h"

namespace {

// A plain struct, not a runtime::Object. Tank holds two of them, which shows whether a name
// reaches the right one.
struct Gauge {
  int level = 0;
  std::string unit = "m";
  void raise(int by) { level += by; }
  int doubled() const { return level * 2; }
  std::string describe(int extra, const std::string& suffix) const {
    return std::to_string(level + extra) + unit + suffix;
  }
};

class Tank : public runtime::Object {
  HELIX_CLASS(Tank)
 public:
  Gauge water;
  Gauge fuel;
  int own = 7;
};

HELIX_DEFINE_CLASS(Tank, "tests.Tank", runtime::Object) {
  c.constructor<>().field("own", &Tank::own);
  // The builder returned here takes members of Gauge, but their names join those of Tank. Both
  // parts share that one set of names, hence waterLevel and fuelLevel for the same Gauge::level.
  c.part(&Tank::water)
      .field("waterLevel", &Gauge::level)
      .readOnly("waterUnit", &Gauge::unit)
      .method("raiseWater", &Gauge::raise)
      .method("waterDoubled", &Gauge::doubled)
      .method("describeWater", &Gauge::describe)
      .property(
          "waterPercent", [](Gauge& g) { return g.level * 10; },
          [](Gauge& g, const runtime::Dynamic& v) { g.level = static_cast<int>(v.toInt() / 10); });
  c.part(&Tank::fuel).field("fuelLevel", &Gauge::level).method("raiseFuel", &Gauge::raise);
}

class ClassPartTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::registerClasses<Tank>(); }
  void TearDown() override { runtime::clearClassRegistry(); }
};

TEST_F(ClassPartTest, FieldsReachThePartOfTheObjectAddressed) {
  auto first = std::make_shared<Tank>();
  auto second = std::make_shared<Tank>();
  runtime::Dynamic a = first, b = second;
  // Both writes go through the same registered member, so the part has to be found anew in the
  // tank addressed.
  a.set("waterLevel", 3);
  b.set("waterLevel", 5);
  EXPECT_EQ(first->water.level, 3);
  EXPECT_EQ(second->water.level, 5);
  // Two parts of the same type stay apart.
  EXPECT_EQ(first->fuel.level, 0);
  a.set("fuelLevel", 9.8);  // truncated like any integer field
  EXPECT_EQ(first->fuel.level, 9);
  EXPECT_EQ(first->water.level, 3);
  EXPECT_EQ(a.get("waterLevel").toInt(), 3);
  EXPECT_EQ(a.get("own").toInt(), 7);
}

TEST_F(ClassPartTest, ReadOnlyFieldsRefuseWrites) {
  runtime::Dynamic tank = std::make_shared<Tank>();
  EXPECT_EQ(tank.get("waterUnit").toString(), "m");
  // Gauge::unit is not const in C++; the refusal comes from registering it with readOnly.
  EXPECT_THROW(tank.set("waterUnit", "ft"), runtime::Error);
}

TEST_F(ClassPartTest, MethodsRunOnThePartWithConvertedArguments) {
  auto object = std::make_shared<Tank>();
  runtime::Dynamic tank = object;
  // Water is raised twice by 2 and fuel once, which gives levels of 4 and 2, and a doubled water
  // level of 8.
  const runtime::Dynamic two[] = {2};
  tank.callMethod("raiseWater", two);
  tank.callMethod("raiseWater", two);
  tank.callMethod("raiseFuel", two);
  EXPECT_EQ(object->water.level, 4);
  EXPECT_EQ(object->fuel.level, 2);
  EXPECT_EQ(tank.callMethod("waterDoubled", {}).toInt(), 8);
  // With the level at 4, an extra of 1 gives 5, followed by the unit m and the suffix. Without
  // arguments the extra is 0 and the suffix is empty, which gives 4m.
  const runtime::Dynamic args[] = {1, "!"};
  EXPECT_EQ(tank.callMethod("describeWater", args).toString(), "5m!");
  // Missing arguments read as null, as for the holder's own methods.
  EXPECT_EQ(tank.callMethod("describeWater", {}).toString(), "4m");
  // A method read as a value stays bound to the holder.
  auto bound = tank.get("raiseWater");
  ASSERT_TRUE(bound.isFunction());
  // No tank is passed: the function carries its own, and 4 + 10 leaves 14 in it.
  bound(10);
  EXPECT_EQ(object->water.level, 14);
}

TEST_F(ClassPartTest, PropertiesGetAndSetThroughThePart) {
  auto object = std::make_shared<Tank>();
  runtime::Dynamic tank = object;
  // The setter divides by 10 and the getter multiplies by 10, so 70 is held as level 7 and reads
  // back as 70. A value such as 75 would also be held as 7 and read back as 70.
  tank.set("waterPercent", 70);
  EXPECT_EQ(object->water.level, 7);
  EXPECT_EQ(tank.get("waterPercent").toInt(), 70);
}

}  // namespace
