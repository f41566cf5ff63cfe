#include "com/quorvel/io/Data.h"

#include <algorithm>

#include "com/quorvel/io/ActorTypeReader.h"
#include "com/quorvel/io/BehaviorReader.h"
#include "com/quorvel/io/ResourceReaders.h"
#include "com/quorvel/io/SoundReader.h"
#include "com/quorvel/io/SpriteReader.h"
#include "com/quorvel/io/TilesetReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using io::vrk::VrkResource;
using io::vrk::VrkSnippetDef;
using io::vrk::VrkSprite;

// A dynamic slot is a typecode followed by its payload (the record address).
static constexpr int32_t SLOT_PAYLOAD = 4;

// An address an index gave, with `bytes` bytes from it inside the file: a
// table written by name may point anywhere, and the reader would read what
// lies past the end as zeros, taking the fault for a record.
static int32_t inside(const ::vrk::io::VrkReader& reader, int32_t address, int32_t bytes, const char* index) {
  if (!reader.inPlace(address, static_cast<uint32_t>(std::max(bytes, 1))))
    runtime::throwText(std::string(index) + " points at " + std::to_string(address) + ", outside the file");
  return address;
}

std::function<Data::Bytes(const std::string&)> Data::fileSource = [](const std::string& id) {
  return kit::Assets::getBytes(id);
};

std::shared_ptr<Data> Data::get() {
  if (!s.instance) {
    // Published only after every file has loaded: a failure leaves no
    // half-loaded game data behind, and the next call tries again.
    auto data = std::make_shared<Data>();
    data->loadAll();
    s.instance = data;
  }
  return s.instance;
}

void Data::resetStatics() { s = {}; }

static std::string shortName(const char* file) {
  std::string name = file;
  auto slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

static Data::Bytes fileBytes(const char* file) {
  Data::Bytes bytes = Data::fileSource ? Data::fileSource(file) : Data::Bytes();
  if (bytes.empty()) {
    // The cause goes into the error itself: the box is all a player sees,
    // and in release mode the log holds nothing more.
    const std::string why = kit::Assets::whyUnreadable(file);
    runtime::throwText("Data - Could not load " + shortName(file) + ". Check your logs for a possible cause." +
                       (why.empty() ? "" : " " + std::string(file) + " " + why + "."));
  }
  return bytes;
}

Data::Data() {
  // Only a check: the bytes are read again by loadAll.
  fileBytes(GAME_FILE);
}

std::shared_ptr<::vrk::io::VrkReader> Data::open(const char* file, bool initStringList) {
  auto reader = std::make_shared<::vrk::io::VrkReader>(io::vrk::Typedefs::get(), false, initStringList);
  Bytes bytes = fileBytes(file);
  try {
    reader->readData(std::move(bytes));
  } catch (const runtime::Error& e) {
    runtime::throwText("Data - Could not read " + std::string(file) + ": " + e.value().toString());
  }
  return reader;
}

void Data::loadAll() {
  gameVrk = open(GAME_FILE, true);
  sceneListVrk = open(SCENES_FILE, true);
  resourceListVrk = open(RESOURCES_FILE, false);
  behaviorListVrk = open(BEHAVIORS_FILE, false);
  // The maps can be handed to scripts by name and outlive the data (a
  // restart drops it): their builders hold it weakly and build nothing once
  // it is gone.
  const auto weak = std::weak_ptr<Data>(self<Data>());
  behaviors = decltype(behaviors)([weak](const int32_t& id) {
    auto data = weak.lock();
    return data ? data->loadBehaviorFromVrk(id) : nullptr;
  });
  resources = decltype(resources)([weak](const int32_t& id) {
    auto data = weak.lock();
    return data ? data->loadResourceFromVrk(id) : nullptr;
  });
  resourceMap = decltype(resourceMap)([weak](const std::string& name) {
    auto data = weak.lock();
    return data ? data->loadResourceFromVrkByName(name) : nullptr;
  });
  loadReaders();
  readingFile(BEHAVIORS_FILE, [this] { scanBehaviorVrk(); });
  readingFile(RESOURCES_FILE, [this] { scanResourceVrk(); });
}

// True when an error's text starts with the path of an image file (the
// image decoder's errors do: "PATH: ..." or "PATH is ...").
static bool namesAnImage(const std::string& text) {
  const auto end = text.find_first_of(": ");
  if (end == std::string::npos) return false;
  const std::string path = text.substr(0, end);
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

// The indexes, the models and the behaviours are read from records of one
// file: a fault found there names the file it lies in.
void Data::readingFile(const char* file, const std::function<void()>& read) {
  try {
    read();
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    const std::string text = e.value().toString();
    if (text.rfind("Data - ", 0) == 0) throw;
    // An image's own error names the image, which is the file at fault.
    if (namesAnImage(text)) runtime::throwText("Data - " + text);
    runtime::throwText("Data - Could not read " + std::string(file) + ": " + text);
  }
}

// Records are offered to the readers in this order.
void Data::loadReaders() {
  readers = {std::make_shared<io::BackgroundReader>(), std::make_shared<io::SoundReader>(),
             std::make_shared<io::TilesetReader>(),    std::make_shared<io::ActorTypeReader>(),
             std::make_shared<io::SpriteReader>(),     std::make_shared<io::FontReader>()};
}

void Data::scanBehaviorVrk() {
  behaviorLookup.clear();
  behaviorReader = std::make_shared<VrkSnippetDef>(behaviorListVrk.get());
  runtime::Dynamic root = behaviorListVrk->getRoot();
  if (root.isNull()) return;  // the empty list
  // Any other root would be read as behaviours made of another record's bytes.
  auto list = root.isObject() ? std::dynamic_pointer_cast<::vrk::io::VrkList>(root.asObject()) : nullptr;
  if (!list || list->getType() != VrkSnippetDef::recordType().get())
    runtime::throwText("Data - Could not read " + std::string(BEHAVIORS_FILE) +
                       ": its root is not a list of behaviours.");
  // The tables grow once to the list's size instead of rehashing as they fill.
  behaviorLookup.reserve(static_cast<size_t>(list->length()));
  for (int32_t i = 0, n = list->length(); i < n; ++i) {
    int32_t at = list->getElementAddress();
    list->getNextObject();
    behaviorReader->setAddress(at);
    behaviorLookup.set(behaviorReader->getId(), at);
  }
}

std::shared_ptr<models::behaviors::Behavior> Data::loadBehaviorFromVrk(int32_t id) {
  const auto at = behaviorLookup.find(id);
  if (!at) return nullptr;
  // A view written by name may read another file, or none still alive.
  if (!behaviorReader || behaviorReader->getVrk() != behaviorListVrk.get())
    behaviorReader = std::make_shared<VrkSnippetDef>(behaviorListVrk.get());
  std::shared_ptr<models::behaviors::Behavior> behavior;
  readingFile(BEHAVIORS_FILE, [&] {
    behaviorReader->setAddress(inside(*behaviorListVrk, *at, behaviorReader->span(), "behaviorLookup"));
    behavior = io::BehaviorReader::readBehavior(*behaviorReader);
  });
  return behavior;
}

static bool isResourceType(const ::vrk::core::VrkType* type) {
  auto* composed = dynamic_cast<const ::vrk::core::ComposedType*>(type);
  for (; composed; composed = composed->getParent())
    if (composed == VrkResource::recordType().get()) return true;
  return false;
}

void Data::scanResourceVrk() {
  resourceLookup.clear();
  resourceNameLookup.clear();
  resourceReaderPool = std::make_shared<DataReaderPool>();
  runtime::Dynamic root = resourceListVrk->getRoot();
  if (root.isNull()) return;  // the empty list
  auto list = root.isObject() ? std::dynamic_pointer_cast<::vrk::io::VrkDynamicList>(root.asObject()) : nullptr;
  if (!list)
    runtime::throwText("Data - Could not read " + std::string(RESOURCES_FILE) +
                       ": its root is not a list of resources.");
  VrkResource view(resourceListVrk.get());
  resourceLookup.reserve(static_cast<size_t>(list->length()));
  resourceNameLookup.reserve(static_cast<size_t>(list->length()));
  for (int32_t i = 0, n = list->length(); i < n; ++i) {
    int32_t slot = list->getElementAddress();
    list->elementAddress = ::vrk::io::addressPlus(slot, list->elementSize);
    // A slot holding anything but a resource record would index another
    // record's bytes as a resource.
    if (!isResourceType(resourceListVrk->readTypecode(slot)))
      runtime::throwText("Data - Could not read " + std::string(RESOURCES_FILE) + ": element " + std::to_string(i) +
                         " is not a resource.");
    view.setAddress(resourceListVrk->readInt(::vrk::io::addressPlus(slot, SLOT_PAYLOAD)));
    const int32_t id = view.getId();
    resourceLookup.set(id, slot);
    const bool sprite = resourceListVrk->readTypecode(slot) == VrkSprite::recordType().get();
    resourceNameLookup.set(sprite ? "Sprite_" + view.getName() : view.getName(), id);
  }
}

std::string Data::nameKey(const models::Resource& resource) {
  return dynamic_cast<const models::actor::Sprite*>(&resource) ? "Sprite_" + resource.name : resource.name;
}

void Data::registerModel(const std::shared_ptr<models::Resource>& model) {
  resources.set(model->ID, model);
  resourceMap.set(nameKey(*model), model);
}

std::shared_ptr<models::Resource> Data::loadResourceFromVrk(int32_t id) {
  const auto at = resourceLookup.find(id);
  if (!at) {
    runtime::trace("Error: resource with id " + std::to_string(id) + " doesn't exist.");
    return nullptr;
  }
  std::shared_ptr<models::Resource> model;
  readingFile(RESOURCES_FILE, [&] {
    auto& views = resourceReaderPool->viewsOn(resourceListVrk);
    const int32_t slot = inside(*resourceListVrk, *at, 2 * SLOT_PAYLOAD, "resourceLookup");
    auto record = ::vrk::io::VrkDynamicHelper::readDynamicUsingPool(*resourceListVrk, slot, views);
    if (!record.isObject()) return;
    auto view = record.as<::vrk::core::VrkObject>();
    model = readResource(view->getVrkType()->getName(), record);
  });
  if (model) registerModel(model);
  return model;
}

std::shared_ptr<models::Resource> Data::loadResourceFromVrkByName(const std::string& name) {
  const auto at = resourceNameLookup.find(name);
  if (!at) {
    runtime::trace("Resource with name " + name + " doesn't exist.");
    return nullptr;
  }
  // Through the identifier map, so a model built by identifier is reused.
  return resources.get(*at);
}

std::shared_ptr<models::Resource> Data::readResource(const std::string& typeName, const runtime::Dynamic& record) {
  for (const auto& reader : readers)
    if (reader->accepts(typeName)) return reader->read(record);
  return nullptr;
}

void Data::loadAllResourcesOfType(const ::vrk::core::VrkType* type) {
  // A copy: the table is a script's to change while resources are built.
  const std::vector<std::pair<int32_t, runtime::Dynamic>> index(resourceLookup.begin(), resourceLookup.end());
  for (const auto& [id, slot] : index) {
    const ::vrk::core::VrkType* held = nullptr;
    readingFile(RESOURCES_FILE, [&] {
      held = resourceListVrk->readTypecode(
          inside(*resourceListVrk, resourceLookup.number(slot), 2 * SLOT_PAYLOAD, "resourceLookup"));
    });
    if (held != type) continue;
    // One identifier keeps one model for the whole run: built models stay.
    if (!resources.stored(id)) resources.get(id);
  }
}

std::vector<std::shared_ptr<models::actor::ActorType>> Data::getAllActorTypes() {
  if (!actorTypesLoaded) {
    loadAllResourcesOfType(io::vrk::VrkActorType::recordType().get());
    actorTypesLoaded = true;
  }
  std::vector<std::shared_ptr<models::actor::ActorType>> out;
  for (const auto& model : resources.iterator())
    if (auto type = std::dynamic_pointer_cast<models::actor::ActorType>(model)) out.push_back(type);
  return out;
}

void Data::loadAtlas(int32_t id) {
  runtime::trace("Load Atlas: " + std::to_string(id));
  const auto& atlases = models::GameModel::get()->atlases;
  auto at = atlases.find(id);
  if (at == atlases.end() || at->second->active) return;
  at->second->active = true;
  for (int32_t member : at->second->members)
    if (auto model = resources.get(member)) model->loadGraphics();
}

void Data::unloadAtlas(int32_t id) {
  runtime::trace("Unload Atlas: " + std::to_string(id));
  const auto& atlases = models::GameModel::get()->atlases;
  auto at = atlases.find(id);
  if (at == atlases.end() || !at->second->active) return;
  at->second->active = false;
  for (int32_t member : at->second->members)
    if (auto model = resources.get(member)) model->unloadGraphics();
}

void Data::reloadScaledResources() {
  // Sounds keep their audio whatever the screen scale; an actor type's
  // pictures are its sprite's, which is reloaded as a resource of its own.
  for (const auto& model : resources.iterator()) {
    if (!model || std::dynamic_pointer_cast<models::Sound>(model)) continue;
    if (std::dynamic_pointer_cast<models::actor::ActorType>(model)) continue;
    if (model->isAtlasActive()) model->reloadGraphics(-1);
  }
}

namespace {

// A lazy map of the data by name: the map object itself, so that a lookup
// by name builds into the maps the engine reads. A new one must be a lazy map.
template <class Map>
void lazyMapField(runtime::ClassBuilder<Data>& c, const char* name, Map Data::*member) {
  c.property(
      name, [member](Data& d) { return (d.*member).object; },
      [member, name](Data& d, const runtime::Dynamic& v) {
        (d.*member).object = runtime::requiredObject<utils::LazyMapObject>(d, name, v);
      });
}

// An index of the data by name: the live table, and a table of its kind
// written in its place.
template <class K>
void indexField(runtime::ClassBuilder<Data>& c, const char* name, DataIndex<K> Data::*member) {
  c.property(
      name, [member](Data& d) { return (d.*member).dynamic(); },
      [member](Data& d, const runtime::Dynamic& v) { (d.*member).assign(v); });
}

}  // namespace

HELIX_DEFINE_CLASS(Data, "com.quorvel.Data", runtime::Object) {
  c.constructor<>()
      .staticField("instance", &Data::s.instance)
      .property(
          "readers",
          [](Data& d) {
            return runtime::Dynamic::array(std::vector<runtime::Dynamic>(d.readers.begin(), d.readers.end()));
          },
          [](Data& d, const runtime::Dynamic& v) {
            // Every record is offered to each reader in turn: none may be missing.
            std::vector<std::shared_ptr<io::AbstractReader>> list;
            const runtime::ArrayPtr items = v.arrayPtr();
            for (const auto& item : runtime::checked(items)->items)
              list.push_back(runtime::requiredObject<io::AbstractReader>(d, "readers", item));
            d.readers = std::move(list);
          })
      .nonNullField("gameVrk", &Data::gameVrk)
      .nonNullField("resourceListVrk", &Data::resourceListVrk)
      .nonNullField("sceneListVrk", &Data::sceneListVrk)
      .nonNullField("behaviorListVrk", &Data::behaviorListVrk);
  lazyMapField(c, "resources", &Data::resources);
  lazyMapField(c, "resourceMap", &Data::resourceMap);
  lazyMapField(c, "behaviors", &Data::behaviors);
  indexField(c, "resourceLookup", &Data::resourceLookup);
  indexField(c, "resourceNameLookup", &Data::resourceNameLookup);
  indexField(c, "behaviorLookup", &Data::behaviorLookup);
  c.nonNullField("behaviorReader", &Data::behaviorReader).nonNullField("resourceReaderPool", &Data::resourceReaderPool);
  c.field("actorTypesLoaded", &Data::actorTypesLoaded)
      .method("loadAll", &Data::loadAll)
      .method("loadReaders", &Data::loadReaders)
      .method("scanBehaviorVrk", &Data::scanBehaviorVrk)
      .method("scanResourceVrk", &Data::scanResourceVrk)
      .method("loadAtlas", &Data::loadAtlas)
      .method("loadBehaviorFromVrk", &Data::loadBehaviorFromVrk)
      .method("loadResourceFromVrk", &Data::loadResourceFromVrk)
      .method("loadResourceFromVrkByName", &Data::loadResourceFromVrkByName)
      .method("readResource", &Data::readResource)
      .rawMethod("loadAllResourcesOfType",
                 [](Data& data, runtime::Args args) {
                   const auto type = args.empty() ? nullptr : args[0].as<::vrk::core::VrkType>();
                   if (type) data.loadAllResourcesOfType(type.get());
                   return runtime::Dynamic();
                 })
      .rawMethod("getAllActorTypes",
                 [](Data& data, runtime::Args) { return models::actor::toArray(data.getAllActorTypes()); })
      .method("unloadAtlas", &Data::unloadAtlas)
      .method("reloadScaledResources", &Data::reloadScaledResources)
      .staticMethod("get", &Data::get)
      .staticMethod("resetStatics", &Data::resetStatics);
}

}  // namespace quorvel::io
