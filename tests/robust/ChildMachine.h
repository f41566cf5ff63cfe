// What the robustness tests change about the machine for the game's child
// process alone, just before it starts: a private /proc that is empty, a
// user of the test's own; and whether a process still runs.
#pragma once

#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace robust_testing {

// A child's exit status when the machine refused what the test asked for.
constexpr int NO_NAMESPACE = 125;
constexpr int NO_USER = 124;

// A private mount namespace with an empty /proc; false (with errno) when
// this machine does not allow one.
inline bool hideProc() {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") == 0;
}

// Whether this machine lets a test make a mount namespace of its own.
inline bool privateMountsAllowed() {
  const pid_t probe = fork();
  if (probe == 0) _exit(hideProc() ? 0 : NO_NAMESPACE);
  int probed = 0;
  waitpid(probe, &probed, 0);
  return WIFEXITED(probed) && WEXITSTATUS(probed) == 0;
}

// A user of the test's own: a root user is not bound by a process limit,
// and another user's processes would count against it.
class OwnUser {
 public:
  OwnUser() : id_(50000 + static_cast<uid_t>(std::random_device{}() % 10000)) {}
  uid_t id() const { return id_; }
  // In the child: becomes the user, with at most `processes` of its own.
  void become(rlim_t processes) const {
    const rlimit limit{processes, processes};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0 || setgroups(0, nullptr) != 0 || setgid(id_) != 0 || setuid(id_) != 0)
      _exit(NO_USER);
  }

 private:
  uid_t id_;
};

// True while the process runs (a zombie waiting for its parent does not),
// as this test's /proc shows it.
inline bool runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z' && text[end + 2] != 'X';
}

}  // namespace robust_testing
