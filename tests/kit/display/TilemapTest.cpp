#include "kit/display/Tilemap.h"

#include <gtest/gtest.h>

#include "support/ErrorText.h"

namespace {

TEST(TilemapTest, RectanglesAreNumberedInTheOrderTheyAreAdded) {
  kit::Tileset set(std::make_shared<kit::BitmapData>(8, 8));
  EXPECT_EQ(set.addRect(kit::Rectangle(0, 0, 2, 2)), 0);
  EXPECT_EQ(set.addRect(kit::Rectangle(2, 0, 2, 2)), 1);
  EXPECT_EQ(set.addRect(kit::Rectangle(0, 2, 3, 1)), 2);
  EXPECT_EQ(set.getRect(2).width, 3);
  EXPECT_FALSE(set.hasRect(3));
  EXPECT_TRUE(set.getRect(-1).isEmpty());
}

TEST(TilemapTest, RemoveTilesTakesAClampedRange) {
  kit::Tilemap map(10, 10);
  for (int i = 0; i < 5; ++i) map.addTile(std::make_shared<kit::Tile>(i));
  map.removeTiles(1, 3);
  ASSERT_EQ(map.numTiles(), 3);
  EXPECT_EQ(map.getTileAt(1)->id, 3);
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

}  // namespace
