// The engine's screen operations: full-screen switches and the window's
// notifications, the screen reload after a new scale or size, the screen
// shake, and the stats meter.
#include "com/quorvel/EngineScreen.h"

#include <random>

#include "com/quorvel/Engine.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/ScaleMode.h"
#include "com/quorvel/models/Scene.h"
#include "kit/app/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel {

using runtime::Dynamic;

namespace {
// Every display object below `container` that lays itself out from the
// engine's scale does so again (depth first, in child order).
void notifyScaleListeners(const kit::DisplayObjectContainer& container) {
  // A snapshot: a listener may move children while it lays itself out.
  const auto children = container.children();
  // A child that is both a listener and a container updates itself first, and its own children are
  // visited after it.
  for (const auto& child : children) {
    if (auto* listener = dynamic_cast<graphics::EngineScaleUpdateListener*>(child.get())) listener->updateScale();
    if (auto* inner = dynamic_cast<const kit::DisplayObjectContainer*>(child.get())) notifyScaleListeners(*inner);
  }
}
}  // namespace

// Registers the screen values by name: those shared by the whole class as static fields, the zoom,
// full-screen and shake state as fields of the engine object.
void EngineScreen::describe(EngineClassBuilder& c) {
  c.staticField("cameraX", &EngineScreen::cameraX)
      .staticField("cameraY", &EngineScreen::cameraY)
      .staticField("screenScaleX", &EngineScreen::screenScaleX)
      .staticField("screenScaleY", &EngineScreen::screenScaleY)
      .staticField("unzoomedScaleX", &EngineScreen::unzoomedScaleX)
      .staticField("unzoomedScaleY", &EngineScreen::unzoomedScaleY)
      .staticField("screenOffsetX", &EngineScreen::screenOffsetX)
      .staticField("screenOffsetY", &EngineScreen::screenOffsetY)
      .staticField("screenWidth", &EngineScreen::screenWidth)
      .staticField("screenHeight", &EngineScreen::screenHeight)
      .staticField("screenWidthHalf", &EngineScreen::screenWidthHalf)
      .staticField("screenHeightHalf", &EngineScreen::screenHeightHalf)
      .staticField("sceneWidth", &EngineScreen::sceneWidth)
      .staticField("sceneHeight", &EngineScreen::sceneHeight)
      .staticField("paddingLeft", &EngineScreen::paddingLeft)
      .staticField("paddingRight", &EngineScreen::paddingRight)
      .staticField("paddingTop", &EngineScreen::paddingTop)
      .staticField("paddingBottom", &EngineScreen::paddingBottom)
      .field("zoomMultiplier", &EngineScreen::zoomMultiplier)
      .field("isHUDZoomable", &EngineScreen::isHUDZoomable)
      .field("isFullScreen", &EngineScreen::isFullScreen)
      .field("ignoreResize", &EngineScreen::ignoreResize)
      .field("shakeTimer", &EngineScreen::shakeTimer)
      .field("shakeIntensity", &EngineScreen::shakeIntensity)
      .field("isShaking", &EngineScreen::isShaking)
      .field("shaders", &EngineScreen::shaders);
}

// Stores whole pixels. The halves come from the sizes already cut, so a width of 481.9 is kept as
// 481 and its half as 240.
void EngineScreen::takeLogicalSize(double logicalWidth, double logicalHeight) {
  screenWidth = runtime::truncToInt(logicalWidth);
  screenHeight = runtime::truncToInt(logicalHeight);
  screenWidthHalf = runtime::truncToInt(screenWidth * 0.5);
  screenHeightHalf = runtime::truncToInt(screenHeight * 0.5);
}

namespace {
// The generator is seeded once, on the first call; later calls go on with the same sequence
// instead of seeding again at each step.
std::mt19937& shakeRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

// Copies the root sprite's scale and position into the engine's values. The zoomed and unzoomed
// scales become equal here, so a zoom held only in screenScaleX and screenScaleY is overwritten.
void Engine::takeRootMetrics() {
  screenScaleX = unzoomedScaleX = root->scaleX;
  screenScaleY = unzoomedScaleY = root->scaleY;
  screenOffsetX = runtime::truncToInt(root->x);
  screenOffsetY = runtime::truncToInt(root->y);
}

void Engine::setFullScreen(bool value) {
  runtime::trace(Dynamic(std::string("Set fullScreen: ") + (value ? "true" : "false")));
  // Asking for the current state is traced but reloads nothing and calls no listener.
  if (value == isFullScreen) return;
  // Resize notices can arrive while the screen reloads. With this flag up, onWindowResize does not
  // take a window that is not yet full screen as a wish to leave.
  ignoreResize = true;
  // Set before the reload, since reloadScreen passes this value on to initScreen.
  isFullScreen = value;
  reloadScreen();
  invokeListeners(fullscreenListeners);
  ignoreResize = false;
}

void Engine::onWindowFullScreen() {
  if (!isFullScreen) setFullScreen(true);
}

// Follows a window that has left full screen while the engine still counts it as full. Without a
// stage or window nothing happens.
void Engine::onWindowResize() {
  auto* window = stage ? stage->window() : nullptr;
  if (isFullScreen && window && !window->fullscreen() && !ignoreResize) setFullScreen(false);
}

// Works the other way round from onWindowResize: here the engine's state wins, and the window is
// put back into full screen to match it.
void Engine::onWindowRestore() {
  auto* window = stage ? stage->window() : nullptr;
  if (isFullScreen && window && !window->fullscreen()) window->setFullscreen(true);
}

void Engine::reloadScreen() {
  // The old scale and size are kept because the steps below replace them, and the comparisons
  // further down decide which updates and listeners run.
  const double oldScale = SCALE;
  const int oldWidth = screenWidth, oldHeight = screenHeight;
  // initScreen has to come first: takeLogicalSize reads the static size that the root publishes.
  root->initScreen(isFullScreen);
  takeLogicalSize(EngineRoot::logicalWidth, EngineRoot::logicalHeight);
  // The colour fills the screen, so it is drawn again at the new size.
  if (auto loaded = std::dynamic_pointer_cast<models::Scene>(scene)) setColorBackground(loaded->colorBackground);
  // Scaled resources, actors and the camera follow a new scale once those
  // subsystems exist.
  if (SCALE != oldScale) {
    // The debug drawing scale is ten times the engine's: a SCALE of 2 gives 20.
    if (debugDrawer) debugDrawer->drawScale = SCALE * 10;
    if (g) g->scaleX = g->scaleY = SCALE;
    notifyScaleListeners(*root);
    if (g) {
      // The context returns to its default font, whose scale is written only when it differs from
      // the new one.
      g->font = g->defaultFont;
      if (g->font && g->font->fontScale != SCALE) g->font->fontScale = SCALE;
    }
  }
  // The root's metrics are taken before the listeners run, so that a listener reads the new scales
  // and offsets.
  takeRootMetrics();
  if (SCALE != oldScale) invokeListeners(gameScaleListeners);
  // Each list is called only for its own kind of change; a full-screen switch that keeps both
  // scale and size calls neither.
  if (screenWidth != oldWidth || screenHeight != oldHeight) invokeListeners(screenSizeListeners);
}

// A call during a running shake replaces the time left and the intensity; it does not add to them.
void Engine::shakeScreen(double intensity, double duration) {
  shakeTimer = runtime::truncToInt(MS_PER_SEC * duration);
  shakeIntensity = intensity;
  isShaking = true;
}

// Moves the master layer back to the origin, as it would otherwise stay at the last random offset.
void Engine::stopShakingScreen() {
  shakeTimer = 0;
  isShaking = false;
  master->x = 0;
  master->y = 0;
}

void Engine::stepShake() {
  if (!isShaking) return;
  // Time is taken off before the layer moves, so the step that uses it up ends the shake at once.
  // With 25 left and steps of 10, the layer is displaced at 15 and 5, then reset.
  shakeTimer -= STEP_SIZE;
  if (shakeTimer <= 0) {
    stopShakingScreen();
    return;
  }
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r1 = uniform(shakeRandom());
  const double r2 = uniform(shakeRandom());
  // Maps a random number from 0 to 1 onto the range from minus to plus intensity times width. With
  // intensity 0.05, width 640 and r1 0.75, this is 48 - 32 = 16 logical pixels, then multiplied by
  // SCALE.
  master->x = (r1 * 2 * shakeIntensity * screenWidth - shakeIntensity * screenWidth) * SCALE;
  master->y = (r2 * 2 * shakeIntensity * screenHeight - shakeIntensity * screenHeight) * SCALE;
}

void Engine::setStatsVisible(bool) {
  // The frames-per-second meter comes with the kit's meter.
}

}  // namespace quorvel
