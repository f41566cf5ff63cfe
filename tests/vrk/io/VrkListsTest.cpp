// List views: pointing, stepping by the stored element size, restarting.
#include <gtest/gtest.h>

#include "vrk/TestSchema.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using runtime::Dynamic;

namespace {

// Couples a writer with a reader over what it finished. Both use the same typedef set, so
// addresses taken from the writer can be used unchanged on the reader. Records must be written
// before open(), which hands finish()'s bytes to the reader; until then reader is null.
struct File {
  io::VrkWriter out{&vrktest::TestTypedefs::get()};
  std::unique_ptr<io::VrkReader> reader;
  void open() {
    reader = std::make_unique<io::VrkReader>(&vrktest::TestTypedefs::get(), false, true);
    reader->readData(out.finish());
  }
};

TEST(VrkLists, ViewStepsByTheBlocksStoredTypeNotItsOwn) {
  File f;
  int32_t floats = f.out.newList(core::VrkTypes::FLOAT, {1.5, 2.0});
  int32_t bools = f.out.newList(core::VrkTypes::BOOLEAN, {true, true});
  f.open();
  io::VrkIntList ints(f.reader.get());
  ints.setAddress(floats);
  EXPECT_EQ(ints.getType(), core::VrkTypes::FLOAT);
  // 1.5 is stored as a 32-bit float, whose bits are 0x3FC00000, so an integer view over the float
  // block returns that pattern and not 1.
  EXPECT_EQ(ints.readInt(), 0x3FC00000);  // the stored bits
  // The elements start 8 bytes into the block, after the length and the element typecode; one
  // FLOAT step of 4 gives 12.
  EXPECT_EQ(ints.getElementAddress(), floats + 12);
  // Pointing at a second block forgets the first.
  ints.setAddress(bools);
  EXPECT_EQ(ints.length(), 2);
  EXPECT_EQ(ints.elementSize, 1);
  // Still at the first element: setAddress put the walk back to the start and nothing has been
  // read since.
  EXPECT_EQ(ints.getElementAddress(), bools + 8);
  // Address 0 stands for no list, so the view reports length 0 and no type instead of keeping
  // those of the last block.
  ints.setAddress(0);
  EXPECT_EQ(ints.length(), 0);
  EXPECT_EQ(ints.getType(), nullptr);
}

TEST(VrkLists, ListGetterReturnsTheSameViewAndRestartsTheWalk) {
  File f;
  vrktest::TestAll all(&f.out);
  all.allocateNew();
  auto& numbers = all.createNumbers(2);
  numbers.writeInt(10), numbers.writeInt(20);
  f.open();
  vrktest::TestAll view(f.reader.get());
  view.setAddress(all.getAddress());
  auto& first = view.getNumbers();
  EXPECT_EQ(first.readInt(), 10);
  // Fetching the list again puts the walk back at element 0. Without that restart the next read
  // would give 20.
  auto& again = view.getNumbers();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.readInt(), 10);
}

TEST(VrkLists, EmbeddedViewFollowsItsOwner) {
  File f;
  vrktest::TestAll a(&f.out), b(&f.out);
  a.allocateNew();
  a.getOrigin().setX(1);
  b.allocateNew();
  b.getOrigin().setX(2);
  f.open();
  vrktest::TestAll view(f.reader.get());
  view.setAddress(a.getAddress());
  auto& origin = view.getOrigin();
  view.setAddress(b.getAddress());
  EXPECT_DOUBLE_EQ(origin.getX(), 1);  // not moved by the owner's pointing
  // The getter is what moves the embedded view, so a reference kept across the owner's setAddress
  // shows the old record until the getter runs again.
  view.getOrigin();
  EXPECT_DOUBLE_EQ(origin.getX(), 2);
}

TEST(VrkLists, OnAWriterPointingOnlyStoresTheAddressAndEmptyBlocksTakeEightBytes) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  io::VrkIntList list(&out);
  // Allocating 0 bytes reserves nothing and returns the current end, so two such calls measure
  // what was allocated between them.
  int32_t before = out.allocate(0);
  list.allocateNew(0);
  EXPECT_EQ(out.allocate(0) - before, 8);
  EXPECT_EQ(out.readInt(list.getAddress()), 0);
  // No block starts at 12345. The view takes the address without looking there, and the length
  // stays 0.
  list.setAddress(12345);
  EXPECT_EQ(list.getAddress(), 12345);
  EXPECT_EQ(list.length(), 0);
}

TEST(VrkLists, PoolReusesOneViewPerRecordType) {
  File f;
  auto p = std::make_shared<vrktest::TestPoint>(&f.out);
  p->allocateNew();
  auto list = std::make_shared<io::VrkDynamicList>(&f.out);
  list->allocateNew(2);
  list->writeObject(Dynamic(p)), list->writeObject(Dynamic(p));
  f.out.setRoot(Dynamic(list));
  f.open();
  auto root = f.reader->getRoot().as<io::VrkDynamicList>();
  auto pool = io::VrkDynamicHelper::createObjectPool();
  auto one = root->readObjectUsingPool(pool);
  auto two = root->readObjectUsingPool(pool);
  EXPECT_EQ(one.identity(), two.identity());
  // The first slot follows the 8 bytes of length and typecode. Reading it twice without a pool
  // creates two separate views.
  int32_t slot = root->getAddress() + 8;
  EXPECT_NE(io::VrkDynamicHelper::readDynamic(*f.reader, slot).identity(),
            io::VrkDynamicHelper::readDynamic(*f.reader, slot).identity());
}

TEST(VrkLists, AListViewCannotBeWrittenAsARecord) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto list = std::make_shared<io::VrkIntList>(&out);
  int32_t at = out.allocate(8);
  EXPECT_THROW(io::VrkDynamicHelper::writeDynamic(out, at, Dynamic(list)), runtime::Error);
  EXPECT_THROW(io::VrkDynamicHelper::writeDynamic(out, at, Dynamic()), runtime::Error);
  // A list in a slot is stored under typecode 4, which is what the first 4 bytes of the slot then
  // hold.
  out.writeValue(at, Dynamic(list));  // the writer's own slot write takes it
  EXPECT_EQ(out.readInt(at), 4);
}

}  // namespace
