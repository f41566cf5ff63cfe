// EngineLoop: the fixed-step loop's state — the step length, the frame
// times, the accumulator not yet consumed by steps, the mouse position the
// last step saw, the timed tasks and the actors that died in the step. The
// class-wide values sit in one struct (EngineLoop::loop) that a restart
// resets. Where the mouse went down and up last is the script API's value
// (behavior::Script::s.mpx ...), which the step writes.
//
// The engine holds the loop as `mainLoop`; the loop itself (onUpdate,
// postUpdate, update, draw) and the tasks are in EngineLoop.cpp.
//
// Depends on: runtime. Does not: load or switch scenes (the scene switch
// does, and the loop asks it for the frame's swap).
#pragma once

#include <cstdint>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel::engine {

struct LoopStatics {
  int STEP_SIZE = 10;      // ms per fixed step
  double elapsedTime = 0;  // last frame's time after the 200 ms clamp
  // The sum of the truncated frame times, in 64 bits so that a month of
  // running cannot overflow it; the tweens run on it.
  int64_t totalElapsedMilliseconds = 0;
  double timeScale = 1.0;  // written by scripts; the loop does not read it

  // The sum as scripts read it by name: the 32-bit integer, wrapped as the
  // kit's timer wraps, so that differences of two readings stay right.
  int32_t totalElapsedTime() const;
};

class EngineLoop {
 public:
  explicit EngineLoop(Engine& engine) : engine_(engine) {}
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

  static constexpr double MAX_FRAME_TIME = 200;

  static inline LoopStatics loop{};

  // Engine time in seconds: the tween kit's clock, which stands still
  // while the engine's does.
  static double engineSeconds();

  double lastTime = 0;    // the kit's 32-bit timer at the last frame
  double acc = 0;         // ms not yet consumed by steps
  double mx = 0, my = 0;  // mouse over SCALE, truncated, as the last step saw it
  // Set from the end of the step's key poll until the step's actors have
  // been updated: a key simulated then is too late for the poll, so the
  // input calls its listeners at once and reports it again in the next
  // step.
  bool keyPollOccurred = false;
  runtime::Dynamic tasks = runtime::Dynamic::array();
  // Where the step's walk over `tasks` stands: the index of the task being
  // visited, moved back by every removal at or before it (removeTask, an
  // actor's recycling), so that the walk goes on with the task that took
  // the removed one's place. Meaningful only while `inTaskWalk` is set.
  int taskCursor = 0;
  bool inTaskWalk = false;
  // True while `draw` runs: the drawing listeners it calls must not swap
  // the display objects or the drawing context it is drawing with.
  bool drawing = false;
  // The actors that were dead after their update in this step: they stop
  // handling collisions at its end. Emptied in place at the next step.
  runtime::Dynamic disableCollisionList = runtime::Dynamic::array();

  // Registers the loop's values by name on the engine's class.
  static void describe(EngineClassBuilder& c);

  // ---- the main loop (EngineLoop.cpp)
  void onUpdate();
  void postUpdate(double now);
  void update(double elapsed);
  void draw();
  // The step's actor pass: each live actor updated, or culled when out of
  // view, or recycled when it left the view and asked to be.
  void updateActors(double elapsed);
  // The step's walk over `tasks`.
  void walkTasks();
  void addTask(const runtime::Dynamic& task);
  // Removes the task's first occurrence.
  void removeTask(const runtime::Dynamic& task);
  // Every removal from `tasks` goes through here, so that the step's walk
  // over them keeps its place.
  void eraseTaskAt(size_t at);

 private:
  // The step's pointer listeners: pressed, released, moved, dragged.
  void pollPointer();
  // The step's key poll: each control with key listeners that was pressed
  // or released since the last step calls them.
  void pollKeys();
  // The step's list of dead actors: emptied at its start, and at its end
  // each of them stops handling collisions.
  void clearDeadList();
  void stopCollisionsOfTheDead();

  Engine& engine_;
};

}  // namespace quorvel::engine
