// The registration of the game's record classes (see Records.h); the
// classes themselves are defined family by family in Records<Family>.cpp.
#include "com/quorvel/io/vrk/Records.h"

#include "runtime/Class.h"

namespace quorvel::io::vrk {

void registerRecordClasses() {
#define REGISTER(Cls, CONST, pkg, Parent, size) ::runtime::registerClass(Cls::staticClass());
  QUORVEL_VRK_RECORDS(REGISTER)
#undef REGISTER
}

}  // namespace quorvel::io::vrk
