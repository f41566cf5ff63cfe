// Writes and calls by name that would break a class's own invariants — a
// value of the wrong kind, an object of another class, a null where the
// class needs an object, a shape the physics library cannot take — are each
// a text error naming the member and what it takes, and leave the member as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2Shapes.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/ActorTestEngine.h"

namespace refused_by_name {

using runtime::Dynamic;

// Wraps a new kit::Point, used below both as a vertex and as an object of the wrong class.
Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }
// Builds the Array of points that the polygon and chain constructors take. The order given is
// kept, since it decides which points are neighbours and which pair closes a loop.
Dynamic points(const std::vector<std::pair<double, double>>& xy) {
  auto out = Dynamic::array();
  for (const auto& [x, y] : xy) out.asArray().items.push_back(point(x, y));
  return out;
}
// Creates by class name, so the arguments reach the constructor through the same dynamic route as
// the create rows below. With no list given the constructor gets no arguments at all.
Dynamic make(const std::string& cls, std::vector<Dynamic> args = {}) {
  return Dynamic(runtime::createInstance(cls, args));
}
const std::string physics = "com.quorvel.physics.";

// The base fixture prepares the game data first and startup() follows, so the test body begins
// with both done.
class RefusedByName : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    quorvel::engine::startup();
  }
  // The terrain and the actor are given this object's address. As a fixture member it outlives
  // them, because they are locals of the test body.
  quorvel::test::ActorTestEngine engine;
};

// Builds objects that hold known good values, runs a table of delayed attempts against them, then
// reads the members back. The rows share these objects and nothing is reset in between, so a bad
// write that got through would still show in the checks at the end.
TEST_F(RefusedByName, EachRefusalIsATextErrorNamingTheMemberAndTheMemberKeepsItsValue) {
  // The radius of 1.0 is what the last checks look for. No x or y is passed, and y is expected to
  // read 0.0 at the end.
  const Dynamic circle = make(physics + "B2CircleShape", {Dynamic(1.0)});
  const Dynamic def = make(physics + "B2FixtureDef");
  // A valid shape goes in first: without one, a refused write could not be told from a write that
  // cleared the member.
  def.asObject()->setField("shape", circle);
  const Dynamic terrain(quorvel::models::Terrain::create(&engine, 0, 0, {}, 4));
  terrain.asObject()->setField("copy", circle);
  const Dynamic world(std::make_shared<quorvel::physics::B2World>(0, 0));
  // Taken before any attempt, so the last checks can compare the member with the value it started
  // with.
  const Dynamic box = world.asObject()->getField("m_aabb");
  const Dynamic label(std::make_shared<quorvel::graphics::fonts::Label>());
  // This write is of the right kind and goes through, which shows that the later refusals are
  // about the value and not about the member being closed to writes.
  label.asObject()->setField("_text", Dynamic("kept"));
  quorvel::models::ActorSetup setup;
  setup.engine = &engine;
  setup.ID = 5;
  const Dynamic actor(quorvel::models::Actor::create(setup));
  const Dynamic listener(quorvel::physics::B2ContactListener::defaultListener());
  // NaN compares false with every number, so a plain test such as x < 0 would let it pass; it
  // needs a finiteness check of its own.
  const Dynamic nan(std::numeric_limits<double>::quiet_NaN());
  const Dynamic infinity(std::numeric_limits<double>::infinity());

  // Returns a closure, so nothing is written until the row runs. The target is captured by copy,
  // which keeps hold of the chain shape that one row makes on the spot.
  auto write = [](const Dynamic& o, const char* field, Dynamic v) {
    return [o, field, v] { o.asObject()->setField(field, v); };
  };
  // An empty argument list is a case of its own: a missing contact must give the same text as one
  // of the wrong kind.
  auto call = [](const Dynamic& o, const char* method, std::vector<Dynamic> args) {
    return [o, method, args] { o.asObject()->callMethod(method, args); };
  };
  // The class is captured by reference, so what is passed here has to last until the attempt runs.
  auto callStatic = [](const runtime::Class& cls, const char* method, std::vector<Dynamic> args) {
    return [&cls, method, args] { cls.callStatic(method, args); };
  };
  // The created object is dropped, since only the error counts. A refused constructor leaves no
  // object behind, so these rows have no counterpart in the checks at the end.
  auto create = [](const std::string& cls, std::vector<Dynamic> args) {
    return [cls, args] { runtime::createInstance(cls, args); };
  };
  // The text is a fragment of the message, not the whole: the row for a bad vertex stops after
  // "entry 1 is" and leaves the rest open.
  struct Row {
    std::function<void()> attempt;
    std::string says;
  };
  // Polygons fail on both sides of the range and on shape: two points are too few, nine are one
  // over the limit, and (0,0), (1,0), (2,0) lie on one line and enclose no area. In the open
  // chain, points 1 and 2 are 0.001 apart. In the loop (0,0), (1,0), (0,0.001) the neighbours are
  // about 1 apart, and only the closing step from last to first is 0.001 long.
  const Row rows[] = {
      {write(def, "shape", Dynamic(5)),
       "Field shape of com.quorvel.physics.B2FixtureDef wants a com.quorvel.physics.B2Shape"},
      {write(def, "shape", point(0, 0)),
       "Field shape of com.quorvel.physics.B2FixtureDef wants a com.quorvel.physics.B2Shape"},
      {write(terrain, "copy", Dynamic("circle")),
       "Field copy of com.quorvel.models.Terrain wants a com.quorvel.physics.B2Shape"},
      {write(world, "m_aabb", Dynamic()), "Field m_aabb of com.quorvel.physics.B2World cannot be null"},
      {write(world, "m_aabb", point(0, 0)),
       "Field m_aabb of com.quorvel.physics.B2World wants a com.quorvel.physics.B2AABB"},
      {create(physics + "B2CircleShape", {Dynamic(-1.0)}), "B2CircleShape.radius takes a finite Float above 0"},
      {create(physics + "B2CircleShape", {}), "B2CircleShape.radius takes a finite Float above 0"},
      {create(physics + "B2CircleShape", {Dynamic(1.0), nan}), "B2CircleShape.x takes a finite Float"},
      {write(circle, "radius", Dynamic(0.0)), "B2CircleShape.radius takes a finite Float above 0"},
      {write(circle, "y", infinity), "B2CircleShape.y takes a finite Float"},
      {write(circle, "radius", Dynamic("big")), "Field radius of com.quorvel.physics.B2CircleShape wants a Float"},
      {create(physics + "B2PolygonShape", {points({{0, 0}, {1, 0}})}),
       "B2PolygonShape takes 3 to 8 points around an area"},
      {create(physics + "B2PolygonShape", {points({{0, 0}, {1, 0}, {2, 0}})}),
       "B2PolygonShape takes 3 to 8 points around an area"},
      {create(physics + "B2PolygonShape",
              {points({{0, 0}, {1, 0}, {2, 1}, {3, 3}, {2, 4}, {1, 5}, {0, 6}, {-1, 4}, {-2, 2}})}),
       "B2PolygonShape takes 3 to 8 points around an area"},
      {create(physics + "B2PolygonShape", {Dynamic(5)}), "B2PolygonShape.vertices takes an Array of points"},
      {create(physics + "B2PolygonShape", {Dynamic::array({point(0, 0), Dynamic(5), point(1, 1)})}),
       "B2PolygonShape.vertices takes an Array of points; entry 1 is"},
      {create(physics + "B2PolygonShape", {Dynamic::array({point(0, 0), point(1, 0), point(0, std::nan(""))})}),
       "B2PolygonShape.vertices: the point is not finite"},
      {create(physics + "B2ChainShape", {points({{0, 0}})}), "B2ChainShape takes 2 or more points"},
      {create(physics + "B2ChainShape", {points({{0, 0}, {1, 0}}), Dynamic(true)}),
       "B2ChainShape takes 3 or more points for a loop"},
      {create(physics + "B2ChainShape", {points({{0, 0}, {1, 0}, {1, 0.001}})}),
       "B2ChainShape: points 1 and 2 lie too close together"},
      {create(physics + "B2ChainShape", {points({{0, 0}, {1, 0}, {0, 0.001}}), Dynamic(true)}),
       "B2ChainShape: the loop's last point lies too close to its first"},
      {create(physics + "B2ChainShape", {points({{0, 0}, {1, 0}}), Dynamic("yes")}),
       "Field loop of com.quorvel.physics.B2ChainShape wants a Bool"},
      {write(make(physics + "B2ChainShape", {points({{0, 0}, {1, 0}})}), "vertices", points({{0, 0}, {2, 0}})),
       "Field vertices of com.quorvel.physics.B2ChainShape cannot be written"},
      {write(label, "_text", Dynamic(5)), "Field _text of com.quorvel.graphics.fonts.Label wants a String"},
      {write(label, "_text", Dynamic()), "Field _text of com.quorvel.graphics.fonts.Label wants a String, not null"},
      {write(label, "_font", point(0, 0)),
       "Field _font of com.quorvel.graphics.fonts.Label wants a com.quorvel.graphics.fonts.BitmapFont"},
      {write(label, "_quorvelFont", Dynamic(3)),
       "Field _quorvelFont of com.quorvel.graphics.fonts.Label wants a font resource"},
      {write(label, "_fontScale", Dynamic("x")), "Field _fontScale of com.quorvel.graphics.fonts.Label wants a Float"},
      {write(label, "_useColor", Dynamic(1)), "Field _useColor of com.quorvel.graphics.fonts.Label wants a Bool"},
      {write(label, "_padding", Dynamic(1.5)), "Field _padding of com.quorvel.graphics.fonts.Label wants an Int"},
      {call(actor, "addRegionContact", {Dynamic(5)}), "Actor.addRegionContact takes a com.quorvel.physics.B2Contact"},
      {call(actor, "addRegionContact", {}), "Actor.addRegionContact takes a com.quorvel.physics.B2Contact"},
      {call(actor, "removeRegionContact", {Dynamic("x")}),
       "Actor.removeRegionContact takes a com.quorvel.physics.B2Contact"},
      {call(listener, "beginContact", {Dynamic(5)}),
       "B2ContactListener.beginContact takes a com.quorvel.physics.B2Contact"},
      {call(listener, "endContact", {}), "B2ContactListener.endContact takes a com.quorvel.physics.B2Contact"},
      {call(listener, "preSolve", {point(0, 0)}), "B2ContactListener.preSolve takes a com.quorvel.physics.B2Contact"},
      {call(listener, "postSolve", {Dynamic(3)}), "B2ContactListener.postSolve takes a com.quorvel.physics.B2Contact"},
      {callStatic(quorvel::models::actor::Collision::staticClass(), "preSolve", {Dynamic(5)}),
       "Collision.preSolve takes a com.quorvel.physics.B2Contact"},
      {callStatic(quorvel::models::GameModel::staticClass(), "readGroups", {Dynamic(5)}),
       "GameModel.readGroups takes a com.quorvel.io.vrk.game.VrkGame"},
  };
  // ADD_FAILURE records the miss and goes on, so one accepted value does not hide the rows after
  // it. An exception of another type is not caught here and ends the test.
  for (const auto& row : rows) {
    try {
      row.attempt();
      ADD_FAILURE() << "not refused: " << row.says;
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText()) << row.says;
      // Prints the text that was really thrown, while the check above prints the expected one.
      EXPECT_NE(e.value().toString().find(row.says), std::string::npos) << e.value().toString();
    }
  }

  // Each member kept what it held.
  EXPECT_EQ(def.asObject()->getField("shape").asObject()->getField("radius").toFloat(), 1.0);
  EXPECT_EQ(terrain.asObject()->getField("copy").asObject()->getField("radius").toFloat(), 1.0);
  // Holds after both a null and a point were written to the member.
  EXPECT_EQ(world.asObject()->getField("m_aabb"), box);
  EXPECT_EQ(circle.asObject()->getField("radius").toFloat(), 1.0);
  // The infinity row aimed at this member.
  EXPECT_EQ(circle.asObject()->getField("y").toFloat(), 0.0);
  EXPECT_EQ(label.asObject()->getField("_text").toString(), "kept");
  // The label's padding was not set above, so 0 is its starting value. A 1 here would mean that
  // 1.5 had been cut to an Int instead of refused.
  EXPECT_EQ(label.asObject()->getField("_padding").toInt(), 0);
}

}  // namespace refused_by_name
