// The script API's operations on layers, backgrounds and display filters.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeLayers(runtime::ClassBuilder<Script>&) {
  // TODO(layers, backgrounds and filters): register this group's operations.
}

}  // namespace quorvel::behavior
