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
  if (!args.isArray()) return {};
  const auto& items = args.asArray().items;
  return runtime::Args(items.data(), items.size());
}

}  // namespace

runtime::Dynamic Actor::hasActorValue(const std::string& name) const {
  if (!registry.isStringMap()) return {};
  const auto& items = registry.asStringMap().items;
  auto found = items.find(name);
  return runtime::Dynamic(found != items.end() && !found->second.isNull());
}

void Actor::addBehavior(const std::shared_ptr<models::behaviors::Behavior>& b) {
  if (behaviors) behaviors->add(b);
}

bool Actor::hasBehavior(const std::string& name) const { return behaviors && behaviors->hasBehavior(name); }

bool Actor::isBehaviorEnabled(const std::string& name) const { return behaviors && behaviors->isBehaviorEnabled(name); }

void Actor::enableBehavior(const std::string& name) {
  if (behaviors) behaviors->enableBehavior(name);
}

runtime::Dynamic Actor::say(const std::string& behaviorName, const std::string& message, const runtime::Dynamic& args) {
  if (!behaviors) return {};
  // Held while the message runs: a script may replace the array.
  const runtime::Dynamic held = args;
  return behaviors->call2(behaviorName, message, argsOf(held));
}

runtime::Dynamic Actor::getValue(const std::string& behaviorName, const std::string& attributeName) const {
  if (!behaviors) return {};
  return behaviors->getAttribute(behaviorName, attributeName);
}

void Actor::setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value) {
  if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

runtime::Dynamic Actor::shout(const std::string& message, const runtime::Dynamic& args) {
  if (!behaviors) return {};
  const runtime::Dynamic held = args;
  return behaviors->call(message, argsOf(held));
}

void Actor::disableBehavior(const std::string& name) {
  if (behaviors) behaviors->disableBehavior(name);
}

void Actor::enableAllBehaviors() {
  if (behaviors) behaviors->enableAll();
}

runtime::Dynamic Actor::getActorValue(const std::string& name) const {
  if (!registry.isStringMap()) return {};
  const auto& items = registry.asStringMap().items;
  auto found = items.find(name);
  return found == items.end() ? runtime::Dynamic() : found->second;
}

void Actor::setActorValue(const std::string& name, const runtime::Dynamic& value) {
  if (registry.isStringMap()) registry.asStringMap().items[name] = value;
}

void Actor::pause() {
  // An actor without a type (the camera, regions, terrain) is never paused.
  if (!isPausable()) return;
  kit::Actuate::pause(runtime::Dynamic(self()));
  if (tweenAngle) kit::Actuate::pause(runtime::Dynamic(tweenAngle));
  if (tweenLoc) kit::Actuate::pause(runtime::Dynamic(tweenLoc));
  if (behaviors)
    for (const auto& script : behaviors->scripts()) kit::Actuate::pause(runtime::Dynamic(script));
  paused = true;
  if (physicsMode == NORMAL_PHYSICS && body) body->setPaused(true);
}

bool Actor::isAlive() const { return !dead && !dying && !recycled; }

int32_t Actor::getID() const { return ID; }

std::shared_ptr<actor::ActorType> Actor::getType() const { return type; }

ActorPtr Actor::getLastCollidedActor() const { return lastCollided; }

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
