// EngineLoop: the fixed-step loop's state — the step length, the frame
// times, the accumulator not yet consumed by steps, the mouse position the
// last step saw, where it was last pressed and released, the timed tasks
// and the actors that died in the step. The class-wide values sit in one
// struct that a restart resets.
//
// The loop itself (onUpdate, postUpdate, update, draw) is the engine's, in
// EngineLoop.cpp.
//
// Depends on: runtime, the script API's class-wide values. Does not: run anything itself.
#pragma once

#include <cstdint>

#include "com/quorvel/engine/EnginePart.h"
#include "com/quorvel/behavior/Script.h"
#include "runtime/Dynamic.h"

namespace quorvel::engine {

struct LoopStatics {
  int STEP_SIZE = 10;            // ms per fixed step
  double elapsedTime = 0;        // last frame's time after the 200 ms clamp
  int32_t totalElapsedTime = 0;  // sum of the truncated frame times
  double timeScale = 1.0;        // written by scripts; the loop does not read it
};

struct EngineLoop {
  static constexpr double MAX_FRAME_TIME = 200;

  static inline LoopStatics loop{};
  static inline int& STEP_SIZE = loop.STEP_SIZE;
  static inline double& elapsedTime = loop.elapsedTime;
  static inline int32_t& totalElapsedTime = loop.totalElapsedTime;
  static inline double& timeScale = loop.timeScale;
  // Where the mouse went down and up last (game pixels over SCALE,
  // truncated), stored by the step. One store with the script API's press
  // and release positions (Script.mpx ...), which its restart zeroes.
  static inline double& mpx = behavior::Script::s.mpx;
  static inline double& mpy = behavior::Script::s.mpy;
  static inline double& mrx = behavior::Script::s.mrx;
  static inline double& mry = behavior::Script::s.mry;

  double lastTime = 0;    // the kit's timer at the last frame
  double acc = 0;         // ms not yet consumed by steps
  double mx = 0, my = 0;  // mouse over SCALE, truncated, as the last step saw it
  bool keyPollOccurred = false;
  runtime::Dynamic tasks = runtime::Dynamic::array();
  // Where the step's walk over `tasks` stands: the index of the task being
  // visited, moved back by every removal at or before it (removeTask, an
  // actor's recycling), so that the walk goes on with the task that took
  // the removed one's place. Meaningful only while `inTaskWalk` is set.
  int taskCursor = 0;
  bool inTaskWalk = false;
  // The actors that were dead after their update in this step: they stop
  // handling collisions at its end. Emptied in place at the next step.
  runtime::Dynamic disableCollisionList = runtime::Dynamic::array();

  // Registers the loop's values by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel::engine
