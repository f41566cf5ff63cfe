// The actor's identity, flags, physics properties, layers and drawing
// order, display node, current animation and simple collision helpers.
#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/AngleUnits.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/display/BlendMode.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

// The body's first fixture: the one created last.
b2Fixture* firstFixture(const physics::B2Body* body) {
  // Both links can be missing: the wrapper itself, or the Box2D body behind it. Either gives null,
  // which getBounciness and getFriction turn into 0.
  b2Body* live = body ? body->body() : nullptr;
  return live ? live->GetFixtureList() : nullptr;
}

// The contact a call by name passes: a text error for anything else.
std::shared_ptr<physics::B2Contact> contactArgument(runtime::Args args, const char* operation) {
  // A missing argument is treated as a null value, so it takes the same error path as a wrong type
  // and the message can still describe what was passed.
  const runtime::Dynamic v = args.empty() ? runtime::Dynamic() : args[0];
  // The cast gives null for an object of another class, so one check below covers non-objects,
  // wrong classes and missing arguments alike.
  auto contact = v.isObject() ? std::dynamic_pointer_cast<physics::B2Contact>(v.asObject()) : nullptr;
  if (!contact)
    runtime::throwText(std::string("Actor.") + operation + " takes a " + physics::B2Contact::staticClass().name() +
                       ", not " + runtime::describeValue(v));
  return contact;
}

}  // namespace

// Null when the actor has no wrapper and also when the wrapper no longer gives a body, so callers
// test the result even where core.body is set.
b2Body* Actor::libraryBody() const { return core.body ? core.body->body() : nullptr; }

std::string Actor::getName() const { return name; }
bool Actor::getIsRegion() const { return core.isRegion; }
bool Actor::getIsTerrainRegion() const { return core.isTerrainRegion; }
bool Actor::isDying() const { return core.dying; }
bool Actor::isPaused() const { return core.paused; }
// The camera, regions and terrain have no type and are never pausable.
bool Actor::isPausable() const { return identity.type && identity.type->pausable; }
// The same flag makes setScreenX and setScreenY leave out the camera offset.
bool Actor::isAnchoredToScreen() const { return core.isHUD; }
bool Actor::drawsImage() const { return flags.drawActor; }
bool Actor::alwaysSimulates() const { return core.alwaysSimulate; }
// May be null. The caller shares ownership of the wrapper, so holding the result keeps the wrapper
// object alive, not necessarily the Box2D body behind it.
std::shared_ptr<physics::B2Body> Actor::getBody() const { return core.body; }
void Actor::killSelfAfterLeavingScreen() { flags.killLeaveScreen = true; }
void Actor::enableSmoothMotion() { motion.smoothMove = true; }

void Actor::makeAlwaysSimulate(bool alsoBody) {
  // The flag is tested before the body is considered, so a repeated call changes nothing, even if
  // alsoBody differs from the first call.
  if (core.alwaysSimulate) return;
  // With alsoBody false, or outside normal physics, the actor's flag below still changes and the
  // body's own settings stay as they were.
  if (core.physicsMode == NORMAL_PHYSICS && alsoBody && core.body) {
    core.body->setAlwaysActive(true);
    core.body->setEnabled(true);
  }
  core.alwaysSimulate = true;
}

void Actor::makeSometimesSimulate(bool alsoBody) {
  if (!core.alwaysSimulate) return;
  if (core.physicsMode == NORMAL_PHYSICS && alsoBody && core.body) {
    // Reverses both body settings made by makeAlwaysSimulate. The body is disabled at once and
    // stays so until something enables it again.
    core.body->setAlwaysActive(false);
    core.body->setEnabled(false);
  }
  core.alwaysSimulate = false;
}

double Actor::getBounciness() const {
  if (core.physicsMode != NORMAL_PHYSICS) return 0;
  // Reads a single fixture as the answer for the whole body. A body without fixtures reads 0, the
  // same as an actor outside normal physics.
  b2Fixture* f = firstFixture(core.body.get());
  return f ? f->GetRestitution() : 0;
}

void Actor::setBounciness(double value) {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) core.body->setBounciness(value);
}

double Actor::getFriction() const {
  if (core.physicsMode != NORMAL_PHYSICS) return 0;
  b2Fixture* f = firstFixture(core.body.get());
  return f ? f->GetFriction() : 0;
}

void Actor::setFriction(double value) {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) core.body->setFriction(value);
}

// Mass data exists only with a type's body definition; without it the
// mass reads 0 and writing it changes nothing, rather than failing.
double Actor::getMass() const { return core.physicsMode == NORMAL_PHYSICS && bodyState.md ? bodyState.md->mass : 0; }

void Actor::setMass(double value) {
  // All three are needed: the mode, the stored mass data that supplies the other value, and a body
  // to receive the pair. If one is missing, nothing is stored either, so getMass keeps its old
  // result.
  if (core.physicsMode != NORMAL_PHYSICS || !bodyState.md || !core.body) return;
  bodyState.md->mass = physics::toB2Float(value);
  core.body->setMassData(bodyState.md->mass, bodyState.md->I);
}

double Actor::getAngularMass() const {
  return core.physicsMode == NORMAL_PHYSICS && bodyState.md ? bodyState.md->I : 0;
}

void Actor::setAngularMass(double value) {
  if (core.physicsMode != NORMAL_PHYSICS || !bodyState.md || !core.body) return;
  // Stored before the call below, which reads both values from md. getAngularMass then returns the
  // converted number, not the double that was passed in.
  bodyState.md->I = physics::toB2Float(value);
  core.body->setMassData(bodyState.md->mass, bodyState.md->I);
}

double Actor::getLinearDamping() const {
  // Damping is not cached in the actor: it is read from and written to the Box2D body, so without
  // one it reads 0 and a written value is dropped.
  b2Body* live = libraryBody();
  return core.physicsMode == NORMAL_PHYSICS && live ? live->GetLinearDamping() : 0;
}

void Actor::setLinearDamping(double value) {
  b2Body* live = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && live) live->SetLinearDamping(physics::toB2Float(value));
}

double Actor::getAngularDamping() const {
  b2Body* live = libraryBody();
  return core.physicsMode == NORMAL_PHYSICS && live ? live->GetAngularDamping() : 0;
}

void Actor::setAngularDamping(double value) {
  b2Body* live = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && live) live->SetAngularDamping(physics::toB2Float(value));
}

physics::B2Fixture* Actor::getLastCreatedFixture() const {
  if (core.physicsMode != NORMAL_PHYSICS) return nullptr;
  // Relies on Box2D putting each new fixture at the head of the body's list, so the head is the
  // latest one.
  return physics::B2Body::of(firstFixture(core.body.get()));
}

bool Actor::ignoresGravity() const {
  // Outside normal physics, or before a body exists, the actor's own flag answers instead of the
  // body.
  return core.physicsMode == NORMAL_PHYSICS && core.body ? core.body->isIgnoringGravity() : core.ignoreGravity;
}

void Actor::initFromBody(const std::shared_ptr<physics::B2BodyDef>& def) {
  // Both checks come before any change, so a failed call leaves the definition and the actor as
  // they were.
  if (!def) runtime::throwText("Actor " + name + ".initFromBody: no body definition given");
  ActorEngine* current = ActorEngine::current();
  physics::B2World* world = current ? current->world() : nullptr;
  if (!world) runtime::throwText("Actor " + name + ".initFromBody: no physics world to make the body in");
  // Has to be set before createBody reads the definition. It is written into the caller's own
  // object, so other holders of that definition see the change too. A Box2D body made this way
  // does not fall asleep when it comes to rest.
  def->def.allowSleep = false;
  bodyState.bodyDef = def;
  // The world is given a plain pointer to this actor, which does not keep the actor alive.
  core.body = world->createBody(*def, this);
}

double Actor::getAngleInDegrees() const {
  b2Body* live = libraryBody();
  // Box2D keeps angles in radians, while realAngle is already in degrees. A body turned by pi/2
  // reads as 90.
  return core.physicsMode == NORMAL_PHYSICS && live ? live->GetAngle() * DEGREES : core.realAngle;
}

double Actor::getAngularVelocity() const {
  b2Body* live = libraryBody();
  // The result is in radians per unit of time in both modes, although rSpeed is kept in degrees:
  // an rSpeed of 180 reads as about 3.14.
  return core.physicsMode == NORMAL_PHYSICS && live ? live->GetAngularVelocity() : core.rSpeed * RADIANS;
}

void Actor::changeAngularVelocity(double change) {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    b2Body* live = libraryBody();
    // The change is in radians, the unit of the body's own spin, so it is added without
    // conversion.
    core.body->setAngularVelocity((live ? live->GetAngularVelocity() : 0) + change);
    // Wakes the body whatever the new spin is, including a change that brings it to exactly 0.
    core.body->setAwake(true);
  } else {
    // Converted because rSpeed is in degrees: a change of pi adds 180. This keeps the unit the
    // same as what getAngularVelocity returns.
    core.rSpeed += change * DEGREES;
  }
}

void Actor::applyTorque(double torque) {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    // Box2D gathers the torque and uses it in the next step; the true argument wakes a sleeping
    // body. No fixed-rotation test is needed here, since Box2D gives such a body no turning
    // response.
    if (b2Body* live = libraryBody()) live->ApplyTorque(physics::toB2Float(torque), true);
  } else if (!core.fixedRotation) {
    // Subtracted and not converted, as games made with the engine expect.
    core.rSpeed -= torque;
  }
}

void Actor::disableRotation() {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    // Changing this flag in Box2D also zeroes the body's spin and recomputes its mass data from
    // the fixtures. The branch without a body sets a flag and leaves rSpeed as it is.
    if (b2Body* live = libraryBody()) live->SetFixedRotation(true);
  } else {
    core.fixedRotation = true;
  }
}

void Actor::enableRotation() {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (b2Body* live = libraryBody()) live->SetFixedRotation(false);
  } else {
    core.fixedRotation = false;
  }
}

void Actor::accelerate(double direction, double magnitude) {
  // The direction is in degrees. With velocity (2, 3) and magnitude 5, direction 0 gives (7, 3)
  // and direction 90 gives (2, 8).
  const double d = direction * RADIANS;
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    // A function rather than a stored value, so each use asks the body again instead of reusing a
    // velocity read earlier. Without a live body it counts as standing still.
    auto velocity = [this] {
      b2Body* live = libraryBody();
      return live ? live->GetLinearVelocity() : b2Vec2(0, 0);
    };
    setXVelocity(std::cos(d) * magnitude + velocity().x);
    // Read after the new x velocity is set.
    setYVelocity(std::sin(d) * magnitude + velocity().y);
  } else {
    setXVelocity(std::cos(d) * magnitude + core.xSpeed);
    setYVelocity(std::sin(d) * magnitude + core.ySpeed);
  }
}

void Actor::applyImpulseInDirection(double direction, double magnitude) {
  const double d = direction * RADIANS;
  // Cosine and sine form a direction of length 1, so the strength comes from magnitude alone.
  // Direction 90 passes about (0, 1).
  applyImpulse(std::cos(d), std::sin(d), magnitude);
}

void Actor::pushInDirection(double direction, double magnitude) {
  const double d = direction * RADIANS;
  push(std::cos(d), std::sin(d), magnitude);
}

void Actor::followWithOffset(const ActorPtr& leader, int32_t offsetX, int32_t offsetY) {
  if (!leader) runtime::throwText("Actor " + name + ".followWithOffset: no actor to follow");
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    b2Body* leaderBody = leader->libraryBody();
    // A follower with a body needs a leader with one, because the position is taken from the
    // leader's body. The other branch uses the leader's centre and has no such need.
    if (!leaderBody) runtime::throwText("Actor " + name + ".followWithOffset: " + leader->name + " has no body");
    // This is the leader's centre of mass in world units, which can differ from its body's origin.
    const b2Vec2 centre = leaderBody->GetWorldCenter();
    b2Body* live = libraryBody();
    // Offsets arrive in pixels and are divided by physicsScale to match world units: with a scale
    // of 10, an offset of 50 becomes 5. The follower keeps its own angle.
    core.body->setTransform(centre.x + offsetX / settings::EngineSettings::s.physicsScale,
                            centre.y + offsetY / settings::EngineSettings::s.physicsScale, live ? live->GetAngle() : 0);
  } else {
    // Moves by the difference to the target instead of setting a position. With the leader's
    // centre at 100, an offset of 20 and realX at 90, the actor moves by 30.
    moveActorBy(leader->getXCenter() + offsetX - core.realX, leader->getYCenter() + offsetY - core.realY, {}, false);
  }
}

// Handed back as held, so it can be null. The three readers below use the layer's fields and
// therefore go through requireLayer.
std::shared_ptr<scene::Layer> Actor::getLayer() const { return identity.layer; }
int32_t Actor::getLayerID() const { return requireLayer("getLayerID").ID; }
std::string Actor::getLayerName() const { return requireLayer("getLayerName").layerName; }
int32_t Actor::getLayerOrder() const { return requireLayer("getLayerOrder").order; }

namespace {

// The display parent holding the actor, or a text error naming it.
kit::DisplayObjectContainer& holder(Actor& a, const char* operation) {
  // The drawing-order methods below come through here first, so they can use the parent without a
  // null check of their own.
  if (!a.parent())
    runtime::throwText("Actor " + a.name + " (" + std::to_string(a.ID) + ")." + operation +
                       ": the actor is on no layer");
  return *a.parent();
}

}  // namespace

// The index counts among the parent's children, with 0 at the bottom. It shifts when siblings are
// added, removed or reordered, so it is not a lasting identifier.
int32_t Actor::getZIndex() { return holder(*this, "getZIndex").getChildIndex(self<kit::DisplayObject>()); }

void Actor::setZIndex(int32_t index) {
  auto& parent = holder(*this, "setZIndex");
  const int32_t last = parent.numChildren() - 1;
  // Out-of-range requests are clamped. With 4 children, 10 becomes 3 and -2 becomes 0. The actor
  // is itself a child, so last is at least 0.
  parent.setChildIndex(self<kit::DisplayObject>(), std::max(0, std::min(index, last)));
}

void Actor::moveUp() {
  auto& parent = holder(*this, "moveUp");
  auto me = self<kit::DisplayObject>();
  const int32_t at = parent.getChildIndex(me);
  // At the top already, the step is skipped, because at + 1 would lie past the last valid index.
  if (at < parent.numChildren() - 1) parent.setChildIndex(me, at + 1);
}

void Actor::moveDown() {
  auto& parent = holder(*this, "moveDown");
  auto me = self<kit::DisplayObject>();
  const int32_t at = parent.getChildIndex(me);
  if (at > 0) parent.setChildIndex(me, at - 1);
}

void Actor::moveToTop() {
  auto& parent = holder(*this, "moveToTop");
  // The actor is already counted in numChildren, so the last index is one less than the count.
  parent.setChildIndex(self<kit::DisplayObject>(), parent.numChildren() - 1);
}

void Actor::moveToBottom() { holder(*this, "moveToBottom").setChildIndex(self<kit::DisplayObject>(), 0); }

void Actor::setScreenX(double value) {
  // Turns a screen position into a scene position. The camera value is in scaled units, so it is
  // divided by SCALE first: with SCALE 2 and cameraX 300, a value of 40 becomes 190. An anchored
  // actor passes 40 straight on.
  if (!core.isHUD) value += ActorEngine::screenOf(core.engine).cameraX / settings::EngineSettings::s.SCALE;
  setX(value);
}

void Actor::setScreenY(double value) {
  if (!core.isHUD) value += ActorEngine::screenOf(core.engine).cameraY / settings::EngineSettings::s.SCALE;
  setY(value);
}

void Actor::clearFilters() { filters.clear(); }

void Actor::setFilter(const runtime::Dynamic& given) {
  // Anything but an array is ignored without an error, and the existing filters stay.
  if (!given.isArray()) return;
  // Filters are added after those already in the list, so two calls leave both sets in place. Call
  // clearFilters first to replace them. Entries that are not ColorMatrixFilter objects are
  // skipped.
  for (const auto& f : given.asArray().items)
    if (f.isObject())
      if (auto filter = std::dynamic_pointer_cast<kit::ColorMatrixFilter>(f.asObject())) filters.push_back(filter);
}

void Actor::setBlendMode(const runtime::Dynamic& mode) {
  // The fraction is cut off before the lookup, so 2.9 is looked up as 2. A value that is not a
  // number, null included, selects Normal.
  blendMode = mode.isNumber() ? kit::blendModeFromCode(static_cast<int64_t>(mode.toFloat())) : kit::BlendMode::Normal;
}

void Actor::resetBlendMode() { blendMode = kit::BlendMode::Normal; }

void Actor::removeAttachedImages() {
  for (const auto& image : drawing.attachedImages) {
    if (!image) continue;
    // Reset for each listed image, including one that has since moved to another parent.
    image->cacheParentAnchor = utils::Utils::s.zero;
    // An image now held by some other parent stays there; removeChild is called just for images
    // this actor still holds.
    if (image->parent() == this) removeChild(image);
  }
  // Cleared after the loop, which walks this same list. It also drops the actor's references to
  // the images.
  drawing.attachedImages.clear();
}

// Without an animation the result is 0, so a 0 alone does not show that an animation is set.
int32_t Actor::getCurrentFrame() const { return core.currAnimation ? core.currAnimation->getCurrentFrame() : 0; }
int32_t Actor::getNumFrames() const { return core.currAnimation ? core.currAnimation->getNumFrames() : 0; }
bool Actor::isAnimationPlaying() const { return core.currAnimation && !core.currAnimation->isFinished(); }

void Actor::addAnimation(const std::string& animName, const std::shared_ptr<graphics::BitmapAnimation>& animation) {
  // An animation already stored under this name is replaced. The current animation is not switched
  // here.
  drawing.animationMap[animName] = animation;
}

ActorPtr Actor::collideWith(const ActorPtr& other, double atX, double atY) {
  if (!other) runtime::throwText("Actor " + name + ".collideWith: no actor to test against");
  // The real position is parked in these fields while the actor stands at the trial position, so
  // nothing before the final resetReal may write to them.
  masks._x = core.realX;
  masks._y = core.realY;
  // Must come before the box test, which reads this actor's colX and colY for the trial position.
  resetReal(atX, atY);
  ActorPtr result;
  // A box test first, so masks are compared just for pairs that are close. Edges that merely touch
  // count: a box at 0 with width 10 meets one starting at 10.
  const bool overlap = other->colX <= colX + cacheWidth && other->colY <= colY + cacheHeight &&
                       colX <= other->colX + other->cacheWidth && colY <= other->colY + other->cacheHeight;
  if (overlap && flags.collidable && other->flags.collidable) {
    // A mask on this actor is tested against the other's mask, or its hitbox if it has none; with
    // neither, there is no hit. If only the other has a mask, it is tested against this actor's
    // hitbox. If neither has a mask, the box overlap is enough.
    if (masks._mask) {
      auto target = other->masks._mask ? other->masks._mask : other->masks.HITBOX;
      if (target && masks._mask->collide(*target)) result = other;
    } else if (!other->masks._mask || (masks.HITBOX && other->masks._mask->collide(*masks.HITBOX))) {
      result = other;
    }
  }
  // Every normal path through the tests reaches this line. An early return added above would leave
  // the actor standing at the trial position.
  resetReal(masks._x, masks._y);
  return result;
}

// Calls by name do not arrive here: they are bound below to separate empty functions, so code
// added to this body would not run for them.
void Actor::moveCollideX(const std::shared_ptr<actor::Collision>&, double) {}
void Actor::moveCollideY(const std::shared_ptr<actor::Collision>&, double) {}

void Actor::addRegionContact(const std::shared_ptr<physics::B2Contact>& contact) {
  if (!contact) runtime::throwText("Actor.addRegionContact: no contact");
  b2Contact* live = contact->live();
  // An ended contact has no Box2D object left to store, so it is refused rather than entered as
  // null.
  if (!live) runtime::throwText("Actor.addRegionContact: the contact has ended");
  // The table holds a plain pointer to an object Box2D owns and destroys, so the entry must be
  // removed when the contact ends. Adding the same key again replaces the pointer.
  regionContacts.insert_or_assign(contact->key(), live);
}

void Actor::removeRegionContact(const std::shared_ptr<physics::B2Contact>& contact) {
  if (!contact) runtime::throwText("Actor.removeRegionContact: no contact");
  // Needs just the key, not a live contact, so it also works after the contact has ended. A key
  // that is not in the table is ignored.
  regionContacts.erase(contact->key());
}

void describeActorProperties(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  // The strings are the names callers use at run time, so renaming a C++ method must leave them
  // alone. Plain methods are bound directly; raw ones handle their own arguments or result, as
  // with optional flags, contact checks or wrapping a fixture pointer for sharing.
  c.method("getName", &A::getName)
      .method("getIsRegion", &A::getIsRegion)
      .method("getIsTerrainRegion", &A::getIsTerrainRegion)
      .method("isDying", &A::isDying)
      .method("isPaused", &A::isPaused)
      .method("isPausable", &A::isPausable)
      .method("isAnchoredToScreen", &A::isAnchoredToScreen)
      .method("drawsImage", &A::drawsImage)
      .method("alwaysSimulates", &A::alwaysSimulates)
      .method("getBody", &A::getBody)
      .method("killSelfAfterLeavingScreen", &A::killSelfAfterLeavingScreen)
      .method("enableSmoothMotion", &A::enableSmoothMotion)
      .rawMethod("makeAlwaysSimulate",
                 [](A& a, runtime::Args args) {
                   // A missing or null argument means true, so a call without arguments affects
                   // the body as well.
                   a.makeAlwaysSimulate(args.empty() || args[0].isNull() ? true : args[0].toBool());
                   return runtime::Dynamic();
                 })
      .rawMethod("makeSometimesSimulate",
                 [](A& a, runtime::Args args) {
                   // Same default as above: with no argument, or null, the body is disabled along
                   // with clearing the flag.
                   a.makeSometimesSimulate(args.empty() || args[0].isNull() ? true : args[0].toBool());
                   return runtime::Dynamic();
                 })
      .method("getBounciness", &A::getBounciness)
      .method("setBounciness", &A::setBounciness)
      .method("getFriction", &A::getFriction)
      .method("setFriction", &A::setFriction)
      .method("getMass", &A::getMass)
      .method("setMass", &A::setMass)
      .method("getAngularMass", &A::getAngularMass)
      .method("setAngularMass", &A::setAngularMass)
      .method("getLinearDamping", &A::getLinearDamping)
      .method("setLinearDamping", &A::setLinearDamping)
      .method("getAngularDamping", &A::getAngularDamping)
      .method("setAngularDamping", &A::setAngularDamping)
      .rawMethod(
          "getLastCreatedFixture",
          [](A& a, runtime::Args) { return runtime::Dynamic(physics::B2Fixture::shared(a.getLastCreatedFixture())); })
      .method("ignoresGravity", &A::ignoresGravity)
      .method("initFromBody", &A::initFromBody)
      .method("getAngleInDegrees", &A::getAngleInDegrees)
      .method("getAngularVelocity", &A::getAngularVelocity)
      .method("changeAngularVelocity", &A::changeAngularVelocity)
      .method("applyTorque", &A::applyTorque)
      .method("disableRotation", &A::disableRotation)
      .method("enableRotation", &A::enableRotation)
      .method("accelerate", &A::accelerate)
      .method("applyImpulseInDirection", &A::applyImpulseInDirection)
      .method("pushInDirection", &A::pushInDirection)
      .method("followWithOffset", &A::followWithOffset)
      .method("getLayer", &A::getLayer)
      .method("getLayerID", &A::getLayerID)
      .method("getLayerName", &A::getLayerName)
      .method("getLayerOrder", &A::getLayerOrder)
      .method("getZIndex", &A::getZIndex)
      .method("setZIndex", &A::setZIndex)
      .method("moveUp", &A::moveUp)
      .method("moveDown", &A::moveDown)
      .method("moveToTop", &A::moveToTop)
      .method("moveToBottom", &A::moveToBottom)
      .method("setScreenX", &A::setScreenX)
      .method("setScreenY", &A::setScreenY)
      .method("clearFilters", &A::clearFilters)
      .method("setFilter", &A::setFilter)
      .method("setBlendMode", &A::setBlendMode)
      .method("resetBlendMode", &A::resetBlendMode)
      .method("removeAttachedImages", &A::removeAttachedImages)
      .method("getCurrentFrame", &A::getCurrentFrame)
      .method("getNumFrames", &A::getNumFrames)
      .method("isAnimationPlaying", &A::isAnimationPlaying)
      .method("addAnimation", &A::addAnimation)
      .method("collideWith", &A::collideWith)
      // Hooks with no behaviour.
      .rawMethod("moveCollideX", [](A&, runtime::Args) { return runtime::Dynamic(); })
      .rawMethod("moveCollideY", [](A&, runtime::Args) { return runtime::Dynamic(); })
      // A contact read from an actor's tables (B2Contact).
      .rawMethod("addRegionContact",
                 [](A& a, runtime::Args args) {
                   // A wrong argument fails in contactArgument with the operation's name in the
                   // message, before the method runs. The method's own null check serves direct
                   // C++ calls.
                   a.addRegionContact(contactArgument(args, "addRegionContact"));
                   return runtime::Dynamic();
                 })
      .rawMethod("removeRegionContact", [](A& a, runtime::Args args) {
        a.removeRegionContact(contactArgument(args, "removeRegionContact"));
        return runtime::Dynamic();
      });
}

}  // namespace quorvel::models
