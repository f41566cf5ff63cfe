// Placeholder bodies: the physics body and shapes work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include <box2d/b2_polygon_shape.h>

#include "com/quorvel/EngineSettings.h"
#include "com/quorvel/models/ActorEngine.h"
#include "com/quorvel/models/collision/Mask.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
// Makes an actor's Box2D body and fixtures, builds box shapes and swaps the collision mask; the
// other Actor methods here raise a text error that carries their name. initBody takes the current
// engine's world, fills a body definition from the actor's position and the flags, creates the
// body, then adds one fixture per shape. The results stay in body and bodyDef, and set_shape keeps
// _mask and the mask's link to the actor in step.
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

// The flags are read once, while the definition is filled. An empty shape list is accepted and
// gives a body with no fixtures.
void Actor::initBody(int32_t groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate, const ShapeList& shapes) {
  // Regions and terrain are built through this during construction; the
  // body work may refine it.
  ActorEngine* current = ActorEngine::current();
  // Having no current engine and having an engine without a world both end as a null world, so the
  // one check below covers both.
  physics::B2World* world = current ? current->world() : nullptr;
  // Stops before body or bodyDef is assigned, so a failed call leaves both fields as they were.
  if (!world) runtime::throwText("Actor " + getName() + ": no physics world to make its body in");
  auto def = std::make_shared<physics::B2BodyDef>();
  def->groupID = groupID;
  // x and y go through two steps: toPhysicalUnits changes the scale, then toB2Float gives the
  // number type Box2D takes. createBox uses the same pair, which keeps positions and sizes in one
  // scale.
  def->def.position.Set(physics::toB2Float(EngineSettings::toPhysicalUnits(x)),
                        physics::toB2Float(EngineSettings::toPhysicalUnits(y)));
  def->def.angle = 0;
  def->def.fixedRotation = !canRotate;
  // Box2D will not put this body to sleep when it comes to rest, so it stays part of the
  // simulation.
  def->def.allowSleep = false;
  // isStationary is tested first and wins: with both flags true the body is static. isKinematic
  // alone gives a kinematic body, and neither flag gives a dynamic one.
  def->def.type = isStationary ? b2_staticBody : isKinematic ? b2_kinematicBody : b2_dynamicBody;
  // The body has to exist before the loop, since each createFixture call attaches to *body.
  body = world->createBody(*def, this);
  // The shape count alone decides this. One shape keeps the caller's isSensor and gets group
  // -1000; three shapes are all solid and get group 1, even when isSensor is true.
  const bool terrain = shapes.size() > 1;
  for (const auto& shape : shapes) {
    // A fresh definition for each shape, so no setting carries over from the one before.
    physics::B2FixtureDef fixture;
    fixture.setShape(shape);
    fixture.def.friction = 1.0f;
    fixture.def.density = 0.1f;
    fixture.def.restitution = 0;
    fixture.def.isSensor = terrain ? false : isSensor;
    fixture.groupID = terrain ? 1 : -1000;
    world->createFixture(*body, fixture);
  }
  bodyDef = def;
}

// initBody does not come through here; it calls createFixture on the world, so it does not meet
// this error.
physics::B2Fixture* Actor::createFixture([[maybe_unused]] const ShapePtr& shape) {
  notBuilt("createFixture");
}

// SetAsBox takes half extents measured from the centre, hence the 0.5. A box of 64 by 32 passes 32
// and 16 on to the unit conversion, and the shape is centred on the body's origin.
ShapePtr Actor::createBox(double width, double height) {
  auto box = std::make_shared<b2PolygonShape>();
  box->SetAsBox(physics::toB2Float(EngineSettings::toPhysicalUnits(width * 0.5)),
                physics::toB2Float(EngineSettings::toPhysicalUnits(height * 0.5)));
  return box;
}

void Actor::scaleShape([[maybe_unused]] b2Shape& shape, [[maybe_unused]] b2Vec2 centre, [[maybe_unused]] double factor) {
  notBuilt("scaleShape");
}

void Actor::scaleBody([[maybe_unused]] double scaleX, [[maybe_unused]] double scaleY) {
  notBuilt("scaleBody");
}

void Actor::addRectangularShape([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] double w, [[maybe_unused]] double h) {
  notBuilt("addRectangularShape");
}

void Actor::addCircularShape([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] double r) {
  notBuilt("addCircularShape");
}

void Actor::addPolygonalShape([[maybe_unused]] const std::vector<b2Vec2>& vertices) {
  notBuilt("addPolygonalShape");
}

void Actor::addVertex([[maybe_unused]] std::vector<b2Vec2>& vertices, [[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("addVertex");
}

bool Actor::defaultShapeChanged() {
  notBuilt("defaultShapeChanged");
}

// Passing the mask already held changes nothing, so it is not detached and attached again. Passing
// null drops the current mask and leaves the actor without one.
void Actor::set_shape(const std::shared_ptr<collision::Mask>& mask) {
  // Construction needs this now; the body work may refine it.
  if (mask == _mask) return;
  // The old mask lets go of the actor first; otherwise it would still point here after being
  // replaced.
  if (_mask) _mask->assignTo(nullptr);
  // Stored before the new mask is told of its actor, so code reached from assignTo that reads
  // _mask finds the new one.
  _mask = mask;
  if (_mask) _mask->assignTo(this);
}

std::shared_ptr<actor::Group> Actor::getGroup() {
  notBuilt("getGroup");
}

int32_t Actor::getGroupID() const {
  notBuilt("getGroupID");
}

void Actor::applyImpulse([[maybe_unused]] double dirX, [[maybe_unused]] double dirY, [[maybe_unused]] double magnitude) {
  notBuilt("applyImpulse");
}

void Actor::push([[maybe_unused]] double dirX, [[maybe_unused]] double dirY, [[maybe_unused]] double magnitude) {
  notBuilt("push");
}

void Actor::accelerateX([[maybe_unused]] double dv) {
  notBuilt("accelerateX");
}

void Actor::accelerateY([[maybe_unused]] double dv) {
  notBuilt("accelerateY");
}

void Actor::setVelocity([[maybe_unused]] double angle, [[maybe_unused]] double speed) {
  notBuilt("setVelocity");
}

void Actor::setXVelocity([[maybe_unused]] double v) {
  notBuilt("setXVelocity");
}

void Actor::setYVelocity([[maybe_unused]] double v) {
  notBuilt("setYVelocity");
}

double Actor::getXVelocity() const {
  notBuilt("getXVelocity");
}

double Actor::getYVelocity() const {
  notBuilt("getYVelocity");
}

void Actor::setAngularVelocity([[maybe_unused]] double w) {
  notBuilt("setAngularVelocity");
}

void Actor::setIgnoreGravity([[maybe_unused]] bool value) {
  notBuilt("setIgnoreGravity");
}

double Actor::getPhysicsWidth() const {
  notBuilt("getPhysicsWidth");
}

double Actor::getPhysicsHeight() const {
  notBuilt("getPhysicsHeight");
}

bool Actor::shapesDiffer([[maybe_unused]] const std::string& oldName, [[maybe_unused]] const std::string& newName) const {
  notBuilt("shapesDiffer");
}

void Actor::rebuildFixtures([[maybe_unused]] const std::string& name, [[maybe_unused]] double offX, [[maybe_unused]] double offY, [[maybe_unused]] b2Vec2 origin) {
  notBuilt("rebuildFixtures");
}

// Lists this file's operations by name with their argument counts
// (the physics body and shapes work fills it).
void describeActorBody([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
