// The real game executable, started headless from another working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GameEndToEndGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("helix-e2e-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch); }
  fs::path scratch;
  const fs::path game = fs::path(HELIX_GAME_DIR) / "helix-sentinel";
};

TEST_F(GameEndToEndGLTest, RunsFramesForSecondsAndClosesCleanly) {
  ASSERT_TRUE(fs::exists(game)) << game;
  app_testing::ChildProcess child(game.string(), scratch.string(), (scratch / "stderr.txt").string());
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(child.running()) << child.errorOutput();
  // SIGTERM arrives as the same quit request as the window's close button.
  child.terminate();
  EXPECT_EQ(child.wait(30s), 0) << child.errorOutput();
  const std::string err = child.errorOutput();
  EXPECT_NE(err.find("initScreen"), std::string::npos) << err;
  EXPECT_NE(err.find("Logical Width: 1024"), std::string::npos) << err;
  EXPECT_EQ(err.find("Error"), std::string::npos) << err;
}

TEST_F(GameEndToEndGLTest, BrokenConfigurationShowsTheErrorAndExitsWithMinusOne) {
  ASSERT_TRUE(fs::exists(game)) << game;
  // A game folder of its own: the executable and a configuration that is not JSON.
  fs::create_directories(scratch / "folder/config");
  fs::copy_file(game, scratch / "folder/helix-sentinel");
  std::ofstream(scratch / "folder/config/game-config.json") << "{\"stageWidth\": 1024,";
  app_testing::ChildProcess child((scratch / "folder/helix-sentinel").string(), scratch.string(),
                                  (scratch / "stderr.txt").string());
  EXPECT_EQ(child.wait(30s), 255);  // -1 as the process exit status
  const std::string err = child.errorOutput();
  EXPECT_NE(err.find("Error: config/game-config.json is not valid JSON"), std::string::npos) << err;
}

}  // namespace
