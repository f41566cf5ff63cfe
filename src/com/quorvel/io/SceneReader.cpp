// The scene reader: the load of both files, and the reader methods by name
// (see SceneReader.h).
#include "com/quorvel/io/SceneReader.h"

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
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::io {

using namespace io::vrk;
using models::Background;
using models::Scene;

// An identifier already in the resource table is answered from there. `get` is called only for one
// that `resourceLookup` lists, so an unknown identifier gives null without reaching it.
std::shared_ptr<models::Resource> SceneReader::gameResource(int32_t id) {
  auto data = Data::get();
  if (data->resources.exists(id)) return data->resources.stored(id);
  if (!data->resourceLookup.count(id)) return nullptr;
  return data->resources.get(id);
}

// Gives shared ownership of the scene this reader holds by reference. The result is null when no
// shared pointer owns the scene, for instance one built on the stack.
std::shared_ptr<Scene> SceneReader::sharedScene() const {
  return std::dynamic_pointer_cast<Scene>(scene_.weak_from_this().lock());
}

namespace {

// A text error raised while one file is read comes out naming that file,
// unless it already names a file of this scene in that form.
void readingFile(const std::string& file, const std::function<void()>& read) {
  try {
    read();
  } catch (const runtime::Error& e) {
    // Errors whose value is not text pass through unchanged, since there is no message to put a
    // file name in front of.
    if (!e.isText()) throw;
    const std::string text = e.value().toString();
    // `rfind` with position 0 tests the prefix only. The tile file is read inside the record
    // file's own `readingFile`, so an error there passes through two of these handlers: the inner
    // one names the tile file, and this test keeps the outer one from blaming the record file as
    // well.
    if (text.rfind("Scene - Could not ", 0) == 0) throw;
    runtime::throwText("Scene - Could not read " + file + ": " + text);
  }
}

// With no file source set, the result is empty, which callers cannot tell from a missing file.
std::vector<uint8_t> fileBytes(const std::string& file) {
  return Data::fileSource ? Data::fileSource(file) : std::vector<uint8_t>();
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
  std::shared_ptr<Background> colorBackground;
  // While loading, this is the same list object as the scene's `animatedTiles`, not a copy.
  std::shared_ptr<Scene::TileList> animatedTiles;
  bool retainsAtlases = false;
  std::vector<int32_t> atlases;
  // Filled by `readAtlases` through a pointer; stays empty, like `atlases`, when the scene retains
  // its atlases.
  std::vector<int32_t> missingAtlases;
};

}  // namespace

// Reads the record file, and the tile file from within that read, into `Staged`, then moves the
// results into the scene once both have succeeded. A few scene fields have to be written during
// the read because the layer code works through the scene itself; those are saved first and
// restored on any exception, so a failed load leaves the scene with its former contents.
void SceneReader::load() {
  Scene& s = scene_;
  const std::string records = s.recordFile(), tiles = s.tileFile();
  // The sizes are read by the tile layers as they are made, so they are set
  // first and put back when the load fails; everything else is built aside.
  struct Sizes {
    int32_t sceneWidth, sceneHeight, tileWidth, tileHeight;
    double gravityX, gravityY;
    std::shared_ptr<Scene::TileList> animatedTiles;
    std::shared_ptr<Background> colorBackground;
  };
  // The copied pointers keep the former tile list and background alive while the scene points at
  // new ones. The values must stay in the order of the fields in `Sizes`, as they are matched by
  // position.
  const Sizes before{s.sceneWidth, s.sceneHeight, s.tileWidth,     s.tileHeight,
                     s.gravityX,   s.gravityY,    s.animatedTiles, s.colorBackground};
  // Covers exactly the fields written before publication. A new write to the scene inside the
  // `try` below needs its old value saved and restored here too.
  auto restore = [&] {
    s.sceneWidth = before.sceneWidth, s.sceneHeight = before.sceneHeight;
    s.tileWidth = before.tileWidth, s.tileHeight = before.tileHeight;
    s.gravityX = before.gravityX, s.gravityY = before.gravityY;
    s.animatedTiles = before.animatedTiles, s.colorBackground = before.colorBackground;
  };

  Staged staged;
  auto reader = std::make_shared<::vrk::io::VrkReader>(Typedefs::get(), false, true);
  try {
    auto bytes = fileBytes(records);
    if (bytes.empty()) {
      // Asked only after the bytes came back empty; an empty answer falls back to the general
      // wording.
      const std::string why = kit::Assets::whyUnreadable(records);
      runtime::throwText("Scene - Could not load " + records + ": the file " +
                         (why.empty() ? std::string("is missing or empty") : why));
    }
    int32_t depth = 0;
    readingFile(records, [&] {
      reader->readData(std::move(bytes));
      const runtime::Dynamic root = reader->getRoot();
      // A root that is no object and an object of another class both end as null here, so one
      // check covers them. The error is then given the record file's name by `readingFile`.
      auto scene = root.isObject() ? std::dynamic_pointer_cast<VrkScene>(root.asObject()) : nullptr;
      if (!scene) runtime::throwText("its root is not a scene record");
      // The number of layer records to expect in the tile file; it is kept outside this step's
      // values because the nested read needs it.
      depth = scene->getDepth();
      s.sceneWidth = scene->getWidth(), s.sceneHeight = scene->getHeight();
      s.tileWidth = scene->getTileWidth(), s.tileHeight = scene->getTileHeight();
      s.gravityX = scene->getGravityX(), s.gravityY = scene->getGravityY();
      // The tile layers append the animated tiles they meet to the scene's list.
      s.animatedTiles = staged.animatedTiles = std::make_shared<Scene::TileList>();
      staged.actors = readActors(scene->getActorInstances());
      staged.behaviorValues = AttributeValues::readBehaviors(scene->getSnippets());
      const int32_t eventSnippet = scene->getEventSnippetID();
      // Any negative identifier means no event snippet, while 0 is a valid one. Identifier 7 is
      // stored under the key "7" with an empty attribute map, replacing an entry of that key
      // already read from the snippets.
      if (eventSnippet > -1)
        staged.behaviorValues.asStringMap().items[std::to_string(eventSnippet)] = runtime::Dynamic(
            std::make_shared<models::behaviors::BehaviorInstance>(eventSnippet, runtime::Dynamic::stringMap()));
      staged.joints = readJoints(scene->getJoints());
      staged.regions = readRegions(scene->getRegions());
      staged.terrainRegions = readTerrainRegions(scene->getTerrainRegions());
      staged.wireframes = readWireframes(scene->getTerrain());
      std::shared_ptr<Scene::TileLayerTable> tileLayers;
      readingFile(tiles, [&] {
        const auto tileBytes = fileBytes(tiles);
        // Layer records the scene expects and no bytes is a truncated file.
        if (tileBytes.empty() && depth > 0)
          runtime::throwText("Scene - Could not load " + tiles + ": the file is missing or empty, and the scene has " +
                             std::to_string(depth) + " tile layer records");
        // A scene of depth 0 may have no tile file: the reader is then called with size 0 and a
        // depth of 0.
        tileLayers = readRawLayers(tileBytes.data(), tileBytes.size(), depth, tiles);
      });
      // Cleared so that the background picked up after `readAllLayers` comes from this load.
      // Without it, a scene with no colour background would keep the one from its previous load.
      s.colorBackground = nullptr;
      staged.layers = readAllLayers(scene->getLayers(), *tileLayers);
      staged.colorBackground = s.colorBackground;
      staged.retainsAtlases = scene->getRetainAtlases();
      if (!staged.retainsAtlases) staged.atlases = readAtlases(scene->getAtlasMembers(), &staged.missingAtlases);
    });
  } catch (...) {
    // Catches everything, not just runtime errors, so that a failed allocation also puts the scene
    // back; the exception then goes on to the caller unchanged.
    restore();
    throw;
  }
  // Reached only when both files were read without an exception. Nothing above this point has
  // replaced the scene's actors, joints, regions or layers.
  s.actors = std::move(staged.actors);
  s.behaviorValues = std::move(staged.behaviorValues);
  s.joints = std::move(staged.joints);
  s.regions = std::move(staged.regions);
  s.terrainRegions = std::move(staged.terrainRegions);
  s.wireframes = std::move(staged.wireframes);
  s.layers = std::move(staged.layers);
  s.colorBackground = std::move(staged.colorBackground);
  s.animatedTiles = std::move(staged.animatedTiles);
  s.retainsAtlases = staged.retainsAtlases;
  // For a scene that retains its atlases both lists are empty here, and they replace whatever an
  // earlier load left.
  s.atlases = std::move(staged.atlases);
  s.missingAtlases = std::move(staged.missingAtlases);
  // Values read from the file (behaviour attribute lists, record values)
  // may point into it: it stays with the scene until the next load.
  s.recordFileReader = std::move(reader);
}

namespace {

using runtime::Dynamic;

// Makes a table readable by scripts as an integer map; a null table becomes a null value. The
// reader's result type selects between this overload and the list one below.
template <class T>
runtime::Dynamic valueOf(const std::shared_ptr<Scene::IntTable<T>>& table) {
  return table ? models::actor::toIntMap(*table) : runtime::Dynamic();
}

template <class T>
runtime::Dynamic valueOf(const std::shared_ptr<std::vector<std::shared_ptr<T>>>& list) {
  return list ? models::actor::toArray(*list) : runtime::Dynamic();
}

// Null and a value of another type both end as a null reference error. The reference does not keep
// the record alive: the caller's value has to. Passing `arg(a, 0)` directly works because that
// temporary lasts until the end of the full expression.
template <class T>
T& record(const runtime::Dynamic& value) {
  auto r = value.as<T>();
  if (!r) runtime::throwNullReference();
  return *r;
}

// A missing argument reads as null, so scripts may leave out trailing ones.
Dynamic arg(runtime::Args a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }

// A byte buffer given by name: an array of byte values, or null.
std::vector<uint8_t> bytesOf(const runtime::Dynamic& value) {
  std::vector<uint8_t> out;
  if (value.isNull()) return out;
  // Only the low eight bits are kept: 300 becomes 44 and -1 becomes 255.
  for (const auto& b : value.asArray().items) out.push_back(uint8_t(b.toInt()));
  return out;
}

// A reader method by name that takes a list of records and gives its table.
template <class Record, class Result>
auto listReader(Result (SceneReader::*read)(::vrk::io::VrkRecordList<Record>&)) {
  // The list needs a name of its own because the reader methods take it by non-const reference.
  // `recordList` has already rejected null and lists of another record kind.
  return [read](SceneReader& r, runtime::Args a) {
    auto list = recordList<Record>(arg(a, 0));
    return valueOf((r.*read)(list));
  };
}

// A reader method by name that takes one record and gives its definition.
template <class Record, class Result>
auto recordReader(Result (SceneReader::*read)(Record&)) {
  return [read](SceneReader& r, runtime::Args a) { return Dynamic((r.*read)(record<Record>(arg(a, 0)))); };
}

}  // namespace

// Binds the reader's methods to names for scripts. Each entry unpacks its arguments, calls the C++
// method and wraps the result as a dynamic value; methods without a result answer null.
HELIX_DEFINE_CLASS(SceneReader, "com.quorvel.io.SceneReader", runtime::Object) {
  using runtime::Args;
  using runtime::Dynamic;
  c.rawMethod("readAllLayers",
              [](SceneReader& r, Args a) {
                Scene::TileLayerTable tileLayers;
                // Without a second argument, or with null, the layers are read against an empty
                // tile layer table.
                if (a.size() > 1 && !a[1].isNull())
                  for (const auto& [id, layer] : a[1].asIntMap().items)
                    tileLayers[id] = layer.as<models::scene::TileLayer>();
                return valueOf(r.readAllLayers(record<::vrk::io::VrkDynamicList>(arg(a, 0)), tileLayers));
              })
      .rawMethod(
          "readColorBackground",
          [](SceneReader&, Args a) {
            return Dynamic(std::dynamic_pointer_cast<runtime::Object>(SceneReader::readColorBackground(arg(a, 0))));
          })
      .rawMethod("readAtlases",
                 [](SceneReader&, Args a) {
                   return models::actor::toArray(SceneReader::readAtlases(record<::vrk::io::VrkIntList>(arg(a, 0))));
                 })
      .rawMethod("readRawLayers",
                 [](SceneReader& r, Args a) {
                   const auto bytes = bytesOf(a.empty() ? Dynamic() : a[0]);
                   // Null gives an empty table whatever depth was passed. An empty array is
                   // different: it goes on to `readRawLayers` with size 0 and the given depth.
                   if (a.empty() || a[0].isNull()) return valueOf(std::make_shared<Scene::TileLayerTable>());
                   return valueOf(r.readRawLayers(bytes.data(), bytes.size(), a.size() > 1 ? a[1].toInt() : 0,
                                                  r.scene_.tileFile()));
                 })
      .rawMethod("readRawLayer",
                 [](SceneReader& r, Args a) {
                   // One record at the start of the given bytes, of the given size.
                   const auto bytes = bytesOf(a.empty() ? Dynamic() : a[0]);
                   const int32_t size = a.size() > 1 ? a[1].toInt() : 0;
                   std::vector<uint8_t> file;
                   // Builds a one-record tile file in memory by putting the size in front as four
                   // bytes, highest first: 300 gives 0, 0, 1, 44. This lets a single record go
                   // through the same parser as a whole file.
                   for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(uint32_t(size) >> shift));
                   file.insert(file.end(), bytes.begin(), bytes.end());
                   auto read = readTileFileRecords(file.data(), file.size(), 1, r.scene_.tileFile());
                   // The count of 1 passed above is what makes `front` the requested record.
                   return Dynamic(r.readRawLayer(read.front()));
                 })
      .rawMethod("readActors", listReader(&SceneReader::readActors))
      .rawMethod("readActorInstance", recordReader(&SceneReader::readActorInstance))
      .rawMethod("readRegions", listReader(&SceneReader::readRegions))
      .rawMethod("readRegion", recordReader(&SceneReader::readRegion))
      .rawMethod("readTerrainRegions", listReader(&SceneReader::readTerrainRegions))
      .rawMethod("readTerrainRegion", recordReader(&SceneReader::readTerrainRegion))
      .rawMethod("readWireframes", listReader(&SceneReader::readWireframes))
      .rawMethod("addPolygonRegion",
                 [](SceneReader& r, Args a) {
                   r.addPolygonRegion(record<utils::PolyDecompBayazit>(arg(a, 0)));
                   return Dynamic();
                 })
      .rawMethod("addPolygonTerrain",
                 [](SceneReader& r, Args a) {
                   r.addPolygonTerrain(record<utils::PolyDecompBayazit>(arg(a, 0)));
                   return Dynamic();
                 })
      .rawMethod(
          "readJoints",
          [](SceneReader& r, Args a) { return valueOf(r.readJoints(record<::vrk::io::VrkDynamicList>(arg(a, 0)))); })
      .rawMethod("readJoint",
                 [](SceneReader&, Args a) { return Dynamic(SceneReader::readJoint(a.empty() ? Dynamic() : a[0])); });
}

}  // namespace quorvel::io
