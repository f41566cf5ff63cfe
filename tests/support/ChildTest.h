// Runs one test of this test program again in a child process with extra
// environment variables, for what must be chosen before a device opens
// (such as the audio back end). The child runs only the named test; the
// test sees `inChild()` true there.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline bool inChild() { return std::getenv("HELIX_CHILD_TEST") != nullptr; }

// Starts the child and gives its process id (-1 when it could not start),
// for a caller that waits for it, or kills it, itself. The child inherits
// the descriptors that are not close-on-exec (a pipe to report through).
inline pid_t startTestInChild(const std::string& fullName,
                              const std::vector<std::pair<std::string, std::string>>& env) {
  // Everything the child needs is made before the fork: other threads (the
  // audio mixer's) may hold locks that the child would never see released.
  std::vector<std::string> entries{"HELIX_CHILD_TEST=1"};
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = entry.rfind("HELIX_CHILD_TEST=", 0) == 0;
    for (const auto& [name, value] : env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) entries.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + fullName;
  char* argv[] = {program.data(), filter.data(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  return pid < 0 ? -1 : pid;
}

// The child's exit code (0 when its test passed), or -1 when it did not run.
inline int runTestInChild(const std::string& fullName, const std::vector<std::pair<std::string, std::string>>& env) {
  const pid_t pid = startTestInChild(fullName, env);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
