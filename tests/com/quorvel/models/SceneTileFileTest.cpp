// The scene tile file: its records read into tile layers with their cells,
// autotile values, collision grids and the scene's animated tiles. Tiles
// come from the small game's tileset 20 "Ground": tile 0 (no collision, one
// frame), tile 1 (collision 1, one frame), no tile 2, tile 3 (collision 2,
// two frames); tileset 21 "Clouds" has one tile 0.
#include <gtest/gtest.h>

#include "SceneFiles.h"
#include "com/quorvel/io/SceneReader.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Scene;
using quorvel::io::readTileFileRecords;
using quorvel::models::scene::TileLayer;
using testing_support::Bytes;
using testing_support::errorOf;
using testing_support::TileFile;

// The tests write a run as four numbers: autotile value, tileset, tile and length. They are 16-bit
// in the file, hence the type here. NONE is a tileset number that no tileset has.
constexpr int16_t GROUND = 20, CLOUDS = 21, NONE = -1;

// The scene is never loaded here. The tests set its sizes by hand and give the reader bytes
// directly, so no record file takes part.
class SceneTileFile : public testing_support::GameDataTest {
 protected:
  SceneTileFile() {
    // 4 columns by 2 rows.
    scene->sceneWidth = 128, scene->sceneHeight = 64, scene->tileWidth = 32, scene->tileHeight = 32;
  }
  // The depth is passed apart from the bytes, because the file does not hold its own number of
  // records; tests can thus ask for more or fewer than there are. The file name is used for the
  // messages.
  std::shared_ptr<Scene::TileLayerTable> read(const Bytes& bytes, int32_t depth) {
    return quorvel::io::SceneReader(*scene).readRawLayers(bytes.data(), bytes.size(), depth, "scene-5.scn");
  }
  // For files with one record: returns the first layer of the table. The file needs at least one
  // record, as an empty table has no first entry.
  std::shared_ptr<TileLayer> only(const TileFile& file) {
    auto table = read(file.bytes(), int32_t(file.records.size()));
    EXPECT_EQ(table->size(), file.records.size());
    return table->begin()->second;
  }
  // Each cell as "tileset:tile" or "-", row by row.
  static std::vector<std::string> cells(const TileLayer& layer) {
    std::vector<std::string> out;
    for (const auto& row : layer.rows)
      for (const auto& tile : row) {
        // A tile refers to its tileset weakly. If the tileset were gone, the cell would read
        // "-9:1" instead of "20:1" and fail the comparison, rather than crash the test.
        auto set = tile ? tile->parent.lock() : nullptr;
        out.push_back(tile ? std::to_string(set ? set->ID : -9) + ":" + std::to_string(tile->tileID) : "-");
      }
    return out;
  }
  std::shared_ptr<Scene> scene = std::make_shared<Scene>(5, "Level");
};

// With no records to read, not even the header is looked at: the single byte 0xFF would be too
// short for one, yet it gives no error. A negative depth counts as zero.
TEST_F(SceneTileFile, DepthZeroReadsNothingWhateverTheFileHolds) {
  const Bytes bytes = TileFile().layer(1, {{0, GROUND, 1, 3}}).bytes();
  EXPECT_TRUE(read(bytes, 0)->empty());
  EXPECT_TRUE(read(bytes, -3)->empty());
  EXPECT_TRUE(read(Bytes{0xFF}, 0)->empty());
}

// Eight bytes are the head alone, without runs. The layer still gets all its 4 by 2 cells and a
// collision grid of the same size.
TEST_F(SceneTileFile, ARecordOfEightBytesIsALayerOfEmptyCells) {
  auto layer = only(TileFile().layer(7, {}));
  EXPECT_EQ(layer->layerID, 7);
  EXPECT_EQ(cells(*layer), std::vector<std::string>(8, "-"));
  ASSERT_TRUE(layer->grid);
  EXPECT_EQ(layer->grid->columns, 4);
  EXPECT_EQ(layer->grid->rows, 2);
}

TEST_F(SceneTileFile, ARecordWithOddBytesDoesNotShiftTheNextRecord) {
  // 12 bytes: no whole run; the 4 extra bytes are skipped, so record 2 is
  // read from where its size says it starts.
  TileFile file;
  // The last argument adds stray bytes: the first record is 8 + 4 = 12 bytes, the third 8 + 8 + 5
  // = 21. Neither remainder makes a whole run of 8.
  file.layer(1, {}, 4).layer(2, {{0, GROUND, 1, 2}}).layer(3, {{0, GROUND, 0, 1}}, 5);
  testing_support::TraceCapture traces;
  auto table = read(file.bytes(), 3);
  ASSERT_EQ(table->size(), 3u);
  EXPECT_EQ(cells(*table->at(1)), std::vector<std::string>(8, "-"));
  EXPECT_EQ(cells(*table->at(2)), (std::vector<std::string>{"20:1", "20:1", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(cells(*table->at(3))[0], "20:0");
  // The traces count the records from 0 by their place in the file; they do not give the layer's
  // identifier.
  EXPECT_TRUE(traces.contains("layer record 0 is 12 bytes"));
  EXPECT_TRUE(traces.contains("layer record 2 is 21 bytes"));
}

TEST_F(SceneTileFile, RunsCarryOnAcrossRowsAndEachRecordStartsAtTheFirstCell) {
  TileFile file;
  // Three cells of tile 1 end at column 2, so the run of tile 3 takes column 3 and goes on with
  // the first two cells of the next row. The second layer must not start where the first one
  // stopped.
  file.layer(1, {{0, GROUND, 1, 3}, {0, GROUND, 3, 3}}).layer(2, {{0, GROUND, 0, 1}});
  auto table = read(file.bytes(), 2);
  EXPECT_EQ(cells(*table->at(1)), (std::vector<std::string>{"20:1", "20:1", "20:1", "20:3", "20:3", "20:3", "-", "-"}));
  EXPECT_EQ(cells(*table->at(2)), (std::vector<std::string>{"20:0", "-", "-", "-", "-", "-", "-", "-"}));
  // Header order is table order.
  EXPECT_EQ(table->begin()->first, 1);
}

// Had the length of -2 moved the position back, or either run placed a tile, tile 3 would not
// stand alone in the first cell.
TEST_F(SceneTileFile, RunsOfLengthZeroOrBelowNeitherPlaceNorMove) {
  auto layer = only(TileFile().layer(1, {{0, GROUND, 1, 0}, {0, GROUND, 1, -2}, {0, GROUND, 3, 1}}));
  EXPECT_EQ(cells(*layer), (std::vector<std::string>{"20:3", "-", "-", "-", "-", "-", "-", "-"}));
}

// Zero and above are kept as they are, and a negative value v becomes -v - 1: -5 gives 4 and -1
// gives 0. The lowest, -32768, gives 32767.
TEST_F(SceneTileFile, AutotileValuesAreDecodedAndKeptOnlyForPlacedTiles) {
  struct Case {
    int16_t stored;
    int32_t kept;
  };
  for (const Case& c : {Case{-1, 0}, Case{-5, 4}, Case{7, 7}, Case{-32768, 32767}}) {
    SCOPED_TRACE(c.stored);
    // The second run has the same stored value but names no tileset, so its cell stays empty and
    // must not keep the value.
    auto layer = only(TileFile().layer(1, {{c.stored, GROUND, 1, 1}, {c.stored, NONE, 3, 1}}));
    EXPECT_EQ(layer->autotileData[0][0], c.kept);
    // Placing loads no autotiles: the cell keeps the stored value, and an
    // empty cell's value stays 0.
    EXPECT_EQ(layer->autotileData[0][1], 0);
  }
}

// A tile that cannot be found still uses up its cell. Six such runs come first, so the cloud tile
// must land in the seventh cell and not in the first.
TEST_F(SceneTileFile, TilesThatDoNotExistGiveEmptyCellsWithoutATrace) {
  testing_support::TraceCapture traces;
  // No tileset -1 (with tile 3), no resource 99, resource 12 is a sprite, a
  // negative tile, no tile 2, tile 4 past the tileset's end.
  auto layer = only(TileFile().layer(1, {{5, NONE, 3, 1},
                                         {5, 99, 0, 1},
                                         {5, 12, 0, 1},
                                         {5, GROUND, -1, 1},
                                         {5, GROUND, 2, 1},
                                         {5, GROUND, 4, 1},
                                         {5, CLOUDS, 0, 1}}));
  EXPECT_EQ(cells(*layer), (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "21:0", "-"}));
  for (int col = 0; col < 4; ++col) EXPECT_EQ(layer->autotileData[0][size_t(col)], 0);
  EXPECT_FALSE(traces.contains("doesn't exist"));
}

// The runs ask for 25 cells where there are 8. The rest is dropped and no row is added, and the
// second run, which starts past the end, must not wrap round and overwrite the first cells.
TEST_F(SceneTileFile, CellsPastTheLastRowAreNotRecorded) {
  auto layer = only(TileFile().layer(1, {{2, GROUND, 3, 20}, {0, GROUND, 1, 5}}));
  EXPECT_EQ(cells(*layer), std::vector<std::string>(8, "20:3"));
  EXPECT_EQ(layer->rows.size(), 2u);
  // Row 2 is one past the last; asking the grid for it gives nothing rather than reading out of
  // range.
  EXPECT_FALSE(layer->grid->getTile(0, 2));
}

TEST_F(SceneTileFile, TilesWithACollisionMakeTheirCellsSolid) {
  // Tile 1 has collision 1, tile 0 none.
  auto layer = only(TileFile().layer(1, {{0, GROUND, 1, 2}, {0, GROUND, 0, 2}, {0, GROUND, 3, 1}}));
  const auto& grid = *layer->grid;
  EXPECT_TRUE(grid.getTile(0, 0));
  EXPECT_TRUE(grid.getTile(1, 0));
  EXPECT_FALSE(grid.getTile(2, 0));
  EXPECT_FALSE(grid.getTile(3, 0));
  // Column first: the fifth cell is column 0 of row 1.
  EXPECT_TRUE(grid.getTile(0, 1));
  // No run reached this cell, and an empty cell is not solid.
  EXPECT_FALSE(grid.getTile(1, 1));
}

TEST_F(SceneTileFile, AnAnimatedTileJoinsTheSceneOnceAcrossLayers) {
  // Loading would normally make this list; as the scene is not loaded, the test supplies it for
  // the reader to add to.
  scene->animatedTiles = std::make_shared<Scene::TileList>();
  TileFile file;
  // Tile 3 is placed five times over two layers and must be listed once. Tiles 0 and 1 have a
  // single frame and must not be listed at all.
  file.layer(1, {{0, GROUND, 3, 2}, {0, GROUND, 1, 2}}).layer(2, {{0, GROUND, 0, 1}, {0, GROUND, 3, 3}});
  read(file.bytes(), 2);
  ASSERT_EQ(scene->animatedTiles->size(), 1u);
  EXPECT_EQ(scene->animatedTiles->front()->tileID, 3);
}

// The sizes are divided to get the cells, so a tile size of zero has to be caught before the
// division. The layer is still made, and a trace tells why it has no cells.
TEST_F(SceneTileFile, SizesOfZeroOrBelowGiveLayersWithoutCells) {
  struct Case {
    int32_t sceneWidth, sceneHeight, tileWidth, tileHeight;
  };
  const Bytes bytes = TileFile().layer(1, {{1, GROUND, 1, 4}}).bytes();
  for (const Case& c : {Case{128, 64, 0, 32}, Case{128, 64, 32, -4}, Case{0, 64, 32, 32}, Case{128, -64, 32, 32}}) {
    SCOPED_TRACE(std::to_string(c.sceneWidth) + "x" + std::to_string(c.sceneHeight) + " in " +
                 std::to_string(c.tileWidth) + "x" + std::to_string(c.tileHeight));
    scene->sceneWidth = c.sceneWidth, scene->sceneHeight = c.sceneHeight;
    scene->tileWidth = c.tileWidth, scene->tileHeight = c.tileHeight;
    testing_support::TraceCapture traces;
    auto table = read(bytes, 1);
    ASSERT_EQ(table->size(), 1u);
    // The product is checked because either the rows or the columns may be the zero ones.
    EXPECT_EQ(table->at(1)->numRows * table->at(1)->numCols, 0);
    EXPECT_TRUE(traces.contains("gives no cells"));
  }
}

TEST_F(SceneTileFile, ABrokenFileIsATextErrorNamingIt) {
  // The good file is 32 bytes: a header with two sizes of 4 bytes, then records of 16 and 8. Each
  // case below departs from it in one way.
  const Bytes good = TileFile().layer(1, {{0, GROUND, 1, 2}}).layer(2, {}).bytes();
  Bytes beyond = good;
  beyond[3] = 0x7F;  // the first record claims more bytes than there are
  Bytes below = good;
  below[3] = 7;  // less than a record's head
  Bytes negative = good;
  // Sets the top bit of the first size, which is stored highest byte first, so that it reads as a
  // negative number.
  negative[0] = 0x80;
  const struct {
    const char* what;
    Bytes bytes;
    // The header takes 4 bytes for each record of the depth, so 6 bytes are too few for two
    // records. For the depth 0x7FFFFFFF that product no longer fits in 32 bits, and it must still
    // end in an error, not in a wrapped size.
    int32_t depth;
  } cases[] = {{"header past the end", Bytes(good.begin(), good.begin() + 6), 2},
               {"more records than the file holds", good, 3},
               {"a depth far beyond the file", good, 0x7FFFFFFF},
               {"a record past the end", beyond, 2},
               {"a record below its head", below, 2},
               {"a negative size", negative, 2},
               {"the last record cut short", Bytes(good.begin(), good.end() - 1), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = errorOf([&] { read(c.bytes, c.depth); });
    EXPECT_EQ(error.rfind("Scene - Could not read scene-5.scn: ", 0), 0u) << error;
  }
}

// Tests the record reader by itself, without a scene or game data, so identifiers that name
// nothing come through unchanged.
TEST(SceneTileFileRecords, ReadRunsAsSignedBigEndianWords) {
  // The values show both sign and byte order: 300 is 0x012C and would read as 11265 with its bytes
  // swapped, while -2, -7 and -1 would come out as large positive numbers if read as unsigned.
  const Bytes bytes = TileFile().layer(-2, {{-7, 300, -1, 1000}}).bytes();
  auto records = readTileFileRecords(bytes.data(), bytes.size(), 1, "f.scn");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].layerID, -2);
  ASSERT_EQ(records[0].runs.size(), 1u);
  const auto& run = records[0].runs[0];
  EXPECT_EQ(run.autotile, -7);
  EXPECT_EQ(run.tilesetID, 300);
  EXPECT_EQ(run.tileID, -1);
  EXPECT_EQ(run.length, 1000);
}

}  // namespace
