// What the physics layer needs of an actor: its contact tables, whether it
// is a region or a terrain region, its identifier and recycled mark, and a
// region's membership calls.
//
// This is the seam to the actor classes: Actor derives from it (keeping
// these fields as its own) and overrides addContact and removeContact;
// Region overrides addActor and removeActor with its enter and exit queues.
// The physics layer calls only these virtuals, never the models.
//
// Depends on: tsl::ordered_map, runtime (for the collision records).
// Does not: build collision records or run listeners (the actor update does).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>
#include "runtime/Dynamic.h"

class b2Contact;

namespace quorvel::physics {

// A contact's key: 64 bits, so the process-wide counter cannot wrap within a run.
using ContactKey = uint64_t;
// The entries sit in one vector, in table order: the contact step walks
// them and finds a record by its place on every step.
template <class Value>
using KeyedTable =
    tsl::ordered_map<ContactKey, Value, std::hash<ContactKey>, std::equal_to<ContactKey>,
                     std::allocator<std::pair<ContactKey, Value>>, std::vector<std::pair<ContactKey, Value>>>;
using ContactTable = KeyedTable<b2Contact*>;
using CollisionTable = KeyedTable<runtime::ObjectPtr>;

class ContactActor {
 public:
  enum class Kind : uint8_t { Actor, Region, Terrain };

  explicit ContactActor(Kind kind = Kind::Actor) : kind_(kind) {
    contacts.reserve(16);
    regionContacts.reserve(16);
    collisions.reserve(16);
  }
  virtual ~ContactActor() = default;

  Kind kind() const { return kind_; }
  bool isRegion() const { return kind_ == Kind::Region; }
  bool isTerrain() const { return kind_ == Kind::Terrain; }

  // Region membership, called on a region only; Region overrides these.
  virtual void addActor(ContactActor* /*actor*/) {}
  virtual void removeActor(ContactActor* /*actor*/) {}

  // A contact of one of this actor's fixtures began: kept under its key.
  // A key already held is only updated, so the count stays the table size.
  virtual void addContact(ContactKey key, b2Contact* contact) {
    if (contacts.insert_or_assign(key, contact).second) ++contactCount;
  }
  // The contact ended: it and the record made from it are forgotten. An
  // end for a key no longer held changes nothing.
  virtual void removeContact(ContactKey key, b2Contact* /*contact*/) {
    if (collisions.erase(key) > 0) --collisionsCount;
    if (contacts.erase(key) > 0) --contactCount;
  }

  ContactTable contacts;
  ContactTable regionContacts;
  CollisionTable collisions;
  // Last, next to the fields of the class derived from this one: a step
  // over many actors reads these of every actor it meets.
  int32_t ID = -1;
  int32_t contactCount = 0;
  int32_t collisionsCount = 0;
  bool recycled = false;

 private:
  Kind kind_;
};

}  // namespace quorvel::physics
