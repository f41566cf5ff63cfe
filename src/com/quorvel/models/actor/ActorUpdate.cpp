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

ActorEngine* engineOf(const Actor& a) { return a.engine ? a.engine : ActorEngine::current(); }

runtime::Dynamic engineList(const Actor& a, Table table, int32_t key) {
  ActorEngine* e = engineOf(a);
  return e ? e->typeGroupListeners(table, runtime::Dynamic(key)) : runtime::Dynamic();
}

// Whether the engine keeps listeners of that table for the actor's type or
// group.
bool engineListens(const Actor& a, Table table) {
  ActorEngine* e = engineOf(a);
  return e && e->hasTypeGroupListeners(table, a.typeID, a.groupID + GROUP_KEY_OFFSET);
}

b2Body* liveBody(const Actor& a) {
  if (settings::EngineSettings::s.NO_PHYSICS || a.physicsMode != Actor::NORMAL_PHYSICS || !a.body) return nullptr;
  return a.body->body();
}

// Under normal physics an actor whose body is switched off is nowhere.
bool bodyOff(const Actor& a) {
  b2Body* b = liveBody(a);
  return b && !b->IsEnabled();
}

}  // namespace

void Actor::updateMouseState() {
  if (!hasListeners(mouseOverListeners)) return;
  const bool over = isMouseOver();
  if (mouseState <= 0 && over) {
    mouseState = 1;
  } else if (mouseState >= 1 && over) {
    mouseState = 2;
    const settings::PointerState pointer = ActorEngine::pointerOf(engine);
    if (pointer.mousePressed)
      mouseState = 3;
    else if (pointer.mouseDown)
      mouseState = 4;
    if (pointer.mouseReleased) mouseState = 5;
  } else if (mouseState > 0 && !over) {
    mouseState = -1;
  } else if (mouseState == -1 && !over) {
    mouseState = 0;
  }
  runtime::callListeners(mouseOverListeners, {runtime::Dynamic(mouseState)}, WALKER);
}

void Actor::innerUpdate(double elapsed, bool hudCheck) {
  if (paused || isCamera || dying || dead || destroyed) return;
  if (hudCheck && (isHUD || alwaysSimulate)) return;

  updateMouseState();

  // Asked once, before anything runs: a collision listener may add or
  // remove listeners, which count from the next step.
  const bool collisionsHeard =
      physicsMode != MINIMAL_PHYSICS && (collisionListenerCount > 0 || engineListens(*this, Table::Collisions));
  if (physicsMode == NORMAL_PHYSICS && collisionsHeard) handleCollisions();

  internalUpdate(elapsed, true);

  if (physicsMode == SIMPLE_PHYSICS && collisionsHeard) handleCollisionsSimple();

  if (physicsMode != MINIMAL_PHYSICS) runtime::callListeners(whenUpdatedListeners, {runtime::Dynamic(elapsed)}, WALKER);

  if (positionListenerCount > 0 || engineListens(*this, Table::Positions)) checkScreenState();

  if (label) label->setAlpha(alpha);
}

void Actor::update(double elapsed) { innerUpdate(elapsed, true); }

// `animate` is false when the engine places a new actor before its first
// step: the actor takes its body's position without its animation moving on.
void Actor::internalUpdate(double elapsed, bool animate) {
  if (paused) return;

  if (physicsMode == NORMAL_PHYSICS) {
    if (b2Body* b = liveBody(*this)) {
      const b2Vec2 p = b->GetPosition();
      realX = p.x * settings::EngineSettings::s.physicsScale;
      realY = p.y * settings::EngineSettings::s.physicsScale;
      resetReal(realX, realY);
      realAngle = b->GetAngle() * 57.29577951308402;
    }
  } else {
    if (physicsMode == SIMPLE_PHYSICS && !ignoreGravity && !isHUD) {
      ActorEngine* e = engineOf(*this);
      if (e) {
        xSpeed += elapsed * e->gravityX() * 0.001;
        ySpeed += elapsed * e->gravityY() * 0.001;
      }
    }
    if (xSpeed != 0 || ySpeed != 0) {
      resetReal(realX, realY);
      const double steps = 10.0 / static_cast<double>(ActorEngine::stepSizeOf(engine));
      moveActorBy(elapsed * xSpeed * steps * 0.01, steps * (elapsed * ySpeed) * 0.01, groupsToCollideWith);
    }
    if (rSpeed != 0) realAngle += rSpeed * elapsed * 0.001;
    if (fixedRotation) {
      realAngle = 0;
      rSpeed = 0;
    }
  }

  // `!=` is true whenever either side is not a number, so a value that is
  // not a number always counts as changed; it is stored as it is, and the
  // first number after it counts as a change once and then settles.
  if (!lastScale) lastScale = std::make_shared<kit::Point>(1, 1);
  if (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale->x ||
      realScaleY != lastScale->y)
    updateMatrix = true;
  lastAngle = realAngle;
  lastX = realX;
  lastY = realY;
  lastScale->x = realScaleX;
  lastScale->y = realScaleY;

  if (animate && currAnimation) currAnimation->update(elapsed);

  updateTweenProperties();
}

void Actor::checkScreenState() {
  const bool onScreen = isOnScreen();
  const bool inScene = onScreen || isInScene();
  const bool enteredScreen = onScreen && !lastScreenState;
  const bool exitedScreen = lastScreenState && !onScreen;
  const bool enteredScene = inScene && !lastSceneState;
  const bool exitedScene = lastSceneState && !inScene;

  const runtime::Dynamic a(enteredScreen), b(exitedScreen), c(enteredScene), d(exitedScene);
  runtime::callListeners(positionListeners, {a, b, c, d}, WALKER);
  const runtime::Dynamic me = runtime::Dynamic(self<Actor>());
  runtime::callListeners(engineList(*this, Table::Positions, groupID + GROUP_KEY_OFFSET), {me, a, b, c, d}, WALKER);
  runtime::callListeners(engineList(*this, Table::Positions, typeID), {me, a, b, c, d}, WALKER);

  lastScreenState = onScreen;
  lastSceneState = inScene;
}

bool Actor::isInScene() {
  if (bodyOff(*this)) return false;
  const double x = getX(true), y = getY(true);
  const settings::ScreenStatics& screen = ActorEngine::screenOf(engine);
  return x + cacheWidth >= 0 && y + cacheHeight >= 0 && x < screen.sceneWidth && y < screen.sceneHeight;
}

bool Actor::isOnScreen() {
  if (bodyOff(*this)) return false;
  const double scale = settings::EngineSettings::s.SCALE;
  const settings::ScreenStatics& screen = ActorEngine::screenOf(engine);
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
  if (isHUD) {
    auto hud = e ? e->hudLayer() : nullptr;
    mx = (pointer.mouseX - (hud ? hud->x : 0)) / scale;
    my = (pointer.mouseY - (hud ? hud->y : 0)) / scale;
  } else {
    const double fx = layer ? layer->scrollFactorX : 1, fy = layer ? layer->scrollFactorY : 1;
    mx = (screen.cameraX * fx + pointer.mouseX) / scale;
    my = (screen.cameraY * fy + pointer.mouseY) / scale;
  }

  const double sx = std::fabs(scaleX), sy = std::fabs(scaleY);
  const double ox = currOrigin ? currOrigin->x : 0, oy = currOrigin ? currOrigin->y : 0;
  const double left = ox * (sx - 1), right = (cacheWidth - ox) * (sx - 1);
  const double top = oy * (sy - 1), bottom = (cacheHeight - oy) * (sy - 1);

  if (physicsMode != NORMAL_PHYSICS && (ox != cacheWidth * 0.5 || oy != cacheHeight * 0.5)) resetReal(realX, realY);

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
  if (isHUD && e && e->isHUDZoomable()) {
    const double z = e->zoomMultiplier();
    x0 /= z;
    x1 /= z;
    y0 /= z;
    y1 /= z;
  }
  return x0 <= mx && mx < x1 && y0 <= my && my < y1;
}

bool Actor::isMouseDown() { return isMouseOver() && ActorEngine::pointerOf(engine).mouseDown; }

bool Actor::isMouseHover() { return isMouseOver() && ActorEngine::pointerOf(engine).mouseUp; }

bool Actor::isMousePressed() { return isMouseOver() && ActorEngine::pointerOf(engine).mousePressed; }

bool Actor::isMouseReleased() { return isMouseOver() && ActorEngine::pointerOf(engine).mouseReleased; }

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
