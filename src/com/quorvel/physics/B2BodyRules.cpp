// B2World's body rules, run before each world step (see B2World.h): the
// screen box, then the walk of the islands the step will build, which
// decides the paused bodies.
//
// The library offers no hook inside its island building, so the walk
// follows its rules from outside: an island starts at an awake, enabled,
// non-static body (a paused body never starts one), and grows through
// touching, enabled contacts without sensors and through joints to enabled
// bodies, asleep or paused ones included, but never across a static body.
// A paused body must be awake to be solved with the velocity it has (the
// library wakes a sleeping body it reaches, but sleep has cleared the
// velocity), and asleep otherwise, so that it starts no island.
//
// The walk sees the contacts as the last step left them. A contact that
// begins in the coming step's contact update still takes a paused body
// along, but from rest (the library wakes it); one that ends there leaves a
// paused body awake for that one step.
#include <box2d/box2d.h>

#include <algorithm>

#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"

namespace quorvel::physics {

void B2World::applyBodyRules() {
  // Most steps have no paused body: no walk then.
  if (!applyScreenBox()) return;
  markIslandReach();
  holdPausedBodies();
}

bool B2World::applyScreenBox() {
  const b2AABB& box = *screenBox_;
  bool pausedBodies = false;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    B2Body* r = B2Body::of(b);
    if (!r) continue;  // a body the engine did not make keeps the library's rules only
    const bool onScreen = r->isOnScreen(box);
    if (!b->IsEnabled() && !r->alwaysActive_ && onScreen) {
      b->SetEnabled(true);
      b->SetAwake(true);
    }
    // Paused bodies wait for the island walk.
    if (r->paused_ && b->IsEnabled() && b->GetType() != b2_staticBody) pausedBodies = true;
    if (!b->IsAwake() || !b->IsEnabled() || r->paused_) continue;
    if (b->GetType() == b2_staticBody) continue;
    if (!r->alwaysActive_ && !onScreen) {
      // Disabling ends its contacts through the listener, and the library
      // wakes the bodies of touching contacts it destroys: sleep comes last,
      // and stops it, so it comes back at rest.
      b->SetEnabled(false);
      b->SetAwake(false);
    }
  }
  return pausedBodies;
}

bool B2World::markReached(b2Body* body) {
  if (B2Body* r = B2Body::of(body)) {
    if (r->reachedInPass_ == rulesPass_) return false;
    r->reachedInPass_ = rulesPass_;
    return true;
  }
  if (std::find(reachedWithoutRecord_.begin(), reachedWithoutRecord_.end(), body) != reachedWithoutRecord_.end())
    return false;
  reachedWithoutRecord_.push_back(body);
  return true;
}

void B2World::markIslandReach() {
  if (++rulesPass_ == 0) {
    // The pass number wrapped: no old mark may look like this pass's.
    for (auto& record : bodies_) record->reachedInPass_ = 0;
    rulesPass_ = 1;
  }
  reachedWithoutRecord_.clear();
  for (b2Body* seed = world_->GetBodyList(); seed; seed = seed->GetNext()) {
    if (!seed->IsAwake() || !seed->IsEnabled() || seed->GetType() == b2_staticBody) continue;
    const B2Body* record = B2Body::of(seed);
    if (record && record->paused_) continue;
    if (!markReached(seed)) continue;  // already in an island of an earlier seed
    walkStack_.push_back(seed);
    while (!walkStack_.empty()) {
      b2Body* b = walkStack_.back();
      walkStack_.pop_back();
      if (b->GetType() == b2_staticBody) continue;  // islands stop at static bodies
      for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
          continue;
        if (markReached(e->other)) walkStack_.push_back(e->other);
      }
      for (b2JointEdge* e = b->GetJointList(); e; e = e->next) {
        if (!e->other->IsEnabled()) continue;
        if (markReached(e->other)) walkStack_.push_back(e->other);
      }
    }
  }
}

void B2World::holdPausedBodies() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    B2Body* r = B2Body::of(b);
    if (!r || !r->paused_ || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    if (r->reachedInPass_ == rulesPass_) {
      // Taken along by a moving body: it goes on from the velocity it had
      // when sleep held it, and that velocity is the live one from now on.
      if (!b->IsAwake() && r->velocitySaved_) {
        b->SetAwake(true);
        b->SetLinearVelocity(r->savedVelocity_);
        b->SetAngularVelocity(r->savedAngularVelocity_);
      }
      r->velocitySaved_ = false;
    } else if (b->IsAwake()) {
      r->savedVelocity_ = b->GetLinearVelocity();
      r->savedAngularVelocity_ = b->GetAngularVelocity();
      r->velocitySaved_ = true;
      b->SetAwake(false);
    }
  }
}

}  // namespace quorvel::physics
