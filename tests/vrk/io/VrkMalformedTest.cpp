// Malformed files: each fault as one row, made by changing a few bytes of a
// valid file, with the text error it must give. Nothing is read outside the
// buffer (the sanitizer build checks that too).
#include <gtest/gtest.h>

#include <functional>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using vrktest::putInt;

namespace {

// A valid file: a TestAll root with a string, an integer list and a dynamic
// list holding a point; the addresses the rows change.
struct Sample {
  io::Bytes bytes;
  int32_t root = 0, numbers = 0, things = 0, strings = 0, firstString = 0;
};

// Builds the bytes first and then notes where the parts lie, so a row can change one value without
// knowing the layout of the whole file. Each call gives a fresh copy.
Sample makeSample() {
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto all = std::make_shared<vrktest::TestAll>(&out);
  all->allocateNew();
  all->setLabel("name");
  auto& numbers = all->createNumbers(2);
  numbers.writeInt(1), numbers.writeInt(2);
  auto point = std::make_shared<vrktest::TestPoint>(&out);
  point->allocateNew();
  all->createThings(1).writeObject(runtime::Dynamic(point));
  out.setRoot(runtime::Dynamic(all));
  Sample s;
  s.bytes = out.finish();
  s.root = all->getAddress();
  s.numbers = all->getNumbers().getAddress();
  s.things = all->getThings().getAddress();
  // Header offset 12 holds the address of the string table. The table is a count followed by one
  // address per string, so the first string's address is 4 bytes in.
  s.strings = vrktest::getInt(s.bytes, 12);
  s.firstString = vrktest::getInt(s.bytes, size_t(s.strings) + 4);
  return s;
}

// The three offsets used by the rows depend on each other: label takes 4 bytes from 9, value is an
// 8-byte slot from 13 (typecode, then payload), and the address of numbers follows at 21. A change
// to the fields of TestAll must be carried over here.
const int32_t LABEL = 9;   // offset of TestAll.label
const int32_t VALUE = 13;  // offset of TestAll.value
// The valid typecodes are 0 to 12. The count appears in the expected texts, so adding a type to
// the test set changes it.
const int32_t TYPES = 13;  // nine basic and container types and four test types

// The message is a function because the addresses in it are known only once a sample is built. It
// gets the sample after the change, which is fine because the rows alter the bytes and leave the
// noted addresses alone.
struct Row {
  const char* name;
  std::function<void(Sample&)> change;
  std::function<std::string(const Sample&)> message;
};

std::string at(int64_t a) { return " at address " + std::to_string(a); }

// The fixed offsets are those of the header: 0 version, 4 schema tag, 12 string table, 16 root
// typecode, 20 root payload. In the first row the 3 bytes left are all 0 and the missing fourth
// reads as 0, so the version comes out as 0 instead of 1. The truncated file is cut inside the
// things list, which lies before the string table, so the table is the part reported.
const Row ROWS[] = {
    {"truncated header", [](Sample& s) { s.bytes.resize(3); },
     [](const Sample&) { return "Can't read vrk. Wrong version."; }},
    {"wrong version", [](Sample& s) { putInt(s.bytes, 0, 2); },
     [](const Sample&) { return "Can't read vrk. Wrong version."; }},
    {"wrong schema tag", [](Sample& s) { putInt(s.bytes, 4, 0x576A7678); },
     [](const Sample&) { return "Can't read vrk. Wrong typedef info."; }},
    {"truncated file", [](Sample& s) { s.bytes.resize(size_t(s.things) + 4); },
     [](const Sample& s) { return "Can't read vrk. String table" + at(s.strings) + " runs past the end."; }},
    {"negative string count", [](Sample& s) { putInt(s.bytes, size_t(s.strings), -1); },
     [](const Sample& s) { return "Can't read vrk. Negative string count -1" + at(s.strings) + "."; }},
    {"string count past the end", [](Sample& s) { putInt(s.bytes, size_t(s.strings), 1000); },
     [](const Sample& s) { return "Can't read vrk. String table" + at(s.strings) + " runs past the end."; }},
    {"string index out of range", [](Sample& s) { putInt(s.bytes, size_t(s.root + LABEL), 5); },
     [](const Sample& s) {
       // The sample holds one string, so 0 is the one valid index. The address reported is that of
       // the field holding the index, not that of the string table.
       return "Can't read vrk. String index 5" + at(s.root + LABEL) + " out of range (1 strings).";
     }},
    {"negative string index", [](Sample& s) { putInt(s.bytes, size_t(s.root + LABEL), -1); },
     [](const Sample& s) {
       return "Can't read vrk. String index -1" + at(s.root + LABEL) + " out of range (1 strings).";
     }},
    {"string running past the end", [](Sample& s) { putInt(s.bytes, size_t(s.firstString), 1000); },
     [](const Sample& s) {
       // Here the index is fine and the string's own length is wrong, so the text names the
       // string's number and the address of its length.
       return "Can't read vrk. String 0" + at(s.firstString) + " runs past the end of the buffer.";
     }},
    {"negative string length", [](Sample& s) { putInt(s.bytes, size_t(s.firstString), -5); },
     [](const Sample& s) {
       // A negative length gets the same text as one that is too long.
       return "Can't read vrk. String 0" + at(s.firstString) + " runs past the end of the buffer.";
     }},
    {"root typecode out of range", [](Sample& s) { putInt(s.bytes, 16, 99); },
     [](const Sample&) {
       return "Can't read vrk. Typecode 99" + at(16) + " out of range (" + std::to_string(TYPES) + " types).";
     }},
    {"negative typecode", [](Sample& s) { putInt(s.bytes, 16, -1); },
     [](const Sample&) {
       return "Can't read vrk. Typecode -1" + at(16) + " out of range (" + std::to_string(TYPES) + " types).";
     }},
    {"list element typecode out of range", [](Sample& s) { putInt(s.bytes, size_t(s.numbers) + 4, 77); },
     [](const Sample& s) {
       return "Can't read vrk. Typecode 77" + at(s.numbers + 4) + " out of range (" + std::to_string(TYPES) +
              " types).";
     }},
    {"list length past the end", [](Sample& s) { putInt(s.bytes, size_t(s.numbers), 1000000); },
     [](const Sample& s) {
       return "Can't read vrk. List of 1000000 elements" + at(s.numbers) + " runs past the end of the buffer.";
     }},
    {"negative list length", [](Sample& s) { putInt(s.bytes, size_t(s.numbers), -3); },
     [](const Sample& s) { return "Can't read vrk. Negative list length -3" + at(s.numbers) + "."; }},
    {"list address past the end", [](Sample& s) { putInt(s.bytes, size_t(s.root + 21), 0x7FFFFFF0); },
     [](const Sample&) {
       // The length lies outside the buffer and so reads as 0, yet the list is still refused,
       // because its 8-byte head does not fit either.
       return "Can't read vrk. List of 0 elements" + at(0x7FFFFFF0) + " runs past the end of the buffer.";
     }},
    {"dynamic slot of typecode dynamic", [](Sample& s) { putInt(s.bytes, size_t(s.things) + 8, 5); },
     [](const Sample&) { return "Can't create an instance of type dynamic"; }},
    {"list of lists in a dynamic slot",
     [](Sample& s) {
       // Giving the integer list the element typecode 4 turns it into a list of lists. The root
       // slot is then pointed straight at it, so the fault is met at the root.
       putInt(s.bytes, size_t(s.numbers) + 4, 4);
       putInt(s.bytes, 16, 4);
       putInt(s.bytes, 20, s.numbers);
     },
     [](const Sample&) { return "Can't create an instance of type list"; }},
    {"list of lists in a record's dynamic slot",
     [](Sample& s) {
       // The same list of lists, this time reached through the value field of a record that is
       // otherwise valid.
       putInt(s.bytes, size_t(s.numbers) + 4, 4);
       putInt(s.bytes, size_t(s.root + VALUE), 4);
       putInt(s.bytes, size_t(s.root + VALUE + 4), s.numbers);
     },
     [](const Sample&) { return "Can't create an instance of type list"; }},
    {"list holding itself",
     [](Sample& s) {
       // The first slot of things starts 8 bytes into the block. With typecode 4 and the list's
       // own address as payload, the walk goes from things back to things while it is still being
       // walked.
       putInt(s.bytes, size_t(s.things) + 8, 4);
       putInt(s.bytes, size_t(s.things) + 12, s.things);
     },
     [](const Sample& s) { return "Can't read vrk. Cyclic reference" + at(s.things) + "."; }},
    {"record holding itself",
     [](Sample& s) {
       // The typecode is looked up instead of written as a number, since it depends on the place
       // of TestAll in the test set.
       putInt(s.bytes, size_t(s.root + VALUE), vrktest::codeOf(vrktest::TestAll::TEST_ALL.get()));
       putInt(s.bytes, size_t(s.root + VALUE + 4), s.root);
     },
     [](const Sample& s) { return "Can't read vrk. Cyclic reference" + at(s.root) + "."; }},
};

TEST(VrkMalformed, EachFaultGivesItsTextError) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.name);
    // A new sample for each row keeps the changes from adding up.
    Sample sample = makeSample();
    row.change(sample);
    io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
    // Stays in place when nothing is thrown, so a fault that is missed fails the comparison below
    // with a readable text.
    std::string message = "(no error)";
    try {
      // The three steps share one try block because the faults come to light at different points:
      // a bad header or string table in readData, others when the root is read or walked.
      reader.readData(sample.bytes);
      reader.getRoot();
      io::VrkWalker(reader).walkRoot();
    } catch (const runtime::Error& e) {
      // The error must carry a text and not some other thrown value; only then is the comparison
      // of messages meaningful.
      ASSERT_TRUE(e.isText());
      message = e.value().toString();
    }
    EXPECT_EQ(message, row.message(sample));
  }
}

TEST(VrkMalformed, TheUnchangedSampleIsAccepted) {
  Sample sample = makeSample();
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(sample.bytes);
  auto totals = io::VrkWalker(reader).walkRoot();
  // "name" is the sample's one string and has 4 bytes. This also shows that the errors above come
  // from the changes and not from the sample itself.
  EXPECT_EQ(totals.stringBytes, 4);
}

TEST(VrkMalformed, SharedValuesAreWalkedOnceAndAreNotCycles) {
  // A dynamic list whose 1000 slots all point at one list of 1000 slots that
  // all point at one record: a naive walk would take a million steps.
  io::VrkWriter out(&vrktest::TestTypedefs::get());
  auto point = std::make_shared<vrktest::TestPoint>(&out);
  point->allocateNew();
  auto inner = std::make_shared<io::VrkDynamicList>(&out);
  inner->allocateNew(1000);
  for (int i = 0; i < 1000; ++i) inner->writeObject(runtime::Dynamic(point));
  auto outer = std::make_shared<io::VrkDynamicList>(&out);
  outer->allocateNew(1000);
  // writeListSlot leaves outer's walk where it is, so getElementAddress() stays at the first slot
  // and each 8-byte slot is found by its index: slot 999 lies 7992 bytes further on.
  for (int i = 0; i < 1000; ++i) out.writeListSlot(outer->getElementAddress() + 8 * i, *inner);
  out.setRoot(runtime::Dynamic(outer));
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(out.finish());
  auto totals = io::VrkWalker(reader).walkRoot();
  // Walking each list once visits about 2000 slots. The bound leaves room for the containers and
  // the record without fixing exactly what is counted, and is still far below a million.
  EXPECT_LT(totals.values, 5000);
}

}  // namespace

namespace {

TEST(VrkMalformed, RecordAddressesNearTheTopOfTheRangeWrapAndReadZeros) {
  // Found by fuzzing: a record slot pointing just below 2^31, whose field
  // offsets would overflow a signed sum.
  Sample sample = makeSample();
  // Offset 20 is the root's payload. The typecode at 16 still names TestAll, so the address is
  // accepted as that of a record, and adding even 1 to it would pass the largest signed 32-bit
  // value.
  putInt(sample.bytes, 20, 0x7FFFFFFF);
  io::VrkReader reader(&vrktest::TestTypedefs::get(), false, true);
  reader.readData(sample.bytes);
  // Must finish without throwing; a record outside the buffer is not an error here, unlike a list.
  io::VrkWalker(reader).walkRoot();
  auto root = reader.getRoot().as<vrktest::TestAll>();
  EXPECT_EQ(root->getCount(), 0);
  // The address of the list itself reads as 0, which means no list, so the length is 0.
  EXPECT_EQ(root->getNumbers().length(), 0);
  EXPECT_FALSE(root->getOrigin().getX() != 0);
}

}  // namespace
