#include "com/quorvel/engine/Engine.h"

#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/settings/Config.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "kit/Lib.h"
#include "kit/app/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(Engine, "com.quorvel.Engine", runtime::Object) {
  c.staticField("engine", &Engine::engine)
      .staticField("stage", &Engine::stage)
      .staticField("events", &Engine::events)
      .staticField("MS_PER_SEC", &Engine::MS_PER_SEC)
      .staticField("ITERATIONS", &Engine::ITERATIONS)
      .staticField("physicsScale", &Engine::physicsScale)
      .staticField("SCALE", &Engine::SCALE)
      .staticField("IMG_BASE", &Engine::IMG_BASE)
      .staticField("INTERNAL_SHIFT", &Engine::INTERNAL_SHIFT)
      .staticField("INTERNAL_CTRL", &Engine::INTERNAL_CTRL)
      .staticField("DOODAD", &Engine::DOODAD)
      .staticField("NO_PHYSICS", &Engine::NO_PHYSICS)
      .staticField("DEBUG_DRAW", &Engine::DEBUG_DRAW)
      .staticField("debugDrawer", &Engine::debugDrawer)
      .staticField("paused", &Engine::paused)
      .staticField("started", &Engine::started)
      .staticField("inFocus", &Engine::inFocus)
      .staticField("landscape", &Engine::landscape)
      .staticField("limitCameraToScene", &Engine::limitCameraToScene)
      .staticMethod("isPaused", &Engine::isPaused)
      .staticMethod("toPixelUnits", &Engine::toPixelUnits)
      .staticMethod("toPhysicalUnits", &Engine::toPhysicalUnits)
      .staticMethod("resetStatics", &Engine::resetStatics)
      .staticMethod("invokeListeners", &Engine::invokeListeners)
      .staticMethod("invokeListeners2", &Engine::invokeListeners2)
      .staticMethod("invokeListeners3", &Engine::invokeListeners3)
      .staticMethod("invokeListeners4", &Engine::invokeListeners4)
      .staticMethod("invokeListeners5", &Engine::invokeListeners5)
      .staticMethod("invokeListeners6", &Engine::invokeListeners6)
      .field("gameAttributes", &Engine::gameAttributes)
      .readOnly("master", &Engine::master)
      .readOnly("hudLayer", &Engine::hudLayer)
      .readOnly("transitionLayer", &Engine::transitionLayer)
      .readOnly("g", &Engine::g)
      .property(
          "tileUpdated", [](Engine&) { return settings::EngineSettings::s.tileUpdated; },
          [](Engine&, const Dynamic& v) { settings::EngineSettings::s.tileUpdated = v.toBool(); })
      .property(
          "channels",
          [](Engine& e) { return Dynamic::array(std::vector<Dynamic>(e.channels.begin(), e.channels.end())); },
          [](Engine& e, const Dynamic& v) {
            std::vector<models::SoundChannelPtr> list;
            if (!v.isNull())
              for (const auto& item : v.asArray().items) list.push_back(item.as<models::SoundChannel>());
            e.channels = std::move(list);
          })
      .method("pause", &Engine::pause)
      .method("unpause", &Engine::unpause)
      .method("getGameAttribute", &Engine::getGameAttribute)
      .method("setGameAttribute", &Engine::setGameAttribute)
      .method("addTask", &Engine::addTask)
      .method("removeTask", &Engine::removeTask)
      .method("soundFinished", &Engine::soundFinished)
      .method("enterScene", &Engine::enterScene);
  EngineWorld::describe(c);
  EngineLayers::describe(c);
  EngineActors::describe(c);
  EngineListeners::describe(c);
  EngineScreen::describe(c);
  EngineLoop::describe(c);
  SceneSwitch::describe(c);
  describeShaders(c);
  describeBehaviors(c);
}

namespace {

// Text errors of a listener are traced with the invoker's name and the walk
// goes on; others pass. The walk keeps its state in locals only, so a value
// that passes leaves nothing half-set.
void walk(const Dynamic& listeners, std::initializer_list<Dynamic> values, const char* invoker) {
  std::vector<Dynamic> args(values);
  args.push_back(listeners);
  runtime::walkListeners(listeners, [&](const Dynamic& f) {
    try {
      f.call(args);
    } catch (const runtime::Error& e) {
      if (!e.isText()) throw;
      runtime::trace(Dynamic("Engine::" + std::string(invoker) + ": " + e.value().toString()));
    }
    // Checked however the call ended: a listener that removed itself and
    // then threw text must not make the walk skip the next one.
    return true;
  });
}

}  // namespace

void Engine::invokeListeners(const Dynamic& l) { walk(l, {}, "invokeListeners"); }
void Engine::invokeListeners2(const Dynamic& l, const Dynamic& a) { walk(l, {a}, "invokeListeners2"); }
void Engine::invokeListeners3(const Dynamic& l, const Dynamic& a, const Dynamic& b) {
  walk(l, {a, b}, "invokeListeners3");
}
void Engine::invokeListeners4(const Dynamic& l, const Dynamic& a, const Dynamic& b, const Dynamic& c) {
  walk(l, {a, b, c}, "invokeListeners4");
}
void Engine::invokeListeners5(const Dynamic& l, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d) {
  walk(l, {a, b, c, d}, "invokeListeners5");
}
void Engine::invokeListeners6(const Dynamic& l, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d, const Dynamic& e) {
  walk(l, {a, b, c, d, e}, "invokeListeners6");
}

std::shared_ptr<Engine> Engine::create(const EngineRootPtr& root) {
  auto e = std::make_shared<Engine>(root);
  engine = e;
  // Before anything of the script API can run.
  behavior::Script::s.engine = e;
  models::ActorEngine::setCurrent(&e->seam_);
  e->registerStageListeners();
  e->begin(settings::Config::initSceneID);
  return e;
}

Engine::Engine(EngineRootPtr rootSprite) {
  if (!rootSprite) runtime::throwNullReference();
  isFullScreen = ignoreResize = keyPollOccurred = sceneInitialized = isHUDZoomable = false;
  zoomMultiplier = 1.0;
  graphics::GLUtil::initialize();
  shaderLayer = std::make_shared<kit::Sprite>();
  rootSprite->mouseChildren = false;
  rootSprite->mouseEnabled = false;
  if (settings::Config::debugDraw) DEBUG_DRAW = true;
  root = std::move(rootSprite);
  isFullScreen = settings::Config::startInFullScreen;
  takeRootMetrics();
  NO_PHYSICS = settings::Config::physicsMode == 1;
}

Engine::~Engine() {
  // An engine dropped with its scene still loaded frees that scene too.
  cleanup();
  removeStageListeners();
  if (models::ActorEngine::current() == &seam_) models::ActorEngine::setCurrent(nullptr);
}

void Engine::registerStageListeners() {
  std::weak_ptr<Engine> weak = self<Engine>();
  auto on = [weak](void (Engine::*fn)()) {
    return kit::EventDispatcher::listener([weak, fn](kit::Event&) {
      if (auto e = weak.lock()) ((*e).*fn)();
    });
  };
  enterFrameListener_ = on(&Engine::onUpdate);
  deactivateListener_ = on(&Engine::onFocusLost);
  activateListener_ = on(&Engine::onFocus);
  resizeListener_ = on(&Engine::onWindowResize);
  restoreListener_ = on(&Engine::onWindowRestore);
  fullScreenListener_ = on(&Engine::onWindowFullScreen);
  listenedStage_ = stage;
  if (!listenedStage_) return;
  listenedStage_->addEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
  listenedStage_->addEventListener(kit::Event::DEACTIVATE, deactivateListener_);
  listenedStage_->addEventListener(kit::Event::ACTIVATE, activateListener_);
  listenedStage_->addEventListener(kit::Event::RESIZE, resizeListener_);
  if (auto* window = listenedStage_->window()) {
    window->addEventListener(kit::Window::RESTORE, restoreListener_);
    window->addEventListener(kit::Window::FULLSCREEN, fullScreenListener_);
  }
}

void Engine::removeStageListeners() {
  if (!listenedStage_) return;
  listenedStage_->removeEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
  listenedStage_->removeEventListener(kit::Event::DEACTIVATE, deactivateListener_);
  listenedStage_->removeEventListener(kit::Event::ACTIVATE, activateListener_);
  listenedStage_->removeEventListener(kit::Event::RESIZE, resizeListener_);
  if (auto* window = listenedStage_->window()) {
    window->removeEventListener(kit::Window::RESTORE, restoreListener_);
    window->removeEventListener(kit::Window::FULLSCREEN, fullScreenListener_);
  }
  listenedStage_ = nullptr;
}

void Engine::begin(int initSceneID) {
  loadedAtlases = Dynamic::intMap();
  atlasesToLoad = Dynamic::intMap();
  atlasesToUnload = Dynamic::intMap();
  input::Input::enable();
  input::Input::define(INTERNAL_SHIFT, std::vector<int>{16});
  input::Input::define(INTERNAL_CTRL, std::vector<int>{17});
  landscape = settings::Config::landscape;
  takeLogicalSize(EngineRoot::logicalWidth, EngineRoot::logicalHeight);
  io::Data::get();
  auto model = models::GameModel::get();
  model->loadScenes();
  for (const auto& [id, atlas] : model->atlases)
    if (atlas->active) atlasesToLoad.asIntMap().items[id] = id;
  g = std::make_shared<graphics::G>();
  g->screen = &EngineScreen::screen;
  started = true;
  settings::EngineSettings::s.tileUpdated = false;
  shakeTimer = 0;
  shakeIntensity = 0.01;
  isShaking = false;
  leave = enter = nullptr;
  cameraX = cameraY = 0;
  acc = 0;
  lastTime = kit::Lib::getTimer();
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;

  colorLayer = std::make_shared<kit::Shape>();
  master = std::make_shared<kit::Sprite>();
  hudLayer = std::make_shared<models::scene::Layer>(-1, "__hud__", -1, 0.0, 0.0, 1.0, kit::BlendMode::Normal, nullptr);
  hudLayer->name = "__hud__";
  transitionLayer = std::make_shared<kit::Sprite>();
  debugLayer = std::make_shared<kit::Sprite>();
  graphics::transitions::Transition::stage = {transitionLayer, colorLayer, master, &EngineScreen::screen};
  models::scene::LayerScreen::shown = &EngineScreen::screen;
  for (const auto& layer : {std::static_pointer_cast<kit::DisplayObject>(colorLayer),
                            std::static_pointer_cast<kit::DisplayObject>(master),
                            std::static_pointer_cast<kit::DisplayObject>(hudLayer),
                            std::static_pointer_cast<kit::DisplayObject>(transitionLayer),
                            std::static_pointer_cast<kit::DisplayObject>(debugLayer),
                            std::static_pointer_cast<kit::DisplayObject>(shaderLayer)})
    root->addChild(layer);
  if (root->maskLayer) root->addChild(root->maskLayer);

  actorsToCreateInNextScene = Dynamic::array();
  gameAttributes = Dynamic::stringMap();
  setStatsVisible(settings::Config::showConsole);
  if (model->gameAttributes.isStringMap())
    for (const auto& [name, value] : model->gameAttributes.asStringMap().items)
      gameAttributes.asStringMap().items[name] = value;
  channels.clear();
  const std::weak_ptr<runtime::Object> self = weak_from_this();
  for (int i = 0; i < 32; ++i) channels.push_back(std::make_shared<models::SoundChannel>(self, i));
  sceneToEnter = initSceneID;
  loadScene(initSceneID);
  sceneInitialized = true;
}

void Engine::pause() {
  if (isTransitioning()) return;
  paused = true;
  for (const auto& a : ActorWalk(*this))
    if (a) a->pause();
  invokeListeners2(whenPausedListeners, true);
}

void Engine::unpause() {
  paused = false;
  for (const auto& a : ActorWalk(*this))
    if (a) a->unpause();
  invokeListeners2(whenPausedListeners, false);
}

void Engine::onFocus() {
  if (inFocus) return;
  inFocus = true;
  focusChanged(false);
}

void Engine::onFocusLost() {
  if (!inFocus) return;
  inFocus = false;
  focusChanged(true);
}

void Engine::focusChanged(bool lost) {
  if (whenFocusChangedListeners.isNull()) return;
  invokeListeners2(whenFocusChangedListeners, lost);
}

Dynamic Engine::getGameAttribute(const std::string& name) const {
  if (!gameAttributes.isStringMap()) return Dynamic();
  const auto& items = gameAttributes.asStringMap().items;
  auto at = items.find(name);
  return at == items.end() ? Dynamic() : at->second;
}

void Engine::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (!gameAttributes.isStringMap()) gameAttributes = Dynamic::stringMap();
  gameAttributes.asStringMap().items[name] = value;
}

void Engine::addTask(const Dynamic& task) {
  // Nothing to run: a null in the list would fail at every step.
  if (task.isNull()) {
    runtime::trace("Tried to add a null task.");
    return;
  }
  tasks.asArray().items.push_back(task);
}

void Engine::removeTask(const Dynamic& task) {
  auto& items = tasks.asArray().items;
  const int at = runtime::indexOf(items, task);
  if (at >= 0) eraseTaskAt(static_cast<size_t>(at));
}

void Engine::eraseTaskAt(size_t at) {
  auto& items = tasks.asArray().items;
  if (at >= items.size()) return;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
  if (inTaskWalk && static_cast<int>(at) <= taskCursor) --taskCursor;
}

void Engine::soundFinished(int channelNum) {
  if (channelNum < 0 || channelNum >= static_cast<int>(channels.size())) return;
  const auto& channel = channels[channelNum];
  if (!channel) return;  // a list a script wrote by name may hold holes
  if (soundListeners.isObjectMap()) {
    Dynamic list;
    if (channel->currentClip.isObject()) {
      const auto& items = soundListeners.asObjectMap().items;
      if (auto at = items.find(channel->currentClip.asObject()); at != items.end()) list = at->second;
    }
    channel->currentSound = Dynamic();
    if (!list.isNull()) invokeListeners(list);
  } else {
    channel->currentSound = Dynamic();
  }
  if (channelListeners.isIntMap()) {
    const auto& items = channelListeners.asIntMap().items;
    if (auto at = items.find(channelNum); at != items.end()) invokeListeners(at->second);
  }
}

void Engine::onConfigChanged(const settings::ConfigChanges& changes) {
  if (changes.debugDraw) {
    DEBUG_DRAW = settings::Config::debugDraw;
    if (!DEBUG_DRAW && debugDrawer) debugDrawer->clear();
  }
  if (changes.keyMap) input::Input::loadInputConfig();
  if (changes.stats && engine) engine->setStatsVisible(settings::Config::showConsole);
  if (changes.reloadScreen && engine) engine->reloadScreen();
}

void Engine::resetStatics() {
  if (engine) engine->removeStageListeners();
  if (engine) engine->setStatsVisible(false);
  // The running scene goes first: its actors, behaviours and listeners hold
  // the engine, which would otherwise outlive the restart.
  if (engine) engine->cleanup();
  // The channels live as long as their engine: the old engine's sounds stop
  // now, or its music would go on under the next engine's.
  if (engine)
    for (const auto& channel : engine->channels)
      if (channel) channel->stopSound();
  // Moved out first: the old engine goes only once every value is back.
  const auto old = std::move(s.engine);
  s = {};
  screen = {};
  loop = {};
  // The press and release positions live with the script API's values; the
  // engine's reset clears them too, as it always did.
  mpx = mpy = mrx = mry = 0;
  settings::EngineSettings::resetStatics();
}

}  // namespace quorvel::engine
