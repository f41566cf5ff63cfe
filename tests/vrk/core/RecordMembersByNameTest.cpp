// The members of a record class written by name: a field object or type
// object assigned is the one the class then reads with, a member view
// replaced is the one its getter re-points, `address` moves the view and
// `data` changes what it reads through. Everything a write hands over stays
// alive while it is used (the sanitizer build checks that), and a write of
// the wrong kind is a text error that leaves the member as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Class.h"
#include "vrk/TestSchema.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using runtime::Dynamic;
using vrktest::TestAll;
using vrktest::TestFlag;
using vrktest::TestPoint;

// Named apart: the suite builds several test files in one unit.
namespace members_by_name {

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.value().toString();
  }
  return "(no error)";
}

// Puts a static of a test record class back as it was, so that the tests
// after this one read with the class's own field and type objects.
class StaticKept {
 public:
  StaticKept(const runtime::Class& cls, std::string name)
      : cls_(cls), name_(std::move(name)), value_(cls.getStatic(name_)) {}
  ~StaticKept() {
    try {
      cls_.setStatic(name_, value_);
    } catch (const runtime::Error& e) {
      ADD_FAILURE() << "putting back " << name_ << ": " << e.value().toString();
    }
  }
  const Dynamic& original() const { return value_; }

 private:
  const runtime::Class& cls_;
  std::string name_;
  Dynamic value_;
};

// A file whose root record has `count`, 4242 in its dynamic slot, the
// integers 5 and `count`, one dynamic value, the points (1, 2) and
// (3, `count`) and the origin (2.5, -4); a second record (count 22) holds the
// first one's point list in its dynamic slot.
struct File {
  io::Bytes bytes;
  int32_t root = 0, second = 0, points = 0;
};

File makeFile(int32_t count = 11) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto all = std::make_shared<TestAll>(&out);
  all->allocateNew();
  all->setFlag(true), all->setCount(count), all->setLabel("label"), all->setValue(Dynamic(4242));
  auto& numbers = all->createNumbers(2);
  numbers.writeInt(5), numbers.writeInt(count);
  all->createThings(1).writeObject(Dynamic(7));
  auto& points = all->createPoints(2);
  auto& p = points.next();
  p.setX(1), p.setY(2);
  auto& q = points.next();
  q.setX(3), q.setY(count);
  all->getOrigin().setX(2.5), all->getOrigin().setY(-4);
  TestAll second(&out);
  second.allocateNew();
  second.setCount(22);
  out.writeValue(io::addressPlus(second.getAddress(), TestAll::Offset::value), Dynamic(all->_points));
  out.setRoot(Dynamic(all));
  File f;
  f.root = all->getAddress(), f.second = second.getAddress(), f.points = all->_points->getAddress();
  f.bytes = out.finish();
  return f;
}

std::shared_ptr<io::VrkReader> readerOf(const io::Bytes& bytes) {
  auto reader = std::make_shared<io::VrkReader>(&vrktest::TestTypedefs::get(), false, true);
  reader->readData(bytes);
  return reader;
}

TEST(RecordMembersByName, AFieldObjectWrittenMovesWhatTheGetterReads) {
  File f = makeFile();
  auto reader = readerOf(f.bytes);
  auto all = reader->getRoot().as<TestAll>();  // pointed in place before the write
  auto points = std::make_shared<io::VrkRecordList<TestPoint>>(reader.get());
  points->setAddress(f.points);
  const auto& cls = TestAll::staticClass();
  StaticKept count(cls, "count");
  StaticKept x(TestPoint::staticClass(), "x");

  // The integer payload of the dynamic slot lies at offset 17.
  auto moved = std::make_shared<core::VrkField>("count", core::VrkTypes::INTEGER, 17);
  cls.setStatic("count", Dynamic(moved));
  EXPECT_EQ(cls.getStatic("count").as<core::VrkField>(), moved);
  // The class holds the field object; nothing else needs to.
  moved.reset();
  EXPECT_EQ(all->getCount(), 4242);
  EXPECT_EQ(all->callMethod("getCount", {}).toInt(), 4242);
  EXPECT_EQ(all->getLabel(), "label");  // the other fields stay where they are
  all->setAddress(f.root);
  EXPECT_EQ(all->getCount(), 4242);

  // A record list walked in place reads the new place too: x where y is.
  TestPoint::staticClass().setStatic("x", TestPoint::staticClass().getStatic("y"));
  EXPECT_EQ(points->next().getX(), 2);
  EXPECT_EQ(points->next().getX(), 11);

  // The class's own field objects back: the compiled places again.
  cls.setStatic("count", count.original());
  TestPoint::staticClass().setStatic("x", x.original());
  EXPECT_FALSE(core::VrkField::layoutMoved());
  EXPECT_EQ(all->getCount(), 11);
  points->setAddress(f.points);
  EXPECT_EQ(points->next().getX(), 1);
}

TEST(RecordMembersByName, ATypeObjectWrittenIsTheOneTheClassUses) {
  auto writer = std::make_shared<io::VrkWriter>(&vrktest::TestTypedefs::get());
  io::VrkWriter& out = *writer;
  const auto& cls = TestPoint::staticClass();
  auto point = std::make_shared<TestPoint>(&out);
  std::shared_ptr<io::VrkListBase> made;
  {
    StaticKept kept(cls, "TEST_POINT");
    auto standIn = std::make_shared<core::ComposedType>("StandIn");
    standIn->createField("z", core::VrkTypes::INTEGER);
    cls.setStatic("TEST_POINT", Dynamic(standIn));
    EXPECT_EQ(cls.getStatic("TEST_POINT").as<core::ComposedType>(), standIn);
    EXPECT_EQ(point->getVrkType(), standIn.get());
    EXPECT_EQ(point->callMethod("getVrkType", {}).as<core::ComposedType>(), standIn);

    // A new record takes the stand-in's size: 4 bytes, not a point's 8.
    point->allocateNew();
    const int32_t first = point->getAddress();
    point->callMethod("allocateNew", {});
    EXPECT_EQ(point->getAddress() - first, 4);

    // Lists made from now on, by the list maker or as a record's member
    // list, are over the stand-in.
    const std::vector<Dynamic> args{Dynamic(writer)};
    made = cls.callStatic("new_TestPoint_list", args).as<io::VrkListBase>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getType(), standIn.get());
    TestAll all(&out);
    EXPECT_EQ(all._points->getType(), standIn.get());
    standIn.reset();
  }
  // The class's own again; the stand-in that the list made meanwhile still
  // names is kept.
  EXPECT_EQ(point->getVrkType(), TestPoint::TEST_POINT.get());
  EXPECT_EQ(made->getType()->getName(), "StandIn");
  EXPECT_EQ(TestPoint::new_TestPoint_list(&out)->getType(), TestPoint::TEST_POINT.get());
}

// Each member view of a record, replaced by another view of its class, is
// the one its getter re-points at the record's own block or place and hands
// out, by name and in C++.
TEST(RecordMembersByName, AMemberViewWrittenIsTheOneTheGetterRepoints) {
  File f = makeFile();
  auto reader = readerOf(f.bytes);
  auto all = reader->getRoot().as<TestAll>();
  // The second record's dynamic slot holds the first one's point list: a
  // list read from a value takes a member list's place too.
  auto second = std::make_shared<TestAll>(reader.get());
  second->setAddress(f.second);
  const Dynamic fromValue = second->getValue();

  struct Case {
    const char* member;
    const char* getter;
    std::function<Dynamic()> make;
    std::function<core::VrkObject&()> get;
  };
  auto* io = reader.get();
  const std::vector<Case> cases = {
      {"_numbers", "getNumbers", [&] { return Dynamic(std::make_shared<io::VrkIntList>(io)); },
       [&]() -> core::VrkObject& { return all->getNumbers(); }},
      {"_things", "getThings", [&] { return Dynamic(std::make_shared<io::VrkDynamicList>(io)); },
       [&]() -> core::VrkObject& { return all->getThings(); }},
      {"_points", "getPoints", [&] { return Dynamic(TestPoint::new_TestPoint_list(io)); },
       [&]() -> core::VrkObject& { return all->getPoints(); }},
      {"_points", "getPoints", [&] { return fromValue; }, [&]() -> core::VrkObject& { return all->getPoints(); }},
      {"_origin", "getOrigin", [&] { return Dynamic(std::make_shared<TestPoint>(io)); },
       [&]() -> core::VrkObject& { return all->getOrigin(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const int32_t place = c.get().getAddress();  // where the class's own view is pointed
    Dynamic replacement = c.make();
    auto* view = replacement.as<core::VrkObject>().get();
    all->setField(c.member, replacement);
    replacement = Dynamic();  // the record holds it now
    EXPECT_EQ(all->getField(c.member).as<core::VrkObject>().get(), view);
    EXPECT_EQ(&c.get(), view);
    EXPECT_EQ(view->getAddress(), place);
    EXPECT_EQ(all->callMethod(c.getter, {}).as<core::VrkObject>().get(), view);
  }
  // Read through: the replaced views show the record's values.
  EXPECT_EQ(all->getNumbers().readInt(), 5);
  EXPECT_EQ(all->getThings().readObject().toInt(), 7);
  EXPECT_EQ(all->getPoints().next().getY(), 2);
  EXPECT_EQ(all->getOrigin().getX(), 2.5);
}

TEST(RecordMembersByName, AddressWrittenMovesTheView) {
  File f = makeFile();
  auto reader = readerOf(f.bytes);
  auto all = std::make_shared<TestAll>(reader.get());
  all->setField("address", Dynamic(f.second));
  EXPECT_EQ(all->getAddress(), f.second);
  EXPECT_EQ(all->getCount(), 22);
  all->setField("address", Dynamic(f.root));
  EXPECT_EQ(all->getField("address").toInt(), f.root);
  EXPECT_EQ(all->getCount(), 11);
  // A list view written an address takes the block there.
  auto points = TestPoint::new_TestPoint_list(reader.get());
  points->setField("address", Dynamic(f.points));
  EXPECT_EQ(points->length(), 2);
  // One past the end of the buffer reads zeros, as any view pointed there.
  all->setField("address", Dynamic(int32_t(f.bytes.size())));
  EXPECT_EQ(all->getCount(), 0);
}

TEST(RecordMembersByName, DataWrittenIsWhatTheViewReadsThrough) {
  File f = makeFile(11), g = makeFile(99);
  ASSERT_EQ(f.root, g.root);
  auto first = readerOf(f.bytes);
  auto other = readerOf(g.bytes);
  auto* otherIO = other.get();
  auto all = first->getRoot().as<TestAll>();  // pointed in place in the first buffer
  ASSERT_EQ(all->getField("data").as<io::VrkIO>(), first);

  all->setField("data", Dynamic(other));
  other.reset();  // the view holds the reader written
  EXPECT_EQ(all->getCount(), 99);
  EXPECT_EQ(all->getLabel(), "label");
  EXPECT_EQ(all->callMethod("getVrk", {}).as<io::VrkIO>().get(), otherIO);
  EXPECT_EQ(all->getField("data").as<io::VrkIO>().get(), otherIO);
  first.reset();  // and keeps nothing of the first one's bytes
  EXPECT_EQ(all->getCount(), 99);

  // Without a reader every read is a text error; the address stays.
  all->setField("data", Dynamic());
  EXPECT_TRUE(all->getField("data").isNull());
  EXPECT_EQ(errorOf([&] { all->getCount(); }), "Null Object Reference");
  EXPECT_EQ(all->getAddress(), f.root);
}

// A record list hands out its flyweight, which reads through its own
// reader, whichever of the two was written another one: never through bytes
// that the list checked in the other reader's buffer.
TEST(RecordMembersByName, AListWalkReadsThroughTheFlyweightsReader) {
  File f = makeFile(11), g = makeFile(99);
  auto first = readerOf(f.bytes);
  auto other = readerOf(g.bytes);
  struct Case {
    bool list, flyweight;  // written the other reader
    double y;              // the second point's y read then
  };
  for (const Case& c : {Case{false, false, 11}, Case{true, true, 99}, Case{false, true, 99}, Case{true, false, 11}}) {
    SCOPED_TRACE(std::to_string(c.list) + std::to_string(c.flyweight));
    auto all = first->getRoot().as<TestAll>();
    auto& points = all->getPoints();  // its block checked whole in the first buffer
    if (c.list) points.setField("data", Dynamic(other));
    if (c.flyweight) points.obj->setField("data", Dynamic(other));
    EXPECT_EQ(points.next().getY(), 2);
    EXPECT_EQ(points.next().getY(), c.y);
  }
}

// What a value of the wrong kind written into a member gives; the member
// keeps what it held.
TEST(RecordMembersByName, AWriteOfTheWrongKindIsRefusedByName) {
  File f = makeFile();
  auto reader = readerOf(f.bytes);
  auto all = reader->getRoot().as<TestAll>();
  auto* io = reader.get();
  const auto& cls = TestAll::staticClass();
  const Dynamic field = cls.getStatic("count"), type = cls.getStatic("TEST_ALL");

  struct Case {
    const char* member;
    bool isStatic;
    Dynamic value;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"count", true, Dynamic(42), "Field count of test.TestAll wants a vrk.core.VrkField, not an Int"},
      {"count", true, type, "Field count of test.TestAll wants a vrk.core.VrkField, not a vrk.core.ComposedType"},
      {"count", true, Dynamic(), "Field count of test.TestAll cannot be null"},
      {"TEST_ALL", true, field,
       "Field TEST_ALL of test.TestAll wants a vrk.core.ComposedType, not a vrk.core.VrkField"},
      {"TEST_ALL", true, Dynamic(std::make_shared<core::VrkType>("integer", 4)),
       "Field TEST_ALL of test.TestAll wants a vrk.core.ComposedType, not a vrk.core.VrkType"},
      {"TEST_ALL", true, Dynamic(), "Field TEST_ALL of test.TestAll cannot be null"},
      {"_numbers", false, Dynamic(std::make_shared<io::VrkDynamicList>(io)),
       "Field _numbers of test.TestAll wants a vrk.io.VrkIntList, not a vrk.io.VrkDynamicList"},
      {"_numbers", false, Dynamic(), "Field _numbers of test.TestAll cannot be null"},
      {"_things", false, Dynamic(std::make_shared<io::VrkIntList>(io)),
       "Field _things of test.TestAll wants a vrk.io.VrkDynamicList, not a vrk.io.VrkIntList"},
      {"_points", false, Dynamic(TestFlag::new_TestFlag_list(io)),
       "Field _points of test.TestAll wants a vrk.io.VrkList of test.TestPoint, not a vrk.io.VrkList of test.TestFlag"},
      {"_points", false, Dynamic(std::make_shared<TestPoint>(io)),
       "Field _points of test.TestAll wants a vrk.io.VrkList of test.TestPoint, not a test.TestPoint"},
      {"_points", false, Dynamic(), "Field _points of test.TestAll cannot be null"},
      {"_origin", false, Dynamic(std::make_shared<TestFlag>(io)),
       "Field _origin of test.TestAll wants a test.TestPoint, not a test.TestFlag"},
      {"_origin", false, Dynamic(), "Field _origin of test.TestAll cannot be null"},
      {"data", false, Dynamic(std::make_shared<TestPoint>(io)),
       "Field data of test.TestAll wants a vrk.io.VrkIO, not a test.TestPoint"},
      {"address", false, Dynamic(std::string("24")), "Field address of test.TestAll wants an Int, not a String"},
      {"address", false, Dynamic(), "Field address of test.TestAll wants an Int, not null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    auto read = [&] { return c.isStatic ? cls.getStatic(c.member) : all->getField(c.member); };
    const Dynamic before = read();
    EXPECT_EQ(errorOf([&] { c.isStatic ? cls.setStatic(c.member, c.value) : all->setField(c.member, c.value); }),
              c.error);
    EXPECT_TRUE(read() == before);
  }
  EXPECT_FALSE(core::VrkField::layoutMoved());
  EXPECT_EQ(all->getCount(), 11);
  EXPECT_EQ(all->getPoints().length(), 2);
}

}  // namespace members_by_name
