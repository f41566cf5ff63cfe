// The compile-time field offsets of every game record type against the
// offsets its field objects were built with: the getters read at the one,
// the writer and access by name use the other, so they must agree.
#include <gtest/gtest.h>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"

namespace quorvel::io::vrk {
namespace {

TEST(VrkOffsets, CompileTimeOffsetsMatchTheFieldObjects) {
  Typedefs::get();
  int fields = 0;
#define CHECK_FIELD(Kind, n, N, X)                                                                    \
  ASSERT_NE(Record::n, nullptr) << Record::recordType()->getName() << "." #n;                         \
  EXPECT_EQ(Record::Offset::n, Record::n->getAddress()) << Record::recordType()->getName() << "." #n; \
  ++fields;
#define CHECK_RECORD(Cls, CONST, pkg, Parent, size) \
  {                                                 \
    using Record [[maybe_unused]] = Cls;            \
    VRK_FIELDS_##Cls(CHECK_FIELD)                   \
  }
  QUORVEL_VRK_RECORDS(CHECK_RECORD)
#undef CHECK_RECORD
#undef CHECK_FIELD
  EXPECT_GT(fields, 0);
}

}  // namespace
}  // namespace quorvel::io::vrk
