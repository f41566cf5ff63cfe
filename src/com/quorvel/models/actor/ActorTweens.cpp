// The actor's tweens: position (moveTo, moveBy), angle (spinTo, spinBy),
// drawing scale (growTo) and alpha (fadeTo), all run by the tween kit, and
// the per-step hand-over of running position and angle tweens to the actor.
//
// A position tween moves the point `tweenLoc` and an angle tween the holder
// `tweenAngle`; neither touches the actor itself. updateTweenProperties
// carries their values onto the actor through the moves of its physics
// mode, and the completion handlers do it one last time and end the count.
// Scale and alpha are tweened on the actor by field name.
//
// Depends on: the tween kit, the actor's motion operations (getX, setX,
// moveActorBy, setAngle, resetReal) and scaleBody. Does not: advance the
// tween kit (the engine's fixed step does).
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

using runtime::Dynamic;
using kit::Actuate;

constexpr double DEGREES_TO_RADIANS = 0.01745329251994278;

// No easing is a linear one; anything else that is not an easing is a text
// error before the call changes anything.
kit::EasingPtr easingOf(const Dynamic& easing, const char* operation) {
  if (easing.isNull()) return kit::Linear::easeNone();
  if (easing.isObject())
    if (auto e = std::dynamic_pointer_cast<kit::Easing>(easing.asObject())) return e;
  runtime::throwText(std::string("Actor.") + operation + ": not an easing: " + easing.toString());
}

Dynamic endValues(std::initializer_list<std::pair<const char*, double>> values) {
  Dynamic map = Dynamic::stringMap();
  for (const auto& [name, value] : values) map.asStringMap().items[name] = Dynamic(value);
  return map;
}

// The actor's handler, called by the kit only while the actor lives: a
// finished tween must not keep its actor alive.
Dynamic handlerOf(Actor& actor, void (Actor::*handler)()) {
  std::weak_ptr<Actor> weak = actor.self<Actor>();
  return Dynamic::function([weak, handler](runtime::Args) {
    if (auto a = weak.lock()) ((*a).*handler)();
    return Dynamic();
  });
}

// Tweens the target to the end values, or sets them at once when the
// duration is not positive (NaN included); the handler, when given, runs
// when the values are reached either way.
void tweenOrSet(const Dynamic& target, double duration, const Dynamic& ends, const kit::EasingPtr& easing,
                const Dynamic& handler) {
  if (duration > 0) {
    auto tween = Actuate::tween(target, duration, ends)->ease(easing);
    if (!handler.isNull()) tween->onComplete(handler);
    return;
  }
  Actuate::apply(target, ends);
  if (!handler.isNull()) handler.call({});
}

}  // namespace

void Actor::moveBy(double dx, double dy, double duration, const Dynamic& easing) {
  moveTo(getX(false) + dx, getY(false) + dy, duration, easing);
}

void Actor::moveTo(double x, double y, double duration, const Dynamic& easing) {
  const auto ease = easingOf(easing, "moveTo");
  // One point per actor, as for the angle: a new move replaces a glide still
  // running (the tween kit overwrites a target's tween), so a script that
  // re-aims a glide every step keeps being followed. A glide of a point of
  // its own would complete under the newer one and end the count with it.
  if (!tweens.tweenLoc) tweens.tweenLoc = std::make_shared<kit::Point>();
  tweens.tweenLoc->x = getX(false);
  tweens.tweenLoc->y = getY(false);
  core.activePositionTweens += 1;
  tweenOrSet(Dynamic(tweens.tweenLoc), duration, endValues({{"x", x}, {"y", y}}), ease,
             handlerOf(*this, &Actor::onTweenPositionComplete));
}

void Actor::spinTo(double angle, double duration, const Dynamic& easing) {
  const auto ease = easingOf(easing, "spinTo");
  if (!tweens.tweenAngle) runtime::throwNullReference();
  tweens.tweenAngle->angle = core.realAngle;
  core.activeAngleTweens += 1;
  tweenOrSet(Dynamic(tweens.tweenAngle), duration, endValues({{"angle", angle}}), ease,
             handlerOf(*this, &Actor::onTweenAngleComplete));
}

void Actor::spinBy(double angle, double duration, const Dynamic& easing) {
  spinTo(core.realAngle + angle, duration, easing);
}

void Actor::growTo(double scaleX, double scaleY, double duration, const Dynamic& easing) {
  const auto ease = easingOf(easing, "growTo");
  tweenOrSet(Dynamic(self()), duration, endValues({{"realScaleX", scaleX}, {"realScaleY", scaleY}}), ease, {});
}

void Actor::fadeTo(double value, double duration, const Dynamic& easing) {
  const auto ease = easingOf(easing, "fadeTo");
  tweenOrSet(Dynamic(self()), duration, endValues({{"alpha", value}}), ease, {});
}

void Actor::cancelTweens() {
  const Dynamic me(self());
  Dynamic own = Dynamic::array();
  for (const char* name : {"alpha", "realScaleX", "realScaleY"}) own.asArray().items.emplace_back(name);
  Actuate::stop(me, own, false, false);

  std::vector<Dynamic> holders;
  if (tweens.tweenAngle) holders.emplace_back(tweens.tweenAngle);
  if (tweens.tweenLoc) holders.emplace_back(tweens.tweenLoc);
  for (const auto& holder : holders) Actuate::stop(holder, {}, false, false);

  core.activeAngleTweens = core.activePositionTweens = 0;

  actuateUnloadForTarget(me);
  for (const auto& holder : holders) actuateUnloadForTarget(holder);
}

void Actor::updateTweenProperties() {
  // 1. Auto-scale: the body follows the drawing scale. Shapes are scaled
  //    from the scale they were built for, so a body without one (no
  //    fixtures built yet) waits; a scale that is not finite never reaches
  //    the shapes.
  b2Body* raw = core.body ? core.body->body() : nullptr;
  if (flags.autoScale && core.physicsMode == NORMAL_PHYSICS && raw && raw->GetType() != b2_staticBody &&
      bodyState.bodyScale && core.realScaleX != 0 && core.realScaleY != 0 && std::isfinite(core.realScaleX) &&
      std::isfinite(core.realScaleY) &&
      (bodyState.bodyScale->x != core.realScaleX || bodyState.bodyScale->y != core.realScaleY)) {
    scaleBody(core.realScaleX, core.realScaleY);
  }

  const bool position = core.activePositionTweens > 0;
  const bool angle = core.activeAngleTweens > 0;
  // Scripts can write null into either holder by name.
  if ((position && !tweens.tweenLoc) || (angle && !tweens.tweenAngle)) runtime::throwNullReference();
  const bool movesItself = core.physicsMode != NORMAL_PHYSICS;

  if (position && angle) {
    if (movesItself) {
      moveActorBy(tweens.tweenLoc->x - getX(false), tweens.tweenLoc->y - getY(false), identity.groupsToCollideWith);
      setAngle(tweens.tweenAngle->angle, false);
    } else {
      core.realX = tweens.tweenLoc->x;
      core.realY = tweens.tweenLoc->y;
      core.realAngle = tweens.tweenAngle->angle;
      // The body sits at the frame's centre, the tweened point is its
      // left-top corner.
      if (core.body) {
        core.body->setTransform(
            settings::EngineSettings::toPhysicalUnits(core.realX + std::floor(cacheWidth * 0.5) + currOffsetX),
            settings::EngineSettings::toPhysicalUnits(core.realY + std::floor(cacheHeight * 0.5) + currOffsetY),
            core.realAngle * DEGREES_TO_RADIANS);
      }
    }
    core.updateMatrix = true;
  } else if (position) {
    if (movesItself) {
      moveActorBy(tweens.tweenLoc->x - getX(false), tweens.tweenLoc->y - getY(false), identity.groupsToCollideWith);
      core.updateMatrix = true;
    } else {
      setX(tweens.tweenLoc->x);
      setY(tweens.tweenLoc->y);
    }
  } else if (angle) {
    setAngle(tweens.tweenAngle->angle, false);
  }
}

void Actor::onTweenAngleComplete() {
  updateTweenProperties();
  core.activeAngleTweens = 0;
}

void Actor::onTweenPositionComplete() {
  updateTweenProperties();
  core.activePositionTweens = 0;
  resetReal(core.realX, core.realY);
}

void Actor::actuateUnloadForTarget(const Dynamic& target) { Actuate::unload(target); }

void describeActorTweens(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  using runtime::Args;
  // Absent or null durations are 1 second and absent easings linear; the
  // growth factors default to 1.
  c.rawMethod("moveTo",
              [](A& a, Args args) {
                a.moveTo(runtime::argOr<double>(args, 0, 0), runtime::argOr<double>(args, 1, 0),
                         runtime::argOr<double>(args, 2, 1), runtime::argAt<Dynamic>(args, 3));
                return Dynamic();
              })
      .rawMethod("moveBy",
                 [](A& a, Args args) {
                   a.moveBy(runtime::argOr<double>(args, 0, 0), runtime::argOr<double>(args, 1, 0),
                            runtime::argOr<double>(args, 2, 1), runtime::argAt<Dynamic>(args, 3));
                   return Dynamic();
                 })
      .rawMethod("spinTo",
                 [](A& a, Args args) {
                   a.spinTo(runtime::argOr<double>(args, 0, 0), runtime::argOr<double>(args, 1, 1),
                            runtime::argAt<Dynamic>(args, 2));
                   return Dynamic();
                 })
      .rawMethod("spinBy",
                 [](A& a, Args args) {
                   a.spinBy(runtime::argOr<double>(args, 0, 0), runtime::argOr<double>(args, 1, 1),
                            runtime::argAt<Dynamic>(args, 2));
                   return Dynamic();
                 })
      .rawMethod("growTo",
                 [](A& a, Args args) {
                   a.growTo(runtime::argOr<double>(args, 0, 1), runtime::argOr<double>(args, 1, 1),
                            runtime::argOr<double>(args, 2, 1), runtime::argAt<Dynamic>(args, 3));
                   return Dynamic();
                 })
      .rawMethod("fadeTo",
                 [](A& a, Args args) {
                   a.fadeTo(runtime::argOr<double>(args, 0, 0), runtime::argOr<double>(args, 1, 1),
                            runtime::argAt<Dynamic>(args, 2));
                   return Dynamic();
                 })
      .method("cancelTweens", &A::cancelTweens)
      .method("updateTweenProperties", &A::updateTweenProperties)
      .method("onTweenAngleComplete", &A::onTweenAngleComplete)
      .method("onTweenPositionComplete", &A::onTweenPositionComplete)
      .staticMethod("actuateUnloadForTarget", &A::actuateUnloadForTarget);
}

}  // namespace quorvel::models
