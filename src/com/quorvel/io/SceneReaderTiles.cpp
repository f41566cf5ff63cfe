// The scene's tile layers, made from the records of its tile file (see
// SceneReader.h and SceneTileFile.h).
#include "com/quorvel/io/SceneReader.h"

#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace quorvel::io {

using models::Scene;
namespace scene = models::scene;

std::shared_ptr<Scene::TileLayerTable> SceneReader::readRawLayers(const uint8_t* bytes, size_t size, int32_t count,
                                                                  const std::string& file) {
  auto out = std::make_shared<Scene::TileLayerTable>();
  if (!bytes) return out;
  for (const auto& record : readTileFileRecords(bytes, size, count, file)) {
    auto layer = readRawLayer(record);
    (*out)[layer->layerID] = layer;
  }
  return out;
}

std::shared_ptr<scene::TileLayer> SceneReader::readRawLayer(const TileLayerRecord& record) {
  auto layer = std::make_shared<scene::TileLayer>(record.layerID, scene_.tileWidth, scene_.tileHeight,
                                                  scene_.numColumns(), scene_.numRows());
  layer->scene = sharedScene();
  auto& animatedTiles = scene_.animatedTiles;
  const Scene& s = scene_;
  if (s.sceneWidth > 0 && s.sceneHeight > 0 && s.tileWidth > 0 && s.tileHeight > 0)
    layer->grid = std::make_shared<physics::collision::Grid>(s.sceneWidth, s.sceneHeight, s.tileWidth, s.tileHeight);
  if (!animatedTiles) animatedTiles = std::make_shared<Scene::TileList>();
  // The layer's own size: it has no cells when the scene's sizes make none.
  const int64_t cols = layer->numCols, cells = int64_t(layer->numRows) * cols;
  int64_t at = 0;  // row-major cell index
  // One lookup per tileset of the record, not one per run.
  std::shared_ptr<scene::Tileset> tileset;
  int32_t tilesetID = -1;
  for (const TileRun& run : record.runs) {
    if (at >= cells) break;  // cells past the last row are not recorded
    if (run.length <= 0) continue;
    const int64_t end = std::min<int64_t>(at + run.length, cells);
    if (run.tilesetID != tilesetID) {
      tilesetID = run.tilesetID;
      tileset = nullptr;
      if (tilesetID != -1)
        if (auto resource = gameResource(tilesetID)) tileset = std::dynamic_pointer_cast<scene::Tileset>(resource);
    }
    const auto tile = tileset ? tileset->tileAt(run.tileID) : nullptr;
    // A new layer's cells are empty already: a run of no tile only moves on.
    if (!tile) {
      at = end;
      continue;
    }
    const int32_t autotile = run.autotile < 0 ? -(int32_t(run.autotile) + 1) : run.autotile;
    for (; at < end; ++at) {
      const int32_t row = int32_t(at / cols), col = int32_t(at % cols);
      layer->setTileAt(row, col, tile, false);
      layer->autotileData[size_t(row)][size_t(col)] = autotile;
      if (tile->collisionID >= 0 && layer->grid) layer->grid->setTile(col, row, true);
    }
    if (tile->isAnimated() && std::find(animatedTiles->begin(), animatedTiles->end(), tile) == animatedTiles->end())
      animatedTiles->push_back(tile);
  }
  return layer;
}

}  // namespace quorvel::io
