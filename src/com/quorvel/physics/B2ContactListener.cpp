#include "com/quorvel/physics/B2ContactListener.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "com/quorvel/physics/B2Body.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::physics {

namespace {

ContactActor* actorOf(const b2Fixture* fixture) {
  const B2Fixture* data = B2Body::of(fixture);
  return data ? data->actor : nullptr;
}

// A region pair has a region on one side and, on the other, an actor that
// is neither a region nor a terrain region; every other pair is ordinary.
// Returns the region and sets `other`, or null for an ordinary pair.
ContactActor* regionOfPair(ContactActor* a, ContactActor* b, ContactActor*& other) {
  if (a && b && a->isRegion() && !b->isRegion() && !b->isTerrain()) {
    other = b;
    return a;
  }
  if (a && b && b->isRegion() && !a->isRegion() && !a->isTerrain()) {
    other = a;
    return b;
  }
  return nullptr;
}

bool touchesActor(const b2Contact* contact, const ContactActor* actor) {
  return actorOf(contact->GetFixtureA()) == actor || actorOf(contact->GetFixtureB()) == actor;
}

void forget(ContactActor* actor, ContactKey key, b2Contact* contact) {
  if (actor) actor->removeContact(key, contact);
}

void record(ContactActor* actor, ContactKey key, b2Contact* contact) {
  if (actor) actor->addContact(key, contact);
}

}  // namespace

bool B2ContactListener::keyOf(const b2Contact* contact, ContactKey& key) const {
  auto found = keys_.find(contact);
  if (found == keys_.end()) return false;
  key = found->second;
  return true;
}

void B2ContactListener::BeginContact(b2Contact* contact) {
  const ContactKey key = s.KEY_LOCK++;
  keys_.insert_or_assign(contact, key);
  ContactActor* actor1 = actorOf(contact->GetFixtureA());
  ContactActor* actor2 = actorOf(contact->GetFixtureB());
  ContactActor* other = nullptr;
  if (ContactActor* region = regionOfPair(actor1, actor2, other)) {
    region->addActor(other);
    other->regionContacts.insert_or_assign(key, contact);
    return;
  }
  record(actor1, key, contact);
  record(actor2, key, contact);
}

void B2ContactListener::EndContact(b2Contact* contact) {
  auto found = keys_.find(contact);
  if (found == keys_.end()) return;  // never touched, or already ended
  const ContactKey key = found->second;
  keys_.unordered_erase(found);

  ContactActor* actor1 = actorOf(contact->GetFixtureA());
  ContactActor* actor2 = actorOf(contact->GetFixtureB());
  ContactActor* actor = nullptr;
  ContactActor* region = regionOfPair(actor1, actor2, actor);
  if (!region) {
    forget(actor1, key, contact);
    forget(actor2, key, contact);
    return;
  }
  actor->regionContacts.unordered_erase(key);
  if (!actor->recycled) {
    for (const auto& [otherKey, other] : actor->regionContacts)
      if (touchesActor(other, region)) return;  // still inside through another contact
  }
  region->removeActor(actor);
}

void B2ContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  if (s.preSolve && contact && oldManifold) s.preSolve(*contact, *oldManifold);
}

namespace {
std::shared_ptr<B2ContactListener>& sharedListener() {
  static auto listener = std::make_shared<B2ContactListener>();
  return listener;
}
}  // namespace

const std::shared_ptr<B2ContactListener>& B2ContactListener::defaultListener() { return sharedListener(); }

void B2ContactListener::setDefaultListener(std::shared_ptr<B2ContactListener> listener) {
  if (!listener) runtime::throwText("B2ContactListener.b2_defaultListener cannot be null: every world takes it");
  sharedListener() = std::move(listener);
}

HELIX_DEFINE_CLASS(B2ContactListener, "com.quorvel.physics.B2ContactListener", runtime::Object) {
  c.staticProperty(
      "b2_defaultListener", [] { return defaultListener(); },
      [](const runtime::Dynamic& v) { setDefaultListener(v.as<B2ContactListener>()); });
  // The counter reads as a float (exact to 2^53); a write that would move it
  // back, and so repeat keys, is refused.
  c.staticProperty(
      "KEY_LOCK", [] { return double(s.KEY_LOCK); },
      [](const runtime::Dynamic& v) {
        const double next = v.toFloat();
        if (!(next >= double(s.KEY_LOCK)) || next >= 9007199254740992.0) {
          runtime::trace("B2ContactListener.KEY_LOCK: refused " + v.toString() + ", contact keys only move forward");
          return;
        }
        s.KEY_LOCK = ContactKey(next);
      });
}

}  // namespace quorvel::physics
