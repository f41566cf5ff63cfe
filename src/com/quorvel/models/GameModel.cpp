#include "com/quorvel/models/GameModel.h"

#include <algorithm>

#include "com/quorvel/models/GameData.h"
#include "com/quorvel/models/actor/ModelMaps.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/TableFields.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models {

void GameModel::setGroups(std::vector<std::shared_ptr<GroupDef>> gameGroups,
                          std::vector<std::shared_ptr<CollisionGroupDef>> pairs) {
  groups = std::move(gameGroups);
  groupsCollidesWith.clear();
  const std::pair<int32_t, const char*> defaults[] = {
      {-2, "Regions"}, {0, "Players"}, {1, "Terrain"}, {2, "Doodads"}, {3, "Actors"}};
  for (const auto& [id, name] : defaults) groups.push_back(std::make_shared<GroupDef>(id, name));
  collisionGroups = std::move(pairs);

  int32_t top = 0;
  for (const auto& g : groups) top = std::max(top, g->ID);
  collisionMap().assign(size_t(top) + 1, std::vector<bool>(size_t(top) + 1, false));

  if (settings::EngineSettings::s.NO_PHYSICS)
    for (const auto& g : groups) collisionGroups.push_back(std::make_shared<CollisionGroupDef>(g->ID, -2));

  for (const auto& pair : collisionGroups) {
    const int32_t a = pair->group1, b = pair->group2;
    groupsCollidesWith[a];
    groupsCollidesWith[b];
    const bool inTable = a >= 0 && b >= 0 && a <= top && b <= top;
    // Pairs naming groups outside the table only fill the lists. Without
    // physics every group pairs with the regions (-2) on purpose; any other
    // pair outside the table names a group the game does not have.
    const bool regionsPair = settings::EngineSettings::s.NO_PHYSICS && (a < 0 || b < 0) && a <= top && b <= top;
    if (!inTable && !regionsPair)
      runtime::trace("GameModel - the collision pair " + std::to_string(a) + ", " + std::to_string(b) +
                     " names a group outside 0 to " + std::to_string(top) + "; it is left out of the collision table");
    if (inTable) {
      collisionMap()[size_t(a)][size_t(b)] = true;
      collisionMap()[size_t(b)][size_t(a)] = true;
    }
    groupsCollidesWith[a].push_back(b);
    groupsCollidesWith[b].push_back(a);
  }
}

std::shared_ptr<GameModel> GameModel::get() {
  if (!s.instance) {
    // Stored only once built, so nothing the reading calls may ask for it.
    auto built = GameData::current().readGameModel();
    s.instance = built;
    // The mask lists take a joining mask's partner groups from the physics'
    // rules: those of the game model in use.
    physics::GroupCollisionRules::game().partners = built->groupsCollidesWith;
  }
  return s.instance;
}

void GameModel::resetStatics() {
  s = {};
  physics::GroupCollisionRules::game() = {};
}

void GameModel::loadScenes() { GameData::current().readSceneList(*this); }

bool GameModel::collides(int32_t a, int32_t b) { return physics::GroupCollisionRules::game().collides(a, b); }

namespace {

runtime::Dynamic intArray(const std::vector<int32_t>& values) {
  auto out = runtime::Dynamic::array();
  for (int32_t v : values) out.asArray().items.emplace_back(v);
  return out;
}

}  // namespace

HELIX_DEFINE_CLASS(GameModel, "com.quorvel.models.GameModel", runtime::Object) {
  using runtime::Dynamic;
  using runtime::Nulls;
  // A write replaces the model's table; what was built from the old one
  // (the group collision rules, the scenes' groups) stays as it was.
  c.field("gameAttributes", &GameModel::gameAttributes);
  utils::tableField(c, "autotileFormats", &GameModel::autotileFormats);
  utils::listField(c, "groups", &GameModel::groups);
  utils::listField(c, "collisionGroups", &GameModel::collisionGroups);
  utils::tableField(c, "atlases", &GameModel::atlases);
  utils::tableField(c, "scenes", &GameModel::scenes);
  c.property(
      "groupsCollidesWith",
      [](GameModel& m) {
        auto out = Dynamic::intMap();
        for (const auto& [id, others] : m.groupsCollidesWith) out.asIntMap().items[id] = intArray(others);
        return out;
      },
      [](GameModel& m, const Dynamic& v) {
        tsl::ordered_map<int32_t, std::vector<int32_t>> table;
        runtime::checkedIntMap<Dynamic>(
            m.getClass(), "groupsCollidesWith", v, Nulls::refused, [&m, &table](int32_t id, const Dynamic& others) {
              auto& list = table[id];
              runtime::checkedList<int32_t>(m.getClass(), "groupsCollidesWith", others, Nulls::refused,
                                            [&list](int32_t other) { list.push_back(other); });
            });
        m.groupsCollidesWith = std::move(table);
      });
  c.property(
      "shapes",
      [](GameModel& m) {
        auto out = Dynamic::intMap();
        for (const auto& [id, shape] : m.shapes) out.asIntMap().items[id] = scene::shapeValue(shape);
        return out;
      },
      [](GameModel& m, const Dynamic& v) {
        tsl::ordered_map<int32_t, b2PolygonShape> table;
        runtime::checkedIntMap<Dynamic>(
            m.getClass(), "shapes", v, Nulls::refused, [&m, &table](int32_t id, const Dynamic& value) {
              // Only a polygon the physics library takes: an outline of
              // another form is refused, not kept to fail later.
              std::shared_ptr<b2Shape> shape;
              if (value.isArray()) {
                try {
                  shape = scene::shapeFromValue(value);
                } catch (const runtime::Error&) {
                  shape = nullptr;
                }
              }
              auto* polygon = dynamic_cast<b2PolygonShape*>(shape.get());
              if (!polygon) runtime::throwWrongValue(m.getClass(), "shapes", "an IntMap of polygons", value);
              table[id] = *polygon;
            });
        m.shapes = std::move(table);
      });
  // A square table of flags, one row and one column per group ID from 0.
  c.staticProperty(
       "collisionMap",
       [] {
         auto rows = Dynamic::array();
         for (const auto& row : collisionMap()) {
           auto cells = Dynamic::array();
           for (bool cell : row) cells.asArray().items.emplace_back(cell);
           rows.asArray().items.push_back(cells);
         }
         return rows;
       },
       [](const Dynamic& v) {
         const auto& owner = GameModel::staticClass();
         std::vector<std::vector<bool>> table;
         runtime::checkedList<Dynamic>(owner, "collisionMap", v, Nulls::refused, [&](const Dynamic& cells) {
           auto& row = table.emplace_back();
           runtime::checkedList<bool>(owner, "collisionMap", cells, Nulls::refused,
                                      [&row](bool cell) { row.push_back(cell); });
         });
         for (const auto& row : table)
           if (row.size() != table.size())
             runtime::throwWrongValue(owner, "collisionMap", "a square table of Bools", v);
         collisionMap() = std::move(table);
       })
      .staticField("instance", &GameModel::s.instance)
      .method("loadScenes", &GameModel::loadScenes)
      .staticMethod("get", &GameModel::get)
      .staticMethod("resetStatics", &GameModel::resetStatics);
  // The readers by name: the game data's game reader's.
  for (const char* reader : READER_NAMES)
    c.rawStaticMethod(reader,
                      [reader](runtime::Args a) { return GameData::current().gameReader()->callMethod(reader, a); });
}

}  // namespace quorvel::models
