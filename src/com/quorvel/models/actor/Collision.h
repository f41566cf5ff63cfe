// What a collision listener learns of one collision between two actors:
// who is "this" and who is the "other", the sides and kinds each one hit,
// the contact points, the fixtures or masks involved, the groups and
// whether the collision is solid. Records are pooled, so simple collisions
// reuse a record with its points list and bounds rectangle.
//
// The class also holds the response table between pairs of groups. Only
// the response "sensor" means anything: the pre-solve hook disables every
// contact between bodies of such groups, so they pass through each other.
//
// Actors are held as runtime objects (the actor classes sit above this
// header); a fixture is the engine's record beside a library fixture,
// shared with its body, which empties it when the fixture goes.
//
// Depends on: runtime, the kit's rectangle, the physics layer's records,
// the simple masks. Does not: fill records from contacts or overlaps, or
// deliver them (the actor does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <tsl/ordered_map.h>
#include "kit/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

class b2Contact;
struct b2Manifold;

namespace quorvel::physics {
class B2Fixture;
}
namespace quorvel::physics::collision {
class Mask;
}

namespace quorvel::models::actor {

class CollisionPoint;
class Collision;
using CollisionPtr = std::shared_ptr<Collision>;
using CollisionPointPtr = std::shared_ptr<CollisionPoint>;
using ResponseTable = tsl::ordered_map<int32_t, tsl::ordered_map<int32_t, std::string>>;

class Collision : public runtime::Object {
  HELIX_CLASS(Collision)
 public:
  Collision();

  bool thisFromTop = false;
  bool thisFromLeft = false;
  bool thisFromBottom = false;
  bool thisFromRight = false;
  bool thisCollidedWithActor = false;
  bool thisCollidedWithTile = false;
  bool thisCollidedWithSensor = false;
  bool thisCollidedWithTerrain = false;
  bool otherFromTop = false;
  bool otherFromLeft = false;
  bool otherFromBottom = false;
  bool otherFromRight = false;
  bool otherCollidedWithActor = false;
  bool otherCollidedWithTile = false;
  bool otherCollidedWithSensor = false;
  bool otherCollidedWithTerrain = false;
  runtime::ObjectPtr thisActor;
  runtime::ObjectPtr otherActor;
  std::shared_ptr<physics::B2Fixture> thisShape;
  std::shared_ptr<physics::B2Fixture> otherShape;
  runtime::ObjectPtr actorA;
  runtime::ObjectPtr actorB;
  std::shared_ptr<physics::collision::Mask> maskA;
  std::shared_ptr<physics::collision::Mask> maskB;
  int32_t groupA = 0;
  int32_t groupB = 0;
  // Owned by the record for its whole life; a write by name replaces it
  // only with another rectangle.
  std::shared_ptr<kit::Rectangle> bounds;
  bool useBounds = false;
  bool remove = false;
  bool solidCollision = false;
  // Weak: two linked records point at each other.
  std::weak_ptr<Collision> linkedCollision;

  // The contact points: an array of CollisionPoint, as of the last step
  // that found them. The record keeps filling one list while only it holds
  // that list (and a point while only the list holds it); once someone
  // else holds them, what they hold stays as it was and the record takes
  // new ones. Shared with the linked record after switchData.
  const runtime::Dynamic& points();
  // Puts `list` (an array) in place of the points.
  void setPoints(const runtime::Dynamic& list);
  // The points of `contact` as the step leaves it. What its world manifold
  // is worked out from is kept (the manifold, the two bodies' transforms,
  // the shapes' radii), and the points only when they are asked for: most
  // records are handed to listeners that never read them, on every step.
  void setContactGeometry(const b2Contact& contact);
  // Each of the first `pointCount` points of a world manifold that counts
  // as a contact point: one at zero on either axis is taken for none.
  template <class Each>
  static void eachContactPoint(const b2WorldManifold& world, int32_t pointCount, Each&& each) {
    for (int32_t i = 0; i < pointCount && i < b2_maxManifoldPoints; ++i)
      if (world.points[i].x != 0 && world.points[i].y != 0) each(world.points[i]);
  }

  // Empties the points (the same list stays) and puts every other field
  // back to false, null or 0.
  void clear();
  // Fills `other` with the mirror view of this record and links the two;
  // null changes nothing and gives null.
  CollisionPtr switchData(const CollisionPtr& other);

  // The pool: the last recycled record, or a new one.
  static CollisionPtr get();
  // Clears the record and puts it in the pool, once: a record already in
  // the pool is only cleared again.
  static void recycle(const CollisionPtr& record);
  // Files the response under both orders of the two groups. An argument
  // that is neither an actor type nor a group stands for group -1.
  static void addResponse(const runtime::Dynamic& a, const runtime::Dynamic& b, const std::string& response);
  // Disables a contact between bodies whose groups have the "sensor" response.
  static void preSolve(b2Contact& contact, const b2Manifold& oldManifold);
  static void resetStatics();

  static inline std::vector<CollisionPtr> recycledCollisions{};
  static inline ResponseTable collisionResponses{};

 private:
  // Makes the points list of the contact geometry set last.
  void fillPoints();

  // An array of CollisionPoint; one list object for the record's whole
  // life unless someone else holds it when it is refilled.
  runtime::Dynamic points_;
  // The contact geometry whose points are not yet in the list.
  struct ContactGeometry {
    b2Manifold manifold;
    b2Transform transformA, transformB;
    float radiusA, radiusB;
  };
  ContactGeometry geometry_{};
  bool geometryPending_ = false;
  bool pooled_ = false;
};

}  // namespace quorvel::models::actor
