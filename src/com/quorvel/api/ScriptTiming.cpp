#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeTiming(runtime::ClassBuilder<Script>&) {
  // TODO: register this group's operations.
}

}  // namespace quorvel::behavior
