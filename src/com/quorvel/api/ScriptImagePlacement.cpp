// The script API's operations that put image instances on the screen and
// move them.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeImagePlacement(runtime::ClassBuilder<Script>&) {
  // TODO(image placement and tweens): register this group's operations.
}

}  // namespace quorvel::behavior
