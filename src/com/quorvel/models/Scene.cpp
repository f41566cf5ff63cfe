// The scene model: load and unload, and its members by name (see Scene.h).
#include "com/quorvel/models/Scene.h"

#include <functional>

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/RecordListArg.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/actor/ModelMaps.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2JointDef.h"
#include "com/quorvel/utils/TableFields.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::models {

using namespace io::vrk;

Scene::Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}
Scene::~Scene() = default;

// Looks in the resources first and in the lookup table second. An id in neither gives null, so get
// is reached only for an id that resourceLookup lists.
std::shared_ptr<Resource> Scene::gameResource(int32_t id) {
  auto data = io::Data::get();
  if (data->resources.exists(id)) return data->resources.stored(id);
  if (!data->resourceLookup.count(id)) return nullptr;
  return data->resources.get(id);
}

// Scene 3 reads its records from assets/data/scene-3.vrk and its tile layers from
// assets/data/scene-3.scn; load needs both names, and its error texts quote them.
std::string Scene::recordFile() const { return "assets/data/scene-" + std::to_string(ID) + ".vrk"; }
std::string Scene::tileFile() const { return "assets/data/scene-" + std::to_string(ID) + ".scn"; }

namespace {

// A text error raised while one file is read comes out naming that file,
// unless it already names a file of this scene in that form.
void readingFile(const std::string& file, const std::function<void()>& read) {
  // Calls can nest: load reads the tile file inside the reading of the record file. Only runtime
  // errors are caught here, and those that carry something other than text go on unchanged.
  try {
    read();
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    const std::string text = e.value().toString();
    // A search from position 0 backwards matches only at the start, so this is a prefix test. It
    // lets an error already wrapped for the tile file pass the outer call as it is; otherwise the
    // outer call would wrap it again and name the record file too.
    if (text.rfind("Scene - Could not ", 0) == 0) throw;
    runtime::throwText("Scene - Could not read " + file + ": " + text);
  }
}

// With no file source set, the result is empty, which load treats in the same way as a missing
// file.
std::vector<uint8_t> fileBytes(const std::string& file) {
  return io::Data::fileSource ? io::Data::fileSource(file) : std::vector<uint8_t>();
}

// What a load builds before it is published.
struct Staged {
  std::shared_ptr<Scene::ActorTable> actors;
  runtime::Dynamic behaviorValues;
  std::shared_ptr<Scene::JointTable> joints;
  std::shared_ptr<Scene::RegionTable> regions;
  std::shared_ptr<Scene::TerrainTable> terrainRegions;
  std::shared_ptr<Scene::Wireframes> wireframes;
  std::shared_ptr<Scene::LayerTable> layers;
  // Taken over from the scene's own member once the layers are read, not returned by a reader.
  std::shared_ptr<Background> colorBackground;
  // The same list object as the scene's animatedTiles while the file is read, so tiles appended
  // through the scene also arrive here.
  std::shared_ptr<Scene::TileList> animatedTiles;
  bool retainsAtlases = false;
  // Both atlas lists stay empty when retainsAtlases is set, and publishing them then clears
  // whatever an earlier load left.
  std::vector<int32_t> atlases;
  std::vector<int32_t> missingAtlases;
};

}  // namespace

// Reads the record file, then the tile file within it, into a staged set of tables, and assigns
// the members only when both have been read. On any exception the members that had to change early
// get their old values back and the exception goes on to the caller.
void Scene::load() {
  const std::string records = recordFile(), tiles = tileFile();
  // The sizes are read by the tile layers as they are made, so they are set
  // first and put back when the load fails; everything else is built aside.
  struct Sizes {
    int32_t sceneWidth, sceneHeight, tileWidth, tileHeight;
    double gravityX, gravityY;
    std::shared_ptr<TileList> animatedTiles;
    std::shared_ptr<Background> colorBackground;
  };
  // The values are matched to the fields by position, so the order here must follow the struct.
  // Copying the two shared pointers keeps the old tile list and background alive while the scene's
  // members point elsewhere.
  const Sizes before{sceneWidth, sceneHeight, tileWidth,     tileHeight,
                     gravityX,   gravityY,    animatedTiles, colorBackground};
  auto restore = [&] {
    sceneWidth = before.sceneWidth, sceneHeight = before.sceneHeight;
    tileWidth = before.tileWidth, tileHeight = before.tileHeight;
    gravityX = before.gravityX, gravityY = before.gravityY;
    animatedTiles = before.animatedTiles, colorBackground = before.colorBackground;
  };

  Staged staged;
  auto reader = std::make_shared<::vrk::io::VrkReader>(Typedefs::get(), false, true);
  try {
    auto bytes = fileBytes(records);
    // This test stands outside readingFile because its text already names the file. The reason
    // comes from the asset library when it has one, else a general wording is used.
    if (bytes.empty()) {
      const std::string why = kit::Assets::whyUnreadable(records);
      runtime::throwText("Scene - Could not load " + records + ": the file " +
                         (why.empty() ? std::string("is missing or empty") : why));
    }
    int32_t depth = 0;
    readingFile(records, [&] {
      // The bytes are moved into the reader, so the local buffer must not be used after this.
      reader->readData(std::move(bytes));
      const runtime::Dynamic root = reader->getRoot();
      // A root that is no object, or an object of another class, ends up as null here. For scene 3
      // the caller then sees: Scene - Could not read assets/data/scene-3.vrk: its root is not a
      // scene record.
      auto scene = root.isObject() ? std::dynamic_pointer_cast<VrkScene>(root.asObject()) : nullptr;
      if (!scene) runtime::throwText("its root is not a scene record");
      depth = scene->getDepth();
      sceneWidth = scene->getWidth(), sceneHeight = scene->getHeight();
      tileWidth = scene->getTileWidth(), tileHeight = scene->getTileHeight();
      gravityX = scene->getGravityX(), gravityY = scene->getGravityY();
      // The tile layers append the animated tiles they meet to the scene's list.
      animatedTiles = staged.animatedTiles = std::make_shared<TileList>();
      staged.actors = readActors(scene->getActorInstances());
      staged.behaviorValues = io::AttributeValues::readBehaviors(scene->getSnippets());
      const int32_t eventSnippet = scene->getEventSnippetID();
      // A negative ID means the scene has no event behaviour. Otherwise it is stored under its ID
      // as text, 12 under "12", with an empty attribute map, and replaces any entry the snippets
      // gave for that ID.
      if (eventSnippet > -1)
        staged.behaviorValues.asStringMap().items[std::to_string(eventSnippet)] = runtime::Dynamic(
            std::make_shared<models::behaviors::BehaviorInstance>(eventSnippet, runtime::Dynamic::stringMap()));
      staged.joints = readJoints(scene->getJoints());
      staged.regions = readRegions(scene->getRegions());
      staged.terrainRegions = readTerrainRegions(scene->getTerrainRegions());
      staged.wireframes = readWireframes(scene->getTerrain());
      std::shared_ptr<TileLayerTable> tileLayers;
      // The nested call makes a failure name the tile file. An empty tile file is accepted when
      // depth is 0, since the scene then expects no layer records.
      readingFile(tiles, [&] {
        const auto tileBytes = fileBytes(tiles);
        // Layer records the scene expects and no bytes is a truncated file.
        if (tileBytes.empty() && depth > 0)
          runtime::throwText("Scene - Could not load " + tiles + ": the file is missing or empty, and the scene has " +
                             std::to_string(depth) + " tile layer records");
        tileLayers = readRawLayers(tileBytes.data(), tileBytes.size(), depth, tiles);
      });
      // Cleared before the layers are read, so that what is staged two lines on cannot be the
      // background of an earlier load.
      colorBackground = nullptr;
      // Needs the tile layers read above: the layer records are combined with that table, so the
      // tile file has to come first.
      staged.layers = readAllLayers(scene->getLayers(), *tileLayers);
      staged.colorBackground = colorBackground;
      staged.retainsAtlases = scene->getRetainAtlases();
      // Atlas members are read only for a scene that does not retain atlases; the second argument
      // collects the missing ones apart from the result.
      if (!staged.retainsAtlases) staged.atlases = readAtlases(scene->getAtlasMembers(), &staged.missingAtlases);
    });
  } catch (...) {
    // Catches every kind of exception, not just runtime errors, because the sizes, gravity, tile
    // list and background may already have been overwritten. The staged tables are released as the
    // stack unwinds.
    restore();
    throw;
  }
  // Each table is replaced as a whole, never merged with the old one. Code that still holds a
  // shared pointer to an old table keeps that table alive.
  actors = std::move(staged.actors);
  behaviorValues = std::move(staged.behaviorValues);
  joints = std::move(staged.joints);
  regions = std::move(staged.regions);
  terrainRegions = std::move(staged.terrainRegions);
  wireframes = std::move(staged.wireframes);
  layers = std::move(staged.layers);
  colorBackground = std::move(staged.colorBackground);
  animatedTiles = std::move(staged.animatedTiles);
  retainsAtlases = staged.retainsAtlases;
  atlases = std::move(staged.atlases);
  missingAtlases = std::move(staged.missingAtlases);
  // Values read from the file (behaviour attribute lists, record values)
  // may point into it: it stays with the scene until the next load.
  reader_ = std::move(reader);
}

// Drops the scene's references; an object lives on while something else shares it. The sizes,
// gravity, atlas lists and shape list keep their values, and the tables stay null until the next
// load or a write by name.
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

using runtime::Dynamic;

// A null table, as after unload, reads as null by name, which a script can tell apart from an
// empty map.
template <class T>
runtime::Dynamic tableValue(const std::shared_ptr<Scene::IntTable<T>>& table) {
  return table ? actor::toIntMap(*table) : runtime::Dynamic();
}

// The same rule for lists: no list gives null, an empty list gives an empty array.
template <class T>
runtime::Dynamic listValue(const std::shared_ptr<std::vector<std::shared_ptr<T>>>& list) {
  return list ? actor::toArray(*list) : runtime::Dynamic();
}

using io::recordList;

// Turns an argument that yields no record of type T into a null reference error. The returned
// reference does not own the record: it is valid only while the passed value, or another owner,
// holds it, so callers use it within the same expression.
template <class T>
T& record(const runtime::Dynamic& value) {
  auto r = value.as<T>();
  if (!r) runtime::throwNullReference();
  return *r;
}

// An argument left out counts as null, so scripts may pass fewer than a method takes.
Dynamic arg(runtime::Args a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }

// A byte buffer given by name: an array of byte values, or null.
std::vector<uint8_t> bytesOf(const runtime::Dynamic& value) {
  // Each number keeps its low eight bits: 255 stays 255, 256 becomes 0 and -1 becomes 255.
  std::vector<uint8_t> out;
  if (value.isNull()) return out;
  for (const auto& b : value.asArray().items) out.push_back(uint8_t(b.toInt()));
  return out;
}

}  // namespace

// Makes the scene usable by name. Methods that take or return records and tables go through raw
// wrappers, which convert the arguments, call the typed reader and turn its result into a dynamic
// value.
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
            // Writing null removes the background. An object of another class casts to null, which
            // the next line tells apart from a deliberate null by looking at the value again.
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
            // The list is replaced, not extended; writing null leaves it empty.
            s.atlases.clear();
            if (!v.isNull())
              for (const auto& id : v.asArray().items) s.atlases.push_back(id.toInt());
          })
      .property(
          "shapeList", [](Scene& s) { return scene::shapeValues(s.shapeList); },
          [](Scene& s, const Dynamic& v) { s.shapeList = scene::shapesFromValues(v); })
      .method("load", &Scene::load)
      .method("unload", &Scene::unload)
      .method("getID", &Scene::getID)
      .rawMethod("readAllLayers",
                 [](Scene& s, Args a) {
                   // A second argument that is missing or null stands for no tile layers. The
                   // map's integer keys are kept as the layer IDs.
                   TileLayerTable tileLayers;
                   if (a.size() > 1 && !a[1].isNull())
                     for (const auto& [id, layer] : a[1].asIntMap().items)
                       tileLayers[id] = layer.as<scene::TileLayer>();
                   return tableValue(s.readAllLayers(record<::vrk::io::VrkDynamicList>(arg(a, 0)), tileLayers));
                 })
      .rawMethod("readColorBackground",
                 [](Scene&, Args a) {
                   // The reader is static, so the scene it is called on plays no part and its own
                   // background stays as it was.
                   return Dynamic(std::dynamic_pointer_cast<runtime::Object>(Scene::readColorBackground(arg(a, 0))));
                 })
      .rawMethod(
          "readAtlases",
          [](Scene&, Args a) { return actor::toArray(Scene::readAtlases(record<::vrk::io::VrkIntList>(arg(a, 0)))); })
      .rawMethod("readRawLayers",
                 [](Scene& s, Args a) {
                   const auto bytes = bytesOf(a.empty() ? Dynamic() : a[0]);
                   // Null bytes give an empty map, not null, and the reader is not called.
                   if (a.empty() || a[0].isNull()) return tableValue(std::make_shared<TileLayerTable>());
                   // The record count is 0 when left out. The scene's own tile file name is passed
                   // along although the bytes came from the caller.
                   return tableValue(
                       s.readRawLayers(bytes.data(), bytes.size(), a.size() > 1 ? a[1].toInt() : 0, s.tileFile()));
                 })
      .rawMethod("readRawLayer",
                 [](Scene& s, Args a) {
                   // One record at the start of the given bytes, of the given size.
                   const auto bytes = bytesOf(a.empty() ? Dynamic() : a[0]);
                   const int32_t size = a.size() > 1 ? a[1].toInt() : 0;
                   // The file reader expects a size ahead of each record, so a one-record file is
                   // put together in memory: the size prefix first, then the given bytes.
                   std::vector<uint8_t> file;
                   // Writes the size as four bytes, highest first: 300 becomes 0, 0, 1, 44. The
                   // cast to unsigned keeps the shift well defined for a negative size.
                   for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(uint32_t(size) >> shift));
                   file.insert(file.end(), bytes.begin(), bytes.end());
                   // The buffer is a named local, so it outlives both this call and the
                   // readRawLayer call below, whether or not the record points into it.
                   auto read = readTileFileRecords(file.data(), file.size(), 1, s.tileFile());
                   return Dynamic(s.readRawLayer(read.front()));
                 })
      .rawMethod("readActors",
                 [](Scene& s, Args a) {
                   // The list form accepts a call without arguments and hands null to recordList,
                   // while the single-record form below raises a null reference error for it.
                   auto list = recordList<VrkActorInstance>(a.empty() ? Dynamic() : a[0]);
                   return tableValue(s.readActors(list));
                 })
      .rawMethod("readActorInstance",
                 [](Scene& s, Args a) {
                   return Dynamic(s.readActorInstance(record<VrkActorInstance>(a.empty() ? Dynamic() : a[0])));
                 })
      .rawMethod("readRegions",
                 [](Scene& s, Args a) {
                   auto list = recordList<VrkRegion>(a.empty() ? Dynamic() : a[0]);
                   return tableValue(s.readRegions(list));
                 })
      .rawMethod(
          "readRegion",
          [](Scene& s, Args a) { return Dynamic(s.readRegion(record<VrkRegion>(a.empty() ? Dynamic() : a[0]))); })
      .rawMethod("readTerrainRegions",
                 [](Scene& s, Args a) {
                   auto list = recordList<VrkTerrainRegion>(a.empty() ? Dynamic() : a[0]);
                   return tableValue(s.readTerrainRegions(list));
                 })
      .rawMethod("readTerrainRegion",
                 [](Scene& s, Args a) {
                   return Dynamic(s.readTerrainRegion(record<VrkTerrainRegion>(a.empty() ? Dynamic() : a[0])));
                 })
      .rawMethod("readWireframes",
                 [](Scene& s, Args a) {
                   auto list = recordList<VrkWireframe>(a.empty() ? Dynamic() : a[0]);
                   return listValue(s.readWireframes(list));
                 })
      .rawMethod("addPolygonRegion",
                 [](Scene& s, Args a) {
                   // The typed method has no result, so the wrapper returns null to the script.
                   s.addPolygonRegion(record<utils::PolyDecompBayazit>(arg(a, 0)));
                   return Dynamic();
                 })
      .rawMethod("addPolygonTerrain",
                 [](Scene& s, Args a) {
                   s.addPolygonTerrain(record<utils::PolyDecompBayazit>(arg(a, 0)));
                   return Dynamic();
                 })
      .rawMethod(
          "readJoints",
          [](Scene& s, Args a) { return tableValue(s.readJoints(record<::vrk::io::VrkDynamicList>(arg(a, 0)))); })
      .rawMethod("readJoint", [](Scene& s, Args a) { return Dynamic(s.readJoint(a.empty() ? Dynamic() : a[0])); });
  // A write replaces the table that the next scene build reads; the engine
  // keeps what it built from the old one.
  utils::tableField(c, "layers", &Scene::layers);
  utils::tableField(c, "actors", &Scene::actors);
  utils::tableField(c, "joints", &Scene::joints);
  utils::tableField(c, "regions", &Scene::regions);
  utils::tableField(c, "terrainRegions", &Scene::terrainRegions);
  // Wireframes and animated tiles are plain vectors without IDs, so they are registered as lists,
  // where the members above are tables keyed by integer.
  utils::listField(c, "wireframes", &Scene::wireframes);
  utils::listField(c, "animatedTiles", &Scene::animatedTiles);
}

}  // namespace quorvel::models
