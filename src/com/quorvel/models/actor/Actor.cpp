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
  if (masks._mask && masks._mask->parent == this) masks._mask->assignTo(nullptr);
  if (core.body && core.body->actor() == static_cast<physics::ContactActor*>(this)) core.body->forgetActor();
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
  masks.simpleCollisions = {};
  contacts = {};
  regionContacts = {};
  collisions.reserve(16);
  masks.simpleCollisions.reserve(16);
  contacts.reserve(16);
  regionContacts.reserve(16);
  contactCount = collisionsCount = 0;
}

void Actor::construct(ActorSetup setup) {
  // Without a physics world every normal actor moves itself.
  int32_t mode = setup.physicsMode;
  if (settings::EngineSettings::s.NO_PHYSICS && mode == NORMAL_PHYSICS) mode = SIMPLE_PHYSICS;

  // Smooth motion off at its default pace, the scratch values, then an
  // empty mask until the shape is known.
  motion.reset();
  bodyState.reset();
  masks.reset();
  startWithEmptyMask(setup);

  // The display node starts at the origin, unturned; the state every step
  // reads, the flags, tweens, transforms, screen state, listener lists,
  // behaviours and value store start fresh.
  x = 0;
  y = 0;
  rotation = 0;
  core.reset(setup.engine, setup.actorType ? setup.actorType->ID : -1, mode, setup.ignoreGravity);
  flags.reset(setup.autoScale, setup.ignoreGravity, setup.isSensor);
  tweens.reset();
  drawing.reset(setup.sprite);
  screen.reset();
  listeners.reset();
  scripting.reset();
  colX = colY = 0;
  currOffsetX = currOffsetY = 0;

  // Alive, without a name yet; its id, group and type, and the groups its
  // own moves stop at.
  recycled = false;
  name = "Unknown";
  ID = setup.ID;
  groupID = setup.groupID;
  identity.reset(setup.actorType, groupID);

  // Empty collision records and contact tables.
  resetContactTables();

  addSpriteAnimations();
  const ActorShape shape = makeBodyOrMask(setup);

  // A fresh anchor for attached images, then the default animation, whose
  // switch also gives the body its fixtures.
  drawing.cacheAnchor = std::make_shared<kit::Point>();
  switchToDefaultAnimation();

  placeAtStart(setup, shape);
  joinLayerAndBehaviors(setup);
}

void Actor::startWithEmptyMask(ActorSetup& setup) {
  masks.HITBOX = std::make_shared<physics::collision::Mask>();
  set_shape(masks.HITBOX);
  // A region without physics tests overlaps by its box.
  if (kind() == Kind::Region && settings::EngineSettings::s.NO_PHYSICS) {
    masks.HITBOX = std::make_shared<physics::collision::Hitbox>(static_cast<int32_t>(setup.width),
                                                                static_cast<int32_t>(setup.height), 0, 0, false, -2);
    setup.shape = ActorShape{{}, masks.HITBOX};
    set_shape(masks.HITBOX);
  }
}

void Actor::addSpriteAnimations() {
  // The sprite's animations. A later animation with the default ID names the default.
  if (const auto& sprite = drawing.sprite) {
    for (const auto& [animID, animation] : sprite->animations) {
      addAnim(animation);
      if (animation && animation->animID == sprite->defaultAnimation) drawing.defaultAnim = animation->animName;
    }
  }

  // One shared empty animation for every actor, made once per run.
  if (!recycledAnimation) {
    recycledAnimation = std::make_shared<actor::Animation>(-1, "recyclingDefault", nullptr,
                                                           actor::Animation::Hitboxes{}, actor::Animation::Fixtures{},
                                                           false, false, 1, 1, 0, 0, std::vector<int32_t>{10}, 1, 1, 1);
  }
  addAnim(recycledAnimation);
}

ActorShape Actor::makeBodyOrMask(ActorSetup& setup) {
  // A body from the body definition in normal physics; otherwise the
  // shapes, as a mask or as a body built from them.
  ActorShape shape = setup.shape;
  if (setup.bodyDef && core.physicsMode == NORMAL_PHYSICS) {
    makeBodyFromDefinition(setup.bodyDef);
    return shape;
  }
  // Only a body uses the box; simple physics would build (and complain
  // about) a box of the unknown size -1 for nothing.
  if (shape.empty() && core.physicsMode == NORMAL_PHYSICS) shape.shapes = {createBox(setup.width, setup.height)};
  if (setup.bodyDef) motion.continuousCollision = setup.bodyDef->def.bullet;
  bool isSensor = setup.isSensor;
  bool canRotate = setup.canRotate;
  if (kind() == Kind::Region) {
    isSensor = true;
    canRotate = false;
  }
  if (kind() == Kind::Terrain) canRotate = false;
  if (shape.mask) {
    set_shape(shape.mask);
    flags.isTerrain = true;
  } else if (core.physicsMode == NORMAL_PHYSICS) {
    initBody(groupID, isSensor, setup.isStationary, setup.isKinematic, canRotate, shape.shapes);
  }
  return shape;
}

void Actor::makeBodyFromDefinition(const std::shared_ptr<physics::B2BodyDef>& def) {
  ActorEngine* current = ActorEngine::current();
  physics::B2World* world = current ? current->world() : nullptr;
  if (!world) runtime::throwText("Actor " + name + ": no physics world to make its body in");
  // Continuous collision is the world's, switched on by any bullet.
  if (def->def.bullet) world->world().SetContinuousPhysics(true);
  def->groupID = groupID;
  def->def.allowSleep = false;
  bodyState.bodyDef = def;
  core.body = world->createBody(*def, this);
  // A placeholder until the first animation switch rebuilds the fixtures.
  physics::B2FixtureDef placeholder;
  auto box = std::make_shared<b2PolygonShape>();
  box->SetAsBox(1, 1);
  placeholder.setShape(box);
  placeholder.def.density = 0.1f;
  world->createFixture(*core.body, placeholder);
  bodyState.md = std::make_shared<physics::B2MassData>(physics::toB2Float(def->mass), physics::toB2Float(def->aMass));
  core.body->setMassData(def->mass, def->aMass);
  bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
}

void Actor::placeAtStart(const ActorSetup& setup, const ActorShape& shape) {
  // A sprite actor at its position, a mask actor sized by a transparent
  // pixel, a bare body moved to its position.
  if (drawing.sprite) {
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
  } else if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    // No library body yet while a locked world queues its creation.
    const double angle = core.body->body() ? core.body->body()->GetAngle() : 0;
    core.body->setTransform(settings::EngineSettings::toPhysicalUnits(setup.x),
                            settings::EngineSettings::toPhysicalUnits(setup.y), angle);
  }
}

void Actor::joinLayerAndBehaviors(const ActorSetup& setup) {
  // The behaviour values: the setup's, else the type's.
  runtime::Dynamic values = setup.behaviorValues;
  if (values.isNull() && identity.type) values = identity.type->behaviorValues;

  // The layer move needs the engine; the actor must be held by a shared
  // pointer by now.
  ActorEngine* madeBy = core.engine;
  if (setup.layerID != -1 && madeBy) madeBy->moveActorToLayer(*this, madeBy->getLayerById(setup.layerID));

  // The behaviours, attached but not started: initScripts starts them once registered.
  if (madeBy) madeBy->initBehaviors(*scripting.behaviors, values, *this, false);
}

scene::Layer& Actor::requireLayer(const char* operation) const {
  if (!identity.layer)
    runtime::throwText("Actor " + name + " (" + std::to_string(ID) + ")." + operation + ": the actor is on no layer");
  return *identity.layer;
}

}  // namespace quorvel::models
