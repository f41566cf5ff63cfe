// The script API's operations on tiles and tile layers.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeTiles(runtime::ClassBuilder<Script>&) {
  // TODO(tiles): register this group's operations.
}

}  // namespace quorvel::behavior
