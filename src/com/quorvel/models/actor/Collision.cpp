/*
 * Keeps the record of one contact as seen from one actor, a pool of such records, and the table of
 * responses between groups. A record comes from get, is filled, may be mirrored for the other
 * actor by switchData, and goes back through recycle, which clears it. Contact geometry is only
 * copied when it is set; the world points are worked out on the first call of points, so a contact
 * nobody asks about costs little. Apart from the records, addResponse fills the table that
 * preSolve looks up to switch off contacts between groups marked "sensor".
 */
#include "com/quorvel/models/actor/Collision.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Error.h"

namespace quorvel::models::actor {

namespace {

// Has to match the name the actor class registers under; with any other name actorOf would return
// null for every value.
constexpr const char* ACTOR_CLASS = "com.quorvel.models.Actor";

// The object of a value when it is of class T (or derived), else null.
template <class T>
std::shared_ptr<T> objectOf(const runtime::Dynamic& v) {
  // Tested first because asObject is meant for values that hold an object; numbers, texts and null
  // end here as a null pointer.
  if (!v.isObject()) return nullptr;
  return std::dynamic_pointer_cast<T>(v.asObject());
}

// An actor, or null for anything else. The actor class registers by name
// above this layer; before it exists nothing counts as an actor.
runtime::ObjectPtr actorOf(const runtime::Dynamic& v) {
  // The class is looked up on each call, so actors are recognised as soon as their class is
  // registered. Classes derived from it count too.
  if (!v.isObject()) return nullptr;
  const runtime::Class* actorClass = runtime::findClass(ACTOR_CLASS);
  if (!actorClass) return nullptr;
  const auto& object = v.asObject();
  return object->getClass().isSubclassOf(*actorClass) ? object : nullptr;
}

// Takes an actor type, whose group is used, or a group itself. Anything else becomes -1, the same
// key groupOfBody gives a fixture without a known body.
int32_t groupOfArgument(const runtime::Dynamic& v) {
  if (auto type = objectOf<ActorType>(v)) return type->getField("groupID").toInt();
  if (auto group = objectOf<Group>(v)) return group->getField("ID").toInt();
  return -1;
}

// Goes from the library's body back to the engine's own body object, which carries the group. A
// null fixture or a body without such an object gives -1.
int32_t groupOfBody(const b2Fixture* fixture) {
  const physics::B2Body* body = fixture ? physics::B2Body::of(fixture->GetBody()) : nullptr;
  return body ? body->groupID : -1;
}

}  // namespace

// The list and the rectangle must exist before clear runs, since it empties the one and zeroes the
// other in place.
Collision::Collision() : bounds(std::make_shared<kit::Rectangle>(0, 0, 0, 0)), points_(runtime::Dynamic::array()) {
  clear();
}

// Geometry is converted at most once for each setContactGeometry; later reads return the stored
// list.
const runtime::Dynamic& Collision::points() {
  if (geometryPending_) fillPoints();
  return points_;
}

// The flag has to fall as well, or the next read would overwrite the given list with points from
// the earlier contact.
void Collision::setPoints(const runtime::Dynamic& list) {
  points_ = list;
  geometryPending_ = false;
}

namespace {

// A point that only its list holds, which may therefore be written again in
// place of a new one.
CollisionPoint* reusablePoint(const runtime::Dynamic& item) { return dynamic_cast<CollisionPoint*>(item.soleObject()); }

}  // namespace

// Takes copies of everything the conversion needs. The points can then be worked out later, after
// the bodies have moved on or the contact has ended, and still show the moment of this call.
void Collision::setContactGeometry(const b2Contact& contact) {
  const b2Fixture* a = contact.GetFixtureA();
  const b2Fixture* b = contact.GetFixtureB();
  // The manifold is in local coordinates and means nothing without the transforms and radii of the
  // same two fixtures, so A and B must not be exchanged.
  geometry_.manifold = *contact.GetManifold();
  geometry_.transformA = a->GetBody()->GetTransform();
  geometry_.transformB = b->GetBody()->GetTransform();
  geometry_.radiusA = a->GetShape()->m_radius;
  geometry_.radiusB = b->GetShape()->m_radius;
  geometryPending_ = true;
}

// Turns the copied geometry into world points and reuses the old list and point objects where it
// can. The flag is cleared first, so the work is not repeated on the next read.
void Collision::fillPoints() {
  geometryPending_ = false;
  const ContactGeometry& g = geometry_;
  b2WorldManifold world;
  // Initialize returns early for a manifold without points and leaves the normal unset, so it is
  // given a defined value here.
  world.normal.SetZero();
  world.Initialize(&g.manifold, g.transformA, g.radiusA, g.transformB, g.radiusB);
  // The library's limit on points per manifold bounds this array, so the callback below needs no
  // range check.
  b2Vec2 found[b2_maxManifoldPoints];
  int count = 0;
  // The count comes from the points actually delivered, and it alone decides the length of the
  // list.
  eachContactPoint(world, g.manifold.pointCount, [&](const b2Vec2& p) { found[count++] = p; });
  const float normalX = world.normal.x, normalY = world.normal.y;
  auto point = [&](int i) {
    return runtime::Dynamic(std::make_shared<CollisionPoint>(found[i].x, found[i].y, normalX, normalY));
  };
  runtime::DynArray* list = points_.soleArray();
  // There is no sole list when something else holds it too. A fresh one is made then, so that
  // whoever kept the old list does not see its points change.
  if (!list) {
    points_ = runtime::Dynamic::array();
    list = &points_.asArray();
  }
  // A list and points that only the record holds are filled again instead
  // of made anew: nothing else can tell the two apart, and a resting
  // contact would otherwise cost four allocations on every step.
  auto& items = list->items;
  // Three cases per point: append, overwrite, replace. With one old point of our own and two new
  // ones, the first is overwritten and the second appended.
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<size_t>(i);
    if (at >= items.size()) {
      items.push_back(point(i));
    } else if (auto* held = reusablePoint(items[at])) {
      held->x = found[i].x;
      held->y = found[i].y;
      held->normalX = normalX;
      held->normalY = normalY;
    } else {
      // This point is also held elsewhere, or is not a CollisionPoint, so the slot gets a new
      // object and the old one keeps its numbers.
      items[at] = point(i);
    }
  }
  // A contact that went from two points to one would otherwise still show the second from the
  // earlier step.
  if (items.size() > static_cast<size_t>(count)) items.resize(static_cast<size_t>(count));
}

// Readies a record for its next use without replacing the list or the rectangle, so both must be
// non-null, which the setters by name see to.
void Collision::clear() {
  auto& list = points_.asArray().items;
  while (!list.empty()) list.pop_back();
  // Without this a later read of points would refill the emptied list from the earlier contact.
  geometryPending_ = false;
  thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
  thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor = thisCollidedWithTerrain = false;
  otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
  otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor = otherCollidedWithTerrain = false;
  useBounds = remove = solidCollision = false;
  // Dropping these references matters for pooled records, which would otherwise keep actors,
  // shapes and masks alive while they wait.
  thisActor = otherActor = actorA = actorB = nullptr;
  thisShape = otherShape = nullptr;
  maskA = maskB = nullptr;
  // Ends the link on this side only; the partner's link is not touched.
  linkedCollision.reset();
  bounds->setTo(0, 0, 0, 0);
}

// Writes the same contact into the other record as the second actor sees it: what is "this" here
// becomes "other" there. If thisFromTop is true here, otherFromTop is true there. Returns the
// record it filled, or null when given none.
CollisionPtr Collision::switchData(const CollisionPtr& other) {
  if (!other) return nullptr;
  Collision& o = *other;
  o.thisActor = otherActor;
  o.thisShape = otherShape;
  o.thisFromTop = otherFromTop;
  o.thisFromLeft = otherFromLeft;
  o.thisFromBottom = otherFromBottom;
  o.thisFromRight = otherFromRight;
  o.thisCollidedWithActor = otherCollidedWithActor;
  o.thisCollidedWithTile = otherCollidedWithTile;
  o.thisCollidedWithSensor = otherCollidedWithSensor;
  o.thisCollidedWithTerrain = otherCollidedWithTerrain;
  o.otherActor = thisActor;
  o.otherShape = thisShape;
  o.otherFromTop = thisFromTop;
  o.otherFromLeft = thisFromLeft;
  o.otherFromBottom = thisFromBottom;
  o.otherFromRight = thisFromRight;
  o.otherCollidedWithActor = thisCollidedWithActor;
  o.otherCollidedWithTile = thisCollidedWithTile;
  o.otherCollidedWithSensor = thisCollidedWithSensor;
  o.otherCollidedWithTerrain = thisCollidedWithTerrain;
  // The A and B sides, the points, masks and groups belong to the contact and not to a viewpoint,
  // so they are copied without exchange.
  o.actorA = actorA;
  o.actorB = actorB;
  // Read through points() and not from the member, so that pending geometry is converted first and
  // the other record receives finished points.
  o.setPoints(points());
  o.useBounds = useBounds;
  o.maskA = maskA;
  o.maskB = maskB;
  o.solidCollision = solidCollision;
  o.groupA = groupA;
  o.groupB = groupB;
  // The two records point at each other weakly, so neither keeps the other alive. A record not
  // owned by a shared pointer leaves this link empty.
  o.linkedCollision = std::static_pointer_cast<Collision>(weak_from_this().lock());
  linkedCollision = other;
  return other;
}

// Hands out the record returned last, or a new one when the pool is empty.
CollisionPtr Collision::get() {
  if (recycledCollisions.empty()) return std::make_shared<Collision>();
  CollisionPtr record = std::move(recycledCollisions.back());
  recycledCollisions.pop_back();
  // Must be cleared on leaving the pool, or recycle would take the record for one already returned
  // and never accept it again.
  record->pooled_ = false;
  return record;
}

// The caller must be done with the record, as its contents are gone after this and the next get
// may hand it out.
void Collision::recycle(const CollisionPtr& record) {
  if (!record) return;
  record->clear();
  // A second entry for the same record would let two callers of get share it and overwrite each
  // other's contact.
  if (record->pooled_) return;
  record->pooled_ = true;
  recycledCollisions.push_back(record);
}

// Stored in both directions, because the library decides which fixture is A. For groups 2 and 5
// both [2][5] and [5][2] are set, so preSolve needs one lookup. A later call for the same pair
// replaces the response.
void Collision::addResponse(const runtime::Dynamic& a, const runtime::Dynamic& b, const std::string& response) {
  const int32_t ga = groupOfArgument(a);
  const int32_t gb = groupOfArgument(b);
  collisionResponses[ga][gb] = response;
  collisionResponses[gb][ga] = response;
}

// Disabling lasts for the current step only, as the library enables a contact again when it
// updates it, so this has to run for every step. Responses other than "sensor" change nothing
// here.
void Collision::preSolve(b2Contact& contact, const b2Manifold&) {
  // The usual case without responses ends before any body is looked up.
  if (collisionResponses.empty()) return;
  // Uses find and not the index operator, which would add an empty row for every group that
  // happens to touch something.
  const auto row = collisionResponses.find(groupOfBody(contact.GetFixtureA()));
  if (row == collisionResponses.end()) return;
  const auto cell = row->second.find(groupOfBody(contact.GetFixtureB()));
  if (cell != row->second.end() && cell->second == "sensor") contact.SetEnabled(false);
}

void Collision::resetStatics() {
  // Records may still be held elsewhere after the pool is dropped. With the flag left set, recycle
  // would refuse them from then on.
  for (auto& record : recycledCollisions) record->pooled_ = false;
  recycledCollisions = {};
  collisionResponses = {};
}

// Object properties filter what is written: a value of the wrong class is stored as null, so
// native code can rely on the type of what it finds.
HELIX_DEFINE_CLASS(Collision, "com.quorvel.models.actor.Collision", runtime::Object) {
  using runtime::Dynamic;
  c.constructor<>()
      .field("thisFromTop", &Collision::thisFromTop)
      .field("thisFromLeft", &Collision::thisFromLeft)
      .field("thisFromBottom", &Collision::thisFromBottom)
      .field("thisFromRight", &Collision::thisFromRight)
      .field("thisCollidedWithActor", &Collision::thisCollidedWithActor)
      .field("thisCollidedWithTile", &Collision::thisCollidedWithTile)
      .field("thisCollidedWithSensor", &Collision::thisCollidedWithSensor)
      .field("thisCollidedWithTerrain", &Collision::thisCollidedWithTerrain)
      .field("otherFromTop", &Collision::otherFromTop)
      .field("otherFromLeft", &Collision::otherFromLeft)
      .field("otherFromBottom", &Collision::otherFromBottom)
      .field("otherFromRight", &Collision::otherFromRight)
      .field("otherCollidedWithActor", &Collision::otherCollidedWithActor)
      .field("otherCollidedWithTile", &Collision::otherCollidedWithTile)
      .field("otherCollidedWithSensor", &Collision::otherCollidedWithSensor)
      .field("otherCollidedWithTerrain", &Collision::otherCollidedWithTerrain)
      // clear() empties the list in place, so it must stay a list.
      .property(
          "points", [](Collision& self) { return self.points(); },
          [](Collision& self, const Dynamic& v) {
            // Rejected before anything is stored, so after the error the record still has its
            // former points.
            if (!v.isArray()) throw runtime::Error("Collision.points must be a list, not " + v.toString());
            self.setPoints(v);
          })
      .property(
          "thisActor", [](Collision& self) { return Dynamic(self.thisActor); },
          [](Collision& self, const Dynamic& v) { self.thisActor = actorOf(v); })
      .property(
          "otherActor", [](Collision& self) { return Dynamic(self.otherActor); },
          [](Collision& self, const Dynamic& v) { self.otherActor = actorOf(v); })
      .property(
          "thisShape", [](Collision& self) { return Dynamic(self.thisShape); },
          [](Collision& self, const Dynamic& v) { self.thisShape = objectOf<physics::B2Fixture>(v); })
      .property(
          "otherShape", [](Collision& self) { return Dynamic(self.otherShape); },
          [](Collision& self, const Dynamic& v) { self.otherShape = objectOf<physics::B2Fixture>(v); })
      .property(
          "actorA", [](Collision& self) { return Dynamic(self.actorA); },
          [](Collision& self, const Dynamic& v) { self.actorA = actorOf(v); })
      .property(
          "actorB", [](Collision& self) { return Dynamic(self.actorB); },
          [](Collision& self, const Dynamic& v) { self.actorB = actorOf(v); })
      .property(
          "maskA", [](Collision& self) { return Dynamic(self.maskA); },
          [](Collision& self, const Dynamic& v) { self.maskA = objectOf<physics::collision::Mask>(v); })
      .property(
          "maskB", [](Collision& self) { return Dynamic(self.maskB); },
          [](Collision& self, const Dynamic& v) { self.maskB = objectOf<physics::collision::Mask>(v); })
      .field("groupA", &Collision::groupA)
      .field("groupB", &Collision::groupB)
      // The record owns its rectangle: clear() resets it in place, so a
      // value that is not a rectangle leaves no null behind; it stores a
      // new zero rectangle instead.
      .property(
          "bounds", [](Collision& self) { return Dynamic(self.bounds); },
          [](Collision& self, const Dynamic& v) {
            auto rect = objectOf<kit::Rectangle>(v);
            self.bounds = rect ? rect : std::make_shared<kit::Rectangle>(0, 0, 0, 0);
          })
      .field("useBounds", &Collision::useBounds)
      .field("remove", &Collision::remove)
      .field("solidCollision", &Collision::solidCollision)
      .property(
          "linkedCollision", [](Collision& self) { return Dynamic(self.linkedCollision.lock()); },
          [](Collision& self, const Dynamic& v) { self.linkedCollision = objectOf<Collision>(v); })
      .method("clear", &Collision::clear)
      .method("switchData", &Collision::switchData)
      .staticMethod("get", &Collision::get)
      .staticMethod("recycle", &Collision::recycle)
      .staticMethod("addResponse", &Collision::addResponse)
      // The pre-solve hook on a contact read from an actor's tables; the old
      // manifold is not read.
      .staticMethod(
          "preSolve",
          +[](Dynamic value, Dynamic) {
            // Anything but a contact object becomes null here and ends in the error below, which
            // names the type that was given.
            auto contact = value.isObject() ? std::dynamic_pointer_cast<physics::B2Contact>(value.asObject()) : nullptr;
            if (!contact)
              runtime::throwText("Collision.preSolve takes a " + physics::B2Contact::staticClass().name() + ", not " +
                                 runtime::describeValue(value));
            // The contact object can outlive the library's contact, so the library's pointer is
            // asked for on each call and may be null.
            b2Contact* solving = contact->inLibrary();
            if (!solving)
              runtime::throwText(
                  "Collision.preSolve: the contact has ended, and the physics library may "
                  "have freed it");
            preSolve(*solving, *solving->GetManifold());
          })
      .staticMethod("resetStatics", &Collision::resetStatics)
      // The pool by name: a copy of the list; a written list replaces the
      // pool with its records (anything else in it is skipped, and a record
      // listed twice enters once).
      .staticProperty(
          "recycledCollisions",
          [] {
            // The list is new but the records in it are the pooled ones themselves, still marked
            // as pooled.
            auto list = Dynamic::array();
            for (const auto& record : recycledCollisions) list.asArray().items.emplace_back(record);
            return list;
          },
          [](const Dynamic& v) {
            // Null is accepted and empties the pool; other values that are not lists are refused
            // before the pool is touched.
            if (!v.isArray() && !v.isNull())
              throw runtime::Error("Collision.recycledCollisions must be a list, not " + v.toString());
            std::vector<CollisionPtr> pool;
            if (v.isArray()) {
              for (const auto& item : v.asArray().items) {
                auto record = objectOf<Collision>(item);
                if (!record || record->pooled_) continue;
                record->pooled_ = true;
                pool.push_back(std::move(record));
              }
            }
            // Records that leave the pool lose their mark, so that recycle accepts them again.
            for (auto& record : recycledCollisions)
              if (std::find(pool.begin(), pool.end(), record) == pool.end()) record->pooled_ = false;
            recycledCollisions = std::move(pool);
          })
      // The response table by name: a map from group to a map from group to
      // text; a written table must have that shape.
      .staticProperty(
          "collisionResponses",
          [] {
            // Built anew on each read, so a change to the returned maps reaches the table only
            // when they are written back.
            auto table = Dynamic::intMap();
            for (const auto& [ga, row] : collisionResponses) {
              auto inner = Dynamic::intMap();
              for (const auto& [gb, text] : row) inner.asIntMap().items[gb] = Dynamic(text);
              table.asIntMap().items[ga] = inner;
            }
            return table;
          },
          [](const Dynamic& v) {
            // Filled on the side and moved in at the very end, so an error in any row leaves the
            // present responses as they were. Null gives an empty table, which removes them all.
            ResponseTable table;
            if (!v.isNull()) {
              if (!v.isIntMap())
                throw runtime::Error("Collision.collisionResponses must map groups to maps, not " + v.toString());
              for (const auto& [ga, row] : v.asIntMap().items) {
                if (!row.isIntMap())
                  throw runtime::Error("Collision.collisionResponses: the responses of group " + std::to_string(ga) +
                                       " must map groups to texts, not " + row.toString());
                // Rows are taken as written and not mirrored as addResponse does. A table with
                // only 5 under 2 matches when fixture A is in group 2 and B in group 5, but not
                // the other way round, so both directions must be given.
                auto& out = table[ga];
                for (const auto& [gb, text] : row.asIntMap().items) out[gb] = text.toString();
              }
            }
            collisionResponses = std::move(table);
          });
}

}  // namespace quorvel::models::actor
