// GameData: the game's data files as the models reach them — the game model
// and the scene list of the game file with the game file's readers the game
// model answers by name, a scene's own two files and the readers it answers
// by name, and the resources by identifier.
//
// Models never include io/: the readers there implement this seam
// (io::DataSeam), installed by the readers' start-up, by the engine when it
// is made (beside the actor's seam) and by the game data when it loads. A
// model that asks for data before any is installed gets a text error.
//
// Depends on: runtime. Does not: read, cache or own any data itself.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::models {

class GameModel;
class Resource;
class Scene;

class GameData {
 public:
  virtual ~GameData() = default;

  // The installed data; a text error when none is.
  static GameData& current();
  static void setCurrent(GameData* data) { current_ = data; }

  // The game model built from the game file's root record.
  virtual std::shared_ptr<GameModel> readGameModel() = 0;
  // Fills the model's scenes from the scene list.
  virtual void readSceneList(GameModel& model) = 0;
  // The object whose methods by name are the game file's readers, each
  // taking the file's root record.
  virtual runtime::ObjectPtr gameReader() = 0;
  // Reads the scene's two files into it.
  virtual void readScene(Scene& scene) = 0;
  // The object whose methods by name are the scene's readers.
  virtual runtime::ObjectPtr sceneReader(Scene& scene) = 0;
  // The game's resource of that identifier, built on first use; null (with
  // the data's trace) for one the game does not have.
  virtual std::shared_ptr<Resource> resource(int32_t id) = 0;

 private:
  static inline GameData* current_ = nullptr;
};

}  // namespace quorvel::models
