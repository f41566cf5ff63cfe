// Starts the game executable as a child process with its standard error in
// a file, for the end-to-end tests.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace app_testing {

class ChildProcess {
 public:
  // `inChild` runs in the child just before the executable starts, its
  // standard error already in the file (to change what the game starts
  // with: its descriptors, limits, mounts).
  ChildProcess(const std::string& executable, const std::string& workingDir, const std::string& stderrPath,
               const std::function<void()>& inChild = {})
      : stderrPath_(stderrPath) {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(workingDir.c_str()) != 0) _exit(126);
      FILE* err = std::fopen(stderrPath.c_str(), "w");
      if (err) dup2(fileno(err), STDERR_FILENO);
      if (inChild) inChild();
      execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) record(status);
    return !exited_;
  }
  void terminate() { kill(pid_, SIGTERM); }
  pid_t pid() const { return pid_; }
  // The exit code, or -1000 - signal when a signal ended it; waits at most `timeout`.
  int wait(std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exited_ ? code_ : -2000;
  }
  std::string errorOutput() const {
    std::ifstream in(stderrPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  void record(int status) {
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  }
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = 0;
  std::string stderrPath_;
};

}  // namespace app_testing
