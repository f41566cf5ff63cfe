// Loading a scene into the engine and tearing it down: which scene is
// played for an ID the game does not have, what ends the game, the atlases
// kept and unloaded across a switch, the physics world, the terrain and the
// camera, the scene's behaviours, the queue of actors for the next scene,
// and a clean-up after which nothing of the old scene is alive.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/SceneFiles.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineTest;
using quorvel::settings::Config;
using quorvel::engine::Engine;
using quorvel::engine::SceneSwitch;
using quorvel::engine::SceneLoadError;
using runtime::Dynamic;
using testing_support::Bytes;
using testing_support::sceneFile;
using namespace quorvel::io::vrk;
using Writer = ::vrk::io::VrkWriter;

// Scene records are built in memory and served under a scene ID, then an engine is started on them
// and its public state is read back. A switch is driven by setting sceneToEnter and then calling
// enterScene(); where the state between two scenes matters, cleanup() is called by itself.
// Config::s, Engine::s and the served records outlive a single engine, so a test that starts
// several calls Engine::resetStatics() and gives Engine::s its stage again before the next
// start(). Release of objects is checked through weak pointers, which must be taken while the old
// scene is still running.
class EngineSceneLoadingTest : public EngineTest {
 protected:
  // The message of the SceneLoadError `body` throws; empty when it throws none.
  template <class F>
  static std::string sceneLoadError(F body) {
    // Only SceneLoadError is turned into a string. Any other exception passes through and fails
    // the test, so a wrong error type cannot look like a wrong message.
    try {
      body();
    } catch (const SceneLoadError& e) {
      return e.what();
    }
    return {};
  }
  // Collects the keys of the engine's atlas map into an ordered set, so a test can compare them
  // with a literal whatever order the map keeps.
  static std::set<int32_t> loadedAtlases(const Engine& engine) {
    std::set<int32_t> ids;
    for (const auto& [id, value] : engine.loadedAtlases.asIntMap().items) ids.insert(id);
    return ids;
  }
  // Reads the flag on the game model's atlas, which is separate from the engine's loadedAtlases
  // map; the atlas test checks that the two agree. An unknown ID throws from at().
  static bool atlasActive(int32_t id) { return quorvel::models::GameModel::get()->atlases.at(id)->active; }
  // A scene record with a 30 by 20 pixel outline at (5, 6) and the
  // behaviour "Walker" (3).
  static Bytes sceneWithTerrainAndBehaviour() {
    return sceneFile([](Writer&, VrkScene& s) {
      auto& list = s.createTerrain(1);
      auto& w = list.next();
      w.getPosition().setX(5), w.getPosition().setY(6);
      testing_support::GameFiles::writePoints(w, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
      // The record names the behaviour by ID only and gives it no values, so its name "Walker" has
      // to come from the game data.
      auto& snippets = s.createSnippets(1);
      auto& walker = snippets.next();
      walker.setEnabled(true), walker.setId(3);
      walker.createProperties(0);
    });
  }
  static std::shared_ptr<quorvel::models::actor::Group> group(const Engine& engine, int32_t id) {
    // at() throws for a group ID the engine does not have, so a missing group ends the test here
    // instead of giving a null pointer.
    return engine.actors.groups.asIntMap().items.at(id).as<quorvel::models::actor::Group>();
  }
  // The game's actor type 18 "Wall".
  static std::shared_ptr<quorvel::models::actor::ActorType> wall() {
    // The cast gives null when resource 18 is missing or is not an actor type, which is why
    // callers assert the result before using it.
    return std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(18));
  }
  // Records trace output for the whole test, including what start() writes; a test that cares only
  // about a later step clears it first.
  testing_support::TraceCapture traces;
};

TEST_F(EngineSceneLoadingTest, ASceneTheGameDoesNotHavePlaysTheInitialSceneWithoutAMessage) {
  struct Case {
    int32_t initial, requested, played;
  };
  // With initial scene 1, a request for the missing 7 plays 1, while a request for 0 plays 0. The
  // last case shows that the initial scene is only a fallback and does not replace a scene that
  // exists.
  for (const Case& c : {Case{0, -1, 0}, Case{0, 7, 0}, Case{1, 7, 1}, Case{1, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "initial " << c.initial << ", requested " << c.requested);
    Config::s.initSceneID = c.initial;
    auto engine = start();
    // start() has already loaded the initial scene, so its traces are dropped and the check below
    // covers the switch alone.
    traces.clear();
    engine->scenes.sceneToEnter = c.requested;
    engine->scenes.enterScene();
    ASSERT_TRUE(engine->scenes.scene);
    EXPECT_EQ(engine->scenes.scene->ID, c.played);
    EXPECT_TRUE(engine->scenes.sceneInitialized);
    EXPECT_FALSE(traces.contains("Could not load scene"));
    // The next round needs a new engine that reads the new initSceneID. The stage is assigned
    // after the reset, so that the next start() finds it.
    Engine::resetStatics();
    Engine::s.stage = stage;
  }
}

TEST_F(EngineSceneLoadingTest, AMissingInitialSceneEndsTheGameWithItsMessageAndStopsTheLoop) {
  Config::s.initSceneID = 9;
  // The initial scene is its own fallback, so with 9 missing there is nothing left to play and the
  // error comes out of start() itself.
  EXPECT_EQ(sceneLoadError([&] { start(); }), "Could not load scene: 9");
  EXPECT_TRUE(traces.contains("Could not load scene: 9"));
  // The engine stays without a scene and its frames no longer run.
  ASSERT_TRUE(Engine::s.engine);
  EXPECT_FALSE(Engine::s.engine->scenes.scene);
  frame(50);
  // The accumulator still being exactly 0 is the sign that the frame's time was never taken in.
  EXPECT_DOUBLE_EQ(Engine::s.engine->mainLoop.acc, 0);
}

TEST_F(EngineSceneLoadingTest, ASwitchToAMissingSceneWhenTheInitialSceneIsGoneToo) {
  auto engine = start();
  // Changed only after start(), so the first scene loads normally and just the fallback of the
  // later switch fails.
  Config::s.initSceneID = 9;
  engine->scenes.sceneToEnter = 7;
  // The message names the scene that was asked for, 7, and not the fallback 9 that was missing as
  // well.
  EXPECT_EQ(sceneLoadError([&] { engine->scenes.enterScene(); }), "Could not load scene: 7");
  // The failed switch does not leave the previous scene in place: the engine ends with no scene at
  // all and not marked as initialized.
  EXPECT_FALSE(engine->scenes.scene);
  EXPECT_FALSE(engine->scenes.sceneInitialized);
}

TEST_F(EngineSceneLoadingTest, AScenesFileThatCannotBeReadEndsTheGameNamingTheFile) {
  auto engine = start();
  // Scene 1 is in the game but these five bytes are no readable record. This takes the path of a
  // failed read, not that of an unknown ID, so the initial scene is not played instead.
  serveScene(1, Bytes{1, 2, 3, 4, 5});
  engine->scenes.sceneToEnter = 1;
  const std::string error = sceneLoadError([&] { engine->scenes.enterScene(); });
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix. The text after the dash is the reader's own and is checked only for the file name.
  EXPECT_EQ(error.rfind("Could not load scene: 1 - ", 0), 0u) << error;
  EXPECT_NE(error.find("scene-1.vrk"), std::string::npos) << error;
}

TEST_F(EngineSceneLoadingTest, AtlasesAreKeptAndUnloadedAcrossASwitch) {
  // Atlas 1 is for all scenes (active from the start), 2 is a level's.
  struct Case {
    const char* what;
    std::vector<int32_t> firstAtlases, secondAtlases;
    bool secondRetains;
    // Requests placed on the engine between the two scenes, as game code would do before a switch;
    // they are applied by the second load.
    std::vector<int32_t> toLoad, toUnload;
    std::set<int32_t> afterFirst, afterSecond;
  };
  // In the first case scene 0 lists atlas 2, giving {1, 2} with the all-scenes atlas, and scene 1
  // lists nothing, so 2 goes and {1} is left. In the last case scene 1 retains everything, yet the
  // request to unload 1 still counts and leaves {2}: a request beats both the retain flag and the
  // all-scenes rule.
  const std::vector<Case> cases = {
      {"the level's atlas goes, the all-scenes atlas stays", {2}, {}, false, {}, {}, {1, 2}, {1}},
      {"a scene keeps an atlas it lists", {2}, {2}, false, {}, {}, {1, 2}, {1, 2}},
      {"a request to unload wins over the scene's list", {2}, {2}, false, {}, {2}, {1, 2}, {1}},
      {"a request to load wins over the scene's list", {}, {}, false, {2}, {}, {1}, {1, 2}},
      {"a retaining scene unloads nothing", {2}, {}, true, {}, {}, {1, 2}, {1, 2}},
      {"a retaining scene unloads what is asked", {2}, {}, true, {}, {1}, {1, 2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto withAtlases = [](const std::vector<int32_t>& atlases, bool retains) {
      return sceneFile([&](Writer&, VrkScene& s) {
        s.setRetainAtlases(retains);
        // The number of entries is fixed when the list is created, so it has to equal the number
        // of writeInt() calls that follow.
        auto& list = s.createAtlasMembers(int32_t(atlases.size()));
        for (int32_t id : atlases) list.writeInt(id);
      });
    };
    serveScene(0, withAtlases(c.firstAtlases, false));
    serveScene(1, withAtlases(c.secondAtlases, c.secondRetains));
    auto engine = start();
    EXPECT_EQ(loadedAtlases(*engine), c.afterFirst);
    // The request maps are keyed by atlas ID and hold the same ID as value.
    for (int32_t id : c.toLoad) engine->atlasesToLoad.asIntMap().items[id] = Dynamic(id);
    for (int32_t id : c.toUnload) engine->atlasesToUnload.asIntMap().items[id] = Dynamic(id);
    engine->scenes.sceneToEnter = 1;
    engine->scenes.enterScene();
    EXPECT_EQ(loadedAtlases(*engine), c.afterSecond);
    // The model's active flag must follow the engine's map for both atlases, those dropped as well
    // as those kept.
    for (int32_t id : {1, 2}) EXPECT_EQ(atlasActive(id), c.afterSecond.count(id) == 1) << "atlas " << id;
    // The requests are spent.
    EXPECT_TRUE(engine->atlasesToLoad.asIntMap().items.empty());
    EXPECT_TRUE(engine->atlasesToUnload.asIntMap().items.empty());
    Engine::resetStatics();
    Engine::s.stage = stage;
    // Drops this case's records for scenes 0 and 1 before the next case serves its own.
    served.forget();
  }
}

TEST_F(EngineSceneLoadingTest, TheSceneGivesItsSizeGravityWorldCameraAndGroups) {
  serveScene(0, sceneFile([](Writer&, VrkScene& s) { s.setGravityX(1.5), s.setGravityY(-20); }));
  // Both paddings start at a value other than 0, so the zeros expected below prove that loading
  // resets them.
  quorvel::engine::EngineScreen::screen.paddingLeft = quorvel::engine::EngineScreen::screen.paddingTop = 7;
  auto engine = start();
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.sceneWidth, 128);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.sceneHeight, 64);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingLeft, 0);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingTop, 0);
  EXPECT_DOUBLE_EQ(engine->scenes.gravityX, 1.5);
  EXPECT_DOUBLE_EQ(engine->scenes.gravityY, -20);

  ASSERT_TRUE(engine->physics.world);
  // The engine keeps gravity as double and Box2D as float. 1.5 and -20 are exact in both, so a
  // plain equality works here.
  EXPECT_EQ(engine->physics.world->world().GetGravity(), b2Vec2(1.5f, -20.0f));
  const b2AABB& box = engine->physics.world->getScreenBounds();
  EXPECT_EQ(box.lowerBound, b2Vec2(0, 0));
  // These are world units. At the ten pixels per unit used by the draw scale below, 102.4 by 52 is
  // 1024 by 520 pixels, so the bounds are not cut to the 128 by 64 scene. 102.4 has no exact float
  // value, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(box.upperBound.x, 102.4f);
  EXPECT_FLOAT_EQ(box.upperBound.y, 52.0f);
  // The world's debug picture goes into the debug layer, in screen pixels.
  ASSERT_TRUE(Engine::s.debugDrawer);
  EXPECT_EQ(engine->physics.world->getDebugDraw(), Engine::s.debugDrawer);
  EXPECT_EQ(Engine::s.debugDrawer->sprite, engine->debugLayer);
  EXPECT_DOUBLE_EQ(Engine::s.debugDrawer->drawScale, quorvel::settings::EngineSettings::s.SCALE * 10);

  // The camera is an actor with a body and a group, but it is not entered in allActors; later
  // tests count on that when they look through the registry.
  ASSERT_TRUE(engine->scenes.camera);
  EXPECT_EQ(engine->scenes.camera->ID, -1);
  EXPECT_EQ(engine->scenes.camera->groupID, 2);
  EXPECT_EQ(engine->scenes.camera->name, "Camera");
  EXPECT_TRUE(engine->scenes.camera->core.isCamera);
  EXPECT_TRUE(engine->scenes.camera->core.body);
  EXPECT_DOUBLE_EQ(quorvel::engine::EngineScreen::screen.cameraX, 0);

  // The game's groups (7 "Enemies" and the five defaults) and "Regions".
  std::set<int32_t> ids;
  for (const auto& [id, value] : engine->actors.groups.asIntMap().items) ids.insert(id);
  EXPECT_EQ(ids, (std::set<int32_t>{-2, 0, 1, 2, 3, 7}));
  // The lookup by name must lead to the same object as the lookup by ID, not to a second group
  // with equal contents.
  EXPECT_EQ(engine->actors.reverseGroups.get("Enemies").as<quorvel::models::actor::Group>(), group(*engine, 7));
  EXPECT_EQ(group(*engine, -2)->name, "Regions");
}

TEST_F(EngineSceneLoadingTest, AnOutlineBecomesAnInvisibleTerrainActorOfGroupOneOnlyWithPhysics) {
  serveScene(0, sceneWithTerrainAndBehaviour());
  {
    auto engine = start();
    // The group pointer returned here is a temporary, but the engine's map still owns the group,
    // so the reference to its members stays valid while the engine lives.
    const auto& members = group(*engine, 1)->list.asArray().items;
    ASSERT_EQ(members.size(), 1u);
    auto terrain = members[0].as<quorvel::models::Actor>();
    EXPECT_EQ(terrain->name, "Terrain");
    EXPECT_EQ(terrain->ID, 100000000);
    EXPECT_EQ(terrain->core.typeID, -1);
    EXPECT_FALSE(terrain->visible);
    // Both the wrapper and the Box2D body inside it are needed, since the fixtures are read from
    // the latter.
    ASSERT_TRUE(terrain->core.body && terrain->core.body->body());
    // The terrain's and the camera's bodies.
    EXPECT_EQ(engine->physics.world->bodies().size(), 2u);
    // Solid from both sides and smooth over its corners: every edge is
    // one-sided, and another faces the other way on the same segment.
    std::vector<const b2EdgeShape*> edges;
    // Box2D keeps fixtures in a linked list. The type is checked before the cast, because only an
    // edge fixture holds a b2EdgeShape.
    for (b2Fixture* f = terrain->core.body->body()->GetFixtureList(); f; f = f->GetNext())
      if (f->GetType() == b2Shape::e_edge) edges.push_back(static_cast<const b2EdgeShape*>(f->GetShape()));
    ASSERT_FALSE(edges.empty());
    for (const b2EdgeShape* e : edges) {
      // A one-sided edge in Box2D collides only from its front and uses its neighbouring vertices
      // to avoid bumps at the corners.
      EXPECT_TRUE(e->m_oneSided);
      const bool backed = std::any_of(edges.begin(), edges.end(), [&](const b2EdgeShape* o) {
        // For the side from corner (0, 0) to (30, 0) there must be another edge running from (30,
        // 0) to (0, 0). The vertices are compared exactly, so both directions have to be built
        // from identical coordinates.
        return o->m_vertex1 == e->m_vertex2 && o->m_vertex2 == e->m_vertex1;
      });
      EXPECT_TRUE(backed) << e->m_vertex1.x << "," << e->m_vertex1.y << " to " << e->m_vertex2.x << ","
                          << e->m_vertex2.y;
    }
  }
  Engine::resetStatics();
  Engine::s.stage = stage;
  // The same scene is still being served, so the physics mode is the only difference from the
  // first run. It is set before start() because the scene is loaded there.
  Config::s.physicsMode = 1;
  auto engine = start();
  EXPECT_FALSE(engine->physics.world);
  EXPECT_TRUE(group(*engine, 1)->list.asArray().items.empty());
}

TEST_F(EngineSceneLoadingTest, TheScenesBehavioursAreAttachedToTheEngine) {
  serveScene(0, sceneWithTerrainAndBehaviour());
  auto engine = start();
  ASSERT_TRUE(engine->scenes.behaviors);
  auto walker = engine->scenes.behaviors->find("Walker");
  ASSERT_TRUE(walker);
  // A scene behaviour has the engine itself as parent, where an actor's behaviour has its actor.
  EXPECT_EQ(walker->parent.asObject(), engine);
  EXPECT_EQ(walker->engine.lock(), engine);
  EXPECT_TRUE(walker->enabled);
  EXPECT_FALSE(walker->drawable);
}

TEST_F(EngineSceneLoadingTest, AnActorAttributeSetToThisActorReadsTheActorTheBehaviourIsAttachedTo) {
  auto engine = start();
  engine->actors.newActorTables();
  auto phage =
      std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(17));
  auto actor = engine->actors.createActorOfType(phage, 0, 0, -1);
  ASSERT_TRUE(actor);
  // Behaviour 4 declares the actor attribute 18.
  auto values = Dynamic::stringMap();
  // Attribute values are keyed by the attribute's ID as a string. The text "thisactor" is a
  // marker, not a value to be kept as it is.
  values.set("18", "thisactor");
  auto instances = Dynamic::stringMap();
  instances.set("4", Dynamic(std::make_shared<quorvel::models::behaviors::BehaviorInstance>(4, values)));
  quorvel::behavior::BehaviorManager manager;
  SceneSwitch::initBehaviors(manager, instances, Dynamic(actor), engine.get(), false);
  ASSERT_EQ(manager.list().size(), 1u);
  auto target = manager.list()[0]->attributes.get("18").as<quorvel::models::behaviors::Attribute>();
  ASSERT_TRUE(target);
  // Reading the attribute gives the owner that was passed to initBehaviors(), not the marker
  // string.
  EXPECT_EQ(target->getRealValue(), Dynamic(actor));
  // This manager belongs to the test and not to the scene, so it is destroyed by hand, before the
  // actor tables are dropped.
  manager.destroy();
  engine->actors.dropActorTables();
}

TEST_F(EngineSceneLoadingTest, BehavioursAreBuiltFromTheGameDataAndTheInstancesValues) {
  auto engine = start();
  using quorvel::models::behaviors::Attribute;
  using quorvel::models::behaviors::BehaviorInstance;
  auto instances = Dynamic::stringMap();
  // 5 is an event script: its list "names" (2) starts as an empty list of
  // its own; the value of "lives" (1) is the instance's; 77 is no attribute.
  auto values = Dynamic::stringMap();
  values.set("1", 9);
  values.set("77", "dropped");
  instances.set("5", Dynamic(std::make_shared<BehaviorInstance>(5, values)));
  // 4 is no event script: only the instance's values are copied.
  auto list = Dynamic::array({Dynamic(1)});
  auto everyValues = Dynamic::stringMap();
  everyValues.set("16", list);
  instances.set("4", Dynamic(std::make_shared<BehaviorInstance>(4, everyValues)));
  // A disabled instance of an existing behaviour; it must be left out of the manager without a
  // trace message.
  auto off = std::make_shared<BehaviorInstance>(3, Dynamic::stringMap());
  off->enabled = false;
  instances.set("3", Dynamic(off));
  // No behaviour has the ID 99, so this entry is reported and skipped while the others are still
  // built.
  instances.set("99", Dynamic(std::make_shared<BehaviorInstance>(99, Dynamic::stringMap())));

  auto owner = Dynamic(std::make_shared<runtime::Object>());
  auto attributeKeys = [](const quorvel::models::behaviors::Behavior& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : b.attributes.asStringMap().items) keys.push_back(key);
    return keys;
  };
  auto attribute = [](const quorvel::models::behaviors::Behavior& b, const char* key) {
    return b.attributes.get(key).as<Attribute>();
  };
  // Two managers are filled from the same instances, to show below that a default list is not
  // shared between them.
  quorvel::behavior::BehaviorManager first, second;
  SceneSwitch::initBehaviors(first, instances, owner, engine.get(), false);
  SceneSwitch::initBehaviors(second, instances, owner, engine.get(), false);
  EXPECT_TRUE(traces.contains("Non-Existent Behavior ID (Init): 99"));

  // Four instances go in; 3 is disabled and 99 is unknown, which leaves 5 and 4, in the order they
  // were added.
  ASSERT_EQ(first.list().size(), 2u);
  const auto& events = *first.list()[0];
  EXPECT_EQ(events.ID, 5);
  EXPECT_EQ(events.name, "ActorEvents_5");
  EXPECT_EQ(events.classname, "scripts.ActorEvents_5");
  EXPECT_TRUE(events.isEvent);
  EXPECT_EQ(events.parent, owner);
  // The default for "2" is put in first and the instance's value for "1" after it, while "77"
  // matches no declared attribute and disappears. The order of the keys is therefore part of what
  // is checked.
  EXPECT_EQ(attributeKeys(events), (std::vector<std::string>{"2", "1"}));
  auto names = attribute(events, "2");
  EXPECT_EQ(names->fieldName, "names");
  EXPECT_TRUE(names->value.asArray().items.empty());
  // Both lists start out empty, so they can differ only by being separate arrays. If they were
  // one, an element added for one owner would show up for the other.
  EXPECT_NE(names->value, attribute(*second.list()[0], "2")->value);
  EXPECT_EQ(names->parent, owner) << "every attribute knows its owner";
  EXPECT_EQ(attribute(events, "1")->value, Dynamic(9));

  const auto& every = *first.list()[1];
  EXPECT_EQ(every.name, "Every Type");
  EXPECT_FALSE(every.isEvent);
  // Behaviour 4 also declares attribute 18, but the instance gives no value for it, so it does not
  // appear here.
  EXPECT_EQ(attributeKeys(every), std::vector<std::string>{"16"});
  // Dynamic compares arrays by identity, so this expects the very array the instance holds and not
  // a copy of it.
  EXPECT_EQ(attribute(every, "16")->value, list);
  EXPECT_EQ(attribute(every, "16")->type, "list");
}

TEST_F(EngineSceneLoadingTest, ActorsQueuedForTheNextSceneOutliveTheSwitchAndAreMadeThere) {
  auto engine = start();
  auto type = wall();
  ASSERT_TRUE(type);
  engine->scenes.createActorInNextScene(type, 10, 20, 0);
  engine->scenes.createActorInNextScene(type, 30, 40, 0);
  EXPECT_EQ(engine->actorsToCreateInNextScene.asArray().items.size(), 2u);
  // Cleaning up and loading are called apart here, so the queue can be checked in between: it must
  // survive the first and be used up by the second.
  engine->scenes.cleanup();
  EXPECT_EQ(engine->actorsToCreateInNextScene.asArray().items.size(), 2u);
  engine->scenes.loadScene(1);
  EXPECT_TRUE(engine->actorsToCreateInNextScene.asArray().items.empty());
}

TEST_F(EngineSceneLoadingTest, QueuedActorsAppearInTheNextSceneAfterThePlacedActorsAndTheCamera) {
  auto engine = start();
  auto type = wall();
  ASSERT_TRUE(type);
  engine->scenes.createActorInNextScene(type, 10, 20, 0);
  engine->scenes.sceneToEnter = 1;
  engine->scenes.enterScene();
  std::vector<int32_t> types;
  for (const auto& [id, value] : engine->actors.allActors.asIntMap().items)
    if (auto actor = value.as<quorvel::models::Actor>()) types.push_back(actor->core.typeID);
  // Exactly one entry is expected: the queued wall. Scene 1 places no actors of its own, and the
  // camera is not in this registry.
  EXPECT_EQ(types, std::vector<int32_t>{18});
}

TEST_F(EngineSceneLoadingTest, CleanUpFreesTheOldScenesActorsBodiesBehavioursAndListeners) {
  serveScene(0, sceneWithTerrainAndBehaviour());
  auto engine = start();
  // Everything is watched through weak pointers, since a strong one held by the test would keep
  // the object alive and spoil the result.
  std::weak_ptr<quorvel::models::Actor> camera = engine->scenes.camera, terrain;
  std::weak_ptr<quorvel::physics::B2Body> cameraBody = engine->scenes.camera->core.body, terrainBody, actorBody;
  terrain = group(*engine, 1)->list.asArray().items[0].as<quorvel::models::Actor>();
  // The strong pointer from lock() lives only until the end of this statement.
  terrainBody = terrain.lock()->core.body;
  std::weak_ptr<quorvel::behavior::BehaviorManager> sceneBehaviours = engine->scenes.behaviors;
  std::weak_ptr<quorvel::physics::B2World> world = engine->physics.world;
  std::weak_ptr<quorvel::models::actor::Group> terrainGroup = group(*engine, 1);

  // An actor of the registry whose behaviour holds it, and a listener that
  // holds it too: both cycles the clean-up has to break.
  std::weak_ptr<quorvel::models::Actor> actor;
  // Only the update listener's closure will own this object, so it expires exactly when that
  // closure is destroyed.
  std::weak_ptr<runtime::Object> sentinel;
  {
    quorvel::models::ActorSetup setup;
    setup.engine = quorvel::models::ActorEngine::current();
    setup.ID = 5;
    auto values = Dynamic::stringMap();
    values.set("5", Dynamic(std::make_shared<quorvel::models::behaviors::BehaviorInstance>(5, Dynamic::stringMap())));
    setup.behaviorValues = values;
    auto made = quorvel::models::Actor::create(setup);
    ASSERT_EQ(made->scripting.behaviors->list().size(), 1u);
    // This is the first cycle: the actor owns its behaviours, and the behaviour's parent is the
    // actor again.
    EXPECT_EQ(made->scripting.behaviors->list()[0]->parent.asObject(), made);
    // The actor was made directly, so it is put in the registry by hand to let the clean-up find
    // it.
    engine->actors.allActors.asIntMap().items[5] = Dynamic(made);
    auto held = std::make_shared<runtime::Object>();
    engine->listeners.whenUpdatedListeners = listOf([made, held](runtime::Args) {});
    // Collision listeners are nested by two type IDs, 17 and then 17 again, with the list of
    // closures inside, so the clean-up has to let go of the inner maps too.
    auto byType = Dynamic::intMap();
    byType.asIntMap().items[17] = listOf([made](runtime::Args) {});
    engine->listeners.collisionListeners.asIntMap().items[17] = byType;
    actor = made;
    actorBody = made->core.body;
    sentinel = held;
  }
  // With the local pointers gone, the actor lives on only through the registry, the listeners and
  // its own cycle. Without this check, an actor that had died early would make the later checks
  // pass for nothing.
  ASSERT_FALSE(actor.expired());
  ASSERT_FALSE(actorBody.expired());

  engine->scenes.sceneToEnter = 1;
  engine->scenes.enterScene();
  // The flags are read once, after the switch, and then checked in a single loop, so every object
  // that leaked is reported by its label and not only the first.
  for (const auto& [what, gone] : std::vector<std::pair<const char*, bool>>{
           {"camera", camera.expired()},
           {"camera's body", cameraBody.expired()},
           {"terrain actor", terrain.expired()},
           {"terrain's body", terrainBody.expired()},
           {"registered actor", actor.expired()},
           {"registered actor's body", actorBody.expired()},
           {"listener's closure", sentinel.expired()},
           {"scene behaviours", sceneBehaviours.expired()},
           {"physics world", world.expired()},
           {"groups", terrainGroup.expired()},
       })
    EXPECT_TRUE(gone) << what;
  // The new scene has its own world, holding only its camera's body.
  ASSERT_TRUE(engine->physics.world);
  EXPECT_EQ(engine->physics.world->bodies().size(), 1u);
  EXPECT_TRUE(engine->actors.allActors.asIntMap().items.empty());
  // After loading, the listener list is a fresh, empty array; between scenes it is null instead.
  EXPECT_TRUE(engine->listeners.whenUpdatedListeners.asArray().items.empty());
}

TEST_F(EngineSceneLoadingTest, ARestartFreesTheRunningSceneAndTheEngine) {
  serveScene(0, sceneWithTerrainAndBehaviour());
  std::weak_ptr<Engine> weakEngine;
  std::weak_ptr<quorvel::models::Actor> camera;
  {
    auto engine = start();
    weakEngine = engine;
    camera = engine->scenes.camera;
  }
  // No cleanup() comes first: the reset has to take down the running scene itself. The test's own
  // strong pointer was dropped at the end of the block above, so it cannot hold the engine.
  Engine::resetStatics();
  EXPECT_TRUE(camera.expired());
  // The scene behaviours held the engine: it goes with them.
  EXPECT_TRUE(weakEngine.expired());
}

TEST_F(EngineSceneLoadingTest, BetweenScenesTheRegistriesAreGoneAndTheQueueAndAtlasesStay) {
  serveScene(0, sceneFile([](Writer&, VrkScene& s) {
               auto& list = s.createAtlasMembers(1);
               list.writeInt(2);
             }));
  auto engine = start();
  engine->scenes.cleanup();
  EXPECT_FALSE(engine->scenes.scene);
  EXPECT_FALSE(engine->physics.world);
  EXPECT_FALSE(engine->scenes.camera);
  EXPECT_FALSE(engine->scenes.behaviors);
  // Null, not merely empty: the tables are dropped here and made anew by the next load.
  EXPECT_TRUE(engine->actors.groups.isNull());
  EXPECT_TRUE(engine->actors.reverseGroups.isNull());
  EXPECT_TRUE(engine->actors.allActors.isNull());
  EXPECT_TRUE(engine->listeners.whenUpdatedListeners.isNull());
  EXPECT_TRUE(engine->listeners.collisionListeners.isNull());
  EXPECT_FALSE(engine->listeners.hasKeyPressedListeners);
  // Cleaning up unloads no atlas, not even the level's atlas 2, because what may go depends on the
  // list and the retain flag of the scene that comes next.
  EXPECT_EQ(loadedAtlases(*engine), (std::set<int32_t>{1, 2}));
  EXPECT_TRUE(engine->actorsToCreateInNextScene.isArray());
  // The display sprites stay for the next scene.
  EXPECT_TRUE(engine->master && engine->hudLayer);
  // The sprite itself is kept, but it has to be emptied so that nothing of the old scene is still
  // attached to the display.
  EXPECT_EQ(engine->master->numChildren(), 0);
}

}  // namespace
