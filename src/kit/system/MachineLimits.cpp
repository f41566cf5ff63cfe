/*
 * Checks at start whether the process limits leave room for the game, and lowers the number of GL
 * render threads when that is enough to fit. readMachine gathers the limits and counts how many
 * threads really start, judge turns those numbers into a verdict without touching the system, and
 * requireEnoughAtStart acts on it by throwing, by changing LP_NUM_THREADS or by doing nothing. An
 * absent limit means unlimited or unknown throughout, and is never a reason to refuse.
 */
#include "kit/system/MachineLimits.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/Error.h"

namespace kit::machine_limits {

namespace {

// The C library gives a new thread a stack of the soft stack limit, or
// this much when the stack is unlimited.
constexpr uint64_t STACK_WHEN_UNLIMITED = 2 * MiB;
// The stack of a probing thread: it only waits.
constexpr size_t PROBE_STACK = 64 * 1024;

std::string threads(int count) { return std::to_string(count) + (count == 1 ? " thread" : " threads"); }

// What is needed is rounded up and what is allowed is rounded down, so a shortage never shows two
// equal numbers: 2.5 MiB prints as 3 when needed and as 2 when allowed.
std::string mib(uint64_t bytes, bool roundUp) { return std::to_string((bytes + (roundUp ? MiB - 1 : 0)) / MiB); }

std::string openFilesMessage(uint64_t allowed) {
  return "Too few open files allowed: the game needs to hold up to " + std::to_string(MIN_OPEN_FILES) +
         " files open at once and may hold only " + std::to_string(allowed) + " (ulimit -n)";
}

std::string processLimitWords(const Machine& machine) {
  if (machine.processLimit)
    return "ulimit -u allows its user " + std::to_string(*machine.processLimit) +
           (*machine.processLimit == 1 ? " process" : " processes");
  return "the system or a control group allows no more";
}

std::optional<uint64_t> softLimit(int resource) {
  rlimit limit{};
  // A failed query looks the same as no limit, so the checks built on it are skipped.
  if (getrlimit(resource, &limit) != 0) return std::nullopt;
  return limitValue(limit.rlim_cur);
}

// A probing thread: holds its place until the count is done.
struct Probe {
  std::mutex mutex;
  std::condition_variable released;
  bool done = false;
};

void* waitForRelease(void* argument) {
  auto* probe = static_cast<Probe*>(argument);
  std::unique_lock lock(probe->mutex);
  // The condition covers false wake-ups and also a thread that gets here only after the release
  // was announced.
  probe->released.wait(lock, [probe] { return probe->done; });
  return nullptr;
}

}  // namespace

uint64_t addressSpaceNeeded(int renderThreads, uint64_t threadStack) {
  const uint64_t render = uint64_t(std::max(renderThreads, 0));
  const uint64_t threads = OWN_THREADS + THREADS_PER_RENDER_THREAD * render;
  // Each thread is charged a full stack, while the extra space for rendering is added once,
  // however many render threads there are.
  return BASE_ADDRESS_SPACE + (render > 0 ? RENDER_THREADS_ADDRESS_SPACE : 0) + threads * threadStack;
}

int threadsNeeded(int renderThreads) { return LATER_THREADS + THREADS_PER_RENDER_THREAD * std::max(renderThreads, 0); }

Verdict judge(const Machine& machine) {
  // Comes first because fewer render threads would not help with open files.
  if (machine.openFiles && *machine.openFiles < MIN_OPEN_FILES) return {openFilesMessage(*machine.openFiles), {}, ""};
  auto memoryAllows = [&](int render) {
    return !machine.addressSpace || addressSpaceNeeded(render, machine.threadStack) <= *machine.addressSpace;
  };
  auto threadsAllow = [&](int render) { return machine.startableThreads >= threadsNeeded(render); };
  const int wanted = std::max(machine.renderThreads, 0);
  // Counts down to the first number that satisfies both limits, so the result is the largest that
  // fits. With 8 wanted and room for 5, it fails at 8, 7 and 6 and settles on 5. Zero is tried
  // too.
  for (int render = wanted; render >= 0; --render) {
    if (!memoryAllows(render) || !threadsAllow(render)) continue;
    if (render == wanted) return {};
    // When both limits are too low, the address space is the one named. Reading
    // *machine.addressSpace is valid here because memoryAllows fails only when that limit is
    // present.
    const std::string why = !memoryAllows(wanted) ? "the address space allows no more (ulimit -v " +
                                                        mib(*machine.addressSpace, false) + " MiB)"
                                                  : "only " + std::to_string(machine.startableThreads) +
                                                        " more threads can start (" + processLimitWords(machine) + ")";
    return {
        "", render,
        "The GL driver renders with " + threads(render) + " instead of " + std::to_string(wanted) + ": " + why + "."};
  }
  // Reached only when even zero render threads do not fit, so the messages give the needs of that
  // smallest setup.
  if (!memoryAllows(0))
    return {"Too little memory: the game needs " + mib(addressSpaceNeeded(0, machine.threadStack), true) +
                " MiB of address space and may use only " + mib(*machine.addressSpace, false) + " MiB (ulimit -v)",
            {},
            ""};
  return {"Too few processes allowed: the game needs to start " + std::to_string(threadsNeeded(0)) +
              " more threads and only " + std::to_string(machine.startableThreads) + " more can start (" +
              processLimitWords(machine) + ")",
          {},
          ""};
}

std::optional<uint64_t> limitValue(uint64_t raw) {
  // RLIM_INFINITY is a huge number, not a real amount, and must not end up in sums or messages.
  if (raw == uint64_t(RLIM_INFINITY)) return std::nullopt;
  return raw;
}

uint64_t threadStackFor(std::optional<uint64_t> soft) { return soft ? *soft : STACK_WHEN_UNLIMITED; }

std::optional<int> renderThreadsFrom(const char* text) {
  if (!text || !*text) return std::nullopt;
  int value = 0;
  for (const char* c = text; *c; ++c) {
    // The bound is tested before the multiplication, so value cannot overflow: at most 100000 * 10
    // + 9 = 1000009 comes out. Signs, blanks and trailing letters reject the whole text, so "4x"
    // gives nothing rather than 4.
    if (*c < '0' || *c > '9' || value > 100000) return std::nullopt;
    value = value * 10 + (*c - '0');
  }
  return value;
}

// Counts by starting threads and holding them all at once, since a limit applies to threads that
// exist together. The result is at most atMost, so reaching it means "at least this many".
int probeStartableThreads(int atMost) {
  Probe probe;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return 0;
  // A small stack keeps the count from being cut short by address space: 100 probes take 6.25 MiB.
  pthread_attr_setstacksize(&attributes, PROBE_STACK);
  std::vector<pthread_t> started;
  // Reserved before any thread starts, so push_back cannot throw while threads still use the local
  // probe. A negative atMost would turn into a huge size without the max.
  started.reserve(static_cast<size_t>(std::max(atMost, 0)));
  for (int i = 0; i < atMost; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &waitForRelease, &probe) != 0) break;
    started.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  {
    // Set under the mutex, so no thread can test done and then miss the wake-up.
    std::lock_guard lock(probe.mutex);
    probe.done = true;
  }
  probe.released.notify_all();
  // Every thread must have ended before probe goes out of scope, and the places they held are free
  // again for the game.
  for (pthread_t thread : started) pthread_join(thread, nullptr);
  return static_cast<int>(started.size());
}

Machine readMachine() {
  Machine machine;
  machine.addressSpace = softLimit(RLIMIT_AS);
  machine.threadStack = threadStackFor(softLimit(RLIMIT_STACK));
  machine.openFiles = softLimit(RLIMIT_NOFILE);
  machine.processLimit = softLimit(RLIMIT_NPROC);
  const auto asked = renderThreadsFrom(std::getenv("LP_NUM_THREADS"));
  // hardware_concurrency may give 0 when the number is unknown; that counts as 1.
  machine.renderThreads = asked ? *asked : static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  // No more are tried than the most the game would start.
  machine.startableThreads = probeStartableThreads(threadsNeeded(machine.renderThreads));
  return machine;
}

// Belongs before the GL driver starts, which reads LP_NUM_THREADS for its thread count, and before
// other threads that might read the environment while setenv changes it.
void requireEnoughAtStart() {
  const Verdict verdict = judge(readMachine());
  if (!verdict.problem.empty()) runtime::throwText(verdict.problem);
  // Tests whether a number is present, not its value: 0 render threads is a valid answer and is
  // written too.
  if (!verdict.fewerRenderThreads) return;
  setenv("LP_NUM_THREADS", std::to_string(*verdict.fewerRenderThreads).c_str(), 1);
  std::fprintf(stderr, "%s\n", verdict.note.c_str());
}

// Repeats only the open files check, without starting probe threads, and returns "" when the limit
// is high enough or absent.
std::string openFilesProblem() {
  const auto allowed = softLimit(RLIMIT_NOFILE);
  return allowed && *allowed < MIN_OPEN_FILES ? openFilesMessage(*allowed) : "";
}

}  // namespace kit::machine_limits
