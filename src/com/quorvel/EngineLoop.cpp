// The engine's fixed-step loop: every displayed frame feeds the accumulator
// (clamped to 200 ms per frame), from which steps of STEP_SIZE ms run, each
// followed by the input's end-of-step reset, then one drawing pass.
#include "com/quorvel/EngineLoop.h"

#include "com/quorvel/Engine.h"
#include "com/quorvel/Input.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/Lib.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"

namespace quorvel {

using runtime::Dynamic;

void EngineLoop::describe(EngineClassBuilder& c) {
  c.staticField("STEP_SIZE", &EngineLoop::STEP_SIZE)
      .staticField("elapsedTime", &EngineLoop::elapsedTime)
      .staticField("totalElapsedTime", &EngineLoop::totalElapsedTime)
      .staticField("timeScale", &EngineLoop::timeScale)
      .field("acc", &EngineLoop::acc)
      .field("lastTime", &EngineLoop::lastTime)
      .field("mx", &EngineLoop::mx)
      .field("my", &EngineLoop::my)
      .staticField("mpx", &EngineLoop::mpx)
      .staticField("mpy", &EngineLoop::mpy)
      .staticField("mrx", &EngineLoop::mrx)
      .staticField("mry", &EngineLoop::mry)
      .field("keyPollOccurred", &EngineLoop::keyPollOccurred)
      .field("tasks", &EngineLoop::tasks);
}

void Engine::onUpdate() {
  const double now = kit::Lib::getTimer();
  double delta = now - lastTime;
  if (delta > MAX_FRAME_TIME) delta = MAX_FRAME_TIME;
  elapsedTime = delta;
  acc += delta;
  totalElapsedTime += runtime::truncToInt(delta);
  if (!swapScenes()) return;
  postUpdate(now);
}

void Engine::postUpdate(double now) {
  while (acc > STEP_SIZE) {
    update(STEP_SIZE);
    acc -= STEP_SIZE;
    Input::update();
  }
  lastTime = now;
  // Actors' drawing state is synchronised here once the actor registry exists.
  draw();
}

void Engine::update(double elapsed) {
  if (!scene) return;
  kit::Actuate::update();
  // The physics world's screen bounds follow the view once physics exists.

  const double px = runtime::truncToInt(Input::mouseX / SCALE);
  const double py = runtime::truncToInt(Input::mouseY / SCALE);
  if (Input::mousePressed) {
    mpx = px;
    mpy = py;
    invokeListeners(whenMousePressedListeners);
  }
  if (Input::mouseReleased) {
    mrx = px;
    mry = py;
    invokeListeners(whenMouseReleasedListeners);
  }
  if (px != mx || py != my) {
    mx = px;
    my = py;
    invokeListeners(whenMouseMovedListeners);
    if (Input::mouseDown && !Input::mousePressed) invokeListeners(whenMouseDraggedListeners);
  }

  // Timed tasks: tasks added during the walk run in the same step.
  for (int i = 0; tasks.isArray() && i < static_cast<int>(tasks.asArray().items.size()); ++i) {
    const Dynamic task = tasks.asArray().items[i];
    bool done = task.get("done").toBool();
    if (!done) {
      task.callMethod("update", std::vector<Dynamic>{Dynamic(STEP_SIZE)});
      done = task.get("done").toBool();
    }
    if (done) {
      removeTask(task);
      --i;
    }
  }

  if (hasKeyPressedListeners && whenKeyPressedListeners.isStringMap()) {
    std::vector<std::string> controls;
    for (const auto& [name, list] : whenKeyPressedListeners.asStringMap().items) controls.push_back(name);
    for (const auto& name : controls) {
      const bool pressed = Input::pressed(name);
      const bool released = Input::released(name);
      if (!pressed && !released) continue;
      const auto& items = whenKeyPressedListeners.asStringMap().items;
      if (auto at = items.find(name); at != items.end()) invokeListeners3(at->second, pressed, released);
    }
  }
  keyPollOccurred = true;

  invokeListeners2(whenUpdatedListeners, elapsed);

  // Physics, regions and collision tables step here, before the shared
  // animation clocks, as those subsystems arrive.
  models::actor::Animation::updateAll(elapsed);
  // Actors and animated tiles step here as they arrive.
  keyPollOccurred = false;

  stepShake();
}

void Engine::draw() {
  // The layers' overlays are cleared here too once layers exist.
  hudLayer->overlay->graphics->clear();
  transitionLayer->graphics->clear();
  g->graphics = transitionLayer->graphics;
  g->resetGraphicsSettings();
  // Actors with drawing listeners draw here, each on its layer's overlay
  // with g anchored to it, once the actor registry exists; then the changed
  // tile layers are redrawn once layers exist.
  EngineSettings::s.tileUpdated = false;
  g->graphics = transitionLayer->graphics;
  g->translateToScreen();
  g->resetGraphicsSettings();
  invokeListeners4(whenDrawingListeners, g, 0, 0);
  graphics::G::visitStringCache();
  if (leave && callTransition(leave, "isActive").toBool()) {
    leave->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  } else if (enter && callTransition(enter, "isActive").toBool()) {
    enter->callMethod("draw", std::vector<Dynamic>{Dynamic()});
  }
}

}  // namespace quorvel
