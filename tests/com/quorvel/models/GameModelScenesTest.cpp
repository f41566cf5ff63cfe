// The game model's scene list: one unloaded scene per header, and a list
// file whose root is anything else refused with a text error naming it.
#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Scene.h"
#include "support/ErrorText.h"

namespace {

using quorvel::models::GameModel;
using SceneList = testing_support::GameDataTest;
using namespace quorvel::io::vrk;

// Two of the three headers share id 4. The scenes are keyed by id, so the later "Again" replaces
// "First" and two scenes remain.
TEST_F(SceneList, TheSceneListGivesOneUnloadedScenePerHeader) {
  ::vrk::io::VrkWriter out(Typedefs::get());
  auto list = std::make_shared<::vrk::io::VrkRecordList<VrkSceneHeader>>(&out);
  // Room for exactly the three headers that next() hands out below.
  list->allocateNew(3);
  for (auto [id, name] : {std::pair{4, "First"}, std::pair{9, "Other"}, std::pair{4, "Again"}}) {
    auto& h = list->next();
    h.setId(id), h.setName(name);
  }
  out.setRoot(runtime::Dynamic(list));
  game.files[quorvel::io::Data::SCENES_FILE] = out.finish();
  auto model = GameModel::get();
  // A step of its own: the scene list is read here, after the model has been built.
  model->loadScenes();
  ASSERT_EQ(model->scenes.size(), 2u);
  const auto& scene = *model->scenes.at(4);
  EXPECT_EQ(scene.name, "Again");
  EXPECT_EQ(scene.getID(), 4);
  // No layers yet, as only the header has been read.
  EXPECT_FALSE(scene.layers);
  EXPECT_EQ(model->scenes.at(9)->getClass().name(), "com.quorvel.models.Scene");
}

TEST_F(SceneList, ASceneListOfAnythingElseIsRefusedNamingTheFile) {
  // Three wrong roots: a list of another record type, a single record and a plain number. All must
  // give the same error, so the check covers the list's element type too.
  auto groups = [] {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<VrkCollisionGroup>>(&out);
    list->allocateNew(1);
    list->next().setId(3);
    out.setRoot(runtime::Dynamic(list));
    return out.finish();
  };
  auto point = [] {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto p = std::make_shared<VrkPoint>(&out);
    p->allocateNew();
    out.setRoot(runtime::Dynamic(p));
    return out.finish();
  };
  auto number = [] {
    ::vrk::io::VrkWriter out(Typedefs::get());
    out.setRoot(runtime::Dynamic(12));
    return out.finish();
  };
  for (const auto& file : {groups(), point(), number()}) {
    // Drops the model and data of the previous pass, so each pass reads its own scene list.
    testing_support::ServedGame::forget();
    game.files[quorvel::io::Data::SCENES_FILE] = file;
    auto model = GameModel::get();
    const std::string error = testing_support::errorOf([&] { model->loadScenes(); });
    EXPECT_EQ(error, "Data - Could not read assets/data/scenes.vrk: its root is not a list of scene headers.");
    // A refused list leaves no partly filled table behind.
    EXPECT_TRUE(model->scenes.empty());
  }
}

}  // namespace
