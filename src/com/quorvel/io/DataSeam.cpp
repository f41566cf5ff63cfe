/*
 * Passes the models' requests for game data on to the game and scene readers and to the resource
 * map of Data.
 */
#include "com/quorvel/io/DataSeam.h"

#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/GameReader.h"
#include "com/quorvel/io/SceneReader.h"

namespace quorvel::io {

void DataSeam::install() {
  // Built on the first call and kept until exit, so the raw pointer handed over stays valid; later
  // calls set the same object again.
  static DataSeam seam;
  models::GameData::setCurrent(&seam);
}

std::shared_ptr<models::GameModel> DataSeam::readGameModel() { return GameReader::readGameFile(); }

void DataSeam::readSceneList(models::GameModel& model) { GameReader::readSceneList(model); }

runtime::ObjectPtr DataSeam::gameReader() { return std::make_shared<GameReader>(); }

void DataSeam::readScene(models::Scene& scene) { SceneReader(scene).load(); }

runtime::ObjectPtr DataSeam::sceneReader(models::Scene& scene) { return std::make_shared<SceneReader>(scene); }

std::shared_ptr<models::Resource> DataSeam::resource(int32_t id) { return Data::get()->resources.get(id); }

}  // namespace quorvel::io
