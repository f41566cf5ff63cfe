// Placeholder bodies: the tweens work on actors fills this file.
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

void Actor::moveBy([[maybe_unused]] double dx, [[maybe_unused]] double dy, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("moveBy");
}

void Actor::moveTo([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("moveTo");
}

void Actor::spinTo([[maybe_unused]] double angle, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("spinTo");
}

void Actor::spinBy([[maybe_unused]] double angle, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("spinBy");
}

void Actor::growTo([[maybe_unused]] double scaleX, [[maybe_unused]] double scaleY, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("growTo");
}

void Actor::fadeTo([[maybe_unused]] double alpha, [[maybe_unused]] double duration, [[maybe_unused]] const runtime::Dynamic& easing) {
  notBuilt("fadeTo");
}

void Actor::cancelTweens() {
  notBuilt("cancelTweens");
}

void Actor::updateTweenProperties() {
  notBuilt("updateTweenProperties");
}

void Actor::onTweenAngleComplete() {
  notBuilt("onTweenAngleComplete");
}

void Actor::onTweenPositionComplete() {
  notBuilt("onTweenPositionComplete");
}

void Actor::actuateUnloadForTarget([[maybe_unused]] const runtime::Dynamic& target) {
  notBuilt("actuateUnloadForTarget");
}

// Lists this file's operations by name with their argument counts
// (the tweens work fills it).
void describeActorTweens([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
