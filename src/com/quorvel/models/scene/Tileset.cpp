#include "com/quorvel/models/scene/Tileset.h"

#include "com/quorvel/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

Tileset::Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
                 int32_t tileWidth, int32_t tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)),
      readableImages(readableImages) {
  if (framesAcross < 1 || framesDown < 1)
    runtime::throwText("Tileset " + sID + " has " + std::to_string(framesAcross) + " frames across and " +
                       std::to_string(framesDown) + " down; a tileset needs at least one of each");
}

std::string Tileset::sheetPath() const {
  return EngineSettings::graphicsPath("tileset-" + std::to_string(ID) + ".png");
}

std::shared_ptr<Tile> Tileset::tileAt(int32_t tileID) const {
  return tileID >= 0 && size_t(tileID) < tiles.size() ? tiles[size_t(tileID)] : nullptr;
}

void Tileset::loadGraphics() {
  if (graphicsLoaded) return;
  pixels = kit::Assets::getBitmapData(sheetPath());
  for (const auto& tile : tiles)
    if (tile) tile->loadGraphics();
  graphicsLoaded = true;
}

void Tileset::unloadGraphics() {
  if (!graphicsLoaded) return;
  pixels = nullptr;
  for (const auto& tile : tiles)
    if (tile) tile->unloadGraphics();
  graphicsLoaded = false;
}

void Tileset::reloadGraphics(int32_t tileID) {
  if (tileID == -1) {
    unloadGraphics();
    loadGraphics();
    for (const auto& tile : tiles)
      if (tile) tile->updateSource = true;
  } else if (auto tile = tileAt(tileID)) {
    tile->unloadGraphics();
    tile->loadGraphics();
  }
  EngineSettings::s.tileUpdated = true;
}

std::shared_ptr<kit::Rectangle> Tileset::getImageSourceForTile(int32_t tileID, int32_t tileWidth,
                                                               int32_t tileHeight) const {
  const double scale = EngineSettings::s.SCALE;
  double x = 0, y = 0;
  if (auto tile = tileAt(tileID)) {
    // The constructor keeps framesAcross at 1 or more. Each tile of the
    // bordered sheet sits one pixel inside a border of its own.
    const int32_t fi = tile->frameIndex;
    const int64_t row = fi / framesAcross - (fi % framesAcross < 0 ? 1 : 0);  // floor
    const int64_t col = fi % framesAcross;
    x = double(int64_t(tileWidth) * col) * scale + 2.0 * double(col) + 1;
    y = double(int64_t(tileHeight) * row) * scale + 2.0 * double(row) + 1;
  }
  return std::make_shared<kit::Rectangle>(x, y, tileWidth * scale, tileHeight * scale);
}

HELIX_DEFINE_CLASS(Tileset, "com.quorvel.models.scene.Tileset", Resource) {
  // Read-only: frames are found by dividing by them.
  c.readOnly("framesAcross", &Tileset::framesAcross)
      .readOnly("framesDown", &Tileset::framesDown)
      .field("tileWidth", &Tileset::tileWidth)
      .field("tileHeight", &Tileset::tileHeight)
      .property(
          "tiles",
          [](Tileset& t) { return runtime::Dynamic::array(std::vector<runtime::Dynamic>(t.tiles.begin(), t.tiles.end())); },
          [](Tileset&, const runtime::Dynamic&) { runtime::throwText("A tileset's tiles cannot be replaced"); })
      .field("readableImages", &Tileset::readableImages)
      .field("pixels", &Tileset::pixels)
      .readOnly("graphicsLoaded", &Tileset::graphicsLoaded)
      .method("getImageSourceForTile", &Tileset::getImageSourceForTile)
      .method("tileAt", &Tileset::tileAt);
}

}  // namespace quorvel::models::scene
