// A small schema for the resource-format tests: a boolean-and-integer
// record, a point, a record with a field of every kind, and a child record.
#pragma once

#include "vrk/core/RecordMacros.h"
#include "vrk/core/VrkTypedefSet.h"

#define TEST_RECORDS(R)                          \
  R(TestFlag, TEST_FLAG, "test", VrkObject, 5)   \
  R(TestPoint, TEST_POINT, "test", VrkObject, 8) \
  R(TestAll, TEST_ALL, "test", VrkObject, 41)    \
  R(TestChild, TEST_CHILD, "test", TestFlag, 9)

#define VRK_FIELDS_TestFlag(F) F(Bool, on, On, _) F(Int, count, Count, _)
#define VRK_FIELDS_TestPoint(F) F(Float, x, X, _) F(Float, y, Y, _)
#define VRK_FIELDS_TestAll(F)              \
  F(Bool, flag, Flag, _)                   \
  F(Int, count, Count, _)                  \
  F(Float, ratio, Ratio, _)                \
  F(String, label, Label, _)               \
  F(Dynamic, value, Value, _)              \
  F(IntList, numbers, Numbers, _)          \
  F(DynamicList, things, Things, _)        \
  F(RecordList, points, Points, TestPoint) \
  F(Embed, origin, Origin, TestPoint)
#define VRK_FIELDS_TestChild(F) F(String, label, Label, _)

namespace vrktest {
using vrk::core::VrkObject;
TEST_RECORDS(VRK_DECLARE_RECORD)
TEST_RECORDS(VRK_RECORD_CLASS)

inline constexpr int32_t TEST_HASH = 0x54455354;

class TestTypedefs : public vrk::core::VrkTypedefSet {
 public:
  void addTypes() override;
  int32_t getHash() const override { return TEST_HASH; }
  // The one built set (built on first use).
  static const TestTypedefs& get();
};

// A typecode of the test set by type.
int32_t codeOf(const vrk::core::VrkType* type);
}  // namespace vrktest
