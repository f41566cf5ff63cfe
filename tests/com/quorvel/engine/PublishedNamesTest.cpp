// The names scripts reach by name answer: each class's list of published
// names is walked, every name read, written or called with a value of its
// type, and its effect checked. A name no class knows would read as null
// and a missing operation fail with "Null Function Pointer".
#include <gtest/gtest.h>

#include <SDL_log.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "EngineWorldFixture.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataReaderPool.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/Atlas.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/models/scene/Corners.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2MassData.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/B2WorldManifold.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/display/Bitmap.h"
#include "kit/display/StatsMeter.h"
#include "kit/display/Tilemap.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/gl/GLInterface.h"
#include "kit/gl/StageGL.h"
#include "kit/input/Swipe.h"
#include "kit/media/SoundTransform.h"
#include "kit/system/Log.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

namespace {

using runtime::Dynamic;

// Drives engine objects through their script names and checks that what comes back, or changes, is
// the live C++ state. A `ClassNames` row makes one subject, and `walk` applies its `Published`
// steps to it in order, so a step may rely on what an earlier one left behind. The tests build the
// objects their tables capture first, because a row's values are computed with the table while its
// lambdas run later. Other tests check refused writes by their message and the kept value,
// including writes tried during drawing, a world step or a transition. Shared static state is put
// back by `TearDown` and `KeptGameModel`.
enum class Access { Read, Write, Call };

// One published name: how it is reached, the value written or the call's
// arguments, and what must follow. `expect` gets the instance (null for a
// static) and what the access gave: the value read, the value read back
// after the write, or the call's result.
struct Published {
  std::string name;
  Access access;
  // A static name goes through the class object, any other through the subject. The rows with an
  // empty `make` have no subject, so they list static names only.
  bool isStatic = false;
  // A write uses only the first value, while a call passes the whole vector as its arguments.
  // Reads leave it empty.
  std::vector<Dynamic> values{};
  // Left empty on a write, `walk` compares the value read back with the one written. When given,
  // it replaces that comparison, which a write that gets clamped needs: a volume of -3.0 reads
  // back as 0.0.
  std::function<void(const Dynamic& subject, const Dynamic& result)> expect{};
};

// A class's published names, walked in order on one instance made by name
// (none for a class of statics).
struct ClassNames {
  std::string className;
  // Runs when the row is walked, not when the table is built, so it can hook listeners just before
  // its own names are tried. The two engine rows use this to install different ones.
  std::function<Dynamic()> make;
  std::vector<Published> names;
};

Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }
Dynamic rect(double x, double y, double w, double h) { return Dynamic(std::make_shared<kit::Rectangle>(x, y, w, h)); }
// The last argument is the wheel delta, which only the `onMouseWheel` step sets; the button steps
// keep the defaults and look at the flags alone.
Dynamic mouse(const char* type, double x = 0, double y = 0, int delta = 0) {
  return Dynamic(std::make_shared<kit::MouseEvent>(type, true, false, x, y, false, delta));
}
// The joystick row sends the same id, 4, for begin, move and end, and checks after the begin that
// the joystick took that id as its own touch.
Dynamic touch(const char* type, int id, double x, double y) {
  return Dynamic(std::make_shared<kit::TouchEvent>(type, true, false, id, x, y));
}
// Goes by class name through the runtime instead of a C++ constructor, so the arguments arrive as
// `Dynamic` values and their conversion is exercised too. The class has to be registered before
// this is called.
Dynamic make(const std::string& className, std::vector<Dynamic> args = {}) {
  return Dynamic(runtime::createInstance(className, args));
}

// Reads the four sides by name, in the order x, y, width, height, so that a rectangle can be
// compared with a plain list in one expectation.
std::vector<double> sides(const Dynamic& r) {
  return {r.get("x").toFloat(), r.get("y").toFloat(), r.get("width").toFloat(), r.get("height").toFloat()};
}
// Callers compare the pair exactly. That holds because the coordinates used in these tests are
// whole numbers, which pass between float and double without rounding.
std::vector<double> xy(const Dynamic& p) { return {p.get("x").toFloat(), p.get("y").toFloat()}; }

// The value written reads back: the same object, or an equal value.
void readsBack(const Dynamic& written, const Dynamic& read) {
  // For these three kinds an equal copy is not enough: a script that keeps the value it wrote has
  // to hold the same object the field holds. Whatever is none of the three is compared with `==`.
  if (written.isObject() || written.isArray() || written.isStringMap())
    EXPECT_EQ(read.identity(), written.identity());
  else
    EXPECT_EQ(read, written);
}

// Adds to the world fixture the registered script classes and the care for static state. Many
// published names write to statics that outlive the engine, so a test that skipped this fixture
// would pass its values on to the next.
class PublishedNamesTest : public engine_testing::EngineWorldTest {
 protected:
  void SetUp() override {
    EngineWorldTest::SetUp();
    // Makes the engine's classes known by name. Without it `findClass` would give null for them
    // and `walk` would stop at its first assertion.
    quorvel::engine::startup();
    // A static that an earlier test may have changed, so both axes are pinned to 1 before any
    // pixel position is sent in an event.
    quorvel::engine::EngineScreen::screen.screenScaleX = quorvel::engine::EngineScreen::screen.screenScaleY = 1;
    quorvel::input::Joystick::resetStatics();
    // The font row replaces this table as a whole, so the table in use before the test is kept
    // here for `TearDown` to put back.
    storedFonts_ = quorvel::graphics::fonts::BitmapFont::_storedFonts;
  }
  // Undoes the writes that would survive the engine: the time, volume and transform in `Utils`,
  // the actors' shared manifold, the fonts, the joystick, the data indexes and the log level. The
  // base comes last, since it destroys the engine.
  void TearDown() override {
    quorvel::utils::Utils::resetStatics();
    quorvel::models::Actor::manifold = {};
    quorvel::graphics::fonts::BitmapFont::_storedFonts = storedFonts_;
    quorvel::input::Joystick::resetStatics();
    quorvel::io::Data::resetStatics();
    // Setting the kit's level also moves SDL's priorities, as the log row shows, so SDL's own
    // defaults have to be restored after this call and not before it.
    kit::Log::setLevel(3);
    SDL_LogResetPriorities();
    EngineWorldTest::TearDown();
  }

  // Finds the class, makes one subject and applies the steps to it from first to last. An error
  // thrown by a step is recorded and the walk goes on, so one broken name does not hide the
  // others. Instances then get a sweep over the fields their class lists.
  void walk(const ClassNames& names) {
    const runtime::Class* cls = runtime::findClass(names.className);
    // A failed assertion leaves only this function. The caller's loop still moves on to the next
    // row, so an unregistered class costs its own row and no more.
    ASSERT_NE(cls, nullptr) << names.className;
    // A row without `make` gets a null subject, which also switches off the field sweep at the
    // end, as `isObject()` is then false.
    const Dynamic subject = names.make ? names.make() : Dynamic();
    for (const Published& n : names.names) {
      // Puts class and name into the message of any failure raised below, also inside the `expect`
      // lambdas, whose own line would not tell which step was running.
      SCOPED_TRACE(names.className + "." + n.name);
      Dynamic result;
      const runtime::Args values(n.values.data(), n.values.size());
      try {
        switch (n.access) {
          case Access::Read:
            result = n.isStatic ? cls->getStatic(n.name) : subject.get(n.name);
            // A misspelt name does not throw, it reads as null, and this is what catches it. For
            // the same reason a name that may rightly be null cannot be listed as a plain read.
            EXPECT_FALSE(result.isNull()) << "an unknown name reads as null";
            break;
          // A write step has to carry at least one value, because `at(0)` throws on an empty list.
          case Access::Write:
            if (n.isStatic)
              cls->setStatic(n.name, n.values.at(0));
            else
              subject.set(n.name, n.values.at(0));
            // Read again through the same route, so that `expect` and `readsBack` judge what the
            // field holds now and not the argument that was passed in.
            result = n.isStatic ? cls->getStatic(n.name) : subject.get(n.name);
            if (!n.expect) readsBack(n.values.at(0), result);
            break;
          case Access::Call:
            result = n.isStatic ? cls->callStatic(n.name, values) : subject.callMethod(n.name, values);
            break;
        }
      } catch (const runtime::Error& e) {
        ADD_FAILURE() << e.what();
        // Skips the expectation, since `result` may still be null and the lambda would only add
        // misleading failures to the one recorded above.
        continue;
      }
      if (n.expect) n.expect(subject, result);
    }
    // Every field of the class's own list reads, and takes back what it gave
    // or refuses it with a text error, never anything worse.
    if (subject.isObject())
      for (const std::string& field : cls->fieldNames()) {
        // The list comes from the class itself, so a field added to the class later is swept here
        // without a row of its own.
        SCOPED_TRACE(names.className + " field " + field);
        Dynamic value;
        // Reading has no excuse to fail: an exception of any type is a failure here, unlike the
        // write below, which is allowed to refuse.
        ASSERT_NO_THROW(value = subject.get(field));
        try {
          // Writes the value just read, so an accepted write should leave the object as it was.
          // Only `runtime::Error` is swallowed; an exception of another type gets past the empty
          // handler and fails the test.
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
  // The ID follows from the group, 90 + 3 = 93, and the registry replaces an entry of the same ID.
  // A second call with the same group would therefore push the first actor out, which is why the
  // calls here use 3, 4 and 5.
  auto actorAt = [&](int32_t group) {
    auto a = actor(90 + group, group, 0, 0, 8, 8, false, models::Actor::SIMPLE_PHYSICS);
    return Dynamic(a);
  };
  const Dynamic parent = actorAt(3);
  const Dynamic otherParent = actorAt(4);
  const Dynamic hitbox = make("com.quorvel.models.collision.Hitbox", {Dynamic(4), Dynamic(6)});
  // Its last argument, the group -1000, is what the `Masklist` row looks at: once the box sits in
  // a list whose parent is in group 3, it has to read 3.
  const Dynamic ownGroup = make("com.quorvel.models.collision.Hitbox",
                                {Dynamic(2), Dynamic(2), Dynamic(0), Dynamic(0), Dynamic(true), Dynamic(-1000)});
  const Dynamic other = make("com.quorvel.models.collision.Hitbox", {Dynamic(4), Dynamic(6)});
  // Both parents stand at (0, 0) and both boxes are 4 by 6, so they overlap, which the `_check`
  // step needs. The first box gets its parent only when its row is made.
  other.callMethod("assignTo", std::vector<Dynamic>{otherParent});

  auto scene = std::make_shared<models::Scene>(3, "tiles");
  // The height 8 differs from the 32 of the wide scene, so that swapping the layer's scene shows
  // up in the layer's cell size.
  scene->tileWidth = 16;
  scene->tileHeight = 8;
  auto wideScene = std::make_shared<models::Scene>(4, "wide tiles");
  wideScene->tileWidth = wideScene->tileHeight = 32;

  // Two fixtures of known groups, on bodies of a world of their own.
  auto world = std::make_shared<physics::B2World>(0, 0);
  physics::B2BodyDef def;
  // The filter row passes a fixture of group -1000 and expects its body's group to count instead,
  // which is this 0.
  def.groupID = 0;
  auto body = world->createBody(def, nullptr);
  // Fills in only a group and a body, which is what the filter and record steps look at. The
  // fixture merely points at `body`, so `body` has to stay alive as long as the fixtures are used.
  auto fixtureOf = [&](int32_t group) {
    auto f = std::make_shared<physics::B2Fixture>();
    f->groupID = group;
    f->body = body.get();
    return Dynamic(f);
  };
  // The first edge ends at (1, 0) where the second starts, which gives `connectEdges` a corner to
  // join. The second points straight up, so its direction is atan2(1, 0), a quarter turn.
  const Dynamic edge1 = make("com.quorvel.physics.B2EdgeShape", {point(0, 0), point(1, 0)});
  const Dynamic edge2 = make("com.quorvel.physics.B2EdgeShape", {point(1, 0), point(1, 1)});
  const Dynamic screenBox = make("com.quorvel.physics.B2AABB");
  screenBox.set("upperBound", point(5, 6));
  const Dynamic record = make("com.quorvel.models.actor.Collision");
  const Dynamic font = make("com.quorvel.graphics.fonts.BitmapFont");

  Dynamic madeFixture;  // what createFixture gave
  // Collects over three steps of the engine row: `focusChanged(true)` adds true, `onFocusLost`
  // adds true and `onFocus` adds false. The last step compares the whole history, so the steps
  // cannot be reordered.
  std::vector<Dynamic> focusSeen;
  const Dynamic tileActor = actorAt(5);
  auto tilemap = std::make_shared<kit::Tilemap>(16, 16);
  // Starts with two tiles so that the count of 0 after `removeAllTiles` proves something was
  // removed.
  for (int i = 0; i < 2; ++i) tilemap->addTile(std::make_shared<kit::Tile>());
  const Dynamic manifold = make("com.quorvel.physics.B2WorldManifold");
  std::vector<Dynamic> stepsSeen;
  int drawsSeen = 0;
  const auto scriptPass = std::make_shared<graphics::shaders::PostProcess>(nullptr, "void main() {}", true);
  // Differs from the normal (0, 1) that the step before sets on the static manifold, so finding x
  // at 1 afterwards can only come from the write.
  manifold.set("normal", point(1, 0));
  // Values such as `fixtureOf(5)` or a filled map are computed while this list is built, before
  // any row is walked. The lambdas capture by reference and run later, so what they use has to be
  // declared above. Rows share the engine, the statics and some objects, such as `record`, and
  // their order matters.
  const std::vector<ClassNames> classes = {
      {"com.quorvel.Engine",
       [&] {
         // Replaces the whole listener list, so `focusSeen` hears this row's events and nothing
         // left from the engine's start.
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
              // Checked twice: the map a script reads has to give the actor, and so does
              // `layerStack.dynamicTiles`, the table on the C++ side. A write that only stored the
              // script's map would fail the second check.
              EXPECT_EQ(v.get("ID-0-0-1").identity(), tileActor.identity());
              EXPECT_EQ(Dynamic(engine->layerStack.dynamicTiles.at("ID-0-0-1")).identity(), tileActor.identity());
            }},
           {"focusChanged", Access::Call, false, {Dynamic(true)},
            [&](auto&, auto&) { EXPECT_EQ(focusSeen, std::vector<Dynamic>{Dynamic(true)}); }},
           {"onFocusLost", Access::Call, false, {},
            [&](auto&, auto&) {
              // The flag tells whether the window has the focus, the listeners are told whether it
              // was lost. False here therefore goes with a true at the end of `focusSeen`.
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
              // Nested on purpose: a shallow copy would have a new outer array but share the inner
              // one, and the identity check on element 0 would catch it.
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
         // The knob's reach is 50 - 20 = 30 pixels. A touch moved to x 115 is 15 pixels from the
         // centre and reads 15 / 30 = 0.5, while the mouse at y 200 is 100 pixels away and is
         // capped at 1.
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
              // Releasing does not leave the direction of the last move standing; it goes back to
              // the default that `make` set to 90.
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
         // `looping` is the fourth argument and `volume` the sixth. Their neighbours differ from
         // them, false against true and 10.0 against 80.0, so a mixed-up order would show. `ext`
         // reads "ogg" although "wav" is passed.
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
              // The layer was made for a scene with tiles 8 high, so 32 can only come from the
              // scene written in this step.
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
              // `a` is the subject and `b` the call's result. The two steps before gave the
              // subject groups 5 and 6, so the result has the fixture of group 6 as its own shape
              // and that of group 5 as the other.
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
         // Eight arguments are given above and the resize fills places nine to sixteen with nulls,
         // so that the circle lands in place seventeen, where the constructor takes its shape.
         args.resize(16);  // no sprite, behaviours, type or definition; not a sensor, stationary, ...
         args.push_back(circle);
         return make("com.quorvel.models.Actor", args);
       },
       {
           {"getLastCreatedFixture", Access::Call, false, {},
            [](const Dynamic& a, const Dynamic& f) {
              // An assertion rather than an expectation, because the calls below need a fixture to
              // work on. It leaves this lambda only, so the row's later steps still run.
              ASSERT_TRUE(f.isObject()) << "the factory's shape made the body's fixture";
              EXPECT_EQ(f.callMethod("getUserData", {}).identity(), a.identity());
              EXPECT_EQ(f.callMethod("getBody", {}).identity(), a.get("body").identity());
            }},
           {"createFixture", Access::Call, false, {Dynamic::array({point(0, 0), point(1, 0), point(1, 1)})},
            [&](const Dynamic& a, const Dynamic& f) {
              ASSERT_TRUE(f.isObject());
              EXPECT_EQ(f.callMethod("getUserData", {}).identity(), a.identity());
              // Kept for the next step, which asks for the last fixture again and has to get this
              // one and no longer the one made by the constructor.
              madeFixture = f;
            }},
           {"getLastCreatedFixture", Access::Call, false, {},
            [&](auto&, const Dynamic& f) { EXPECT_EQ(f.identity(), madeFixture.identity()); }},
           {"addCollision", Access::Call, false, {record},
            [](const Dynamic& a, auto&) { EXPECT_EQ(a.get("collisionsCount"), Dynamic(1)); }},
           // The shared manifold the contact step fills, seen live.
           {"manifold", Access::Read, true, {},
            [](auto&, const Dynamic& v) {
              // The C++ side changes the manifold after `v` was read. Finding the new numbers
              // through `v` shows that it is a view of the static and not a snapshot.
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
              // The table is keyed by the class name of the other mask, and its entries are
              // functions that take that mask and answer whether the two meet.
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
              // The boxes still overlap, so the built-in test would have said true. Getting false
              // shows that the replaced entry was asked and that its "yes" did not count as true.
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
              // Writing the list has to do the same bookkeeping as adding a mask would: the count
              // follows, and the new child points back to the list that holds it.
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
              // The tile rectangle and the width are one piece of state. The grid was made with
              // 16, so 32 shows that the written rectangle is the one it measures with.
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
              // A new table that does not contain the font stored under "names test". The `fetch`
              // step after it asks for "written", which only this table has.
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
              // Changes the box through the script's own reference after the world took it. The
              // C++ side has to see -2 without a second `setScreenBounds`.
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
              // Joining gives both edges the far point of their neighbour as a ghost vertex and
              // makes them one-sided. Box2D uses these to let a body slide over the shared corner
              // without catching on it.
              EXPECT_EQ(xy(edge1.get("vertex3")), (std::vector<double>{1, 1})) << "the next edge's far end";
              EXPECT_EQ(xy(edge2.get("vertex0")), (std::vector<double>{0, 0})) << "the previous edge's near end";
              EXPECT_EQ(edge1.get("oneSided"), Dynamic(true));
              EXPECT_EQ(edge2.get("oneSided"), Dynamic(true));
            }},
       }},
      // The stage's GL objects, which the start-up of the kit registers by
      // name (registered here, since no kit start-up runs in this test).
      // Their calls need a GL context (tested with one in
      // graphics/ScriptGLGLTest); their own values read without one.
      {(runtime::registerClasses<kit::GLInterface, kit::RenderContext, kit::Context3D, kit::GLRenderer>(),
        std::string("kit.gl.GLInterface")),
       [] { return Dynamic(kit::GLInterface::shared()); },
       {
           {"ARRAY_BUFFER", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(0x8892)); }},
           {"TRIANGLES", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(4)); }},
       }},
      {"kit.gl.RenderContext",
       [] { return Dynamic(kit::RenderContext::shared()); },
       {
           {"type", Access::Read, false, {}, [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic("opengl")); }},
           {"version", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(0)) << "no context, no version"; }},
           {"gl", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), Dynamic(kit::GLInterface::shared()).identity()); }},
       }},
      {"kit.gl.GLRenderer",
       [] { return Dynamic(kit::GLRenderer::shared()); },
       {
           {"gl", Access::Read, false, {},
            [](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), Dynamic(kit::GLInterface::shared()).identity()); }},
       }},
      // The loop's parts, the script's post-processing pass.
      {"com.quorvel.Engine",
       [&] {
         // The second visit to the engine swaps in counters for steps and drawings. They start at
         // 0 and carry on from step to step within this row.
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
              // The time passed in becomes the loop's last time, and the call ends with a drawing
              // pass. One draw came from the `draw` step and one from here, which makes 2.
              EXPECT_EQ(engine->mainLoop.lastTime, 98765.0);
              EXPECT_EQ(drawsSeen, 2) << "the steps are followed by the drawing pass";
            }},
           {"shader", Access::Write, false, {Dynamic(scriptPass)},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), Dynamic(scriptPass).identity());
              // The view is what holds the shader on the C++ side, so the write has to reach it
              // and not stop at the engine's script field.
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
              // The existing names go in first because the write replaces the whole index, and the
              // data goes on answering lookups from it for the rest of the test.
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
              // Points the made-up behaviour -77 at position 1 << 30, about a thousand million, to
              // see what loading does with an index entry that leads nowhere.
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
              // The volume is set through `Utils` after the transform was replaced. The written
              // object was made with 0.5, so reading 0.75 from it shows that later changes go to
              // it.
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
              // One past SDL's highest real priority, so no message is important enough to get
              // through.
              EXPECT_EQ(SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION), SDL_NUM_LOG_PRIORITIES) << "nothing logged";
            }},
           {"level", Access::Write, true, {Dynamic(5)},
            [](auto&, auto&) {
              // Looks at another category than the step before, which shows that the level reaches
              // beyond the application's own messages.
              EXPECT_EQ(SDL_LogGetPriority(SDL_LOG_CATEGORY_VIDEO), SDL_LOG_PRIORITY_VERBOSE) << "everything logged";
            }},
       }},
  };
  // The kit's own start-up registers it in the game; the engine's does not.
  runtime::registerClasses<kit::Log>();
  for (const ClassNames& names : classes) walk(names);
}

// The shape reader's operations, all statics, on values a script holds:
// record views of a writer's block, arrays of point objects.
TEST_F(PublishedNamesTest, TheShapeReadersOperationsAnswer) {
  using quorvel::io::vrk::VrkPoint;
  using quorvel::io::vrk::VrkPolygon;
  ::vrk::io::VrkWriter out(quorvel::io::vrk::Typedefs::get());
  // A view onto a record in the writer's memory. `allocateNew` has to come first, as it gives the
  // view the space that the two setters write to.
  auto pointView = std::make_shared<VrkPoint>(&out);
  pointView->allocateNew();
  pointView->setX(7), pointView->setY(8);
  // A list is read back through a reader: a writer's lists keep the
  // cursor they were written with.
  ::vrk::io::VrkWriter file(quorvel::io::vrk::Typedefs::get());
  auto polygon = std::make_shared<VrkPolygon>(&file);
  polygon->allocateNew();
  // Room for two points is set aside here, and `next()` hands the places out one after another, so
  // the loop below has to run exactly twice.
  auto& stored = polygon->createPoints(2);
  for (const auto& [x, y] : {std::pair{3.0, 4.0}, std::pair{5.0, 6.0}}) {
    auto& p = stored.next();
    p.setX(x), p.setY(y);
  }
  // The root has to be set before `finish()`, since it is where the reader starts: `getRoot()`
  // gives back this polygon.
  file.setRoot(Dynamic(polygon));
  ::vrk::io::VrkReader reader(quorvel::io::vrk::Typedefs::get(), false, true);
  // Takes the finished data through a real reader. The list it gives has a cursor of its own that
  // starts at the first point.
  reader.readData(file.finish());
  const Dynamic pointList = reader.getRoot().callMethod("getPoints", {});
  // Makes new point objects on each call, so an operation that changes its array in place cannot
  // disturb the input of another step.
  auto points = [](std::vector<std::pair<double, double>> xys) {
    auto out = Dynamic::array();
    for (const auto& [x, y] : xys) out.asArray().items.push_back(point(x, y));
    return out;
  };
  auto coordinates = [](const Dynamic& array) {
    std::vector<std::vector<double>> out;
    for (const Dynamic& p : array.asArray().items) out.push_back(xy(p));
    return out;
  };
  using Coordinates = std::vector<std::vector<double>>;
  // The first three points lie on one line, so the corner at (1, 0) has no turn. The first real
  // one is at (2, 0), going down: 1 * -1 - 0 * 0 = -1, which is clockwise. A check that stopped at
  // the straight corner would decide on nothing.
  const Dynamic turning = points({{0, 0}, {1, 0}, {2, 0}, {2, -1}});
  const Dynamic reversed = points({{0, 0}, {1, 0}, {2, 5}});
  // Taken before the reversal. Afterwards the object at index 0 must still be this one, now
  // holding (2, 5): the coordinates are exchanged between the points, and the points are not moved
  // within the array.
  const Dynamic firstOfReversed = reversed.at(0);
  walk({"com.quorvel.io.ShapeReader",
        {},
        {
            {"readPoint",
             Access::Call,
             true,
             {Dynamic(pointView)},
             [](auto&, const Dynamic& p) {
               EXPECT_EQ(xy(p), (std::vector<double>{7, 8})) << "unconverted";
             }},
            {"readPoints",
             Access::Call,
             true,
             {pointList},
             [&](auto&, const Dynamic& v) {
               EXPECT_EQ(coordinates(v), (Coordinates{{3, 4}, {5, 6}}));
             }},
            {"createCircle",
             Access::Call,
             true,
             {Dynamic(5.0), Dynamic(10.0), Dynamic(10.0), Dynamic(40.0), Dynamic(40.0)},
             [](auto&, const Dynamic& c) {
               // Ten pixels make one world unit, so a radius of 5 reads 0.5. The given 10 is the
               // left edge of the circle's box: (10 + 5 - 40 / 2) / 10 = -0.5.
               EXPECT_FLOAT_EQ(float(c.get("radius").toFloat()), 0.5f);
               EXPECT_FLOAT_EQ(float(c.get("x").toFloat()), -0.5f) << "relative to the image centre";
             }},
            {"createCircle",
             Access::Call,
             true,
             {Dynamic(5.0), Dynamic(0.0), Dynamic(0.0)},
             [](auto&, const Dynamic& c) {
               // With the height at -1 the half that is taken off becomes half a pixel added: (0 +
               // 5 - (-1) / 2) / 10 = 5.5 / 10 = 0.55.
               EXPECT_FLOAT_EQ(float(c.get("y").toFloat()), 0.55f) << "an image size left out is -1";
             }},
            {"createPolygon",
             Access::Call,
             true,
             {Dynamic("VrkPolygon"), points({{0, 20}, {20, 20}, {20, 0}, {0, 0}}), Dynamic(20), Dynamic(20)},
             [&](auto&, const Dynamic& v) {
               // The library's polygon starts its outline where it likes; the
               // winding is the turn the reader chose.
               Coordinates got = coordinates(v);
               // Each coordinate becomes (p - 10) / 10, so (0, 20) turns into (-1, 1). The corners
               // were given clockwise and have to come out the other way round. Rotating the list
               // to begin at (-1, -1) leaves only the winding to compare.
               const auto first = std::find(got.begin(), got.end(), std::vector<double>{-1, -1});
               ASSERT_NE(first, got.end());
               std::rotate(got.begin(), first, got.end());
               EXPECT_EQ(got, (Coordinates{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})) << "centred and rewound";
             }},
            {"createPolygon",
             Access::Call,
             true,
             {Dynamic("VrkWireframe"), points({{0, 0}, {10, 0}, {0, 10}})},
             [](auto&, const Dynamic& w) {
               ASSERT_TRUE(w.isIntMap());
               // Entries 1 and 2 hold the outline's extents: the points span 10 pixels both ways,
               // which is 1 unit. Entry 0 holds the edges.
               EXPECT_DOUBLE_EQ(w.asIntMap().items.at(1).toFloat(), 1);
               EXPECT_DOUBLE_EQ(w.asIntMap().items.at(2).toFloat(), 1);
               const Dynamic& edges = w.asIntMap().items.at(0);
               // A triangle has only three sides, but the count expected is 4 * 2 = 8, because the
               // loop makes four passes and lays two edges in each.
               ASSERT_EQ(edges.length(), 8u) << "four passes, both faces each";
               // The first edge runs from (0, 0) to (1, 0) and knows the outline's last point, (0,
               // 1), as the one before it. The edge after it covers the same side backwards. A
               // one-sided edge stops bodies from one side only, so a wall needs the pair.
               const Dynamic first = edges.at(0);
               EXPECT_EQ(xy(first.get("vertex1")), (std::vector<double>{0, 0}));
               EXPECT_EQ(xy(first.get("vertex2")), (std::vector<double>{1, 0}));
               EXPECT_EQ(xy(first.get("vertex0")), (std::vector<double>{0, 1}));
               EXPECT_EQ(first.get("oneSided"), Dynamic(true));
               EXPECT_EQ(xy(edges.at(1).get("vertex1")), (std::vector<double>{1, 0})) << "the face back to back";
             }},
            {"createPolygon",
             Access::Call,
             true,
             {Dynamic("VrkCircle"), points({{0, 0}})},
             [](auto&, const Dynamic& v) { EXPECT_TRUE(v.isNull()); }},
            {"getWidth",
             Access::Call,
             true,
             {points({{-5, 0}, {-1, 3}})},
             [](auto&, const Dynamic& v) { EXPECT_DOUBLE_EQ(v.toFloat(), 5); }},
            {"getHeight",
             Access::Call,
             true,
             {points({{-5, 0}, {-1, 3}})},
             [](auto&, const Dynamic& v) { EXPECT_DOUBLE_EQ(v.toFloat(), 3); }},
            {"CheckVertexDirection",
             Access::Call,
             true,
             {turning},
             [&](auto&, const Dynamic& v) { EXPECT_EQ(v, Dynamic(false)) << "the first turn that is not straight"; }},
            {"EnsureCorrectVertexDirection",
             Access::Call,
             true,
             {turning},
             [&](auto&, const Dynamic& v) {
               // The answer tells how the points were wound on arrival, not how they are left:
               // false, and the array is then turned round in place. The next step relies on this,
               // gets true for the same array and finds nothing to change.
               EXPECT_EQ(v, Dynamic(false));
               EXPECT_EQ(coordinates(turning), (Coordinates{{2, -1}, {2, 0}, {1, 0}, {0, 0}}));
             }},
            {"EnsureCorrectVertexDirection",
             Access::Call,
             true,
             {turning},
             [&](auto&, const Dynamic& v) {
               EXPECT_EQ(v, Dynamic(true));
               EXPECT_EQ(coordinates(turning), (Coordinates{{2, -1}, {2, 0}, {1, 0}, {0, 0}})) << "left as it was";
             }},
            {"ReverseVertices",
             Access::Call,
             true,
             {reversed},
             [&](auto&, const Dynamic&) {
               EXPECT_EQ(coordinates(reversed), (Coordinates{{2, 5}, {1, 0}, {0, 0}}));
               EXPECT_EQ(reversed.at(0).identity(), firstOfReversed.identity()) << "the points keep their places";
             }},
        }});
}

namespace written_fields {

using namespace quorvel;
using runtime::Dynamic;
using models::scene::Layer;
using models::scene::Tile;
using models::scene::TileLayer;

// A new sprite without a parent. It is a valid replacement for the plain sprite layers and, in the
// refusal test, a display object of the wrong class for the fields that want more.
Dynamic sprite() { return Dynamic(std::make_shared<kit::Sprite>()); }
// A tile without animation, autotile format or parent. The frame matters only where the tileset's
// image source is computed; the other callers need just a distinct object.
std::shared_ptr<Tile> plainTile(int32_t id = 0, int32_t frame = 0) {
  return std::make_shared<Tile>(id, 0, "", frame, std::vector<int32_t>{}, nullptr, nullptr,
                                std::weak_ptr<models::scene::Tileset>());
}
std::shared_ptr<models::scene::AutotileFormat> format() {
  // One object fills all 256 entries, because these tests never look at its points. A `Corners`
  // with different points would be needed to tell patterns apart by their image.
  auto corners =
      std::make_shared<models::scene::Corners>(std::make_shared<kit::Point>(), std::make_shared<kit::Point>(),
                                               std::make_shared<kit::Point>(), std::make_shared<kit::Point>());
  return std::make_shared<models::scene::AutotileFormat>(
      "format", 1, 1, 1, std::vector<std::shared_ptr<models::scene::Corners>>(256, corners));
}
// Null is accepted for `tiles` and gives a layer with no tile layer among its children.
std::shared_ptr<Layer> layerWith(std::shared_ptr<TileLayer> tiles) {
  return std::make_shared<Layer>(1, "layer", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, std::move(tiles));
}
// The display objects under `parent`, in order.
std::vector<const void*> childrenOf(const kit::DisplayObjectContainer& parent) {
  // Plain addresses allow identity and order to be compared in a single expectation. The first
  // entry is at the back and the last on top.
  std::vector<const void*> out;
  for (const auto& child : parent.children()) out.push_back(child.get());
  return out;
}
// The refusal messages name kit classes, and taking the name from the class object keeps those
// messages in step with it.
std::string classOf(const runtime::Class& cls) { return cls.name(); }

// The game model's tables as they were, put back at the end of a test that
// writes them.
struct KeptGameModel {
  // Has to stay the first member: members are initialised in the order they are declared, and the
  // copies below read through this pointer.
  std::shared_ptr<models::GameModel> model = models::GameModel::get();
  decltype(model->groups) groups = model->groups;
  decltype(model->groupsCollidesWith) groupsCollidesWith = model->groupsCollidesWith;
  decltype(model->collisionGroups) collisionGroups = model->collisionGroups;
  decltype(model->shapes) shapes = model->shapes;
  decltype(model->atlases) atlases = model->atlases;
  decltype(model->scenes) scenes = model->scenes;
  decltype(model->autotileFormats) autotileFormats = model->autotileFormats;
  // A static of the class and not a member of the model, so it needs a copy of its own and a write
  // through the accessor to restore it.
  std::vector<std::vector<bool>> collisionMap = models::GameModel::collisionMap();
  // Runs also when an assertion leaves the test early, so a failing test does not hand its tables
  // to the next one.
  ~KeptGameModel() {
    model->groups = groups;
    model->groupsCollidesWith = groupsCollidesWith;
    model->collisionGroups = collisionGroups;
    model->shapes = shapes;
    model->atlases = atlases;
    model->scenes = scenes;
    model->autotileFormats = autotileFormats;
    models::GameModel::collisionMap() = collisionMap;
  }
};

}  // namespace written_fields

// The fields scripts may write by name: each write is read back and has the
// effect a script relies on (the new display object in the old one's place,
// the new table the one looked up, the new cells the ones drawn).
TEST_F(PublishedNamesTest, FieldsWrittenByNameTakeEffect) {
  using namespace written_fields;
  const Dynamic subject(engine);
  auto& e = *engine;
  // Held here so that the old root is still alive to be examined after the engine has let go of
  // it.
  const auto oldRoot = e.root;
  auto newRoot = std::make_shared<engine_testing::TestRoot>();
  // Gives the new root a mask of its own, because `treeIsInOrder` expects the root's mask as the
  // last of the seven children.
  newRoot->maskLayer = std::make_shared<kit::Shape>();
  const Dynamic newMaster = sprite();
  e.master->addChild(std::make_shared<kit::Sprite>());  // a scene layer, to move along
  // Counted after the extra sprite is added. The `master` step compares the new layer's children
  // with this number.
  const size_t sceneLayers = size_t(e.master->numChildren());
  const Dynamic newHud(std::make_shared<Layer>(-1, "__hud__", -1, 0.0, 0.0, 1.0, kit::BlendMode::Normal, nullptr));
  const Dynamic newColor(std::make_shared<kit::Shape>());
  const Dynamic newTransition = sprite(), newDebug = sprite(), newShader = sprite();
  const Dynamic newG(std::make_shared<graphics::G>());
  // The meter has to be visible first: only then does it have a parent whose place the replacement
  // can take over.
  e.view.setStatsVisible(true);
  const auto shownStats = e.view.stats;
  const Dynamic newStats(std::make_shared<kit::StatsMeter>());
  const auto oldWorld = e.physics.world;
  const Dynamic newWorld(std::make_shared<physics::B2World>(0, 5));
  // The engine's tree in its order, the mask on top.
  auto treeIsInOrder = [&] {
    // Reads the engine's fields anew at each call, so one call proves two things about a layer
    // write: the field holds the new object, and the root shows it exactly where the old one was,
    // with the other layers unmoved.
    EXPECT_EQ(childrenOf(*e.root),
              (std::vector<const void*>{e.colorLayer.get(), e.master.get(), e.hudLayer.get(), e.transitionLayer.get(),
                                        e.debugLayer.get(), e.shaderLayer.get(), e.root->maskLayer.get()}));
  };

  auto scene = std::make_shared<models::Scene>(5, "written");
  const Dynamic sceneLayer(layerWith(nullptr));
  const Dynamic animated(plainTile(2));
  // From here on the model's tables may be overwritten; the destructor puts them back when the
  // test ends.
  const KeptGameModel kept;
  const auto model = kept.model;
  const Dynamic sceneHeader(std::make_shared<models::Scene>(9, "header"));

  // Four frames across and two down, with tile 0 showing frame 3. At four across, frame 3 is the
  // last of the first row; at two across it is 3 / 2 = 1, the second row.
  auto tileset = std::make_shared<models::scene::Tileset>(1, 0, "tiles", 4, 2, 16, 16, true,
                                                          std::vector<std::shared_ptr<Tile>>{plainTile(0, 3)});
  const Dynamic sheet(std::make_shared<kit::Tileset>());
  const Dynamic tile(plainTile(0));
  const Dynamic autotileFormat(format());
  const Dynamic variant(plainTile(0));
  // Three columns by two rows of empty cells, the starting size that the resizing steps further
  // down count from.
  auto tiles = std::make_shared<TileLayer>(1, 16, 16, 3, 2);
  auto layer = layerWith(tiles);
  // Stands for an actor's image, to see whether replacing the container takes its contents along.
  const auto actorShown = std::make_shared<kit::Sprite>();
  layer->actorContainer->addChild(actorShown);
  const Dynamic newTiles(std::make_shared<TileLayer>(1, 16, 16, 1, 1));
  const Dynamic newContainer = sprite(), newOverlay = sprite();
  auto sheetTilemap = std::make_shared<kit::Tilemap>(16, 16, sheet.as<kit::Tileset>());
  const Dynamic symbol(std::make_shared<graphics::fonts::FontSymbol>());
  const Dynamic label = make("com.quorvel.graphics.fonts.Label");
  const Dynamic channel(e.channels.at(3));

  const std::vector<ClassNames> classes = {
      {"com.quorvel.Engine",
       [&] { return subject; },
       {
           {"root", Access::Write, false, {Dynamic(newRoot)},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.identity(), newRoot.get());
              // A display object has one parent at a time, so moving the layers empties the old
              // root. It must also leave the stage, which the next two checks cover.
              EXPECT_EQ(newRoot->parent(), stage.get()) << "in the old root's place";
              EXPECT_EQ(oldRoot->parent(), nullptr);
              EXPECT_EQ(oldRoot->numChildren(), 0);
              treeIsInOrder();
              // The write carries over more than children: the new root has to end up with
              // `mouseChildren` off as well.
              EXPECT_FALSE(newRoot->mouseChildren);
            }},
           {"master", Access::Write, false, {newMaster},
            [&](auto&, const Dynamic&) {
              treeIsInOrder();
              EXPECT_EQ(size_t(e.master->numChildren()), sceneLayers) << "the scene's layers moved along";
              // Transitions reach the scene through a weak reference of their own. If the write
              // changed only the engine's field, they would go on looking at the sprite that was
              // replaced.
              EXPECT_EQ(graphics::transitions::Transition::stage.scene.lock().get(), e.master.get());
            }},
           {"hudLayer", Access::Write, false, {newHud}, [&](auto&, const Dynamic&) { treeIsInOrder(); }},
           {"colorLayer", Access::Write, false, {newColor},
            [&](auto&, const Dynamic&) {
              treeIsInOrder();
              // The colour layer has its own weak reference on the transition stage, so this write
              // has to refresh it just as the `master` write does.
              EXPECT_EQ(graphics::transitions::Transition::stage.sceneColor.lock().get(), e.colorLayer.get());
            }},
           {"transitionLayer", Access::Write, false, {newTransition},
            [&](auto&, const Dynamic&) {
              treeIsInOrder();
              EXPECT_EQ(graphics::transitions::Transition::stage.layer.lock().get(), e.transitionLayer.get());
            }},
           {"debugLayer", Access::Write, false, {newDebug}, [&](auto&, const Dynamic&) { treeIsInOrder(); }},
           {"shaderLayer", Access::Write, false, {newShader}, [&](auto&, const Dynamic&) { treeIsInOrder(); }},
           {"g", Access::Write, false, {newG},
            [&](auto&, const Dynamic&) {
              // Stays null if no listener is called, so the identity check below also proves that
              // the drawing pass ran and passed its context on.
              Dynamic drawnWith;
              e.listeners.whenDrawingListeners = listOf([&](runtime::Args a) { drawnWith = a[0]; });
              e.mainLoop.draw();
              EXPECT_EQ(drawnWith.identity(), newG.identity()) << "the drawing listeners get the new context";
              // The pass ties the context to the transition layer's graphics. That layer was
              // itself replaced a few steps earlier, so the new context has to follow the new
              // layer.
              EXPECT_EQ(newG.as<graphics::G>()->graphics, e.transitionLayer->graphics);
            }},
           {"stats", Access::Write, false, {newStats},
            [&](auto&, const Dynamic&) {
              EXPECT_EQ(newStats.as<kit::StatsMeter>()->parent(), stage.get()) << "shown where the old one was";
              EXPECT_EQ(shownStats->parent(), nullptr);
            }},
           {"stats", Access::Write, false, {Dynamic()},
            [&](auto&, const Dynamic&) { EXPECT_EQ(newStats.as<kit::StatsMeter>()->parent(), nullptr); }},
           {"world", Access::Write, false, {newWorld},
            [&](auto&, const Dynamic&) {
              // An assertion, since `back()` on an empty vector is undefined. The replaced world
              // is not destroyed on the spot; it moves to this list.
              ASSERT_FALSE(e.physics.retiredWorlds.empty());
              EXPECT_EQ(e.physics.retiredWorlds.back(), oldWorld) << "kept for the bodies still in it";
            }},
           {"world", Access::Write, false, {Dynamic()}},
       }},
      {"com.quorvel.models.Scene",
       [&] { return Dynamic(scene); },
       {
           {"layers", Access::Write, false,
            {[&] {
              auto table = Dynamic::intMap();
              table.asIntMap().items[2] = sceneLayer;
              return table;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.asIntMap().items.at(2).identity(), sceneLayer.identity());
              // Guards the dereference on the next line. The C++ table is a pointer that may be
              // null, so the script's map and this table are checked separately.
              ASSERT_NE(scene->layers, nullptr);
              EXPECT_EQ(scene->layers->at(2).get(), sceneLayer.identity());
            }},
           {"layers", Access::Write, false, {Dynamic()},
            [&](auto&, const Dynamic& v) {
              // No table and an empty table are different states. Null clears the pointer here,
              // while the empty maps written in the following steps have to leave a pointer to an
              // empty table.
              EXPECT_TRUE(v.isNull());
              EXPECT_EQ(scene->layers, nullptr);
            }},
           {"actors", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic&) { ASSERT_NE(scene->actors, nullptr) << "an empty table, not none"; }},
           {"joints", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic&) { EXPECT_NE(scene->joints, nullptr); }},
           {"regions", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic&) { EXPECT_NE(scene->regions, nullptr); }},
           {"terrainRegions", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic&) { EXPECT_NE(scene->terrainRegions, nullptr); }},
           {"wireframes", Access::Write, false, {Dynamic::array()},
            [&](auto&, const Dynamic&) { EXPECT_NE(scene->wireframes, nullptr); }},
           {"animatedTiles", Access::Write, false, {Dynamic::array({animated})},
            [&](auto&, const Dynamic&) {
              ASSERT_NE(scene->animatedTiles, nullptr);
              // The size is asserted before `front()` is used, which would be undefined on an
              // empty list.
              ASSERT_EQ(scene->animatedTiles->size(), 1u);
              EXPECT_EQ(scene->animatedTiles->front().get(), animated.identity());
            }},
       }},
      {"com.quorvel.models.GameModel",
       [&] { return Dynamic(model); },
       {
           {"groups", Access::Write, false,
            {Dynamic::array({Dynamic(std::make_shared<models::GroupDef>(7, "Seven"))})},
            [&](auto&, const Dynamic&) {
              ASSERT_EQ(model->groups.size(), 1u);
              EXPECT_EQ(model->groups[0]->ID, 7);
            }},
           {"collisionGroups", Access::Write, false,
            {Dynamic::array({Dynamic(std::make_shared<models::CollisionGroupDef>(1, 2))})},
            [&](auto&, const Dynamic&) {
              ASSERT_EQ(model->collisionGroups.size(), 1u);
              EXPECT_EQ(model->collisionGroups[0]->group2, 2);
            }},
           {"groupsCollidesWith", Access::Write, false,
            {[] {
              auto table = Dynamic::intMap();
              // The lists of group IDs arrive as script arrays and are kept as `int32_t` vectors,
              // so the check looks at both the map read back and the typed table.
              table.asIntMap().items[1] = Dynamic::array({Dynamic(2), Dynamic(3)});
              return table;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.asIntMap().items.at(1).length(), 2u);
              EXPECT_EQ(model->groupsCollidesWith.at(1), (std::vector<int32_t>{2, 3}));
            }},
           {"shapes", Access::Write, false,
            {[] {
              auto table = Dynamic::intMap();
              // Three points are the fewest that make a polygon. The refusal test writes only two
              // to the same field and gets an error.
              table.asIntMap().items[4] = Dynamic::array({point(0, 0), point(1, 0), point(0, 1)});
              return table;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.asIntMap().items.at(4).length(), 3u);
              ASSERT_EQ(model->shapes.size(), 1u);
              EXPECT_EQ(model->shapes.at(4).m_count, 3);
            }},
           {"atlases", Access::Write, false, {Dynamic::intMap()},
            [&](auto&, const Dynamic&) { EXPECT_TRUE(model->atlases.empty()); }},
           {"scenes", Access::Write, false,
            {[&] {
              auto table = Dynamic::intMap();
              table.asIntMap().items[9] = sceneHeader;
              return table;
            }()},
            [&](auto&, const Dynamic&) { EXPECT_EQ(model->scenes.at(9).get(), sceneHeader.identity()); }},
           {"autotileFormats", Access::Write, false,
            {[&] {
              auto table = Dynamic::intMap();
              table.asIntMap().items[1] = autotileFormat;
              return table;
            }()},
            [&](auto&, const Dynamic&) { EXPECT_EQ(model->autotileFormats.at(1).get(), autotileFormat.identity()); }},
           {"collisionMap", Access::Write, true,
            {Dynamic::array({Dynamic::array({Dynamic(true), Dynamic(false)}),
                             Dynamic::array({Dynamic(false), Dynamic(false)})})},
            [](auto&, const Dynamic& v) {
              EXPECT_EQ(v.length(), 2u);
              EXPECT_TRUE(models::GameModel::collides(0, 0)) << "the rules read the written table";
              EXPECT_FALSE(models::GameModel::collides(0, 1));
              // Group 2 lies outside the written 2 by 2 table. The lookup has to answer false for
              // it and not read past the end.
              EXPECT_FALSE(models::GameModel::collides(2, 2));
            }},
       }},
      {"com.quorvel.models.scene.Tileset",
       [&] { return Dynamic(tileset); },
       {
           {"framesAcross", Access::Write, false, {Dynamic(2)},
            [&](auto&, const Dynamic&) {
              // Frame 3 of a sheet two frames across is on the second row
              // (four across, it was on the first, at y 1).
              EXPECT_GT(tileset->getImageSourceForTile(0, 16, 16)->y, 16);
            }},
           {"framesDown", Access::Write, false, {Dynamic(3)}},
           {"graphicsLoaded", Access::Write, false, {Dynamic(true)}},
           {"flTileset", Access::Write, false, {sheet}},
           {"flTileset", Access::Write, false, {Dynamic()}},
           {"sheetMap", Access::Write, false,
            {[] {
              auto table = Dynamic::intMap();
              table.asIntMap().items[0] = Dynamic(5);
              return table;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.asIntMap().items.at(0), Dynamic(5));
              EXPECT_EQ(tileset->sheetMap.at(0), 5);
            }},
           {"tiles", Access::Write, false, {Dynamic::array({Dynamic(), tile})},
            [&](auto&, const Dynamic& v) {
              EXPECT_TRUE(v.at(0).isNull()) << "an ID without a tile";
              // The null keeps its place: the list stays two long and the tile remains at index 1.
              // Dropping the gap would shift the tiles behind it to other IDs.
              ASSERT_EQ(tileset->tiles.size(), 2u);
              EXPECT_EQ(tileset->tiles[1].get(), tile.identity());
            }},
       }},
      {"com.quorvel.models.scene.AutotileFormat",
       [&] { return autotileFormat; },
       {
           {"autotileArrayLength", Access::Write, false, {Dynamic(2)},
            [&](auto&, const Dynamic&) {
              // The variants are laid out when a tile is constructed, so the new length can only
              // be seen on a tile made after the write.
              const auto made = std::make_shared<Tile>(0, 0, "", 0, std::vector<int32_t>{},
                                                       autotileFormat.as<models::scene::AutotileFormat>(), nullptr,
                                                       std::weak_ptr<models::scene::Tileset>());
              EXPECT_EQ(made->autotiles.size(), 2u) << "a tile made now has as many variants";
            }},
           {"defaultAnimationIndex", Access::Write, false, {Dynamic(1)}},
           {"id", Access::Write, false, {Dynamic(6)}},
           {"tilesAcross", Access::Write, false, {Dynamic(2)}},
           {"tilesDown", Access::Write, false, {Dynamic(3)}},
           {"animIndex", Access::Write, false, {Dynamic::array({Dynamic(1)})},
            [&](auto&, const Dynamic&) {
              // A lone cell has no neighbour: pattern 0, now variant 1.
              const auto lone = std::make_shared<TileLayer>(1, 16, 16, 1, 1);
              // Made with the format whose length an earlier step set to 2, so variant 1 exists
              // for it.
              auto cell = std::make_shared<Tile>(0, 0, "", 0, std::vector<int32_t>{},
                                                 autotileFormat.as<models::scene::AutotileFormat>(), nullptr,
                                                 std::weak_ptr<models::scene::Tileset>());
              lone->setTileAt(0, 0, cell, true);
              EXPECT_EQ(lone->autotileData[0][0], 1);
            }},
           {"animCorners", Access::Write, false, {Dynamic::array({Dynamic()})},
            [&](auto&, const Dynamic& v) {
              EXPECT_TRUE(v.at(0).isNull()) << "a variant without corners";
              EXPECT_EQ(autotileFormat.as<models::scene::AutotileFormat>()->animCorners.size(), 1u);
            }},
       }},
      {"com.quorvel.models.scene.Tile",
       [&] { return tile; },
       {
           {"parent", Access::Write, false, {Dynamic(tileset)},
            [&](auto&, const Dynamic&) { EXPECT_EQ(tile.as<Tile>()->parent.lock(), tileset); }},
           {"autotileFormat", Access::Write, false, {autotileFormat}},
           {"autotiles", Access::Write, false, {Dynamic::array({variant})},
            [&](auto&, const Dynamic& v) {
              ASSERT_EQ(v.length(), 1u);
              EXPECT_EQ(v.at(0).identity(), variant.identity());
            }},
           {"data", Access::Write, false, {sheet}},
       }},
      {"com.quorvel.models.scene.Layer",
       [&] { return Dynamic(layer); },
       {
           {"tiles", Access::Write, false, {newTiles},
            [&](auto&, const Dynamic&) {
              // The order is the drawing order: tiles at the back, actors over them, the overlay
              // on top. The replacement has to take the first place and not be appended.
              EXPECT_EQ(childrenOf(*layer), (std::vector<const void*>{newTiles.identity(), layer->actorContainer.get(),
                                                                      layer->overlay.get()}));
              EXPECT_EQ(tiles->parent(), nullptr);
            }},
           {"actorContainer", Access::Write, false, {newContainer},
            [&](auto&, const Dynamic&) {
              EXPECT_EQ(layer->getChildAt(1).get(), newContainer.identity());
              // The actors have to keep showing, so the container's children go to the new one.
              // Its place at index 1, between tiles and overlay, is checked above.
              EXPECT_EQ(actorShown->parent(), newContainer.as<kit::Sprite>().get()) << "the actors moved along";
            }},
           {"overlay", Access::Write, false, {newOverlay},
            [&](auto&, const Dynamic&) { EXPECT_EQ(layer->getChildAt(2).get(), newOverlay.identity()); }},
           {"tiles", Access::Write, false, {Dynamic()},
            [&](auto&, const Dynamic&) {
              // A layer without tiles has just two children. The step after this puts the first
              // tile layer back, which has to go in at index 0, below what is already there.
              EXPECT_EQ(childrenOf(*layer),
                        (std::vector<const void*>{layer->actorContainer.get(), layer->overlay.get()}));
            }},
           {"tiles", Access::Write, false, {Dynamic(tiles)},
            [&](auto&, const Dynamic&) { EXPECT_EQ(layer->getChildAt(0), tiles) << "at the back"; }},
       }},
      {"com.quorvel.models.scene.TileLayer",
       [&] { return Dynamic(tiles); },
       {
           {"layerID", Access::Write, false, {Dynamic(4)}},
           {"tileWidth", Access::Write, false, {Dynamic(8)}},
           {"tileHeight", Access::Write, false, {Dynamic(4)}},
           {"numRows", Access::Write, false, {Dynamic(4)},
            [&](auto&, const Dynamic&) {
              // Grows from two rows to four. Cells and autotile values are two grids of the same
              // shape, and a resize that touched only one would leave the other to be read out of
              // range.
              EXPECT_EQ(tiles->rows.size(), 4u);
              EXPECT_EQ(tiles->autotileData.size(), 4u);
              // The added rows take the present width of three columns.
              EXPECT_EQ(tiles->rows[3].size(), 3u);
            }},
           {"numCols", Access::Write, false, {Dynamic(1)},
            [&](auto&, const Dynamic&) {
              // Narrows all four rows to one cell. A row left at its old length would no longer
              // agree with `numCols`.
              for (const auto& row : tiles->rows) EXPECT_EQ(row.size(), 1u);
              for (const auto& row : tiles->autotileData) EXPECT_EQ(row.size(), 1u);
            }},
           {"rows", Access::Write, false, {Dynamic::array({Dynamic::array({tile, Dynamic()})})},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.at(0).at(0).identity(), tile.identity());
              // The counts follow from the array written. The grid was 4 rows by 1 column after
              // the steps above, and one row of two cells makes it 1 by 2, with autotile values of
              // that shape starting at zero.
              EXPECT_EQ(tiles->numRows, 1);
              EXPECT_EQ(tiles->numCols, 2);
              EXPECT_EQ(tiles->getTileAt(0, 0).get(), tile.identity()) << "the cells looked up next";
              EXPECT_EQ(tiles->autotileData, (std::vector<std::vector<int32_t>>{{0, 0}}));
              EXPECT_FALSE(tiles->noTiles) << "drawn, since a tile is placed";
            }},
           {"autotileData", Access::Write, false, {Dynamic::array({Dynamic::array({Dynamic(0), Dynamic(1)})})},
            [&](auto&, const Dynamic&) { EXPECT_EQ(tiles->autotileData[0][1], 1); }},
           {"tilemaps", Access::Write, false,
            {[&] {
              auto table = Dynamic::objectMap();
              // The key is the sheet object itself, so the layer finds a sheet's tilemap by
              // identity and not by an ID or a name.
              table.asObjectMap().items[sheet.asObject()] = Dynamic(sheetTilemap);
              return table;
            }()},
            [&](auto&, const Dynamic& v) {
              EXPECT_EQ(v.asObjectMap().items.size(), 1u);
              // Storing the table is not enough for the tiles to be seen: the tilemap must also
              // become a child of the tile layer.
              EXPECT_EQ(sheetTilemap->parent(), tiles.get()) << "drawn into from now on";
            }},
       }},
      {"com.quorvel.graphics.fonts.BitmapFont",
       [] { return make("com.quorvel.graphics.fonts.BitmapFont"); },
       {
           {"_glyphs", Access::Write, false,
            {[&] {
              auto table = Dynamic::intMap();
              // Keyed by character number, as an `IntMap`; the check goes through the font's own
              // `glyphs()` table and not through the script's map.
              table.asIntMap().items[65] = symbol;
              return table;
            }()},
            [&](const Dynamic& f, const Dynamic&) {
              EXPECT_EQ(f.as<graphics::fonts::BitmapFont>()->glyphs().at(65).get(), symbol.identity());
            }},
           {"_num_letters", Access::Write, false, {Dynamic(3)},
            [](const Dynamic& f, const Dynamic&) { EXPECT_EQ(f.get("numLetters"), Dynamic(3)); }},
           {"_tileset", Access::Write, false, {sheet}},
           {"_glyphString", Access::Write, false, {Dynamic("AB")}},
           {"_maxHeight", Access::Write, false, {Dynamic(9)},
            [](const Dynamic& f, const Dynamic&) {
              EXPECT_EQ(f.as<graphics::fonts::BitmapFont>()->getFontHeight(), 9);
            }},
           {"_point", Access::Write, false, {point(2, 3)}},
       }},
      {"com.quorvel.graphics.fonts.Label",
       [&] { return label; },
       {
           {"_pendingTextChange", Access::Write, false, {Dynamic(false)}},
           {"_fieldWidth", Access::Write, false, {Dynamic(40)}},
           {"_alpha", Access::Write, false, {Dynamic(0.5)},
            [](const Dynamic& l, const Dynamic&) { EXPECT_EQ(l.callMethod("getAlpha", {}), Dynamic(0.5)); }},
           {"_shadowTilemap", Access::Write, false, {Dynamic(sheetTilemap)}},
           {"_outlineTilemap", Access::Write, false, {Dynamic()}},
           {"_characterTilemap", Access::Write, false, {Dynamic(sheetTilemap)}},
       }},
      {"com.quorvel.models.SoundChannel",
       [&] { return channel; },
       {
           {"channelNum", Access::Write, false, {Dynamic(5)}},
       }},
  };
  for (const ClassNames& names : classes) walk(names);
}

// A write of the wrong kind, or of null where the field cannot be empty, is
// a text error naming the field and what it wants, and the field keeps its
// value.
TEST_F(PublishedNamesTest, WritesOfTheWrongKindAreRefusedWithATextError) {
  using namespace written_fields;
  const Dynamic e(engine);
  // Used in the expected texts, so that they follow the kit's own name for the class.
  const std::string spriteClass = classOf(kit::Sprite::staticClass());
  const KeptGameModel kept;
  const auto model = kept.model;
  // Two rows by two columns. Asking for 1 << 30 columns then means 2 to the power of 31 cells, one
  // more than an `int32_t` can hold, so the limit of 16777216 must be applied without the product
  // wrapping round.
  auto tiles = std::make_shared<TileLayer>(1, 16, 16, 2, 2);
  const Dynamic tile(plainTile());
  // An actor under normal physics, which has a real body for its contact tables and mass data to
  // belong to.
  const Dynamic box(actor(80, 3, 0, 0));
  const Dynamic manager = make("com.quorvel.behavior.BehaviorManager");
  const Dynamic destroyed = make("com.quorvel.behavior.BehaviorManager");
  // After this even an empty array or map, the right kind for these fields, has to be refused,
  // with a message that gives the destruction as the reason.
  destroyed.callMethod("destroy", {});
  // A map of one entry, under the name "walk".
  auto shapesOf = [](const Dynamic& entry) {
    // Lets a row vary only the entry, so the map itself is of the right kind and the refusal has
    // to come from looking inside it.
    Dynamic map = Dynamic::stringMap();
    map.asStringMap().items["walk"] = entry;
    return map;
  };
  struct Case {
    Dynamic subject;
    const char* field;
    Dynamic value;
    // The whole text is compared, not a part of it, so renaming a class or rewording a message
    // shows up here.
    std::string message;
  };
  // The rows cover the different grounds for refusing: a wrong class, null, a number out of range,
  // a table of the wrong shape, an object the engine already shows, and a field that is not
  // writable at all.
  const std::vector<Case> cases = {
      {e, "root", sprite(), "Field root of com.quorvel.Engine wants a com.quorvel.EngineRoot, not a " + spriteClass},
      {e, "master", Dynamic(), "Field master of com.quorvel.Engine cannot be null"},
      {e, "master", Dynamic(engine->hudLayer),
       "Field master of com.quorvel.Engine cannot take another of the engine's display objects"},
      {e, "hudLayer", sprite(),
       "Field hudLayer of com.quorvel.Engine wants a com.quorvel.models.scene.Layer, not a " + spriteClass},
      {e, "colorLayer", sprite(),
       "Field colorLayer of com.quorvel.Engine wants a " + classOf(kit::Shape::staticClass()) + ", not a " +
           spriteClass},
      {e, "world", sprite(),
       "Field world of com.quorvel.Engine wants a com.quorvel.physics.B2World, not a " + spriteClass},
      {e, "g", Dynamic(3), "Field g of com.quorvel.Engine wants a com.quorvel.graphics.G, not an Int"},
      {e, "stats", Dynamic("meter"), "Field stats of com.quorvel.Engine wants a kit.display.StatsMeter, not a String"},
      {Dynamic(std::make_shared<models::Scene>(1, "s")), "layers",
       [] {
         auto table = Dynamic::intMap();
         // The map is of the right kind and only its entry is wrong, so the check has to go down
         // to the single entries and name the class wanted there.
         table.asIntMap().items[1] = sprite();
         return table;
       }(),
       "Field layers of com.quorvel.models.Scene wants a com.quorvel.models.scene.layers.RegularLayer, not a " +
           spriteClass},
      {Dynamic(model), "shapes",
       [] {
         auto table = Dynamic::intMap();
         table.asIntMap().items[1] = Dynamic::array({point(0, 0), point(1, 0)});  // an edge
         return table;
       }(),
       "Field shapes of com.quorvel.models.GameModel wants an IntMap of polygons, not an Array"},
      {Dynamic(model), "groups", Dynamic::array({tile}),
       "Field groups of com.quorvel.models.GameModel wants a com.quorvel.models.GroupDef, not a "
       "com.quorvel.models.scene.Tile"},
      {Dynamic(std::make_shared<models::scene::Tileset>(1, 0, "t", 2, 2, 16, 16, true,
                                                        std::vector<std::shared_ptr<Tile>>{})),
       "framesAcross", Dynamic(0), "Field framesAcross of com.quorvel.models.scene.Tileset wants 1 or more, not 0"},
      {Dynamic(format()), "autotileArrayLength", Dynamic(300),
       "Field autotileArrayLength of com.quorvel.models.scene.AutotileFormat wants 0 to 256, not 300"},
      {tile, "autotiles", Dynamic::array({Dynamic()}),
       "Field autotiles of com.quorvel.models.scene.Tile cannot be null"},
      {Dynamic(layerWith(nullptr)), "overlay", Dynamic(),
       "Field overlay of com.quorvel.models.scene.Layer cannot be null"},
      {Dynamic(tiles), "rows", Dynamic::array({Dynamic::array({tile}), Dynamic::array({tile, Dynamic()})}),
       "Field rows of com.quorvel.models.scene.TileLayer wants rows of one length"},
      {Dynamic(tiles), "autotileData", Dynamic::array({Dynamic::array({Dynamic(1)})}),
       "Field autotileData of com.quorvel.models.scene.TileLayer wants 2 rows of 2 values"},
      {Dynamic(tiles), "numRows", Dynamic(-1),
       "A grid of -1 by 2 cells for com.quorvel.models.scene.TileLayer is refused: at most 16777216 cells"},
      {Dynamic(tiles), "numCols", Dynamic(1 << 30),
       "A grid of 2 by 1073741824 cells for com.quorvel.models.scene.TileLayer is refused: at most 16777216 cells"},
      {make("com.quorvel.graphics.fonts.BitmapFont"), "_point", Dynamic(),
       "Field _point of com.quorvel.graphics.fonts.BitmapFont cannot be null"},
      {make("com.quorvel.graphics.fonts.Label"), "_alpha", Dynamic("half"),
       "Field _alpha of com.quorvel.graphics.fonts.Label wants a Float, not a String"},
      {Dynamic(engine->channels.at(0)), "channelNum", Dynamic(32),
       "Field channelNum of com.quorvel.models.SoundChannel wants 0 to 31, not 32"},
      {Dynamic(engine->root), "maskLayer", sprite(),
       "Field maskLayer of com.quorvel.EngineRoot wants a " + classOf(kit::Shape::staticClass()) + ", not a " +
           spriteClass},
      {Dynamic(engine->root), "maskLayer", Dynamic(), "Field maskLayer of com.quorvel.EngineRoot cannot be null"},
      {Dynamic(engine->root), "maskLayer", Dynamic(engine->colorLayer),
       "Field maskLayer of com.quorvel.EngineRoot cannot take another of the engine's display objects"},
      {box, "contacts", Dynamic::intMap(),
       "Field contacts of com.quorvel.models.Actor cannot be written: the physics world keeps it"},
      {box, "regionContacts", Dynamic::intMap(),
       "Field regionContacts of com.quorvel.models.Actor cannot be written: the physics world keeps it"},
      {box, "collisions", Dynamic::intMap(),
       "Field collisions of com.quorvel.models.Actor cannot be written: the physics world keeps it"},
      {box, "simpleCollisions", Dynamic::intMap(),
       "Field simpleCollisions of com.quorvel.models.Actor cannot be written: the physics world keeps it"},
      {box, "md", Dynamic("heavy"),
       "Field md of com.quorvel.models.Actor wants a com.quorvel.physics.B2MassData, not a String"},
      {box, "shapeMap", Dynamic::array(), "Field shapeMap of com.quorvel.models.Actor wants a StringMap, not an Array"},
      {box, "shapeMap", shapesOf(Dynamic::array({Dynamic(tile)})),
       "Field shapeMap of com.quorvel.models.Actor wants a com.quorvel.physics.B2FixtureDef, not a "
       "com.quorvel.models.scene.Tile"},
      {box, "shapeMap", shapesOf(Dynamic(3)),
       "Field shapeMap of com.quorvel.models.Actor wants an Array of com.quorvel.physics.B2FixtureDef or a "
       "com.quorvel.models.collision.Mask, not an Int"},
      {manager, "behaviors", Dynamic::array({tile}),
       "Field behaviors of com.quorvel.behavior.BehaviorManager wants a com.quorvel.behavior.Behavior, not a "
       "com.quorvel.models.scene.Tile"},
      {manager, "behaviors", Dynamic(),
       "Field behaviors of com.quorvel.behavior.BehaviorManager wants an Array, not null"},
      {manager, "cache", Dynamic::array(),
       "Field cache of com.quorvel.behavior.BehaviorManager wants a StringMap, not an Array"},
      {manager, "cache", shapesOf(Dynamic()), "Field cache of com.quorvel.behavior.BehaviorManager cannot be null"},
      {destroyed, "behaviors", Dynamic::array(),
       "Field behaviors of com.quorvel.behavior.BehaviorManager cannot be written: the manager is destroyed"},
      {destroyed, "cache", Dynamic::stringMap(),
       "Field cache of com.quorvel.behavior.BehaviorManager cannot be written: the manager is destroyed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " := " + c.value.toString());
    // Read before the attempt, to compare with afterwards. A refusal that had already changed half
    // of the field would be noticed.
    const Dynamic before = c.subject.get(c.field);
    // Stays empty if the write is accepted, which then fails the comparison with the expected text
    // below.
    std::string message;
    try {
      c.subject.set(c.field, c.value);
    } catch (const runtime::Error& error) {
      EXPECT_TRUE(error.isText());
      message = error.value().toString();
    }
    EXPECT_EQ(message, c.message);
    const Dynamic after = c.subject.get(c.field);
    // An object, or null, has to be the very same afterwards. Other values are compared by their
    // text.
    if (before.isObject() || before.isNull())
      EXPECT_EQ(after.identity(), before.identity()) << "the field keeps its value";
    else
      EXPECT_EQ(after.toString(), before.toString()) << "the field keeps its value";
  }
  EXPECT_EQ(testing_support::errorOf([] {
              // The constructor takes columns before rows, while the message names rows first, so
              // 4 and -3 come out as "-3 by 4". Construction by name has to keep the same limit as
              // the field writes.
              make("com.quorvel.models.scene.TileLayer", {Dynamic(1), Dynamic(), Dynamic(4), Dynamic(-3)});
            }),
            "A grid of -3 by 4 cells for com.quorvel.models.scene.TileLayer is refused: at most 16777216 cells")
      << "a tile layer made by name";
  EXPECT_THROW(models::GameModel::staticClass().setStatic(
                   "collisionMap",
                   Dynamic::array({Dynamic::array({Dynamic(true)}), Dynamic::array({Dynamic(false), Dynamic(true)})})),
               runtime::Error)
      << "a table that is not square";
}

// The drawing pass and the world's step hold what they work with: a write
// from inside them is refused, and they go on with what they had.
namespace written_fields {
// The listener's hook takes a plain function, which cannot capture anything, so the engine goes in
// and the outcome comes out through statics.
struct WorldWriter {
  // Set just before the step and cleared right after it, so that this static does not keep the
  // engine alive beyond the test.
  static inline Dynamic engine;
  // Empty until the hook has run, "none" if the write was accepted, otherwise the text of the
  // error. The three cases stay apart in the final comparison.
  static inline std::string refusal;
  static void preSolve(b2Contact&, const b2Manifold&) {
    // The step may call this more than once; the first outcome is kept and later calls do nothing.
    if (!refusal.empty()) return;
    try {
      engine.set("world", Dynamic(std::make_shared<physics::B2World>(0, 0)));
      // Reached only if the write did not throw. It records a wrongly accepted write, which would
      // otherwise look the same as a hook that never ran.
      refusal = "none";
    } catch (const runtime::Error& e) {
      refusal = e.value().toString();
    }
  }
};
}  // namespace written_fields

TEST_F(PublishedNamesTest, WritesFromInsideTheDrawingPassOrTheWorldStepAreRefused) {
  using namespace written_fields;
  const Dynamic subject(engine);
  const auto g = engine->g;
  const auto transitionLayer = engine->transitionLayer;
  std::vector<std::string> refusals;
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args) {
    // The loop catches the error for each field separately, so a refusal of the first does not
    // keep the other two from being tried.
    for (const char* field : {"g", "transitionLayer", "root"}) {
      try {
        // Each field gets a value of the right class, so the only ground left for refusing is the
        // moment of the write. Comparing through `std::string` compares the characters and not the
        // addresses of the literals.
        subject.set(field, field == std::string("root") ? Dynamic(std::make_shared<engine_testing::TestRoot>())
                           : field == std::string("g")  ? Dynamic(std::make_shared<graphics::G>())
                                                        : sprite());
      } catch (const runtime::Error& e) {
        refusals.push_back(e.value().toString());
      }
    }
  });
  engine->mainLoop.draw();
  // Comparing the whole list also shows that the listener ran exactly once and that none of the
  // three writes got through.
  EXPECT_EQ(refusals, (std::vector<std::string>{
                          "Field g of com.quorvel.Engine cannot be written while the frame is drawn",
                          "Field transitionLayer of com.quorvel.Engine cannot be written while the frame is drawn",
                          "Field root of com.quorvel.Engine cannot be written while the frame is drawn"}));
  EXPECT_EQ(engine->g, g);
  EXPECT_EQ(engine->transitionLayer, transitionLayer);
  // The ban has to end with the pass. A flag that stayed set would block this write too.
  EXPECT_NO_THROW(subject.set("g", Dynamic(std::make_shared<graphics::G>()))) << "after the pass it may";

  // Two boxes overlapping in the engine's world: its step meets them.
  auto& world = *engine->physics.world;
  // The boxes are one unit wide and stand half a unit apart, so they overlap by 0.5 from the start
  // and the first step already has a contact to solve.
  for (float x : {0.0f, 0.5f}) {
    physics::B2BodyDef def;
    def.def.type = b2_dynamicBody;
    def.def.position.Set(x, 0);
    auto body = world.createBody(def, nullptr);
    physics::B2FixtureDef fixture;
    auto shape = std::make_shared<b2PolygonShape>();
    // Half extents, which make a box of one unit by one.
    shape->SetAsBox(0.5f, 0.5f);
    fixture.setShape(shape);
    world.createFixture(*body, fixture);
  }
  const auto before = engine->physics.world;
  const auto savedMap = models::GameModel::collisionMap();
  // The contact filter goes by this table of groups. Filling it with true for groups 0 to 3 makes
  // sure the two boxes are allowed to meet, without which the hook would not be reached.
  models::GameModel::collisionMap().assign(4, std::vector<bool>(4, true));
  WorldWriter::engine = subject;
  WorldWriter::refusal.clear();
  // Installed after the engine is set and the old outcome cleared, because the hook reads both as
  // soon as the step calls it.
  physics::B2ContactListener::s.preSolve = &WorldWriter::preSolve;
  world.step();
  // The hook belongs to the shared listener, which worlds take by default, so it must not outlast
  // this one step.
  physics::B2ContactListener::s.preSolve = nullptr;
  models::GameModel::collisionMap() = savedMap;
  WorldWriter::engine = Dynamic();
  // Proves the contact as well: had the boxes not met, the text would still be empty.
  EXPECT_EQ(WorldWriter::refusal, "Field world of com.quorvel.Engine cannot be written while the world steps");
  EXPECT_EQ(engine->physics.world, before);
}

// The root's letterbox mask, an actor's contact, collision and shape
// tables and its mass data, and a behaviour manager's list and name map:
// each read gives the live objects, each write takes effect.
TEST_F(PublishedNamesTest, MasksTablesAndBehavioursByNameAreTheLiveOnes) {
  using namespace written_fields;
  auto& e = *engine;
  const KeptGameModel kept;
  // Four groups, 0 to 3, so the table just reaches the actors' group 3 and lets two of its members
  // touch. `kept` restores the old one.
  models::GameModel::collisionMap().assign(4, std::vector<bool>(4, true));

  // Two boxes that touch once the world has stepped.
  auto box = actor(70, 3, 0, 0), other = actor(71, 3, 5, 0);
  // The actors are 20 pixels wide and 5 apart, so they overlap already; the step is what finds the
  // contact and enters it in both actors' tables.
  e.physics.world->step();
  // Asserted because the next line dereferences `begin()`, which an empty table does not allow.
  ASSERT_EQ(box->contactCount, 1);
  const auto [key, contact] = *box->contacts.begin();
  // A script's Int has 32 bits, so the narrowed key is the one used in the maps that scripts see
  // and the one to look up below.
  const auto contactKey = static_cast<int32_t>(key);
  box->regionContacts.insert_or_assign(key, contact);  // as a region's contact is kept
  // Filled by `isTheContact` during the walk and used again after it, when the real contact is
  // gone.
  Dynamic heldContact;
  // Serves both `contacts` and `regionContacts`, as the two were given the same contact. It finds
  // the entry under the narrowed key and follows both fixtures back to their actors.
  auto isTheContact = [&](const Dynamic& table) {
    ASSERT_TRUE(table.isIntMap());
    ASSERT_EQ(table.asIntMap().items.size(), 1u);
    const Dynamic c = table.asIntMap().items.at(contactKey);
    EXPECT_EQ(c.get("key"), Dynamic(contactKey));
    EXPECT_EQ(c.callMethod("isTouching", {}), Dynamic(true));
    const std::vector<const void*> owners = {c.callMethod("getFixtureA", {}).callMethod("getUserData", {}).identity(),
                                             c.callMethod("getFixtureB", {}).callMethod("getUserData", {}).identity()};
    // Which of the two fixtures comes first in a contact is up to the physics library, so either
    // order is accepted.
    EXPECT_TRUE(owners == (std::vector<const void*>{box.get(), other.get()}) ||
                owners == (std::vector<const void*>{other.get(), box.get()}));
    heldContact = c;
  };
  const Dynamic record = make("com.quorvel.models.actor.Collision");
  const Dynamic mass = make("com.quorvel.physics.B2MassData");
  mass.set("mass", Dynamic(3.0));
  mass.set("I", Dynamic(2.0));
  auto walkDef = std::make_shared<physics::B2FixtureDef>();
  // A copy of the shape the body already has, so the "walk" animation first matches the body
  // exactly. The cast relies on the body's first fixture being a polygon, which it is for an actor
  // made from a box.
  walkDef->setShape(std::make_shared<b2PolygonShape>(*static_cast<const b2PolygonShape*>(
      box->core.body->body()->GetFixtureList()->GetShape())));  // the body's own box
  auto otherDef = std::make_shared<physics::B2FixtureDef>();
  auto circle = std::make_shared<b2CircleShape>();
  // Any shape that differs from the body's box would do; a circle differs in kind and not only in
  // size.
  circle->m_radius = 4;
  otherDef->setShape(circle);
  auto mapOf = [](std::vector<std::pair<std::string, Dynamic>> entries) {
    Dynamic map = Dynamic::stringMap();
    for (auto& [name, value] : entries) map.asStringMap().items[name] = value;
    return map;
  };
  const Dynamic mask = make("com.quorvel.models.collision.Hitbox", {Dynamic(4), Dynamic(6)});

  // A behaviour manager with one behaviour; a second waits, disabled.
  auto behaviour = [](const std::string& name, bool enabled) {
    return Dynamic(std::make_shared<models::behaviors::Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), 1, name,
                                                                 "", enabled, false, Dynamic::stringMap(), "scene",
                                                                 false));
  };
  const Dynamic manager = make("com.quorvel.behavior.BehaviorManager");
  // The second one starts disabled, so that `enableAll` leaves a visible trace on it if, and only
  // if, the manager walks a list that contains it.
  const Dynamic first = behaviour("First", true), second = behaviour("Second", false);
  manager.callMethod("add", std::vector<Dynamic>{first});
  // Kept as locals, because the steps compare the field with them by identity after writing.
  const Dynamic replacing = Dynamic::array({second});
  const Dynamic renaming = mapOf({{"Only", first}});
  auto call = [](const Dynamic& m, const char* operation, const Dynamic& argument) {
    return m.callMethod(operation, std::vector<Dynamic>{argument});
  };

  const auto firstMask = std::make_shared<kit::Shape>(), secondMask = std::make_shared<kit::Shape>();
  // Starts without a mask, so the first write has to add one on top and only the second has to
  // replace one.
  e.root->maskLayer = nullptr;
  const std::vector<ClassNames> classes = {
      {"com.quorvel.EngineRoot",
       [&] { return Dynamic(e.root); },
       {
           {"maskLayer",
            Access::Write,
            false,
            {Dynamic(firstMask)},
            [&](auto&, const Dynamic&) {
              EXPECT_EQ(childrenOf(*e.root).back(), firstMask.get()) << "a root without one shows it on top";
            }},
           {"maskLayer",
            Access::Write,
            false,
            {Dynamic(secondMask)},
            [&](auto&, const Dynamic&) {
              EXPECT_EQ(childrenOf(*e.root).back(), secondMask.get()) << "in the old one's place";
              EXPECT_EQ(firstMask->parent(), nullptr);
              // Six layers and one mask. Eight would mean that the second mask was added beside
              // the first.
              EXPECT_EQ(e.root->numChildren(), 7);
            }},
           {"maskLayer",
            Access::Read,
            false,
            {},
            [&](auto&, const Dynamic& v) { EXPECT_EQ(v.identity(), secondMask.get()); }},
       }},
      {"com.quorvel.models.Actor",
       [&] { return Dynamic(box); },
       {
           {"contacts", Access::Read, false, {}, [&](auto&, const Dynamic& v) { isTheContact(v); }},
           {"regionContacts", Access::Read, false, {}, [&](auto&, const Dynamic& v) { isTheContact(v); }},
           {"handleCollisions", Access::Call},
           {"collisions",
            Access::Read,
            false,
            {},
            [&](auto&, const Dynamic& v) {
              // Filled by the `handleCollisions` step just before, which turns the contact into a
              // record under the same key. Read earlier, the table would not have it.
              ASSERT_TRUE(v.isIntMap());
              EXPECT_EQ(v.asIntMap().items.at(contactKey).get("otherActor").identity(), other.get());
            }},
           {"addCollision", Access::Call, false, {record}},
           {"simpleCollisions",
            Access::Read,
            false,
            {},
            [&](auto&, const Dynamic& v) {
              ASSERT_TRUE(v.isIntMap());
              // The test does not fix the key of a record added by hand, so it checks that there
              // is one entry and takes the first.
              ASSERT_EQ(v.asIntMap().items.size(), 1u);
              EXPECT_EQ(v.asIntMap().items.begin()->second.identity(), record.identity());
            }},
           {"md",
            Access::Write,
            false,
            {mass},
            [&](const Dynamic& a, const Dynamic& v) {
              EXPECT_EQ(v.identity(), mass.identity());
              // The mass has to arrive in the Box2D body at once and not only in the data object
              // that reads back.
              EXPECT_FLOAT_EQ(box->core.body->body()->GetMass(), 3) << "the body's mass, as setMass sets it";
              EXPECT_EQ(a.callMethod("getAngularMass", {}), Dynamic(2.0));
            }},
           {"md",
            Access::Read,
            false,
            {},
            [&](const Dynamic& a, const Dynamic& v) {
              // Changing the data in place is enough for `getMass` to report 5. The body's own
              // mass is checked only after the data has been written back to `md`.
              v.set("mass", Dynamic(5.0));
              EXPECT_EQ(a.callMethod("getMass", {}), Dynamic(5.0)) << "the actor's own mass data";
              a.set("md", v);
              EXPECT_FLOAT_EQ(box->core.body->body()->GetMass(), 5);
            }},
           {"shapeMap",
            Access::Write,
            false,
            {mapOf({{"walk", Dynamic::array({Dynamic(walkDef)})}, {"hit", mask}})},
            [&](const Dynamic& a, const Dynamic& v) {
              // The map takes both forms an entry may have: an array of fixture definitions for a
              // body, or a single mask for simple collisions.
              EXPECT_EQ(v.get("walk").at(0).identity(), walkDef.get());
              EXPECT_EQ(v.get("hit").identity(), mask.identity());
              // Picks the animation whose shape `defaultShapeChanged` compares with the body. The
              // next step relies on this setting and changes only what "walk" stands for.
              a.set("defaultAnim", Dynamic("walk"));
              EXPECT_EQ(a.callMethod("defaultShapeChanged", {}), Dynamic(false)) << "the body has the walk's box";
            }},
           {"shapeMap",
            Access::Write,
            false,
            {mapOf({{"walk", Dynamic::array({Dynamic(otherDef)})}})},
            [&](const Dynamic& a, const Dynamic&) {
              EXPECT_EQ(a.callMethod("defaultShapeChanged", {}), Dynamic(true)) << "the walk is a circle now";
            }},
       }},
      {"com.quorvel.behavior.BehaviorManager",
       [&] { return manager; },
       {
           {"behaviors",
            Access::Read,
            false,
            {},
            [&](const Dynamic& m, const Dynamic& v) {
              EXPECT_EQ(v.at(0).identity(), first.identity());
              v.asArray().items.push_back(second);  // in place: the manager's own list
              // The manager has to walk the very array the script pushed to; had it handed out a
              // copy, the second behaviour would stay disabled.
              m.callMethod("enableAll", {});
              EXPECT_EQ(second.get("enabled"), Dynamic(true));
              EXPECT_EQ(m.get("behaviors").identity(), v.identity());
            }},
           {"cache",
            Access::Read,
            false,
            {},
            [&](const Dynamic& m, const Dynamic& v) {
              EXPECT_EQ(v.get("First").identity(), first.identity());
              // The name map is separate from the list: a behaviour is found under whatever key it
              // stands in here, even one that is not its own name.
              v.asStringMap().items["Later"] = second;
              EXPECT_EQ(call(m, "hasBehavior", Dynamic("Later")), Dynamic(true));
              EXPECT_EQ(m.get("cache").identity(), v.identity());
            }},
           {"behaviors",
            Access::Write,
            false,
            {replacing},
            [&](const Dynamic& m, const Dynamic& v) {
              EXPECT_EQ(v.identity(), replacing.identity());
              // An earlier step left the second behaviour enabled, so it is switched off first.
              // Otherwise the check below would pass even if the new list were never walked. It is
              // found through the name map, which still has "Later".
              call(m, "disableBehavior", Dynamic("Later"));
              m.callMethod("enableAll", {});
              EXPECT_EQ(second.get("enabled"), Dynamic(true)) << "the written list is the one walked";
            }},
           {"cache",
            Access::Write,
            false,
            {renaming},
            [&](const Dynamic& m, const Dynamic& v) {
              EXPECT_EQ(v.identity(), renaming.identity());
              // The whole map was exchanged, so only its single key is found. The behaviour called
              // "First" is still in it, but under "Only", and its own name no longer leads to it.
              EXPECT_EQ(call(m, "hasBehavior", Dynamic("Only")), Dynamic(true));
              EXPECT_EQ(call(m, "hasBehavior", Dynamic("First")), Dynamic(false));
            }},
       }},
  };
  for (const ClassNames& names : classes) walk(names);

  // A contact a script kept reads as ended once the boxes part, and never
  // reaches the freed contact.
  other->core.body->body()->SetTransform(b2Vec2(100, 100), 0);
  // This entry was put in by hand above, so it is also taken out by hand, before the contact it
  // refers to comes to an end.
  box->regionContacts.clear();
  // Gives the world up to three steps to notice that the boxes are apart and stops as soon as the
  // count is 0. The assertion after it keeps the checks below from looking at a contact that still
  // lives.
  for (int i = 0; i < 3 && box->contactCount > 0; ++i) e.physics.world->step();
  ASSERT_EQ(box->contactCount, 0);
  // The key is still readable from the object the script held, while the fixtures, which belonged
  // to the contact, now read as null.
  EXPECT_EQ(heldContact.get("key"), Dynamic(contactKey));
  EXPECT_EQ(heldContact.callMethod("isTouching", {}), Dynamic(false));
  EXPECT_TRUE(heldContact.callMethod("getFixtureA", {}).isNull());
  EXPECT_TRUE(heldContact.callMethod("getFixtureB", {}).isNull());
}

// The root's mask, like the engine's own layers, stays while the frame is
// drawn and while a transition runs, which draw over it.
TEST_F(PublishedNamesTest, TheRootsMaskIsNotWrittenWhileDrawingOrInATransition) {
  using namespace written_fields;
  const Dynamic root(engine->root);
  const auto mask = std::make_shared<kit::Shape>();
  // Written at a moment when it is allowed. This mask is the one that has to be left after the
  // refused attempts.
  root.set("maskLayer", Dynamic(mask));
  // Tries a new mask of the right class and gives back the error's text, so the same attempt can
  // be made from inside the drawing pass and during the transition.
  auto refusal = [&] {
    return testing_support::errorOf([&] { root.set("maskLayer", Dynamic(std::make_shared<kit::Shape>())); });
  };
  std::string whileDrawn;
  // Only stores the text; it is compared after the pass, so a listener that was never called shows
  // up as an empty string.
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args) { whileDrawn = refusal(); });
  engine->mainLoop.draw();
  EXPECT_EQ(whileDrawn, "Field maskLayer of com.quorvel.EngineRoot cannot be written while the frame is drawn");
  // Takes the listener away again, so that no later pass tries the write and overwrites the text
  // already checked.
  engine->listeners.whenDrawingListeners = Dynamic::array();
  auto leave = std::make_shared<graphics::transitions::Transition>(1.0);
  // Marked active by hand, without starting it, as the refusal only needs a leaving transition
  // that counts as running.
  leave->active = true;
  engine->scenes.leave = leave;
  EXPECT_EQ(refusal(), "Field maskLayer of com.quorvel.EngineRoot cannot be written while a transition runs");
  // Ends the made-up transition, so the steps below and the teardown find the engine without one.
  engine->scenes.leave = nullptr;
  EXPECT_EQ(engine->root->maskLayer, mask);

  // A root the engine does not show only keeps it.
  auto spare = std::make_shared<engine_testing::TestRoot>();
  Dynamic(spare).set("maskLayer", Dynamic(mask));
  EXPECT_EQ(spare->maskLayer, mask);
  // The spare root remembers the mask but does not show it. Adding it as a child would have taken
  // it away from the engine's root, where it is still displayed, since a display object has only
  // one parent.
  EXPECT_EQ(spare->numChildren(), 0);
  EXPECT_EQ(mask->parent(), engine->root.get());
}

}  // namespace
