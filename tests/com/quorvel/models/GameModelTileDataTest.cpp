// The game model's tile collision shapes and autotile formats.
#include <gtest/gtest.h>

#include <algorithm>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::GameModel;
using testing_support::GameDataTest;

// Keeps the polygon's own vertex order, which the winding checks depend on.
std::vector<std::pair<float, float>> verticesOf(const b2PolygonShape& shape) {
  std::vector<std::pair<float, float>> out;
  for (int32 i = 0; i < shape.m_count; ++i) out.emplace_back(shape.m_vertices[i].x, shape.m_vertices[i].y);
  return out;
}

// Shoelace formula: the sign tells the winding. (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1;
// the reverse order gives -1.
double signedArea(const b2PolygonShape& shape) {
  double area = 0;
  for (int32 i = 0; i < shape.m_count; ++i) {
    // The modulo joins the last vertex to the first to close the outline.
    const b2Vec2 a = shape.m_vertices[i], b = shape.m_vertices[(i + 1) % shape.m_count];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  return area / 2;
}

TEST_F(GameDataTest, TileShapesAreScaledByThreePointOneAndWoundOneWay) {
  // Starts before the model is built, since the left-out shape is traced during the build.
  testing_support::TraceCapture traces;
  auto model = GameModel::get();
  ASSERT_EQ(model->shapes.count(1), 1u);
  ASSERT_EQ(model->shapes.count(2), 1u);
  auto square = verticesOf(model->shapes.at(1));
  // Sorted on a copy, so the corner check ignores the starting vertex while the original order
  // stays for comparing with shape 2.
  auto sorted = square;
  std::sort(sorted.begin(), sorted.end());
  // Corners 1 and 5 across, 2 and 6 down, each times 3.1: 5 gives 15.5 and 6 gives 18.6.
  EXPECT_EQ(sorted, (std::vector<std::pair<float, float>>{{3.1f, 6.2f}, {3.1f, 18.6f}, {15.5f, 6.2f}, {15.5f, 18.6f}}));
  EXPECT_EQ(verticesOf(model->shapes.at(2)), square) << "the other winding gives the same polygon";
  EXPECT_GT(signedArea(model->shapes.at(1)), 0);
  EXPECT_EQ(model->shapes.count(3), 0u) << "a line makes no polygon";
  EXPECT_TRUE(traces.contains("GameModel - left out the tile collision shape 3: its outline makes no polygon"));
}

TEST_F(GameDataTest, AutotileFormatsTakeOneCornerSetPerPatternFromTheFlags) {
  auto model = GameModel::get();
  ASSERT_EQ(model->autotileFormats.size(), 1u);
  const auto& grass = *model->autotileFormats.at(6);
  EXPECT_EQ(grass.name, "Grass");
  EXPECT_EQ(grass.id, 6);
  EXPECT_EQ(grass.tilesAcross, 3);
  EXPECT_EQ(grass.tilesDown, 2);
  // Patterns 0-127 use entry B, 128-254 entry A, 255 an entry that is none.
  EXPECT_EQ(grass.animIndex[0], 0);
  // Corner sets are numbered in the order the patterns first use them, from pattern 0 up: B is 0,
  // A is 1 and the missing entry is 2. That makes three sets, the last of them null.
  EXPECT_EQ(grass.animIndex[127], 0);
  EXPECT_EQ(grass.animIndex[128], 1);
  EXPECT_EQ(grass.animIndex[254], 1);
  EXPECT_EQ(grass.animIndex[255], 2);
  EXPECT_EQ(grass.autotileArrayLength, 3);
  // The same index as pattern 255 has.
  EXPECT_EQ(grass.defaultAnimationIndex, 2);
  ASSERT_EQ(grass.animCorners.size(), 3u);
  ASSERT_TRUE(grass.animCorners[0] && grass.animCorners[1]);
  EXPECT_FALSE(grass.animCorners[2]) << "an index naming no entry gives none";
  EXPECT_EQ(grass.animCorners[0]->toString(), "TL: (x=2, y=0), TR: (x=3, y=0), BL: (x=2, y=1), BR: (x=3, y=1)");
  EXPECT_EQ(grass.animCorners[1]->toString(), "TL: (x=0, y=0), TR: (x=1, y=0), BL: (x=0, y=1), BR: (x=1, y=1)");
}

}  // namespace
