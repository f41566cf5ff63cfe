// The check-once path against the checked reads: a view over a record or a
// list block that lies whole in the buffer reads through its kept pointer;
// one that does not fit reads through the checked operations. Both must give
// the values the checked reads give at the same addresses, zeros past the
// end included, and the same errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using vrktest::TestAll;

namespace {

std::string outcome(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const runtime::Error& e) {
    return "error: " + e.value().toString();
  }
}

// A file whose TestAll record (every field set, an integer in its dynamic
// slot) is copied to the end of the buffer, which is then cut `cut` bytes
// after the copy's start; the copy's address is `at`.
struct Tail {
  io::Bytes bytes;
  int32_t at = 0;
};

Tail tailFile(int32_t cut, int32_t pad = 0, const runtime::Dynamic& value = runtime::Dynamic(77)) {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto all = std::make_shared<TestAll>(&out);
  all->allocateNew();
  all->setFlag(true), all->setCount(-123456), all->setRatio(1.5), all->setLabel("label");
  all->setValue(value);
  auto& numbers = all->createNumbers(2);
  numbers.writeInt(5), numbers.writeInt(6);
  all->getOrigin().setX(2.5), all->getOrigin().setY(-4);
  out.setRoot(runtime::Dynamic(all));
  Tail t;
  t.bytes = out.finish();
  int32_t record = all->getAddress();
  t.at = int32_t(t.bytes.size()) + pad;
  t.bytes.resize(t.bytes.size() + size_t(pad), 0xEE);
  for (int32_t k = 0; k < TestAll::SIZE; ++k) t.bytes.push_back(t.bytes[size_t(record + k)]);
  t.bytes.resize(size_t(t.at + cut));
  return t;
}

// Every field of a TestAll view at `at`, as text.
std::string viewValues(TestAll& v) {
  std::string s =
      std::to_string(v.getFlag()) + " " + std::to_string(v.getCount()) + " " + std::to_string(v.getRatio()) + " ";
  s += outcome([&] { return v.getLabel(); }) + " ";
  s += outcome([&] { return v.getValue().toString(); }) + " ";
  s += outcome([&] { return std::to_string(v.getValueAsInt()); }) + " ";
  s += outcome([&] {
         auto& n = v.getNumbers();
         std::string r = std::to_string(n.length());
         for (int32_t i = 0; i < n.length(); ++i) r += "," + std::to_string(n.readInt());
         return r;
       }) +
       " ";
  s += std::to_string(v.getOrigin().getX()) + " " + std::to_string(v.getOrigin().getY());
  return s;
}

// The same fields read with the reader's checked operations.
std::string checkedValues(io::VrkReader& r, int32_t at) {
  auto field = [&](const char* name) { return io::addressPlus(at, TestAll::TEST_ALL->findField(name)->getAddress()); };
  std::string s = std::to_string(r.readBool(field("flag"))) + " " + std::to_string(r.readInt(field("count"))) + " " +
                  std::to_string(r.readFloat(field("ratio"))) + " ";
  s += outcome([&] { return r.readString(field("label")); }) + " ";
  s += outcome([&] { return io::VrkDynamicHelper::readDynamic(r, field("value")).toString(); }) + " ";
  s += outcome([&] { return std::to_string(io::VrkDynamicHelper::readDynamic(r, field("value")).toInt()); }) + " ";
  s += outcome([&] {
         int32_t block = r.readInt(field("numbers"));
         if (block == 0) return std::string("0");
         int32_t count = r.readInt(block);
         r.checkListBlock(block, count, r.readTypecode(io::addressPlus(block, 4))->getSize());
         std::string out = std::to_string(count);
         for (int32_t i = 0; i < count; ++i) out += "," + std::to_string(r.readInt(io::addressPlus(block, 8 + 4 * i)));
         return out;
       }) +
       " ";
  int32_t origin = field("origin");
  s += std::to_string(r.readFloat(origin)) + " " + std::to_string(r.readFloat(io::addressPlus(origin, 4)));
  return s;
}

TEST(VrkInPlace, RecordViewsReadWhatTheCheckedReadsGive) {
  struct Case {
    const char* name;
    int32_t cut, pad;
  };
  const Case cases[] = {
      {"fits with room to spare", TestAll::SIZE + 7, 0},
      {"ends exactly at the end of the buffer", TestAll::SIZE, 0},
      {"ends one byte short", TestAll::SIZE - 1, 0},
      {"loses its embedded point's last float", TestAll::SIZE - 6, 0},
      {"loses its lists and dynamic slot", 14, 0},
      {"keeps only its first byte", 1, 0},
      {"starts at the end of the buffer", 0, 0},
      {"starts at an odd address and fits", TestAll::SIZE, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tail t = tailFile(c.cut, c.pad);
    io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
    reader.readData(t.bytes);
    TestAll view(&reader);
    view.setAddress(t.at);
    EXPECT_EQ(viewValues(view), checkedValues(reader, t.at));
  }
  // Addresses outside the buffer read zeros on both paths.
  for (int32_t at : {-1, -TestAll::SIZE, 0x7FFFFFF0}) {
    SCOPED_TRACE(at);
    Tail t = tailFile(TestAll::SIZE);
    io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
    reader.readData(t.bytes);
    TestAll view(&reader);
    view.setAddress(at);
    EXPECT_EQ(viewValues(view), checkedValues(reader, at));
  }
}

TEST(VrkInPlace, TheFullRecordReadsItsValues) {
  Tail t = tailFile(TestAll::SIZE);
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(t.bytes);
  TestAll view(&reader);
  view.setAddress(t.at);
  EXPECT_EQ(viewValues(view), "1 -123456 1.500000 label 77 77 2,5,6 2.500000 -4.000000");
}

TEST(VrkInPlace, ADynamicSlotReadAsAnIntegerIsItsValuesInteger) {
  const runtime::Dynamic values[] = {runtime::Dynamic(-5), runtime::Dynamic(2.75), runtime::Dynamic(true),
                                     runtime::Dynamic(std::string("text"))};
  for (const auto& value : values) {
    for (int32_t cut : {TestAll::SIZE, 14}) {
      SCOPED_TRACE(value.toString() + " cut " + std::to_string(cut));
      Tail t = tailFile(cut, 0, value);
      io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
      reader.readData(t.bytes);
      TestAll view(&reader);
      view.setAddress(t.at);
      EXPECT_EQ(outcome([&] { return std::to_string(view.getValueAsInt()); }),
                outcome([&] { return std::to_string(view.getValue().toInt()); }));
    }
  }
}

TEST(VrkInPlace, ListBlocksAtTheEndFitOrAreRefusedAsBefore) {
  // Three integers (20 bytes with the block's header) placed at the end of
  // the buffer, which is cut after `keep` of those bytes.
  struct Case {
    const char* name;
    int32_t keep;
    const char* expected;
  };
  const Case cases[] = {
      {"ends exactly at the end of the buffer", 20, "3,10,20,30"},
      {"loses its last byte", 19,
       "error: Can't read vrk. List of 3 elements at address A runs past the end of the buffer."},
      {"keeps only its header", 8,
       "error: Can't read vrk. List of 3 elements at address A runs past the end of the buffer."},
      {"loses half its header", 4,
       "error: Can't read vrk. List of 3 elements at address A runs past the end of the buffer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    io::VrkWriter out(&vrktest::TestTypedefs::get());
    io::Bytes bytes = out.finish();
    int32_t at = int32_t(bytes.size());
    vrktest::ByteBuilder block;
    block.i32(3).i32(vrktest::codeOf(core::VrkTypes::INTEGER)).i32(10).i32(20).i32(30);
    bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.begin() + c.keep);
    io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
    reader.readData(bytes);
    io::VrkIntList list(&reader);
    std::string got = outcome([&] {
      list.setAddress(at);
      std::string r = std::to_string(list.length());
      for (int32_t i = 0; i < list.length(); ++i) r += "," + std::to_string(list.readInt());
      return r;
    });
    std::string expected = c.expected;
    if (auto a = expected.find(" A "); a != std::string::npos) expected.replace(a + 1, 1, std::to_string(at));
    EXPECT_EQ(got, expected);
  }
}

TEST(VrkInPlace, MovedFieldOffsetsAreReadThroughTheFieldObjects) {
  // Moving a field (the stored-type path does) turns the compile-time
  // offsets off: the view reads where the field object now says.
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto point = std::make_shared<vrktest::TestPoint>(&out);
  point->allocateNew();
  point->setX(1), point->setY(2);
  out.setRoot(runtime::Dynamic(point));
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(out.finish());
  auto view = reader.getRoot().as<vrktest::TestPoint>();
  EXPECT_DOUBLE_EQ(view->getX(), 1);
  vrktest::TestPoint::x->setAddress(4);
  vrktest::TestPoint::y->setAddress(0);
  view->setAddress(view->getAddress());
  EXPECT_DOUBLE_EQ(view->getX(), 2);
  EXPECT_DOUBLE_EQ(view->getY(), 1);
  vrktest::TestPoint::x->setAddress(0);
  vrktest::TestPoint::y->setAddress(4);
}

TEST(VrkInPlace, AViewPointedBeforeNewDataNeverReadsFreedBytes) {
  // The reader keeps the buffer a view was pointed into (the sanitizer
  // build checks that nothing freed is read).
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto point = std::make_shared<vrktest::TestPoint>(&out);
  point->allocateNew();
  point->setX(3);
  out.setRoot(runtime::Dynamic(point));
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(out.finish());
  auto view = reader.getRoot().as<vrktest::TestPoint>();
  reader.readData(out.finish());
  EXPECT_DOUBLE_EQ(view->getX(), 3);
}

}  // namespace

namespace {

TEST(VrkInPlace, RecordListElementsReadWhatTheCheckedReadsGive) {
  // Two elements placed at the end of the buffer, stored as points (each
  // element holds a whole point: read from the checked block) or as flags
  // (5 bytes each: a point view over one runs past its element, and over
  // the last one past the buffer, so each is checked when pointed). The
  // walk goes one element past the length: the cursor stops at the block's
  // end and that read is checked too.
  vrktest::TestTypedefs::get();  // the record types exist from here on
  struct Case {
    const char* name;
    const core::VrkType* stored;
    int32_t elementSize;
  };
  const Case cases[] = {
      {"elements as big as the view", vrktest::TestPoint::recordType().get(), vrktest::TestPoint::SIZE},
      {"elements smaller than the view", vrktest::TestFlag::recordType().get(), vrktest::TestFlag::SIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    io::VrkWriter out(&vrktest::TestTypedefs::get());
    io::Bytes bytes = out.finish();
    int32_t at = int32_t(bytes.size());
    vrktest::ByteBuilder block;
    block.i32(2).i32(vrktest::codeOf(c.stored));
    for (int32_t k = 0; k < 2 * c.elementSize; ++k) block.bytes.push_back(uint8_t(0x3F + k));
    bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.end());
    io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
    reader.readData(bytes);
    io::VrkRecordList<vrktest::TestPoint> list(&reader);
    list.pointBlock(at);
    ASSERT_EQ(list.length(), 2);
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      int32_t element = at + 8 + i * c.elementSize;
      auto& point = list.next();
      EXPECT_EQ(point.getAddress(), element);
      EXPECT_EQ(std::to_string(point.getX()) + " " + std::to_string(point.getY()),
                std::to_string(reader.readFloat(element)) + " " + std::to_string(reader.readFloat(element + 4)));
    }
  }
}

}  // namespace
