/*
 * Moves numeric properties of script objects from their present values to given ends over time.
 * Starting a tween reads the start values and puts it in one shared list; each update turns the
 * clock into a progress from 0 to 1, writes the eased values and calls the handlers, and a tween
 * leaves the list when it ends. Time advances only through the replaceable clock, and nothing
 * moves unless update is called. Handlers may change the list while it is being worked through, so
 * loops that call them walk copies.
 */
#include "kit/tween/Actuate.h"

#include <algorithm>
#include <chrono>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(Tween, "kit.Tween", runtime::Object) {
  c.method("ease", &Tween::ease)
      .method("onComplete", &Tween::onComplete)
      .method("onUpdate", &Tween::onUpdate)
      .method("delay", &Tween::delay);
}

double SimpleActuator::defaultTime() {
  using namespace std::chrono;
  // Set on the first call, so times are seconds since then; the steady clock keeps a change of the
  // system's time from making tweens jump.
  static const auto origin = steady_clock::now();
  return duration<double>(steady_clock::now() - origin).count();
}

std::function<double()> SimpleActuator::getTime = SimpleActuator::defaultTime;
EasingPtr Actuate::defaultEase;

namespace {

double now() { return SimpleActuator::getTime ? SimpleActuator::getTime() : SimpleActuator::defaultTime(); }

// Targets with an identity are compared by it, so two distinct objects with equal contents stay
// separate; values without one fall back to equality.
bool sameTarget(const Dynamic& a, const Dynamic& b) { return a.identity() ? a.identity() == b.identity() : a == b; }

Dynamic readProperty(const Dynamic& target, const std::string& name) { return target.get(name); }

void writeProperty(const Dynamic& target, const std::string& name, double value) { target.set(name, Dynamic(value)); }

// Arguments that are not an array are dropped and the handler is called with none; a null handler
// is skipped.
void callHandler(const Dynamic& handler, const Dynamic& args) {
  if (handler.isNull()) return;
  if (args.isArray()) {
    handler.call(args.asArray().items);
  } else {
    handler.call({});
  }
}

// The property names a stop asks for; empty means all.
std::vector<std::string> namesOf(const Dynamic& properties) {
  std::vector<std::string> names;
  if (properties.isString()) {
    names.push_back(properties.asString());
  } else if (properties.isArray()) {
    for (const auto& p : properties.asArray().items) names.push_back(p.toString());
  } else if (properties.isStringMap()) {
    // Only the keys of a map count here; its values are ignored.
    for (const auto& [name, value] : properties.asStringMap().items) names.push_back(name);
  }
  return names;
}

}  // namespace

TweenPtr Tween::ease(const EasingPtr& easing) {
  easing_ = easing;
  return self<Tween>();
}

TweenPtr Tween::onComplete(const Dynamic& handler, const Dynamic& args) {
  completeHandler_ = handler;
  completeArgs_ = args;
  return self<Tween>();
}

TweenPtr Tween::onUpdate(const Dynamic& handler, const Dynamic& args) {
  updateHandler_ = handler;
  updateArgs_ = args;
  return self<Tween>();
}

TweenPtr Tween::delay(double seconds) {
  // Written so that a negative delay, and NaN too, becomes 0.
  delay_ = seconds > 0 ? seconds : 0;
  return self<Tween>();
}

// The easing is looked up at every step, the tween's own before the shared default before Expo, so
// a change of default reaches running tweens. From 10 to 30, an eased value of 0.25 writes 10 + 20
// * 0.25 = 15. At the end the curve is bypassed, so a curve that does not finish on 1 still lands
// on the target value.
void Tween::apply(double progress) {
  EasingPtr easing = easing_ ? easing_ : Actuate::defaultEase ? Actuate::defaultEase : Expo::easeOut();
  double eased = progress >= 1 ? 1 : easing->calculate(progress);
  for (const auto& p : properties_) writeProperty(target_, p.name, p.start + (p.end - p.start) * eased);
}

bool Tween::animates(const std::string& name) const {
  return std::any_of(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == name; });
}

void Tween::removeProperty(const std::string& name) {
  std::erase_if(properties_, [&](const Property& p) { return p.name == name; });
}

std::vector<TweenPtr>& Actuate::active() {
  // The list shares ownership, so a running tween lives on when its caller drops the returned
  // pointer.
  static std::vector<TweenPtr> tweens;
  return tweens;
}

// Start values are read here and not when a delay runs out, so changes made to the target during
// the delay are overwritten by the first step. The caller sets easing, handlers and delay on the
// returned tween, which is already in the list.
TweenPtr Actuate::tween(const Dynamic& target, double duration, const Dynamic& properties, bool overwrite) {
  if (target.isNull()) runtime::throwNullReference();
  auto tween = std::make_shared<Tween>();
  tween->target_ = target;
  tween->duration_ = duration > 0 ? duration : 0;
  tween->startTime_ = now();
  if (properties.isStringMap()) {
    for (const auto& [name, end] : properties.asStringMap().items) {
      Dynamic start = readProperty(target, name);
      if (!start.isNumber() && !start.isNull()) continue;  // only numbers can be tweened
      tween->properties_.push_back({name, start.toFloat(), end.toFloat()});
    }
  }
  if (overwrite) {
    std::vector<std::string> names;
    for (const auto& p : tween->properties_) names.push_back(p.name);
    // Done before the new tween joins the list, or it would strip its own properties. Without
    // overwrite, two tweens may drive one property, and the later in the list writes last.
    release(target, names);
  }
  active().push_back(tween);
  return tween;
}

// Takes single properties away from the target's tweens, which go on with the rest: one moving x
// and y that loses x still moves y. One left with no properties is dropped without its complete
// handler being called.
void Actuate::release(const Dynamic& target, const std::vector<std::string>& names) {
  auto& tweens = active();
  for (const auto& other : tweens) {
    if (!sameTarget(other->target_, target)) continue;
    for (const auto& name : names) other->removeProperty(name);
  }
  std::erase_if(
      tweens, [&](const TweenPtr& other) { return sameTarget(other->target_, target) && other->properties_.empty(); });
}

void Actuate::apply(const Dynamic& target, const Dynamic& properties) {
  if (target.isNull()) runtime::throwNullReference();
  if (!properties.isStringMap()) return;
  std::vector<std::pair<std::string, double>> ends;
  for (const auto& [name, end] : properties.asStringMap().items) {
    Dynamic current = readProperty(target, name);
    if (!current.isNumber() && !current.isNull()) continue;  // as a tween skips it
    ends.emplace_back(name, end.toFloat());
  }
  // The names are released before the values are written, so no running tween overwrites them at
  // the next update.
  std::vector<std::string> names;
  for (const auto& [name, end] : ends) names.push_back(name);
  release(target, names);
  for (const auto& [name, end] : ends) writeProperty(target, name, end);
}

void Actuate::finish(const TweenPtr& tween, bool writeEnd, bool sendEvent) {
  auto& tweens = active();
  // Removed before the handler runs, so a handler that asks whether the target is active, or
  // starts a new tween on it, does not meet this one.
  std::erase(tweens, tween);
  if (writeEnd) tween->apply(1);
  if (sendEvent) callHandler(tween->completeHandler_, tween->completeArgs_);
}

// With no names, the target's tweens end whole; with names, only those properties stop, and a
// tween ends once none are left. Completing writes the end values, and the complete handler is
// called only when both flags are set.
void Actuate::stop(const Dynamic& target, const Dynamic& properties, bool complete, bool sendEvent) {
  auto names = namesOf(properties);
  std::vector<TweenPtr> stopped;
  // A copy, as the body erases from the list and may call handlers that change it.
  for (const auto& tween : std::vector<TweenPtr>(active())) {
    if (!sameTarget(tween->target_, target)) continue;
    if (names.empty()) {
      stopped.push_back(tween);
      continue;
    }
    bool touched = false;
    for (const auto& name : names) {
      if (!tween->animates(name)) continue;
      touched = true;
      if (complete) {
        // Written before the property is removed, since its end value goes with it.
        for (const auto& p : tween->properties_)
          if (p.name == name) writeProperty(target, name, p.end);
      }
      tween->removeProperty(name);
    }
    if (touched && tween->properties_.empty()) {
      std::erase(active(), tween);
      if (complete && sendEvent) callHandler(tween->completeHandler_, tween->completeArgs_);
    }
  }
  for (const auto& tween : stopped) finish(tween, complete, complete && sendEvent);
}

void Actuate::pause(const Dynamic& target) {
  for (const auto& tween : active()) {
    if (sameTarget(tween->target_, target) && !tween->paused_) {
      tween->paused_ = true;
      tween->pausedAt_ = now();
    }
  }
}

void Actuate::resume(const Dynamic& target) {
  for (const auto& tween : active()) {
    if (sameTarget(tween->target_, target) && tween->paused_) {
      tween->paused_ = false;
      // The start moves on by the length of the pause, so progress continues where it stood:
      // started at 2, paused at 5 and resumed at 9, it now counts as started at 6, with 3 seconds
      // elapsed as before.
      tween->startTime_ += now() - tween->pausedAt_;
    }
  }
}

void Actuate::pauseAll() {
  // Tweens of a target already paused are passed over, so a target with several keeps its first
  // pause time.
  for (const auto& tween : active()) pause(tween->target_);
}

void Actuate::resumeAll() {
  for (const auto& tween : active()) resume(tween->target_);
}

void Actuate::unload(const Dynamic& target) {
  std::erase_if(active(), [&](const TweenPtr& t) { return sameTarget(t->target_, target); });
}

bool Actuate::isActive(const Dynamic& target) {
  return std::any_of(active().begin(), active().end(),
                     [&](const TweenPtr& t) { return sameTarget(t->target_, target); });
}

void Actuate::update() {
  // Read once, so tweens started together stay in step however long the handlers take.
  const double time = now();
  // Handlers may start, stop or unload tweens: walk a snapshot and skip
  // the ones that left the list meanwhile.
  const std::vector<TweenPtr> snapshot = active();
  for (const auto& tween : snapshot) {
    if (tween->paused_) continue;
    auto& tweens = active();
    if (std::find(tweens.begin(), tweens.end(), tween) == tweens.end()) continue;
    // Negative while the delay runs, and nothing is written then. Started at 10 with a delay of 2
    // and a duration of 4, a tween at time 13 has 1 second elapsed and a progress of 0.25.
    double elapsed = time - tween->startTime_ - tween->delay_;
    if (elapsed < 0) continue;
    // A duration of 0 counts as finished, which also avoids dividing by it.
    double progress = tween->duration_ > 0 ? elapsed / tween->duration_ : 1;
    if (progress >= 1) {
      // Out of the list before its handlers run, so they can start a follow-up on the same target;
      // the last step still sends an update ahead of the completion.
      std::erase(active(), tween);
      tween->apply(1);
      callHandler(tween->updateHandler_, tween->updateArgs_);
      callHandler(tween->completeHandler_, tween->completeArgs_);
    } else {
      tween->apply(progress);
      callHandler(tween->updateHandler_, tween->updateArgs_);
    }
  }
}

void Actuate::resetStatics() {
  // Running tweens are dropped where they stand: no end values are written and no handlers called.
  active().clear();
  SimpleActuator::getTime = SimpleActuator::defaultTime;
  defaultEase = nullptr;
}

void Actuate::registerClasses() { runtime::registerClasses<Easing, Tween>(); }

}  // namespace kit
