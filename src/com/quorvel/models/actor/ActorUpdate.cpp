// The actor's per-step update: pointer input into mouse-over events, the
// contacts into collision events, the body (or the simple motion) into the
// logical position, the animation advanced and the when-updated and
// position listeners told. Also whether the actor is on screen, in the
// scene and under the pointer.
#include <cmath>

#include <box2d/box2d.h>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"

namespace quorvel::models {

namespace {

constexpr int32_t GROUP_KEY_OFFSET = 1000000;
constexpr const char* WALKER = "Actor listeners";
using Table = ActorEngine::TypeGroupTable;

bool hasListeners(const runtime::Dynamic& list) {
  if (list.isNull()) return false;
  const runtime::DynArray* items = list.arrayOrNull();
  return !(items ? items : &list.asArray())->items.empty();
}

ActorEngine* engineOf(const Actor& a) { return a.core.engine ? a.core.engine : ActorEngine::current(); }

runtime::Dynamic engineList(const Actor& a, Table table, int32_t key) {
  ActorEngine* e = engineOf(a);
  return e ? e->typeGroupListeners(table, runtime::Dynamic(key)) : runtime::Dynamic();
}

// Whether the engine keeps listeners of that table for the actor's type or
// group.
bool engineListens(const Actor& a, Table table) {
  ActorEngine* e = engineOf(a);
  return e && e->hasTypeGroupListeners(table, a.core.typeID, a.groupID + GROUP_KEY_OFFSET);
}

b2Body* liveBody(const Actor& a) {
  if (settings::EngineSettings::s.NO_PHYSICS || a.core.physicsMode != Actor::NORMAL_PHYSICS || !a.core.body)
    return nullptr;
  return a.core.body->body();
}

// Under normal physics an actor whose body is switched off is nowhere.
bool bodyOff(const Actor& a) {
  b2Body* b = liveBody(a);
  return b && !b->IsEnabled();
}

}  // namespace

void Actor::updateMouseState() {
  if (!hasListeners(listeners.mouseOverListeners)) return;
  const bool over = isMouseOver();
  const settings::PointerState pointer = ActorEngine::pointerOf(core.engine);
  if (core.mouseState <= 0 && over) {
    core.mouseState = 1;
    // A press that came with the pointer (a tap on a touchscreen, a flick
    // and a click) went down over the actor, and a button that acts on the
    // press must not miss it: the arrival shows now, the press on the next
    // update, and a release that came with them on the one after.
    core.pressDue = pointer.mousePressed;
    core.releaseDue = pointer.mousePressed && pointer.mouseReleased && !pointer.mouseDown;
  } else if (core.mouseState >= 1 && over) {
    core.mouseState = 2;
    if (core.pressDue) {
      core.mouseState = 3;
      core.pressDue = false;
      if (pointer.mouseReleased) core.releaseDue = true;
    } else {
      if (pointer.mousePressed)
        core.mouseState = 3;
      else if (pointer.mouseDown)
        core.mouseState = 4;
      // A press and its release within one step (a tap on a touchpad) would
      // show only the release, and a button that acts on the press would
      // miss the click: the press shows now, the release on the next update.
      const bool tapped = pointer.mousePressed && pointer.mouseReleased && !pointer.mouseDown && !core.releaseDue;
      if (tapped) {
        core.releaseDue = true;
      } else if (pointer.mouseReleased || core.releaseDue) {
        core.mouseState = 5;
        core.releaseDue = false;
      }
    }
  } else if (core.mouseState > 0 && !over) {
    core.mouseState = -1;
    core.pressDue = core.releaseDue = false;
  } else if (core.mouseState == -1 && !over) {
    core.mouseState = 0;
  }
  runtime::callListeners(listeners.mouseOverListeners, {runtime::Dynamic(core.mouseState)}, WALKER);
}

void Actor::innerUpdate(double elapsed, bool hudCheck) {
  if (core.paused || core.isCamera || core.dying || core.dead || core.destroyed) return;
  if (hudCheck && (core.isHUD || core.alwaysSimulate)) return;

  updateMouseState();

  // Asked once, before anything runs: a collision listener may add or
  // remove listeners, which count from the next step.
  const bool collisionsHeard = core.physicsMode != MINIMAL_PHYSICS &&
                               (listeners.collisionListenerCount > 0 || engineListens(*this, Table::Collisions));
  if (core.physicsMode == NORMAL_PHYSICS && collisionsHeard) handleCollisions();

  internalUpdate(elapsed, true);

  if (core.physicsMode == SIMPLE_PHYSICS && collisionsHeard) handleCollisionsSimple();

  if (core.physicsMode != MINIMAL_PHYSICS)
    runtime::callListeners(listeners.whenUpdatedListeners, {runtime::Dynamic(elapsed)}, WALKER);

  if (listeners.positionListenerCount > 0 || engineListens(*this, Table::Positions)) checkScreenState();

  if (core.label) core.label->setAlpha(alpha);
}

void Actor::update(double elapsed) { innerUpdate(elapsed, true); }

// `animate` is false when the engine places a new actor before its first
// step: the actor takes its body's position without its animation moving on.
void Actor::internalUpdate(double elapsed, bool animate) {
  if (core.paused) return;

  if (core.physicsMode == NORMAL_PHYSICS) {
    if (b2Body* b = liveBody(*this)) {
      const b2Vec2 p = b->GetPosition();
      core.realX = p.x * settings::EngineSettings::s.physicsScale;
      core.realY = p.y * settings::EngineSettings::s.physicsScale;
      resetReal(core.realX, core.realY);
      core.realAngle = b->GetAngle() * 57.29577951308402;
    }
  } else {
    if (core.physicsMode == SIMPLE_PHYSICS && !core.ignoreGravity && !core.isHUD) {
      ActorEngine* e = engineOf(*this);
      if (e) {
        core.xSpeed += elapsed * e->gravityX() * 0.001;
        core.ySpeed += elapsed * e->gravityY() * 0.001;
      }
    }
    if (core.xSpeed != 0 || core.ySpeed != 0) {
      resetReal(core.realX, core.realY);
      const double steps = 10.0 / static_cast<double>(ActorEngine::stepSizeOf(core.engine));
      moveActorBy(elapsed * core.xSpeed * steps * 0.01, steps * (elapsed * core.ySpeed) * 0.01,
                  identity.groupsToCollideWith);
    }
    if (core.rSpeed != 0) core.realAngle += core.rSpeed * elapsed * 0.001;
    if (core.fixedRotation) {
      core.realAngle = 0;
      core.rSpeed = 0;
    }
  }

  // `!=` is true whenever either side is not a number, so a value that is
  // not a number always counts as changed; it is stored as it is, and the
  // first number after it counts as a change once and then settles.
  if (!core.lastScale) core.lastScale = std::make_shared<kit::Point>(1, 1);
  if (core.realX != core.lastX || core.realY != core.lastY || core.realAngle != core.lastAngle ||
      core.realScaleX != core.lastScale->x || core.realScaleY != core.lastScale->y)
    core.updateMatrix = true;
  core.lastAngle = core.realAngle;
  core.lastX = core.realX;
  core.lastY = core.realY;
  core.lastScale->x = core.realScaleX;
  core.lastScale->y = core.realScaleY;

  if (animate && core.currAnimation) core.currAnimation->update(elapsed);

  updateTweenProperties();
}

void Actor::checkScreenState() {
  const bool onScreen = isOnScreen();
  const bool inScene = onScreen || isInScene();
  const bool enteredScreen = onScreen && !screen.lastScreenState;
  const bool exitedScreen = screen.lastScreenState && !onScreen;
  const bool enteredScene = inScene && !screen.lastSceneState;
  const bool exitedScene = screen.lastSceneState && !inScene;

  const runtime::Dynamic a(enteredScreen), b(exitedScreen), c(enteredScene), d(exitedScene);
  runtime::callListeners(listeners.positionListeners, {a, b, c, d}, WALKER);
  const runtime::Dynamic me = runtime::Dynamic(self<Actor>());
  runtime::callListeners(engineList(*this, Table::Positions, groupID + GROUP_KEY_OFFSET), {me, a, b, c, d}, WALKER);
  runtime::callListeners(engineList(*this, Table::Positions, core.typeID), {me, a, b, c, d}, WALKER);

  screen.lastScreenState = onScreen;
  screen.lastSceneState = inScene;
}

bool Actor::isInScene() {
  if (bodyOff(*this)) return false;
  const double x = getX(true), y = getY(true);
  const settings::ScreenStatics& screen = ActorEngine::screenOf(core.engine);
  return x + cacheWidth >= 0 && y + cacheHeight >= 0 && x < screen.sceneWidth && y < screen.sceneHeight;
}

bool Actor::isOnScreen() {
  if (bodyOff(*this)) return false;
  const double scale = settings::EngineSettings::s.SCALE;
  const settings::ScreenStatics& screen = ActorEngine::screenOf(core.engine);
  const double cx = screen.cameraX / scale, cy = screen.cameraY / scale;
  const double x = getX(true), y = getY(true);
  return x + cacheWidth >= cx - screen.paddingLeft && y + cacheHeight >= cy - screen.paddingTop &&
         x < screen.screenWidth + cx + screen.paddingRight && y < screen.screenHeight + cy + screen.paddingBottom;
}

bool Actor::isMouseOver() {
  const double scale = settings::EngineSettings::s.SCALE;
  ActorEngine* e = engineOf(*this);
  const settings::ScreenStatics& screen = ActorEngine::screenOf(e);
  const settings::PointerState pointer = ActorEngine::pointerOf(e);
  double mx, my;
  if (core.isHUD) {
    auto hud = e ? e->hudLayer() : nullptr;
    mx = (pointer.mouseX - (hud ? hud->x : 0)) / scale;
    my = (pointer.mouseY - (hud ? hud->y : 0)) / scale;
  } else {
    const double fx = identity.layer ? identity.layer->scrollFactorX : 1,
                 fy = identity.layer ? identity.layer->scrollFactorY : 1;
    mx = (screen.cameraX * fx + pointer.mouseX) / scale;
    my = (screen.cameraY * fy + pointer.mouseY) / scale;
  }

  const double sx = std::fabs(scaleX), sy = std::fabs(scaleY);
  const double ox = drawing.currOrigin ? drawing.currOrigin->x : 0, oy = drawing.currOrigin ? drawing.currOrigin->y : 0;
  const double left = ox * (sx - 1), right = (cacheWidth - ox) * (sx - 1);
  const double top = oy * (sy - 1), bottom = (cacheHeight - oy) * (sy - 1);

  if (core.physicsMode != NORMAL_PHYSICS && (ox != cacheWidth * 0.5 || oy != cacheHeight * 0.5))
    resetReal(core.realX, core.realY);

  const double bx = colX - left, by = colY - top;
  if (rotation != 0) {
    const double px = bx + sx * ox, py = by + sy * oy;
    const double c = std::cos(rotation * 0.01745329251994278), s = std::sin(rotation * 0.01745329251994278);
    const double nx = c * (mx - px) + px + s * (my - py);
    const double ny = (py - s * (mx - px)) + c * (my - py);
    mx = nx;
    my = ny;
  }

  double x0 = bx, x1 = bx + cacheWidth + left + right, y0 = by, y1 = by + cacheHeight + top + bottom;
  if (core.isHUD && e && e->isHUDZoomable()) {
    const double z = e->zoomMultiplier();
    x0 /= z;
    x1 /= z;
    y0 /= z;
    y1 /= z;
  }
  return x0 <= mx && mx < x1 && y0 <= my && my < y1;
}

bool Actor::isMouseDown() { return isMouseOver() && ActorEngine::pointerOf(core.engine).mouseDown; }

bool Actor::isMouseHover() { return isMouseOver() && ActorEngine::pointerOf(core.engine).mouseUp; }

bool Actor::isMousePressed() { return isMouseOver() && ActorEngine::pointerOf(core.engine).mousePressed; }

bool Actor::isMouseReleased() { return isMouseOver() && ActorEngine::pointerOf(core.engine).mouseReleased; }

void describeActorUpdate(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("innerUpdate", &A::innerUpdate)
      .method("update", &A::update)
      .method("internalUpdate", &A::internalUpdate)
      .method("checkScreenState", &A::checkScreenState)
      .method("isInScene", &A::isInScene)
      .method("isOnScreen", &A::isOnScreen)
      .method("isMouseOver", &A::isMouseOver)
      .method("isMouseDown", &A::isMouseDown)
      .method("isMouseHover", &A::isMouseHover)
      .method("isMousePressed", &A::isMousePressed)
      .method("isMouseReleased", &A::isMouseReleased);
}

}  // namespace quorvel::models
