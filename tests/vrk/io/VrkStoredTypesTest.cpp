// The stored-type mode: types rebuilt from a file's own type table.
#include <gtest/gtest.h>

#include <cstring>

#include "vrk/StoredTypesFile.h"
#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/core/SubstituteType.h"
#include "vrk/io/VrkReader.h"

using namespace vrk;
using vrktest::ByteBuilder;

namespace {

// Reads one stored file through a VrkReader and checks the types rebuilt from the file's own
// table. The first test walks the table's entries, among them a field whose type stayed
// unresolved; the second hands the reader a type built in code and expects its field offsets to
// change. Both call readData first, since the table comes from those bytes.
TEST(VrkStoredTypes, TypeTableComesFromTheFile) {
  io::VrkReader reader(&vrktest::TestTypedefs::get(), true, true);
  reader.readData(vrktest::storedFile());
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
  reader.readData(vrktest::storedFile());
  // The file puts y before x, so x ends up at 4 and y at 0, although x was created first here.
  reader.reconfigureComposition(pair);
  EXPECT_EQ(pair.getFields()[0]->getAddress(), 4);
  EXPECT_EQ(pair.getFields()[1]->getAddress(), 0);
}

}  // namespace
