/*
 * Checks saving and loading of named values and whole maps through shared objects, inside a
 * sandbox fixture. Completion callbacks append their outcome to one list, so a test can check both
 * the results and their order. Failures are expected to arrive as false and a trace, not as an
 * exception.
 */
#include "com/quorvel/utils/SavedData.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/SavedDataSandbox.h"
#include "support/TraceCapture.h"

namespace {

using kit::SharedObject;
using runtime::Dynamic;
namespace saved = quorvel::utils::saved;

class SavedDataTest : public testing_support::SavedDataSandbox {
 protected:
  // The function captures the fixture, so it must not be called after the test has ended.
  Dynamic recorder() {
    return Dynamic::function([this](runtime::Args a) {
      results.push_back(a[0].toBool());
      return Dynamic();
    });
  }
  static Dynamic mapOf(std::initializer_list<std::pair<const char*, Dynamic>> entries) {
    auto m = Dynamic::stringMap();
    for (const auto& [k, v] : entries) m.set(k, v);
    return m;
  }
  std::vector<bool> results;
};

TEST_F(SavedDataTest, ValuesAreDeepCopiedOnSaveAndLoad) {
  auto so = SharedObject::getLocal("game");
  auto list = Dynamic::array({1, 2});
  saved::saveToSharedObject(so, "a", list);
  // Had the save kept a reference to the list, this push would make the loads below give [1,2,3].
  list.asArray().items.push_back(3);
  auto first = saved::loadFromSharedObject(so, "a");
  auto second = saved::loadFromSharedObject(so, "a");
  EXPECT_EQ(first.toString(), "[1,2]");
  EXPECT_NE(first.identity(), second.identity());
  EXPECT_TRUE(saved::loadFromSharedObject(so, "missing").isNull());
}

TEST_F(SavedDataTest, SaveMapMergesAndLoadMapAdds) {
  saved::saveMap(mapOf({{"x", 1}, {"z", 3}}), "slot", recorder());
  saved::saveMap(mapOf({{"x", 10}, {"y", 2}}), "slot", recorder());
  SharedObject::resetStatics();  // as a later run would
  auto into = mapOf({{"w", 0}});
  saved::loadMap(into, "slot", recorder());
  // The second save replaces x in its old place, leaves z alone and appends y.
  EXPECT_EQ(into.toString(), "{w => 0, x => 10, z => 3, y => 2}");
  auto untouched = mapOf({{"w", 0}});
  saved::loadMap(untouched, "never", recorder());
  EXPECT_EQ(untouched.toString(), "{w => 0}");
  // Two saves and two loads: a save that does not exist loads nothing but still counts as success.
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
}

TEST_F(SavedDataTest, FailuresReportFalse) {
  testing_support::TraceCapture traces;
  // A write that fails.
  SharedObject::beforeCommit = [](const std::filesystem::path&) { throw std::runtime_error("disk full"); };
  auto so = SharedObject::getLocal("fails");
  saved::flushSharedObject(so, recorder());
  saved::flushSharedObject(so, Dynamic());
  SharedObject::beforeCommit = nullptr;
  // Both flushes trace, but the second has no callback, so it adds nothing to the results: one
  // false here and three from the calls below.
  ASSERT_EQ(traces.lines().size(), 2u);
  EXPECT_EQ(traces.lines()[0], "Error: Failed to flush save file: disk full");
  // An unreadable file and a refused name.
  std::filesystem::create_directories(SharedObject::storageFolder());
  std::ofstream(SharedObject::storageFolder() / "broken.sol") << "garbage";
  auto into = Dynamic::stringMap();
  saved::loadMap(into, "broken", recorder());
  saved::loadMap(into, "../outside", recorder());
  saved::saveMap(into, "../outside", recorder());
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(into.length(), 0u);
}

// Unlike saving, this copy is shallow: a change to the list shows in both maps.
TEST_F(SavedDataTest, CopyMapSharesItsValues) {
  auto list = Dynamic::array({1});
  auto original = mapOf({{"list", list}});
  auto copy = saved::copyMap(original);
  EXPECT_NE(copy.identity(), original.identity());
  EXPECT_EQ(copy.get("list").identity(), list.identity());
}

TEST_F(SavedDataTest, JoystickConfigurationName) {
  // The input system stores its configuration under "_jc-" and the name.
  saved::saveMap(mapOf({{"joySensitivity", 0.25}}), "_jc-p", recorder());
  // The name goes into the file name unchanged, with .sol added.
  EXPECT_TRUE(std::filesystem::exists(SharedObject::storageFolder() / "_jc-p.sol"));
}

}  // namespace
