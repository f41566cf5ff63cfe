// DataSeam: the game data as the models reach it (models/GameData.h): the
// game reader, the scene reader and the resources of `Data`.
//
// `install` makes it the models' game data: the readers' start-up, the
// engine's creation and the game data's load call it, and so may anything
// that serves the data files without them.
//
// Depends on: the game data, the game and scene readers. Does not: hold
// any state of its own.
#pragma once

#include "com/quorvel/models/GameData.h"

namespace quorvel::io {

class DataSeam final : public models::GameData {
 public:
  static void install();

  std::shared_ptr<models::GameModel> readGameModel() override;
  void readSceneList(models::GameModel& model) override;
  runtime::ObjectPtr gameReader() override;
  void readScene(models::Scene& scene) override;
  runtime::ObjectPtr sceneReader(models::Scene& scene) override;
  std::shared_ptr<models::Resource> resource(int32_t id) override;
};

}  // namespace quorvel::io
