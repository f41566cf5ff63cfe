// The scene's definitions as loading reads them: placed actors, regions,
// terrain regions (with and without physics) and terrain outlines.
#include <gtest/gtest.h>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "SceneFiles.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Scene;
using testing_support::Bytes;
using testing_support::sceneFile;
using namespace quorvel::io::vrk;
using Writer = ::vrk::io::VrkWriter;
using Points = std::vector<std::pair<double, double>>;

// One row of a test's table of actors; the fields left out here are the same for all actors and
// are filled in while writing.
struct Placed {
  int32_t aid, type;
  double scaleX, scaleY, angle;
  int32_t group;
  bool customized;
};

// Writes one record per row. The list's size is fixed when it is created, and each call of next
// hands out the following slot, so the count must match the rows.
void place(VrkScene& s, const std::vector<Placed>& placed) {
  auto& list = s.createActorInstances(int32_t(placed.size()));
  for (const auto& p : placed) {
    auto& a = list.next();
    a.setAid(p.aid), a.setId(p.type), a.setScaleX(p.scaleX), a.setScaleY(p.scaleY), a.setAngle(p.angle);
    a.setGroupID(p.group), a.setCustomized(p.customized), a.setX(10), a.setY(20), a.setZ(3);
    // Every actor gets one behaviour with ID 3, customised or not, so a test can tell a behaviour
    // that was ignored from one that was never written.
    auto& snippets = a.createSnippets(1);
    auto& s3 = snippets.next();
    s3.setEnabled(true), s3.setId(3);
    s3.createProperties(0);
  }
}

// The width and height are stored as passed, not measured from the points. Loading shifts the
// polygon by half of them, so they must fit the points unless a test wants them to differ.
runtime::Dynamic polyRegion(Writer& out, const Points& points, int32_t width, int32_t height) {
  auto p = std::make_shared<VrkPolyRegion>(&out);
  p->allocateNew();
  p->setWidth(width), p->setHeight(height);
  testing_support::GameFiles::writePoints(*p, points);
  return runtime::Dynamic(p);
}

// The radius is in pixels: 16 here becomes 1.6 in physics units after loading.
runtime::Dynamic circle(Writer& out, double radius) {
  auto c = std::make_shared<VrkCircle>(&out);
  c->allocateNew();
  c->setRadius(radius);
  return runtime::Dynamic(c);
}

// Concave: its one reflex vertex (20, 10) makes two pieces.
const Points DART = {{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}};

class SceneDefinitions : public testing_support::SceneTest {
 protected:
  // The switch is static and outlives the test. Resetting it here also covers a test that a failed
  // assertion ends early, which would otherwise leave physics off for those that follow.
  void TearDown() override {
    EngineSettings::s.NO_PHYSICS = false;
    SceneTest::TearDown();
  }
  // A region 0 and a terrain region 1 of the same shape at (100, 50).
  Bytes regions(const std::function<runtime::Dynamic(Writer&)>& shape) {
    return sceneFile([&](Writer& out, VrkScene& s) {
      // Both shapes are written before the first list is created, an order the writer requires of
      // records that go into dynamic lists. The builder runs twice so that each list refers to a
      // record of its own.
      const runtime::Dynamic regionShape = shape(out), terrainShape = shape(out);
      auto& list = s.createRegions(1);
      auto& r = list.next();
      r.setId(0), r.setName("Zone"), r.setX(100), r.setY(50), r.setShape(regionShape);
      auto& terrain = s.createTerrainRegions(1);
      auto& t = terrain.next();
      t.setId(1), t.setName("Rock"), t.setX(100), t.setY(50), t.setShape(terrainShape), t.setGroupID(4);
      t.setColor(0x336699);
    });
  }
};

TEST_F(SceneDefinitions, ActorInstancesTakeTheirRecordsWithTheirTypesGroup) {
  auto scene = loaded(sceneFile([](Writer&, VrkScene& s) {
    place(s, {{1, 17, 0, 2, 45.9, 5, false},
              {2, 17, 0.5, 3, -45.9, 5, true},
              {3, 17, 2, 0, 0, 5, false},
              {4, 999, 1, 1, 0, 5, false},    // no such actor type: dropped
              {5, 18, 1, 1, 1e30, 0, false},  // an angle past the integers saturates
              {2, 18, 1, 1, 0, 5, true}});    // the same element again: the later stays
  }));
  // Six records leave four entries: type 999 is dropped, and the second record for element 2 takes
  // the place of the first.
  ASSERT_EQ(scene->actors->size(), 4u);
  const auto& first = *scene->actors->at(1);
  // A zero in either scale resets both to 1, so this record's 0 and 2 come out as 1 and 1.
  EXPECT_DOUBLE_EQ(first.scaleX, 1.0);
  EXPECT_DOUBLE_EQ(first.scaleY, 1.0);
  EXPECT_EQ(first.angle, 45);
  EXPECT_EQ(first.groupID, 3);  // the actor type's, not the record's 5
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.layerID, 3);
  ASSERT_TRUE(first.actorType);
  EXPECT_EQ(first.actorType->ID, 17);
  // Not customised: no behaviours, although the record lists one.
  EXPECT_TRUE(first.behaviorValues.isNull());
  EXPECT_FALSE(first.isCustomized);

  // The later record wins as a whole: type 18 and customised. Its behaviours are keyed by their ID
  // as text, hence "3".
  const auto& replaced = *scene->actors->at(2);
  EXPECT_EQ(replaced.actorID, 18);
  ASSERT_TRUE(replaced.isCustomized);
  EXPECT_TRUE(replaced.behaviorValues.get("3").as<quorvel::models::behaviors::BehaviorInstance>());

  // The mirrored case, 2 and 0: the zero is in the other scale and still resets this one.
  EXPECT_DOUBLE_EQ(scene->actors->at(3)->scaleX, 1.0);
  // Converting 1e30 to an integer with a plain cast is undefined in C++, so the clamp to the
  // largest value has to come first.
  EXPECT_EQ(scene->actors->at(5)->angle, INT32_MAX);
  EXPECT_FALSE(scene->actors->count(4));
}

// Needs a scene of its own, because in the test above the record with these values is replaced by
// a later one and never seen.
TEST_F(SceneDefinitions, ActorInstancesKeepScalesThatAreNotZeroAndTruncateNegativeAngles) {
  auto scene = loaded(sceneFile([](Writer&, VrkScene& s) { place(s, {{1, 17, 0.5, 3, -45.9, 5, false}}); }));
  EXPECT_DOUBLE_EQ(scene->actors->at(1)->scaleX, 0.5);
  EXPECT_DOUBLE_EQ(scene->actors->at(1)->scaleY, 3.0);
  // Truncation goes toward zero; rounding down would give -46.
  EXPECT_EQ(scene->actors->at(1)->angle, -45);
}

TEST_F(SceneDefinitions, AnActorOfAResourceThatIsNoActorTypeFailsTheLoad) {
  // Resource 12 is a sprite.
  auto scene = served(sceneFile([](Writer&, VrkScene& s) { place(s, {{1, 12, 1, 1, 0, 0, false}}); }));
  // The scene is only served, not loaded, so that the error comes from this call. The low-level
  // cast error is passed on with the name of the file in front.
  EXPECT_EQ(testing_support::errorOf([&] { scene->load(); }),
            std::string("Scene - Could not read ") + RECORDS + ": Invalid Cast");
  // A failed load leaves the map unset, not half filled.
  EXPECT_FALSE(scene->actors);
}

TEST_F(SceneDefinitions, CircleRegionsHaveACircleWithPhysicsAndABoxWithout) {
  for (bool physics : {true, false}) {
    SCOPED_TRACE(physics ? "physics" : "no physics");
    // Set before loading, because the choice between shapes and a plain box is made while the
    // records are read.
    EngineSettings::s.NO_PHYSICS = !physics;
    auto scene = loaded(regions([](Writer& out) { return circle(out, 16); }));
    const auto& region = *scene->regions->at(0);
    EXPECT_EQ(region.name, "Zone");
    EXPECT_DOUBLE_EQ(region.x, 100.0);
    EXPECT_DOUBLE_EQ(region.y, 50.0);
    EXPECT_EQ(region.shapeID, 0);
    if (physics) {
      ASSERT_EQ(region.shapes.size(), 1u);
      EXPECT_EQ(region.shape, region.shapes[0]);
      ASSERT_EQ(region.shape->GetType(), b2Shape::e_circle);
      EXPECT_FLOAT_EQ(region.shape->m_radius, 1.6f);
      EXPECT_FALSE(region.simpleBounds);
    } else {
      EXPECT_TRUE(region.shapes.empty());
      EXPECT_FALSE(region.shape);
      ASSERT_TRUE(region.simpleBounds);
      EXPECT_DOUBLE_EQ(region.simpleBounds->x, 0);
      // The box is as wide as the circle's diameter, 2 * 16 = 32, and stays in pixels, unlike the
      // radius of 1.6 above.
      EXPECT_DOUBLE_EQ(region.simpleBounds->width, 32);
      EXPECT_DOUBLE_EQ(region.simpleBounds->height, 32);
    }
    // Terrain regions are in physics units and keep their circle either way.
    const auto& terrain = *scene->terrainRegions->at(1);
    // 100 / 10 and 50 / 10, while the region made from the same numbers keeps its position in
    // pixels.
    EXPECT_DOUBLE_EQ(terrain.x, 10.0);
    EXPECT_DOUBLE_EQ(terrain.y, 5.0);
    EXPECT_EQ(terrain.groupID, 4);
    EXPECT_EQ(terrain.fillColor, 0x336699);
    ASSERT_EQ(terrain.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(terrain.shape->m_radius, 1.6f);
  }
}

TEST_F(SceneDefinitions, AConcavePolygonRegionIsCutIntoConvexPieces) {
  testing_support::TraceCapture traces;
  auto scene = loaded(regions([](Writer& out) { return polyRegion(out, DART, 40, 40); }));
  const auto& region = *scene->regions->at(0);
  ASSERT_EQ(region.shapes.size(), 2u);
  EXPECT_EQ(region.shape, region.shapes[0]);
  // Loading leaves the polygon's recorded size in these two fields of the scene.
  EXPECT_EQ(scene->currW, 40);
  EXPECT_EQ(scene->currH, 40);
  // Moved by half the polygon's size and in physics units: the dart's tip
  // (40, 40) becomes (2, 2).
  bool tip = false;
  for (const auto& shape : region.shapes) {
    ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
    const auto& polygon = static_cast<const b2PolygonShape&>(*shape);
    // Four corners in each piece make eight. A cut between two of the dart's five corners would
    // give seven, so the cut ends at a new point on an edge.
    EXPECT_EQ(polygon.m_count, 4);
    // The order of the pieces and their corners is left open, so any corner may match. In full:
    // (40 - 20) / 10 = 2 on both axes.
    for (int i = 0; i < polygon.m_count; ++i) tip |= polygon.m_vertices[i] == b2Vec2(2, 2);
  }
  EXPECT_TRUE(tip);
  EXPECT_EQ(scene->terrainRegions->at(1)->shapes.size(), 2u);
  // Two lines per piece, for the region's two pieces and the terrain's two.
  int polys = 0, sizes = 0;
  for (const auto& line : traces.lines()) {
    // A reverse search from position 0 can match only at the start of the line, which makes this a
    // prefix test that adds 0 or 1.
    polys += line.rfind("THE POLY: [(x=", 0) == 0;
    sizes += line == "40, 40";
  }
  EXPECT_EQ(polys, 4);
  EXPECT_EQ(sizes, 4);
}

TEST_F(SceneDefinitions, WithoutPhysicsRegionsAreBoxesAndTerrainIsStillCut) {
  EngineSettings::s.NO_PHYSICS = true;
  testing_support::TraceCapture traces;
  // The height of 30 is deliberately not the dart's real 40; the box below has 30, so it comes
  // from the record and not from the points.
  auto scene = loaded(regions([](Writer& out) { return polyRegion(out, DART, 40, 30); }));
  const auto& region = *scene->regions->at(0);
  EXPECT_TRUE(region.shapes.empty());
  ASSERT_TRUE(region.simpleBounds);
  EXPECT_DOUBLE_EQ(region.simpleBounds->width, 40);
  EXPECT_DOUBLE_EQ(region.simpleBounds->height, 30);
  EXPECT_EQ(scene->terrainRegions->at(1)->shapes.size(), 2u);
  int polys = 0;
  for (const auto& line : traces.lines()) polys += line.rfind("THE POLY: ", 0) == 0;
  // Two lines, for the terrain's pieces alone; the region is never cut without physics.
  EXPECT_EQ(polys, 2);
}

TEST_F(SceneDefinitions, PiecesThePhysicsLibraryCannotTakeWholeAreSplitOrDropped) {
  Points twelve;
  // Twelve corners, 30 degrees apart on a circle of 40 pixels around (50, 50). The polygon is
  // convex, so it is the number of corners, above Box2D's limit, that forces the split.
  for (int i = 0; i < 12; ++i) twelve.push_back({50 + 40 * std::cos(i * M_PI / 6), 50 + 40 * std::sin(i * M_PI / 6)});
  auto many = loaded(regions([&](Writer& out) { return polyRegion(out, twelve, 100, 100); }));
  const auto& shapes = many->regions->at(0)->shapes;
  ASSERT_GE(shapes.size(), 2u);
  for (const auto& shape : shapes) EXPECT_LE(static_cast<const b2PolygonShape&>(*shape).m_count, b2_maxPolygonVertices);

  testing_support::TraceCapture traces;
  // Three points on one line have no area. The piece is dropped and the load still succeeds, with
  // an empty list and a null shape.
  auto flat = loaded(regions([](Writer& out) { return polyRegion(out, {{0, 0}, {10, 0}, {20, 0}}, 20, 0); }));
  EXPECT_TRUE(flat->regions->at(0)->shapes.empty());
  EXPECT_FALSE(flat->regions->at(0)->shape);
}

TEST_F(SceneDefinitions, ARegionShapeOfAnotherKindIsATextErrorNamingTheFile) {
  auto scene = served(regions([](Writer& out) {
    // A valid record, but neither a circle nor a polygon, so reading it as a region's shape must
    // fail.
    auto p = std::make_shared<VrkPoint>(&out);
    p->allocateNew();
    return runtime::Dynamic(p);
  }));
  const std::string error = testing_support::errorOf([&] { scene->load(); });
  EXPECT_NE(error.find(RECORDS), std::string::npos) << error;
  EXPECT_FALSE(scene->regions);
}

TEST_F(SceneDefinitions, WireframesAreClosedOutlinesOnlyWithPhysics) {
  auto outline = sceneFile([](Writer&, VrkScene& s) {
    auto& list = s.createTerrain(1);
    auto& w = list.next();
    w.getPosition().setX(5), w.getPosition().setY(6);
    testing_support::GameFiles::writePoints(w, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  });
  auto scene = loaded(outline);
  ASSERT_EQ(scene->wireframes->size(), 1u);
  const auto& w = *scene->wireframes->front();
  EXPECT_DOUBLE_EQ(w.x, 5);
  EXPECT_DOUBLE_EQ(w.y, 6);
  // The size is in physics units, 30 pixels becoming 3, while the position above stays in pixels.
  // The tolerance allows for float rounding.
  EXPECT_NEAR(w.width, 3.0, 1e-6);
  EXPECT_NEAR(w.height, 2.0, 1e-6);
  // Five passes over the four corners, two faces each.
  ASSERT_EQ(w.shape.size(), 10u);
  // With two faces per pass, index 6 is the first face of the fourth pass: the edge from the last
  // corner back to the first.
  const auto& closing = static_cast<const b2EdgeShape&>(*w.shape[6]);
  EXPECT_EQ(closing.m_vertex1, b2Vec2(0, 2));
  EXPECT_EQ(closing.m_vertex2, b2Vec2(0, 0));  // the loop closes
  for (const auto& edge : w.shape) EXPECT_TRUE(static_cast<const b2EdgeShape&>(*edge).m_oneSided);
  // Read and written back by name, the edges keep their side and ghost corners.
  const runtime::Dynamic byName(scene->wireframes->front());
  // Assigning the field to itself sends the edges through their by-name form and back, so anything
  // that form lost would show below.
  byName.set("shape", byName.get("shape"));
  ASSERT_EQ(w.shape.size(), 10u);
  const auto& again = static_cast<const b2EdgeShape&>(*w.shape[0]);
  EXPECT_TRUE(again.m_oneSided);
  // The first edge runs from (0, 0) to (3, 0). Its ghost corners are the outline's neighbours on
  // either side, the last corner before it and the third after it, which Box2D uses for smooth
  // contacts where edges meet.
  EXPECT_EQ(again.m_vertex0, b2Vec2(0, 2));
  EXPECT_EQ(again.m_vertex3, b2Vec2(3, 2));
  EXPECT_FALSE(w.shape2);

  EngineSettings::s.NO_PHYSICS = true;
  // The same bytes without physics give an empty list, not a null one, so callers can still loop
  // over it.
  EXPECT_TRUE(loaded(outline)->wireframes->empty());
}

}  // namespace
