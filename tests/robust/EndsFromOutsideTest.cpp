// The real game ended from outside: its display server killed during
// start-up and during play, and SIGTERM during start-up, during play and
// while the fatal error box is up, as well as the main window's close
// button then. Each ends within a second or two, with status 255 and a
// message for a lost display, 0 for SIGTERM (the close button's end) and
// 255 for SIGTERM or the close button in the error box (the fatal error's);
// the box's own process goes with the game, even where /proc or the memory
// to look for it are missing. The display tests run the game on an Xvfb of
// their own.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildMachine.h"
#include "GameFolder.h"
#include "WindowClose.h"
#include "app/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using robust_testing::GameFolder;
using robust_testing::OwnDisplay;

// The game started on the given display ("" for none: headless).
std::optional<app_testing::ChildProcess> startGame(const GameFolder& folder, const std::string& display) {
  std::optional<app_testing::ChildProcess> game;
  const std::string log = (folder.root() / "stderr.txt").string();
  robust_testing::withEnvironment({{"SDL_VIDEODRIVER", display.empty() ? "offscreen" : ""},
                                   {"DISPLAY", display},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"ALSOFT_DRIVERS", "null"}},
                                  [&] { game.emplace(folder.executable().string(), folder.root().string(), log); });
  return game;
}

// Whether the process has reached its own code: the game blocks SIGTERM in
// every thread first thing in main, so that only its watcher hears it.
bool blocksSigterm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

class EndsFromOutsideTest : public ::testing::Test {
 protected:
  GameFolder folder;
};

// Start-up (the window, the GL context, the loading of the data) and play.
struct Moment {
  const char* what;
  std::chrono::milliseconds after;
};
const Moment moments[] = {
    {"at once", 50ms},
    {"while the window opens", 300ms},
    {"while the data loads", 700ms},
    {"later in start-up", 1200ms},
    {"during play", 4000ms},
};

TEST_F(EndsFromOutsideTest, ALostDisplayEndsTheGameWithAMessage) {
  for (const auto& moment : moments) {
    OwnDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb could not be started";
    auto game = startGame(folder, display.name());
    std::this_thread::sleep_for(moment.after);
    ASSERT_TRUE(game->running()) << moment.what << ": ended before its display did\n" << game->errorOutput();
    display.end();
    const int status = game->wait(3s);
    const std::string err = game->errorOutput();
    EXPECT_EQ(status, 255) << moment.what << "\n" << err;
    EXPECT_NE(err.find("display"), std::string::npos) << moment.what << ": no message\n" << err;
  }
}

TEST_F(EndsFromOutsideTest, SigtermEndsTheGameAsTheCloseButtonDoes) {
  for (const auto& moment : moments) {
    auto game = startGame(folder, "");
    std::this_thread::sleep_for(moment.after);
    ASSERT_TRUE(game->running()) << moment.what << "\n" << game->errorOutput();
    // A slow start (a loaded machine, the sanitizers) may not have reached
    // main yet: a signal before it ends the process as it ends any process.
    const bool inTheGame = blocksSigterm(game->pid());
    game->terminate();
    const int status = game->wait(2s);
    if (inTheGame || status != -1000 - SIGTERM) {
      EXPECT_EQ(status, 0) << moment.what << "\n" << game->errorOutput();
    }
    if (moment.after >= 4000ms) {
      EXPECT_TRUE(inTheGame) << "the game never reached its own code";
    }
  }
}

// Ends the game from outside while the fatal error box is up over its
// window: the end the box's own button gives (status 255) follows.
struct EndInTheBox {
  const char* what;
  std::function<void(app_testing::ChildProcess& game, const std::string& display)> end;
};
const EndInTheBox endsInTheBox[] = {
    {"SIGTERM", [](app_testing::ChildProcess& game, const std::string&) { game.terminate(); }},
    {"the main window's close button",
     [](app_testing::ChildProcess& game, const std::string& display) {
       ASSERT_TRUE(robust_testing::askWindowToClose(display, "Dizov_Orodeviz_4_32")) << "no window of the game";
       (void)game;
     }},
};

TEST_F(EndsFromOutsideTest, EndsWhileTheErrorBoxIsUpEndTheGameAsTheBoxDoes) {
  for (const auto& end : endsInTheBox) {
    OwnDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb could not be started";
    // A scene that cannot be read: the box comes up over the game's window.
    folder.replaceWithFixture("assets/data/scene-44.vrk", "scene-truncated.vrk");
    auto game = startGame(folder, display.name());
    // The box waits for a click that never comes; a display without the
    // fonts the box needs cannot show one, and the game ends at once. The
    // error's line comes just before the box: on a loaded machine the game
    // may take longer than any fixed wait to get there.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (game->running() && game->errorOutput().find("\nError: ") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(20ms);
    if (game->wait(2s) != -2000 && game->errorOutput().find("The error box could not be shown") != std::string::npos)
      GTEST_SKIP() << "this display cannot show the error box\n" << game->errorOutput();
    ASSERT_TRUE(game->running()) << "the error box did not wait\n" << game->errorOutput();
    end.end(*game, display.name());
    EXPECT_EQ(game->wait(2s), 255) << end.what << "\n" << game->errorOutput();
  }
}

// The processes `pid` started, as /proc of this test (not the game's) lists
// them.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code failed;
  for (const auto& task : robust_testing::fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", failed)) {
    std::ifstream list(task.path() / "children");
    for (pid_t child = 0; list >> child;) children.push_back(child);
  }
  return children;
}

// A start-up error the box shows before the game's window exists, under
// what once left the box's process behind when SIGTERM ended the game: no
// /proc to find it by, or too little memory to look.
struct BoxWithoutMeans {
  const char* what;
  std::function<void()> inChild;
};
const BoxWithoutMeans boxesWithoutMeans[] = {
    {"no /proc",
     [] {
       if (!robust_testing::hideProc()) _exit(robust_testing::NO_NAMESPACE);
     }},
    {"too little memory",
     [] {
       const rlimit limit{300ull << 20, 300ull << 20};
       if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(123);
     }},
};

TEST_F(EndsFromOutsideTest, TheErrorBoxsProcessEndsWithTheGame) {
  for (const auto& c : boxesWithoutMeans) {
    OwnDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb could not be started";
    std::optional<app_testing::ChildProcess> game;
    robust_testing::withEnvironment(
        {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", display.name()}, {"WAYLAND_DISPLAY", ""}, {"ALSOFT_DRIVERS", "null"}},
        [&] {
          game.emplace(folder.executable().string(), folder.root().string(), (folder.root() / "stderr.txt").string(),
                       c.inChild);
        });
    // The error's line comes just before the box.
    const auto until = std::chrono::steady_clock::now() + 60s;
    std::vector<pid_t> box;
    while (game->running() && (game->errorOutput().find("Error: ") == std::string::npos || box.empty()) &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
      box = childrenOf(game->pid());
    }
    const int early = game->wait(1s);
    if (early == robust_testing::NO_NAMESPACE)
      GTEST_SKIP() << "this machine allows no private mount namespace (unshare -m)";
    if (early != -2000 && game->errorOutput().find("The error box could not be shown") != std::string::npos)
      GTEST_SKIP() << "this display cannot show the error box\n" << game->errorOutput();
    ASSERT_TRUE(game->running()) << c.what << ": the error box did not wait\n" << game->errorOutput();
    ASSERT_FALSE(box.empty()) << c.what << ": the box has no process of its own";
    game->terminate();
    EXPECT_EQ(game->wait(3s), 255) << c.what << "\n" << game->errorOutput();
    const auto gone = std::chrono::steady_clock::now() + 2s;
    auto anyRuns = [&] { return std::any_of(box.begin(), box.end(), robust_testing::runs); };
    while (anyRuns() && std::chrono::steady_clock::now() < gone) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(anyRuns()) << c.what << ": the box's process outlived the game";
    for (pid_t left : box) kill(left, SIGKILL);
  }
}

}  // namespace
