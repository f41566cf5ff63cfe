// Region: construction, the membership queues, the per-step delivery of
// enter and exit events, sizes and placement.
#include "com/quorvel/models/Region.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;

// A size read from a scene file or a script: made positive and rounded to
// whole pixels; a value that is not finite counts as no size at all.
double wholePixels(double v) {
  if (!std::isfinite(v)) return 0;
  return std::floor(std::fabs(v) + 0.5);
}

void callEach(const Dynamic& listeners, const Dynamic& value) {
  runtime::callListeners(listeners, {value}, "Region listeners");
}

ActorPtr actorOf(physics::ContactActor* actor) {
  auto* a = dynamic_cast<Actor*>(actor);
  return a ? a->self<Actor>() : nullptr;
}

}  // namespace

Region::Region() : Actor(Kind::Region) {}

RegionPtr Region::create(ActorEngine* engine, double x, double y, const ShapeList& shapes,
                         const std::shared_ptr<kit::Rectangle>& bounds) {
  auto region = std::make_shared<Region>();
  region->constructRegion(engine, x, y, shapes, bounds);
  return region;
}

void Region::constructRegion(ActorEngine* engine, double x, double y, const ShapeList& shapes,
                             const std::shared_ptr<kit::Rectangle>& bounds) {
  const bool noPhysics = settings::EngineSettings::s.NO_PHYSICS;
  const ShapePtr first = shapes.empty() ? nullptr : shapes.front();

  // The actor construction: without physics a box of the bounds'
  // size, whose hitbox the construction makes; with physics a sensor body
  // from the first shape.
  ActorSetup s;
  s.engine = engine;
  s.ID = -1;
  s.groupID = -2;
  s.x = x;
  s.y = y;
  s.layerID = -1;
  if (noPhysics) {
    s.width = bounds ? wholePixels(bounds->width) : 0;
    s.height = bounds ? wholePixels(bounds->height) : 0;
  } else {
    s.width = 1;
    s.height = 1;
    if (first) s.shape.shapes = {first};
  }
  s.autoScale = noPhysics;
  construct(s);

  // A region: always simulated, never solid.
  core.alwaysSimulate = true;
  name = "Region";
  core.isRegion = true;
  core.isTerrainRegion = false;
  flags.solid = false;

  // Its shapes, and no actors inside yet.
  simpleBounds = bounds;
  copy = first;
  containedActors = Dynamic::intMap();
  whenActorEntersListeners = Dynamic::array();
  whenActorExitsListeners = Dynamic::array();
  justAdded.clear();
  justRemoved.clear();

  // Without physics the size is the bounds', centred on the position.
  if (noPhysics) {
    regionWidth = originalWidth = cacheWidth = s.width;
    regionHeight = originalHeight = cacheHeight = s.height;
    currOffsetX = -cacheWidth * 0.5;
    currOffsetY = -cacheHeight * 0.5;
    resetReal(x, y);
    return;
  }
  if (!core.body || !core.body->body()) return;

  // Asleep until something touches it; gravity does not move it.
  core.body->body()->SetSleepingAllowed(true);
  core.body->setAwake(false);
  core.body->setIgnoreGravity(true);

  if (!first) return;
  if (first->GetType() == b2Shape::e_polygon) {
    // Every shape becomes a sensor fixture, the first one again too.
    isCircle = false;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    first->ComputeAABB(&box, identity, 0);
    for (const auto& shape : shapes) {
      if (!shape) continue;
      physics::B2FixtureDef def;
      def.setShape(shape);
      def.def.isSensor = true;
      def.def.friction = 1.0f;
      def.def.restitution = 0;
      def.def.density = 0.1f;
      def.groupID = -1000;
      core.body->world()->createFixture(*core.body, def);
      b2AABB piece;
      shape->ComputeAABB(&piece, identity, 0);
      box.Combine(piece);
    }
    const double w = std::floor(settings::EngineSettings::toPixelUnits(box.upperBound.x - box.lowerBound.x) + 0.5);
    const double h = std::floor(settings::EngineSettings::toPixelUnits(box.upperBound.y - box.lowerBound.y) + 0.5);
    regionWidth = originalWidth = cacheWidth = w;
    regionHeight = originalHeight = cacheHeight = h;
  } else if (first->GetType() == b2Shape::e_circle) {
    // Only the first shape; the size is the diameter, not rounded.
    isCircle = true;
    const double d = settings::EngineSettings::toPixelUnits(2.0 * first->m_radius);
    regionWidth = originalWidth = cacheWidth = d;
    regionHeight = originalHeight = cacheHeight = d;
  }
  // Any other shape keeps the construction's 1 by 1.
}

// ---- Membership -----------------------------------------------------------

bool Region::queuedToLeave(const Actor* actor) const {
  return std::any_of(justRemoved.begin(), justRemoved.end(), [&](const ActorPtr& a) { return a.get() == actor; });
}

bool Region::containsActor(const ActorPtr& actor) const {
  if (!actor || !containedActors.isIntMap()) return false;
  return containedActors.asIntMap().items.count(actor->ID) > 0;
}

void Region::addActor(const ActorPtr& actor) {
  if (!actor || actor->ID == -1 || containsActor(actor)) return;
  if (!containedActors.isIntMap()) containedActors = Dynamic::intMap();
  containedActors.asIntMap().items[actor->ID] = Dynamic(actor->ID);
  // Left and came back before the update: nothing to tell.
  auto queued = std::find(justRemoved.begin(), justRemoved.end(), actor);
  if (queued != justRemoved.end())
    justRemoved.erase(queued);
  else
    justAdded.push_back(actor);
}

void Region::removeActor(const ActorPtr& actor) {
  if (!actor || actor->ID == -1 || queuedToLeave(actor.get())) return;
  // An end of contact that never made the actor a member (a contact that
  // never touched ends too) is not an exit.
  if (!containsActor(actor)) return;
  queueExit(actor);
}

void Region::queueExit(const ActorPtr& actor) {
  containedActors.asIntMap().items.erase(actor->ID);
  // Still in justAdded when it came in this step: it hears enter, then exit.
  justRemoved.push_back(actor);
}

void Region::addActor(physics::ContactActor* actor) { addActor(actorOf(actor)); }
void Region::removeActor(physics::ContactActor* actor) { removeActor(actorOf(actor)); }

// ---- The region's step ----------------------------------------------------

void Region::innerUpdate([[maybe_unused]] double elapsed, [[maybe_unused]] bool hudCheck) {
  // Clearing the simple collision records only does anything when there
  // are some.
  if (collisionsCount > 0) clearCollisionInfoList();

  // Without physics nothing ends a contact: drop the actors whose boxes
  // no longer overlap the region's.
  if (settings::EngineSettings::s.NO_PHYSICS && containedActors.isIntMap()) {
    ActorEngine* world = core.engine ? core.engine : ActorEngine::current();
    std::vector<int32_t> ids;
    for (const auto& [id, value] : containedActors.asIntMap().items) ids.push_back(id);
    for (int32_t id : ids) {
      ActorPtr actor = world ? world->getActor(id) : nullptr;
      if (!actor) {
        // Gone from the engine's table: there is no actor left to report.
        containedActors.asIntMap().items.erase(id);
        continue;
      }
      if (actor->ID == -1 || queuedToLeave(actor.get())) continue;
      // A recycled actor has left the scene, wherever its box was.
      const bool left =
          actor->recycled || (masks.HITBOX && actor->masks.HITBOX && masks.HITBOX->parent &&
                              actor->masks.HITBOX->parent && !masks.HITBOX->collide(*actor->masks.HITBOX));
      if (left) queueExit(actor);
    }
  }

  // The enter listeners, then the exit listeners, newest first.
  while (!justAdded.empty()) {
    ActorPtr actor = justAdded.back();
    justAdded.pop_back();
    callEach(whenActorEntersListeners, Dynamic(actor));
  }
  while (!justRemoved.empty()) {
    ActorPtr actor = justRemoved.back();
    justRemoved.pop_back();
    callEach(whenActorExitsListeners, Dynamic(actor));
  }

  // The actor's mouse states, with the region's own box.
  updateMouseState();
}

bool Region::isMouseOver() {
  const settings::ScreenStatics& screen = ActorEngine::screenOf(core.engine);
  const settings::PointerState pointer = ActorEngine::pointerOf(core.engine);
  const double mx = (screen.cameraX + pointer.mouseX) / settings::EngineSettings::s.SCALE;
  const double my = (screen.cameraY + pointer.mouseY) / settings::EngineSettings::s.SCALE;
  const double left = getX(true), top = getY(true);
  return left <= mx && mx < left + regionWidth && top <= my && my < top + regionHeight;
}

// ---- Placement and size ---------------------------------------------------

void Region::setLocation(double x, double y) {
  setX(x + regionWidth * 0.5);
  setY(y + regionHeight * 0.5);
}

void Region::follow(const ActorPtr& other) {
  if (!other) return;
  setX(other->core.realX + other->cacheWidth * 0.5);
  setY(other->core.realY + other->cacheHeight * 0.5);
}

void Region::setRegionSize(double width, double height) {
  // Without a body, or a body without fixtures, the size does not change,
  // and neither does the place.
  if (!core.body || !core.body->world() || core.body->fixtures().empty()) return;
  const double pw = settings::EngineSettings::toPhysicalUnits(width);
  const double ph = settings::EngineSettings::toPhysicalUnits(height);
  // A script's size the physics library cannot build leaves the region as it was.
  if (!std::isfinite(pw) || !(pw > 0) || (!isCircle && (!std::isfinite(ph) || !(ph > 0))) || pw > 1e6 || ph > 1e6)
    runtime::throwText("Region.setRegionSize: " + std::to_string(width) + " by " + std::to_string(height) +
                       " pixels is not a size a region can take");
  const double oldWidth = regionWidth, oldHeight = regionHeight;

  std::shared_ptr<b2Shape> shape;
  if (isCircle) {
    auto circle = std::make_shared<b2CircleShape>();
    circle->m_radius = static_cast<float>(pw * 0.5);
    shape = circle;
  } else {
    auto box = std::make_shared<b2PolygonShape>();
    box->SetAsBox(static_cast<float>(pw * 0.5), static_cast<float>(ph * 0.5));
    shape = box;
  }
  physics::B2FixtureDef def;
  def.setShape(shape);
  def.def.isSensor = true;
  def.groupID = -1000;

  physics::B2World* world = core.body->world();
  std::vector<physics::B2Fixture*> old;
  for (const auto& f : core.body->fixtures()) old.push_back(f.get());
  for (auto* f : old) world->destroyFixture(*f);
  world->createFixture(*core.body, def);
  regionWidth = cacheWidth = settings::EngineSettings::toPixelUnits(pw);
  regionHeight = cacheHeight = settings::EngineSettings::toPixelUnits(ph);

  // The top-left corner stays; the body's centre moves to the new middle.
  setLocation(getX(true) + (regionWidth - oldWidth) * 0.5, (regionHeight - oldHeight) * 0.5 + getY(true));
}

// ---- By name ----------------------------------------------------------------

namespace {

// Shapes travel by name inside fixture definitions.
ShapeList shapesFrom(const Dynamic& v) {
  ShapeList out;
  if (!v.isArray()) return out;
  for (const auto& item : v.asArray().items)
    if (auto def = item.as<physics::B2FixtureDef>(); def && def->shape()) out.push_back(def->shape());
  return out;
}

Dynamic actorsOf(const std::vector<ActorPtr>& actors) {
  Dynamic out = Dynamic::array();
  for (const auto& a : actors) out.asArray().items.emplace_back(a);
  return out;
}

void actorsInto(const Dynamic& v, std::vector<ActorPtr>& actors) {
  actors.clear();
  if (!v.isArray()) return;
  for (const auto& item : v.asArray().items)
    if (auto a = item.as<Actor>()) actors.push_back(a);
}

}  // namespace

HELIX_DEFINE_CLASS(Region, "com.quorvel.models.Region", Actor) {
  using R = Region;
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
    if (args.empty()) return std::make_shared<Region>();
    auto at = [&](size_t i) -> Dynamic { return i < args.size() ? args[i] : Dynamic(); };
    ActorEngine* engine = nullptr;
    if (auto e = at(0); e.isObject()) engine = dynamic_cast<ActorEngine*>(e.asObject().get());
    const double x = at(1).isNull() ? 0 : at(1).toFloat();
    const double y = at(2).isNull() ? 0 : at(2).toFloat();
    return Region::create(engine, x, y, shapesFrom(at(3)), at(4).as<kit::Rectangle>());
  });
  c.field("isCircle", &R::isCircle)
      .field("containedActors", &R::containedActors)
      .property(
          "copy",
          [](R& r) -> Dynamic {
            if (!r.copy) return {};
            auto def = std::make_shared<physics::B2FixtureDef>();
            def->setShape(r.copy);
            return Dynamic(def);
          },
          [](R& r, const Dynamic& v) {
            auto def = v.as<physics::B2FixtureDef>();
            r.copy = def ? def->shape() : nullptr;
          })
      .property(
          "simpleBounds", [](R& r) { return r.simpleBounds; },
          [](R& r, const Dynamic& v) { r.simpleBounds = v.as<kit::Rectangle>(); })
      .field("regionWidth", &R::regionWidth)
      .field("regionHeight", &R::regionHeight)
      .field("originalWidth", &R::originalWidth)
      .field("originalHeight", &R::originalHeight)
      .field("whenActorEntersListeners", &R::whenActorEntersListeners)
      .field("whenActorExitsListeners", &R::whenActorExitsListeners)
      .property(
          "justAdded", [](R& r) { return actorsOf(r.justAdded); },
          [](R& r, const Dynamic& v) { actorsInto(v, r.justAdded); })
      .property(
          "justRemoved", [](R& r) { return actorsOf(r.justRemoved); },
          [](R& r, const Dynamic& v) { actorsInto(v, r.justRemoved); });
  c.method("addActor", static_cast<void (R::*)(const ActorPtr&)>(&R::addActor))
      .method("removeActor", static_cast<void (R::*)(const ActorPtr&)>(&R::removeActor))
      .method("containsActor", &R::containsActor)
      .method("getContainedActors", &R::getContainedActors)
      .method("setRegionSize", &R::setRegionSize)
      .method("setRegionDiameter", &R::setRegionDiameter)
      .method("resetSize", &R::resetSize)
      .method("innerUpdate", &R::innerUpdate)
      .method("follow", &R::follow)
      .method("getWidth", &R::getWidth)
      .method("getHeight", &R::getHeight)
      .method("isMouseOver", &R::isMouseOver)
      .method("setLocation", &R::setLocation);
}

}  // namespace quorvel::models
