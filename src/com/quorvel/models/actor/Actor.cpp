// Actor construction: the empty instance and the construction steps.
#include "com/quorvel/models/actor/Actor.h"

#include <cmath>
#include <string>
#include <utility>

#include <box2d/b2_polygon_shape.h>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/display/BitmapData.h"
#include "runtime/Error.h"

namespace quorvel::models {

Actor::Actor(Kind kind) : physics::ContactActor(kind) {
  // The empty instance: ContactActor and MaskParent start their fields at
  // zero too, and their tables empty.
  ID = 0;
}

Actor::~Actor() {
  // A mask, body or fixture kept by someone else must not point at a gone actor.
  if (_mask && _mask->parent == this) _mask->assignTo(nullptr);
  if (body && body->actor() == static_cast<physics::ContactActor*>(this)) body->forgetActor();
}

ActorPtr Actor::create(const ActorSetup& setup) {
  auto actor = std::make_shared<Actor>();
  actor->construct(setup);
  return actor;
}

void Actor::resetStatics() {
  lastCollided = nullptr;
  manifold = b2WorldManifold{};
}

void Actor::resetContactTables() {
  collisions = {};
  simpleCollisions = {};
  contacts = {};
  regionContacts = {};
  collisions.reserve(16);
  simpleCollisions.reserve(16);
  contacts.reserve(16);
  regionContacts.reserve(16);
  contactCount = collisionsCount = 0;
}

void Actor::construct(ActorSetup setup) {
  const bool region = kind() == Kind::Region;
  const bool terrainRegion = kind() == Kind::Terrain;

  // Smooth motion starts off, with its default pace; no collision listeners yet.
  collisionListenerCount = 0;
  maxMove = 99999;
  minMove = 3;
  moveYDistance = 0;
  moveXDistance = 0;
  moveMultiplier = 0.33;
  drawY = 0;
  drawX = 0;
  firstMove = false;
  snapOnSet = false;
  smoothMove = false;

  // Without a physics world every normal actor moves itself.
  int32_t mode = setup.physicsMode;
  if (settings::EngineSettings::s.NO_PHYSICS && mode == NORMAL_PHYSICS) mode = SIMPLE_PHYSICS;

  // Scratch values: the impulse and zero vectors, the moves' shared point.
  dummy.SetZero();
  zero.SetZero();
  _point = utils::Utils::s.point;  // the shared scratch point
  _moveX = _moveY = 0;

  // An empty mask until the shape is known.
  HITBOX = std::make_shared<physics::collision::Mask>();
  set_shape(HITBOX);

  // A region without physics tests overlaps by its box.
  if (region && settings::EngineSettings::s.NO_PHYSICS) {
    HITBOX = std::make_shared<physics::collision::Hitbox>(static_cast<int32_t>(setup.width),
                                                          static_cast<int32_t>(setup.height), 0, 0, false, -2);
    setup.shape = ActorShape{{}, HITBOX};
    set_shape(HITBOX);
  }

  // The display node starts at the origin, unturned.
  x = 0;
  y = 0;
  rotation = 0;

  // Position, scale and angle at the origin, the last-seen position far off so
  // the first update rebuilds the transform; fresh tween targets, transforms,
  // origin and value store.
  realX = realY = realAngle = 0;
  realScaleX = realScaleY = 1;
  collidable = true;
  solid = !setup.isSensor;
  updateMatrix = true;
  colX = colY = 0;
  activeAngleTweens = activePositionTweens = 0;
  lastScale = std::make_shared<kit::Point>(1, 1);
  lastX = lastY = -1000;
  lastAngle = 0;
  tweenLoc = std::make_shared<kit::Point>();
  tweenAngle = std::make_shared<actor::AngleHolder>();
  transformPoint = std::make_shared<kit::Point>();
  transformMatrix = std::make_shared<kit::Matrix>();
  drawMatrix = std::make_shared<kit::Matrix>();
  currOrigin = std::make_shared<kit::Point>();
  currOffsetX = currOffsetY = 0;
  registry = runtime::Dynamic::stringMap();
  attachedImages.clear();

  // The physics mode and the flags: drawn, not on the HUD, not a camera or a
  // region, gravity as asked.
  physicsMode = mode;
  autoScale = setup.autoScale;
  xSpeed = ySpeed = rSpeed = 0;
  mouseState = 0;
  lastScreenState = lastSceneState = isOnScreenCache = false;
  isCamera = killLeaveScreen = isRegion = isTerrainRegion = false;
  drawActor = true;
  isHUD = false;
  alwaysSimulate = continuousCollision = fixedRotation = false;
  ignoreGravity = defaultGravity = setup.ignoreGravity;
  resetOrigin = true;

  // Empty listener lists.
  allListeners = runtime::Dynamic::intMap();
  allListenerReferences = runtime::Dynamic::array();
  whenCreatedListeners = runtime::Dynamic::array();
  whenUpdatedListeners = runtime::Dynamic::array();
  whenDrawingListeners = runtime::Dynamic::array();
  whenKilledListeners = runtime::Dynamic::array();
  mouseOverListeners = runtime::Dynamic::array();
  positionListeners = runtime::Dynamic::array();
  collisionListeners = runtime::Dynamic::array();

  // Alive and running, without a name yet.
  recycled = paused = destroyed = false;
  name = "Unknown";

  // Identity: id, group, type id and engine.
  ID = setup.ID;
  groupID = setup.groupID;
  typeID = setup.actorType ? setup.actorType->ID : -1;
  engine = setup.engine;

  // The groups this actor's own moves stop at, from the game's group table.
  groupsToCollideWith = runtime::Dynamic();
  {
    auto model = GameModel::get();
    auto found = model->groupsCollidesWith.find(groupID);
    if (found != model->groupsCollidesWith.end()) {
      runtime::Dynamic groups = runtime::Dynamic::array();
      for (int32_t g : found->second) groups.asArray().items.emplace_back(g);
      groupsToCollideWith = groups;
    }
  }

  // Empty collision records and contact tables.
  collidedList.clear();
  resetContactTables();
  handlesCollisions = true;

  // A behaviour manager and empty animation tables; the sprite and the type.
  behaviors = models::behaviors::makeAttachedBehaviors();
  currAnimationName.clear();
  animationMap.clear();
  shapeMap.clear();
  originMap.clear();
  sprite = setup.sprite;
  type = setup.actorType;

  // The sprite's animations. A later animation with the default ID names the default.
  if (sprite) {
    for (const auto& [animID, animation] : sprite->animations) {
      addAnim(animation);
      if (animation && animation->animID == sprite->defaultAnimation) defaultAnim = animation->animName;
    }
  }

  // One shared empty animation for every actor, made once per run.
  if (!recycledAnimation) {
    recycledAnimation = std::make_shared<actor::Animation>(-1, "recyclingDefault", nullptr,
                                                           actor::Animation::Hitboxes{}, actor::Animation::Fixtures{},
                                                           false, false, 1, 1, 0, 0, std::vector<int32_t>{10}, 1, 1, 1);
  }
  addAnim(recycledAnimation);

  // Physics: a body from the body definition in normal physics; otherwise
  // the shapes, as a mask or as a body built from them.
  ActorShape shape = setup.shape;
  if (setup.bodyDef && physicsMode == NORMAL_PHYSICS) {
    ActorEngine* current = ActorEngine::current();
    physics::B2World* world = current ? current->world() : nullptr;
    if (!world) runtime::throwText("Actor " + name + ": no physics world to make its body in");
    // Continuous collision is the world's, switched on by any bullet.
    if (setup.bodyDef->def.bullet) world->world().SetContinuousPhysics(true);
    setup.bodyDef->groupID = groupID;
    setup.bodyDef->def.allowSleep = false;
    bodyDef = setup.bodyDef;
    body = world->createBody(*bodyDef, this);
    // A placeholder until the first animation switch rebuilds the fixtures.
    physics::B2FixtureDef placeholder;
    auto box = std::make_shared<b2PolygonShape>();
    box->SetAsBox(1, 1);
    placeholder.setShape(box);
    placeholder.def.density = 0.1f;
    world->createFixture(*body, placeholder);
    b2MassData data{};
    data.mass = physics::toB2Float(bodyDef->mass);
    data.I = physics::toB2Float(bodyDef->aMass);
    data.center.SetZero();
    md = data;
    body->setMassData(bodyDef->mass, bodyDef->aMass);
    bodyScale = std::make_shared<kit::Point>(1, 1);
  } else {
    // Only a body uses the box; simple physics would build (and complain
    // about) a box of the unknown size -1 for nothing.
    if (shape.empty() && physicsMode == NORMAL_PHYSICS) shape.shapes = {createBox(setup.width, setup.height)};
    if (setup.bodyDef) continuousCollision = setup.bodyDef->def.bullet;
    bool isSensor = setup.isSensor;
    bool canRotate = setup.canRotate;
    if (region) {
      isSensor = true;
      canRotate = false;
    }
    if (terrainRegion) canRotate = false;
    if (shape.mask) {
      set_shape(shape.mask);
      isTerrain = true;
    } else if (physicsMode == NORMAL_PHYSICS) {
      initBody(groupID, isSensor, setup.isStationary, setup.isKinematic, canRotate, shape.shapes);
    }
  }

  // A fresh anchor for attached images, then the default animation, whose
  // switch also gives the body its fixtures.
  cacheAnchor = std::make_shared<kit::Point>();
  switchToDefaultAnimation();

  // Placement: a sprite actor at its position, a mask actor sized by a
  // transparent pixel, a bare body moved to its position.
  if (sprite) {
    setLocation(setup.x, setup.y);
  } else if (shape.mask) {
    // A transparent pixel at (width, height) gives the display node its size.
    auto pixel = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(1, 1, true, 0));
    pixel->x = setup.width;
    pixel->y = setup.height;
    addChild(pixel);
    setWidth(setup.width);
    setHeight(setup.height);
    cacheWidth = setup.width;
    cacheHeight = setup.height;
  } else if (physicsMode == NORMAL_PHYSICS && body) {
    // No library body yet while a locked world queues its creation.
    const double angle = body->body() ? body->body()->GetAngle() : 0;
    body->setTransform(settings::EngineSettings::toPhysicalUnits(setup.x),
                       settings::EngineSettings::toPhysicalUnits(setup.y), angle);
  }

  // The behaviour values: the setup's, else the type's.
  runtime::Dynamic values = setup.behaviorValues;
  if (values.isNull() && type) values = type->behaviorValues;

  // The layer move needs the engine; the actor must be held by a shared
  // pointer by now.
  if (setup.layerID != -1 && engine) engine->moveActorToLayer(*this, engine->getLayerById(setup.layerID));

  // The behaviours, attached but not started: initScripts starts them once registered.
  if (engine) engine->initBehaviors(*behaviors, values, *this, false);
}

scene::Layer& Actor::requireLayer(const char* operation) const {
  if (!layer)
    runtime::throwText("Actor " + name + " (" + std::to_string(ID) + ")." + operation + ": the actor is on no layer");
  return *layer;
}

}  // namespace quorvel::models
