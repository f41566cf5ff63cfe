// The actor's fixtures: the shapes of its animations, the comparison and the
// rebuild of an animation switch, shapes added at run time, the rescaling
// of the body, and shapes Box2D could not build.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"
#include "kit/geom/Point.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::ShapePtr;
using quorvel::models::actor::Animation;
using quorvel::physics::B2BodyDef;
using quorvel::physics::B2FixtureDef;
using FixtureList = std::vector<std::shared_ptr<B2FixtureDef>>;

// Builds actors with Box2D bodies and checks which fixtures they carry after shapes are filed,
// swapped, scaled or added. The small makers at the top work in metres, while the actor's own
// methods take pixels, ten to a metre. Definitions are filed under an animation's name with give,
// and shapesDiffer, rebuildFixtures and defaultShapeChanged then look them up by that name.
// Results are read back from the body's own fixture list rather than from the actor, so they show
// what Box2D really holds. Later tests add shapes at run time, including ones that must be left
// out with a trace.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

ShapePtr circle(float radius, float x = 0, float y = 0) {
  auto c = std::make_shared<b2CircleShape>();
  c->m_radius = radius;
  c->m_p.Set(x, y);
  return c;
}

// b2PolygonShape::Set works out the convex hull and may reorder the points, which is why outlines
// are compared with samePoints and not index by index. The points must form a real polygon within
// Box2D's vertex limit.
ShapePtr polygon(std::vector<b2Vec2> points) {
  auto p = std::make_shared<b2PolygonShape>();
  p->Set(points.data(), int32(points.size()));
  return p;
}

// SetAsBox takes half sizes, so box(1, 1) is 2 metres, or 20 pixels, across.
ShapePtr box(float hx, float hy) {
  auto p = std::make_shared<b2PolygonShape>();
  p->SetAsBox(hx, hy);
  return p;
}

// The default group, 3, is the one setup gives the actor, so a test that is not about groups need
// not name it.
std::shared_ptr<B2FixtureDef> fixture(ShapePtr shape, float density = 1, bool sensor = false, int32_t group = 3) {
  auto f = std::make_shared<B2FixtureDef>();
  f->setShape(std::move(shape));
  f->def.density = density;
  f->def.isSensor = sensor;
  f->groupID = group;
  return f;
}

// Box2D puts a new fixture at the head of the list, so index 0 is the newest. The pointers die
// with their fixtures: call this again after a rebuild or a rescale.
std::vector<b2Fixture*> fixturesOf(const Actor& a) {
  std::vector<b2Fixture*> out;
  for (b2Fixture* f = a.core.body->body()->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
  return out;
}

// The cast is unchecked, so the caller must already know that the fixture holds a polygon.
std::vector<b2Vec2> verticesOf(const b2Fixture* f) {
  auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
  return {p->m_vertices, p->m_vertices + p->m_count};
}

// Whether the two outlines hold the same points, in any order.
bool samePoints(std::vector<b2Vec2> a, std::vector<b2Vec2> b, float tolerance = 1e-5f) {
  if (a.size() != b.size()) return false;
  for (const b2Vec2& p : a) {
    auto hit = std::find_if(b.begin(), b.end(), [&](const b2Vec2& q) { return b2Distance(p, q) < tolerance; });
    if (hit == b.end()) return false;
    // Each point may be matched once. Without the removal, two equal points in one outline could
    // both match a single point in the other.
    b.erase(hit);
  }
  return true;
}

// Box2D needs counter-clockwise outlines with outward normals.
void expectWoundForBox2D(const b2Fixture* f) {
  auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
  for (int32 i = 0; i < p->m_count; ++i) {
    // Three corners in a row make two edges, and their cross product is positive for a left turn.
    // For (0, 0), (2, 0), (2, 2) the edges (2, 0) and (0, 2) give 4; the same corners in reverse
    // order give -4. The remainder wraps the last corners round to the first.
    const b2Vec2 a = p->m_vertices[i], b = p->m_vertices[(i + 1) % p->m_count], c = p->m_vertices[(i + 2) % p->m_count];
    EXPECT_GT(b2Cross(b - a, c - b), 0) << "turn at vertex " << i + 1;
    // Normal i belongs to the edge that starts at vertex i, so it must point the same way as the
    // line from the centroid to that vertex.
    EXPECT_GT(b2Dot(p->m_normals[i], a - p->m_centroid), 0) << "normal " << i;
  }
}

// Every actor here starts from setup. typed adds a body definition with a set mass, shaped passes
// a list of shapes, and bareBody ends with an empty body, for tests in which a placeholder would
// disturb the count or the mass.
class ActorBodyShapes : public testing_support::GameDataTest {
 protected:
  ActorSetup setup(int32_t physicsMode = Actor::NORMAL_PHYSICS) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    // 20 by 20 pixels make a placeholder box of half size 1, the same as box(1, 1); the default
    // shape cases count on this.
    s.width = 20;
    s.height = 20;
    s.physicsMode = physicsMode;
    return s;
  }
  // An actor with its type's body: the placeholder box and the type's mass.
  ActorPtr typed(double friction = 0.5, double bounciness = 0.25) {
    def = std::make_shared<B2BodyDef>();
    def->def.type = b2_dynamicBody;
    // Mass and turning inertia are given outright, at values the test shapes would not reach by
    // density, so it shows whether a rebuild puts them back.
    def->mass = 4;
    def->aMass = 7;
    def->friction = friction;
    def->bounciness = bounciness;
    auto s = setup();
    s.bodyDef = def;
    return Actor::create(s);
  }
  // An actor whose body initBody makes of the shapes.
  ActorPtr shaped(quorvel::models::ShapeList shapes) {
    auto s = setup();
    s.shape.shapes = std::move(shapes);
    return Actor::create(s);
  }
  // A body with no fixture at all.
  ActorPtr bareBody() {
    auto a = shaped({});
    // initBody makes a new body from the list it is given, here an empty one, so nothing made at
    // creation remains.
    a->initBody(3, false, false, false, true, {});
    return a;
  }
  // Files an animation's shapes as the actor's addAnim does.
  static void give(Actor& a, const std::string& name, const FixtureList& fixtures) {
    Animation::Fixtures map;
    int32_t id = 0;
    // Each definition gets its place in the list as its ID, so a repeated shape still has an entry
    // of its own.
    for (const auto& f : fixtures) map[id++] = f;
    // The model lives only until give returns; what the actor needs later has to be in its own
    // shape map by then. No sprite is needed for filing shapes.
    Animation model(1, name, nullptr, {}, map, false, false, 32, 32, 0, 0, {10}, 1, 1, 1);
    a.addAnimShapes(model);
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
  std::shared_ptr<B2BodyDef> def;
};

// ---- the shape comparison of an animation switch ------------------------

TEST_F(ActorBodyShapes, TheSwitchKeepsTheFixturesOnlyForOneEqualShapeEach) {
  // before and after are the shapes of the old and the new animation, and differ is the answer
  // expected when going from one to the other.
  struct Case {
    const char* what;
    FixtureList before, after;
    bool differ;
  };
  // False is the narrow answer: it needs exactly one shape on each side, with equal geometry,
  // sensor flag and group. Anything else counts as different, even two equal pairs or no shapes at
  // all, and leads to a rebuild.
  const Case cases[] = {
      {"one identical circle each", {fixture(circle(1, 2, 3))}, {fixture(circle(1, 2, 3))}, false},
      {"one identical polygon each", {fixture(box(1, 2))}, {fixture(box(1, 2))}, false},
      {"the density plays no part", {fixture(circle(1), 1)}, {fixture(circle(1), 9)}, false},
      {"another radius", {fixture(circle(1, 2, 3))}, {fixture(circle(1.5f, 2, 3))}, true},
      {"another centre y", {fixture(circle(1, 2, 3))}, {fixture(circle(1, 2, 3.5f))}, true},
      {"polygons differing in one vertex",
       {fixture(polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}))},
       {fixture(polygon({{0, 0}, {2, 0}, {2, 2.5f}, {0, 2}}))},
       true},
      {"a circle and a polygon", {fixture(circle(1))}, {fixture(box(1, 1))}, true},
      {"another sensor flag", {fixture(circle(1))}, {fixture(circle(1), 1, true)}, true},
      {"another group", {fixture(circle(1), 1, false, 3)}, {fixture(circle(1), 1, false, 4)}, true},
      {"two identical shapes each",
       {fixture(circle(1)), fixture(box(1, 1))},
       {fixture(circle(1)), fixture(box(1, 1))},
       true},
      {"no shapes either side", {}, {}, true},
  };
  for (const Case& c : cases) {
    auto a = typed();
    give(*a, "old", c.before);
    give(*a, "new", c.after);
    EXPECT_EQ(a->shapesDiffer("old", "new"), c.differ) << c.what;
  }
  auto a = typed();
  give(*a, "new", {fixture(circle(1))});
  EXPECT_TRUE(a->shapesDiffer("", "new")) << "the first switch has no old shapes";
}

// ---- the fixture rebuild ------------------------------------------------

TEST_F(ActorBodyShapes, TheRebuildReplacesTheFixturesWithTheAnimationsShapesMovedToTheBody) {
  auto a = typed();
  ASSERT_EQ(fixturesOf(*a).size(), 1u) << "the placeholder";
  // By density the circle would weigh 2 times pi, about 6.3, and the 2 by 2 metre box 3 * 4 = 12,
  // far from the type's mass of 4 that is expected below.
  give(*a, "walk", {fixture(circle(1, 0.5f, 0), 2, true, 5), fixture(box(1, 1), 3, false, 3)});
  // Written to the fields alone, without rescaling any shape, to show that the rebuild files its
  // shapes unscaled and sets the scale back to 1.
  a->bodyState.bodyScale->x = 2;
  a->bodyState.bodyScale->y = -3;
  // The frame is 16 by 20 pixels with its origin at (3, 4): its centre lies
  // (5, 6) from the origin.
  a->rebuildFixtures("walk", 5, 6, b2Vec2(3, 4));

  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 2u);
  // Sorts the two fixtures by type, so the test does not depend on the order in which the rebuild
  // creates them.
  const b2Fixture* round = fixtures[0]->GetType() == b2Shape::e_circle ? fixtures[0] : fixtures[1];
  const b2Fixture* square = round == fixtures[0] ? fixtures[1] : fixtures[0];
  ASSERT_EQ(round->GetType(), b2Shape::e_circle);
  ASSERT_EQ(square->GetType(), b2Shape::e_polygon);
  auto* c = static_cast<const b2CircleShape*>(round->GetShape());
  EXPECT_FLOAT_EQ(c->m_radius, 1);
  // The filed centre (0.5, 0) moves by (5, 6) pixels, or (0.5, 0.6) metres, to (1.0, 0.6).
  EXPECT_NEAR(c->m_p.x, 1.0, 1e-6);
  EXPECT_NEAR(c->m_p.y, 0.6, 1e-6);
  // The same shift takes the box from -1..1 on both axes to -0.5..1.5 across and -0.4..1.6 down.
  // Neither shape shows any trace of the old scale of 2 and -3.
  EXPECT_TRUE(samePoints(verticesOf(square), {{-0.5f, -0.4f}, {1.5f, -0.4f}, {1.5f, 1.6f}, {-0.5f, 1.6f}}));
  expectWoundForBox2D(square);

  EXPECT_FLOAT_EQ(round->GetDensity(), 2);
  EXPECT_TRUE(round->IsSensor());
  EXPECT_EQ(quorvel::physics::B2Body::of(round)->groupID, 5);
  EXPECT_EQ(quorvel::physics::B2Body::of(round)->actor, a.get());
  EXPECT_FALSE(square->IsSensor());
  // Friction and bounce come from the type, so both fixtures have the same values whatever their
  // own definitions hold.
  for (const b2Fixture* f : fixtures) {
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
  }
  // The fixtures' densities would give another mass; the type's stays.
  EXPECT_NEAR(a->core.body->body()->GetMass(), 4, 1e-5);
  EXPECT_NEAR(a->core.body->body()->GetInertia(), 7, 1e-4);
  EXPECT_EQ(a->bodyState.bodyScale->x, 1);
  EXPECT_EQ(a->bodyState.bodyScale->y, 1);
  // The origin is (-3, -4) pixels in metres. The size is twice the way from the frame's corner to
  // its centre: 2 * (5 + 3) = 16 and 2 * (6 + 4) = 20 pixels.
  EXPECT_NEAR(a->core.body->origin.x, -0.3, 1e-6);
  EXPECT_NEAR(a->core.body->origin.y, -0.4, 1e-6);
  EXPECT_NEAR(a->core.body->size.x, 1.6, 1e-6);
  EXPECT_NEAR(a->core.body->size.y, 2.0, 1e-6);
}

TEST_F(ActorBodyShapes, ATypeWithoutFrictionLeavesTheFixtureDefaults) {
  struct Case {
    double friction, bounciness;
    float wantFriction, wantRestitution;
  };
  // In the first case the bounciness of 0.9 is dropped along with the friction, and both stay at
  // Box2D's defaults, 0.2 and 0. A friction of 0 is a value like any other: the last case must
  // give 0 and not fall back to 0.2.
  for (const Case& c : {Case{1.79769313486231e308, 0.9, 0.2f, 0}, Case{0.7, 0.9, 0.7f, 0.9f}, Case{0, 0, 0, 0}}) {
    auto a = typed(c.friction, c.bounciness);
    give(*a, "walk", {fixture(circle(1))});
    a->rebuildFixtures("walk", 0, 0, b2Vec2(0, 0));
    auto fixtures = fixturesOf(*a);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), c.wantFriction) << c.friction;
    EXPECT_FLOAT_EQ(fixtures[0]->GetRestitution(), c.wantRestitution) << c.friction;
    // Shapes added at run time follow the same rule.
    a->addCircularShape(0, 0, 5);
    // The head of the list is the circle that was just added, not the one from the rebuild.
    EXPECT_FLOAT_EQ(a->core.body->body()->GetFixtureList()->GetFriction(), c.wantFriction) << c.friction;
  }
}

TEST_F(ActorBodyShapes, TheRebuildEmptiesTheContactAndCollisionTables) {
  auto a = typed();
  give(*a, "walk", {fixture(circle(1))});
  // The tables are filled by hand, with null or blank values, because only their removal is
  // checked. No world step runs that could fill them.
  a->contacts.insert_or_assign(11, nullptr);
  a->regionContacts.insert_or_assign(12, nullptr);
  a->collisions.insert_or_assign(11, std::make_shared<runtime::Object>());
  a->masks.simpleCollisions.insert_or_assign(13, std::make_shared<runtime::Object>());
  a->contactCount = 1;
  a->collisionsCount = 2;
  a->rebuildFixtures("walk", 0, 0, b2Vec2(0, 0));
  EXPECT_TRUE(a->contacts.empty());
  EXPECT_TRUE(a->regionContacts.empty());
  EXPECT_TRUE(a->collisions.empty());
  EXPECT_TRUE(a->masks.simpleCollisions.empty());
  // The counts are kept apart from the tables, so they have to be set back as well or they would
  // tell of contacts that ended with the old fixtures.
  EXPECT_EQ(a->contactCount, 0);
  EXPECT_EQ(a->collisionsCount, 0);
}

// A region as the contact listener sees one: it counts who enters and leaves.
struct RegionStandIn : quorvel::physics::ContactActor {
  // The kind tells the contact code that it is dealing with a region and not an actor.
  RegionStandIn() : ContactActor(Kind::Region) {}
  void addActor(ContactActor* a) override { entered.push_back(a); }
  void removeActor(ContactActor* a) override { left.push_back(a); }
  std::vector<ContactActor*> entered, left;
};

TEST_F(ActorBodyShapes, ARegionTheNewOutlineStillOverlapsTakesTheActorBackAtOnce) {
  auto& world = *engine.world();
  world.setScreenBounds(-100, -100, 100, 100);
  RegionStandIn region;
  B2BodyDef regionDef;
  // A static sensor reports overlaps without pushing the actor away, so the actor's position stays
  // as the test needs it. The area runs from -2 to 2 metres on both axes.
  regionDef.def.type = b2_staticBody;
  regionDef.groupID = -2;
  auto regionBody = world.createBody(regionDef, &region);
  B2FixtureDef area;
  area.setShape(box(2, 2));
  area.def.isSensor = true;
  area.groupID = -2;
  world.createFixture(*regionBody, area);

  struct Case {
    const char* what;
    double offX;
    bool inside;
  };
  // 5 pixels put the circle's centre at 0.5 metres, well inside the area; 500 put it at 50 metres,
  // far outside.
  for (const Case& c : {Case{"still inside", 5, true}, Case{"moved out of it", 500, false}}) {
    region.entered.clear();
    region.left.clear();
    auto a = typed();
    give(*a, "walk", {fixture(circle(0.5f))});
    // One step is needed for Box2D to find the overlap and report it. The checks after it make
    // sure the rebuild starts from a real contact.
    world.step();
    ASSERT_EQ(region.entered.size(), 1u) << c.what << ": the placeholder box starts inside the region";
    ASSERT_EQ(a->regionContacts.size(), 1u) << c.what;

    // No step follows, so a second entry can only come from within the rebuild itself.
    a->rebuildFixtures("walk", c.offX, 0, b2Vec2(0, 0));
    EXPECT_EQ(region.left.size(), 1u) << c.what << ": the old contact ends";
    EXPECT_EQ(region.entered.size(), c.inside ? 2u : 1u) << c.what;
    if (c.inside) {
      EXPECT_EQ(region.entered.back(), a.get()) << c.what;
    }
    // The table is empty in both cases: being taken back by the region does not file a contact.
    EXPECT_TRUE(a->regionContacts.empty()) << c.what;
    // The actor's body must go before the next case, or it would still be in the world beside the
    // new one and disturb the counts.
    world.destroyBody(*a->core.body);
  }
  // The region is local to this test while the world belongs to the test class, so the body that
  // points to the region is destroyed first.
  world.destroyBody(*regionBody);
}

// ---- the default shape ---------------------------------------------------

TEST_F(ActorBodyShapes, TheDefaultShapeHasChangedUnlessTheFirstFixtureIsTheDefaultAnimationsOneShape) {
  // filed tells an animation without shapes apart from one with no entry at all: when it is false,
  // give is not called. make is a function so that each case gets a fresh actor.
  struct Case {
    const char* what;
    std::function<ActorPtr()> make;
    FixtureList shapes;
    bool filed;
    bool changed;
  };
  auto typedActor = [&] { return typed(); };
  auto bare = [&] { return bareBody(); };
  // Size, type of shape, sensor flag and number of shapes count; density does not, and neither
  // does the group, though shapesDiffer does compare groups. A missing entry counts as changed
  // when the body has a fixture, but as unchanged when there is nothing on either side.
  const Case cases[] = {
      {"the placeholder box itself", typedActor, {fixture(box(1, 1), 0.1f)}, true, false},
      {"a box of another size", typedActor, {fixture(box(1, 2))}, true, true},
      {"the box as a sensor", typedActor, {fixture(box(1, 1), 1, true)}, true, true},
      {"another group counts for nothing", typedActor, {fixture(box(1, 1), 1, false, 9)}, true, false},
      {"two shapes", typedActor, {fixture(box(1, 1)), fixture(box(1, 1))}, true, true},
      {"a circle", typedActor, {fixture(circle(1))}, true, true},
      {"no entry", typedActor, {}, false, true},
      {"no fixture and a shape", bare, {fixture(circle(1))}, true, true},
      {"no fixture and no shape", bare, {}, false, false},
  };
  for (const Case& c : cases) {
    auto a = c.make();
    a->drawing.defaultAnim = "stand";
    if (c.filed) give(*a, "stand", c.shapes);
    EXPECT_EQ(a->defaultShapeChanged(), c.changed) << c.what;
  }
  auto simple = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  EXPECT_TRUE(simple->defaultShapeChanged()) << "only a body can keep its shape";
}

// ---- animation shapes by physics mode -----------------------------------

TEST_F(ActorBodyShapes, AnActorOfASpriteFilesEachAnimationsShapesAndStartsWithTheDefaultOnes) {
  // The 2 is the ID that "stand" is filed under below, which makes it the default. It is not the
  // first ID, so starting with "walk" would show.
  auto sprite = std::make_shared<quorvel::models::actor::Sprite>(14, 0, "Phage", 2, false);
  Animation::Fixtures walk, stand;
  walk[0] = fixture(box(0.5f, 0.5f));
  stand[0] = fixture(circle(0.5f), 1, false, 3);
  // 40 by 20 pixel frames with their origin at (10, 5): the centre lies (10, 5) past it.
  sprite->animations[1] = std::make_shared<Animation>(1, "walk", sprite, Animation::Hitboxes{}, walk, false, false, 40,
                                                      20, 10, 5, std::vector<int32_t>{10}, 1, 1, 1);
  sprite->animations[2] = std::make_shared<Animation>(2, "stand", sprite, Animation::Hitboxes{}, stand, false, false,
                                                      40, 20, 10, 5, std::vector<int32_t>{10}, 1, 1, 1);
  // Blank frames of the frame size stand in for the sheet's images, so the
  // frame animations have their real size.
  for (const auto& [id, model] : sprite->animations)
    for (auto& frame : model->frames)
      frame = std::make_shared<kit::BitmapData>(int(40 * quorvel::settings::EngineSettings::s.SCALE),
                                                int(20 * quorvel::settings::EngineSettings::s.SCALE), true, 0);
  def = std::make_shared<B2BodyDef>();
  def->def.type = b2_dynamicBody;
  def->mass = 4;
  auto s = setup();
  s.bodyDef = def;
  s.sprite = sprite;
  auto a = Actor::create(s);
  ASSERT_TRUE(a->drawing.shapeMap.count("walk"));
  ASSERT_TRUE(a->drawing.shapeMap.count("stand"));
  // Compares pointers, so the actor must have filed the model's own definition and not a copy.
  EXPECT_EQ(a->drawing.shapeMap.at("walk").fixtures, FixtureList{walk[0]});
  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 1u) << "the default animation's circle took the placeholder's place";
  auto* c = dynamic_cast<b2CircleShape*>(fixtures[0]->GetShape());
  ASSERT_TRUE(c);
  // The circle was defined at (0, 0), so its whole position is the way from the origin to the
  // frame's centre: 40 / 2 - 10 = 10 and 20 / 2 - 5 = 5 pixels, or 1 and 0.5 metres.
  EXPECT_NEAR(c->m_p.x, 1, 1e-6);
  EXPECT_NEAR(c->m_p.y, 0.5, 1e-6);
  // By its density of 1 the circle would weigh about 0.79, so the type's mass was put back after
  // the placeholder was replaced.
  EXPECT_NEAR(a->core.body->body()->GetMass(), 4, 1e-5);
}

TEST_F(ActorBodyShapes, SimpleActorsFileCopiesOfTheHitboxesAndMinimalOnesAnEmptyList) {
  auto hitbox = std::make_shared<quorvel::physics::collision::Hitbox>(8, 6, 1, 2, true, 3);
  Animation::Hitboxes boxes;
  boxes[0] = hitbox;
  // One model serves both actors below, so any difference between their entries comes from the
  // physics mode.
  Animation model(1, "walk", nullptr, boxes, {}, false, false, 32, 32, 0, 0, {10}, 1, 1, 1);

  auto simple = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  simple->addAnimShapes(model);
  auto list =
      std::dynamic_pointer_cast<quorvel::physics::collision::Masklist>(simple->drawing.shapeMap.at("walk").mask);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 1);
  auto copy = std::dynamic_pointer_cast<quorvel::physics::collision::Hitbox>(list->getMask(0));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, hitbox) << "each actor moves its own copy";
  EXPECT_EQ(copy->_width, 8);
  EXPECT_EQ(copy->parent, static_cast<quorvel::physics::collision::MaskParent*>(simple.get()));
  // Only the copy is given a parent; the model's hitbox must stay free for the next actor.
  EXPECT_EQ(hitbox->parent, nullptr);

  auto minimal = Actor::create(setup(Actor::MINIMAL_PHYSICS));
  minimal->addAnimShapes(model);
  list = std::dynamic_pointer_cast<quorvel::physics::collision::Masklist>(minimal->drawing.shapeMap.at("walk").mask);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->count(), 0);

  EXPECT_FALSE(simple->drawing.shapeMap.count("recyclingDefault")) << "the actor's own empty animation files nothing";
}

// ---- the body's scale ----------------------------------------------------

TEST_F(ActorBodyShapes, AMirrorInOneAxisFlipsThePolygonAndInBothTurnsItRoundItsCentre) {
  // A right triangle; its centre of mass is at (2/3, 1/3).
  const std::vector<b2Vec2> triangle = {{0, 0}, {2, 0}, {0, 1}};
  // want holds the corners after scaling, in any order, since samePoints ignores the order.
  struct Case {
    double sx, sy;
    std::vector<b2Vec2> want;
  };
  const float third = 1.0f / 3, twoThirds = 2.0f / 3;
  // Each corner is scaled about the centre of mass: centre + factor * (corner - centre). For a
  // factor of -1 in x the corner 0 goes to 2 * 2/3 = 4/3 and the corner 2 to 4/3 - 2 = -2/3. For a
  // factor of 2 the corner 2 goes to 2/3 + 2 * 4/3 = 4 - 2/3.
  const Case cases[] = {
      {-1, 1, {{2 * twoThirds, 0}, {2 * twoThirds - 2, 0}, {2 * twoThirds, 1}}},
      {1, -1, {{0, 2 * third}, {2, 2 * third}, {0, 2 * third - 1}}},
      {-1, -1, {{2 * twoThirds, 2 * third}, {2 * twoThirds - 2, 2 * third}, {2 * twoThirds, 2 * third - 1}}},
      {2, 1, {{-twoThirds, 0}, {4 - twoThirds, 0}, {-twoThirds, 1}}},
  };
  for (const Case& c : cases) {
    auto a = shaped({polygon(triangle)});
    a->scaleBody(c.sx, c.sy);
    auto fixtures = fixturesOf(*a);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_TRUE(samePoints(verticesOf(fixtures[0]), c.want)) << c.sx << ", " << c.sy;
    // A mirror in one axis turns the corners clockwise, so they have to be put in order again;
    // mirrors in both axes amount to half a turn and keep the direction.
    expectWoundForBox2D(fixtures[0]);
    EXPECT_EQ(a->bodyState.bodyScale->x, c.sx);
    EXPECT_EQ(a->bodyState.bodyScale->y, c.sy);
    // And back: the outline it started with.
    a->scaleBody(1, 1);
    // The factors are measured from the original size, not from the last scale, so (1, 1) undoes
    // whatever came before. It works because scaling leaves the centre of mass where it was.
    EXPECT_TRUE(samePoints(verticesOf(fixturesOf(*a)[0]), triangle)) << c.sx << ", " << c.sy << " and back";
  }
}

TEST_F(ActorBodyShapes, CirclesMoveFromTheCentreOfMassAndGrowByTheXFactor) {
  // Two equal circles at x 1 and -1 have their common centre of mass at 0, so a factor of 2 takes
  // them to 2 and -2.
  auto a = shaped({circle(0.5f, 1, 0), circle(0.5f, -1, 0)});
  a->scaleBody(2, 3);
  for (b2Fixture* f : fixturesOf(*a)) {
    auto* c = static_cast<b2CircleShape*>(f->GetShape());
    EXPECT_NEAR(std::abs(c->m_p.x), 2, 1e-6);
    // 0.5 * 2 = 1. A circle cannot be stretched into an ellipse, so the y factor of 3 has no part
    // in the radius.
    EXPECT_FLOAT_EQ(c->m_radius, 1);
  }
  a->scaleBody(-2, 3);
  // The sign of the factor only mirrors: the radius is 0.5 times 2 once more, never negative.
  for (b2Fixture* f : fixturesOf(*a)) EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(f->GetShape())->m_radius, 1);
}

TEST_F(ActorBodyShapes, AScaleThatWouldFlattenTheBodyIsRefused) {
  // 1e-9 is neither zero nor NaN, but it would make the 2 metre box 2e-9 metres wide, too thin to
  // be a polygon.
  for (auto [sx, sy] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {NAN_, 1.0}, {1.0, INF}, {1e-9, 1.0}}) {
    auto a = shaped({box(1, 1)});
    const auto before = verticesOf(fixturesOf(*a)[0]);
    // Creating the actor may leave lines of its own, so the trace found below has to come from
    // scaleBody.
    traces.clear();
    a->scaleBody(sx, sy);
    EXPECT_TRUE(samePoints(verticesOf(fixturesOf(*a)[0]), before)) << sx << ", " << sy;
    // The recorded scale must stay with the shapes: had the refused one been stored, the next call
    // would start from a size the body never had.
    EXPECT_EQ(a->bodyState.bodyScale->x, 1) << sx << ", " << sy;
    EXPECT_EQ(a->bodyState.bodyScale->y, 1) << sx << ", " << sy;
    EXPECT_TRUE(traces.contains("keeps its shapes")) << sx << ", " << sy;
  }
}

TEST_F(ActorBodyShapes, ScaleShapeScalesAboutTheGivenCentre) {
  auto square = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  Actor::scaleShape(*square, b2Vec2(1, 1), 2);
  auto* p = static_cast<b2PolygonShape*>(square.get());
  // Each corner moves to twice its distance from (1, 1): 0 becomes 1 - 2 = -1, and 2 becomes 1 + 2
  // = 3.
  EXPECT_TRUE(samePoints({p->m_vertices, p->m_vertices + p->m_count}, {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}));

  auto round = circle(1, 4, 5);
  Actor::scaleShape(*round, b2Vec2(0, 0), 3);
  EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(round.get())->m_radius, 3);
  EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(round.get())->m_p.x, 4) << "a circle's centre stays";

  // Here a negative factor is refused along with 0 and NaN, although scaleBody accepts one as a
  // mirror.
  for (double factor : {0.0, NAN_, -1.0}) {
    auto kept = circle(1);
    Actor::scaleShape(*kept, b2Vec2(0, 0), factor);
    EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(kept.get())->m_radius, 1) << factor;
  }
  auto flat = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  Actor::scaleShape(*flat, b2Vec2(1, 1), 0);
  // Refusing has to leave the whole polygon alone; corners already moved onto the centre could not
  // be brought back.
  EXPECT_EQ(static_cast<b2PolygonShape*>(flat.get())->m_count, 4);
  EXPECT_FLOAT_EQ(static_cast<b2PolygonShape*>(flat.get())->m_vertices[1].x, 2) << "kept as it was";
}

// ---- shapes added at run time --------------------------------------------

TEST_F(ActorBodyShapes, ACircleIsAddedInBodyUnitsAtTheBodyOriginWhateverTheActorsSize) {
  auto a = typed();
  a->cacheWidth = 50;
  a->cacheHeight = 30;
  // A size and an offset that would shift a rectangle, set to show that a circle takes no notice
  // of either.
  a->currOffsetX = 3;
  a->currOffsetY = 4;
  a->addCircularShape(0, 0, 20);
  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 2u);
  auto* c = dynamic_cast<b2CircleShape*>(fixtures[0]->GetShape());
  ASSERT_TRUE(c) << "the newest fixture comes first";
  // 20 pixels are 2 metres. The placeholder stays on the body beside the circle, hence two
  // fixtures.
  EXPECT_FLOAT_EQ(c->m_radius, 2);
  EXPECT_FLOAT_EQ(c->m_p.x, 0);
  EXPECT_FLOAT_EQ(c->m_p.y, 0);
  // The type's mass is 4, and a tenth of it is 0.4.
  EXPECT_NEAR(fixtures[0]->GetDensity(), 0.4, 1e-6) << "a tenth of the type's mass";
  EXPECT_EQ(quorvel::physics::B2Body::of(fixtures[0])->actor, a.get());
}

TEST_F(ActorBodyShapes, EdgesLinkedByNameReachTheBodyWithTheirGhostCorners) {
  using quorvel::physics::B2EdgeShape;
  auto a = typed();
  auto first = std::make_shared<B2EdgeShape>(b2Vec2(0, 0), b2Vec2(2, 0));
  auto second = std::make_shared<B2EdgeShape>(b2Vec2(2, 0), b2Vec2(3, -1));
  const runtime::Dynamic link[] = {runtime::Dynamic(first), runtime::Dynamic(second), runtime::Dynamic(0.0)};
  // Linking has to come before the fixture is made, since the shape the body gets is checked below
  // for the corners this call writes.
  a->core.body->callMethod("connectEdges", link);
  const runtime::Dynamic shape[] = {runtime::Dynamic(first)};
  const runtime::Dynamic made = a->callMethod("createFixture", shape);
  ASSERT_TRUE(made.isObject());
  auto fixtures = fixturesOf(*a);
  ASSERT_EQ(fixtures.size(), 2u);
  // The object returned by name must be the wrapper of the newest Box2D fixture itself, not
  // another one for the same shape.
  EXPECT_EQ(quorvel::physics::B2Body::of(fixtures[0]), made.as<quorvel::physics::B2Fixture>().get());
  auto* edge = dynamic_cast<b2EdgeShape*>(fixtures[0]->GetShape());
  ASSERT_TRUE(edge);
  // Box2D uses the neighbouring corners of an edge only when it is one-sided, so without this flag
  // they would have no effect.
  EXPECT_TRUE(edge->m_oneSided);
  EXPECT_FLOAT_EQ(edge->m_vertex3.x, 3);
  EXPECT_FLOAT_EQ(edge->m_vertex3.y, -1) << "the next edge's far end";
  // With no edge before it, the first one is carried on backwards by its own length: 0 - (2 - 0) =
  // -2.
  EXPECT_FLOAT_EQ(edge->m_vertex0.x, -2) << "no edge before: the line goes on";
  EXPECT_FLOAT_EQ(second->edge.m_vertex0.x, 0) << "the edge before's near end";
}

TEST_F(ActorBodyShapes, RectanglesAndVerticesAreTakenFromTheFrameCornerPastTheOrigin) {
  auto a = typed();
  a->cacheWidth = 31;  // half of it rounds down to 15
  a->cacheHeight = 20;
  a->currOffsetX = 2;
  a->currOffsetY = -3;
  a->addRectangularShape(20, 10, 10, 5);
  // The corner is (20 - 15 - 2) / 10 = 0.3 across and (10 - 10 + 3) / 10 = 0.3 down: half the size
  // and the origin's offset are taken away. The sides of 10 and 5 pixels add 1.0 and 0.5.
  EXPECT_TRUE(samePoints(verticesOf(fixturesOf(*a)[0]), {{0.3f, 0.3f}, {1.3f, 0.3f}, {1.3f, 0.8f}, {0.3f, 0.8f}}));

  std::vector<b2Vec2> outline;
  // The same pixel position as the rectangle's corner, so both ways of adding geometry must agree
  // on 0.3 and 0.3.
  a->addVertex(outline, 20, 10);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_NEAR(outline[0].x, 0.3, 1e-6);
  EXPECT_NEAR(outline[0].y, 0.3, 1e-6);

  auto simple = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  simple->addRectangularShape(0, 0, 10, 10);
  simple->addCircularShape(0, 0, 10);
  EXPECT_FALSE(simple->core.body) << "shapes are for bodies only";
  simple->addVertex(outline, 0, 0);
  EXPECT_EQ(outline.size(), 2u) << "vertices are collected in every mode";
}

TEST_F(ActorBodyShapes, APolygonAboveTheVertexLimitBecomesSeveralFixtures) {
  // Starts from an empty body, so every fixture found afterwards is a piece of the outline.
  auto a = bareBody();
  std::vector<b2Vec2> round;
  for (int i = 0; i < 12; ++i)
    round.emplace_back(float(2 * std::cos(i * b2_pi / 6)), float(2 * std::sin(i * b2_pi / 6)));
  a->addPolygonalShape(round);
  auto fixtures = fixturesOf(*a);
  ASSERT_GE(fixtures.size(), 2u);
  float area = 0;
  for (b2Fixture* f : fixtures) {
    ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
    expectWoundForBox2D(f);
    b2MassData m;
    f->GetShape()->ComputeMass(&m, 1);
    // At a density of 1 the mass of a piece equals its area, so the sum can be compared with the
    // area of the whole outline.
    area += m.mass;
  }
  // Twelve triangles with two sides of 2 and 30 degrees between them: 12 * 0.5 * 4 * 0.5 = 12. A
  // gap would make the sum smaller and an overlap larger.
  EXPECT_NEAR(area, 12 * 0.5 * 4 * std::sin(b2_pi / 6), 1e-3) << "the pieces cover the outline once";
}

TEST_F(ActorBodyShapes, ShapesBox2DCannotBuildAreLeftOutWithATrace) {
  // add makes one call on a new actor, and the loop then compares the fixtures and looks for a
  // trace.
  struct Case {
    const char* what;
    std::function<void(Actor&)> add;
  };
  // The cases go through each way in: pixel rectangles and circles, outlines, ready shapes for
  // createFixture, and the list for initBody. They mix zero, negative, tiny, NaN and infinite
  // values, since one comparison with zero would not catch them all.
  const Case cases[] = {
      {"a rectangle without width", [](Actor& a) { a.addRectangularShape(0, 0, 0, 10); }},
      {"a rectangle of no height to speak of", [](Actor& a) { a.addRectangularShape(0, 0, 10, 1e-6); }},
      {"a rectangle of unknown height", [](Actor& a) { a.addRectangularShape(0, 0, 10, NAN_); }},
      {"a circle of radius 0", [](Actor& a) { a.addCircularShape(0, 0, 0); }},
      {"a circle of negative radius", [](Actor& a) { a.addCircularShape(0, 0, -5); }},
      {"a circle of unknown radius", [](Actor& a) { a.addCircularShape(0, 0, NAN_); }},
      {"a circle far beyond any number", [](Actor& a) { a.addCircularShape(INF, 0, 5); }},
      {"a circle past the float range", [](Actor& a) { a.addCircularShape(1e300, 0, 5); }},
      {"a polygon of two points",
       [](Actor& a) {
         a.addPolygonalShape({{0, 0}, {1, 1}});
       }},
      {"a polygon on one line",
       [](Actor& a) {
         // Four points, but all on y = x, so counting the points is not enough: the outline
         // encloses no area.
         a.addPolygonalShape({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
       }},
      {"a polygon of one point thrice",
       [](Actor& a) {
         // Three points by count, but only one place, so they have to be told apart before they
         // are counted.
         a.addPolygonalShape({{1, 1}, {1, 1}, {1, 1}});
       }},
      {"a polygon with a point at infinity",
       [](Actor& a) {
         a.addPolygonalShape({{0, 0}, {1, 0}, {float(INF), 1}});
       }},
      {"an empty box", [](Actor& a) { a.createFixture(Actor::createBox(0, 10)); }},
      {"a box of negative size", [](Actor& a) { a.createFixture(Actor::createBox(-4, -4)); }},
      {"a box of unknown size", [](Actor& a) { a.createFixture(Actor::createBox(NAN_, 4)); }},
      {"a circle with no radius given to createFixture", [](Actor& a) { a.createFixture(circle(0)); }},
      {"a list of shapes for the body holding a flat one",
       [](Actor& a) {
         // The circle of radius -1 is dropped and the triangle after it is kept: one shape that
         // cannot be built must not cost the body the rest of its list.
         a.initBody(3, false, false, false, false, {circle(-1), polygon({{0, 0}, {1, 0}, {1, 1}})});
       }},
  };
  for (const Case& c : cases) {
    auto a = typed();
    // Cleared after the actor is made, so the lines checked below belong to the shape that was
    // left out.
    traces.clear();
    const size_t before = fixturesOf(*a).size();
    ASSERT_NO_THROW(c.add(*a)) << c.what;
    std::vector<b2Fixture*> after = fixturesOf(*a);
    // initBody makes a new body: it keeps the good one of its two shapes.
    EXPECT_EQ(after.size(), std::string(c.what).find("list") != std::string::npos ? 1u : before) << c.what;
    EXPECT_FALSE(traces.lines().empty()) << c.what;
  }
  // createBox answers with no shape when there is no area, and the cases above pass such results
  // straight on to createFixture, which has to accept them.
  EXPECT_FALSE(Actor::createBox(0, 0));
  ASSERT_TRUE(Actor::createBox(1, 1)) << "a box of one pixel is fine";
}

TEST_F(ActorBodyShapes, AShapeTooSmallForItsDistanceFromTheCentreIsLeftOut) {
  // Alone on a body that turns, a speck 10 km out would leave Box2D no
  // turning inertia after rounding.
  auto a = bareBody();
  // With a mass of 10, the speck's distance adds about 10 * 10000 * 10000 = 1e9 to the inertia,
  // where neighbouring floats lie 64 apart. Its own share, 0.5 * 10 * 0.1 * 0.1 = 0.05, is lost in
  // that.
  a->bodyState.bodyDef->mass = 10;
  a->addCircularShape(1e5, 0, 1);
  EXPECT_TRUE(fixturesOf(*a).empty());
  EXPECT_TRUE(traces.contains("turning inertia"));
  // 10 metres out with a radius of 1, the distance adds 1000 and the shape's own share is 5, which
  // a float keeps with ease.
  a->addCircularShape(100, 0, 10);
  EXPECT_EQ(fixturesOf(*a).size(), 1u) << "an ordinary shape off the origin is fine";
}

TEST_F(ActorBodyShapes, AnActorWithoutABoxOfItsOwnSizeStillGetsABody) {
  auto s = setup();
  // No box can be made from a negative size. The actor must still come with a body, only without a
  // fixture, so that shapes can be added later.
  s.width = -1;
  s.height = -1;
  auto a = Actor::create(s);
  ASSERT_TRUE(a->core.body);
  EXPECT_TRUE(fixturesOf(*a).empty());
  EXPECT_TRUE(traces.contains("createBox"));
}

TEST_F(ActorBodyShapes, CreateFixtureWithoutABodyIsATextError) {
  auto simple = Actor::create(setup(Actor::SIMPLE_PHYSICS));
  // This call reports the missing body by throwing, whereas addRectangularShape and
  // addCircularShape do nothing on the same kind of actor.
  EXPECT_THROW(simple->createFixture(circle(1)), runtime::Error);
}

}  // namespace
