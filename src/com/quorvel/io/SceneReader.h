// SceneReader: reads one scene's two files into the scene it is given (see
// models/Scene.h): the record file ("assets/data/scene-<ID>.vrk") through
// record and list views, the tile file ("assets/data/scene-<ID>.scn")
// through its plain records (SceneTileFile.h). There is one reader method
// per table; every one is also reachable by name on the scene
// (`Scene::READER_NAMES`), where it is called on a reader of that scene.
//
// A load is all or nothing: the tables are built aside and published at the
// end, so a file that is missing, truncated or inconsistent leaves the scene
// as it was (unloaded) and the error names the file.
//
// The code is split by purpose: SceneReader.cpp (load, the methods by
// name), SceneReaderTiles.cpp (the tile file), SceneReaderLayers.cpp
// (layers, backgrounds, atlases), SceneReaderDefinitions.cpp (actors,
// regions, terrain regions, outlines), SceneReaderJoints.cpp (joints).
//
// Depends on: the game data, the record classes, the tile, layer and
// background models, the definition classes, the convex decomposition, the
// joint definitions. Does not: keep the scene past a call of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/io/SceneTileFile.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "runtime/Object.h"

namespace quorvel::models {
class Resource;
}

namespace quorvel::io {

class SceneReader : public runtime::Object {
  HELIX_CLASS(SceneReader)
 public:
  using Scene = models::Scene;

  explicit SceneReader(Scene& scene) : scene_(scene) {}

  // Reads both files and publishes every table at once. A text error that
  // names the file at fault leaves the scene as it was.
  void load();

  // The game's resource of that identifier, or null; asked without the
  // trace a lookup of a missing one gives.
  static std::shared_ptr<models::Resource> gameResource(int32_t id);

  // ---- layers, backgrounds and atlases (SceneReaderLayers.cpp)
  // Sets the scene's `colorBackground` (the last colour record of the list wins).
  std::shared_ptr<Scene::LayerTable> readAllLayers(::vrk::io::VrkDynamicList& list,
                                                   const Scene::TileLayerTable& tileLayers);
  static std::shared_ptr<models::Background> readColorBackground(const runtime::Dynamic& record);
  // The atlases of the list that are not loaded for all scenes; an atlas
  // the game does not have is left out with a trace (and put in `missing`).
  static std::vector<int32_t> readAtlases(::vrk::io::VrkIntList& list, std::vector<int32_t>* missing = nullptr);

  // ---- the tile file (SceneReaderTiles.cpp)
  // One tile layer per record of the file; no bytes give an empty table.
  // `file` names the file in errors.
  std::shared_ptr<Scene::TileLayerTable> readRawLayers(const uint8_t* bytes, size_t size, int32_t count,
                                                       const std::string& file);
  std::shared_ptr<models::scene::TileLayer> readRawLayer(const TileLayerRecord& record);

  // ---- definitions (SceneReaderDefinitions.cpp)
  std::shared_ptr<Scene::ActorTable> readActors(::vrk::io::VrkRecordList<vrk::VrkActorInstance>& list);
  std::shared_ptr<models::scene::ActorInstance> readActorInstance(vrk::VrkActorInstance& record);
  std::shared_ptr<Scene::RegionTable> readRegions(::vrk::io::VrkRecordList<vrk::VrkRegion>& list);
  std::shared_ptr<models::scene::RegionDef> readRegion(vrk::VrkRegion& record);
  std::shared_ptr<Scene::TerrainTable> readTerrainRegions(::vrk::io::VrkRecordList<vrk::VrkTerrainRegion>& list);
  std::shared_ptr<models::scene::TerrainDef> readTerrainRegion(vrk::VrkTerrainRegion& record);
  std::shared_ptr<Scene::Wireframes> readWireframes(::vrk::io::VrkRecordList<vrk::VrkWireframe>& list);
  // One convex piece of the polygon being read, appended to the scene's `shapeList`.
  void addPolygonRegion(const utils::PolyDecompBayazit& piece);
  void addPolygonTerrain(const utils::PolyDecompBayazit& piece);

  // ---- joints (SceneReaderJoints.cpp)
  std::shared_ptr<Scene::JointTable> readJoints(::vrk::io::VrkDynamicList& list);
  // Null, with a trace naming the record's class, for another kind of record.
  static std::shared_ptr<physics::B2JointDef> readJoint(const runtime::Dynamic& record);

 private:
  Scene& scene_;
  // The scene itself, as the tile layers it owns refer to it.
  std::shared_ptr<Scene> sharedScene() const;
  // Reads an area's shape into the scene's `shapeList`: a polygon cut into
  // convex pieces (its size kept in `currW` and `currH`), or one circle;
  // without `withShapes` the list is left empty. The result is the shape's
  // size in pixels (a circle's square). `what` names the kind of area in
  // errors.
  std::pair<double, double> readShape(const runtime::Dynamic& shape, int32_t id, const char* what, bool withShapes);
  // Traces the piece, then appends its polygon shapes to `shapeList`: one,
  // or several when the physics library cannot take the piece whole (too
  // many vertices); a piece it cannot take at all is left out with a trace.
  void addPolygon(const utils::PolyDecompBayazit::Outline& piece);
  // The record's polygon cut into convex pieces, each added to `shapeList`.
  void decompose(vrk::VrkPolyRegion& polygon);
};

}  // namespace quorvel::io
