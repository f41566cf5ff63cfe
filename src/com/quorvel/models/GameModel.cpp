#include "com/quorvel/models/GameModel.h"

#include <algorithm>

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/PolygonFit.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/models/actor/ModelMaps.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/TableFields.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::models {

using namespace quorvel::io::vrk;

GameModel::GameModel(VrkGame& game) {
  shapes = readShapes(game);
  atlases = readAtlases(game);
  autotileFormats = readAutotileFormats(game);
  groups = readGroups(game);
  const std::pair<int32_t, const char*> defaults[] = {
      {-2, "Regions"}, {0, "Players"}, {1, "Terrain"}, {2, "Doodads"}, {3, "Actors"}};
  for (const auto& [id, name] : defaults) groups.push_back(std::make_shared<GroupDef>(id, name));
  collisionGroups = readCollisionGroups(game);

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
  gameAttributes = readGameAttributes(game);
}

std::shared_ptr<GameModel> GameModel::get() {
  if (!s.instance) {
    auto data = io::Data::get();
    std::shared_ptr<GameModel> built;
    io::Data::readingFile(io::Data::GAME_FILE, [&] {
      const runtime::Dynamic value = runtime::checked(data->gameVrk)->getRoot();
      auto root = value.isObject() ? std::dynamic_pointer_cast<VrkGame>(value.asObject()) : nullptr;
      if (!root) runtime::throwText("GameModel - the game file holds no game record");
      // Stored only once built, so nothing the construction calls may ask for it.
      built = std::make_shared<GameModel>(*root);
    });
    s.instance = built;
    // The mask lists take a joining mask's partner groups from the physics'
    // rules: those of the game model in use.
    physics::GroupCollisionRules::game().partners = built->groupsCollidesWith;
    data->gameVrk = nullptr;
  }
  return s.instance;
}

void GameModel::resetStatics() {
  s = {};
  physics::GroupCollisionRules::game() = {};
}

void GameModel::loadScenes() {
  auto data = io::Data::get();
  if (!data->sceneListVrk) return;
  io::Data::readingFile(io::Data::SCENES_FILE, [&] {
    const runtime::Dynamic root = data->sceneListVrk->getRoot();
    if (root.isNull()) {  // the empty list
      scenes.clear();
      return;
    }
    // Any other root would be read as headers made of another record's bytes.
    auto list = root.isObject() ? std::dynamic_pointer_cast<::vrk::io::VrkList>(root.asObject()) : nullptr;
    if (!list || list->getType() != VrkSceneHeader::recordType().get())
      runtime::throwText("its root is not a list of scene headers.");
    ::vrk::io::VrkRecordList<VrkSceneHeader> headers(&list->io());
    headers.setAddress(list->getAddress());
    readScenes(headers);
  });
  data->sceneListVrk = nullptr;
}

void GameModel::readScenes(::vrk::io::VrkRecordList<VrkSceneHeader>& headers) {
  tsl::ordered_map<int32_t, std::shared_ptr<Scene>> read;
  read.reserve(size_t(std::max(0, headers.length())));
  for (int32_t i = 0, n = headers.length(); i < n; ++i) {
    auto& h = headers.next();
    read[h.getId()] = std::make_shared<Scene>(h.getId(), h.getName());
  }
  scenes = std::move(read);
}

std::vector<std::shared_ptr<GroupDef>> GameModel::readGroups(VrkGame& game) {
  std::vector<std::shared_ptr<GroupDef>> out;
  auto& list = game.getGroups();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& g = list.next();
    if (g.getId() < 0 || g.getId() > MAX_GROUP_ID)
      runtime::throwText("GameModel - the group " + g.getName() + " has the identifier " + std::to_string(g.getId()) +
                         ", outside 0 to " + std::to_string(MAX_GROUP_ID));
    out.push_back(std::make_shared<GroupDef>(g.getId(), g.getName()));
  }
  return out;
}

std::vector<std::shared_ptr<CollisionGroupDef>> GameModel::readCollisionGroups(VrkGame& game) {
  std::vector<std::shared_ptr<CollisionGroupDef>> out;
  auto& list = game.getCgroups();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& p = list.next();
    out.push_back(std::make_shared<CollisionGroupDef>(p.getGroup1(), p.getGroup2()));
  }
  return out;
}

tsl::ordered_map<int32_t, std::shared_ptr<Atlas>> GameModel::readAtlases(VrkGame& game) {
  tsl::ordered_map<int32_t, std::shared_ptr<Atlas>> out;
  auto& list = game.getAtlases();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& a = list.next();
    std::vector<int32_t> members;
    auto& ids = a.getMembers();
    for (int32_t j = 0, m = ids.length(); j < m; ++j) members.push_back(ids.readInt());
    out[a.getId()] = std::make_shared<Atlas>(a.getId(), a.getName(), a.getAllScenes(), std::move(members));
  }
  return out;
}

tsl::ordered_map<int32_t, b2PolygonShape> GameModel::readShapes(VrkGame& game) {
  // The factor tile shapes are kept at; it is not the physics scale.
  constexpr double TILE_SHAPE_SCALE = 3.1;
  tsl::ordered_map<int32_t, b2PolygonShape> out;
  auto& list = game.getShapes();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& shape = list.next();
    std::vector<b2Vec2> vertices;
    for (const auto& p : io::ShapeReader::readPoints(shape.getPoints()))
      vertices.emplace_back(float(p.x * TILE_SHAPE_SCALE), float(p.y * TILE_SHAPE_SCALE));
    io::ShapeReader::EnsureCorrectVertexDirection(vertices);
    if (!io::fitsPhysicsPolygon(vertices)) {
      runtime::trace("GameModel - left out the tile collision shape " + std::to_string(shape.getId()) +
                     ": its outline makes no polygon");
      continue;
    }
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), int32(vertices.size()));
    out[shape.getId()] = polygon;
  }
  return out;
}

static kit::PointPtr pointOf(VrkPoint& p) { return std::make_shared<kit::Point>(p.getX(), p.getY()); }

tsl::ordered_map<int32_t, std::shared_ptr<scene::AutotileFormat>> GameModel::readAutotileFormats(VrkGame& game) {
  tsl::ordered_map<int32_t, std::shared_ptr<scene::AutotileFormat>> out;
  auto& list = game.getAutotileFormats();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& format = list.next();
    std::vector<std::shared_ptr<scene::Corners>> entries;
    auto& corners = format.getCorners();
    for (int32_t j = 0, m = corners.length(); j < m; ++j) {
      auto& c = corners.next();
      // Each embedded point is one re-pointed view: read it before the next.
      auto tl = pointOf(c.getTopLeft());
      auto tr = pointOf(c.getTopRight());
      auto bl = pointOf(c.getBottomLeft());
      auto br = pointOf(c.getBottomRight());
      entries.push_back(std::make_shared<scene::Corners>(tl, tr, bl, br));
    }
    // One entry index per pattern; an index naming no entry gives none.
    std::vector<std::shared_ptr<scene::Corners>> patterns;
    auto& flags = format.getFlags();
    for (int32_t j = 0, m = flags.length(); j < m; ++j) {
      const int32_t at = flags.readInt();
      patterns.push_back(at >= 0 && size_t(at) < entries.size() ? entries[size_t(at)] : nullptr);
    }
    out[format.getId()] = std::make_shared<scene::AutotileFormat>(format.getName(), format.getId(), format.getAcross(),
                                                                  format.getDown(), patterns);
  }
  return out;
}

runtime::Dynamic GameModel::readGameAttributes(VrkGame& game) {
  return io::AttributeValues::readMap(game.getGameAttributes());
}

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
}

}  // namespace quorvel::models
