// Terrain: construction, resizing and placement of a terrain region.
#include "com/quorvel/models/Terrain.h"

#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2Shape.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;

// Grows `box` by every child of the shape at the identity transform.
void growBy(b2AABB& box, const b2Shape& shape) {
  b2Transform identity;
  identity.SetIdentity();
  for (int32_t child = 0; child < shape.GetChildCount(); ++child) {
    b2AABB part;
    shape.ComputeAABB(&part, identity, child);
    box.Combine(part);
  }
}

b2AABB boundsOf(const b2Shape& shape) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  growBy(box, shape);
  return box;
}

double roundedPixels(double metres) {
  return std::floor(settings::EngineSettings::toPixelUnits(std::abs(metres)) + 0.5);
}

template <class T>
T argOr(runtime::Args args, size_t i, T fallback) {
  if (i >= args.size() || args[i].isNull()) return fallback;
  return runtime::Convert<T>::from(args[i]);
}

}  // namespace

TerrainPtr Terrain::create(ActorEngine* engine, double x, double y, const ShapeList& shapes, int32_t groupID,
                           int32_t fillColor) {
  auto terrain = std::make_shared<Terrain>();
  terrain->construct(engine, x, y, shapes, groupID, fillColor);
  return terrain;
}

void Terrain::construct(ActorEngine* engine, double x, double y, const ShapeList& shapes, int32_t groupID,
                        int32_t fillColor) {
  const ShapePtr first = shapes.empty() ? nullptr : shapes.front();

  // A static body whose one fixture is the first shape (group -1000).
  ActorSetup setup;
  setup.engine = engine;
  setup.ID = -1;
  setup.groupID = groupID;
  setup.x = x;
  setup.y = y;
  setup.layerID = -1;
  setup.width = 1;
  setup.height = 1;
  setup.isStationary = true;
  if (first) setup.shape.shapes = {first};
  Actor::construct(setup);

  // Terrain: its fill colour, always simulated, and its first shape kept.
  this->fillColor = fillColor;
  core.alwaysSimulate = true;
  core.isRegion = false;
  core.isTerrainRegion = true;
  copy = first;

  // Without a physics world there is no body to shape.
  if (!core.body) return;
  physics::B2World* world = core.body->world();

  // Terrain never moves by itself.
  if (b2Body* b = core.body->body()) b->SetSleepingAllowed(true);
  core.body->setAwake(false);
  core.body->setIgnoreGravity(true);

  if (!first) return;
  if (first->GetType() == b2Shape::e_polygon) {
    // Every shape, the first included, is a solid piece in the terrain's
    // group; the size is their joint extent.
    isCircle = false;
    b2AABB box = boundsOf(*first);
    for (const auto& shape : shapes) {
      if (!shape) continue;
      physics::B2FixtureDef fixture;
      fixture.setShape(shape);
      fixture.def.isSensor = false;
      fixture.def.friction = 1.0f;
      fixture.def.density = 0.1f;
      fixture.def.restitution = 0;
      fixture.groupID = groupID;
      world->createFixture(*core.body, fixture);
      growBy(box, *shape);
    }
    regionWidth = originalWidth = roundedPixels(box.lowerBound.x - box.upperBound.x);
    regionHeight = originalHeight = roundedPixels(box.lowerBound.y - box.upperBound.y);
  } else if (first->GetType() == b2Shape::e_circle) {
    // A circle: the size is its diameter.
    isCircle = true;
    regionWidth = originalWidth = regionHeight = originalHeight =
        settings::EngineSettings::toPixelUnits(double(first->m_radius) * 2);
  }
  // Any other first shape keeps the size 0.
}

void Terrain::setRegionSize(double width, double height) {
  const double oldW = regionWidth, oldH = regionHeight;
  const double pw = settings::EngineSettings::toPhysicalUnits(width),
               ph = settings::EngineSettings::toPhysicalUnits(height);

  if (core.body && !core.body->fixtures().empty()) {
    ShapePtr shape;
    if (!isCircle) {
      shape = createBox(width, height);  // null (traced) for a box without area
    } else {
      const double radius = pw * 0.5;
      if (radius > 0 && std::isfinite(radius) && float(radius) > 0) {
        auto circle = std::make_shared<b2CircleShape>();
        circle->m_radius = float(radius);
        shape = circle;
      } else {
        runtime::trace(Dynamic("Terrain.setRegionSize: a circle of diameter " + std::to_string(width) +
                               " pixels cannot be built; the terrain keeps its size"));
      }
    }
    if (!shape) return;
    // Solid, in the terrain's own group: a resized terrain is still ground
    // to stand on, not a region to pass through.
    physics::B2FixtureDef fixture;
    fixture.setShape(shape);
    fixture.def.isSensor = false;
    fixture.groupID = groupID;
    physics::B2World* world = core.body->world();
    std::vector<physics::B2Fixture*> old;
    for (const auto& f : core.body->fixtures()) old.push_back(f.get());
    for (physics::B2Fixture* f : old) world->destroyFixture(*f);
    world->createFixture(*core.body, fixture);
    regionWidth = settings::EngineSettings::toPixelUnits(pw);
    regionHeight = settings::EngineSettings::toPixelUnits(ph);
  }

  // Read the position with the new size, so that the top-left corner stays
  // where it was while the centre moves by half the change.
  cacheWidth = regionWidth;
  cacheHeight = regionHeight;
  const double x = getX(), y = getY();
  setLocation(x + (regionWidth - oldW) * 0.5, y + (regionHeight - oldH) * 0.5);
}

void Terrain::setLocation(double x, double y) {
  setX(regionWidth * 0.5 + x);
  setY(regionHeight * 0.5 + y);
}

void Terrain::follow(const ActorPtr& actor) {
  if (!actor) runtime::throwText("Terrain.follow: no actor to follow");
  setX(actor->cacheWidth * 0.5 + actor->core.realX);
  setY(actor->cacheHeight * 0.5 + actor->core.realY);
}

HELIX_DEFINE_CLASS(Terrain, "com.quorvel.models.Terrain", Actor) {
  using T = Terrain;
  c.ownFieldsFirst();
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
    // An empty argument array makes the empty instance.
    if (args.empty()) return std::make_shared<Terrain>();
    ActorEngine* engine = nullptr;
    if (args[0].isObject()) engine = dynamic_cast<ActorEngine*>(args[0].asObject().get());
    // Shapes by name are shape objects, or fixture definitions holding one.
    ShapeList shapes;
    if (args.size() > 3 && args[3].isArray())
      for (const auto& item : args[3].asArray().items) {
        if (auto shape = item.isObject() ? std::dynamic_pointer_cast<physics::B2Shape>(item.asObject()) : nullptr)
          shapes.push_back(shape->copyShape());
        else if (auto def = item.as<physics::B2FixtureDef>(); def && def->shape())
          shapes.push_back(def->shape());
      }
    return Terrain::create(engine, argOr<double>(args, 1, 0), argOr<double>(args, 2, 0), shapes,
                           argOr<int32_t>(args, 4, 0), argOr<int32_t>(args, 5, 0));
  });
  c.field("isCircle", &T::isCircle)
      .field("fillColor", &T::fillColor)
      // A shape object, or null; the terrain keeps a copy of what is written
      // and a read gives a new object with a copy.
      .checkedProperty<physics::B2ShapePtr>(
          "copy", runtime::Nulls::allowed, [](T& t) { return physics::B2Shape::of(t.copy.get()); },
          [](T& t, const physics::B2ShapePtr& shape) { t.copy = shape ? shape->copyShape() : nullptr; })
      .field("originalWidth", &T::originalWidth)
      .field("originalHeight", &T::originalHeight)
      .field("regionWidth", &T::regionWidth)
      .field("regionHeight", &T::regionHeight)
      .method("getFillColor", &T::getFillColor)
      .method("setRegionSize", &T::setRegionSize)
      .method("setRegionDiameter", &T::setRegionDiameter)
      .method("resetSize", &T::resetSize);
  // setLocation, follow, getWidth and getHeight are the actor's, reached
  // through their virtual slots.
}

}  // namespace quorvel::models
