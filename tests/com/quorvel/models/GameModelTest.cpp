/*
 * Checks the tables the game model builds from a served game file, and reading and replacing them
 * by name. The model is built on the first GameModel::get(), so a test that wants another game
 * file or no physics sets that up before the call. Scenes come later, through loadScenes(). The
 * collision table is static, while groups, pair lists, atlases and attributes belong to the model.
 */
#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "support/ErrorText.h"

namespace {

using quorvel::models::GameModel;
using testing_support::GameDataTest;

// Keeps the model's order, so comparisons check the sequence as well: the game's own groups first,
// then the built-in -2, 0, 1, 2 and 3.
std::vector<int32_t> groupIds(const GameModel& m) {
  std::vector<int32_t> ids;
  for (const auto& g : m.groups) ids.push_back(g->ID);
  return ids;
}

TEST_F(GameDataTest, GroupsPairsAndTheCollisionTable) {
  auto model = GameModel::get();
  EXPECT_EQ(groupIds(*model), (std::vector<int32_t>{7, -2, 0, 1, 2, 3}));
  // One row and column for each number from 0 to the highest group id: 7 gives 8. Group -2 has no
  // row.
  ASSERT_EQ(GameModel::collisionMap().size(), 8u);
  EXPECT_TRUE(GameModel::collides(1, 3));
  EXPECT_TRUE(GameModel::collides(3, 1));
  EXPECT_FALSE(GameModel::collides(1, 1));
  EXPECT_TRUE(GameModel::collides(4, 4));
  EXPECT_EQ(model->groupsCollidesWith.at(1), (std::vector<int32_t>{3}));
  // A pair is listed once for each side, so 4 paired with itself appears twice. No group has the
  // id 4, but the table covers it because it runs to 7.
  EXPECT_EQ(model->groupsCollidesWith.at(4), (std::vector<int32_t>{4, 4}));
  EXPECT_FALSE(quorvel::io::Data::get()->gameVrk) << "the game file's reader is dropped";
}

TEST_F(GameDataTest, NoGroupsGivesTheDefaultsAndAFourByFourTable) {
  game.files[quorvel::io::Data::GAME_FILE] = testing_support::GameFiles::game(false);
  auto model = GameModel::get();
  EXPECT_EQ(groupIds(*model), (std::vector<int32_t>{-2, 0, 1, 2, 3}));
  ASSERT_EQ(GameModel::collisionMap().size(), 4u);
  for (const auto& row : GameModel::collisionMap()) EXPECT_EQ(row, std::vector<bool>(4, false));
}

// Group -2 is paired with each group, itself included, so its own list holds -2 twice and each
// other group gets -2 once. A negative id has no row, so the table stays all false.
TEST_F(GameDataTest, WithoutPhysicsEveryGroupPairsWithRegionsOutsideTheTable) {
  game.files[quorvel::io::Data::GAME_FILE] = testing_support::GameFiles::game(false);
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  auto model = GameModel::get();
  EXPECT_EQ(model->groupsCollidesWith.at(-2), (std::vector<int32_t>{-2, -2, 0, 1, 2, 3}));
  EXPECT_EQ(model->groupsCollidesWith.at(0), (std::vector<int32_t>{-2}));
  for (const auto& row : GameModel::collisionMap()) EXPECT_EQ(row, std::vector<bool>(4, false));
}

TEST_F(GameDataTest, AtlasesAttributesAndScenes) {
  auto model = GameModel::get();
  ASSERT_EQ(model->atlases.size(), 2u);
  EXPECT_EQ(model->atlases.at(2)->members, (std::vector<int32_t>{11, 99}));
  EXPECT_TRUE(model->atlases.at(1)->allScenes);
  EXPECT_EQ(model->gameAttributes.get("score").toInt(), 5);
  auto names = model->gameAttributes.get("names");
  ASSERT_TRUE(names.isArray());
  ASSERT_EQ(names.length(), 2u);
  EXPECT_EQ(names.at(0).toString(), "a");
  EXPECT_EQ(names.at(1).toFloat(), 2.5);
  // Reading the scene list drops its reader afterwards, just as building the model drops the game
  // file's.
  model->loadScenes();
  ASSERT_EQ(model->scenes.size(), 2u);
  EXPECT_EQ(model->scenes.at(1)->name, "Level 1");
  EXPECT_FALSE(quorvel::io::Data::get()->sceneListVrk);
}

TEST_F(GameDataTest, TheTablesAreReadableByNameAndAWriteReplacesThem) {
  auto model = GameModel::get();
  model->loadScenes();
  runtime::Dynamic m(model);
  const auto groups = m.get("groups");
  ASSERT_EQ(groups.length(), 6u);
  EXPECT_EQ(groups.at(0).get("ID"), runtime::Dynamic(7));
  EXPECT_EQ(m.get("groupsCollidesWith").asIntMap().items.at(4).toString(), "[4,4]");
  EXPECT_EQ(m.get("collisionGroups").length(), model->collisionGroups.size());
  EXPECT_EQ(m.get("atlases").asIntMap().items.at(2).asObject(), model->atlases.at(2));
  EXPECT_EQ(m.get("scenes").asIntMap().items.at(1).get("name"), runtime::Dynamic("Level 1"));
  EXPECT_EQ(m.get("shapes").asIntMap().items.size(), model->shapes.size());
  const auto table = GameModel::staticClass().getStatic("collisionMap");
  ASSERT_EQ(table.length(), 8u);
  EXPECT_TRUE(table.at(1).at(3).toBool());
  EXPECT_FALSE(table.at(1).at(1).toBool());
  EXPECT_EQ(GameModel::staticClass().getStatic("instance").asObject(), model);
  // A read is a copy: what is written replaces the live table.
  m.set("groups", runtime::Dynamic::array());
  EXPECT_TRUE(model->groups.empty());
  // The copy read earlier still holds the six groups although the live list was emptied, so
  // writing it back restores them.
  m.set("groups", groups);
  ASSERT_EQ(model->groups.size(), 6u);
  EXPECT_EQ(model->groups.at(0)->ID, 7);
}

}  // namespace
