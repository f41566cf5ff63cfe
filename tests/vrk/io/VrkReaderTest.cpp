// The reader over hand-written buffers: number encodings, reads at the end
// of the buffer, the header checks and their texts, the string cache, and
// the refused writes.
#include <gtest/gtest.h>

#include <fstream>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

using namespace vrk;
using vrktest::ByteBuilder;

namespace {

// A header for the test set with the given string table and root slot.
ByteBuilder headerBytes(int32_t stringTable, int32_t rootType, int32_t rootPayload, int32_t version = 1,
                        int32_t hash = vrktest::TEST_HASH) {
  ByteBuilder b;
  // Six fields of 4 bytes each, so whatever a test appends starts at address 24. The third field,
  // the type table pointer, is 0 for a file without stored types.
  b.i32(version).i32(hash).i32(0).i32(stringTable).i32(rootType).i32(rootPayload);
  return b;
}

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.value().toString();
  }
  return "(no error)";
}

// readData runs in here, so its errors are thrown before a reader is returned. With eager strings
// this includes a string that cannot be decoded.
std::unique_ptr<io::VrkReader> readerOver(io::Bytes bytes, bool eager = true) {
  auto reader = std::make_unique<io::VrkReader>(&vrktest::TestTypedefs::get(), false, eager);
  reader->readData(std::move(bytes));
  return reader;
}

TEST(VrkReader, NumbersAndBooleansDecodeAsTheFormatSays) {
  // Payload area from 24: bool 02, bool 00, FF FF FF FE, 3F C0 00 00, AB CD.
  ByteBuilder b = headerBytes(34, 1, 0);
  // The zero after the float is an empty string table. AB CD are the last two bytes of the buffer.
  b.u8({0x02, 0x00}).u8({0xFF, 0xFF, 0xFF, 0xFE}).u8({0x3F, 0xC0, 0x00, 0x00}).i32(0).u8({0xAB, 0xCD});
  io::VrkReader r(&vrktest::TestTypedefs::get(), false, true);
  r.readData(b.bytes);
  // Any byte other than 0 counts as true, so 02 does as well as 01.
  EXPECT_TRUE(r.readBool(24));
  EXPECT_FALSE(r.readBool(25));
  EXPECT_EQ(r.readInt(26), -2);
  EXPECT_DOUBLE_EQ(r.readFloat(30), 1.5);
  const int32_t end = r.length();
  // Two bytes are left at this address. They become the high half of the number and the missing
  // two read as 0.
  EXPECT_EQ(static_cast<uint32_t>(r.readInt(end - 2)), 0xABCD0000u);
  EXPECT_FALSE(r.readBool(end));
  // Positions -2 and -1 lie before the buffer and read as 0. Positions 0 and 1 are the upper half
  // of version 1, which is 0 as well.
  EXPECT_EQ(r.readInt(-2), 0);
  EXPECT_FALSE(r.readBool(-1));
}

TEST(VrkReader, BooleanSlotReadsOnlyTheFirstPayloadByte) {
  ByteBuilder b = headerBytes(40, 1, 0);
  // Two slots of 8 bytes, each with typecode 0 and a payload of 4 bytes. The second has its 1 in
  // the last byte, so reading the payload as an integer would wrongly give true.
  b.i32(0).u8({1, 0, 0, 0}).i32(0).u8({0, 0, 0, 1}).i32(0);
  auto owned = readerOver(b.bytes);
  auto& r = *owned;
  EXPECT_EQ(io::VrkDynamicHelper::readDynamic(r, 24), runtime::Dynamic(true));
  EXPECT_EQ(io::VrkDynamicHelper::readDynamic(r, 32), runtime::Dynamic(false));
}

TEST(VrkReader, HeaderFieldsReadThroughTheHeaderView) {
  auto owned = readerOver(headerBytes(24, 1, 7).i32(0).bytes);
  auto& r = *owned;
  EXPECT_EQ(r.getHeader().getVersion(), 1);
  EXPECT_EQ(r.getHeader().getTypeTableHash(), vrktest::TEST_HASH);
  EXPECT_EQ(r.getHeader().getTypeTablePointer(), 0);
  EXPECT_EQ(r.getHeader().getStringTablePointer(), 24);
  // The root slot holds typecode 1, an integer, so the payload 7 is the value itself and not an
  // address.
  EXPECT_EQ(r.getRoot(), runtime::Dynamic(7));
  EXPECT_EQ(r.getHeader().getVrkType()->getName(), "VrkHeader");
  EXPECT_EQ(r.getHeader().getVrkType()->getSize(), 24);
}

TEST(VrkReader, HeaderChecksComeFirst) {
  // The version is checked before the tag, and both before the string table.
  EXPECT_EQ(errorOf([] { readerOver(headerBytes(999, 1, 0, 2).bytes); }), "Can't read vrk. Wrong version.");
  // The string table address 999 is past the end too, so getting the tag's text shows that the tag
  // is checked before the table.
  EXPECT_EQ(errorOf([] { readerOver(headerBytes(999, 1, 0, 1, 0x576A7678).bytes); }),
            "Can't read vrk. Wrong typedef info.");
}

TEST(VrkReader, CanReadReportsTheLastFailingCheck) {
  io::VrkReader r(&vrktest::TestTypedefs::get(), false, true);
  auto bytes = [](io::Bytes b) { return std::make_shared<const io::Bytes>(std::move(b)); };
  EXPECT_EQ(r.canRead(nullptr), std::optional<std::string>("Missing header"));
  // An empty buffer reads as version 0 and tag 0. Both checks fail and the later one gives the
  // text.
  EXPECT_EQ(r.canRead(bytes({})), std::optional<std::string>("Mismatched typetable"));
  EXPECT_EQ(r.canRead(bytes(headerBytes(24, 1, 0, 3).bytes)), std::optional<std::string>("Mismatched version -- 3"));
  EXPECT_EQ(r.canRead(bytes(headerBytes(24, 1, 0).bytes)), std::nullopt);
  io::VrkReader stored(&vrktest::TestTypedefs::get(), true, true);
  // The version and the tag match, but this reader needs stored types and the header's type table
  // pointer is 0.
  EXPECT_EQ(stored.canRead(bytes(headerBytes(24, 1, 0).bytes)),
            std::optional<std::string>("Missing required type information"));
}

TEST(VrkReader, CanReadFileLooksAtTheHeaderOnly) {
  std::string path = testing::TempDir() + "header-only.vrk";
  {
    std::ofstream f(path, std::ios::binary);
    auto b = headerBytes(999999, 1, 0).bytes;  // a string table far past the end: not read
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  io::VrkReader r(&vrktest::TestTypedefs::get(), false, true);
  EXPECT_EQ(r.canReadFile(path), std::nullopt);
  EXPECT_THROW(r.canReadFile(testing::TempDir() + "no-such-file.vrk"), runtime::Error);
}

TEST(VrkReader, LazyStringsAreDecodedOnceOnFirstUse) {
  // Two strings; string 1's bytes are broken, and nothing reads it.
  ByteBuilder b = headerBytes(24 + 6, 3, 0);
  b.i32(2).u8({'o', 'k'});     // string 0 at 24
  b.i32(2).i32(24).i32(1000);  // the table at 30: string 1 lies past the end
  io::VrkReader lazy(&vrktest::TestTypedefs::get(), false, false);
  lazy.readData(b.bytes);
  // Address 20 is the root payload, which holds the string index 0.
  const std::string& first = lazy.readString(20);
  EXPECT_EQ(first, "ok");
  EXPECT_EQ(&lazy.readString(20), &first);  // the kept entry, not a new decoding
  // The eager reader decodes the whole table in readData, so it fails on string 1 although nothing
  // refers to it.
  EXPECT_EQ(errorOf([&] { readerOver(b.bytes, true); }),
            "Can't read vrk. String 1 at address 1000 runs past the end of the buffer.");
}

TEST(VrkReader, EmptyStringReadsAsEmpty) {
  ByteBuilder b = headerBytes(28, 3, 0);
  // The string is a length of 0 and nothing more, so the table follows at 28 with a count of 1 and
  // the address 24. The root's payload 0 picks that entry, not a missing string.
  b.i32(0).i32(1).i32(24);
  EXPECT_EQ(readerOver(b.bytes)->getRoot(), runtime::Dynamic(""));
}

TEST(VrkReader, TypecodesNameTheSetsTypes) {
  ByteBuilder b = headerBytes(32, 1, 0);
  // Codes 5 and 9 stand at 24 and 28, before an empty string table at 32. Code 9 is the first
  // after the nine basic and container types, 0 to 8.
  b.i32(5).i32(9).i32(0);
  auto owned = readerOver(b.bytes);
  auto& r = *owned;
  EXPECT_EQ(r.readTypecode(24), core::VrkTypes::DYNAMIC);
  EXPECT_EQ(r.readTypecode(28), vrktest::TestFlag::TEST_FLAG.get());
}

TEST(VrkReader, EveryWriteAndAllocationIsRefused) {
  auto owned = readerOver(headerBytes(24, 1, 0).i32(0).bytes);
  auto& r = *owned;
  EXPECT_TRUE(r.isReader());
  EXPECT_FALSE(r.isWriter());
  const std::string write = "Can't write on an VRK reader";
  EXPECT_EQ(errorOf([&] { r.writeInt(0, 1); }), write);
  EXPECT_EQ(errorOf([&] { r.writeBool(0, true); }), write);
  EXPECT_EQ(errorOf([&] { r.writeFloat(0, 1.0); }), write);
  EXPECT_EQ(errorOf([&] { r.writeString(0, "x"); }), write);
  EXPECT_EQ(errorOf([&] { r.writeTypecode(0, core::VrkTypes::INTEGER); }), write);
  EXPECT_EQ(errorOf([&] { io::VrkDynamicHelper::writeDynamic(r, 16, runtime::Dynamic(1)); }), write);
  EXPECT_EQ(errorOf([&] { r.allocate(4); }), "Can't allocate on an VRK reader");
  // A record view can be made over a reader. Its setters exist but fail once they reach the
  // reader's write.
  vrktest::TestAll all(&r);
  EXPECT_EQ(errorOf([&] { all.setCount(5); }), write);
  EXPECT_EQ(errorOf([&] { all.allocateNew(); }), "Can't allocate on an VRK reader");
  // Creating a list through a field is refused with a text of its own, not with that of allocate.
  EXPECT_EQ(errorOf([&] { all.createNumbers(3); }), "Can't allocate new objects when reading");
  EXPECT_EQ(r.readInt(0), 1);  // nothing was written
}

}  // namespace
