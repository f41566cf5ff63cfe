// The script API's operations on scenes, transitions and game attributes.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeScenes(runtime::ClassBuilder<Script>&) {
  // TODO(scenes, transitions and game attributes): register this group's operations.
}

}  // namespace quorvel::behavior
