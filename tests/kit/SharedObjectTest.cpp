/*
 * Saves values through kit::SharedObject into real files in a sandbox folder and reads them back.
 * A test fills the data of the object getLocal gives, calls flush or restart to write it, and then
 * uses reread, which drops what is in memory so that the file has to answer. Other tests put
 * damaged bytes where a save belongs, or refuse a name or a value. The objects in memory and the
 * beforeCommit hook are static state that outlasts a single call. The last test goes straight to
 * the codec.
 */
#include "kit/SharedObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "kit/SavedValueCodec.h"
#include "runtime/Error.h"
#include "support/SavedDataSandbox.h"
#include "support/TraceCapture.h"

namespace {

using kit::SharedObject;
using runtime::Dynamic;

class SharedObjectTest : public testing_support::SavedDataSandbox {
 protected:
  // What a later run of the game reads back.
  std::shared_ptr<SharedObject> reread(const std::string& name) {
    // Without the reset getLocal would give back the object still in memory, and a test would
    // compare the data with itself.
    SharedObject::resetStatics();
    return SharedObject::getLocal(name);
  }
};

Dynamic everyKind() {
  auto ints = Dynamic::intMap();
  ints.asIntMap().items[-7] = "minus seven";
  ints.asIntMap().items[3] = Dynamic::array({1, 2.5});
  auto inner = Dynamic::stringMap();
  inner.set("flag", false);
  inner.set("empty", Dynamic::array());
  // The order matters: the round-trip test looks at item 5 (1.0), item 7 (NaN) and item 11 (the
  // int map), so a new kind belongs at the end. The lowest int is written as a subtraction because
  // 2147483648 does not fit an int.
  return Dynamic::array({Dynamic(), true, false, 0, -2147483647 - 1, 1.0, -0.1, std::nan(""), 1e300, "",
                         "Phase 1-1 \xc3\xa9", ints, inner});
}

TEST_F(SharedObjectTest, EveryValueKindRoundTripsThroughARealFile) {
  auto save = SharedObject::getLocal("mySave");
  save->data.set("all", everyKind());
  save->data.set("Lives", 3);
  EXPECT_EQ(save->flush(), SharedObject::FLUSHED);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Quorvel" / "Dizov_Orodeviz_4_32" / "mySave.sol"));

  auto loaded = reread("mySave");
  EXPECT_FALSE(loaded->loadFailed());
  // The old object is still held here, so a different address proves that a new one was made.
  EXPECT_NE(loaded, save);
  // Compared as text because NaN is not equal to itself; the kinds are asked for separately below.
  EXPECT_EQ(loaded->data.get("all").toString(), everyKind().toString());
  EXPECT_TRUE(loaded->data.get("Lives").isInt());
  const auto& items = loaded->data.get("all").asArray().items;
  EXPECT_TRUE(items[5].isFloat());  // 1.0 stays a float
  EXPECT_TRUE(std::isnan(items[7].toFloat()));
  EXPECT_TRUE(items[11].isIntMap());
}

TEST_F(SharedObjectTest, GetLocalGivesTheSameObjectForAName) {
  EXPECT_EQ(SharedObject::getLocal("a"), SharedObject::getLocal("a"));
  EXPECT_TRUE(SharedObject::getLocal("never")->data.isStringMap());
}

TEST_F(SharedObjectTest, ASaveCutShortLeavesTheOldDataReadable) {
  auto save = SharedObject::getLocal("slot");
  save->data.set("score", 10);
  save->flush();
  save->data.set("score", 99);
  // Throws in the middle of the second flush, so the 99 must not reach the file the first flush
  // wrote.
  SharedObject::beforeCommit = [](const std::filesystem::path&) { throw std::runtime_error("power cut"); };
  EXPECT_THROW(save->flush(), std::runtime_error);
  // The hook is static: left in place, it would go on throwing in later flushes.
  SharedObject::beforeCommit = nullptr;
  EXPECT_EQ(reread("slot")->data.get("score").toInt(), 10);
}

TEST_F(SharedObjectTest, UnreadableFilesLoadAsNothingSavedAndAreKeptAside) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The byte strings carry explicit lengths because a string built from a plain literal ends at
  // its first zero byte.
  const Case cases[] = {
      {"garbage", "not a save"},
      {"empty", ""},
      {"truncated", std::string("HXSO\x01\x07\x00\x00\x00\x05", 10)},
      {"huge", std::string("HXSO\x01\x06\xff\xff\xff\xff", 10)},
      {"version", std::string("HXSO\x09\x00", 6)},
      {"notAMap", std::string("HXSO\x01\x03\x00\x00\x00\x01", 10)},
  };
  // Nothing has been flushed yet, and an ofstream does not create missing folders.
  std::filesystem::create_directories(SharedObject::storageFolder());
  for (const auto& c : cases) {
    std::ofstream(SharedObject::storageFolder() / (std::string(c.name) + ".sol"), std::ios::binary) << c.bytes;
    // A new capture for each file, so that the trace of one cannot pass the check of the next.
    testing_support::TraceCapture traces;
    auto loaded = reread(c.name);
    EXPECT_TRUE(loaded->loadFailed()) << c.name;
    EXPECT_EQ(loaded->data.length(), 0u) << c.name;
    EXPECT_TRUE(traces.contains("Could not read saved data")) << c.name;
  }
  // The last reread dropped the objects in memory, so this reads the damaged file again. After the
  // flush the good save has the name and the damaged bytes lie beside it as .bad.
  auto damaged = SharedObject::getLocal("garbage");
  damaged->data.set("fresh", 1);
  damaged->flush();
  EXPECT_TRUE(std::filesystem::exists(SharedObject::storageFolder() / "garbage.sol.bad"));
  EXPECT_EQ(reread("garbage")->data.get("fresh").toInt(), 1);
}

TEST_F(SharedObjectTest, UnsafeNamesAreRefused) {
  // The length 5 keeps the zero byte and the x after it; without it the name would be a plain
  // "nul".
  const std::string names[] = {"", "../escape", "a/b", "a\\b", "..", "tab\there", std::string("nul\0x", 5)};
  for (const auto& name : names) {
    EXPECT_THROW(SharedObject::getLocal(name), runtime::Error) << name;
  }
  EXPECT_NO_THROW(SharedObject::getLocal("_jc-player one"));
  // Holds after the accepted name too: getLocal alone writes nothing.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SharedObjectTest, ValuesThatCannotBeStoredFailTheFlush) {
  auto save = SharedObject::getLocal("fn");
  save->data.set("callback", Dynamic::function([](runtime::Args) { return Dynamic(); }));
  try {
    save->flush();
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
    EXPECT_STREQ(e.what(), "Cannot save a value of kind Function");
  }
}

// A game restart forgets the shared objects it read, but never a change the
// game made and did not flush: the restart writes it first, and an object
// that cannot be written stays in memory as it was.
TEST_F(SharedObjectTest, ARestartKeepsChangesThatWereNeverFlushed) {
  SharedObject::getLocal("progress")->data.set("level", 7);
  auto stuck = SharedObject::getLocal("stuck");
  stuck->data.set("callback", Dynamic::function([](runtime::Args) { return Dynamic(); }));
  testing_support::TraceCapture traces;
  SharedObject::restart();
  EXPECT_EQ(SharedObject::getLocal("stuck"), stuck);
  EXPECT_TRUE(traces.contains("Could not save stuck before the restart"));
  // The reread forgets the object in memory, so the 7 comes from the file the restart wrote.
  EXPECT_EQ(reread("progress")->data.get("level").toInt(), 7);
}

TEST(SavedValueCodecTest, DeepNestingIsAnErrorNotACrash) {
  std::string bytes = "HXSO\x01";
  // The same five bytes 100000 times over. A decoder that calls itself for each level without a
  // limit would run out of stack, which ends the process instead of throwing.
  for (int i = 0; i < 100000; ++i) bytes += std::string("\x06\x00\x00\x00\x01", 5);
  std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  EXPECT_THROW(kit::decodeSavedValue(raw), runtime::Error);
}

}  // namespace
