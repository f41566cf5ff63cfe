// The engine's fixed-step loop: every displayed frame feeds the accumulator
// (clamped to 200 ms per frame), from which steps of STEP_SIZE ms run, each
// followed by the input's end-of-step reset; then the actors' drawing state
// is brought up to date (dead ones removed) and one drawing pass runs.
//
// A step: the pointer's place, tweens, the physics world's screen box,
// mouse, timed tasks, keys, the updated listeners, the world step, regions,
// the step's collision tables, animations, the actors (updated, culled or
// recycled when they left the view), animated tiles, layer scrolling,
// screen shake.
#include "com/quorvel/engine/EngineLoop.h"

#include <algorithm>

#include <cmath>

#include <box2d/b2_body.h>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "kit/Lib.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

void EngineLoop::describe(EngineClassBuilder& c) {
  c.staticField("STEP_SIZE", &EngineLoop::loop.STEP_SIZE)
      .staticField("elapsedTime", &EngineLoop::loop.elapsedTime)
      .staticField("totalElapsedTime", &EngineLoop::loop.totalElapsedTime)
      .staticField("timeScale", &EngineLoop::loop.timeScale)
      .staticField("mpx", &behavior::Script::s.mpx)
      .staticField("mpy", &behavior::Script::s.mpy)
      .staticField("mrx", &behavior::Script::s.mrx)
      .staticField("mry", &behavior::Script::s.mry);
  c.part(&Engine::mainLoop)
      .field("acc", &EngineLoop::acc)
      .field("lastTime", &EngineLoop::lastTime)
      .field("mx", &EngineLoop::mx)
      .field("my", &EngineLoop::my)
      .field("keyPollOccurred", &EngineLoop::keyPollOccurred)
      .field("tasks", &EngineLoop::tasks)
      .field("disableCollisionList", &EngineLoop::disableCollisionList);
}

namespace {

using models::Actor;

bool bodyActive(const Actor& a) {
  const b2Body* b = a.core.body ? a.core.body->body() : nullptr;
  return b && b->IsEnabled();
}

// The view rectangle in game pixels, widened by the off-screen tolerance.
struct View {
  double left, top, right, bottom;
  static View now() {
    const double x = EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE;
    const double y = EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE;
    return {x - EngineScreen::screen.paddingLeft, y - EngineScreen::screen.paddingTop,
            x + EngineScreen::screen.screenWidth + EngineScreen::screen.paddingRight,
            y + EngineScreen::screen.screenHeight + EngineScreen::screen.paddingBottom};
  }
  bool holds(const Actor& a) const {
    return a.colX + a.cacheWidth >= left && a.colY + a.cacheHeight >= top && a.colX < right && a.colY < bottom;
  }
};

}  // namespace

void EngineLoop::onUpdate() {
  const double now = kit::Lib::getTimer();
  double delta = now - lastTime;
  if (delta > MAX_FRAME_TIME) delta = MAX_FRAME_TIME;
  EngineLoop::loop.elapsedTime = delta;
  acc += delta;
  EngineLoop::loop.totalElapsedTime += runtime::truncToInt(delta);
  if (!engine_.scenes.swapScenes()) return;
  postUpdate(now);
}

void EngineLoop::postUpdate(double now) {
  const int step = EngineLoop::loop.STEP_SIZE;
  // A frame stands for at most MAX_FRAME_TIME, so it never runs more steps
  // than that holds, however far behind the loop is.
  const int limit = std::max(1, static_cast<int>(MAX_FRAME_TIME) / std::max(1, step));
  for (int steps = 0; acc > step && steps < limit; ++steps) {
    try {
      update(step);
    } catch (...) {
      // A failed step ends the frame's steps, and the time it stood for is
      // given up: the next frame must not try to catch up on it.
      acc = std::max(0.0, acc - static_cast<double>(limit) * step);
      lastTime = now;
      throw;
    }
    acc -= step;
    input::Input::update();
  }
  lastTime = now;
  for (const auto& a : EngineActors::ActorWalk(engine_.actors)) {
    if (!a || (a->core.physicsMode == Actor::NORMAL_PHYSICS && !a->core.body)) continue;
    if (a->core.currAnimation && a->core.currAnimation->needsBitmapUpdate()) a->core.currAnimation->updateBitmap();
    if (a->core.dead || a->core.dying) {
      engine_.actors.removeActor(a);
    } else if (a->core.updateMatrix || a->flags.resetOrigin) {
      a->updateDrawingMatrix(true);
      a->core.updateMatrix = a->flags.resetOrigin = false;
    } else if (a->motion.smoothMove && (a->motion.drawX != a->core.realX || a->motion.drawY != a->core.realY)) {
      a->updateDrawingMatrix(true);
    }
  }
  draw();
}

void EngineLoop::update(double elapsed) {
  if (!engine_.scenes.scene) return;
  // Where the pointer is now: a move that came with a press in this frame
  // counts for the press, the hovers and the mouse listeners of this step.
  input::Input::samplePointer();
  kit::Actuate::update();
  // Read once, at the start: whether this step moves the world's screen
  // box, steps the world and places its debug drawing.
  const bool physics = engine_.physics.simulates();
  if (physics) engine_.physics.fitScreenBoundsToView();
  pollPointer();
  walkTasks();
  pollKeys();
  event::EngineListeners::invokeListeners(engine_.listeners.whenUpdatedListeners, elapsed);
  if (physics) engine_.physics.stepWorld();
  engine_.physics.updateRegions(elapsed);
  clearDeadList();
  engine_.physics.clearCollisionPairs();
  models::actor::Animation::updateAll(elapsed);
  updateActors(elapsed);
  // From here on a simulated key calls no key listener at once.
  keyPollOccurred = false;
  stopCollisionsOfTheDead();
  engine_.layerStack.advanceAnimatedTiles(elapsed);
  engine_.layerStack.scrollLayers(elapsed);
  if (physics) engine_.physics.placeDebugLayer();
  engine_.view.stepShake();
}

// Where the mouse went down and up is read by scripts, so it is written
// before the listeners run; a move is a change of the truncated position.
void EngineLoop::pollPointer() {
  const double px = runtime::truncToInt(input::Input::s.mouseX / settings::EngineSettings::s.SCALE);
  const double py = runtime::truncToInt(input::Input::s.mouseY / settings::EngineSettings::s.SCALE);
  if (input::Input::s.mousePressed) {
    behavior::Script::s.mpx = px;
    behavior::Script::s.mpy = py;
    event::EngineListeners::invokeListeners(engine_.listeners.whenMousePressedListeners);
  }
  if (input::Input::s.mouseReleased) {
    behavior::Script::s.mrx = px;
    behavior::Script::s.mry = py;
    event::EngineListeners::invokeListeners(engine_.listeners.whenMouseReleasedListeners);
  }
  if (px != mx || py != my) {
    mx = px;
    my = py;
    event::EngineListeners::invokeListeners(engine_.listeners.whenMouseMovedListeners);
    if (input::Input::s.mouseDown && !input::Input::s.mousePressed)
      event::EngineListeners::invokeListeners(engine_.listeners.whenMouseDraggedListeners);
  }
}

// The controls are taken before the first listener runs: one given its
// first key listener during the poll waits for the next step. The poll
// counts as done only at its end, so that a key one of these listeners
// simulates is never called at once as well: the poll calls it when its
// control is still to come.
void EngineLoop::pollKeys() {
  const event::EngineListeners& lists = engine_.listeners;
  if (lists.hasKeyPressedListeners && lists.whenKeyPressedListeners.isStringMap()) {
    std::vector<std::string> controls;
    for (const auto& [name, list] : lists.whenKeyPressedListeners.asStringMap().items) controls.push_back(name);
    for (const auto& name : controls) {
      const bool pressed = input::Input::pressed(name);
      const bool released = input::Input::released(name);
      if (pressed || released) lists.callKeyListeners(name, pressed, released);
    }
  }
  keyPollOccurred = true;
}

void EngineLoop::clearDeadList() {
  if (disableCollisionList.isArray()) disableCollisionList.asArray().items.clear();
}

void EngineLoop::stopCollisionsOfTheDead() {
  if (!disableCollisionList.isArray()) return;
  for (const auto& v : disableCollisionList.asArray().items)
    if (auto a = v.isObject() ? v.as<Actor>() : nullptr) a->core.handlesCollisions = false;
}

namespace {

// Our own tasks directly; anything else a script put in the list by name.
// Reading it throws nothing: an entry that cannot run (a null a script
// wrote into the list) counts as done, so it leaves the list.
bool taskDone(const Dynamic& task) {
  if (!task.isObject() && !task.isStringMap()) return true;
  if (auto* own = dynamic_cast<behavior::TimedTask*>(task.isObject() ? task.asObject().get() : nullptr))
    return own->done;
  const Dynamic done = task.get("done");
  return (done.isBool() || done.isNumber()) && done.toBool();
}

void advanceTask(const Dynamic& task, int32_t elapsed) {
  if (auto* own = task.isObject() ? dynamic_cast<behavior::TimedTask*>(task.asObject().get()) : nullptr)
    return own->update(elapsed);
  task.callMethod("update", std::vector<Dynamic>{Dynamic(elapsed)});
}

}  // namespace

// In order of registration, the length read again at every element, so a
// task added by a task's function runs in the same walk; a done task is
// removed (its first occurrence) and the walk goes on with the one that
// took its place. It runs while the engine is paused: the tasks themselves
// decide whether they wait.
//
// A text error from a task is traced and the walk goes on, as in every
// listener walk: the task has counted as run, so a failing one-shot task
// is removed rather than failing again at every step. Any other error ends
// the walk and passes to the step, with the list whole: the failing task
// removed when it is done, and the walk's place given back.
void EngineLoop::walkTasks() {
  if (!tasks.isArray()) return;
  // A scene switch from inside a task (enterScene) gives the engine a new
  // list; the rest of the old scene's tasks never run.
  const auto list = tasks.arrayPtr();
  struct Place {
    Engine& engine;
    bool walking;
    int cursor;
    ~Place() {
      engine.mainLoop.inTaskWalk = walking;
      engine.mainLoop.taskCursor = cursor;
    }
  } restore{engine_, inTaskWalk, taskCursor};
  inTaskWalk = true;
  auto dropIfDone = [this](const Dynamic& task) {
    if (taskDone(task)) removeTask(task);
  };
  for (taskCursor = 0; tasks.identity() == list.get() && taskCursor < static_cast<int>(list->items.size());
       ++taskCursor) {
    const Dynamic task = list->items[static_cast<size_t>(taskCursor)];
    try {
      if (!taskDone(task)) advanceTask(task, EngineLoop::loop.STEP_SIZE);
    } catch (const runtime::Error& e) {
      if (!e.isText()) {
        if (tasks.identity() == list.get()) dropIfDone(task);
        throw;
      }
      runtime::trace(Dynamic("Engine::update: " + e.value().toString()));
    } catch (...) {
      if (tasks.identity() == list.get()) dropIfDone(task);
      throw;
    }
    if (tasks.identity() == list.get()) dropIfDone(task);
  }
}

void EngineLoop::updateActors(double elapsed) {
  for (const auto& a : EngineActors::ActorWalk(engine_.actors)) {
    // One recycled or removed by an earlier actor's update is passed over.
    if (!a || a->core.dead || a->recycled || a->core.destroyed) continue;
    const bool normal = a->core.physicsMode == Actor::NORMAL_PHYSICS;
    // Read for each actor: an earlier one's update may move the camera.
    const bool inView = (!normal || bodyActive(*a)) && View::now().holds(*a);
    a->screen.isOnScreenCache = inView || a->core.isHUD;
    bool updating = false;
    if (normal) {
      if (!a->core.body) continue;
      if (a->flags.killLeaveScreen && !inView) {
        engine_.actors.recycleActor(a);
        continue;
      }
      updating = bodyActive(*a) || a->core.alwaysSimulate || a->core.isHUD;
    } else if (a->flags.killLeaveScreen) {
      if (!inView) {
        engine_.actors.recycleActor(a);
        continue;
      }
      updating = true;
    } else {
      updating = inView || a->core.alwaysSimulate || a->core.isHUD;
    }
    if (updating) a->innerUpdate(elapsed, false);
    if (a->core.dead && disableCollisionList.isArray()) disableCollisionList.asArray().items.push_back(Dynamic(a));
  }
}

void EngineLoop::draw() {
  // Cleared however the pass ends: a listener's error ends the frame.
  struct DrawingScope {
    bool& flag;
    explicit DrawingScope(bool& f) : flag(f) { flag = true; }
    ~DrawingScope() { flag = false; }
  } const scope(drawing);
  for (const auto& layer : engine_.layerStack.interactiveLayers)
    if (layer) layer->overlay->graphics->clear();
  engine_.hudLayer->overlay->graphics->clear();
  engine_.transitionLayer->graphics->clear();
  engine_.g->graphics = engine_.transitionLayer->graphics;
  engine_.g->resetGraphicsSettings();
  for (const auto& a : EngineActors::ActorWalk(engine_.actors)) {
    if (!a || !a->identity.layer || !a->listeners.whenDrawingListeners.isArray() ||
        a->listeners.whenDrawingListeners.asArray().items.empty())
      continue;
    engine_.g->graphics = a->identity.layer->overlay->graphics;
    engine_.g->drawActor = true;
    engine_.g->actor = a;
    if (!a->motion.smoothMove) {
      engine_.g->x = a->colX * engine_.g->scaleX;
      engine_.g->y = a->colY * engine_.g->scaleY;
    } else {
      engine_.g->x = (a->motion.drawX - std::floor(a->cacheWidth / 2) - a->currOffsetX) * engine_.g->scaleX;
      engine_.g->y = (a->motion.drawY - std::floor(a->cacheHeight / 2) - a->currOffsetY) * engine_.g->scaleY;
    }
    engine_.g->resetGraphicsSettings();
    try {
      event::EngineListeners::invokeListeners(a->listeners.whenDrawingListeners, engine_.g, 0, 0);
    } catch (...) {
      // A value that ends the frame must not leave the drawing context on
      // this actor's overlay (nor holding the actor) for whatever draws
      // through it before the next frame.
      engine_.g->graphics = engine_.transitionLayer->graphics;
      engine_.g->translateToScreen();
      throw;
    }
  }
  // Tiles are redrawn only where the view moved, or everywhere when an
  // animated tile changed its frame.
  for (const auto& layer : engine_.layerStack.interactiveLayers) {
    if (!layer || !layer->tiles || !(layer->cameraMoved || settings::EngineSettings::s.tileUpdated)) continue;
    layer->tiles->draw(int32_t(EngineScreen::screen.cameraX * layer->scrollFactorX),
                       int32_t(EngineScreen::screen.cameraY * layer->scrollFactorY));
    layer->cameraMoved = false;
  }
  settings::EngineSettings::s.tileUpdated = false;
  engine_.g->graphics = engine_.transitionLayer->graphics;
  engine_.g->translateToScreen();
  engine_.g->resetGraphicsSettings();
  event::EngineListeners::invokeListeners(engine_.listeners.whenDrawingListeners, engine_.g, 0, 0);
  graphics::G::visitStringCache();
  if (engine_.scenes.leave && callTransition(engine_.scenes.leave, "isActive").toBool()) {
    engine_.scenes.leave->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  } else if (engine_.scenes.enter && callTransition(engine_.scenes.enter, "isActive").toBool()) {
    engine_.scenes.enter->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  }
  // The first post-processing pass takes the rest of the frame's drawing.
  if (engine_.view.shaders.isArray() && !engine_.view.shaders.asArray().items.empty() &&
      !engine_.view.shaders.asArray().items.front().isNull())
    engine_.view.shaders.asArray().items.front().callMethod("capture", {});
}

// ---- tasks

void EngineLoop::addTask(const Dynamic& task) {
  // Nothing to run: a null in the list would fail at every step.
  if (task.isNull()) {
    runtime::trace("Tried to add a null task.");
    return;
  }
  tasks.asArray().items.push_back(task);
}

void EngineLoop::removeTask(const Dynamic& task) {
  auto& items = tasks.asArray().items;
  const int at = runtime::indexOf(items, task);
  if (at >= 0) eraseTaskAt(static_cast<size_t>(at));
}

void EngineLoop::eraseTaskAt(size_t at) {
  auto& items = tasks.asArray().items;
  if (at >= items.size()) return;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
  if (inTaskWalk && static_cast<int>(at) <= taskCursor) --taskCursor;
}

}  // namespace quorvel::engine
