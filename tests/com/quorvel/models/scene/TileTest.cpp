/*
 * Checks a tile's animation clock, the numbering of autotile variants, source rectangles inside a
 * bordered sheet, the weak link from tile to tileset, and the cutting of animation strips. Tiles
 * and sheets are built by hand from literal arguments, so the expected numbers follow from each
 * test alone. The pause flag and the scale live in the static EngineSettings::s shared by these
 * plain TESTs, so a test that changes one sets it back at its end.
 */
#include <gtest/gtest.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"

namespace {

using quorvel::models::scene::AutotileFormat;
using quorvel::models::scene::Corners;
using quorvel::models::scene::Tile;
using quorvel::models::scene::Tileset;

std::shared_ptr<Tile> tileWith(std::vector<int32_t> durations, std::shared_ptr<AutotileFormat> format = nullptr) {
  return std::make_shared<Tile>(1, -1, "", 0, std::move(durations), std::move(format), nullptr,
                                std::weak_ptr<Tileset>());
}

// Each step is (elapsed, frame afterwards, time afterwards).
struct Steps {
  std::vector<int32_t> durations;
  std::vector<std::tuple<double, int32_t, int32_t>> steps;
};

// Update adds the elapsed time and, only when the sum is strictly above the current duration,
// subtracts that duration and steps one frame, wrapping after the last. With {100, 100}, a jump of
// 1000 gives frame 1 with 900 left; the surplus is kept, so updates of 0 go on stepping, to 800
// and then 700. Exactly 100 stays on frame 0, and 9.9 more leaves a whole 9 on frame 1.
TEST(TileTest, TheAnimationClockAdvancesAtMostOneFramePerUpdate) {
  std::vector<std::tuple<double, int32_t, int32_t>> hundredFifty;
  for (int i = 1; i <= 10; ++i) hundredFifty.emplace_back(10, 0, i * 10);
  hundredFifty.emplace_back(10, 1, 10);  // 110 > 100
  for (int i = 2; i <= 5; ++i) hundredFifty.emplace_back(10, 1, i * 10);
  hundredFifty.emplace_back(10, 0, 10);  // 60 > 50
  const std::vector<Steps> cases = {
      {{100, 50}, hundredFifty},
      {{100, 100}, {{1000, 1, 900}, {0, 0, 800}, {0, 1, 700}}},
      {{100, 100}, {{100, 0, 100}, {9.9, 1, 9}}},
      {{100}, {{1000, 0, 0}, {1000, 0, 0}}},
  };
  for (const auto& c : cases) {
    auto tile = tileWith(c.durations);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const auto& [elapsed, frame, time] = c.steps[i];
      tile->update(elapsed);
      EXPECT_EQ(tile->currFrame, frame) << c.durations.size() << " durations, step " << i;
      EXPECT_EQ(tile->currTime, time) << c.durations.size() << " durations, step " << i;
    }
    // Each case with two durations has changed frame at least once by now, which raises the flag;
    // a one-frame tile never raises it.
    EXPECT_EQ(tile->updateSource, c.durations.size() > 1);
  }
}

TEST(TileTest, NothingAccumulatesWhileTheEnginePauses) {
  auto tile = tileWith({100, 100});
  tile->update(50);
  quorvel::settings::EngineSettings::s.paused = true;
  tile->update(500);
  quorvel::settings::EngineSettings::s.paused = false;
  EXPECT_EQ(tile->currTime, 50);
  EXPECT_EQ(tile->currFrame, 0);
  // The 50 from before the pause plus 60 makes 110, above 100; the 500 passed in while paused must
  // not count.
  tile->update(60);
  EXPECT_EQ(tile->currFrame, 1);
}

// Slots share the pointers in parts instead of holding copies. With split equal to length,
// parts[1] is never used.
std::vector<std::shared_ptr<Corners>> table(const std::vector<std::shared_ptr<Corners>>& parts, size_t split,
                                            size_t length = 256) {
  std::vector<std::shared_ptr<Corners>> out;
  for (size_t j = 0; j < length; ++j) out.push_back(j < split ? parts[0] : parts[1]);
  return out;
}

// All corners are the point (0, 0), so a and b differ only as objects: the format has to tell sets
// apart by pointer, as the shared_ptr comparison of animCorners does too.
TEST(AutotileFormatTest, VariantsAreNumberedInTheOrderTheirCornersFirstOccur) {
  auto corner = [] { return std::make_shared<kit::Point>(0, 0); };
  auto a = std::make_shared<Corners>(corner(), corner(), corner(), corner());
  auto b = std::make_shared<Corners>(corner(), corner(), corner(), corner());
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<Corners>> patterns;
    std::vector<std::shared_ptr<Corners>> animCorners;
    int32_t first, last;
  };
  // In the third row only entries 0 and 1 have corners. The missing ones up to 255 share a single
  // null variant, numbered 1 because it first occurs after a.
  const std::vector<Case> cases = {
      {"A then B", table({a, b}, 128), {a, b}, 0, 1},
      {"B then A", table({b, a}, 128), {b, a}, 0, 1},
      {"two entries, the rest missing", table({a, a}, 2, 2), {a, nullptr}, 0, 1},
      {"one set for all", table({a, a}, 256), {a}, 0, 0},
  };
  for (const auto& c : cases) {
    AutotileFormat format("F", 1, 3, 2, c.patterns);
    EXPECT_EQ(format.animCorners, c.animCorners) << c.name;
    EXPECT_EQ(format.autotileArrayLength, int32_t(c.animCorners.size())) << c.name;
    // The index has 256 entries even for a shorter pattern list; the ASSERT stops the test before
    // entry 255 is read from anything smaller.
    ASSERT_EQ(format.animIndex.size(), 256u) << c.name;
    EXPECT_EQ(format.animIndex[0], c.first) << c.name;
    EXPECT_EQ(format.animIndex[255], c.last) << c.name;
    EXPECT_EQ(format.defaultAnimationIndex, c.last) << c.name;
  }
}

// Slots 0 to 99 hold a and the rest b, hence two variants. A variant repeats the tile's ID and
// durations but has no format, so it gets no variants of its own and the nesting ends after one
// level.
TEST(TileTest, AnAutotileHasOneVariantPerVariantOfItsFormat) {
  auto corner = [] { return std::make_shared<kit::Point>(0, 0); };
  auto a = std::make_shared<Corners>(corner(), corner(), corner(), corner());
  auto b = std::make_shared<Corners>(corner(), corner(), corner(), corner());
  auto format = std::make_shared<AutotileFormat>("F", 1, 3, 2, table({a, b}, 100));
  auto tile = tileWith({100, 50}, format);
  ASSERT_EQ(tile->autotiles.size(), 2u);
  for (const auto& variant : tile->autotiles) {
    EXPECT_FALSE(variant->autotileFormat);
    EXPECT_TRUE(variant->autotiles.empty());
    EXPECT_EQ(variant->durations, tile->durations);
    EXPECT_EQ(variant->tileID, tile->tileID);
  }
}

// A tile takes its scaled side plus one border pixel on either side, so column c starts at c *
// (side + 2) + 1. Frame 4 at scale 1 gives 18 + 1 = 19 both ways; tile 2 shows frame 1, which at
// scale 2 gives x = 34 + 1 = 35 and y = 1. The unknown IDs 7 and -1 fall back to (0, 0) at the
// normal size.
TEST(TilesetTest, SourceRectanglesSitInsideTheirBorders) {
  std::vector<std::shared_ptr<Tile>> tiles;
  for (int32_t frame : {0, 4, 1})
    tiles.push_back(std::make_shared<Tile>(int32_t(tiles.size()), -1, "", frame, std::vector<int32_t>{100}, nullptr,
                                           nullptr, std::weak_ptr<Tileset>()));
  Tileset sheet(5, 0, "Sheet", 3, 2, 16, 16, false, tiles);
  // (scale, tile, x, y, size): frame 4 of a sheet 3 across is column 1 of row 1.
  const std::vector<std::tuple<double, int32_t, double, double, double>> cases = {
      {1, 0, 1, 1, 16}, {1, 1, 19, 19, 16}, {1, 7, 0, 0, 16}, {1, -1, 0, 0, 16}, {2, 2, 35, 1, 32}};
  for (const auto& [scale, id, x, y, size] : cases) {
    quorvel::settings::EngineSettings::s.SCALE = scale;
    auto r = sheet.getImageSourceForTile(id, 16, 16);
    EXPECT_EQ(std::make_tuple(r->x, r->y, r->width, r->height), std::make_tuple(x, y, size, size)) << id;
  }
  quorvel::settings::EngineSettings::s.SCALE = 1;
}

}  // namespace

namespace {

// The tileset owns its tiles and a tile refers back weakly. A strong link would form a cycle, and
// the reset below would then leave the tileset alive.
TEST(TileTest, ATileKeptAfterItsTilesetIsGoneReadsANullParent) {
  testing_support::ServedGame served;  // the atlas tables the tile asks about
  auto sheet = std::make_shared<Tileset>(5, 0, "Sheet", 3, 2, 16, 16, false, std::vector<std::shared_ptr<Tile>>());
  auto tile = std::make_shared<Tile>(1, -1, "", 0, std::vector<int32_t>{100}, nullptr, nullptr, sheet);
  sheet->tiles.push_back(tile);
  runtime::Dynamic held(tile);
  EXPECT_EQ(held.get("parent").as<Tileset>(), sheet);
  sheet.reset();
  EXPECT_TRUE(held.get("parent").isNull());
  EXPECT_EQ(testing_support::errorOf([&] { held.get("parent").callMethod("loadGraphics", {}); }),
            runtime::NULL_OBJECT_REFERENCE);
  // Without a parent the file name uses 0 for the tileset's ID, followed by the tile's own 1.
  EXPECT_NE(tile->stripPath().find("tileset-0-1.png"), std::string::npos) << "no owner, no crash";
}

}  // namespace

namespace {

// The frame strip of an animated tile: one rectangle per frame, each as
// wide as the converted sheet's tiles at that scale.
TEST(TileTest, AFrameStripHasOneRectanglePerFrameAtTheTruncatedTileSize) {
  testing_support::ServedGame served;  // the atlas tables the tile asks about
  for (const auto& [scale, size, side] :
       std::vector<std::tuple<double, int32_t, double>>{{1, 16, 16}, {2, 16, 32}, {1.5, 15, 22}}) {
    quorvel::settings::EngineSettings::s.SCALE = scale;
    auto sheet =
        std::make_shared<Tileset>(5, 0, "Sheet", 3, 2, size, size, false, std::vector<std::shared_ptr<Tile>>());
    auto tile = std::make_shared<Tile>(1, -1, "", 0, std::vector<int32_t>{100, 100, 100}, nullptr, nullptr, sheet);
    // For size 15 at scale 1.5, 22.5 is cut to 22: the strip is 66 by 22 and its last frame starts
    // at x = 44, where an untruncated side would give 45.
    tile->loadAnimationPixels(std::make_shared<kit::BitmapData>(int(3 * side), int(side)));
    ASSERT_TRUE(tile->data) << scale;
    EXPECT_EQ(tile->data->bitmapData, tile->pixels);
    ASSERT_EQ(tile->data->numRects(), 3) << scale;
    for (int i = 0; i < 3; ++i) {
      const auto r = tile->data->getRect(i);
      EXPECT_EQ(std::make_tuple(r.x, r.y, r.width, r.height), std::make_tuple(i * side, 0.0, side, side))
          << scale << " frame " << i;
    }
    EXPECT_EQ(tile->currFrame, 2) << "left on the last frame";
    tile->loadAnimationPixels(nullptr);
    EXPECT_TRUE(tile->data) << "no image changes nothing";
    tile->unloadGraphics();
    EXPECT_FALSE(tile->data || tile->pixels);
  }
  quorvel::settings::EngineSettings::s.SCALE = 1;
}

}  // namespace
