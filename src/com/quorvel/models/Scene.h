// Scene: one scene of the game. From start-up it holds only its identifier
// and name; `load` fills it from its two files ("assets/data/scene-<ID>.vrk",
// the record file, and "assets/data/scene-<ID>.scn", the tile file) with its
// size, gravity, layers and backgrounds, placed actors, behaviours, atlases,
// terrain outlines, joints, regions, terrain regions and animated tiles;
// `unload` drops those tables again.
//
// A load is all or nothing: the tables are built aside and published at the
// end, so a file that is missing, truncated or inconsistent leaves the scene
// as it was (unloaded) and the error names the file. The reader methods
// (one per table) are also reachable by name; they read through record and
// list views of the record file.
//
// The code is split by purpose: Scene.cpp (the model, load and unload,
// members by name), SceneTileFile.cpp and SceneTiles.cpp (the tile file),
// SceneLayers.cpp (layers, backgrounds, atlases), SceneDefinitions.cpp
// (actors, regions, terrain regions, outlines), SceneJoints.cpp (joints).
//
// Depends on: the game data and game model, the record classes, the tile,
// layer and background models, the definition classes, the convex
// decomposition, the joint definitions. Does not: build the live world from
// the tables, or copy its size and tile size into the screen statics (both
// wait for the engine's scene loading), or include the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/SceneTileFile.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "runtime/Object.h"

namespace vrk::io {
class VrkReader;
}
namespace quorvel::physics {
class B2JointDef;
}

namespace quorvel::models {

class Background;
class Resource;

namespace scene {
class ActorInstance;
class RegionDef;
class TerrainDef;
class Wireframe;
class Tile;
class TileLayer;
namespace layers {
class RegularLayer;
}
}  // namespace scene

class Scene : public runtime::Object {
  HELIX_CLASS(Scene)
 public:
  template <class T>
  using IntTable = tsl::ordered_map<int32_t, std::shared_ptr<T>>;
  using LayerTable = IntTable<scene::layers::RegularLayer>;
  using TileLayerTable = IntTable<scene::TileLayer>;
  using ActorTable = IntTable<scene::ActorInstance>;
  using JointTable = IntTable<physics::B2JointDef>;
  using RegionTable = IntTable<scene::RegionDef>;
  using TerrainTable = IntTable<scene::TerrainDef>;
  using Wireframes = std::vector<std::shared_ptr<scene::Wireframe>>;
  using TileList = std::vector<std::shared_ptr<scene::Tile>>;

  static inline int32_t MAX_VERTICES = 200;

  Scene(int32_t ID, std::string name);
  ~Scene() override;

  // Reads both files and publishes every table at once. A text error that
  // names the file at fault leaves the scene as it was.
  void load();
  void unload();
  int32_t getID() const { return ID; }

  // The game's resource of that identifier, or null; asked without the
  // trace a lookup of a missing one gives.
  static std::shared_ptr<Resource> gameResource(int32_t id);

  // "assets/data/scene-<ID>.vrk" and ".scn".
  std::string recordFile() const;
  std::string tileFile() const;

  // ---- layers, backgrounds and atlases (SceneLayers.cpp)
  // Sets `colorBackground` (the last colour record of the list wins).
  std::shared_ptr<LayerTable> readAllLayers(::vrk::io::VrkDynamicList& list, const TileLayerTable& tileLayers);
  static std::shared_ptr<Background> readColorBackground(const runtime::Dynamic& record);
  // The atlases of the list that are not loaded for all scenes; an atlas
  // the game does not have is left out with a trace (and put in `missing`).
  static std::vector<int32_t> readAtlases(::vrk::io::VrkIntList& list, std::vector<int32_t>* missing = nullptr);

  // ---- the tile file (SceneTiles.cpp)
  // Columns and rows of this scene's tile layers: floor(size / tile size);
  // 0 with a trace when a size is 0 or below.
  int32_t numColumns() const;
  int32_t numRows() const;
  // One tile layer per record of the file; no bytes give an empty table.
  // `file` names the file in errors.
  std::shared_ptr<TileLayerTable> readRawLayers(const uint8_t* bytes, size_t size, int32_t count,
                                                const std::string& file);
  std::shared_ptr<scene::TileLayer> readRawLayer(const TileLayerRecord& record);

  // ---- definitions (SceneDefinitions.cpp)
  std::shared_ptr<ActorTable> readActors(::vrk::io::VrkRecordList<io::vrk::VrkActorInstance>& list);
  std::shared_ptr<scene::ActorInstance> readActorInstance(io::vrk::VrkActorInstance& record);
  std::shared_ptr<RegionTable> readRegions(::vrk::io::VrkRecordList<io::vrk::VrkRegion>& list);
  std::shared_ptr<scene::RegionDef> readRegion(io::vrk::VrkRegion& record);
  std::shared_ptr<TerrainTable> readTerrainRegions(::vrk::io::VrkRecordList<io::vrk::VrkTerrainRegion>& list);
  std::shared_ptr<scene::TerrainDef> readTerrainRegion(io::vrk::VrkTerrainRegion& record);
  std::shared_ptr<Wireframes> readWireframes(::vrk::io::VrkRecordList<io::vrk::VrkWireframe>& list);
  // One convex piece of the polygon being read, appended to `shapeList`.
  void addPolygonRegion(const utils::PolyDecompBayazit& piece);
  void addPolygonTerrain(const utils::PolyDecompBayazit& piece);

  // ---- joints (SceneJoints.cpp)
  std::shared_ptr<JointTable> readJoints(::vrk::io::VrkDynamicList& list);
  // Null, with a trace naming the record's class, for another kind of record.
  std::shared_ptr<physics::B2JointDef> readJoint(const runtime::Dynamic& record);

  int32_t ID;
  std::string name;
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  double gravityX = 0;
  double gravityY = 0;
  // Not written by `load`: the scene's event snippet goes into `behaviorValues`.
  int32_t eventID = 0;
  std::shared_ptr<Background> colorBackground;
  std::shared_ptr<LayerTable> layers;
  std::shared_ptr<ActorTable> actors;
  // String map: behaviour identifier in decimal to BehaviorInstance; null
  // while unloaded.
  runtime::Dynamic behaviorValues;
  std::vector<int32_t> atlases;
  // The atlases the scene lists that the game does not have.
  std::vector<int32_t> missingAtlases;
  bool retainsAtlases = false;
  std::shared_ptr<Wireframes> wireframes;
  std::shared_ptr<JointTable> joints;
  std::shared_ptr<RegionTable> regions;
  std::shared_ptr<TerrainTable> terrainRegions;
  std::shared_ptr<TileList> animatedTiles;
  // Working values of the region being read: its shapes and, for a polygon,
  // its size in pixels.
  scene::ShapeList shapeList;
  int32_t currW = 0;
  int32_t currH = 0;

 private:
  // The reader of the loaded record file: values read from it may point into it.
  std::shared_ptr<::vrk::io::VrkReader> reader_;
  // Traces the piece, then appends its polygon shapes to `shapeList`: one,
  // or several when the physics library cannot take the piece whole (too
  // many vertices); a piece it cannot take at all is left out with a trace.
  void addPolygon(const utils::PolyDecompBayazit::Outline& piece);
  // The record's polygon cut into convex pieces, each added to `shapeList`.
  void decompose(io::vrk::VrkPolyRegion& polygon);
};

}  // namespace quorvel::models
