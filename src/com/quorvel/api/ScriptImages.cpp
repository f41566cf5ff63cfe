// The script API's image operations: making, changing, reading and
// writing images.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeImages(runtime::ClassBuilder<Script>&) {
  // TODO(images): register this group's operations.
}

}  // namespace quorvel::behavior
