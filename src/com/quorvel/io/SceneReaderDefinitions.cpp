// The scene's definitions: placed actors, regions, terrain regions and
// terrain outlines, read from the scene file (see SceneReader.h).
#include "com/quorvel/io/SceneReader.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/geom/Point.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using namespace io::vrk;
using models::Scene;
namespace scene = models::scene;

namespace {

// Refuses NaN, infinity and negative numbers, so none of them reaches a shape or a size; zero is
// let through.
double radiusOf(VrkCircle& circle, int32_t id) {
  const double r = circle.getRadius();
  if (!std::isfinite(r) || r < 0)
    runtime::throwText("the region " + std::to_string(id) + " is a circle of radius " + runtime::floatToString(r));
  return r;
}

// Sets only the radius, so the centre stays at the origin, where Box2D's constructor puts it; the
// position is held by the definition.
std::shared_ptr<b2Shape> circleShape(double radiusInPixels) {
  auto circle = std::make_shared<b2CircleShape>();
  circle->m_radius = float(settings::EngineSettings::toPhysicalUnits(radiusInPixels));
  return circle;
}

// The table of a list's records, each read by `read` and kept under its ID.
template <class Table, class Record, class Read>
std::shared_ptr<Table> readTable(::vrk::io::VrkRecordList<Record>& list, Read read) {
  // The result of `read` is used without a null test, which is why actors, whose reader can return
  // null, have a loop of their own. Of two records with one ID the later stays.
  auto out = std::make_shared<Table>();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto definition = read(list.next());
    (*out)[definition->ID] = definition;
  }
  return out;
}

}  // namespace

// An instance whose actor the game lacks comes back null and is skipped, so the table can be
// shorter than the list.
std::shared_ptr<Scene::ActorTable> SceneReader::readActors(::vrk::io::VrkRecordList<VrkActorInstance>& list) {
  auto out = std::make_shared<Scene::ActorTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (auto instance = readActorInstance(list.next())) (*out)[instance->elementID] = instance;
  return out;
}

std::shared_ptr<scene::ActorInstance> SceneReader::readActorInstance(VrkActorInstance& r) {
  const int32_t elementID = r.getAid(), x = r.getX(), y = r.getY(), layerID = r.getZ();
  double scaleX = r.getScaleX(), scaleY = r.getScaleY();
  const int32_t angle = runtime::truncToInt(r.getAngle());
  const int32_t groupID = r.getGroupID(), actorID = r.getId();
  const bool customized = r.getCustomized();
  // Snippets are read only for a customized instance; any other gets a null value.
  runtime::Dynamic behaviors = customized ? AttributeValues::readBehaviors(r.getSnippets()) : runtime::Dynamic();
  // A zero on either axis resets both: 0 by 2 becomes 1 by 1. Negative scales pass unchanged.
  if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1.0;
  if (!gameResource(actorID)) return nullptr;
  auto instance = std::make_shared<scene::ActorInstance>(elementID, x, y, scaleX, scaleY, layerID, angle, groupID,
                                                         actorID, std::move(behaviors), customized);
  // The actor type's group wins over the record's, which stays only when the instance has no type.
  if (instance->actorType) instance->groupID = instance->actorType->groupID;
  return instance;
}

std::shared_ptr<Scene::RegionTable> SceneReader::readRegions(::vrk::io::VrkRecordList<VrkRegion>& list) {
  return readTable<Scene::RegionTable>(list, [this](VrkRegion& r) { return readRegion(r); });
}

// The position is passed on as recorded, whereas readTerrainRegion converts its own to physics
// units. The scene's shape list is shared working space that readShape refills, so it must reach
// the definition before another shape is read.
std::shared_ptr<scene::RegionDef> SceneReader::readRegion(VrkRegion& r) {
  const int32_t id = r.getId();
  const std::string regionName = r.getName();
  const double x = r.getX(), y = r.getY();
  // Without physics a region is the rectangle of its shape's size.
  const bool physics = !settings::EngineSettings::s.NO_PHYSICS;
  // Called without physics too, because the rectangle needs the size: a circle of radius 12 gives
  // 24 by 24 and no shape.
  const auto [width, height] = readShape(r.getShape(), id, "region", physics);
  if (!physics)
    return std::make_shared<scene::RegionDef>(scene::ShapeList(), id, regionName, x, y, 0,
                                              std::make_shared<kit::Rectangle>(0, 0, width, height));
  return std::make_shared<scene::RegionDef>(scene_.shapeList, id, regionName, x, y);
}

std::shared_ptr<Scene::TerrainTable> SceneReader::readTerrainRegions(::vrk::io::VrkRecordList<VrkTerrainRegion>& list) {
  return readTable<Scene::TerrainTable>(list, [this](VrkTerrainRegion& r) { return readTerrainRegion(r); });
}

std::shared_ptr<scene::TerrainDef> SceneReader::readTerrainRegion(VrkTerrainRegion& r) {
  const int32_t id = r.getId(), groupID = r.getGroupID(), color = r.getColor();
  const std::string terrainName = r.getName();
  const double x = settings::EngineSettings::toPhysicalUnits(r.getX()),
               y = settings::EngineSettings::toPhysicalUnits(r.getY());
  // Shapes are made here even with physics switched off, and the returned size is not used.
  readShape(r.getShape(), id, "terrain region", true);
  return std::make_shared<scene::TerrainDef>(scene_.shapeList, id, terrainName, x, y, groupID, color);
}

std::pair<double, double> SceneReader::readShape(const runtime::Dynamic& shape, int32_t id, const char* what,
                                                 bool withShapes) {
  // Emptied before anything else, so pieces of the previous area never mix with this one's.
  scene_.shapeList.clear();
  // A value that is not an object becomes a null pointer, fails both casts and ends in the error
  // below.
  const auto object = shape.isObject() ? shape.asObject() : nullptr;
  if (auto polygon = std::dynamic_pointer_cast<VrkPolyRegion>(object)) {
    // The size must be stored before decompose runs, since addPolygon reads it to centre each
    // piece. A circle leaves both fields as they were.
    scene_.currW = polygon->getWidth();
    scene_.currH = polygon->getHeight();
    if (withShapes) decompose(*polygon);
    return {scene_.currW, scene_.currH};
  }
  auto circle = std::dynamic_pointer_cast<VrkCircle>(object);
  if (!circle)
    runtime::throwText("the " + std::string(what) + " " + std::to_string(id) +
                       " has a shape that is neither a polygon nor a circle");
  const double radius = radiusOf(*circle, id);
  if (withShapes) scene_.shapeList.push_back(circleShape(radius));
  return {2 * radius, 2 * radius};
}

// The outline is cut while still in pixels; addPolygon converts each piece afterwards.
void SceneReader::decompose(VrkPolyRegion& polygon) {
  utils::PolyDecompBayazit::Outline outline;
  for (const auto& p : ShapeReader::readPoints(polygon.getPoints())) outline.push_back({p.x, p.y});
  utils::PolyDecompBayazit(std::move(outline)).forEachPiece([this](const auto& piece) { addPolygon(piece); });
}

void SceneReader::addPolygonRegion(const utils::PolyDecompBayazit& piece) { addPolygon(piece.points); }
void SceneReader::addPolygonTerrain(const utils::PolyDecompBayazit& piece) { addPolygon(piece.points); }

void SceneReader::addPolygon(const utils::PolyDecompBayazit::Outline& piece) {
  runtime::trace("THE POLY: " + utils::PolyDecompBayazit::pointsText(piece));
  runtime::trace(std::to_string(scene_.currW) + ", " + std::to_string(scene_.currH));
  std::vector<Point> points;
  for (const auto& p : piece) points.push_back({p.x, p.y});
  // The offset comes from the whole polygon's size, not the piece's, so all pieces shift alike and
  // still fit together. With a width of 5, -2.5 is truncated to -2, and a corner at x 5 lands at 3
  // before scaling. Winding is settled per piece.
  auto vertices = ShapeReader::polygonVertices("VrkPolyRegion", points, scene_.currW, scene_.currH);
  if (!vertices) runtime::throwText("Invalid Cast");
  // Box2D asserts on fewer than 3 or more than b2_maxPolygonVertices points, so the split must
  // come before Set. Set copies the points, so a part need not outlive the loop.
  for (const auto& part : physics::splitForPhysics(*vertices)) {
    auto shape = std::make_shared<b2PolygonShape>();
    shape->Set(part.data(), int32(part.size()));
    scene_.shapeList.push_back(std::move(shape));
  }
}

std::shared_ptr<Scene::Wireframes> SceneReader::readWireframes(::vrk::io::VrkRecordList<VrkWireframe>& list) {
  auto out = std::make_shared<Scene::Wireframes>();
  if (settings::EngineSettings::s.NO_PHYSICS) return out;
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& outline = list.next();
    const Point at = ShapeReader::readPoint(outline.getPosition());
    // An outline of 4 points gives 10 edges: 5 passes, the last repeating the first segment, with
    // two edges each. One of fewer than two points has no edges but is still added to the result.
    const auto made = ShapeReader::createWireframe(ShapeReader::readPoints(outline.getPoints()));
    scene::ShapeList edges;
    for (const auto& edge : made.edges) edges.push_back(std::make_shared<b2EdgeShape>(edge));
    // The position stays in the record's units, while the edges, width and height are in physics
    // units.
    out->push_back(std::make_shared<scene::Wireframe>(at.x, at.y, made.width, made.height, std::move(edges)));
  }
  return out;
}

}  // namespace quorvel::io
