// A contact of the physics world as scripts see it in an actor's contact
// tables: its key and its two fixtures.
//
// The world owns the contact and frees it when the fixtures part, while a
// script may keep this object as long as it likes: each read first asks
// the contact listener that keyed the contact whether it still holds it
// under the same key (keys never repeat), so a contact that has ended
// reads as one with no fixtures that does not touch, and a freed contact
// is never reached.
//
// Depends on: Box2D's contact, the contact listener, B2Body. Does not:
// change the contact, or keep it alive.
#pragma once

#include <memory>

#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/ContactActor.h"
#include "runtime/Object.h"

class b2Contact;

namespace quorvel::physics {

class B2ContactListener;

class B2Contact : public runtime::Object {
  HELIX_CLASS(B2Contact)
 public:
  // A view of `contact`, held under `key` in the tables of the contact
  // listener every world takes.
  B2Contact(const b2Contact* contact, ContactKey key);

  // The key, as the actor's tables list it.
  int32_t getKey() const { return static_cast<int32_t>(key_); }
  // The library's contact while it lasts; null once it has ended.
  const b2Contact* live() const;
  bool isTouching() const;
  // The records of its two fixtures; null once it has ended.
  B2FixturePtr getFixtureA() const;
  B2FixturePtr getFixtureB() const;

 private:
  const b2Contact* contact_;
  ContactKey key_;
  std::weak_ptr<B2ContactListener> keyedBy_;
};
using B2ContactPtr = std::shared_ptr<B2Contact>;

}  // namespace quorvel::physics
