// The writer's bytes, checked against bytes written out by hand.
#include <gtest/gtest.h>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using vrktest::ByteBuilder;

namespace {

// Builds small files with VrkWriter and compares their bytes with expected ones put together by
// ByteBuilder. The header is six 32-bit values, 24 bytes, so the first record, block or string
// sits at address 24 and the string table's address follows from the sizes before it. The last two
// tests check that a write out of bounds and an unlisted type raise runtime::Error.
const int32_t FLAG_CODE = 9;  // the first type the test set appends

io::Bytes header(int32_t stringTable, int32_t rootType, int32_t rootPayload) {
  return ByteBuilder().i32(1).i32(vrktest::TEST_HASH).i32(0).i32(stringTable).i32(rootType).i32(rootPayload).bytes;
}

TEST(VrkWriterLayout, BooleanAndIntegerRecordIsFiveBytesWithTheIntegerAtOffsetOne) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto flag = std::make_shared<vrktest::TestFlag>(&out);
  flag->allocateNew();
  flag->setOn(true);
  flag->setCount(7);
  out.setRoot(runtime::Dynamic(flag));

  // The record takes 1 + 4 bytes from 24, which puts the string table at 29.
  io::Bytes expected = header(29, FLAG_CODE, 24);
  ByteBuilder tail;
  tail.u8({0x01}).i32(7);  // the record at 24
  tail.i32(0);             // an empty string table at 29
  expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_EQ(out.finish(), expected);
  EXPECT_EQ(vrktest::TestFlag::count->getAddress(), 1);
  EXPECT_EQ(vrktest::TestFlag::TEST_FLAG->getSize(), 5);
}

TEST(VrkWriterLayout, ListRootIsABlockOfCountTypecodeAndElements) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  int32_t block = out.newList(core::VrkTypes::INTEGER, {1, -2});
  auto view = std::make_shared<io::VrkIntList>(&out);
  view->setAddress(block);
  out.setRoot(runtime::Dynamic(view));

  // Count, typecode and two elements are four 32-bit values, so the block runs from 24 to 40,
  // where the empty string table begins.
  io::Bytes expected = header(40, 4, 24);
  ByteBuilder tail;
  tail.i32(2).i32(1).i32(1).i32(-2).i32(0);
  expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_EQ(out.finish(), expected);
}

TEST(VrkWriterLayout, StringsAreLengthPrefixedUtf8WithATableAfterThem) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  out.setRoot(runtime::Dynamic("h\xC3\xA9"));
  // A string root's payload is its index, 0, not its address. The string takes 4 + 3 bytes from
  // 24, so the table starts at 31.
  io::Bytes expected = header(31, 3, 0);
  ByteBuilder tail;
  tail.i32(3).u8({0x68, 0xC3, 0xA9});  // string 0 at 24
  tail.i32(1).i32(24);                 // the table at 31
  expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_EQ(out.finish(), expected);
}

TEST(VrkWriterLayout, NullRootIsAListSlotOfAddressZero) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  io::Bytes expected = header(24, 4, 0);
  ByteBuilder tail;
  tail.i32(0);
  expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_EQ(out.finish(), expected);
}

TEST(VrkWriterLayout, ChildRecordPutsItsOwnFieldAfterTheParentsFields) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  vrktest::TestChild child(&out);
  child.allocateNew();
  child.setOn(false);
  child.setCount(-1);
  child.setLabel("a");
  io::Bytes bytes = out.finish();
  ASSERT_EQ(vrktest::TestChild::TEST_CHILD->getSize(), 9);
  ByteBuilder record;
  // The label is stored as string index 0, so the child adds 4 bytes to the parent's 5.
  record.u8({0x00}).i32(-1).i32(0);
  EXPECT_EQ(io::Bytes(bytes.begin() + 24, bytes.begin() + 33), record.bytes);
}

TEST(VrkWriterLayout, WritesOutsideTheAllocatedSpaceAreRefused) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  vrktest::TestFlag flag(&out);
  flag.setAddress(22);  // would run past the 24 header bytes
  EXPECT_THROW(flag.setCount(1), runtime::Error);
  try {
    out.writeInt(-4, 1);
    // FAIL() records the failure and returns, so a write that goes through without throwing cannot
    // pass unnoticed.
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value().toString(), "VrkWriter: write of 4 bytes at address -4 outside the allocated space");
  }
}

TEST(VrkWriterLayout, TypesOutsideTheTypedefSetAreRefused) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  core::ComposedType stranger("Stranger");
  // With 8 bytes allocated the address is valid, which leaves the type as the reason for the
  // refusal.
  int32_t at = out.allocate(8);
  try {
    out.writeTypecode(at, &stranger);
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value().toString(), "VrkWriter: type Stranger is not in the typedef set");
  }
}

}  // namespace
