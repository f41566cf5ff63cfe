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
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2MassData.h"
#include "com/quorvel/physics/B2WorldManifold.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;

// The Point is built afresh at every read, so a script that changes x or y on what it got changes
// a copy. To move the actor's value it has to write the whole point back through the property.
Dynamic pointOf(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }

// A point written by name: a Point is copied, anything else leaves the value.
template <class F>
void fromPoint(const Dynamic& v, F&& store) {
  // When the cast gives null, store is not called, so both coordinates stay as they were; no write
  // can change one of them alone.
  if (auto p = v.as<kit::Point>()) store(p->x, p->y);
}

// An object written by name: one of another class (or not an object)
// stores null rather than failing.
template <class T>
void storeByClass(std::shared_ptr<T>& slot, const Dynamic& v) {
  // The slot shares the script's object rather than copying it, so later changes to that object
  // show on both sides. An instance of a class derived from T passes the cast. Because a failed
  // cast clears the slot, code that reads such a slot has to be ready for null after a script
  // write.
  slot = v.isObject() ? std::dynamic_pointer_cast<T>(v.asObject()) : nullptr;
}

// The world's contacts by key, each as an object a script may keep (it
// reads as ended once the contact is gone).
Dynamic contactTable(const physics::ContactTable& table) {
  // The map is new at each read: a script that adds or erases keys alters its own copy, and must
  // read the property again to see contacts that began or ended since. Keys are narrowed to
  // int32_t, the key type of a script's int map.
  Dynamic out = Dynamic::intMap();
  // Wrappers are made here and not kept, so two reads give two different B2Contact objects for the
  // same contact. The key goes in beside the pointer, which lets the wrapper be matched to its
  // table entry.
  for (const auto& [key, contact] : table)
    out.asIntMap().items[static_cast<int32_t>(key)] = Dynamic(std::make_shared<physics::B2Contact>(contact, key));
  return out;
}

Dynamic collisionTable(const physics::CollisionTable& table) {
  // The map is a copy but its values are the live records: a script that changes a record changes
  // what the actor later delivers.
  Dynamic out = Dynamic::intMap();
  for (const auto& [key, value] : table) out.asIntMap().items[static_cast<int32_t>(key)] = Dynamic(value);
  return out;
}

// The contact and collision tables are the physics world's: its contact
// listener adds and ends their entries, keeps the counts beside them and
// hands their records back to the pool, so a table put in their place
// would hold contacts it never ends and records pooled twice.
[[noreturn]] void refuseWorldTable(const Actor& a, const char* field) {
  // Throwing makes a refused write visible to the script; ignoring it would let the script go on
  // as if its table were in use.
  runtime::throwText("Field " + std::string(field) + " of " + a.getClass().name() +
                     " cannot be written: the physics world keeps it");
}

template <class T>
Dynamic arrayOf(const std::vector<std::shared_ptr<T>>& items) {
  // The array is a copy holding the same objects. Pushing onto it leaves the actor's vector alone,
  // while changing one of its elements reaches the object the actor uses.
  Dynamic out = Dynamic::array();
  for (const auto& item : items) out.asArray().items.emplace_back(item);
  return out;
}

template <class T>
void arrayInto(const Dynamic& v, std::vector<std::shared_ptr<T>>& items) {
  // Clearing comes before the type test, so writing null or something that is not an array empties
  // the list instead of leaving it. Elements that are not a T are skipped and the rest close up:
  // an array of a sprite, the number 5 and another sprite gives a list of two.
  items.clear();
  if (!v.isArray()) return;
  for (const auto& item : v.asArray().items)
    if (auto typed = item.template as<T>()) items.push_back(typed);
}

template <class T>
Dynamic mapOf(const tsl::ordered_map<std::string, std::shared_ptr<T>>& map) {
  // As with arrayOf, the map is a copy and the values are shared, so adding a key to it does not
  // add an animation or origin to the actor.
  Dynamic out = Dynamic::stringMap();
  for (const auto& [key, value] : map) out.asStringMap().items[key] = Dynamic(value);
  return out;
}

template <class T>
void mapInto(const Dynamic& v, tsl::ordered_map<std::string, std::shared_ptr<T>>& map) {
  // A value that is not a string map leaves the map empty, as in arrayInto.
  map.clear();
  if (!v.isStringMap()) return;
  // Here a value of the wrong class is not dropped: its key stays with a null pointer, so a map of
  // "Walk" to 3 becomes one entry, "Walk" holding null. Code that finds a name in such a map must
  // still test the pointer.
  for (const auto& [key, value] : v.asStringMap().items) map[key] = value.template as<T>();
}

// An animation's shapes by its name: in normal physics the fixture
// definitions its fixtures are built from, else its mask list.
Dynamic shapeMapValue(const tsl::ordered_map<std::string, ActorShape>& map) {
  // What this returns has the form shapeMapFrom accepts, so a script can read the map, change it
  // and write it back.
  Dynamic out = Dynamic::stringMap();
  // The mask is asked first and decides the form. Without one the entry reads as an array, empty
  // when it has no fixture definitions; the shapes vector kept beside the fixtures is not part of
  // what scripts see.
  for (const auto& [name, shapes] : map)
    out.asStringMap().items[name] = shapes.mask ? Dynamic(shapes.mask) : arrayOf(shapes.fixtures);
  return out;
}

// A written shape map, each entry checked: an array of fixture definitions
// (the fixtures an animation switch builds in normal physics) or a mask
// (the one it takes in simple physics).
tsl::ordered_map<std::string, ActorShape> shapeMapFrom(const Actor& a, const Dynamic& v) {
  // The owner is used to name the class in the errors below.
  const runtime::Class& owner = a.getClass();
  // Unlike mapInto, which takes null as an empty map, this throws for null and for anything else
  // that is not a string map.
  if (!v.isStringMap()) runtime::throwWrongValue(owner, "shapeMap", "a StringMap", v);
  // Entries are gathered in a local map and handed over at the end. When a later entry throws, the
  // caller's assignment does not happen and the actor keeps its old shapes whole.
  tsl::ordered_map<std::string, ActorShape> map;
  for (const auto& [name, shapes] : v.asStringMap().items) {
    ActorShape entry;
    if (shapes.isArray()) {
      // Nulls::refused matters to the callback, which calls def->shape() without a test of its
      // own.
      runtime::checkedList<std::shared_ptr<physics::B2FixtureDef>>(owner, "shapeMap", shapes, runtime::Nulls::refused,
                                                                   [&](std::shared_ptr<physics::B2FixtureDef> def) {
                                                                     // The shape must be read before the next line moves
                                                                     // def away, which would leave it null. Pushing to
                                                                     // both vectors in the same call keeps them in step,
                                                                     // so shapes[i] belongs to fixtures[i].
                                                                     entry.shapes.push_back(def->shape());
                                                                     entry.fixtures.push_back(std::move(def));
                                                                   });
    } else {
      // Null, a number and an object of another class all end as a null mask and throw just below.
      // An entry that gets through therefore has either a mask or fixture lists, not both.
      entry.mask = shapes.isObject() ? std::dynamic_pointer_cast<physics::collision::Mask>(shapes.asObject()) : nullptr;
      if (!entry.mask)
        runtime::throwWrongValue(
            owner, "shapeMap",
            "an Array of com.quorvel.physics.B2FixtureDef or a " + physics::collision::Mask::staticClass().name(),
            shapes);
    }
    map[name] = std::move(entry);
  }
  return map;
}

// The engine behind an engine object scripts hold: the seam of the engine
// that object is, or null for anything else.
ActorEngine* engineOf(const Dynamic& value) {
  // The result is a plain pointer that owns nothing, so whoever stores it depends on the engine
  // outliving it.
  if (!value.isObject()) return nullptr;
  // An object that is itself an ActorEngine is taken whether or not it is the current one.
  if (auto* seam = dynamic_cast<ActorEngine*>(value.asObject().get())) return seam;
  ActorEngine* current = ActorEngine::current();
  // An engine object that is not a seam is matched by identity, and against the current engine
  // alone. The object of an engine that is no longer current gives null.
  return current && current->engineObject() == value.asObject() ? current : nullptr;
}

// The constructor's arguments from an argument array, in order; a missing
// element is absent.
ActorSetup setupFrom(runtime::Args args) {
  // Positions are the contract with scripts: inserting an argument anywhere but at the end shifts
  // the meaning of those after it. With five elements, say an engine, 7, 3, 100 and 50, the actor
  // gets ID 7, groupID 3, x 100 and y 50, then layerID -1, a size of 32 by 32, no sprite,
  // autoScale true and physicsMode 0.
  ActorSetup s;
  // The bounds test makes a short array harmless to read: an absent element becomes an empty
  // Dynamic, from which as() yields null.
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
  // Kept as the script passed it, with no check or conversion here.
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
  // The order of tests separates three cases. A mask fills shape.mask; a value that is neither a
  // mask nor a number, null included, goes to shapesFromValue; a number matches neither branch and
  // leaves both members as ActorSetup made them.
  if (shape.isObject() && std::dynamic_pointer_cast<physics::collision::Mask>(shape.asObject()))
    s.shape.mask = shape.as<physics::collision::Mask>();
  else if (!shape.isNumber())
    s.shape.shapes = scene::shapesFromValue(shape);
  // The one flag here that is true when absent; the others default to false.
  s.autoScale = runtime::argOr<bool>(args, 17, true);
  s.ignoreGravity = runtime::argOr<bool>(args, 18, false);
  s.physicsMode = runtime::argOr<int32_t>(args, 19, 0);
  return s;
}

// Who the actor is, its flags, where it stands and how fast it moves.
void describePlaceAndFlags(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  using Core = actor::ActorCore;
  using Identity = actor::ActorIdentity;
  using Flags = actor::ActorFlags;
  // Scripts see the engine's own object, not the seam that core.engine points to, and engineOf
  // turns it back on a write. Writing anything engineOf does not know clears the engine; collide
  // then finds no group to test, and delivered records reach the listeners but not the engine's
  // handleCollision.
  c.part(&A::core).property(
      "engine", [](Core& a) { return a.engine ? a.engine->engineObject() : runtime::ObjectPtr(); },
      [](Core& a, const Dynamic& v) { a.engine = engineOf(v); });
  // identity is selected here, again two statements on and once more before type. Merging those
  // calls would move fields in the list scripts see.
  c.part(&A::identity).field("createTime", &Identity::createTime);
  // Writing groupID changes this member and not the body's. Under normal physics with a body,
  // collisionGroupOf reads body->groupID, while setKinds goes by this one.
  c.field("ID", &A::ID).field("groupID", &A::groupID);
  c.part(&A::identity)
      .property(
          "cachedLayer", [](Identity& a) { return a.cachedLayer; },
          [](Identity& a, const Dynamic& v) { storeByClass(a.cachedLayer, v); })
      .property(
          "layer", [](Identity& a) { return a.layer; },
          [](Identity& a, const Dynamic& v) { storeByClass(a.layer, v); });
  c.part(&A::core).field("typeID", &Core::typeID);
  c.part(&A::identity)
      .property(
          "type", [](Identity& a) { return a.type; }, [](Identity& a, const Dynamic& v) { storeByClass(a.type, v); })
      .field("groupsToCollideWith", &Identity::groupsToCollideWith);
  // A true value takes the actor out of collisions at once: overlap tests skip it, and records
  // naming it that still wait for delivery are dropped.
  c.field("recycled", &A::recycled);
  c.part(&A::core)
      .field("paused", &Core::paused)
      .field("isRegion", &Core::isRegion)
      .field("isTerrainRegion", &Core::isTerrainRegion);
  c.part(&A::flags).field("isTerrain", &Flags::isTerrain);
  c.part(&A::core).field("destroyed", &Core::destroyed);
  c.part(&A::flags).field("drawActor", &Flags::drawActor);
  c.part(&A::core)
      .field("isHUD", &Core::isHUD)
      .field("alwaysSimulate", &Core::alwaysSimulate)
      .field("isCamera", &Core::isCamera);
  c.part(&A::flags).field("killLeaveScreen", &Flags::killLeaveScreen);
  // A write changes the number and builds no body or mask. The md setter and collisionGroupOf
  // compare it with NORMAL_PHYSICS whenever they run, so they follow the new value immediately.
  c.part(&A::core).field("physicsMode", &Core::physicsMode);
  c.part(&A::flags).field("autoScale", &Flags::autoScale);
  c.part(&A::core)
      .field("dead", &Core::dead)
      .field("dying", &Core::dying)
      .field("fixedRotation", &Core::fixedRotation)
      .field("ignoreGravity", &Core::ignoreGravity);
  // collidable hides the actor from the overlap tests others make; it is not asked of the actor
  // that makes the test.
  c.part(&A::flags)
      .field("defaultGravity", &Flags::defaultGravity)
      .field("collidable", &Flags::collidable)
      .field("solid", &Flags::solid)
      .field("resetOrigin", &Flags::resetOrigin);
  c.part(&A::core)
      .field("realX", &Core::realX)
      .field("realY", &Core::realY)
      .field("realAngle", &Core::realAngle)
      .field("realScaleX", &Core::realScaleX)
      .field("realScaleY", &Core::realScaleY)
      .field("lastX", &Core::lastX)
      .field("lastY", &Core::lastY)
      .field("lastAngle", &Core::lastAngle)
      .property(
          "lastScale", [](Core& a) { return a.lastScale; },
          [](Core& a, const Dynamic& v) { storeByClass(a.lastScale, v); });
  // These are compared with cacheWidth and cacheHeight as box corners before masks are tried, and
  // edges that just touch count: with colX 0 and cacheWidth 32, an actor at colX 32 passes.
  // fillCollisionInfo also compares them to choose the sides hit.
  c.field("colX", &A::colX).field("colY", &A::colY);
  c.part(&A::core).field("xSpeed", &Core::xSpeed).field("ySpeed", &Core::ySpeed).field("rSpeed", &Core::rSpeed);
}

// Its tweens, its animations and how it is drawn.
void describeTweensAndDrawing(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  using Core = actor::ActorCore;
  using Motion = actor::ActorMotion;
  using Tweens = actor::ActorTweens;
  using Drawing = actor::ActorDrawing;
  c.part(&A::motion).field("continuousCollision", &Motion::continuousCollision);
  c.part(&A::tweens)
      .property(
          "tweenLoc", [](Tweens& a) { return a.tweenLoc; },
          [](Tweens& a, const Dynamic& v) { storeByClass(a.tweenLoc, v); })
      .property(
          "tweenAngle", [](Tweens& a) { return a.tweenAngle; },
          [](Tweens& a, const Dynamic& v) { storeByClass(a.tweenAngle, v); });
  c.part(&A::core)
      .field("activeAngleTweens", &Core::activeAngleTweens)
      .field("activePositionTweens", &Core::activePositionTweens);
  c.field("cacheWidth", &A::cacheWidth).field("cacheHeight", &A::cacheHeight);
  c.part(&A::core).property(
      "currAnimation", [](Core& a) { return a.currAnimation; },
      [](Core& a, const Dynamic& v) { storeByClass(a.currAnimation, v); });
  c.part(&A::drawing)
      .field("currAnimationName", &Drawing::currAnimationName)
      .property(
          "animationMap", [](Drawing& a) { return mapOf(a.animationMap); },
          [](Drawing& a, const Dynamic& v) { mapInto(v, a.animationMap); })
      .property(
          "sprite", [](Drawing& a) { return a.sprite; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.sprite, v); });
  // Registered on the actor rather than on its drawing part because shapeMapFrom needs the Actor
  // to name its class in errors.
  c.property(
      "shapeMap", [](A& a) { return shapeMapValue(a.drawing.shapeMap); },
      [](A& a, const Dynamic& v) { a.drawing.shapeMap = shapeMapFrom(a, v); });
  // An empty defaultAnim reads as null, so a script can test for a missing default without
  // comparing strings.
  c.part(&A::drawing)
      .property(
          "originMap", [](Drawing& a) { return mapOf(a.originMap); },
          [](Drawing& a, const Dynamic& v) { mapInto(v, a.originMap); })
      .property(
          "defaultAnim", [](Drawing& a) { return a.defaultAnim.empty() ? Dynamic() : Dynamic(a.defaultAnim); },
          [](Drawing& a, const Dynamic& v) { a.defaultAnim = runtime::Convert<std::string>::from(v); })
      .property(
          "currOrigin", [](Drawing& a) { return a.currOrigin; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.currOrigin, v); });
  c.property(
      "currOffset", [](A& a) { return pointOf(a.currOffsetX, a.currOffsetY); },
      [](A& a, const Dynamic& v) {
        // The offset is held as two doubles, so no Point from the script is kept; changing that
        // Point after the write has no effect.
        fromPoint(v, [&](double x, double y) {
          a.currOffsetX = x;
          a.currOffsetY = y;
        });
      });
  c.part(&A::drawing)
      .property(
          "cacheAnchor", [](Drawing& a) { return a.cacheAnchor; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.cacheAnchor, v); })
      .field("transformObj", &Drawing::transformObj)
      .property(
          "transformPoint", [](Drawing& a) { return a.transformPoint; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.transformPoint, v); })
      .property(
          "transformMatrix", [](Drawing& a) { return a.transformMatrix; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.transformMatrix, v); });
  c.part(&A::core).field("updateMatrix", &Core::updateMatrix);
  c.part(&A::drawing)
      .property(
          "drawMatrix", [](Drawing& a) { return a.drawMatrix; },
          [](Drawing& a, const Dynamic& v) { storeByClass(a.drawMatrix, v); });
  c.part(&A::core).property(
      "label", [](Core& a) { return a.label; }, [](Core& a, const Dynamic& v) { storeByClass(a.label, v); });
  // Reading gives a copy, so a script that wants to attach an image through this property must
  // write the changed array back.
  c.part(&A::drawing)
      .property(
          "attachedImages", [](Drawing& a) { return arrayOf(a.attachedImages); },
          [](Drawing& a, const Dynamic& v) { arrayInto(v, a.attachedImages); });
}

// Its smooth moves, behaviours, listeners, body, contacts and masks.
void describeMotionBodyAndMasks(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  using Core = actor::ActorCore;
  using Listeners = actor::ActorListeners;
  using Motion = actor::ActorMotion;
  using Screen = actor::ActorScreenState;
  using Scripting = actor::ActorScripting;
  using BodyState = actor::ActorBodyState;
  using Masks = actor::ActorMasks;
  c.part(&A::motion)
      .field("smoothMove", &Motion::smoothMove)
      .field("firstMove", &Motion::firstMove)
      .field("snapOnSet", &Motion::snapOnSet)
      .field("drawX", &Motion::drawX)
      .field("drawY", &Motion::drawY)
      .field("moveMultiplier", &Motion::moveMultiplier)
      .field("moveXDistance", &Motion::moveXDistance)
      .field("moveYDistance", &Motion::moveYDistance)
      .field("minMove", &Motion::minMove)
      .field("maxMove", &Motion::maxMove);
  c.part(&A::scripting)
      .property(
          "behaviors", [](Scripting& a) { return a.behaviors; },
          [](Scripting& a, const Dynamic& v) { storeByClass(a.behaviors, v); })
      .field("registry", &Scripting::registry);
  // The two listener counts are fields of their own: replacing positionListeners or
  // collisionListeners here does not update them.
  c.part(&A::listeners)
      .field("allListeners", &Listeners::allListeners)
      .field("allListenerReferences", &Listeners::allListenerReferences)
      .field("whenCreatedListeners", &Listeners::whenCreatedListeners)
      .field("whenUpdatedListeners", &Listeners::whenUpdatedListeners)
      .field("whenDrawingListeners", &Listeners::whenDrawingListeners)
      .field("whenKilledListeners", &Listeners::whenKilledListeners)
      .field("mouseOverListeners", &Listeners::mouseOverListeners)
      .field("positionListeners", &Listeners::positionListeners)
      .field("collisionListeners", &Listeners::collisionListeners)
      .field("positionListenerCount", &Listeners::positionListenerCount)
      .field("collisionListenerCount", &Listeners::collisionListenerCount);
  c.part(&A::core).field("mouseState", &Core::mouseState);
  c.part(&A::screen)
      .field("lastScreenState", &Screen::lastScreenState)
      .field("lastSceneState", &Screen::lastSceneState)
      .field("isOnScreenCache", &Screen::isOnScreenCache);
  // Clearing the body under normal physics makes collisionGroupOf fall back to the actor's own
  // groupID.
  c.part(&A::core).property(
      "body", [](Core& a) { return a.body; }, [](Core& a, const Dynamic& v) { storeByClass(a.body, v); });
  c.part(&A::bodyState)
      .property(
          "bodyDef", [](BodyState& a) { return a.bodyDef; },
          [](BodyState& a, const Dynamic& v) { storeByClass(a.bodyDef, v); });
  // The actor's own mass data; a write is the body's mass from then on, as
  // setMass makes it (null: the body keeps the mass it has).
  c.checkedProperty<physics::B2MassDataPtr>(
      "md", runtime::Nulls::allowed, [](A& a) { return a.bodyState.md; },
      [](A& a, const physics::B2MassDataPtr& v) {
        // The body receives the mass and inertia as numbers read at this moment, while md keeps
        // the object. Changing the object's mass later does not pass through here; writing md
        // again does. Without a body, or in another physics mode, the data is just stored.
        if (v && a.core.physicsMode == A::NORMAL_PHYSICS && a.core.body) a.core.body->setMassData(v->mass, v->I);
        a.bodyState.md = v;
      });
  c.part(&A::bodyState)
      .property(
          "bodyScale", [](BodyState& a) { return a.bodyScale; },
          [](BodyState& a, const Dynamic& v) { storeByClass(a.bodyScale, v); });
  // Asked for both actors of a physics record before it is delivered, but not for simple records.
  c.part(&A::core).field("handlesCollisions", &Core::handlesCollisions);
  c.property(
       "contacts", [](A& a) { return contactTable(a.contacts); },
       [](A& a, const Dynamic&) { refuseWorldTable(a, "contacts"); })
      .property(
          "regionContacts", [](A& a) { return contactTable(a.regionContacts); },
          [](A& a, const Dynamic&) { refuseWorldTable(a, "regionContacts"); })
      .property(
          "collisions", [](A& a) { return collisionTable(a.collisions); },
          [](A& a, const Dynamic&) { refuseWorldTable(a, "collisions"); });
  c.part(&A::bodyState)
      .property(
          "dummy", [](BodyState& a) { return pointOf(a.dummy.x, a.dummy.y); },
          [](BodyState& a, const Dynamic& v) {
            // The vector holds floats, so a double loses precision on the way in: 0.1 reads back
            // as about 0.100000001.
            fromPoint(v, [&](double x, double y) { a.dummy.Set(float(x), float(y)); });
          })
      .property(
          "zero", [](BodyState& a) { return pointOf(a.zero.x, a.zero.y); },
          [](BodyState& a, const Dynamic& v) {
            fromPoint(v, [&](double x, double y) { a.zero.Set(float(x), float(y)); });
          });
  // Both counts gate work in the collision steps: at contactCount 0 handleCollisions does not walk
  // the contacts, and at collisionsCount 0 it delivers nothing, whatever the tables hold. Below
  // them, shape and _mask read the same pointer but differ on writes, as shape goes through
  // set_shape and _mask stores directly.
  c.field("contactCount", &A::contactCount)
      .field("collisionsCount", &A::collisionsCount)
      .property(
          "shape", [](A& a) { return a.masks._mask; },
          [](A& a, const Dynamic& v) { a.set_shape(v.as<physics::collision::Mask>()); });
  // Writing null to _mask makes maskOf fall back to HITBOX. _x and _y are working values of the
  // overlap test, which saves the real position there before moving the actor and restores it from
  // them, so what a script writes lasts until the next test.
  c.part(&A::masks)
      .property(
          "HITBOX", [](Masks& a) { return a.HITBOX; }, [](Masks& a, const Dynamic& v) { storeByClass(a.HITBOX, v); })
      .property(
          "_mask", [](Masks& a) { return a._mask; }, [](Masks& a, const Dynamic& v) { storeByClass(a._mask, v); })
      .property(
          "colMask", [](Masks& a) { return a.colMask; }, [](Masks& a, const Dynamic& v) { storeByClass(a.colMask, v); })
      .field("_x", &Masks::_x)
      .field("_y", &Masks::_y)
      .field("_moveX", &Masks::_moveX)
      .field("_moveY", &Masks::_moveY)
      .property(
          "_point", [](Masks& a) { return a._point; }, [](Masks& a, const Dynamic& v) { storeByClass(a._point, v); });
  c.property(
      "simpleCollisions", [](A& a) { return collisionTable(a.masks.simpleCollisions); },
      [](A& a, const Dynamic&) { refuseWorldTable(a, "simpleCollisions"); });
  // getAllCollisionInfo resumes at listChecked, so the two belong together. If listChecked is 3
  // and a list of two actors is written, its loop does not run; clearCollidedList resets both.
  c.part(&A::masks)
      .property(
          "collidedList", [](Masks& a) { return arrayOf(a.collidedList); },
          [](Masks& a, const Dynamic& v) { arrayInto(v, a.collidedList); })
      .field("listChecked", &Masks::listChecked);
}

// The values all actors share.
void describeClassWide(runtime::ClassBuilder<Actor>& c) {
  // deliver sets lastCollided before calling the listeners, so a script's value lasts until the
  // next record delivered to whichever actor. The pointer is a shared one and keeps that actor
  // alive meanwhile.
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
            // A script that keeps this object sees its values change as later contacts fill the
            // manifold; it has to copy the numbers it wants to hold.
            return Dynamic(shown);
          },
          [](const Dynamic& v) {
            // A manifold's values are copied in; anything else leaves a new, empty one.
            auto from = v.isObject() ? std::dynamic_pointer_cast<physics::B2WorldManifold>(v.asObject()) : nullptr;
            // Assigning into the static keeps its address, which the view above points at, so
            // views already handed out show the new values.
            Actor::manifold = from ? from->value() : b2WorldManifold{};
          })
      .staticMethod("resetStatics", &Actor::resetStatics);
}

}  // namespace

// Registration runs in one pass: field order and factory first, then the fields, the class-wide
// values and the operations. The describe functions all add to the same builder, so a new member
// goes into the one that covers its subject, at the place where scripts should list it.
HELIX_DEFINE_CLASS(Actor, "com.quorvel.models.Actor", kit::Sprite) {
  // Scripts list an actor's own fields ahead of the sprite's.
  c.ownFieldsFirst();
  // An empty array and an array of one null differ: the first skips create and setupFrom
  // altogether, the second builds an actor through create with the defaults, ID 0 and a null
  // engine among them.
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
    // An empty argument array makes the empty instance.
    if (args.empty()) return std::make_shared<Actor>();
    return Actor::create(setupFrom(args));
  });
  // The fields in the order scripts list them, which interleaves the parts.
  describePlaceAndFlags(c);
  describeTweensAndDrawing(c);
  describeMotionBodyAndMasks(c);
  describeClassWide(c);

  describeActorProperties(c);
  describeActorBehaviors(c);
  describeActorUpdate(c);
  // Two of the names registered here, addContact and removeContact, exist to throw when a script
  // calls them.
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
