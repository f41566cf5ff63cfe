// The scene's definitions: placed actors, regions, terrain regions and
// terrain outlines, read from the scene file (see Scene.h).
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/PolygonFit.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "kit/geom/Point.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::models {

using namespace io::vrk;

namespace {

// The isfinite test has to stand beside the sign test, because NaN < 0 is false and would pass.
// Zero is accepted. The error carries the region's id, and the throw ends the reading of the whole
// table.
double radiusOf(VrkCircle& circle, int32_t id) {
  const double r = circle.getRadius();
  if (!std::isfinite(r) || r < 0)
    runtime::throwText("the region " + std::to_string(id) + " is a circle of radius " + runtime::floatToString(r));
  return r;
}

// Takes pixels and stores physics units. The centre stays at Box2D's default (0, 0), so the circle
// sits on the origin of whatever body carries it.
std::shared_ptr<b2Shape> circleShape(double radiusInPixels) {
  auto circle = std::make_shared<b2CircleShape>();
  circle->m_radius = float(settings::EngineSettings::toPhysicalUnits(radiusInPixels));
  return circle;
}

}  // namespace

// Keyed by element ID: when two records share one, the later instance replaces the earlier but
// keeps its place in the order. Instances that readActorInstance gives as null are skipped, so the
// table can be shorter than the list.
std::shared_ptr<Scene::ActorTable> Scene::readActors(::vrk::io::VrkRecordList<VrkActorInstance>& list) {
  auto out = std::make_shared<ActorTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (auto instance = readActorInstance(list.next())) (*out)[instance->elementID] = instance;
  return out;
}

std::shared_ptr<scene::ActorInstance> Scene::readActorInstance(VrkActorInstance& r) {
  const int32_t elementID = r.getAid(), x = r.getX(), y = r.getY(), layerID = r.getZ();
  double scaleX = r.getScaleX(), scaleY = r.getScaleY();
  const int32_t angle = runtime::truncToInt(r.getAngle());
  const int32_t groupID = r.getGroupID(), actorID = r.getId();
  const bool customized = r.getCustomized();
  // Snippets are read only for a customized actor; the others carry a null value here rather than
  // an empty map.
  runtime::Dynamic behaviors = customized ? io::AttributeValues::readBehaviors(r.getSnippets()) : runtime::Dynamic();
  // One zero is enough to reset both factors: a record with scales 0 and 2 becomes 1 and 1, not 1
  // and 2.
  if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1.0;
  // An actor whose type the game does not have is dropped without an error, unlike a bad shape,
  // which throws.
  if (!gameResource(actorID)) return nullptr;
  auto instance = std::make_shared<scene::ActorInstance>(elementID, x, y, scaleX, scaleY, layerID, angle, groupID,
                                                         actorID, std::move(behaviors), customized);
  // The type's group wins over the one in the record, which is kept only when the instance found
  // no actor type.
  if (instance->actorType) instance->groupID = instance->actorType->groupID;
  return instance;
}

std::shared_ptr<Scene::RegionTable> Scene::readRegions(::vrk::io::VrkRecordList<VrkRegion>& list) {
  auto out = std::make_shared<RegionTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto region = readRegion(list.next());
    (*out)[region->ID] = region;
  }
  return out;
}

// Chooses by the class of the shape object: a polygon is cut into convex pieces, a circle becomes
// one shape, anything else throws. With NO_PHYSICS set, the region gets an empty shape list and a
// bounding rectangle in pixels instead.
std::shared_ptr<scene::RegionDef> Scene::readRegion(VrkRegion& r) {
  const int32_t id = r.getId();
  const std::string regionName = r.getName();
  // Handed to RegionDef as read, while readTerrainRegion converts its position to physics units
  // first.
  const double x = r.getX(), y = r.getY();
  const runtime::Dynamic shape = r.getShape();
  // shapeList is a member shared by all the region readers, and pieces are only ever appended to
  // it. Without this clear, a region would also receive the shapes of the one read before it.
  shapeList.clear();
  const auto object = shape.isObject() ? shape.asObject() : nullptr;
  if (auto polygon = std::dynamic_pointer_cast<VrkPolyRegion>(object)) {
    // Must be set before decompose, since addPolygon takes the polygon's size from these members
    // and not from an argument.
    currW = polygon->getWidth();
    currH = polygon->getHeight();
    if (settings::EngineSettings::s.NO_PHYSICS)
      return std::make_shared<scene::RegionDef>(scene::ShapeList(), id, regionName, x, y, 0,
                                                std::make_shared<kit::Rectangle>(0, 0, currW, currH));
    decompose(*polygon);
    return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y);
  }
  // A shape that is not an object leaves `object` null, both casts then give null, and the region
  // is refused below.
  auto circle = std::dynamic_pointer_cast<VrkCircle>(object);
  if (!circle)
    runtime::throwText("the region " + std::to_string(id) + " has a shape that is neither a polygon nor a circle");
  const double radius = radiusOf(*circle, id);
  // The rectangle encloses the circle: a radius of 20 gives 40 by 40. The radius has been checked
  // by now, so a bad one throws in this mode too.
  if (settings::EngineSettings::s.NO_PHYSICS)
    return std::make_shared<scene::RegionDef>(scene::ShapeList(), id, regionName, x, y, 0,
                                              std::make_shared<kit::Rectangle>(0, 0, 2 * radius, 2 * radius));
  shapeList.push_back(circleShape(radius));
  return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y);
}

std::shared_ptr<Scene::TerrainTable> Scene::readTerrainRegions(::vrk::io::VrkRecordList<VrkTerrainRegion>& list) {
  auto out = std::make_shared<TerrainTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto terrain = readTerrainRegion(list.next());
    (*out)[terrain->ID] = terrain;
  }
  return out;
}

// Works like readRegion with the same shared shapeList, currW and currH, so the two must not be
// interleaved while a region is being read.
std::shared_ptr<scene::TerrainDef> Scene::readTerrainRegion(VrkTerrainRegion& r) {
  const int32_t id = r.getId(), groupID = r.getGroupID(), color = r.getColor();
  const std::string terrainName = r.getName();
  const double x = settings::EngineSettings::toPhysicalUnits(r.getX()),
               y = settings::EngineSettings::toPhysicalUnits(r.getY());
  const runtime::Dynamic shape = r.getShape();
  shapeList.clear();
  const auto object = shape.isObject() ? shape.asObject() : nullptr;
  if (auto polygon = std::dynamic_pointer_cast<VrkPolyRegion>(object)) {
    currW = polygon->getWidth();
    currH = polygon->getHeight();
    decompose(*polygon);
  } else {
    auto circle = std::dynamic_pointer_cast<VrkCircle>(object);
    if (!circle)
      runtime::throwText("the terrain region " + std::to_string(id) +
                         " has a shape that is neither a polygon nor a circle");
    shapeList.push_back(circleShape(radiusOf(*circle, id)));
  }
  return std::make_shared<scene::TerrainDef>(shapeList, id, terrainName, x, y, groupID, color);
}

// Every convex piece goes through addPolygon to the end of shapeList. The list is not cleared
// here; the caller does that and sets currW and currH beforehand.
void Scene::decompose(VrkPolyRegion& polygon) {
  utils::PolyDecompBayazit::Outline outline;
  for (const auto& p : io::ShapeReader::readPoints(polygon.getPoints())) outline.push_back({p.x, p.y});
  utils::PolyDecompBayazit(std::move(outline)).forEachPiece([this](const auto& piece) { addPolygon(piece); });
}

// Both entry points do the same work: they append to shapeList and use the currW and currH of the
// last polygon read.
void Scene::addPolygonRegion(const utils::PolyDecompBayazit& piece) { addPolygon(piece.points); }
void Scene::addPolygonTerrain(const utils::PolyDecompBayazit& piece) { addPolygon(piece.points); }

void Scene::addPolygon(const utils::PolyDecompBayazit::Outline& piece) {
  runtime::trace("THE POLY: " + utils::PolyDecompBayazit::pointsText(piece));
  runtime::trace(std::to_string(currW) + ", " + std::to_string(currH));
  std::vector<io::Point> points;
  for (const auto& p : piece) points.push_back({p.x, p.y});
  // The vertices come from the piece's points together with the full polygon's size, so pieces of
  // one polygon share the same frame. A null result ends the load with an error, whereas a piece
  // that splits into no parts just adds nothing.
  auto vertices = io::ShapeReader::polygonVertices("VrkPolyRegion", points, currW, currH);
  if (!vertices) runtime::throwText("Invalid Cast");
  for (const auto& part : io::splitForPhysics(*vertices)) {
    auto shape = std::make_shared<b2PolygonShape>();
    // Box2D limits the vertices of one polygon shape, hence one shape per part. Set copies the
    // points, so the part may go away after the loop.
    shape->Set(part.data(), int32(part.size()));
    shapeList.push_back(std::move(shape));
  }
}

std::shared_ptr<Scene::Wireframes> Scene::readWireframes(::vrk::io::VrkRecordList<VrkWireframe>& list) {
  auto out = std::make_shared<Wireframes>();
  // Gives an empty list rather than null when physics is off, and leaves the records unread.
  if (settings::EngineSettings::s.NO_PHYSICS) return out;
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& outline = list.next();
    const io::Point at = io::ShapeReader::readPoint(outline.getPosition());
    const auto made = io::ShapeReader::createWireframe(io::ShapeReader::readPoints(outline.getPoints()));
    scene::ShapeList edges;
    // Each edge is copied into a shape of its own, because `made` lasts only for this pass of the
    // loop.
    for (const auto& edge : made.edges) edges.push_back(std::make_shared<b2EdgeShape>(edge));
    out->push_back(std::make_shared<scene::Wireframe>(at.x, at.y, made.width, made.height, std::move(edges)));
  }
  return out;
}

}  // namespace quorvel::models
