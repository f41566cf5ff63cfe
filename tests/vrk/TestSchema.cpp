/*
 * Registers the test records in one shared typedef set, in TEST_RECORDS order, which puts TestFlag
 * ahead of its child TestChild.
 */
#include "vrk/TestSchema.h"

namespace vrktest {
TEST_RECORDS(VRK_RECORD_IMPL)

void TestTypedefs::addTypes() {
#define APPEND(Cls, CONST, pkg, Parent, size) \
  Cls::initializeType();                      \
  types.push_back(Cls::CONST.get());
  TEST_RECORDS(APPEND)
#undef APPEND
}

const TestTypedefs& TestTypedefs::get() {
  // Never deleted, so its types outlast static destructors.
  static TestTypedefs* set = [] {
    auto* s = new TestTypedefs();
    s->build();
    return s;
  }();
  return *set;
}

int32_t codeOf(const vrk::core::VrkType* type) { return TestTypedefs::get().getTypecode(type); }
}  // namespace vrktest
