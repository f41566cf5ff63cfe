// Saved data against damaged and hostile files: whatever is at the save's
// name or around it, loading and saving give a trace and a result (false
// where they fail), never an exception, a hang or a lost save. A file that
// was read and is damaged is kept aside; anything else stays as it was.
//
// Run as root, a file without read permission and a folder without search
// permission stop nothing, so those cases run in a child process that drops
// to the "nobody" user first; a full disk is a child whose file size is
// limited (with SIGXFSZ ignored, a write past the limit fails with EFBIG).
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "com/quorvel/utils/SavedData.h"
#include "support/ChildTest.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using kit::SharedObject;
using runtime::Dynamic;
namespace saved = quorvel::utils::saved;

constexpr const char* CASE_VARIABLE = "HELIX_SAVE_CASE";
constexpr const char* ROOT_VARIABLE = "HELIX_SAVE_ROOT";
// The exit code of a child that could not make its case real.
constexpr int CANNOT_RUN = 77;

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

struct Where {
  fs::path folder;  // the storage folder
  fs::path file;    // "slot.sol" in it
};

enum class Run { Here, AsAnotherUser, WithSmallFileLimit };
enum class After { LeftAsItWas, DamagedKeptAside };

struct Hostile {
  const char* name;
  Run run;
  bool earlierSave;
  // Makes the case, after the earlier save; gives the damaged bytes, if any.
  std::function<Bytes(const Where&, int round)> make;
  bool loads;
  const char* loadTrace;
  bool saves;
  const char* saveTrace;
  After after;
  int rounds = 1;
  // Undoes what make did to permissions, before the checks that follow.
  std::function<void(const Where&)> undo = [](const Where&) {};
};

Dynamic fieldsOf(int score) {
  auto fields = Dynamic::stringMap();
  fields.set("score", score);
  return fields;
}

// What a later save writes: large enough to pass a small file-size limit.
Dynamic laterFields() {
  auto fields = fieldsOf(20);
  fields.set("story", std::string(64 * 1024, 's'));
  return fields;
}

Bytes damaged(const Where& where, const std::function<void(Bytes&)>& change) {
  Bytes bytes = bytesOf(where.file);
  change(bytes);
  write(where.file, bytes);
  return bytes;
}

const std::vector<Hostile>& cases() {
  static const std::vector<Hostile> all = {
      {"a folder of that name", Run::Here, false,
       [](const Where& w, int) {
         fs::create_directories(w.file);
         std::ofstream(w.file / "inside") << "kept";
         return Bytes();
       },
       false, "it is a folder", false, "it is a folder, left as it is", After::LeftAsItWas},
      {"a pipe of that name", Run::Here, false,
       [](const Where& w, int) {
         if (mkfifo(w.file.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
         return Bytes();
       },
       false, "it is a pipe", false, "it is a pipe, left as it is", After::LeftAsItWas},
      {"an unreadable file", Run::AsAnotherUser, true,
       [](const Where& w, int) {
         fs::permissions(w.file, fs::perms::none);
         return Bytes();
       },
       false, "Permission denied", false, "could not be read and is kept", After::LeftAsItWas, 1,
       [](const Where& w) { fs::permissions(w.file, fs::perms::owner_read | fs::perms::owner_write); }},
      {"an unsearchable folder", Run::AsAnotherUser, true,
       [](const Where& w, int) {
         fs::permissions(w.folder, fs::perms::owner_read | fs::perms::owner_write);
         return Bytes();
       },
       false, "Permission denied", false, "Permission denied", After::LeftAsItWas, 1,
       [](const Where& w) { fs::permissions(w.folder, fs::perms::owner_all); }},
      {"a full disk", Run::WithSmallFileLimit, true, [](const Where&, int) { return Bytes(); }, true, "", false,
       "File too large", After::LeftAsItWas},
      {"a truncated file", Run::Here, true,
       [](const Where& w, int) { return damaged(w, [](Bytes& b) { b.erase(b.end() - 3, b.end()); }); }, false,
       "truncated", true, "", After::DamagedKeptAside},
      {"a flipped byte in a stored number", Run::Here, true,
       [](const Where& w, int) { return damaged(w, [](Bytes& b) { b.back() ^= 0x04; }); }, false, "checksum", true, "",
       After::DamagedKeptAside},
      {"a trailing byte", Run::Here, true,
       [](const Where& w, int) { return damaged(w, [](Bytes& b) { b.push_back(0); }); }, false, "trailing bytes", true,
       "", After::DamagedKeptAside},
      {"two damaged files in turn", Run::Here, true,
       [](const Where& w, int round) {
         Bytes garbage;
         for (char ch : "garbage of round " + std::to_string(round)) garbage.push_back(static_cast<uint8_t>(ch));
         write(w.file, garbage);
         return garbage;
       },
       false, "Not a saved data file", true, "", After::DamagedKeptAside, 2},
  };
  return all;
}

Where whereOf(const fs::path& root) {
  SharedObject::setStorageRoot(root);
  SharedObject::resetStatics();
  return {SharedObject::storageFolder(), SharedObject::storageFolder() / "slot.sol"};
}

// One run of the game meeting the case: a load, then a save.
void meet(const Hostile& c) {
  SharedObject::resetStatics();
  std::vector<bool> results;
  auto recorder = Dynamic::function([&results](runtime::Args a) {
    results.push_back(a[0].toBool());
    return Dynamic();
  });
  testing_support::TraceCapture traces;
  auto into = Dynamic::stringMap();
  into.set("w", 0);
  saved::loadMap(into, "slot", recorder);
  ASSERT_EQ(results.size(), 1u) << "the load's completion is called once";
  EXPECT_EQ(results[0], c.loads);
  if (!c.loads) {
    EXPECT_TRUE(traces.contains(c.loadTrace)) << "no trace with \"" << c.loadTrace << "\"";
    EXPECT_EQ(into.toString(), "{w => 0}") << "nothing is loaded";
  }
  traces.clear();
  saved::saveMap(laterFields(), "slot", recorder);
  ASSERT_EQ(results.size(), 2u) << "the save's completion is called once";
  EXPECT_EQ(results[1], c.saves);
  if (!c.saves) {
    EXPECT_TRUE(traces.contains("Error: Failed to flush save file: "));
    EXPECT_TRUE(traces.contains(c.saveTrace)) << "no trace with \"" << c.saveTrace << "\"";
  }
}

// In the child: the restriction of the case, then the case.
void meetInChild(const Hostile& c) {
  if (c.run == Run::WithSmallFileLimit) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(CANNOT_RUN);
  }
  if (c.run == Run::AsAnotherUser && geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || setuid(0) == 0) {
      std::fprintf(stderr, "cannot drop root privileges to the user nobody\n");
      _exit(CANNOT_RUN);
    }
    if (access(std::getenv(ROOT_VARIABLE), X_OK) != 0) {
      std::fprintf(stderr, "the user nobody cannot reach the test's folder\n");
      _exit(CANNOT_RUN);
    }
  }
  meet(c);
}

// Gives the tree to the user nobody, so that a child that becomes nobody
// meets only the restriction that the case makes.
void giveToNobody(const fs::path& root) {
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  lchown(root.c_str(), uid, gid);
  for (const auto& entry : fs::recursive_directory_iterator(root)) lchown(entry.path().c_str(), uid, gid);
}

TEST(SavedDataHostileTest, DamagedAndHostileFilesGiveATraceAFalseResultAndLoseNoSave) {
  const std::string self = "SavedDataHostileTest.DamagedAndHostileFilesGiveATraceAFalseResultAndLoseNoSave";
  if (testing_support::inChild()) {
    const std::string wanted = std::getenv(CASE_VARIABLE);
    for (const auto& c : cases()) {
      if (c.name != wanted) continue;
      whereOf(std::getenv(ROOT_VARIABLE));
      meetInChild(c);
      SharedObject::resetStatics();
      return;
    }
    FAIL() << "no case " << wanted;
  }

  std::vector<std::string> notRun;
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder root;
    const Where where = whereOf(root.path());
    fs::create_directories(where.folder);
    Bytes earlier;
    if (c.earlierSave) {
      saved::saveMap(fieldsOf(10), "slot", Dynamic());
      earlier = bytesOf(where.file);
      ASSERT_FALSE(earlier.empty());
    }
    std::vector<Bytes> damage;
    for (int round = 1; round <= c.rounds; ++round) {
      damage.push_back(c.make(where, round));
      if (c.run == Run::Here) {
        meet(c);
        continue;
      }
      if (c.run == Run::AsAnotherUser && geteuid() == 0) giveToNobody(root.path());
      const int code = testing_support::runTestInChild(
          self, {{CASE_VARIABLE, c.name}, {ROOT_VARIABLE, root.path().string()}, {"GTEST_BRIEF", "1"}});
      if (code == CANNOT_RUN) {
        notRun.push_back(c.name);
      } else {
        EXPECT_EQ(code, 0) << "the child's checks failed (its output is above)";
      }
    }
    c.undo(where);

    SharedObject::resetStatics();
    for (const auto& entry : fs::directory_iterator(where.folder))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left " << entry.path();
    if (c.after == After::LeftAsItWas) {
      if (c.earlierSave) {
        EXPECT_TRUE(bytesOf(where.file) == earlier) << "the earlier save is not intact";
      }
      if (fs::is_directory(where.file)) {
        EXPECT_TRUE(fs::exists(where.file / "inside"));
      }
      if (std::string(c.name) == "a pipe of that name") {
        EXPECT_TRUE(fs::is_fifo(where.file));
      }
      EXPECT_FALSE(fs::exists(fs::path(where.file).concat(".bad")));
    } else {
      for (int round = 1; round <= c.rounds; ++round) {
        const fs::path aside = fs::path(where.file).concat(round == 1 ? ".bad" : ".bad-" + std::to_string(round));
        EXPECT_TRUE(bytesOf(aside) == damage[round - 1])
            << aside << " does not hold the damaged file of round " << round;
      }
      auto reread = SharedObject::getLocal("slot");
      EXPECT_FALSE(reread->loadFailed());
      EXPECT_EQ(reread->data.get("score").toInt(), 20);
    }
    SharedObject::setStorageRoot({});
    SharedObject::resetStatics();
  }
  if (!notRun.empty()) {
    std::string names;
    for (const auto& name : notRun) names += (names.empty() ? "" : ", ") + name;
    GTEST_SKIP() << "could not make these cases real on this machine (see the child's message above): " << names;
  }
}

}  // namespace
