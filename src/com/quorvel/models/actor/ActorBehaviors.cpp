// The actor's behaviours, values and pausing.
#include <string>

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/physics/B2Body.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

// Message arguments by name arrive as an array; anything else is none.
runtime::Args argsOf(const runtime::Dynamic& args) {
  // Anything but an array, null included, becomes an empty argument list, so a message sent with a
  // single bare value reaches its handler without arguments.
  if (!args.isArray()) return {};
  const auto& items = args.asArray().items;
  // Built from the array's data pointer and length, so the caller keeps the array held until the
  // call has returned.
  return runtime::Args(items.data(), items.size());
}

}  // namespace

// Three answers: null when the registry is not a string map, false when the name is missing or its
// stored value is null, true otherwise. After setActorValue("hp", null) the key exists, yet this
// gives false.
runtime::Dynamic Actor::hasActorValue(const std::string& name) const {
  if (!scripting.registry.isStringMap()) return {};
  const auto& items = scripting.registry.asStringMap().items;
  auto found = items.find(name);
  return runtime::Dynamic(found != items.end() && !found->second.isNull());
}

void Actor::addBehavior(const std::shared_ptr<models::behaviors::Behavior>& b) {
  if (scripting.behaviors) scripting.behaviors->add(b);
}

bool Actor::hasBehavior(const std::string& name) const {
  // The short circuit makes this false, not an error, for an actor whose behaviour manager is
  // null.
  return scripting.behaviors && scripting.behaviors->hasBehavior(name);
}

bool Actor::isBehaviorEnabled(const std::string& name) const {
  return scripting.behaviors && scripting.behaviors->isBehaviorEnabled(name);
}

void Actor::enableBehavior(const std::string& name) {
  if (scripting.behaviors) scripting.behaviors->enableBehavior(name);
}

// Addresses one behaviour by name, where shout hands the message to the manager without one.
// Without a manager the result is null and nothing runs.
runtime::Dynamic Actor::say(const std::string& behaviorName, const std::string& message, const runtime::Dynamic& args) {
  if (!scripting.behaviors) return {};
  // Held while the message runs: a script may replace the array.
  const runtime::Dynamic held = args;
  return scripting.behaviors->call2(behaviorName, message, argsOf(held));
}

runtime::Dynamic Actor::getValue(const std::string& behaviorName, const std::string& attributeName) const {
  if (!scripting.behaviors) return {};
  return scripting.behaviors->getAttribute(behaviorName, attributeName);
}

void Actor::setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value) {
  if (scripting.behaviors) scripting.behaviors->setAttribute(behaviorName, attributeName, value);
}

runtime::Dynamic Actor::shout(const std::string& message, const runtime::Dynamic& args) {
  if (!scripting.behaviors) return {};
  // `args` is a reference to the caller's value; this copy keeps the array referenced even if a
  // script reassigns that value during the call, as in say.
  const runtime::Dynamic held = args;
  return scripting.behaviors->call(message, argsOf(held));
}

void Actor::disableBehavior(const std::string& name) {
  if (scripting.behaviors) scripting.behaviors->disableBehavior(name);
}

void Actor::enableAllBehaviors() {
  if (scripting.behaviors) scripting.behaviors->enableAll();
}

// Null stands for a missing name, a stored null and a registry that is no string map;
// hasActorValue separates only the last from the other two. The lookup uses find, so reading never
// adds an entry.
runtime::Dynamic Actor::getActorValue(const std::string& name) const {
  if (!scripting.registry.isStringMap()) return {};
  const auto& items = scripting.registry.asStringMap().items;
  auto found = items.find(name);
  return found == items.end() ? runtime::Dynamic() : found->second;
}

void Actor::setActorValue(const std::string& name, const runtime::Dynamic& value) {
  // Adds the name or overwrites its value. Storing null keeps the key, and without a string map
  // the write is dropped silently.
  if (scripting.registry.isStringMap()) scripting.registry.asStringMap().items[name] = value;
}

void Actor::pause() {
  // An actor without a type (the camera, regions, terrain) is never paused.
  if (!isPausable()) return;
  // Tweens are paused by their target, so the actor, its angle and position holders and each
  // behaviour script need a call of their own.
  kit::Actuate::pause(runtime::Dynamic(self()));
  if (tweens.tweenAngle) kit::Actuate::pause(runtime::Dynamic(tweens.tweenAngle));
  if (tweens.tweenLoc) kit::Actuate::pause(runtime::Dynamic(tweens.tweenLoc));
  if (scripting.behaviors)
    for (const auto& script : scripting.behaviors->scripts()) kit::Actuate::pause(runtime::Dynamic(script));
  core.paused = true;
  // Only normal physics passes the pause on to a body; in the other modes the flag above is all
  // that is set. The null check covers an actor without a body.
  if (core.physicsMode == NORMAL_PHYSICS && core.body) core.body->setPaused(true);
}

// A dying actor already counts as not alive, before `dead` is set, and so does a recycled one.
bool Actor::isAlive() const { return !core.dead && !core.dying && !recycled; }

int32_t Actor::getID() const { return ID; }

std::shared_ptr<actor::ActorType> Actor::getType() const { return identity.type; }

// `lastCollided` is static, one value shared by all actors, so the result does not depend on which
// actor is asked and may be null.
ActorPtr Actor::getLastCollidedActor() const { return lastCollided; }

// The strings are the names scripts call, so renaming a C++ method must leave its string
// unchanged.
void describeActorBehaviors(runtime::ClassBuilder<Actor>& c) {
  c.method("hasActorValue", &Actor::hasActorValue)
      .method("addBehavior", &Actor::addBehavior)
      .method("hasBehavior", &Actor::hasBehavior)
      .method("isBehaviorEnabled", &Actor::isBehaviorEnabled)
      .method("enableBehavior", &Actor::enableBehavior)
      .method("say", &Actor::say)
      .method("getValue", &Actor::getValue)
      .method("setValue", &Actor::setValue)
      .method("shout", &Actor::shout)
      .method("disableBehavior", &Actor::disableBehavior)
      .method("enableAllBehaviors", &Actor::enableAllBehaviors)
      .method("getActorValue", &Actor::getActorValue)
      .method("setActorValue", &Actor::setActorValue)
      .method("pause", &Actor::pause)
      .method("isAlive", &Actor::isAlive)
      .method("getID", &Actor::getID)
      .method("getType", &Actor::getType)
      .method("getLastCollidedActor", &Actor::getLastCollidedActor);
}

}  // namespace quorvel::models
