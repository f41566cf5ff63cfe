// The real game on a machine that gives it too little: an address space
// below what it needs (ulimit -v), too few processes for its user (ulimit
// -u), too few open files (ulimit -n), no /proc, and a folder whose path is
// longer than the system allows. The game either runs (reaching the title,
// and then obeying SIGTERM with status 0) or ends at once with status 255
// and a message that names the cause; a signal never ends it, and it never
// waits for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ChildMachine.h"
#include "GameFolder.h"
#include "app/ChildProcess.h"
#include "kit/system/MachineLimits.h"

namespace {

using namespace std::chrono_literals;
using kit::machine_limits::MiB;
using robust_testing::GameFolder;
using robust_testing::OwnDisplay;
using robust_testing::OwnUser;

constexpr const char* AT_THE_TITLE = "Switching to scene 57";

class ScarceMachineTest : public ::testing::Test {
 protected:
  // The game started headless (or on `display`), with `inChild` run just
  // before it starts.
  std::optional<app_testing::ChildProcess> start(const std::function<void()>& inChild,
                                                 std::vector<std::pair<std::string, std::string>> environment = {},
                                                 const std::string& display = "", const std::string& executable = "") {
    environment.push_back({"SDL_VIDEODRIVER", display.empty() ? "offscreen" : ""});
    environment.push_back({"DISPLAY", display});
    environment.push_back({"WAYLAND_DISPLAY", ""});
    environment.push_back({"ALSOFT_DRIVERS", "null"});
    std::optional<app_testing::ChildProcess> game;
    robust_testing::withEnvironment(environment, [&] {
      game.emplace(executable.empty() ? folder.executable().string() : executable, folder.root().string(), log(),
                   inChild);
    });
    return game;
  }
  std::string log() const { return (folder.root() / "stderr.txt").string(); }

  // Waits for the game to end by itself, to reach the title or to say an
  // error; a loaded machine (the sanitizers) may take long to get there.
  static int endOrTitle(app_testing::ChildProcess& game) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    auto told = [&] {
      const std::string err = game.errorOutput();
      return err.find(AT_THE_TITLE) != std::string::npos || err.find("Error: ") != std::string::npos;
    };
    while (game.running() && !told() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    // The error's line comes just before the game ends (or its box comes up).
    const bool atTheTitle = game.errorOutput().find(AT_THE_TITLE) != std::string::npos;
    return game.wait(atTheTitle ? 0s : 2s);
  }

  // It reached the title and its main thread goes on drawing (a game
  // waiting for good on threads that never started uses no time at all),
  // and SIGTERM ends it with status 0.
  static void expectRunsAndEndsOnRequest(app_testing::ChildProcess& game, const std::string& what) {
    const int status = endOrTitle(game);
    ASSERT_EQ(status, -2000) << what << ": ended with " << status << " (-1000 - signal)\n" << game.errorOutput();
    ASSERT_NE(game.errorOutput().find(AT_THE_TITLE), std::string::npos) << what << ": never reached the title\n"
                                                                        << game.errorOutput();
    // Past the title's loading, which happens before the first frame.
    std::this_thread::sleep_for(2s);
    const long before = mainThreadTime(game.pid());
    std::this_thread::sleep_for(2s);
    EXPECT_GT(mainThreadTime(game.pid()), before) << what << ": the main thread stands still\n" << game.errorOutput();
    game.terminate();
    EXPECT_EQ(game.wait(5s), 0) << what << "\n" << game.errorOutput();
  }
  // The processor time the main thread of `pid` used so far, in ticks.
  static long mainThreadTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(std::min(text.rfind(')') + 2, text.size())));
    std::string field;
    long user = 0, system = 0;
    // After the name: the state is the 3rd field, the user and system times
    // the 14th and 15th.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stol(field);
      if (i == 15) system = std::stol(field);
    }
    return user + system;
  }

  // It ends with status 255 and an error that holds every one of `said`:
  // by itself, or on a display by SIGTERM while the error box waits.
  static void expectEndsSaying(app_testing::ChildProcess& game, const std::string& what,
                               const std::vector<std::string>& said, bool boxShown = false) {
    int status = endOrTitle(game);
    if (boxShown && status == -2000 && game.errorOutput().find(AT_THE_TITLE) == std::string::npos &&
        game.errorOutput().find("Error: ") != std::string::npos) {
      game.terminate();
      status = game.wait(5s);
    }
    const std::string err = game.errorOutput();
    ASSERT_NE(status, -2000) << what << ": the game runs\n" << err;
    EXPECT_EQ(status, 255) << what << " (-1000 - signal)\n" << err;
    const std::string error = err.substr(std::min(err.find("Error: "), err.size()));
    for (const auto& words : said)
      EXPECT_NE(error.find(words), std::string::npos) << what << ": " << words << "\n" << err;
  }

  GameFolder folder;
};

std::string inMiB(uint64_t bytes) { return std::to_string(bytes / MiB) + " MiB"; }

// What the game needs with no render thread of its own, with this
// machine's thread stacks.
uint64_t leastAddressSpace() {
  rlimit stack{};
  getrlimit(RLIMIT_STACK, &stack);
  return kit::machine_limits::addressSpaceNeeded(
      0, kit::machine_limits::threadStackFor(kit::machine_limits::limitValue(stack.rlim_cur)));
}

auto addressSpaceOf(uint64_t bytes) {
  return [bytes] {
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(123);
  };
}

TEST_F(ScarceMachineTest, TooLittleAddressSpaceEndsTheGameWithAMessageThatNamesMemory) {
  // Each of these once ended the game inside the GL driver, the display
  // library or the sound library: a signal, or a message on the window.
  for (const uint64_t limit : {150 * MiB, 280 * MiB, 350 * MiB, leastAddressSpace() - 16 * MiB}) {
    const std::string what = "an address space of " + inMiB(limit);
    auto game = start(addressSpaceOf(limit));
    expectEndsSaying(*game, what, {"Too little memory", "only " + inMiB(limit), "ulimit -v"});
  }
}

TEST_F(ScarceMachineTest, AnAddressSpaceEnoughForFewerRenderThreadsRunsTheGame) {
  const uint64_t limit = leastAddressSpace() + 8 * MiB;
  auto game = start(addressSpaceOf(limit), {{"LP_NUM_THREADS", "8"}});
  expectRunsAndEndsOnRequest(*game, "an address space of " + inMiB(limit));
  EXPECT_NE(game->errorOutput().find("renders with 0 threads instead of 8"), std::string::npos) << game->errorOutput();
}

TEST_F(ScarceMachineTest, TooFewProcessesEndTheGameWithAMessageOrRunItWithFewerRenderThreads) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the game as a user of its own with a process limit";
  const OwnUser user;
  // The user's home, shader cache and saves: the game folder is only read.
  const auto home = folder.root() / "home";
  robust_testing::fs::create_directories(home);
  ASSERT_EQ(chown(home.c_str(), user.id(), user.id()), 0);
  const std::vector<std::pair<std::string, std::string>> environment = {{"HOME", home.string()},
                                                                        {"XDG_DATA_HOME", home.string()},
                                                                        {"XDG_CACHE_HOME", home.string()},
                                                                        {"LP_NUM_THREADS", "8"}};
  const struct {
    rlim_t processes;
    bool runs;
  } cases[] = {
      // The game's own threads alone: once an abort on the watcher thread.
      {1, false},
      {4, false},
      // Once a window black for good: llvmpipe waited on threads that never
      // started. Its main thread and watcher, then five more of the
      // libraries' and the error box's: rendering on the main thread.
      {7, true},
      {12, true},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.processes) + " processes for its user";
    auto game = start([&] { user.become(c.processes); }, environment);
    if (c.runs) {
      expectRunsAndEndsOnRequest(*game, what);
    } else {
      expectEndsSaying(*game, what,
                       {"Too few processes", "ulimit -u allows its user " + std::to_string(c.processes) + " process"});
    }
  }
}

TEST_F(ScarceMachineTest, TooFewOpenFilesEndTheGameWithAMessageThatSaysSo) {
  OwnDisplay display;
  std::vector<std::string> displays = {""};
  if (display.running()) displays.push_back(display.name());
  for (const std::string& on : displays) {
    // On a display these once said there was none, or that it could not be
    // opened.
    for (const rlim_t files : {5, 6, 8}) {
      const std::string what = std::to_string(files) + " open files " + (on.empty() ? "headless" : "on a display");
      auto game = start(
          [files] {
            // Only the standard streams: whatever the test runner left open
            // would take the few numbers the loader needs.
            for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) ::close(fd);
            const rlimit limit{files, files};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(123);
          },
          {}, on);
      expectEndsSaying(*game, what, {"Too few open files", "only " + std::to_string(files), "ulimit -n"}, !on.empty());
    }
  }
}

TEST_F(ScarceMachineTest, WithoutProcTheGameSaysItCannotFindItsFolder) {
  if (!robust_testing::privateMountsAllowed())
    GTEST_SKIP() << "this machine allows no private mount namespace with a tmpfs (unshare -m needs CAP_SYS_ADMIN)";
  auto game = start([] {
    if (!robust_testing::hideProc()) _exit(robust_testing::NO_NAMESPACE);
  });
  // Once "config/game-config.json is missing", though it was there.
  expectEndsSaying(*game, "no /proc", {"cannot find its own folder", "/proc is not mounted"});
  EXPECT_EQ(game->errorOutput().find("is missing"), std::string::npos) << game->errorOutput();
}

// The game folder moved down a chain of folders whose path is longer than
// the system allows, and back up again (nothing can name it by path).
class DeepFolder {
 public:
  explicit DeepFolder(const robust_testing::fs::path& root) : root_(::open(root.c_str(), O_DIRECTORY | O_RDONLY)) {
    const std::string name(240, 'd');
    int at = root_;
    while (depth_ * (name.size() + 1) <= PATH_MAX) {
      if (mkdirat(at, name.c_str(), 0755) != 0) break;
      const int next = openat(at, name.c_str(), O_DIRECTORY | O_RDONLY);
      if (at != root_) ::close(at);
      if (next < 0) break;
      at = next;
      ++depth_;
    }
    deepest_ = at;
    for (const char* entry : ENTRIES) moved_ = renameat(root_, entry, deepest_, entry) == 0 && moved_;
  }
  ~DeepFolder() {
    for (const char* entry : ENTRIES) renameat(deepest_, entry, root_, entry);
    ::close(deepest_);
    // Emptied from the deepest up, each through its parent.
    const std::string name(240, 'd');
    for (size_t level = depth_; level > 0; --level) {
      int parent = ::dup(root_);
      for (size_t i = 0; i + 1 < level; ++i) {
        const int next = openat(parent, name.c_str(), O_DIRECTORY | O_RDONLY);
        ::close(parent);
        parent = next;
      }
      unlinkat(parent, name.c_str(), AT_REMOVEDIR);
      ::close(parent);
    }
    ::close(root_);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  bool ready() const { return moved_ && depth_ * 241 > PATH_MAX; }
  // In the child: into the game's folder, through the descriptor.
  void enter() const {
    if (fchdir(deepest_) != 0) _exit(126);
  }

 private:
  static constexpr const char* ENTRIES[] = {"helix-sentinel", "assets", "config", "manifest"};
  int root_;
  int deepest_ = -1;
  size_t depth_ = 0;
  bool moved_ = true;
};

TEST_F(ScarceMachineTest, AFolderPathLongerThanTheSystemAllowsIsSaidSo) {
  DeepFolder deep(folder.root());
  ASSERT_TRUE(deep.ready()) << "the game folder could not be moved down a long path";
  // Started by a relative name from inside: no absolute path can name it.
  auto game = start([&] { deep.enter(); }, {}, "", "./helix-sentinel");
  // Once "config/game-config.json is missing", though it was there.
  expectEndsSaying(*game, "a path of more than " + std::to_string(PATH_MAX) + " bytes",
                   {"cannot find its own folder", "longer than the " + std::to_string(PATH_MAX) + " bytes"});
  EXPECT_EQ(game->errorOutput().find("is missing"), std::string::npos) << game->errorOutput();
}

}  // namespace
