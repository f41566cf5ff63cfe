// The script API's operations on text and values.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeText(runtime::ClassBuilder<Script>&) {
  // TODO(text and values): register this group's operations.
}

}  // namespace quorvel::behavior
