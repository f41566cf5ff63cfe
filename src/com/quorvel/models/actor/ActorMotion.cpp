// Where an actor is and how it is moved by hand: the left-top position
// scripts read and write in each physics mode, the reference point and
// collision box (resetReal), the simple-physics move that walks pixel by
// pixel through the groups it collides with, and angle reads and writes.
//
// Two positions exist. realX, realY is the reference point in pixels; in
// normal physics the body is the reference and realX, realY follow it in
// the per-step update. Scripts see the left-top corner: the reference minus
// the floored half frame size and the origin offset. Regions and terrain
// regions see the body's centre minus exactly half their size.
//
// Depends on: the engine settings and screen values, the physics body
// wrapper, the collision record. Does not: run tweens (ActorTweens.cpp) or
// build the collision records of a move (ActorCollisions.cpp).
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/AngleUnits.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

std::string who(const Actor& a) { return "Actor " + a.name + " (" + std::to_string(a.ID) + ")"; }

std::string text(double v) { return runtime::floatToString(v); }

void requirePosition(const Actor& a, const char* operation, double v) {
  if (!std::isfinite(v))
    runtime::throwText(who(a) + "." + operation + ": the position " + text(v) + " is not a finite number of pixels");
  if (std::fabs(v) > Actor::MAX_COORDINATE)
    runtime::throwText(who(a) + "." + operation + ": the position " + text(v) + " lies more than " +
                       text(Actor::MAX_COORDINATE) + " pixels from the scene's origin");
}

void requireMove(const Actor& a, const char* operation, double dx, double dy) {
  const std::string pair = "(" + text(dx) + ", " + text(dy) + ")";
  if (!std::isfinite(dx) || !std::isfinite(dy))
    runtime::throwText(who(a) + "." + operation + ": the move " + pair + " is not a finite number of pixels");
  if (std::fabs(dx) > Actor::MAX_MOVE || std::fabs(dy) > Actor::MAX_MOVE)
    runtime::throwText(who(a) + "." + operation + ": the move " + pair + " covers more than " + text(Actor::MAX_MOVE) +
                       " pixels on an axis");
}

// int(floor(v)) and int(ceil(v)), guarded: NaN gives 0 and values beyond
// the integer range saturate instead of being undefined.
double floorInt(double v) { return runtime::floorToInt(v); }
double ceilInt(double v) { return runtime::truncToInt(std::ceil(v)); }

// Half the frame size as the left-top position takes it off: floored.
double halfWidth(const Actor& a) { return floorInt(a.cacheWidth * 0.5); }
double halfHeight(const Actor& a) { return floorInt(a.cacheHeight * 0.5); }

// The library body of a normal-physics actor, or null: an actor built on a
// mask (tile-layer terrain) has none in any mode, and a body whose creation
// waits for the end of a world step has none yet. Without one the actor is
// placed by its reference point, as in minimal physics.
b2Body* liveBody(const Actor& a) {
  if (settings::EngineSettings::s.NO_PHYSICS || a.core.physicsMode != Actor::NORMAL_PHYSICS || !a.core.body)
    return nullptr;
  return a.core.body->body();
}

}  // namespace

double Actor::getX(bool rounded) {
  double v;
  b2Body* b = liveBody(*this);
  if (!b)
    v = core.realX - halfWidth(*this) - currOffsetX;
  else if (core.isRegion || core.isTerrainRegion)
    v = settings::EngineSettings::toPixelUnits(b->GetPosition().x) - cacheWidth * 0.5;
  else
    v = b->GetPosition().x * settings::EngineSettings::s.physicsScale - halfWidth(*this) - currOffsetX;
  return rounded ? floorInt(v + 0.5) : v;
}

double Actor::getY(bool rounded) {
  double v;
  b2Body* b = liveBody(*this);
  if (!b)
    v = core.realY - halfHeight(*this) - currOffsetY;
  else if (core.isRegion || core.isTerrainRegion)
    v = settings::EngineSettings::toPixelUnits(b->GetPosition().y) - cacheHeight * 0.5;
  else
    v = b->GetPosition().y * settings::EngineSettings::s.physicsScale - halfHeight(*this) - currOffsetY;
  return rounded ? floorInt(v + 0.5) : v;
}

double Actor::getXCenter() {
  b2Body* b = liveBody(*this);
  if (!b) return core.realX - currOffsetX;
  return floorInt(settings::EngineSettings::toPixelUnits(b->GetWorldCenter().x) - currOffsetX + 0.5);
}

double Actor::getYCenter() {
  b2Body* b = liveBody(*this);
  if (!b) return core.realY - currOffsetY;
  return floorInt(settings::EngineSettings::toPixelUnits(b->GetWorldCenter().y) - currOffsetY + 0.5);
}

double Actor::getScreenX() {
  const double x = getX(true);
  return core.isHUD ? x : x - ActorEngine::screenOf(core.engine).cameraX / settings::EngineSettings::s.SCALE;
}

double Actor::getScreenY() {
  const double y = getY(true);
  return core.isHUD ? y : y - ActorEngine::screenOf(core.engine).cameraY / settings::EngineSettings::s.SCALE;
}

void Actor::setX(double value, bool resetSpeed, bool noCollision) {
  requirePosition(*this, "setX", value);
  const double reference = halfWidth(*this) + value + currOffsetX;
  b2Body* b = liveBody(*this);
  if (core.physicsMode == SIMPLE_PHYSICS) {
    // Only an actor that asks for continuous collision walks into others.
    const runtime::Dynamic groups =
        !noCollision && motion.continuousCollision ? identity.groupsToCollideWith : runtime::Dynamic();
    requireMove(*this, "setX", reference - core.realX, 0);
    moveActorBy(reference - core.realX, 0, groups, false);
  } else if (!b) {
    resetReal(reference, core.realY);
  } else {
    const double x = core.isRegion || core.isTerrainRegion ? value : reference;
    bodyState.dummy.Set(static_cast<float>(settings::EngineSettings::toPhysicalUnits(x)), b->GetPosition().y);
    core.body->setTransform(bodyState.dummy.x, bodyState.dummy.y, b->GetAngle());
    if (resetSpeed) core.body->setLinearVelocity(bodyState.zero.x, bodyState.zero.y);
  }
  core.updateMatrix = true;
  if (motion.snapOnSet) {
    motion.drawX = core.realX;
    motion.drawY = core.realY;
  }
}

void Actor::setY(double value, bool resetSpeed, bool noCollision) {
  requirePosition(*this, "setY", value);
  const double reference = halfHeight(*this) + value + currOffsetY;
  b2Body* b = liveBody(*this);
  if (core.physicsMode == SIMPLE_PHYSICS) {
    const runtime::Dynamic groups =
        !noCollision && motion.continuousCollision ? identity.groupsToCollideWith : runtime::Dynamic();
    requireMove(*this, "setY", 0, reference - core.realY);
    moveActorBy(0, reference - core.realY, groups, false);
  } else if (!b) {
    resetReal(core.realX, reference);
  } else {
    const double y = core.isRegion || core.isTerrainRegion ? value : reference;
    bodyState.dummy.Set(b->GetPosition().x, static_cast<float>(settings::EngineSettings::toPhysicalUnits(y)));
    core.body->setTransform(bodyState.dummy.x, bodyState.dummy.y, b->GetAngle());
    if (resetSpeed) core.body->setLinearVelocity(bodyState.zero.x, bodyState.zero.y);
  }
  core.updateMatrix = true;
  if (motion.snapOnSet) {
    motion.drawX = core.realX;
    motion.drawY = core.realY;
  }
}

void Actor::setXY(double x, double y, bool resetSpeed, bool noCollision) {
  requirePosition(*this, "setXY", x);
  requirePosition(*this, "setXY", y);
  const double referenceX = halfWidth(*this) + x + currOffsetX;
  const double referenceY = halfHeight(*this) + y + currOffsetY;
  b2Body* b = liveBody(*this);
  if (core.physicsMode == SIMPLE_PHYSICS) {
    const runtime::Dynamic groups =
        !noCollision && motion.continuousCollision ? identity.groupsToCollideWith : runtime::Dynamic();
    requireMove(*this, "setXY", referenceX - core.realX, referenceY - core.realY);
    moveActorBy(referenceX - core.realX, referenceY - core.realY, groups, false);
  } else if (!b) {
    resetReal(referenceX, referenceY);
  } else {
    const bool centred = core.isRegion || core.isTerrainRegion;
    bodyState.dummy.Set(static_cast<float>(settings::EngineSettings::toPhysicalUnits(centred ? x : referenceX)),
                        static_cast<float>(settings::EngineSettings::toPhysicalUnits(centred ? y : referenceY)));
    core.body->setTransform(bodyState.dummy.x, bodyState.dummy.y, b->GetAngle());
    if (resetSpeed) core.body->setLinearVelocity(bodyState.zero.x, bodyState.zero.y);
  }
  core.updateMatrix = true;
  if (motion.snapOnSet) {
    motion.drawX = core.realX;
    motion.drawY = core.realY;
  }
}

void Actor::setXCenter(double value) {
  requirePosition(*this, "setXCenter", value);
  setX(value - getWidth() * 0.5);
}

void Actor::setYCenter(double value) {
  requirePosition(*this, "setYCenter", value);
  setY(value - getHeight() * 0.5);
}

void Actor::setLocation(double x, double y) {
  requirePosition(*this, "setLocation", x);
  requirePosition(*this, "setLocation", y);
  core.realX = x;
  core.realY = y;
  setXY(x, y, false, true);
}

void Actor::resetReal(double x, double y) {
  core.realX = x;
  core.realY = y;
  colX = x - halfWidth(*this) - currOffsetX;
  colY = y - halfHeight(*this) - currOffsetY;
}

namespace {

// The hitbox of the actor's mask that the last overlap test tried, if it
// was one.
const physics::collision::Hitbox* lastTestedHitbox(const std::shared_ptr<physics::collision::Mask>& shape) {
  if (!shape) return nullptr;
  auto tested = shape->lastCheckedMask.lock();
  return dynamic_cast<const physics::collision::Hitbox*>(tested.get());
}

}  // namespace

double Actor::adjustByWidth(bool towardsRight) {
  const physics::collision::Hitbox* m = lastTestedHitbox(masks._mask);
  const double w = cacheWidth;
  if (!m) return w * 0.5;
  return towardsRight ? w * 0.5 - (w - (m->_x + m->_width)) : w * 0.5 - m->_x;
}

double Actor::adjustByHeight(bool towardsBottom) {
  const physics::collision::Hitbox* m = lastTestedHitbox(masks._mask);
  const double h = cacheHeight;
  if (!m) return h * 0.5;
  return towardsBottom ? h * 0.5 - (h - (m->_y + m->_height)) : h * 0.5 - m->_y;
}

void Actor::moveActorBy(double dx, double dy, const runtime::Dynamic& groups, bool alwaysStep) {
  requireMove(*this, "moveActorBy", dx, dy);
  if (dx == 0 && dy == 0) return;
  forgetMoveCollisions();
  if (groups.isNull()) {
    core.realX += dx;
    core.realY += dy;
  } else {
    if (dx != 0) {
      const double target = dx > 0 ? ceilInt(core.realX + dx) : floorInt(core.realX + dx);
      if (!flags.collidable || (!alwaysStep && !blockedAt(groups, target, core.realY)))
        core.realX += dx;
      else
        stepAlong(true, dx, groups);
    }
    if (dy != 0) {
      const double target = dy > 0 ? ceilInt(core.realY + dy) : floorInt(core.realY + dy);
      if (!flags.collidable || (!alwaysStep && !blockedAt(groups, core.realX, target)))
        core.realY += dy;
      else
        stepAlong(false, dy, groups);
    }
  }
  resetReal(core.realX, core.realY);
}

void Actor::stepAlong(bool horizontal, double distance, const runtime::Dynamic& groups) {
  double& real = horizontal ? core.realX : core.realY;
  // Each step but the last is a whole pixel and the last takes the rest
  // exactly, so the walk ends after ceil(|distance|) steps; the count is
  // a second guard.
  const auto most = static_cast<int64_t>(std::ceil(MAX_MOVE));
  for (int64_t n = 0; distance != 0 && n < most; ++n) {
    double step = std::fabs(distance) >= 1 ? 1 : std::fabs(distance);
    if (distance <= 0) step = -step;
    const double t = step > 0 ? ceilInt(real + step) : floorInt(real + step);
    const double atX = horizontal ? t : core.realX;
    const double atY = horizontal ? core.realY : t;
    enterRegionAt(atX, atY);
    if (blockedAt(groups, atX, atY)) {
      if (auto hit = horizontal ? solidCollisionFound(step, 0) : solidCollisionFound(0, step)) {
        (horizontal ? core.xSpeed : core.ySpeed) = 0;
        if (hit->useBounds && hit->bounds) {
          const kit::Rectangle& r = *hit->bounds;
          if (horizontal)
            real = step > 0 ? r.x - ceilInt(adjustByWidth(true)) : r.x + r.width + floorInt(adjustByWidth(false));
          else
            real = step > 0 ? r.y - ceilInt(adjustByHeight(true)) : r.y + r.height + floorInt(adjustByHeight(false));
        }
        return;
      }
    }
    real += step;
    distance -= step;
  }
}

bool Actor::blockedAt(const runtime::Dynamic& groups, double x, double y) {
  if (!collideTypes(groups, x, y).isNull()) return true;
  // collideTypes names only actors met for the first time in this move, so
  // an actor met by an earlier test (the whole-move test above all) must
  // still stop the pixel steps that reach it.
  for (const ActorPtr& met : masks.collidedList)
    if (met && collideWith(met, x, y)) return true;
  return false;
}

void Actor::enterRegionAt(double x, double y) {
  const runtime::Dynamic found = collide(runtime::Dynamic(-2), x, y);
  if (!found.isObject()) return;
  if (auto* region = dynamic_cast<Actor*>(found.asObject().get()); region && region->core.isRegion)
    region->addActor(this);
}

std::shared_ptr<actor::Collision> Actor::solidCollisionFound(double xDir, double yDir) {
  const runtime::Dynamic found = getAllCollisionInfo(xDir, yDir);
  return found.isObject() ? std::dynamic_pointer_cast<actor::Collision>(found.asObject()) : nullptr;
}

void Actor::forgetMoveCollisions() {
  // The records of the last move stay in the table but are no longer
  // delivered unless met again, and the actors it met are forgotten.
  clearCollisionInfoList();
  clearCollidedList();
}

void Actor::moveActorTo(double x, double y, const runtime::Dynamic& groups, bool alwaysStep) {
  requirePosition(*this, "moveActorTo", x);
  requirePosition(*this, "moveActorTo", y);
  requireMove(*this, "moveActorTo", x - core.realX, y - core.realY);
  moveActorBy(x - core.realX, y - core.realY, groups, alwaysStep);
}

void Actor::moveActorTowards(double x, double y, double distance, const runtime::Dynamic& groups, bool alwaysStep) {
  requirePosition(*this, "moveActorTowards", x);
  requirePosition(*this, "moveActorTowards", y);
  requireMove(*this, "moveActorTowards", distance, 0);
  kit::Point spare;
  kit::Point& p = masks._point ? *masks._point : spare;
  p.x = x - core.realX;
  p.y = y - core.realY;
  // Scaled to the length asked for; a zero direction stays zero.
  if (p.x != 0 || p.y != 0) {
    const double norm = distance / std::sqrt(p.x * p.x + p.y * p.y);
    p.x *= norm;
    p.y *= norm;
  }
  moveActorBy(p.x, p.y, groups, alwaysStep);
}

void Actor::rotate(double angle, bool inRadians) {
  const double radians = inRadians ? angle : angle * RADIANS;
  const double degrees = inRadians ? angle * DEGREES : angle;
  if (b2Body* b = liveBody(*this))
    core.body->setTransform(b->GetPosition().x, b->GetPosition().y, b->GetAngle() + radians);
  else
    core.realAngle += degrees;
}

void Actor::setAngle(double angle, bool inRadians) {
  const double radians = inRadians ? angle : angle * RADIANS;
  const double degrees = inRadians ? angle * DEGREES : angle;
  if (b2Body* b = liveBody(*this))
    core.body->setTransform(b->GetPosition().x, b->GetPosition().y, radians);
  else
    core.realAngle = degrees;
  core.updateMatrix = true;
}

double Actor::getAngle() const {
  if (b2Body* b = liveBody(*this)) return b->GetAngle();
  return core.realAngle * RADIANS;
}

namespace {

// An optional flag of a call by name: absent or null takes the default.
}  // namespace

void describeActorMotion(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  using runtime::Args;
  using runtime::Dynamic;
  // Position reads round unless told not to; angles are in radians unless
  // told otherwise. The other optional arguments default to false or null,
  // which is what a missing argument reads as.
  c.rawMethod("getX", [](A& a, Args args) { return Dynamic(a.getX(runtime::argOr<bool>(args, 0, true))); })
      .rawMethod("getY", [](A& a, Args args) { return Dynamic(a.getY(runtime::argOr<bool>(args, 0, true))); })
      .method("getXCenter", &A::getXCenter)
      .method("getYCenter", &A::getYCenter)
      .method("getScreenX", &A::getScreenX)
      .method("getScreenY", &A::getScreenY)
      .method("setX", &A::setX)
      .method("setY", &A::setY)
      .method("setXY", &A::setXY)
      .method("setXCenter", &A::setXCenter)
      .method("setYCenter", &A::setYCenter)
      .method("setLocation", &A::setLocation)
      .method("resetReal", &A::resetReal)
      .method("adjustByWidth", &A::adjustByWidth)
      .method("adjustByHeight", &A::adjustByHeight)
      .method("moveActorBy", &A::moveActorBy)
      .method("moveActorTo", &A::moveActorTo)
      .method("moveActorTowards", &A::moveActorTowards)
      .rawMethod("rotate",
                 [](A& a, Args args) {
                   a.rotate(runtime::argOr<double>(args, 0, 0), runtime::argOr<bool>(args, 1, true));
                   return Dynamic();
                 })
      .rawMethod("setAngle",
                 [](A& a, Args args) {
                   a.setAngle(runtime::argOr<double>(args, 0, 0), runtime::argOr<bool>(args, 1, true));
                   return Dynamic();
                 })
      .method("getAngle", &A::getAngle);
}

}  // namespace quorvel::models
