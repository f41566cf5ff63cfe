// A game that sends nothing over the network (the shipped configuration
// names no analytics collector) never loads the HTTP library: libcurl,
// with the TLS, Kerberos, LDAP and SSH libraries it brings, stays out of
// the process from launch through the title into a level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

constexpr int START_UP = 44, TITLE = 57, WELCOME = 41, FIRST_LEVEL = 0;

// The files mapped into this process whose names hold `name`.
std::string mappedFiles(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line, found;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) found += line.substr(line.rfind(' ') + 1) + "\n";
  return found;
}

TEST(LibrariesLoaded, AGameThatSendsNothingNeverLoadsTheHttpLibrary) {
  // The harness points the collector at its own server unless told not to.
  play::PlaySetup launch{START_UP, R"({"analyticsCollector": ""})", TITLE, {}};
  play::PlayGame game(launch);
  play::screens::arrive(game, TITLE);
  // On through the welcome, skipping the story to the first level, and a
  // few seconds of it.
  game.tap(SDLK_SPACE);
  play::screens::arrive(game, WELCOME);
  game.tap(SDLK_RETURN);
  ASSERT_TRUE(game.stepUntilScene(FIRST_LEVEL, 6000)) << "scene " << game.sceneId();
  game.steps(300);
  EXPECT_EQ(mappedFiles("libcurl"), "");
  EXPECT_EQ(mappedFiles("libssl"), "");
}

}  // namespace
