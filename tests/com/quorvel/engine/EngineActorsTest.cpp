// The engine's actor registry: IDs, the pools of recycled actors and their
// reuse, removal, the lookups of actors and groups, and pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineActorsFixture.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/Layer.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::engine::EngineActors;
using quorvel::models::Actor;
using quorvel::models::scene::ActorInstance;
using runtime::Dynamic;

// The tests take actors through creation, recycling, reuse and removal, and check after each move
// which tables still know them. A live actor is found by ID, in its type's list and in its type's
// pool. Recycling ends the lookup by ID but keeps the actor in the type's list and in the pool,
// from where a later request brings it back under the same ID. Removal and optimizePool take an
// actor out for good and destroy it. The fixture supplies fresh tables for each test, so automatic
// IDs start at 1 and exact numbers can be expected.
std::shared_ptr<ActorInstance> placed(int32_t elementID, int32_t actorID = 17, int32_t x = 0, int32_t y = 0) {
  // elementID is the ID the actor asks for, while actorID names the type it is made from, by
  // default the game's type 17.
  return std::make_shared<ActorInstance>(elementID, x, y, 1.0, 1.0, -1, 0, 3, actorID, Dynamic(), false);
}

// A timed task as the loop sees one: it names its actor.
Dynamic taskOf(const quorvel::models::ActorPtr& actor) {
  Dynamic task = Dynamic::stringMap();
  task.set("actor", Dynamic(actor));
  task.set("done", false);
  return task;
}

int32_t poolSize(Engine& e, const std::shared_ptr<quorvel::models::actor::ActorType>& type) {
  const Dynamic pool = e.actors.getRecycledActorsOfType(type);
  // The pool holds live and parked actors alike, so its size does not change on recycling or
  // reuse. -1 tells a type without a pool from one whose pool is empty, which gives 0.
  return pool.isArray() ? static_cast<int32_t>(pool.asArray().items.size()) : -1;
}

// Compares by identity: the same actor object must be in the list, not one with equal values.
bool lists(const Dynamic& list, const quorvel::models::ActorPtr& actor) {
  for (const auto& v : list.asArray().items)
    if (v.isObject() && v.asObject() == actor) return true;
  return false;
}

TEST_F(EngineActorsTest, IdsCountUpFromOneAndPlacedIdsMoveTheCounter) {
  const auto type = phage();
  auto first = engine->actors.createActorOfType(type, 0, 0, -1);
  auto second = engine->actors.createActorOfType(type, 0, 0, -1);
  EXPECT_EQ(first->ID, 1);
  EXPECT_EQ(second->ID, 2);

  // A placed ID is taken as given and moves the counter past it, so the next free one is 41.
  auto forty = engine->actors.createActor(placed(40));
  EXPECT_EQ(forty->ID, 40);
  EXPECT_EQ(engine->actors.createActor(placed(EngineActors::NEXT_FREE_ID))->ID, 41);
  // A smaller placed ID does not move the counter back.
  EXPECT_EQ(engine->actors.createActor(placed(7))->ID, 7);
  // 41 was the last ID drawn from the counter and the placed 7 left it alone, so 42 follows.
  EXPECT_EQ(engine->actors.createActorOfType(type, 0, 0, -1)->ID, 42);
  EXPECT_EQ(engine->actors.getActor(40), forty);
  EXPECT_EQ(engine->actors.getActor(1), first);
  EXPECT_EQ(engine->actors.getActor(43), nullptr);
}

TEST_F(EngineActorsTest, APlacedIdAlreadyInUseGetsAFreshOneAndOrphansNothing) {
  testing_support::TraceCapture traces;
  auto a = engine->actors.createActor(placed(40));
  // The second actor asks for 40 while the first still holds it. It gets the counter's next value,
  // 41, and the first one's entry is not overwritten.
  auto b = engine->actors.createActor(placed(40));
  EXPECT_EQ(a->ID, 40);
  EXPECT_EQ(b->ID, 41);
  EXPECT_EQ(engine->actors.getActor(40), a);
  EXPECT_EQ(engine->actors.getActor(41), b);
  EXPECT_TRUE(traces.contains("40"));
}

TEST_F(EngineActorsTest, PositionsOfActorsOfATypeAreFlooredToWholePixels) {
  auto a = engine->actors.createActorOfType(phage(), 10.7, 20.2, -1);
  EXPECT_DOUBLE_EQ(a->getX(false), 10);
  EXPECT_DOUBLE_EQ(a->getY(false), 20);
  // Negative values tell flooring from truncation: cutting off the fraction would give 0 and -3
  // instead of -1 and -4.
  auto b = engine->actors.createActorOfType(phage(), -0.5, -3.2, -1);
  EXPECT_DOUBLE_EQ(b->getX(false), -1);
  EXPECT_DOUBLE_EQ(b->getY(false), -4);
}

TEST_F(EngineActorsTest, NullTypesAndInstancesWithoutATypeAreReportedNotFollowed) {
  testing_support::TraceCapture traces;
  EXPECT_EQ(engine->actors.createActorOfType(nullptr, 0, 0, -1), nullptr);
  EXPECT_TRUE(traces.contains("Tried to create actor with null or invalid type."));
  const Dynamic none = engine->actors.getActorsOfType(nullptr);
  EXPECT_TRUE(none.isArray() && none.asArray().items.empty());
  EXPECT_TRUE(traces.contains("Error: getActorsOfType was passed a null type"));
  // A scene naming an actor type the game does not have.
  EXPECT_THROW(engine->actors.createActor(placed(5, 999)), runtime::Error);
  // The failed creation must not leave a half-made actor behind in the table.
  EXPECT_TRUE(engine->actors.allActors.asIntMap().items.empty());
}

TEST_F(EngineActorsTest, ARecycledActorIsParkedAndReusedAsTheSameActorWithItsStateReset) {
  const auto type = phage();
  auto a = engine->actors.createActorOfType(type, 30, 40, -1);
  auto other = engine->actors.createActorOfType(type, 0, 0, -1);
  const int32_t id = a->ID;
  // From here on each property gets a value that differs from a new actor's, so that the checks
  // after reuse can tell a reset from a value nobody touched.
  a->setActorValue("lives", 3);
  a->alpha = 0.25;
  a->setAngle(45, false);
  a->core.realScaleX = 2;
  a->flags.killLeaveScreen = true;
  // Three tasks of the same actor stand next to each other. A removal that skipped the entry
  // following each erased one would leave some of them behind.
  for (int i = 0; i < 3; ++i) engine->mainLoop.addTask(taskOf(a));
  engine->mainLoop.addTask(taskOf(other));

  engine->actors.recycleActor(a);
  EXPECT_TRUE(a->recycled);
  EXPECT_EQ(engine->actors.getActor(id), nullptr);
  EXPECT_TRUE(lists(engine->actors.getActorsOfType(type), a));
  // Parking moves the actor far away from the scene; reuse has to set its position again.
  EXPECT_EQ(a->getX(), 1000000);
  EXPECT_FALSE(a->flags.killLeaveScreen);
  ASSERT_EQ(engine->mainLoop.tasks.asArray().items.size(), 1u);
  EXPECT_EQ(engine->mainLoop.tasks.asArray().items[0].get("actor").asObject(), other);
  engine->actors.recycleActor(a);  // a second time: nothing
  // The two are the parked actor and the live one; a repeated recycling must not enter the actor
  // twice.
  EXPECT_EQ(poolSize(*engine, type), 2);

  // The only parked actor of the type is a, since other is still live, so the request has to
  // return a.
  auto again = engine->actors.getRecycledActorOfTypeOnLayer(type, 50, 60, -1);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->ID, id);
  EXPECT_EQ(engine->actors.getActor(id), a);
  EXPECT_TRUE(again->isAlive());
  EXPECT_FALSE(again->recycled);
  EXPECT_EQ(again->getX(), 50);
  EXPECT_EQ(again->getY(), 60);
  EXPECT_DOUBLE_EQ(again->getAngle(), 0);
  EXPECT_DOUBLE_EQ(again->core.realScaleX, 1);
  EXPECT_DOUBLE_EQ(again->alpha, 1);
  EXPECT_TRUE(again->getActorValue("lives").isNull());
  EXPECT_EQ(poolSize(*engine, type), 2);
}

TEST_F(EngineActorsTest, TheFirstCreatedRecycledActorIsReusedFirstAndAnEmptyPoolMakesANewOne) {
  const auto type = phage();
  auto first = engine->actors.createActorOfType(type, 0, 0, -1);
  auto second = engine->actors.createActorOfType(type, 0, 0, -1);
  // Recycled in the reverse of their creation order, so the two reuses below show that creation
  // order decides.
  engine->actors.recycleActor(second);
  engine->actors.recycleActor(first);
  EXPECT_EQ(engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1), first);
  EXPECT_EQ(engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1), second);
  auto third = engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  // Both pooled actors are live again by now, so a new one is made with the next ID after 1 and 2.
  EXPECT_EQ(third->ID, 3);
  EXPECT_EQ(poolSize(*engine, type), 3);
}

TEST_F(EngineActorsTest, ARecycledActorIsReusedOnTheRequestedLayer) {
  const auto type = phage();
  const auto layer = engine->layerStack.getLayerById(0);
  ASSERT_TRUE(layer);
  auto a = engine->actors.createActorOfType(type, 0, 0, 0);
  engine->actors.recycleActor(a);
  // Recycling takes the actor off its layer on both sides: its own reference is cleared and the
  // layer's container lets go of it.
  EXPECT_EQ(a->identity.layer, nullptr);
  EXPECT_FALSE(layer->actorContainer->contains(a));
  auto again = engine->actors.getRecycledActorOfTypeOnLayer(type, 5, 5, layer->ID);
  EXPECT_EQ(again->identity.layer, layer);
  EXPECT_TRUE(layer->actorContainer->contains(again));
}

TEST_F(EngineActorsTest, ARecycledBodyIsDisabledInTheWorldAndEnabledAgainOnReuse) {
  const auto type = bodyType(60, 0, true);
  auto a = engine->actors.createActorOfType(type, 100, 100, -1);
  b2Body* body = libraryBody(a);
  ASSERT_TRUE(body);
  // Counted with the actor's body in the world. Recycling disables the body instead of destroying
  // it, so the count stays the same throughout and the raw pointer taken above remains usable.
  const int32_t bodies = world->world().GetBodyCount();
  // Differs from the type's bullet flag, so that recycling has something to restore.
  body->SetBullet(false);

  engine->actors.recycleActor(a);
  EXPECT_FALSE(body->IsEnabled());
  EXPECT_FALSE(body->IsAwake());
  EXPECT_TRUE(body->IsBullet());  // back to its type's flag
  EXPECT_EQ(world->world().GetBodyCount(), bodies);
  // The world's screen rules do not wake it, wherever the view goes.
  world->setScreenBounds(99000, 99000, 101000, 101000);
  world->step();
  EXPECT_FALSE(body->IsEnabled());

  auto again = engine->actors.getRecycledActorOfTypeOnLayer(type, 200, 100, -1);
  // The same library body is switched on again; no second one is made for the reused actor.
  ASSERT_EQ(libraryBody(again), body);
  EXPECT_TRUE(body->IsEnabled());
  EXPECT_TRUE(body->IsAwake());
  EXPECT_EQ(world->world().GetBodyCount(), bodies);
  EXPECT_EQ(again->getX(), 200);
}

TEST_F(EngineActorsTest, KilledAndDiesListenersRunOnRecyclingAndCreatedListenersOnReuse) {
  const auto type = phage();
  std::vector<std::string> heard;
  auto hear = [&](const std::string& what) { return listOf([&heard, what](runtime::Args) { heard.push_back(what); }); };
  auto group = engine->actors.getGroup(3);
  ASSERT_TRUE(group);
  // Types and groups are keys of the same map, each by its object, so one actor's creation can
  // reach two lists: its type's first, then its group's.
  engine->listeners.whenTypeGroupCreatedListeners.asObjectMap().items[type] = hear("type created");
  engine->listeners.whenTypeGroupCreatedListeners.asObjectMap().items[group] = hear("group created");
  engine->listeners.whenTypeGroupDiesListeners.asObjectMap().items[type] = hear("type dies");
  engine->listeners.whenTypeGroupDiesListeners.asObjectMap().items[group] = hear("group dies");

  auto a = engine->actors.createActorOfType(type, 0, 0, -1);
  EXPECT_EQ(heard, (std::vector<std::string>{"type created", "group created"}));
  heard.clear();
  // This list belongs to the actor itself and runs before those of its type and group.
  a->listeners.whenKilledListeners = hear("killed");
  engine->actors.recycleActor(a);
  EXPECT_EQ(heard, (std::vector<std::string>{"killed", "type dies", "group dies"}));
  heard.clear();
  // Reuse counts as a creation for these listeners, although the actor object is an old one.
  engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1);
  EXPECT_EQ(heard, (std::vector<std::string>{"type created", "group created"}));
}

TEST_F(EngineActorsTest, ARemovedActorLeavesEveryTableAndIsDestroyed) {
  const auto type = phage();
  auto a = engine->actors.createActorOfType(type, 0, 0, -1);
  auto b = engine->actors.createActorOfType(type, 0, 0, -1);
  engine->actors.removeActor(a);
  EXPECT_TRUE(a->core.destroyed);
  EXPECT_EQ(engine->actors.getActor(a->ID), nullptr);
  EXPECT_FALSE(lists(engine->actors.getActorsOfType(type), a));
  EXPECT_FALSE(lists(engine->actors.getRecycledActorsOfType(type), a));
  EXPECT_TRUE(lists(engine->actors.getActorsOfType(type), b));
  // Never handed out again: the pool makes a new actor.
  auto c = engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1);
  EXPECT_NE(c, a);
  EXPECT_FALSE(c->core.destroyed);
}

TEST_F(EngineActorsTest, OptimizePoolDestroysOnlyTheRecycledActors) {
  const auto type = phage();
  auto parked = engine->actors.createActorOfType(type, 0, 0, -1);
  auto live = engine->actors.createActorOfType(type, 0, 0, -1);
  engine->actors.recycleActor(parked);
  engine->actors.optimizePool();
  EXPECT_TRUE(parked->core.destroyed);
  EXPECT_FALSE(live->core.destroyed);
  // Only the live actor remains; the parked one has left the pool as well as the type's list.
  EXPECT_EQ(poolSize(*engine, type), 1);
  EXPECT_FALSE(lists(engine->actors.getActorsOfType(type), parked));
  EXPECT_EQ(engine->actors.getActor(live->ID), live);
  // The body of a parked actor goes with it.
  const auto bodies = bodyType();
  auto withBody = engine->actors.createActorOfType(bodies, 0, 0, -1);
  // Includes the body about to be parked. Recycling alone would keep this count, so the drop by
  // one comes from optimizePool.
  const int32_t count = world->world().GetBodyCount();
  engine->actors.recycleActor(withBody);
  engine->actors.optimizePool();
  EXPECT_EQ(world->world().GetBodyCount(), count - 1);
}

TEST_F(EngineActorsTest, GroupsByIdByActorAndByName) {
  auto a = engine->actors.createActorOfType(phage(), 0, 0, -1);
  auto actors = engine->actors.getGroup(3);
  ASSERT_TRUE(actors);
  EXPECT_TRUE(lists(actors->list, a));
  // ACTORS_OWN_GROUP stands for the group of the actor passed along; without an actor there is
  // nothing to look up and the result is null.
  EXPECT_EQ(engine->actors.getGroup(EngineActors::ACTORS_OWN_GROUP, a.get()), actors);
  EXPECT_EQ(engine->actors.getGroup(EngineActors::ACTORS_OWN_GROUP), nullptr);
  EXPECT_EQ(engine->actors.getGroupByName("Enemies"), engine->actors.getGroup(7));
  EXPECT_EQ(engine->actors.getGroupByName("Regions")->ID, -2);
  // An unknown name falls back to group 3 instead of giving null.
  EXPECT_EQ(engine->actors.getGroupByName("no such group"), actors);
  // A type of minimal physics joins no group's list.
  auto minimal = engine->actors.createActorOfType(bodyType(61, 2), 0, 0, -1);
  EXPECT_FALSE(lists(actors->list, minimal));
}

TEST_F(EngineActorsTest, PausingReachesEveryLiveActorAndAReusedActorStartsAsANewOneWould) {
  const auto type = bodyType();
  auto a = engine->actors.createActorOfType(type, 0, 0, -1);
  engine->pause();
  EXPECT_TRUE(a->core.paused);
  // Nothing is parked yet, so this makes a new actor. This call hands it out paused while the
  // engine is paused, whereas the OnLayer call below hands out an unpaused one.
  auto made = engine->actors.getRecycledActorOfType(type, 0, 0, 0);
  EXPECT_TRUE(made->core.paused);
  EXPECT_FALSE(engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1)->core.paused);

  // Recycled while paused, it misses the unpausing.
  engine->actors.recycleActor(a);
  engine->unpause();
  EXPECT_FALSE(made->core.paused);
  // The other two actors are live, so a is the only one parked. Its pause is lifted by the reuse
  // itself, for the actor and for its body.
  EXPECT_EQ(engine->actors.getRecycledActorOfTypeOnLayer(type, 0, 0, -1), a);
  EXPECT_FALSE(a->core.paused);
  EXPECT_FALSE(a->core.body->isPaused());
}

TEST_F(EngineActorsTest, DroppingTheTablesDestroysEveryActorLiveOrParked) {
  const auto type = bodyType();
  auto live = engine->actors.createActorOfType(type, 0, 0, -1);
  auto parked = engine->actors.createActorOfType(type, 0, 0, -1);
  engine->actors.recycleActor(parked);
  // The fixture's TearDown makes this call again, so it has to cope with tables that are already
  // gone.
  engine->actors.dropActorTables();
  EXPECT_TRUE(live->core.destroyed);
  EXPECT_TRUE(parked->core.destroyed);
  EXPECT_EQ(world->world().GetBodyCount(), 0);
  EXPECT_TRUE(engine->actors.allActors.isNull());
  // A lookup after the drop finds no table at all and must still answer null.
  EXPECT_EQ(engine->actors.getActor(live->ID), nullptr);
}

}  // namespace
