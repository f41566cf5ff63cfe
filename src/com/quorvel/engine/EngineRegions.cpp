// The engine's regions, terrain regions and joints: their registries and
// identifiers, the creators scripts call, and the steps of scene loading
// that build the scene's own.
//
// Identifiers: each registry hands out one more than its largest ID (0 when
// empty). An object that arrives with an ID already held by another one is
// given a fresh ID (traced), so nothing registered is ever orphaned: the
// old object stays reachable under its ID and the new one under its own.
//
// Joints are made from the two library bodies when the world creates them
// (at once, or right after the step while the world is locked), so their
// anchors are taken from where the bodies are by then.
#include <box2d/box2d.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2JointDefs.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;
using models::Region;
using models::Terrain;
using physics::B2Body;
using physics::B2Joint;
using BodyPtr = std::shared_ptr<B2Body>;
using JointPtr = std::shared_ptr<B2Joint>;

namespace {

// Used only by regionsGroup, through which addRegion and removeRegion keep the group's children in
// step with the registry when physics is off.
constexpr int32_t REGIONS_GROUP = -2;

// Gives the writers a map to work on. A table that holds something else, for instance after a
// script wrote the field by name, is replaced by an empty map and its old value is dropped. The
// readers below test the table instead and leave it as it is.
tsl::ordered_map<int32_t, Dynamic>& itemsOf(Dynamic& table) {
  if (!table.isIntMap()) table = Dynamic::intMap();
  return table.asIntMap().items;
}

// Gaps are not filled while there is room above: IDs 0, 1 and 5 give 6, not 2.
int32_t nextIn(const Dynamic& table) {
  if (!table.isIntMap()) return 0;
  const auto& items = table.asIntMap().items;
  // Starting at -1 makes an empty map, or one with only negative IDs, give 0.
  int32_t largest = -1;
  for (const auto& [id, value] : items) largest = std::max(largest, id);
  // Negative IDs from a data file never make the next one negative: -1
  // means "no ID yet".
  if (largest < INT32_MAX) return largest + 1;
  // The largest possible ID is taken: the lowest free one, without overflow.
  int32_t id = 0;
  while (items.count(id)) ++id;
  // Reached only when INT32_MAX itself is held: with 0, 1 and INT32_MAX in the table the search
  // stops at 2.
  return id;
}

// The ID `object` is stored under: its own when it has one that is free
// (or already its own), else the next one.
int32_t claimID(const Dynamic& table, int32_t wanted, const runtime::ObjectPtr& object, const char* what) {
  // -1 stands for "no ID yet", so it is never used as a key by this path.
  if (wanted == -1) return nextIn(table);
  // Without a map nothing can hold the wanted ID; itemsOf makes the map when the caller stores the
  // object.
  if (!table.isIntMap()) return wanted;
  const auto& items = table.asIntMap().items;
  auto held = items.find(wanted);
  // Adding an object again under its own ID keeps that ID. An entry that is not an object counts
  // as held by something else, so it is not overwritten.
  if (held == items.end() || (held->second.isObject() && held->second.asObject() == object)) return wanted;
  // With IDs 0 to 3 held and a different object arriving with 2, the newcomer gets 4 and the
  // holder of 2 is untouched.
  const int32_t fresh = nextIn(table);
  runtime::trace(std::string("Engine: the ") + what + " ID " + std::to_string(wanted) + " is already in use; the new " +
                 what + " gets " + std::to_string(fresh));
  return fresh;
}

// Typed lookup behind getRegion, getTerrainRegion and getJoint. It only reads, so asking for an
// unknown ID adds no entry.
template <class T>
std::shared_ptr<T> entryOf(const Dynamic& table, int32_t id) {
  if (!table.isIntMap()) return nullptr;
  const auto& items = table.asIntMap().items;
  auto found = items.find(id);
  if (found == items.end() || !found->second.isObject()) return nullptr;
  // The tables can be written by name, so an entry may be of another class; the cast turns that
  // into null, the same answer as for a missing ID.
  return std::dynamic_pointer_cast<T>(found->second.asObject());
}

// Throws on the first NaN or infinity, before the value reaches the physics library. Several
// callers pass values already divided by the physics scale, so a bad quotient is caught as well as
// a bad argument.
void requireFinite(const char* operation, std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) runtime::throwText(std::string("Engine.") + operation + ": a value is not a finite number");
}

// Gives a reference, not a share of ownership: it is good only while the engine keeps this world,
// which is why the creators fetch it anew on each call.
physics::B2World& worldFor(Engine& engine, const char* operation) {
  if (!engine.physics.world) runtime::throwText(std::string("Engine.") + operation + ": there is no physics world");
  return *engine.physics.world;
}

// `which` only completes the message, as in "Engine.createStickJoint: no first body".
B2Body& requireBody(const BodyPtr& body, const char* operation, const char* which) {
  if (!body) runtime::throwText(std::string("Engine.") + operation + ": no " + which + " body");
  return *body;
}

// The world would make no joint of a body with itself, silently.
void requireTwo(const B2Body& a, const B2Body& b, const char* operation) {
  // Compares the objects themselves. This also catches the ground body passed as the first body of
  // a hinge or slider whose second body is left out, since the ground then stands in for the
  // second.
  if (&a == &b) runtime::throwText(std::string("Engine.") + operation + ": a joint needs two different bodies");
}

// Half the physics size of the actor a body carries, for the anchor of a
// static body; none for a body without an actor.
std::optional<b2Vec2> actorHalfSize(const B2Body& body) {
  // The cast gives null both for a body that carries nothing and for one that carries something
  // other than an actor.
  auto* actor = dynamic_cast<models::Actor*>(body.actor());
  if (!actor) return std::nullopt;
  // The sizes are already in physics units and need no scaling: an actor 2 wide and 4 high gives
  // (1, 2).
  return b2Vec2(float(actor->getPhysicsWidth() / 2), float(actor->getPhysicsHeight() / 2));
}

// A body's anchor for sticks and sliders, as a local point: its centre of
// mass, or the middle of its actor's box for a static body with an actor.
b2Vec2 localAnchorOf(const b2Body& body, const std::optional<b2Vec2>& half) {
  // Box2D computes no centre of mass for a static body and leaves its local centre at the origin,
  // so the box's middle has to come from the actor. Without an actor the origin is what remains.
  if (body.GetType() == b2_staticBody && half) return *half;
  return body.GetLocalCenter();
}

// Widens the library's float vector to the double one the joint definitions hold.
physics::Vec2 vec(const b2Vec2& v) { return {double(v.x), double(v.y)}; }

// Stores a created joint under jointID, or a fresh ID when it is -1 or taken.
JointPtr registerJoint(Engine& engine, const JointPtr& joint, int32_t jointID) {
  // The ID is written into the joint before it is stored, so that the joint and its key agree;
  // destroyJoint relies on this to find the entry.
  joint->ID = claimID(engine.physics.joints, jointID, joint, "joint");
  itemsOf(engine.physics.joints)[joint->ID] = joint;
  return joint;
}

// The group of the Regions, when the scene has it.
std::shared_ptr<models::actor::Group> regionsGroup(Engine& engine) { return engine.actors.getGroup(REGIONS_GROUP); }

// The sizes come in pixels and SetAsBox wants half extents in physics units: with a scale of 10, a
// width of 64 gives 3.2. The box lies around its own origin, so the callers ask for the offset
// that brings its corner to x, y.
std::shared_ptr<b2Shape> boxShape(double width, double height) {
  auto shape = std::make_shared<b2PolygonShape>();
  const double hw = width / settings::EngineSettings::s.physicsScale / 2,
               hh = height / settings::EngineSettings::s.physicsScale / 2;
  requireFinite("createBoxRegion", {hw, hh});
  // Checked after the scaling, on the values the polygon is built from; a zero or negative extent
  // would leave it without a proper area.
  if (!(hw > 0) || !(hh > 0)) runtime::throwText("Engine: a box region needs a width and height above 0");
  shape->SetAsBox(float(hw), float(hh));
  return shape;
}

// Centred on its own origin like the box, with the radius scaled once: 50 at a scale of 10 gives
// 5.
std::shared_ptr<b2Shape> circleShape(double radius) {
  const double r = radius / settings::EngineSettings::s.physicsScale;
  requireFinite("createCircularRegion", {r});
  if (!(r > 0)) runtime::throwText("Engine: a circular region needs a radius above 0");
  auto shape = std::make_shared<b2CircleShape>();
  shape->m_radius = float(r);
  return shape;
}

}  // namespace

// ---- identifiers -----------------------------------------------------------

int32_t EngineWorld::nextRegionID() const { return nextIn(regions); }
int32_t EngineWorld::nextTerrainRegionID() const { return nextIn(terrainRegions); }
int32_t EngineWorld::nextJointID() const { return nextIn(joints); }

// ---- regions ---------------------------------------------------------------

void EngineWorld::addRegion(const std::shared_ptr<Region>& region) {
  // Refused before anything changes, since the next line already reads the region's ID.
  if (!region) runtime::throwText("Engine.addRegion: no region");
  // May change the ID the region came with, so callers should read region->ID afterwards instead
  // of relying on the one they set.
  region->ID = claimID(regions, region->ID, region, "region");
  itemsOf(regions)[region->ID] = region;
  // With physics off the region also becomes a child of the Regions' group. A scene without that
  // group is no error: the region is then held by the registry alone.
  if (settings::EngineSettings::s.NO_PHYSICS)
    if (auto group = regionsGroup(engine_)) group->addChild(Dynamic(region));
}

// Creates the region, moves it if asked, then registers it. With `offset`, x and y name the top
// left corner; without it they go to the region as they are.
std::shared_ptr<Region> EngineWorld::createRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                                  bool offset) {
  if (!shape) runtime::throwText("Engine.createRegion: no shape");
  requireFinite("createRegion", {x, y});
  // The shape is the region's only one, and no simple bounds are given: those are for the regions
  // made without physics.
  auto region = Region::create(&engine_.seam_, x, y, models::ShapeList{shape}, nullptr);
  // Has to follow the creation, because the size is read from the finished region. At (100, 50)
  // with a size of 40 by 20 the region is placed at (120, 60).
  if (offset) region->setXY(x + region->regionWidth / 2, y + region->regionHeight / 2);
  // Registered last, so a failure while creating or placing the region leaves the registry as it
  // was.
  addRegion(region);
  return region;
}

// Takes pixels in both modes. Which form the region gets, a plain rectangle or a library shape,
// depends on NO_PHYSICS at the time of the call.
std::shared_ptr<Region> EngineWorld::createBoxRegion(double x, double y, double width, double height) {
  if (settings::EngineSettings::s.NO_PHYSICS) {
    requireFinite("createBoxRegion", {x, y, width, height});
    // The rectangle starts at (0, 0) and reaches right and down from x, y, so no half-size offset
    // is added here, unlike the physics case.
    auto region = Region::create(&engine_.seam_, x, y, {}, std::make_shared<kit::Rectangle>(0, 0, width, height));
    addRegion(region);
    return region;
  }
  // boxShape throws on a width or height that is not above 0, so such a call ends before a region
  // exists.
  return createRegion(x, y, boxShape(width, height), true);
}

// Here too x, y is the corner of the box around the circle, not its centre.
std::shared_ptr<Region> EngineWorld::createCircularRegion(double x, double y, double radius) {
  if (settings::EngineSettings::s.NO_PHYSICS) {
    requireFinite("createCircularRegion", {x, y, radius});
    // Without physics the circle is replaced by the square around it: a radius of 15 gives 30 by
    // 30, so the square's corners count as inside although the circle would not reach them.
    auto region =
        Region::create(&engine_.seam_, x, y, {}, std::make_shared<kit::Rectangle>(0, 0, 2 * radius, 2 * radius));
    addRegion(region);
    return region;
  }
  // The offset moves the centre by half the region's size, so a region 30 across created at (100,
  // 100) has its centre at (115, 115).
  return createRegion(x, y, circleShape(radius), true);
}

std::shared_ptr<Region> EngineWorld::getRegion(int32_t id) const { return entryOf<Region>(regions, id); }

void EngineWorld::removeRegion(int32_t id) {
  // This pointer keeps the region alive through the steps below, after the registry has let go of
  // it.
  auto region = getRegion(id);
  // Removing an unknown ID, or the same one twice, does nothing.
  if (!region) return;
  // The entry goes before destroy runs, so a lookup made during the destruction no longer finds a
  // region that is half gone.
  itemsOf(regions).erase(id);
  region->destroy();
  if (settings::EngineSettings::s.NO_PHYSICS)
    if (auto group = regionsGroup(engine_)) group->removeChild(Dynamic(region));
}

// A null or removed region is answered with a trace and false, not an error. If region 3 was
// removed and another took the ID, asking with the old one still gives false.
bool EngineWorld::isInRegion(const std::shared_ptr<models::Actor>& actor, const std::shared_ptr<Region>& region) {
  // The registered region itself, not another one that took its ID later.
  if (region && getRegion(region->ID) == region) return region->containsActor(actor);
  runtime::trace("Region does not exist.");
  return false;
}

// ---- terrain regions -------------------------------------------------------

void EngineWorld::addTerrainRegion(const std::shared_ptr<Terrain>& terrain) {
  if (!terrain) runtime::throwText("Engine.addTerrainRegion: no terrain region");
  // Terrain regions have a registry of their own, so a region and a terrain region may share an
  // ID. Unlike addRegion, nothing is added to a group here.
  terrain->ID = claimID(terrainRegions, terrain->ID, terrain, "terrain region");
  itemsOf(terrainRegions)[terrain->ID] = terrain;
}

// Follows the same order as createRegion: create, place, register. The group ID is handed on to
// the terrain as given.
std::shared_ptr<Terrain> EngineWorld::createTerrainRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                                          bool offset, int32_t groupID) {
  if (!shape) runtime::throwText("Engine.createTerrainRegion: no shape");
  requireFinite("createTerrainRegion", {x, y});
  auto terrain = Terrain::create(&engine_.seam_, x, y, models::ShapeList{shape}, groupID);
  // Reads the size of the finished terrain, so it cannot move above the creation.
  if (offset) terrain->setXY(x + terrain->regionWidth / 2, y + terrain->regionHeight / 2);
  addTerrainRegion(terrain);
  return terrain;
}

// There is no branch for NO_PHYSICS as in createBoxRegion: a library shape is built in either
// mode.
std::shared_ptr<Terrain> EngineWorld::createBoxTerrainRegion(double x, double y, double width, double height,
                                                             int32_t groupID) {
  return createTerrainRegion(x, y, boxShape(width, height), true, groupID);
}

std::shared_ptr<Terrain> EngineWorld::createCircularTerrainRegion(double x, double y, double radius, int32_t groupID) {
  return createTerrainRegion(x, y, circleShape(radius), true, groupID);
}

std::shared_ptr<Terrain> EngineWorld::getTerrainRegion(int32_t id) const {
  return entryOf<Terrain>(terrainRegions, id);
}

void EngineWorld::removeTerrainRegion(int32_t id) {
  // An entry that is not a Terrain comes back as null and so stays in the table.
  auto terrain = getTerrainRegion(id);
  if (!terrain) return;
  // Erased first and destroyed after, as in removeRegion, with the local pointer keeping the
  // terrain alive in between.
  itemsOf(terrainRegions).erase(id);
  terrain->destroy();
}

// ---- joints ----------------------------------------------------------------

void EngineWorld::addJoint(const JointPtr& joint) {
  if (!joint) runtime::throwText("Engine.addJoint: no joint");
  // Whatever ID the joint carries is replaced: one that arrives with 7 while the largest held is 3
  // becomes 4. The creators below go through registerJoint instead, which keeps a free ID.
  joint->ID = nextJointID();
  itemsOf(joints)[joint->ID] = joint;
}

JointPtr EngineWorld::getJoint(int32_t id) const { return entryOf<B2Joint>(joints, id); }

// Works for registered and unregistered joints alike: the entry is removed only if it is this
// joint's, but the world is asked to destroy the joint in both cases.
void EngineWorld::destroyJoint(const JointPtr& joint) {
  if (!joint) return;
  // Only this joint's entry: another joint may hold the ID by now.
  if (getJoint(joint->ID) == joint) itemsOf(joints).erase(joint->ID);
  // A joint that reports no world has nothing to be destroyed there; removing its entry is then
  // all that happens.
  if (auto* w = joint->world()) w->destroyJoint(*joint);
}

// Joins the two bodies at their anchors and keeps them at the distance they have when the world
// makes the joint. All arguments are checked before the world is asked for anything, so a bad call
// leaves no joint behind.
JointPtr EngineWorld::createStickJoint(const BodyPtr& body1, const BodyPtr& body2, int32_t jointID, bool collide,
                                       double damping, double frequency) {
  const char* op = "createStickJoint";
  auto& w = worldFor(engine_, op);
  B2Body& a = requireBody(body1, op, "first");
  B2Body& b = requireBody(body2, op, "second");
  requireTwo(a, b, op);
  requireFinite(op, {damping, frequency});
  // Shared, because the callback below may run after this function has returned and still has to
  // fill in and read the definition.
  auto def = std::make_shared<physics::B2DistanceJointDef>();
  def->collideConnected = collide;
  def->dampingRatio = damping;
  // In Box2D a frequency of 0 makes the stick rigid; a value above 0 makes it a spring that
  // `dampingRatio` calms.
  def->frequencyHz = frequency;
  // The actors' half sizes are taken now and captured by value, so the callback needs only the two
  // library bodies when it runs.
  auto joint = w.createJoint(
      [def, halfA = actorHalfSize(a), halfB = actorHalfSize(b)](b2Body& bodyA, b2Body& bodyB) {
        const b2Vec2 localA = localAnchorOf(bodyA, halfA), localB = localAnchorOf(bodyB, halfB);
        def->localAnchorA = vec(localA);
        def->localAnchorB = vec(localB);
        // The current distance becomes the rest length, so the joint starts without pulling:
        // anchors at (0, 0) and (3, 4) give 5.
        def->length = double((bodyB.GetWorldPoint(localB) - bodyA.GetWorldPoint(localA)).Length());
        return def->toLibrary(&bodyA, &bodyB);
      },
      a, b);
  // The joint gets its ID and its entry at once, even when the library joint is only made after
  // the step.
  return registerJoint(engine_, joint, jointID);
}

// Like createStickJoint, but the caller chooses the anchors: pixels from each body's own origin,
// in that body's frame.
JointPtr EngineWorld::createCustomStickJoint(const BodyPtr& body1, double x1, double y1, const BodyPtr& body2,
                                             double x2, double y2) {
  const char* op = "createCustomStickJoint";
  auto& w = worldFor(engine_, op);
  B2Body& a = requireBody(body1, op, "first");
  B2Body& b = requireBody(body2, op, "second");
  requireTwo(a, b, op);
  // At a scale of 10, the point (20, 0) becomes (2, 0) in the body's frame.
  const b2Vec2 localA(float(x1 / settings::EngineSettings::s.physicsScale),
                      float(y1 / settings::EngineSettings::s.physicsScale));
  const b2Vec2 localB(float(x2 / settings::EngineSettings::s.physicsScale),
                      float(y2 / settings::EngineSettings::s.physicsScale));
  // Tests the scaled values as the library will get them, not the raw arguments.
  requireFinite(op, {localA.x, localA.y, localB.x, localB.y});
  auto def = std::make_shared<physics::B2DistanceJointDef>();
  // Local anchors do not depend on where the bodies are, so they are set here; only the length has
  // to wait for the callback.
  def->localAnchorA = vec(localA);
  def->localAnchorB = vec(localB);
  auto joint = w.createJoint(
      [def, localA, localB](b2Body& bodyA, b2Body& bodyB) {
        def->length = double((bodyB.GetWorldPoint(localB) - bodyA.GetWorldPoint(localA)).Length());
        return def->toLibrary(&bodyA, &bodyB);
      },
      a, b);
  // -1 asks for a fresh ID, as this creator takes none from its caller.
  return registerJoint(engine_, joint, -1);
}

// Pins the two bodies together at one point. The point is in pixels in the first body's frame, and
// a missing second body means the world's ground.
JointPtr EngineWorld::createHingeJoint(const BodyPtr& body1, const BodyPtr& body2,
                                       const std::shared_ptr<kit::Point>& point, int32_t jointID, bool collide,
                                       bool limit, bool motor, double lower, double upper, double torque,
                                       double speed) {
  const char* op = "createHingeJoint";
  auto& w = worldFor(engine_, op);
  B2Body& a = requireBody(body1, op, "first");
  B2Body& b = body2 ? *body2 : w.groundBody();
  requireTwo(a, b, op);
  // Kept optional so that "no point" stays distinct from the point (0, 0), which is a valid anchor
  // at the body's origin.
  std::optional<b2Vec2> anchor;
  if (point) {
    anchor = b2Vec2(float(point->x / settings::EngineSettings::s.physicsScale),
                    float(point->y / settings::EngineSettings::s.physicsScale));
    requireFinite(op, {anchor->x, anchor->y});
  }
  // The angles, torque and speed go on unscaled; only lengths depend on the physics scale.
  requireFinite(op, {lower, upper, torque, speed});
  auto def = std::make_shared<physics::B2RevoluteJointDef>();
  def->collideConnected = collide;
  def->enableLimit = limit;
  def->enableMotor = motor;
  def->lowerAngle = lower;
  def->upperAngle = upper;
  def->maxMotorTorque = torque;
  def->motorSpeed = speed;
  auto joint = w.createJoint(
      [def, anchor](b2Body& bodyA, b2Body& bodyB) {
        // Without a point, the centre of mass as it is: already in physics units.
        const b2Vec2 localA = anchor ? *anchor : bodyA.GetLocalCenter();
        def->localAnchorA = vec(localA);
        // Puts the second anchor at the same place in the world as the first. With unrotated
        // bodies at (2, 0) and (5, 0) and a first anchor of (1, 0), the shared point is (3, 0) and
        // the second anchor (-2, 0). Anchors that did not meet would make the joint pull the
        // bodies together at once.
        def->localAnchorB = vec(bodyB.GetLocalPoint(bodyA.GetWorldPoint(localA)));
        return def->toLibrary(&bodyA, &bodyB);
      },
      a, b);
  return registerJoint(engine_, joint, jointID);
}

// Lets the second body slide along an axis relative to the first. The limits and the speed come in
// pixels, the axis as a direction in the world, and a missing second body means the ground.
JointPtr EngineWorld::createSlidingJoint(const BodyPtr& body1, const BodyPtr& body2,
                                         const std::shared_ptr<kit::Point>& axis, int32_t jointID, bool collide,
                                         bool limit, bool motor, double lower, double upper, double force,
                                         double speed) {
  const char* op = "createSlidingJoint";
  auto& w = worldFor(engine_, op);
  B2Body& a = requireBody(body1, op, "first");
  B2Body& b = body2 ? *body2 : w.groundBody();
  requireTwo(a, b, op);
  // Without an axis the joint slides vertically.
  b2Vec2 direction(0, 1);
  if (axis) direction.Set(float(axis->x), float(axis->y));
  requireFinite(op, {direction.x, direction.y, lower, upper, force, speed});
  // Normalize scales the vector in place and returns its former length, so this line both tests
  // the axis and prepares it: (3, 4) has length 5 and becomes (0.6, 0.8). It must stay before the
  // callback captures `direction`.
  if (direction.Normalize() < b2_epsilon) runtime::throwText("Engine.createSlidingJoint: the axis has no length");
  auto def = std::make_shared<physics::B2LineJointDef>();
  def->collideConnected = collide;
  def->enableLimit = limit;
  def->enableMotor = motor;
  // Translations are lengths and are scaled, unlike the hinge's angles: a lower limit of -50 at a
  // scale of 10 becomes -5.
  def->lowerTranslation = lower / settings::EngineSettings::s.physicsScale;
  def->upperTranslation = upper / settings::EngineSettings::s.physicsScale;
  // The force is handed on as given, while the speed below is a length per time and is scaled.
  def->maxMotorForce = force;
  def->motorSpeed = speed / settings::EngineSettings::s.physicsScale;
  // The raw values passed the check above; this second one catches a division that went wrong,
  // such as by a scale of 0.
  requireFinite(op, {def->lowerTranslation, def->upperTranslation, def->motorSpeed});
  auto joint = w.createJoint(
      [def, direction, halfA = actorHalfSize(a)](b2Body& bodyA, b2Body& bodyB) {
        // One point in the world serves both bodies: the middle of the actor's box when the first
        // body is static and has an actor, else the first body's centre of mass.
        const b2Vec2 world =
            bodyA.GetType() == b2_staticBody && halfA ? bodyA.GetWorldPoint(*halfA) : bodyA.GetWorldCenter();
        // Both anchors are this one point seen from each body, so the joint starts at translation
        // 0 and the limits count from the bodies' places at that moment.
        def->localAnchorA = vec(bodyA.GetLocalPoint(world));
        def->localAnchorB = vec(bodyB.GetLocalPoint(world));
        // The library wants the axis in the first body's frame. If that body is turned by 90
        // degrees, the world direction (0, 1) is (1, 0) to it, so the slide still runs along the
        // direction asked for.
        def->localAxisA = vec(bodyA.GetLocalVector(direction));
        return def->toLibrary(&bodyA, &bodyB);
      },
      a, b);
  // Taken from the same definition the callback uses; the other creators here do not set `slider`.
  joint->slider = def->motor();
  return registerJoint(engine_, joint, jointID);
}

// ---- scene loading ---------------------------------------------------------

void EngineWorld::loadRegions() {
  // Emptied before the scene is looked at, so a scene without regions does not keep the registry
  // of the one before.
  regions = Dynamic::intMap();
  auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene);
  if (!loaded || !loaded->regions) return;
  // Held for the walk: a write of the scene's table by name replaces it.
  const auto defs = loaded->regions;
  for (const auto& [key, def] : *defs) {
    if (!def) continue;
    // A region the physics library refuses is left out; the others load.
    runtime::guarded([&, def = def] {
      // Both the shapes and the simple bounds of the definition are handed over, whichever mode is
      // on.
      auto region = Region::create(&engine_.seam_, def->x, def->y, def->shapes, def->simpleBounds);
      region->name = def->name;
      if (!settings::EngineSettings::s.NO_PHYSICS)
        region->setXY(region->regionWidth / 2 + def->x, region->regionHeight / 2 + def->y);
      // Set before addRegion, which settles clashes in the order of the walk: definitions with the
      // IDs 4, 4 and 5 end up as 4, 5 and 6, because the second has already taken 5 when the third
      // asks for it.
      region->ID = def->ID;
      addRegion(region);
    });
  }
}

void EngineWorld::loadTerrainRegions() {
  // Comes before the test for NO_PHYSICS, so with physics off the registry is left empty, not
  // stale.
  terrainRegions = Dynamic::intMap();
  auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene);
  if (settings::EngineSettings::s.NO_PHYSICS || !loaded || !loaded->terrainRegions) return;
  // Held for the walk: a write of the scene's table by name replaces it.
  const auto defs = loaded->terrainRegions;
  for (const auto& [key, def] : *defs) {
    if (!def) continue;
    // Each definition is guarded by itself, as in loadRegions. The inner `def = def` gives the
    // callback its own pointer to the definition.
    runtime::guarded([&, def = def] {
      // The definition's place is in physics units.
      auto terrain = Terrain::create(&engine_.seam_, def->x, def->y, def->shapes, def->groupID, def->fillColor);
      terrain->name = def->name;
      // Brings the place to pixels and then adds half the size, which already is in pixels: a
      // place of 3 at a scale of 10 with a width of 40 gives 30 + 20 = 50.
      terrain->setX(settings::EngineSettings::s.physicsScale * def->x + terrain->regionWidth / 2);
      terrain->setY(settings::EngineSettings::s.physicsScale * def->y + terrain->regionHeight / 2);
      terrain->ID = def->ID;
      addTerrainRegion(terrain);
    });
  }
}

// Must run once the world exists and the actors have their bodies, since a joint whose actor is
// not ready is left out and not tried again here. Unlike the two loaders above, it does not empty
// its registry first.
void EngineWorld::loadJoints() {
  auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene);
  if (settings::EngineSettings::s.NO_PHYSICS || !world || !loaded || !loaded->joints) return;
  // The body of a joined actor; null (traced) when the actor is missing or
  // has no body yet.
  auto bodyOf = [this](const physics::B2JointDef& def, int32_t actorID) -> BodyPtr {
    auto actor = engine_.actors.getActor(actorID);
    // Both are needed: the actor's body object, and the library body inside it, which the hinge
    // below reads directly.
    if (!actor || !actor->core.body || !actor->core.body->body()) {
      runtime::trace("Engine.loadJoints: joint " + std::to_string(def.ID) + " is left out: actor " +
                     std::to_string(actorID) + (actor ? " has no body" : " does not exist"));
      return nullptr;
    }
    return actor->core.body;
  };
  auto secondOf = [&](const physics::B2JointDef& def) -> BodyPtr {
    // The ground is no actor, so it is not looked up; the joint gets an owning pointer to the
    // world's own ground body.
    if (def.actor2 == physics::B2JointDef::GROUND) return world->groundBody().self<B2Body>();
    return bodyOf(def, def.actor2);
  };
  // Held for the walk: a write of the scene's table by name replaces it.
  const auto defs = loaded->joints;
  for (const auto& [key, def] : *defs) {
    if (!def) continue;
    // A `return` inside the callback leaves out this one definition; the walk goes on with the
    // next.
    runtime::guarded([&, def = def] {
      if (def->type == physics::JointTypes::REVOLUTE) {
        // The type number and the definition's class must agree. On a mismatch the cast gives
        // null, which runs through the two lines below and skips the joint.
        auto hinge = std::dynamic_pointer_cast<physics::B2RevoluteJointDef>(def);
        BodyPtr body1 = hinge ? bodyOf(*def, def->actor1) : nullptr;
        // The second actor is looked up only when the first was found, so a joint missing both is
        // traced once.
        BodyPtr body2 = body1 ? secondOf(*def) : nullptr;
        if (!body2) return;
        // Read straight from the library body, in physics units. It is multiplied by the scale
        // below because createHingeJoint divides its point by it: 1.5 at a scale of 10 goes in as
        // 15 and comes out as 1.5 again.
        const b2Vec2 centre = body1->body()->GetLocalCenter();
        auto point = std::make_shared<kit::Point>(centre.x * settings::EngineSettings::s.physicsScale,
                                                  centre.y * settings::EngineSettings::s.physicsScale);
        // The stored motor speed turns the other way round.
        createHingeJoint(body1, body2, point, def->ID, def->collideConnected, hinge->enableLimit, hinge->enableMotor,
                         hinge->lowerAngle, hinge->upperAngle, hinge->maxMotorTorque, -hinge->motorSpeed);
      } else if (def->type == 2 || def->type == physics::JointTypes::WHEEL) {
        auto line = std::dynamic_pointer_cast<physics::B2LineJointDef>(def);
        BodyPtr body1 = line ? bodyOf(*def, def->actor1) : nullptr;
        BodyPtr body2 = body1 ? secondOf(*def) : nullptr;
        if (!body2) return;
        // The stored limits and speed are passed as they are and scaled by createSlidingJoint, so
        // a stored limit of -50 at a scale of 10 acts as -5. The stored axis is taken as a
        // direction in the world, whatever the first body's angle.
        createSlidingJoint(body1, body2, std::make_shared<kit::Point>(line->localAxisA.x, line->localAxisA.y), def->ID,
                           def->collideConnected, line->enableLimit, line->enableMotor, line->lowerTranslation,
                           line->upperTranslation, line->maxMotorForce, line->motorSpeed);
      } else if (def->type == physics::JointTypes::DISTANCE) {
        BodyPtr body1 = bodyOf(*def, def->actor1);
        BodyPtr body2 = body1 ? secondOf(*def) : nullptr;
        if (!body2) return;
        // Only the actors, the ID and the collide flag come from the definition; the anchors and
        // the length follow from where the bodies are. A definition of a type not named in these
        // branches is passed over without a trace.
        createStickJoint(body1, body2, def->ID, def->collideConnected);
      }
    });
  }
}

// ---- by name ---------------------------------------------------------------

void EngineWorld::replaceWorld(const std::shared_ptr<physics::B2World>& next) {
  // Neither the world being left nor the one coming in may be in the middle of a step.
  if ((world && world->isLocked()) || (next && next->isLocked()))
    runtime::throwText("Field world of com.quorvel.Engine cannot be written while the world steps");
  // Without this, writing the same world again would put the one in use among the retired.
  if (next == world) return;
  // The old world is kept, not released here, so replacing it does not destroy it under whatever
  // still points into it.
  if (world) retiredWorlds.push_back(world);
  world = next;
}

// Registers the world's methods and fields for scripts. The raw methods read their own argument
// lists, so that trailing arguments can be left out or values converted; the others are bound
// directly to the members.
void EngineWorld::describe(EngineClassBuilder& c) {
  using runtime::argOr;
  using runtime::Args;
  using models::scene::shapeFromValue;
  using PointPtr = std::shared_ptr<kit::Point>;
  // A missing body becomes null, and the creator decides what that means: an error for a stick or
  // a first body, the ground for the second body of a hinge or slider.
  auto body = [](Args args, size_t i) { return argOr<BodyPtr>(args, i, nullptr); };
  c.rawMethod("createRegion",
              [](Engine& e, Args a) {
                return e.physics.createRegion(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                                              shapeFromValue(a.size() > 2 ? a[2] : Dynamic()),
                                              argOr<bool>(a, 3, false));
              })
      .rawMethod("createTerrainRegion",
                 [](Engine& e, Args a) {
                   // A terrain region goes to group 1 when the script names none; the box and
                   // circle forms below use the same default.
                   return e.physics.createTerrainRegion(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                                                        shapeFromValue(a.size() > 2 ? a[2] : Dynamic()),
                                                        argOr<bool>(a, 3, false), argOr<int32_t>(a, 4, 1));
                 })
      .rawMethod("createBoxTerrainRegion",
                 [](Engine& e, Args a) {
                   return e.physics.createBoxTerrainRegion(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                                                           argOr<double>(a, 2, 0), argOr<double>(a, 3, 0),
                                                           argOr<int32_t>(a, 4, 1));
                 })
      .rawMethod("createCircularTerrainRegion",
                 [](Engine& e, Args a) {
                   return e.physics.createCircularTerrainRegion(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                                                                argOr<double>(a, 2, 0), argOr<int32_t>(a, 3, 1));
                 })
      .rawMethod("getTerrainRegions", [](Engine& e, Args) { return e.physics.getTerrainRegions(); })
      .rawMethod("handleCollision",
                 [](Engine& e, Args a) {
                   // The actor is required, while the collision may be left out and is then passed
                   // on as null.
                   auto actor = a.empty() ? nullptr : a[0].as<models::Actor>();
                   if (!actor) runtime::throwText("Engine.handleCollision: no actor");
                   e.physics.handleCollision(*actor, a.size() > 1 ? a[1].as<models::actor::Collision>() : nullptr);
                   return Dynamic();
                 })
      .rawMethod("createStickJoint",
                 [body](Engine& e, Args a) {
                   // The joint ID defaults to -1, so a script that gives none gets the next free
                   // one; the hinge and the slider do the same.
                   return e.physics.createStickJoint(body(a, 0), body(a, 1), argOr<int32_t>(a, 2, -1),
                                                     argOr<bool>(a, 3, false), argOr<double>(a, 4, 0),
                                                     argOr<double>(a, 5, 0));
                 })
      .rawMethod("createCustomStickJoint",
                 [body](Engine& e, Args a) {
                   return e.physics.createCustomStickJoint(body(a, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 0),
                                                           body(a, 3), argOr<double>(a, 4, 0), argOr<double>(a, 5, 0));
                 })
      .rawMethod("createHingeJoint",
                 [body](Engine& e, Args a) {
                   return e.physics.createHingeJoint(
                       body(a, 0), body(a, 1), argOr<PointPtr>(a, 2, nullptr), argOr<int32_t>(a, 3, -1),
                       argOr<bool>(a, 4, false), argOr<bool>(a, 5, false), argOr<bool>(a, 6, false),
                       argOr<double>(a, 7, 0), argOr<double>(a, 8, 0), argOr<double>(a, 9, 0), argOr<double>(a, 10, 0));
                 })
      .rawMethod("createSlidingJoint", [body](Engine& e, Args a) {
        return e.physics.createSlidingJoint(body(a, 0), body(a, 1), argOr<PointPtr>(a, 2, nullptr),
                                            argOr<int32_t>(a, 3, -1), argOr<bool>(a, 4, false),
                                            argOr<bool>(a, 5, false), argOr<bool>(a, 6, false), argOr<double>(a, 7, 0),
                                            argOr<double>(a, 8, 0), argOr<double>(a, 9, 0), argOr<double>(a, 10, 0));
      });
  // Writing `world` goes through replaceWorld and its checks. The tables are plain fields that a
  // script can overwrite with any value, which is why the helpers at the top test for an integer
  // map before each use.
  c.part(&Engine::physics)
      .checkedProperty<std::shared_ptr<physics::B2World>>(
          "world", runtime::Nulls::allowed, [](EngineWorld& w) { return w.world; },
          [](EngineWorld& w, const std::shared_ptr<physics::B2World>& next) { w.replaceWorld(next); })
      .field("regions", &EngineWorld::regions)
      .field("terrainRegions", &EngineWorld::terrainRegions)
      .field("joints", &EngineWorld::joints)
      .field("collisionPairs", &EngineWorld::collisionPairs)
      .method("loadRegions", &EngineWorld::loadRegions)
      .method("loadTerrainRegions", &EngineWorld::loadTerrainRegions)
      .method("loadJoints", &EngineWorld::loadJoints)
      .method("nextRegionID", &EngineWorld::nextRegionID)
      .method("nextTerrainRegionID", &EngineWorld::nextTerrainRegionID)
      .method("nextJointID", &EngineWorld::nextJointID)
      .method("addRegion", &EngineWorld::addRegion)
      .method("createBoxRegion", &EngineWorld::createBoxRegion)
      .method("createCircularRegion", &EngineWorld::createCircularRegion)
      .method("getRegion", &EngineWorld::getRegion)
      .method("removeRegion", &EngineWorld::removeRegion)
      .method("isInRegion", &EngineWorld::isInRegion)
      .method("addTerrainRegion", &EngineWorld::addTerrainRegion)
      .method("getTerrainRegion", &EngineWorld::getTerrainRegion)
      .method("removeTerrainRegion", &EngineWorld::removeTerrainRegion)
      .method("addJoint", &EngineWorld::addJoint)
      .method("getJoint", &EngineWorld::getJoint)
      .method("destroyJoint", &EngineWorld::destroyJoint);
}

}  // namespace quorvel::engine
