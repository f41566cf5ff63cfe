// EngineWorld: the scene's physics world and what lives in it apart from
// the actors — the regions, the terrain regions and the joints, each by ID,
// and the pairs of actors whose collision was dispatched in this step.
//
// The engine holds it as `physics`, first among its parts, so that the
// world outlives every actor and layer that still holds a body in it. The
// region, terrain region and joint operations are in EngineRegions.cpp,
// the collision dispatch in CollisionDispatch.cpp, the world's share of
// the fixed step in EngineWorldStep.cpp.
//
// The tables are integer maps (runtime values, so that scripts and the loop
// walk them like the actor table): `regions` holds Region objects,
// `terrainRegions` Terrain objects, `joints` physics::B2Joint records, and
// `collisionPairs` maps an actor ID to an integer map whose keys are the
// actors it met in this step. Each registry numbers its own objects; an ID
// is never held twice: an object whose ID is taken gets a fresh one.
//
// Depends on: physics. Does not: decide when the world steps (the loop
// does, calling the world's share of the step), or create and drop the
// tables around a scene (scene loading and clean-up do).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel::physics {
class B2World;
}
namespace kit {
class Point;
}
namespace quorvel::models {
class Actor;
class Region;
class Terrain;
}  // namespace quorvel::models
namespace quorvel::models::actor {
class Collision;
}
namespace quorvel::physics {
class B2Body;
class B2Joint;
}  // namespace quorvel::physics
class b2Shape;

namespace quorvel::engine {

class EngineWorld {
 public:
  explicit EngineWorld(Engine& engine) : engine_(engine) {}
  EngineWorld(const EngineWorld&) = delete;
  EngineWorld& operator=(const EngineWorld&) = delete;

  // Null while the game runs without physics, and between scenes.
  std::shared_ptr<physics::B2World> world;
  // Worlds replaced by a write of `world` during the scene: kept until the
  // scene's clean-up, since bodies, joints and a running step may still
  // hold them.
  std::vector<std::shared_ptr<physics::B2World>> retiredWorlds;
  // A write of `world` by name: refused while either world steps (it is
  // locked inside the library's step and its callbacks); null is a scene
  // without physics from now on.
  void replaceWorld(const std::shared_ptr<physics::B2World>& next);

  // Region ID to Region, terrain region ID to Terrain, joint ID to B2Joint.
  // Empty until a scene loads; null between scenes.
  runtime::Dynamic regions = runtime::Dynamic::intMap();
  runtime::Dynamic terrainRegions = runtime::Dynamic::intMap();
  runtime::Dynamic joints = runtime::Dynamic::intMap();
  // Actor ID to an integer map of the actor IDs it was dispatched with in
  // this step (the values mean nothing). Null: no pair bookkeeping.
  runtime::Dynamic collisionPairs;

  // Registers the world's values and the region, joint and collision
  // operations by name on the engine's class.
  static void describe(EngineClassBuilder& c);

  // ---- regions, terrain regions and joints (EngineRegions.cpp)
  // Steps of scene loading: the loaded scene's regions, terrain regions
  // and joints.
  void loadRegions();
  void loadTerrainRegions();
  void loadJoints();

  // One more than the largest ID in the registry, 0 when it is empty.
  int32_t nextRegionID() const;
  int32_t nextTerrainRegionID() const;
  int32_t nextJointID() const;

  // Registers the region under its ID (a fresh one when it has none, -1,
  // or when its ID is taken); without physics it also joins the Regions
  // group (-2).
  void addRegion(const std::shared_ptr<models::Region>& region);
  // A region of the one shape at (x, y); with `offset` it is then moved by
  // half its size, so that (x, y) is its top-left corner.
  std::shared_ptr<models::Region> createRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                               bool offset = false);
  // Top-left corner (x, y), in pixels, in both physics modes.
  std::shared_ptr<models::Region> createBoxRegion(double x, double y, double width, double height);
  std::shared_ptr<models::Region> createCircularRegion(double x, double y, double radius);
  std::shared_ptr<models::Region> getRegion(int32_t id) const;
  // Unregisters and destroys the region; an unknown ID does nothing.
  void removeRegion(int32_t id);
  // Whether the registered region holds the actor; a null or unregistered
  // region is traced and answers false.
  bool isInRegion(const std::shared_ptr<models::Actor>& actor, const std::shared_ptr<models::Region>& region);

  // The same for terrain regions (there is no separate no-physics form).
  void addTerrainRegion(const std::shared_ptr<models::Terrain>& terrain);
  std::shared_ptr<models::Terrain> createTerrainRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                                       bool offset = false, int32_t groupID = 1);
  std::shared_ptr<models::Terrain> createBoxTerrainRegion(double x, double y, double width, double height,
                                                          int32_t groupID = 1);
  std::shared_ptr<models::Terrain> createCircularTerrainRegion(double x, double y, double radius, int32_t groupID = 1);
  std::shared_ptr<models::Terrain> getTerrainRegion(int32_t id) const;
  const runtime::Dynamic& getTerrainRegions() const { return terrainRegions; }
  void removeTerrainRegion(int32_t id);

  // Joints. A creator's body may be null where a default is named (the
  // world's ground body); a missing first body, no world, or a value that
  // is not finite is a text error. jointID -1 takes the next free ID; an ID
  // already in use gives the new joint a fresh one.
  void addJoint(const std::shared_ptr<physics::B2Joint>& joint);
  std::shared_ptr<physics::B2Joint> getJoint(int32_t id) const;
  void destroyJoint(const std::shared_ptr<physics::B2Joint>& joint);
  std::shared_ptr<physics::B2Joint> createStickJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                     const std::shared_ptr<physics::B2Body>& body2,
                                                     int32_t jointID = -1, bool collide = false, double damping = 0,
                                                     double frequency = 0);
  std::shared_ptr<physics::B2Joint> createCustomStickJoint(const std::shared_ptr<physics::B2Body>& body1, double x1,
                                                           double y1, const std::shared_ptr<physics::B2Body>& body2,
                                                           double x2, double y2);
  // `point` is a local point of body1 in pixels; none takes body1's local
  // centre of mass (already in physics units).
  std::shared_ptr<physics::B2Joint> createHingeJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                     const std::shared_ptr<physics::B2Body>& body2 = nullptr,
                                                     const std::shared_ptr<kit::Point>& point = nullptr,
                                                     int32_t jointID = -1, bool collide = false, bool limit = false,
                                                     bool motor = false, double lower = 0, double upper = 0,
                                                     double torque = 0, double speed = 0);
  // `axis` none slides along (0, 1); translations and speed in pixels.
  std::shared_ptr<physics::B2Joint> createSlidingJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                       const std::shared_ptr<physics::B2Body>& body2 = nullptr,
                                                       const std::shared_ptr<kit::Point>& axis = nullptr,
                                                       int32_t jointID = -1, bool collide = false, bool limit = false,
                                                       bool motor = false, double lower = 0, double upper = 0,
                                                       double force = 0, double speed = 0);
  // end of regions, terrain regions and joints
  // ---- collision dispatch (CollisionDispatch.cpp)
  // Runs the type and group collision listeners for a record an actor
  // delivers.
  void handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision);
  // end of collision dispatch
  // ---- the world's share of the fixed step (EngineWorldStep.cpp)
  // Whether the step runs the world: physics is on and the scene has one.
  bool simulates() const;
  // The world's screen box, which decides the bodies it enables and those
  // it puts to sleep: the view widened by the off-screen tolerance.
  void fitScreenBoundsToView();
  // One step of the world, its forces cleared, and the debug drawing.
  void stepWorld();
  // Every region's own step.
  void updateRegions(double elapsed);
  // The pairs dispatched in the last step are forgotten.
  void clearCollisionPairs();
  // The debug drawing follows the camera.
  void placeDebugLayer();
  // end of the world's share of the fixed step

 private:
  Engine& engine_;
};

}  // namespace quorvel::engine
