// The actor's physics side: its body and fixtures, the shapes of its
// animations and their rebuild on an animation switch, shapes added at run
// time, the rescaling of the body with the actor, and impulses, forces and
// velocities in each physics mode.
//
// Box2D asserts on shapes it cannot build and on changes while its world is
// locked; neither may come from a data file or a script. Every shape is
// checked here before it goes to the world (B2World checks again), and the
// operations that change fixtures in place run through the world's queue.
//
// Depends on: the physics wrappers, PolygonFit, the masks, the animation
// model, the engine settings and the engine seam. Does not: decide when the
// fixtures are rebuilt (the animation switch does) or place the body.
#include "com/quorvel/models/actor/Actor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/AngleUnits.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2Shape.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;

// A type's friction of this value or more means "the type sets none".
constexpr double NO_FRICTION = 1.79769313486231e308;
// The defaults of a fixture definition.
constexpr float DEFAULT_FRICTION = 0.2f;

double toPhysical(double v) { return settings::EngineSettings::toPhysicalUnits(v); }
float physicalFloat(double v) { return physics::toB2Float(settings::EngineSettings::toPhysicalUnits(v)); }

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// int(floor(v)) without the undefined conversion of a value out of range.
int32_t floorToInt(double v) { return runtime::truncToInt(std::floor(v)); }

std::vector<b2Vec2> verticesOf(const b2PolygonShape& polygon) {
  return std::vector<b2Vec2>(polygon.m_vertices, polygon.m_vertices + polygon.m_count);
}

void leaveOut(const std::string& who, const std::string& why) {
  runtime::trace(Dynamic(who + ": a shape is left out of the body: " + why));
}

// Whether Box2D makes a fixture of the shape without failing an assertion;
// says why not in a trace.
bool buildable(const b2Shape& shape, const std::string& who) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: {
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      if (!(std::isfinite(circle.m_radius) && circle.m_radius > 0) || !finite(circle.m_p)) {
        leaveOut(who, "a circle needs a finite centre and a radius above 0");
        return false;
      }
      return true;
    }
    case b2Shape::e_polygon:
      if (!physics::fitsPhysicsPolygon(verticesOf(static_cast<const b2PolygonShape&>(shape)))) {
        leaveOut(who, "the polygon has no area the physics library can use");
        return false;
      }
      return true;
    case b2Shape::e_edge: {
      const auto& edge = static_cast<const b2EdgeShape&>(shape);
      if (!finite(edge.m_vertex1) || !finite(edge.m_vertex2) || !finite(edge.m_vertex0) || !finite(edge.m_vertex3)) {
        leaveOut(who, "the edge's points are not finite");
        return false;
      }
      return true;
    }
    default: return true;
  }
}

// Whether Box2D can give the body the shape's mass: it recomputes the
// body's turning inertia about its centre of mass in floats and asserts
// when a shape that lies far from the body's origin for its size leaves
// nothing of it after rounding (or when the sums overflow). Checked in
// doubles, with room for the rounding.
bool massFits(const b2Body* lib, const b2Shape& shape, float density, const std::string& who) {
  if (!lib || lib->GetType() != b2_dynamicBody || lib->IsFixedRotation() || !(density > 0)) return true;
  double mass = 0, cx = 0, cy = 0, inertia = 0;
  const auto add = [&](const b2Shape& s, float d) {
    b2MassData m;
    s.ComputeMass(&m, d);
    mass += m.mass;
    cx += double(m.mass) * m.center.x;
    cy += double(m.mass) * m.center.y;
    inertia += m.I;
  };
  for (const b2Fixture* f = lib->GetFixtureList(); f; f = f->GetNext())
    if (f->GetDensity() > 0) add(*f->GetShape(), f->GetDensity());
  add(shape, density);
  if (!(mass > 0) || !(inertia > 0)) return std::isfinite(mass) && std::isfinite(inertia);
  cx /= mass;
  cy /= mass;
  const double central = inertia - mass * (cx * cx + cy * cy);
  if (std::isfinite(central) && central > 1e-5 * inertia) return true;
  leaveOut(who, "it lies too far from the body's centre for its size to give the body a turning inertia");
  return false;
}

// A polygon Box2D can build from the points, or null.
std::shared_ptr<b2PolygonShape> polygonOf(const std::vector<b2Vec2>& vertices) {
  if (!physics::fitsPhysicsPolygon(vertices)) return nullptr;
  auto polygon = std::make_shared<b2PolygonShape>();
  polygon->Set(vertices.data(), int32(vertices.size()));
  return polygon;
}

// The shape comparison of an animation switch and of the default shape:
// same class, and for circles and polygons the same geometry.
bool sameGeometry(const b2Shape& a, const b2Shape& b) {
  if (a.GetType() != b.GetType()) return false;
  if (a.GetType() == b2Shape::e_circle) {
    const auto& ca = static_cast<const b2CircleShape&>(a);
    const auto& cb = static_cast<const b2CircleShape&>(b);
    return ca.m_radius == cb.m_radius && ca.m_p.x == cb.m_p.x && ca.m_p.y == cb.m_p.y;
  }
  if (a.GetType() == b2Shape::e_polygon) {
    const auto& pa = static_cast<const b2PolygonShape&>(a);
    const auto& pb = static_cast<const b2PolygonShape&>(b);
    if (pa.m_count != pb.m_count) return false;
    for (int32 i = 0; i < pa.m_count; ++i)
      if (pa.m_vertices[i].x != pb.m_vertices[i].x || pa.m_vertices[i].y != pb.m_vertices[i].y) return false;
    return true;
  }
  return true;
}

// The shape of a fixture definition moved by (dx, dy), or null when it has
// none. A polygon keeps its normals: the move has no rotation.
std::shared_ptr<b2Shape> movedShape(const b2Shape* shape, float dx, float dy) {
  if (!shape) return nullptr;
  const b2Vec2 by(dx, dy);
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      auto circle = std::make_shared<b2CircleShape>(*static_cast<const b2CircleShape*>(shape));
      circle->m_p += by;
      return circle;
    }
    case b2Shape::e_polygon: {
      auto polygon = std::make_shared<b2PolygonShape>(*static_cast<const b2PolygonShape*>(shape));
      for (int32 i = 0; i < polygon->m_count; ++i) polygon->m_vertices[i] += by;
      polygon->m_centroid += by;
      return polygon;
    }
    // A chain's own copy would share its points and free them twice.
    case b2Shape::e_edge:
    case b2Shape::e_chain: return physics::B2Shape::copyOf(*shape);
    default: return nullptr;
  }
}

// The friction and restitution a type gives its fixtures; a type without
// friction leaves the definition's defaults.
void typeSurface(const physics::B2BodyDef* def, b2FixtureDef& fixture) {
  if (!def || !(def->friction < NO_FRICTION)) {
    fixture.friction = DEFAULT_FRICTION;
    fixture.restitution = 0;
    return;
  }
  fixture.friction = physics::toB2Float(def->friction);
  fixture.restitution = physics::toB2Float(def->bounciness);
}

// (x, y) normalised in double precision; a zero vector stays zero.
struct Direction {
  double x = 0, y = 0;
};
Direction direction(double x, double y) {
  const double length = std::hypot(x, y);
  if (!(length > 0)) return {};
  return {x / length, y / length};
}

// ---- values by name ---------------------------------------------------

b2Vec2 vertexOf(const Dynamic& value) {
  auto p = value.as<kit::Point>();
  if (!p) runtime::throwText("Invalid Cast");
  return b2Vec2(float(p->x), float(p->y));
}

std::vector<b2Vec2> verticesFrom(const Dynamic& value) {
  std::vector<b2Vec2> out;
  if (value.isNull()) runtime::throwText("Null Object Reference");
  if (!value.isArray()) runtime::throwText("Invalid Cast");
  for (const auto& v : value.asArray().items) out.push_back(vertexOf(v));
  return out;
}

// Writes the shape back into the value it was read from, which the caller
// shares.
void writeBack(const b2Shape& shape, Dynamic& value) {
  if (value.isStringMap() && shape.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(shape);
    auto& items = value.asStringMap().items;
    items["radius"] = double(circle.m_radius);
    items["x"] = double(circle.m_p.x);
    items["y"] = double(circle.m_p.y);
  } else if (value.isArray() && shape.GetType() == b2Shape::e_polygon) {
    value.asArray().items = scene::shapeValue(shape).asArray().items;
  }
}

}  // namespace

void Actor::addAnimShapes(const actor::Animation& model) {
  // The actor's own parent-less animation carries no shapes and files none.
  const bool none = core.physicsMode == NORMAL_PHYSICS ? model.physicsShapes.empty() : model.simpleShapes.empty();
  if (none && !model.getParent()) return;
  ActorShape entry;
  if (core.physicsMode == NORMAL_PHYSICS) {
    for (const auto& [shapeID, fixture] : model.physicsShapes) {
      // A definition without geometry cannot become a fixture.
      if (!fixture || !fixture->shape()) {
        runtime::trace("Actor " + name + ": animation \"" + model.animName + "\" has shape " + std::to_string(shapeID) +
                       " without geometry; it is left out");
        continue;
      }
      entry.fixtures.push_back(fixture);
      entry.shapes.push_back(fixture->shape());
    }
  } else {
    std::vector<std::shared_ptr<physics::collision::Mask>> masks;
    if (core.physicsMode == SIMPLE_PHYSICS) {
      for (const auto& [id, hitbox] : model.simpleShapes) {
        if (!hitbox) continue;
        // Each actor moves its own copy.
        auto copy = hitbox->clone();
        copy->assignTo(this);
        masks.push_back(copy);
      }
    }
    entry.mask = std::make_shared<physics::collision::Masklist>(masks, this);
  }
  drawing.shapeMap[model.animName] = std::move(entry);
}

void Actor::initBody(int32_t groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                     const ShapeList& shapes) {
  ActorEngine* current = ActorEngine::current();
  physics::B2World* world = current ? current->world() : nullptr;
  if (!world) runtime::throwText("Actor " + getName() + ": no physics world to make its body in");
  auto def = std::make_shared<physics::B2BodyDef>();
  def->groupID = groupID;
  def->def.position.Set(physics::toB2Float(toPhysical(x)), physics::toB2Float(toPhysical(y)));
  def->def.angle = 0;
  def->def.fixedRotation = !canRotate;
  def->def.allowSleep = false;
  def->def.type = isStationary ? b2_staticBody : isKinematic ? b2_kinematicBody : b2_dynamicBody;
  core.body = world->createBody(*def, this);
  // A list of shapes is terrain: solid pieces of the Terrain group. One
  // shape takes the actor's own group and may be a sensor. The two read
  // the same for a list of one, whose actor is in the Terrain group.
  const bool terrain = shapes.size() > 1;
  for (const auto& shape : shapes) {
    if (!shape || !buildable(*shape, "Actor " + getName() + ".initBody") ||
        !massFits(core.body->body(), *shape, 0.1f, "Actor " + getName() + ".initBody"))
      continue;
    physics::B2FixtureDef fixture;
    fixture.setShape(shape);
    fixture.def.friction = 1.0f;
    fixture.def.density = 0.1f;
    fixture.def.restitution = 0;
    fixture.def.isSensor = terrain ? false : isSensor;
    fixture.groupID = terrain ? 1 : -1000;
    world->createFixture(*core.body, fixture);
  }
  bodyState.bodyDef = def;
}

physics::B2Fixture* Actor::createFixture(const ShapePtr& shape) {
  if (!core.body || !core.body->world())
    runtime::throwText("Actor " + getName() + ".createFixture: the actor has no body");
  if (!shape || !buildable(*shape, "Actor " + getName() + ".createFixture")) return nullptr;
  physics::B2FixtureDef def;
  def.setShape(shape);
  // A negative mass would make a negative density, which Box2D takes for a
  // body without mass.
  def.def.density = physics::toB2Float(std::max(0.0, (bodyState.bodyDef ? bodyState.bodyDef->mass : 0) * 0.1));
  typeSurface(bodyState.bodyDef.get(), def.def);
  if (!massFits(core.body->body(), *shape, def.def.density, "Actor " + getName() + ".createFixture")) return nullptr;
  return core.body->world()->createFixture(*core.body, def);
}

ShapePtr Actor::createBox(double width, double height) {
  const float hx = physicalFloat(width * 0.5), hy = physicalFloat(height * 0.5);
  // Box2D takes any half-extents here and asserts on them later.
  if (!polygonOf({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}) || !(hx > 0) || !(hy > 0)) {
    leaveOut("Actor.createBox", "a box of " + std::to_string(width) + " by " + std::to_string(height) +
                                    " pixels has no area the physics library can use");
    return nullptr;
  }
  auto box = std::make_shared<b2PolygonShape>();
  box->SetAsBox(hx, hy);
  return box;
}

void Actor::scaleShape(b2Shape& shape, b2Vec2 centre, double factor) {
  if (!std::isfinite(factor) || factor == 0 || !finite(centre)) {
    leaveOut("Actor.scaleShape", "the shape is kept as it was: a factor of " + std::to_string(factor));
    return;
  }
  if (shape.GetType() == b2Shape::e_circle) {
    auto& circle = static_cast<b2CircleShape&>(shape);
    const double radius = circle.m_radius * factor;
    if (!(radius > 0) || !std::isfinite(radius)) {
      leaveOut("Actor.scaleShape", "the circle is kept as it was: its radius would be " + std::to_string(radius));
      return;
    }
    circle.m_radius = float(radius);
  } else if (shape.GetType() == b2Shape::e_polygon) {
    auto& polygon = static_cast<b2PolygonShape&>(shape);
    std::vector<b2Vec2> vertices = verticesOf(polygon);
    for (b2Vec2& v : vertices)
      v.Set(float(centre.x + (double(v.x) - centre.x) * factor), float(centre.y + (double(v.y) - centre.y) * factor));
    if (!physics::fitsPhysicsPolygon(vertices)) {
      leaveOut("Actor.scaleShape", "the polygon is kept as it was: scaled, it would have no area");
      return;
    }
    polygon.Set(vertices.data(), int32(vertices.size()));
  }
}

void Actor::scaleBody(double scaleX, double scaleY) {
  b2Body* lib = libraryBody();
  if (!lib) return;
  const std::string who = "Actor " + getName() + ".scaleBody";
  if (!bodyState.bodyScale) bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
  const double fromX = bodyState.bodyScale->x, fromY = bodyState.bodyScale->y;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0 || !std::isfinite(fromX) ||
      !std::isfinite(fromY) || fromX == 0 || fromY == 0) {
    runtime::trace(Dynamic(who + ": the body keeps its shapes: a scale of " + std::to_string(scaleX) + " by " +
                           std::to_string(scaleY) + " from " + std::to_string(fromX) + " by " + std::to_string(fromY)));
    return;
  }
  physics::B2World* world = core.body->world();
  if (world && world->isLocked()) {
    // Shapes are not changed under a running step.
    world->apply([self = self<Actor>(), scaleX, scaleY] { self->scaleBody(scaleX, scaleY); });
    return;
  }
  const b2Vec2 c = lib->GetLocalCenter();
  const bool flipX = (fromX > 0 && scaleX < 0) || (fromX < 0 && scaleX > 0);
  const bool flipY = (fromY > 0 && scaleY < 0) || (fromY < 0 && scaleY > 0);
  const double px = std::abs(scaleX) / std::abs(fromX) * (flipX ? -1 : 1);
  const double py = std::abs(scaleY) / std::abs(fromY) * (flipY ? -1 : 1);
  const double fx = scaleX / fromX, fy = scaleY / fromY;

  // Every new outline is checked before any fixture changes, so that the
  // body and bodyScale never disagree.
  const auto refuse = [&](const char* what) {
    runtime::trace(Dynamic(who + ": the body keeps its shapes: " + what + " at a scale of " + std::to_string(scaleX) +
                           " by " + std::to_string(scaleY)));
  };
  std::vector<std::pair<b2Fixture*, std::vector<b2Vec2>>> polygons;
  std::vector<std::pair<b2Fixture*, b2CircleShape>> circles;
  for (b2Fixture* f = lib->GetFixtureList(); f; f = f->GetNext()) {
    b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      b2CircleShape circle = *static_cast<b2CircleShape*>(shape);
      circle.m_p.Set(float(c.x + (double(circle.m_p.x) - c.x) * fx), float(c.y + (double(circle.m_p.y) - c.y) * fy));
      circle.m_radius = float(circle.m_radius * std::abs(fx));
      if (!(circle.m_radius > 0) || !std::isfinite(circle.m_radius) || !finite(circle.m_p))
        return refuse("a circle would lose its radius");
      circles.emplace_back(f, circle);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      std::vector<b2Vec2> vertices = verticesOf(*static_cast<b2PolygonShape*>(shape));
      for (b2Vec2& v : vertices) v.Set(float(c.x + (double(v.x) - c.x) * px), float(c.y + (double(v.y) - c.y) * py));
      // A mirror in one axis turns the winding round.
      if (flipX != flipY) std::reverse(vertices.begin(), vertices.end());
      if (!physics::fitsPhysicsPolygon(vertices)) return refuse("a polygon would have no area");
      polygons.emplace_back(f, std::move(vertices));
    }
  }
  for (auto& [f, circle] : circles) *static_cast<b2CircleShape*>(f->GetShape()) = circle;
  for (auto& [f, vertices] : polygons)
    static_cast<b2PolygonShape*>(f->GetShape())->Set(vertices.data(), int32(vertices.size()));
  // The broad phase learns the new extents (a static body is never moved by
  // a step that would tell it).
  if (!polygons.empty() || !circles.empty()) lib->SetTransform(lib->GetPosition(), lib->GetAngle());
  bodyState.bodyScale->x = scaleX;
  bodyState.bodyScale->y = scaleY;
}

void Actor::addRectangularShape(double x, double y, double w, double h) {
  if (core.physicsMode != NORMAL_PHYSICS) return;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
    leaveOut("Actor " + getName() + ".addRectangularShape", "a corner or side is not a finite number");
    return;
  }
  const float px = physicalFloat(x - floorToInt(cacheWidth * 0.5) - currOffsetX);
  const float py = physicalFloat(y - floorToInt(cacheHeight * 0.5) - currOffsetY);
  const float pw = physicalFloat(w), ph = physicalFloat(h);
  auto polygon = polygonOf({{px, py}, {px + pw, py}, {px + pw, py + ph}, {px, py + ph}});
  if (!polygon) {
    leaveOut("Actor " + getName() + ".addRectangularShape",
             "a rectangle of " + std::to_string(w) + " by " + std::to_string(h) + " pixels has no area");
    return;
  }
  createFixture(polygon);
}

void Actor::addCircularShape(double x, double y, double r) {
  if (core.physicsMode != NORMAL_PHYSICS) return;
  // Huge values would saturate to the float range and look finite.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r)) {
    leaveOut("Actor " + getName() + ".addCircularShape", "the centre or radius is not a finite number");
    return;
  }
  auto circle = std::make_shared<b2CircleShape>();
  circle->m_radius = physicalFloat(r);
  circle->m_p.Set(physicalFloat(x), physicalFloat(y));
  createFixture(circle);
}

void Actor::addPolygonalShape(const std::vector<b2Vec2>& vertices) {
  if (core.physicsMode != NORMAL_PHYSICS) return;
  if (auto polygon = polygonOf(vertices)) {
    createFixture(polygon);
    return;
  }
  // Too many points, or points to weld: pieces Box2D takes, one fixture
  // each (the split traces what it leaves out).
  for (const auto& piece : physics::splitForPhysics(vertices))
    if (auto polygon = polygonOf(piece)) createFixture(polygon);
}

void Actor::addVertex(std::vector<b2Vec2>& vertices, double x, double y) {
  vertices.emplace_back(physicalFloat(x - floorToInt(cacheWidth * 0.5) - currOffsetX),
                        physicalFloat(y - floorToInt(cacheHeight * 0.5) - currOffsetY));
}

bool Actor::defaultShapeChanged() {
  if (core.physicsMode != NORMAL_PHYSICS) return true;
  auto found = drawing.shapeMap.find(drawing.defaultAnim);
  const std::vector<std::shared_ptr<physics::B2FixtureDef>>* list =
      found == drawing.shapeMap.end() ? nullptr : &found->second.fixtures;
  b2Body* lib = libraryBody();
  b2Fixture* first = lib ? lib->GetFixtureList() : nullptr;
  if (first && first->GetShape()) {
    if (!list || list->size() != 1 || !list->front()) return true;
    const physics::B2FixtureDef& entry = *list->front();
    if (first->IsSensor() != entry.def.isSensor) return true;
    return !entry.def.shape || !sameGeometry(*first->GetShape(), *entry.def.shape);
  }
  return list && !list->empty();
}

void Actor::set_shape(const std::shared_ptr<physics::collision::Mask>& mask) {
  if (mask == masks._mask) return;
  if (masks._mask) masks._mask->assignTo(nullptr);
  masks._mask = mask;
  if (masks._mask) masks._mask->assignTo(this);
}

std::shared_ptr<actor::Group> Actor::getGroup() {
  ActorEngine* e = core.engine ? core.engine : ActorEngine::current();
  return e ? e->getGroup(getGroupID(), this) : nullptr;
}

int32_t Actor::getGroupID() const {
  return core.physicsMode == NORMAL_PHYSICS && core.body ? core.body->groupID : groupID;
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
  b2Body* lib = libraryBody();
  const Direction d = direction(dirX, dirY);
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (dirX == 0 && dirY == 0) return;
    bodyState.dummy.Set(float(d.x * magnitude), float(d.y * magnitude));
    if (!finite(bodyState.dummy))
      runtime::throwText("Actor " + getName() + ".applyImpulse: the impulse is not a finite number");
    if (lib) lib->ApplyLinearImpulse(bodyState.dummy, lib->GetWorldCenter(), true);
    return;
  }
  bodyState.dummy.Set(float(d.x), float(d.y));
  accelerateX(magnitude * d.x);
  accelerateY(magnitude * d.y);
}

void Actor::push(double dirX, double dirY, double magnitude) {
  b2Body* lib = libraryBody();
  const Direction d = direction(dirX, dirY);
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (dirX == 0 && dirY == 0) return;
    bodyState.dummy.Set(float(d.x * magnitude), float(d.y * magnitude));
    if (!finite(bodyState.dummy)) runtime::throwText("Actor " + getName() + ".push: the force is not a finite number");
    if (lib) lib->ApplyForce(bodyState.dummy, lib->GetWorldCenter(), true);
    return;
  }
  bodyState.dummy.Set(float(d.x), float(d.y));
  accelerateX(magnitude * d.x * 0.01);
  accelerateY(magnitude * d.y * 0.01);
}

void Actor::accelerateX(double dv) {
  b2Body* lib = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (!lib) return;
    const b2Vec2 v = lib->GetLinearVelocity();
    core.body->setLinearVelocity(v.x + dv, v.y);
    core.body->setAwake(true);
    return;
  }
  core.xSpeed += dv;
}

void Actor::accelerateY(double dv) {
  b2Body* lib = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (!lib) return;
    const b2Vec2 v = lib->GetLinearVelocity();
    core.body->setLinearVelocity(v.x, v.y + dv);
    core.body->setAwake(true);
    return;
  }
  core.ySpeed += dv;
}

void Actor::setVelocity(double angle, double speed) {
  const double a = angle * RADIANS;
  setXVelocity(std::cos(a) * speed);
  setYVelocity(std::sin(a) * speed);
}

void Actor::setXVelocity(double v) {
  b2Body* lib = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (!lib) return;
    core.body->setLinearVelocity(v, lib->GetLinearVelocity().y);
    core.body->setAwake(true);
    return;
  }
  core.xSpeed = v;
}

void Actor::setYVelocity(double v) {
  b2Body* lib = libraryBody();
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (!lib) return;
    core.body->setLinearVelocity(lib->GetLinearVelocity().x, v);
    core.body->setAwake(true);
    return;
  }
  core.ySpeed = v;
}

double Actor::getXVelocity() const {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    b2Body* lib = libraryBody();
    return lib ? lib->GetLinearVelocity().x : 0;
  }
  return core.xSpeed;
}

double Actor::getYVelocity() const {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    b2Body* lib = libraryBody();
    return lib ? lib->GetLinearVelocity().y : 0;
  }
  return core.ySpeed;
}

void Actor::setAngularVelocity(double w) {
  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    core.body->setAngularVelocity(w);
    core.body->setAwake(true);
    return;
  }
  core.rSpeed = w * DEGREES;
}

void Actor::setIgnoreGravity(bool value) {
  core.ignoreGravity = value;
  if (core.physicsMode == NORMAL_PHYSICS && core.body) core.body->setIgnoreGravity(value);
}

double Actor::getPhysicsWidth() const { return cacheWidth / settings::EngineSettings::s.physicsScale; }

double Actor::getPhysicsHeight() const { return cacheHeight / settings::EngineSettings::s.physicsScale; }

bool Actor::shapesDiffer(const std::string& oldName, const std::string& newName) const {
  auto before = drawing.shapeMap.find(oldName);
  auto after = drawing.shapeMap.find(newName);
  if (before == drawing.shapeMap.end() || after == drawing.shapeMap.end()) return true;
  const auto& a = before->second.fixtures;
  const auto& b = after->second.fixtures;
  if (a.size() != 1 || b.size() != 1 || !a.front() || !b.front()) return true;
  const physics::B2FixtureDef& fa = *a.front();
  const physics::B2FixtureDef& fb = *b.front();
  if (fa.def.isSensor != fb.def.isSensor || fa.groupID != fb.groupID) return true;
  if (!fa.def.shape || !fb.def.shape) return fa.def.shape != fb.def.shape;
  return !sameGeometry(*fa.def.shape, *fb.def.shape);
}

void Actor::rebuildFixtures(const std::string& name, double offX, double offY, b2Vec2 origin) {
  if (core.physicsMode != NORMAL_PHYSICS || !core.body || !core.body->world()) return;
  physics::B2World& world = *core.body->world();
  if (world.isLocked()) {
    // Fixtures cannot change under a running step; the switch's other work
    // goes on, the fixtures follow right after the step.
    world.apply([self = self<Actor>(), name, offX, offY, origin] { self->rebuildFixtures(name, offX, offY, origin); });
    return;
  }
  b2Body* lib = core.body->body();
  const std::string who = "Actor " + getName() + ".switchAnimation";

  // 1. The regions touched now, and every contact ended as the library would.
  struct Touched {
    physics::ContactActor* region;
    b2Body* regionBody;
  };
  std::vector<Touched> regions;
  std::vector<b2Contact*> ending;
  if (lib) {
    for (b2ContactEdge* e = lib->GetContactList(); e; e = e->next) {
      physics::B2Body* other = physics::B2Body::of(e->other);
      physics::ContactActor* actor = other ? other->actor() : nullptr;
      if (actor && actor->isRegion() && e->contact->IsTouching()) regions.push_back({actor, e->other});
      ending.push_back(e->contact);
    }
  }
  for (b2Contact* contact : ending) world.listener().EndContact(contact);

  // 2. No contact or collision of the old fixtures stays.
  resetContactTables();

  // 3. Those the library has: a creation still queued was asked for after
  // this rebuild, which the queue runs first.
  std::vector<physics::B2Fixture*> old;
  for (const auto& f : core.body->fixtures())
    if (f->fixture) old.push_back(f.get());
  for (physics::B2Fixture* f : old) world.destroyFixture(*f);

  // 4. The new animation's shapes, moved from its frame centre to the body.
  core.body->setOrigin(toPhysical(-origin.x), toPhysical(-origin.y));
  const float dx = physicalFloat(offX), dy = physicalFloat(offY);
  auto entry = drawing.shapeMap.find(name);
  if (entry != drawing.shapeMap.end()) {
    for (const auto& source : entry->second.fixtures) {
      if (!source) continue;
      auto shape = movedShape(source->def.shape, dx, dy);
      if (!shape || !buildable(*shape, who)) continue;
      physics::B2FixtureDef def;
      typeSurface(bodyState.bodyDef.get(), def.def);
      def.def.density = std::max(0.0f, source->def.density);
      def.def.isSensor = source->def.isSensor;
      def.groupID = source->groupID;
      def.setShape(shape);
      if (!massFits(core.body->body(), *shape, def.def.density, who)) continue;
      world.createFixture(*core.body, def);
    }
  }

  // 5. Regions the new outline still overlaps take the actor back at once.
  lib = core.body->body();
  b2Fixture* first = lib ? lib->GetFixtureList() : nullptr;
  if (first) {
    if (!bodyState.bodyScale) bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
    bodyState.bodyScale->x = bodyState.bodyScale->y = 1;
    for (const Touched& t : regions) {
      b2Fixture* theirs = t.regionBody->GetFixtureList();
      if (theirs && b2TestOverlap(first->GetAABB(0), theirs->GetAABB(0))) t.region->addActor(this);
    }
  }

  // 6. The type's mass survives the rebuild.
  if (bodyState.md) core.body->setMassData(bodyState.md->mass, bodyState.md->I);

  // The new frame's size, as the switch sets it from cacheWidth and cacheHeight.
  const double width = 2 * (offX + origin.x), height = 2 * (offY + origin.y);
  if (std::isfinite(width) && std::isfinite(height)) core.body->setSize(toPhysical(width), toPhysical(height));
}

void describeActorBody(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.rawMethod("initBody",
              [](A& a, runtime::Args args) {
                auto flag = [&](size_t i) { return runtime::argOr<bool>(args, i, false); };
                a.initBody(runtime::truncToInt(runtime::argOr<double>(args, 0, 0)), flag(1), flag(2), flag(3), flag(4),
                           scene::shapesFromValue(args.size() > 5 ? args[5] : Dynamic()));
                return Dynamic();
              })
      // One shape value in, the fixture out (null when the shape is left out).
      .rawMethod("createFixture",
                 [](A& a, runtime::Args args) {
                   ShapeList shapes = scene::shapesFromValue(args.empty() ? Dynamic() : args[0]);
                   if (shapes.size() != 1) return Dynamic();
                   return Dynamic(physics::B2Fixture::shared(a.createFixture(shapes.front())));
                 })
      .method("scaleBody", &A::scaleBody)
      .method("addRectangularShape", &A::addRectangularShape)
      .method("addCircularShape", &A::addCircularShape)
      .rawMethod("addPolygonalShape",
                 [](A& a, runtime::Args args) {
                   a.addPolygonalShape(verticesFrom(args.empty() ? Dynamic() : args[0]));
                   return Dynamic();
                 })
      // The vertex joins the script's own array.
      .rawMethod("addVertex",
                 [](A& a, runtime::Args args) {
                   Dynamic list = args.empty() ? Dynamic() : args[0];
                   if (list.isNull()) runtime::throwText("Null Object Reference");
                   if (!list.isArray()) runtime::throwText("Invalid Cast");
                   std::vector<b2Vec2> one;
                   a.addVertex(one, runtime::argOr<double>(args, 1, 0), runtime::argOr<double>(args, 2, 0));
                   list.asArray().items.emplace_back(std::make_shared<kit::Point>(one[0].x, one[0].y));
                   return Dynamic();
                 })
      .method("defaultShapeChanged", &A::defaultShapeChanged)
      .rawMethod("set_shape",
                 [](A& a, runtime::Args args) {
                   a.set_shape(args.empty() ? nullptr : args[0].as<physics::collision::Mask>());
                   return Dynamic(a.masks._mask);
                 })
      .method("get_shape", &A::get_shape)
      .method("getGroup", &A::getGroup)
      .method("getGroupID", &A::getGroupID)
      .method("applyImpulse", &A::applyImpulse)
      .method("push", &A::push)
      .method("accelerateX", &A::accelerateX)
      .method("accelerateY", &A::accelerateY)
      .method("setVelocity", &A::setVelocity)
      .method("setXVelocity", &A::setXVelocity)
      .method("setYVelocity", &A::setYVelocity)
      .method("getXVelocity", &A::getXVelocity)
      .method("getYVelocity", &A::getYVelocity)
      .method("setAngularVelocity", &A::setAngularVelocity)
      .method("setIgnoreGravity", &A::setIgnoreGravity)
      .method("getPhysicsWidth", &A::getPhysicsWidth)
      .method("getPhysicsHeight", &A::getPhysicsHeight);

  // Shapes travel by name as values (ShapeValues): a box comes back as its
  // points, and a scaled shape is written back into the value given.
  c.staticMethod(
       "createBox", +[](double width, double height) { return scene::shapeValue(Actor::createBox(width, height)); })
      .staticMethod(
          "scaleShape", +[](Dynamic shape, Dynamic centre, double factor) {
            auto made = scene::shapeFromValue(shape);
            if (!made) runtime::throwText("Null Object Reference");
            const b2Vec2 c = centre.isNull() ? b2Vec2(0, 0) : vertexOf(centre);
            Actor::scaleShape(*made, c, factor);
            writeBack(*made, shape);
            return shape;
          });
}

}  // namespace quorvel::models
