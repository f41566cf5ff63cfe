// The script API's operations on actors, regions and groups.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeActors(runtime::ClassBuilder<Script>&) {
  // TODO(actors, regions and groups): register this group's operations.
}

}  // namespace quorvel::behavior
