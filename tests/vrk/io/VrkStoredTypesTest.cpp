// The stored-type mode: types rebuilt from a file's own type table.
#include <gtest/gtest.h>

#include <cstring>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/core/SubstituteType.h"
#include "vrk/io/VrkReader.h"

using namespace vrk;
using vrktest::ByteBuilder;

namespace {

// A file with a type table of two entries: "integer" (stated as 99 bytes)
// and "Pair" with fields x at 4 and y at 0, parent "Later" (entry 2).
io::Bytes storedFile() {
  ByteBuilder b;
  b.i32(1).i32(vrktest::TEST_HASH).i32(24).i32(0).i32(1).i32(0);
  // 24: the table
  b.i32(3).i32(40).i32(56).i32(72);
  // 40: integer, 56: Pair, 72: Later (16 bytes each)
  b.i32(0).i32(0).i32(0).i32(99);
  b.i32(1).i32(2).i32(88).i32(8);
  b.i32(2).i32(3).i32(0).i32(0);
  // 88: Pair's fields
  b.i32(3).i32(4).i32(0).i32(4).i32(5).i32(0).i32(0).i32(6).i32(7).i32(0);
  // 128: strings
  const char* names[] = {"integer", "Pair", "Later", "", "x", "y", "nowhere", "Missing"};
  std::vector<int32_t> at;
  for (const char* n : names) at.push_back(int32_t(b.bytes.size())), b.i32(int32_t(strlen(n))).text(n);
  int32_t table = int32_t(b.bytes.size());
  b.i32(int32_t(at.size()));
  for (int32_t a : at) b.i32(a);
  vrktest::putInt(b.bytes, 12, table);
  return b.bytes;
}

TEST(VrkStoredTypes, TypeTableComesFromTheFile) {
  io::VrkReader reader(&vrktest::TestTypedefs::get(), true, true);
  reader.readData(storedFile());
  const auto& table = reader.getTypeTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], core::VrkTypes::INTEGER);
  const auto* pair = table[1]->asComposed();
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->getSize(), 8);
  EXPECT_EQ(pair->getParent(), table[2]);
  ASSERT_EQ(pair->getFields().size(), 3u);
  EXPECT_EQ(pair->getFields()[0]->getType(), core::VrkTypes::INTEGER);
  EXPECT_EQ(pair->getFields()[2]->getType(), nullptr);  // type name not in the table
  EXPECT_EQ(pair->getFields()[2]->toString(), "VrkField [name=nowhere, typeName=Missing, address=0]");
  EXPECT_THROW(pair->createInstance(&reader), runtime::Error);
}

TEST(VrkStoredTypes, ReconfigureMovesCompiledOffsetsOntoTheFiles) {
  core::ComposedType pair("Pair");
  pair.createField("x", core::VrkTypes::INTEGER);
  pair.createField("y", core::VrkTypes::INTEGER);
  io::VrkReader reader(&vrktest::TestTypedefs::get(), true, true);
  reader.readData(storedFile());
  reader.reconfigureComposition(pair);
  EXPECT_EQ(pair.getFields()[0]->getAddress(), 4);
  EXPECT_EQ(pair.getFields()[1]->getAddress(), 0);
}

}  // namespace
