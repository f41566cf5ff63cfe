// The script API's operations on the screen, the physics world and pause:
// each reads or writes the engine's state and keeps none of its own.
#include <box2d/b2_world.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/app/Application.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

constexpr double DEFAULT_SHAKE_INTENSITY = 0.05;
constexpr double DEFAULT_SHAKE_SECONDS = 0.5;

double viewLeft() { return engine::EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE; }
double viewTop() { return engine::EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE; }

void clearDebugPicture() {
  if (!settings::EngineSettings::s.NO_PHYSICS && engine::Engine::s.debugDrawer) engine::Engine::s.debugDrawer->clear();
}

}  // namespace

double Script::getScreenX() { return viewLeft(); }

double Script::getScreenY() { return viewTop(); }

double Script::getScreenXCenter() { return viewLeft() + engine::EngineScreen::screen.screenWidth * 0.5; }

double Script::getScreenYCenter() { return viewTop() + engine::EngineScreen::screen.screenHeight * 0.5; }

int32_t Script::getScreenWidth() { return engine::EngineScreen::screen.screenWidth; }

int32_t Script::getScreenHeight() { return engine::EngineScreen::screen.screenHeight; }

int32_t Script::getStageWidth() { return engine::Engine::s.stage ? engine::Engine::s.stage->stageWidth : 0; }

int32_t Script::getStageHeight() { return engine::Engine::s.stage ? engine::Engine::s.stage->stageHeight : 0; }

void Script::startShakingScreen(double intensity, double duration) {
  if (auto e = s.engine.lock()) e->shakeScreen(intensity, duration);
}

void Script::stopShakingScreen() {
  if (auto e = s.engine.lock()) e->stopShakingScreen();
}

void Script::toggleFullScreen() {
  if (auto e = s.engine.lock()) e->toggleFullScreen();
}

void Script::exitGame() {
  // Ending the process here would skip what the application does when
  // its loop ends: saved data written, audio and the window shut down.
  if (auto* app = kit::Application::current()) {
    app->quit(0);
    return;
  }
  runtime::trace(Dynamic("exitGame: there is no running application to end"));
}

void Script::setGravity(double x, double y) {
  auto e = s.engine.lock();
  if (!e) return;
  e->gravityX = x;
  e->gravityY = y;
  if (e->world) e->world->world().SetGravity(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
}

std::shared_ptr<kit::Point> Script::getGravity() {
  auto e = s.engine.lock();
  if (e && e->world) {
    const b2Vec2 gravity = e->world->world().GetGravity();
    return std::make_shared<kit::Point>(gravity.x, gravity.y);
  }
  // A script may have written null into the scratch vector by name.
  if (!dummyVec) dummyVec = std::make_shared<kit::Point>();
  dummyVec->setTo(e ? e->gravityX : 0, e ? e->gravityY : 0);
  return dummyVec;
}

double Script::toPhysicalUnits(double value) { return engine::Engine::toPhysicalUnits(value); }

double Script::toPixelUnits(double value) { return engine::Engine::toPixelUnits(value); }

void Script::enableContinuousCollisions() {
  auto e = s.engine.lock();
  if (e && e->world) e->world->world().SetContinuousPhysics(true);
}

void Script::enableDebugDrawing() {
  engine::Engine::s.DEBUG_DRAW = true;
  clearDebugPicture();
}

void Script::disableDebugDrawing() {
  engine::Engine::s.DEBUG_DRAW = false;
  clearDebugPicture();
}

void Script::setOffscreenTolerance(double top, double left, double bottom, double right) {
  engine::Engine::setOffscreenTolerance(runtime::truncToInt(top), runtime::truncToInt(left), runtime::truncToInt(bottom),
                                runtime::truncToInt(right));
}

void Script::pause() {
  if (auto e = s.engine.lock()) e->pause();
}

void Script::unpause() {
  if (auto e = s.engine.lock()) e->unpause();
}

void Script::pauseAll() { settings::EngineSettings::s.paused = true; }

void Script::unpauseAll() { settings::EngineSettings::s.paused = false; }

void Script::setTimeScale(double scale) { engine::EngineLoop::loop.timeScale = scale; }

void Script::describeScreen(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("getScreenX", &Script::getScreenX)
      .staticMethod("getScreenY", &Script::getScreenY)
      .staticMethod("getScreenXCenter", &Script::getScreenXCenter)
      .staticMethod("getScreenYCenter", &Script::getScreenYCenter)
      .staticMethod("getScreenWidth", &Script::getScreenWidth)
      .staticMethod("getScreenHeight", &Script::getScreenHeight)
      .staticMethod("getStageWidth", &Script::getStageWidth)
      .staticMethod("getStageHeight", &Script::getStageHeight)
      // Missing or null arguments take the usual shake.
      .staticMethod("startShakingScreen",
                    +[](const Dynamic& intensity, const Dynamic& duration) {
                      startShakingScreen(intensity.isNull() ? DEFAULT_SHAKE_INTENSITY : intensity.toFloat(),
                                         duration.isNull() ? DEFAULT_SHAKE_SECONDS : duration.toFloat());
                    })
      .staticMethod("stopShakingScreen", &Script::stopShakingScreen)
      .staticMethod("toggleFullScreen", &Script::toggleFullScreen)
      .staticMethod("exitGame", &Script::exitGame)
      .staticMethod("setGravity", &Script::setGravity)
      .staticMethod("getGravity", &Script::getGravity)
      .staticMethod("toPhysicalUnits", &Script::toPhysicalUnits)
      .staticMethod("toPixelUnits", &Script::toPixelUnits)
      .staticMethod("enableContinuousCollisions", &Script::enableContinuousCollisions)
      .staticMethod("enableDebugDrawing", &Script::enableDebugDrawing)
      .staticMethod("disableDebugDrawing", &Script::disableDebugDrawing)
      .staticMethod("setOffscreenTolerance", &Script::setOffscreenTolerance)
      .staticMethod("pause", &Script::pause)
      .staticMethod("unpause", &Script::unpause)
      .staticMethod("pauseAll", &Script::pauseAll)
      .staticMethod("unpauseAll", &Script::unpauseAll)
      .staticMethod("setTimeScale", &Script::setTimeScale);
}

}  // namespace quorvel::behavior
