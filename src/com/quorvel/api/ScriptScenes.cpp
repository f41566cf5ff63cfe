// The script API's operations on scenes, transitions and game attributes:
// scene switches and the current scene's description through the engine,
// the transition factories with their fixed settings, the game attributes,
// fonts by ID and the atlas requests of the next scene load.
#include <cmath>
#include <string>

#include "com/quorvel/api/ScriptArgs.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;
namespace tr = graphics::transitions;

namespace {

// Shared by the Out and In factories, so that a leaving and an entering transition of this kind
// match.
constexpr int32_t BLINDS = 10;
constexpr int32_t BUBBLES = 50;
// The two sizes are used as an ordered pair: createPixelizeOut passes 1 then 15, createPixelizeIn
// 15 then 1. Changing either one affects both directions.
constexpr int32_t SMALLEST_PIXEL = 1;
constexpr int32_t LARGEST_PIXEL = 15;

using script_args::currentScene;

// A colour given by name: none is opaque black.
int32_t colorOf(const Dynamic& color) {
  // Only null takes the default. A colour of 0 is a value like any other and goes through
  // colorArg.
  return color.isNull() ? ScriptScenes::OPAQUE_BLACK : script_args::colorArg(color);
}

// Common to all the slide factories. The engine's master and colorLayer are read when the
// transition is created, not when it starts; without an engine the transition is still made, with
// null for both.
std::shared_ptr<tr::SlideTransition> slide(double duration, const std::string& direction) {
  auto e = Script::s.engine.lock();
  return std::make_shared<tr::SlideTransition>(e ? e->master : nullptr, e ? e->colorLayer : nullptr, duration,
                                               direction);
}

// Registers a factory of (duration, colour) under `name`, a missing colour
// taking the default.
template <ScriptScenes::TransitionPtr (*make)(double, int32_t)>
void colorFactory(runtime::ClassBuilder<Script>& c, const char* name) {
  // The factory is a template argument, so the lambda captures nothing and the unary plus can turn
  // it into a plain function pointer for staticMethod. Passing the factory as an ordinary
  // parameter would need a capture, and that conversion would no longer compile.
  c.staticMethod(
      name, +[](double duration, const Dynamic& color) { return make(duration, colorOf(color)); });
}

}  // namespace

// Both transitions are handed on as they are, null included; without an engine the request is
// dropped.
void ScriptScenes::switchScene(int32_t sceneID, const TransitionPtr& leave, const TransitionPtr& enter) {
  if (auto e = Script::s.engine.lock()) e->scenes.switchScene(sceneID, leave, enter);
}

void ScriptScenes::reloadCurrentScene(const TransitionPtr& leave, const TransitionPtr& enter) {
  auto e = Script::s.engine.lock();
  // A reload is an ordinary switch to the ID of the scene already running, so it needs a current
  // scene as well as an engine.
  if (e && e->scenes.scene) e->scenes.switchScene(e->scenes.scene->ID, leave, enter);
}

std::shared_ptr<models::Scene> ScriptScenes::getScene() { return currentScene(); }

// The value for "no scene" is -1 here, whereas getIDForScene answers 0 for a name it does not
// find.
int32_t ScriptScenes::getCurrentScene() {
  auto scene = currentScene();
  return scene ? scene->ID : -1;
}

std::string ScriptScenes::getCurrentSceneName() {
  auto scene = currentScene();
  return scene ? scene->name : std::string();
}

// Searches the game model and not the engine, so it also finds scenes that are not running. The
// match is exact, including case, and if two scenes share a name the first in the map's order
// wins.
int32_t ScriptScenes::getIDForScene(const std::string& sceneName) {
  // Null entries and unnamed scenes are skipped, so an empty sceneName matches nothing and gives
  // 0.
  for (const auto& [id, scene] : models::GameModel::get()->scenes)
    if (scene && !scene->name.empty() && scene->name == sceneName) return scene->ID;
  return 0;
}

bool ScriptScenes::hasScene(int32_t sceneID) {
  const auto& scenes = models::GameModel::get()->scenes;
  const auto found = scenes.find(sceneID);
  // Looking up with find leaves the map untouched, where operator[] would insert an empty entry.
  // An ID that maps to a null scene counts as absent.
  return found != scenes.end() && found->second;
}

// With no current scene the size is 0, so a caller that divides by it has to check first.
int32_t ScriptScenes::getSceneWidth() {
  auto scene = currentScene();
  return scene ? scene->sceneWidth : 0;
}

int32_t ScriptScenes::getSceneHeight() {
  auto scene = currentScene();
  return scene ? scene->sceneHeight : 0;
}

bool ScriptScenes::isTransitioning() {
  auto e = Script::s.engine.lock();
  return e && e->scenes.isTransitioning();
}

// The colour is used as given. For calls by name, colorFactory has already turned a missing one
// into opaque black.
ScriptScenes::TransitionPtr ScriptScenes::createFadeOut(double duration, int32_t color) {
  return std::make_shared<tr::FadeOutTransition>(duration, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createFadeIn(double duration, int32_t color) {
  return std::make_shared<tr::FadeInTransition>(duration, color);
}

// One class serves both directions here, and the first argument selects which; the rectangle,
// blinds and bubbles factories follow the same pattern.
ScriptScenes::TransitionPtr ScriptScenes::createCircleOut(double duration, int32_t color) {
  return std::make_shared<tr::CircleTransition>(tr::Transition::OUT, duration, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createCircleIn(double duration, int32_t color) {
  return std::make_shared<tr::CircleTransition>(tr::Transition::IN, duration, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createRectangleOut(double duration, int32_t color) {
  return std::make_shared<tr::RectangleTransition>(tr::Transition::OUT, duration, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createRectangleIn(double duration, int32_t color) {
  return std::make_shared<tr::RectangleTransition>(tr::Transition::IN, duration, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createBlindsOut(double duration, int32_t color) {
  return std::make_shared<tr::BlindsTransition>(tr::Transition::OUT, duration, BLINDS, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createBlindsIn(double duration, int32_t color) {
  return std::make_shared<tr::BlindsTransition>(tr::Transition::IN, duration, BLINDS, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createBubblesOut(double duration, int32_t color) {
  return std::make_shared<tr::BubblesTransition>(tr::Transition::OUT, duration, BUBBLES, color);
}

ScriptScenes::TransitionPtr ScriptScenes::createBubblesIn(double duration, int32_t color) {
  return std::make_shared<tr::BubblesTransition>(tr::Transition::IN, duration, BUBBLES, color);
}

// The colour is accepted so that the call looks like the other factories, but it is ignored. The
// pixel sizes run from 1 to 15.
ScriptScenes::TransitionPtr ScriptScenes::createPixelizeOut(double duration, int32_t) {
  return std::make_shared<tr::PixelizeTransition>(duration, SMALLEST_PIXEL, LARGEST_PIXEL);
}

// The same class with the sizes swapped, from 15 to 1, which is all that distinguishes In from
// Out.
ScriptScenes::TransitionPtr ScriptScenes::createPixelizeIn(double duration, int32_t) {
  return std::make_shared<tr::PixelizeTransition>(duration, LARGEST_PIXEL, SMALLEST_PIXEL);
}

// The engine's root is read at creation, and is null when there is no engine; the transition is
// created either way.
ScriptScenes::TransitionPtr ScriptScenes::createCrossfadeTransition(double duration) {
  auto e = Script::s.engine.lock();
  return std::make_shared<tr::CrossfadeTransition>(e ? e->root : nullptr, duration);
}

// The direction text is passed on unchecked. The four factories below avoid spelling it out by
// using the SlideTransition constants.
ScriptScenes::TransitionPtr ScriptScenes::createSlideTransition(double duration, const std::string& direction) {
  return slide(duration, direction);
}

ScriptScenes::TransitionPtr ScriptScenes::createSlideUpTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_UP);
}

ScriptScenes::TransitionPtr ScriptScenes::createSlideDownTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_DOWN);
}

ScriptScenes::TransitionPtr ScriptScenes::createSlideLeftTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_LEFT);
}

ScriptScenes::TransitionPtr ScriptScenes::createSlideRightTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_RIGHT);
}

// Null can mean that there is no engine as well as whatever the engine answers for the name.
Dynamic ScriptScenes::getGameAttribute(const std::string& name) {
  auto e = Script::s.engine.lock();
  return e ? e->getGameAttribute(name) : Dynamic();
}

// No copy is made here, unlike ScriptSavedData::loadGame, which clones each value before setting
// it.
void ScriptScenes::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (auto e = Script::s.engine.lock()) e->setGameAttribute(name, value);
}

std::shared_ptr<models::Font> ScriptScenes::getFont(int32_t fontID) {
  auto data = io::Data::get();
  // An ID the game data does not list names nothing: asking for it would
  // only trace the data's own complaint.
  if (!data->resources.exists(fontID) && !data->resourceLookup.count(fontID)) return nullptr;
  // An ID that belongs to another kind of resource fails the cast and gives null, just like an
  // unknown ID.
  return std::dynamic_pointer_cast<models::Font>(data->resources.get(fontID));
}

namespace {

// The map is taken by reference because the field of the engine itself may have to be replaced.
// The ID is both key and value, so requesting atlas 3 twice leaves the single entry 3 to 3.
void request(Dynamic& atlases, int32_t atlasID) {
  // A field that is not yet an integer map, null for instance, becomes an empty one; an existing
  // map is kept, so requests add up.
  if (!atlases.isIntMap()) atlases = Dynamic::intMap();
  atlases.asIntMap().items[atlasID] = Dynamic(atlasID);
}

}  // namespace

// This only records the request, nothing is loaded during the call. The load and unload maps are
// independent: asking to unload an atlas does not withdraw an earlier request to load it.
void ScriptScenes::loadAtlas(int32_t atlasID) {
  if (auto e = Script::s.engine.lock()) request(e->atlasesToLoad, atlasID);
}

void ScriptScenes::unloadAtlas(int32_t atlasID) {
  if (auto e = Script::s.engine.lock()) request(e->atlasesToUnload, atlasID);
}

bool ScriptScenes::atlasIsLoaded(int32_t atlasID) {
  const auto& atlases = models::GameModel::get()->atlases;
  auto at = atlases.find(atlasID);
  // The atlas must be listed, non-null and marked active. As loadAtlas and unloadAtlas only record
  // requests, calling them does not by itself change this answer.
  return at != atlases.end() && at->second && at->second->active;
}

// The registration is split into chained calls and colorFactory calls, all on the same builder c.
// Factories whose colour may be left out must go through colorFactory, since a direct staticMethod
// would bypass the default of colorOf.
void ScriptScenes::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("switchScene", &ScriptScenes::switchScene)
      .staticMethod("reloadCurrentScene", &ScriptScenes::reloadCurrentScene)
      .staticMethod("getScene", &ScriptScenes::getScene)
      .staticMethod("getCurrentScene", &ScriptScenes::getCurrentScene)
      .staticMethod("getCurrentSceneName", &ScriptScenes::getCurrentSceneName)
      .staticMethod("getIDForScene", &ScriptScenes::getIDForScene)
      .staticMethod("getSceneWidth", &ScriptScenes::getSceneWidth)
      .staticMethod("getSceneHeight", &ScriptScenes::getSceneHeight)
      .staticMethod("isTransitioning", &ScriptScenes::isTransitioning);
  colorFactory<&ScriptScenes::createFadeOut>(c, "createFadeOut");
  colorFactory<&ScriptScenes::createFadeIn>(c, "createFadeIn");
  colorFactory<&ScriptScenes::createCircleOut>(c, "createCircleOut");
  colorFactory<&ScriptScenes::createCircleIn>(c, "createCircleIn");
  colorFactory<&ScriptScenes::createRectangleOut>(c, "createRectangleOut");
  colorFactory<&ScriptScenes::createRectangleIn>(c, "createRectangleIn");
  colorFactory<&ScriptScenes::createBlindsOut>(c, "createBlindsOut");
  colorFactory<&ScriptScenes::createBlindsIn>(c, "createBlindsIn");
  colorFactory<&ScriptScenes::createBubblesOut>(c, "createBubblesOut");
  colorFactory<&ScriptScenes::createBubblesIn>(c, "createBubblesIn");
  // The pixelize factories are registered directly because they ignore their colour, so a default
  // for it would have no effect. The factories after them take no colour at all.
  c.staticMethod("createPixelizeOut", &ScriptScenes::createPixelizeOut)
      .staticMethod("createPixelizeIn", &ScriptScenes::createPixelizeIn)
      .staticMethod("createCrossfadeTransition", &ScriptScenes::createCrossfadeTransition)
      .staticMethod("createSlideTransition", &ScriptScenes::createSlideTransition)
      .staticMethod("createSlideUpTransition", &ScriptScenes::createSlideUpTransition)
      .staticMethod("createSlideDownTransition", &ScriptScenes::createSlideDownTransition)
      .staticMethod("createSlideLeftTransition", &ScriptScenes::createSlideLeftTransition)
      .staticMethod("createSlideRightTransition", &ScriptScenes::createSlideRightTransition)
      .staticMethod("getGameAttribute", &ScriptScenes::getGameAttribute)
      .staticMethod("setGameAttribute", &ScriptScenes::setGameAttribute)
      .staticMethod("getFont", &ScriptScenes::getFont)
      .staticMethod("loadAtlas", &ScriptScenes::loadAtlas)
      .staticMethod("unloadAtlas", &ScriptScenes::unloadAtlas)
      .staticMethod("atlasIsLoaded", &ScriptScenes::atlasIsLoaded);
}

}  // namespace quorvel::api
