// What the machine allows the game, looked at once at start before the
// first GL context: the address space (ulimit -v), the threads and
// processes its user may still start (ulimit -u, a cgroup's pids limit) and
// the files it may hold open (ulimit -n).
//
// Below what the game needs, the game would die inside a library it cannot
// guard (Mesa's llvmpipe, GLX, OpenAL, the JSON reader) or, with too few
// threads, wait for good on llvmpipe's render threads that never started:
// so the game ends at start with a message that names the limit and the
// need. Where fewer render threads are enough, llvmpipe runs with fewer,
// through Mesa's documented LP_NUM_THREADS, and one line says so.
//
// The needs were measured on the game itself (peak VmSize over the title
// and a level, under llvmpipe and OpenAL's null device; the threads each
// library starts; the files open at once), with a margin on top.
//
// Depends on: POSIX (rlimits, threads). Does not: raise a limit, or lower
// an LP_NUM_THREADS that fits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kit::machine_limits {

inline constexpr uint64_t MiB = 1024 * 1024;

// The address space the game takes apart from its threads' stacks: 385 MiB
// at the peak of the title and a level with llvmpipe rendering on the main
// thread, of which 32 MiB are the stacks of four threads.
inline constexpr uint64_t BASE_ADDRESS_SPACE = 400 * MiB;
// What rendering on threads of llvmpipe's own adds beyond their stacks (its
// bins, and the threads' own heap arena): 90 to 176 MiB measured with one
// to eight of them, the most with a single one.
inline constexpr uint64_t RENDER_THREADS_ADDRESS_SPACE = 192 * MiB;
// Threads the game starts besides its main thread, whatever llvmpipe does:
// the signal watcher, Mesa's shader-cache writer, OpenAL's mixer and event
// threads, the audio device's opener and the error box's.
inline constexpr int OWN_THREADS = 6;
// Of those, the ones that start after the check: all but the watcher.
inline constexpr int LATER_THREADS = OWN_THREADS - 1;
// Each of llvmpipe's render threads comes with a compute-shader thread.
inline constexpr int THREADS_PER_RENDER_THREAD = 2;
// Files open at once: 11 at the most measured on an X display (the
// standard streams, the signal watcher's, the display's connections, the
// music being played, a data file being read); a desktop's sound server and
// GPU driver hold a few more.
inline constexpr uint64_t MIN_OPEN_FILES = 32;

// What the machine allows, as read from it.
struct Machine {
  // The soft address-space limit in bytes; none when unlimited.
  std::optional<uint64_t> addressSpace;
  // The address space each new thread's stack takes.
  uint64_t threadStack = 8 * MiB;
  // The soft limit of open files; none when unlimited.
  std::optional<uint64_t> openFiles;
  // How many more threads this process could start now (probed, so it is
  // what really applies: a root user is not bound by ulimit -u), up to
  // what it would ever need.
  int startableThreads = 0;
  // The soft limit of the user's processes, for the message; none when
  // unlimited.
  std::optional<uint64_t> processLimit;
  // The render threads llvmpipe would run: LP_NUM_THREADS where it is set,
  // else one per processor.
  int renderThreads = 1;
};

// What the game does on this machine.
struct Verdict {
  // Why the game cannot run here, or "".
  std::string problem;
  // The render threads to run with, when fewer than the machine's
  // `renderThreads`; none to leave llvmpipe as it is.
  std::optional<int> fewerRenderThreads;
  // One line for the trace on why fewer, or "".
  std::string note;
};

// The address space the game needs with `renderThreads` of llvmpipe's.
uint64_t addressSpaceNeeded(int renderThreads, uint64_t threadStack);
// How many threads must still be able to start with `renderThreads`.
int threadsNeeded(int renderThreads);
Verdict judge(const Machine& machine);

// A resource limit as the kernel gives it: none for RLIM_INFINITY.
std::optional<uint64_t> limitValue(uint64_t raw);
// The stack a new thread takes under the soft stack limit `soft` (bytes,
// none when unlimited), as the C library sizes it.
uint64_t threadStackFor(std::optional<uint64_t> soft);
// An LP_NUM_THREADS value as Mesa reads it: a count of 0 or more, or none
// when `text` is not one (Mesa's default then applies).
std::optional<int> renderThreadsFrom(const char* text);

// How many threads this process could still start, trying up to `atMost`.
int probeStartableThreads(int atMost);
// The machine this process runs on.
Machine readMachine();
// Must run before the first GL context and while no other thread reads the
// environment: sets LP_NUM_THREADS when fewer render threads are needed
// (saying so on standard error), or throws a text error that names the
// limit and the need.
void requireEnoughAtStart();
// The message for too few open files allowed, or "" when they are enough
// (the display's connection is the first to fail, before the start check).
std::string openFilesProblem();

}  // namespace kit::machine_limits
