// A save killed at any moment (SIGKILL, as a crash or a power cut would
// stop it) loses nothing and damages nothing: a child process saves the
// next generation of an object over and over and is killed at random
// moments; after each kill the object loads with the last generation the
// child finished saving or the one it was writing, and the next save leaves
// no temp file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "kit/SharedObject.h"
#include "support/SavedDataSandbox.h"

namespace {

namespace fs = std::filesystem;
using kit::SharedObject;

// Large enough that a kill often lands while it is written; it names its
// generation all through, so a mix of two saves shows.
std::string payloadOf(int generation) {
  std::string text;
  const std::string piece = "generation " + std::to_string(generation) + ";";
  while (text.size() < 48 * 1024) text += piece;
  return text;
}

int generationOf(const SharedObject& save) {
  const auto generation = save.data.get("generation");
  return generation.isInt() ? generation.toInt() : 0;
}

class SharedObjectKillTest : public testing_support::SavedDataSandbox {};

// The child: saves generation after generation until it is killed, telling
// the parent each one that flush finished. It is forked without exec (the
// test's process has no other threads) and never returns into the test.
[[noreturn]] void saveUntilKilled(int report) {
  try {
    SharedObject::resetStatics();  // a new run of the game
    auto save = SharedObject::getLocal("progress");
    if (save->loadFailed()) _exit(2);
    for (int generation = generationOf(*save) + 1;; ++generation) {
      save->data.set("generation", generation);
      save->data.set("payload", payloadOf(generation));
      if (save->flush() != SharedObject::FLUSHED) _exit(3);
      if (write(report, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) _exit(4);
    }
  } catch (...) {
    _exit(5);
  }
}

TEST_F(SharedObjectKillTest, ASaveKilledAtAnyMomentLosesNothing) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int readEnd = pipeEnds[0], writeEnd = pipeEnds[1];
  fcntl(readEnd, F_SETFL, O_NONBLOCK);
  std::mt19937 random(26);
  std::uniform_int_distribution<int> micros(0, 15000);
  fs::create_directories(SharedObject::storageFolder());
  int onDisk = 0;
  for (int kill = 0; kill < 100; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t child = fork();
    if (child == 0) saveUntilKilled(writeEnd);
    ASSERT_GT(child, 0);
    // The kill lands at a random moment of the saving, once the child has
    // read the object.
    int status = 0;
    bool ended = false;
    pollfd ready{readEnd, POLLIN, 0};
    while (!ended && poll(&ready, 1, 20) == 0) ended = waitpid(child, &status, WNOHANG) == child;
    ASSERT_FALSE(ended) << "the child stopped by itself with " << WEXITSTATUS(status) << ": a save failed";
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status) << ": a save failed";

    int finished = onDisk;
    int reported[1024];
    for (ssize_t n; (n = read(readEnd, reported, sizeof reported)) > 0;) finished = reported[n / sizeof(int) - 1];

    SharedObject::resetStatics();
    auto loaded = SharedObject::getLocal("progress");
    ASSERT_FALSE(loaded->loadFailed()) << loaded->loadError();
    const int generation = generationOf(*loaded);
    EXPECT_TRUE(generation == finished || generation == finished + 1)
        << "loaded generation " << generation << ", the child had finished " << finished;
    if (generation > 0) {
      EXPECT_TRUE(loaded->data.get("payload").toString() == payloadOf(generation));
    }

    // The next save removes what the killed one left.
    ASSERT_EQ(loaded->flush(), SharedObject::FLUSHED);
    for (const auto& entry : fs::directory_iterator(SharedObject::storageFolder()))
      EXPECT_EQ(entry.path().filename(), "progress.sol");
    onDisk = generation;
  }
  close(readEnd);
  close(writeEnd);
}

}  // namespace
