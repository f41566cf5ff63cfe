#include "kit/system/ProcessGuard.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "kit/system/ErrorBox.h"
#include "kit/system/MachineLimits.h"

namespace kit::process {

namespace {

using Clock = std::chrono::steady_clock;

// How long the main thread has to end by itself after a termination signal
// or a lost display before the watcher ends the process.
constexpr auto SIGNAL_GRACE = std::chrono::milliseconds(700);

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

bool guarded = false;
std::atomic<bool> terminating{false};
std::atomic<int> exitStatus{0};
int signalFd = -1;
int displayFd = -1;
// The signal mask the process started with, which every child it forks
// gets back: the termination signals are blocked only for the watcher's
// sake, and a child blocking them could not be ended by them.
sigset_t startMask;

// Shared with the children this process forks (mapped before any fork),
// so that a child forked while the error box opens leaves its pid here:
// SDL shows the box in such a child and waits for it.
struct BoxChild {
  std::atomic<bool> opening{false};
  std::atomic<pid_t> pid{0};
};
BoxChild* boxChild = nullptr;

// Kills the box's process, if one is up: safe in a signal handler.
void endBoxChild() {
  if (!boxChild) return;
  if (const pid_t box = boxChild->pid.load(); box > 0) kill(box, SIGKILL);
}

// In the child, just after a fork: only async-signal-safe calls.
void afterForkInChild() {
  pthread_sigmask(SIG_SETMASK, &startMask, nullptr);
  if (boxChild && boxChild->opening.load()) boxChild->pid.store(getpid());
}

void shareBoxChild() {
  void* page = mmap(nullptr, sizeof(BoxChild), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page != MAP_FAILED) boxChild = new (page) BoxChild;
}

// Only write(2): the handlers below run inside the display library, and the
// watcher while the main thread may hold stdio's locks.
void say(const char* text) {
  const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)written;
}

int onDisplayIOError(Display*) {
  say("Error: The connection to the display was lost; the game ends.\n");
  _exit(DISPLAY_LOST_STATUS);
}

int onDisplayError(Display*, XErrorEvent* event) {
  char text[160];
  std::snprintf(text, sizeof text,
                "Error: The display refused a request of the game (error %d, request %d): its window is gone; the "
                "game ends.\n",
                event->error_code, event->request_code);
  say(text);
  _exit(DISPLAY_LOST_STATUS);
}

// libX11 as SDL loads it: opened by name at run time, so a build without a
// display server and the headless runs need none of it.
struct Xlib {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XConnectionNumber) connectionNumber = nullptr;
  decltype(&XSetIOErrorHandler) setIOErrorHandler = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
};

const Xlib* xlib() {
  static const Xlib loaded = [] {
    Xlib x;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return x;
    x.openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(library, "XOpenDisplay"));
    x.connectionNumber = reinterpret_cast<decltype(&XConnectionNumber)>(dlsym(library, "XConnectionNumber"));
    x.setIOErrorHandler = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
    x.setErrorHandler = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    return x;
  }();
  return loaded.openDisplay && loaded.connectionNumber && loaded.setIOErrorHandler && loaded.setErrorHandler ? &loaded
                                                                                                             : nullptr;
}

bool usesX11() {
  if (headless()) return false;
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return display && *display && (!driver || std::strcmp(driver, "x11") == 0);
}

bool displayGone() {
  if (displayFd < 0) return false;
  pollfd fd = {displayFd, POLLRDHUP, 0};
  return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

// The crash signals the display libraries raise when they go on over a
// dead connection before noticing it.
constexpr int CRASHES[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction before[std::size(CRASHES)];

// A crash with the display gone is the lost display's end; any other goes
// on to what handled it before (the default, or a sanitizer's report).
void onCrash(int signal) {
  if (displayGone()) {
    say("Error: The display went away; the game ends.\n");
    _exit(DISPLAY_LOST_STATUS);
  }
  for (size_t i = 0; i < std::size(CRASHES); ++i)
    if (CRASHES[i] == signal) sigaction(signal, &before[i], nullptr);
}

void watchCrashes() {
  struct sigaction action {};
  action.sa_handler = &onCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (size_t i = 0; i < std::size(CRASHES); ++i) sigaction(CRASHES[i], &action, &before[i]);
}

// A connection of the watcher's own, opened here on the main thread and
// never used through the library again: only its end is watched.
void openDisplayWatch() {
  const Xlib* x = usesX11() ? xlib() : nullptr;
  if (!x) return;
  // Set before SDL opens the display: SDL's own protocol error handler
  // hands the errors it does not expect on to this one.
  x->setIOErrorHandler(&onDisplayIOError);
  x->setErrorHandler(&onDisplayError);
  Display* display = x->openDisplay(nullptr);
  if (!display) {
    // The display named is not there: without a Wayland one to fall back
    // on, SDL would go on without any window at all.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return;
    // With too few files allowed the display is there, but no connection
    // to it can be opened.
    if (const std::string files = machine_limits::openFilesProblem(); !files.empty()) {
      say(("Error: " + files + "; the game ends.\n").c_str());
      _exit(DISPLAY_LOST_STATUS);
    }
    say("Error: The display cannot be opened (DISPLAY=");
    say(std::getenv("DISPLAY"));
    say("); the game ends.\n");
    _exit(DISPLAY_LOST_STATUS);
  }
  displayFd = x->connectionNumber(display);
  watchCrashes();
}

void watch() {
  std::optional<Clock::time_point> deadline;
  const char* farewell = "";
  for (;;) {
    pollfd fds[2] = {{signalFd, POLLIN, 0}, {displayFd, POLLRDHUP, 0}};
    const nfds_t count = displayFd >= 0 ? 2 : 1;
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      timeout = static_cast<int>(std::max<long long>(left, 0));
    }
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      signalfd_siginfo info;
      if (::read(signalFd, &info, sizeof info) == sizeof info && !terminating.exchange(true)) {
        if (!deadline) deadline = Clock::now() + SIGNAL_GRACE;
        farewell = "The game was asked to end and did not in time; it ends now.\n";
      }
    }
    // Nothing of the game can go on without its display (the libraries
    // may crash on the dead connection): the end comes at once.
    if (ready > 0 && count == 2 && (fds[1].revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) {
      say("Error: The display went away; the game ends.\n");
      _exit(DISPLAY_LOST_STATUS);
    }
    if (deadline && Clock::now() >= *deadline) {
      say(farewell);
      endChildren();
      _exit(exitStatus.load());
    }
  }
}

// Without a watcher (no thread or no descriptor could be had for it), the
// signals are handled where they arrive, with what is safe there: the flag
// for the loop, and the same forced end after the same grace (an alarm),
// at once while the fatal error is shown.
void forcedEndWithoutWatcher(int) {
  say("The game was asked to end and did not in time; it ends now.\n");
  endBoxChild();
  _exit(exitStatus.load());
}

void onSignalWithoutWatcher(int) {
  if (exitStatus.load() != 0) {
    endBoxChild();
    _exit(exitStatus.load());
  }
  if (!terminating.exchange(true))
    alarm(static_cast<unsigned>(std::chrono::ceil<std::chrono::seconds>(SIGNAL_GRACE).count()));
}

void handleSignalsWithoutWatcher() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = &forcedEndWithoutWatcher;
  sigaction(SIGALRM, &action, nullptr);
  action.sa_handler = &onSignalWithoutWatcher;
  for (int signal : ENDING_SIGNALS) sigaction(signal, &action, nullptr);
  pthread_sigmask(SIG_SETMASK, &startMask, nullptr);
}

// A descriptor of 0, 1 or 2 left closed by whoever started the game would
// be taken by the next file or connection opened (the display's, say), and
// the trace written into it.
void openMissingStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) ::close(null);
  }
}

// Writing the trace must never end the game: a reader of its output that
// has gone (a closed pipe) or a file-size limit makes the write fail, and
// the line is dropped.
void ignoreOutputSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

void guard() {
  if (guarded) return;
  guarded = true;
  openMissingStandardStreams();
  ignoreOutputSignals();
  pthread_sigmask(SIG_SETMASK, nullptr, &startMask);
  shareBoxChild();
  pthread_atfork(nullptr, nullptr, &afterForkInChild);
  // SDL would turn the signals into a quit event itself; the game does.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
  // Blocked here, before any thread starts, so every later thread has them
  // blocked too and only the watcher's descriptor receives them.
  if (pthread_sigmask(SIG_BLOCK, &ending, nullptr) != 0) return;
  signalFd = signalfd(-1, &ending, SFD_CLOEXEC);
  if (signalFd < 0) {
    handleSignalsWithoutWatcher();
    return;
  }
  openDisplayWatch();
  try {
    std::thread(watch).detach();
  } catch (const std::system_error& refused) {
    ::close(signalFd);
    signalFd = -1;
    handleSignalsWithoutWatcher();
    std::fprintf(stderr, "The game cannot start the thread that watches for termination signals (%s).\n",
                 refused.what());
  }
}

BoxProcess::BoxProcess() {
  if (boxChild) boxChild->opening = true;
}

BoxProcess::~BoxProcess() {
  if (!boxChild) return;
  boxChild->opening = false;
  boxChild->pid = 0;
}

// A forced end takes them along, or the box would stay on the screen with
// no game behind it.
void endChildren() {
  // Known without /proc and without allocating: the watcher calls this
  // when the game is stuck, maybe out of memory.
  endBoxChild();
  std::error_code failed;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
    std::ifstream children(task.path() / "children");
    for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
  }
}

bool terminationRequested() { return terminating.load(std::memory_order_relaxed); }

void setExitStatus(int status) { exitStatus = status & 0xFF; }

void claimDisplayErrors() {
  if (!guarded || !usesX11()) return;
  if (const Xlib* x = xlib()) x->setIOErrorHandler(&onDisplayIOError);
}

}  // namespace kit::process
