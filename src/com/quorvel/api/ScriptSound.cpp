// The script API's operations on sound and input.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeSound(runtime::ClassBuilder<Script>&) {
  // TODO(sound and input): register this group's operations.
}

}  // namespace quorvel::behavior
