// The names scripts reach by name answer: each class's list of published
// names is walked, every name read, written or called with a value of its
// type, and its effect checked. A name no class knows would read as null
// and a missing operation fail with "Null Function Pointer".
#include <gtest/gtest.h>

#include <SDL_log.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineWorldFixture.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataReaderPool.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/B2WorldManifold.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/display/Tilemap.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/input/Swipe.h"
#include "kit/media/SoundTransform.h"
#include "kit/system/Log.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using runtime::Dynamic;

enum class Access { Read, Write, Call };

// One published name: how it is reached, the value written or the call's
// arguments, and what must follow. `expect` gets the instance (null for a
// static) and what the access gave: the value read, the value read back
// after the write, or the call's result.
struct Published {
  std::string name;
  Access access;
  bool isStatic = false;
  std::vector<Dynamic> values{};
  std::function<void(const Dynamic& subject, const Dynamic& result)> expect{};
};

// A class's published names, walked in order on one instance made by name
// (none for a class of statics).
struct ClassNames {
  std::string className;
  std::function<Dynamic()> make;
  std::vector<Published> names;
};

Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }
Dynamic rect(double x, double y, double w, double h) { return Dynamic(std::make_shared<kit::Rectangle>(x, y, w, h)); }
Dynamic mouse(const char* type, double x = 0, double y = 0, int delta = 0) {
  return Dynamic(std::make_shared<kit::MouseEvent>(type, true, false, x, y, false, delta));
}
Dynamic touch(const char* type, int id, double x, double y) {
  return Dynamic(std::make_shared<kit::TouchEvent>(type, true, false, id, x, y));
}
Dynamic make(const std::string& className, std::vector<Dynamic> args = {}) {
  return Dynamic(runtime::createInstance(className, args));
}

std::vector<double> sides(const Dynamic& r) {
  return {r.get("x").toFloat(), r.get("y").toFloat(), r.get("width").toFloat(), r.get("height").toFloat()};
}
std::vector<double> xy(const Dynamic& p) { return {p.get("x").toFloat(), p.get("y").toFloat()}; }

// The value written reads back: the same object, or an equal value.
void readsBack(const Dynamic& written, const Dynamic& read) {
  if (written.isObject() || written.isArray() || written.isStringMap())
    EXPECT_EQ(read.identity(), written.identity());
  else
    EXPECT_EQ(read, written);
}

class PublishedNamesTest : public engine_testing::EngineWorldTest {
 protected:
  void SetUp() override {
    EngineWorldTest::SetUp();
    quorvel::engine::startup();
    quorvel::engine::EngineScreen::screen.screenScaleX = quorvel::engine::EngineScreen::screen.screenScaleY = 1;
    quorvel::input::Joystick::resetStatics();
    storedFonts_ = quorvel::graphics::fonts::BitmapFont::_storedFonts;
  }
  void TearDown() override {
    quorvel::utils::Utils::resetStatics();
    quorvel::models::Actor::manifold = {};
    quorvel::graphics::fonts::BitmapFont::_storedFonts = storedFonts_;
    quorvel::input::Joystick::resetStatics();
    quorvel::io::Data::resetStatics();
    kit::Log::setLevel(3);
    SDL_LogResetPriorities();
    EngineWorldTest::TearDown();
  }

  void walk(const ClassNames& names) {
    const runtime::Class* cls = runtime::findClass(names.className);
    ASSERT_NE(cls, nullptr) << names.className;
    const Dynamic subject = names.make ? names.make() : Dynamic();
    for (const Published& n : names.names) {
      SCOPED_TRACE(names.className + "." + n.name);
      Dynamic result;
      const runtime::Args values(n.values.data(), n.values.size());
      try {
        switch (n.access) {
          case Access::Read:
            result = n.isStatic ? cls->getStatic(n.name) : subject.get(n.name);
            EXPECT_FALSE(result.isNull()) << "an unknown name reads as null";
            break;
          case Access::Write:
            if (n.isStatic)
              cls->setStatic(n.name, n.values.at(0));
            else
              subject.set(n.name, n.values.at(0));
            result = n.isStatic ? cls->getStatic(n.name) : subject.get(n.name);
            if (!n.expect) readsBack(n.values.at(0), result);
            break;
          case Access::Call:
            result = n.isStatic ? cls->callStatic(n.name, values) : subject.callMethod(n.name, values);
            break;
        }
      } catch (const runtime::Error& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      if (n.expect) n.expect(subject, result);
    }
    // Every field of the class's own list reads, and takes back what it gave
    // or refuses it with a text error, never anything worse.
    if (subject.isObject())
      for (const std::string& field : cls->fieldNames()) {
        SCOPED_TRACE(names.className + " field " + field);
        Dynamic value;
        ASSERT_NO_THROW(value = subject.get(field));
        try {
          subject.set(field, value);
        } catch (const runtime::Error&) {
        }
      }
  }

 private:
  Dynamic storedFonts_;
};

TEST_F(PublishedNamesTest, EveryPublishedNameAnswers) {
  using namespace quorvel;
  namespace mc = physics::collision;
  auto actorAt = [&](int32_t group) {
    auto a = actor(90 + group, group, 0, 0, 8, 8, false, models::Actor::SIMPLE_PHYSICS);
    return Dynamic(a);
  };
  const Dynamic parent = actorAt(3);
  const Dynamic otherParent = actorAt(4);
  const Dynamic hitbox = make("com.quorvel.models.collision.Hitbox", {Dynamic(4), Dynamic(6)});
  const Dynamic ownGroup = make("com.quorvel.models.collision.Hitbox",
                                {Dynamic(2), Dynamic(2), Dynamic(0), Dynamic(0), Dynamic(true), Dynamic(-1000)});
  const Dynamic other = make("com.quorvel.models.collision.Hitbox", {Dynamic(4), Dynamic(6)});
  other.callMethod("assignTo", std::vector<Dynamic>{otherParent});

  auto scene = std::make_shared<models::Scene>(3, "tiles");
  scene->tileWidth = 16;
  scene->tileHeight = 8;
  auto wideScene = std::make_shared<models::Scene>(4, "wide tiles");
  wideScene->tileWidth = wideScene->tileHeight = 32;

  // Two fixtures of known groups, on bodies of a world of their own.
  auto world = std::make_shared<physics::B2World>(0, 0);
  physics::B2BodyDef def;
  def.groupID = 0;
  auto body = world->createBody(def, nullptr);
  auto fixtureOf = [&](int32_t group) {
    auto f = std::make_shared<physics::B2Fixture>();
    f->groupID = group;
    f->body = body.get();
    return Dynamic(f);
  };
  const Dynamic edge1 = make("com.quorvel.physics.B2EdgeShape", {point(0, 0), point(1, 0)});
  const Dynamic edge2 = make("com.quorvel.physics.B2EdgeShape", {point(1, 0), point(1, 1)});
  const Dynamic screenBox = make("com.quorvel.physics.B2AABB");
  screenBox.set("upperBound", point(5, 6));
  const Dynamic record = make("com.quorvel.models.actor.Collision");
  const Dynamic font = make("com.quorvel.graphics.fonts.BitmapFont");

  Dynamic madeFixture;  // what createFixture gave
  std::vector<Dynamic> focusSeen;
  const Dynamic tileActor = actorAt(5);
  auto tilemap = std::make_shared<kit::Tilemap>(16, 16);
  for (int i = 0; i < 2; ++i) tilemap->addTile(std::make_shared<kit::Tile>());
  const Dynamic manifold = make("com.quorvel.physics.B2WorldManifold");
  std::vector<Dynamic> stepsSeen;
  int drawsSeen = 0;
  const auto scriptPass = std::make_shared<graphics::shaders::PostProcess>(nullptr, "void main() {}", true);
  manifold.set("normal", point(1, 0));
  const std::vector<ClassNames> classes = {
      {"com.quorvel.Engine",
       [&] {
         engine->listeners.whenFocusChangedListeners = listOf([&](runtime::Args a) { focusSeen.push_back(a[0]); });
         return Dynamic(engine);
       },
       {
           {"root", Access::Read, false, {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), Dynamic(engine->root).identity()); }},
           {"debugLayer", Access::Read, false, {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.as<kit::Sprite>()->parent(), engine->root.get()); }},
           {"loadedAtlases", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_TRUE(v.isIntMap()); }},
           {"atlasesToLoad", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), engine->atlasesToLoad.identity()); }},
           {"atlasesToUnload", Access::Write, false, {Dynamic::intMap()}},
           {"actorsToCreateInNextScene", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v.length(), 0u) << "begin made it empty"; }},
           {"dynamicTiles", Access::Write, false,
            {[&] {
              auto tiles = Dynamic::stringMap();
              tiles.asStringMap().items["ID-0-0-1"] = tileActor;
              return tiles;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.get("ID-0-0-1").identity(), tileActor.identity());
              EXPECT_EQ(Dynamic(engine->layerStack.dynamicTiles.at("ID-0-0-1")).identity(), tileActor.identity());
            }},
           {"focusChanged", Access::Call, false, {Dynamic(true)},
            [&](auto&, auto&) { EXPECT_EQ(focusSeen, std::vector<Dynamic>{Dynamic(true)}); }},
           {"onFocusLost", Access::Call, false, {},
            [&](auto&, auto&) {
              EXPECT_FALSE(engine::Engine::kept.inFocus);
              EXPECT_EQ(focusSeen.back(), Dynamic(true));
            }},
           {"onFocus", Access::Call, false, {},
            [&](auto&, auto&) {
              EXPECT_TRUE(engine::Engine::kept.inFocus);
              EXPECT_EQ(focusSeen, (std::vector<Dynamic>{Dynamic(true), Dynamic(true), Dynamic(false)}));
            }},
       }},
      {"com.quorvel.utils.Utils",
       {},
       {
           {"collision", Access::Read, true, {},
            [](auto&, const Dynamic& v) { EXPECT_TRUE(v.as<models::actor::Collision>()); }},
           {"cloner", Access::Read, true, {},
            [](auto&, const Dynamic& cloner) {
              const Dynamic original = Dynamic::array({Dynamic::array({Dynamic(1)})});
              const Dynamic copy = cloner.callMethod("clone", std::vector<Dynamic>{original});
              EXPECT_NE(copy.at(0).identity(), original.at(0).identity()) << "a deep copy";
              EXPECT_EQ(copy.at(0).at(0), Dynamic(1));
            }},
           {"DEG", Access::Read, true, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(57.29577951308402)); }},
           {"RAD", Access::Read, true, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(0.01745329251994278)); }},
           {"time", Access::Write, true, {Dynamic(5.0)},
            [](auto&, auto&) { EXPECT_EQ(utils::Utils::s._time, 5.0) << "written through set_time"; }},
           {"volume", Access::Write, true, {Dynamic(-3.0)},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(0.0)); }},
           {"pan", Access::Write, true, {Dynamic(7.0)}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(1.0)); }},
           {"bounds", Access::Write, true, {rect(0, 0, 4, 4)}},
           {"stage", Access::Write, true, {Dynamic(engine->root)}},
           {"_seed", Access::Write, true, {Dynamic(4)}},
           {"_getSeed", Access::Write, true, {Dynamic(5)}},
           {"_updateTime", Access::Write, true, {Dynamic(1.5)}},
           {"_renderTime", Access::Write, true, {Dynamic(2.5)}},
           {"_gameTime", Access::Write, true, {Dynamic(3.5)}},
           {"_flashTime", Access::Write, true, {Dynamic(4.5)}},
           {"loadBytes", Access::Call, true, {Dynamic("no such file")},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v.length(), 0u); }},
           {"getConfigBytes", Access::Call, true, {Dynamic("no such file")},
            [](auto&, const Dynamic& v) { EXPECT_TRUE(v.isArray()); }},
           {"removeAllTiles", Access::Call, true, {Dynamic(tilemap)},
            [&](auto&, auto&) { EXPECT_EQ(tilemap->numTiles(), 0); }},
       }},
      {"com.quorvel.Input",
       {},
       {
           {"onMouseDown", Access::Call, true, {mouse("mouseDown")},
            [](auto&, auto&) { EXPECT_TRUE(input::Input::s.mouseDown && input::Input::s.mousePressed); }},
           {"onMouseUp", Access::Call, true, {mouse("mouseUp")},
            [](auto&, auto&) { EXPECT_TRUE(!input::Input::s.mouseDown && input::Input::s.mouseReleased); }},
           {"onRightMouseDown", Access::Call, true, {mouse("rightMouseDown")},
            [](auto&, auto&) { EXPECT_TRUE(input::Input::s.rightMouseDown && input::Input::s.rightMousePressed); }},
           {"onRightMouseUp", Access::Call, true, {mouse("rightMouseUp")},
            [](auto&, auto&) { EXPECT_TRUE(!input::Input::s.rightMouseDown && input::Input::s.rightMouseReleased); }},
           // A handler that reads nothing of its event takes none.
           {"onMiddleMouseDown", Access::Call, true, {},
            [](auto&, auto&) { EXPECT_TRUE(input::Input::s.middleMouseDown && input::Input::s.middleMousePressed); }},
           {"onMiddleMouseUp", Access::Call, true, {mouse("middleMouseUp")},
            [](auto&, auto&) { EXPECT_TRUE(!input::Input::s.middleMouseDown && input::Input::s.middleMouseReleased); }},
           {"onMouseWheel", Access::Call, true, {mouse("mouseWheel", 0, 0, -3)},
            [](auto&, auto&) { EXPECT_TRUE(input::Input::s.mouseWheel && input::Input::s.mouseWheelDelta == -3); }},
       }},
      // A fixed-centre joystick at (100, 100) whose knob moves 30 pixels.
      {"com.quorvel.models.Joystick",
       [] {
         Dynamic j = make("com.quorvel.models.Joystick");
         j.set("center", point(100, 100));
         j.set("outerRadius", Dynamic(50.0));
         j.set("innerRadius", Dynamic(20.0));
         j.set("joystickDefaultDirection", Dynamic(90.0));
         return j;
       },
       {
           {"onTouchBegin", Access::Call, false, {touch("touchBegin", 4, 100, 100)},
            [](const Dynamic& j, auto&) { EXPECT_EQ(j.get("joystickTouchID"), Dynamic(4)); }},
           {"onTouchMove", Access::Call, false, {touch("touchMove", 4, 115, 100)},
            [](const Dynamic& j, auto&) { EXPECT_DOUBLE_EQ(j.get("joystickDistance").toFloat(), 0.5); }},
           {"onTouchEnd", Access::Call, false, {touch("touchEnd", 4, 115, 100)},
            [](const Dynamic& j, auto&) {
              EXPECT_EQ(j.get("isPressed"), Dynamic(false));
              EXPECT_EQ(j.get("joystickDirection"), Dynamic(90.0));
            }},
           {"onMouseDown", Access::Call, false, {mouse("mouseDown", 100, 100)},
            [](const Dynamic& j, auto&) { EXPECT_EQ(j.get("joystickTouchID"), Dynamic(0)); }},
           {"onMouseMove", Access::Call, false, {mouse("mouseMove", 100, 200)},
            [](const Dynamic& j, auto&) { EXPECT_DOUBLE_EQ(j.get("joystickDistance").toFloat(), 1); }},
           {"onMouseUp", Access::Call, false, {mouse("mouseUp", 100, 200)},
            [](const Dynamic& j, auto&) { EXPECT_EQ(j.get("joystickTouchID"), Dynamic(-1)); }},
       }},
      {"com.quorvel.models.Sound",
       [] {
         return make("com.quorvel.models.Sound", {Dynamic(7), Dynamic("beep"), Dynamic(false), Dynamic(true),
                                                  Dynamic(10.0), Dynamic(80.0), Dynamic("wav"), Dynamic(-1)});
       },
       {
           {"ID", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(7)); }},
           {"name", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic("beep")); }},
           {"looping", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(true)); }},
           {"volume", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(80.0)); }},
           {"ext", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic("ogg")); }},
       }},
      {"com.quorvel.models.SoundChannel",
       [&] { return make("com.quorvel.models.SoundChannel", {Dynamic(engine), Dynamic(5)}); },
       {
           {"channelNum", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(5)); }},
           {"engine", Access::Read, false, {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.asObject(), runtime::ObjectPtr(engine)); }},
           {"volume", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(1.0)); }},
       }},
      {"com.quorvel.models.scene.TileLayer",
       [&] { return make("com.quorvel.models.scene.TileLayer", {Dynamic(2), Dynamic(scene), Dynamic(4), Dynamic(3)}); },
       {
           {"scene", Access::Read, false, {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.asObject(), runtime::ObjectPtr(scene)); }},
           {"tileWidth", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(16)); }},
           {"numCols", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(4)); }},
           {"scene", Access::Write, false, {Dynamic(wideScene)},
            [&](const Dynamic& layer, const Dynamic& v) {
              EXPECT_EQ(v.asObject(), runtime::ObjectPtr(wideScene));
              EXPECT_EQ(layer.get("tileHeight"), Dynamic(32)) << "the scene's tile size sizes the cells";
            }},
       }},
      {"com.quorvel.models.actor.Collision",
       [&] { return record; },
       {
           {"thisShape", Access::Write, false, {fixtureOf(5)}},
           {"otherShape", Access::Write, false, {fixtureOf(6)}},
           {"switchData", Access::Call, false, {make("com.quorvel.models.actor.Collision")},
            [](const Dynamic& a, const Dynamic& b) {
              EXPECT_EQ(b.get("thisShape").identity(), a.get("otherShape").identity());
              EXPECT_EQ(b.get("otherShape").get("groupID"), Dynamic(5));
            }},
       }},
      // An actor made by name from a circle's shape value; its fixtures and
      // records cross the boundary.
      {"com.quorvel.models.Actor",
       [&] {
         auto circle = Dynamic::stringMap();
         circle.asStringMap().items["radius"] = 1.0;
         circle.asStringMap().items["x"] = circle.asStringMap().items["y"] = 0.0;
         std::vector<Dynamic> args = {Dynamic(engine), Dynamic(60), Dynamic(3), Dynamic(0.0), Dynamic(0.0), Dynamic(-1),
                                      Dynamic(10.0), Dynamic(10.0)};
         args.resize(16);  // no sprite, behaviours, type or definition; not a sensor, stationary, ...
         args.push_back(circle);
         return make("com.quorvel.models.Actor", args);
       },
       {
           {"getLastCreatedFixture", Access::Call, false, {},
            [](const Dynamic& a, const Dynamic& f) {
              ASSERT_TRUE(f.isObject()) << "the factory's shape made the body's fixture";
              EXPECT_EQ(f.callMethod("getUserData", {}).identity(), a.identity());
              EXPECT_EQ(f.callMethod("getBody", {}).identity(), a.get("body").identity());
            }},
           {"createFixture", Access::Call, false, {Dynamic::array({point(0, 0), point(1, 0), point(1, 1)})},
            [&](const Dynamic& a, const Dynamic& f) {
              ASSERT_TRUE(f.isObject());
              EXPECT_EQ(f.callMethod("getUserData", {}).identity(), a.identity());
              madeFixture = f;
            }},
           {"getLastCreatedFixture", Access::Call, false, {},
            [&](auto&, const Dynamic& f) { EXPECT_EQ(f.identity(), madeFixture.identity()); }},
           {"addCollision", Access::Call, false, {record},
            [](const Dynamic& a, auto&) { EXPECT_EQ(a.get("collisionsCount"), Dynamic(1)); }},
           // The shared manifold the contact step fills, seen live.
           {"manifold", Access::Read, true, {},
            [](auto&, const Dynamic& v) {
              models::Actor::manifold.normal.Set(0, 1);
              models::Actor::manifold.points[1].Set(2, 3);
              EXPECT_EQ(xy(v.get("normal")), (std::vector<double>{0, 1}));
              EXPECT_EQ(xy(v.get("points").at(1)), (std::vector<double>{2, 3}));
            }},
           {"manifold", Access::Write, true, {manifold},
            [](auto&, auto&) { EXPECT_EQ(models::Actor::manifold.normal.x, 1) << "its values copied in"; }},
       }},
      {"com.quorvel.models.collision.Hitbox",
       [&] {
         hitbox.callMethod("assignTo", std::vector<Dynamic>{parent});
         return hitbox;
       },
       {
           {"lastBounds", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(sides(v), (std::vector<double>{0, 0, 4, 6})); }},
           {"_check", Access::Read, false, {},
            [&](auto&, const Dynamic& table) {
              const Dynamic test = table.get("com.quorvel.models.collision.Hitbox");
              ASSERT_TRUE(test.isFunction());
              EXPECT_EQ(test(other), Dynamic(true)) << "the two boxes overlap";
              EXPECT_TRUE(table.get("com.quorvel.models.collision.Mask").isFunction());
            }},
           {"_check", Access::Write, false,
            {[] {
              auto table = Dynamic::stringMap();
              table.asStringMap().items["com.quorvel.models.collision.Hitbox"] =
                  Dynamic::function([](runtime::Args) { return Dynamic("yes"); });
              return table;
            }()},
            [&](const Dynamic& h, auto&) {
              EXPECT_EQ(h.callMethod("collide", std::vector<Dynamic>{other}), Dynamic(false))
                  << "the written test runs, and a result that is not true is no hit";
            }},
       }},
      // Made with its parent: the child's -1000 becomes the parent's group.
      {"com.quorvel.models.collision.Masklist",
       [&] { return make("com.quorvel.models.collision.Masklist", {Dynamic::array({ownGroup}), parent}); },
       {
           {"_masks", Access::Read, false, {},
            [&](auto&, const Dynamic& v) {
              ASSERT_EQ(v.length(), 1u);
              EXPECT_EQ(v.at(0).identity(), ownGroup.identity());
              EXPECT_EQ(ownGroup.get("groupID"), Dynamic(3));
            }},
           {"_masks", Access::Write, false, {Dynamic::array({other})},
            [&](const Dynamic& list, const Dynamic& v) {
              ASSERT_EQ(v.length(), 1u);
              EXPECT_EQ(v.at(0).identity(), other.identity());
              EXPECT_EQ(list.get("count"), Dynamic(1));
              EXPECT_EQ(other.get("list").identity(), list.identity());
            }},
           {"_temp", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v.length(), 0u); }},
           {"_temp", Access::Write, false, {Dynamic::array({hitbox})},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.at(0).identity(), hitbox.identity()); }},
       }},
      {"com.quorvel.models.collision.Grid",
       [] { return make("com.quorvel.models.collision.Grid", {Dynamic(64), Dynamic(32), Dynamic(16), Dynamic(8)}); },
       {
           {"_tile", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(sides(v), (std::vector<double>{0, 0, 16, 8})); }},
           {"_tile", Access::Write, false, {rect(0, 0, 32, 4)},
            [](const Dynamic& g, const Dynamic& v) {
              EXPECT_EQ(sides(v), (std::vector<double>{0, 0, 32, 4}));
              EXPECT_EQ(g.get("tileWidth"), Dynamic(32));
            }},
           {"_rect", Access::Read, false, {}},
           {"_rect", Access::Write, false, {rect(1, 2, 3, 4)}},
           {"_point", Access::Write, false, {point(1, 2)}},
           {"_point2", Access::Write, false, {point(3, 4)}},
       }},
      {"com.quorvel.graphics.fonts.BitmapFont",
       {},
       {
           {"store", Access::Call, true, {Dynamic("names test"), font}},
           {"_storedFonts", Access::Read, true, {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.get("names test").identity(), font.identity()); }},
           {"_storedFonts", Access::Write, true,
            {[&] {
              auto fonts = Dynamic::stringMap();
              fonts.asStringMap().items["written"] = font;
              return fonts;
            }()}},
           {"fetch", Access::Call, true, {Dynamic("written")},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), font.identity()); }},
       }},
      {"com.quorvel.physics.B2World",
       [] { return make("com.quorvel.physics.B2World", {Dynamic(0.0), Dynamic(10.0)}); },
       {
           {"getScreenBounds", Access::Call, false, {},
            [](auto&, const Dynamic& b) { EXPECT_EQ(xy(b.get("upperBound")), (std::vector<double>{0, 0})); }},
           {"setScreenBounds", Access::Call, false, {screenBox}},
           {"getScreenBounds", Access::Call, false, {},
            [&](const Dynamic& w, const Dynamic& b) {
              EXPECT_EQ(b.identity(), screenBox.identity()) << "the world holds the box it was given";
              screenBox.set("lowerBound", point(-1, -2));
              EXPECT_EQ(w.as<physics::B2World>()->getScreenBounds().lowerBound.y, -2) << "moved in place";
            }},
       }},
      {"com.quorvel.physics.B2ContactFilter",
       [] { return make("com.quorvel.physics.B2ContactFilter"); },
       {
           {"shouldCollide", Access::Call, false, {fixtureOf(-1), fixtureOf(0)},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(false)) << "group -1 touches nothing"; }},
           {"shouldCollide", Access::Call, false, {fixtureOf(-2), fixtureOf(-1000)},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(true)) << "regions touch the body's group 0"; }},
           {"b2_defaultFilter", Access::Read, true, {},
            [](auto&, const Dynamic& v) {
              physics::B2World fresh;
              EXPECT_EQ(v.as<physics::B2ContactFilter>().get(), &fresh.filter()) << "every world takes it";
            }},
       }},
      {"com.quorvel.physics.B2ContactListener",
       {},
       {
           {"b2_defaultListener", Access::Read, true, {},
            [](auto&, const Dynamic& v) {
              physics::B2World fresh;
              EXPECT_EQ(v.as<physics::B2ContactListener>().get(), &fresh.listener()) << "every world takes it";
            }},
       }},
      {"com.quorvel.physics.B2Body",
       [&] { return Dynamic(body); },
       {
           {"connectEdges", Access::Call, false, {edge1, edge2, Dynamic(0.0)},
            [&](auto&, const Dynamic& angle) {
              EXPECT_DOUBLE_EQ(angle.toFloat(), std::atan2(1.0, 0.0)) << "the second edge's direction";
              EXPECT_EQ(xy(edge1.get("vertex3")), (std::vector<double>{1, 1})) << "the next edge's far end";
              EXPECT_EQ(xy(edge2.get("vertex0")), (std::vector<double>{0, 0})) << "the previous edge's near end";
              EXPECT_EQ(edge1.get("oneSided"), Dynamic(true));
              EXPECT_EQ(edge2.get("oneSided"), Dynamic(true));
            }},
       }},
      // The loop's parts, the script's post-processing pass.
      {"com.quorvel.Engine",
       [&] {
         engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args a) { stepsSeen.push_back(a[0]); });
         engine->listeners.whenDrawingListeners = listOf([&](runtime::Args) { ++drawsSeen; });
         return Dynamic(engine);
       },
       {
           {"update", Access::Call, false, {Dynamic(7.0)},
            [&](auto&, auto&) { EXPECT_EQ(stepsSeen, std::vector<Dynamic>{Dynamic(7.0)}); }},
           {"draw", Access::Call, false, {}, [&](auto&, auto&) { EXPECT_EQ(drawsSeen, 1); }},
           {"postUpdate", Access::Call, false, {Dynamic(98765.0)},
            [&](auto&, auto&) {
              EXPECT_EQ(engine->mainLoop.lastTime, 98765.0);
              EXPECT_EQ(drawsSeen, 2) << "the steps are followed by the drawing pass";
            }},
           {"shader", Access::Write, false, {Dynamic(scriptPass)},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), Dynamic(scriptPass).identity());
              EXPECT_EQ(engine->view.shader, scriptPass);
            }},
       }},
      // The data's indexes and readers, as the live objects.
      {"com.quorvel.Data",
       [] { return Dynamic(io::Data::get()); },
       {
           {"resourceLookup", Access::Read, false, {},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), io::Data::get()->resourceLookup.dynamic().identity());
            }},
           {"resourceNameLookup", Access::Write, false,
            {[] {
              auto names = Dynamic::stringMap();
              for (const auto& [key, id] : io::Data::get()->resourceNameLookup) names.asStringMap().items[key] = id;
              names.asStringMap().items["Written"] = Dynamic(-5);
              return names;
            }()},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), io::Data::get()->resourceNameLookup.dynamic().identity());
              EXPECT_EQ(io::Data::get()->resourceNameLookup.at("Written"), -5);
            }},
           {"behaviorLookup", Access::Write, false,
            {[] {
              auto ids = Dynamic::intMap();
              for (const auto& [key, at] : io::Data::get()->behaviorLookup) ids.asIntMap().items[key] = at;
              ids.asIntMap().items[-77] = Dynamic(1 << 30);
              return ids;
            }()},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), io::Data::get()->behaviorLookup.dynamic().identity());
              EXPECT_THROW(io::Data::get()->loadBehaviorFromVrk(-77), runtime::Error) << "checked, not trusted";
            }},
           {"behaviorReader", Access::Read, false, {},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), Dynamic(io::Data::get()->behaviorReader).identity());
            }},
           {"resourceReaderPool", Access::Write, false, {Dynamic(std::make_shared<io::DataReaderPool>())},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), Dynamic(io::Data::get()->resourceReaderPool).identity());
            }},
       }},
      {"com.quorvel.utils.Utils",
       {},
       {
           {"_soundTransform", Access::Read, true, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v.as<kit::SoundTransform>(), utils::Utils::s._soundTransform); }},
           {"_soundTransform", Access::Write, true, {Dynamic(std::make_shared<kit::SoundTransform>(0.5, 0.25))},
            [](auto&, const Dynamic& v) {
              utils::Utils::set_volume(0.75);
              EXPECT_EQ(v.as<kit::SoundTransform>()->volume, 0.75) << "the written transform is kept in step";
            }},
       }},
      {"com.quorvel.Input",
       {},
       {
           {"roxAgent", Access::Read, true, {},
            [](auto&, const Dynamic& v) { EXPECT_TRUE(v.as<kit::input::SwipeAgent>()); }},
       }},
      {"kit.system.Log",
       {},
       {
           {"level", Access::Write, true, {Dynamic(0)},
            [](auto&, auto&) {
              EXPECT_EQ(SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION), SDL_NUM_LOG_PRIORITIES) << "nothing logged";
            }},
           {"level", Access::Write, true, {Dynamic(5)},
            [](auto&, auto&) {
              EXPECT_EQ(SDL_LogGetPriority(SDL_LOG_CATEGORY_VIDEO), SDL_LOG_PRIORITY_VERBOSE) << "everything logged";
            }},
       }},
  };
  // The kit's own start-up registers it in the game; the engine's does not.
  runtime::registerClasses<kit::Log>();
  for (const ClassNames& names : classes) walk(names);
}

}  // namespace
