// The engine's screen operations: the camera and its bounds, zoom,
// full-screen switches and the window's notifications, the screen reload
// after a new scale or size, the screen shake, the frame-rate meter, and
// physics units and sleeping.
#include "com/quorvel/engine/EngineScreen.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "kit/app/Window.h"
#include "kit/display/StatsMeter.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Point.h"
#include "kit/system/RandomSeed.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

namespace {
// Every display object below `container` that lays itself out from the
// engine's scale does so again (depth first, in child order).
void notifyScaleListeners(const kit::DisplayObjectContainer& container) {
  // A snapshot: a listener may move children while it lays itself out.
  const auto children = container.children();
  for (const auto& child : children) {
    // A child can be both a listener and a container. It is updated first, and only then is its
    // own child list read, so children added or moved by its updateScale are seen. The container
    // passed in is never notified itself.
    if (auto* listener = dynamic_cast<settings::EngineScaleUpdateListener*>(child.get())) listener->updateScale();
    if (auto* inner = dynamic_cast<const kit::DisplayObjectContainer*>(child.get())) notifyScaleListeners(*inner);
  }
}

// Scripts hold the kit's points as their vectors: the same point comes
// back, changed; null stays null.
kit::PointPtr pointToPhysicalUnits(kit::PointPtr point) {
  if (point)
    point->setTo(settings::EngineSettings::toPhysicalUnits(point->x),
                 settings::EngineSettings::toPhysicalUnits(point->y));
  return point;
}
kit::PointPtr pointToPixelUnits(kit::PointPtr point) {
  if (point)
    point->setTo(settings::EngineSettings::toPixelUnits(point->x), settings::EngineSettings::toPixelUnits(point->y));
  return point;
}
}  // namespace

// The class-wide metrics are registered as static fields of the engine's class. The raw methods
// receive the Engine and forward to its `view`, so that they can check or drop script arguments
// before the typed call.
void EngineScreen::describe(EngineClassBuilder& c) {
  c.staticField("cameraX", &EngineScreen::screen.cameraX)
      .staticField("cameraY", &EngineScreen::screen.cameraY)
      .staticField("screenScaleX", &EngineScreen::screen.screenScaleX)
      .staticField("screenScaleY", &EngineScreen::screen.screenScaleY)
      .staticField("unzoomedScaleX", &EngineScreen::screen.unzoomedScaleX)
      .staticField("unzoomedScaleY", &EngineScreen::screen.unzoomedScaleY)
      .staticField("screenOffsetX", &EngineScreen::screen.screenOffsetX)
      .staticField("screenOffsetY", &EngineScreen::screen.screenOffsetY)
      .staticField("screenWidth", &EngineScreen::screen.screenWidth)
      .staticField("screenHeight", &EngineScreen::screen.screenHeight)
      .staticField("screenWidthHalf", &EngineScreen::screen.screenWidthHalf)
      .staticField("screenHeightHalf", &EngineScreen::screen.screenHeightHalf)
      .staticField("sceneWidth", &EngineScreen::screen.sceneWidth)
      .staticField("sceneHeight", &EngineScreen::screen.sceneHeight)
      .staticField("paddingLeft", &EngineScreen::screen.paddingLeft)
      .staticField("paddingRight", &EngineScreen::screen.paddingRight)
      .staticField("paddingTop", &EngineScreen::screen.paddingTop)
      .staticField("paddingBottom", &EngineScreen::screen.paddingBottom)
      .rawMethod("cameraFollow",
                 [](Engine& e, runtime::Args a) {
                   // cameraFollow takes a reference, so a null actor has to be turned into a
                   // script error before it is dereferenced. Arguments after the first are not
                   // read.
                   auto actor = runtime::argAt<std::shared_ptr<models::Actor>>(a, 0);
                   if (!actor) runtime::throwNullReference();
                   e.view.cameraFollow(*actor);
                   return Dynamic();
                 })
      .staticMethod("setOffscreenTolerance", &EngineScreen::setOffscreenTolerance)
      // The stage's event is passed and not needed.
      .rawMethod("onWindowResize",
                 [](Engine& e, runtime::Args) {
                   e.view.onWindowResize();
                   return Dynamic();
                 })
      .rawMethod("onKeyDown",
                 [](Engine& e, runtime::Args a) {
                   auto event = runtime::argAt<std::shared_ptr<kit::KeyboardEvent>>(a, 0);
                   if (!event) runtime::throwNullReference();
                   e.view.onKeyDown(*event);
                   return Dynamic();
                 })
      .staticMethod("vToPhysicalUnits", &pointToPhysicalUnits)
      .staticMethod("vToPixelUnits", &pointToPixelUnits);
  // From here on the members belong to EngineScreen and are reached through Engine::view, yet
  // scripts find them on the engine by name. `stats` is a checked property and not a plain field
  // because a write must also swap the meter in the display list, which replaceStats does.
  c.part(&Engine::view)
      .field("zoomMultiplier", &EngineScreen::zoomMultiplier)
      .field("isHUDZoomable", &EngineScreen::isHUDZoomable)
      .field("isFullScreen", &EngineScreen::isFullScreen)
      .field("ignoreResize", &EngineScreen::ignoreResize)
      .field("shakeTimer", &EngineScreen::shakeTimer)
      .field("shakeIntensity", &EngineScreen::shakeIntensity)
      .field("isShaking", &EngineScreen::isShaking)
      .field("shaders", &EngineScreen::shaders)
      .checkedProperty<std::shared_ptr<kit::StatsMeter>>(
          "stats", runtime::Nulls::allowed, [](EngineScreen& v) { return v.stats; },
          [](EngineScreen& v, const std::shared_ptr<kit::StatsMeter>& next) { v.replaceStats(next); })
      .method("moveCamera", &EngineScreen::moveCamera)
      .method("shakeScreen", &EngineScreen::shakeScreen)
      .method("stopShakingScreen", &EngineScreen::stopShakingScreen)
      .method("setZoom", &EngineScreen::setZoom)
      .method("setFullScreen", &EngineScreen::setFullScreen)
      .method("toggleFullScreen", &EngineScreen::toggleFullScreen)
      .method("isInFullScreen", &EngineScreen::isInFullScreen)
      .method("onWindowFullScreen", &EngineScreen::onWindowFullScreen)
      .method("onWindowRestore", &EngineScreen::onWindowRestore)
      .method("reloadScreen", &EngineScreen::reloadScreen)
      .method("setStatsVisible", &EngineScreen::setStatsVisible)
      .method("enableGlobalSleeping", &EngineScreen::enableGlobalSleeping)
      .method("disableGlobalSleeping", &EngineScreen::disableGlobalSleeping);
}

// The halves come from the size already truncated: a logical width of 641.9 gives screenWidth 641
// and screenWidthHalf 320. moveCamera subtracts these halves, so they must change together with
// the sizes.
void EngineScreen::takeLogicalSize(double logicalWidth, double logicalHeight) {
  EngineScreen::screen.screenWidth = runtime::truncToInt(logicalWidth);
  EngineScreen::screen.screenHeight = runtime::truncToInt(logicalHeight);
  EngineScreen::screen.screenWidthHalf = runtime::truncToInt(EngineScreen::screen.screenWidth * 0.5);
  EngineScreen::screen.screenHeightHalf = runtime::truncToInt(EngineScreen::screen.screenHeight * 0.5);
}

namespace {
// One generator, seeded on first use and kept, so that successive steps continue one sequence
// instead of starting it again.
std::mt19937& shakeRandom() {
  static std::mt19937 generator{static_cast<std::mt19937::result_type>(kit::randomSeed(2))};
  return generator;
}
}  // namespace

// Takes the root's present scale as the unzoomed one, which setZoom later multiplies. The root
// must therefore not carry a zoom when this runs: a root at 2 zoomed by 3 would be recorded as 6,
// and the next setZoom(3) would make it 18.
void EngineScreen::takeRootMetrics() {
  EngineScreen::screen.screenScaleX = EngineScreen::screen.unzoomedScaleX = engine_.root->scaleX;
  EngineScreen::screen.screenScaleY = EngineScreen::screen.unzoomedScaleY = engine_.root->scaleY;
  EngineScreen::screen.screenOffsetX = runtime::truncToInt(engine_.root->x);
  EngineScreen::screen.screenOffsetY = runtime::truncToInt(engine_.root->y);
}

// With a 640 by 480 view, a 1000 by 1000 scene, SCALE 2 and a camera that stays where it is put,
// moveCamera(900, 100) first gives the corner (580, -140). The scene limit turns it into (360, 0),
// and the stored cameraX and cameraY are 720 and 0.
void EngineScreen::moveCamera(double x, double y) {
  // Checked before anything is written, so a refused call leaves the camera actor and the metrics
  // as they were.
  if (!std::isfinite(x) || !std::isfinite(y))
    runtime::throwText("moveCamera: the camera's place must be a finite number");
  double cx = x, cy = y;
  // The place is read back from the camera actor after setLocation, so the view is centred on
  // where the actor really is. Without a camera the arguments are used directly.
  if (engine_.scenes.camera) {
    engine_.scenes.camera->setLocation(x, y);
    cx = engine_.scenes.camera->core.realX;
    cy = engine_.scenes.camera->core.realY;
  }
  cx -= EngineScreen::screen.screenWidthHalf;
  cy -= EngineScreen::screen.screenHeightHalf;
  if (Engine::kept.limitCameraToScene) {
    // A scene narrower or lower than the view keeps the view at 0.
    cx = std::max(std::min(cx, double(EngineScreen::screen.sceneWidth - EngineScreen::screen.screenWidth)), 0.0);
    // The order of min and max matters: the lower bound is applied last and wins. A scene 300 high
    // under a 480 high view gives an upper bound of -180, which max then raises to 0.
    cy = std::max(std::min(cy, double(EngineScreen::screen.sceneHeight - EngineScreen::screen.screenHeight)), 0.0);
  }
  // cameraX and cameraY are kept in scaled pixels, unlike the arguments and the scene sizes, so
  // readers that need logical pixels divide by SCALE, as the HUD code below does.
  EngineScreen::screen.cameraX = cx * settings::EngineSettings::s.SCALE;
  EngineScreen::screen.cameraY = cy * settings::EngineSettings::s.SCALE;
  if (zoomMultiplier != 1.0 && isHUDZoomable && engine_.hudLayer) {
    engine_.hudLayer->x = -(EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE);
    engine_.hudLayer->y = -(EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE);
  }
}

// The centre is taken from the collision box: colX 100 with cacheWidth 50 centres the view on 125.
// The scene limit still applies, so an actor near an edge is not shown in the middle.
void EngineScreen::cameraFollow(const models::Actor& actor, bool, bool) {
  moveCamera(actor.colX + actor.cacheWidth * 0.5, actor.colY + actor.cacheHeight * 0.5);
}

// The order is top, left, bottom, right. All four are plain ints, so a swapped pair compiles
// without a word.
void EngineScreen::setOffscreenTolerance(int top, int left, int bottom, int right) {
  EngineScreen::screen.paddingTop = top;
  EngineScreen::screen.paddingLeft = left;
  EngineScreen::screen.paddingBottom = bottom;
  EngineScreen::screen.paddingRight = right;
}

void EngineScreen::setZoom(double zoom) {
  // An infinite zoom would make the view 0 by 0 and the root's scale
  // infinite: refused like zero.
  if (!(zoom > 0) || !std::isfinite(zoom)) {
    // NaN ends here as well, because the test is written as !(zoom > 0). Nothing has been changed
    // yet, so the previous zoom stays in force.
    runtime::trace(Dynamic("You cannot set Zoom less than or equal to 0"));
    return;
  }
  // Scale and size are both worked out from unzoomed values, never from the current ones, so
  // repeated calls do not add up: setZoom(2) twice still doubles once. For a logical size of 640
  // by 480, zoom 2 gives a 320 by 240 view with halves 160 and 120.
  zoomMultiplier = zoom;
  EngineScreen::screen.screenScaleX = EngineScreen::screen.unzoomedScaleX * zoom;
  engine_.root->scaleX = EngineScreen::screen.screenScaleX;
  EngineScreen::screen.screenScaleY = EngineScreen::screen.unzoomedScaleY * zoom;
  engine_.root->scaleY = EngineScreen::screen.screenScaleY;
  EngineScreen::screen.screenWidth = runtime::truncToInt((1 / zoom) * EngineRoot::s.logicalWidth);
  EngineScreen::screen.screenWidthHalf = runtime::truncToInt(EngineScreen::screen.screenWidth * 0.5);
  EngineScreen::screen.screenHeight = runtime::truncToInt((1 / zoom) * EngineRoot::s.logicalHeight);
  EngineScreen::screen.screenHeightHalf = runtime::truncToInt(EngineScreen::screen.screenHeight * 0.5);
  if (auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene))
    engine_.layerStack.setColorBackground(loaded->colorBackground);
  // Only the zoomed view is shown.
  engine_.root->scrollRect =
      std::make_shared<kit::Rectangle>(0, 0, EngineScreen::screen.screenWidth * settings::EngineSettings::s.SCALE,
                                       EngineScreen::screen.screenHeight * settings::EngineSettings::s.SCALE);
  // Runs after the new sizes and zoomMultiplier are stored, since moveCamera uses the halves for
  // the corner, the sizes for the scene limit and the multiplier for the HUD's place.
  if (engine_.scenes.camera) moveCamera(engine_.scenes.camera->core.realX, engine_.scenes.camera->core.realY);
  // The HUD lies under the zoomed root, so the inverse scale cancels the zoom: at zoom 2 it gets
  // 0.5, and its size on screen stays the same.
  if (!isHUDZoomable && engine_.hudLayer) engine_.hudLayer->scaleX = engine_.hudLayer->scaleY = 1 / zoom;
}

void EngineScreen::setFullScreen(bool value) {
  runtime::trace(Dynamic(std::string("Set fullScreen: ") + (value ? "true" : "false")));
  if (value == isFullScreen) return;
  // Held while the window resizes and the listeners run, and given back
  // however the switch ends: a listener's error must not leave every later
  // resize ignored. A switch made from a listener gives back the outer one's.
  struct Hold {
    // The flag is bound by reference and its old value copied, so the Hold must be built before
    // ignoreResize is set to true below.
    bool& flag;
    bool before;
    ~Hold() { flag = before; }
  } hold{ignoreResize, ignoreResize};
  ignoreResize = true;
  // Set before the reload, because initScreen is given this value and listeners may read it. A
  // listener that asks for the same state again returns at the early check, so it does not
  // recurse.
  isFullScreen = value;
  reloadScreen();
  event::EngineListeners::invokeListeners(engine_.listeners.fullscreenListeners);
}

// The root's own stage is asked first and the engine's stage is the fallback. With neither, the
// answer is false.
bool EngineScreen::isInFullScreen() const {
  const kit::Stage* shown = engine_.root && engine_.root->stage() ? engine_.root->stage() : Engine::s.stage.get();
  return shown && shown->displayState() == kit::Stage::FULL_SCREEN_INTERACTIVE;
}

void EngineScreen::onWindowFullScreen() {
  if (!isFullScreen) setFullScreen(true);
}

// Catches a window that left full screen without the engine asking for it. During the engine's own
// switch isFullScreen is already true while the window may not be full screen yet; ignoreResize
// keeps such a resize from undoing the switch.
void EngineScreen::onWindowResize() {
  auto* window = Engine::s.stage ? Engine::s.stage->window() : nullptr;
  if (isFullScreen && window && !window->fullscreen() && !ignoreResize) setFullScreen(false);
}

// Here the engine's state wins over the window's: the window is put back into full screen, and
// neither isFullScreen nor the screen layout changes.
void EngineScreen::onWindowRestore() {
  auto* window = Engine::s.stage ? Engine::s.stage->window() : nullptr;
  if (isFullScreen && window && !window->fullscreen()) window->setFullscreen(true);
}

void EngineScreen::onKeyDown(const kit::KeyboardEvent& event) {
  constexpr int ESCAPE = 27;
  if (isFullScreen && event.keyCode == ESCAPE) setFullScreen(false);
}

void EngineScreen::reloadScreen() {
  // Copies of the old values, taken before initScreen can change the settings. The comparisons
  // further down decide from them what must be rebuilt and which listeners are told.
  const std::string oldBase = settings::EngineSettings::s.IMG_BASE;
  const double oldScale = settings::EngineSettings::s.SCALE;
  const int oldWidth = EngineScreen::screen.screenWidth, oldHeight = EngineScreen::screen.screenHeight;
  engine_.root->initScreen(isFullScreen);
  takeLogicalSize(EngineRoot::s.logicalWidth, EngineRoot::s.logicalHeight);
  // The colour fills the screen, so it is drawn again at the new size.
  if (auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene))
    engine_.layerStack.setColorBackground(loaded->colorBackground);
  // Resources are reloaded before the scale block, so display objects and animations that refresh
  // there find the new ones in place.
  if (settings::EngineSettings::s.IMG_BASE != oldBase) io::Data::get()->reloadScaledResources();
  if (settings::EngineSettings::s.SCALE != oldScale) {
    if (Engine::s.debugDrawer) Engine::s.debugDrawer->drawScale = settings::EngineSettings::s.SCALE * 10;
    if (engine_.g) engine_.g->scaleX = engine_.g->scaleY = settings::EngineSettings::s.SCALE;
    notifyScaleListeners(*engine_.root);
    // Actors in play only get their matrix marked for rebuilding. Dead and recycled ones are
    // skipped here; the pools are handled next.
    for (const auto& actor : EngineActors::ActorWalk(engine_.actors))
      if (actor && !actor->core.dead && !actor->recycled) actor->core.updateMatrix = true;
    // Recycled actors can return to play later, so they are brought to the new scale too. The
    // pools are script values, so an entry that is not an array, or an item that is not an actor,
    // is passed over.
    if (engine_.actors.recycledActorsOfType.isIntMap())
      for (const auto& [type, pool] : engine_.actors.recycledActorsOfType.asIntMap().items) {
        if (!pool.isArray()) continue;
        for (const auto& item : pool.asArray().items) {
          auto actor = item.isObject() ? std::dynamic_pointer_cast<models::Actor>(item.asObject()) : nullptr;
          if (!actor) continue;
          if (actor->core.currAnimation) actor->core.currAnimation->framesUpdated();
          actor->core.updateMatrix = true;
        }
      }
    // A font set on the drawing context is dropped in favour of the default one, whose scale is
    // then matched to SCALE.
    if (engine_.g) {
      engine_.g->font = engine_.g->defaultFont;
      if (engine_.g->font && engine_.g->font->fontScale != settings::EngineSettings::s.SCALE)
        engine_.g->font->fontScale = settings::EngineSettings::s.SCALE;
    }
    // The camera has not moved in the scene, but cameraX and cameraY include SCALE: a corner at
    // 360 is stored as 360 at SCALE 1 and as 720 at SCALE 2.
    if (engine_.scenes.camera) moveCamera(engine_.scenes.camera->core.realX, engine_.scenes.camera->core.realY);
  }
  takeRootMetrics();
  if (stats && Engine::s.stage) {
    stats->x = Engine::s.stage->stageWidth - stats->width();
    stats->y = 0;
  }
  // Each pass builds its targets again for the new size.
  resetShaders();
  // Listeners run last, when metrics, camera, meter and shaders are settled, and scale listeners
  // come before size listeners. Sizes are compared as truncated ints, so a change from 640.2 to
  // 640.9 tells no one.
  if (settings::EngineSettings::s.SCALE != oldScale)
    event::EngineListeners::invokeListeners(engine_.listeners.gameScaleListeners);
  if (EngineScreen::screen.screenWidth != oldWidth || EngineScreen::screen.screenHeight != oldHeight)
    event::EngineListeners::invokeListeners(engine_.listeners.screenSizeListeners);
}

// The duration is in seconds. A call during a shake replaces its time and strength instead of
// adding to them. A duration that truncates to 0 still sets isShaking, and the next step ends it.
void EngineScreen::shakeScreen(double intensity, double duration) {
  shakeTimer = runtime::truncToInt(Engine::s.MS_PER_SEC * duration);
  shakeIntensity = intensity;
  isShaking = true;
}

void EngineScreen::stopShakingScreen() {
  shakeTimer = 0;
  isShaking = false;
  engine_.master->x = 0;
  engine_.master->y = 0;
}

void EngineScreen::stepShake() {
  if (!isShaking) return;
  // The time is taken off before the offset is drawn, so a 25 ms shake with 10 ms steps moves the
  // layer twice (15 and 5 left) and on the third step puts it back at 0.
  shakeTimer -= EngineLoop::loop.STEP_SIZE;
  if (shakeTimer <= 0) {
    stopShakingScreen();
    return;
  }
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r1 = uniform(shakeRandom());
  const double r2 = uniform(shakeRandom());
  // The offset lies between -intensity and +intensity times the screen size. With intensity 0.05,
  // width 640 and r1 0.75 it is 48 - 32 = 16, or 32 at SCALE 2. It is assigned, not added, so the
  // layer cannot drift away.
  engine_.master->x =
      (r1 * 2 * shakeIntensity * EngineScreen::screen.screenWidth - shakeIntensity * EngineScreen::screen.screenWidth) *
      settings::EngineSettings::s.SCALE;
  engine_.master->y = (r2 * 2 * shakeIntensity * EngineScreen::screen.screenHeight -
                       shakeIntensity * EngineScreen::screen.screenHeight) *
                      settings::EngineSettings::s.SCALE;
}

void EngineScreen::setStatsVisible(bool visible) {
  if (visible && !stats) {
    // Without a stage there is nothing to show it on.
    if (!Engine::s.stage) return;
    stats = std::make_shared<kit::StatsMeter>();
    Engine::s.stage->addChild(stats);
    stats->x = Engine::s.stage->stageWidth - stats->width();
    stats->y = 0;
  } else if (!visible && stats) {
    // The meter is taken from whatever parent it has now, since a script may have moved or
    // replaced it; one without a parent is just dropped.
    if (auto* parent = stats->parent()) parent->removeChild(stats);
    stats = nullptr;
  }
}

void EngineScreen::replaceStats(const std::shared_ptr<kit::StatsMeter>& next) {
  // Without this check, writing the current meter back would add it again and then remove it
  // below, hiding it while `stats` still held it.
  if (next == stats) return;
  auto* parent = stats ? stats->parent() : nullptr;
  if (parent && next) {
    // The new meter goes in at the old one's index before the old one is removed, so it keeps the
    // same depth among its siblings. The old position is copied as it is, not worked out again for
    // a different width.
    parent->addChildAt(next, parent->getChildIndex(stats));
    next->x = stats->x;
    next->y = stats->y;
  }
  if (parent) parent->removeChild(stats);
  stats = next;
}

// The conversion result is narrowed to the float that Box2D vectors hold. The returned reference
// is the argument itself, so the caller's vector has changed too.
b2Vec2& EngineScreen::vToPhysicalUnits(b2Vec2& v) {
  v.x = float(Engine::toPhysicalUnits(v.x));
  v.y = float(Engine::toPhysicalUnits(v.y));
  return v;
}

b2Vec2& EngineScreen::vToPixelUnits(b2Vec2& v) {
  v.x = float(Engine::toPixelUnits(v.x));
  v.y = float(Engine::toPixelUnits(v.y));
  return v;
}

void EngineScreen::enableGlobalSleeping() {
  if (engine_.physics.world) engine_.physics.world->world().SetAllowSleeping(true);
}

// Box2D also wakes every body when sleeping is switched off. The choice is not stored here, so it
// reaches only the world that exists at the time of the call.
void EngineScreen::disableGlobalSleeping() {
  if (engine_.physics.world) engine_.physics.world->world().SetAllowSleeping(false);
}

}  // namespace quorvel::engine
