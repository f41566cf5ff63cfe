// ScriptScreen: the script API's operations on screen, camera shake, world,
// gravity and pause (ScriptScreen.cpp), registered by name on the Script class
// by describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace kit {
class Point;
}  // namespace kit

namespace quorvel::api {

struct ScriptScreen {
  // Each reads or writes the engine's state. Without an engine the reads
  // that need one answer 0 and the writes do nothing.
  // The view's top-left corner and centre in scene pixels.
  static double getScreenX();
  static double getScreenY();
  static double getScreenXCenter();
  static double getScreenYCenter();
  // The view in game pixels; the stage in device pixels.
  static int32_t getScreenWidth();
  static int32_t getScreenHeight();
  static int32_t getStageWidth();
  static int32_t getStageHeight();
  // Shakes the view by up to `intensity` times the screen size for
  // `duration` seconds.
  static void startShakingScreen(double intensity = 0.05, double duration = 0.5);
  static void stopShakingScreen();
  static void toggleFullScreen();
  // Full screen as the window shows it (the stage's display state), and
  // the switch to or from it; without an engine false, and no switch. Only
  // for the game's C++ scripts: by name they are the engine's.
  static bool isInFullScreen();
  static void setFullScreen(bool on);
  // Ends the process at once with exit code 0; it does not return.
  [[noreturn]] static void exitGame();

  // Gravity in physics units per second squared: kept by the engine for
  // the next world, and given to the scene's world when there is one.
  static void setGravity(double x, double y);
  // A new vector of the world's gravity; without a world, dummyVec set to
  // the engine's gravity (the same object at every call).
  static std::shared_ptr<kit::Point> getGravity();
  static double toPhysicalUnits(double value);
  static double toPixelUnits(double value);
  static void enableContinuousCollisions();
  static void enableDebugDrawing();
  static void disableDebugDrawing();
  // The margins in pixels around the view within which an actor still
  // counts as on screen, each truncated toward zero.
  static void setOffscreenTolerance(double top, double left, double bottom, double right);

  // The engine's pause: ignored during a transition; pauses the pausable
  // actors and tells the pause listeners.
  static void pause();
  static void unpause();
  // Only the engine's flag: no actor is paused, no listener told.
  static void pauseAll();
  static void unpauseAll();
  // The engine's flag, whichever kind of pause set it. Only for the game's
  // C++ scripts: by name it is the engine's isPaused.
  static bool isPaused();
  static void setTimeScale(double scale);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
