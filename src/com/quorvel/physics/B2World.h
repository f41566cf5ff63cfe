// One scene's physics world: the library's world with the engine's group
// filter and contact listener, the screen box, the records of the bodies,
// fixtures and joints it made, and the body rules that run before each step.
//
// Every world takes the shared filter and listener (`b2_defaultFilter`,
// `b2_defaultListener`); a world that goes forgets its contacts' keys.
//
// Every change the library refuses while it is locked (creating or
// destroying bodies, fixtures and joints, moving, enabling or retyping a
// body, setting its mass) is applied at once when the world is free and
// queued otherwise, then applied in order right after the step. Non-finite
// positions, angles, velocities and sizes are refused with a text error
// before they reach the library.
//
// The body rules run before each step (B2BodyRules.cpp). First one pass over
// the bodies in the order the library would meet them as island seeds: a
// disabled body (not always active) whose screen-test box touches the screen
// box is enabled and woken; asleep, disabled, paused and static bodies are
// left; a body (not always active) wholly outside the screen box is put to
// sleep, which stops it, and disabled, which ends its contacts. Then the
// islands the step will build are walked as the library walks them, from
// every body that can seed one, through touching contacts and joints: a
// paused body they reach joins its island with the velocity it has, and
// any other paused body is put to sleep, its velocity kept, so that it
// starts no island of its own. Then the sliders' motors push their bodies
// along their axes (SliderMotor.h).
//
// Depends on: Box2D, the definitions, the records, the filter and listener.
// Does not: follow the camera itself (the engine step moves the screen box),
// or allocate per body in the rules pass or the step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "com/quorvel/physics/B2AABB.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/SliderMotor.h"
#include "runtime/Object.h"

class b2World;
class b2Joint;
struct b2JointDef;

namespace quorvel::physics {

class B2BodyDef;
class B2FixtureDef;
class B2ContactFilter;
class B2ContactListener;
class B2DebugDraw;

// A joint the world made, with the engine's identifier. `joint` is null
// until a queued creation has run, and once the joint is destroyed (by
// hand, with one of its bodies, or with the world); `world()` is null from
// the moment it is destroyed by hand or its world goes.
class B2Joint : public runtime::Object {
  HELIX_CLASS(B2Joint)
 public:
  // The engine's identifier, given when the engine registers the joint.
  int32_t ID = 0;
  b2Joint* joint = nullptr;
  // A slider's motor, which the world runs before each step (off for
  // every other joint).
  SliderMotor slider;
  B2World* world() const { return world_; }

 private:
  friend class B2World;
  B2World* world_ = nullptr;
};
using B2JointPtr = std::shared_ptr<B2Joint>;

class B2World : public runtime::Object {
  HELIX_CLASS(B2World)
 public:
  // Gravity in physics units per second squared; sleeping off, continuous
  // collision off, warm starting on; the screen box (0, 0)-(0, 0) until set.
  explicit B2World(double gravityX = 0, double gravityY = 0);
  ~B2World() override;

  b2World& world() { return *world_; }
  bool isLocked() const;
  B2ContactListener& listener() { return *listener_; }
  B2ContactFilter& filter() { return *filter_; }

  // A body from the definition, carrying the actor (null is allowed: such a
  // body takes part in the rules, but its contacts reach no table). The
  // record's group and ignore-gravity flag come from the definition.
  std::shared_ptr<B2Body> createBody(const B2BodyDef& def, ContactActor* actor);
  void destroyBody(B2Body& body);
  // A fixture on the body, carrying the body's actor and the definition's
  // group. A definition without a shape, or with a shape the library would
  // refuse (non-finite, a polygon of fewer than 3 or more than 8 vertices,
  // a negative radius), is a text error.
  B2Fixture* createFixture(B2Body& body, const B2FixtureDef& def);
  void destroyFixture(B2Fixture& fixture);
  // The definition's bodies must be records of this world (their library
  // bodies are looked up when the creation runs).
  B2JointPtr createJoint(std::shared_ptr<const b2JointDef> def, B2Body& bodyA, B2Body& bodyB);
  // The definition made from the two library bodies when the creation runs
  // (at once, or after the step when the world is locked), so that anchors
  // taken from the bodies see where they are by then. The builder must not
  // throw: check the values it uses first. A null definition makes no joint.
  using JointBuilder = std::function<std::shared_ptr<b2JointDef>(b2Body& bodyA, b2Body& bodyB)>;
  B2JointPtr createJoint(JointBuilder build, B2Body& bodyA, B2Body& bodyB);
  // Once per joint; a joint of another world, or one already destroyed,
  // is left alone.
  void destroyJoint(B2Joint& joint);
  // The joints made and not destroyed by hand, in order of creation.
  const std::vector<B2JointPtr>& joints() const { return joints_; }

  // A static body at the origin with no fixtures and no actor, made on
  // first use, for joints that pin a body to the world. Destroying it (as
  // the scene clean-up destroys every body) makes the next call build a
  // new one.
  B2Body& groundBody();

  // The screen box, in physics units; the engine moves it in place each step.
  b2AABB& getScreenBounds() { return *screenBox_; }
  const B2AABBPtr& screenBounds() const { return screenBox_; }
  void setScreenBounds(double lowerX, double lowerY, double upperX, double upperY);
  // The world holds this box from now on (a text error for null or a box
  // that is not finite).
  void setScreenBounds(B2AABBPtr box);

  // The body rules (see above); `step` runs them first.
  void applyBodyRules();
  // The body rules, the sliders' motors, one world step, then the changes
  // queued during it.
  void step(float timeStep = 0.01f, int32_t velocityIterations = 3, int32_t positionIterations = 3);
  // Every contact of the body's contact list through the listener's end,
  // touching or not: an actor being recycled leaves its regions and tables.
  void endContacts(B2Body& body);

  // The debug picture: `drawDebugData` clears the drawer's last picture and
  // draws the world as it stands now; nothing without a drawer.
  void setDebugDraw(std::shared_ptr<B2DebugDraw> drawer);
  const std::shared_ptr<B2DebugDraw>& getDebugDraw() const { return debugDraw_; }
  void drawDebugData();

  // Runs the change now when the world is free, else after the step.
  void apply(std::function<void()> change);
  const std::vector<std::shared_ptr<B2Body>>& bodies() const { return bodies_; }

 private:
  struct Goodbye;
  void runQueued();
  void release(B2Body& body);
  // Whether an enabled, non-static paused body waits for the island walk.
  bool applyScreenBox();
  void markIslandReach();
  bool markReached(b2Body* body);
  void holdPausedBodies();

  std::unique_ptr<b2World> world_;
  std::shared_ptr<B2ContactFilter> filter_;
  std::shared_ptr<B2ContactListener> listener_;
  std::unique_ptr<Goodbye> goodbye_;
  B2AABBPtr screenBox_;
  std::vector<std::shared_ptr<B2Body>> bodies_;
  std::vector<B2JointPtr> joints_;
  std::shared_ptr<B2Body> ground_;
  std::vector<std::function<void()>> queued_;
  std::shared_ptr<B2DebugDraw> debugDraw_;
  // The island walk's scratch, kept between steps so the rules allocate
  // nothing once the world has grown: the pass number that marks a body
  // reached, the bodies still to visit, and the reached bodies that have no
  // record to carry the mark.
  uint32_t rulesPass_ = 0;
  std::vector<b2Body*> walkStack_;
  std::vector<const b2Body*> reachedWithoutRecord_;
};

}  // namespace quorvel::physics
