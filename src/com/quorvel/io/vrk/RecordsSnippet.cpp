// The record classes of one family, behaviours, their attributes, blocks and events (see Records.h):
// statics, type building, view construction and members by name, generated
// from the family's schema table. Each family compiles in a source of its
// own, so that a change to one recompiles one file and the families build
// in parallel.
#include "com/quorvel/io/vrk/Records.h"

namespace quorvel::io::vrk {

QUORVEL_VRK_SNIPPET_RECORDS(VRK_RECORD_IMPL)

}  // namespace quorvel::io::vrk
