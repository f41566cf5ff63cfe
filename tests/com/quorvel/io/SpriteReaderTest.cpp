/*
 * Reads sprites out of the fixture's game data through Data and checks the resulting model: its
 * animations, their collision shapes and the hitboxes made from those shapes. Sprite 16 is the
 * sound example and 19 the broken one, whose failure surfaces when the resource is requested.
 * Shapes are converted while a sprite is read, so the physics scale has to be set beforehand. The
 * animations also enter a list shared by all tests, which the fixture resets first.
 */
#include "com/quorvel/io/SpriteReader.h"

#include <box2d/b2_circle_shape.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "runtime/Error.h"

namespace {

using quorvel::io::Data;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;
using testing_support::GameDataTest;

class SpriteReaderTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // One test compares the whole shared list of animations, so entries left by an earlier test
    // would break it.
    Animation::resetStatics();
    quorvel::settings::EngineSettings::s.physicsScale = 10;
  }
  // Gives null when the resource is missing or not a Sprite, hence the ASSERT_TRUE before each
  // use.
  std::shared_ptr<Sprite> phage() { return std::dynamic_pointer_cast<Sprite>(Data::get()->resources.get(16)); }
};

// Returns the corners in sorted order, or an empty list when the fixture has no shape or one that
// is not a polygon. Sorting loses the winding, so this compares the set of corners and nothing
// about their order.
std::vector<std::pair<float, float>> verticesOf(const quorvel::physics::B2FixtureDef& fixture) {
  std::vector<std::pair<float, float>> out;
  auto polygon = std::dynamic_pointer_cast<b2PolygonShape>(fixture.shape());
  if (!polygon) return out;
  for (int i = 0; i < polygon->m_count; ++i) out.emplace_back(polygon->m_vertices[i].x, polygon->m_vertices[i].y);
  std::sort(out.begin(), out.end());  // the physics library picks the first corner
  return out;
}

TEST_F(SpriteReaderTest, SpriteIsFoundByItsNameKeyWithItsAnimationsAndSize) {
  auto sprite = phage();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(Data::get()->resourceMap.get("Sprite_Phage"), sprite);
  EXPECT_EQ(sprite->atlasID, 2);
  ASSERT_EQ(sprite->animations.count(0), 1u);
  EXPECT_EQ(sprite->animations.at(0)->animName, "Walk") << "a later animation with the same identifier replaces";
  EXPECT_EQ(sprite->get_width(), 33);
  EXPECT_EQ(sprite->get_height(), 25);
  // The same width must be reachable by property name, as dynamic callers read it.
  EXPECT_EQ(runtime::Dynamic(sprite).get("width"), runtime::Dynamic(33));
  auto walk = sprite->animations.at(0);
  EXPECT_EQ(walk->getParent(), sprite);
  // Zero and negative durations are kept as they are, not replaced by a default.
  EXPECT_EQ(walk->durations, (std::vector<int32_t>{120, 90, 0, -20, 100}));
  EXPECT_EQ(walk->frameWidth, 33);
  EXPECT_EQ(walk->frameHeight, 25);
  EXPECT_EQ(walk->originX, 4.0);
  EXPECT_EQ(walk->frames.size(), 5u);
  EXPECT_FALSE(walk->graphicsLoaded) << "its atlas is not active";
  // Compares addresses and order: the surviving animations 0 and 1 and nothing else.
  EXPECT_EQ(Animation::s.allAnimations, (std::vector<Animation*>{walk.get(), sprite->animations.at(1).get()}))
      << "the replaced animation left the shared clocks";
}

TEST_F(SpriteReaderTest, ShapesUseTheFrameSizeAndPhysicsUnits) {
  auto sprite = phage();
  ASSERT_TRUE(sprite);
  auto& walk = *sprite->animations.at(0);
  auto circle = std::dynamic_pointer_cast<b2CircleShape>(walk.physicsShapes.at(1)->shape());
  ASSERT_TRUE(circle);
  EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
  // The half pixel of an odd size is kept for circles: 5 - 33 / 2 = -11.5 pixels, or -1.15 units.
  // Likewise 5 - 25 / 2 = -7.5 gives -0.75.
  EXPECT_FLOAT_EQ(circle->m_p.x, -1.15f) << "centred on a frame 33 wide";
  EXPECT_FLOAT_EQ(circle->m_p.y, -0.75f) << "and 25 high";
  EXPECT_TRUE(walk.simpleShapes.empty()) << "a circle gives no hitbox";
  const auto& fixture = walk.physicsShapes.at(1);
  EXPECT_TRUE(fixture->def.isSensor);
  EXPECT_EQ(fixture->groupID, 4);
  EXPECT_FLOAT_EQ(fixture->def.density, 1.5f);
  EXPECT_FLOAT_EQ(fixture->def.friction, 0.25f);
  EXPECT_FLOAT_EQ(fixture->def.restitution, 0.5f);
  // The definition holds a bare pointer to the shape owned by the fixture object, so that object
  // has to stay alive while the definition is in use.
  EXPECT_EQ(fixture->def.shape, fixture->shape().get());

  auto& hit = *sprite->animations.at(1);
  // The hitbox of 10 by 20 pixels in physics units, centred: 10 / 10 / 2 = 0.5 and 20 / 10 / 2 =
  // 1.
  const std::vector<std::pair<float, float>> box = {{-0.5f, -1}, {-0.5f, 1}, {0.5f, -1}, {0.5f, 1}};
  EXPECT_EQ(verticesOf(*hit.physicsShapes.at(2)), box);
  EXPECT_EQ(verticesOf(*hit.physicsShapes.at(4)).size(), 3u) << "a triangle";
  EXPECT_FALSE(hit.physicsShapes.at(5)->shape()) << "a wireframe is no physics shape";
  EXPECT_EQ(hit.physicsShapes.at(5)->def.shape, nullptr);
}

TEST_F(SpriteReaderTest, HitboxIsTheBoxOfFourPointsFromEitherCorner) {
  auto sprite = phage();
  ASSERT_TRUE(sprite);
  auto& shapes = sprite->animations.at(1)->simpleShapes;
  struct Case {
    int32_t shape;
    bool solid;
    int32_t group;
  };
  for (const Case& c : {Case{2, true, 3}, Case{3, false, 5}, Case{5, true, 3}}) {
    ASSERT_EQ(shapes.count(c.shape), 1u) << c.shape;
    const auto& h = *shapes.at(c.shape);
    // Hitboxes stay in whole pixels measured from the frame's corner; neither the physics scale
    // nor the centring applies. Shape 5 is the wireframe, which gives a hitbox although it has no
    // physics shape.
    EXPECT_EQ((std::vector<int32_t>{h._x, h._y, h._width, h._height}), (std::vector<int32_t>{0, 0, 10, 20})) << c.shape;
    EXPECT_EQ(h.solid, c.solid) << c.shape;
    EXPECT_EQ(h.groupID, c.group) << c.shape;
  }
  EXPECT_EQ(shapes.count(4), 0u) << "a triangle gives no hitbox";
}

TEST_F(SpriteReaderTest, ZeroFramesAcrossIsATextErrorNamingTheAnimation) {
  auto data = Data::get();
  std::string message;
  try {
    data->resources.get(19);
  } catch (const runtime::Error& e) {
    // If nothing is thrown the message stays empty and the comparison below fails, so a missing
    // error is caught too.
    message = e.value().toString();
  }
  EXPECT_EQ(
      message,
      "Data - Could not read assets/data/resources.vrk: Animation Bad (0) of sprite Broken (19) has 0 frames across");
  EXPECT_FALSE(data->resources.exists(19)) << "nothing is registered";
}

TEST_F(SpriteReaderTest, ReadersAcceptOnlyTheirOwnTypeName) {
  quorvel::io::SpriteReader sprites;
  EXPECT_TRUE(sprites.accepts("VrkSprite"));
  for (const char* other : {"VrkAnimation", "vrksprite", "", "VrkActorType"}) EXPECT_FALSE(sprites.accepts(other));
  // Goes past the registry that resources.get uses. Both results are held at once, so different
  // addresses really mean different objects.
  auto first = Data::get()->loadResourceFromVrk(16);
  auto second = Data::get()->loadResourceFromVrk(16);
  EXPECT_NE(first, second) << "each read builds a fresh model";
}

}  // namespace
