// The process guard in a child process of its own: a termination signal
// reaches the loop as a flag, and a process that does not end by itself
// (as one showing the error box does not) is ended after a short grace with
// the status it set.
#include "kit/system/ProcessGuard.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What a guarded child did after the signal: its exit status (or -1000 -
// the signal that ended it) and how long it took.
struct Ending {
  int status = -2000;
  Clock::duration took{};
};

// Runs `body` in a guarded child, sends it `signal` once it is ready, and
// waits up to three seconds for its end.
Ending signalGuardedChild(int signal, const std::function<void()>& body,
                          const std::function<void()>& beforeGuard = {}) {
  int ready[2];
  if (pipe(ready) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // Nothing may escape into the test runner's copy in this child.
    try {
      if (beforeGuard) beforeGuard();
      kit::process::guard();
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(120);
      body();
    } catch (...) {
      _exit(119);
    }
    _exit(121);
  }
  char byte = 0;
  close(ready[1]);
  if (read(ready[0], &byte, 1) != 1) {
    // Ended before it was ready: its status says why.
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Ending ending;
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    return ending;
  }
  close(ready[0]);
  const auto sent = Clock::now();
  kill(pid, signal);
  Ending ending;
  while (Clock::now() - sent < 3s) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ending.took = Clock::now() - sent;
      ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
      return ending;
    }
    std::this_thread::sleep_for(5ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ending;
}

constexpr int NO_USER = 124;

// A loop that checks the flag, as the event loop does each frame.
void loopUntilAskedToEnd() {
  for (int frame = 0; frame < 1000; ++frame) {
    if (kit::process::terminationRequested()) _exit(7);
    std::this_thread::sleep_for(10ms);
  }
}

TEST(ProcessGuardTest, ATerminationSignalReachesTheLoopAsAFlag) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const Ending ending = signalGuardedChild(signal, loopUntilAskedToEnd);
    EXPECT_EQ(ending.status, 7) << "signal " << signal;
    EXPECT_LT(ending.took, 500ms) << "signal " << signal;
  }
}

TEST(ProcessGuardTest, AProcessThatDoesNotEndIsEndedWithinASecondWithItsStatus) {
  const struct {
    const char* what;
    int status;
    int expected;
  } cases[] = {
      {"showing the fatal error (-1)", -1, 255},
      {"running normally", 0, 0},
  };
  for (const auto& c : cases) {
    const Ending ending = signalGuardedChild(SIGTERM, [&] {
      kit::process::setExitStatus(c.status);
      // Blocked as in a modal box: nothing here looks at the flag.
      for (;;) pause();
    });
    EXPECT_EQ(ending.status, c.expected) << c.what;
    EXPECT_LT(ending.took, 1s) << c.what;
  }
}

// True while the process runs (a zombie waiting for its parent does not).
bool runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z' && text[end + 2] != 'X';
}

// As SDL's message box, which runs in a child process the game waits for.
TEST(ProcessGuardTest, AForcedEndTakesTheProcessesItStartedAlong) {
  int helper[2];
  ASSERT_EQ(pipe(helper), 0);
  const Ending ending = signalGuardedChild(SIGTERM, [&] {
    const pid_t box = fork();
    if (box == 0) {
      for (;;) pause();
    }
    if (write(helper[1], &box, sizeof box) != sizeof box) _exit(122);
    kit::process::setExitStatus(-1);
    for (;;) pause();
  });
  pid_t box = 0;
  ASSERT_EQ(read(helper[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  EXPECT_EQ(ending.status, 255);
  const auto until = Clock::now() + 2s;
  while (runs(box) && Clock::now() < until) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(runs(box)) << "the box's process outlived the game";
  if (runs(box)) kill(box, SIGKILL);
}

// With no thread to be had for the watcher (a user allowed one process),
// the signals still end the game as the watcher would have.
TEST(ProcessGuardTest, WithoutAThreadForTheWatcherTheSignalsEndTheGameAsBefore) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run a child as a user of its own with a process limit";
  const struct {
    const char* what;
    std::function<void()> body;
    int expected;
  } cases[] = {
      {"a loop that checks the flag", loopUntilAskedToEnd, 7},
      {"stuck while the fatal error is shown",
       [] {
         kit::process::setExitStatus(-1);
         for (;;) pause();
       },
       255},
      {"stuck while running",
       [] {
         for (;;) pause();
       },
       0},
  };
  for (const auto& c : cases) {
    const Ending ending = signalGuardedChild(SIGTERM, c.body, [] {
      const uid_t user = 50000 + static_cast<uid_t>(std::random_device{}() % 10000);
      const rlimit one{1, 1};
      if (setrlimit(RLIMIT_NPROC, &one) != 0 || setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
        _exit(NO_USER);
    });
    EXPECT_EQ(ending.status, c.expected) << c.what;
    EXPECT_LT(ending.took, 2s) << c.what;
  }
}

// Whether `signal` is blocked in the calling thread.
bool blocked(int signal) {
  sigset_t mask;
  sigemptyset(&mask);
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

// The game blocks the termination signals for its watcher's sake; a child
// it forks (SDL's box, under X11) must hear them, or nothing but SIGKILL
// ends it.
TEST(ProcessGuardTest, AForkedChildHearsTheTerminationSignals) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t guarded = fork();
  if (guarded == 0) {
    kit::process::guard();
    if (!blocked(SIGTERM)) _exit(3);
    const pid_t child = fork();
    if (child == 0) {
      const char heard[3] = {!blocked(SIGTERM), !blocked(SIGINT), !blocked(SIGHUP)};
      _exit(write(report[1], heard, sizeof heard) == sizeof heard ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
  }
  int status = 0;
  waitpid(guarded, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  char heard[3] = {};
  ASSERT_EQ(read(report[0], heard, sizeof heard), 3);
  EXPECT_TRUE(heard[0]) << "SIGTERM blocked in the child";
  EXPECT_TRUE(heard[1]) << "SIGINT blocked in the child";
  EXPECT_TRUE(heard[2]) << "SIGHUP blocked in the child";
  close(report[0]);
  close(report[1]);
}

constexpr int NO_NAMESPACE = 125;

// Without /proc (and so without any list of its children) the forced end
// still takes the box's process along: its pid was kept as it started.
TEST(ProcessGuardTest, AForcedEndTakesTheBoxsProcessAlongWithoutProc) {
  int helper[2];
  ASSERT_EQ(pipe(helper), 0);
  const Ending ending = signalGuardedChild(
      SIGTERM,
      [&] {
        kit::process::BoxProcess showing;
        const pid_t box = fork();
        if (box == 0) {
          for (;;) pause();
        }
        if (write(helper[1], &box, sizeof box) != sizeof box) _exit(122);
        kit::process::setExitStatus(-1);
        for (;;) pause();
      },
      [] {
        // Before the guard: a process with threads cannot leave its mount
        // namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") != 0)
          _exit(NO_NAMESPACE);
      });
  if (ending.status == NO_NAMESPACE)
    GTEST_SKIP() << "this machine allows no private mount namespace (unshare -m needs CAP_SYS_ADMIN)";
  pid_t box = 0;
  ASSERT_EQ(read(helper[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  EXPECT_EQ(ending.status, 255);
  const auto until = Clock::now() + 2s;
  while (runs(box) && Clock::now() < until) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(runs(box)) << "the box's process outlived the game";
  if (runs(box)) kill(box, SIGKILL);
}

}  // namespace
