// The engine's record beside each library body and fixture.
//
// A B2Body holds what the library's body lacks: the collision group, the
// screen-test box (origin and size, physics units), the paused,
// always-active and ignore-gravity flags, and the velocity that putting a
// paused body to sleep cleared. The library body's user data points at it,
// and each fixture's user data points at its B2Fixture (group, actor).
// Changes the library refuses while its world is locked (inside a step or
// a contact callback) go through B2World, which applies them at once or
// right after the step.
//
// Depends on: Box2D's vector type, runtime, ContactActor. Does not: create
// or destroy library objects itself (B2World does), or run the screen box
// (B2World::applyBodyRules).
#pragma once

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/physics/ContactActor.h"
#include "runtime/Object.h"

class b2Body;
class b2Fixture;
struct b2AABB;

namespace quorvel::physics {

class B2World;
class B2Body;

// The engine's data of one fixture, shared so that a collision record or a
// script may keep it. `fixture` is null until a creation queued during a
// step has run; `fixture`, `body` and `actor` are null once the fixture is
// destroyed (with its body or by hand), so a kept record points at nothing.
class B2Fixture : public runtime::Object {
  HELIX_CLASS(B2Fixture)
 public:
  // The record a fixture of the library carries as its user data, shared
  // (null for null).
  static std::shared_ptr<B2Fixture> shared(B2Fixture* fixture);

  int32_t groupID = 3;
  ContactActor* actor = nullptr;
  B2Body* body = nullptr;
  b2Fixture* fixture = nullptr;

 private:
  friend class B2World;
  friend class B2Body;
  // Forgets the library fixture, the body and the actor.
  void detach();
};
using B2FixturePtr = std::shared_ptr<B2Fixture>;

class B2Body : public runtime::Object {
  HELIX_CLASS(B2Body)
 public:
  // Made by B2World::createBody.
  B2Body(B2World* world, ContactActor* actor) : world_(world), actor_(actor) {}
  ~B2Body() override;

  // The record of a library body or fixture, or null for one the engine did not make.
  static B2Body* of(const b2Body* body);
  static B2Fixture* of(const b2Fixture* fixture);

  // The library's body: null until a creation queued during a step has run,
  // and once the body is destroyed or its world is gone.
  b2Body* body() const { return body_; }
  B2World* world() const { return world_; }
  ContactActor* actor() const { return actor_; }
  // The actor is gone: the body and its fixtures carry none from now on.
  void forgetActor();
  const std::vector<B2FixturePtr>& fixtures() const { return fixtures_; }

  int32_t groupID = 3;
  // From the body's position (its origin) to the corner of the screen-test
  // box with the smallest coordinates, and the box's extent. Both (0, 0)
  // test the body as a point.
  b2Vec2 origin{0, 0};
  b2Vec2 size{0, 0};

  bool isPaused() const { return paused_; }
  // Pausing keeps the body out of island seeding (the next rules pass puts
  // it to sleep unless a moving body's island reaches it); unpausing gives
  // a body still asleep from that the velocity it had, and wakes it.
  void setPaused(bool paused);
  bool isAlwaysActive() const { return alwaysActive_; }
  // Wakes and enables nothing by itself.
  void setAlwaysActive(bool always) { alwaysActive_ = always; }
  bool isIgnoringGravity() const { return ignoreGravity_; }
  // A gravity scale of 0 while set, 1 otherwise.
  void setIgnoreGravity(bool ignore);
  // Every fixture the body has now, and its existing contacts from the next
  // step on (the library mixes these values when a contact is made). A
  // non-finite value is a text error.
  void setFriction(double friction);
  void setBounciness(double bounciness);
  // The screen-test box; non-finite values are a text error.
  void setOrigin(double x, double y);
  void setSize(double width, double height);
  // Whether the screen-test box touches the box (edges count as inside).
  bool isOnScreen(const b2AABB& box) const;

  // Library changes, checked first (non-finite values are a text error) and
  // queued while the world is locked.
  void setTransform(double x, double y, double angle);
  // Moves the body's origin and keeps its angle. Nothing while the world is locked.
  void setPositionFast(double x, double y);
  void setEnabled(bool enabled);
  void setAwake(bool awake);
  // 0 static, 1 kinematic, anything else dynamic.
  void setType(int32_t type);
  void setMassData(double mass, double inertia);
  void setLinearVelocity(double x, double y);
  void setAngularVelocity(double velocity);

 private:
  friend class B2World;
  B2World* world_;
  ContactActor* actor_;
  b2Body* body_ = nullptr;
  std::vector<B2FixturePtr> fixtures_;
  size_t index_ = 0;  // place in the world's record list
  bool paused_ = false;
  bool alwaysActive_ = false;
  bool ignoreGravity_ = false;
  uint32_t reachedInPass_ = 0;  // the rules pass whose island walk reached it
  bool velocitySaved_ = false;
  b2Vec2 savedVelocity_{0, 0};
  float savedAngularVelocity_ = 0;
};

}  // namespace quorvel::physics
