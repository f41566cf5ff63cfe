// Placeholder bodies: the layer moves work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

void Actor::moveToLayer([[maybe_unused]] const runtime::Dynamic& layer) {
  notBuilt("moveToLayer");
}

void Actor::bringForward() {
  notBuilt("bringForward");
}

void Actor::bringToFront() {
  notBuilt("bringToFront");
}

void Actor::sendBackward() {
  notBuilt("sendBackward");
}

void Actor::sendToBack() {
  notBuilt("sendToBack");
}

void Actor::anchorToScreen() {
  notBuilt("anchorToScreen");
}

void Actor::unanchorFromScreen() {
  notBuilt("unanchorFromScreen");
}

// Lists this file's operations by name with their argument counts
// (the layer moves work fills it).
void describeActorLayerMoves([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
