// Actor: the engine's game object — every creature, pickup, button, the
// camera, each region and terrain body. A display-list sprite that carries
// its identity and type, its position and motion, an optional physics body,
// its frame animations, its contact and collision tables, its listeners,
// its behaviours and a value store.
//
// Its state is grouped by concern into the structs of ActorState.h, those
// every step reads first and together. The operations are spread over one
// source file per concern (see the section comments); ActorClass.cpp lists
// the fields and the operations by name.
//
// An actor is made in two stages: the C++ constructor gives every field its
// zero value (the empty instance), and `construct` runs the construction
// steps once the actor is held by a shared pointer, so that the layer move
// and the behaviours can hold it and the virtual calls reach a subclass.
// `Actor::create` does both.
//
// Depends on: the display kit, the physics wrappers, the masks, the model
// classes, the behaviour manager, the engine seam (ActorEngine) and the
// engine settings. Does not: include the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tsl/ordered_map.h>

#include "com/quorvel/models/actor/ActorShape.h"
#include "com/quorvel/models/actor/ActorState.h"
#include "com/quorvel/physics/ContactActor.h"
#include "com/quorvel/physics/collision/MaskParent.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::physics {
class B2Body;
class B2BodyDef;
class B2Contact;
class B2Fixture;
class B2FixtureDef;
}  // namespace quorvel::physics
namespace quorvel::models::behaviors {
class AttachedBehaviors;
class Behavior;
}  // namespace quorvel::models::behaviors
namespace quorvel::graphics {
class BitmapAnimation;
class BitmapWrapper;
class G;
namespace fonts {
class Label;
}
}  // namespace quorvel::graphics
namespace quorvel::physics::collision {
class Mask;
}
namespace quorvel::models::scene {
class Layer;
}
namespace quorvel::models::actor {
class ActorType;
class AngleHolder;
class Animation;
class Collision;
class Group;
class Sprite;
}  // namespace quorvel::models::actor

namespace quorvel::models {

class ActorEngine;
class Actor;
using ActorPtr = std::shared_ptr<Actor>;

// The construction arguments, in the order a call by name passes them.
struct ActorSetup {
  ActorEngine* engine = nullptr;
  int32_t ID = 0;
  int32_t groupID = 0;
  double x = 0;
  double y = 0;
  int32_t layerID = -1;
  double width = 32;
  double height = 32;
  std::shared_ptr<actor::Sprite> sprite;
  runtime::Dynamic behaviorValues;  // int or string map of BehaviorInstance; null takes the type's
  std::shared_ptr<actor::ActorType> actorType;
  std::shared_ptr<physics::B2BodyDef> bodyDef;
  bool isSensor = false;
  bool isStationary = false;
  bool isKinematic = false;
  bool canRotate = false;
  // Empty takes a box of width by height.
  ActorShape shape;
  bool autoScale = true;
  bool ignoreGravity = false;
  int32_t physicsMode = 0;
};

class Actor : public kit::Sprite, public physics::ContactActor, public physics::collision::MaskParent {
  HELIX_CLASS(Actor)
 public:
  static constexpr int32_t NORMAL_PHYSICS = 0;
  static constexpr int32_t SIMPLE_PHYSICS = 1;
  static constexpr int32_t MINIMAL_PHYSICS = 2;

  // The empty instance: every field null, zero or false; no construction
  // step runs. `kind` says whether a Region or Terrain is being made.
  explicit Actor(Kind kind = Kind::Actor);
  ~Actor() override;

  // make_shared and construct in one.
  static ActorPtr create(const ActorSetup& setup);
  // The construction steps (Actor.cpp), each named by a comment. Runs
  // once, on an actor held by a shared pointer.
  void construct(ActorSetup setup);

 private:
  // The construction steps that are more than a reset.
  // An empty mask until the shape is known; a region without physics tests
  // overlaps by a box of its size, which becomes the setup's shape.
  void startWithEmptyMask(ActorSetup& setup);
  // The sprite's animations and the shared empty one.
  void addSpriteAnimations();
  // The body or the mask; the shape the actor was made with.
  ActorShape makeBodyOrMask(ActorSetup& setup);
  void makeBodyFromDefinition(const std::shared_ptr<physics::B2BodyDef>& def);
  // Where the actor starts, by what it is drawn or collides with.
  void placeAtStart(const ActorSetup& setup, const ActorShape& shape);
  // The layer move and the behaviours, attached but not started.
  void joinLayerAndBehaviors(const ActorSetup& setup);

 public:
  // ---- State ---------------------------------------------------------------
  // One struct per concern (ActorState.h). The fields the physics seam
  // (ContactActor) and the mask seam (MaskParent) hold are the actor's own
  // too: ID, recycled, contacts, regionContacts, collisions, contactCount,
  // collisionsCount (ContactActor); colX, colY, cacheWidth, cacheHeight,
  // groupID and currOffset as currOffsetX/currOffsetY (MaskParent). Scripts
  // reach every field by its own name, in the order ActorClass.cpp lists
  // them.

  // What every step reads, first and together, right after the seams'
  // fields, and the listener lists and counts a step reads right after it.
  actor::ActorCore core;
  actor::ActorListeners listeners;
  actor::ActorIdentity identity;
  actor::ActorFlags flags;
  actor::ActorMotion motion;
  actor::ActorTweens tweens;
  actor::ActorDrawing drawing;
  actor::ActorScreenState screen;
  actor::ActorScripting scripting;
  actor::ActorBodyState bodyState;
  actor::ActorMasks masks;

  // The library's body behind `core.body`; null without one, and also while
  // its creation waits for a locked world to finish its step.
  b2Body* libraryBody() const;

  // ---- Statics ---------------------------------------------------------
  static inline b2WorldManifold manifold{};
  static inline ActorPtr lastCollided;
  static inline std::shared_ptr<actor::Animation> recycledAnimation;
  static void resetStatics();

  // ---- ActorProperties.cpp: identity, flags, physics properties, layers,
  //      display node, current animation, simple collision helpers ------
  std::string getName() const;
  bool getIsRegion() const;
  bool getIsTerrainRegion() const;
  bool isDying() const;
  bool isPaused() const;
  // False for an actor without a type (camera, regions, terrain).
  bool isPausable() const;
  bool isAnchoredToScreen() const;
  bool drawsImage() const;
  bool alwaysSimulates() const;
  std::shared_ptr<physics::B2Body> getBody() const;
  void killSelfAfterLeavingScreen();
  void enableSmoothMotion();
  void makeAlwaysSimulate(bool alsoBody = true);
  void makeSometimesSimulate(bool alsoBody = true);
  double getBounciness() const;
  void setBounciness(double value);
  double getFriction() const;
  void setFriction(double value);
  double getMass() const;
  void setMass(double value);
  double getAngularMass() const;
  void setAngularMass(double value);
  double getLinearDamping() const;
  void setLinearDamping(double value);
  double getAngularDamping() const;
  void setAngularDamping(double value);
  physics::B2Fixture* getLastCreatedFixture() const;
  bool ignoresGravity() const;
  void initFromBody(const std::shared_ptr<physics::B2BodyDef>& def);
  double getAngleInDegrees() const;
  double getAngularVelocity() const;
  void changeAngularVelocity(double change);
  void applyTorque(double torque);
  void disableRotation();
  void enableRotation();
  void accelerate(double direction, double magnitude);
  void applyImpulseInDirection(double direction, double magnitude);
  void pushInDirection(double direction, double magnitude);
  void followWithOffset(const ActorPtr& leader, int32_t offsetX, int32_t offsetY);
  // The layer queries are text errors naming the actor when it has no layer.
  std::shared_ptr<scene::Layer> getLayer() const;
  int32_t getLayerID() const;
  std::string getLayerName() const;
  int32_t getLayerOrder() const;
  int32_t getZIndex();
  void setZIndex(int32_t index);
  void moveUp();
  void moveDown();
  void moveToTop();
  void moveToBottom();
  void setScreenX(double x);
  void setScreenY(double y);
  void clearFilters();
  void setFilter(const runtime::Dynamic& filters);
  void setBlendMode(const runtime::Dynamic& mode);
  void resetBlendMode();
  void removeAttachedImages();
  int32_t getCurrentFrame() const;
  int32_t getNumFrames() const;
  bool isAnimationPlaying() const;
  void addAnimation(const std::string& name, const std::shared_ptr<graphics::BitmapAnimation>& animation);
  // A text error for a null other actor.
  ActorPtr collideWith(const ActorPtr& other, double x, double y);
  void moveCollideX(const std::shared_ptr<actor::Collision>& collision, double value);
  void moveCollideY(const std::shared_ptr<actor::Collision>& collision, double value);
  // `regionContacts` gains the contact under its key; one that has ended
  // (which the library may have freed) is a text error.
  void addRegionContact(const std::shared_ptr<physics::B2Contact>& contact);
  // `regionContacts` loses the entry under the contact's key, if any.
  void removeRegionContact(const std::shared_ptr<physics::B2Contact>& contact);

  // ---- ActorBehaviors.cpp: behaviours, values, pausing -------------------
  // Null (not false) after destroy dropped the registry.
  runtime::Dynamic hasActorValue(const std::string& name) const;
  void addBehavior(const std::shared_ptr<models::behaviors::Behavior>& b);
  bool hasBehavior(const std::string& name) const;
  bool isBehaviorEnabled(const std::string& name) const;
  void enableBehavior(const std::string& name);
  runtime::Dynamic say(const std::string& behaviorName, const std::string& message, const runtime::Dynamic& args);
  runtime::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName) const;
  void setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value);
  runtime::Dynamic shout(const std::string& message, const runtime::Dynamic& args);
  void disableBehavior(const std::string& name);
  void enableAllBehaviors();
  runtime::Dynamic getActorValue(const std::string& name) const;
  void setActorValue(const std::string& name, const runtime::Dynamic& value);
  void pause();
  bool isAlive() const;
  int32_t getID() const;
  std::shared_ptr<actor::ActorType> getType() const;
  ActorPtr getLastCollidedActor() const;

  // ---- ActorUpdate.cpp: per-step update, screen and mouse state ----------
  virtual void innerUpdate(double elapsed, bool hudCheck);
  void update(double elapsed);
  void internalUpdate(double elapsed, bool hudCheck);
  void checkScreenState();
  bool isInScene();
  bool isOnScreen();
  virtual bool isMouseOver();
  bool isMouseDown();
  bool isMouseHover();
  bool isMousePressed();
  bool isMouseReleased();

  // ---- ActorCollisions.cpp: contacts, collision records, overlap tests ---
  void handleCollisions();
  void handleCollisionsSimple();
  void addCollision(const std::shared_ptr<actor::Collision>& collision);
  // Called by the contact listener with the contact's key.
  void addContact(physics::ContactKey key, b2Contact* contact) override;
  void removeContact(physics::ContactKey key, b2Contact* contact) override;
  // The key of the record of these two masks a new one replaces, or -1.
  int32_t alreadyCollided(const runtime::Dynamic& a, const runtime::Dynamic& b);
  void clearCollidedList();
  void clearCollisionInfoList();
  runtime::Dynamic collide(const runtime::Dynamic& types, double x, double y);
  runtime::Dynamic collideInto(const runtime::Dynamic& types, double x, double y, const runtime::Dynamic& into);
  runtime::Dynamic collideTypes(const runtime::Dynamic& types, double x, double y);
  runtime::Dynamic fillCollisionInfo(const runtime::Dynamic& a, const runtime::Dynamic& b, const runtime::Dynamic& c,
                                     const runtime::Dynamic& d);
  runtime::Dynamic getAllCollisionInfo(const runtime::Dynamic& a, const runtime::Dynamic& b);

  // ---- ActorLifecycle.cpp: scripts, listeners, death and destruction -----
  void initScripts();
  void registerListener(const runtime::Dynamic& list, const runtime::Dynamic& listener);
  void removeAllListeners();
  void resetListeners();
  void die();
  void destroy();
  virtual void follow(const ActorPtr& actor);
  void unpause();
  std::string toString() const override;

  // ---- ActorBody.cpp: physics body and shapes ----------------------------
  // Shapes Box2D cannot build (too few, collinear or too many points, no
  // area, a size or radius that is zero, negative or not finite) never
  // reach it: polygons are split where they can be, the rest is left out
  // with a trace. Changes made while the world is locked are queued by the
  // world and run right after its step.
  //
  // The shapes of an animation into shapeMap, as addAnim files them: its
  // fixture definitions in normal physics, a mask list over copies of its
  // hitboxes in simple physics, an empty mask list in minimal physics.
  void addAnimShapes(const actor::Animation& model);
  void initBody(int32_t groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                const ShapeList& shapes);
  // Null when the shape is left out. A text error without a body.
  physics::B2Fixture* createFixture(const ShapePtr& shape);
  // A box of width by height pixels centred on the body; null (traced) for
  // a box Box2D cannot build.
  static ShapePtr createBox(double width, double height);
  // A result Box2D could not build leaves the shape as it was (traced).
  static void scaleShape(b2Shape& shape, b2Vec2 centre, double factor);
  // A scale of 0 or not finite on an axis, or one that would leave a
  // polygon without area, changes nothing (traced).
  void scaleBody(double scaleX, double scaleY);
  void addRectangularShape(double x, double y, double w, double h);
  void addCircularShape(double x, double y, double r);
  void addPolygonalShape(const std::vector<b2Vec2>& vertices);
  void addVertex(std::vector<b2Vec2>& vertices, double x, double y);
  bool defaultShapeChanged();
  void set_shape(const std::shared_ptr<physics::collision::Mask>& mask);
  std::shared_ptr<physics::collision::Mask> get_shape() const { return masks._mask; }
  std::shared_ptr<actor::Group> getGroup();
  int32_t getGroupID() const;
  void applyImpulse(double dirX, double dirY, double magnitude);
  void push(double dirX, double dirY, double magnitude);
  void accelerateX(double dv);
  void accelerateY(double dv);
  void setVelocity(double angle, double speed);
  void setXVelocity(double v);
  void setYVelocity(double v);
  double getXVelocity() const;
  double getYVelocity() const;
  void setAngularVelocity(double w);
  void setIgnoreGravity(bool value);
  double getPhysicsWidth() const;
  double getPhysicsHeight() const;
  // The animation switch asks whether the shapes of two animations differ
  // (only then are the fixtures rebuilt) and has the body rebuilt for the new
  // animation, whose frame centre lies (offX, offY) from its origin point.
  bool shapesDiffer(const std::string& oldName, const std::string& newName) const;
  // Also gives the body's screen box the new frame's size, 2 * (off + origin).
  void rebuildFixtures(const std::string& name, double offX, double offY, b2Vec2 origin);

  // ---- ActorMotion.cpp: position, motion, angles -------------------------
  // No position set here lies beyond MAX_COORDINATE pixels of the scene's
  // origin and no move covers more than MAX_MOVE pixels on an axis: a
  // non-finite or larger value is a text error naming the actor, and the
  // actor stays where it was. The step-by-step move takes one step per
  // pixel, so it ends after at most MAX_MOVE steps per axis.
  static constexpr double MAX_COORDINATE = 1e7;
  static constexpr double MAX_MOVE = 1e7;
  double getX(bool rounded = true);
  double getY(bool rounded = true);
  double getXCenter();
  double getYCenter();
  double getScreenX();
  double getScreenY();
  void setX(double value, bool resetSpeed = false, bool noCollision = false);
  void setY(double value, bool resetSpeed = false, bool noCollision = false);
  void setXY(double x, double y, bool resetSpeed = false, bool noCollision = false);
  void setXCenter(double value);
  void setYCenter(double value);
  virtual void setLocation(double x, double y);
  void resetReal(double x, double y);
  double adjustByWidth(bool towardsRight);
  double adjustByHeight(bool towardsBottom);
  void moveActorBy(double dx, double dy, const runtime::Dynamic& groups = {}, bool alwaysStep = false);
  void moveActorTo(double x, double y, const runtime::Dynamic& groups = {}, bool alwaysStep = false);
  void moveActorTowards(double x, double y, double distance, const runtime::Dynamic& groups = {},
                        bool alwaysStep = false);
  void rotate(double angle, bool inRadians = true);
  void setAngle(double angle, bool inRadians = true);
  double getAngle() const;

 private:
  // The collision tests of a simple move, made with collideTypes, collide
  // and getAllCollisionInfo. Virtual so that a test can stand in for the
  // actors a move meets.
  // Whether an actor of `groups` overlaps this actor placed at (x, y).
  virtual bool blockedAt(const runtime::Dynamic& groups, double x, double y);
  // Lets a region overlapping this actor placed at (x, y) take it in.
  virtual void enterRegionAt(double x, double y);
  // The last solid record made from the actors met so far, or null.
  virtual std::shared_ptr<actor::Collision> solidCollisionFound(double xDir, double yDir);
  // Forgets the records and the actors met by the previous move.
  void forgetMoveCollisions();
  // Moves realX (horizontal) or realY by `distance` one pixel at a time,
  // stopping at the first solid collision.
  void stepAlong(bool horizontal, double distance, const runtime::Dynamic& groups);

 public:
  // ---- ActorTweens.cpp: tweens of position, angle, scale and alpha -----
  void moveBy(double dx, double dy, double duration = 1, const runtime::Dynamic& easing = {});
  void moveTo(double x, double y, double duration = 1, const runtime::Dynamic& easing = {});
  void spinTo(double angle, double duration = 1, const runtime::Dynamic& easing = {});
  void spinBy(double angle, double duration = 1, const runtime::Dynamic& easing = {});
  void growTo(double scaleX = 1, double scaleY = 1, double duration = 1, const runtime::Dynamic& easing = {});
  void fadeTo(double alpha, double duration = 1, const runtime::Dynamic& easing = {});
  void cancelTweens();
  void updateTweenProperties();
  void onTweenAngleComplete();
  void onTweenPositionComplete();
  static void actuateUnloadForTarget(const runtime::Dynamic& target);

  // ---- ActorDrawing.cpp: animations, origin point, display transform ----
  void addAnim(const std::shared_ptr<actor::Animation>& model);
  void switchAnimation(const std::string& name, bool force = false);
  void switchToDefaultAnimation();
  void setAnimation(const std::string& name);
  std::string getAnimation() const;
  void setCurrentFrame(int32_t frame);
  runtime::Dynamic getCurrentImage() const;
  void reloadAnimationGraphics(int32_t animID);
  void enableActorDrawing();
  void disableActorDrawing();
  void setOriginPoint(int32_t x, int32_t y);
  void updateDrawingMatrix(bool force = false);
  void updateChildrenPositions();
  virtual double getWidth();
  virtual double getHeight();

  // ---- ActorDrawImage.cpp: drawing the current frame into a context ----
  // Fills the current frame into g's graphics at g's origin, with g's
  // opacity, turned by the actor's angle about the frame's centre, shifted
  // by the camera when g draws in the world. Nothing without a frame with
  // pixels; a text error when g has no graphics.
  void drawImage(graphics::G& g);

  // ---- ActorLayerMoves.cpp: moves between layers and to the HUD ---------
  // Each is the engine's move (the actor's engine, else the current one; a
  // text error without either). An actor on the HUD refuses all but
  // unanchorFromScreen; moveToLayer passes over anything but an actor layer.
  void moveToLayer(const runtime::Dynamic& layer);
  void bringForward();
  void bringToFront();
  void sendBackward();
  void sendToBack();
  void anchorToScreen();
  void unanchorFromScreen();

 protected:
  // The layer the actor sits on, or a text error naming the actor.
  scene::Layer& requireLayer(const char* operation) const;
  // Fresh, empty contact and collision tables (with room for a few
  // entries) and their counts at 0: at construction and when an animation
  // switch rebuilds the fixtures.
  void resetContactTables();
  // With mouse listeners: moves the mouse state on from the pointer over
  // the actor (isMouseOver) and its buttons, then tells the listeners.
  void updateMouseState();
};

// Each file of operations lists its own members by name; ActorClass.cpp
// calls these in turn after the fields.
void describeActorProperties(runtime::ClassBuilder<Actor>& c);
void describeActorBehaviors(runtime::ClassBuilder<Actor>& c);
void describeActorUpdate(runtime::ClassBuilder<Actor>& c);
void describeActorCollisions(runtime::ClassBuilder<Actor>& c);
void describeActorLifecycle(runtime::ClassBuilder<Actor>& c);
void describeActorBody(runtime::ClassBuilder<Actor>& c);
void describeActorMotion(runtime::ClassBuilder<Actor>& c);
void describeActorTweens(runtime::ClassBuilder<Actor>& c);
void describeActorDrawing(runtime::ClassBuilder<Actor>& c);
void describeActorDrawImage(runtime::ClassBuilder<Actor>& c);
void describeActorLayerMoves(runtime::ClassBuilder<Actor>& c);

}  // namespace quorvel::models
