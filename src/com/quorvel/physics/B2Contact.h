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
// change the contact (the listener's callbacks by name may), or keep it
// alive.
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
  B2Contact(b2Contact* contact, ContactKey key);

  // The key, as the actor's tables list it.
  int32_t getKey() const { return static_cast<int32_t>(key_); }
  ContactKey key() const { return key_; }
  // The library's contact while it lasts; null once it has ended.
  b2Contact* live() const;
  // The library's contact while the library still has it: keyed, or ended
  // by name while it still touches (so it may begin again); null once the
  // library may have freed it.
  b2Contact* inLibrary() const;
  // The listener that keyed the contact; null once it is gone.
  std::shared_ptr<B2ContactListener> keyedBy() const { return keyedBy_.lock(); }
  bool isTouching() const;
  // The records of its two fixtures; null once it has ended.
  B2FixturePtr getFixtureA() const;
  B2FixturePtr getFixtureB() const;

 private:
  b2Contact* contact_;
  ContactKey key_;
  std::weak_ptr<B2ContactListener> keyedBy_;
};
using B2ContactPtr = std::shared_ptr<B2Contact>;

}  // namespace quorvel::physics
