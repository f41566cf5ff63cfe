/*
 * Checks how an actor behaves when its members are reached by name instead of from C++. Field
 * writes go through setField, which converts the value to the field's type, runs the setter for a
 * property such as shape, and falls back to the sprite's members for names the actor doesn't have.
 * Construction goes through the static class, where an argument array builds a full actor and an
 * empty one gives a bare instance. The tests of single fields start from the same simple-physics
 * actor, built on the fixture's engine.
 */
#include "com/quorvel/models/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/GameDataFixture.h"
#include "com/quorvel/models/collision/Hitbox.h"
#include "com/quorvel/models/collision/Mask.h"
#include "com/quorvel/physics/B2Body.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorSetup;
using runtime::Dynamic;

class ActorMembers : public testing_support::GameDataTest {
 protected:
  // Fills in only the setup values these tests need and leaves the others at their defaults. The
  // actor uses the fixture's engine by raw pointer, so it must not outlive the test.
  std::shared_ptr<Actor> simpleActor() {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.physicsMode = Actor::SIMPLE_PHYSICS;
    return Actor::create(s);
  }
  // Declared before the engine, so it is constructed first and destroyed last, and is there for
  // the engine's whole life.
  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(ActorMembers, TheFieldsAreListedInDeclarationOrderAfterTheSpritesOwn) {
  const std::vector<std::string> own = {
    "engine", "createTime", "ID", "groupID", "cachedLayer", "layer", "typeID", "type", "groupsToCollideWith",
    "recycled", "paused", "isRegion", "isTerrainRegion", "isTerrain", "destroyed", "drawActor", "isHUD",
    "alwaysSimulate", "isCamera", "killLeaveScreen", "physicsMode", "autoScale", "dead", "dying",
    "fixedRotation", "ignoreGravity", "defaultGravity", "collidable", "solid", "resetOrigin", "realX",
    "realY", "realAngle", "realScaleX", "realScaleY", "lastX", "lastY", "lastAngle", "lastScale", "colX",
    "colY", "xSpeed", "ySpeed", "rSpeed", "continuousCollision", "tweenLoc", "tweenAngle",
    "activeAngleTweens", "activePositionTweens", "cacheWidth", "cacheHeight", "currAnimation",
    "currAnimationName", "animationMap", "sprite", "shapeMap", "originMap", "defaultAnim", "currOrigin",
    "currOffset", "cacheAnchor", "transformObj", "transformPoint", "transformMatrix", "updateMatrix",
    "drawMatrix", "label", "attachedImages", "smoothMove", "firstMove", "snapOnSet", "drawX", "drawY",
    "moveMultiplier", "moveXDistance", "moveYDistance", "minMove", "maxMove", "behaviors", "registry",
    "allListeners", "allListenerReferences", "whenCreatedListeners", "whenUpdatedListeners",
    "whenDrawingListeners", "whenKilledListeners", "mouseOverListeners", "positionListeners",
    "collisionListeners", "positionListenerCount", "collisionListenerCount", "mouseState", "lastScreenState",
    "lastSceneState", "isOnScreenCache", "body", "bodyDef", "md", "bodyScale", "handlesCollisions",
    "contacts", "regionContacts", "collisions", "dummy", "zero", "contactCount", "collisionsCount", "shape",
    "HITBOX", "_mask", "colMask", "_x", "_y", "_moveX", "_moveY", "_point", "simpleCollisions",
    "collidedList", "listChecked",
  };
  // The order is compared exactly, so a field added, renamed or moved in Actor has to be changed
  // in the list above too.
  const auto names = Actor::staticClass().fieldNames();
  const auto sprite = kit::Sprite::staticClass().fieldNames();
  // Checked first because the iterators below step forward by the sprite's count and would run
  // past the end of a shorter list.
  ASSERT_EQ(names.size(), sprite.size() + own.size());
  // Inherited fields come first, as for every class listed by name.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(sprite.size())), sprite);
  EXPECT_EQ(std::vector<std::string>(names.begin() + long(sprite.size()), names.end()), own);
}

TEST_F(ActorMembers, AWriteByNameConvertsToTheFieldsType) {
  auto a = simpleActor();
  // An integer written to a float field becomes 3.0, and below a float written to an integer field
  // becomes 12.
  a->setField("realX", Dynamic(3));
  EXPECT_EQ(a->realX, 3.0);
  a->setField("ID", Dynamic(12.0));
  EXPECT_EQ(a->ID, 12);
  a->setField("currAnimationName", Dynamic("walk"));
  EXPECT_EQ(a->currAnimationName, "walk");
  a->setField("HITBOX", Dynamic(std::make_shared<quorvel::models::collision::Hitbox>(2, 2)));
  EXPECT_TRUE(std::dynamic_pointer_cast<quorvel::models::collision::Hitbox>(a->HITBOX));
  a->setField("type", Dynamic(std::make_shared<quorvel::models::collision::Mask>()));
  EXPECT_FALSE(a->type) << "an object of another class stores null";
  // A constructed actor starts with lastX at -1000, in contrast to the 0 of the empty instance in
  // the last test.
  EXPECT_EQ(a->getField("lastX").toFloat(), -1000);
}

TEST_F(ActorMembers, WritingTheShapePropertyAttachesTheMaskButWritingTheFieldDoesNot) {
  auto a = simpleActor();
  // Keeps the initial mask alive after it is replaced, so that its parent can still be examined.
  auto first = a->_mask;
  auto mask = std::make_shared<quorvel::models::collision::Hitbox>(4, 4);
  a->setField("shape", Dynamic(mask));
  EXPECT_EQ(a->_mask, mask);
  // The actor is converted to its MaskParent base before the comparison, as that is the form in
  // which the mask knows its owner.
  EXPECT_EQ(mask->parent, static_cast<quorvel::models::collision::MaskParent*>(a.get()));
  EXPECT_EQ(first->parent, nullptr) << "the old mask is detached";
  EXPECT_EQ(a->getField("shape").as<quorvel::models::collision::Mask>(), mask);

  auto direct = std::make_shared<quorvel::models::collision::Hitbox>(5, 5);
  // A write to the field only swaps the pointer. The new mask is not told about its owner, so its
  // parent stays null; code that needs the link has to write shape.
  a->setField("_mask", Dynamic(direct));
  EXPECT_EQ(a->_mask, direct);
  EXPECT_EQ(direct->parent, nullptr);
}

TEST_F(ActorMembers, AnUnknownNameFallsBackToTheSpritesMembers) {
  auto a = simpleActor();
  a->setField("alpha", Dynamic(0.5));
  EXPECT_EQ(a->alpha, 0.5);
  EXPECT_EQ(a->getField("name").asString(), "Unknown");
  // A name found in neither class reads as null and doesn't throw, so a misspelt name goes
  // unnoticed by the caller.
  EXPECT_TRUE(a->getField("noSuchMember").isNull());
}

TEST_F(ActorMembers, AnActorIsMadeByNameFromAnArgumentArray) {
  // The arguments go by position: no engine, ID 7, group 3, then the position 10, 20. The array
  // stops before the physics mode and autoScale, which tests the handling of missing arguments.
  const std::vector<Dynamic> args = {Dynamic(), Dynamic(7), Dynamic(3), Dynamic(10), Dynamic(20),
                                     Dynamic(-1), Dynamic(4), Dynamic(6)};
  auto made = std::dynamic_pointer_cast<Actor>(Actor::staticClass().create(args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->ID, 7);
  EXPECT_EQ(made->groupID, 3);
  EXPECT_EQ(made->physicsMode, Actor::NORMAL_PHYSICS) << "a missing mode is absent: normal";
  EXPECT_TRUE(made->autoScale) << "a missing autoScale takes its default";
  ASSERT_TRUE(made->body);
  // The body uses physics units, ten pixels to one, so 10 and 20 become 1.0 and 2.0. The tolerance
  // allows for rounding in the conversion.
  EXPECT_NEAR(made->body->body()->GetPosition().x, 1.0, 1e-6);
  EXPECT_NEAR(made->body->body()->GetPosition().y, 2.0, 1e-6);
}

// With no arguments the object exists but its constructor steps are left out: numbers are 0, flags
// false and references null. A user of such an instance has to fill in what it needs.
TEST_F(ActorMembers, TheEmptyInstanceRunsNoConstructionStep) {
  auto empty = std::dynamic_pointer_cast<Actor>(Actor::staticClass().create({}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->lastX, 0);
  EXPECT_FALSE(empty->drawActor);
  EXPECT_FALSE(empty->behaviors);
  EXPECT_FALSE(empty->HITBOX);
  EXPECT_TRUE(empty->registry.isNull());
  // The temporary pointer must be the sole owner; a count of 2 would mean that something had kept
  // the instance while it was being made.
  EXPECT_EQ(Actor::staticClass().create({}).use_count(), 1) << "the empty instance joins nothing";
}

}  // namespace
