// How an actor learns of its collisions. Under normal physics the contact
// listener hands it contacts (addContact, removeContact) and the contact
// step turns each into a record with the sides, points and kinds of what
// was hit, then delivers the records. Under simple physics the move tests
// the actor's mask against the actors of the groups it collides with
// (collide, collideTypes) and turns the actors met into records
// (getAllCollisionInfo), which the update delivers.
//
// Depends on: the engine seam (groups, handleCollision), the collision
// record and its pool, the simple masks, the physics body records.
// Does not: move the actor (ActorMotion.cpp) or decide when the steps run
// (ActorUpdate.cpp).
#include "com/quorvel/models/actor/Actor.h"

#include <box2d/box2d.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"

namespace quorvel::models {

namespace {

constexpr int32_t TILE_GROUP = 1;
constexpr int32_t REGION_GROUP = -2;
constexpr int32_t TERRAIN_ACTOR_ID = 100000000;
constexpr const char* COLLISION_WALKER = "Actor collision listeners";

// Contacts do not travel by name.
[[noreturn]] runtime::Dynamic notByName(const char* name) {
  runtime::throwText(std::string("Actor.") + name + " takes a record or contact, which scripts cannot pass");
}

// dynamic_cast, without the search of the class tree for an object of
// exactly that class, which records, points and actors nearly always are.
template <class T, class From>
[[gnu::always_inline]] inline T* objectAs(From* o) {
  if (!o) return nullptr;
  // The class's one type record, asked first: it needs no call.
  const std::type_info& type = typeid(*o);
  if (&type == &typeid(T) || type == typeid(T)) return static_cast<T*>(o);
  return dynamic_cast<T*>(o);
}

Actor* actorOf(const b2Fixture* fixture) {
  const physics::B2Fixture* data = physics::B2Body::of(fixture);
  return data ? objectAs<Actor>(data->actor) : nullptr;
}

ActorPtr shared(Actor* a) { return a ? a->self<Actor>() : nullptr; }

Actor* asActor(const runtime::Dynamic& v) { return v.isObject() ? dynamic_cast<Actor*>(v.asObject().get()) : nullptr; }

// The group an actor collides as: its body's under normal physics.
int32_t collisionGroupOf(const Actor& a) {
  if (a.core.physicsMode == Actor::NORMAL_PHYSICS && a.core.body) return a.core.body->groupID;
  return a.groupID;
}

// Sets the four side flags of `actor` from the normal of a contact whose
// fixture A or B belongs to that actor's body. A zero component sets nothing.
void setSides(const b2Body* actorBody, const b2Contact& contact, const b2Vec2& n, bool& bottom, bool& top, bool& left,
              bool& right) {
  if (!actorBody) return;
  if (contact.GetFixtureA()->GetBody() == actorBody) {
    if (n.y > 0) bottom = true;
    if (n.y < 0) top = true;
    if (n.x < 0) left = true;
    if (n.x > 0) right = true;
  } else if (contact.GetFixtureB()->GetBody() == actorBody) {
    if (n.y < 0) bottom = true;
    if (n.y > 0) top = true;
    if (n.x > 0) left = true;
    if (n.x < 0) right = true;
  }
}

void setKinds(actor::Collision& record, const Actor* self, const Actor* other, const b2Fixture* thisFixture,
              const b2Fixture* otherFixture) {
  auto isActor = [](const Actor* a) {
    return a && a->groupID != TILE_GROUP && a->groupID != REGION_GROUP && !a->core.isTerrainRegion;
  };
  if (isActor(other)) record.thisCollidedWithActor = true;
  if (other && other->core.isTerrainRegion) record.thisCollidedWithTerrain = true;
  if (other && other->groupID == TILE_GROUP) record.thisCollidedWithTile = true;
  if (isActor(self)) record.otherCollidedWithActor = true;
  if (self && self->core.isTerrainRegion) record.otherCollidedWithTerrain = true;
  if (self && self->groupID == TILE_GROUP) record.otherCollidedWithTile = true;
  if (otherFixture && otherFixture->IsSensor()) record.thisCollidedWithSensor = true;
  if (thisFixture && thisFixture->IsSensor()) record.otherCollidedWithSensor = true;
}

// The points of the slots the contact filled; the shared world manifold
// keeps stale values in the slots past the contact's point count.
template <class Each>
void eachPoint(const b2Contact& contact, Each&& each) {
  actor::Collision::eachContactPoint(Actor::manifold, contact.GetManifold()->pointCount, each);
}

// The actor a record's reference names: `self` without a cast (its own
// side of its records), any other by its class.
[[gnu::always_inline]] inline Actor* recordActor(const runtime::ObjectPtr& o, Actor& self) {
  if (o.get() == static_cast<runtime::Object*>(&self)) return &self;
  return objectAs<Actor>(o.get());
}

// Whether the record's two actors still take part in collisions: a listener
// may recycle or kill either of them while the step's records are handed
// out. Physics records also need both actors to handle collisions.
[[gnu::always_inline]] inline bool bothStillCollide(const actor::Collision& record, bool physicsRecord, Actor& self) {
  // A simple record made by hand may name no actor; that is not a reason to
  // drop it.
  auto alive = [&](const Actor* a) {
    if (!a) return !physicsRecord;
    return !a->recycled && !a->core.dead && (!physicsRecord || a->core.handlesCollisions);
  };
  return alive(recordActor(record.thisActor, self)) && alive(recordActor(record.otherActor, self));
}

// `current` tells whether the record still stands for a live contact (a
// listener may end it); a record that no longer does is not handed on.
template <class Current>
void deliver(Actor& self, std::shared_ptr<actor::Collision>& record, bool physicsRecord, Current&& current,
             runtime::ListenerBatch& listeners) {
  Actor* other = recordActor(record->otherActor, self);
  Actor::lastCollided = other ? ActorPtr(record->otherActor, other) : nullptr;
  listeners.lend(self.listeners.collisionListeners, record);
  if (!current() || !bothStillCollide(*record, physicsRecord, self)) return;
  if (self.core.engine) self.core.engine->handleCollision(self, record);
}

// A record of the contact step waiting for delivery: its key, and its
// place in the table when the walk began.
struct PendingRecord {
  physics::ContactKey key;
  size_t place;
  std::shared_ptr<actor::Collision> record;
};

// The records one delivery hands out, in a list kept for the next one, so
// that a step allocates nothing for them. A delivery started from inside a
// listener (a script may run the contact step by name) takes a list of its
// own.
template <class Entry>
class PendingRecords {
 public:
  PendingRecords() {
    if (!spare_.empty()) {
      list_ = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  ~PendingRecords() {
    list_.clear();
    spare_.push_back(std::move(list_));
  }
  PendingRecords(const PendingRecords&) = delete;
  PendingRecords& operator=(const PendingRecords&) = delete;
  std::vector<Entry>& operator*() { return list_; }
  std::vector<Entry>* operator->() { return &list_; }

 private:
  std::vector<Entry> list_;
  static inline std::vector<std::vector<Entry>> spare_;
};

// The record held under `key`. Records are made in the order of their
// contacts and leave the table with them, so a contact's record nearly
// always sits at the contact's own place, which is asked first.
physics::CollisionTable::iterator recordOf(physics::CollisionTable& table, physics::ContactKey key, size_t place) {
  if (place < table.size()) {
    auto at = table.nth(place);
    if (at->first == key) return at;
  }
  return table.find(key);
}

// The mask an actor takes part in simple collisions with.
std::shared_ptr<physics::collision::Mask> maskOf(const Actor& a) {
  return a.masks._mask ? a.masks._mask : a.masks.HITBOX;
}

}  // namespace

// ---- Contacts --------------------------------------------------------------

void Actor::addContact(physics::ContactKey key, b2Contact* contact) { ContactActor::addContact(key, contact); }

void Actor::removeContact(physics::ContactKey key, b2Contact* contact) { ContactActor::removeContact(key, contact); }

void Actor::handleCollisions() {
  if (contactCount > 0) {
    // The contacts that last fill each slot of the shared manifold: it is
    // left as filling it from every contact in turn would leave it.
    static_assert(b2_maxManifoldPoints == 2);
    b2Contact* lastFilling[b2_maxManifoldPoints] = {};
    const auto fills = [&lastFilling](b2Contact* contact) {
      const int32_t pointCount = contact->GetManifold()->pointCount;
      if (pointCount > 0) lastFilling[0] = contact;
      if (pointCount > 1) lastFilling[1] = contact;
    };
    size_t place = 0;
    for (const auto& [key, contact] : contacts) {
      const size_t contactPlace = place++;
      if (!contact) continue;
      auto found = recordOf(collisions, key, contactPlace);
      if (found == collisions.end()) {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        Actor* a = actorOf(fixtureA);
        Actor* b = actorOf(fixtureB);
        const bool thisIsA = a == this;
        b2Fixture* thisFixture = thisIsA ? fixtureA : fixtureB;
        b2Fixture* otherFixture = thisIsA ? fixtureB : fixtureA;
        Actor* other = thisIsA ? b : a;

        auto record = std::make_shared<actor::Collision>();
        record->thisActor = self<Actor>();
        record->otherActor = shared(other);
        record->thisShape = physics::B2Fixture::shared(physics::B2Body::of(thisFixture));
        record->otherShape = physics::B2Fixture::shared(physics::B2Body::of(otherFixture));
        record->actorA = shared(a);
        record->actorB = shared(b);
        contact->GetWorldManifold(&manifold);
        fills(contact);
        collisions.insert_or_assign(key, record);
        ++collisionsCount;

        // A sensor contact has no points: both sides learn what they
        // touched, never where.
        if (thisFixture->IsSensor() || otherFixture->IsSensor()) {
          setKinds(*record, this, other, thisFixture, otherFixture);
          continue;
        }
        const b2Vec2 n = manifold.normal;
        record->setContactGeometry(*contact);
        // Clang 14 cannot capture a structured binding (the fuzz build's
        // compiler): the lambda takes its own copy of the contact pointer.
        eachPoint(*contact, [&, contact = contact](const b2Vec2&) {
          setSides(libraryBody(), *contact, n, record->thisFromBottom, record->thisFromTop, record->thisFromLeft,
                   record->thisFromRight);
          setSides(other ? other->libraryBody() : nullptr, *contact, n, record->otherFromBottom, record->otherFromTop,
                   record->otherFromLeft, record->otherFromRight);
          setKinds(*record, this, other, thisFixture, otherFixture);
        });
      } else if (auto* record = objectAs<actor::Collision>(found->second.get())) {
        record->setContactGeometry(*contact);
        fills(contact);
      }
    }
    // Scripts can read the shared manifold; a contact without points does
    // not write it, one with a single point leaves the second slot.
    if (lastFilling[1]) lastFilling[1]->GetWorldManifold(&manifold);
    if (lastFilling[0] && lastFilling[0] != lastFilling[1]) lastFilling[0]->GetWorldManifold(&manifold);
  }
  if (collisionsCount > 0) {
    // A copy: a listener may end contacts or destroy actors while it runs.
    PendingRecords<PendingRecord> records;
    records->reserve(collisions.size());
    for (size_t i = 0; i < collisions.size(); ++i) {
      const auto& [key, value] = *collisions.nth(i);
      if (objectAs<actor::Collision>(value.get()))
        records->push_back({key, i, std::static_pointer_cast<actor::Collision>(value)});
    }
    runtime::ListenerBatch listeners(COLLISION_WALKER);
    for (auto& pending : *records) {
      // The contact must still be held under its key by the same record:
      // first asked where the record was when the walk began, where it
      // stays unless a listener ended a contact.
      auto current = [&, record = pending.record.get()] {
        if (pending.place < collisions.size()) {
          const auto& [key, value] = *collisions.nth(pending.place);
          if (key == pending.key && value.get() == record) return true;
        }
        auto found = collisions.find(pending.key);
        return found != collisions.end() && found->second.get() == record;
      };
      if (!current() || !bothStillCollide(*pending.record, true, *this)) continue;
      deliver(*this, pending.record, true, current, listeners);
    }
  }
}

void Actor::handleCollisionsSimple() {
  if (collisionsCount <= 0) return;
  PendingRecords<std::shared_ptr<actor::Collision>> records;
  records->reserve(masks.simpleCollisions.size());
  for (const auto& [key, value] : masks.simpleCollisions)
    if (auto record = std::dynamic_pointer_cast<actor::Collision>(value); record && !record->remove)
      records->push_back(record);
  runtime::ListenerBatch listeners(COLLISION_WALKER);
  for (auto& record : *records) {
    if (record->remove || !bothStillCollide(*record, false, *this)) continue;
    deliver(
        *this, record, false, [&] { return !record->remove; }, listeners);
  }
}

// ---- Simple overlap tests --------------------------------------------------

namespace {

// Calls `hit` with every actor of the group overlapping `self` placed at
// (x, y), in list order, until it returns false. The position is restored.
template <class OnHit>
void overlapping(Actor& self, int32_t groupID, double x, double y, OnHit hit) {
  std::shared_ptr<actor::Group> group = self.core.engine ? self.core.engine->getGroup(groupID, &self) : nullptr;
  if (!group || !group->list.isArray()) return;
  // A copy: the list may grow while a region takes an actor in.
  const std::vector<runtime::Dynamic> list = group->list.asArray().items;
  self.masks._x = self.core.realX;
  self.masks._y = self.core.realY;
  self.resetReal(x, y);
  for (const auto& item : list) {
    Actor* a = asActor(item);
    if (!a || a == &self || a->recycled || !a->flags.collidable) continue;
    if (!(a->colX <= self.colX + self.cacheWidth && a->colY <= self.colY + self.cacheHeight &&
          self.colX <= a->colX + a->cacheWidth && self.colY <= a->colY + a->cacheHeight))
      continue;
    std::shared_ptr<physics::collision::Mask> used;
    bool isHit = false;
    if (!self.masks._mask) {
      used = a->masks._mask;
      isHit = !a->masks._mask || (self.masks.HITBOX && a->masks._mask->collide(*self.masks.HITBOX));
    } else {
      used = a->masks._mask ? a->masks._mask : a->masks.HITBOX;
      isHit = used && self.masks._mask->collide(*used);
    }
    if (isHit && !hit(*a, used)) break;
  }
  self.resetReal(self.masks._x, self.masks._y);
}

}  // namespace

runtime::Dynamic Actor::collide(const runtime::Dynamic& types, double x, double y) {
  ActorPtr found;
  overlapping(*this, types.toInt(), x, y, [&](Actor& a, const std::shared_ptr<physics::collision::Mask>& used) {
    masks.colMask = used;
    found = a.self<Actor>();
    return false;
  });
  return found ? runtime::Dynamic(found) : runtime::Dynamic();
}

runtime::Dynamic Actor::collideInto(const runtime::Dynamic& types, double x, double y, const runtime::Dynamic& into) {
  if (!into.isArray()) runtime::throwText("Actor.collideInto: the list to fill is not an array");
  auto& items = into.asArray().items;
  overlapping(*this, types.toInt(), x, y, [&](Actor& a, const std::shared_ptr<physics::collision::Mask>&) {
    bool held = false;
    for (const auto& item : items) held = held || asActor(item) == &a;
    if (!held) items.push_back(runtime::Dynamic(a.self<Actor>()));
    return true;
  });
  return into;
}

runtime::Dynamic Actor::collideTypes(const runtime::Dynamic& types, double x, double y) {
  const size_t before = masks.collidedList.size();
  auto into = [&](int32_t groupID) {
    overlapping(*this, groupID, x, y, [&](Actor& a, const std::shared_ptr<physics::collision::Mask>&) {
      bool held = false;
      for (const auto& item : masks.collidedList) held = held || item.get() == &a;
      if (!held) masks.collidedList.push_back(a.self<Actor>());
      return true;
    });
  };
  if (types.isInt()) {
    into(types.toInt());
  } else {
    // The hitbox's types decide; the regions group is left to the region test.
    if (!masks.HITBOX) return {};
    const std::vector<int32_t> groups = masks.HITBOX->collideTypes;
    for (int32_t g : groups)
      if (g != REGION_GROUP) into(g);
  }
  if (masks.collidedList.size() > before) return runtime::Dynamic(masks.collidedList.back());
  return {};
}

// ---- Simple collision records ----------------------------------------------

runtime::Dynamic Actor::getAllCollisionInfo(const runtime::Dynamic& xDir, const runtime::Dynamic& yDir) {
  const double dx = xDir.toFloat();
  const double dy = yDir.toFloat();
  std::shared_ptr<actor::Collision> result;
  while (masks.listChecked < int32_t(masks.collidedList.size())) {
    auto record = actor::Collision::get();
    ActorPtr a = masks.collidedList[size_t(masks.listChecked)];
    masks.colMask = a->masks._mask;
    fillCollisionInfo(runtime::Dynamic(record), runtime::Dynamic(a), dx, dy);
    addCollision(record);
    if (!record->linkedCollision.lock()) {
      auto mirror = actor::Collision::get();
      record->switchData(mirror);
      a->addCollision(mirror);
    }
    if (record->solidCollision) result = record;
    ++masks.listChecked;
  }
  return result ? runtime::Dynamic(result) : runtime::Dynamic();
}

runtime::Dynamic Actor::fillCollisionInfo(const runtime::Dynamic& infoValue, const runtime::Dynamic& otherValue,
                                          const runtime::Dynamic& xDirValue, const runtime::Dynamic& yDirValue) {
  auto info = infoValue.isObject() ? std::dynamic_pointer_cast<actor::Collision>(infoValue.asObject()) : nullptr;
  Actor* other = asActor(otherValue);
  if (!info || !other) runtime::throwText("Actor.fillCollisionInfo: needs a collision record and an actor");
  const double xDir = xDirValue.toFloat();
  const double yDir = yDirValue.toFloat();
  if (other->core.isRegion) {
    other->addActor(this);
    return infoValue;
  }
  info->actorA = info->thisActor = self<Actor>();
  info->actorB = info->otherActor = other->self<Actor>();
  // An actor without a mask of its own collides with its plain box.
  info->maskA = maskOf(*this);
  info->maskB = masks.colMask;
  info->solidCollision = info->maskA && info->maskB && info->maskA->solid && info->maskB->solid;
  if (info->maskA) {
    if (auto tested = info->maskA->lastCheckedMask.lock()) {
      info->groupA = tested->groupID;
      info->groupB = tested->lastColID;
    }
  }
  const std::string* response = nullptr;
  auto row = actor::Collision::collisionResponses.find(collisionGroupOf(*this));
  if (row != actor::Collision::collisionResponses.end()) {
    auto cell = row->second.find(collisionGroupOf(*other));
    if (cell != row->second.end()) response = &cell->second;
  }
  const bool sensorResponse = response && *response == "sensor";
  if (response) info->solidCollision = !sensorResponse;
  if (masks.colMask) {
    info->useBounds = true;
    if (!info->bounds) info->bounds = std::make_shared<kit::Rectangle>();
    if (masks.colMask->lastBounds) {
      info->bounds->x = masks.colMask->lastBounds->x;
      info->bounds->y = masks.colMask->lastBounds->y;
      info->bounds->width = masks.colMask->lastBounds->width;
      info->bounds->height = masks.colMask->lastBounds->height;
    }
  }
  const bool terrain = other->ID == TERRAIN_ACTOR_ID;
  if (xDir != 0) {
    info->thisFromLeft = terrain ? xDir < 0 : other->colX < colX;
    info->thisFromRight = terrain ? xDir > 0 : other->colX > colX;
    info->otherFromLeft = !info->thisFromLeft;
    info->otherFromRight = !info->thisFromRight;
    info->thisFromTop = info->thisFromBottom = info->otherFromTop = info->otherFromBottom = false;
  }
  if (yDir != 0) {
    info->thisFromTop = terrain ? yDir < 0 : other->colY < colY;
    info->thisFromBottom = terrain ? yDir > 0 : other->colY > colY;
    info->otherFromTop = !info->thisFromTop;
    info->otherFromBottom = !info->thisFromBottom;
    info->thisFromLeft = info->thisFromRight = info->otherFromLeft = info->otherFromRight = false;
  }
  info->thisCollidedWithActor = true;
  info->thisCollidedWithTile = terrain;
  info->thisCollidedWithSensor = response ? sensorResponse : !(info->maskB && info->maskB->solid);
  info->thisCollidedWithTerrain = false;
  info->otherCollidedWithActor = true;
  info->otherCollidedWithTile = ID == TERRAIN_ACTOR_ID;
  info->otherCollidedWithSensor = !(info->maskA && info->maskA->solid);
  info->otherCollidedWithTerrain = false;
  return infoValue;
}

namespace {

// The key of a record of these two masks that a new one replaces, or -1.
// A solid record against tiles hit from above or below is never replaced.
int64_t keyOfPair(const Actor& self, const physics::collision::Mask* a, const physics::collision::Mask* b) {
  for (const auto& [key, value] : self.masks.simpleCollisions) {
    auto record = std::dynamic_pointer_cast<actor::Collision>(value);
    if (!record) continue;
    const physics::collision::Mask* ra = record->maskA.get();
    const physics::collision::Mask* rb = record->maskB.get();
    if (!((ra == a && rb == b) || (ra == b && rb == a))) continue;
    const bool tile = (ra && ra->groupID == TILE_GROUP) || (rb && rb->groupID == TILE_GROUP);
    if (record->solidCollision && tile && !record->thisFromLeft && !record->thisFromRight) return -1;
    return int64_t(key);
  }
  return -1;
}

physics::collision::Mask* maskFrom(const runtime::Dynamic& v) {
  return v.isObject() ? dynamic_cast<physics::collision::Mask*>(v.asObject().get()) : nullptr;
}

}  // namespace

int32_t Actor::alreadyCollided(const runtime::Dynamic& a, const runtime::Dynamic& b) {
  return int32_t(keyOfPair(*this, maskFrom(a), maskFrom(b)));
}

void Actor::addCollision(const std::shared_ptr<actor::Collision>& info) {
  if (!info) return;
  const int64_t key = keyOfPair(*this, info->maskA.get(), info->maskB.get());
  if (key == -1) {
    // Records are removed when recycled, so the count may name a key still
    // in use; the next free key keeps every live record.
    auto next = physics::ContactKey(collisionsCount);
    while (true) {
      auto held = masks.simpleCollisions.find(next);
      if (held == masks.simpleCollisions.end()) break;
      auto record = std::dynamic_pointer_cast<actor::Collision>(held->second);
      if (!record || record->remove) {
        masks.simpleCollisions.erase(held);
        break;
      }
      ++next;
    }
    masks.simpleCollisions.insert_or_assign(next, info);
    collisionsCount = int32_t(masks.simpleCollisions.size());
    return;
  }
  auto held = masks.simpleCollisions.find(physics::ContactKey(key));
  auto old = std::dynamic_pointer_cast<actor::Collision>(held->second);
  if (old) {
    if (auto linked = old->linkedCollision.lock()) info->switchData(linked);
  }
  info->remove = false;
  if (auto linked = info->linkedCollision.lock()) linked->remove = false;
  held.value() = info;
  if (old && old != info) actor::Collision::recycle(old);
}

void Actor::clearCollidedList() {
  while (!masks.collidedList.empty()) masks.collidedList.pop_back();
  masks.listChecked = 0;
}

void Actor::clearCollisionInfoList() {
  if (collisionsCount <= 0) return;
  // Records still marked from the previous move were not met again, so no
  // step delivers them: they go back to the pool, and the record the other
  // actor holds of the same collision goes with them when it is as stale.
  std::vector<std::shared_ptr<actor::Collision>> stale;
  for (auto it = masks.simpleCollisions.begin(); it != masks.simpleCollisions.end();) {
    auto record = std::dynamic_pointer_cast<actor::Collision>(it->second);
    if (record && record->remove) {
      stale.push_back(record);
      it = masks.simpleCollisions.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& record : stale) {
    if (auto linked = record->linkedCollision.lock()) {
      auto* holder = dynamic_cast<Actor*>(linked->thisActor.get());
      if (linked->remove && holder && holder != this) {
        for (auto it = holder->masks.simpleCollisions.begin(); it != holder->masks.simpleCollisions.end(); ++it) {
          if (it->second.get() == linked.get()) {
            holder->masks.simpleCollisions.erase(it);
            holder->collisionsCount = int32_t(holder->masks.simpleCollisions.size());
            actor::Collision::recycle(linked);
            break;
          }
        }
      } else if (linked->linkedCollision.lock() == record) {
        linked->linkedCollision.reset();
      }
    }
    actor::Collision::recycle(record);
  }
  collisionsCount = int32_t(masks.simpleCollisions.size());
  for (auto& [key, value] : masks.simpleCollisions) {
    auto record = std::dynamic_pointer_cast<actor::Collision>(value);
    if (!record) continue;
    record->remove = true;
    if (auto linked = record->linkedCollision.lock()) linked->remove = true;
  }
}

void describeActorCollisions(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("handleCollisions", &A::handleCollisions)
      .method("handleCollisionsSimple", &A::handleCollisionsSimple)
      .method("addCollision", &A::addCollision)
      .rawMethod("addContact", [](A&, runtime::Args) { return notByName("addContact"); })
      .rawMethod("removeContact", [](A&, runtime::Args) { return notByName("removeContact"); })
      .method("alreadyCollided", &A::alreadyCollided)
      .method("clearCollidedList", &A::clearCollidedList)
      .method("clearCollisionInfoList", &A::clearCollisionInfoList)
      .method("collide", &A::collide)
      .method("collideInto", &A::collideInto)
      .method("collideTypes", &A::collideTypes)
      .method("fillCollisionInfo", &A::fillCollisionInfo)
      .method("getAllCollisionInfo", &A::getAllCollisionInfo);
}

}  // namespace quorvel::models
