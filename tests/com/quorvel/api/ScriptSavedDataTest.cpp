// The script API's saved data on an engine over the small written game
// (game attributes "score" 5 and "names" ["a", 2.5]), each test with its
// own empty storage folder: round trips of tagged values and of the whole
// game, deep copies both ways, names that must not reach the disk, damaged
// and hand-edited saves that load nothing and stay where they are, and a
// failed write that leaves the store as it was.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptSavedData.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "kit/SavedValueCodec.h"
#include "kit/SharedObject.h"
#include "runtime/Class.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using kit::SharedObject;
using quorvel::behavior::Script;
using quorvel::api::ScriptSavedData;
using runtime::Dynamic;
using Bytes = std::vector<uint8_t>;

// The stream buffer iterators hand over raw bytes and skip no white space, so two files compare
// equal only byte for byte. A file that cannot be opened reads as no bytes at all.
Bytes bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An output stream makes no folders, so the parents come first. The stream is a temporary that
// closes at the end of its statement, so the bytes are in the file before the caller goes on.
void write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file under the folder, by its path relative to it.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> found;
  // The folder must exist, or the iterator throws. Empty subfolders do not count as files.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) found.insert(fs::relative(entry.path(), folder).string());
  return found;
}

void appendU32(Bytes& out, uint32_t v) {
  // The highest byte goes first: 258 is written as 0, 0, 1, 2. The shift is signed because the
  // loop ends by going from 0 to -8.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A first-version file (no length, no checksum, as a hand edit would leave
// it) around the payload given.
Bytes versionOne(const Bytes& payload) {
  // Four letters and the version number, then the payload starts at once, at byte 5.
  Bytes out = {'H', 'X', 'S', 'O', 1};
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// A current-version file whose length and checksum match the payload: what
// a careful hand edit makes.
Bytes versionTwo(const Bytes& payload) {
  Bytes out = {'H', 'X', 'S', 'O', 2};
  // The length counts the payload alone, not the 13 bytes before it (5 of header, 4 of length, 4
  // of checksum).
  appendU32(out, static_cast<uint32_t>(payload.size()));
  // The checksum also covers only the payload and starts from zlib's initial value 0. It comes
  // after the length and before the payload.
  appendU32(out, static_cast<uint32_t>(crc32(0L, payload.data(), static_cast<uInt>(payload.size()))));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// A string map of one field whose value's bytes follow its key.
Bytes oneField(const std::string& key, const Bytes& value) {
  // The kind byte 7 is followed by the field count, the key's length, the key and the value. For
  // "score" and {42} that is 7, then 0 0 0 1, then 0 0 0 5, then the five letters, then 42.
  Bytes out = {7};
  appendU32(out, 1);
  appendU32(out, static_cast<uint32_t>(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

// The store lives in statics of SharedObject that outlast a test, so set-up and tear-down both
// clear them. Each test makes its own engine with start().
class ScriptSavedDataTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clears what an earlier test may have left in memory, which could otherwise answer a load
    // without a look at this test's folder.
    SharedObject::resetStatics();
    SharedObject::setStorageRoot(folder.path());
  }
  void TearDown() override {
    // The engine is let go first, while the storage and the base fixture are still in place.
    engine = nullptr;
    // The hook is static too. Clearing it here covers a test that ends before its own reset, so
    // that its throwing hook cannot fail the saves of the next test.
    SharedObject::beforeCommit = nullptr;
    // The root must not go on pointing into a folder that belongs to this one test.
    SharedObject::setStorageRoot({});
    SharedObject::resetStatics();
    EngineTest::TearDown();
  }
  // Finds the method by its string name, as a script call does, and passes just the arguments
  // given, so optional ones can really be left out.
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return Script::staticClass().callStatic(name, args);
  }
  // A completion function that records what it is told.
  Dynamic recorder() {
    // Only a call with exactly one Bool is taken as a report; anything else is noted as "bad
    // call", which matches no expected list. The function holds the fixture's pointer and must not
    // be called after the test.
    return Dynamic::function([this](runtime::Args a) {
      results.push_back(a.size() == 1 && a[0].isBool() ? (a[0].toBool() ? "true" : "false") : "bad call");
      return Dynamic();
    });
  }
  // What a later run of the game reads: nothing kept in memory.
  static void nextRun() { SharedObject::resetStatics(); }
  // The ending is appended to the name, not swapped for a part of it, so a name with a dot keeps
  // it: "Slot_2-b.v1" becomes "Slot_2-b.v1.sol".
  static fs::path saveFile(const std::string& name) { return SharedObject::storageFolder() / (name + ".sol"); }
  // Compares by text form, which lets one string check a whole list: "names" at the start reads
  // "[a,2.5]".
  static std::string attribute(const char* name) { return Script::engine()->getGameAttribute(name).toString(); }

  testing_support::TempFolder folder;
  quorvel::engine::EnginePtr engine;
  // Reports in the order they came. Tests that run many cases clear it before each one.
  std::vector<std::string> results;
};

using Results = std::vector<std::string>;

TEST_F(ScriptSavedDataTest, EveryOperationIsReachableByNameAndAMissingCallbackIsNone) {
  // The lookup goes by string, so a method that is renamed or not registered shows up here and not
  // when the code is built.
  for (const char* name : {"saveGame", "loadGame", "saveData", "loadData", "checkData"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
  engine = start();
  // No onComplete at all: nothing to call, and the value still saved.
  call("saveData", {"slot", "best", 10});
  // From here the answers have to come from the file; without this, the object still in memory
  // could give them.
  nextRun();
  EXPECT_TRUE(call("checkData", {"slot", "best"}).toBool());
  const Dynamic loaded = call("loadData", {"slot", "best"});
  // The kind is checked apart from the number, since a value of another kind might also convert to
  // 10.
  EXPECT_TRUE(loaded.isInt());
  EXPECT_EQ(loaded.toInt(), 10);
  EXPECT_FALSE(call("checkData", {"slot", "never"}).toBool());
  // Saved as 8, then set to 1, while the game starts with 5: only the save can bring back an 8.
  engine->setGameAttribute("score", 8);
  call("saveGame", {"game"});
  engine->setGameAttribute("score", 1);
  call("loadGame", {"game"});
  EXPECT_EQ(attribute("score"), "8");
  // With a callback, by name too.
  call("saveData", {"slot", "best", 11, recorder()});
  // The callback is the third argument here but the fourth of saveData. The calls above passed
  // none, so just these two report.
  call("loadData", {"slot", "best", recorder()});
  EXPECT_EQ(results, (Results{"true", "true"}));
}

TEST_F(ScriptSavedDataTest, ATaggedValueComesBackInALaterRunAndAMissingTagIsNull) {
  engine = start();
  ScriptSavedData::saveData("slot", "best", 10, recorder());
  ScriptSavedData::saveData("slot", "name", "Ada", recorder());
  nextRun();
  EXPECT_TRUE(ScriptSavedData::checkData("slot", "best"));
  EXPECT_EQ(ScriptSavedData::loadData("slot", "best", recorder()).toInt(), 10);
  EXPECT_EQ(ScriptSavedData::loadData("slot", "name", Dynamic()).toString(), "Ada");
  // A tag never saved, a null saved and a name never saved.
  ScriptSavedData::saveData("slot", "gone", Dynamic(), Dynamic());
  EXPECT_FALSE(ScriptSavedData::checkData("slot", "never"));
  // checkData asks for a value, not for a tag, so a tag saved with null answers like one that was
  // never saved.
  EXPECT_FALSE(ScriptSavedData::checkData("slot", "gone"));
  // Finding nothing is no failure: the callback hears true and the value is null.
  EXPECT_TRUE(ScriptSavedData::loadData("slot", "never", recorder()).isNull());
  EXPECT_FALSE(ScriptSavedData::checkData("other", "best"));
  EXPECT_TRUE(ScriptSavedData::loadData("other", "best", recorder()).isNull());
  // Two saves and three loads had a recorder; the calls given a null callback add nothing.
  EXPECT_EQ(results, (Results{"true", "true", "true", "true", "true"}));
}

TEST_F(ScriptSavedDataTest, LoadDataCallsItsCallbackBeforeItReads) {
  engine = start();
  ScriptSavedData::saveData("slot", "best", 1, Dynamic());
  // The callback saves 2 over the stored 1 while loadData is still running. Getting 2 back shows
  // that the value is looked up after the report, so a callback can still change what the load
  // returns.
  const Dynamic raise = Dynamic::function([](runtime::Args) {
    ScriptSavedData::saveData("slot", "best", 2, Dynamic());
    return Dynamic();
  });
  EXPECT_EQ(ScriptSavedData::loadData("slot", "best", raise).toInt(), 2);
}

TEST_F(ScriptSavedDataTest, NoValueIsSharedWithTheStoreEitherWay) {
  engine = start();
  // Tagged values.
  const Dynamic list = Dynamic::array({1, 2});
  ScriptSavedData::saveData("slot", "list", list, Dynamic());
  // Changes the caller's list after the save. No nextRun follows in this test, so the loads are
  // answered within the run that saved, where a shared array would show the 3.
  list.asArray().items.push_back(3);
  const Dynamic loaded = ScriptSavedData::loadData("slot", "list", Dynamic());
  EXPECT_EQ(loaded.toString(), "[1,2]");
  // Now the loaded list is changed. If the store had handed out its own array, the next load would
  // read "[1,2,4]".
  loaded.asArray().items.push_back(4);
  EXPECT_EQ(ScriptSavedData::loadData("slot", "list", Dynamic()).toString(), "[1,2]");

  // The game's attributes.
  ScriptSavedData::saveGame("game", Dynamic());
  engine->getGameAttribute("names").asArray().items.push_back("after save");
  ScriptSavedData::loadGame("game", Dynamic());
  EXPECT_EQ(attribute("names"), "[a,2.5]");
  // The same check after a load: had the attribute become the store's own list, the second load
  // would bring "after load" back with it.
  engine->getGameAttribute("names").asArray().items.push_back("after load");
  ScriptSavedData::loadGame("game", Dynamic());
  EXPECT_EQ(attribute("names"), "[a,2.5]");
}

TEST_F(ScriptSavedDataTest, LoadGameBringsBackWhatWasSavedAndKeepsWhatWasNot) {
  engine = start();
  engine->setGameAttribute("score", 9);
  // Not among the game's own attributes, so the save must also take in those added while it runs.
  engine->setGameAttribute("level", "Level 2");
  ScriptSavedData::saveGame("game", recorder());
  engine->setGameAttribute("score", 1);
  engine->setGameAttribute("names", Dynamic::array());
  // Added after the save. It has to survive the load, which sets the saved fields one by one and
  // does not replace the whole map.
  engine->setGameAttribute("unsaved", 3);
  nextRun();
  ScriptSavedData::loadGame("game", recorder());
  EXPECT_EQ(attribute("score"), "9");
  EXPECT_EQ(attribute("names"), "[a,2.5]");
  EXPECT_EQ(attribute("level"), "Level 2");
  EXPECT_EQ(attribute("unsaved"), "3");
  EXPECT_EQ(results, (Results{"true", "true"}));
}

TEST_F(ScriptSavedDataTest, LoadGameOfANameNeverSavedReportsTrueAndChangesNothing) {
  engine = start();
  // The text of the whole map, so that an added attribute would show as well as a changed one.
  const std::string before = engine->gameAttributes.toString();
  ScriptSavedData::loadGame("never", recorder());
  EXPECT_EQ(engine->gameAttributes.toString(), before);
  EXPECT_EQ(results, Results{"true"});
  // Asking for a save must not create one.
  EXPECT_FALSE(fs::exists(saveFile("never")));
}

TEST_F(ScriptSavedDataTest, NamesOutsideThePlainSetAreRefusedAndTouchNoFile) {
  engine = start();
  const std::string before = engine->gameAttributes.toString();
  // The name with a zero byte is built with its length of 8, because a plain literal would end
  // after "nul". The last name is one character longer than the 64 accepted below.
  const std::string refused[] = {
      "",
      "..",
      "../../escape",
      "a/b",
      "/tmp/abs",
      "a\\b",
      ".hidden",
      "with space",
      "tab\tname",
      std::string("nul\0byte", 8),
      "caf\xC3\xA9",
      "semi;colon",
      std::string(65, 'x'),
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the trace must come from this name and not from an earlier
    // one.
    testing_support::TraceCapture traces;
    results.clear();
    ScriptSavedData::saveData(name, "best", 10, recorder());
    ScriptSavedData::saveGame(name, recorder());
    ScriptSavedData::loadGame(name, recorder());
    EXPECT_TRUE(ScriptSavedData::loadData(name, "best", recorder()).isNull());
    EXPECT_FALSE(ScriptSavedData::checkData(name, "best"));
    // Four reports from five calls, as checkData takes no callback.
    EXPECT_EQ(results, (Results{"false", "false", "false", "false"}));
    // Stops the test when nothing was traced, because the message on the next line reads the first
    // trace.
    ASSERT_FALSE(traces.lines().empty());
    EXPECT_TRUE(traces.contains("refused the saved data name")) << traces.lines()[0];
  }
  EXPECT_EQ(engine->gameAttributes.toString(), before);
  // The walk goes into subfolders, so a file that "a/b" had made would be found too.
  EXPECT_TRUE(filesUnder(folder.path()).empty());

  // The longest name, and every kind of character the set allows.
  for (const std::string& name : {std::string(64, 'x'), std::string("Slot_2-b.v1")}) {
    results.clear();
    ScriptSavedData::saveData(name, "best", 10, recorder());
    EXPECT_EQ(results, Results{"true"}) << name;
    EXPECT_TRUE(fs::exists(saveFile(name))) << name;
  }
}

TEST_F(ScriptSavedDataTest, ADamagedSaveLoadsNothingAndIsNeitherOverwrittenNorDeleted) {
  // A good save that some cases below damage. Its score of 77 differs from the game's 5, so a
  // value that slipped through would be seen.
  const Bytes intact = kit::encodeSavedValue([] {
    auto fields = Dynamic::stringMap();
    fields.set("score", 77);
    return fields;
  }());
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The versionTwo cases carry a right length and checksum, so only the decoding of the values can
  // turn them down. The huge counts promise far more than follows: the text declares 4294967280
  // bytes and has one, the list 4294967295 items and has none.
  const Case cases[] = {
      {"empty", {}},
      {"not a save", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", Bytes(intact.begin(), intact.begin() + static_cast<long>(intact.size() / 2))},
      {"a changed byte",
       [&] {
         Bytes b = intact;
         // Flipping a bit changes the byte whatever it was, and leaves the file as long as before.
         b.back() ^= 0x01;
         return b;
       }()},
      {"a list where the fields go", versionOne({6, 0, 0, 0, 1, 3, 0, 0, 0, 1})},
      {"an unknown value kind", versionOne(oneField("score", {42}))},
      {"a huge declared list", versionOne(oneField("names", {6, 0xFF, 0xFF, 0xFF, 0xFF}))},
      {"a huge declared text", versionTwo(oneField("level", {5, 0xFF, 0xFF, 0xFF, 0xF0, 'a'}))},
      {"a huge declared field count", versionTwo({7, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"a huge declared payload",
       [] {
         Bytes b = {'H', 'X', 'S', 'O', 2};
         // The header promises 4294967295 bytes of payload and the file ends right after it.
         appendU32(b, 0xFFFFFFFFu);
         appendU32(b, 0);
         return b;
       }()},
      {"too deep",
       [] {
         Bytes payload;
         // Every five bytes open a list of one item, and that item is the next five bytes: 100000
         // lists inside each other in 500000 bytes. A decoder that recursed without a limit could
         // run out of stack.
         for (int i = 0; i < 100000; ++i) payload.insert(payload.end(), {6, 0, 0, 0, 1});
         return versionOne(oneField("names", payload));
       }()},
  };
  engine = start();
  const std::string before = engine->gameAttributes.toString();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left a new save, a ".bad" file and an object in memory. Both the memory and
    // the folder are emptied; write() makes the folder again.
    nextRun();
    fs::remove_all(SharedObject::storageFolder());
    write(saveFile("game"), c.bytes);
    results.clear();
    testing_support::TraceCapture traces;
    ScriptSavedData::loadGame("game", recorder());
    EXPECT_TRUE(ScriptSavedData::loadData("game", "score", recorder()).isNull());
    EXPECT_FALSE(ScriptSavedData::checkData("game", "score"));
    // Loads a second time, because a failed load must not leave an empty object behind that would
    // then load with true.
    ScriptSavedData::loadGame("game", recorder());
    EXPECT_EQ(results, (Results{"false", "false", "false"}));
    EXPECT_TRUE(traces.contains("Failed to load save file")) << (traces.lines().empty() ? "" : traces.lines()[0]);
    EXPECT_EQ(engine->gameAttributes.toString(), before);
    EXPECT_EQ(bytesOf(saveFile("game")), c.bytes) << "the load changed the damaged file";

    // A save afterwards writes a new file and keeps the damaged one aside.
    results.clear();
    ScriptSavedData::saveGame("game", recorder());
    EXPECT_EQ(results, Results{"true"});
    // The ending is added to the full file name, which gives "game.sol.bad".
    EXPECT_EQ(bytesOf(fs::path(saveFile("game")).concat(".bad")), c.bytes);
    nextRun();
    // The new file holds the running game's 5, not the 77 of the damaged save.
    EXPECT_EQ(ScriptSavedData::loadData("game", "score", Dynamic()).toInt(), 5);
  }
}

TEST_F(ScriptSavedDataTest, AHandEditedSaveWhoseValuesDoNotFitTheAttributesLoadsNothing) {
  engine = start();
  struct Case {
    const char* field;
    Dynamic value;
    bool loads;
  };
  // The value's kind is measured against the attribute's present one: "score" holds a number and
  // "names" a list.
  const Case cases[] = {
      {"score", "lots", false},
      {"score", Dynamic::array({1}), false},
      {"score", true, false},
      {"names", Dynamic::stringMap(), false},
      {"names", 3, false},
      {"score", 7.5, true},  // a number of the other kind is still a number
      {"names", Dynamic::array(), true},
      {"score", Dynamic(), true},     // a null fits anything
      {"newName", "anything", true},  // not an attribute yet: becomes one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString());
    nextRun();
    // Cases that load change these two attributes, so each round starts from the same values, with
    // a list of its own.
    Script::engine()->setGameAttribute("score", 5);
    Script::engine()->setGameAttribute("names", Dynamic::array({"a", 2.5}));
    auto fields = Dynamic::stringMap();
    fields.set("level", "Level 3");  // a field that fits, loaded only when all do
    fields.set(c.field, c.value);
    // Written by the codec itself, so the file is well formed and only the values can be the
    // reason for a refusal.
    const Bytes edited = kit::encodeSavedValue(fields);
    write(saveFile("game"), edited);
    results.clear();
    testing_support::TraceCapture traces;
    ScriptSavedData::loadGame("game", recorder());
    EXPECT_EQ(results, Results{c.loads ? "true" : "false"});
    // "level" tells a partial load from none: it must stay null when the other field is refused,
    // even though "Level 3" alone would fit.
    EXPECT_EQ(Script::engine()->getGameAttribute("level").isNull(), !c.loads);
    if (c.loads) {
      EXPECT_EQ(Script::engine()->getGameAttribute(c.field).toString(), c.value.toString());
    } else {
      EXPECT_TRUE(traces.contains("nothing was loaded"));
      EXPECT_EQ(attribute("score"), "5");
      EXPECT_EQ(attribute("names"), "[a,2.5]");
    }
    // The file keeps its name and its bytes in either case.
    EXPECT_EQ(bytesOf(saveFile("game")), edited);
    // Clears "Level 3", so that the null check of the next round speaks for that round alone.
    Script::engine()->setGameAttribute("level", Dynamic());
  }
}

TEST_F(ScriptSavedDataTest, AFailedWriteReportsFalseAndLeavesTheStoreAsItWas) {
  engine = start();
  ScriptSavedData::saveData("slot", "best", 10, recorder());
  testing_support::TraceCapture traces;
  // A value no save can hold: refused, and it does not linger to spoil the
  // next save of the same object.
  const Dynamic fn = Dynamic::function([](runtime::Args) { return Dynamic(); });
  ScriptSavedData::saveData("slot", "fn", fn, recorder());
  EXPECT_TRUE(traces.contains("Error: Failed to flush save file: "));
  EXPECT_FALSE(ScriptSavedData::checkData("slot", "fn"));
  // Succeeds only if the function is gone from the object, since the whole object is written each
  // time.
  ScriptSavedData::saveData("slot", "best", 11, recorder());
  engine->setGameAttribute("handler", fn);
  ScriptSavedData::saveGame("game", recorder());
  // One attribute that cannot be saved fails the whole save; the score is not kept on its own.
  EXPECT_FALSE(ScriptSavedData::checkData("game", "score"));
  // Taken away again, so that the saveGame below can fail for no other reason than the hook.
  engine->setGameAttribute("handler", Dynamic());

  // A write cut short: the store keeps what the disk still holds.
  SharedObject::beforeCommit = [](const fs::path&) { throw std::runtime_error("disk full"); };
  ScriptSavedData::saveData("slot", "best", 12, recorder());
  engine->setGameAttribute("score", 99);
  // Saves the game under the name that already holds the tagged values, so a failure has to leave
  // those as they were and add no "score".
  ScriptSavedData::saveGame("slot", recorder());
  SharedObject::beforeCommit = nullptr;
  EXPECT_EQ(ScriptSavedData::loadData("slot", "best", Dynamic()).toInt(), 11);
  EXPECT_FALSE(ScriptSavedData::checkData("slot", "score"));
  nextRun();
  // The 11 was read from memory above and is read from the file here, so both agree on the last
  // save that went through.
  EXPECT_EQ(ScriptSavedData::loadData("slot", "best", Dynamic()).toInt(), 11);
  // In order: best 10, the function, best 11, the game with the handler, best 12, and the game
  // under "slot".
  EXPECT_EQ(results, (Results{"true", "false", "true", "false", "false", "false"}));
}

}  // namespace
