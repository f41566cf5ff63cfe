/*
 * Turns a sheet image into a bordered copy the renderer can sample, and tracks where each tile
 * sits in it. loadGraphics fetches the image and hands over to setupFLTileset, which has
 * convertPixels lay out the bordered copy and then registers one rectangle per tile, computed by
 * imageSourceForTile. Those two methods share one layout, a step of tile size plus 2 and an offset
 * of 1, and must change together. Both take their tile size from scaledSize, so a change of scale
 * calls for a reload. The last part exposes the class to scripts by name.
 */
#include "com/quorvel/models/scene/Tileset.h"

#include <cmath>

#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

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

// Products below 1, NaN and infinity all give 0, which convertPixels reads as "cuts no tiles". A
// side of 15 at scale 1.5 gives 22; a side of 1 at scale 0.5 gives 0.
int32_t Tileset::scaledSize(int32_t size) {
  const double scaled = double(size) * settings::EngineSettings::s.SCALE;
  if (!std::isfinite(scaled) || scaled < 1) return 0;
  return runtime::truncToInt(scaled);
}

std::string Tileset::sheetPath() const {
  return settings::EngineSettings::graphicsPath("tileset-" + std::to_string(ID) + ".png");
}

// Null covers both an identifier out of range and an empty entry, so callers need one test. The
// sign is checked before the cast, since a negative number would become a huge index.
std::shared_ptr<Tile> Tileset::tileAt(int32_t tileID) const {
  return tileID >= 0 && size_t(tileID) < tiles.size() ? tiles[size_t(tileID)] : nullptr;
}

void Tileset::loadGraphics() {
  if (graphicsLoaded) return;
  // Uncached: every load is a fresh image, ours to dispose.
  pixels = kit::Assets::getBitmapData(sheetPath(), false);
  for (const auto& tile : tiles)
    if (tile) tile->loadGraphics();
  // Needs pixels in place and must run before the disposal below, because the conversion reads the
  // image.
  setupFLTileset();
  // The converted copy inside flTileset stays usable.
  if (settings::Config::s.disposeImages && !readableImages && pixels) pixels->dispose();
  // Set last, so a load that throws midway leaves the flag false and can be tried again.
  graphicsLoaded = true;
}

void Tileset::unloadGraphics() {
  if (!graphicsLoaded) return;
  // The image may already have been disposed at the end of loadGraphics while pixels still points
  // to it, hence the readable test.
  if (pixels && pixels->readable()) pixels->dispose();
  pixels = nullptr;
  flTileset = nullptr;
  for (const auto& tile : tiles)
    if (tile) tile->unloadGraphics();
  graphicsLoaded = false;
}

// With -1 on a tileset that is not loaded, the unload does nothing and the load still runs. A
// single tile reload leaves the sheet, flTileset and sheetMap as they are. The redraw flag is
// raised even when the identifier has no tile.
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
  settings::EngineSettings::s.tileUpdated = true;
}

kit::Rectangle Tileset::imageSourceForTile(int32_t tileID, int32_t tileWidth, int32_t tileHeight) const {
  // The converted sheet's tile size: the image source must match it at
  // fractional scales too (15 pixels at 1.5 is 22, not 22.5).
  const int64_t tw = scaledSize(tileWidth), th = scaledSize(tileHeight);
  int64_t x = 0, y = 0;
  if (auto tile = tileAt(tileID)) {
    // The constructor and the setter keep framesAcross at 1 or more. Each tile of the
    // bordered sheet sits one pixel inside a border of its own.
    const int64_t fi = tile->frameIndex;
    // With 4 frames across and 32 pixel tiles, frame 5 is row 1, column 1, so x and y are both 32
    // + 2 + 1 = 35. convertPixels puts that tile at 1 * 34 + 1, the same 35.
    const int64_t row = fi / framesAcross - (fi % framesAcross < 0 ? 1 : 0);  // floor
    const int64_t col = fi % framesAcross;
    x = tw * col + 2 * col + 1;
    y = th * row + 2 * row + 1;
  }
  return kit::Rectangle(double(x), double(y), double(tw), double(th));
}

std::shared_ptr<kit::Rectangle> Tileset::getImageSourceForTile(int32_t tileID, int32_t tileWidth,
                                                               int32_t tileHeight) const {
  const kit::Rectangle r = imageSourceForTile(tileID, tileWidth, tileHeight);
  temp->setTo(r.x, r.y, r.width, r.height);
  return std::make_shared<kit::Rectangle>(r.x, r.y, r.width, r.height);
}

kit::BitmapDataPtr Tileset::convertPixels(const kit::BitmapDataPtr& image) const {
  if (!image) return nullptr;
  const int tw = scaledSize(tileWidth), th = scaledSize(tileHeight);
  // The counts come from the image, not from framesAcross and framesDown. Pixels beyond the last
  // whole tile are not copied: an image 100 wide with 32 pixel tiles gives 3 across and a copy 106
  // wide, whose last 4 columns stay transparent.
  int across = 0, down = 0;
  if (tw > 0 && th > 0) {
    across = image->width() / tw;
    down = image->height() / th;
  } else {
    runtime::trace("Tileset " + sID + " - a tile size of " + std::to_string(tileWidth) + " by " +
                   std::to_string(tileHeight) + " at scale " +
                   runtime::floatToString(settings::EngineSettings::s.SCALE) + " cuts no tiles from its sheet");
  }
  auto out = std::make_shared<kit::BitmapData>(image->width() + 2 * across, image->height() + 2 * down, true, 0);
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c)
      out->copyPixels(*image, kit::Rectangle(c * tw, r * th, tw, th), kit::Point(c * (tw + 2) + 1, r * (th + 2) + 1));
  // Second pass, over tiles already in place: the first loop repeats each tile's top and bottom
  // rows outward, the second its left and right columns. Every tile owns its ring, so no write
  // lands on a neighbour.
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c) {
      const int x0 = c * (tw + 2) + 1, y0 = r * (th + 2) + 1;
      for (int x = x0; x < x0 + tw; ++x) {
        out->setPixel32(x, y0 - 1, out->getPixel32(x, y0));
        out->setPixel32(x, y0 + th, out->getPixel32(x, y0 + th - 1));
      }
      for (int y = y0; y < y0 + th; ++y) {
        out->setPixel32(x0 - 1, y, out->getPixel32(x0, y));
        out->setPixel32(x0 + tw, y, out->getPixel32(x0 + tw - 1, y));
      }
    }
  return out;
}

void Tileset::setupFLTileset() {
  // Cleared before any early return, so rectangle ids of an earlier sheet do not survive a missing
  // image or a failed conversion.
  sheetMap.clear();
  if (!pixels) return;
  kit::BitmapDataPtr converted;
  // Catching the error here lets loadGraphics finish: the tileset then counts as loaded, with no
  // flTileset and an empty sheetMap.
  try {
    converted = convertPixels(pixels);
  } catch (const runtime::Error& e) {
    // A sheet whose bordered copy would exceed the image limits.
    runtime::trace("Tileset " + sID + " - its sheet cannot be converted: " + e.value().toString());
    flTileset = nullptr;
    return;
  }
  flTileset = std::make_shared<kit::Tileset>(converted);
  // The key is the tile's own tileID, while imageSourceForTile looks the tile up by index, so each
  // tile must sit at the index equal to its tileID.
  for (const auto& tile : tiles)
    if (tile) sheetMap[tile->tileID] = flTileset->addRect(imageSourceForTile(tile->tileID, tileWidth, tileHeight));
}

namespace {
// Returns the value so that a setter can check and assign in one expression; when it throws, the
// field keeps its old value.
int32_t atLeastOne(const Tileset& t, const char* field, int32_t v) {
  if (v < 1)
    runtime::throwText("Field " + std::string(field) + " of " + t.getClass().name() + " wants 1 or more, not " +
                       std::to_string(v));
  return v;
}
}  // namespace

// Setters here only store values. After a script changes the tiles, the frame counts or the tile
// size, flTileset and sheetMap still describe the old layout until setupFLTileset runs again.
HELIX_DEFINE_CLASS(Tileset, "com.quorvel.models.scene.Tileset", Resource) {
  using runtime::Dynamic;
  // Frames are found by dividing by them: below 1 is refused, as the
  // constructor refuses it.
  c.checkedProperty<int32_t>(
       "framesAcross", runtime::Nulls::refused, [](Tileset& t) { return t.framesAcross; },
       [](Tileset& t, int32_t v) { t.framesAcross = atLeastOne(t, "framesAcross", v); })
      .checkedProperty<int32_t>(
          "framesDown", runtime::Nulls::refused, [](Tileset& t) { return t.framesDown; },
          [](Tileset& t, int32_t v) { t.framesDown = atLeastOne(t, "framesDown", v); })
      .field("tileWidth", &Tileset::tileWidth)
      .field("tileHeight", &Tileset::tileHeight)
      .property(
          "tiles",
          [](Tileset& t) {
            // A new list on each read, holding the same Tile objects: adding or removing entries
            // changes the tileset only once the list is written back.
            return runtime::Dynamic::array(std::vector<runtime::Dynamic>(t.tiles.begin(), t.tiles.end()));
          },
          // Indexed by tile ID: an ID without a tile holds null.
          [](Tileset& t, const Dynamic& v) {
            // Filled aside and moved in at the end, so a list refused partway leaves the current
            // tiles untouched.
            std::vector<std::shared_ptr<Tile>> tiles;
            runtime::checkedList<Dynamic>(t.getClass(), "tiles", v, runtime::Nulls::refused, [&](const Dynamic& tile) {
              tiles.push_back(
                  runtime::checkedValue<std::shared_ptr<Tile>>(t.getClass(), "tiles", tile, runtime::Nulls::allowed));
            });
            t.tiles = std::move(tiles);
          })
      .field("readableImages", &Tileset::readableImages)
      .field("pixels", &Tileset::pixels)
      .checkedField("graphicsLoaded", &Tileset::graphicsLoaded)
      .checkedField("flTileset", &Tileset::flTileset, runtime::Nulls::allowed)
      .property(
          "sheetMap",
          [](Tileset& t) {
            auto map = runtime::Dynamic::intMap();
            // Copies entries in the order of sheetMap; as with tiles, edits to the returned map do
            // not reach the tileset.
            for (const auto& [id, rect] : t.sheetMap) map.intMapPtr()->items[id] = rect;
            return map;
          },
          // A tile ID the map lacks is drawn from the sheet's first rectangle.
          [](Tileset& t, const Dynamic& v) {
            tsl::ordered_map<int32_t, int32_t> map;
            runtime::checkedIntMap<int32_t>(t.getClass(), "sheetMap", v, runtime::Nulls::refused,
                                            [&map](int32_t id, int32_t rect) { map[id] = rect; });
            t.sheetMap = std::move(map);
          })
      .staticProperty("temp", [] { return runtime::Dynamic(Tileset::temp); })
      .method("getImageSourceForTile", &Tileset::getImageSourceForTile)
      .method("setupFLTileset", &Tileset::setupFLTileset)
      .method("convertPixels", &Tileset::convertPixels)
      .method("tileAt", &Tileset::tileAt);
}

}  // namespace quorvel::models::scene
