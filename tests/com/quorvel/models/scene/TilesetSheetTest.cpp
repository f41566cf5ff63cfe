/*
 * Checks how a tileset turns its sheet image into the bordered display sheet, and how that sheet
 * is loaded, disposed, unloaded and reloaded. The first tests call convertPixels directly on a
 * generated pattern and compare the result with getImageSourceForTile, since both must agree on
 * the layout. The later ones read a whole tileset record through the fixture, which has to serve
 * the images first because an active atlas loads the graphics during the read.
 */
#include <gtest/gtest.h>

#include "TilesetFixture.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::scene::Tile;
using quorvel::models::scene::Tileset;

// A pixel of its own at every point of every tile: tile (c, r), pixel (x, y).
uint32_t pixelOf(int c, int r, int x, int y) {
  // The red byte identifies the tile: in a sheet of 3 by 2 it is 1, 41, 81, 121, 161 or 201. A
  // wider or taller sheet breaks this, as column 3 of row 0 would also give 121. Adding 1 to x and
  // y, and full alpha, keep each pixel distinct from the transparent 0.
  return 0xFF000000u | uint32_t(c * 40 + r * 120 + 1) << 16 | uint32_t(x + 1) << 8 | uint32_t(y + 1);
}

std::shared_ptr<kit::BitmapData> patternSheet(int across, int down, int tile) {
  auto sheet = std::make_shared<kit::BitmapData>(across * tile, down * tile, true, 0);
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c)
      for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x) sheet->setPixel32(c * tile + x, r * tile + y, pixelOf(c, r, x, y));
  return sheet;
}

// A tile's ID is its position in `frames`, so {0, 4} makes tile 1 show frame 4. The sheet is 3
// frames across and 2 down, which the tests' own column and row arithmetic relies on.
std::shared_ptr<Tileset> bareTileset(int32_t tileSize, const std::vector<int32_t>& frames) {
  std::vector<std::shared_ptr<Tile>> tiles;
  for (int32_t frame : frames)
    tiles.push_back(std::make_shared<Tile>(int32_t(tiles.size()), -1, "", frame, std::vector<int32_t>{100}, nullptr,
                                           nullptr, std::weak_ptr<Tileset>()));
  return std::make_shared<Tileset>(5, 0, "Sheet", 3, 2, tileSize, tileSize, true, tiles);
}

// The fixture saves the engine settings and the config before each test and puts them back
// afterwards, so these tests change SCALE and disposeImages without restoring them.
class TilesetSheetTest : public testing_support::TilesetFixture {};

// The bordered copy: every tile lands one pixel inside a border of its own
// that repeats its edge pixels, corners transparent, and the tile's image
// source points at exactly those pixels, at whole and fractional scales.
TEST_F(TilesetSheetTest, ConvertedSheetsBorderEveryTileAndSourcesPointAtIt) {
  struct Case {
    double scale;
    int32_t tileSize;
    int side;  // the tile side in the scale folder's sheet
    int width, height;
    kit::Rectangle frame4;
  };
  // Each tile takes side + 2 pixels: at scale 1 that is 18, so the sheet is 3 * 18 = 54 by 2 * 18
  // = 36, and frame 4, in column 1 of row 1, starts at 18 + 1 = 19. At scale 1.5 the step is 24,
  // giving 72 by 48 and a start of 25.
  const std::vector<Case> cases = {
      {1, 16, 16, 54, 36, kit::Rectangle(19, 19, 16, 16)},
      {2, 16, 32, 102, 68, kit::Rectangle(35, 35, 32, 32)},
      // 15 × 1.5 = 22.5: sheet and source both use 22.
      {1.5, 15, 22, 72, 48, kit::Rectangle(25, 25, 22, 22)},
  };
  for (const auto& c : cases) {
    EngineSettings::s.SCALE = c.scale;
    auto tileset = bareTileset(c.tileSize, {0, 4, 1, 5});
    const auto converted = tileset->convertPixels(patternSheet(3, 2, c.side));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->width(), c.width) << c.scale;
    EXPECT_EQ(converted->height(), c.height) << c.scale;
    const auto r4 = tileset->getImageSourceForTile(1, c.tileSize, c.tileSize);
    EXPECT_EQ(std::make_tuple(r4->x, r4->y, r4->width, r4->height),
              std::make_tuple(c.frame4.x, c.frame4.y, c.frame4.width, c.frame4.height))
        << c.scale;
    for (int32_t id = 0; id < 4; ++id) {
      const int fi = tileset->tiles[size_t(id)]->frameIndex, col = fi % 3, row = fi / 3;
      const auto r = tileset->getImageSourceForTile(id, c.tileSize, c.tileSize);
      // A wrong side ends the test here, before the loops below compare pixels at positions that
      // depend on it.
      ASSERT_EQ(int(r->width), c.side) << c.scale << " tile " << id;
      const int x0 = int(r->x), y0 = int(r->y), n = c.side;
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          ASSERT_EQ(converted->getPixel32(x0 + x, y0 + y), pixelOf(col, row, x, y))
              << c.scale << " tile " << id << " at " << x << "," << y;
      // The border repeats the nearest edge pixel, so sampling just outside a tile picks up its
      // own colour and not its neighbour's.
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(converted->getPixel32(x0 + i, y0 - 1), pixelOf(col, row, i, 0)) << c.scale << " top " << i;
        EXPECT_EQ(converted->getPixel32(x0 + i, y0 + n), pixelOf(col, row, i, n - 1)) << c.scale << " bottom " << i;
        EXPECT_EQ(converted->getPixel32(x0 - 1, y0 + i), pixelOf(col, row, 0, i)) << c.scale << " left " << i;
        EXPECT_EQ(converted->getPixel32(x0 + n, y0 + i), pixelOf(col, row, n - 1, i)) << c.scale << " right " << i;
      }
      for (const auto& [cx, cy] : {std::pair{x0 - 1, y0 - 1}, {x0 + n, y0 - 1}, {x0 - 1, y0 + n}, {x0 + n, y0 + n}})
        EXPECT_EQ(converted->getPixel32(cx, cy), 0u) << c.scale << " corner of tile " << id;
    }
  }
}

// Zero, negative and NaN products all count as a tile size of 0. The converted sheet then keeps
// the 48 pixels of its source width and stays blank, and a null image converts to null.
TEST_F(TilesetSheetTest, ATileSizeOfZeroCutsNoTilesAndDividesByNothing) {
  testing_support::TraceCapture traces;
  for (const auto& [scale, size] : std::vector<std::pair<double, int32_t>>{{1, 0}, {1, -4}, {0, 16}, {NAN, 16}}) {
    EngineSettings::s.SCALE = scale;
    auto tileset = bareTileset(size, {0, 1});
    const auto converted = tileset->convertPixels(patternSheet(3, 2, 16));
    ASSERT_TRUE(converted) << scale << " " << size;
    EXPECT_EQ(converted->width(), 48) << "no tiles, no borders";
    EXPECT_EQ(converted->getPixel32(0, 0), 0u);
    // The border arithmetic still runs with a side of 0: tile 1 shows frame 1, so x = 1 * (0 + 2)
    // + 1 = 3 and y = 1, with an empty size.
    const auto r = tileset->getImageSourceForTile(1, size, size);
    EXPECT_EQ(std::make_tuple(r->x, r->y, r->width, r->height), std::make_tuple(3.0, 1.0, 0.0, 0.0))
        << scale << " " << size;
  }
  EXPECT_TRUE(traces.contains("Tileset 5,Sheet - a tile size of 0 by 0 at scale 1 cuts no tiles from its sheet"));
  EXPECT_FALSE(bareTileset(16, {0})->convertPixels(nullptr));
}

// Rectangles are made per tile, not per frame: the sheet has 4 frames, yet there are 5 rectangles,
// since tiles 3 and 4 both use frame 2. sheetMap leads from a tile ID to its rectangle's index.
TEST_F(TilesetSheetTest, LoadingBuildsTheDisplaySheetWithOneRectanglePerTileInTileOrder) {
  serveImages();
  auto tileset = readTileset();
  ASSERT_TRUE(tileset && tileset->graphicsLoaded);
  ASSERT_TRUE(tileset->flTileset);
  EXPECT_EQ(tileset->flTileset->numRects(), 5);
  std::vector<std::pair<int32_t, int32_t>> ids(tileset->sheetMap.begin(), tileset->sheetMap.end());
  EXPECT_EQ(ids, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  // Tile 1 shows frame 3: the sheet's bottom-right tile, bordered at (11, 11).
  const auto rect = tileset->flTileset->getRect(tileset->sheetMap.at(1));
  EXPECT_EQ(std::make_tuple(rect.x, rect.y, rect.width, rect.height), std::make_tuple(11.0, 11.0, 8.0, 8.0));
  const auto& converted = *tileset->flTileset->bitmapData;
  EXPECT_EQ(converted.getPixel32(11, 11), sheetColour(3));
  EXPECT_EQ(converted.getPixel32(10, 10), 0u);
  EXPECT_TRUE(tileset->pixels && tileset->pixels->readable()) << "readable images are kept";

  // Unloading disposes the tileset's sheet, so sharing the library's cached image would leave
  // later loads with a disposed one.
  const auto cached = kit::Assets::getBitmapData(quorvel::settings::EngineSettings::graphicsPath("tileset-30.png"));
  ASSERT_TRUE(cached);
  EXPECT_NE(cached, tileset->pixels) << "the sheet is a fresh image, not the library's cached one";
}

TEST_F(TilesetSheetTest, UnreadableSheetsAreDisposedOnceConvertedWhenImagesMayBeDisposed) {
  serveImages();
  // Only a sheet that is not marked readable, with disposal allowed, is given up. The pointer
  // stays set even then, so readable() is what tells the difference. The second row also shows
  // that a new load gets a usable sheet after the first row disposed its own.
  for (const auto& [dispose, readable, kept] :
       std::vector<std::tuple<bool, bool, bool>>{{true, false, false}, {true, true, true}, {false, false, true}}) {
    quorvel::settings::Config::s.disposeImages = dispose;
    auto tileset = readTileset(1, readable);
    ASSERT_TRUE(tileset->pixels);
    EXPECT_EQ(tileset->pixels->readable(), kept) << dispose << readable;
    ASSERT_TRUE(tileset->flTileset);
    EXPECT_TRUE(tileset->flTileset->bitmapData->readable()) << "the converted copy stays usable";
  }
}

TEST_F(TilesetSheetTest, AMissingSheetBuildsNoDisplaySheetButStillLoads) {
  serveImages(TILE, false);
  auto tileset = readTileset();
  EXPECT_TRUE(tileset->graphicsLoaded);
  EXPECT_FALSE(tileset->pixels);
  EXPECT_FALSE(tileset->flTileset);
  EXPECT_TRUE(tileset->sheetMap.empty());
  EXPECT_TRUE(tileset->tiles[2]->data) << "the tiles' own strips load anyway";
}

TEST_F(TilesetSheetTest, UnloadAndReloadFollowTheirTileOrTheWholeSet) {
  serveImages();
  auto tileset = readTileset(2);  // atlas 2 is inactive: nothing loads yet
  EXPECT_FALSE(tileset->graphicsLoaded);
  EXPECT_FALSE(tileset->pixels);
  tileset->loadGraphics();
  // Holding these pointers keeps the old objects alive, so the disposal can be seen after the
  // tileset has let go of the sheet.
  const auto sheet = tileset->pixels;
  const auto display = tileset->flTileset;
  tileset->loadGraphics();
  EXPECT_EQ(tileset->flTileset, display) << "a loaded tileset does not load again";

  tileset->unloadGraphics();
  EXPECT_FALSE(tileset->graphicsLoaded);
  EXPECT_FALSE(tileset->pixels);
  EXPECT_FALSE(tileset->flTileset);
  EXPECT_FALSE(sheet->readable()) << "the sheet was disposed";
  EXPECT_EQ(tileset->sheetMap.size(), 5u) << "the sheet map keeps its entries";
  for (const auto& tile : tileset->tiles) {
    EXPECT_FALSE(tile->pixels || tile->data) << tile->tileID;
    for (const auto& variant : tile->autotiles) EXPECT_FALSE(variant->pixels || variant->data) << tile->tileID;
  }

  tileset->loadGraphics();
  // Loading may leave these flags raised; clearing them first ties the checks below to the reload
  // calls.
  for (const auto& tile : tileset->tiles) tile->updateSource = false;
  EngineSettings::s.tileUpdated = false;
  const auto strip = tileset->tiles[2]->data;
  const auto otherStrip = tileset->tiles[4]->autotiles[0]->data;
  // An ID from 0 up reloads just that tile's images, while -1 below rebuilds the whole set. All
  // three calls raise tileUpdated, which is why it is cleared before each.
  tileset->reloadGraphics(2);
  EXPECT_NE(tileset->tiles[2]->data, strip) << "tile 2 reloaded";
  EXPECT_EQ(tileset->tiles[4]->autotiles[0]->data, otherStrip) << "tile 4 did not";
  EXPECT_TRUE(EngineSettings::s.tileUpdated);

  EngineSettings::s.tileUpdated = false;
  tileset->reloadGraphics(99);
  EXPECT_TRUE(EngineSettings::s.tileUpdated) << "an unknown tile only marks the layers";

  EngineSettings::s.tileUpdated = false;
  tileset->reloadGraphics(-1);
  EXPECT_NE(tileset->flTileset, display);
  EXPECT_TRUE(tileset->graphicsLoaded);
  for (const auto& tile : tileset->tiles) EXPECT_TRUE(tile->updateSource) << tile->tileID;
  EXPECT_TRUE(EngineSettings::s.tileUpdated);
}

}  // namespace
