/*
 * Checks how tileset records become Tileset models: where tiles land, how durations are rounded,
 * which autotile data is kept and when graphics load. The first tests take tilesets 20 and 21 from
 * the fixture's game data. The later ones build a record in memory with TilesetRecord, write it
 * out and hand it straight to TilesetReader, which allows frame counts and tile identifiers that
 * the fixture data lacks.
 */
#include "com/quorvel/io/TilesetReader.h"

#include <gtest/gtest.h>

#include <limits>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"
#include "vrk/io/VrkReader.h"

namespace {

using quorvel::io::Data;
using quorvel::io::TilesetReader;
using quorvel::models::scene::Tile;
using quorvel::models::scene::Tileset;
using testing_support::GameDataTest;

// Null when the resource is not a Tileset.
std::shared_ptr<Tileset> tilesetOf(int32_t id) {
  return std::dynamic_pointer_cast<Tileset>(Data::get()->resources.get(id));
}

TEST_F(GameDataTest, TilesArePlacedByTheirIdentifierWithGapsLeftEmpty) {
  auto ground = tilesetOf(20);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->sID, "20,Ground");
  EXPECT_EQ(ground->atlasID, 2);
  EXPECT_EQ(ground->framesAcross, 4);
  EXPECT_EQ(ground->framesDown, 2);
  EXPECT_EQ(ground->tileWidth, 16);
  EXPECT_EQ(ground->tileHeight, 8);
  EXPECT_TRUE(ground->readableImages);
  // The table is sized by the highest identifier, not by the number of tiles: 3 + 1 = 4 slots for
  // three tiles, with slot 2 left null. Code walking the tiles has to expect such gaps.
  ASSERT_EQ(ground->tiles.size(), 4u) << "listed as 3, 0, 1";
  EXPECT_FALSE(ground->tiles[2]);
  const std::vector<std::pair<size_t, std::string>> placed = {{0, "rock"}, {1, "sand"}, {3, "water"}};
  for (const auto& [index, metadata] : placed) {
    ASSERT_TRUE(ground->tiles[index]) << index;
    EXPECT_EQ(ground->tiles[index]->tileID, int32_t(index));
    EXPECT_EQ(ground->tiles[index]->metadata, metadata);
    // The tile refers to its tileset weakly, so the two do not keep each other alive; lock gives
    // null once the tileset is gone.
    EXPECT_EQ(ground->tiles[index]->parent.lock(), ground);
  }
  EXPECT_EQ(ground->tiles[3]->collisionID, 2);
  EXPECT_EQ(ground->tiles[3]->frameIndex, 5);
}

TEST_F(GameDataTest, TileDurationsAreRoundedDownToTensOfMilliseconds) {
  auto ground = tilesetOf(20);
  EXPECT_EQ(ground->tiles[3]->durations, (std::vector<int32_t>{120, 90}));
  EXPECT_EQ(ground->tiles[0]->durations, (std::vector<int32_t>{-20}));
  // Rounding goes towards minus infinity, so -1 becomes -10 and -15 becomes -20, where plain
  // integer division would give 0 and -10. The smallest integer is the exception: -2147483650 does
  // not fit in 32 bits, so it rounds up to -2147483640.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 0},
                                                          {9, 0},
                                                          {10, 10},
                                                          {-1, -10},
                                                          {-10, -10},
                                                          {-15, -20},
                                                          {std::numeric_limits<int32_t>::max(), 2147483640},
                                                          {std::numeric_limits<int32_t>::min(), -2147483640}};
  for (const auto& [stored, rounded] : cases)
    EXPECT_EQ(quorvel::io::AbstractReader::roundDuration(stored), rounded) << stored;
}

TEST_F(GameDataTest, AutotileFormatsComeFromTheGameModelAndMergeListsBecomeSets) {
  auto ground = tilesetOf(20);
  const auto& water = ground->tiles[3];
  ASSERT_TRUE(water->autotileFormat);
  // Compares pointers: the tile shares the game model's format object instead of holding a copy.
  EXPECT_EQ(water->autotileFormat, quorvel::models::GameModel::get()->autotileFormats.at(6));
  ASSERT_TRUE(water->autotileMergeSet);
  std::vector<std::pair<int32_t, int32_t>> entries;
  // The set is a map in which a merged identifier is both key and value, so 4 is stored as 4 to 4.
  for (const auto& [key, value] : water->autotileMergeSet->items) entries.emplace_back(key, value.toInt());
  EXPECT_EQ(entries, (std::vector<std::pair<int32_t, int32_t>>{{4, 4}, {7, 7}}));
  // The list gets its full length from the format during the read; without a format it stays
  // empty, as for the sand tile below.
  EXPECT_EQ(water->autotiles.size(), size_t(water->autotileFormat->autotileArrayLength));

  EXPECT_FALSE(ground->tiles[0]->autotileFormat) << "an unknown format is none";
  const auto& sand = ground->tiles[1];
  EXPECT_FALSE(sand->autotileFormat) << "-1 is none, merge list or not";
  EXPECT_FALSE(sand->autotileMergeSet) << "a tile keeps its merge set only with a format";
  EXPECT_TRUE(sand->autotiles.empty());
  const auto& cloud = tilesetOf(21)->tiles[0];
  EXPECT_TRUE(cloud->autotileFormat);
  EXPECT_FALSE(cloud->autotileMergeSet) << "an empty merge list gives no set";
}

TEST_F(GameDataTest, GraphicsLoadBeforeTheReadReturnsOnlyWhenTheAtlasIsActive) {
  auto ground = tilesetOf(20);
  EXPECT_FALSE(ground->graphicsLoaded) << "atlas 2 is not active";
  auto clouds = tilesetOf(21);
  EXPECT_TRUE(clouds->graphicsLoaded) << "atlas 1 is active";
}

TEST_F(GameDataTest, TilesetReaderAcceptsOnlyTilesetRecords) {
  TilesetReader reader;
  EXPECT_TRUE(reader.accepts("VrkTileset"));
  for (const char* other : {"VrkTile", "vrktileset", ""}) EXPECT_FALSE(reader.accepts(other)) << other;
  // Pins the place in the reader list, so adding or moving a reader ahead of this one fails here.
  EXPECT_EQ(Data::get()->readers[2]->getClass().name(), "com.quorvel.io.TilesetReader")
      << "offered records third, after backgrounds and sounds";
}

// A tileset file of its own, written and read back.
struct TilesetRecord {
  ::vrk::io::VrkReader in{quorvel::io::vrk::Typedefs::get(), false, true};

  // Writes a record, then loads the finished bytes into the member reader. The reader is a member
  // because read fetches the root from it later, after the writer has gone.
  TilesetRecord(int32_t across, int32_t down, const std::vector<std::pair<int32_t, const char*>>& tiles) {
    ::vrk::io::VrkWriter out(quorvel::io::vrk::Typedefs::get());
    auto record = std::make_shared<quorvel::io::vrk::VrkTileset>(&out);
    record->allocateNew();
    record->setId(30), record->setName("Odd"), record->setAtlasID(1);
    record->setAcross(across), record->setDown(down);
    // The number of tiles is fixed when the list is created; the loop then takes one entry with
    // next for each.
    auto& list = record->createTiles(int32_t(tiles.size()));
    for (const auto& [id, metadata] : tiles) {
      auto& tile = list.next();
      // -1 means no autotile format, so these tiles do not depend on the game model's formats.
      tile.setId(id), tile.setMetadata(metadata), tile.setAutotile(-1);
    }
    // The root must be set before finish, which produces the bytes that are read back.
    out.setRoot(runtime::Dynamic(record));
    in.readData(out.finish());
  }
  std::shared_ptr<Tileset> read() { return std::dynamic_pointer_cast<Tileset>(TilesetReader().read(in.getRoot())); }
};

using testing_support::errorOf;

TEST_F(GameDataTest, NoFramesAcrossOrDownIsATextErrorNamingTheTileset) {
  // The result is dropped; the call is made for what it sets up before the reader runs on its own.
  Data::get();
  for (const auto& [across, down] : std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {4, 0}, {-1, 2}}) {
    TilesetRecord odd(across, down, {{0, "a"}});
    const std::string error = errorOf([&] { odd.read(); });
    // An empty text does not contain the name either, so a read that succeeds also fails this
    // check.
    EXPECT_NE(error.find("Tileset 30,Odd"), std::string::npos) << across << " " << down << ": " << error;
  }
}

TEST_F(GameDataTest, TileIdentifiersOutsideTheTileRangeAreSkippedAndALaterDuplicateReplaces) {
  Data::get();
  // Sized by its highest identifier, a table for 2147483647 would need 2147483648 slots; the range
  // check has to come before the sizing.
  TilesetRecord odd(4, 2, {{0, "first"}, {-3, "negative"}, {2147483647, "huge"}, {0, "second"}});
  // Must exist before the read, since the messages are traced while tiles are being placed.
  testing_support::TraceCapture traces;
  auto tileset = odd.read();
  ASSERT_TRUE(tileset);
  // Skipped tiles leave no slots behind, and the two tiles with identifier 0 share one, where the
  // later wins.
  ASSERT_EQ(tileset->tiles.size(), 1u);
  EXPECT_EQ(tileset->tiles[0]->metadata, "second");
  EXPECT_TRUE(traces.contains("Tileset 30,Odd - skipped a tile with the id -3 outside 0 to 32767"));
  EXPECT_TRUE(traces.contains("Tileset 30,Odd - skipped a tile with the id 2147483647 outside 0 to 32767"));
  EXPECT_TRUE(tileset->graphicsLoaded) << "atlas 1 is active";
}

}  // namespace
