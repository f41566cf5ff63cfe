// Faults found in the data files while the game model, the scene list and
// the behaviours are built: each is a text error naming the file it lies
// in, and an identifier the tables cannot hold is refused before anything
// is built for it.
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "support/ErrorText.h"

namespace {

using quorvel::io::Data;
using quorvel::models::GameModel;
using testing_support::errorOf;
using testing_support::GameDataTest;

// Builds a complete game file whose record holds one group and nothing else, so the identifier
// passed in is the one value that differs between calls. The root is set once the record is
// filled, and finish then yields the bytes to store under GAME_FILE.
testing_support::Bytes gameWithGroup(int32_t id) {
  ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
  auto game = std::make_shared<testing_support::VrkGame>(&out);
  game->allocateNew();
  auto& group = game->createGroups(1).next();
  group.setId(id), group.setName("Swarm");
  out.setRoot(runtime::Dynamic(game));
  return out.finish();
}

TEST_F(GameDataTest, GroupIdentifiersTheCollisionTableCannotHoldAreRefused) {
  // Shared start of each refusal: the file first, then the model, then the group by name. A row
  // adds its identifier and the accepted range.
  const std::string refused =
      "Data - Could not read assets/data/game.vrk: GameModel - the group Swarm has the identifier ";
  // Rows sit just past both ends of the range and at the extremes of int32_t; an empty error marks
  // the one identifier that must be accepted. The lowest value is spelled -2147483647 - 1 because
  // 2147483648 does not fit an int literal.
  const struct {
    int32_t id;
    std::string error;
  } rows[] = {
      {2147483647, refused + "2147483647, outside 0 to 4095"},
      {4096, refused + "4096, outside 0 to 4095"},
      {-1, refused + "-1, outside 0 to 4095"},
      {-2147483647 - 1, refused + "-2147483648, outside 0 to 4095"},
      {GameModel::MAX_GROUP_ID, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    // Drops the model of the previous row, so that get builds from the bytes stored next.
    testing_support::ServedGame::forget();
    game.files[Data::GAME_FILE] = gameWithGroup(row.id);
    EXPECT_EQ(errorOf([] { GameModel::get(); }), row.error);
    if (row.error.empty()) {
      // The table must reach the identifier itself, hence one entry more than its value.
      EXPECT_EQ(GameModel::collisionMap().size(), size_t(row.id) + 1);
    } else {
      // A refused build must not leave a partly filled model behind as the instance.
      EXPECT_FALSE(GameModel::s.instance);
    }
  }
}

// The scene list, the behaviours and the game file each built from records
// whose names point past an empty string table.
TEST_F(GameDataTest, AFaultFoundWhileBuildingNamesTheFileItLiesIn) {
  // A name that was never set is read as string index 0, and with no strings written even that
  // index is out of range. The address after this text depends on the file's layout, so the checks
  // compare only the start of the message.
  const std::string badName = "Can't read vrk. String index 0 at address ";
  {
    ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<testing_support::VrkSceneHeader>>(&out);
    list->allocateNew(1);
    list->next().setId(2);
    out.setRoot(runtime::Dynamic(list));
    game.files[Data::SCENES_FILE] = out.finish();
    // Called outside errorOf: the model itself must build despite the bad scene record, and the
    // fault surfaces only in loadScenes.
    auto model = GameModel::get();
    EXPECT_EQ(
        errorOf([&] { model->loadScenes(); }).rfind("Data - Could not read assets/data/scenes.vrk: " + badName, 0), 0u);
  }
  testing_support::ServedGame::forget();
  {
    ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<testing_support::VrkSnippetDef>>(&out);
    list->allocateNew(1);
    list->next().setId(8);
    out.setRoot(runtime::Dynamic(list));
    game.files[Data::BEHAVIORS_FILE] = out.finish();
    // Loading the data must succeed here too; the bad name is met when behaviour 8 is built.
    auto data = Data::get();
    EXPECT_EQ(errorOf([&] {
                data->behaviors.get(8);
              }).rfind("Data - Could not read assets/data/behaviors.vrk: " + badName, 0),
              0u);
  }
  testing_support::ServedGame::forget();
  {
    ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
    // A readable file whose root is a record of the wrong type.
    auto font = std::make_shared<testing_support::VrkFont>(&out);
    font->allocateNew();
    out.setRoot(runtime::Dynamic(font));
    game.files[Data::GAME_FILE] = out.finish();
    EXPECT_EQ(errorOf([] { GameModel::get(); }),
              "Data - Could not read assets/data/game.vrk: GameModel - the game file holds no game record");
    ::vrk::io::VrkWriter number(testing_support::Typedefs::get());
    // A root that is no record at all must give the same message.
    number.setRoot(runtime::Dynamic(3));
    game.files[Data::GAME_FILE] = number.finish();
    testing_support::ServedGame::forget();
    EXPECT_EQ(errorOf([] { GameModel::get(); }),
              "Data - Could not read assets/data/game.vrk: GameModel - the game file holds no game record");
  }
}

}  // namespace
