// The scene's tile layers, made from the records of its tile file (see
// Scene.h and SceneTileFile.h).
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace quorvel::models {

namespace {

int32_t cellsAcross(int32_t size, int32_t tile, const char* what, int32_t sceneID) {
  if (size <= 0 || tile <= 0) {
    runtime::trace("Scene " + std::to_string(sceneID) + " - a scene " + what + " of " + std::to_string(size) +
                   " pixels in tiles of " + std::to_string(tile) + " gives no cells");
    return 0;
  }
  return size / tile;
}

}  // namespace

int32_t Scene::numColumns() const { return cellsAcross(sceneWidth, tileWidth, "width", ID); }
int32_t Scene::numRows() const { return cellsAcross(sceneHeight, tileHeight, "height", ID); }

std::shared_ptr<Scene::TileLayerTable> Scene::readRawLayers(const uint8_t* bytes, size_t size, int32_t count,
                                                            const std::string& file) {
  auto out = std::make_shared<TileLayerTable>();
  if (!bytes) return out;
  for (const auto& record : readTileFileRecords(bytes, size, count, file)) {
    auto layer = readRawLayer(record);
    (*out)[layer->layerID] = layer;
  }
  return out;
}

std::shared_ptr<scene::TileLayer> Scene::readRawLayer(const TileLayerRecord& record) {
  auto layer = std::make_shared<scene::TileLayer>(record.layerID, tileWidth, tileHeight, numColumns(), numRows());
  layer->scene = std::dynamic_pointer_cast<Scene>(weak_from_this().lock());
  if (sceneWidth > 0 && sceneHeight > 0 && tileWidth > 0 && tileHeight > 0)
    layer->grid = std::make_shared<physics::collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
  if (!animatedTiles) animatedTiles = std::make_shared<TileList>();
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

}  // namespace quorvel::models
