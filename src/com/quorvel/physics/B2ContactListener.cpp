#include "com/quorvel/physics/B2ContactListener.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <string>

#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2Contact.h"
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

bool B2ContactListener::endedByName(const b2Contact* contact, ContactKey& key) const {
  auto found = endedByName_.find(contact);
  if (found == endedByName_.end()) return false;
  key = found->second;
  return true;
}

void B2ContactListener::BeginContact(b2Contact* contact) {
  const ContactKey key = s.KEY_LOCK++;
  keys_.insert_or_assign(contact, key);
  endedByName_.erase(contact);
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
  if (found == keys_.end()) {  // never touched, or already ended
    // The library's own end of a contact a script ended: it may go now.
    endedByName_.erase(contact);
    return;
  }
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
    // A script may have put a contact of another pair in the table, which
    // no end takes out again: one no longer keyed under its entry's key may
    // be freed, so it is not reached.
    for (const auto& [otherKey, other] : actor->regionContacts) {
      ContactKey held = 0;
      if (keyOf(other, held) && held == otherKey && touchesActor(other, region))
        return;  // still inside through another contact
    }
  }
  region->removeActor(actor);
}

void B2ContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  if (s.preSolve && contact && oldManifold) s.preSolve(*contact, *oldManifold);
}

namespace {

// A contact passed by name to `listener`: one it keyed, or one a script
// ended through it.
void checkOwnContact(const B2ContactListener& listener, const B2Contact& contact, const char* callback) {
  if (contact.keyedBy().get() != &listener)
    runtime::throwText(std::string("B2ContactListener.") + callback + ": the contact is another listener's");
}

[[noreturn]] void refuseEnded(const char* callback) {
  runtime::throwText(std::string("B2ContactListener.") + callback +
                     ": the contact has ended, and the physics library may have freed it");
}

}  // namespace

void B2ContactListener::beginContactByName(const B2Contact& contact) {
  checkOwnContact(*this, contact, "beginContact");
  if (contact.live())
    runtime::throwText("B2ContactListener.beginContact: the contact has begun already (key " +
                       std::to_string(contact.key()) + "); a contact begins once, when it starts touching");
  b2Contact* again = contact.inLibrary();
  if (!again) refuseEnded("beginContact");
  BeginContact(again);
}

void B2ContactListener::endContactByName(const B2Contact& contact) {
  checkOwnContact(*this, contact, "endContact");
  b2Contact* ending = contact.live();
  if (!ending) return;  // no key: nothing to end
  EndContact(ending);
  // Still touching in the library, which ends it later.
  endedByName_.insert_or_assign(ending, contact.key());
}

void B2ContactListener::preSolveByName(const B2Contact& contact) {
  checkOwnContact(*this, contact, "preSolve");
  b2Contact* solving = contact.inLibrary();
  if (!solving) refuseEnded("preSolve");
  // The old manifold is not read; the contact's own stands in for it.
  PreSolve(solving, solving->GetManifold());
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
  using runtime::Args;
  using runtime::Dynamic;
  // A contact read from an actor's tables; the second argument (the old
  // manifold, the impulse) is not read.
  const auto contactArg = [](Args a, const char* callback) -> const B2Contact& {
    const Dynamic v = a.empty() ? Dynamic() : a[0];
    auto contact = v.isObject() ? std::dynamic_pointer_cast<B2Contact>(v.asObject()) : nullptr;
    if (!contact)
      runtime::throwText(std::string("B2ContactListener.") + callback + " takes a " + B2Contact::staticClass().name() +
                         ", not " + runtime::describeValue(v));
    return *contact;
  };
  c.rawMethod("beginContact",
              [contactArg](B2ContactListener& l, Args a) {
                l.beginContactByName(contactArg(a, "beginContact"));
                return Dynamic();
              })
      .rawMethod("endContact",
                 [contactArg](B2ContactListener& l, Args a) {
                   l.endContactByName(contactArg(a, "endContact"));
                   return Dynamic();
                 })
      .rawMethod("preSolve",
                 [contactArg](B2ContactListener& l, Args a) {
                   l.preSolveByName(contactArg(a, "preSolve"));
                   return Dynamic();
                 })
      .rawMethod("postSolve", [contactArg](B2ContactListener&, Args a) {
        contactArg(a, "postSolve");  // does nothing, for a contact
        return Dynamic();
      });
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
