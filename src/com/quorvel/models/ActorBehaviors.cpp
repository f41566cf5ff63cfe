// The actor's behaviours, values and pausing.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
// Gives the Actor methods for behaviours, values and pausing one shared ending: each passes its
// own name to notBuilt, which raises a text error such as "Actor.say is not built yet". No actor
// state is read or written on the way. The helper sits in an unnamed namespace, so other source
// files can define their own notBuilt without a clash at link time.
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

// No return statement is needed, because notBuilt is [[noreturn]] and control cannot reach the
// closing brace. A body that can return must yield a Dynamic on each path.
runtime::Dynamic Actor::hasActorValue([[maybe_unused]] const std::string& name) const {
  notBuilt("hasActorValue");
}

void Actor::addBehavior([[maybe_unused]] const std::shared_ptr<behavior::Behavior>& b) {
  notBuilt("addBehavior");
}

bool Actor::hasBehavior([[maybe_unused]] const std::string& name) const {
  notBuilt("hasBehavior");
}

bool Actor::isBehaviorEnabled([[maybe_unused]] const std::string& name) const {
  notBuilt("isBehaviorEnabled");
}

void Actor::enableBehavior([[maybe_unused]] const std::string& name) {
  notBuilt("enableBehavior");
}

runtime::Dynamic Actor::say([[maybe_unused]] const std::string& behaviorName, [[maybe_unused]] const std::string& message, [[maybe_unused]] const runtime::Dynamic& args) {
  notBuilt("say");
}

runtime::Dynamic Actor::getValue([[maybe_unused]] const std::string& behaviorName, [[maybe_unused]] const std::string& attributeName) const {
  notBuilt("getValue");
}

void Actor::setValue([[maybe_unused]] const std::string& behaviorName, [[maybe_unused]] const std::string& attributeName, [[maybe_unused]] const runtime::Dynamic& value) {
  notBuilt("setValue");
}

runtime::Dynamic Actor::shout([[maybe_unused]] const std::string& message, [[maybe_unused]] const runtime::Dynamic& args) {
  notBuilt("shout");
}

void Actor::disableBehavior([[maybe_unused]] const std::string& name) {
  notBuilt("disableBehavior");
}

void Actor::enableAllBehaviors() {
  notBuilt("enableAllBehaviors");
}

runtime::Dynamic Actor::getActorValue([[maybe_unused]] const std::string& name) const {
  notBuilt("getActorValue");
}

void Actor::setActorValue([[maybe_unused]] const std::string& name, [[maybe_unused]] const runtime::Dynamic& value) {
  notBuilt("setActorValue");
}

void Actor::pause() {
  notBuilt("pause");
}

bool Actor::isAlive() const {
  notBuilt("isAlive");
}

// The caller gets the error in place of a number, so no made-up ID can pass for a real one.
// toString reads the ID field directly and does not come through here.
int32_t Actor::getID() const {
  notBuilt("getID");
}

std::shared_ptr<actor::ActorType> Actor::getType() const {
  notBuilt("getType");
}

ActorPtr Actor::getLastCollidedActor() const {
  notBuilt("getLastCollidedActor");
}

// Leaves the builder untouched, so this function registers none of the methods above by name.
void describeActorBehaviors([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
