// The script API's saved data: game attributes and tagged values kept
// between runs.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeSavedData(runtime::ClassBuilder<Script>&) {
  // TODO(saved data): register this group's operations.
}

}  // namespace quorvel::behavior
