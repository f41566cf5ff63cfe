/*
 * Builds actors from small variations of one setup and checks the state that construction leaves
 * behind: physics mode, body, masks, start values, layer and behaviours. No world step or actor
 * update runs here, so the values checked come from construction alone. A test takes the common
 * setup, changes the fields it is about and passes it to Actor::create; the region case makes the
 * object first and calls construct itself. Actors work against the fixture's engine, whose world
 * and recorded calls are read back, while EngineSettings and the recycling animation are static
 * and so shared beyond a single actor.
 */
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/display/Bitmap.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::test::ActorTestEngine;

class ActorConstruction : public testing_support::GameDataTest {
 protected:
  // The setup holds a plain pointer to the fixture's engine, so actors made from it must not
  // outlive the fixture. The default mode 0 ends up as NORMAL_PHYSICS.
  ActorSetup setup(int32_t physicsMode = 0) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.x = 40;
    s.y = 20;
    s.width = 16;
    s.height = 8;
    s.physicsMode = physicsMode;
    return s;
  }
  // Walks Box2D's linked list of fixtures, which runs from the newest to the oldest. The actor
  // must have a body, so callers assert that first.
  static std::vector<b2Fixture*> fixturesOf(const Actor& a) {
    std::vector<b2Fixture*> out;
    for (b2Fixture* f = a.core.body->body()->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
    return out;
  }

  // Declared before the engine, so it is constructed first and destroyed last, and exists during
  // the engine's own construction and destruction.
  testing_support::TraceCapture traces;
  ActorTestEngine engine;
};

TEST_F(ActorConstruction, ANormalActorWithoutATypeGetsABoxBodyAtItsPosition) {
  auto a = Actor::create(setup());
  EXPECT_EQ(a->core.physicsMode, Actor::NORMAL_PHYSICS);
  ASSERT_TRUE(a->core.body);
  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 1u);
  // The cast gives null for any other kind of shape. Vertex 2 is read as the corner at plus half
  // the width and plus half the height, so the checks below depend on the order of the box's
  // vertices.
  auto* box = dynamic_cast<b2PolygonShape*>(fixtures[0]->GetShape());
  ASSERT_TRUE(box);
  // A 16 by 8 pixel box at 10 pixels per unit: half-extents 0.8 by 0.4.
  EXPECT_NEAR(box->m_vertices[2].x, 0.8, 1e-6);
  EXPECT_NEAR(box->m_vertices[2].y, 0.4, 1e-6);
  // Positions are scaled like sizes: 40 / 10 = 4 and 20 / 10 = 2.
  EXPECT_NEAR(a->core.body->body()->GetPosition().x, 4.0, 1e-6);
  EXPECT_NEAR(a->core.body->body()->GetPosition().y, 2.0, 1e-6);
  EXPECT_EQ(a->core.typeID, -1);
  EXPECT_FALSE(a->bodyState.md) << "mass data comes only with a type's body definition";
}

// Normal physics is asked for outright, yet the setting wins: the mode is replaced during
// construction, not merely left without a body.
TEST_F(ActorConstruction, WithoutPhysicsANormalActorMovesItselfAndHasNoBody) {
  EngineSettings::s.NO_PHYSICS = true;
  auto a = Actor::create(setup(Actor::NORMAL_PHYSICS));
  EXPECT_EQ(a->core.physicsMode, Actor::SIMPLE_PHYSICS);
  EXPECT_FALSE(a->core.body);
}

// The setup asks for (40, 20), but with neither sprite nor mask that position is not applied and
// the real position stays 0.
TEST_F(ActorConstruction, SimpleAndMinimalActorsWithoutSpriteOrMaskStayAtTheOrigin) {
  for (int32_t mode : {Actor::SIMPLE_PHYSICS, Actor::MINIMAL_PHYSICS}) {
    auto a = Actor::create(setup(mode));
    EXPECT_EQ(a->core.physicsMode, mode);
    EXPECT_FALSE(a->core.body) << mode;
    EXPECT_EQ(a->core.realX, 0) << mode;
    EXPECT_EQ(a->core.realY, 0) << mode;
  }
}

TEST_F(ActorConstruction, ATypeBodyStartsWithThePlaceholderBoxAndTheTypesMassData) {
  auto def = std::make_shared<quorvel::physics::B2BodyDef>();
  def->def.type = b2_dynamicBody;
  def->mass = 4;
  def->aMass = 7;
  auto s = setup();
  s.bodyDef = def;
  s.shape.shapes = {Actor::createBox(100, 100)};  // ignored with a type body
  auto a = Actor::create(s);
  ASSERT_TRUE(a->core.body);
  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 1u);
  auto* box = dynamic_cast<b2PolygonShape*>(fixtures[0]->GetShape());
  ASSERT_TRUE(box);
  // Half-extents of 1.0 match neither the actor's own size, which would give 0.8 by 0.4, nor the
  // shape passed in.
  EXPECT_NEAR(box->m_vertices[2].x, 1.0, 1e-6);
  EXPECT_NEAR(box->m_vertices[2].y, 1.0, 1e-6);
  EXPECT_NEAR(fixtures[0]->GetDensity(), 0.1, 1e-6);
  ASSERT_TRUE(a->bodyState.md);
  EXPECT_EQ(a->bodyState.md->mass, 4);
  EXPECT_EQ(a->bodyState.md->I, 7);
  // The 2 by 2 box at density 0.1 would weigh only 0.4, so a mass of 4 shows that the type's mass
  // data has replaced what the fixture gives.
  EXPECT_NEAR(a->core.body->body()->GetMass(), 4, 1e-5);
  ASSERT_TRUE(a->bodyState.bodyScale);
  EXPECT_EQ(a->bodyState.bodyScale->x, 1);
  EXPECT_EQ(a->bodyState.bodyScale->y, 1);
  EXPECT_EQ(def->groupID, 3) << "the definition takes the actor's group";
  // Box2D allows sleep by default, so construction has written to the definition here as well as
  // to its group. Whoever shares the definition sees both changes.
  EXPECT_FALSE(def->def.allowSleep);
  EXPECT_EQ(a->bodyState.bodyDef, def);
}

TEST_F(ActorConstruction, ABulletTypeBodySwitchesOnContinuousPhysicsForTheWorld) {
  // A Box2D world starts with continuous physics on; without switching it off first, the check
  // below would pass even if the bullet flag did nothing.
  engine.world()->world().SetContinuousPhysics(false);
  auto def = std::make_shared<quorvel::physics::B2BodyDef>();
  def->def.type = b2_dynamicBody;
  def->def.bullet = true;
  auto s = setup();
  s.bodyDef = def;
  auto a = Actor::create(s);
  EXPECT_TRUE(engine.world()->world().GetContinuousPhysics());
  EXPECT_FALSE(a->motion.continuousCollision) << "the actor's own flag is for actors without a type body";

  auto simple = setup(Actor::SIMPLE_PHYSICS);
  simple.bodyDef = def;
  EXPECT_TRUE(Actor::create(simple)->motion.continuousCollision);
}

TEST_F(ActorConstruction, EveryActorSharesTheOneRecyclingAnimation) {
  auto a = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  auto b = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  ASSERT_TRUE(Actor::recycledAnimation);
  ASSERT_TRUE(a->drawing.animationMap.count("recyclingDefault"));
  // Shared pointers compare by address, so both actors must refer to the very same model, not to
  // equal copies.
  EXPECT_EQ(a->drawing.animationMap.at("recyclingDefault")->model, Actor::recycledAnimation);
  EXPECT_EQ(b->drawing.animationMap.at("recyclingDefault")->model, Actor::recycledAnimation);
  EXPECT_EQ(Actor::recycledAnimation->animID, -1);
  Actor::resetStatics();
  EXPECT_TRUE(Actor::recycledAnimation) << "a reset keeps the shared animation";
}

TEST_F(ActorConstruction, StartValuesForceAFirstDrawingUpdate) {
  auto a = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  // The real position of such an actor starts at 0, so a last position of -1000 differs from it on
  // both axes.
  EXPECT_EQ(a->core.lastX, -1000);
  EXPECT_EQ(a->core.lastY, -1000);
  EXPECT_EQ(a->core.lastScale->x, 1);
  EXPECT_EQ(a->core.lastScale->y, 1);
  EXPECT_EQ(a->motion.moveMultiplier, 0.33);
  EXPECT_EQ(a->motion.minMove, 3);
  EXPECT_EQ(a->motion.maxMove, 99999);
  EXPECT_TRUE(a->flags.drawActor);
  EXPECT_TRUE(a->flags.collidable);
  EXPECT_TRUE(a->core.updateMatrix);
  EXPECT_EQ(a->name, "Unknown");
  EXPECT_TRUE(a->scripting.registry.isStringMap());
  EXPECT_TRUE(a->scripting.behaviors);
  EXPECT_EQ(a->masks._mask, a->masks.HITBOX) << "the plain mask is the actor's own";
  // Since the point is one shared object, a value left in it lasts only until its next user writes
  // there.
  EXPECT_EQ(a->masks._point, quorvel::utils::Utils::s.point) << "direction arithmetic shares the scratch point";
}

TEST_F(ActorConstruction, TheGroupsToCollideWithComeFromTheGame) {
  auto a = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  ASSERT_TRUE(a->identity.groupsToCollideWith.isArray());
  auto other = setup(Actor::SIMPLE_PHYSICS);
  other.groupID = 1234;
  // The result is a null value and not an empty array, so code reading the groups has to allow for
  // both.
  EXPECT_TRUE(Actor::create(other)->identity.groupsToCollideWith.isNull()) << "a group without pairs has none";
}

TEST_F(ActorConstruction, AMaskShapedActorGetsATransparentPixelChildAndTheGivenSize) {
  auto s = setup(Actor::SIMPLE_PHYSICS);
  auto mask = std::make_shared<quorvel::physics::collision::Hitbox>(16, 8);
  s.shape.mask = mask;
  auto a = Actor::create(s);
  EXPECT_EQ(a->masks._mask, mask);
  EXPECT_TRUE(a->flags.isTerrain);
  ASSERT_EQ(a->numChildren(), 1);
  auto pixel = std::dynamic_pointer_cast<kit::Bitmap>(a->getChildAt(0));
  ASSERT_TRUE(pixel);
  ASSERT_TRUE(pixel->bitmapData);
  EXPECT_EQ(pixel->bitmapData->width(), 1);
  EXPECT_EQ(pixel->bitmapData->height(), 1);
  EXPECT_EQ(pixel->bitmapData->getPixel32(0, 0), 0u);
  // The pixel sits at (16, 8), the mask's width and height, and not at the actor's origin.
  EXPECT_EQ(pixel->x, 16);
  EXPECT_EQ(pixel->y, 8);
  EXPECT_EQ(a->cacheWidth, 16);
  EXPECT_EQ(a->cacheHeight, 8);
}

TEST_F(ActorConstruction, ARegionWithoutPhysicsTestsOverlapsByANonSolidBox) {
  EngineSettings::s.NO_PHYSICS = true;
  auto region = std::make_shared<Actor>(Actor::Kind::Region);
  auto s = setup(Actor::SIMPLE_PHYSICS);
  // Fractional sizes tell truncation from rounding: 30.7 becomes 30 in the hitbox, where rounding
  // would give 31, while the cached size keeps the fraction.
  s.width = 30.7;
  s.height = 12.2;
  region->construct(s);
  auto box = std::dynamic_pointer_cast<quorvel::physics::collision::Hitbox>(region->masks.HITBOX);
  ASSERT_TRUE(box);
  EXPECT_EQ(region->masks._mask, box);
  EXPECT_FALSE(box->solid);
  EXPECT_EQ(box->groupID, -2);
  EXPECT_EQ(box->_width, 30);
  EXPECT_EQ(box->_height, 12);
  EXPECT_TRUE(region->flags.isTerrain);
  EXPECT_EQ(region->cacheWidth, 30.7);
  EXPECT_EQ(region->cacheHeight, 12.2);
}

TEST_F(ActorConstruction, TheActorJoinsItsLayerAndItsBehavioursAreAttachedUnstarted) {
  // The type carries an int map and the values given later are a string map, so the kind of map
  // alone tells which of the two reached the engine.
  auto type = std::make_shared<quorvel::models::actor::ActorType>(9, 1, "Hero", 3, -1, runtime::Dynamic::intMap(),
                                                                  nullptr, 1, true, true, false);
  auto s = setup(Actor::SIMPLE_PHYSICS);
  s.layerID = 1;
  s.actorType = type;
  auto a = Actor::create(s);
  EXPECT_EQ(a->core.typeID, 9);
  EXPECT_EQ(a->identity.layer, engine.layers[1]);
  EXPECT_TRUE(engine.layers[1]->actorContainer->contains(a));
  EXPECT_EQ(engine.initBehaviorCalls, 1);
  EXPECT_FALSE(engine.lastInit);
  EXPECT_TRUE(engine.lastValues.isIntMap()) << "no values given: the type's";

  auto given = runtime::Dynamic::stringMap();
  s.behaviorValues = given;
  Actor::create(s);
  EXPECT_TRUE(engine.lastValues.isStringMap()) << "values given are the only ones";

  s.layerID = -1;
  EXPECT_FALSE(Actor::create(s)->identity.layer) << "-1 joins no layer";
}

}  // namespace

namespace {

// The returned pointer is dropped at once, so the actor is gone before the check, while the mask
// lives on through the local and the setup. Its parent has to be cleared by then, or it would
// still refer to a destroyed actor.
TEST_F(ActorConstruction, AMaskOutlivingItsActorPointsAtNothing) {
  auto s = setup(Actor::SIMPLE_PHYSICS);
  auto mask = std::make_shared<quorvel::physics::collision::Hitbox>(16, 8);
  s.shape.mask = mask;
  Actor::create(s);
  EXPECT_EQ(mask->parent, nullptr);
}

}  // namespace
