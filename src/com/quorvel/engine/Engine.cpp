/*
 * Starts, runs and takes down the game's engine object, and publishes its fields and methods by
 * name for scripts. Engine::create builds the object, makes it current for the script API and the
 * actors, attaches it to the stage and then calls begin, which loads the game data, builds the
 * display layers and loads the first scene. From then on stage events drive it: a frame event runs
 * the main loop, and focus and window events go to their handlers. The busy_ flag is shared by the
 * frame listener, begin and the by-name calls, so that a script cannot start a frame or a start-up
 * inside another. resetStatics undoes a start in a fixed order, so the stage has to be set before
 * create, and the old scene cleaned up before the statics are cleared.
 */
#include "com/quorvel/engine/Engine.h"

#include <cmath>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineInputHost.h"
#include "com/quorvel/engine/EngineScriptHost.h"

#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataLoadError.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/Config.h"
#include "kit/Lib.h"
#include "kit/app/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

namespace {

// Marks the engine busy for a scope; by-name re-entry is refused meanwhile.
class BusyScope {
 public:
  // Keeps the value found on entry, so a scope opened inside another puts back true and only the
  // outermost one clears the flag: false, true, true, then true and false as they close. Being a
  // destructor's work, this also holds when the scope is left by an exception.
  explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  bool was_;
};

// The refusal is a text error thrown to the caller, before anything has been changed. Calls from
// C++ do not pass through here: create calls begin directly, and the frame listener calls the loop
// directly.
void refuseInside(bool busy, const char* name) {
  if (busy) runtime::throwText(std::string(name) + " cannot run inside a frame or the engine's start-up");
}

// The loop's work by name: besides a frame and the start-up, a world step
// (a script called from the physics library's callbacks) may not start a
// step or a drawing pass, which would change the world while it steps.
void refuseInsideFrameOrStep(bool busy, const physics::B2World* world, const char* name) {
  // The world may be null, in which case the busy flag alone decides. The lock is tested as well
  // because it covers a step of the world itself, whatever state the busy flag is in.
  refuseInside(busy, name);
  if (world && world->isLocked()) runtime::throwText(std::string(name) + " cannot run inside a world step");
}

// A time handed in by name, in ms: the step's length or the frame's clock,
// which the loop adds up and the tiles and animations count down.
double finiteTime(runtime::Args args, const char* name) {
  // Only NaN and the infinities are refused; zero and negative times pass. A NaN must not get into
  // a running sum, since everything added to it afterwards stays NaN.
  const double ms = runtime::argAt<double>(args, 0);
  if (!std::isfinite(ms)) runtime::throwText(std::string(name) + " needs a finite time in ms");
  return ms;
}

// The loop's work called by name is a frame of its own: refused inside
// another, the start-up or a world step, and the engine busy while it runs.
template <class Work>
Dynamic asFrameOfItsOwn(bool& busy, const physics::B2World* world, const char* name, Work work) {
  // The test has to come before the scope: once BusyScope has set the flag, the call would refuse
  // itself. The scope then clears the flag again even if the work throws.
  refuseInsideFrameOrStep(busy, world, name);
  const BusyScope frame(busy);
  work();
  return Dynamic();
}

}  // namespace

// The names registered here are what scripts use, so renaming a C++ member is harmless while
// changing a string is not. The static names look like one set but are stored in three places:
// Engine::s, Engine::kept and EngineSettings::s. That matters on a restart, because resetStatics
// replaces Engine::s and does not assign Engine::kept.
HELIX_DEFINE_CLASS(Engine, "com.quorvel.Engine", runtime::Object) {
  c.staticField("engine", &Engine::s.engine)
      .staticField("stage", &Engine::s.stage)
      .staticField("events", &Engine::s.events)
      .staticField("MS_PER_SEC", &Engine::s.MS_PER_SEC)
      .staticField("ITERATIONS", &Engine::s.ITERATIONS)
      .staticField("physicsScale", &settings::EngineSettings::s.physicsScale)
      .staticField("SCALE", &settings::EngineSettings::s.SCALE)
      .staticField("IMG_BASE", &settings::EngineSettings::s.IMG_BASE)
      .staticField("INTERNAL_SHIFT", &Engine::kept.INTERNAL_SHIFT)
      .staticField("INTERNAL_CTRL", &Engine::kept.INTERNAL_CTRL)
      .staticField("DOODAD", &Engine::kept.DOODAD)
      .staticField("NO_PHYSICS", &settings::EngineSettings::s.NO_PHYSICS)
      .staticField("DEBUG_DRAW", &Engine::s.DEBUG_DRAW)
      .staticField("debugDrawer", &Engine::s.debugDrawer)
      .staticField("paused", &settings::EngineSettings::s.paused)
      .staticField("started", &Engine::s.started)
      .staticField("inFocus", &Engine::kept.inFocus)
      .staticField("landscape", &Engine::s.landscape)
      .staticField("limitCameraToScene", &Engine::kept.limitCameraToScene)
      .staticMethod("isPaused", &Engine::isPaused)
      .staticMethod("toPixelUnits", &Engine::toPixelUnits)
      .staticMethod("toPhysicalUnits", &Engine::toPhysicalUnits)
      .staticMethod("resetStatics", &Engine::resetStatics)
      .field("gameAttributes", &Engine::gameAttributes)
      .checkedProperty<EngineRootPtr>(
          "root", runtime::Nulls::refused, [](Engine& e) { return e.root; },
          [](Engine& e, const EngineRootPtr& v) { e.setRoot(v); })
      .checkedProperty<kit::SpritePtr>(
          "master", runtime::Nulls::refused, [](Engine& e) { return e.master; },
          [](Engine& e, const kit::SpritePtr& v) { e.setMaster(v); })
      .checkedProperty<kit::SpritePtr>(
          "debugLayer", runtime::Nulls::refused, [](Engine& e) { return e.debugLayer; },
          [](Engine& e, const kit::SpritePtr& v) { e.setTreeLayer(e.debugLayer, v, "debugLayer"); })
      .field("actorsToCreateInNextScene", &Engine::actorsToCreateInNextScene)
      .field("loadedAtlases", &Engine::loadedAtlases)
      .field("atlasesToLoad", &Engine::atlasesToLoad)
      .field("atlasesToUnload", &Engine::atlasesToUnload)
      .checkedProperty<std::shared_ptr<models::scene::Layer>>(
          "hudLayer", runtime::Nulls::refused, [](Engine& e) { return e.hudLayer; },
          [](Engine& e, const std::shared_ptr<models::scene::Layer>& v) { e.setHudLayer(v); })
      .checkedProperty<kit::SpritePtr>(
          "transitionLayer", runtime::Nulls::refused, [](Engine& e) { return e.transitionLayer; },
          [](Engine& e, const kit::SpritePtr& v) { e.setTreeLayer(e.transitionLayer, v, "transitionLayer"); })
      .checkedProperty<std::shared_ptr<graphics::G>>(
          "g", runtime::Nulls::refused, [](Engine& e) { return e.g; },
          [](Engine& e, const std::shared_ptr<graphics::G>& v) { e.setDrawingContext(v); })
      .property(
          "tileUpdated", [](Engine&) { return settings::EngineSettings::s.tileUpdated; },
          [](Engine&, const Dynamic& v) { settings::EngineSettings::s.tileUpdated = v.toBool(); })
      .property(
          "channels",
          [](Engine& e) { return Dynamic::array(std::vector<Dynamic>(e.channels.begin(), e.channels.end())); },
          [](Engine& e, const Dynamic& v) {
            // The new list is finished before it replaces the old one, so a conversion that throws
            // leaves the channels as they were. Null gives an empty list. The getter builds a
            // fresh array each time, so a script that changes that array must assign it back for
            // the engine to notice.
            std::vector<models::SoundChannelPtr> list;
            if (!v.isNull())
              for (const auto& item : v.asArray().items) list.push_back(item.as<models::SoundChannel>());
            e.channels = std::move(list);
          })
      .method("pause", &Engine::pause)
      .method("unpause", &Engine::unpause)
      .method("getGameAttribute", &Engine::getGameAttribute)
      .method("setGameAttribute", &Engine::setGameAttribute)
      .method("soundFinished", &Engine::soundFinished)
      .method("onFocus", &Engine::onFocus)
      .method("onFocusLost", &Engine::onFocusLost)
      .method("focusChanged", &Engine::focusChanged)
      .rawMethod("begin",
                 [](Engine& e, runtime::Args args) {
                   // Only the test is made here, as begin opens its own BusyScope. Because that
                   // scope is active while the first scene loads, a script run during the load
                   // cannot call begin again by name.
                   refuseInside(e.busy_, "begin");
                   e.begin(runtime::argAt<int>(args, 0));
                   return Dynamic();
                 })
      // The frame handler (its event is not used), and its parts by name:
      // one step, the steps of a frame with its drawing pass, the drawing
      // pass. Each is a frame of its own, refused inside another.
      .rawMethod("onUpdate",
                 [](Engine& e, runtime::Args) {
                   return asFrameOfItsOwn(e.busy_, e.physics.world.get(), "onUpdate", [&] { e.mainLoop.onUpdate(); });
                 })
      .rawMethod("update",
                 [](Engine& e, runtime::Args args) {
                   // The time is read inside the work, so a call made at the wrong moment is
                   // refused for that reason first, and a bad argument is reported only when the
                   // call itself was allowed.
                   return asFrameOfItsOwn(e.busy_, e.physics.world.get(), "update",
                                          [&] { e.mainLoop.update(finiteTime(args, "update")); });
                 })
      .rawMethod("postUpdate",
                 [](Engine& e, runtime::Args args) {
                   return asFrameOfItsOwn(e.busy_, e.physics.world.get(), "postUpdate",
                                          [&] { e.mainLoop.postUpdate(finiteTime(args, "postUpdate")); });
                 })
      .rawMethod("draw", [](Engine& e, runtime::Args) {
        return asFrameOfItsOwn(e.busy_, e.physics.world.get(), "draw", [&] { e.mainLoop.draw(); });
      });
  // These methods belong to member objects of the engine, but are registered on the engine's own
  // class, so a script calls them on the engine without knowing the part.
  c.part(&Engine::mainLoop).method("addTask", &EngineLoop::addTask).method("removeTask", &EngineLoop::removeTask);
  c.part(&Engine::scenes).method("enterScene", &SceneSwitch::enterScene);
  EngineWorld::describe(c);
  EngineLayers::describe(c);
  EngineActors::describe(c);
  event::EngineListeners::describe(c, &Engine::listeners);
  EngineScreen::describe(c);
  EngineLoop::describe(c);
  SceneSwitch::describe(c);
  EngineScreen::describeShaders(c);
  SceneSwitch::describeBehaviors(c);
}

// Start-up is split between the constructor and this function because registerStageListeners and
// begin need a weak pointer to the engine, which exists only once a shared_ptr owns it. Make
// engines through here; a bare constructor call gives one that is neither current nor listening.
std::shared_ptr<Engine> Engine::create(const EngineRootPtr& root) {
  auto e = std::make_shared<Engine>(root);
  Engine::s.engine = e;
  // Before anything of the script API can run.
  behavior::Script::s.engine = e;
  // This hands out a plain pointer into the engine, which does not keep it alive; the destructor
  // withdraws it.
  models::ActorEngine::setCurrent(&e->seam_);
  io::DataSeam::install();
  input::InputHost::setCurrent(&engineInputHost());
  behavior::ScriptHost::setCurrent(&engineScriptHost());
  // Engine::s.stage is read here, so it must be set before create is called. This and the hosts
  // above come before begin, since loading the first scene can already need them.
  e->registerStageListeners();
  e->begin(settings::Config::s.initSceneID);
  return e;
}

Engine::Engine(EngineRootPtr rootSprite) {
  // Tested first, as the lines below write to the sprite before it is moved into root.
  if (!rootSprite) runtime::throwNullReference();
  view.isFullScreen = view.ignoreResize = mainLoop.keyPollOccurred = scenes.sceneInitialized = view.isHUDZoomable =
      false;
  view.zoomMultiplier = 1.0;
  graphics::GLUtil::initialize();
  shaderLayer = std::make_shared<kit::Sprite>();
  rootSprite->mouseChildren = false;
  rootSprite->mouseEnabled = false;
  // The setting can only switch drawing on here. A false setting leaves DEBUG_DRAW as it was, for
  // instance true if it was set by name earlier; onConfigChanged is what copies the setting both
  // ways.
  if (settings::Config::s.debugDraw) Engine::s.DEBUG_DRAW = true;
  // rootSprite is empty after this move, so its mouse flags have to be set above.
  root = std::move(rootSprite);
  view.isFullScreen = settings::Config::s.startInFullScreen;
  view.takeRootMetrics();
  settings::EngineSettings::s.NO_PHYSICS = settings::Config::s.physicsMode == 1;
}

Engine::~Engine() {
  // An engine dropped with its scene still loaded frees that scene too.
  scenes.cleanup();
  // Harmless after resetStatics, which has already detached the old engine: the second call finds
  // no listenedStage_ and returns.
  removeStageListeners();
  // Another engine may have become current while this one was still held somewhere. Comparing the
  // pointers keeps a late destruction from taking away the newer engine's seam.
  if (models::ActorEngine::current() == &seam_) models::ActorEngine::setCurrent(nullptr);
}

void Engine::registerStageListeners() {
  // The stage holds these listeners, so a strong pointer in them would keep the engine alive for
  // as long as the stage has them. Locking for each event also keeps the engine alive until its
  // handler returns.
  std::weak_ptr<Engine> weak = self<Engine>();
  auto on = [weak](auto fn) {
    return kit::EventDispatcher::listener([weak, fn](kit::Event&) {
      if (auto e = weak.lock()) fn(*e);
    });
  };
  enterFrameListener_ = on([](Engine& e) {
    const BusyScope frame(e.busy_);
    e.mainLoop.onUpdate();
  });
  deactivateListener_ = on([](Engine& e) { e.onFocusLost(); });
  activateListener_ = on([](Engine& e) { e.onFocus(); });
  resizeListener_ = on([](Engine& e) { e.view.onWindowResize(); });
  restoreListener_ = on([](Engine& e) { e.view.onWindowRestore(); });
  fullScreenListener_ = on([](Engine& e) { e.view.onWindowFullScreen(); });
  // The stage is remembered because Engine::s.stage can be changed by name later, and the
  // listeners must be removed from the stage they were added to. Without a stage the listeners are
  // made but attached to nothing.
  listenedStage_ = Engine::s.stage;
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
  // An empty listenedStage_ means nothing is attached. It is cleared at the end, which makes
  // repeated calls do nothing. The listener members must still hold the same objects that were
  // added, since those are what the removal is given.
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

// Can run again by name on a live engine, so it resets the counters, lists and view values instead
// of relying on the constructor. The data must be loaded before the atlases and game attributes
// are read from the model, and the layers must stand before loadScene runs.
void Engine::begin(int initSceneID) {
  const BusyScope starting(busy_);
  loadedAtlases = Dynamic::intMap();
  atlasesToLoad = Dynamic::intMap();
  atlasesToUnload = Dynamic::intMap();
  input::Input::enable();
  input::Input::define(Engine::kept.INTERNAL_SHIFT, std::vector<int>{16});
  input::Input::define(Engine::kept.INTERNAL_CTRL, std::vector<int>{17});
  Engine::s.landscape = settings::Config::s.landscape;
  EngineScreen::takeLogicalSize(EngineRoot::s.logicalWidth, EngineRoot::s.logicalHeight);
  std::shared_ptr<models::GameModel> model;
  try {
    io::Data::get();
    model = models::GameModel::get();
    model->loadScenes();
  } catch (const runtime::Error& e) {
    // Without its data the game cannot start: every frame would fail again.
    if (!e.isText()) throw;
    // Only a text error is turned into a DataLoadError, with its text kept; an error of another
    // kind passes on unchanged.
    throw io::DataLoadError(e.value().toString());
  }
  // Only active atlases are queued, with the ID as both key and value: an active atlas 4 becomes
  // the entry 4 to 4.
  for (const auto& [id, atlas] : model->atlases)
    if (atlas->active) atlasesToLoad.asIntMap().items[id] = id;
  g = std::make_shared<graphics::G>();
  g->screen = &EngineScreen::screen;
  Engine::s.started = true;
  settings::EngineSettings::s.tileUpdated = false;
  view.shakeTimer = 0;
  view.shakeIntensity = 0.01;
  view.isShaking = false;
  scenes.leave = scenes.enter = nullptr;
  EngineScreen::screen.cameraX = EngineScreen::screen.cameraY = 0;
  // Clears what an earlier run left in the accumulator and takes the clock afresh, so that time
  // from before this point is not carried into the new run.
  mainLoop.acc = 0;
  mainLoop.lastTime = kit::Lib::getTimer();
  EngineScreen::screen.sceneWidth = EngineScreen::screen.screenWidth;
  EngineScreen::screen.sceneHeight = EngineScreen::screen.screenHeight;

  colorLayer = std::make_shared<kit::Shape>();
  master = std::make_shared<kit::Sprite>();
  hudLayer = std::make_shared<models::scene::Layer>(-1, "__hud__", -1, 0.0, 0.0, 1.0, kit::BlendMode::Normal, nullptr);
  hudLayer->name = "__hud__";
  transitionLayer = std::make_shared<kit::Sprite>();
  debugLayer = std::make_shared<kit::Sprite>();
  // Transitions and layers get the address of the static screen, not a copy, so they see later
  // changes to it. The layers named here are new objects on each begin, so this must follow their
  // creation.
  graphics::transitions::Transition::stage = {transitionLayer, colorLayer, master, &EngineScreen::screen};
  models::scene::LayerScreen::shown = &EngineScreen::screen;
  // The order is the stacking order, from colorLayer at the bottom to shaderLayer at the top, so a
  // transition covers the HUD and the debug layer lies over both. The casts give the list one
  // element type, without which the loop would not compile.
  for (const auto& layer :
       {std::static_pointer_cast<kit::DisplayObject>(colorLayer), std::static_pointer_cast<kit::DisplayObject>(master),
        std::static_pointer_cast<kit::DisplayObject>(hudLayer),
        std::static_pointer_cast<kit::DisplayObject>(transitionLayer),
        std::static_pointer_cast<kit::DisplayObject>(debugLayer),
        std::static_pointer_cast<kit::DisplayObject>(shaderLayer)})
    root->addChild(layer);
  if (root->maskLayer) root->addChild(root->maskLayer);

  actorsToCreateInNextScene = Dynamic::array();
  gameAttributes = Dynamic::stringMap();
  view.setStatsVisible(settings::Config::s.showConsole);
  // The entries go into a map of the engine's own, so setGameAttribute replaces values here and
  // leaves the model's map of starting values alone.
  if (model->gameAttributes.isStringMap())
    for (const auto& [name, value] : model->gameAttributes.asStringMap().items)
      gameAttributes.asStringMap().items[name] = value;
  channels.clear();
  // The engine owns its channels, so they are given a weak pointer back; a strong one would form a
  // cycle that keeps both alive.
  const std::weak_ptr<runtime::Object> self = weak_from_this();
  // A channel's number equals its index, 0 to 31, and soundFinished relies on that to find it.
  for (int i = 0; i < 32; ++i) channels.push_back(std::make_shared<models::SoundChannel>(self, i));
  scenes.sceneToEnter = initSceneID;
  scenes.loadScene(initSceneID);
  // Reached only when loadScene has returned; an exception from it skips this line.
  scenes.sceneInitialized = true;
}

// Ignored during a scene transition, while unpause has no such test. The flag is set before the
// actors and listeners are called, so they already see the engine as paused. There is no test for
// being paused already, so a second call notifies everyone again.
void Engine::pause() {
  if (scenes.isTransitioning()) return;
  settings::EngineSettings::s.paused = true;
  for (const auto& a : EngineActors::ActorWalk(actors))
    if (a) a->pause();
  // Pausing and unpausing share one listener list, told apart by the argument: true here, false in
  // unpause.
  event::EngineListeners::invokeListeners(listeners.whenPausedListeners, true);
}

void Engine::unpause() {
  settings::EngineSettings::s.paused = false;
  for (const auto& a : EngineActors::ActorWalk(actors))
    if (a) a->unpause();
  event::EngineListeners::invokeListeners(listeners.whenPausedListeners, false);
}

void Engine::onFocus() {
  // A repeated activate event stops here, so listeners hear of real changes only. The flag changes
  // before they are called, so one that reads inFocus gets the new state.
  if (Engine::kept.inFocus) return;
  Engine::kept.inFocus = true;
  focusChanged(false);
}

void Engine::onFocusLost() {
  if (!Engine::kept.inFocus) return;
  Engine::kept.inFocus = false;
  focusChanged(true);
}

// The argument says whether focus was lost, so onFocus passes false. Called by name, this notifies
// the listeners without changing inFocus.
void Engine::focusChanged(bool lost) {
  if (listeners.whenFocusChangedListeners.isNull()) return;
  event::EngineListeners::invokeListeners(listeners.whenFocusChangedListeners, lost);
}

Dynamic Engine::getGameAttribute(const std::string& name) const {
  // A script can assign anything to gameAttributes by name, hence the type test. A missing
  // attribute gives null, which the caller cannot tell from an attribute stored as null.
  if (!gameAttributes.isStringMap()) return Dynamic();
  const auto& items = gameAttributes.asStringMap().items;
  auto at = items.find(name);
  return at == items.end() ? Dynamic() : at->second;
}

void Engine::setGameAttribute(const std::string& name, const Dynamic& value) {
  // If the field holds something other than a string map, that value is dropped and a new map
  // begun.
  if (!gameAttributes.isStringMap()) gameAttributes = Dynamic::stringMap();
  gameAttributes.asStringMap().items[name] = value;
}

void Engine::soundFinished(int channelNum) {
  // With the 32 channels begin makes, 0 to 31 pass and 32 or a negative number is ignored.
  if (channelNum < 0 || channelNum >= static_cast<int>(channels.size())) return;
  const auto& channel = channels[channelNum];
  if (!channel) return;  // a list a script wrote by name may hold holes
  if (listeners.soundListeners.isObjectMap()) {
    Dynamic list;
    if (channel->currentClip.isObject()) {
      const auto& items = listeners.soundListeners.asObjectMap().items;
      if (auto at = items.find(channel->currentClip.asObject()); at != items.end()) list = at->second;
    }
    // The sound is cleared before the listeners run, so one that starts another sound on this
    // channel does not have it wiped afterwards. The list was copied to a local first, which keeps
    // it alive even if a listener removes its entry from the map.
    channel->currentSound = Dynamic();
    if (!list.isNull()) event::EngineListeners::invokeListeners(list);
  } else {
    channel->currentSound = Dynamic();
  }
  // Listeners for the channel number come after those for the clip, and run whether or not the
  // clip had any.
  if (listeners.channelListeners.isIntMap()) {
    const auto& items = listeners.channelListeners.asIntMap().items;
    if (auto at = items.find(channelNum); at != items.end()) event::EngineListeners::invokeListeners(at->second);
  }
}

// Applies just the settings marked as changed. Debug drawing and the key map are handled even with
// no engine running; the stats display and the screen reload need one and are skipped without it.
void Engine::onConfigChanged(const settings::ConfigChanges& changes) {
  if (changes.debugDraw) {
    Engine::s.DEBUG_DRAW = settings::Config::s.debugDraw;
    // Wipes the last debug picture, which would otherwise stay visible once drawing is off.
    if (!Engine::s.DEBUG_DRAW && Engine::s.debugDrawer) Engine::s.debugDrawer->clear();
  }
  if (changes.keyMap) input::Input::loadInputConfig();
  if (changes.stats && Engine::s.engine) Engine::s.engine->view.setStatsVisible(settings::Config::s.showConsole);
  if (changes.reloadScreen && Engine::s.engine) Engine::s.engine->view.reloadScreen();
}

void Engine::resetStatics() {
  // Detached first, so that no stage event reaches the old engine while it is being taken apart.
  if (Engine::s.engine) Engine::s.engine->removeStageListeners();
  if (Engine::s.engine) Engine::s.engine->view.setStatsVisible(false);
  // The running scene goes first: its actors, behaviours and listeners hold
  // the engine, which would otherwise outlive the restart.
  if (Engine::s.engine) Engine::s.engine->scenes.cleanup();
  // The channels live as long as their engine: the old engine's sounds stop
  // now, or its music would go on under the next engine's.
  if (Engine::s.engine)
    for (const auto& channel : Engine::s.engine->channels)
      if (channel) channel->stopSound();
  // Moved out first: the old engine goes only once every value is back.
  const auto old = std::move(s.engine);
  // The old engine is held by the local until this function returns, so if that is the last
  // reference, its destructor runs after the resets below and finds no half-replaced values.
  s = {};
  // The screen is assigned in place and keeps its address, so the pointers begin gave to the
  // drawing context, the transitions and the layers stay valid and show the reset values.
  EngineScreen::screen = {};
  EngineLoop::loop = {};
  // The press and release positions live with the script API's values; the
  // engine's reset clears them too, as it always did.
  behavior::Script::s.mpx = behavior::Script::s.mpy = behavior::Script::s.mrx = behavior::Script::s.mry = 0;
  settings::EngineSettings::resetStatics();
}

}  // namespace quorvel::engine
