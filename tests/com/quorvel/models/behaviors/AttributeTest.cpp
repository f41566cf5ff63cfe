// An attribute's real value: the stored value converted by its type name,
// through the small written game's resources (sound 11, font 15, actor
// type 17) and scenes (0 and 1).
#include "com/quorvel/models/behaviors/Attribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::behaviors::Attribute;
using runtime::Dynamic;

// The lookups run inside a test body, after the fixture has set up the game. realValue builds a
// new Attribute for each call, so no result kept by an earlier one can leak into the next.
class AttributeTest : public engine_testing::EngineActorsTest {
 protected:
  static Dynamic resource(int32_t id) { return Dynamic(quorvel::io::Data::get()->resources.get(id)); }
  static Dynamic scene(int32_t id) { return Dynamic(quorvel::models::GameModel::get()->scenes.at(id)); }
  static Dynamic realValue(const std::string& type, const Dynamic& value, const Dynamic& parent = {}) {
    Attribute a(1, "field", "Field", value, type, parent, false);
    return a.getRealValue();
  }
};

TEST_F(AttributeTest, EveryTypeNameGivesItsRealValue) {
  // The parent for the "thisactor" rows has to be a real actor: with the engine as parent the same
  // value gives null.
  auto wall = std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(18));
  const Dynamic actor(engine->actors.createActorOfType(wall, 0, 0, -1));
  const Dynamic list = Dynamic::array({Dynamic(1)});
  const Dynamic map = Dynamic::stringMap();
  struct Case {
    const char* type;
    Dynamic value;
    Dynamic parent;
    // The expected real value; an empty array or map stands for "a new
    // empty one" of that kind.
    Dynamic expected;
  };
  // The less obvious rows: an ID of the wrong kind of resource gives null, a number may come as
  // text ("17" for an actor type, "12" for an actor), a null scene means scene 0, and type names
  // are matched by case, so "Number" is unknown and gives null.
  const std::vector<Case> cases = {
      {"int", 3, {}, 3},
      {"float", 1.5, {}, 1.5},
      {"number", 2.5, {}, 2.5},
      {"bool", true, {}, true},
      {"boolean", false, {}, false},
      {"color", -16777216, {}, -16777216},
      {"actorgroup", 3, {}, 3},
      {"control", "up", {}, "up"},
      {"effect", "bloom", {}, "bloom"},
      {"animation", "Walk", {}, "Walk"},
      {"game-attribute", "score", {}, "score"},
      {"text", "Hello", {}, "Hello"},
      {"text", {}, {}, {}},
      {"sound", 11, {}, resource(11)},
      {"sound", -1, {}, {}},
      {"sound", -1.0, {}, {}},
      {"sound", {}, {}, {}},
      {"sound", 15, {}, {}},  // a font
      {"font", 15, {}, resource(15)},
      {"font", 11, {}, {}},  // a sound
      {"actortype", 17, {}, resource(17)},
      {"actortype", "17", {}, resource(17)},
      {"actortype", -1, {}, {}},
      {"actortype", 11, {}, {}},
      {"scene", 1, {}, scene(1)},
      {"scene", {}, {}, scene(0)},
      {"scene", 77, {}, {}},
      {"list", list, {}, list},
      {"list", "", {}, Dynamic::array()},
      {"list", {}, {}, Dynamic::array()},
      {"map", map, {}, map},
      {"map", "", {}, Dynamic::stringMap()},
      {"map", {}, {}, Dynamic::stringMap()},
      {"actor", "thisactor", actor, actor},
      {"actor", "thisactor", Dynamic(engine), {}},
      {"actor", "12", {}, 12},
      {"actor", 12, {}, 12},
      {"actor", "twelve", {}, {}},
      {"actor", {}, actor, {}},
      {"joint", 0, {}, 0},
      {"region", 2, {}, 2},
      {"region", {}, {}, {}},
      {"Number", 2, {}, {}},
      {"vector", 2, {}, {}},
  };
  for (const auto& c : cases) {
    testing_support::TraceCapture traces;
    const std::string what = std::string(c.type) + " " + c.value.toString();
    const Dynamic real = realValue(c.type, c.value, c.parent);
    // The expected array or map of such a row is only a sign of the kind, so the result is checked
    // for kind and emptiness. Rows that pass in list or map itself expect that object back and go
    // to the plain comparison.
    const bool freshArray = c.expected.isArray() && c.expected != list;
    const bool freshMap = c.expected.isStringMap() && c.expected != map;
    if (freshArray) {
      ASSERT_TRUE(real.isArray()) << what;
      EXPECT_TRUE(real.asArray().items.empty()) << what;
    } else if (freshMap) {
      ASSERT_TRUE(real.isStringMap()) << what;
      EXPECT_TRUE(real.asStringMap().items.empty()) << what;
    } else {
      EXPECT_EQ(real, c.expected) << what;
      // The type is compared too, so that an int 12 is not confused with a float 12.
      EXPECT_EQ(real.type(), c.expected.type()) << what;
    }
  }
}

TEST_F(AttributeTest, ARealValueIsComputedOnceUnlessItIsNull) {
  Attribute text(1, "f", "F", "first", "text", {}, false);
  EXPECT_EQ(text.getRealValue(), Dynamic("first"));
  // Writing value does not drop the kept result, so the first text still comes back.
  text.value = "second";
  EXPECT_EQ(text.getRealValue(), Dynamic("first"));

  // An empty text makes a new array. Were it not kept, each call would make another, and items
  // added to one would be missing from the next.
  Attribute blank(2, "f", "F", "", "list", {}, false);
  const Dynamic made = blank.getRealValue();
  EXPECT_EQ(blank.getRealValue(), made) << "the same new array each time";

  // The text is neither "thisactor" nor a number, so the result is null. A null is not kept as a
  // finished result, which is why the later value "5" is converted to 5.
  Attribute actor(3, "f", "F", "nobody", "actor", {}, false);
  EXPECT_TRUE(actor.getRealValue().isNull());
  actor.value = "5";
  EXPECT_EQ(actor.getRealValue(), Dynamic(5)) << "a null result is computed again";
}

TEST_F(AttributeTest, AMissingResourceIsTracedByTheGameData) {
  testing_support::TraceCapture traces;
  EXPECT_TRUE(realValue("sound", 404).isNull());
  EXPECT_EQ(traces.lines(), std::vector<std::string>{"Error: resource with id 404 doesn't exist."});
}

TEST_F(AttributeTest, TheRealValueIsReachedByName) {
  runtime::registerClass(Attribute::staticClass());
  // The class is registered as com.quorvel.behavior.Attribute, which differs from its C++
  // namespace; that name has to stay for lookups by name to work.
  const Dynamic a(runtime::createInstance("com.quorvel.behavior.Attribute",
                                          std::vector<Dynamic>{7, "font", "Font", 15, "font", Dynamic(), false}));
  EXPECT_EQ(a.callMethod("getRealValue", {}), resource(15));
  EXPECT_EQ(a.get("realValue"), resource(15));
}

}  // namespace
