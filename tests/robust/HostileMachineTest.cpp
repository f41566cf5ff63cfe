// The real game on a machine that works against it from outside its files:
// a full disk under the GL shader cache, output that nobody reads or that
// may not grow, standard streams left closed, a sound server that never
// answers, and no display at all. The
// game either runs (and then obeys SIGTERM with status 0) or ends at once
// with an error and status 255; a signal never ends it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildMachine.h"
#include "GameFolder.h"
#include "WindowPixels.h"
#include "app/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using robust_testing::GameFolder;
using robust_testing::OwnDisplay;

class HostileMachineTest : public ::testing::Test {
 protected:
  // The game started headless (or on `display`), with `inChild` run just
  // before it starts.
  // `environment` is set last, over the defaults.
  std::optional<app_testing::ChildProcess> start(
      const std::function<void()>& inChild, const std::vector<std::pair<std::string, std::string>>& environment = {},
      const std::string& display = "") {
    std::vector<std::pair<std::string, std::string>> values = {{"SDL_VIDEODRIVER", display.empty() ? "offscreen" : ""},
                                                               {"DISPLAY", display},
                                                               {"WAYLAND_DISPLAY", ""},
                                                               {"ALSOFT_DRIVERS", "null"}};
    values.insert(values.end(), environment.begin(), environment.end());
    std::optional<app_testing::ChildProcess> game;
    robust_testing::withEnvironment(
        values, [&] { game.emplace(folder.executable().string(), folder.root().string(), log(), inChild); });
    return game;
  }
  std::string log() const { return (folder.root() / "stderr.txt").string(); }

  // The game is still running a while after its start, and SIGTERM then
  // ends it with status 0.
  static void expectRunsAndEndsOnRequest(app_testing::ChildProcess& game, const std::string& what) {
    const int status = game.wait(4s);
    ASSERT_EQ(status, -2000) << what << ": ended with " << status << " (-1000 - signal)\n" << game.errorOutput();
    game.terminate();
    EXPECT_EQ(game.wait(2s), 0) << what << "\n" << game.errorOutput();
  }

  GameFolder folder;
};

// A private mount namespace with a full tmpfs of 64 KiB at `at`; false
// (with errno) when this machine does not allow one.
bool mountFullDisk(const std::string& at) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
  std::ofstream fill(at + "/fill", std::ios::binary);
  const std::string block(4096, 'x');
  for (int i = 0; i < 64 && fill; ++i) fill.write(block.data(), static_cast<std::streamsize>(block.size()));
  return true;
}

using robust_testing::NO_NAMESPACE;

TEST_F(HostileMachineTest, AFullDiskUnderTheShaderCacheDoesNotKillTheGame) {
  const auto cache = folder.root() / "cache";
  robust_testing::fs::create_directories(cache);
  // Whether this machine lets a test make a mount namespace of its own.
  const pid_t probe = fork();
  if (probe == 0) _exit(mountFullDisk(cache.string()) ? 0 : NO_NAMESPACE);
  int probed = 0;
  waitpid(probe, &probed, 0);
  if (!WIFEXITED(probed) || WEXITSTATUS(probed) != 0)
    GTEST_SKIP() << "this machine allows no private mount namespace with a tmpfs (unshare -m needs CAP_SYS_ADMIN)";

  auto game = start(
      [&] {
        if (!mountFullDisk(cache.string())) _exit(NO_NAMESPACE);
      },
      {{"XDG_CACHE_HOME", cache.string()},
       {"MESA_SHADER_CACHE_DIR", ""},
       {"MESA_GLSL_CACHE_DIR", ""},
       {"MESA_SHADER_CACHE_DISABLE", ""}});
  expectRunsAndEndsOnRequest(*game, "a full disk under the shader cache");
}

TEST_F(HostileMachineTest, OutputThatCannotBeWrittenDoesNotEndTheGame) {
  const struct {
    const char* what;
    std::function<void()> inChild;
  } cases[] = {
      {"standard error a pipe nobody reads",
       [] {
         int ends[2];
         if (pipe(ends) != 0) _exit(124);
         ::close(ends[0]);
         dup2(ends[1], STDERR_FILENO);
         dup2(ends[1], STDOUT_FILENO);
       }},
      {"standard error a file that may not grow",
       [] {
         const rlimit none{0, 0};
         setrlimit(RLIMIT_FSIZE, &none);
       }},
  };
  for (const auto& c : cases) {
    auto game = start(c.inChild);
    expectRunsAndEndsOnRequest(*game, c.what);
  }
}

// What the descriptor `fd` of process `pid` is open on.
std::string openOn(pid_t pid, int fd) {
  std::error_code failed;
  return robust_testing::fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), failed)
      .string();
}

TEST_F(HostileMachineTest, StandardStreamsLeftClosedAreNotTakenByTheGamesOwnFiles) {
  OwnDisplay display;
  std::vector<std::string> displays = {""};
  if (display.running()) displays.push_back(display.name());
  for (const std::string& on : displays) {
    const std::string what = on.empty() ? "headless" : "on an X display";
    auto game = start([] { ::close(STDIN_FILENO), ::close(STDOUT_FILENO), ::close(STDERR_FILENO); }, {}, on);
    // The game's own code opens the three first thing: a slow start (a
    // loaded machine, the sanitizers) may take a while to get there. Then
    // past the display's connection and the data files' first reads.
    const auto until = std::chrono::steady_clock::now() + 60s;
    auto allOnNull = [&] {
      for (int fd = 0; fd <= 2; ++fd)
        if (openOn(game->pid(), fd) != "/dev/null") return false;
      return true;
    };
    while (game->running() && !allOnNull() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(game->running()) << what;
    // Neither the display's connection nor a file of the game's may hold a
    // number the trace is written to.
    for (int fd = 0; fd <= 2; ++fd) EXPECT_EQ(openOn(game->pid(), fd), "/dev/null") << what << ": descriptor " << fd;
    game->terminate();
    EXPECT_EQ(game->wait(2s), 0) << what;
  }
}

TEST_F(HostileMachineTest, NoDisplayAtAllIsAClearError) {
  // Neither an X nor a Wayland display, and no video driver asked for.
  std::optional<app_testing::ChildProcess> game;
  robust_testing::withEnvironment(
      {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ALSOFT_DRIVERS", "null"}},
      [&] { game.emplace(folder.executable().string(), folder.root().string(), log()); });
  const int status = game->wait(5s);
  const std::string err = game->errorOutput();
  ASSERT_NE(status, -2000) << "still running after 5 s, with no display to show a window on\n" << err;
  EXPECT_EQ(status, 255) << err;
  EXPECT_NE(err.find("Error: There is no display"), std::string::npos) << err;
}

// A sound server that takes every connection and never answers, as a
// stopped PulseAudio does: a Unix socket that listens and never accepts.
class FrozenSoundServer {
 public:
  explicit FrozenSoundServer(const robust_testing::fs::path& at) : path_(at.string()) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) return;
    path_.copy(address.sun_path, path_.size());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FrozenSoundServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  FrozenSoundServer(const FrozenSoundServer&) = delete;
  FrozenSoundServer& operator=(const FrozenSoundServer&) = delete;

  bool listening() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Whether a client has connected (and waits, unanswered, ever since).
  bool wasAsked() const {
    pollfd waiting{fd_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN);
  }

 private:
  std::string path_;
  int fd_ = -1;
};

TEST_F(HostileMachineTest, ASoundServerThatNeverAnswersHoldsUpNeitherTheWindowNorTheEnd) {
  OwnDisplay display;
  if (!display.running() || !robust_testing::displayAnswers(display.name()))
    GTEST_SKIP() << "Xvfb could not be started";
  FrozenSoundServer server(folder.root() / "pulse-server");
  ASSERT_TRUE(server.listening()) << "no Unix socket could listen at " << server.path();
  // OpenAL's PulseAudio back end, on the frozen server only (with a cookie
  // of the test's own, so nothing is written under the user's home).
  auto game = start({},
                    {{"ALSOFT_DRIVERS", "pulse"},
                     {"PULSE_SERVER", "unix:" + server.path()},
                     {"PULSE_COOKIE", (folder.root() / "pulse-cookie").string()}},
                    display.name());
  // The window shows the game; a loaded machine (the sanitizers) may take
  // a while to get there, OpenAL gives up on the server after half a minute.
  const auto until = std::chrono::steady_clock::now() + 60s;
  bool shown = false;
  while (game->running() && std::chrono::steady_clock::now() < until &&
         !(shown = robust_testing::windowShowsSomething(display.name(), "Dizov_Orodeviz_4_32")))
    std::this_thread::sleep_for(50ms);
  const std::string err = game->errorOutput();
  // The display number is chosen at random among those free a moment
  // before: another test's server may have taken it since.
  if (!shown && !game->running() && err.find("The display cannot be opened") != std::string::npos)
    GTEST_SKIP() << "the test's own X server could not be reached by the game\n" << err;
  ASSERT_TRUE(shown) << (game->running() ? "the window stayed black\n" : "the game ended\n") << err;
  if (!server.wasAsked())
    GTEST_SKIP() << "this machine's OpenAL has no PulseAudio back end (or no libpulse): the game never asked the "
                    "sound server\n"
                 << err;
  // Drawn while the server still had not answered: the device's verdict
  // ("Audio: ...") comes only when OpenAL gives up on it.
  EXPECT_EQ(err.find("Audio: "), std::string::npos) << "the game waited for the sound server before it drew\n" << err;
  // The end waits for the opening no more than the window did.
  game->terminate();
  EXPECT_EQ(game->wait(2s), 0) << game->errorOutput();
}

// The game's configuration with one key changed (a null value removes it),
// or a text of its own.
struct Configuration {
  const char* what;
  std::function<std::string(nlohmann::ordered_json)> text;
  // What the error must say: the key, and the value as given.
  std::vector<std::string> said;
};
auto with(const char* key, nlohmann::ordered_json value) {
  return [key, value](nlohmann::ordered_json config) {
    if (value.is_null())
      config.erase(key);
    else
      config[key] = value;
    return config.dump();
  };
}
auto text(const char* text) {
  return [text](const nlohmann::ordered_json&) { return std::string(text); };
}

TEST_F(HostileMachineTest, AConfigurationWithoutAUsableWindowSizeIsAClearError) {
  const Configuration cases[] = {
      {"an empty object", text("{}"), {"\"stageWidth\""}},
      {"only a first scene", text(R"({"initSceneID": 57})"), {"\"stageWidth\""}},
      {"a text", text(R"("hello")"), {"one object", "hello"}},
      {"a number", text("57"), {"one object", "57"}},
      {"no stage height", with("stageHeight", nullptr), {"\"stageHeight\""}},
      {"no game scale", with("gameScale", nullptr), {"\"gameScale\""}},
      {"a game scale too small for one pixel", with("gameScale", 4.9e-324), {"\"gameScale\"", "e-324", "0 by 0"}},
      {"a stage width given as a text", with("stageWidth", "1024"), {"\"stageWidth\"", "\"1024\""}},
      {"a negative stage width", with("stageWidth", -5), {"\"stageWidth\"", "-5"}},
      {"a stage width of 0", with("stageWidth", 0), {"\"stageWidth\"", "not 0"}},
      {"a stage width of 2^32", with("stageWidth", 4294967296), {"\"stageWidth\"", "4294967296"}},
      {"a stage width of 100000 in full screen",
       [](nlohmann::ordered_json config) {
         config["startInFullScreen"] = true;
         config["stageWidth"] = 100000;
         return config.dump();
       },
       {"\"stageWidth\"", "100000"}},
  };
  const auto config = nlohmann::ordered_json::parse(folder.read("config/game-config.json"));
  for (const auto& c : cases) {
    folder.replace("config/game-config.json", c.text(config));
    auto game = start({});
    const int status = game->wait(5s);
    const std::string err = game->errorOutput();
    ASSERT_NE(status, -2000) << c.what << ": the game runs\n" << err;
    EXPECT_EQ(status, 255) << c.what << "\n" << err;
    const std::string error = err.substr(std::min(err.find("Error: "), err.size()));
    for (const auto& words : c.said)
      EXPECT_NE(error.find(words), std::string::npos) << c.what << ": " << words << "\n" << err;
  }
}

}  // namespace
