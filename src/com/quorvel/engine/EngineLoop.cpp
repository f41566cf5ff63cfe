// The engine's fixed-step loop: every displayed frame feeds the accumulator
// (clamped to 200 ms per frame), from which steps of STEP_SIZE ms run, each
// followed by the input's end-of-step reset; then the actors' drawing state
// is brought up to date (dead ones removed) and one drawing pass runs.
//
// A step: tweens, the physics world's screen box, mouse, timed tasks, keys,
// the updated listeners, the world step, regions, the step's collision
// tables, animations, the actors (updated, culled or recycled when they
// left the view), animated tiles, layer scrolling, screen shake.
#include "com/quorvel/engine/EngineLoop.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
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
      .field("acc", &EngineLoop::acc)
      .field("lastTime", &EngineLoop::lastTime)
      .field("mx", &EngineLoop::mx)
      .field("my", &EngineLoop::my)
      .staticField("mpx", &behavior::Script::s.mpx)
      .staticField("mpy", &behavior::Script::s.mpy)
      .staticField("mrx", &behavior::Script::s.mrx)
      .staticField("mry", &behavior::Script::s.mry)
      .field("keyPollOccurred", &EngineLoop::keyPollOccurred)
      .field("tasks", &EngineLoop::tasks)
      .field("disableCollisionList", &EngineLoop::disableCollisionList);
}

namespace {

using models::Actor;

bool bodyActive(const Actor& a) {
  const b2Body* b = a.body ? a.body->body() : nullptr;
  return b && b->IsEnabled();
}

// The view rectangle in game pixels, widened by the off-screen tolerance.
struct View {
  double left, top, right, bottom;
  static View now() {
    const double x = EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE;
    const double y = EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE;
    return {x - EngineScreen::screen.paddingLeft, y - EngineScreen::screen.paddingTop, x + EngineScreen::screen.screenWidth + EngineScreen::screen.paddingRight,
            y + EngineScreen::screen.screenHeight + EngineScreen::screen.paddingBottom};
  }
  bool holds(const Actor& a) const {
    return a.colX + a.cacheWidth >= left && a.colY + a.cacheHeight >= top && a.colX < right && a.colY < bottom;
  }
};

}  // namespace

void Engine::onUpdate() {
  const double now = kit::Lib::getTimer();
  double delta = now - lastTime;
  if (delta > MAX_FRAME_TIME) delta = MAX_FRAME_TIME;
  EngineLoop::loop.elapsedTime = delta;
  acc += delta;
  EngineLoop::loop.totalElapsedTime += runtime::truncToInt(delta);
  if (!swapScenes()) return;
  postUpdate(now);
}

void Engine::postUpdate(double now) {
  while (acc > EngineLoop::loop.STEP_SIZE) {
    update(EngineLoop::loop.STEP_SIZE);
    acc -= EngineLoop::loop.STEP_SIZE;
    input::Input::update();
  }
  lastTime = now;
  for (const auto& a : ActorWalk(*this)) {
    if (!a || (a->physicsMode == Actor::NORMAL_PHYSICS && !a->body)) continue;
    if (a->currAnimation && a->currAnimation->needsBitmapUpdate()) a->currAnimation->updateBitmap();
    if (a->dead || a->dying) {
      removeActor(a);
    } else if (a->updateMatrix || a->resetOrigin) {
      a->updateDrawingMatrix(true);
      a->updateMatrix = a->resetOrigin = false;
    } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
      a->updateDrawingMatrix(true);
    }
  }
  draw();
}

void Engine::update(double elapsed) {
  if (!scene) return;
  kit::Actuate::update();
  const bool physics = !settings::EngineSettings::s.NO_PHYSICS && world;
  if (physics) {
    const double lowerX = (EngineScreen::screen.cameraX / settings::EngineSettings::s.SCALE - EngineScreen::screen.paddingLeft) / settings::EngineSettings::s.physicsScale;
    const double lowerY = (EngineScreen::screen.cameraY / settings::EngineSettings::s.SCALE - EngineScreen::screen.paddingTop) / settings::EngineSettings::s.physicsScale;
    world->setScreenBounds(lowerX, lowerY, lowerX + (EngineScreen::screen.paddingLeft + EngineScreen::screen.screenWidth + EngineScreen::screen.paddingRight) / settings::EngineSettings::s.physicsScale,
                           lowerY + (EngineScreen::screen.paddingTop + EngineScreen::screen.screenHeight + EngineScreen::screen.paddingBottom) / settings::EngineSettings::s.physicsScale);
  }

  const double px = runtime::truncToInt(input::Input::mouseX / settings::EngineSettings::s.SCALE);
  const double py = runtime::truncToInt(input::Input::mouseY / settings::EngineSettings::s.SCALE);
  if (input::Input::mousePressed) {
    behavior::Script::s.mpx = px;
    behavior::Script::s.mpy = py;
    EngineListeners::invokeListeners(listeners.whenMousePressedListeners);
  }
  if (input::Input::mouseReleased) {
    behavior::Script::s.mrx = px;
    behavior::Script::s.mry = py;
    EngineListeners::invokeListeners(listeners.whenMouseReleasedListeners);
  }
  if (px != mx || py != my) {
    mx = px;
    my = py;
    EngineListeners::invokeListeners(listeners.whenMouseMovedListeners);
    if (input::Input::mouseDown && !input::Input::mousePressed) EngineListeners::invokeListeners(listeners.whenMouseDraggedListeners);
  }

  walkTasks();

  if (listeners.hasKeyPressedListeners && listeners.whenKeyPressedListeners.isStringMap()) {
    std::vector<std::string> controls;
    for (const auto& [name, list] : listeners.whenKeyPressedListeners.asStringMap().items) controls.push_back(name);
    for (const auto& name : controls) {
      const bool pressed = input::Input::pressed(name);
      const bool released = input::Input::released(name);
      if (!pressed && !released) continue;
      const auto& items = listeners.whenKeyPressedListeners.asStringMap().items;
      if (auto at = items.find(name); at != items.end()) EngineListeners::invokeListeners(at->second, pressed, released);
    }
  }
  keyPollOccurred = true;

  EngineListeners::invokeListeners(listeners.whenUpdatedListeners, elapsed);

  if (physics) {
    world->step(0.01f, 3, 3);
    world->world().ClearForces();
    if (Engine::s.DEBUG_DRAW) world->drawDebugData();
  }
  // Every region's own step; a copy, as a region's listener may remove a
  // region.
  if (regions.isIntMap()) {
    const auto held = regions.asIntMap().items;
    for (const auto& [id, value] : held)
      if (auto region = value.isObject() ? value.as<models::Region>() : nullptr) region->innerUpdate(elapsed, true);
  }

  if (disableCollisionList.isArray()) disableCollisionList.asArray().items.clear();
  if (collisionPairs.isIntMap()) collisionPairs.asIntMap().items.clear();

  models::actor::Animation::updateAll(elapsed);

  updateActors(elapsed);

  keyPollOccurred = false;
  if (disableCollisionList.isArray())
    for (const auto& v : disableCollisionList.asArray().items)
      if (auto a = v.isObject() ? v.as<Actor>() : nullptr) a->handlesCollisions = false;

  if (animatedTiles)
    for (const auto& tile : *animatedTiles) {
      if (!tile) continue;
      tile->update(elapsed);
      if (tile->updateSource) settings::EngineSettings::s.tileUpdated = true;
    }
  if (layers) {
    // A copy: the table may change while the layers move.
    const auto held = *layers;
    for (const auto& [id, layer] : held)
      if (layer) layer->updatePosition(EngineScreen::screen.cameraX, EngineScreen::screen.cameraY, elapsed);
  }

  if (physics && Engine::s.DEBUG_DRAW) {
    debugLayer->x = -EngineScreen::screen.cameraX;
    debugLayer->y = -EngineScreen::screen.cameraY;
  }
  stepShake();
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
void Engine::walkTasks() {
  if (!tasks.isArray()) return;
  // A scene switch from inside a task (enterScene) gives the engine a new
  // list; the rest of the old scene's tasks never run.
  const auto list = tasks.arrayPtr();
  struct Place {
    Engine& engine;
    bool walking;
    int cursor;
    ~Place() {
      engine.inTaskWalk = walking;
      engine.taskCursor = cursor;
    }
  } restore{*this, inTaskWalk, taskCursor};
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

void Engine::updateActors(double elapsed) {
  for (const auto& a : ActorWalk(*this)) {
    // One recycled or removed by an earlier actor's update is passed over.
    if (!a || a->dead || a->recycled || a->destroyed) continue;
    const bool normal = a->physicsMode == Actor::NORMAL_PHYSICS;
    // Read for each actor: an earlier one's update may move the camera.
    const bool inView = (!normal || bodyActive(*a)) && View::now().holds(*a);
    a->isOnScreenCache = inView || a->isHUD;
    bool updating = false;
    if (normal) {
      if (!a->body) continue;
      if (a->killLeaveScreen && !inView) {
        recycleActor(a);
        continue;
      }
      updating = bodyActive(*a) || a->alwaysSimulate || a->isHUD;
    } else if (a->killLeaveScreen) {
      if (!inView) {
        recycleActor(a);
        continue;
      }
      updating = true;
    } else {
      updating = inView || a->alwaysSimulate || a->isHUD;
    }
    if (updating) a->innerUpdate(elapsed, false);
    if (a->dead && disableCollisionList.isArray()) disableCollisionList.asArray().items.push_back(Dynamic(a));
  }
}

void Engine::draw() {
  for (const auto& layer : interactiveLayers)
    if (layer) layer->overlay->graphics->clear();
  hudLayer->overlay->graphics->clear();
  transitionLayer->graphics->clear();
  g->graphics = transitionLayer->graphics;
  g->resetGraphicsSettings();
  for (const auto& a : ActorWalk(*this)) {
    if (!a || !a->layer || !a->whenDrawingListeners.isArray() || a->whenDrawingListeners.asArray().items.empty())
      continue;
    g->graphics = a->layer->overlay->graphics;
    g->drawActor = true;
    g->actor = a;
    if (!a->smoothMove) {
      g->x = a->colX * g->scaleX;
      g->y = a->colY * g->scaleY;
    } else {
      g->x = (a->drawX - std::floor(a->cacheWidth / 2) - a->currOffsetX) * g->scaleX;
      g->y = (a->drawY - std::floor(a->cacheHeight / 2) - a->currOffsetY) * g->scaleY;
    }
    g->resetGraphicsSettings();
    try {
      EngineListeners::invokeListeners(a->whenDrawingListeners, g, 0, 0);
    } catch (...) {
      // A value that ends the frame must not leave the drawing context on
      // this actor's overlay (nor holding the actor) for whatever draws
      // through it before the next frame.
      g->graphics = transitionLayer->graphics;
      g->translateToScreen();
      throw;
    }
  }
  // Tiles are redrawn only where the view moved, or everywhere when an
  // animated tile changed its frame.
  for (const auto& layer : interactiveLayers) {
    if (!layer || !layer->tiles || !(layer->cameraMoved || settings::EngineSettings::s.tileUpdated)) continue;
    layer->tiles->draw(int32_t(EngineScreen::screen.cameraX * layer->scrollFactorX), int32_t(EngineScreen::screen.cameraY * layer->scrollFactorY));
    layer->cameraMoved = false;
  }
  settings::EngineSettings::s.tileUpdated = false;
  g->graphics = transitionLayer->graphics;
  g->translateToScreen();
  g->resetGraphicsSettings();
  EngineListeners::invokeListeners(listeners.whenDrawingListeners, g, 0, 0);
  graphics::G::visitStringCache();
  if (leave && callTransition(leave, "isActive").toBool()) {
    leave->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  } else if (enter && callTransition(enter, "isActive").toBool()) {
    enter->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  }
  // The first post-processing pass takes the rest of the frame's drawing.
  if (shaders.isArray() && !shaders.asArray().items.empty() && !shaders.asArray().items.front().isNull())
    shaders.asArray().items.front().callMethod("capture", {});
}

}  // namespace quorvel::engine
