// What the robustness tests run the real game in: a copy of the built game
// folder (its files hard-linked, so a copy costs no space; copied where a
// link cannot be made) in which single files are replaced, and a display
// server of the test's own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace robust_testing {

namespace fs = std::filesystem;

// The built game, or the folder HELIX_ROBUST_GAME_DIR names (to run these
// cases against another build of the game).
inline fs::path builtGame() {
  const char* other = std::getenv("HELIX_ROBUST_GAME_DIR");
  return other && *other ? fs::path(other) : fs::path(HELIX_GAME_DIR);
}

inline fs::path fixture(const std::string& name) { return fs::path(HELIX_SOURCE_DIR) / "tests/robust/fixtures" / name; }

class GameFolder {
 public:
  GameFolder() : root_(fs::temp_directory_path() / ("helix-robust-" + std::to_string(std::random_device{}()))) {
    const fs::path from = builtGame();
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path to = root_ / fs::relative(entry.path(), from);
      if (entry.is_directory()) {
        fs::create_directories(to);
        continue;
      }
      fs::create_directories(to.parent_path());
      std::error_code linked;
      fs::create_hard_link(entry.path(), to, linked);
      if (linked) fs::copy_file(entry.path(), to);
    }
  }
  ~GameFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path executable() const { return root_ / "helix-sentinel"; }
  // The file at `relative` replaced by these bytes (the link is removed
  // first, so the built game's file stays as it is).
  void replace(const std::string& relative, const std::string& bytes) const {
    const fs::path at = root_ / relative;
    fs::remove(at);
    std::ofstream(at, std::ios::binary) << bytes;
  }
  void replaceWithFixture(const std::string& relative, const std::string& name) const {
    std::ifstream in(fixture(name), std::ios::binary);
    replace(relative, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // A file that claims `size` bytes and holds none (a sparse file).
  void replaceWithSparse(const std::string& relative, uintmax_t size) const {
    replace(relative, "");
    fs::resize_file(root_ / relative, size);
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path root_;
};

// Runs `body` with these environment variables set (an empty value unsets
// one), and puts them back afterwards: a child started inside inherits them.
template <class Body>
void withEnvironment(const std::vector<std::pair<std::string, std::string>>& values, Body&& body) {
  std::vector<std::optional<std::string>> saved;
  for (const auto& [name, value] : values) {
    const char* old = std::getenv(name.c_str());
    saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  body();
  for (size_t i = 0; i < values.size(); ++i) {
    if (saved[i])
      setenv(values[i].first.c_str(), saved[i]->c_str(), 1);
    else
      unsetenv(values[i].first.c_str());
  }
}

// An X server of the test's own (Xvfb), on a display number nobody uses.
class OwnDisplay {
 public:
  OwnDisplay() {
    for (int attempt = 0; attempt < 20 && pid_ <= 0; ++attempt) {
      const int number = 200 + static_cast<int>(std::random_device{}() % 700);
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
      const std::string name = ":" + std::to_string(number);
      pid_t pid = fork();
      if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
          pid = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (pid > 0 && fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        pid_ = pid;
        name_ = name;
      } else if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  }
  ~OwnDisplay() { end(); }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& name() const { return name_; }
  // The server dies at once, as a crashed or killed one does.
  void end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace robust_testing
