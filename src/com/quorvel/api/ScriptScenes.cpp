// The script API's operations on scenes, transitions and game attributes:
// scene switches and the current scene's description through the engine,
// the transition factories with their fixed settings, the game attributes,
// fonts by ID and the atlas requests of the next scene load.
#include <cmath>
#include <string>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/api/ScriptArgs.h"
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

namespace quorvel::behavior {

using runtime::Dynamic;
namespace tr = graphics::transitions;

namespace {

constexpr int32_t BLINDS = 10;
constexpr int32_t BUBBLES = 50;
constexpr int32_t SMALLEST_PIXEL = 1;
constexpr int32_t LARGEST_PIXEL = 15;

using script_args::currentScene;

// A colour given by name: none is opaque black.
int32_t colorOf(const Dynamic& color) { return color.isNull() ? Script::OPAQUE_BLACK : script_args::colorArg(color); }

std::shared_ptr<tr::SlideTransition> slide(double duration, const std::string& direction) {
  auto e = Script::s.engine.lock();
  return std::make_shared<tr::SlideTransition>(e ? e->master : nullptr, e ? e->colorLayer : nullptr, duration,
                                               direction);
}

// Registers a factory of (duration, colour) under `name`, a missing colour
// taking the default.
template <Script::TransitionPtr (*make)(double, int32_t)>
void colorFactory(runtime::ClassBuilder<Script>& c, const char* name) {
  c.staticMethod(name, +[](double duration, const Dynamic& color) { return make(duration, colorOf(color)); });
}

}  // namespace

void Script::switchScene(int32_t sceneID, const TransitionPtr& leave, const TransitionPtr& enter) {
  if (auto e = s.engine.lock()) e->switchScene(sceneID, leave, enter);
}

void Script::reloadCurrentScene(const TransitionPtr& leave, const TransitionPtr& enter) {
  auto e = s.engine.lock();
  if (e && e->scene) e->switchScene(e->scene->ID, leave, enter);
}

std::shared_ptr<models::Scene> Script::getScene() { return currentScene(); }

int32_t Script::getCurrentScene() {
  auto scene = currentScene();
  return scene ? scene->ID : -1;
}

std::string Script::getCurrentSceneName() {
  auto scene = currentScene();
  return scene ? scene->name : std::string();
}

int32_t Script::getIDForScene(const std::string& sceneName) {
  for (const auto& [id, scene] : models::GameModel::get()->scenes)
    if (scene && !scene->name.empty() && scene->name == sceneName) return scene->ID;
  return 0;
}

int32_t Script::getSceneWidth() {
  auto scene = currentScene();
  return scene ? scene->sceneWidth : 0;
}

int32_t Script::getSceneHeight() {
  auto scene = currentScene();
  return scene ? scene->sceneHeight : 0;
}

bool Script::isTransitioning() {
  auto e = s.engine.lock();
  return e && e->isTransitioning();
}

Script::TransitionPtr Script::createFadeOut(double duration, int32_t color) {
  return std::make_shared<tr::FadeOutTransition>(duration, color);
}

Script::TransitionPtr Script::createFadeIn(double duration, int32_t color) {
  return std::make_shared<tr::FadeInTransition>(duration, color);
}

Script::TransitionPtr Script::createCircleOut(double duration, int32_t color) {
  return std::make_shared<tr::CircleTransition>(tr::Transition::OUT, duration, color);
}

Script::TransitionPtr Script::createCircleIn(double duration, int32_t color) {
  return std::make_shared<tr::CircleTransition>(tr::Transition::IN, duration, color);
}

Script::TransitionPtr Script::createRectangleOut(double duration, int32_t color) {
  return std::make_shared<tr::RectangleTransition>(tr::Transition::OUT, duration, color);
}

Script::TransitionPtr Script::createRectangleIn(double duration, int32_t color) {
  return std::make_shared<tr::RectangleTransition>(tr::Transition::IN, duration, color);
}

Script::TransitionPtr Script::createBlindsOut(double duration, int32_t color) {
  return std::make_shared<tr::BlindsTransition>(tr::Transition::OUT, duration, BLINDS, color);
}

Script::TransitionPtr Script::createBlindsIn(double duration, int32_t color) {
  return std::make_shared<tr::BlindsTransition>(tr::Transition::IN, duration, BLINDS, color);
}

Script::TransitionPtr Script::createBubblesOut(double duration, int32_t color) {
  return std::make_shared<tr::BubblesTransition>(tr::Transition::OUT, duration, BUBBLES, color);
}

Script::TransitionPtr Script::createBubblesIn(double duration, int32_t color) {
  return std::make_shared<tr::BubblesTransition>(tr::Transition::IN, duration, BUBBLES, color);
}

Script::TransitionPtr Script::createPixelizeOut(double duration, int32_t) {
  return std::make_shared<tr::PixelizeTransition>(duration, SMALLEST_PIXEL, LARGEST_PIXEL);
}

Script::TransitionPtr Script::createPixelizeIn(double duration, int32_t) {
  return std::make_shared<tr::PixelizeTransition>(duration, LARGEST_PIXEL, SMALLEST_PIXEL);
}

Script::TransitionPtr Script::createCrossfadeTransition(double duration) {
  auto e = s.engine.lock();
  return std::make_shared<tr::CrossfadeTransition>(e ? e->root : nullptr, duration);
}

Script::TransitionPtr Script::createSlideTransition(double duration, const std::string& direction) {
  return slide(duration, direction);
}

Script::TransitionPtr Script::createSlideUpTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_UP);
}

Script::TransitionPtr Script::createSlideDownTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_DOWN);
}

Script::TransitionPtr Script::createSlideLeftTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_LEFT);
}

Script::TransitionPtr Script::createSlideRightTransition(double duration) {
  return slide(duration, tr::SlideTransition::SLIDE_RIGHT);
}

Dynamic Script::getGameAttribute(const std::string& name) {
  auto e = s.engine.lock();
  return e ? e->getGameAttribute(name) : Dynamic();
}

void Script::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (auto e = s.engine.lock()) e->setGameAttribute(name, value);
}

std::shared_ptr<models::Font> Script::getFont(int32_t fontID) {
  auto data = io::Data::get();
  // An ID the game data does not list names nothing: asking for it would
  // only trace the data's own complaint.
  if (!data->resources.exists(fontID) && !data->resourceLookup.count(fontID)) return nullptr;
  return std::dynamic_pointer_cast<models::Font>(data->resources.get(fontID));
}

namespace {

void request(Dynamic& atlases, int32_t atlasID) {
  if (!atlases.isIntMap()) atlases = Dynamic::intMap();
  atlases.asIntMap().items[atlasID] = Dynamic(atlasID);
}

}  // namespace

void Script::loadAtlas(int32_t atlasID) {
  if (auto e = s.engine.lock()) request(e->atlasesToLoad, atlasID);
}

void Script::unloadAtlas(int32_t atlasID) {
  if (auto e = s.engine.lock()) request(e->atlasesToUnload, atlasID);
}

bool Script::atlasIsLoaded(int32_t atlasID) {
  const auto& atlases = models::GameModel::get()->atlases;
  auto at = atlases.find(atlasID);
  return at != atlases.end() && at->second && at->second->active;
}

void Script::describeScenes(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("switchScene", &Script::switchScene)
      .staticMethod("reloadCurrentScene", &Script::reloadCurrentScene)
      .staticMethod("getScene", &Script::getScene)
      .staticMethod("getCurrentScene", &Script::getCurrentScene)
      .staticMethod("getCurrentSceneName", &Script::getCurrentSceneName)
      .staticMethod("getIDForScene", &Script::getIDForScene)
      .staticMethod("getSceneWidth", &Script::getSceneWidth)
      .staticMethod("getSceneHeight", &Script::getSceneHeight)
      .staticMethod("isTransitioning", &Script::isTransitioning);
  colorFactory<&Script::createFadeOut>(c, "createFadeOut");
  colorFactory<&Script::createFadeIn>(c, "createFadeIn");
  colorFactory<&Script::createCircleOut>(c, "createCircleOut");
  colorFactory<&Script::createCircleIn>(c, "createCircleIn");
  colorFactory<&Script::createRectangleOut>(c, "createRectangleOut");
  colorFactory<&Script::createRectangleIn>(c, "createRectangleIn");
  colorFactory<&Script::createBlindsOut>(c, "createBlindsOut");
  colorFactory<&Script::createBlindsIn>(c, "createBlindsIn");
  colorFactory<&Script::createBubblesOut>(c, "createBubblesOut");
  colorFactory<&Script::createBubblesIn>(c, "createBubblesIn");
  c.staticMethod("createPixelizeOut", &Script::createPixelizeOut)
      .staticMethod("createPixelizeIn", &Script::createPixelizeIn)
      .staticMethod("createCrossfadeTransition", &Script::createCrossfadeTransition)
      .staticMethod("createSlideTransition", &Script::createSlideTransition)
      .staticMethod("createSlideUpTransition", &Script::createSlideUpTransition)
      .staticMethod("createSlideDownTransition", &Script::createSlideDownTransition)
      .staticMethod("createSlideLeftTransition", &Script::createSlideLeftTransition)
      .staticMethod("createSlideRightTransition", &Script::createSlideRightTransition)
      .staticMethod("getGameAttribute", &Script::getGameAttribute)
      .staticMethod("setGameAttribute", &Script::setGameAttribute)
      .staticMethod("getFont", &Script::getFont)
      .staticMethod("loadAtlas", &Script::loadAtlas)
      .staticMethod("unloadAtlas", &Script::unloadAtlas)
      .staticMethod("atlasIsLoaded", &Script::atlasIsLoaded);
}

}  // namespace quorvel::behavior
