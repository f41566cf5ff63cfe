// The parts of an actor's state, one struct per concern, each a member of
// Actor (Actor.h). Every field starts at its zero value, as the empty
// instance needs; `reset` gives a struct the values `Actor::construct`
// starts a made actor with and leaves the fields it does not name as they
// were (a body or a layer is set by a later construction step, a kill flag
// by the engine). ActorClass.cpp registers every field under its own name
// through the part builder, so that scripts see one object.
//
// The fields every step reads are in ActorCore, the actor's first member,
// with the listener lists a step walks right after it at the head of
// ActorListeners, so that a step over many actors touches few memory lines
// of each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>
#include <tsl/ordered_map.h>

#include "com/quorvel/models/actor/ActorShape.h"
#include "com/quorvel/physics/B2MassData.h"
#include "com/quorvel/physics/ContactActor.h"
#include "runtime/Dynamic.h"

namespace kit {
class Matrix;
class Point;
}  // namespace kit
namespace quorvel::physics {
class B2Body;
class B2BodyDef;
}  // namespace quorvel::physics
namespace quorvel::physics::collision {
class Mask;
}
namespace quorvel::graphics {
class BitmapAnimation;
class BitmapWrapper;
namespace fonts {
class Label;
}
}  // namespace quorvel::graphics
namespace quorvel::models {
class Actor;
class ActorEngine;
}  // namespace quorvel::models
namespace quorvel::models::behaviors {
class AttachedBehaviors;
}
namespace quorvel::models::scene {
class Layer;
}

namespace quorvel::models::actor {

class ActorType;
class AngleHolder;
class Sprite;

// What an actor's step reads of itself, and of the actors its contacts
// name. recycled (ContactActor) sits just before it.
struct ActorCore {
  ActorEngine* engine = nullptr;  // the engine that made it; null for a bare actor
  int32_t typeID = 0;             // its actor type's id; -1 without a type
  int32_t physicsMode = 0;        // NORMAL_PHYSICS, SIMPLE_PHYSICS or MINIMAL_PHYSICS
  bool paused = false;
  // isTerrain (ActorFlags) is the mask flag, isTerrainRegion the Terrain kind.
  bool isRegion = false;
  bool isTerrainRegion = false;
  bool destroyed = false;       // destroy has run: listeners and values are gone
  bool isHUD = false;           // anchored to the screen, on the HUD layer
  bool alwaysSimulate = false;  // updated and simulated even off screen
  bool isCamera = false;
  bool dead = false;   // killed: taken off the scene at the next drawing pass
  bool dying = false;  // being killed; a second kill does nothing
  bool fixedRotation = false;
  bool ignoreGravity = false;
  bool handlesCollisions = false;  // its contacts become collision records; off in minimal physics
  bool updateMatrix = false;       // the transform is rebuilt at the next drawing pass
  // A click pressed and released within one step showed its press (3): its
  // release (5) is shown on the next update.
  bool releaseDue = false;
  // The pointer came over the actor with a press: the step showed the
  // arrival (1), the next update shows the press (3).
  bool pressDue = false;
  int32_t mouseState = 0;         // pointer over and buttons, moved on each update
  int32_t activeAngleTweens = 0;  // running tweens: while > 0 the update follows them
  int32_t activePositionTweens = 0;
  std::shared_ptr<physics::B2Body> body;  // under normal physics
  std::shared_ptr<graphics::BitmapAnimation> currAnimation;
  std::shared_ptr<graphics::fonts::Label> label;
  // Where the actor is, in scene pixels and degrees; the display node follows.
  double realX = 0;
  double realY = 0;
  double realAngle = 0;
  double realScaleX = 0;
  double realScaleY = 0;
  // Last update's position, angle and scale: a change has the transform rebuilt.
  double lastX = 0;
  double lastY = 0;
  double lastAngle = 0;
  std::shared_ptr<kit::Point> lastScale;
  // Velocity without a body: along each axis, and the turn in degrees.
  double xSpeed = 0;
  double ySpeed = 0;
  double rSpeed = 0;

  // Alive, running, at the origin and unmoved, not on the HUD, not a
  // camera or a region, handling collisions; the body, animation and
  // label are left to the construction steps that make them.
  void reset(ActorEngine* madeBy, int32_t madeTypeID, int32_t mode, bool gravityIgnored);
};

// The listener lists the actor's scripts registered, and what it must
// leave at death. The lists and counts a step reads come first.
struct ActorListeners {
  int32_t positionListenerCount = 0;   // no screen tests while 0 (unless the engine listens)
  int32_t collisionListenerCount = 0;  // no collision handling while 0 (unless the engine listens)
  runtime::Dynamic mouseOverListeners;
  runtime::Dynamic whenUpdatedListeners;
  runtime::Dynamic collisionListeners;
  runtime::Dynamic allListeners;           // int map: per list of allListenerReferences, what it registered there
  runtime::Dynamic allListenerReferences;  // the listener lists it registered into, to be left at death
  runtime::Dynamic whenCreatedListeners;
  runtime::Dynamic whenDrawingListeners;
  runtime::Dynamic whenKilledListeners;
  runtime::Dynamic positionListeners;  // told of entering and leaving the screen and the scene

  // Empty lists and no collision listeners; the position listener count is
  // left as it stands.
  void reset();
};

// Who the actor is and where it sits. ID and groupID are ContactActor's
// and MaskParent's.
struct ActorIdentity {
  double createTime = 0;                      // the clock's time when it was last taken from the pool
  std::shared_ptr<scene::Layer> cachedLayer;  // the layer to go back to on leaving the HUD
  std::shared_ptr<scene::Layer> layer;        // the layer it sits on; null while on none
  std::shared_ptr<ActorType> type;
  runtime::Dynamic groupsToCollideWith;  // array of Int: groups its own moves stop at; null for none

  // The type, and the groups of the game's group table that the moves of
  // an actor of groupID stop at. The layers are left to the layer move.
  void reset(std::shared_ptr<ActorType> madeType, int32_t groupID);
};

// The flags no step reads.
struct ActorFlags {
  bool isTerrain = false;        // collides through a mask rather than a body
  bool drawActor = false;        // the current frame is drawn
  bool killLeaveScreen = false;  // dies once it leaves the screen
  bool autoScale = false;        // the body is scaled with the actor's scale
  bool defaultGravity = false;   // ignoreGravity as made, put back when recycled
  bool collidable = false;       // takes part in simple collision tests and moves
  bool solid = false;            // its collisions are solid; false for a sensor
  bool resetOrigin = false;      // the transform is rebuilt at the next drawing pass

  // Drawn, collidable, solid unless a sensor; isTerrain is left to the
  // physics step, which knows whether the actor has a mask.
  void reset(bool scaled, bool gravityIgnored, bool isSensor);
};

// How the actor moves apart from its position and speeds (ActorCore):
// pixel by pixel, and the smooth motion that eases the drawn position
// towards the real one.
struct ActorMotion {
  bool continuousCollision = false;  // a simple move steps pixel by pixel against groupsToCollideWith
  bool smoothMove = false;
  bool firstMove = false;  // the drawn position has been set once
  bool snapOnSet = false;  // a position set by hand is drawn there at once
  double drawX = 0;        // where the actor is drawn
  double drawY = 0;
  double moveMultiplier = 0;  // the share of the remaining distance covered per update
  double moveXDistance = 0;   // the distance still to cover on each axis
  double moveYDistance = 0;
  double minMove = 0;  // the least step; a distance within it is covered at once
  double maxMove = 0;  // a distance beyond this is jumped

  // Step moves and smooth motion off, smooth motion at its default pace.
  void reset();
};

// What the tweens of position and angle move; the running counts are
// ActorCore's.
struct ActorTweens {
  std::shared_ptr<kit::Point> tweenLoc;     // the point the newest position tween moves
  std::shared_ptr<AngleHolder> tweenAngle;  // what an angle tween turns

  // Fresh targets, so that a recycled actor's old tweens move nothing of it.
  void reset();
};

// The animations, their shapes and origins, and the display transform.
// currAnimation, updateMatrix and label are ActorCore's; cacheWidth,
// cacheHeight and currOffset MaskParent's.
struct ActorDrawing {
  std::string currAnimationName;
  tsl::ordered_map<std::string, std::shared_ptr<graphics::BitmapAnimation>> animationMap;  // by animation name
  std::shared_ptr<Sprite> sprite;  // the sprite the animations come from; null for none
  // Animation name to its shapes: Box2D shapes in normal physics, a mask in
  // simple physics (the body helper fills it).
  tsl::ordered_map<std::string, ActorShape> shapeMap;
  tsl::ordered_map<std::string, std::shared_ptr<kit::Point>> originMap;  // animation name to its origin point
  // Empty while the sprite has no default animation.
  std::string defaultAnim;
  std::shared_ptr<kit::Point> currOrigin;        // the current animation's origin point
  std::shared_ptr<kit::Point> cacheAnchor;       // the anchor attached images and the label are placed from
  runtime::Dynamic transformObj;                 // kept for scripts that read it by name
  std::shared_ptr<kit::Point> transformPoint;    // the origin's offset from the frame centre, scaled
  std::shared_ptr<kit::Matrix> transformMatrix;  // the display node's transform
  std::shared_ptr<kit::Matrix> drawMatrix;       // scratch transform for drawImage
  std::vector<std::shared_ptr<graphics::BitmapWrapper>> attachedImages;  // images that move with it

  // No animations, fresh transforms and origin, no attached images, the
  // sprite the animations will come from. The anchor is made fresh just
  // before the first animation switch (Actor's default animation step),
  // since adding the animations may place the children from it.
  void reset(std::shared_ptr<Sprite> madeSprite);
};

// What the screen tests and the drawing pass saw last.
struct ActorScreenState {
  bool lastScreenState = false;  // on screen at the last test
  bool lastSceneState = false;   // inside the scene at the last test
  bool isOnScreenCache = false;  // in view (or on the HUD) at the last draw

  void reset();
};

// The attached behaviours and the actor's own value store.
struct ActorScripting {
  std::shared_ptr<models::behaviors::AttachedBehaviors> behaviors;  // the attached behaviours and their scripts
  runtime::Dynamic registry;  // string map of the actor's values; null after destroy

  // A fresh behaviour manager and an empty value store.
  void reset();
};

// The physics body's making and its scratch vectors (normal physics). The
// body itself is ActorCore's.
struct ActorBodyState {
  std::shared_ptr<physics::B2BodyDef> bodyDef;  // the definition the body was made from
  std::shared_ptr<physics::B2MassData> md;      // mass given by the definition, kept across fixture rebuilds
  std::shared_ptr<kit::Point> bodyScale;        // the scale the body was last scaled to
  // contacts, regionContacts, collisions, contactCount and collisionsCount
  // are ContactActor's.
  b2Vec2 dummy{0, 0};  // scratch vector for impulses and forces
  b2Vec2 zero{0, 0};   // kept for scripts that read it by name

  // Zero scratch vectors; the definition, mass and scale are the physics
  // step's.
  void reset();
};

// Simple collisions: the masks and what a move met.
struct ActorMasks {
  std::shared_ptr<physics::collision::Mask> HITBOX;   // the mask as made: a box, a list, or an empty mask
  std::shared_ptr<physics::collision::Mask> _mask;    // the mask collisions test now (set through set_shape)
  std::shared_ptr<physics::collision::Mask> colMask;  // the other actor's mask in the last collision test
  double _x = 0;                                      // the real position put back after a test at another spot
  double _y = 0;
  double _moveX = 0;  // kept for scripts that read them by name
  double _moveY = 0;
  std::shared_ptr<kit::Point> _point;                // the shared scratch point of the moves
  physics::CollisionTable simpleCollisions;          // collision records of this step, in simple physics
  std::vector<std::shared_ptr<Actor>> collidedList;  // the actors met by the current move
  int32_t listChecked = 0;                           // how many of collidedList have been turned into records

  // The shared scratch point and no actors met. The masks are the mask
  // step's (set_shape tells a mask its actor); the records table is
  // emptied with the contact tables.
  void reset();
};

}  // namespace quorvel::models::actor
