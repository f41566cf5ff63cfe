/*
 * Checks the grid of tiles behind a scene layer and the tilemaps it draws them into. Placing a
 * tile fills a cell and may choose autotile variants; draw then walks the cells that the screen
 * can show and puts display tiles into one tilemap for a sheet, reusing tilemaps from earlier
 * draws. Source rectangles are kept in a static cache shared by layers, while the tilemaps belong
 * to one layer. The first tests need no images; the later ones use a fixture that has to serve its
 * images before the tileset is read.
 */
#include "com/quorvel/models/scene/TileLayer.h"

#include <gtest/gtest.h>

#include <map>

#include "TilesetFixture.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/scene/Autotile.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::scene::Tile;
using quorvel::models::scene::TileLayer;
using quorvel::models::scene::Tileset;

// The tile has no tileset, so it suits tests of the grid itself, which need an object to store and
// compare but nothing to draw.
std::shared_ptr<Tile> looseTile(int32_t id = 0) {
  return std::make_shared<Tile>(id, -1, "", 0, std::vector<int32_t>{100}, nullptr, nullptr, std::weak_ptr<Tileset>());
}

// Counts the display tiles in the tilemaps, not the filled cells of the grid. The two differ when
// a cell is out of view or its tile has no image.
int placedTiles(const TileLayer& layer) {
  int n = 0;
  for (const auto& [sheet, map] : layer.tilemaps) n += map->numTiles();
  return n;
}

TEST(TileLayerTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites) {
  // The sizes are given as six columns, then four rows, whereas cells are addressed row first.
  // That makes {0, 6} and {4, 0} the first cells past the two edges.
  TileLayer layer(3, 16, 16, 6, 4);
  const auto tile = looseTile();
  for (const auto& [row, col] :
       std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {0, -1}, {0, 6}, {4, 0}, {INT32_MAX, 0}, {0, INT32_MIN}}) {
    layer.setTileAt(row, col, tile);
    EXPECT_FALSE(layer.getTileAt(row, col)) << row << "," << col;
    // An ignored write must not end noTiles either, although a real tile was passed.
    EXPECT_TRUE(layer.noTiles) << row << "," << col;
  }
  // Goes through the stored cells directly, in case an outside index had landed in a neighbouring
  // row.
  for (const auto& row : layer.rows)
    for (const auto& cell : row) EXPECT_FALSE(cell);
}

TEST(TileLayerTest, PlacingATileResetsItsAutotileValueAndEndsNoTiles) {
  TileLayer layer(0, 16, 16, 8, 4);
  ASSERT_EQ(layer.rows.size(), 4u);
  ASSERT_EQ(layer.rows[0].size(), 8u);
  layer.setTileAt(2, 5, nullptr);
  EXPECT_TRUE(layer.noTiles) << "placing nothing never ends noTiles";
  const auto tile = looseTile();
  // A value other than 0 is planted first, because a fresh cell holds 0 already and the reset
  // would not show.
  layer.autotileData[2][5] = 9;
  layer.setTileAt(2, 5, tile);
  EXPECT_EQ(layer.getTileAt(2, 5), tile);
  // With row and column swapped, this read would find the tile. As it is, row 5 lies outside the
  // four rows and reads empty.
  EXPECT_FALSE(layer.getTileAt(5, 2)) << "row first";
  EXPECT_EQ(layer.autotileData[2][5], 0);
  EXPECT_FALSE(layer.noTiles);
  layer.setTileAt(2, 5, nullptr);
  // The flag means that nothing has been placed since creation or the last clear(); it is not
  // worked out again from the cells.
  EXPECT_FALSE(layer.noTiles) << "emptying the cell does not bring noTiles back";
}

TEST(TileLayerTest, SizesOfZeroOrBelowGiveNoCells) {
  testing_support::TraceCapture traces;
  // Apart from sizes of zero or below, the last entry asks for 2^20 by 2^20 cells. Their product,
  // 2^40, does not fit in 32 bits, and such a grid is refused as well.
  const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> sizes = {
      {0, 16, 10, 10}, {16, -1, 10, 10}, {16, 16, -3, 10}, {16, 16, 10, -1}, {16, 16, 1 << 20, 1 << 20}};
  for (const auto& [tw, th, cols, rows] : sizes) {
    TileLayer layer(4, tw, th, cols, rows);
    EXPECT_EQ(layer.numRows, 0);
    EXPECT_EQ(layer.numCols, 0);
    EXPECT_TRUE(layer.rows.empty());
    // Writing and drawing must still be harmless without cells, since the layer object exists even
    // though its grid was refused.
    layer.setTileAt(0, 0, looseTile());
    layer.draw(0, 0);
    EXPECT_TRUE(layer.noTiles);
    EXPECT_EQ(layer.numChildren(), 0);
  }
  // The text belongs to the first entry of the table, and the capture has to exist before that
  // layer is constructed.
  EXPECT_TRUE(traces.contains("Tile layer 4 - tiles of 0 by 16 pixels in 10 by 10 cells make no grid"));
}

TEST(TileLayerTest, DrawingALayerWithoutTilesPlacesNothing) {
  TileLayer layer(0, 16, 16, 8, 4);
  layer.setTileAt(1, 1, nullptr);
  layer.draw(0, 0);
  // No tilemap is created ahead of need, so a layer without tiles adds nothing to the display
  // list.
  EXPECT_EQ(layer.numChildren(), 0) << "not even a tilemap";
}

TEST(TileLayerTest, FlagsAndOperationsAreReachableByName) {
  quorvel::engine::startup();
  const runtime::Class& cls = TileLayer::staticClass();
  // The multiplier separates tilesets in the cache keys: tile 2 of tileset 30 has the key 30 *
  // 1000000 + 2 = 30000002.
  EXPECT_EQ(cls.getStatic("TILESET_CACHE_MULTIPLIER"), runtime::Dynamic(1000000));
  const auto flags = cls.getStatic("autotileFlagPointMap");
  ASSERT_TRUE(flags.isIntMap());
  const auto& items = flags.intMapPtr()->items;
  ASSERT_EQ(items.size(), 8u);
  // The list follows the order in which the map yields its flags, which is not numeric: 8 comes
  // before 4. An offset is a step in columns, then rows, with y growing downwards, so 128 at (0,
  // 1) is the cell below.
  const std::vector<std::tuple<int32_t, double, double>> offsets = {{1, -1, -1}, {2, 1, -1},  {8, -1, 1},  {4, 1, 1},
                                                                    {32, 0, -1}, {128, 0, 1}, {16, -1, 0}, {64, 1, 0}};
  size_t i = 0;
  for (const auto& [flag, point] : items) {
    const auto p = point.as<kit::Point>();
    ASSERT_TRUE(p);
    // Advancing i here stays within the list, because the item count was asserted to be 8 before
    // the loop.
    EXPECT_EQ(std::make_tuple(flag, p->x, p->y), offsets[i++]);
  }
  EXPECT_EQ(quorvel::models::scene::Autotile::staticClass().getStatic("SIDE_B"), runtime::Dynamic(128));

  // (layerID, scene, numCols, numRows): the scene's tiles size the cells.
  auto scene = std::make_shared<quorvel::models::Scene>(9, "tiles");
  scene->tileWidth = 16;
  scene->tileHeight = 8;
  // Creation by name takes a scene where the C++ constructor used above takes two tile sizes. The
  // 4 is the column count and the 3 the row count, so cell (2, 3) used below is the last one.
  auto made = runtime::createInstance("com.quorvel.models.scene.TileLayer",
                                      std::vector<runtime::Dynamic>{1, runtime::Dynamic(scene), 4, 3});
  ASSERT_TRUE(made);
  runtime::Dynamic layer(made);
  EXPECT_EQ(layer.get("numRows"), runtime::Dynamic(3));
  EXPECT_EQ(layer.get("tileHeight"), runtime::Dynamic(8));
  EXPECT_EQ(layer.get("scene").as<quorvel::models::Scene>(), scene);
  const auto tile = looseTile();
  layer.callMethod("setTileAt", std::vector<runtime::Dynamic>{2, 3, runtime::Dynamic(tile)});
  EXPECT_EQ(layer.callMethod("getTileAt", std::vector<runtime::Dynamic>{2, 3}).as<Tile>(), tile);
  // The rows field reads the same cells as getTileAt, row first, so a write by name is visible
  // both ways.
  EXPECT_EQ(layer.get("rows").at(2).at(3).as<Tile>(), tile);
  EXPECT_FALSE(layer.get("noTiles").toBool());
}

class TileLayerDrawTest : public testing_support::TilesetFixture {
 protected:
  struct Placed {
    int id;
    double x, y;
    // Lets whole vectors of placed tiles be compared in one expectation, which covers their order
    // as well as ids and positions.
    bool operator==(const Placed&) const = default;
  };
  // Gives the test library a readable form for failures, such as {0 at 192,64}.
  friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.id << " at " << p.x << "," << p.y << "}";
  }
  // Every tilemap's sheet and display tiles, in stacking order.
  static std::vector<std::pair<kit::TilesetPtr, std::vector<Placed>>> contents(const TileLayer& layer) {
    std::vector<std::pair<kit::TilesetPtr, std::vector<Placed>>> out;
    for (const auto& child : layer.children()) {
      auto map = std::dynamic_pointer_cast<kit::Tilemap>(child);
      if (!map) continue;
      std::vector<Placed> tiles;
      for (const auto& t : map->tiles()) tiles.push_back({t->id, t->x, t->y});
      out.emplace_back(map->tileset, tiles);
    }
    return out;
  }
};

TEST_F(TileLayerDrawTest, OnlyTheCellsTheScreenCanShowAreDrawn) {
  serveImages();
  const auto tileset = readTileset();
  const auto tile = tileset->tiles[0];
  struct Case {
    double scale;
    int32_t viewX, viewY;
    int32_t firstCol, endCol, firstRow, endRow;
  };
  // A 320 by 240 screen over 32-pixel tiles: 10 + 2 columns, 7 + 2 rows.
  const std::vector<Case> cases = {
      {1, 100, 0, 3, 15, 0, 9}, {1, -40, 0, 0, 11, 0, 9},        // the first column is -1, skipped
      {1, 0, -40, 0, 12, 0, 8}, {1, 1200, 600, 37, 40, 18, 20},  // as far as the grid reaches
      {2, 200, 0, 3, 15, 0, 9}, {1.5, 100, 50, 2, 14, 1, 10},
  };
  for (const auto& c : cases) {
    EngineSettings::s.SCALE = c.scale;
    TileLayer layer(0, 32, 32, 40, 20);
    // The whole grid is filled, so the range drawn is limited by the view and the edges and not by
    // gaps.
    for (int32_t r = 0; r < 20; ++r)
      for (int32_t col = 0; col < 40; ++col) layer.setTileAt(r, col, tile);
    layer.draw(c.viewX, c.viewY);
    std::vector<Placed> expected;
    // The order counts too: display tiles are expected row by row. Their positions are the cell
    // times the scaled tile size, without the view, so they are coordinates within the layer.
    for (int32_t r = c.firstRow; r < c.endRow; ++r)
      for (int32_t col = c.firstCol; col < c.endCol; ++col)
        expected.push_back({0, col * 32 * c.scale, r * 32 * c.scale});
    const auto drawn = contents(layer);
    // The same tile fills every cell, so a single sheet and hence a single tilemap is enough.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].first, tileset->flTileset);
    EXPECT_EQ(drawn[0].second, expected) << "scale " << c.scale << " view " << c.viewX << "," << c.viewY;
  }
  EngineSettings::s.SCALE = 2;
  TileLayer layer(0, 32, 32, 40, 20);
  layer.setTileAt(1, 3, tile);
  layer.draw(200, 0);
  // Column 3 and row 1 times 64 give 192 and 64, the same position whatever the view.
  EXPECT_EQ(contents(layer)[0].second, (std::vector<Placed>{{0, 192, 64}}));
}

TEST_F(TileLayerDrawTest, TilesDrawFromTheirSheetsAndAnimatedTilesChangeFrame) {
  serveImages();
  // Set before drawing because the tilemaps are expected to take their smoothing from it.
  quorvel::settings::Config::s.antialias = true;
  const auto tileset = readTileset();
  const auto& tiles = tileset->tiles;
  TileLayer layer(0, TILE, TILE, 10, 6);
  layer.setTileAt(0, 0, tiles[0]);
  layer.setTileAt(0, 1, tiles[1]);
  layer.setTileAt(1, 0, tiles[2]);
  layer.setTileAt(2, 2, tiles[3]);  // alone: pattern 255, the variant without corners
  layer.setTileAt(4, 4, tiles[4]);  // a pair: patterns 191 and 239, variant A
  layer.setTileAt(4, 5, tiles[4]);
  // The stored number is an index into the tile's autotiles, which is how the sheets expected
  // below are picked: 2 for the tile on its own, 1 for both halves of the pair.
  EXPECT_EQ(layer.autotileData[2][2], 2);
  EXPECT_EQ(layer.autotileData[4][4], 1);
  EXPECT_EQ(layer.autotileData[4][5], 1);
  // As the engine does when it builds a scene's layers.
  for (const auto& t : tiles) t->currFrame = 0, t->currTime = 0, t->updateSource = true;
  layer.draw(0, 0);

  using Contents = std::vector<std::pair<kit::TilesetPtr, std::vector<Placed>>>;
  const kit::TilesetPtr animated = tiles[2]->data, pair = tiles[4]->autotiles[1]->data;
  // Four sheets give four tilemaps, stacked in the order in which a walk row by row first meets
  // them. Tiles on the common sheet show their own ids, 0 and 1, whereas the animated tile and the
  // autotiles have a strip to themselves and show the frame number. Cell (4, 5) stands at 5 * 8 =
  // 40 and 4 * 8 = 32.
  EXPECT_EQ(contents(layer), (Contents{
                                 {tileset->flTileset, {{0, 0, 0}, {1, 8, 0}}},
                                 {animated, {{0, 0, 8}}},
                                 {tiles[3]->autotiles[2]->data, {{0, 16, 16}}},
                                 {pair, {{0, 32, 32}, {0, 40, 32}}},
                             }));
  // Drawing takes the flag down, so a later draw can tell which tiles have changed frame since.
  for (const auto& t : tiles) EXPECT_FALSE(t->updateSource) << "refreshed: tile " << t->tileID;
  for (const auto& child : layer.children()) {
    auto map = std::dynamic_pointer_cast<kit::Tilemap>(child);
    EXPECT_EQ(map->tilemapWidth(), 640);
    EXPECT_EQ(map->tilemapHeight(), 480);
    EXPECT_TRUE(map->smoothing);
  }

  // The 110 is enough to move both tiles on to frame 1 and raise their flag; the other tiles are
  // not updated and must look the same after the redraw.
  tiles[2]->update(110);
  tiles[4]->update(110);
  ASSERT_TRUE(tiles[2]->updateSource);
  layer.draw(0, 0);
  const auto again = contents(layer);
  ASSERT_EQ(again.size(), 4u) << "the tilemaps are reused";
  EXPECT_EQ(again[1].second, (std::vector<Placed>{{1, 0, 8}})) << "the animated tile shows frame 1";
  EXPECT_EQ(again[3].second, (std::vector<Placed>{{1, 32, 32}, {1, 40, 32}})) << "so does the animated autotile";
  EXPECT_EQ(again[0].second, (std::vector<Placed>{{0, 0, 0}, {1, 8, 0}}));
  // The cache is keyed by tile and not by frame, so the animated tile's rectangle has to be
  // replaced when its frame changes. Frame 1 of an 8 pixel wide strip starts at x 8.
  const auto source = TileLayer::cacheSource.at(TileLayer::tileKey(30, 2));
  EXPECT_EQ(std::make_tuple(source.x, source.width), std::make_tuple(8.0, 8.0)) << "frame 1 of the strip";

  EngineSettings::s.SCALE = 1.5;
  // Existing tilemaps are resized in place without a new draw: 640 * 1.5 = 960 and 480 * 1.5 =
  // 720.
  layer.updateScale();
  for (const auto& child : layer.children()) {
    auto map = std::dynamic_pointer_cast<kit::Tilemap>(child);
    EXPECT_EQ(std::make_pair(map->tilemapWidth(), map->tilemapHeight()), std::make_pair(960, 720));
  }
}

TEST_F(TileLayerDrawTest, AnAbsentSheetOrTilesetDrawsNothing) {
  // The false leaves the common sheet without an image, while the animated tile still gets its own
  // strip. One layer can thus hold a tile that draws and one that does not.
  serveImages(TILE, false);
  auto tileset = readTileset();
  ASSERT_FALSE(tileset->flTileset);
  TileLayer layer(0, TILE, TILE, 4, 4);
  layer.setTileAt(0, 0, tileset->tiles[0]);
  layer.setTileAt(0, 1, tileset->tiles[2]);
  tileset->tiles[2]->currFrame = 0;
  // Asking for the tilemap of a null sheet must give null and not create an entry for it.
  EXPECT_FALSE(layer.getTilemap(nullptr));
  layer.draw(0, 0);
  const auto drawn = contents(layer);
  ASSERT_EQ(drawn.size(), 1u) << "only the animated tile, from its own strip";
  // The tile in column 1 keeps its place at x 8; the undrawable tile before it does not shift it.
  EXPECT_EQ(drawn[0].second, (std::vector<Placed>{{0, 8, 0}}));

  // A tile kept after its tileset is gone.
  const auto orphan = tileset->tiles[2];
  tileset.reset();
  TileLayer other(0, TILE, TILE, 4, 4);
  // The cell still holds the tile through its shared pointer, so the draw does reach it and has to
  // cope with a tileset that cannot be found any more.
  other.setTileAt(0, 0, orphan);
  other.draw(0, 0);
  EXPECT_EQ(placedTiles(other), 0);
}

TEST_F(TileLayerDrawTest, LayersShareTheSourceCacheButNotTheirTilemaps) {
  serveImages();
  const auto tileset = readTileset();
  TileLayer a(0, TILE, TILE, 4, 4), b(1, TILE, TILE, 4, 4);
  // Both layers hold the same three cells. Tile 0 appears twice in each, which must not add a
  // second cache entry or a third tilemap.
  for (auto* layer : {&a, &b}) {
    layer->setTileAt(0, 0, tileset->tiles[0]);
    layer->setTileAt(1, 1, tileset->tiles[2]);
    layer->setTileAt(2, 2, tileset->tiles[0]);
    layer->draw(0, 0);
  }
  std::vector<int64_t> keys;
  for (const auto& [key, rect] : TileLayer::cacheSource) keys.push_back(key);
  // Sorted so that the comparison does not depend on the order in which the cache is iterated.
  std::sort(keys.begin(), keys.end());
  // The exact list holds only if the cache was empty when the test began, since entries of other
  // tests would show up here.
  EXPECT_EQ(keys, (std::vector<int64_t>{30000000, 30000002}));
  const auto sheet = TileLayer::cacheSource.at(30000000);
  // On the common sheet the first tile starts one pixel in from both edges and is 8 wide.
  EXPECT_EQ(std::make_tuple(sheet.x, sheet.y, sheet.width), std::make_tuple(1.0, 1.0, 8.0));
  ASSERT_EQ(a.tilemaps.size(), 2u);
  for (const auto& [key, map] : a.tilemaps) {
    ASSERT_TRUE(b.tilemaps.count(key));
    EXPECT_NE(b.tilemaps.at(key), map) << "each layer has its own tilemap over the shared sheet";
  }
  TileLayer::resetStatics();
  EXPECT_TRUE(TileLayer::cacheSource.empty());
}

// A redraw reuses the display tiles of the draws before it; what it shows
// must be what a layer drawn for the first time at that view shows. The
// grid holds runs of one tile, gaps, an animated tile and autotiles.
TEST_F(TileLayerDrawTest, ARedrawShowsWhatAFirstDrawAtTheSameViewShows) {
  serveImages();
  const auto tileset = readTileset();
  const int32_t cols = 70, rows = 45;
  auto fill = [&](TileLayer& layer) {
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < cols; ++c) {
        // Runs of four columns share a pick, and the next row starts three picks later: row 0
        // begins with 0 for columns 0 to 3 and then 1, row 1 begins with 3. A pick beyond the
        // tileset's tiles leaves a gap.
        const size_t pick = size_t(r * 3 + c / 4) % 6;
        if (pick < tileset->tiles.size()) layer.setTileAt(r, c, tileset->tiles[pick]);
      }
  };
  auto bySheet = [](const TileLayer& layer) {
    // Keyed by sheet because stacking may differ legitimately: a layer drawn before has its
    // tilemaps in the order of its earlier views. The order of tiles within a tilemap is still
    // compared.
    std::map<const kit::Tileset*, std::vector<Placed>> out;
    for (const auto& [sheet, placed] : contents(layer)) out[sheet.get()] = placed;
    return out;
  };
  TileLayer redrawn(0, TILE, TILE, cols, rows);
  fill(redrawn);
  // The views mix far jumps, a shift of one tile, a negative start and a return to an earlier
  // view, so the number and kind of display tiles to reuse keeps changing.
  const std::vector<std::pair<int32_t, int32_t>> views = {{0, 0}, {200, 96}, {8, 8}, {-40, 0}, {200, 96}};
  for (const auto& [x, y] : views) {
    redrawn.draw(x, y);
    // A new layer for every view has no display tiles from before, which makes it the reference
    // for the one that is redrawn.
    TileLayer fresh(0, TILE, TILE, cols, rows);
    fill(fresh);
    fresh.draw(x, y);
    const auto shown = bySheet(redrawn);
    EXPECT_EQ(shown, bySheet(fresh)) << "view " << x << "," << y;
    // Guards against two empty results being equal, which would let the comparison pass without
    // testing anything.
    EXPECT_GE(shown.size(), 3u) << "the sheet, the animated strip and autotile variants";
  }
}

TEST_F(TileLayerDrawTest, ClearingRemovesEveryTileButKeepsTheGridAndTheTilemaps) {
  serveImages();
  const auto tileset = readTileset();
  TileLayer layer(0, TILE, TILE, 4, 4);
  layer.grid = std::make_shared<quorvel::physics::collision::Grid>(32, 32, TILE, TILE);
  layer.grid->setTile(1, 0);
  layer.setTileAt(0, 1, tileset->tiles[1], false);
  layer.setTileAt(2, 2, tileset->tiles[3]);
  layer.draw(0, 0);
  ASSERT_GT(placedTiles(layer), 0);
  // Taken after the draw, since the tilemaps do not exist before it.
  const int maps = layer.numChildren();
  layer.clear();
  // The display tiles go at once, without waiting for another draw.
  EXPECT_EQ(placedTiles(layer), 0);
  EXPECT_EQ(layer.numChildren(), maps);
  EXPECT_TRUE(layer.noTiles);
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 4; ++c) {
      EXPECT_FALSE(layer.rows[r][c]);
      EXPECT_EQ(layer.autotileData[r][c], 0);
    }
  ASSERT_TRUE(layer.grid);
  EXPECT_TRUE(layer.grid->getTile(1, 0)) << "the collision grid keeps its cells";
  // A further draw must not bring back tiles from the tilemaps that were kept.
  layer.draw(0, 0);
  EXPECT_EQ(placedTiles(layer), 0);
}

}  // namespace
