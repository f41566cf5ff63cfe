// The reader by name, as a script reaches it: its fields read the reader's
// live state, its operations run with their arguments checked, and every
// bad call is a text error.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ErrorText.h"
#include "vrk/ByName.h"
#include "vrk/StoredTypesFile.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/core/SubstituteType.h"

using namespace vrk;
using runtime::Dynamic;
using testing_support::errorOf;
using vrktest::byteArray;
using vrktest::call;

namespace {

// The order of the members matters: file is built from set, and the reader is given a plain
// pointer to set. As members are destroyed in reverse order, the set outlives the reader.
class VrkReaderByName : public testing::Test {
 protected:
  std::shared_ptr<vrktest::TestTypedefs> set = vrktest::sharedTypedefs();
  io::Bytes file = vrktest::smallFile(*set);
  // Strings are decoded on first use, so the string table shows what was read.
  std::shared_ptr<io::VrkReader> reader = std::make_shared<io::VrkReader>(set.get(), false, false);
  // Shares the reader with the member above, so calls by name and direct calls act on the same
  // object and can be compared.
  Dynamic r{reader};
};

TEST_F(VrkReaderByName, FieldsReadTheReadersLiveState) {
  EXPECT_TRUE(r.get("data").isNull()) << "no file yet";
  call(r, "readData", {byteArray(file)});

  Dynamic data = r.get("data");
  ASSERT_EQ(data.length(), file.size());
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(data.at(i), Dynamic(file[i])) << "byte " << i;
  EXPECT_EQ(r.get("initStringList"), Dynamic(false));
  EXPECT_EQ(r.get("readStoredTypeInformation"), Dynamic(false));
  EXPECT_EQ(r.get("typedefSet"), Dynamic(set));
  Dynamic header = r.get("header");
  // The header is handed out as the reader's own object, not as a copy, so the addresses are
  // compared.
  EXPECT_EQ(header.asObject().get(), &reader->getHeader());
  EXPECT_EQ(call(header, "getVersion"), Dynamic(1));
  EXPECT_EQ(r.get("stringTableAddress"), call(header, "getStringTablePointer"));
  // The reader was made without stored type information, so the map exists but has no entries. It
  // is not null.
  EXPECT_TRUE(r.get("subTypeMap").isStringMap() && r.get("subTypeMap").asStringMap().items.empty());

  // The table already has its full length after readData; only the texts are still to be filled
  // in.
  ASSERT_EQ(r.get("stringTable").length(), 1u);
  EXPECT_EQ(r.get("stringTable").at(0), Dynamic("")) << "not decoded before it is read";
  // Reading the label decodes string 0 and keeps it in the table, which the next line sees.
  EXPECT_EQ(call(call(r, "getRoot"), "getLabel"), Dynamic("hello"));
  EXPECT_EQ(r.get("stringTable").at(0), Dynamic("hello"));

  // The table can be had as a field and as an operation. Both must list the types in typecode
  // order, so that entry n is the type with code n.
  for (const char* name : {"typeTable", "getTypeTable"}) {
    Dynamic table = std::string(name) == "typeTable" ? r.get(name) : call(r, name);
    ASSERT_EQ(table.length(), set->getTypes().size()) << name;
    for (size_t code = 0; code < table.length(); ++code)
      EXPECT_EQ(table.at(code).asObject().get(), set->getType(int32_t(code))) << name << " " << code;
  }
}

TEST_F(VrkReaderByName, ReadDataByNameReplacesTheFileAndRefusesABadOne) {
  call(r, "readData", {byteArray(file)});
  io::VrkWriter other(set.get());
  // The second file has a plain string as its root, so its root cannot be mistaken for the record
  // in the first file.
  other.setRoot(Dynamic("other"));
  call(r, "readData", {byteArray(other.finish())});
  EXPECT_EQ(call(r, "getRoot"), Dynamic("other"));

  io::Bytes wrongVersion = file;
  vrktest::putInt(wrongVersion, 0, 2);
  EXPECT_EQ(errorOf([&] { call(r, "readData", {byteArray(wrongVersion)}); }), "Can't read vrk. Wrong version.");
  // A null argument is taken as a file without bytes. Its version reads as 0, so the version check
  // is the one that fails.
  EXPECT_EQ(errorOf([&] { call(r, "readData", {Dynamic()}); }), "Can't read vrk. Wrong version.")
      << "no bytes read as a header of zeros";
}

TEST_F(VrkReaderByName, TypecodesReadAsTheTypeObjects) {
  call(r, "readData", {byteArray(file)});
  EXPECT_EQ(call(r, "readTypecode", {16}), Dynamic(vrktest::TestAll::TEST_ALL)) << "the root slot's type";
  Dynamic points = call(call(r, "getRoot"), "getPoints");
  // The list's address is that of its block: the length is there and the element typecode 4 bytes
  // further on.
  int32_t block = points.get("address").toInt();
  EXPECT_EQ(call(r, "readTypecode", {block + 4}), Dynamic(vrktest::TestPoint::TEST_POINT)) << "a list's element type";
  EXPECT_EQ(errorOf([&] {
              call(r, "writeTypecode", {block + 4, Dynamic(vrktest::TestFlag::TEST_FLAG)});
            }),
            "Can't write on an VRK reader");
  // The refused write must not have changed the type in the file.
  EXPECT_EQ(call(r, "readTypecode", {block + 4}), Dynamic(vrktest::TestPoint::TEST_POINT));

  // On a writer the same two operations store and give back a type.
  auto writer = std::make_shared<io::VrkWriter>(set.get());
  Dynamic w(writer);
  Dynamic at = call(w, "allocate", {8});
  call(w, "writeTypecode", {at, Dynamic(vrktest::TestFlag::TEST_FLAG)});
  // What is stored is the type's code in the writer's set, as a plain integer. readTypecode turns
  // that code back into the type object.
  EXPECT_EQ(call(w, "readInt", {at}), Dynamic(vrktest::codeOf(vrktest::TestFlag::TEST_FLAG.get())));
  EXPECT_EQ(call(w, "readTypecode", {at}), Dynamic(vrktest::TestFlag::TEST_FLAG));
}

TEST_F(VrkReaderByName, CanReadChecksAHeaderAndLeavesTheReadersOwnFile) {
  io::Bytes versionThree = file;
  vrktest::putInt(versionThree, 0, 3);
  struct Case {
    const char* what;
    Dynamic bytes;
    Dynamic message;
  };
  // A null message means the header is accepted. The empty buffer fails both the version and the
  // tag check, and the later one, the tag, is the one reported.
  const std::vector<Case> cases = {
      {"no buffer", Dynamic(), Dynamic("Missing header")},
      {"an empty buffer reads version 0 and tag 0", byteArray({}), Dynamic("Mismatched typetable")},
      {"another version", byteArray(versionThree), Dynamic("Mismatched version -- 3")},
      {"a header it accepts", byteArray(file), Dynamic()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(r, "canRead", {c.bytes}), c.message) << c.what;
    // canRead looks at the bytes it is given and must not leave them behind as the reader's file.
    EXPECT_TRUE(r.get("data").isNull()) << c.what << ": a reader without a file still has none";
  }

  // A reader that holds a file (as the game's own readers do) keeps it.
  call(r, "readData", {byteArray(file)});
  // Taken before the check on purpose: a view reads through the reader, so it would show wrong
  // values if canRead left the other buffer in place.
  Dynamic root = call(r, "getRoot");
  EXPECT_EQ(call(r, "canRead", {byteArray(versionThree)}), Dynamic("Mismatched version -- 3"));
  EXPECT_EQ(r.get("data").length(), file.size());
  EXPECT_EQ(call(root, "getLabel"), Dynamic("hello"));
  // The count of the nested record is 42 and that of the root is 7, so mixing up the two records
  // would be noticed.
  EXPECT_EQ(call(call(root, "getValue"), "getCount"), Dynamic(42));
  EXPECT_EQ(call(call(r, "getRoot"), "getCount"), Dynamic(7));
}

TEST_F(VrkReaderByName, CanReadFileChecksTheHeaderOfAFile) {
  const std::string path = testing::TempDir() + "by-name.vrk";
  {
    // The inner block closes the stream, so the bytes are on disk before the reader opens the
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  EXPECT_EQ(call(r, "canReadFile", {path}), Dynamic());
  // A file that cannot be opened is a thrown error, whereas a header that does not match is a
  // returned text.
  EXPECT_EQ(errorOf([&] { call(r, "canReadFile", {path + ".missing"}); }), "Can't open " + path + ".missing");
}

TEST(VrkReaderByNameStored, StoredTypesAnswerByName) {
  auto reader = std::make_shared<io::VrkReader>(&vrktest::TestTypedefs::get(), true, true);
  Dynamic r(reader);
  call(r, "readData", {byteArray(vrktest::storedFile())});
  EXPECT_EQ(r.get("readStoredTypeInformation"), Dynamic(true));
  Dynamic types = r.get("subTypeMap");
  ASSERT_TRUE(types.isStringMap());
  // The file's basic types lead to the shared VrkTypes objects, so they can be compared by
  // pointer.
  EXPECT_EQ(types.get("integer").asObject().get(), core::VrkTypes::INTEGER);
  Dynamic pair = types.get("Pair");
  EXPECT_EQ(pair.asObject()->getClass().name(), "vrk.core.reflect.SubstituteType");
  EXPECT_EQ(pair.get("parentName"), Dynamic("Later"));
  // The parent is looked up by name and is the very object the map holds under "Later", not a
  // second description of it.
  EXPECT_EQ(pair.get("parent"), types.get("Later"));
  Dynamic nowhere = call(pair, "getFields").at(2);
  // A field whose type name cannot be resolved keeps the name and has a null type; reading the
  // file does not fail because of it.
  EXPECT_EQ(nowhere.get("typeName"), Dynamic("Missing"));
  EXPECT_TRUE(nowhere.get("type").isNull());

  // The compiled twin of "Pair" takes the file's offsets.
  auto compiled = std::make_shared<core::ComposedType>("Pair");
  compiled->createField("x", core::VrkTypes::INTEGER);
  compiled->createField("y", core::VrkTypes::INTEGER);
  call(r, "reconfigureComposition", {Dynamic(compiled)});
  // x was created first but ends up at 4, with y at 0. The offsets are therefore matched by field
  // name and not by position.
  EXPECT_EQ(compiled->getFields()[0]->getAddress(), 4);
  EXPECT_EQ(compiled->getFields()[1]->getAddress(), 0);
}

TEST_F(VrkReaderByName, BadCallsAreTextErrors) {
  // Never given a file, so its reads find nothing: the typecode comes out as 0 and is refused.
  auto fresh = std::make_shared<io::VrkReader>(set.get(), false, true);
  call(r, "readData", {byteArray(file)});
  // The flag record's count, 42, names no type of the test set.
  const int32_t notATypecode = call(call(r, "getRoot"), "getValue").get("address").toInt() + 1;
  struct Case {
    const char* what;
    Dynamic target;
    const char* name;
    std::vector<Dynamic> args;
    // Only a part of the expected text. It is searched for in the message, so a row can leave out
    // details such as the address.
    std::string error;
  };
  // The readString row reads the index from address 0, where the header holds version 1. The file
  // has one string, so index 1 is just past the valid range. The reconfigureComposition row
  // without arguments shows that a missing argument counts as null.
  const std::vector<Case> cases = {
      {"bytes that are text", r, "readData", {Dynamic("bytes")}, "VrkReader.readData takes an array of bytes, not"},
      {"a byte past 255", r, "canRead", {Dynamic::array({1, 300})}, "VrkReader.canRead takes bytes from 0 to 255"},
      {"a byte that is no whole number", r, "readData", {Dynamic::array({0.5})}, "entry 0 is 0.5"},
      {"a byte that is text", r, "readData", {Dynamic::array({Dynamic("a")})}, "entry 0 is a"},
      {"a typecode out of range", r, "readTypecode", {notATypecode}, "Can't read vrk. Typecode 42"},
      {"a typecode before any file", Dynamic(fresh), "readTypecode", {16}, "Can't read vrk. Typecode 0"},
      {"a root before any file", Dynamic(fresh), "getRoot", {}, "Can't read vrk. Typecode 0"},
      {"a type that is a number", r, "writeTypecode", {0, 5}, runtime::BAD_CAST},
      {"no type to reconfigure", r, "reconfigureComposition", {}, runtime::NULL_OBJECT_REFERENCE},
      {"a basic type to reconfigure",
       r,
       "reconfigureComposition",
       {Dynamic(set).get("types").at(1)},
       runtime::BAD_CAST},
      {"an allocation", r, "allocate", {8}, "Can't allocate on an VRK reader"},
      {"a write", r, "writeInt", {0, 1}, "Can't write on an VRK reader"},
      {"a string index out of range", r, "readString", {0}, "Can't read vrk. String index 1"},
  };
  for (const auto& c : cases) {
    std::string error = "(no error)";
    try {
      call(c.target, c.name, c.args);
    } catch (const runtime::Error& e) {
      // Checked before asString() is used, so a thrown value that is not a text fails the test
      // under the name of its case.
      ASSERT_TRUE(e.isText()) << c.what;
      error = e.value().asString();
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // Several of the rows call readData or canRead on r with bad bytes. The arguments must be
  // refused before the reader's file is replaced.
  EXPECT_EQ(r.get("data").length(), file.size()) << "no refused call changed the reader";
}

}  // namespace
