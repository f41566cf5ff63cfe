// The script API's operations on the screen, the physics world and pause:
// each reads or writes the engine's state and keeps none of its own.
#include <box2d/b2_world.h>

#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/engine/Engine.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/app/Application.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;

namespace {

// This and the next value repeat the default arguments in the header. C++ callers get the header's
// pair and calls by name get this one through describe(), so change both pairs together.
constexpr double DEFAULT_SHAKE_INTENSITY = 0.05;
constexpr double DEFAULT_SHAKE_SECONDS = 0.5;

// The camera position is in scaled pixels, and dividing by SCALE turns it into scene pixels:
// cameraX 300 at SCALE 2 gives 150. It is read from the static screen state, so no engine has to
// be locked.
double viewLeft() { return engine::EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE; }
double viewTop() { return engine::EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE; }

// The drawer may be null and has no part in a game without physics, so both are tested before the
// clear. The two debug switches below share this step.
void clearDebugPicture() {
  if (!settings::EngineSettings::s.NO_PHYSICS && engine::Engine::s.debugDrawer) engine::Engine::s.debugDrawer->clear();
}

}  // namespace

double ScriptScreen::getScreenX() { return viewLeft(); }

double ScriptScreen::getScreenY() { return viewTop(); }

// Only the camera offset is divided by SCALE, because screenWidth is already in game pixels. With
// cameraX 300, SCALE 2 and a width of 640 the centre is 150 + 320 = 470; an odd width keeps its
// half pixel.
double ScriptScreen::getScreenXCenter() { return viewLeft() + engine::EngineScreen::screen.screenWidth * 0.5; }

double ScriptScreen::getScreenYCenter() { return viewTop() + engine::EngineScreen::screen.screenHeight * 0.5; }

int32_t ScriptScreen::getScreenWidth() { return engine::EngineScreen::screen.screenWidth; }

int32_t ScriptScreen::getScreenHeight() { return engine::EngineScreen::screen.screenHeight; }

// Asks the stage rather than the view, so the result can differ from getScreenWidth(). It is 0
// while there is no stage.
int32_t ScriptScreen::getStageWidth() { return engine::Engine::s.stage ? engine::Engine::s.stage->stageWidth : 0; }

int32_t ScriptScreen::getStageHeight() { return engine::Engine::s.stage ? engine::Engine::s.stage->stageHeight : 0; }

// Script::s.engine does not own the engine. Locking it keeps the engine alive for the length of
// the call, and once the engine is gone the call does nothing; the other operations that need an
// engine follow the same pattern.
void ScriptScreen::startShakingScreen(double intensity, double duration) {
  if (auto e = Script::s.engine.lock()) e->view.shakeScreen(intensity, duration);
}

void ScriptScreen::stopShakingScreen() {
  if (auto e = Script::s.engine.lock()) e->view.stopShakingScreen();
}

void ScriptScreen::toggleFullScreen() {
  if (auto e = Script::s.engine.lock()) e->view.toggleFullScreen();
}

bool ScriptScreen::isInFullScreen() {
  auto e = Script::s.engine.lock();
  return e && e->view.isInFullScreen();
}

void ScriptScreen::setFullScreen(bool on) {
  if (auto e = Script::s.engine.lock()) e->view.setFullScreen(on);
}

void ScriptScreen::exitGame() {
  // At once, from inside the frame: every save the game made is already on
  // disk (a flush returns only once its file is written and synced), and
  // the operating system reclaims the window, the audio device and memory.
  kit::Application::endProcessNow(0);
}

// The engine's copy is written first and needs no world, so a call made before a world exists is
// not lost. The world takes floats: with one present, 0.1 is read back by getGravity() as the
// float nearest to 0.1.
void ScriptScreen::setGravity(double x, double y) {
  auto e = Script::s.engine.lock();
  if (!e) return;
  e->scenes.gravityX = x;
  e->scenes.gravityY = y;
  if (e->physics.world) e->physics.world->world().SetGravity(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
}

std::shared_ptr<kit::Point> ScriptScreen::getGravity() {
  auto e = Script::s.engine.lock();
  // The live world is asked first, since it holds the gravity in force. This branch returns a
  // fresh point, which the caller may keep or change without touching the world.
  if (e && e->physics.world) {
    const b2Vec2 gravity = e->physics.world->world().GetGravity();
    return std::make_shared<kit::Point>(gravity.x, gravity.y);
  }
  // A script may have written null into the scratch vector by name.
  if (!Script::dummyVec) Script::dummyVec = std::make_shared<kit::Point>();
  // This result is the shared scratch vector, so a later use of it changes what an earlier caller
  // still holds; copy the coordinates to keep them. Without an engine both are 0.
  Script::dummyVec->setTo(e ? e->scenes.gravityX : 0, e ? e->scenes.gravityY : 0);
  return Script::dummyVec;
}

double ScriptScreen::toPhysicalUnits(double value) { return engine::Engine::toPhysicalUnits(value); }

double ScriptScreen::toPixelUnits(double value) { return engine::Engine::toPixelUnits(value); }

// Acts on the present world only and, unlike setGravity(), stores nothing for a later one. A call
// made before the scene has its world therefore has no effect.
void ScriptScreen::enableContinuousCollisions() {
  auto e = Script::s.engine.lock();
  if (e && e->physics.world) e->physics.world->world().SetContinuousPhysics(true);
}

// The flag is static, so it is set even when no engine runs. The clear makes the debug picture
// start empty.
void ScriptScreen::enableDebugDrawing() {
  engine::Engine::s.DEBUG_DRAW = true;
  clearDebugPicture();
}

// The clear removes what was drawn while the flag was on, which switching the flag alone would not
// do.
void ScriptScreen::disableDebugDrawing() {
  engine::Engine::s.DEBUG_DRAW = false;
  clearDebugPicture();
}

// Mind the order: top, left, bottom, right. Fractions are dropped, not rounded, so 10.9 becomes 10
// and -10.9 becomes -10.
void ScriptScreen::setOffscreenTolerance(double top, double left, double bottom, double right) {
  engine::EngineScreen::setOffscreenTolerance(runtime::truncToInt(top), runtime::truncToInt(left),
                                              runtime::truncToInt(bottom), runtime::truncToInt(right));
}

void ScriptScreen::pause() {
  if (auto e = Script::s.engine.lock()) e->pause();
}

void ScriptScreen::unpause() {
  if (auto e = Script::s.engine.lock()) e->unpause();
}

// Writes a static setting, so it takes effect without an engine, where pause() would do nothing.
void ScriptScreen::pauseAll() { settings::EngineSettings::s.paused = true; }

void ScriptScreen::unpauseAll() { settings::EngineSettings::s.paused = false; }

bool ScriptScreen::isPaused() { return engine::Engine::isPaused(); }

// The scale belongs to the static loop and not to an engine, so it can be set before one exists.
// It is stored as given.
void ScriptScreen::setTimeScale(double scale) { engine::EngineLoop::loop.timeScale = scale; }

// The strings are the names scripts call, so renaming one breaks scripts while renaming the C++
// method does not. isInFullScreen, setFullScreen and isPaused are left out because those names
// belong to the engine.
void ScriptScreen::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("getScreenX", &ScriptScreen::getScreenX)
      .staticMethod("getScreenY", &ScriptScreen::getScreenY)
      .staticMethod("getScreenXCenter", &ScriptScreen::getScreenXCenter)
      .staticMethod("getScreenYCenter", &ScriptScreen::getScreenYCenter)
      .staticMethod("getScreenWidth", &ScriptScreen::getScreenWidth)
      .staticMethod("getScreenHeight", &ScriptScreen::getScreenHeight)
      .staticMethod("getStageWidth", &ScriptScreen::getStageWidth)
      .staticMethod("getStageHeight", &ScriptScreen::getStageHeight)
      // Missing or null arguments take the usual shake.
      .staticMethod(
          "startShakingScreen",
          +[](const Dynamic& intensity, const Dynamic& duration) {
            // Each argument is replaced on its own: a call with only 0.1 shakes at 0.1 for 0.5
            // seconds. An explicit 0 is not null and is passed on as 0.
            startShakingScreen(intensity.isNull() ? DEFAULT_SHAKE_INTENSITY : intensity.toFloat(),
                               duration.isNull() ? DEFAULT_SHAKE_SECONDS : duration.toFloat());
          })
      .staticMethod("stopShakingScreen", &ScriptScreen::stopShakingScreen)
      .staticMethod("toggleFullScreen", &ScriptScreen::toggleFullScreen)
      .staticMethod("exitGame", &ScriptScreen::exitGame)
      .staticMethod("setGravity", &ScriptScreen::setGravity)
      .staticMethod("getGravity", &ScriptScreen::getGravity)
      .staticMethod("toPhysicalUnits", &ScriptScreen::toPhysicalUnits)
      .staticMethod("toPixelUnits", &ScriptScreen::toPixelUnits)
      .staticMethod("enableContinuousCollisions", &ScriptScreen::enableContinuousCollisions)
      .staticMethod("enableDebugDrawing", &ScriptScreen::enableDebugDrawing)
      .staticMethod("disableDebugDrawing", &ScriptScreen::disableDebugDrawing)
      .staticMethod("setOffscreenTolerance", &ScriptScreen::setOffscreenTolerance)
      .staticMethod("pause", &ScriptScreen::pause)
      .staticMethod("unpause", &ScriptScreen::unpause)
      .staticMethod("pauseAll", &ScriptScreen::pauseAll)
      .staticMethod("unpauseAll", &ScriptScreen::unpauseAll)
      .staticMethod("setTimeScale", &ScriptScreen::setTimeScale);
}

}  // namespace quorvel::api
