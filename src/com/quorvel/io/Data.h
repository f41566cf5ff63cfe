// The game data: opens the game's four data files and hands out resource
// models by identifier or name key, building each on first use and once.
//
// The game file and the scene list are read by the game reader
// (GameReader.h), each scene's own files by the scene reader
// (SceneReader.h); resources and behaviours are indexed here (identifier to
// address) and built lazily through the model readers. Atlases switch their members' graphics on and
// off. The singleton is published only when all four files have loaded.
//
// Depends on: the resource format, the record classes, the model readers,
// the game model, the kit's assets. Does not: draw or play anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/DataIndex.h"
#include "com/quorvel/io/DataReaderPool.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/utils/LazyMap.h"
#include "runtime/Object.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::models::actor {
class ActorType;
}

namespace quorvel::io {

class Data;
struct DataStatics {
  std::shared_ptr<Data> instance;
};

class Data : public runtime::Object {
  HELIX_CLASS(Data)
 public:
  static constexpr const char* GAME_FILE = "assets/data/game.vrk";
  static constexpr const char* SCENES_FILE = "assets/data/scenes.vrk";
  static constexpr const char* RESOURCES_FILE = "assets/data/resources.vrk";
  static constexpr const char* BEHAVIORS_FILE = "assets/data/behaviors.vrk";

  using Bytes = std::vector<uint8_t>;
  // Where the data files' bytes come from: the kit's assets by default.
  static std::function<Bytes(const std::string&)> fileSource;

  // The singleton, loaded on first use. A file that cannot be loaded is a
  // text error naming it, and no instance is kept.
  static std::shared_ptr<Data> get();
  static void resetStatics();

  Data();
  void loadAll();
  void loadReaders();
  void scanResourceVrk();
  void scanBehaviorVrk();

  // The behaviour definition of that identifier, or null (not traced: the
  // scene loader reports it).
  std::shared_ptr<models::behaviors::Behavior> loadBehaviorFromVrk(int32_t id);
  std::shared_ptr<models::Resource> loadResourceFromVrk(int32_t id);
  std::shared_ptr<models::Resource> loadResourceFromVrkByName(const std::string& name);
  std::shared_ptr<models::Resource> readResource(const std::string& typeName, const runtime::Dynamic& record);
  // Builds every not yet built resource of one record type.
  void loadAllResourcesOfType(const ::vrk::core::VrkType* type);

  // Every actor type, all built on the first call (models already built
  // are kept); a new array each time.
  std::vector<std::shared_ptr<models::actor::ActorType>> getAllActorTypes();

  void loadAtlas(int32_t id);
  void unloadAtlas(int32_t id);
  void reloadScaledResources();

  // The name key of a resource: sprites are "Sprite_" and their name.
  static std::string nameKey(const models::Resource& resource);

  // Runs a read of one data file: a text error it throws comes out as
  // "Data - Could not read <file>: <text>", unless it already names a file
  // in that form.
  static void readingFile(const char* file, const std::function<void()>& read);

  std::vector<std::shared_ptr<io::AbstractReader>> readers;
  std::shared_ptr<::vrk::io::VrkReader> gameVrk;
  std::shared_ptr<::vrk::io::VrkReader> resourceListVrk;
  std::shared_ptr<::vrk::io::VrkReader> sceneListVrk;
  std::shared_ptr<::vrk::io::VrkReader> behaviorListVrk;
  utils::LazyMap<int32_t, std::shared_ptr<models::behaviors::Behavior>> behaviors;
  utils::LazyMap<int32_t, std::shared_ptr<models::Resource>> resources;
  utils::LazyMap<std::string, std::shared_ptr<models::Resource>> resourceMap;
  // Resource identifier to the address of its slot in the resources file's
  // list, name key to identifier, behaviour identifier to record address.
  DataIndex<int32_t> resourceLookup{"resourceLookup"};
  DataIndex<std::string> resourceNameLookup{"resourceNameLookup"};
  DataIndex<int32_t> behaviorLookup{"behaviorLookup"};
  // The one view through which behaviour records are read; re-pointed on
  // every read, so nothing may keep it. One that does not read the
  // behaviours file is replaced before a read.
  std::shared_ptr<io::vrk::VrkSnippetDef> behaviorReader;
  std::shared_ptr<DataReaderPool> resourceReaderPool = std::make_shared<DataReaderPool>();
  bool actorTypesLoaded = false;

  static inline DataStatics s{};

 private:
  std::shared_ptr<::vrk::io::VrkReader> open(const char* file, bool initStringList);
  void registerModel(const std::shared_ptr<models::Resource>& model);
};

}  // namespace quorvel::io
