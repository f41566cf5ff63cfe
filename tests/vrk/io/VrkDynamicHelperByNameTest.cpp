// Dynamic slots and list views by name: the helper's four operations read
// and write what the writer wrote, a pool made by name shares one view per
// record type, and the list views show their element type and flyweight.
#include <gtest/gtest.h>

#include "support/ErrorText.h"
#include "vrk/ByName.h"

using namespace vrk;
using runtime::Dynamic;
using testing_support::errorOf;
using vrktest::call;
using vrktest::TestAll;
using vrktest::TestFlag;

namespace {

const char* const HELPER = "vrk.io.VrkDynamicHelper";

Dynamic helper(const char* name, const std::vector<Dynamic>& args) { return vrktest::callStatic(HELPER, name, args); }

class VrkDynamicHelperByName : public testing::Test {
 protected:
  // The tests work with absolute addresses, so the root's address is taken once from a view of it;
  // the slot helpers add field offsets to that.
  void SetUp() override {
    reader->readData(vrktest::smallFile(vrktest::TestTypedefs::get()));
    rootAddress = reader->getRoot().as<TestAll>()->getAddress();
  }
  // The slot of the root's `value` field, which holds the flag record.
  int32_t valueSlot() const { return rootAddress + TestAll::Offset::value; }
  // The slot of element `i` of the root's `things` list.
  int32_t thingSlot(int32_t i) const { return reader->readInt(rootAddress + TestAll::Offset::things) + 8 + 8 * i; }

  // The reader has to be declared before r: members are initialized in order of declaration, and r
  // takes a copy of this pointer.
  std::shared_ptr<io::VrkReader> reader = std::make_shared<io::VrkReader>(&vrktest::TestTypedefs::get(), false, true);
  Dynamic r{reader};
  int32_t rootAddress = 0;
};

TEST_F(VrkDynamicHelperByName, ReadDynamicReadsWhatTheWriterWrote) {
  // The root is itself a dynamic slot, at address 16 in the file header, so the helper can read it
  // like any other slot.
  Dynamic root = helper("readDynamic", {r, 16});
  EXPECT_EQ(call(root, "getLabel"), Dynamic("hello"));
  Dynamic flag = helper("readDynamic", {r, valueSlot()});
  EXPECT_EQ(call(flag, "getCount"), Dynamic(42));
  EXPECT_EQ(call(flag, "getVrkType"), Dynamic(TestFlag::TEST_FLAG));
  // Element 1 lies 16 bytes into the list block: 8 for the block's header and 8 for the slot of
  // element 0. It holds a plain integer, so the value comes back directly and not as a view.
  EXPECT_EQ(helper("readDynamic", {r, thingSlot(1)}), Dynamic(5));
  EXPECT_NE(helper("readDynamic", {r, valueSlot()}), flag) << "each read makes a new view";
}

TEST_F(VrkDynamicHelperByName, APoolMadeByNameSharesOneViewPerRecordType) {
  Dynamic pool = helper("createObjectPool", {});
  ASSERT_TRUE(pool.isObjectMap());
  EXPECT_TRUE(pool.asObjectMap().items.empty());

  // The first pooled read of a record type makes its view and files it under the type object.
  // Later reads of that type move this view to the new record, so a caller that keeps an earlier
  // result sees it change.
  Dynamic first = helper("readDynamicUsingPool", {r, valueSlot(), pool});
  EXPECT_EQ(call(first, "getCount"), Dynamic(42));
  ASSERT_EQ(pool.asObjectMap().items.size(), 1u);
  EXPECT_EQ(pool.asObjectMap().items.begin()->first.get(), TestFlag::TEST_FLAG.get());
  EXPECT_EQ(pool.asObjectMap().items.begin()->second, first);

  EXPECT_EQ(helper("readDynamicUsingPool", {r, thingSlot(0), pool}), first) << "the same view, re-pointed";
  Dynamic things = call(helper("readDynamic", {r, 16}), "getThings");
  // The list's cursor moves on with each read: element 0 is a flag record and reuses the pooled
  // view, element 1 is the integer 5. Basic values take no place in the pool, which still has one
  // entry at the end.
  EXPECT_EQ(call(things, "readObjectUsingPool", {pool}), first) << "the list's pooled read takes the same pool";
  EXPECT_EQ(call(things, "readObjectUsingPool", {pool}), Dynamic(5));
  EXPECT_EQ(pool.asObjectMap().items.size(), 1u);
}

TEST_F(VrkDynamicHelperByName, WriteDynamicWritesASlotOnAWriterOnly) {
  auto writer = std::make_shared<io::VrkWriter>(&vrktest::TestTypedefs::get());
  Dynamic w(writer);
  // Sixteen bytes make room for two dynamic slots, at the given address and 8 bytes after it.
  // Reading both back shows that the second write didn't run into the first slot.
  Dynamic at = call(w, "allocate", {16});
  helper("writeDynamic", {w, at, Dynamic("text")});
  helper("writeDynamic", {w, at.toInt() + 8, Dynamic(2.5)});
  EXPECT_EQ(helper("readDynamic", {w, at}), Dynamic("text"));
  EXPECT_EQ(helper("readDynamic", {w, at.toInt() + 8}), Dynamic(2.5));
  EXPECT_EQ(errorOf([&] { helper("writeDynamic", {r, 16, Dynamic(1)}); }), "Can't write on an VRK reader");
  EXPECT_EQ(helper("readDynamic", {r, 16}).asObject()->getClass().name(), "test.TestAll") << "the root is untouched";
}

TEST_F(VrkDynamicHelperByName, ListViewsShowTheirElementTypeAndFlyweight) {
  Dynamic root = helper("readDynamic", {r, 16});
  Dynamic points = call(root, "getPoints");
  EXPECT_EQ(points.get("type"), Dynamic(vrktest::TestPoint::TEST_POINT));
  Dynamic obj = points.get("obj");
  // The list has one view that getNextObject moves along, so obj is the same object after both
  // calls while its x goes from 1.0 to 3.0. Values needed later must be copied out before the next
  // call.
  EXPECT_EQ(call(points, "getNextObject"), obj);
  EXPECT_EQ(call(obj, "getX"), Dynamic(1.0));
  EXPECT_EQ(call(points, "getNextObject"), obj);
  EXPECT_EQ(call(obj, "getX"), Dynamic(3.0)) << "the field reads the flyweight as it is now";
  EXPECT_EQ(call(root, "getThings").get("type").asObject().get(), core::VrkTypes::DYNAMIC);
  EXPECT_TRUE(call(root, "getNumbers").get("type").isNull()) << "a list never written has no element type";
}

TEST_F(VrkDynamicHelperByName, BadArgumentsAndPoolsAreTextErrors) {
  auto other = std::make_shared<io::VrkReader>(&vrktest::TestTypedefs::get(), false, true);
  other->readData(vrktest::smallFile(vrktest::TestTypedefs::get()));
  Dynamic foreignPool = helper("createObjectPool", {});
  // This pool is filled through the other reader, so its TestFlag view reads that reader's buffer.
  // Reused for r, it would give data from the wrong file object.
  helper("readDynamicUsingPool", {Dynamic(other), valueSlot(), foreignPool});
  Dynamic mislabelled = helper("createObjectPool", {});
  // A flag view is filed under the point type. The slot read with this pool holds a flag, yet the
  // expected error names TestPoint, so a pool's entries are checked even when the read doesn't
  // need them.
  mislabelled.asObjectMap().items[vrktest::TestPoint::TEST_POINT] = helper("readDynamic", {r, valueSlot()});

  struct Case {
    const char* what;
    std::vector<Dynamic> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"no I/O object", {Dynamic(), 16, helper("createObjectPool", {})}, runtime::NULL_OBJECT_REFERENCE},
      {"an I/O object that is a number", {3, 16, helper("createObjectPool", {})}, runtime::BAD_CAST},
      {"no pool", {r, valueSlot(), Dynamic()}, "An object pool is the map that createObjectPool gives, not"},
      {"a string map for a pool", {r, valueSlot(), Dynamic::stringMap()}, "An object pool is the map"},
      {"a pool of another reader", {r, valueSlot(), foreignPool}, "its entry for TestFlag is"},
      {"a view under another type", {r, valueSlot(), mislabelled}, "its entry for TestPoint is"},
  };
  for (const auto& c : cases) {
    // The messages go on with details of the value that was passed, so a part of the text is
    // looked for instead of the whole.
    EXPECT_NE(errorOf([&] { helper("readDynamicUsingPool", c.args); }).find(c.error), std::string::npos) << c.what;
  }
  EXPECT_EQ(errorOf([] { helper("readDynamic", {Dynamic(), 0}); }), runtime::NULL_OBJECT_REFERENCE);
  EXPECT_EQ(errorOf([] { helper("writeDynamic", {Dynamic(), 0, 1}); }), runtime::NULL_OBJECT_REFERENCE);

  Dynamic things = call(helper("readDynamic", {r, 16}), "getThings");
  // The list's pooled read must check the pool before it moves its cursor; otherwise the refused
  // call would skip an element and the next readObject would give 5 instead of the flag.
  EXPECT_NE(errorOf([&] { call(things, "readObjectUsingPool", {foreignPool}); }), "");
  EXPECT_EQ(call(things, "readObject").asObject()->getClass().name(), "test.TestFlag")
      << "a refused pool leaves the cursor on the first element";
}

}  // namespace
