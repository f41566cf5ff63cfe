// The save file format: older saves still load, and a file changed on disk
// in any way (a byte, a cut, an extra byte) is refused rather than read as
// different data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/SavedValueCodec.h"
#include "kit/SharedObject.h"
#include "runtime/Error.h"
#include "support/SavedDataSandbox.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using kit::SharedObject;
using runtime::Dynamic;

std::vector<uint8_t> bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What tests/fixtures/saves/version1.sol holds: written by the first
// format's writer, before saves carried a checksum.
Dynamic versionOneFields() {
  auto ints = Dynamic::intMap();
  ints.asIntMap().items[-7] = "minus seven";
  ints.asIntMap().items[3] = Dynamic::array({1, 2.5});
  auto inner = Dynamic::stringMap();
  inner.set("flag", false);
  inner.set("empty", Dynamic::array());
  auto data = Dynamic::stringMap();
  data.set("Lives", 3);
  data.set("Score", 12345.5);
  data.set("Name", "Phase 1-1 \xc3\xa9");
  data.set("all", Dynamic::array({Dynamic(), true, false, 0, -2147483647 - 1, 1.0, -0.1, 1e300, "", ints, inner}));
  return data;
}

class SharedObjectFormatTest : public testing_support::SavedDataSandbox {};

TEST_F(SharedObjectFormatTest, ASaveOfTheFirstFormatLoadsAndIsRewrittenWithAChecksum) {
  const fs::path fixture = fs::path(HELIX_SOURCE_DIR) / "tests" / "fixtures" / "saves" / "version1.sol";
  ASSERT_EQ(bytesOf(fixture)[4], 1) << "the fixture is of the first format";
  fs::create_directories(SharedObject::storageFolder());
  fs::copy_file(fixture, SharedObject::storageFolder() / "old.sol");

  auto old = SharedObject::getLocal("old");
  EXPECT_FALSE(old->loadFailed()) << old->loadError();
  EXPECT_EQ(old->data.toString(), versionOneFields().toString());
  EXPECT_TRUE(old->data.get("Lives").isInt());
  EXPECT_TRUE(old->data.get("all").asArray().items[5].isFloat());

  old->flush();
  const auto rewritten = bytesOf(old->filePath());
  EXPECT_EQ(rewritten[4], kit::SAVED_DATA_VERSION);
  EXPECT_FALSE(fs::exists(SharedObject::storageFolder() / "old.sol.bad")) << "an old save is not damaged";
  SharedObject::resetStatics();
  EXPECT_EQ(SharedObject::getLocal("old")->data.toString(), versionOneFields().toString());
}

// A checksum over the payload, and the payload's length, find every change
// of one byte (with one bit, a few bits or all of them flipped), every cut
// and every byte added, wherever it falls.
TEST(SavedValueCodecTest, EveryChangedCutOrLengthenedFileIsRefused) {
  auto fields = Dynamic::stringMap();
  fields.set("name", "Phase 2-3");
  fields.set("score", 1200);
  fields.set("time", 61.25);
  fields.set("levels", Dynamic::array({true, 3}));
  const std::vector<uint8_t> good = kit::encodeSavedValue(fields);
  ASSERT_EQ(kit::decodeSavedValue(good).toString(), fields.toString());

  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t mask : {0x01, 0x10, 0x80, 0x5A, 0xFF}) {
      auto changed = good;
      changed[at] ^= mask;
      EXPECT_THROW(kit::decodeSavedValue(changed), runtime::Error) << "byte " << at << " xor " << int(mask);
    }
  }
  for (size_t size = 0; size < good.size(); ++size) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(kit::decodeSavedValue(cut), runtime::Error) << "cut to " << size;
  }
  for (uint8_t extra : {0x00, 0x07}) {
    auto longer = good;
    longer.push_back(extra);
    EXPECT_THROW(kit::decodeSavedValue(longer), runtime::Error);
  }
}

TEST(SavedValueCodecTest, TheErrorSaysWhatIsWrongWithTheFile) {
  auto fields = Dynamic::stringMap();
  fields.set("score", 1200);
  const std::vector<uint8_t> good = kit::encodeSavedValue(fields);
  auto errorOf = [](std::vector<uint8_t> bytes) -> std::string {
    try {
      kit::decodeSavedValue(bytes);
    } catch (const runtime::Error& e) {
      return e.what();
    }
    return "";
  };
  auto flipped = good;
  flipped.back() ^= 0x01;
  auto longer = good;
  longer.push_back(0);
  auto newer = good;
  newer[4] = kit::SAVED_DATA_VERSION + 1;
  EXPECT_NE(errorOf(flipped).find("checksum"), std::string::npos) << errorOf(flipped);
  EXPECT_NE(errorOf({good.begin(), good.end() - 1}).find("truncated"), std::string::npos);
  EXPECT_NE(errorOf(longer).find("trailing bytes"), std::string::npos);
  EXPECT_NE(errorOf(newer).find("newer version"), std::string::npos);
  EXPECT_EQ(kit::savedDataVersion(newer), kit::SAVED_DATA_VERSION + 1);
  EXPECT_EQ(kit::savedDataVersion(std::vector<uint8_t>{'H', 'X'}), -1);
}

// A save of a newer game is intact for that game: it is not set aside as
// damaged, and this game does not write over it.
TEST_F(SharedObjectFormatTest, ASaveOfANewerGameIsKeptInPlace) {
  auto fields = Dynamic::stringMap();
  fields.set("score", 1200);
  auto bytes = kit::encodeSavedValue(fields);
  bytes[4] = kit::SAVED_DATA_VERSION + 1;
  fs::create_directories(SharedObject::storageFolder());
  const fs::path path = SharedObject::storageFolder() / "future.sol";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  testing_support::TraceCapture traces;
  auto future = SharedObject::getLocal("future");
  EXPECT_TRUE(future->loadFailed());
  EXPECT_TRUE(traces.contains("newer version"));
  future->data.set("score", 1);
  EXPECT_THROW(future->flush(), runtime::Error);
  EXPECT_EQ(bytesOf(path), bytes);
  EXPECT_FALSE(fs::exists(fs::path(path).concat(".bad")));
}

}  // namespace
