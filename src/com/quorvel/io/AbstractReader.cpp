#include "com/quorvel/io/AbstractReader.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::io {

HELIX_DEFINE_CLASS(AbstractReader, "com.quorvel.io.AbstractReader", runtime::Object) {
  c.method("accepts", &AbstractReader::accepts).method("read", &AbstractReader::read);
}

}  // namespace quorvel::io
