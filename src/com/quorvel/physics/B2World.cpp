#include "com/quorvel/physics/B2World.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"

namespace quorvel::physics {

namespace {

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void refuse(const std::string& what) { runtime::throwText("B2World." + what); }

// The shape checks the library would otherwise meet with an assertion (or a
// silent stand-in box) deep inside fixture creation.
void checkShape(const b2Shape* shape) {
  if (!shape) refuse("createFixture: the fixture definition has no shape");
  if (!std::isfinite(shape->m_radius) || shape->m_radius < 0)
    refuse("createFixture: the shape's radius is not a finite, non-negative number");
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      if (!finite(static_cast<const b2CircleShape*>(shape)->m_p))
        refuse("createFixture: the circle's centre is not finite");
      break;
    case b2Shape::e_edge: {
      auto* edge = static_cast<const b2EdgeShape*>(shape);
      if (!finite(edge->m_vertex0) || !finite(edge->m_vertex1) || !finite(edge->m_vertex2) || !finite(edge->m_vertex3))
        refuse("createFixture: the edge's points are not finite");
      break;
    }
    case b2Shape::e_polygon: {
      auto* polygon = static_cast<const b2PolygonShape*>(shape);
      if (polygon->m_count < 3 || polygon->m_count > b2_maxPolygonVertices)
        refuse("createFixture: a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " vertices, not " +
               std::to_string(polygon->m_count));
      for (int32 i = 0; i < polygon->m_count; ++i)
        if (!finite(polygon->m_vertices[i]) || !finite(polygon->m_normals[i]))
          refuse("createFixture: the polygon's points are not finite");
      if (!finite(polygon->m_centroid)) refuse("createFixture: the polygon's points are not finite");
      break;
    }
    case b2Shape::e_chain: {
      auto* chain = static_cast<const b2ChainShape*>(shape);
      if (chain->m_count < 2 || !chain->m_vertices) refuse("createFixture: a chain needs at least 2 points");
      for (int32 i = 0; i < chain->m_count; ++i)
        if (!finite(chain->m_vertices[i])) refuse("createFixture: the chain's points are not finite");
      break;
    }
    default: refuse("createFixture: unknown shape type");
  }
}

}  // namespace

// Joints go with their bodies inside the library: the records forget them.
struct B2World::Goodbye : b2DestructionListener {
  explicit Goodbye(B2World& world) : world(world) {}
  void SayGoodbye(b2Joint* joint) override {
    for (auto& record : world.joints_)
      if (record->joint == joint) record->joint = nullptr;
  }
  void SayGoodbye(b2Fixture*) override {}
  B2World& world;
};

B2World::B2World(double gravityX, double gravityY)
    : world_(std::make_unique<b2World>(b2Vec2(toB2Float(gravityX), toB2Float(gravityY)))),
      filter_(B2ContactFilter::defaultFilter()),
      listener_(B2ContactListener::defaultListener()),
      goodbye_(std::make_unique<Goodbye>(*this)),
      screenBox_(std::make_shared<B2AABB>()) {
  world_->SetAllowSleeping(false);
  world_->SetContinuousPhysics(false);
  world_->SetWarmStarting(true);
  world_->SetContactFilter(filter_.get());
  world_->SetContactListener(listener_.get());
  world_->SetDestructionListener(goodbye_.get());
}

B2World::~B2World() {
  // The library frees its objects without callbacks; the records that
  // outlive the world (held by actors) learn that their bodies are gone.
  for (auto& record : bodies_) {
    record->body_ = nullptr;
    record->world_ = nullptr;
    for (auto& fixture : record->fixtures_) fixture->fixture = nullptr;
  }
  for (auto& joint : joints_) {
    joint->joint = nullptr;
    joint->world_ = nullptr;
  }
  // The listener is shared with other worlds: only this world's keys go.
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) listener_->forgetKey(c);
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

bool B2World::isLocked() const { return world_->IsLocked(); }

void B2World::apply(std::function<void()> change) {
  if (world_->IsLocked())
    queued_.push_back(std::move(change));
  else
    change();
}

void B2World::runQueued() {
  // A queued change may queue nothing more (the world is free now), but it
  // may append through apply's direct path only; walk by index all the same.
  for (size_t i = 0; i < queued_.size(); ++i) {
    auto change = std::move(queued_[i]);
    change();
  }
  queued_.clear();
}

std::shared_ptr<B2Body> B2World::createBody(const B2BodyDef& def, ContactActor* actor) {
  const b2BodyDef& d = def.def;
  if (!finite(d.position) || !std::isfinite(d.angle)) refuse("createBody: the position or angle is not finite");
  if (!finite(d.linearVelocity) || !std::isfinite(d.angularVelocity)) refuse("createBody: the velocity is not finite");
  if (!std::isfinite(d.linearDamping) || !std::isfinite(d.angularDamping) || !std::isfinite(d.gravityScale))
    refuse("createBody: the damping or gravity scale is not finite");

  auto record = std::make_shared<B2Body>(this, actor);
  record->groupID = def.groupID;
  record->ignoreGravity_ = def.ignoreGravity;
  record->index_ = bodies_.size();
  bodies_.push_back(record);
  b2BodyDef copy = d;
  copy.gravityScale = def.ignoreGravity ? 0.0f : 1.0f;
  copy.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
  apply([this, r = record.get(), copy] {
    if (r->world_ == this && !r->body_ && r->index_ < bodies_.size() && bodies_[r->index_].get() == r)
      r->body_ = world_->CreateBody(&copy);
  });
  return record;
}

void B2World::release(B2Body& body) {
  body.body_ = nullptr;
  for (auto& fixture : body.fixtures_) fixture->detach();
  body.fixtures_.clear();
  const size_t at = body.index_;
  if (at < bodies_.size() && bodies_[at].get() == &body) {
    std::shared_ptr<B2Body> keep = bodies_[at];  // the caller may hold the last other reference
    bodies_[at] = bodies_.back();
    bodies_[at]->index_ = at;
    bodies_.pop_back();
  }
  body.world_ = nullptr;
}

void B2World::destroyBody(B2Body& body) {
  if (body.world_ != this) return;
  apply([this, r = body.self<B2Body>()] {
    if (r->world_ != this) return;
    // The library ends the body's touching contacts through the listener
    // and says goodbye to its joints; the fixture records stay readable
    // until it is done.
    if (r->body_) world_->DestroyBody(r->body_);
    release(*r);
  });
}

B2Fixture* B2World::createFixture(B2Body& body, const B2FixtureDef& def) {
  if (body.world_ != this) refuse("createFixture: the body is not in this world");
  checkShape(def.def.shape);
  const b2FixtureDef& d = def.def;
  if (!std::isfinite(d.density) || !std::isfinite(d.friction) || !std::isfinite(d.restitution))
    refuse("createFixture: the density, friction or restitution is not finite");
  auto data = std::make_shared<B2Fixture>();
  data->groupID = def.groupID;
  data->actor = body.actor_;
  data->body = &body;
  B2Fixture* handle = data.get();
  body.fixtures_.push_back(std::move(data));
  // The definition points at a shape its owner may change or free before a
  // queued creation runs: the shape is kept with the change.
  apply([r = body.self<B2Body>(), handle, d = b2FixtureDef(d), shape = def.shape(), raw = def.def.shape]() mutable {
    if (!r->body_) return;
    auto held = std::find_if(r->fixtures_.begin(), r->fixtures_.end(), [&](auto& f) { return f.get() == handle; });
    if (held == r->fixtures_.end()) return;
    d.shape = shape ? shape.get() : raw;
    d.userData.pointer = reinterpret_cast<uintptr_t>(handle);
    handle->fixture = r->body_->CreateFixture(&d);
  });
  return handle;
}

void B2World::destroyFixture(B2Fixture& fixture) {
  B2Body* body = fixture.body;
  if (!body || body->world_ != this) return;
  apply([r = body->self<B2Body>(), handle = &fixture] {
    auto held = std::find_if(r->fixtures_.begin(), r->fixtures_.end(), [&](auto& f) { return f.get() == handle; });
    if (held == r->fixtures_.end()) return;
    if (r->body_ && handle->fixture) r->body_->DestroyFixture(handle->fixture);
    handle->detach();
    r->fixtures_.erase(held);
  });
}

B2JointPtr B2World::createJoint(std::shared_ptr<const b2JointDef> def, B2Body& bodyA, B2Body& bodyB) {
  if (!def) refuse("createJoint: no joint definition");
  // The library reads the definition through its base; only the bodies change.
  return createJoint([def](b2Body&, b2Body&) { return std::const_pointer_cast<b2JointDef>(def); }, bodyA, bodyB);
}

B2JointPtr B2World::createJoint(JointBuilder build, B2Body& bodyA, B2Body& bodyB) {
  if (!build) refuse("createJoint: no joint definition");
  if (bodyA.world_ != this || bodyB.world_ != this) refuse("createJoint: a body is not in this world");
  auto handle = std::make_shared<B2Joint>();
  handle->world_ = this;
  joints_.push_back(handle);
  apply([this, h = handle, build = std::move(build), a = bodyA.self<B2Body>(), b = bodyB.self<B2Body>()] {
    if (!a->body_ || !b->body_ || a->body_ == b->body_) return;
    if (h->world_ != this) return;  // destroyed before the creation ran
    // A change queued during a step runs inside the step's own call: a
    // definition the builder refuses is traced there, never thrown.
    std::shared_ptr<b2JointDef> def;
    if (!runtime::guarded([&] { def = build(*a->body_, *b->body_); }) || !def) return;
    def->bodyA = a->body_;
    def->bodyB = b->body_;
    h->joint = world_->CreateJoint(def.get());
  });
  return handle;
}

void B2World::destroyJoint(B2Joint& joint) {
  if (joint.world_ != this) return;
  // Out of the list at once, so a second call does nothing; the library's
  // joint goes when the world is free.
  B2JointPtr keep = joint.self<B2Joint>();
  joint.world_ = nullptr;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), keep), joints_.end());
  apply([this, keep] {
    if (keep->joint) world_->DestroyJoint(keep->joint);
    keep->joint = nullptr;
  });
}

B2Body& B2World::groundBody() {
  if (!ground_ || ground_->world_ != this) {
    B2BodyDef def;
    def.def.type = b2_staticBody;
    def.def.position.SetZero();
    ground_ = createBody(def, nullptr);
  }
  return *ground_;
}

void B2World::setScreenBounds(double lowerX, double lowerY, double upperX, double upperY) {
  if (!std::isfinite(lowerX) || !std::isfinite(lowerY) || !std::isfinite(upperX) || !std::isfinite(upperY))
    refuse("setScreenBounds: the box is not finite");
  screenBox_->lowerBound.Set(float(lowerX), float(lowerY));
  screenBox_->upperBound.Set(float(upperX), float(upperY));
}

void B2World::setScreenBounds(B2AABBPtr box) {
  if (!box) refuse("setScreenBounds: no box");
  if (!finite(box->lowerBound) || !finite(box->upperBound)) refuse("setScreenBounds: the box is not finite");
  screenBox_ = std::move(box);
}

void B2World::setDebugDraw(std::shared_ptr<B2DebugDraw> drawer) {
  debugDraw_ = std::move(drawer);
  world_->SetDebugDraw(debugDraw_.get());
}

void B2World::drawDebugData() {
  if (!debugDraw_) return;
  // Each picture replaces the last: drawn every step, they would pile up.
  debugDraw_->clear();
  world_->DebugDraw();
}

void B2World::step(float timeStep, int32_t velocityIterations, int32_t positionIterations) {
  if (world_->IsLocked()) return;  // a step from inside a callback
  applyBodyRules();
  // After the rules, which may have put a joined body to sleep.
  for (const B2JointPtr& joint : joints_)
    if (joint->joint && joint->slider.enabled)
      driveSlider(*joint->joint, joint->slider, timeStep, world_->GetGravity());
  world_->Step(timeStep, velocityIterations, positionIterations);
  runQueued();
}

void B2World::endContacts(B2Body& body) {
  if (!body.body_) return;
  for (b2ContactEdge* e = body.body_->GetContactList(); e;) {
    b2ContactEdge* next = e->next;  // ending changes no list, but stay safe
    listener_->EndContact(e->contact);
    e = next;
  }
}

HELIX_DEFINE_CLASS(B2Joint, "com.quorvel.physics.B2Joint", runtime::Object) { c.field("ID", &B2Joint::ID); }

HELIX_DEFINE_CLASS(B2World, "com.quorvel.physics.B2World", runtime::Object) {
  c.constructor<double, double>()
      .method("isLocked", &B2World::isLocked)
      .method("getScreenBounds", &B2World::screenBounds)
      // The screen box itself, which the engine moves in place each step; a
      // box written is the one the world holds from then on.
      .checkedProperty<B2AABBPtr>(
          "m_aabb", runtime::Nulls::refused, [](B2World& w) { return w.screenBounds(); },
          [](B2World& w, const B2AABBPtr& box) { w.setScreenBounds(box); })
      // A box object, which the world then holds, or its four corners' numbers.
      .rawMethod("setScreenBounds",
                 [](B2World& w, runtime::Args a) {
                   if (a.size() == 1) {
                     w.setScreenBounds(a[0].as<B2AABB>());
                   } else {
                     auto at = [&](size_t i) { return runtime::argAt<double>(a, i); };
                     w.setScreenBounds(at(0), at(1), at(2), at(3));
                   }
                   return runtime::Dynamic();
                 })
      .method("step", &B2World::step)
      .method("setDebugDraw", &B2World::setDebugDraw)
      .method("drawDebugData", &B2World::drawDebugData);
}

}  // namespace quorvel::physics
