#include "com/quorvel/io/ShapeReader.h"

#include <gtest/gtest.h>

#include <climits>

#include "com/quorvel/engine/Engine.h"

namespace {

using quorvel::io::Point;
using quorvel::io::ShapeReader;

class ShapeReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = quorvel::settings::EngineSettings::s.physicsScale;
    quorvel::settings::EngineSettings::s.physicsScale = 10.0;
  }
  void TearDown() override { quorvel::settings::EngineSettings::s.physicsScale = saved_; }
  double saved_ = 10.0;
};

std::vector<std::pair<float, float>> xy(const std::vector<b2Vec2>& v) {
  std::vector<std::pair<float, float>> out;
  for (const auto& p : v) out.emplace_back(p.x, p.y);
  return out;
}

TEST_F(ShapeReaderTest, CircleCentreIsRelativeToTheImageCentre) {
  auto c = ShapeReader::createCircle(5, 0, 0);
  EXPECT_FLOAT_EQ(c.m_radius, 0.5f);
  EXPECT_FLOAT_EQ(c.m_p.x, 0.55f);
  EXPECT_FLOAT_EQ(c.m_p.y, 0.55f);
  c = ShapeReader::createCircle(5, 10, 10, 40, 40);
  EXPECT_FLOAT_EQ(c.m_p.x, -0.5f);
  EXPECT_FLOAT_EQ(c.m_p.y, -0.5f);
}

TEST_F(ShapeReaderTest, PolygonsAreCentredAndWoundOneWay) {
  const std::vector<std::pair<float, float>> want = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const char* type : {"VrkPolygon", "VrkPolyRegion"}) {
    auto forward = ShapeReader::polygonVertices(type, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20);
    ASSERT_TRUE(forward);
    EXPECT_EQ(xy(*forward), want) << type;
    auto backward = ShapeReader::polygonVertices(type, {{0, 20}, {20, 20}, {20, 0}, {0, 0}}, 20, 20);
    ASSERT_TRUE(backward);
    EXPECT_EQ(xy(*backward), want) << type;
  }
  EXPECT_FALSE(ShapeReader::polygonVertices("VrkCircle", {{0, 0}}));
  EXPECT_FALSE(ShapeReader::createPolygon("Other", {{0, 0}, {1, 0}, {0, 1}}));
  auto odd = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, 5, 5);
  EXPECT_FLOAT_EQ((*odd)[0].x, -0.2f) << "offsets are whole pixels";
  auto shape = ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->m_count, 4);
  EXPECT_FALSE(ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {1, 1}})->m_count > 0);
}

TEST_F(ShapeReaderTest, ExtremeImageSizesGiveFiniteOffsets) {
  // A damaged file can carry any 32-bit size; halving it must not negate the
  // smallest integer first.
  auto smallest = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, INT32_MIN, INT32_MIN);
  ASSERT_TRUE(smallest);
  EXPECT_FLOAT_EQ((*smallest)[0].x, 1073741824.0f / 10);
  auto largest = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, INT32_MAX, INT32_MAX);
  ASSERT_TRUE(largest);
  EXPECT_FLOAT_EQ((*largest)[0].y, -1073741823.0f / 10);
}

TEST_F(ShapeReaderTest, OutlinesThePhysicsLibraryCannotBuildGiveAnEmptyPolygon) {
  const std::vector<std::vector<Point>> degenerate = {
      {{0, 0}, {10, 0}, {20, 0}},              // on one line
      {{0, 0}, {10, 10}, {20, 20}, {30, 30}},  // on one line, four points
      {{0, 0}, {0.01, 0}, {0, 0.01}},          // closer than the library welds
      {{5, 5}, {5, 5}, {5, 5}, {15, 5}},       // two distinct points
  };
  for (const auto& points : degenerate) {
    auto shape = ShapeReader::createPolygon("VrkPolygon", points, 20, 20);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->m_count, 0) << points.size() << " points from " << points[0].x;
  }
  EXPECT_EQ(ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {1, 0}, {0, 1}})->m_count, 3) << "a pixel is enough";
}

TEST_F(ShapeReaderTest, WireframeHasOneEdgePerPointAndNoneUnderTwo) {
  auto w = ShapeReader::createWireframe({{0, 0}, {10, 0}, {0, 10}});
  ASSERT_EQ(w.edges.size(), 3u);
  EXPECT_EQ(xy({w.edges[0].m_vertex1, w.edges[0].m_vertex2}), (std::vector<std::pair<float, float>>{{0, 0}, {1, 0}}));
  EXPECT_EQ(xy({w.edges[2].m_vertex1, w.edges[2].m_vertex2}), (std::vector<std::pair<float, float>>{{0, 1}, {0, 0}}));
  EXPECT_EQ(xy({w.edges[0].m_vertex0, w.edges[0].m_vertex3}), (std::vector<std::pair<float, float>>{{0, 1}, {0, 1}}));
  EXPECT_DOUBLE_EQ(w.width, 1);
  EXPECT_DOUBLE_EQ(w.height, 1);
  EXPECT_EQ(ShapeReader::createWireframe({{0, 0}, {10, 0}}).edges.size(), 2u);
  EXPECT_TRUE(ShapeReader::createWireframe({{3, 3}}).edges.empty());
  EXPECT_TRUE(ShapeReader::createWireframe({}).edges.empty());
}

TEST_F(ShapeReaderTest, SizesAndDirection) {
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({{-5, 0}, {-1, 0}}), 5);
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({}), -10000000);
  EXPECT_FALSE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}, {2, 0}, {2, -1}}));
  EXPECT_TRUE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_TRUE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}}));
  std::vector<b2Vec2> v = {{0, 0}, {1, 0}, {2, 0}, {2, -1}};
  EXPECT_FALSE(ShapeReader::EnsureCorrectVertexDirection(v));
  EXPECT_EQ(xy(v), (std::vector<std::pair<float, float>>{{2, -1}, {2, 0}, {1, 0}, {0, 0}}));
}

}  // namespace
