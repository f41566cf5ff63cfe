/*
 * Runs the game: it answers the stage's frame, focus and window events, advances the scene in
 * fixed time steps, swaps scenes around transitions and calls the listener lists. `create` is the
 * way in: it constructs the engine, registers the stage listeners and calls `begin`, which builds
 * the layers and loads the first scene. From then on each frame event passes through onUpdate,
 * postUpdate, zero or more calls of update, and one draw. The static `stage` has to be set before
 * `create`, or no frame event reaches the engine. Listener tables belong to a scene: loadScene
 * makes them and cleanup sets them to null, so code that calls listeners must cope with null.
 */
#include "com/quorvel/Engine.h"

#include <cmath>
#include <random>

#include "com/quorvel/Config.h"
#include "com/quorvel/Data.h"
#include "com/quorvel/EngineInput.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Animation.h"
#include "kit/Lib.h"
#include "kit/app/Window.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Trace.h"

namespace quorvel {

using runtime::Dynamic;

// The current engine, held by a strong reference: it lives at least until this is replaced or
// reset.
std::shared_ptr<Engine> Engine::engine;
kit::StagePtr Engine::stage;
std::shared_ptr<event::EventMaster> Engine::events = std::make_shared<event::EventMaster>();
// The length of one simulation step in milliseconds. The loop, the timed tasks and the shake timer
// all count in this unit.
int Engine::STEP_SIZE = 10;
int Engine::MS_PER_SEC = 1000;
int Engine::ITERATIONS = 3;
double Engine::physicsScale = 10.0;
// The factor between logical and displayed pixels: mouse positions are divided by it and shake
// offsets multiplied by it.
double Engine::SCALE = 1.0;
std::string Engine::IMG_BASE;
std::string Engine::INTERNAL_SHIFT = "iSHIFT";
std::string Engine::INTERNAL_CTRL = "iCTRL";
std::string Engine::DOODAD;
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;
bool Engine::paused = false;
bool Engine::started = false;
// Starts as true, so an activation event that comes before any loss of focus is not announced.
bool Engine::inFocus = true;
bool Engine::landscape = false;
bool Engine::limitCameraToScene = true;
double Engine::cameraX = 0, Engine::cameraY = 0;
double Engine::screenScaleX = 0, Engine::screenScaleY = 0;
double Engine::unzoomedScaleX = 0, Engine::unzoomedScaleY = 0;
int Engine::screenOffsetX = 0, Engine::screenOffsetY = 0;
int Engine::screenWidth = 0, Engine::screenHeight = 0;
int Engine::screenWidthHalf = 0, Engine::screenHeightHalf = 0;
int Engine::sceneWidth = 0, Engine::sceneHeight = 0;
int Engine::paddingLeft = 0, Engine::paddingRight = 0, Engine::paddingTop = 0, Engine::paddingBottom = 0;
double Engine::elapsedTime = 0;
int32_t Engine::totalElapsedTime = 0;
double Engine::timeScale = 1.0;

HELIX_DEFINE_CLASS(Engine, "com.quorvel.Engine", runtime::Object) {
  // The text names are separate from the C++ identifiers, so renaming a member here leaves its
  // registered name unchanged unless the string is edited too.
  c.staticField("events", &Engine::events)
      .staticField("STEP_SIZE", &Engine::STEP_SIZE)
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
      .staticField("paused", &Engine::paused)
      .staticField("started", &Engine::started)
      .staticField("inFocus", &Engine::inFocus)
      .staticField("landscape", &Engine::landscape)
      .staticField("limitCameraToScene", &Engine::limitCameraToScene)
      .staticField("cameraX", &Engine::cameraX)
      .staticField("cameraY", &Engine::cameraY)
      .staticField("screenScaleX", &Engine::screenScaleX)
      .staticField("screenScaleY", &Engine::screenScaleY)
      .staticField("unzoomedScaleX", &Engine::unzoomedScaleX)
      .staticField("unzoomedScaleY", &Engine::unzoomedScaleY)
      .staticField("screenOffsetX", &Engine::screenOffsetX)
      .staticField("screenOffsetY", &Engine::screenOffsetY)
      .staticField("screenWidth", &Engine::screenWidth)
      .staticField("screenHeight", &Engine::screenHeight)
      .staticField("screenWidthHalf", &Engine::screenWidthHalf)
      .staticField("screenHeightHalf", &Engine::screenHeightHalf)
      .staticField("sceneWidth", &Engine::sceneWidth)
      .staticField("sceneHeight", &Engine::sceneHeight)
      .staticField("paddingLeft", &Engine::paddingLeft)
      .staticField("paddingRight", &Engine::paddingRight)
      .staticField("paddingTop", &Engine::paddingTop)
      .staticField("paddingBottom", &Engine::paddingBottom)
      .staticField("elapsedTime", &Engine::elapsedTime)
      .staticField("totalElapsedTime", &Engine::totalElapsedTime)
      .staticField("timeScale", &Engine::timeScale)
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
      .field("sceneToEnter", &Engine::sceneToEnter)
      .field("sceneInitialized", &Engine::sceneInitialized)
      .field("acc", &Engine::acc)
      .field("lastTime", &Engine::lastTime)
      .field("tasks", &Engine::tasks)
      .field("gameAttributes", &Engine::gameAttributes)
      .field("zoomMultiplier", &Engine::zoomMultiplier)
      .field("isFullScreen", &Engine::isFullScreen)
      .field("shakeTimer", &Engine::shakeTimer)
      .field("shakeIntensity", &Engine::shakeIntensity)
      .field("isShaking", &Engine::isShaking)
      .readOnly("master", &Engine::master)
      .readOnly("hudLayer", &Engine::hudLayer)
      .readOnly("transitionLayer", &Engine::transitionLayer)
      .method("pause", &Engine::pause)
      .method("unpause", &Engine::unpause)
      .method("getGameAttribute", &Engine::getGameAttribute)
      .method("setGameAttribute", &Engine::setGameAttribute)
      .method("addTask", &Engine::addTask)
      .method("removeTask", &Engine::removeTask)
      .method("setFullScreen", &Engine::setFullScreen)
      .method("toggleFullScreen", &Engine::toggleFullScreen)
      .method("reloadScreen", &Engine::reloadScreen)
      .method("shakeScreen", &Engine::shakeScreen)
      .method("stopShakingScreen", &Engine::stopShakingScreen)
      .method("setStatsVisible", &Engine::setStatsVisible)
      .method("soundFinished", &Engine::soundFinished)
      .rawMethod("enterScene", [](Engine& e, runtime::Args) {
        // An immediate scene change that does not wait for a leaving transition. It keeps the
        // order used in onUpdate: the flag goes down, the old scene is cleared, the new one is
        // loaded, and the flag goes up last.
        e.leave = nullptr;
        e.sceneInitialized = false;
        e.cleanup();
        e.loadScene();
        e.sceneInitialized = true;
        return Dynamic();
      });
}

namespace {

// The walk every listener list follows: by index with the length read
// again before each call, stepping back when the called function removed
// itself; text errors are traced and the walk goes on, others pass.
void walk(const Dynamic& listeners, std::initializer_list<Dynamic> values, const char* invoker) {
  // After cleanup the tables are null, so calling listeners between two scenes does nothing.
  if (listeners.isNull()) return;
  // The array and the arguments are taken up front and the loop does not read `listeners` again.
  // Callers pass the engine's own members, and a called function can cause those to be replaced,
  // for example by a scene change.
  auto list = listeners.arrayPtr();
  std::vector<Dynamic> args(values);
  // The list itself is the last argument, which is what lets a function remove itself from it.
  args.push_back(listeners);
  for (int i = 0; i < static_cast<int>(list->items.size()); ++i) {
    // A copy, because the call may change the array and so invalidate a reference into it.
    const Dynamic f = list->items[i];
    bool ok = true;
    try {
      f.call(args);
    } catch (const runtime::Error& e) {
      if (!e.isText()) throw;
      runtime::trace(Dynamic("Engine::" + std::string(invoker) + ": " + e.value().toString()));
      ok = false;
    }
    // With [A, B, C] and i = 0, an A that removes itself leaves [B, C]; i goes to -1, the loop
    // raises it to 0, and B is called next. Without the step back B would be skipped.
    if (ok && runtime::indexOf(list->items, f) < 0) --i;
  }
}

// Calls a transition's operation by name (transitions are script-level objects).
Dynamic callOn(const runtime::ObjectPtr& o, const char* name) { return o ? o->callMethod(name, {}) : Dynamic(); }

// One generator, seeded at the first shake and kept, so successive offsets continue a single
// random sequence.
std::mt19937& shakeRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

// The number in these names counts the arguments a listener receives, with the list included:
// invokeListeners calls f(list), invokeListeners3 calls f(a, b, list).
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
  // Published before `begin` runs, so code reached from there already finds the current engine.
  engine = e;
  // Cannot move into the constructor: it takes a weak reference to the engine, which needs the
  // shared pointer to exist already.
  e->registerStageListeners();
  e->begin(Config::initSceneID);
  return e;
}

Engine::Engine(EngineRootPtr rootSprite) {
  if (!rootSprite) runtime::throwNullReference();
  isFullScreen = ignoreResize = keyPollOccurred = sceneInitialized = isHUDZoomable = false;
  zoomMultiplier = 1.0;
  // The GPU limits are read with the drawing layer; the shader layer exists now.
  shaderLayer = std::make_shared<kit::Sprite>();
  rootSprite->mouseChildren = false;
  rootSprite->mouseEnabled = false;
  // Only switches the drawing on. A false setting leaves the static as it was.
  if (Config::debugDraw) DEBUG_DRAW = true;
  // The parameter is empty after this move, so everything below has to go through `root`.
  root = std::move(rootSprite);
  isFullScreen = Config::startInFullScreen;
  // The root must have been fitted to the screen before the engine is constructed, because its
  // scale and position are copied here and not computed.
  screenScaleX = unzoomedScaleX = root->scaleX;
  screenScaleY = unzoomedScaleY = root->scaleY;
  // Offsets are cut to whole pixels, so a root at 12.7 gives 12.
  screenOffsetX = runtime::truncToInt(root->x);
  screenOffsetY = runtime::truncToInt(root->y);
  NO_PHYSICS = Config::physicsMode == 1;
}

// Can run while the stage lives on, since the listeners hold the engine only weakly. Removing them
// twice does no harm, because the second call finds no listened stage.
Engine::~Engine() { removeStageListeners(); }

void Engine::registerStageListeners() {
  // A strong reference here would form a cycle, the engine owning listeners that own the engine,
  // and the destructor would never run.
  std::weak_ptr<Engine> weak = self<Engine>();
  // Adapts a member function without parameters to an event listener. The event is dropped, and a
  // call that arrives after the engine is gone does nothing.
  auto on = [weak](void (Engine::*fn)()) {
    return kit::EventDispatcher::listener([weak, fn](kit::Event&) {
      if (auto e = weak.lock()) ((*e).*fn)();
    });
  };
  // The listeners are kept in fields because removal has to pass the same objects that were added.
  enterFrameListener_ = on(&Engine::onUpdate);
  deactivateListener_ = on(&Engine::onFocusLost);
  activateListener_ = on(&Engine::onFocus);
  resizeListener_ = on(&Engine::onWindowResize);
  restoreListener_ = on(&Engine::onWindowRestore);
  fullScreenListener_ = on(&Engine::onWindowFullScreen);
  // Remembered separately from the static `stage`, which may have changed by the time the
  // listeners are removed.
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
  // Marks the listeners as removed, which makes a later call return at once.
  listenedStage_ = nullptr;
}

void Engine::begin(int initSceneID) {
  loadedAtlases = Dynamic::intMap();
  atlasesToLoad = Dynamic::intMap();
  atlasesToUnload = Dynamic::intMap();
  EngineInput::enable();
  EngineInput::define(INTERNAL_SHIFT, {16});
  EngineInput::define(INTERNAL_CTRL, {17});
  landscape = Config::landscape;
  // The logical size comes from the root view, which must have computed it before this point.
  screenWidth = runtime::truncToInt(EngineRoot::logicalWidth);
  screenHeight = runtime::truncToInt(EngineRoot::logicalHeight);
  // Integer division drops the half pixel: a width of 641 gives 320. reloadScreen truncates to the
  // same result.
  screenWidthHalf = screenWidth / 2;
  screenHeightHalf = screenHeight / 2;
  Data::get();
  auto model = models::GameModel::get();
  model->loadScenes();
  // Only the atlases marked active are queued, with the id serving as both key and value.
  for (const auto& [id, atlas] : model->atlases)
    if (atlas->active) atlasesToLoad.asIntMap().items[id] = id;
  started = true;
  tileUpdated = false;
  shakeTimer = 0;
  shakeIntensity = 0.01;
  isShaking = false;
  leave = enter = nullptr;
  cameraX = cameraY = 0;
  acc = 0;
  // Frame times are measured from here, so time that passed before `begin` does not enter the
  // first step.
  lastTime = kit::Lib::getTimer();
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;

  colorLayer = std::make_shared<kit::Shape>();
  master = std::make_shared<kit::Sprite>();
  hudLayer = std::make_shared<kit::Sprite>();
  hudLayer->name = "__hud__";
  transitionLayer = std::make_shared<kit::Sprite>();
  debugLayer = std::make_shared<kit::Sprite>();
  // The order of adding is the stacking order, with later layers above earlier ones. The scene's
  // master layer lies under the HUD, and transitions cover both. A screen shake moves only
  // `master`, so the HUD stays still.
  for (const auto& layer : {std::static_pointer_cast<kit::DisplayObject>(colorLayer),
                            std::static_pointer_cast<kit::DisplayObject>(master),
                            std::static_pointer_cast<kit::DisplayObject>(hudLayer),
                            std::static_pointer_cast<kit::DisplayObject>(transitionLayer),
                            std::static_pointer_cast<kit::DisplayObject>(debugLayer),
                            std::static_pointer_cast<kit::DisplayObject>(shaderLayer)})
    root->addChild(layer);
  // Added last so that the mask lies over every engine layer.
  if (root->maskLayer) root->addChild(root->maskLayer);

  actorsToCreateInNextScene = Dynamic::array();
  gameAttributes = Dynamic::stringMap();
  setStatsVisible(Config::showConsole);
  // The entries are copied into the engine's own map, so setting an attribute during play leaves
  // the model's map with its starting entries.
  if (model->gameAttributes.isStringMap())
    for (const auto& [name, value] : model->gameAttributes.asStringMap().items)
      gameAttributes.asStringMap().items[name] = value;
  channels.clear();
  // A channel's number equals its index in the vector, and soundFinished relies on that when it
  // looks a channel up.
  for (int i = 0; i < 32; ++i) channels.push_back(std::make_shared<models::SoundChannel>(this, i));
  sceneToEnter = initSceneID;
  loadScene();
  // Set only after the scene is loaded: until then onUpdate returns before any step or drawing.
  sceneInitialized = true;
}

// Makes new containers instead of emptying the old ones, so a walk that is still running over an
// old list is not disturbed. Plain lists become arrays; tables looked up by control, type, sound
// or number become maps.
void Engine::newListenerTables() {
  whenKeyPressedListeners = Dynamic::stringMap();
  hasKeyPressedListeners = false;
  for (Dynamic* list :
       {&whenAnyKeyPressedListeners, &whenAnyKeyReleasedListeners, &whenAnyGamepadPressedListeners,
        &whenAnyGamepadReleasedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
        &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners, &whenPausedListeners,
        &fullscreenListeners, &screenSizeListeners, &gameScaleListeners, &whenSwipedListeners, &whenMTStartListeners,
        &whenMTDragListeners, &whenMTEndListeners, &whenFocusChangedListeners, &nativeListeners})
    *list = Dynamic::array();
  whenTypeGroupCreatedListeners = Dynamic::objectMap();
  whenTypeGroupDiesListeners = Dynamic::objectMap();
  typeGroupPositionListeners = Dynamic::intMap();
  collisionListeners = Dynamic::intMap();
  soundListeners = Dynamic::objectMap();
  channelListeners = Dynamic::intMap();
}

void Engine::loadScene() {
  // Until scenes load from the game data, every scene is an empty one: no
  // layers, actors, regions or physics world.
  newListenerTables();
  tasks = Dynamic::array();
  // Even an empty scene needs an object here, because update does nothing while `scene` is null.
  scene = std::make_shared<runtime::Object>();
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;
}

void Engine::cleanup() {
  scene = nullptr;
  // Unlike the listener tables, the tasks stay an array, because addTask and removeTask use it
  // without a null check.
  tasks = Dynamic::array();
  for (Dynamic* table :
       {&whenKeyPressedListeners, &whenAnyKeyPressedListeners, &whenAnyKeyReleasedListeners,
        &whenAnyGamepadPressedListeners, &whenAnyGamepadReleasedListeners, &whenTypeGroupCreatedListeners,
        &whenTypeGroupDiesListeners, &typeGroupPositionListeners, &collisionListeners, &soundListeners,
        &channelListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
        &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners, &whenPausedListeners,
        &fullscreenListeners, &screenSizeListeners, &gameScaleListeners, &whenSwipedListeners, &whenMTStartListeners,
        &whenMTDragListeners, &whenMTEndListeners, &whenFocusChangedListeners, &nativeListeners})
    *table = Dynamic();
  hasKeyPressedListeners = false;
  EngineInput::update();
}

void Engine::pause() {
  // A pause is refused while a transition is active in either direction. Unpausing has no such
  // condition.
  if ((enter && callOn(enter, "isActive").toBool()) || (leave && callOn(leave, "isActive").toBool())) return;
  paused = true;
  // Actors pause themselves once the actor registry exists.
  invokeListeners2(whenPausedListeners, true);
}

void Engine::unpause() {
  paused = false;
  invokeListeners2(whenPausedListeners, false);
}

void Engine::onFocus() {
  // Together with the check in onFocusLost this makes listeners hear each change of focus once,
  // even when the stage repeats an event.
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
  // Listeners receive true when the focus was lost and false when it came back.
  invokeListeners2(whenFocusChangedListeners, lost);
}

Dynamic Engine::getGameAttribute(const std::string& name) const {
  // An unknown attribute, or a missing map, gives null and not an error.
  if (!gameAttributes.isStringMap()) return Dynamic();
  const auto& items = gameAttributes.asStringMap().items;
  auto at = items.find(name);
  return at == items.end() ? Dynamic() : at->second;
}

void Engine::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (!gameAttributes.isStringMap()) gameAttributes = Dynamic::stringMap();
  gameAttributes.asStringMap().items[name] = value;
}

void Engine::addTask(const Dynamic& task) { tasks.asArray().items.push_back(task); }

void Engine::removeTask(const Dynamic& task) {
  auto& items = tasks.asArray().items;
  const int at = runtime::indexOf(items, task);
  // Only the first match is removed, and a task that is not in the list is ignored.
  if (at >= 0) items.erase(items.begin() + at);
}

// ---- the main loop

void Engine::onUpdate() {
  const double now = kit::Lib::getTimer();
  double delta = now - lastTime;
  // Limits the catching up after a stall. A pause of 5 seconds counts as 200 ms, which from an
  // empty accumulator gives 19 steps of 10 ms instead of hundreds.
  if (delta > 200) delta = 200;
  elapsedTime = delta;
  acc += delta;
  totalElapsedTime += runtime::truncToInt(delta);

  if (leave) {
    // Tweens are advanced here once per frame as well, so a leaving transition moves even in a
    // frame too short for a simulation step.
    kit::Actuate::update();
    if (callOn(leave, "isComplete").toBool()) {
      callOn(leave, "deactivate");
      if (enter && !callOn(enter, "isComplete").toBool()) {
        callOn(enter, "start");
        if (leave) callOn(leave, "cleanup");
      }
      // The old scene is dropped only once the leaving transition is complete, so it stays visible
      // until then. The same frame goes on to postUpdate, and its steps already run in the new
      // scene.
      leave = nullptr;
      sceneInitialized = false;
      cleanup();
      loadScene();
      sceneInitialized = true;
    }
  } else {
    // A finished entering transition is released here, after which pause is no longer refused on
    // its account.
    if (enter && callOn(enter, "isComplete").toBool()) {
      callOn(enter, "deactivate");
      callOn(enter, "cleanup");
      enter = nullptr;
    }
    if (!sceneInitialized) return;
  }
  postUpdate(now);
}

void Engine::postUpdate(double now) {
  // Runs whole steps and keeps the rest for the next frame: 33 ms gives three steps and leaves 3.
  // The comparison is strict, so exactly 10 ms waits for the next frame.
  while (acc > STEP_SIZE) {
    update(STEP_SIZE);
    acc -= STEP_SIZE;
    // Input advances with each step and not with each frame, so several steps in one frame do not
    // all see the same input state.
    EngineInput::update();
  }
  // This is the time at which the frame began, so the time spent on the steps above counts towards
  // the next frame.
  lastTime = now;
  // Actors' drawing state is synchronised here once the actor registry exists.
  draw();
}

void Engine::update(double elapsed) {
  if (!scene) return;
  kit::Actuate::update();
  // The physics world's screen bounds follow the view once physics exists.

  const double px = runtime::truncToInt(EngineInput::mouseX / SCALE);
  // Both coordinates are turned into whole logical pixels: at SCALE 2 a mouse at 301 gives 150. A
  // movement within one logical pixel therefore does not count as a move.
  const double py = runtime::truncToInt(EngineInput::mouseY / SCALE);
  if (EngineInput::mousePressed) invokeListeners(whenMousePressedListeners);
  if (EngineInput::mouseReleased) invokeListeners(whenMouseReleasedListeners);
  if (px != mx || py != my) {
    // Stored before the listeners run, so they read the new position.
    mx = px;
    my = py;
    invokeListeners(whenMouseMovedListeners);
    // The step in which the button goes down reports a press and perhaps a move, but not yet a
    // drag.
    if (EngineInput::mouseDown && !EngineInput::mousePressed) invokeListeners(whenMouseDraggedListeners);
  }

  // Timed tasks: tasks added during the walk run in the same step.
  for (int i = 0; tasks.isArray() && i < static_cast<int>(tasks.asArray().items.size()); ++i) {
    // A copy keeps the task usable while it is removed from the array below.
    const Dynamic task = tasks.asArray().items[i];
    // Checked before and after the update: a task already done is not run again, and one that
    // finishes now is removed in this same step.
    bool done = task.get("done").toBool();
    if (!done) {
      task.callMethod("update", std::vector<Dynamic>{Dynamic(STEP_SIZE)});
      done = task.get("done").toBool();
    }
    if (done) {
      removeTask(task);
      // The removal moved the next task into this place, so the index steps back to avoid skipping
      // it.
      --i;
    }
  }

  if (hasKeyPressedListeners && whenKeyPressedListeners.isStringMap()) {
    // The names are collected first because a listener may add or remove controls, which would
    // upset a direct walk over the map.
    std::vector<std::string> controls;
    for (const auto& [name, list] : whenKeyPressedListeners.asStringMap().items) controls.push_back(name);
    for (const auto& name : controls) {
      const bool pressed = EngineInput::pressed(name);
      const bool released = EngineInput::released(name);
      if (!pressed && !released) continue;
      const auto& items = whenKeyPressedListeners.asStringMap().items;
      // Looked up afresh for each control, since an earlier listener may have removed the entry.
      // Listeners receive the pressed and released flags and then the list.
      if (auto at = items.find(name); at != items.end()) invokeListeners3(at->second, pressed, released);
    }
  }
  // Stays true while the update listeners and the animations run, then goes back to false before
  // the step ends.
  keyPollOccurred = true;

  invokeListeners2(whenUpdatedListeners, elapsed);

  // Physics, regions and collision tables step here, before the shared
  // animation clocks, as those subsystems arrive.
  models::actor::Animation::updateAll(elapsed);
  // Actors and animated tiles step here as they arrive.
  keyPollOccurred = false;

  if (isShaking) {
    // Counts down in simulated time, so the shake lasts a number of steps and not of frames.
    shakeTimer -= STEP_SIZE;
    if (shakeTimer <= 0) {
      stopShakingScreen();
    } else {
      std::uniform_real_distribution<double> uniform(0.0, 1.0);
      const double r1 = uniform(shakeRandom());
      const double r2 = uniform(shakeRandom());
      // Maps a random number from 0 to 1 onto an offset between minus and plus intensity times the
      // screen size. With intensity 0.01, width 640 and SCALE 1 the range is -6.4 to 6.4, and r1 =
      // 0.75 gives 9.6 - 6.4 = 3.2.
      master->x = (r1 * 2 * shakeIntensity * screenWidth - shakeIntensity * screenWidth) * SCALE;
      master->y = (r2 * 2 * shakeIntensity * screenHeight - shakeIntensity * screenHeight) * SCALE;
    }
  }
}

void Engine::draw() {
  // What listeners drew in the last frame is wiped first, otherwise the drawings would pile up.
  hudLayer->graphics->clear();
  transitionLayer->graphics->clear();
  // Actors' drawing listeners and tile layers draw here once layers exist.
  tileUpdated = false;
  invokeListeners4(whenDrawingListeners, g, 0, 0);
  // At most one transition is drawn per frame, and an active leaving one comes before an entering
  // one.
  if (leave && callOn(leave, "isActive").toBool()) {
    leave->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  } else if (enter && callOn(enter, "isActive").toBool()) {
    enter->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  }
}

// ---- screen

void Engine::setFullScreen(bool value) {
  runtime::trace(Dynamic(std::string("Set fullScreen: ") + (value ? "true" : "false")));
  // A request for the current mode ends here, which also stops the window's own full-screen event
  // from starting a second change.
  if (value == isFullScreen) return;
  // Refitting the screen may resize the window while it does not yet report full screen. Without
  // this flag onWindowResize would take that for the user leaving full screen and switch back.
  ignoreResize = true;
  isFullScreen = value;
  reloadScreen();
  // Called after the reload, so listeners see the new mode together with the new screen values.
  invokeListeners(fullscreenListeners);
  ignoreResize = false;
}

void Engine::onWindowFullScreen() {
  // Follows a window that went full screen without being asked by the engine.
  if (!isFullScreen) setFullScreen(true);
}

void Engine::onWindowResize() {
  auto* window = stage ? stage->window() : nullptr;
  // Leaving full screen from outside is noticed through the resize it causes: the engine still has
  // the mode on while the window no longer does.
  if (isFullScreen && window && !window->fullscreen() && !ignoreResize) setFullScreen(false);
}

void Engine::onWindowRestore() {
  auto* window = stage ? stage->window() : nullptr;
  // Here the engine's mode wins: a window restored without full screen is put back into it.
  if (isFullScreen && window && !window->fullscreen()) window->setFullscreen(true);
}

void Engine::reloadScreen() {
  // The old values must be read before initScreen, or the comparisons at the end would find no
  // change.
  const double oldScale = SCALE;
  const int oldWidth = screenWidth, oldHeight = screenHeight;
  // Has to come first, because everything below copies what it computes: the logical size and the
  // root's scale and position.
  root->initScreen(isFullScreen);
  screenWidth = runtime::truncToInt(EngineRoot::logicalWidth);
  screenWidthHalf = runtime::truncToInt(screenWidth * 0.5);
  screenHeight = runtime::truncToInt(EngineRoot::logicalHeight);
  screenHeightHalf = runtime::truncToInt(screenHeight * 0.5);
  // Scaled resources, actors, fonts and the camera follow a new scale once
  // those subsystems exist.
  screenScaleX = unzoomedScaleX = root->scaleX;
  screenScaleY = unzoomedScaleY = root->scaleY;
  screenOffsetX = runtime::truncToInt(root->x);
  screenOffsetY = runtime::truncToInt(root->y);
  // The scale and the size are compared separately, so a change of scale alone does not call the
  // size listeners. By now all screen values are up to date.
  if (SCALE != oldScale) invokeListeners(gameScaleListeners);
  if (screenWidth != oldWidth || screenHeight != oldHeight) invokeListeners(screenSizeListeners);
}

void Engine::shakeScreen(double intensity, double duration) {
  // The duration is in seconds: 0.5 gives 500 ms, which is 50 steps of 10 ms. A new call replaces
  // a shake in progress and does not add to it.
  shakeTimer = runtime::truncToInt(MS_PER_SEC * duration);
  shakeIntensity = intensity;
  isShaking = true;
}

void Engine::stopShakingScreen() {
  shakeTimer = 0;
  isShaking = false;
  // The last random offset would otherwise remain and leave the scene displaced.
  master->x = 0;
  master->y = 0;
}

void Engine::setStatsVisible(bool) {
  // The frames-per-second meter comes with the kit's meter.
}

void Engine::soundFinished(int channelNum) {
  // A number outside the channel list is ignored.
  if (channelNum < 0 || channelNum >= static_cast<int>(channels.size())) return;
  const auto& channel = channels[channelNum];
  if (soundListeners.isObjectMap()) {
    Dynamic list;
    // Listeners are found by the clip, so this lookup comes before anything is called that could
    // change the channel.
    if (channel->currentClip.isObject()) {
      const auto& items = soundListeners.asObjectMap().items;
      if (auto at = items.find(channel->currentClip.asObject()); at != items.end()) list = at->second;
    }
    // Cleared before the listeners run, so a listener that starts another sound on this channel
    // does not have it wiped afterwards.
    channel->currentSound = Dynamic();
    if (!list.isNull()) invokeListeners(list);
  } else {
    channel->currentSound = Dynamic();
  }
  // Listeners of the channel number follow those of the clip, and they are called even when no
  // clip was set.
  if (channelListeners.isIntMap()) {
    const auto& items = channelListeners.asIntMap().items;
    if (auto at = items.find(channelNum); at != items.end()) invokeListeners(at->second);
  }
}

void Engine::resetStatics() {
  // Done explicitly because another owner may keep the engine alive after the static reference is
  // dropped, and it would then go on receiving stage events.
  if (engine) engine->removeStageListeners();
  engine = nullptr;
  stage = nullptr;
  events = std::make_shared<event::EventMaster>();
  STEP_SIZE = 10;
  MS_PER_SEC = 1000;
  ITERATIONS = 3;
  physicsScale = 10.0;
  SCALE = 1.0;
  IMG_BASE = "";
  NO_PHYSICS = DEBUG_DRAW = paused = started = landscape = false;
  cameraX = cameraY = 0;
  screenScaleX = screenScaleY = unzoomedScaleX = unzoomedScaleY = 0;
  screenOffsetX = screenOffsetY = screenWidth = screenHeight = screenWidthHalf = screenHeightHalf = 0;
  sceneWidth = sceneHeight = 0;
  paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
  elapsedTime = 0;
  totalElapsedTime = 0;
  timeScale = 1.0;
}

}  // namespace quorvel
