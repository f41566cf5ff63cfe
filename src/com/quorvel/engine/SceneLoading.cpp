// Scene loading and clean-up: building a scene of the game into the engine
// (its files, the atlas swap, fresh registries and listener tables, the
// physics world, then layers and terrain, regions, terrain regions, placed
// actors, the camera, joints, the actors queued for it, the scene's
// behaviours and the actors' scripts, in that order), and tearing it down
// again so that nothing of it stays alive: no actor, body, behaviour,
// listener or closure of the old scene survives a switch.
//
// The layers, the actor registry and the regions and joints are the other
// parts' operations (initLayers, createActor, createActorOfType,
// loadRegions, loadTerrainRegions, loadJoints); this file calls them in
// their places.
//
// A scene the game cannot play ends the game with a SceneLoadError, which
// the application shows in the error box: the initial scene missing, or a
// scene's files or data failing to build.
//
// Depends on: the game model and game data, the scene model, the actor,
// the behaviour classes, the physics world. Does not: step or draw the
// scene (the loop does), or switch scenes (SceneSwitch.cpp does).
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/background/ImageBackground.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/DeferredActor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/Config.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/events/Event.h"
#include "runtime/Error.h"
#include "runtime/FreedMemory.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

namespace {

constexpr int32_t TERRAIN_GROUP = 1;
constexpr int32_t CAMERA_GROUP = 2;

// A size read from data as the actor's box: floored, 0 when not finite.
double floorSize(double value) { return std::isfinite(value) ? std::floor(value) : 0; }

std::string sceneError(int32_t sceneID, const std::string& why) {
  std::string text = "Could not load scene: " + std::to_string(sceneID);
  if (!why.empty()) text += " - " + why;
  return text;
}

// The IDs of an integer map of atlas IDs.
std::vector<int32_t> idsOf(const Dynamic& map) {
  std::vector<int32_t> ids;
  if (!map.isIntMap()) return ids;
  for (const auto& [id, value] : map.asIntMap().items) ids.push_back(id);
  return ids;
}

// A copy of a template attribute with this value, and no owner yet.
// The behaviour's owner is each attribute's parent: an actor attribute set
// to "thisactor" reads as that owner.
std::shared_ptr<models::behaviors::Attribute> attributeLike(const models::behaviors::Attribute& from, Dynamic value,
                                                            const Dynamic& owner) {
  return std::make_shared<models::behaviors::Attribute>(from.ID, from.fieldName, from.fullName, std::move(value),
                                                        from.type, owner, from.hidden);
}

}  // namespace

void SceneSwitch::loadScene(int32_t sceneID) {
  // The per-step collision pair table of collision dispatch is made here,
  // as loading's first step, once that part holds it.
  EngineScreen::screen.paddingTop = EngineScreen::screen.paddingLeft = EngineScreen::screen.paddingBottom =
      EngineScreen::screen.paddingRight = 0;
  engine_.mainLoop.tasks = Dynamic::array();

  auto model = models::GameModel::get();
  auto lookup = [&model](int32_t id) -> std::shared_ptr<models::Scene> {
    auto at = model->scenes.find(id);
    return at == model->scenes.end() ? nullptr : at->second;
  };
  std::shared_ptr<models::Scene> next = sceneID == -1 ? nullptr : lookup(sceneID);
  // A scene the game does not have plays the initial scene instead.
  if (!next) next = lookup(settings::Config::s.initSceneID);
  if (!next) {
    const std::string text = sceneError(sceneID, "");
    runtime::trace(text);
    if (engine_.listenedStage_)
      engine_.listenedStage_->removeEventListener(kit::Event::ENTER_FRAME, engine_.enterFrameListener_);
    throw SceneLoadError(text);
  }

  // Everything from here builds one scene: a text error on the way leaves a
  // half-built scene that cannot be played, so the game ends with it.
  try {
    scene = next;
    scene->load();
    swapAtlases();

    EngineScreen::screen.sceneWidth = scene->sceneWidth;
    EngineScreen::screen.sceneHeight = scene->sceneHeight;
    EngineScreen::screen.sceneTileWidth = scene->tileWidth;
    EngineScreen::screen.sceneTileHeight = scene->tileHeight;
    behaviors = std::make_shared<behavior::BehaviorManager>();

    // The actor tables and the groups: the game's and "Regions".
    engine_.actors.newActorTables();

    // The per-scene tables start empty; the layer tables are made by
    // initLayers.
    engine_.mainLoop.disableCollisionList = Dynamic::array();
    engine_.physics.regions = Dynamic::intMap();
    engine_.physics.terrainRegions = Dynamic::intMap();
    engine_.physics.joints = Dynamic::intMap();
    engine_.physics.collisionPairs = Dynamic::intMap();
    actorsToCreate = Dynamic();
    engine_.listeners.newListenerTables();

    if (!settings::EngineSettings::s.NO_PHYSICS) initPhysics();
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;

    loadTerrain();
    engine_.physics.loadRegions();
    engine_.physics.loadTerrainRegions();
    loadActors();
    loadCamera();
    engine_.physics.loadJoints();
    loadDeferredActors();
    initBehaviors(*behaviors, scene->behaviorValues, Dynamic(engine_.self<Engine>()), &engine_, true);
    initActorScripts();
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    abandon(next, e.value().toString());
  }
  // What the old scene and its atlases freed goes back to the system.
  runtime::collectGarbage();
}

void SceneSwitch::abandon(const std::shared_ptr<models::Scene>& next, const std::string& why) {
  // No step may run on a half-built scene; the rest of it goes with the
  // next clean-up.
  next->unload();
  scene = nullptr;
  const std::string text = sceneError(next->ID, why);
  runtime::trace(text);
  if (engine_.listenedStage_)
    engine_.listenedStage_->removeEventListener(kit::Event::ENTER_FRAME, engine_.enterFrameListener_);
  throw SceneLoadError(text);
}

void SceneSwitch::requireSomethingToDraw() {
  if (!scene) return;
  const auto current = scene;
  for (int32_t id : current->missingAtlases)
    abandon(current,
            std::string(io::Data::GAME_FILE) + " has no atlas " + std::to_string(id) + ", which the scene lists");
  for (const auto& layer : engine_.layerStack.backgroundLayers) {
    if (!layer || layer->bitmap) continue;
    if (!layer->model)
      abandon(current, "its backdrop \"" + layer->layerName + "\" is background " + std::to_string(layer->resourceID) +
                           ", which " + io::Data::RESOURCES_FILE + " does not have");
    const std::string image = layer->model->framePath(0);
    const std::string why = kit::Assets::whyNoImage(image);
    abandon(current, "its backdrop \"" + layer->layerName +
                         "\" cannot be shown: " + (why.empty() ? image + " is in no atlas the scene loads" : why));
  }
  const auto& images = kit::Assets::imageReads;
  if (images.read == 0 && images.refused > 0)
    abandon(current, "none of the game's images can be read: " + images.firstRefusal);
}

void SceneSwitch::swapAtlases() {
  if (!engine_.loadedAtlases.isIntMap()) engine_.loadedAtlases = Dynamic::intMap();
  auto model = models::GameModel::get();
  std::set<int32_t> keep;
  if (scene->retainsAtlases) {
    for (int32_t id : idsOf(engine_.loadedAtlases)) keep.insert(id);
  } else {
    for (int32_t id : idsOf(engine_.loadedAtlases)) {
      auto at = model->atlases.find(id);
      if (at != model->atlases.end() && at->second && at->second->allScenes) keep.insert(id);
    }
    for (int32_t id : scene->atlases) keep.insert(id);
  }
  for (int32_t id : idsOf(engine_.atlasesToLoad)) keep.insert(id);
  for (int32_t id : idsOf(engine_.atlasesToUnload)) keep.erase(id);

  auto data = io::Data::get();
  auto& loaded = engine_.loadedAtlases.asIntMap().items;
  for (int32_t id : idsOf(engine_.loadedAtlases)) {
    if (keep.count(id)) continue;
    data->unloadAtlas(id);
    loaded.erase(id);
  }
  runtime::collectGarbage();
  for (int32_t id : keep) {
    if (loaded.count(id)) continue;
    data->loadAtlas(id);
    loaded[id] = Dynamic(id);
  }
  engine_.atlasesToLoad = Dynamic::intMap();
  engine_.atlasesToUnload = Dynamic::intMap();
}

void SceneSwitch::initPhysics() {
  engine_.physics.world =
      std::make_shared<physics::B2World>(scene ? scene->gravityX : 0.0, scene ? scene->gravityY : 0.0);
  engine_.physics.world->setScreenBounds(0, 0,
                                         EngineScreen::screen.screenWidth / settings::EngineSettings::s.physicsScale,
                                         EngineScreen::screen.screenHeight / settings::EngineSettings::s.physicsScale);
  Engine::s.debugDrawer = std::make_shared<physics::B2DebugDraw>(
      engine_.debugLayer, 3.0, settings::EngineSettings::s.SCALE * 10, 0.0, b2Draw::e_shapeBit | b2Draw::e_jointBit);
  engine_.physics.world->setDebugDraw(Engine::s.debugDrawer);
}

void SceneSwitch::loadTerrain() {
  engine_.layerStack.initLayers();
  if (settings::EngineSettings::s.NO_PHYSICS || !scene || !scene->wireframes) return;
  const int32_t layerID = engine_.layerStack.topLayer ? engine_.layerStack.topLayer->ID : -1;
  const std::shared_ptr<models::actor::Group> terrain = engine_.actors.getGroup(TERRAIN_GROUP);
  // Held for the walk: a write of the scene's table by name replaces it.
  const auto wireframes = scene->wireframes;
  for (const auto& wireframe : *wireframes) {
    if (!wireframe) continue;
    models::ActorSetup setup;
    setup.engine = &engine_.seam_;
    setup.ID = EngineActors::NEXT_FREE_ID;
    setup.groupID = TERRAIN_GROUP;
    setup.x = wireframe->x;
    setup.y = wireframe->y;
    setup.layerID = layerID;
    setup.width = floorSize(wireframe->width);
    setup.height = floorSize(wireframe->height);
    setup.behaviorValues = Dynamic::stringMap();
    setup.isStationary = true;
    setup.shape.shapes = wireframe->shape;
    auto actor = models::Actor::create(setup);
    actor->name = "Terrain";
    actor->core.typeID = -1;
    actor->visible = false;
    if (terrain) terrain->addChild(Dynamic(actor));
  }
}

void SceneSwitch::loadActors() {
  actorsToCreate = Dynamic::array();
  if (!scene || !scene->actors) return;
  // Held for the walk: a write of the scene's table by name replaces it.
  const auto instances = scene->actors;
  for (const auto& [key, instance] : *instances) {
    if (!instance) continue;
    // Their scripts start once the whole scene is built (initActorScripts).
    if (auto actor = engine_.actors.createActor(instance)) actorsToCreate.asArray().items.emplace_back(actor);
  }
}

void SceneSwitch::loadCamera() {
  models::ActorSetup setup;
  setup.engine = &engine_.seam_;
  setup.ID = -1;
  setup.groupID = CAMERA_GROUP;
  setup.layerID = engine_.layerStack.topLayer ? engine_.layerStack.topLayer->ID : -1;
  setup.width = 2;
  setup.height = 2;
  setup.isSensor = true;
  setup.isKinematic = true;
  setup.autoScale = true;
  camera = models::Actor::create(setup);
  camera->name = "Camera";
  camera->core.isCamera = true;
  EngineScreen::screen.cameraX = 0;
  EngineScreen::screen.cameraY = 0;
}

void SceneSwitch::loadDeferredActors() {
  const Dynamic queued = engine_.actorsToCreateInNextScene;
  engine_.actorsToCreateInNextScene = Dynamic::array();
  if (!queued.isArray()) return;
  // A copy: a created actor's scripts may queue actors for the scene after.
  const std::vector<Dynamic> items = queued.asArray().items;
  for (const auto& item : items) {
    auto deferred =
        item.isObject() ? std::dynamic_pointer_cast<models::scene::DeferredActor>(item.asObject()) : nullptr;
    if (!deferred) continue;
    // The order constant names a layer of this scene, not of the one that
    // queued the actor.
    const std::shared_ptr<models::scene::Layer> layer = engine_.layerStack.getLayerByOrder(deferred->layer);
    // Null too when the type is gone: the last creation failed.
    behavior::Script::s.lastCreatedActor =
        engine_.actors.createActorOfType(deferred->type, deferred->x, deferred->y, layer ? layer->ID : -1);
  }
}

void SceneSwitch::createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                                         int32_t layerOrder) {
  if (!engine_.actorsToCreateInNextScene.isArray()) engine_.actorsToCreateInNextScene = Dynamic::array();
  engine_.actorsToCreateInNextScene.asArray().items.emplace_back(
      std::make_shared<models::scene::DeferredActor>(type, x, y, layerOrder));
}

void SceneSwitch::initActorScripts() {
  const Dynamic actors = actorsToCreate;
  actorsToCreate = Dynamic();
  if (!actors.isArray()) return;
  for (const auto& item : actors.asArray().items)
    if (auto actor = item.as<models::Actor>()) actor->initScripts();
}

void SceneSwitch::initBehaviors(models::behaviors::AttachedBehaviors& manager, const Dynamic& behaviorValues,
                                const Dynamic& parent, Engine* game, bool initialize) {
  std::vector<Dynamic> instances;
  if (behaviorValues.isStringMap())
    for (const auto& [key, value] : behaviorValues.asStringMap().items) instances.push_back(value);
  else if (behaviorValues.isIntMap())
    for (const auto& [key, value] : behaviorValues.asIntMap().items) instances.push_back(value);
  if (instances.empty()) return;

  auto data = io::Data::get();
  std::weak_ptr<runtime::Object> engine;
  if (game) engine = game->weak_from_this();
  for (const auto& value : instances) {
    auto instance =
        value.isObject() ? std::dynamic_pointer_cast<models::behaviors::BehaviorInstance>(value.asObject()) : nullptr;
    if (!instance || !instance->enabled) continue;
    auto templ = data->behaviors.get(instance->behaviorID);
    if (!templ) {
      runtime::trace("Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
      continue;
    }
    Dynamic attributes = Dynamic::stringMap();
    auto& made = attributes.asStringMap().items;
    const bool declared = templ->attributes.isStringMap();
    if (templ->isEvent && declared) {
      // An event script's lists and maps start empty, each its own.
      for (const auto& [key, a] : templ->attributes.asStringMap().items) {
        auto attribute = a.isObject() ? std::dynamic_pointer_cast<models::behaviors::Attribute>(a.asObject()) : nullptr;
        if (!attribute) continue;
        if (attribute->type == "list") made[key] = Dynamic(attributeLike(*attribute, Dynamic::array(), parent));
        if (attribute->type == "map") made[key] = Dynamic(attributeLike(*attribute, Dynamic::stringMap(), parent));
      }
    }
    if (declared && instance->values.isStringMap()) {
      const auto& templates = templ->attributes.asStringMap().items;
      // Values of attributes the behaviour does not declare are dropped.
      for (const auto& [key, stored] : instance->values.asStringMap().items) {
        auto at = templates.find(key);
        if (at == templates.end() || !at->second.isObject()) continue;
        if (auto attribute = std::dynamic_pointer_cast<models::behaviors::Attribute>(at->second.asObject()))
          made[key] = Dynamic(attributeLike(*attribute, stored, parent));
      }
    }
    manager.add(std::make_shared<models::behaviors::Behavior>(parent, engine, templ->ID, templ->name, templ->classname,
                                                              true, false, attributes, templ->type, templ->isEvent));
  }
  if (initialize) manager.initScripts();
}

void SceneSwitch::cleanup() {
  if (Engine::s.debugDrawer) Engine::s.debugDrawer->clear();
  engine_.layerStack.dropLayers();

  if (behaviors) behaviors->destroy();
  if (camera) camera->destroy();
  camera = nullptr;

  // Every body goes once, here, with its joints; the actors destroyed
  // below find theirs already released.
  if (engine_.physics.world) {
    const auto bodies = engine_.physics.world->bodies();
    for (const auto& body : bodies)
      if (body) engine_.physics.world->destroyBody(*body);
  }

  // Regions and terrain regions hold listener closures that may hold
  // actors: destroyed too, so nothing of the scene keeps itself alive.
  for (Dynamic* table : {&engine_.physics.regions, &engine_.physics.terrainRegions}) {
    if (!table->isIntMap()) continue;
    const auto held = table->asIntMap().items;
    for (const auto& [id, value] : held)
      if (auto actor = value.isObject() ? std::dynamic_pointer_cast<models::Actor>(value.asObject()) : nullptr)
        actor->destroy();
  }
  // Every actor, live or parked in a pool, and the groups.
  engine_.actors.dropActorTables();

  if (scene) scene->unload();

  engine_.physics.regions = Dynamic();
  engine_.physics.terrainRegions = Dynamic();
  engine_.physics.joints = Dynamic();
  engine_.physics.collisionPairs = Dynamic();
  if (engine_.mainLoop.disableCollisionList.isArray()) engine_.mainLoop.disableCollisionList.asArray().items.clear();
  actorsToCreate = Dynamic();
  behaviors = nullptr;
  scene = nullptr;
  // An empty list rather than none: a task a script adds between scenes
  // is dropped with the next load, not a null reference.
  engine_.mainLoop.tasks = Dynamic::array();
  engine_.listeners.clearListenerTables();
  // The script API's last created objects and web requests belong to this
  // scene (those of the running engine: one going away has none).
  if (Engine::s.engine.get() == &engine_) behavior::Script::s.sceneRequests.end();
  behavior::Script::s.lastCreatedActor = nullptr;
  behavior::Script::s.lastCreatedJoint = nullptr;
  behavior::Script::s.lastCreatedRegion = nullptr;
  behavior::Script::s.lastCreatedTerrainRegion = nullptr;

  // Only the running engine resets the input (not one going away).
  if (Engine::s.engine.get() == &engine_) input::Input::update();
  engine_.physics.world = nullptr;
  engine_.physics.retiredWorlds.clear();
}

}  // namespace quorvel::engine
