/*
 * Checks what an actor reports and changes through its properties: rotation, physics values, layer
 * order, simulation flags, stored values, behaviours, pausing and following. The fixture builds
 * actors on one test engine, and each test acts on them directly or by method name, then reads the
 * result from the actor's own fields or from its Box2D body. Which of the two applies depends on
 * the physics mode: a simple actor keeps its rotation speed itself, a normal one passes the work
 * to its body. Operations that lack a layer or a partner must fail with a readable text, so those
 * tests compare the whole message.
 */
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/ClassBuilder.h"
#include "support/ActorTestEngine.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using runtime::Dynamic;
using testing_support::errorOf;

// A behaviour script that counts what reaches it.
class Listener : public quorvel::behavior::Script {
  HELIX_CLASS(Listener)
 public:
  int hello = 0;
  std::string forwarded;
  // The value 42 lets a test tell that say hands back the method's own result, and the counter
  // that the call arrived.
  Dynamic onHello() {
    ++hello;
    return Dynamic(42);
  }
  // Keeps only the latest message name, which is how a test sees that a call no method could take
  // ended up here.
  void forwardMessage(const std::string& message) override { forwarded = message; }
};

// The registered names are what a call by name can find. "onGoodbye" is not among them, so it goes
// to forwardMessage instead.
HELIX_DEFINE_CLASS(Listener, "test.ActorListener", quorvel::behavior::Script) {
  c.method("onHello", &Listener::onHello).method("forwardMessage", &Listener::forwardMessage);
}

class ActorProperties : public testing_support::GameDataTest {
 protected:
  // Every actor made here has ID 5, which is why the expected error texts contain "(5)". The
  // default layer of -1 leaves the actor on no layer, and the default type leaves it typeless.
  ActorPtr make(int32_t mode, int32_t layerID = -1, std::shared_ptr<quorvel::models::actor::ActorType> type = {}) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.layerID = layerID;
    s.physicsMode = mode;
    s.actorType = std::move(type);
    return Actor::create(s);
  }
  // Types made here differ only in whether they are pausable, so a difference between two actors
  // in the pause test comes from that flag.
  static std::shared_ptr<quorvel::models::actor::ActorType> typeOf(bool pausable) {
    return std::make_shared<quorvel::models::actor::ActorType>(9, 1, "Hero", 3, -1, Dynamic(), nullptr, 1, true,
                                                               pausable, false);
  }
  static std::shared_ptr<quorvel::models::behaviors::Behavior> behaviour(const std::string& name, bool enabled) {
    auto b = std::make_shared<quorvel::models::behaviors::Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), 1,
                                                                    name, "test.ActorListener", enabled, true,
                                                                    Dynamic::stringMap(), "actor", false);
    // Each behaviour gets its own script instance, so calls are counted per behaviour. Tests cast
    // the script back to Listener to read the counts.
    b->script = std::make_shared<Listener>();
    return b;
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

// A simple actor turns the torque straight into rotation speed with the sign flipped, so 5 gives
// -5 from rest. With a fixed rotation the speed stays 0.
TEST_F(ActorProperties, TorqueTurnsASimpleActorBackwardsUnlessItsRotationIsFixed) {
  auto simple = make(Actor::SIMPLE_PHYSICS);
  simple->applyTorque(5);
  EXPECT_EQ(simple->core.rSpeed, -5);
  simple->core.rSpeed = 0;
  simple->core.fixedRotation = true;
  simple->applyTorque(5);
  EXPECT_EQ(simple->core.rSpeed, 0);

  auto normal = make(Actor::NORMAL_PHYSICS);
  // The body is put to sleep first, so finding it awake afterwards proves that the torque reached
  // it.
  normal->core.body->setAwake(false);
  normal->applyTorque(5);
  EXPECT_TRUE(normal->core.body->body()->IsAwake());
}

// The setter takes radians and stores degrees: 1 becomes 180 / pi, about 57.2958. The getter
// converts back, hence the small tolerance for rounding.
TEST_F(ActorProperties, AngularVelocityIsRadiansOutsideAndDegreesInside) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->changeAngularVelocity(1);
  EXPECT_DOUBLE_EQ(a->core.rSpeed, 57.29577951308402);
  EXPECT_NEAR(a->getAngularVelocity(), 1, 1e-12);
}

TEST_F(ActorProperties, SimplePhysicsPropertiesReadZeroAndIgnoreWrites) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  // The written value is not 0, so reading 0 below shows that the write was dropped.
  a->setBounciness(3), a->setFriction(3), a->setMass(3), a->setAngularMass(3), a->setLinearDamping(3),
      a->setAngularDamping(3);
  for (double v : {a->getBounciness(), a->getFriction(), a->getMass(), a->getAngularMass(), a->getLinearDamping(),
                   a->getAngularDamping()})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(a->getLastCreatedFixture(), nullptr);
  a->core.ignoreGravity = true;
  EXPECT_TRUE(a->ignoresGravity()) << "simple physics keeps its own flag";
}

// Three children on one layer have the indices 0 to 2, and the middle one starts between the
// others. A request of -3 ends at 0 and one of 1000 at 2. Steps past either end leave the order as
// it is.
TEST_F(ActorProperties, ZIndexIsClampedToTheLayer) {
  auto back = make(Actor::SIMPLE_PHYSICS, 0);
  auto middle = make(Actor::SIMPLE_PHYSICS, 0);
  auto front = make(Actor::SIMPLE_PHYSICS, 0);
  middle->setZIndex(-3);
  EXPECT_EQ(middle->getZIndex(), 0);
  middle->setZIndex(1000);
  EXPECT_EQ(middle->getZIndex(), 2);
  middle->moveUp();
  EXPECT_EQ(middle->getZIndex(), 2) << "the front child stays";
  middle->moveToBottom();
  middle->moveDown();
  EXPECT_EQ(middle->getZIndex(), 0) << "the back child stays";
  middle->moveToTop();
  EXPECT_EQ(middle->getZIndex(), 2);
  EXPECT_EQ(middle->getLayerID(), 0);
  EXPECT_EQ(middle->getLayerName(), "Layer 0");
}

// getLayer answers with an empty result, so it can be used to ask first. Operations that need the
// layer raise a text error naming the actor and the method, also when called by name.
TEST_F(ActorProperties, LayerQueriesOnAnActorWithoutALayerAreTextErrors) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  EXPECT_FALSE(a->getLayer());
  EXPECT_EQ(errorOf([&] { a->getLayerID(); }), "Actor Unknown (5).getLayerID: the actor is on no layer");
  EXPECT_EQ(errorOf([&] { a->setZIndex(1); }), "Actor Unknown (5).setZIndex: the actor is on no layer");
  EXPECT_EQ(errorOf([&] { a->callMethod("getLayerOrder", {}); }),
            "Actor Unknown (5).getLayerOrder: the actor is on no layer");
}

TEST_F(ActorProperties, CollidingWithNothingIsATextError) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  EXPECT_EQ(errorOf([&] { a->collideWith(nullptr, 0, 0); }), "Actor Unknown.collideWith: no actor to test against");
}

// The argument decides whether the body's flag is set too, but the actor's own flag guards the
// whole call. After a call with false, a call with true is therefore ignored until
// makeSometimesSimulate clears the flag.
TEST_F(ActorProperties, MakingABodyAlwaysSimulateOnlyOnceAndOnlyWhenAsked) {
  auto a = make(Actor::NORMAL_PHYSICS);
  a->makeAlwaysSimulate(false);
  EXPECT_TRUE(a->core.alwaysSimulate);
  EXPECT_FALSE(a->core.body->isAlwaysActive()) << "the body's flags are left alone";
  a->makeAlwaysSimulate(true);
  EXPECT_FALSE(a->core.body->isAlwaysActive()) << "a second call does nothing";
  a->callMethod("makeSometimesSimulate", {});
  EXPECT_FALSE(a->core.alwaysSimulate);
  a->callMethod("makeAlwaysSimulate", {});
  EXPECT_TRUE(a->core.body->isAlwaysActive()) << "a missing argument is true";
}

// Storing null makes the name count as absent. Without a registry the answers are null instead of
// false, and a write is dropped without creating a new registry.
TEST_F(ActorProperties, AValueStoredAsNullIsNotAValue) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->setActorValue("hp", Dynamic());
  EXPECT_FALSE(a->hasActorValue("hp").toBool());
  a->setActorValue("hp", Dynamic(3));
  EXPECT_TRUE(a->hasActorValue("hp").toBool());
  a->scripting.registry = Dynamic();  // as destroy leaves it
  EXPECT_TRUE(a->hasActorValue("hp").isNull());
  EXPECT_TRUE(a->getActorValue("hp").isNull());
  a->setActorValue("hp", Dynamic(4));
  EXPECT_TRUE(a->scripting.registry.isNull());
}

// A disabled behaviour is skipped: say returns null and its count stays 0. An enabled one returns
// the method's result, or gets the name through forwardMessage if it has no such method, and then
// the result is null.
TEST_F(ActorProperties, SayReachesOnlyAnEnabledBehaviourAndForwardsWhatItCannotTake) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  auto off = behaviour("Off", false);
  auto on = behaviour("On", true);
  a->addBehavior(off);
  a->addBehavior(on);
  EXPECT_TRUE(a->say("Off", "onHello", Dynamic::array()).isNull());
  EXPECT_EQ(std::static_pointer_cast<Listener>(off->script)->hello, 0);
  EXPECT_EQ(a->say("On", "onHello", Dynamic::array()).toFloat(), 42);
  EXPECT_TRUE(a->say("On", "onGoodbye", Dynamic::array()).isNull());
  EXPECT_EQ(std::static_pointer_cast<Listener>(on->script)->forwarded, "onGoodbye");
  // The count of "Off" is still 0 here, so the 1 read below comes from the shout after enabling.
  a->enableAllBehaviors();
  a->shout("onHello", Dynamic::array());
  EXPECT_EQ(std::static_pointer_cast<Listener>(off->script)->hello, 1);
}

// Pausing needs a type that allows it. Otherwise pause does nothing and raises no error; when it
// is allowed, the actor and its body are both paused and have to agree.
TEST_F(ActorProperties, OnlyAnActorOfAPausableTypePauses) {
  auto typeless = make(Actor::NORMAL_PHYSICS);
  EXPECT_FALSE(typeless->isPausable());
  typeless->pause();
  EXPECT_FALSE(typeless->core.paused);
  EXPECT_FALSE(typeless->core.body->isPaused());

  auto steady = make(Actor::NORMAL_PHYSICS, -1, typeOf(false));
  steady->pause();
  EXPECT_FALSE(steady->core.paused);

  auto pausable = make(Actor::NORMAL_PHYSICS, -1, typeOf(true));
  pausable->pause();
  EXPECT_TRUE(pausable->core.paused);
  EXPECT_TRUE(pausable->core.body->isPaused());
}

TEST_F(ActorProperties, ARecycledActorIsNotAlive) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  EXPECT_TRUE(a->isAlive());
  a->recycled = true;
  EXPECT_FALSE(a->isAlive());
}

TEST_F(ActorProperties, FollowingWithAnOffsetPlacesTheBodyFromTheLeadersCentre) {
  auto leader = make(Actor::NORMAL_PHYSICS);
  leader->core.body->setTransform(3, 4, 0);
  const b2Vec2 before = leader->core.body->body()->GetWorldCenter();
  auto follower = make(Actor::NORMAL_PHYSICS);
  // Repeated to show that the place is computed afresh from the leader each time. An offset of 10
  // pixels is 1 body unit, so after three calls the follower is at +1, not +3.
  for (int i = 0; i < 3; ++i) follower->followWithOffset(leader, 10, 0);
  EXPECT_NEAR(follower->core.body->body()->GetPosition().x, before.x + 1, 1e-6);
  EXPECT_NEAR(follower->core.body->body()->GetPosition().y, before.y, 1e-6);
  EXPECT_NEAR(leader->core.body->body()->GetWorldCenter().x, before.x, 1e-6);
}

}  // namespace

namespace {

// An attached image is held twice, as a child and in attachedImages, and both entries must go.
TEST_F(ActorProperties, RemovedImagesLeaveTheActorAndForgetTheirAnchor) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  auto image = std::make_shared<quorvel::graphics::BitmapWrapper>(std::make_shared<kit::Bitmap>());
  image->cacheParentAnchor = std::make_shared<kit::Point>(3, 4);
  a->addChild(image);
  a->drawing.attachedImages.push_back(image);
  a->removeAttachedImages();
  EXPECT_FALSE(a->contains(image));
  // Compares pointers: the image must hold the shared zero point itself, not merely a point with
  // equal coordinates.
  EXPECT_EQ(image->cacheParentAnchor, quorvel::utils::Utils::s.zero);
  EXPECT_TRUE(a->drawing.attachedImages.empty());
}

}  // namespace
