// The game reader: the game model from the game file's root record, and
// the scenes from the scene list (see GameReader.h).
#include "com/quorvel/io/GameReader.h"

#include <algorithm>
#include <string>

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/utils/TableFields.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::io {

using namespace quorvel::io::vrk;

// Assembles a fresh model from the root record. A fault in one part throws out of the whole read,
// so no partly filled model is returned.
std::shared_ptr<models::GameModel> GameReader::read(VrkGame& game) {
  auto model = std::make_shared<models::GameModel>();
  model->shapes = readShapes(game);
  model->atlases = readAtlases(game);
  model->autotileFormats = readAutotileFormats(game);
  auto groups = readGroups(game);
  model->setGroups(std::move(groups), readCollisionGroups(game));
  model->gameAttributes = readGameAttributes(game);
  return model;
}

// Meant to succeed once per loaded Data, because the reader is released at the end. The local
// shared pointer keeps that Data alive through the read even if the singleton is reset meanwhile.
std::shared_ptr<models::GameModel> GameReader::readGameFile() {
  auto data = Data::get();
  std::shared_ptr<models::GameModel> built;
  Data::readingFile(Data::GAME_FILE, [&] {
    const runtime::Dynamic value = runtime::checked(data->gameVrk)->getRoot();
    auto root = value.isObject() ? std::dynamic_pointer_cast<VrkGame>(value.asObject()) : nullptr;
    // Thrown inside readingFile, so it comes out with "Data - Could not read assets/data/game.vrk:
    // " in front.
    if (!root) runtime::throwText("GameModel - the game file holds no game record");
    built = read(*root);
  });
  // Reached only after a successful read: an error leaves the function earlier and keeps the
  // reader, so a later call can try again.
  data->gameVrk = nullptr;
  return built;
}

// Replaces the model's scenes with those of the list. Once a read has succeeded the reader is
// gone, and a further call returns without touching the model.
void GameReader::readSceneList(models::GameModel& model) {
  auto data = Data::get();
  if (!data->sceneListVrk) return;
  Data::readingFile(Data::SCENES_FILE, [&] {
    const runtime::Dynamic root = data->sceneListVrk->getRoot();
    if (root.isNull()) {  // the empty list
      model.scenes.clear();
      // Leaves only the lambda, so the reader is still released below for an empty list.
      return;
    }
    // Any other root would be read as headers made of another record's bytes.
    auto list = root.isObject() ? std::dynamic_pointer_cast<::vrk::io::VrkList>(root.asObject()) : nullptr;
    // Record types are compared by address, so the element type must be the very object that
    // recordType() holds, not one of the same name.
    if (!list || list->getType() != VrkSceneHeader::recordType().get())
      runtime::throwText("its root is not a list of scene headers.");
    ::vrk::io::VrkRecordList<VrkSceneHeader> headers(&list->io());
    // The generic list has served to prove the element type; the typed list now walks the same
    // records from the same address.
    headers.setAddress(list->getAddress());
    readScenes(model, headers);
  });
  data->sceneListVrk = nullptr;
}

void GameReader::readScenes(models::GameModel& model, ::vrk::io::VrkRecordList<VrkSceneHeader>& headers) {
  // Filled aside and moved in at the end, so a fault halfway through leaves the model's former
  // scenes as they were.
  tsl::ordered_map<int32_t, std::shared_ptr<models::Scene>> read;
  // A negative length would turn into a huge size_t, so it is raised to zero before the
  // conversion.
  read.reserve(size_t(std::max(0, headers.length())));
  for (int32_t i = 0, n = headers.length(); i < n; ++i) {
    auto& h = headers.next();
    // A repeated identifier keeps the place of its first header but takes the scene of the last
    // one.
    read[h.getId()] = std::make_shared<models::Scene>(h.getId(), h.getName());
  }
  model.scenes = std::move(read);
}

std::vector<std::shared_ptr<models::GroupDef>> GameReader::readGroups(VrkGame& game) {
  std::vector<std::shared_ptr<models::GroupDef>> out;
  auto& list = game.getGroups();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& g = list.next();
    // Both bounds are allowed. One group outside them stops the whole game read instead of being
    // skipped.
    if (g.getId() < 0 || g.getId() > models::GameModel::MAX_GROUP_ID)
      runtime::throwText("GameModel - the group " + g.getName() + " has the identifier " + std::to_string(g.getId()) +
                         ", outside 0 to " + std::to_string(models::GameModel::MAX_GROUP_ID));
    out.push_back(std::make_shared<models::GroupDef>(g.getId(), g.getName()));
  }
  return out;
}

std::vector<std::shared_ptr<models::CollisionGroupDef>> GameReader::readCollisionGroups(VrkGame& game) {
  std::vector<std::shared_ptr<models::CollisionGroupDef>> out;
  auto& list = game.getCgroups();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& p = list.next();
    out.push_back(std::make_shared<models::CollisionGroupDef>(p.getGroup1(), p.getGroup2()));
  }
  return out;
}

// Members stay plain resource identifiers here; Data::loadAtlas and unloadAtlas turn them into
// models when an atlas is switched. If two atlases share an identifier, the later one replaces the
// earlier.
tsl::ordered_map<int32_t, std::shared_ptr<models::Atlas>> GameReader::readAtlases(VrkGame& game) {
  tsl::ordered_map<int32_t, std::shared_ptr<models::Atlas>> out;
  auto& list = game.getAtlases();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& a = list.next();
    std::vector<int32_t> members;
    auto& ids = a.getMembers();
    // The list hands out its integers in sequence, so j only counts and readInt must run exactly
    // once per member.
    for (int32_t j = 0, m = ids.length(); j < m; ++j) members.push_back(ids.readInt());
    out[a.getId()] = std::make_shared<models::Atlas>(a.getId(), a.getName(), a.getAllScenes(), std::move(members));
  }
  return out;
}

// Turns each stored outline into a Box2D polygon under its identifier. Outlines that fail the fit
// test are traced and get no entry, so code looking up a shape must expect an identifier to be
// absent.
tsl::ordered_map<int32_t, b2PolygonShape> GameReader::readShapes(VrkGame& game) {
  // The factor tile shapes are kept at; it is not the physics scale.
  constexpr double TILE_SHAPE_SCALE = 3.1;
  tsl::ordered_map<int32_t, b2PolygonShape> out;
  auto& list = game.getShapes();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& shape = list.next();
    std::vector<b2Vec2> vertices;
    // Scaled in double and narrowed to float afterwards: a point at (10, 20) becomes about (31,
    // 62).
    for (const auto& p : ShapeReader::readPoints(shape.getPoints()))
      vertices.emplace_back(float(p.x * TILE_SHAPE_SCALE), float(p.y * TILE_SHAPE_SCALE));
    // Done before the fit test, so that the test judges the vertices in the same order in which
    // Set receives them.
    ShapeReader::EnsureCorrectVertexDirection(vertices);
    if (!physics::fitsPhysicsPolygon(vertices)) {
      runtime::trace("GameModel - left out the tile collision shape " + std::to_string(shape.getId()) +
                     ": its outline makes no polygon");
      continue;
    }
    b2PolygonShape polygon;
    // Box2D asserts on a vertex count it cannot take, so Set must stay behind the fit test.
    polygon.Set(vertices.data(), int32(vertices.size()));
    out[shape.getId()] = polygon;
  }
  return out;
}

namespace {

// Copies the coordinates into a point of its own, which stays correct when the view is re-pointed.
kit::PointPtr pointOf(VrkPoint& p) { return std::make_shared<kit::Point>(p.getX(), p.getY()); }

}  // namespace

// Works in two passes per format: first the corner entries, then the patterns that refer to them
// by index. The entries must be complete before the flags are read, or valid indexes would find
// nothing.
tsl::ordered_map<int32_t, std::shared_ptr<models::scene::AutotileFormat>> GameReader::readAutotileFormats(
    VrkGame& game) {
  tsl::ordered_map<int32_t, std::shared_ptr<models::scene::AutotileFormat>> out;
  auto& list = game.getAutotileFormats();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& format = list.next();
    std::vector<std::shared_ptr<models::scene::Corners>> entries;
    auto& corners = format.getCorners();
    for (int32_t j = 0, m = corners.length(); j < m; ++j) {
      auto& c = corners.next();
      // Each embedded point is one re-pointed view: read it before the next.
      auto tl = pointOf(c.getTopLeft());
      auto tr = pointOf(c.getTopRight());
      auto bl = pointOf(c.getBottomLeft());
      auto br = pointOf(c.getBottomRight());
      entries.push_back(std::make_shared<models::scene::Corners>(tl, tr, bl, br));
    }
    // One entry index per pattern; an index naming no entry gives none.
    std::vector<std::shared_ptr<models::scene::Corners>> patterns;
    auto& flags = format.getFlags();
    for (int32_t j = 0, m = flags.length(); j < m; ++j) {
      const int32_t at = flags.readInt();
      // With three entries, the flags 2, 3 and -1 give the third entry, null and null. The sign is
      // tested before the cast, which would make a negative index huge. Patterns with the same
      // index share one Corners object, so changing it through one changes it for the others.
      patterns.push_back(at >= 0 && size_t(at) < entries.size() ? entries[size_t(at)] : nullptr);
    }
    out[format.getId()] = std::make_shared<models::scene::AutotileFormat>(
        format.getName(), format.getId(), format.getAcross(), format.getDown(), patterns);
  }
  return out;
}

runtime::Dynamic GameReader::readGameAttributes(VrkGame& game) {
  return AttributeValues::readMap(game.getGameAttributes());
}

namespace {

// The game file's root record a reader by name is given; it stays alive in
// the arguments while the reader runs.
VrkGame& gameArgument(runtime::Args a, const char* reader) {
  // A call without arguments is treated like one given null, so a missing, null or wrongly typed
  // record ends in the same error below.
  const runtime::Dynamic v = a.empty() ? runtime::Dynamic() : a[0];
  auto game = v.isObject() ? std::dynamic_pointer_cast<VrkGame>(v.asObject()) : nullptr;
  if (!game)
    runtime::throwText(std::string("GameModel.") + reader + " takes a " + VrkGame::staticClass().name() + ", not " +
                       runtime::describeValue(v));
  return *game;
}

runtime::Dynamic shapeTable(const tsl::ordered_map<int32_t, b2PolygonShape>& shapes) {
  auto out = runtime::Dynamic::intMap();
  // Shapes left out by readShapes are missing from this table too, not present as null.
  for (const auto& [id, shape] : shapes) out.asIntMap().items[id] = models::scene::shapeValue(shape);
  return out;
}

}  // namespace

HELIX_DEFINE_CLASS(GameReader, "com.quorvel.io.GameReader", runtime::Object) {
  using runtime::Args;
  using G = GameReader;
  // The instance is ignored, as the readers are static. Each call reads the given record anew, so
  // scripts get tables separate from those in the game model.
  c.constructor<>()
      .rawMethod("readGameAttributes",
                 [](G&, Args a) { return readGameAttributes(gameArgument(a, "readGameAttributes")); })
      .rawMethod("readShapes", [](G&, Args a) { return shapeTable(readShapes(gameArgument(a, "readShapes"))); })
      .rawMethod("readAtlases",
                 [](G&, Args a) { return utils::tableValue(readAtlases(gameArgument(a, "readAtlases"))); })
      .rawMethod(
          "readAutotileFormats",
          [](G&, Args a) { return utils::tableValue(readAutotileFormats(gameArgument(a, "readAutotileFormats"))); })
      .rawMethod("readGroups", [](G&, Args a) { return utils::listValue(readGroups(gameArgument(a, "readGroups"))); })
      .rawMethod("readCollisionGroups", [](G&, Args a) {
        return utils::listValue(readCollisionGroups(gameArgument(a, "readCollisionGroups")));
      });
}

}  // namespace quorvel::io
