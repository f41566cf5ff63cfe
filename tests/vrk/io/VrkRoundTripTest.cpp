// Everything the writer writes reads back through the reader's views: every
// field kind, every list kind, every kind of dynamic value, lists in dynamic
// slots and the null list.
#include <gtest/gtest.h>

#include "vrk/TestSchema.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using runtime::Dynamic;

namespace {

// Keeps the reader alive as long as the root, because views read through a plain pointer to it.
// root is declared last and so is destroyed first.
struct ReadBack {
  std::unique_ptr<io::VrkReader> reader;
  Dynamic root;
};

// Takes finished bytes from the writer and returns the root read from them. A file that fails the
// walk throws here, before the test compares anything.
ReadBack reopen(const io::VrkWriter& out, bool eager) {
  ReadBack r{std::make_unique<io::VrkReader>(&vrktest::TestTypedefs::get(), false, eager), {}};
  r.reader->readData(out.finish());
  io::VrkWalker(*r.reader).walkRoot();  // the whole file passes the checks
  r.root = r.reader->getRoot();
  return r;
}

// The parameter says whether strings are decoded at once (true) or on first use (false).
class VrkRoundTrip : public testing::TestWithParam<bool> {};

TEST_P(VrkRoundTrip, RecordWithEveryFieldKind) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto all = std::make_shared<vrktest::TestAll>(&out);
  all->allocateNew();
  all->setFlag(true);
  all->setCount(-123456);
  all->setRatio(0.25);
  // The three escaped bytes are one character in UTF-8, so this shows that the length of a string
  // is counted in bytes.
  all->setLabel("label \xE2\x9C\x93");
  auto flag = std::make_shared<vrktest::TestFlag>(&out);
  flag->allocateNew();
  flag->setCount(42);
  // The same record is stored again in the dynamic list below; both slots then refer to one block.
  all->setValue(Dynamic(flag));
  auto& numbers = all->createNumbers(3);
  numbers.writeInt(7), numbers.writeInt(-8), numbers.writeInt(INT32_MIN);
  auto& things = all->createThings(4);
  things.writeObject(Dynamic(1.5)), things.writeObject(Dynamic("s")), things.writeObject(Dynamic(false));
  things.writeObject(Dynamic(flag));
  auto& points = all->createPoints(2);
  // next() moves on by one record with each call, so this sets x of the first point and y of the
  // second. The reads below step in the same way.
  points.next().setX(1), points.next().setY(-2.5);
  // The embedded record has no step: getOrigin() leads to the same place on both calls.
  all->getOrigin().setX(3);
  all->getOrigin().setY(4);
  out.setRoot(Dynamic(all));

  auto back = reopen(out, GetParam());
  auto view = back.root.as<vrktest::TestAll>();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->getFlag());
  EXPECT_EQ(view->getCount(), -123456);
  EXPECT_DOUBLE_EQ(view->getRatio(), 0.25);
  EXPECT_EQ(view->getLabel(), "label \xE2\x9C\x93");
  EXPECT_EQ(view->getValue().as<vrktest::TestFlag>()->getCount(), 42);
  auto& n = view->getNumbers();
  ASSERT_EQ(n.length(), 3);
  EXPECT_EQ(n.readInt(), 7);
  EXPECT_EQ(n.readInt(), -8);
  EXPECT_EQ(n.readInt(), INT32_MIN);
  auto& t = view->getThings();
  ASSERT_EQ(t.length(), 4);
  EXPECT_EQ(t.readObject(), Dynamic(1.5));
  EXPECT_EQ(t.readObject(), Dynamic("s"));
  EXPECT_EQ(t.readObject(), Dynamic(false));
  EXPECT_EQ(t.readObject().as<vrktest::TestFlag>()->getCount(), 42);
  auto& p = view->getPoints();
  ASSERT_EQ(p.length(), 2);
  EXPECT_DOUBLE_EQ(p.next().getX(), 1);
  EXPECT_DOUBLE_EQ(p.next().getY(), -2.5);
  EXPECT_DOUBLE_EQ(view->getOrigin().getX(), 3);
  EXPECT_DOUBLE_EQ(view->getOrigin().getY(), 4);
}

TEST_P(VrkRoundTrip, EveryListKindInADynamicSlot) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto point = std::make_shared<vrktest::TestPoint>(&out);
  point->allocateNew();
  point->setX(9);
  // newList returns the address of a block, so these entries are plain numbers and become lists
  // only when writeListSlot stores them below.
  std::vector<Dynamic> slots{
      Dynamic(out.newList(core::VrkTypes::BOOLEAN, {true, false, true})),
      Dynamic(out.newList(core::VrkTypes::INTEGER, {1, 2})),
      Dynamic(out.newList(core::VrkTypes::FLOAT, {0.5})),
      Dynamic(out.newList(core::VrkTypes::STRING, {"a", "", "a"})),
      Dynamic(out.newList(core::VrkTypes::DYNAMIC, {Dynamic(3), Dynamic(point), Dynamic()})),
      Dynamic(out.newList(core::VrkTypes::INTEGER, {})),
  };
  // A dynamic list holding each block as a list slot, and a null list.
  auto outer = std::make_shared<io::VrkDynamicList>(&out);
  // Six blocks and the null list make the 7 slots checked after reading.
  outer->allocateNew(int32_t(slots.size()) + 1);
  for (const Dynamic& s : slots) {
    // A bare view that only carries an address to writeListSlot. It needs no element type, since
    // the block already stores its own.
    io::VrkListBase block(&out, nullptr);
    block.address = s.toInt();
    out.writeListSlot(outer->getElementAddress(), block);
    // writeListSlot writes at the address it is given and does not move the walk, so the step to
    // the next slot is made by hand.
    outer->elementAddress += core::DYNAMIC_SIZE;
  }
  out.writeNullList(outer->getElementAddress());
  out.setRoot(Dynamic(outer));

  auto back = reopen(out, GetParam());
  auto list = back.root.as<io::VrkDynamicList>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 7);
  auto bools = list->readObject().as<io::VrkBoolList>();
  ASSERT_EQ(bools->length(), 3);
  EXPECT_EQ(bools->readBool(), true);
  EXPECT_EQ(bools->readBool(), false);
  EXPECT_EQ(bools->readBool(), true);
  // 8 bytes of length and typecode and three booleans of 1 byte each.
  EXPECT_EQ(bools->getElementAddress(), bools->getAddress() + 11);
  auto ints = list->readObject().as<io::VrkIntList>();
  // The two reads may run in either order; the sum 1 + 2 is the same.
  EXPECT_EQ(ints->readInt() + ints->readInt(), 3);
  EXPECT_DOUBLE_EQ(list->readObject().as<io::VrkFloatList>()->readFloat(), 0.5);
  auto strings = list->readObject().as<io::VrkStringList>();
  EXPECT_EQ(strings->readString(), "a");
  // An empty string and a repeated one must each keep their place in the list.
  EXPECT_EQ(strings->readString(), "");
  EXPECT_EQ(strings->readString(), "a");
  auto dyn = list->readObject().as<io::VrkDynamicList>();
  EXPECT_EQ(dyn->readObject(), Dynamic(3));
  EXPECT_DOUBLE_EQ(dyn->readObject().as<vrktest::TestPoint>()->getX(), 9);
  EXPECT_TRUE(dyn->readObject().isNull());
  // An empty list is still a list with a type, so it comes back as a view of length 0. The null
  // list in the next slot comes back as null.
  EXPECT_EQ(list->readObject().as<io::VrkIntList>()->length(), 0);
  EXPECT_TRUE(list->readObject().isNull());
}

TEST_P(VrkRoundTrip, RecordListInADynamicSlotHasItsOwnFlyweight) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto list = vrktest::TestFlag::new_TestFlag_list(&out);
  list->allocateNew(2);
  // Each step moves one shared view to the next record, so a record has to be filled in before the
  // following call. The cast holds because the list was made for TestFlag.
  static_cast<vrktest::TestFlag&>(list->getNextObject()).setCount(1);
  static_cast<vrktest::TestFlag&>(list->getNextObject()).setCount(2);
  out.setRoot(Dynamic(list));

  auto back = reopen(out, GetParam());
  auto view = back.root.as<io::VrkList>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getType(), vrktest::TestFlag::TEST_FLAG.get());
  EXPECT_EQ(view->flyweight()->getAddress(), 0);  // pointed only by the first step
  auto& first = view->getNextObject();
  EXPECT_EQ(first.getAddress(), view->getAddress() + 8);
  EXPECT_EQ(static_cast<vrktest::TestFlag&>(first).getCount(), 1);
  auto& second = view->getNextObject();
  // The second step returns the same object, so from here on first also shows the second record.
  EXPECT_EQ(&first, &second);
  // A flag record takes 5 bytes, 1 for the boolean and 4 for the count, so the second starts at 8
  // + 5 = 13.
  EXPECT_EQ(second.getAddress(), view->getAddress() + 8 + 5);
  EXPECT_EQ(static_cast<vrktest::TestFlag&>(second).getCount(), 2);
}

TEST_P(VrkRoundTrip, FieldsByName) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto child = std::make_shared<vrktest::TestChild>(&out);
  child->allocateNew();
  out.setField(*child, "on", true);
  out.setField(*child, "count", 5);
  out.setField(*child, "label", "by name");
  auto all = std::make_shared<vrktest::TestAll>(&out);
  all->allocateNew();
  // A whole number is accepted for a float field and reads back as 2.0.
  out.setField(*all, "ratio", 2);
  out.setField(*all, "value", Dynamic());  // the null list
  // A list field is set from the address that newList returns.
  out.setField(*all, "numbers", out.newList(core::VrkTypes::INTEGER, {4}));
  EXPECT_THROW(out.setField(*all, "nothing", 1), runtime::Error);
  // An embedded record lies inside its owner and has no slot to replace, so it cannot be set as a
  // value. The line before it covers a name the record does not have.
  EXPECT_THROW(out.setField(*all, "origin", 1), runtime::Error);
  auto list = std::make_shared<io::VrkDynamicList>(&out);
  list->allocateNew(2);
  list->writeObject(Dynamic(child));
  list->writeObject(Dynamic(all));
  out.setRoot(Dynamic(list));

  auto back = reopen(out, GetParam());
  auto root = back.root.as<io::VrkDynamicList>();
  auto c = root->readObject().as<vrktest::TestChild>();
  EXPECT_TRUE(c->getOn());
  EXPECT_EQ(c->getCount(), 5);
  EXPECT_EQ(c->getLabel(), "by name");
  auto a = root->readObject().as<vrktest::TestAll>();
  EXPECT_DOUBLE_EQ(a->getRatio(), 2);
  EXPECT_TRUE(a->getValue().isNull());
  EXPECT_EQ(a->getNumbers().readInt(), 4);
  EXPECT_EQ(a->getPoints().length(), 0);  // never set: address 0
  EXPECT_EQ(a->getPoints().getType(), nullptr);
}

// Runs each test twice, with false for strings decoded on first use and true for strings decoded
// when the file is read.
INSTANTIATE_TEST_SUITE_P(EagerAndLazyStrings, VrkRoundTrip, testing::Bool());

}  // namespace
