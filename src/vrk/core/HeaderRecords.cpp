// The container's own records (see HeaderRecords.h).
#include "vrk/core/HeaderRecords.h"

namespace vrk::core {
VRK_HEADER_RECORDS(VRK_RECORD_IMPL)
}  // namespace vrk::core
