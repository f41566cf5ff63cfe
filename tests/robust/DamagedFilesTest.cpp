// The real game started, headless, on a copy of its folder with one file
// damaged: it either runs, or ends with an error that names the file and a
// non-zero status, within a few seconds. A crash (a signal), an end with
// status 0 or a hang fails. A game that runs is then asked to end by
// SIGTERM, which it must obey at once with status 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "GameFolder.h"
#include "app/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using robust_testing::GameFolder;

struct Damage {
  const char* what;
  const char* file;  // relative to the game folder
  std::function<void(const GameFolder&, const std::string& file)> apply;
  // The game cannot run without the file: it must end.
  bool mustEnd;
  // The file the error must name, when not the damaged one.
  const char* blamed = nullptr;
};

auto fixture(const char* name) {
  return [name](const GameFolder& folder, const std::string& file) { folder.replaceWithFixture(file, name); };
}
auto sparse(uintmax_t size) {
  return [size](const GameFolder& folder, const std::string& file) { folder.replaceWithSparse(file, size); };
}
auto empty() {
  return [](const GameFolder& folder, const std::string& file) { folder.replace(file, ""); };
}
// The file's own bytes with one stretch overwritten (its header kept, so
// that it is read further before the damage shows).
auto overwritten(size_t at, size_t length) {
  return [at, length](const GameFolder& folder, const std::string& file) {
    std::string bytes = folder.read(file);
    for (size_t i = at; i < at + length && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
    folder.replace(file, bytes);
  };
}

// One bit of the file's byte `at` flipped.
auto flipped(size_t at, char bit) {
  return [at, bit](const GameFolder& folder, const std::string& file) {
    std::string bytes = folder.read(file);
    if (at < bytes.size()) bytes[at] ^= bit;
    folder.replace(file, bytes);
  };
}
// The manifest with the path of every image replaced by `path`.
auto everyImageAt(const std::string& path) {
  return [path](const GameFolder& folder, const std::string& file) {
    auto manifest = nlohmann::json::parse(folder.read(file));
    for (auto& asset : manifest["assets"])
      if (asset["type"] == "image") asset["path"] = path;
    folder.replace(file, manifest.dump());
  };
}

const Damage damages[] = {
    {"game data cut short", "assets/data/game.vrk", fixture("game-truncated.vrk"), true},
    {"game data of random bytes", "assets/data/game.vrk", fixture("junk.bin"), true},
    {"game data empty", "assets/data/game.vrk", empty(), true},
    {"game data claiming 3 GB", "assets/data/game.vrk", sparse(3ull << 30), true},
    {"game data overwritten inside", "assets/data/game.vrk", overwritten(64, 512), true},
    {"scene list cut short", "assets/data/scenes.vrk", fixture("scenes-truncated.vrk"), true},
    {"scene list of random bytes", "assets/data/scenes.vrk", fixture("junk.bin"), true},
    {"resource list cut short", "assets/data/resources.vrk", fixture("resources-truncated.vrk"), true},
    {"resource list of random bytes", "assets/data/resources.vrk", fixture("junk.bin"), true},
    {"behaviour list cut short", "assets/data/behaviors.vrk", fixture("behaviors-truncated.vrk"), true},
    {"behaviour list of random bytes", "assets/data/behaviors.vrk", fixture("junk.bin"), true},
    {"behaviour list overwritten inside", "assets/data/behaviors.vrk", overwritten(2000, 4000), false},
    {"manifest that is not JSON", "manifest/default.json", fixture("not-json.json"), true},
    {"manifest naming a file outside the folder", "manifest/default.json", fixture("manifest-outside-path.json"), true},
    {"manifest claiming 3 GB", "manifest/default.json", sparse(3ull << 30), true},
    {"first scene cut short", "assets/data/scene-44.vrk", fixture("scene-truncated.vrk"), true},
    // Data that reads but leaves the first scene nothing of its own to draw.
    {"game data without the first scene's atlas", "assets/data/game.vrk", flipped(80, 0x40), true},
    {"manifest giving the resource list for every image", "manifest/default.json",
     everyImageAt("assets/data/resources.vrk"), true, "resources.vrk"},
    {"first scene's tiles of random bytes", "assets/data/scene-44.scn", fixture("junk.bin"), false},
    {"configuration that is not JSON", "config/game-config.json", fixture("not-json.json"), true},
    {"configuration claiming 3 GB", "config/game-config.json", sparse(3ull << 30), true},
    // The first scenes' images: sprites and a background.
    {"sprite image that is an HDR file", "assets/graphics/1x/sprite-1163-0.png", fixture("hdr-named-png.png"), false},
    {"sprite image claiming 30000 by 30000 pixels", "assets/graphics/1x/sprite-1163-0.png",
     fixture("png-bomb-header.png"), true},
    {"sprite image claiming 65535 by 1 pixels", "assets/graphics/1x/sprite-1163-0.png",
     fixture("png-one-row-too-wide.png"), true},
    {"background image claiming 65535 by 1 pixels", "assets/graphics/1x/background-2003-0.png",
     fixture("png-one-row-too-wide.png"), true},
    {"image of a later scene claiming 65535 by 1 pixels", "assets/graphics/1x/sprite-1003-0.png",
     fixture("png-one-row-too-wide.png"), false},
    {"default font image claiming 65535 by 1 pixels", "assets/graphics/default-font.png",
     fixture("png-one-row-too-wide.png"), false},
    {"default font description of random bytes", "assets/graphics/default-font.fnt", fixture("junk.bin"), false},
    {"music of random bytes", "assets/music/sound-255.ogg", fixture("junk.bin"), false},
};

// The case's name, not its bytes, in the test's output.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class DamagedFilesTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFilesTest, RunsOrEndsWithAnErrorNamingTheFile) {
  const Damage& damage = GetParam();
  GameFolder folder;
  ASSERT_TRUE(robust_testing::fs::exists(folder.root() / damage.file)) << damage.file << " is not in the game";
  damage.apply(folder, damage.file);
  const std::string log = (folder.root() / "stderr.txt").string();
  std::optional<app_testing::ChildProcess> game;
  robust_testing::withEnvironment({{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}},
                                  [&] { game.emplace(folder.executable().string(), folder.root().string(), log); });
  const int status = game->wait(5s);
  const std::string err = game->errorOutput();
  const std::string name = damage.blamed ? damage.blamed : robust_testing::fs::path(damage.file).filename().string();
  if (status == -2000) {
    ASSERT_FALSE(damage.mustEnd) << damage.what << ": still running after 5 s\n" << err;
    game->terminate();
    EXPECT_EQ(game->wait(2s), 0) << damage.what << ": SIGTERM did not end the running game\n" << err;
    return;
  }
  ASSERT_GT(status, -1000) << damage.what << ": ended by signal " << -1000 - status << "\n" << err;
  EXPECT_EQ(status, 255) << damage.what << "\n" << err;
  EXPECT_NE(err.find("Error: "), std::string::npos) << damage.what << ": no error shown\n" << err;
  // A missing or empty data file is named by its short name ("Could not
  // load game.").
  const std::string stem = robust_testing::fs::path(damage.file).stem().string();
  const bool named =
      err.find(name) != std::string::npos || err.find("Could not load " + stem + ".") != std::string::npos;
  EXPECT_TRUE(named) << damage.what << ": the error does not name " << name << "\n" << err;
  // Nor does it blame the resource list for a fault of a file it names.
  if (name != "resources.vrk") {
    EXPECT_EQ(err.find("Could not read assets/data/resources.vrk"), std::string::npos) << damage.what << "\n" << err;
  }
}

// A start-up file that is no file with bytes in it: the error names the
// file and says what it is, in release mode too, where the log holds
// nothing more than the error.
TEST(StartUpFileThatIsNoFile, EndsWithAnErrorSayingWhatItIs) {
  namespace fs = robust_testing::fs;
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* said;
  } kinds[] = {
      {"empty", [](const fs::path& at) { std::ofstream{at}; }, "is empty"},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "is a folder"},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "is not a plain file"},
      {"/dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "is not a plain file"},
      {"a loop of symbolic links", [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
       "Too many levels of symbolic links"},
  };
  const char* files[] = {"assets/data/game.vrk",      "assets/data/scenes.vrk",   "assets/data/resources.vrk",
                         "assets/data/behaviors.vrk", "assets/data/scene-44.vrk", "manifest/default.json",
                         "config/game-config.json"};
  for (const char* file : files) {
    for (const auto& kind : kinds) {
      const std::string what = std::string(file) + " " + kind.what;
      GameFolder folder;
      const std::string config = folder.read("config/game-config.json");
      const std::string quiet = "\"releaseMode\": false";
      ASSERT_NE(config.find(quiet), std::string::npos);
      folder.replace("config/game-config.json", config.substr(0, config.find(quiet)) + "\"releaseMode\": true" +
                                                    config.substr(config.find(quiet) + quiet.size()));
      fs::remove(folder.root() / file);
      kind.make(folder.root() / file);
      std::optional<app_testing::ChildProcess> game;
      robust_testing::withEnvironment({{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}}, [&] {
        game.emplace(folder.executable().string(), folder.root().string(), (folder.root() / "stderr.txt").string());
      });
      const int status = game->wait(5s);
      const std::string err = game->errorOutput();
      EXPECT_EQ(status, 255) << what << "\n" << err;
      const std::string error = err.substr(std::min(err.find("Error: "), err.size()));
      EXPECT_NE(error.find(fs::path(file).filename().string()), std::string::npos) << what << ": not named\n" << err;
      EXPECT_NE(error.find(kind.said), std::string::npos) << what << ": not said what it is\n" << err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFilesTest, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
