// The script API's actor, region and group operations on a started engine
// whose scenes have three layers with IDs that differ from their order
// constants, so that an order read as an ID lands on the wrong layer:
// creation by order (also for the next scene), recycling while paused,
// actor-type and group lookups, regions, continuous collision and the
// group of one side of a collision.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../models/SceneFiles.h"
#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::engine::Engine;
using quorvel::behavior::Script;
using quorvel::api::ScriptActors;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::Region;
using quorvel::models::actor::ActorType;
using quorvel::models::actor::Collision;
using runtime::Dynamic;
using ActorTypePtr = std::shared_ptr<ActorType>;

// Layer IDs of the two scenes, front to back: no ID equals its order.
constexpr int32_t FIRST_FRONT = 2, FIRST_MIDDLE = 0, FIRST_BACK = 1;
// These share no ID with the first scene, so a layer ID alone tells in which scene an actor
// landed. The back layer's ID 7 is also used below as an invalid order.
constexpr int32_t NEXT_FRONT = 5, NEXT_MIDDLE = 6, NEXT_BACK = 7;

// Writes a scene whose layers have the orders 0, 1 and 2 from front to back, whatever IDs are
// given. In the first scene order 0 is thus the layer with ID 2, while ID 0 is the middle one.
testing_support::Bytes threeLayers(int32_t front, int32_t middle, int32_t back) {
  using namespace testing_support;
  return sceneFile([=](::vrk::io::VrkWriter& out, VrkScene& scene) {
    writeLayers(scene, {Dynamic(layerRecord<VrkInteractiveLayer>(out, front, "Front", 0)),
                        Dynamic(layerRecord<VrkInteractiveLayer>(out, middle, "Middle", 1)),
                        Dynamic(layerRecord<VrkInteractiveLayer>(out, back, "Back", 2))});
  });
}

// Starts the engine on the first three-layer scene. Tests that turn physics off do so after this,
// so the world and the bodies made before the switch exist all the same.
class ScriptActorsTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    // Both scenes must be served before start, which loads the first one; the second is read when
    // a test enters it.
    serveScene(0, threeLayers(FIRST_FRONT, FIRST_MIDDLE, FIRST_BACK));
    serveScene(1, threeLayers(NEXT_FRONT, NEXT_MIDDLE, NEXT_BACK));
    engine = start();
  }
  void TearDown() override {
    // The physics switch is static and some tests turn it on, so it goes back before the engine is
    // released and the base fixture resets the rest.
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    engine = nullptr;
    EngineTest::TearDown();
  }

  // The game's type 17 "PhageType": simple physics, not pausable.
  static ActorTypePtr phage() {
    // The cast gives null when resource 17 is missing or is something other than an actor type.
    return std::dynamic_pointer_cast<ActorType>(quorvel::io::Data::get()->resources.get(17));
  }
  // A pausable type with a dynamic body (normal physics).
  static ActorTypePtr bodyType() {
    auto def = std::make_shared<quorvel::physics::B2BodyDef>();
    def->def.type = b2_dynamicBody;
    def->mass = 1;
    def->aMass = 1;
    // Each call makes a new type object with the same ID 60, so actors from two calls do not share
    // their type.
    return std::make_shared<ActorType>(60, 1, "Body", 3, 16, Dynamic::stringMap(), def, 0, true, true, false);
  }
  // Gives -100 when there is no actor or it has no layer, a value that none of the layers here has
  // as its ID.
  static int32_t layerOf(const ActorPtr& a) { return a && a->identity.layer ? a->identity.layer->ID : -100; }
  // Reaches through the wrapper to the physics library's own body, or gives null when the actor
  // has none.
  static b2Body* libraryBody(const ActorPtr& a) { return a && a->core.body ? a->core.body->body() : nullptr; }
  bool continuousPhysics() const { return engine->physics.world->world().GetContinuousPhysics(); }
  // The traces about layers, without those of the type's behaviours,
  // which the small game does not hold.
  std::vector<std::string> layerTraces() const {
    std::vector<std::string> lines;
    for (const auto& line : traces.lines())
      if (line.find("Layer") != std::string::npos || line.find("layer") != std::string::npos) lines.push_back(line);
    return lines;
  }
  // Switches at once, without transitions or a displayed frame in between.
  void nextScene() {
    engine->scenes.sceneToEnter = 1;
    engine->scenes.enterScene();
  }

  quorvel::engine::EnginePtr engine;
  testing_support::TraceCapture traces;
};

// Takes the way a call by name takes, through the class-wide operations registered on the script
// class.
Dynamic byName(const char* name, std::vector<Dynamic> args) { return Script::staticClass().callStatic(name, args); }

// Both lines are expected, in this order, when an order is none of the three constants and the
// front layer is used instead.
const std::vector<std::string> BAD_ORDER_TRACES = {"Layer order identifier \"7\" is not FRONT, MIDDLE, or BACK.",
                                                   "Assuming top layer"};

// Runs three ways of creating an actor against four orders. Order 7 falls back to the front layer,
// and it is the one order that may leave a trace.
TEST_F(ScriptActorsTest, EachCreatorPlacesTheActorOnTheLayerOfThatOrder) {
  using Creator = std::function<ActorPtr(int32_t)>;
  const std::pair<const char*, Creator> creators[] = {
      {"createActor", [](int32_t order) { return ScriptActors::createActor(phage(), 304, 60, order); }},
      {"createRecycledActor", [](int32_t order) { return ScriptActors::createRecycledActor(phage(), 304, 60, order); }},
      {"createActor by name",
       [](int32_t order) {
         return byName("createActor", {Dynamic(phage()), 304, 60, order}).as<Actor>();
       }},
  };
  const std::pair<int32_t, int32_t> orders[] = {{ScriptActors::FRONT, FIRST_FRONT},
                                                {ScriptActors::MIDDLE, FIRST_MIDDLE},
                                                {ScriptActors::BACK, FIRST_BACK},
                                                {7, FIRST_FRONT}};
  for (const auto& [name, create] : creators)
    for (const auto& [order, layerID] : orders) {
      // Cleared for each pair, so the traces compared below belong to a single creation.
      traces.clear();
      const ActorPtr a = create(order);
      ASSERT_TRUE(a) << name;
      EXPECT_EQ(layerOf(a), layerID) << name << " order " << order;
      EXPECT_EQ(ScriptActors::getLastCreatedActor(), a) << name;
      EXPECT_EQ(layerTraces(), order == 7 ? BAD_ORDER_TRACES : std::vector<std::string>{}) << name << " " << order;
    }
}

TEST_F(ScriptActorsTest, ByNameTheConstantsAreReadableAndAMissingLayerMeansTheFront) {
  EXPECT_EQ(Script::staticClass().getStatic("FRONT"), Dynamic(0));
  EXPECT_EQ(Script::staticClass().getStatic("MIDDLE"), Dynamic(1));
  EXPECT_EQ(Script::staticClass().getStatic("BACK"), Dynamic(2));
  // The layer argument is left out. It counts as order 0, the front, and lands on ID 2; taken as
  // an ID it would have meant the middle layer.
  const auto a = byName("createRecycledActor", {Dynamic(phage()), 10, 20}).as<Actor>();
  EXPECT_EQ(layerOf(a), FIRST_FRONT);
  EXPECT_EQ(byName("getActor", {a->ID}).as<Actor>(), a);
  EXPECT_EQ(byName("getLastCreatedActor", {}).as<Actor>(), a);
}

TEST_F(ScriptActorsTest, ARecycledActorIsReusedOnTheLayerOfTheNewOrder) {
  const ActorPtr first = ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  ScriptActors::recycleActor(first);
  // A recycled actor is hidden from the lookup until it is used again.
  EXPECT_FALSE(ScriptActors::getActor(first->ID));
  const ActorPtr again = ScriptActors::createRecycledActor(phage(), 40, 50, ScriptActors::BACK);
  // The same object comes back with its ID. It had been on the front layer, so finding it on ID 1
  // below shows that reuse moves it to the layer asked for.
  EXPECT_EQ(again, first);
  EXPECT_EQ(layerOf(again), FIRST_BACK);
  EXPECT_EQ(ScriptActors::getActor(again->ID), again);
}

TEST_F(ScriptActorsTest, OnAGivenLayerTheActorGoesThereAndANullLayerIsATextError) {
  const auto middle = engine->layerStack.getLayerByOrder(ScriptActors::MIDDLE);
  const ActorPtr a = ScriptActors::createRecycledActorOnLayer(phage(), 0, 0, middle);
  EXPECT_EQ(layerOf(a), FIRST_MIDDLE);
  EXPECT_EQ(ScriptActors::getLastCreatedActor(), a);
  // A missing layer is an error here, unlike an invalid order, which falls back to the front.
  try {
    ScriptActors::createRecycledActorOnLayer(phage(), 0, 0, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
  }
  EXPECT_EQ(ScriptActors::getLastCreatedActor(), a) << "a failed creation leaves the last one";
}

TEST_F(ScriptActorsTest, ANullTypeCreatesNothingAndClearsTheLastCreatedActor) {
  // Gives the next call something to clear: a null type empties the last created actor, while the
  // null layer in the test above leaves it alone.
  ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  EXPECT_FALSE(ScriptActors::createActor(nullptr, 0, 0, ScriptActors::FRONT));
  EXPECT_FALSE(ScriptActors::getLastCreatedActor());
  EXPECT_TRUE(traces.contains("Tried to create actor with null or invalid type."));
}

// Being paused on arrival depends on the type as well as on the engine: the type from bodyType is
// pausable and type 17 is not.
TEST_F(ScriptActorsTest, WhileTheEngineIsPausedARecycledActorOfAPausableTypeComesPaused) {
  engine->pause();
  ASSERT_TRUE(Engine::isPaused());
  const ActorPtr pausable = ScriptActors::createRecycledActor(bodyType(), 0, 0, ScriptActors::FRONT);
  const ActorPtr other = ScriptActors::createRecycledActor(phage(), 0, 0, ScriptActors::FRONT);
  EXPECT_TRUE(pausable->isPaused());
  EXPECT_FALSE(other->isPaused());
  engine->unpause();
  // Created after the engine runs again, so nothing of the earlier pause may cling to a new actor.
  EXPECT_FALSE(ScriptActors::createRecycledActor(bodyType(), 0, 0, ScriptActors::FRONT)->isPaused());
}

TEST_F(ScriptActorsTest, AnActorForTheNextSceneGoesOnThatScenesLayerOfTheOrder) {
  const ActorPtr here = ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  traces.clear();
  ScriptActors::createActorInNextScene(phage(), 11, 12, ScriptActors::BACK);
  // Order 7 is invalid, yet it is the ID of the next scene's back layer. If it were taken for an
  // ID the actor would go there, instead of to the front layer with ID 5.
  ScriptActors::createActorInNextScene(phage(), 13, 14, 7);
  EXPECT_EQ(ScriptActors::getLastCreatedActor(), here) << "queueing creates nothing yet";
  EXPECT_TRUE(layerTraces().empty()) << "the order is resolved when the scene loads";
  nextScene();
  // Collects the type 17 actors of the new scene. Finding exactly two also shows that the one made
  // before the switch did not come along, and their order is that of the queueing.
  std::vector<ActorPtr> made;
  for (const auto& [id, value] : engine->actors.allActors.asIntMap().items)
    if (auto a = value.as<Actor>(); a && a->core.typeID == 17) made.push_back(a);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(layerOf(made[0]), NEXT_BACK);
  EXPECT_EQ(layerOf(made[1]), NEXT_FRONT);
  EXPECT_EQ(ScriptActors::getLastCreatedActor(), made[1]);
  EXPECT_TRUE(traces.contains(BAD_ORDER_TRACES[0]) && traces.contains(BAD_ORDER_TRACES[1]));
}

TEST_F(ScriptActorsTest, ActorTypesAreFoundByIdentifierAndNameAndNothingElseIsOne) {
  EXPECT_EQ(ScriptActors::getActorType(17), phage());
  EXPECT_EQ(ScriptActors::getActorTypeByName("Wall"), ScriptActors::getActorType(18));
  // Without this the comparison above would also hold if both lookups found nothing.
  ASSERT_TRUE(ScriptActors::getActorType(18));
  // 10 is the sound "Theme", 12 the sprite "Hero"; 999 is nothing.
  for (int32_t id : {10, 12, 999}) EXPECT_FALSE(ScriptActors::getActorType(id)) << id;
  for (const char* name : {"Theme", "Nope"}) EXPECT_FALSE(ScriptActors::getActorTypeByName(name)) << name;
  // The order of the list is left open, so the test checks its size and then looks for each ID.
  std::vector<int32_t> ids;
  const Dynamic all = ScriptActors::getAllActorTypes();
  for (const auto& t : all.asArray().items) ids.push_back(t.as<ActorType>()->ID);
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 17), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 18), ids.end());
  const ActorPtr a = ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  EXPECT_EQ(ScriptActors::getActorsOfType(phage()).asArray().items, std::vector<Dynamic>{Dynamic(a)});
  // By name a failed lookup gives a null value and no error.
  EXPECT_TRUE(byName("getActorType", {Dynamic(11)}).isNull());
}

TEST_F(ScriptActorsTest, GroupsByIdentifierAndByName) {
  // Guards the comparison by name below, which two empty results would satisfy as well.
  ASSERT_TRUE(ScriptActors::getActorGroup(7));
  EXPECT_EQ(ScriptActors::getActorGroup(7)->name, "Enemies");
  EXPECT_EQ(ScriptActors::getGroupByName("Enemies"), ScriptActors::getActorGroup(7));
  EXPECT_FALSE(ScriptActors::getActorGroup(55));
  EXPECT_FALSE(ScriptActors::getActorGroup(-1000)) << "the actor's-own-group identifier needs an actor";
}

// Regions are listed in the order of their creation, and removing one leaves the others in place.
TEST_F(ScriptActorsTest, RegionsAreKeptFoundListedAndRemoved) {
  const auto box = ScriptActors::createBoxRegion(10, 10, 40, 40);
  ASSERT_TRUE(box);
  EXPECT_EQ(ScriptActors::getLastCreatedRegion(), box);
  const auto circle = ScriptActors::createCircularRegion(200, 200, 16);
  EXPECT_EQ(ScriptActors::getLastCreatedRegion(), circle);
  EXPECT_EQ(ScriptActors::getRegion(box->ID), box);
  EXPECT_EQ(ScriptActors::getAllRegions().asArray().items, (std::vector<Dynamic>{Dynamic(box), Dynamic(circle)}));
  EXPECT_NE(ScriptActors::getAllRegions().identity(), ScriptActors::getAllRegions().identity())
      << "a new array each time";

  EXPECT_TRUE(ScriptActors::getActorsInRegion(box).asArray().items.empty());
  const ActorPtr inside = ScriptActors::createActor(phage(), 20, 20, ScriptActors::FRONT);
  // The actor is entered by hand: no frame is run here, so nothing depends on the region noticing
  // the overlap itself.
  box->addActor(inside);
  // An identifier whose actor is gone adds a null entry.
  box->containedActors.asIntMap().items.insert_or_assign(9999, Dynamic(9999));
  // The stale identifier stays in the list as a null entry, so the result can be longer than the
  // number of living actors and callers have to expect nulls.
  EXPECT_EQ(ScriptActors::getActorsInRegion(box).asArray().items, (std::vector<Dynamic>{Dynamic(inside), Dynamic()}));
  EXPECT_TRUE(ScriptActors::isInRegion(inside, box));
  EXPECT_FALSE(ScriptActors::isInRegion(inside, circle));
  // A null region gives an empty array, not null.
  EXPECT_TRUE(ScriptActors::getActorsInRegion(nullptr).asArray().items.empty());

  ScriptActors::removeRegion(box->ID);
  EXPECT_FALSE(ScriptActors::getRegion(box->ID));
  EXPECT_EQ(ScriptActors::getAllRegions().asArray().items, std::vector<Dynamic>{Dynamic(circle)});
  const auto byNameRegion = byName("createBoxRegion", {0, 0, 8, 8}).as<Region>();
  ASSERT_TRUE(byNameRegion);
  EXPECT_EQ(ScriptActors::getLastCreatedRegion(), byNameRegion);
}

// The world has one flag for all its bodies, so it may go off only when the last bullet has gone.
// Two bodies show this: after a is released the flag stays on for b, and after b is released it
// goes off.
TEST_F(ScriptActorsTest, TheWorldKeepsContinuousPhysicsWhileAnyBodyIsABullet) {
  ASSERT_TRUE(engine->physics.world);
  EXPECT_FALSE(continuousPhysics());
  const ActorPtr a = ScriptActors::createActor(bodyType(), 0, 0, ScriptActors::FRONT);
  const ActorPtr b = ScriptActors::createActor(bodyType(), 100, 0, ScriptActors::FRONT);
  // Without bodies the bullet flags checked below could not be read.
  ASSERT_TRUE(libraryBody(a) && libraryBody(b));
  ScriptActors::makeActorNotPassThroughTerrain(a);
  ScriptActors::makeActorNotPassThroughTerrain(b);
  EXPECT_TRUE(continuousPhysics());
  EXPECT_TRUE(libraryBody(a)->IsBullet() && libraryBody(b)->IsBullet());
  ScriptActors::makeActorPassThroughTerrain(a);
  EXPECT_FALSE(libraryBody(a)->IsBullet());
  EXPECT_TRUE(continuousPhysics()) << "b is still a bullet";
  ScriptActors::makeActorPassThroughTerrain(b);
  EXPECT_FALSE(continuousPhysics());
  // A null actor still switches the world's flag on, and off asks nothing of it.
  ScriptActors::makeActorNotPassThroughTerrain(nullptr);
  EXPECT_TRUE(continuousPhysics());
  // With no actor there is no body to release, so the flag set two calls before stays on.
  ScriptActors::makeActorPassThroughTerrain(nullptr);
  EXPECT_TRUE(continuousPhysics());
}

TEST_F(ScriptActorsTest, WithoutPhysicsASimpleActorTakesTheContinuousFlagItself) {
  const ActorPtr simple = ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  const ActorPtr normal = ScriptActors::createActor(bodyType(), 0, 0, ScriptActors::FRONT);
  // Switched after both actors were made, so the second one has its body and the world is still
  // there to be checked.
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  ScriptActors::makeActorNotPassThroughTerrain(simple);
  ScriptActors::makeActorNotPassThroughTerrain(normal);
  EXPECT_TRUE(simple->motion.continuousCollision);
  // An actor of normal physics is passed over in this mode: it gets neither its own flag nor the
  // world's.
  EXPECT_FALSE(normal->motion.continuousCollision);
  EXPECT_FALSE(continuousPhysics()) << "the world's flag is for physics only";
  ScriptActors::makeActorPassThroughTerrain(simple);
  EXPECT_FALSE(simple->motion.continuousCollision);
  // A null actor must be accepted in this mode too; the call only has to return.
  ScriptActors::makeActorNotPassThroughTerrain(nullptr);
}

// Each actor is matched against the two sides of the record, and the group stored for that side is
// looked up: a is actorA and gives 7, b is actorB and gives 3.
TEST_F(ScriptActorsTest, TheGroupOfACollisionSideWithoutPhysicsComesFromTheRecord) {
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  auto script = std::make_shared<quorvel::behavior::SceneScript>();
  const ActorPtr a = ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT);
  const ActorPtr b = ScriptActors::createActor(phage(), 50, 0, ScriptActors::FRONT);
  auto record = std::make_shared<Collision>();
  record->actorA = a;
  record->actorB = b;
  record->groupA = 7;
  record->groupB = 3;
  EXPECT_EQ(script->internalGetGroup(Dynamic(a), nullptr, Dynamic(record)), ScriptActors::getActorGroup(7));
  EXPECT_EQ(script->internalGetGroup(Dynamic(b), nullptr, Dynamic(record)), ScriptActors::getActorGroup(3));
  EXPECT_EQ(
      Dynamic(script).callMethod("internalGetGroup", std::vector<Dynamic>{Dynamic(a), Dynamic(), Dynamic(record)}),
      Dynamic(ScriptActors::getActorGroup(7)));
  // Null, an object of another class and a number all raise a text error, because without physics
  // the record is the sole source of the group.
  for (const Dynamic& notARecord : {Dynamic(), Dynamic(a), Dynamic(5)}) {
    try {
      script->internalGetGroup(Dynamic(a), nullptr, notARecord);
      ADD_FAILURE() << notARecord.toString();
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText()) << notARecord.toString();
    }
  }
}

TEST_F(ScriptActorsTest, TheGroupOfACollisionSideWithPhysicsComesFromTheFixture) {
  auto script = std::make_shared<quorvel::behavior::SceneScript>();
  const ActorPtr a = ScriptActors::createActor(bodyType(), 0, 0, ScriptActors::FRONT);
  ASSERT_TRUE(a->core.body);

  // With no fixture the actor's own group is the answer, and a warning is traced.
  EXPECT_EQ(script->internalGetGroup(Dynamic(a), nullptr, Dynamic()), a->getGroup());
  EXPECT_TRUE(traces.contains("internalGetGroup - Warning - null shape passed in"));

  // A fixture that names its group needs no body: the group is found from the number alone.
  auto own = std::make_shared<quorvel::physics::B2Fixture>();
  own->groupID = 7;
  EXPECT_EQ(script->internalGetGroup(Dynamic(a), own.get(), Dynamic()), ScriptActors::getActorGroup(7));

  // -1000: the group of the actor the fixture's body carries.
  auto inherits = std::make_shared<quorvel::physics::B2Fixture>();
  inherits->groupID = -1000;
  // The actor argument is left null in the calls that follow, so group 7 can come only from the
  // actor behind this body.
  inherits->body = a->core.body.get();
  a->groupID = 7;
  EXPECT_EQ(script->internalGetGroup(Dynamic(), inherits.get(), Dynamic()), ScriptActors::getActorGroup(7));
  // By name the fixture is the second argument, as a collision record hands it over.
  const Dynamic byName[] = {Dynamic(), Dynamic(inherits), Dynamic()};
  // The call by name has to unwrap the fixture from a dynamic value and must reach the same group
  // as the direct call.
  EXPECT_EQ(script->callMethod("internalGetGroup", byName).as<quorvel::models::actor::Group>(),
            ScriptActors::getActorGroup(7));

  traces.clear();
  // With the body gone there is no actor to inherit from. The result is null with one warning,
  // although an actor is passed in: the actor argument does not stand in here.
  inherits->body = nullptr;
  EXPECT_FALSE(script->internalGetGroup(Dynamic(a), inherits.get(), Dynamic()));
  EXPECT_EQ(traces.lines(),
            std::vector<std::string>{
                "internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body"});
}

// Lookups give null or an empty array when scripts have no engine, so they can be called at any
// time; creating an actor needs the engine and throws.
TEST_F(ScriptActorsTest, TheCameraAndTheLookupsWithoutAnEngine) {
  EXPECT_EQ(ScriptActors::getCamera(), engine->scenes.camera);
  EXPECT_TRUE(ScriptActors::getCamera());
  // Clears only the scripts' reference; the fixture still holds the engine, which is how it can be
  // put back at the end.
  Script::s.engine.reset();
  EXPECT_FALSE(ScriptActors::getCamera());
  EXPECT_FALSE(ScriptActors::getActor(1));
  EXPECT_FALSE(ScriptActors::getRegion(0));
  EXPECT_FALSE(ScriptActors::getActorGroup(3));
  EXPECT_TRUE(ScriptActors::getAllRegions().asArray().items.empty());
  EXPECT_TRUE(ScriptActors::getActorsOfType(phage()).asArray().items.empty());
  EXPECT_THROW(ScriptActors::createActor(phage(), 0, 0, ScriptActors::FRONT), runtime::Error);
  Script::s.engine = engine;
}

}  // namespace
