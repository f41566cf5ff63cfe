// The files a save leaves in the storage folder: its temp files have names
// no other save uses, never outlive a failed save, and those of a killed
// save are removed by the next save of the object; two processes saving the
// same object at once do not spoil each other's saves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/SharedObject.h"
#include "runtime/Error.h"
#include "support/ChildTest.h"
#include "support/SavedDataSandbox.h"

namespace {

namespace fs = std::filesystem;
using kit::SharedObject;
using runtime::Dynamic;

std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The id of a process that has ended and been reaped.
pid_t endedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class SharedObjectFilesTest : public testing_support::SavedDataSandbox {};

TEST_F(SharedObjectFilesTest, TheNextSaveRemovesOnlyTheTempFilesThatAKilledSaveOfTheObjectLeft) {
  const fs::path folder = SharedObject::storageFolder();
  fs::create_directories(folder);
  const std::string ended = std::to_string(endedProcess());
  const std::string running = std::to_string(getppid());
  const std::string hex = "0123456789abcdef";
  const std::string stale[] = {
      "slot.sol.tmp." + ended + "." + hex,
      // This process's id, left by an earlier process that had it.
      "slot.sol.tmp." + std::to_string(getpid()) + "." + hex,
  };
  const std::string kept[] = {
      "slot.sol.tmp." + running + "." + hex,  // another copy of the game, saving now
      "other.sol.tmp." + ended + "." + hex,   // another object's
      "slot.sol.tmp." + ended + ".0123",      // not a name a save makes
      "slot.sol.tmp." + ended + "." + hex + ".notes",
      "slot.sol.tmp." + ended + ".0123456789ABCDEF",
      "slot.sol.tmp",
      "slot.sol.bad",
      "notes.txt",
  };
  for (const auto& name : stale) std::ofstream(folder / name) << "half a save";
  for (const auto& name : kept) std::ofstream(folder / name) << "someone's file";

  auto save = SharedObject::getLocal("slot");
  save->data.set("score", 1);
  save->flush();

  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert("slot.sol");
  EXPECT_EQ(entriesOf(folder), expected);
}

TEST_F(SharedObjectFilesTest, ASaveThatFailsLeavesNoTempFile) {
  auto save = SharedObject::getLocal("slot");
  save->data.set("score", 1);
  save->flush();
  const auto before = entriesOf(SharedObject::storageFolder());
  std::set<fs::path> written;
  SharedObject::beforeCommit = [&written](const fs::path& temp) {
    written.insert(temp);
    throw std::runtime_error("cut short");
  };
  for (int i = 0; i < 2; ++i) {
    save->data.set("score", 2 + i);
    EXPECT_THROW(save->flush(), std::runtime_error);
  }
  SharedObject::beforeCommit = nullptr;
  EXPECT_EQ(written.size(), 2u) << "each save writes a temp file of its own";
  EXPECT_EQ(entriesOf(SharedObject::storageFolder()), before);
}

// Each child saves the same object over and over; every one of its saves
// succeeds, and a load beside them never finds a damaged file.
TEST_F(SharedObjectFilesTest, TwoProcessesSavingTheSameObjectDoNotSpoilEachOthersSaves) {
  const char* rootVariable = "HELIX_SAVE_ROOT";
  if (testing_support::inChild()) {
    SharedObject::setStorageRoot(std::getenv(rootVariable));
    auto save = SharedObject::getLocal("shared");
    for (int i = 0; i < 150; ++i) {
      save->data.set("count", i);
      save->data.set("by", static_cast<int>(getpid()));
      ASSERT_NO_THROW(save->flush());
    }
    return;
  }
  auto first = SharedObject::getLocal("shared");
  first->data.set("count", -1);
  first->flush();
  const std::vector<std::pair<std::string, std::string>> env{{rootVariable, folder.path().string()},
                                                             {"GTEST_BRIEF", "1"}};
  const std::string name = "SharedObjectFilesTest.TwoProcessesSavingTheSameObjectDoNotSpoilEachOthersSaves";
  pid_t children[] = {testing_support::startTestInChild(name, env), testing_support::startTestInChild(name, env)};
  ASSERT_GT(children[0], 0);
  ASSERT_GT(children[1], 0);
  int status[2] = {0, 0};
  bool ended[2] = {false, false};
  while (!ended[0] || !ended[1]) {
    for (int i = 0; i < 2; ++i) {
      if (!ended[i]) ended[i] = waitpid(children[i], &status[i], WNOHANG) == children[i];
    }
    SharedObject::resetStatics();
    auto loaded = SharedObject::getLocal("shared");
    ASSERT_FALSE(loaded->loadFailed()) << loaded->loadError();
    ASSERT_TRUE(loaded->data.get("count").isInt());
  }
  for (int code : status) EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 0) << "a child's save failed";
  EXPECT_EQ(entriesOf(SharedObject::storageFolder()), std::set<std::string>{"shared.sol"});
}

}  // namespace

namespace {

// Clearing removes a save; it still never destroys what it could not read.
TEST_F(SharedObjectFilesTest, ClearRemovesTheSaveButKeepsADamagedOneAsideAndLeavesAFolderAlone) {
  const fs::path folder = SharedObject::storageFolder();
  fs::create_directories(folder);
  auto good = SharedObject::getLocal("good");
  good->data.set("score", 1);
  good->flush();
  std::ofstream(folder / "damaged.sol") << "garbage";
  fs::create_directories(folder / "folder.sol");

  good->clear();
  EXPECT_EQ(good->data.length(), 0u);
  SharedObject::getLocal("damaged")->clear();
  EXPECT_THROW(SharedObject::getLocal("folder")->clear(), runtime::Error);

  EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"damaged.sol.bad", "folder.sol"}));
  SharedObject::resetStatics();
  EXPECT_EQ(SharedObject::getLocal("good")->data.length(), 0u);
}

}  // namespace
