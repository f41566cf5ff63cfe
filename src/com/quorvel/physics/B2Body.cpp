/*
 * Changes Box2D bodies through records that can exist before and after their body does, so library
 * calls on the body sit behind a null check. Setters that take coordinates or other real numbers
 * reject non-finite ones before anything changes. Several changes the library forbids in a locked
 * world go as closures to the world's apply, which may run them later, while velocity, friction
 * and waking act directly. User data on library objects leads back to the records.
 */
#include "com/quorvel/physics/B2Body.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {

void requireFinite(const char* what, std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) runtime::throwText(std::string("B2Body.") + what + ": the value is not a finite number");
}

}  // namespace

// A fixture kept past its body (by a collision record or a script) points
// at no body or actor that is gone.
B2Body::~B2Body() {
  for (auto& fixture : fixtures_) fixture->detach();
}

// Each fixture holds its own actor pointer, so clearing only the body's would leave the others
// pointing at an actor that is gone.
void B2Body::forgetActor() {
  actor_ = nullptr;
  for (auto& fixture : fixtures_) fixture->actor = nullptr;
}

void B2Fixture::detach() {
  fixture = nullptr;
  body = nullptr;
  actor = nullptr;
}

std::shared_ptr<B2Fixture> B2Fixture::shared(B2Fixture* fixture) {
  return fixture ? std::static_pointer_cast<B2Fixture>(fixture->weak_from_this().lock()) : nullptr;
}

// The library stores the record's address as an integer, 0 for none. The const_cast is only for
// calling GetUserData; nothing is written.
B2Body* B2Body::of(const b2Body* body) {
  return body ? reinterpret_cast<B2Body*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

B2Fixture* B2Body::of(const b2Fixture* fixture) {
  return fixture ? reinterpret_cast<B2Fixture*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

void B2Body::setPaused(bool paused) {
  paused_ = paused;
  if (paused || !velocitySaved_) return;
  // Cleared even if the body is awake by now: it then has newer motion, and the old velocity must
  // not come back at a later unpause.
  velocitySaved_ = false;
  // Still asleep from the rules pass: nothing took it along since, so it
  // goes on as it was when it was paused.
  if (body_ && !body_->IsAwake() && body_->IsEnabled()) {
    // Needed on its own because the library's velocity setters wake a body only for a non-zero
    // velocity.
    body_->SetAwake(true);
    body_->SetLinearVelocity(savedVelocity_);
    body_->SetAngularVelocity(savedAngularVelocity_);
  }
}

void B2Body::setIgnoreGravity(bool ignore) {
  ignoreGravity_ = ignore;
  if (body_) body_->SetGravityScale(ignore ? 0.0f : 1.0f);
}

void B2Body::setFriction(double friction) {
  requireFinite("setFriction", {friction});
  if (!body_) return;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetFriction(float(friction));
  // A contact keeps the friction mixed when it was made, so it is mixed again here, after the
  // fixtures have their new values.
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void B2Body::setBounciness(double bounciness) {
  requireFinite("setBounciness", {bounciness});
  if (!body_) return;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetRestitution(float(bounciness));
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void B2Body::setOrigin(double x, double y) {
  requireFinite("origin", {x, y});
  origin.Set(float(x), float(y));
}

void B2Body::setSize(double width, double height) {
  requireFinite("size", {width, height});
  size.Set(float(width), float(height));
}

bool B2Body::isOnScreen(const b2AABB& box) const {
  if (!body_) return false;
  const b2Vec2& p = body_->GetPosition();
  // A body at x = 10 with an origin of -1 and a size of 2 covers 9 to 11, so a box ending at 9
  // still touches it. The body's angle plays no part.
  const float left = p.x + origin.x;
  const float top = p.y + origin.y;
  return box.lowerBound.x <= left + size.x && box.lowerBound.y <= top + size.y && left <= box.upperBound.x &&
         top <= box.upperBound.y;
}

void B2Body::setTransform(double x, double y, double angle) {
  requireFinite("setTransform", {x, y, angle});
  if (!world_) return;
  // The closure may run after the step, so it holds a shared pointer that keeps the record alive,
  // and it looks at body_ only then, as the body may have been created or destroyed meanwhile.
  world_->apply([self = self<B2Body>(), p = b2Vec2(float(x), float(y)), a = float(angle)] {
    if (self->body_) self->body_->SetTransform(p, a);
  });
}

void B2Body::setPositionFast(double x, double y) {
  requireFinite("setPositionFast", {x, y});
  if (!body_ || world_->isLocked()) return;
  body_->SetTransform(b2Vec2(float(x), float(y)), body_->GetAngle());
}

void B2Body::setEnabled(bool enabled) {
  if (!world_) return;
  world_->apply([self = self<B2Body>(), enabled] {
    if (self->body_) self->body_->SetEnabled(enabled);
  });
}

void B2Body::setAwake(bool awake) {
  if (body_) body_->SetAwake(awake);
}

void B2Body::setType(int32_t type) {
  if (!world_) return;
  const b2BodyType t = type == 0 ? b2_staticBody : type == 1 ? b2_kinematicBody : b2_dynamicBody;
  world_->apply([self = self<B2Body>(), t] {
    if (self->body_) self->body_->SetType(t);
  });
}

void B2Body::setMassData(double mass, double inertia) {
  requireFinite("setMassData", {mass, inertia});
  if (!world_) return;
  world_->apply([self = self<B2Body>(), mass = toB2Float(mass), inertia = toB2Float(inertia)] {
    if (!self->body_) return;
    b2MassData data;
    data.mass = mass;
    // The centre of mass is put at the body's origin, so the inertia is about that point. Changing
    // the type or adding a fixture with density makes the library compute the mass data anew, so
    // this call belongs after those.
    data.center.SetZero();
    data.I = inertia;
    self->body_->SetMassData(&data);
  });
}

void B2Body::setLinearVelocity(double x, double y) {
  requireFinite("setLinearVelocity", {x, y});
  if (body_) body_->SetLinearVelocity(b2Vec2(float(x), float(y)));
}

void B2Body::setAngularVelocity(double velocity) {
  requireFinite("setAngularVelocity", {velocity});
  if (body_) body_->SetAngularVelocity(float(velocity));
}

HELIX_DEFINE_CLASS(B2Fixture, "com.quorvel.physics.B2Fixture", runtime::Object) {
  c.field("groupID", &B2Fixture::groupID)
      .rawMethod("getBody",
                 [](B2Fixture& f, runtime::Args) {
                   return f.body ? runtime::Dynamic(f.body->weak_from_this().lock()) : runtime::Dynamic();
                 })
      // The fixture's actor, as the library's user data names it.
      .rawMethod("getUserData", [](B2Fixture& f, runtime::Args) {
        // ContactActor need not be a runtime object, so the cast crosses over to that type; an
        // actor that is not one, or no actor, reads as null.
        auto* object = dynamic_cast<runtime::Object*>(f.actor);
        return object ? runtime::Dynamic(object->weak_from_this().lock()) : runtime::Dynamic();
      });
}

HELIX_DEFINE_CLASS(B2Body, "com.quorvel.physics.B2Body", runtime::Object) {
  c.field("groupID", &B2Body::groupID)
      .method("isPaused", &B2Body::isPaused)
      .method("setPaused", &B2Body::setPaused)
      .method("isAlwaysActive", &B2Body::isAlwaysActive)
      .method("setAlwaysActive", &B2Body::setAlwaysActive)
      .method("isIgnoringGravity", &B2Body::isIgnoringGravity)
      .method("setIgnoreGravity", &B2Body::setIgnoreGravity)
      .method("setFriction", &B2Body::setFriction)
      .method("setBounciness", &B2Body::setBounciness)
      .method("setPositionFast", &B2Body::setPositionFast)
      .method("setOrigin", &B2Body::setOrigin)
      .method("setSize", &B2Body::setSize)
      // Two edge shapes (B2EdgeShape) linked at their shared corner.
      .rawMethod("connectEdges", [](B2Body&, runtime::Args a) {
        auto edge1 = runtime::argAt<runtime::Dynamic>(a, 0).as<B2EdgeShape>();
        auto edge2 = runtime::argAt<runtime::Dynamic>(a, 1).as<B2EdgeShape>();
        if (!edge1 || !edge2) runtime::throwNullReference();
        return B2EdgeShape::connect(edge1->edge, edge2->edge, runtime::argAt<double>(a, 2));
      });
}

}  // namespace quorvel::physics
