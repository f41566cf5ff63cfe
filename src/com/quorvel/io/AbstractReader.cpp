#include "com/quorvel/io/AbstractReader.h"

#include <limits>

#include "runtime/ClassBuilder.h"

namespace quorvel::io {

int32_t AbstractReader::roundDuration(int32_t ms) {
  int64_t floored = (int64_t(ms) - ((int64_t(ms) % 10) + 10) % 10);
  // The lowest 32-bit value rounds down past the range: take the multiple above.
  if (floored < std::numeric_limits<int32_t>::min()) floored += 10;
  return int32_t(floored);
}

HELIX_DEFINE_CLASS(AbstractReader, "com.quorvel.io.AbstractReader", runtime::Object) {
  c.method("accepts", &AbstractReader::accepts).method("read", &AbstractReader::read);
}

}  // namespace quorvel::io
