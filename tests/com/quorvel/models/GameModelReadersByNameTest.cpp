// The game model's readers called by name on a game file's root record give
// the tables the game model was built from: on the built game and on a
// small game with tile shapes and autotile formats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BuiltGameFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "vrk/io/VrkReader.h"

namespace game_readers_by_name {

using quorvel::models::GameModel;
using runtime::Dynamic;

Dynamic byName(const char* reader, const Dynamic& game) {
  const Dynamic args[] = {game};
  return GameModel::staticClass().callStatic(reader, args);
}

// Whether two values hold the same: numbers, texts and flags alike, lists and
// maps entry by entry, objects of one class field by field (points by their
// coordinates).
bool same(const Dynamic& a, const Dynamic& b, int depth = 0) {
  if (depth > 6) return true;
  if (a.isArray() && b.isArray()) {
    if (a.length() != b.length()) return false;
    for (size_t i = 0; i < a.length(); ++i)
      if (!same(a.at(i), b.at(i), depth + 1)) return false;
    return true;
  }
  if (a.isIntMap() && b.isIntMap()) {
    const auto &x = a.asIntMap().items, &y = b.asIntMap().items;
    if (x.size() != y.size()) return false;
    for (const auto& [key, value] : x)
      if (!y.count(key) || !same(value, y.at(key), depth + 1)) return false;
    return true;
  }
  if (a.isStringMap() && b.isStringMap()) {
    const auto &x = a.asStringMap().items, &y = b.asStringMap().items;
    if (x.size() != y.size()) return false;
    for (const auto& [key, value] : x)
      if (!y.count(key) || !same(value, y.at(key), depth + 1)) return false;
    return true;
  }
  if (a.isObject() && b.isObject()) {
    const auto& cls = a.asObject()->getClass();
    if (&cls != &b.asObject()->getClass()) return false;
    if (auto p = std::dynamic_pointer_cast<kit::Point>(a.asObject())) {
      auto q = std::dynamic_pointer_cast<kit::Point>(b.asObject());
      return p->x == q->x && p->y == q->y;
    }
    for (const auto& name : cls.fieldNames())
      if (!same(a.asObject()->getField(name), b.asObject()->getField(name), depth + 1)) return false;
    return true;
  }
  return a == b;
}

// The model of the served game, and the game file's root record from a
// reader the test keeps (the model drops the game data's).
struct BuiltFrom {
  std::shared_ptr<::vrk::io::VrkReader> reader = quorvel::io::Data::get()->gameVrk;
  Dynamic root = reader->getRoot();
  std::shared_ptr<GameModel> model = GameModel::get();
  Dynamic field(const char* name) const { return model->getField(name); }
};

using BuiltGameReaders = testing_support::BuiltGameTest;

TEST_F(BuiltGameReaders, EachReaderByNameGivesWhatTheModelWasBuiltFrom) {
  BuiltFrom built;
  ASSERT_FALSE(built.model->groups.empty());

  // The game's own groups: the model's, less the five built-in ones after them.
  const Dynamic groups = byName("readGroups", built.root);
  const Dynamic modelGroups = built.field("groups");
  ASSERT_TRUE(groups.isArray());
  ASSERT_EQ(groups.length() + 5, modelGroups.length());
  ASSERT_GT(groups.length(), 0u);
  for (size_t i = 0; i < groups.length(); ++i) EXPECT_TRUE(same(groups.at(i), modelGroups.at(i))) << "group " << i;
  EXPECT_EQ(groups.at(0).asObject()->getClass().name(), "com.quorvel.models.GroupDef");

  const struct {
    const char* reader;
    const char* field;
  } tables[] = {{"readCollisionGroups", "collisionGroups"},
                {"readAtlases", "atlases"},
                {"readGameAttributes", "gameAttributes"},
                {"readShapes", "shapes"},
                {"readAutotileFormats", "autotileFormats"}};
  for (const auto& t : tables) {
    const Dynamic read = byName(t.reader, built.root);
    EXPECT_TRUE(same(read, built.field(t.field))) << t.reader << " gives " << read.toString();
  }
  EXPECT_GT(byName("readCollisionGroups", built.root).length(), 0u);
  EXPECT_GT(byName("readAtlases", built.root).asIntMap().items.size(), 0u);
  EXPECT_GT(byName("readGameAttributes", built.root).asStringMap().items.size(), 0u);
}

TEST_F(BuiltGameReaders, AReaderByNameTakesOnlyAGameRecord) {
  BuiltFrom built;
  for (const char* reader : GameModel::READER_NAMES)
    for (const Dynamic& wrong : {Dynamic(), Dynamic(3), Dynamic(std::make_shared<kit::Point>(0, 0))}) {
      const std::string error = testing_support::errorOf([&] { byName(reader, wrong); });
      EXPECT_NE(error.find(std::string("GameModel.") + reader + " takes a com.quorvel.io.vrk.game.VrkGame"),
                std::string::npos)
          << reader << ": " << error;
    }
}

using SmallGameReaders = testing_support::GameDataTest;

TEST_F(SmallGameReaders, TileShapesAndAutotileFormatsByNameAreTheModels) {
  BuiltFrom built;
  const Dynamic shapes = byName("readShapes", built.root);
  ASSERT_EQ(shapes.asIntMap().items.size(), 2u) << "the line makes no polygon";
  EXPECT_TRUE(same(shapes, built.field("shapes")));
  // Points scaled by 3.1: (1, 2) is (3.1, 6.2).
  bool found = false;
  for (const auto& p : shapes.asIntMap().items.at(1).asArray().items) {
    auto point = p.as<kit::Point>();
    found = found || (std::abs(point->x - 3.1) < 1e-5 && std::abs(point->y - 6.2) < 1e-5);
  }
  EXPECT_TRUE(found);

  const Dynamic formats = byName("readAutotileFormats", built.root);
  ASSERT_EQ(formats.asIntMap().items.size(), 1u);
  EXPECT_TRUE(same(formats, built.field("autotileFormats")));
  EXPECT_EQ(formats.asIntMap().items.at(6).asObject()->getField("name").toString(), "Grass");
  EXPECT_TRUE(same(byName("readGameAttributes", built.root), built.field("gameAttributes")));
}

}  // namespace game_readers_by_name
