// Collision pairs that name a group outside the collision table are traced
// and left out of it, without touching a row or column that is not there.
#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::GameModel;
using namespace quorvel::io::vrk;
using Pairs = testing_support::GameDataTest;

testing_support::Bytes gameWithPairs(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  ::vrk::io::VrkWriter out(Typedefs::get());
  auto game = std::make_shared<VrkGame>(&out);
  game->allocateNew();
  auto& list = game->createCgroups(int32_t(pairs.size()));
  for (const auto& [a, b] : pairs) {
    auto& p = list.next();
    p.setGroup1(a), p.setGroup2(b);
  }
  out.setRoot(runtime::Dynamic(game));
  return out.finish();
}

TEST_F(Pairs, APairOutsideTheTableIsTracedAndLeftOut) {
  // The default groups only: the table runs from 0 to 3.
  game.files[quorvel::io::Data::GAME_FILE] = gameWithPairs({{2, 50}, {-7, 1}, {0, 3}});
  testing_support::TraceCapture traces;
  auto model = GameModel::get();
  ASSERT_EQ(GameModel::collisionMap().size(), 4u);
  EXPECT_TRUE(GameModel::collides(0, 3));
  EXPECT_FALSE(GameModel::collides(2, 50));
  EXPECT_TRUE(traces.contains("the collision pair 2, 50 names a group outside 0 to 3"));
  EXPECT_TRUE(traces.contains("the collision pair -7, 1 names a group outside 0 to 3"));
  EXPECT_FALSE(traces.contains("pair 0, 3"));
  // The lists keep what the data says.
  EXPECT_EQ(model->groupsCollidesWith.at(50), std::vector<int32_t>{2});
}

TEST_F(Pairs, WithoutPhysicsTheRegionsPairsAreNotTraced) {
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  game.files[quorvel::io::Data::GAME_FILE] = gameWithPairs({});
  testing_support::TraceCapture traces;
  GameModel::get();
  EXPECT_FALSE(traces.contains("collision pair"));
}

}  // namespace
