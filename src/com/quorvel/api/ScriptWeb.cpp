// The script API's web requests, browser links and analytics hits.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

void Script::describeWeb(runtime::ClassBuilder<Script>&) {
  // TODO(web requests): register this group's operations.
}

}  // namespace quorvel::behavior
