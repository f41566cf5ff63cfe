// The start check of what the machine allows: which limits end the game
// with which words, how many render threads run where fewer are enough, how
// the limits are read, and a probe of the threads that can still start under
// a real process limit.
#include "kit/system/MachineLimits.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace kit::machine_limits;

// A machine that limits nothing, with eight processors: the probe finds
// as many threads as the game would ever start.
Machine roomy() {
  Machine machine;
  machine.threadStack = 8 * MiB;
  machine.startableThreads = threadsNeeded(8);
  machine.renderThreads = 8;
  return machine;
}

TEST(MachineLimitsTest, WhatTheGameNeedsGrowsWithTheRenderThreadsAndTheirStacks) {
  // Six threads of the game's own and none rendering, with 8 MiB stacks.
  EXPECT_EQ(addressSpaceNeeded(0, 8 * MiB), BASE_ADDRESS_SPACE + 48 * MiB);
  // Rendering on threads at all costs more than their stacks.
  EXPECT_EQ(addressSpaceNeeded(1, 8 * MiB) - addressSpaceNeeded(0, 8 * MiB), RENDER_THREADS_ADDRESS_SPACE + 16 * MiB);
  // Each render thread more brings a compute thread along.
  EXPECT_EQ(addressSpaceNeeded(3, 8 * MiB) - addressSpaceNeeded(1, 8 * MiB), 32 * MiB);
  EXPECT_EQ(addressSpaceNeeded(3, 2 * MiB) - addressSpaceNeeded(1, 2 * MiB), 8 * MiB);
  EXPECT_EQ(threadsNeeded(0), LATER_THREADS);
  EXPECT_EQ(threadsNeeded(4), LATER_THREADS + 8);
}

TEST(MachineLimitsTest, ALimitBelowTheNeedEndsTheGameNamingBoth) {
  const struct {
    const char* what;
    void (*limit)(Machine&);
    std::vector<std::string> said;
  } cases[] = {
      {"an address space of 300 MiB",
       [](Machine& m) { m.addressSpace = 300 * MiB; },
       {"Too little memory", "448 MiB of address space", "only 300 MiB", "ulimit -v"}},
      {"an address space just below the need without render threads",
       [](Machine& m) { m.addressSpace = addressSpaceNeeded(0, m.threadStack) - 1; },
       {"Too little memory", "448 MiB", "only 447 MiB"}},
      {"one process for the user (the game's own)",
       [](Machine& m) {
         m.processLimit = 1;
         m.startableThreads = 0;
       },
       {"Too few processes", "start 5 more threads", "only 0 more", "ulimit -u allows its user 1 process"}},
      {"a control group's limit of tasks",
       [](Machine& m) { m.startableThreads = LATER_THREADS - 1; },
       {"Too few processes", "only 4 more", "a control group"}},
      {"six open files",
       [](Machine& m) { m.openFiles = 6; },
       {"Too few open files", "up to 32 files", "only 6", "ulimit -n"}},
      {"memory and processes both short",
       [](Machine& m) {
         m.addressSpace = 200 * MiB;
         m.startableThreads = 0;
       },
       {"Too little memory"}},
  };
  for (const auto& c : cases) {
    Machine machine = roomy();
    c.limit(machine);
    const Verdict verdict = judge(machine);
    EXPECT_FALSE(verdict.fewerRenderThreads) << c.what;
    for (const auto& words : c.said)
      EXPECT_NE(verdict.problem.find(words), std::string::npos) << c.what << ": " << words << "\n" << verdict.problem;
  }
}

TEST(MachineLimitsTest, FewerRenderThreadsRunWhereTheyAreEnough) {
  const struct {
    const char* what;
    void (*limit)(Machine&);
    std::optional<int> renderThreads;
    const char* why;
  } cases[] = {
      {"no limit", [](Machine&) {}, std::nullopt, ""},
      {"threads for none", [](Machine& m) { m.startableThreads = threadsNeeded(0); }, 0, "only 5 more threads"},
      {"threads for three and a half",
       [](Machine& m) {
         m.processLimit = 14;
         m.startableThreads = threadsNeeded(3) + 1;
       },
       3, "only 12 more threads can start (ulimit -u allows its user 14 processes)"},
      {"an address space for two", [](Machine& m) { m.addressSpace = addressSpaceNeeded(2, m.threadStack) + MiB / 2; },
       2, "ulimit -v"},
      {"an address space for all eight", [](Machine& m) { m.addressSpace = addressSpaceNeeded(8, m.threadStack); },
       std::nullopt, ""},
      {"rendering on the main thread asked for, and threads for it",
       [](Machine& m) {
         m.renderThreads = 0;
         m.startableThreads = threadsNeeded(0);
       },
       std::nullopt, ""},
  };
  for (const auto& c : cases) {
    Machine machine = roomy();
    c.limit(machine);
    const Verdict verdict = judge(machine);
    EXPECT_EQ(verdict.problem, "") << c.what;
    EXPECT_EQ(verdict.fewerRenderThreads, c.renderThreads) << c.what;
    if (c.renderThreads) {
      EXPECT_NE(verdict.note.find("renders with " + std::to_string(*c.renderThreads) + " threads instead of 8"),
                std::string::npos)
          << c.what << ": " << verdict.note;
      EXPECT_NE(verdict.note.find(c.why), std::string::npos) << c.what << ": " << verdict.note;
    } else {
      EXPECT_EQ(verdict.note, "") << c.what;
    }
  }
}

TEST(MachineLimitsTest, LimitsAndTheRenderThreadSettingAreReadAsTheirOwnersMeanThem) {
  EXPECT_EQ(limitValue(RLIM_INFINITY), std::nullopt);
  EXPECT_EQ(limitValue(300 * MiB), 300 * MiB);
  EXPECT_EQ(limitValue(0), 0u);
  // The C library's thread stacks: the soft stack limit, or 2 MiB without one.
  EXPECT_EQ(threadStackFor(8 * MiB), 8 * MiB);
  EXPECT_EQ(threadStackFor(std::nullopt), 2 * MiB);

  const struct {
    const char* text;
    std::optional<int> threads;
  } settings[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"0", 0},
      {"4", 4},
      {"16", 16},
      {"-1", std::nullopt},
      {"two", std::nullopt},
      {"3x", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& s : settings) EXPECT_EQ(renderThreadsFrom(s.text), s.threads) << (s.text ? s.text : "(not set)");
}

// The probe counts what the kernel really allows: under a user's process
// limit, the processes the user already has (this one) count against it.
TEST(MachineLimitsTest, TheProbeFindsHowManyThreadsCanStillStart) {
  EXPECT_EQ(probeStartableThreads(6), 6);
  if (geteuid() != 0) GTEST_SKIP() << "only root can run a child as a user of its own, whose processes it knows";
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = fork();
  if (child == 0) {
    // A user nobody else runs anything as: its only process is this one.
    const uid_t user = 50000 + static_cast<uid_t>(std::random_device{}() % 10000);
    const rlimit four{4, 4};
    if (setrlimit(RLIMIT_NPROC, &four) != 0 || setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
      _exit(1);
    const int startable = probeStartableThreads(10);
    // Probed twice: the first probe's threads are all gone again.
    const int again = probeStartableThreads(10);
    const int both[2] = {startable, again};
    _exit(write(result[1], both, sizeof both) == sizeof both ? 0 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become a user of its own";
  int both[2] = {-1, -1};
  ASSERT_EQ(read(result[0], both, sizeof both), static_cast<ssize_t>(sizeof both));
  EXPECT_EQ(both[0], 3);
  EXPECT_EQ(both[1], 3);
  close(result[0]);
  close(result[1]);
}

}  // namespace
