// The engine's collision dispatch: the game-wide collision listeners of the
// records actors deliver, looked up by the pair of actor types and by the
// pair of groups (group ID + 1000000), in the record's direction and
// mirrored, and at most once per pair of actors and step.
//
// A mirrored record comes from the record pool and is linked to the record
// it mirrors while its listeners run; afterwards the reported record gets
// back the link it had (to the other actor's own record, which the contact
// bookkeeping follows). The mirror shares the reported record's points, so
// it is not put back in the pool, whose clearing would empty them; it goes
// when no listener holds it.
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Body.h"
#include "runtime/Error.h"

namespace quorvel::engine {

using models::Actor;
using models::actor::Collision;
using runtime::Dynamic;

namespace {

constexpr int32_t GROUP_KEY = 1000000;
constexpr int32_t OWN_GROUP = -1000;

// The group a side counts with: its fixture's, the owner's for -1000, the
// actor's own without a fixture.
int32_t groupOf(const Actor& actor, const physics::B2Fixture* shape) {
  if (!shape) return actor.groupID;
  if (shape->groupID != OWN_GROUP) return shape->groupID;
  if (!shape->body) return OWN_GROUP;
  auto* owner = dynamic_cast<Actor*>(shape->body->actor());
  return owner ? owner->groupID : OWN_GROUP;
}

// The listener list of (first, second), or null.
Dynamic listenersOf(const Dynamic& table, int32_t first, int32_t second) {
  if (!table.isIntMap()) return {};
  const auto& outer = table.asIntMap().items;
  auto inner = outer.find(first);
  if (inner == outer.end() || !inner->second.isIntMap()) return {};
  const auto& lists = inner->second.asIntMap().items;
  auto list = lists.find(second);
  return list == lists.end() ? Dynamic() : list->second;
}

// Walks the list of (first, second) with the record; an emptied list leaves
// its inner map (the inner map itself stays).
void callPair(const Dynamic& table, int32_t first, int32_t second, const std::shared_ptr<Collision>& record) {
  const Dynamic list = listenersOf(table, first, second);
  if (list.isNull()) return;
  event::EngineListeners::invokeListeners(list, Dynamic(record));
  if (list.isArray() && list.asArray().items.empty()) {
    auto& outer = table.asIntMap().items;
    auto found = outer.find(first);
    if (found == outer.end() || !found->second.isIntMap()) return;
    const Dynamic inner = found->second;
    auto& lists = inner.asIntMap().items;
    auto held = lists.find(second);
    // Only the list that was walked: a listener may have put another there.
    if (held != lists.end() && held->second.identity() == list.identity()) lists.erase(held);
  }
}

// The mirror image of `event` for the listeners of (first, second).
void callMirrored(const Dynamic& table, int32_t first, int32_t second, const std::shared_ptr<Collision>& event) {
  if (listenersOf(table, first, second).isNull()) return;
  auto mirror = Collision::get();
  struct Restore {
    const std::shared_ptr<Collision>& event;
    std::weak_ptr<Collision> link;
    ~Restore() { event->linkedCollision = link; }
  } restore{event, event->linkedCollision};
  event->switchData(mirror);
  callPair(table, first, second, mirror);
}

bool contains(const Dynamic& pairs, int32_t id, int32_t other) {
  const auto& items = pairs.asIntMap().items;
  auto met = items.find(id);
  return met != items.end() && met->second.isIntMap() && met->second.asIntMap().items.count(other) > 0;
}

void ensureMap(const Dynamic& pairs, int32_t id) {
  auto& items = pairs.asIntMap().items;
  auto met = items.find(id);
  if (met == items.end() || !met->second.isIntMap()) items.insert_or_assign(id, Dynamic::intMap());
}

}  // namespace

void EngineWorld::handleCollision(Actor& actor, const std::shared_ptr<Collision>& event) {
  if (!event) return;
  auto* other = dynamic_cast<Actor*>(event->otherActor.get());
  if (!other) return;  // nothing to pair the actor with

  // 1 to 3. Type keys and group keys.
  const int32_t typeA = actor.core.typeID, typeB = other->core.typeID;
  int32_t groupA, groupB;
  if (settings::EngineSettings::s.NO_PHYSICS) {
    auto* self = dynamic_cast<Actor*>(event->thisActor.get());
    groupA = self ? self->groupID : actor.groupID;
    groupB = other->groupID;
  } else {
    groupA = groupOf(actor, event->thisShape.get());
    groupB = groupOf(*other, event->otherShape.get());
  }
  // Group IDs from data are small; the keys stay clear of overflow.
  const int64_t keyA64 = int64_t(groupA) + GROUP_KEY, keyB64 = int64_t(groupB) + GROUP_KEY;

  // 4. Once per pair and step, whichever actor reports it first.
  const Dynamic pairs = collisionPairs.isIntMap() ? collisionPairs : Dynamic();
  if (!pairs.isNull()) {
    ensureMap(pairs, actor.ID);
    ensureMap(pairs, other->ID);
    if (contains(pairs, actor.ID, other->ID) || contains(pairs, other->ID, actor.ID)) return;
  }

  const Dynamic table = engine_.listeners.collisionListeners;
  // 5. Type pairs.
  if (typeA >= 0 || typeB >= 0) {
    if (!event->otherCollidedWithTerrain) callPair(table, typeA, typeB, event);
    if (typeA != typeB) callMirrored(table, typeB, typeA, event);
  }
  // 6. Group pairs.
  if (keyA64 > 0 && keyB64 > 0 && keyA64 <= INT32_MAX && keyB64 <= INT32_MAX) {
    const int32_t keyA = int32_t(keyA64), keyB = int32_t(keyB64);
    callPair(table, keyA, keyB, event);
    if (keyA != keyB) callMirrored(table, keyB, keyA, event);
  }

  // 7. The pair, both ways (a listener may have ended the step's table).
  if (!pairs.isNull()) {
    ensureMap(pairs, actor.ID);
    ensureMap(pairs, other->ID);
    pairs.asIntMap().items.at(actor.ID).asIntMap().items.insert_or_assign(other->ID, false);
    pairs.asIntMap().items.at(other->ID).asIntMap().items.insert_or_assign(actor.ID, false);
  }
}

}  // namespace quorvel::engine
