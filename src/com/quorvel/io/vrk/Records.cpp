// The game's record classes (see Records.h): statics, type building, view
// construction and members by name, generated from the schema.
#include "com/quorvel/io/vrk/Records.h"

#include "runtime/Class.h"

namespace quorvel::io::vrk {

QUORVEL_VRK_RECORDS(VRK_RECORD_IMPL)

void registerRecordClasses() {
#define REGISTER(Cls, CONST, pkg, Parent, size) ::runtime::registerClass(Cls::staticClass());
  QUORVEL_VRK_RECORDS(REGISTER)
#undef REGISTER
}

}  // namespace quorvel::io::vrk
