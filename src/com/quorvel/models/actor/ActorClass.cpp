// Actor by name: the fields in declaration order, the statics, the factory
// from an argument array and the empty instance; each file of operations
// then lists its own.
#include <string>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2WorldManifold.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;

Dynamic pointOf(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }

// A point written by name: a Point is copied, anything else leaves the value.
template <class F>
void fromPoint(const Dynamic& v, F&& store) {
  if (auto p = v.as<kit::Point>()) store(p->x, p->y);
}

// An object written by name: one of another class (or not an object)
// stores null rather than failing.
template <class T>
void storeByClass(std::shared_ptr<T>& slot, const Dynamic& v) {
  slot = v.isObject() ? std::dynamic_pointer_cast<T>(v.asObject()) : nullptr;
}

template <class Table>
Dynamic contactKeys(const Table& table) {
  Dynamic out = Dynamic::intMap();
  for (const auto& [key, value] : table) out.asIntMap().items[static_cast<int32_t>(key)] = Dynamic();
  return out;
}

Dynamic collisionTable(const physics::CollisionTable& table) {
  Dynamic out = Dynamic::intMap();
  for (const auto& [key, value] : table) out.asIntMap().items[static_cast<int32_t>(key)] = Dynamic(value);
  return out;
}

template <class T>
Dynamic arrayOf(const std::vector<std::shared_ptr<T>>& items) {
  Dynamic out = Dynamic::array();
  for (const auto& item : items) out.asArray().items.emplace_back(item);
  return out;
}

template <class T>
void arrayInto(const Dynamic& v, std::vector<std::shared_ptr<T>>& items) {
  items.clear();
  if (!v.isArray()) return;
  for (const auto& item : v.asArray().items)
    if (auto typed = item.template as<T>()) items.push_back(typed);
}

template <class T>
Dynamic mapOf(const tsl::ordered_map<std::string, std::shared_ptr<T>>& map) {
  Dynamic out = Dynamic::stringMap();
  for (const auto& [key, value] : map) out.asStringMap().items[key] = Dynamic(value);
  return out;
}

template <class T>
void mapInto(const Dynamic& v, tsl::ordered_map<std::string, std::shared_ptr<T>>& map) {
  map.clear();
  if (!v.isStringMap()) return;
  for (const auto& [key, value] : v.asStringMap().items) map[key] = value.template as<T>();
}

// The engine behind an engine object scripts hold: the seam of the engine
// that object is, or null for anything else.
ActorEngine* engineOf(const Dynamic& value) {
  if (!value.isObject()) return nullptr;
  if (auto* seam = dynamic_cast<ActorEngine*>(value.asObject().get())) return seam;
  ActorEngine* current = ActorEngine::current();
  return current && current->engineObject() == value.asObject() ? current : nullptr;
}

// The constructor's arguments from an argument array, in order; a missing
// element is absent.
ActorSetup setupFrom(runtime::Args args) {
  ActorSetup s;
  auto at = [&](size_t i) -> Dynamic { return i < args.size() ? args[i] : Dynamic(); };
  s.engine = engineOf(at(0));
  s.ID = runtime::argOr<int32_t>(args, 1, 0);
  s.groupID = runtime::argOr<int32_t>(args, 2, 0);
  s.x = runtime::argOr<double>(args, 3, 0);
  s.y = runtime::argOr<double>(args, 4, 0);
  s.layerID = runtime::argOr<int32_t>(args, 5, -1);
  s.width = runtime::argOr<double>(args, 6, 32);
  s.height = runtime::argOr<double>(args, 7, 32);
  s.sprite = at(8).as<actor::Sprite>();
  s.behaviorValues = at(9);
  s.actorType = at(10).as<actor::ActorType>();
  s.bodyDef = at(11).as<physics::B2BodyDef>();
  s.isSensor = runtime::argOr<bool>(args, 12, false);
  s.isStationary = runtime::argOr<bool>(args, 13, false);
  s.isKinematic = runtime::argOr<bool>(args, 14, false);
  s.canRotate = runtime::argOr<bool>(args, 15, false);
  // A mask, or Box2D shapes as shape values (one, or an array of them); a
  // number, like null, asks for the default box.
  const Dynamic shape = at(16);
  if (shape.isObject() && std::dynamic_pointer_cast<physics::collision::Mask>(shape.asObject()))
    s.shape.mask = shape.as<physics::collision::Mask>();
  else if (!shape.isNumber())
    s.shape.shapes = scene::shapesFromValue(shape);
  s.autoScale = runtime::argOr<bool>(args, 17, true);
  s.ignoreGravity = runtime::argOr<bool>(args, 18, false);
  s.physicsMode = runtime::argOr<int32_t>(args, 19, 0);
  return s;
}

}  // namespace

HELIX_DEFINE_CLASS(Actor, "com.quorvel.models.Actor", kit::Sprite) {
  using A = Actor;
  // Scripts list an actor's own fields ahead of the sprite's.
  c.ownFieldsFirst();
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
    // An empty argument array makes the empty instance.
    if (args.empty()) return std::make_shared<Actor>();
    return Actor::create(setupFrom(args));
  });
  c.property(
       "engine", [](A& a) { return a.engine ? a.engine->engineObject() : runtime::ObjectPtr(); },
       [](A& a, const Dynamic& v) { a.engine = engineOf(v); })
      .field("createTime", &A::createTime)
      .field("ID", &A::ID)
      .field("groupID", &A::groupID)
      .property(
          "cachedLayer", [](A& a) { return a.cachedLayer; },
          [](A& a, const Dynamic& v) { storeByClass(a.cachedLayer, v); })
      .property(
          "layer", [](A& a) { return a.layer; }, [](A& a, const Dynamic& v) { storeByClass(a.layer, v); })
      .field("typeID", &A::typeID)
      .property(
          "type", [](A& a) { return a.type; }, [](A& a, const Dynamic& v) { storeByClass(a.type, v); })
      .field("groupsToCollideWith", &A::groupsToCollideWith)
      .field("recycled", &A::recycled)
      .field("paused", &A::paused)
      .field("isRegion", &A::isRegion)
      .field("isTerrainRegion", &A::isTerrainRegion)
      .field("isTerrain", &A::isTerrain)
      .field("destroyed", &A::destroyed)
      .field("drawActor", &A::drawActor)
      .field("isHUD", &A::isHUD)
      .field("alwaysSimulate", &A::alwaysSimulate)
      .field("isCamera", &A::isCamera)
      .field("killLeaveScreen", &A::killLeaveScreen)
      .field("physicsMode", &A::physicsMode)
      .field("autoScale", &A::autoScale)
      .field("dead", &A::dead)
      .field("dying", &A::dying)
      .field("fixedRotation", &A::fixedRotation)
      .field("ignoreGravity", &A::ignoreGravity)
      .field("defaultGravity", &A::defaultGravity)
      .field("collidable", &A::collidable)
      .field("solid", &A::solid)
      .field("resetOrigin", &A::resetOrigin)
      .field("realX", &A::realX)
      .field("realY", &A::realY)
      .field("realAngle", &A::realAngle)
      .field("realScaleX", &A::realScaleX)
      .field("realScaleY", &A::realScaleY)
      .field("lastX", &A::lastX)
      .field("lastY", &A::lastY)
      .field("lastAngle", &A::lastAngle)
      .property(
          "lastScale", [](A& a) { return a.lastScale; }, [](A& a, const Dynamic& v) { storeByClass(a.lastScale, v); })
      .field("colX", &A::colX)
      .field("colY", &A::colY)
      .field("xSpeed", &A::xSpeed)
      .field("ySpeed", &A::ySpeed)
      .field("rSpeed", &A::rSpeed)
      .field("continuousCollision", &A::continuousCollision)
      .property(
          "tweenLoc", [](A& a) { return a.tweenLoc; }, [](A& a, const Dynamic& v) { storeByClass(a.tweenLoc, v); })
      .property(
          "tweenAngle", [](A& a) { return a.tweenAngle; },
          [](A& a, const Dynamic& v) { storeByClass(a.tweenAngle, v); })
      .field("activeAngleTweens", &A::activeAngleTweens)
      .field("activePositionTweens", &A::activePositionTweens)
      .field("cacheWidth", &A::cacheWidth)
      .field("cacheHeight", &A::cacheHeight)
      .property(
          "currAnimation", [](A& a) { return a.currAnimation; },
          [](A& a, const Dynamic& v) { storeByClass(a.currAnimation, v); })
      .field("currAnimationName", &A::currAnimationName)
      .property(
          "animationMap", [](A& a) { return mapOf(a.animationMap); },
          [](A& a, const Dynamic& v) { mapInto(v, a.animationMap); })
      .property(
          "sprite", [](A& a) { return a.sprite; }, [](A& a, const Dynamic& v) { storeByClass(a.sprite, v); })
      .property(
          "shapeMap",
          [](A& a) {
            // The simple masks travel by name; Box2D shapes do not.
            Dynamic out = Dynamic::stringMap();
            for (const auto& [key, value] : a.shapeMap) out.asStringMap().items[key] = Dynamic(value.mask);
            return out;
          },
          [](A&, const Dynamic&) {})
      .property(
          "originMap", [](A& a) { return mapOf(a.originMap); }, [](A& a, const Dynamic& v) { mapInto(v, a.originMap); })
      .property(
          "defaultAnim", [](A& a) { return a.defaultAnim.empty() ? Dynamic() : Dynamic(a.defaultAnim); },
          [](A& a, const Dynamic& v) { a.defaultAnim = runtime::Convert<std::string>::from(v); })
      .property(
          "currOrigin", [](A& a) { return a.currOrigin; },
          [](A& a, const Dynamic& v) { storeByClass(a.currOrigin, v); })
      .property(
          "currOffset", [](A& a) { return pointOf(a.currOffsetX, a.currOffsetY); },
          [](A& a, const Dynamic& v) {
            fromPoint(v, [&](double x, double y) {
              a.currOffsetX = x;
              a.currOffsetY = y;
            });
          })
      .property(
          "cacheAnchor", [](A& a) { return a.cacheAnchor; },
          [](A& a, const Dynamic& v) { storeByClass(a.cacheAnchor, v); })
      .field("transformObj", &A::transformObj)
      .property(
          "transformPoint", [](A& a) { return a.transformPoint; },
          [](A& a, const Dynamic& v) { storeByClass(a.transformPoint, v); })
      .property(
          "transformMatrix", [](A& a) { return a.transformMatrix; },
          [](A& a, const Dynamic& v) { storeByClass(a.transformMatrix, v); })
      .field("updateMatrix", &A::updateMatrix)
      .property(
          "drawMatrix", [](A& a) { return a.drawMatrix; },
          [](A& a, const Dynamic& v) { storeByClass(a.drawMatrix, v); })
      .property(
          "label", [](A& a) { return a.label; }, [](A& a, const Dynamic& v) { storeByClass(a.label, v); })
      .property(
          "attachedImages", [](A& a) { return arrayOf(a.attachedImages); },
          [](A& a, const Dynamic& v) { arrayInto(v, a.attachedImages); })
      .field("smoothMove", &A::smoothMove)
      .field("firstMove", &A::firstMove)
      .field("snapOnSet", &A::snapOnSet)
      .field("drawX", &A::drawX)
      .field("drawY", &A::drawY)
      .field("moveMultiplier", &A::moveMultiplier)
      .field("moveXDistance", &A::moveXDistance)
      .field("moveYDistance", &A::moveYDistance)
      .field("minMove", &A::minMove)
      .field("maxMove", &A::maxMove)
      .property(
          "behaviors", [](A& a) { return a.behaviors; }, [](A& a, const Dynamic& v) { storeByClass(a.behaviors, v); })
      .field("registry", &A::registry)
      .field("allListeners", &A::allListeners)
      .field("allListenerReferences", &A::allListenerReferences)
      .field("whenCreatedListeners", &A::whenCreatedListeners)
      .field("whenUpdatedListeners", &A::whenUpdatedListeners)
      .field("whenDrawingListeners", &A::whenDrawingListeners)
      .field("whenKilledListeners", &A::whenKilledListeners)
      .field("mouseOverListeners", &A::mouseOverListeners)
      .field("positionListeners", &A::positionListeners)
      .field("collisionListeners", &A::collisionListeners)
      .field("positionListenerCount", &A::positionListenerCount)
      .field("collisionListenerCount", &A::collisionListenerCount)
      .field("mouseState", &A::mouseState)
      .field("lastScreenState", &A::lastScreenState)
      .field("lastSceneState", &A::lastSceneState)
      .field("isOnScreenCache", &A::isOnScreenCache)
      .property(
          "body", [](A& a) { return a.body; }, [](A& a, const Dynamic& v) { storeByClass(a.body, v); })
      .property(
          "bodyDef", [](A& a) { return a.bodyDef; }, [](A& a, const Dynamic& v) { storeByClass(a.bodyDef, v); })
      .property(
          "md",
          [](A& a) {
            if (!a.md) return Dynamic();
            Dynamic out = Dynamic::stringMap();
            out.asStringMap().items["mass"] = Dynamic(static_cast<double>(a.md->mass));
            out.asStringMap().items["I"] = Dynamic(static_cast<double>(a.md->I));
            return out;
          },
          [](A& a, const Dynamic& v) {
            if (v.isNull()) a.md.reset();
          })
      .property(
          "bodyScale", [](A& a) { return a.bodyScale; }, [](A& a, const Dynamic& v) { storeByClass(a.bodyScale, v); })
      .field("handlesCollisions", &A::handlesCollisions)
      .property(
          "contacts", [](A& a) { return contactKeys(a.contacts); }, [](A&, const Dynamic&) {})
      .property(
          "regionContacts", [](A& a) { return contactKeys(a.regionContacts); }, [](A&, const Dynamic&) {})
      .property(
          "collisions", [](A& a) { return collisionTable(a.collisions); }, [](A&, const Dynamic&) {})
      .property(
          "dummy", [](A& a) { return pointOf(a.dummy.x, a.dummy.y); },
          [](A& a, const Dynamic& v) { fromPoint(v, [&](double x, double y) { a.dummy.Set(float(x), float(y)); }); })
      .property(
          "zero", [](A& a) { return pointOf(a.zero.x, a.zero.y); },
          [](A& a, const Dynamic& v) { fromPoint(v, [&](double x, double y) { a.zero.Set(float(x), float(y)); }); })
      .field("contactCount", &A::contactCount)
      .field("collisionsCount", &A::collisionsCount)
      .property(
          "shape", [](A& a) { return a._mask; },
          [](A& a, const Dynamic& v) { a.set_shape(v.as<physics::collision::Mask>()); })
      .property(
          "HITBOX", [](A& a) { return a.HITBOX; }, [](A& a, const Dynamic& v) { storeByClass(a.HITBOX, v); })
      .property(
          "_mask", [](A& a) { return a._mask; }, [](A& a, const Dynamic& v) { storeByClass(a._mask, v); })
      .property(
          "colMask", [](A& a) { return a.colMask; }, [](A& a, const Dynamic& v) { storeByClass(a.colMask, v); })
      .field("_x", &A::_x)
      .field("_y", &A::_y)
      .field("_moveX", &A::_moveX)
      .field("_moveY", &A::_moveY)
      .property(
          "_point", [](A& a) { return a._point; }, [](A& a, const Dynamic& v) { storeByClass(a._point, v); })
      .property(
          "simpleCollisions", [](A& a) { return collisionTable(a.simpleCollisions); }, [](A&, const Dynamic&) {})
      .property(
          "collidedList", [](A& a) { return arrayOf(a.collidedList); },
          [](A& a, const Dynamic& v) { arrayInto(v, a.collidedList); })
      .field("listChecked", &A::listChecked);

  c.staticProperty(
       "lastCollided", [] { return Actor::lastCollided; },
       [](const Dynamic& v) { storeByClass(Actor::lastCollided, v); })
      .staticProperty(
          "recycledAnimation", [] { return Actor::recycledAnimation; },
          [](const Dynamic& v) { storeByClass(Actor::recycledAnimation, v); })
      .staticProperty(
          "manifold",
          [] {
            // One view of the shared manifold for the whole run.
            static const auto shown = std::make_shared<physics::B2WorldManifold>(&Actor::manifold);
            return Dynamic(shown);
          },
          [](const Dynamic& v) {
            // A manifold's values are copied in; anything else leaves a new, empty one.
            auto from = v.isObject() ? std::dynamic_pointer_cast<physics::B2WorldManifold>(v.asObject()) : nullptr;
            Actor::manifold = from ? from->value() : b2WorldManifold{};
          })
      .staticMethod("resetStatics", &Actor::resetStatics);

  describeActorProperties(c);
  describeActorBehaviors(c);
  describeActorUpdate(c);
  describeActorCollisions(c);
  describeActorLifecycle(c);
  describeActorBody(c);
  describeActorMotion(c);
  describeActorTweens(c);
  describeActorDrawing(c);
  describeActorDrawImage(c);
  describeActorLayerMoves(c);
}

}  // namespace quorvel::models
