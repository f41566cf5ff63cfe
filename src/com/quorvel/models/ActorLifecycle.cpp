// Placeholder bodies: the life cycle and listener work on actors fills
// this file. Each body that cannot do its job yet is a text error, so that
// nothing relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

void Actor::initScripts() {
  notBuilt("initScripts");
}

void Actor::registerListener([[maybe_unused]] const runtime::Dynamic& list, [[maybe_unused]] const runtime::Dynamic& listener) {
  notBuilt("registerListener");
}

void Actor::removeAllListeners() {
  notBuilt("removeAllListeners");
}

void Actor::resetListeners() {
  notBuilt("resetListeners");
}

void Actor::die() {
  notBuilt("die");
}

void Actor::destroy() {
  notBuilt("destroy");
}

void Actor::follow([[maybe_unused]] const ActorPtr& actor) {
  notBuilt("follow");
}

void Actor::unpause() {
  notBuilt("unpause");
}

std::string Actor::toString() const {
  if (name.empty()) return "Unknown Actor " + std::to_string(ID);
  return "[Actor " + std::to_string(ID) + "," + name + "]";
}


void describeActorLifecycle(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("initScripts", &A::initScripts)
      .method("registerListener", &A::registerListener)
      .method("removeAllListeners", &A::removeAllListeners)
      .method("resetListeners", &A::resetListeners)
      .method("die", &A::die)
      .method("destroy", &A::destroy)
      .method("follow", &A::follow)
      .method("unpause", &A::unpause)
      .method("toString", &A::toString);
}

}  // namespace quorvel::models
