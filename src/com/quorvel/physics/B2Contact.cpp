/*
 * Gives scripts a view of a contact that may end before the view does. The fixture and touch reads
 * go through live(), which asks the listener before the stored pointer is followed.
 */
#include "com/quorvel/physics/B2Contact.h"

#include <box2d/b2_contact.h>

#include "com/quorvel/physics/B2ContactListener.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

// The listener is fixed here, so replacing the default one later does not redirect this view.
B2Contact::B2Contact(b2Contact* contact, ContactKey key)
    : contact_(contact), key_(key), keyedBy_(B2ContactListener::defaultListener()) {}

// The pointer serves only as a lookup key until the keys match. If a contact keyed 5 is freed and
// its address reused under key 9, the view holding 5 gets null.
b2Contact* B2Contact::live() const {
  const auto listener = keyedBy_.lock();
  ContactKey held = 0;
  if (!contact_ || !listener || !listener->keyOf(contact_, held) || held != key_) return nullptr;
  return contact_;
}

// Beginning the contact again gives it a new key, so a view with the old one gets null here too.
b2Contact* B2Contact::inLibrary() const {
  if (b2Contact* contact = live()) return contact;
  const auto listener = keyedBy_.lock();
  ContactKey had = 0;
  if (!contact_ || !listener || !listener->endedByName(contact_, had) || had != key_) return nullptr;
  return contact_;
}

bool B2Contact::isTouching() const {
  const b2Contact* contact = live();
  return contact && contact->IsTouching();
}

B2FixturePtr B2Contact::getFixtureA() const {
  const b2Contact* contact = live();
  return contact ? B2Fixture::shared(B2Body::of(contact->GetFixtureA())) : nullptr;
}

B2FixturePtr B2Contact::getFixtureB() const {
  const b2Contact* contact = live();
  return contact ? B2Fixture::shared(B2Body::of(contact->GetFixtureB())) : nullptr;
}

HELIX_DEFINE_CLASS(B2Contact, "com.quorvel.physics.B2Contact", runtime::Object) {
  c.property(
       "key", [](B2Contact& b) { return b.getKey(); },
       [](B2Contact&, const runtime::Dynamic&) {
         runtime::throwText(
             "Field key of com.quorvel.physics.B2Contact cannot be written: the world keys its contacts");
       })
      .method("isTouching", &B2Contact::isTouching)
      .method("getFixtureA", &B2Contact::getFixtureA)
      .method("getFixtureB", &B2Contact::getFixtureB);
}

}  // namespace quorvel::physics
