/*
 * Checks how autotiles choose and build their looks. In the first part a TileLayer turns the
 * neighbours of a cell that hold another tile into an 8-bit pattern, looks that up in the format's
 * animIndex and stores the variant in autotileData; placing or removing an autotile repeats this
 * for the cells around it. In the second part a Tile cuts one strip per variant from an autotile
 * image, a frame per duration, out of the quarter tiles that Corners name. Tests that need images
 * serve them before they read the tileset.
 */
#include <gtest/gtest.h>

#include "TilesetFixture.h"
#include "com/quorvel/models/scene/Autotile.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::scene::AutotileFormat;
using quorvel::models::scene::Corners;
using quorvel::models::scene::Tile;
using quorvel::models::scene::TileLayer;
using quorvel::models::scene::Tileset;

// The points go in as top left, top right, bottom left, bottom right, counted in quarter tiles:
// (0,0), (1,0), (0,1), (1,1) are the quarters of the image's top-left tile. try_ has its
// underscore because try is a keyword.
std::shared_ptr<Corners> cornersAt(double tlx, double tly, double trx, double try_, double blx, double bly, double brx,
                                   double bry) {
  return std::make_shared<Corners>(std::make_shared<kit::Point>(tlx, tly), std::make_shared<kit::Point>(trx, try_),
                                   std::make_shared<kit::Point>(blx, bly), std::make_shared<kit::Point>(brx, bry));
}

// A format whose every pattern is a variant of its own, so that a cell's
// variant is its pattern.
std::shared_ptr<AutotileFormat> patternFormat() {
  std::vector<std::shared_ptr<Corners>> table;
  // Each entry is a separate Corners object, though all hold the same points. Entries count as one
  // variant only when they share the object, as the "Odd" format below does.
  for (int j = 0; j < 256; ++j) table.push_back(cornersAt(0, 0, 1, 0, 0, 1, 1, 1));
  return std::make_shared<AutotileFormat>("Patterns", 9, 3, 2, table);
}

std::shared_ptr<Tile> autotile(const std::shared_ptr<AutotileFormat>& format, int32_t id = 1) {
  return std::make_shared<Tile>(id, -1, "", 0, std::vector<int32_t>{100}, format, nullptr, std::weak_ptr<Tileset>());
}
std::shared_ptr<Tile> plainTile(int32_t id = 7) {
  return std::make_shared<Tile>(id, -1, "", 0, std::vector<int32_t>{100}, nullptr, nullptr, std::weak_ptr<Tileset>());
}

// Cells are set one at a time, row by row, so a pattern is right only once the later cells have
// updated their neighbours. The centre starts as 4 + 8 + 64 + 128 = 204, with its right side and
// the row below empty, and reaches 0 with the ninth cell.
void placeBlock(TileLayer& layer, const std::shared_ptr<Tile>& tile, int32_t top, int32_t left) {
  for (int32_t r = top; r < top + 3; ++r)
    for (int32_t c = left; c < left + 3; ++c) layer.setTileAt(r, c, tile);
}

TEST(AutotileTest, ABlockTakesItsPatternsFromTheNeighboursThatDiffer) {
  const auto tile = autotile(patternFormat());
  // (block top, block left, cell row, cell col, pattern)
  const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> cases = {
      {2, 2, 3, 3, 0},                     // centre
      {2, 2, 2, 2, 59},                    // top-left: TL + TR + BL + L + T
      {2, 2, 2, 3, 35},                    // top-middle: TL + TR + T
      {2, 2, 4, 4, 4 + 2 + 8 + 64 + 128},  // bottom-right: BR + TR + BL + R + B
      {0, 0, 0, 0, 0},                     // at the grid's corner the outside sets nothing
      {0, 0, 0, 1, 0},
      {0, 0, 2, 2, 4 + 2 + 8 + 64 + 128},
  };
  for (const auto& [top, left, row, col, pattern] : cases) {
    TileLayer layer(0, 16, 16, 8, 8);
    placeBlock(layer, tile, top, left);
    EXPECT_EQ(layer.autotileData[size_t(row)][size_t(col)], pattern)
        << "block at " << top << "," << left << ", cell " << row << "," << col;
  }
}

TEST(AutotileTest, ALoneAutotileGetsAllFlagsOrOnlyTheInGridOnes) {
  const auto format = patternFormat();
  const auto tile = autotile(format);
  // Cells outside the grid set no flag, so at (0, 0) only right, bottom and bottom-right count: 64
  // + 128 + 4 = 196.
  for (const auto& [row, col, pattern] :
       std::vector<std::tuple<int32_t, int32_t, int32_t>>{{3, 3, 255}, {0, 0, 4 + 64 + 128}, {7, 7, 1 + 16 + 32}}) {
    TileLayer layer(0, 16, 16, 8, 8);
    layer.setTileAt(row, col, tile);
    EXPECT_EQ(layer.autotileData[size_t(row)][size_t(col)], pattern) << row << "," << col;
  }
  EXPECT_EQ(format->defaultAnimationIndex, 255);
}

TEST(AutotileTest, OnlyTheVerySameTileCountsAsTheSame) {
  const auto format = patternFormat();
  const auto a = autotile(format, 1), b = autotile(format, 1);  // equal in every field, still different
  TileLayer layer(0, 16, 16, 8, 8);
  layer.setTileAt(3, 3, a);
  layer.setTileAt(3, 4, b);
  EXPECT_EQ(layer.autotileData[3][3], 255);
  EXPECT_EQ(layer.autotileData[3][4], 255);
  // Replacing b with a makes the two cells alike: each loses the side it shares, giving 255 - 64 =
  // 191 and 255 - 16 = 239.
  layer.setTileAt(3, 4, a);
  EXPECT_EQ(layer.autotileData[3][3], 255 - quorvel::models::scene::Autotile::SIDE_R) << "recomputed as a neighbour";
  EXPECT_EQ(layer.autotileData[3][4], 255 - quorvel::models::scene::Autotile::SIDE_L);
}

TEST(AutotileTest, PlacingRecomputesOnlyWhereAnAutotileComesOrGoes) {
  const auto tile = autotile(patternFormat());
  const auto plain = plainTile();
  TileLayer layer(0, 16, 16, 8, 8);
  layer.setTileAt(3, 3, tile);
  // A stored value that only a recomputation would change.
  layer.autotileData[3][3] = 77;
  layer.setTileAt(3, 4, plain);
  EXPECT_EQ(layer.autotileData[3][3], 77) << "a plain tile into an empty cell recomputes nothing";
  layer.setTileAt(3, 4, plainTile(8));
  EXPECT_EQ(layer.autotileData[3][3], 77) << "a plain tile over a plain tile recomputes nothing";
  // The cell above now holds the autotile, but with no update its own entry stays 0 and the stored
  // 77 below it survives.
  layer.setTileAt(2, 3, tile, false);
  EXPECT_EQ(layer.autotileData[3][3], 77) << "updateAutotile false never recomputes";
  EXPECT_EQ(layer.autotileData[2][3], 0);
  layer.setTileAt(2, 3, plain);
  EXPECT_EQ(layer.autotileData[3][3], 255) << "an autotile replaced by a plain tile recomputes its neighbours";
  EXPECT_EQ(layer.autotileData[2][3], 0) << "and the plain cell keeps 0";
  layer.autotileData[3][3] = 77;
  layer.setTileAt(2, 3, nullptr);
  EXPECT_EQ(layer.autotileData[3][3], 77) << "a plain tile removed recomputes nothing";
  layer.setTileAt(2, 2, tile);
  // Placing the tile has just recomputed this cell, so the mark is written again before the
  // removal.
  layer.autotileData[3][3] = 77;
  layer.setTileAt(2, 2, nullptr);
  EXPECT_EQ(layer.autotileData[3][3], 255) << "an autotile removed recomputes its neighbours";
}

TEST(AutotileTest, APatternPastTheTableGivesVariantZero) {
  // An empty or short index cannot be made through the format's constructor;
  // a script can still empty the table it reads.
  auto format = patternFormat();
  // Patterns 255 and 196 now lie past the 10 entries left; the lookup falls back to 0 instead of
  // reading beyond the vector.
  format->animIndex.resize(10);
  TileLayer layer(0, 16, 16, 8, 8);
  layer.setTileAt(3, 3, autotile(format));
  EXPECT_EQ(layer.autotileData[3][3], 0) << "pattern 255";
  layer.setTileAt(0, 0, autotile(format));
  EXPECT_EQ(layer.autotileData[0][0], 0) << "pattern 196";
}

TEST(AutotileTest, RecomputingOutsideTheGridOrAtTheEndsOfTheRangeDoesNothing) {
  TileLayer layer(0, 16, 16, 4, 4);
  const auto tile = autotile(patternFormat());
  layer.setTileAt(0, 0, tile);
  // (-1, -1) is outside, but (0, 0) is among its neighbours and becomes 196; (4, 4) touches only
  // (3, 3). The extreme values would overflow a 32-bit int when 1 is added or subtracted, so the
  // bounds have to be worked out without that.
  for (const auto& [row, col] : std::vector<std::pair<int32_t, int32_t>>{
           {-1, -1}, {4, 4}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MIN, 0}}) {
    layer.autotileData[0][0] = 5;
    layer.updateAutotilesNear(row, col);
    layer.updateAutotile(row, col);
    EXPECT_EQ(layer.autotileData[0][0], row == -1 ? 4 + 64 + 128 : 5) << row << "," << col;
  }
}

// Variant strips cut from the fixture's autotile images.
class AutotileStripTest : public testing_support::TilesetFixture {};

TEST_F(AutotileStripTest, VariantsAreAssembledFromTheQuartersTheirCornersName) {
  serveImages();
  testing_support::TraceCapture traces;
  auto tileset = readTileset();
  // Format 6: variant 0 is corner set B (quarters 2 and 3 across), variant 1
  // is A (the block's top-left tile), variant 2 has no corner set.
  for (int32_t id : {3, 4}) {
    const auto& tile = tileset->tiles[size_t(id)];
    ASSERT_EQ(tile->autotiles.size(), 3u);
    EXPECT_FALSE(tile->pixels || tile->data) << "the owner keeps no strip";
    const int frames = int(tile->durations.size());
    const struct { int variant, qx0; } assembled[] = {{0, 2}, {1, 0}};
    for (const auto& [variant, qx0] : assembled) {
      const auto& v = *tile->autotiles[size_t(variant)];
      ASSERT_TRUE(v.pixels && v.data) << id << " variant " << variant;
      EXPECT_EQ(v.pixels->width(), TILE * frames);
      EXPECT_EQ(v.pixels->height(), TILE);
      EXPECT_EQ(v.data->numRects(), frames);
      for (int j = 0; j < frames; ++j) {
        const auto r = v.data->getRect(j);
        EXPECT_EQ(std::make_tuple(r.x, r.y, r.width, r.height), std::make_tuple(double(j * TILE), 0.0, 8.0, 8.0));
        // Reads one pixel inside each 4-pixel quarter. For frame 1 of variant 0, quarter (1, 1) is
        // read at (13, 5) and must show source quarter (3, 1) of that frame.
        for (int qy = 0; qy < 2; ++qy)
          for (int qx = 0; qx < 2; ++qx)
            EXPECT_EQ(v.pixels->getPixel32(j * TILE + qx * 4 + 1, qy * 4 + 1), quarterColour(j, qx0 + qx, qy))
                << id << " variant " << variant << " frame " << j << " quarter " << qx << "," << qy;
      }
    }
    const auto& none = *tile->autotiles[2];
    ASSERT_TRUE(none.pixels);
    EXPECT_EQ(none.pixels->getPixel32(1, 1), 0u) << "a variant without corners is drawn as nothing";
  }
  EXPECT_TRUE(traces.contains("Tile 3 of tileset 30,Fixture - autotile format 6 has no corners for variant 2"));
}

TEST_F(AutotileStripTest, OddTileSizesLeaveTheLastColumnAndRowWhite) {
  // 5-pixel tiles: quarters of 2 by 2, so column and row 4 are never copied.
  const auto image = std::make_shared<kit::BitmapData>(15, 10, true, 0xFF123456);
  // The 15 by 10 image is one block of 3 by 2 tiles. All 256 patterns share one Corners object, so
  // there is one variant and one strip.
  auto tile = autotile(std::make_shared<AutotileFormat>(
      "Odd", 1, 3, 2, std::vector<std::shared_ptr<Corners>>(256, cornersAt(0, 0, 1, 0, 0, 1, 1, 1))));
  const auto strips = tile->createAutotileAnimations(image, tile->autotileFormat);
  ASSERT_EQ(strips.size(), 1u);
  ASSERT_EQ(strips[0]->width(), 5);
  // (3, 3) is the last pixel that the 2-pixel quarters reach; column and row 4 keep the white the
  // strip starts with.
  EXPECT_EQ(strips[0]->getPixel32(3, 3), 0xFF123456u);
  EXPECT_EQ(strips[0]->getPixel32(4, 1), 0xFFFFFFFFu);
  EXPECT_EQ(strips[0]->getPixel32(1, 4), 0xFFFFFFFFu);
  EXPECT_EQ(Tile::dummyRect->width, 2);
}

TEST_F(AutotileStripTest, NothingToCutFromGivesNoStrips) {
  testing_support::TraceCapture traces;
  const auto image = std::make_shared<kit::BitmapData>(24, 16);
  const auto format = patternFormat();
  // Each call below lacks one thing: frames, tiles across in the format, the image, or the format
  // itself.
  auto noFrames =
      std::make_shared<Tile>(1, -1, "", 0, std::vector<int32_t>{}, format, nullptr, std::weak_ptr<Tileset>());
  EXPECT_TRUE(noFrames->createAutotileAnimations(image, format).empty());
  EXPECT_TRUE(traces.contains("cannot cut autotiles with 0 frames"));
  auto broken = std::make_shared<AutotileFormat>("Broken", 2, 0, 2, std::vector<std::shared_ptr<Corners>>(256));
  EXPECT_TRUE(autotile(format)->createAutotileAnimations(image, broken).empty());
  EXPECT_TRUE(autotile(format)->createAutotileAnimations(nullptr, format).empty());
  EXPECT_TRUE(autotile(format)->createAutotileAnimations(image, nullptr).empty());
}

TEST_F(AutotileStripTest, AMissingAutotileImageGivesNoVariantAStrip) {
  // Only the sheet is there.
  kit::BitmapData sheet(16, 16, true, 0xFF000001);
  serve("tileset-30.png", sheet);
  auto tileset = readTileset();
  // Without the autotile image there is nothing to cut, so a variant has neither pixels nor data
  // and its reader must expect null for both.
  for (const auto& variant : tileset->tiles[3]->autotiles) EXPECT_FALSE(variant->pixels || variant->data);
}

}  // namespace
