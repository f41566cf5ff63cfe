// An actor's death and destruction on a real world, following another
// actor, resuming after a pause and its text form.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2World.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::GameModel;
using quorvel::models::actor::ActorType;
using quorvel::physics::B2BodyDef;
using runtime::Dynamic;

// The collision map and the pre-solve hook are static and outlive a test, so the fixture saves
// both and puts them back; a test may change them and the next one does not see it.
class ActorLifecycle : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    savedMap_ = GameModel::collisionMap();
    savedPreSolve_ = quorvel::physics::B2ContactListener::s.preSolve;
    engine.world()->setScreenBounds(-1000, -1000, 1000, 1000);
  }
  void TearDown() override {
    GameModel::collisionMap() = savedMap_;
    quorvel::physics::B2ContactListener::s.preSolve = savedPreSolve_;
    GameDataTest::TearDown();
  }
  // IDs count up from 1 within a test, so the actors of one test differ. A body definition is made
  // for normal physics alone, and it is dynamic because Box2D makes no contact between two bodies
  // of which neither is dynamic.
  ActorPtr make(int32_t mode, double x = 0, double y = 0, std::shared_ptr<ActorType> type = {}) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = next++;
    s.groupID = 3;
    s.x = x;
    s.y = y;
    s.width = 20;
    s.height = 20;
    s.physicsMode = mode;
    s.actorType = std::move(type);
    if (mode == Actor::NORMAL_PHYSICS) {
      auto def = std::make_shared<B2BodyDef>();
      def->def.type = b2_dynamicBody;
      def->mass = 1;
      def->groupID = 3;
      s.bodyDef = def;
    }
    return Actor::create(s);
  }
  // Building actors reads the game's tables, so the groups are made to
  // collide after the actors exist.
  static void letGroupsCollide() { GameModel::collisionMap().assign(4, std::vector<bool>(4, true)); }
  static std::shared_ptr<ActorType> typeOf(bool pausable) {
    return std::make_shared<ActorType>(9, 1, "Hero", 3, -1, Dynamic(), nullptr, 1, true, pausable, false);
  }
  // `calls` and `arguments` grow together, so arguments[i] belongs to calls[i]. The function keeps
  // a pointer to the fixture and must not be called after the fixture is gone.
  Dynamic noting(const std::string& name) {
    return Dynamic::function([this, name](runtime::Args args) {
      calls.push_back(name);
      arguments.push_back(std::vector<Dynamic>(args.begin(), args.end()));
      return Dynamic();
    });
  }
  // Gives the list's own storage, not a copy, so a push here is seen by everyone who holds that
  // list.
  static std::vector<Dynamic>& items(const Dynamic& list) { return list.asArray().items; }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
  std::vector<std::string> calls;
  std::vector<std::vector<Dynamic>> arguments;
  int32_t next = 1;

 private:
  std::vector<std::vector<bool>> savedMap_;
  quorvel::physics::PreSolveHook savedPreSolve_ = nullptr;
};

TEST_F(ActorLifecycle, DyingRunsOwnThenTypeThenGroupKillListenersAndDropsRegistrationsOnce) {
  struct Case {
    const char* what;
    bool typeListeners;
    bool groupListeners;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"no type or group listeners", false, false, {"own"}},
      {"type and group listeners", true, true, {"own", "type", "group"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with empty records and no listener tables, else what one case added would
    // still be there for the next.
    calls.clear();
    arguments.clear();
    engine.listenerTables.clear();
    auto type = typeOf(true);
    engine.groups[3] = std::make_shared<quorvel::models::actor::Group>(3, "Enemies");
    auto actor = make(Actor::SIMPLE_PHYSICS, 0, 0, type);
    items(actor->listeners.whenKilledListeners).push_back(noting("own"));
    if (c.typeListeners)
      engine.listenerTables["whenTypeGroupDiesListeners"].push_back({Dynamic(type), Dynamic::array({noting("type")})});
    if (c.groupListeners)
      engine.listenerTables["whenTypeGroupDiesListeners"].push_back(
          {Dynamic(engine.groups[3]), Dynamic::array({noting("group")})});
    // A function the actor's script put in an engine list.
    const Dynamic engineList = Dynamic::array();
    // The same function value goes into the list and to registerListener, so that the actor can
    // find that entry and take it out when it dies.
    const Dynamic registered = noting("registered");
    items(engineList).push_back(registered);
    actor->registerListener(engineList, registered);

    actor->die();
    EXPECT_TRUE(actor->core.dying);
    EXPECT_FALSE(actor->isAlive());
    EXPECT_FALSE(actor->core.dead) << "the engine marks it dead later";
    EXPECT_EQ(calls, c.expected);
    EXPECT_TRUE(items(engineList).empty());
    // The type's and group's listeners are told which actor died.
    for (size_t i = 1; i < arguments.size(); ++i) {
      // The loop begins at 1 because entry 0 belongs to the actor's own listener, whose arguments
      // are not checked here. With no type or group listeners there is just that entry and the
      // loop does not run.
      ASSERT_EQ(arguments[i].size(), 2u);
      EXPECT_EQ(arguments[i][0], Dynamic(actor));
    }

    actor->die();
    EXPECT_EQ(calls, c.expected) << "a second kill tells nobody again";
  }
}

TEST_F(ActorLifecycle, DestroyingEndsTheOthersContactsOnceRemovesTheBodyAndDropsTheTables) {
  // Both are 20 wide and stand 10 apart, so they overlap by 10 and one step is enough to make a
  // contact. Each side counts it, giving 1 and 1.
  auto doomed = make(Actor::NORMAL_PHYSICS, 0, 0);
  auto other = make(Actor::NORMAL_PHYSICS, 10, 0);
  letGroupsCollide();
  engine.world()->step();
  ASSERT_EQ(doomed->contactCount, 1);
  ASSERT_EQ(other->contactCount, 1);
  b2World& lib = engine.world()->world();
  // Counted now so that the drop can be checked as exactly one body, and again after the second
  // destroy().
  const int32_t bodiesBefore = lib.GetBodyCount();
  doomed->setActorValue("hp", Dynamic(3));
  Actor::lastCollided = other;  // would keep the other actor alive

  // No step runs before the checks, so destroy() itself must end the contact on the other actor's
  // side and take the body out of the world. Box2D also reports the end of a contact when its body
  // goes; that must not bring the other's count to -1.
  doomed->destroy();
  EXPECT_TRUE(doomed->core.destroyed);
  EXPECT_EQ(other->contactCount, 0);
  EXPECT_TRUE(other->contacts.empty());
  EXPECT_EQ(lib.GetBodyCount(), bodiesBefore - 1);
  EXPECT_EQ(engine.world()->listener().keyedContacts(), 0u);
  EXPECT_EQ(doomed->core.body, nullptr);
  EXPECT_EQ(doomed->bodyState.bodyDef, nullptr);
  EXPECT_TRUE(doomed->scripting.registry.isNull());
  EXPECT_TRUE(doomed->listeners.whenKilledListeners.isNull());
  EXPECT_TRUE(doomed->listeners.allListeners.isNull());
  EXPECT_TRUE(doomed->contacts.empty());
  EXPECT_TRUE(doomed->drawing.animationMap.empty());
  EXPECT_EQ(Actor::lastCollided, nullptr);

  // The library's own end of those contacts came and went: nothing twice.
  engine.world()->step();
  EXPECT_EQ(other->contactCount, 0);
  EXPECT_NO_THROW(doomed->destroy());
  EXPECT_EQ(lib.GetBodyCount(), bodiesBefore - 1);
  EXPECT_EQ(other->contactCount, 0);
}

// The actor a contact's pre-solve destroys, while the world steps.
Actor* destroyedInStep = nullptr;

TEST_F(ActorLifecycle, DestroyingDuringAStepRemovesTheBodyRightAfterIt) {
  auto doomed = make(Actor::NORMAL_PHYSICS, 0, 0);
  auto other = make(Actor::NORMAL_PHYSICS, 10, 0);
  letGroupsCollide();
  destroyedInStep = doomed.get();
  // The hook runs inside step(), while Box2D has its world locked and cannot destroy a body, so
  // the removal has to wait for the end of the step. The lambda captures nothing and reaches the
  // actor through destroyedInStep.
  quorvel::physics::B2ContactListener::s.preSolve = [](b2Contact&, const b2Manifold&) {
    // The pointer is cleared before destroy() is called, so a later pre-solve, in this step or the
    // next, finds null and does nothing.
    if (destroyedInStep) std::exchange(destroyedInStep, nullptr)->destroy();
  };
  b2World& lib = engine.world()->world();
  const int32_t bodiesBefore = lib.GetBodyCount();
  ASSERT_NO_THROW(engine.world()->step());
  EXPECT_TRUE(doomed->core.destroyed);
  EXPECT_EQ(lib.GetBodyCount(), bodiesBefore - 1);
  EXPECT_EQ(other->contactCount, 0);
  EXPECT_EQ(engine.world()->listener().keyedContacts(), 0u);
  // A further step shows that no late end of the contact arrives to count the survivor down again.
  engine.world()->step();
  EXPECT_EQ(other->contactCount, 0);
}

TEST_F(ActorLifecycle, FollowingPutsTheCentreOnTheLeaderInEitherMode) {
  auto leader = make(Actor::SIMPLE_PHYSICS, 100, 40);
  auto follower = make(Actor::SIMPLE_PHYSICS, 0, 0);
  follower->follow(leader);
  EXPECT_DOUBLE_EQ(follower->getXCenter(), leader->getXCenter());
  EXPECT_DOUBLE_EQ(follower->getYCenter(), leader->getYCenter());
  EXPECT_NO_THROW(follower->follow(nullptr));

  auto bodyLeader = make(Actor::NORMAL_PHYSICS, 200, 80);
  auto bodyFollower = make(Actor::NORMAL_PHYSICS, 0, 0);
  bodyFollower->follow(bodyLeader);
  // With a body the position is held by the physics world, so the two bodies are compared there,
  // as floats, and not through the centre getters used above.
  const b2Vec2 want = bodyLeader->core.body->body()->GetPosition();
  const b2Vec2 got = bodyFollower->core.body->body()->GetPosition();
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
}

TEST_F(ActorLifecycle, UnpausingResumesOnlyAnActorOfAPausableType) {
  auto pausable = make(Actor::NORMAL_PHYSICS, 0, 0, typeOf(true));
  pausable->pause();
  ASSERT_TRUE(pausable->core.paused);
  ASSERT_TRUE(pausable->core.body->isPaused());
  pausable->unpause();
  EXPECT_FALSE(pausable->core.paused);
  EXPECT_FALSE(pausable->core.body->isPaused());

  // A type that does not pause: what paused it (the engine's own body
  // rules) is not undone here.
  auto steady = make(Actor::NORMAL_PHYSICS, 100, 0, typeOf(false));
  // Both flags are set by hand, so the check rests on unpause() alone and not on what pause() does
  // for a type that does not pause.
  steady->core.paused = true;
  steady->core.body->setPaused(true);
  steady->unpause();
  EXPECT_TRUE(steady->core.paused);
  EXPECT_TRUE(steady->core.body->isPaused());
}

TEST_F(ActorLifecycle, TextFormNamesTheActorOrSaysItIsUnknown) {
  auto actor = make(Actor::SIMPLE_PHYSICS);
  actor->name = "";
  EXPECT_EQ(actor->toString(), "Unknown Actor " + std::to_string(actor->ID));
  actor->name = "Hero";
  // As the first actor made by the fixture it has ID 1, which gives [Actor 1,Hero].
  EXPECT_EQ(actor->toString(), "[Actor " + std::to_string(actor->ID) + ",Hero]");
}

}  // namespace
