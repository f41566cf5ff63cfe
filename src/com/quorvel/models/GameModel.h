// The game-wide tables shared by the whole run: groups, which groups
// collide, the game attributes' initial values, the tile collision shapes,
// the image atlases, the autotile formats and the scenes (unloaded). Built once
// from the root record of the game file.
//
// Depends on: the game data (for its readers), the record classes, the
// shape reader, Box2D, the engine settings' physics flag, the physics'
// group collision rules (which it fills). Does not: load scenes.
#pragma once

#include <box2d/b2_polygon_shape.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>
#include "com/quorvel/models/Atlas.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/physics/GroupCollisionRules.h"
#include "runtime/Object.h"

namespace quorvel::models {

class GameModel;
struct GameModelStatics {
  std::shared_ptr<GameModel> instance;
};

class GameModel : public runtime::Object {
  HELIX_CLASS(GameModel)
 public:
  GameModel() = default;

  // The one game model, read from the game data's game file on first use.
  static std::shared_ptr<GameModel> get();
  static void resetStatics();
  // Fills `scenes` from the game data's scene list, then drops that reader.
  // A root that is not a list of scene headers is a text error naming the
  // file, and `scenes` is left as it was.
  void loadScenes();

  // The highest group identifier: the collision table has a row and a
  // column for every identifier up to the highest, so one outside 0 to
  // MAX_GROUP_ID is refused when read, not a table too large to build.
  static constexpr int32_t MAX_GROUP_ID = 4095;
  // Sets the game's groups, followed by the built-in ones, and the pairs
  // that collide; fills the collision table and `groupsCollidesWith` from
  // the pairs. `EngineSettings::s.NO_PHYSICS` must hold its final value:
  // without physics every group also pairs with the regions.
  void setGroups(std::vector<std::shared_ptr<GroupDef>> gameGroups,
                 std::vector<std::shared_ptr<CollisionGroupDef>> pairs);

  // Whether group a collides with group b; false for groups outside the table.
  static bool collides(int32_t a, int32_t b);

  // The game file's readers, static by name: each takes the file's root
  // record and gives the table it reads, as the game data's game reader
  // reads it.
  static constexpr std::array READER_NAMES = {"readGameAttributes",  "readShapes", "readAtlases",
                                              "readAutotileFormats", "readGroups", "readCollisionGroups"};

  std::vector<std::shared_ptr<GroupDef>> groups;
  tsl::ordered_map<int32_t, std::vector<int32_t>> groupsCollidesWith;
  std::vector<std::shared_ptr<CollisionGroupDef>> collisionGroups;
  runtime::Dynamic gameAttributes;
  tsl::ordered_map<int32_t, b2PolygonShape> shapes;
  tsl::ordered_map<int32_t, std::shared_ptr<Atlas>> atlases;
  tsl::ordered_map<int32_t, std::shared_ptr<Scene>> scenes;
  tsl::ordered_map<int32_t, std::shared_ptr<scene::AutotileFormat>> autotileFormats;

  static inline GameModelStatics s{};
  // Row a, column b: group a collides with group b. The physics' own table,
  // which this model fills.
  static std::vector<std::vector<bool>>& collisionMap() { return physics::GroupCollisionRules::game().table; }
};

}  // namespace quorvel::models
