/*
 * Checks how an actor is reached by name through its run-time class, as scripts reach it. Some
 * tests write or read a member by name on a simple-physics actor and look at the C++ member behind
 * it, to see conversions, property setters and the fallback to the sprite's members. Others ask
 * the class itself for its field list, for an actor built from an argument array and for one built
 * from none. The last test looks up a table of operation names, by the static or the instance
 * route as each row says.
 */
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorSetup;
using runtime::Dynamic;

class ActorMembers : public testing_support::GameDataTest {
 protected:
  // Simple physics lets these tests use an actor without a body definition. No name or type is
  // given either, so what they read of those is the default.
  std::shared_ptr<Actor> simpleActor() {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.physicsMode = Actor::SIMPLE_PHYSICS;
    return Actor::create(s);
  }
  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

// The order is part of what is checked, so a field that is added, removed or moved in the actor's
// class needs the same change at the same place in this list.
TEST_F(ActorMembers, TheFieldsAreListedInDeclarationOrderBeforeTheSpritesOwn) {
  // These are the names scripts use, all on one level, though in C++ many of the fields sit in
  // parts of the actor: realX is core.realX, currAnimationName is drawing.currAnimationName and
  // HITBOX is masks.HITBOX.
  const std::vector<std::string> own = {
      "engine",
      "createTime",
      "ID",
      "groupID",
      "cachedLayer",
      "layer",
      "typeID",
      "type",
      "groupsToCollideWith",
      "recycled",
      "paused",
      "isRegion",
      "isTerrainRegion",
      "isTerrain",
      "destroyed",
      "drawActor",
      "isHUD",
      "alwaysSimulate",
      "isCamera",
      "killLeaveScreen",
      "physicsMode",
      "autoScale",
      "dead",
      "dying",
      "fixedRotation",
      "ignoreGravity",
      "defaultGravity",
      "collidable",
      "solid",
      "resetOrigin",
      "realX",
      "realY",
      "realAngle",
      "realScaleX",
      "realScaleY",
      "lastX",
      "lastY",
      "lastAngle",
      "lastScale",
      "colX",
      "colY",
      "xSpeed",
      "ySpeed",
      "rSpeed",
      "continuousCollision",
      "tweenLoc",
      "tweenAngle",
      "activeAngleTweens",
      "activePositionTweens",
      "cacheWidth",
      "cacheHeight",
      "currAnimation",
      "currAnimationName",
      "animationMap",
      "sprite",
      "shapeMap",
      "originMap",
      "defaultAnim",
      "currOrigin",
      "currOffset",
      "cacheAnchor",
      "transformObj",
      "transformPoint",
      "transformMatrix",
      "updateMatrix",
      "drawMatrix",
      "label",
      "attachedImages",
      "smoothMove",
      "firstMove",
      "snapOnSet",
      "drawX",
      "drawY",
      "moveMultiplier",
      "moveXDistance",
      "moveYDistance",
      "minMove",
      "maxMove",
      "behaviors",
      "registry",
      "allListeners",
      "allListenerReferences",
      "whenCreatedListeners",
      "whenUpdatedListeners",
      "whenDrawingListeners",
      "whenKilledListeners",
      "mouseOverListeners",
      "positionListeners",
      "collisionListeners",
      "positionListenerCount",
      "collisionListenerCount",
      "mouseState",
      "lastScreenState",
      "lastSceneState",
      "isOnScreenCache",
      "body",
      "bodyDef",
      "md",
      "bodyScale",
      "handlesCollisions",
      "contacts",
      "regionContacts",
      "collisions",
      "dummy",
      "zero",
      "contactCount",
      "collisionsCount",
      "shape",
      "HITBOX",
      "_mask",
      "colMask",
      "_x",
      "_y",
      "_moveX",
      "_moveY",
      "_point",
      "simpleCollisions",
      "collidedList",
      "listChecked",
  };
  const auto names = Actor::staticClass().fieldNames();
  const auto sprite = kit::Sprite::staticClass().fieldNames();
  // This has to stop the test when the sizes differ: the ranges below are cut at own.size(), and
  // with a shorter list of names they would run past its end.
  ASSERT_EQ(names.size(), sprite.size() + own.size());
  // The actor's own fields come first, then the sprite's.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(own.size())), own);
  // The sprite's part is compared with what the sprite's class reports and not with a written
  // list, so a change to the sprite's fields needs no change here.
  EXPECT_EQ(std::vector<std::string>(names.begin() + long(own.size()), names.end()), sprite);
}

TEST_F(ActorMembers, AWriteByNameConvertsToTheFieldsType) {
  auto a = simpleActor();
  // An integer written to a floating field becomes 3.0, and the next write goes the other way:
  // 12.0 into an integer field becomes 12.
  a->setField("realX", Dynamic(3));
  EXPECT_EQ(a->core.realX, 3.0);
  a->setField("ID", Dynamic(12.0));
  EXPECT_EQ(a->ID, 12);
  a->setField("currAnimationName", Dynamic("walk"));
  EXPECT_EQ(a->drawing.currAnimationName, "walk");
  // The field keeps the object that was written with its own class, which the cast back to Hitbox
  // shows.
  a->setField("HITBOX", Dynamic(std::make_shared<quorvel::physics::collision::Hitbox>(2, 2)));
  EXPECT_TRUE(std::dynamic_pointer_cast<quorvel::physics::collision::Hitbox>(a->masks.HITBOX));
  a->setField("type", Dynamic(std::make_shared<quorvel::physics::collision::Mask>()));
  EXPECT_FALSE(a->identity.type) << "an object of another class stores null";
  // An actor that went through construction has lastX at -1000. The empty instance further down
  // has 0 there, which is how that test tells that construction did not run.
  EXPECT_EQ(a->getField("lastX").toFloat(), -1000);
}

TEST_F(ActorMembers, WritingTheShapePropertyAttachesTheMaskButWritingTheFieldDoesNot) {
  auto a = simpleActor();
  // The mask the actor has from the start is held here, so that it can still be looked at after
  // the actor has let it go.
  auto first = a->masks._mask;
  auto mask = std::make_shared<quorvel::physics::collision::Hitbox>(4, 4);
  // "shape" is a property, so this write runs its setter: the new mask gets the actor as parent,
  // the old one loses it, and _mask holds the new one. Reading "shape" gives the same mask back.
  a->setField("shape", Dynamic(mask));
  EXPECT_EQ(a->masks._mask, mask);
  // A mask knows its parent as a MaskParent, so the actor's pointer is cast to that base before
  // the two are compared.
  EXPECT_EQ(mask->parent, static_cast<quorvel::physics::collision::MaskParent*>(a.get()));
  EXPECT_EQ(first->parent, nullptr) << "the old mask is detached";
  EXPECT_EQ(a->getField("shape").as<quorvel::physics::collision::Mask>(), mask);

  auto direct = std::make_shared<quorvel::physics::collision::Hitbox>(5, 5);
  // "_mask" is the plain field behind the property. The write replaces the pointer and nothing
  // else, so the mask has no parent; code that needs an attached mask has to write "shape".
  a->setField("_mask", Dynamic(direct));
  EXPECT_EQ(a->masks._mask, direct);
  EXPECT_EQ(direct->parent, nullptr);
}

TEST_F(ActorMembers, AnUnknownNameFallsBackToTheSpritesMembers) {
  auto a = simpleActor();
  // "alpha" is not among the actor's own fields listed above, so the write is passed on and lands
  // in the member the actor has as a sprite.
  a->setField("alpha", Dynamic(0.5));
  EXPECT_EQ(a->alpha, 0.5);
  EXPECT_EQ(a->getField("name").asString(), "Unknown");
  // Reading a name that neither the actor nor the sprite knows gives null and does not throw, so a
  // misspelt name in a script goes unnoticed at this point.
  EXPECT_TRUE(a->getField("noSuchMember").isNull());
}

TEST_F(ActorMembers, AnActorIsMadeByNameFromAnArgumentArray) {
  // The values go by position: null, then ID 7, group 3, x 10, y 20 and so on. The array ends
  // before the physics mode and autoScale, which is how the test reaches their defaults.
  const std::vector<Dynamic> args = {Dynamic(),   Dynamic(7),  Dynamic(3), Dynamic(10),
                                     Dynamic(20), Dynamic(-1), Dynamic(4), Dynamic(6)};
  auto made = std::dynamic_pointer_cast<Actor>(Actor::staticClass().create(args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->ID, 7);
  EXPECT_EQ(made->groupID, 3);
  EXPECT_EQ(made->core.physicsMode, Actor::NORMAL_PHYSICS) << "a missing mode is absent: normal";
  EXPECT_TRUE(made->flags.autoScale) << "a missing autoScale takes its default";
  ASSERT_TRUE(made->core.body);
  // The position 10, 20 arrives in the physics world as 1.0, 2.0, so ten units of the scene make
  // one of the world. Box2D keeps floats, hence the small tolerance.
  EXPECT_NEAR(made->core.body->body()->GetPosition().x, 1.0, 1e-6);
  EXPECT_NEAR(made->core.body->body()->GetPosition().y, 2.0, 1e-6);
}

TEST_F(ActorMembers, TheEmptyInstanceRunsNoConstructionStep) {
  // An empty argument array does not mean an actor with defaults: it gives a bare instance whose
  // numbers are 0, flags false and pointers null. Code that gets one must fill in behaviors, masks
  // and registry before using them.
  auto empty = std::dynamic_pointer_cast<Actor>(Actor::staticClass().create({}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->core.lastX, 0);
  EXPECT_FALSE(empty->flags.drawActor);
  EXPECT_FALSE(empty->scripting.behaviors);
  EXPECT_FALSE(empty->masks.HITBOX);
  EXPECT_TRUE(empty->scripting.registry.isNull());
  // A second empty instance is made just for this count. Of it the returned pointer is the sole
  // owner, so no engine or layer has taken hold of it.
  EXPECT_EQ(Actor::staticClass().create({}).use_count(), 1) << "the empty instance joins nothing";
}

}  // namespace

namespace {

// Every operation scripts may call on an actor, as the game's scripts and
// behaviours name them; statics are marked.
struct Operation {
  const char* name;
  // Chooses the lookup: static methods and instance methods are found by different calls, so a row
  // with the wrong flag can be reported as missing though the method exists.
  bool isStatic;
};

// The check runs one way. A name here that the class does not offer fails the test, but a method
// of the class that is not listed here is not noticed, so a new operation needs its own row to be
// covered.
const Operation kOperations[] = {
    {"resetStatics", true},
    {"getName", false},
    {"getIsRegion", false},
    {"getIsTerrainRegion", false},
    {"isDying", false},
    {"isPaused", false},
    {"isPausable", false},
    {"isAnchoredToScreen", false},
    {"drawsImage", false},
    {"alwaysSimulates", false},
    {"getBody", false},
    {"killSelfAfterLeavingScreen", false},
    {"enableSmoothMotion", false},
    {"makeAlwaysSimulate", false},
    {"makeSometimesSimulate", false},
    {"getBounciness", false},
    {"setBounciness", false},
    {"getFriction", false},
    {"setFriction", false},
    {"getMass", false},
    {"setMass", false},
    {"getAngularMass", false},
    {"setAngularMass", false},
    {"getLinearDamping", false},
    {"setLinearDamping", false},
    {"getAngularDamping", false},
    {"setAngularDamping", false},
    {"getLastCreatedFixture", false},
    {"ignoresGravity", false},
    {"initFromBody", false},
    {"getAngleInDegrees", false},
    {"getAngularVelocity", false},
    {"changeAngularVelocity", false},
    {"applyTorque", false},
    {"disableRotation", false},
    {"enableRotation", false},
    {"accelerate", false},
    {"applyImpulseInDirection", false},
    {"pushInDirection", false},
    {"followWithOffset", false},
    {"getLayer", false},
    {"getLayerID", false},
    {"getLayerName", false},
    {"getLayerOrder", false},
    {"getZIndex", false},
    {"setZIndex", false},
    {"moveUp", false},
    {"moveDown", false},
    {"moveToTop", false},
    {"moveToBottom", false},
    {"setScreenX", false},
    {"setScreenY", false},
    {"clearFilters", false},
    {"setFilter", false},
    {"setBlendMode", false},
    {"resetBlendMode", false},
    {"removeAttachedImages", false},
    {"getCurrentFrame", false},
    {"getNumFrames", false},
    {"isAnimationPlaying", false},
    {"addAnimation", false},
    {"collideWith", false},
    {"moveCollideX", false},
    {"moveCollideY", false},
    {"addRegionContact", false},
    {"removeRegionContact", false},
    {"hasActorValue", false},
    {"addBehavior", false},
    {"hasBehavior", false},
    {"isBehaviorEnabled", false},
    {"enableBehavior", false},
    {"say", false},
    {"getValue", false},
    {"setValue", false},
    {"shout", false},
    {"disableBehavior", false},
    {"enableAllBehaviors", false},
    {"getActorValue", false},
    {"setActorValue", false},
    {"pause", false},
    {"isAlive", false},
    {"getID", false},
    {"getType", false},
    {"getLastCollidedActor", false},
    {"innerUpdate", false},
    {"update", false},
    {"internalUpdate", false},
    {"handleCollisions", false},
    {"handleCollisionsSimple", false},
    {"addCollision", false},
    {"addContact", false},
    {"removeContact", false},
    {"alreadyCollided", false},
    {"clearCollidedList", false},
    {"clearCollisionInfoList", false},
    {"collide", false},
    {"collideInto", false},
    {"collideTypes", false},
    {"fillCollisionInfo", false},
    {"getAllCollisionInfo", false},
    {"initScripts", false},
    {"registerListener", false},
    {"removeAllListeners", false},
    {"resetListeners", false},
    {"die", false},
    {"destroy", false},
    {"checkScreenState", false},
    {"isInScene", false},
    {"isOnScreen", false},
    {"isMouseOver", false},
    {"isMouseDown", false},
    {"isMouseHover", false},
    {"isMousePressed", false},
    {"isMouseReleased", false},
    {"follow", false},
    {"unpause", false},
    {"toString", false},
    {"initBody", false},
    {"createFixture", false},
    {"createBox", true},
    {"scaleShape", true},
    {"scaleBody", false},
    {"addRectangularShape", false},
    {"addCircularShape", false},
    {"addPolygonalShape", false},
    {"addVertex", false},
    {"defaultShapeChanged", false},
    {"set_shape", false},
    {"get_shape", false},
    {"getGroup", false},
    {"getGroupID", false},
    {"applyImpulse", false},
    {"push", false},
    {"accelerateX", false},
    {"accelerateY", false},
    {"setVelocity", false},
    {"setXVelocity", false},
    {"setYVelocity", false},
    {"getXVelocity", false},
    {"getYVelocity", false},
    {"setAngularVelocity", false},
    {"setIgnoreGravity", false},
    {"getPhysicsWidth", false},
    {"getPhysicsHeight", false},
    {"getX", false},
    {"getY", false},
    {"getXCenter", false},
    {"getYCenter", false},
    {"getScreenX", false},
    {"getScreenY", false},
    {"setX", false},
    {"setY", false},
    {"setXY", false},
    {"setXCenter", false},
    {"setYCenter", false},
    {"setLocation", false},
    {"resetReal", false},
    {"adjustByWidth", false},
    {"adjustByHeight", false},
    {"moveActorBy", false},
    {"moveActorTo", false},
    {"moveActorTowards", false},
    {"moveBy", false},
    {"moveTo", false},
    {"spinTo", false},
    {"spinBy", false},
    {"growTo", false},
    {"fadeTo", false},
    {"cancelTweens", false},
    {"updateTweenProperties", false},
    {"onTweenAngleComplete", false},
    {"onTweenPositionComplete", false},
    {"rotate", false},
    {"setAngle", false},
    {"getAngle", false},
    {"actuateUnloadForTarget", true},
    {"addAnim", false},
    {"switchAnimation", false},
    {"switchToDefaultAnimation", false},
    {"setAnimation", false},
    {"getAnimation", false},
    {"setCurrentFrame", false},
    {"getCurrentImage", false},
    {"reloadAnimationGraphics", false},
    {"drawImage", false},
    {"enableActorDrawing", false},
    {"disableActorDrawing", false},
    {"setOriginPoint", false},
    {"updateDrawingMatrix", false},
    {"updateChildrenPositions", false},
    {"getWidth", false},
    {"getHeight", false},
    {"moveToLayer", false},
    {"bringForward", false},
    {"bringToFront", false},
    {"sendBackward", false},
    {"sendToBack", false},
    {"anchorToScreen", false},
    {"unanchorFromScreen", false},
};

TEST_F(ActorMembers, EveryOperationOfTheActorIsReachableByName) {
  const auto& cls = Actor::staticClass();
  // Names are collected instead of failing at the first, so one run shows all that are missing;
  // the comparison with an empty list then prints them.
  std::vector<std::string> missing;
  for (const auto& op : kOperations) {
    // Both lookups give null for an unknown name. Nothing is called, so the test proves that a
    // name is bound but not what arguments it takes or what it does.
    const bool found = op.isStatic ? cls.findStaticMethod(op.name) != nullptr : cls.findMethod(op.name) != nullptr;
    if (!found) missing.push_back(op.name);
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
