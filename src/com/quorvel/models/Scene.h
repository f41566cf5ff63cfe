// Scene: one scene of the game. From start-up it holds only its identifier
// and name; `load` fills it from its two files ("assets/data/scene-<ID>.vrk",
// the record file, and "assets/data/scene-<ID>.scn", the tile file) with its
// size, gravity, layers and backgrounds, placed actors, behaviours, atlases,
// terrain outlines, joints, regions, terrain regions and animated tiles;
// `unload` drops those tables again.
//
// The scene holds what was read; the game data's scene reader
// (io::SceneReader, reached through models/GameData.h) reads it, all or
// nothing. The reader methods that scripts call by name on a scene
// (`READER_NAMES`) are the scene reader's, called on this scene.
//
// Depends on: the game data seam, the shape values. Does not: read any
// file itself, build the live world from the tables, or copy its size and tile size into the screen
// statics (both wait for the engine's scene loading), or include the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include "com/quorvel/models/scene/ShapeValues.h"
#include "runtime/Object.h"

namespace vrk::io {
class VrkReader;
}
namespace quorvel::physics {
class B2JointDef;
}

namespace quorvel::models {

class Background;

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

  // "assets/data/scene-<ID>.vrk" and ".scn".
  std::string recordFile() const;
  std::string tileFile() const;

  // Columns and rows of this scene's tile layers: floor(size / tile size);
  // 0 with a trace when a size is 0 or below.
  int32_t numColumns() const;
  int32_t numRows() const;

  // The scene reader's methods that a scene answers by name: the layers,
  // background and atlases; the tile file; the definitions of actors,
  // regions, terrain regions and outlines, with the callbacks of the convex
  // decomposition; the joints.
  static constexpr std::array READER_NAMES = {
      "readAllLayers",    "readColorBackground", "readAtlases",       "readRawLayers",
      "readRawLayer",     "readActors",          "readActorInstance", "readRegions",
      "readRegion",       "readTerrainRegions",  "readTerrainRegion", "readWireframes",
      "addPolygonRegion", "addPolygonTerrain",   "readJoints",        "readJoint"};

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

  // The reader of the loaded record file: values read from it (behaviour
  // attribute lists, record values) may point into it, so it stays with the
  // scene until the next load.
  std::shared_ptr<::vrk::io::VrkReader> recordFileReader;
};

}  // namespace quorvel::models
