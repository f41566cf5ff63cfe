// The contact listener: gives every contact that begins touching a key,
// records it in the two actors' contact tables or, when one side is a
// region, turns it into region membership, and hands each contact to the
// collision responses before it is solved.
//
// Keys come from one process-wide 64-bit counter that never resets, so they
// never repeat within a run. The key of a contact lives in this listener's
// side table from its begin to its end; ending a contact without a key
// (never touched, or already ended by hand or by the library) changes
// nothing, so an end may safely come twice.
//
// The four callbacks also answer by name, for a contact read from an
// actor's tables (B2Contact). A contact a script ends that way still touches
// in the library, which reports its real end later: until then the listener
// remembers it, so that the script may begin it again. A contact the library
// may have freed is never reached.
//
// Depends on: Box2D's callback interface, ContactActor, B2Body. Does not:
// build collision records or fire listeners (the actor and region updates
// do, after the step), or create or destroy bodies.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>
#include "com/quorvel/physics/ContactActor.h"
#include "runtime/Object.h"

namespace quorvel::physics {

using PreSolveHook = void (*)(b2Contact& contact, const b2Manifold& oldManifold);

struct B2ContactListenerStatics {
  ContactKey KEY_LOCK = 0;  // the next key; never reset, not even by a restart
  // What runs before each contact is solved; the models' start-up points it
  // at the collision responses, which disable a contact between groups with
  // the "sensor" response. Null does nothing.
  PreSolveHook preSolve = nullptr;
};

class B2Contact;

class B2ContactListener : public runtime::Object, public b2ContactListener {
  HELIX_CLASS(B2ContactListener)
 public:
  B2ContactListener() { keys_.reserve(64); }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  // The key of a touching contact; false when it has none.
  bool keyOf(const b2Contact* contact, ContactKey& key) const;
  size_t keyedContacts() const { return keys_.size(); }
  // Forgets the contact's key without ending it (its world is going).
  void forgetKey(const b2Contact* contact) {
    keys_.erase(contact);
    endedByName_.erase(contact);
  }
  // Whether the contact was ended by name while touching and the library
  // has not ended it since; `key` is the key it had.
  bool endedByName(const b2Contact* contact, ContactKey& key) const;

  // The callbacks by name, on a contact read from an actor's tables.
  // Beginning one that has begun already is refused (its old key would stay
  // in the tables after the library frees it), as is every call on a
  // contact the library may have freed, except an end, which then does
  // nothing like any end of a contact without a key.
  void beginContactByName(const B2Contact& contact);
  void endContactByName(const B2Contact& contact);
  void preSolveByName(const B2Contact& contact);

  static inline B2ContactListenerStatics s{};
  // The listener every world takes (`b2_defaultListener`), made on first
  // use; its side table holds the keys of every world's contacts.
  static const std::shared_ptr<B2ContactListener>& defaultListener();
  // Worlds made afterwards take this one; null is a text error.
  static void setDefaultListener(std::shared_ptr<B2ContactListener> listener);

 private:
  tsl::ordered_map<const b2Contact*, ContactKey> keys_;
  tsl::ordered_map<const b2Contact*, ContactKey> endedByName_;
};

}  // namespace quorvel::physics
