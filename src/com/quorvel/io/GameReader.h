// GameReader: reads the game file and the scene list into the game model
// (see models/GameModel.h): the groups and which collide, the game
// attributes' initial values, the tile collision shapes, the image atlases,
// the autotile formats, and one unloaded scene per scene header.
//
// An instance answers the game model's readers by name
// (`GameModel::READER_NAMES`), each on the game file's root record given to
// it, with the table in the form the game model's field of it reads.
//
// Depends on: the game data (its game file and scene list), the record
// classes, the shape reader, the attribute values, Box2D. Does not: load
// scenes, or keep the model (GameModel::get does).
#pragma once

#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/GameModel.h"
#include "runtime/Object.h"

namespace quorvel::io {

struct GameReader : runtime::Object {
  HELIX_CLASS(GameReader)
 public:
  // A game model built from a game record; `EngineSettings::s.NO_PHYSICS`
  // must hold its final value.
  static std::shared_ptr<models::GameModel> read(vrk::VrkGame& game);
  // The game model of the game data's game file, whose reader is dropped
  // once read. A root that is no game record is a text error naming the file.
  static std::shared_ptr<models::GameModel> readGameFile();
  // Fills the model's `scenes` from the game data's scene list, then drops
  // that reader. A root that is not a list of scene headers is a text error
  // naming the file, and `scenes` is left as it was.
  static void readSceneList(models::GameModel& model);
  // Fills the model's `scenes` from a list of scene headers, one unloaded
  // Scene per header (a later header of the same identifier replaces the
  // earlier).
  static void readScenes(models::GameModel& model, ::vrk::io::VrkRecordList<vrk::VrkSceneHeader>& headers);

  // The game's own groups: an identifier outside 0 to
  // GameModel::MAX_GROUP_ID is a text error.
  static std::vector<std::shared_ptr<models::GroupDef>> readGroups(vrk::VrkGame& game);
  static std::vector<std::shared_ptr<models::CollisionGroupDef>> readCollisionGroups(vrk::VrkGame& game);
  static tsl::ordered_map<int32_t, std::shared_ptr<models::Atlas>> readAtlases(vrk::VrkGame& game);
  // Tile collision shapes: points scaled by 3.1 and wound one way. An outline
  // the physics library would refuse (too few or too many distinct points,
  // no area) is left out with a trace naming the shape.
  static tsl::ordered_map<int32_t, b2PolygonShape> readShapes(vrk::VrkGame& game);
  static tsl::ordered_map<int32_t, std::shared_ptr<models::scene::AutotileFormat>> readAutotileFormats(
      vrk::VrkGame& game);
  static runtime::Dynamic readGameAttributes(vrk::VrkGame& game);
};

}  // namespace quorvel::io
