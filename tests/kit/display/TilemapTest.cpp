/*
 * Checks how a Tileset numbers its rectangles and how a Tilemap keeps its tiles in order. Tiles
 * are shared pointers that several maps may hold at once, and adding one that a map already has
 * moves it to the end. The longest test follows two maps through removals and re-adds, comparing
 * id lists after the steps.
 */
#include "kit/display/Tilemap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/ErrorText.h"

namespace {

TEST(TilemapTest, RectanglesAreNumberedInTheOrderTheyAreAdded) {
  kit::Tileset set(std::make_shared<kit::BitmapData>(8, 8));
  EXPECT_EQ(set.addRect(kit::Rectangle(0, 0, 2, 2)), 0);
  EXPECT_EQ(set.addRect(kit::Rectangle(2, 0, 2, 2)), 1);
  EXPECT_EQ(set.addRect(kit::Rectangle(0, 2, 3, 1)), 2);
  EXPECT_EQ(set.getRect(2).width, 3);
  EXPECT_FALSE(set.hasRect(3));
  // An index out of range gives an empty rectangle, not an error.
  EXPECT_TRUE(set.getRect(-1).isEmpty());
}

TEST(TilemapTest, RemoveTilesTakesAClampedRange) {
  kit::Tilemap map(10, 10);
  for (int i = 0; i < 5; ++i) map.addTile(std::make_shared<kit::Tile>(i));
  // The end is exclusive: indices 1 and 2 go, leaving ids 0, 3, 4.
  map.removeTiles(1, 3);
  ASSERT_EQ(map.numTiles(), 3);
  EXPECT_EQ(map.getTileAt(1)->id, 3);
  // The end is clamped to the count, so only index 2 goes.
  map.removeTiles(2, 100);
  EXPECT_EQ(map.numTiles(), 2);
  map.removeTiles();
  EXPECT_EQ(map.numTiles(), 0);
  EXPECT_EQ(map.getTileAt(0), nullptr);
  EXPECT_NE(testing_support::errorOf([&] { map.addTile(nullptr); }), "");
}

TEST(TilemapTest, ATileAddedAgainMovesToTheEnd) {
  kit::Tilemap map(4, 4);
  auto first = map.addTile(std::make_shared<kit::Tile>(0));
  map.addTile(std::make_shared<kit::Tile>(1));
  map.addTile(first);
  ASSERT_EQ(map.numTiles(), 2);
  EXPECT_EQ(map.getTileAt(1), first);
  EXPECT_EQ(map.width(), 4);
}

std::vector<int> ids(const kit::Tilemap& map) {
  std::vector<int> out;
  for (const auto& t : map.tiles()) out.push_back(t->id);
  return out;
}

// A tile knows its place in the map that took it last; removals ahead of it
// and other maps taking it must never leave a map holding it twice or
// moving the wrong tile.
TEST(TilemapTest, ATileIsHeldOnceByEachMapWhateverHappensAroundIt) {
  kit::Tilemap a(4, 4), b(4, 4);
  std::vector<kit::TilePtr> tiles;
  for (int i = 0; i < 5; ++i) tiles.push_back(a.addTile(std::make_shared<kit::Tile>(i)));
  a.removeTiles(1, 3);  // 0 3 4
  // Tile 3 was added at index 3 but now sits at 1.
  a.addTile(tiles[3]);
  EXPECT_EQ(ids(a), (std::vector<int>{0, 4, 3})) << "moved from its new place";
  b.addTile(tiles[4]);
  b.addTile(tiles[0]);
  a.addTile(tiles[4]);  // b took it last; a still holds it
  EXPECT_EQ(ids(a), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(ids(b), (std::vector<int>{4, 0}));
  b.addTile(tiles[4]);
  EXPECT_EQ(ids(b), (std::vector<int>{0, 4}));
  a.addTile(tiles[0]);
  EXPECT_EQ(ids(a), (std::vector<int>{3, 4, 0}));
  // Tile 4 was last taken by b, yet emptying b must not make a lose track of its own copy.
  b.removeTiles();
  a.addTile(tiles[4]);
  b.addTile(tiles[4]);
  EXPECT_EQ(ids(a), (std::vector<int>{3, 0, 4}));
  EXPECT_EQ(ids(b), (std::vector<int>{4}));
  {
    // Takes tile 3 last and is destroyed at the brace, while a still holds the tile at index 0.
    kit::Tilemap gone(4, 4);
    gone.addTile(tiles[3]);
  }
  a.addTile(tiles[3]);
  EXPECT_EQ(ids(a), (std::vector<int>{0, 4, 3})) << "a map that is gone no longer counts";
}

}  // namespace
