// The script API's operations on screen, world and pause.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeScreen(runtime::ClassBuilder<Script>&) {
  // TODO(screen, world and pause): register this group's operations.
}

}  // namespace quorvel::behavior
