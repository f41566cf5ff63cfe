// Placeholder bodies: the frame drawing work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "com/quorvel/graphics/G.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

void Actor::drawImage([[maybe_unused]] graphics::G& g) {
  notBuilt("drawImage");
}

// Lists this file's operations by name with their argument counts
// (the frame drawing work fills it).
void describeActorDrawImage([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
