// The scene model: its members by name, and load and unload (see Scene.h).
#include "com/quorvel/models/Scene.h"

#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/GameData.h"
#include "com/quorvel/models/actor/ModelMaps.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2JointDef.h"
#include "com/quorvel/utils/TableFields.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::models {

Scene::Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}
Scene::~Scene() = default;

std::string Scene::recordFile() const { return "assets/data/scene-" + std::to_string(ID) + ".vrk"; }
std::string Scene::tileFile() const { return "assets/data/scene-" + std::to_string(ID) + ".scn"; }

void Scene::load() { GameData::current().readScene(*this); }

void Scene::unload() {
  colorBackground = nullptr;
  actors = nullptr;
  behaviorValues = nullptr;
  layers = nullptr;
  wireframes = nullptr;
  joints = nullptr;
  regions = nullptr;
  terrainRegions = nullptr;
  animatedTiles = nullptr;
}

namespace {

int32_t cellsAcross(int32_t size, int32_t tile, const char* what, int32_t sceneID) {
  if (size <= 0 || tile <= 0) {
    runtime::trace("Scene " + std::to_string(sceneID) + " - a scene " + what + " of " + std::to_string(size) +
                   " pixels in tiles of " + std::to_string(tile) + " gives no cells");
    return 0;
  }
  return size / tile;
}

}  // namespace

int32_t Scene::numColumns() const { return cellsAcross(sceneWidth, tileWidth, "width", ID); }
int32_t Scene::numRows() const { return cellsAcross(sceneHeight, tileHeight, "height", ID); }

HELIX_DEFINE_CLASS(Scene, "com.quorvel.models.Scene", runtime::Object) {
  using runtime::Args;
  using runtime::Dynamic;
  c.constructor<int32_t, std::string>()
      .field("ID", &Scene::ID)
      .field("name", &Scene::name)
      .field("sceneWidth", &Scene::sceneWidth)
      .field("sceneHeight", &Scene::sceneHeight)
      .field("tileWidth", &Scene::tileWidth)
      .field("tileHeight", &Scene::tileHeight)
      .field("gravityX", &Scene::gravityX)
      .field("gravityY", &Scene::gravityY)
      .field("eventID", &Scene::eventID)
      .property(
          "colorBackground",
          [](Scene& s) { return Dynamic(std::dynamic_pointer_cast<runtime::Object>(s.colorBackground)); },
          [](Scene& s, const Dynamic& v) {
            s.colorBackground = v.isNull() ? nullptr : std::dynamic_pointer_cast<Background>(v.asObject());
            if (!v.isNull() && !s.colorBackground) runtime::throwText("Bad Cast");
          })
      .field("behaviorValues", &Scene::behaviorValues)
      .field("retainsAtlases", &Scene::retainsAtlases)
      .field("currW", &Scene::currW)
      .field("currH", &Scene::currH)
      .staticField("MAX_VERTICES", &Scene::MAX_VERTICES)
      .property(
          "atlases", [](Scene& s) { return actor::toArray(s.atlases); },
          [](Scene& s, const Dynamic& v) {
            s.atlases.clear();
            if (!v.isNull())
              for (const auto& id : v.asArray().items) s.atlases.push_back(id.toInt());
          })
      .property(
          "shapeList", [](Scene& s) { return scene::shapeValues(s.shapeList); },
          [](Scene& s, const Dynamic& v) { s.shapeList = scene::shapesFromValues(v); })
      .method("load", &Scene::load)
      .method("unload", &Scene::unload)
      .method("getID", &Scene::getID);
  // The readers by name: the game data's scene reader, on this scene.
  for (const char* reader : READER_NAMES)
    c.rawMethod(reader, [reader](Scene& s, Args a) {
      return models::GameData::current().sceneReader(s)->callMethod(reader, a);
    });
  // A write replaces the table that the next scene build reads; the engine
  // keeps what it built from the old one.
  utils::tableField(c, "layers", &Scene::layers);
  utils::tableField(c, "actors", &Scene::actors);
  utils::tableField(c, "joints", &Scene::joints);
  utils::tableField(c, "regions", &Scene::regions);
  utils::tableField(c, "terrainRegions", &Scene::terrainRegions);
  utils::listField(c, "wireframes", &Scene::wireframes);
  utils::listField(c, "animatedTiles", &Scene::animatedTiles);
}

}  // namespace quorvel::models
