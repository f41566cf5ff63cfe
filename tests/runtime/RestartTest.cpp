/*
 * Checks the registry of named restart steps: they run in the order their names were first
 * registered, and registering a name again replaces its step in place. The registry and the list
 * of steps run outlive a single test, so the fixture empties both before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Restart.h"

namespace {

std::vector<std::string> ran;

class RestartRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::clearRestarts();
    ran.clear();
  }
  void TearDown() override { runtime::clearRestarts(); }
};

TEST_F(RestartRegistryTest, StepsRunInRegistrationOrderAndARegisteredNameKeepsItsPlace) {
  runtime::registerRestart("lower", [] { ran.push_back("lower"); });
  runtime::registerRestart("upper", [] { ran.push_back("upper"); });
  runtime::registerRestart("lower", [] { ran.push_back("lower again"); });
  EXPECT_EQ(runtime::restartNames(), (std::vector<std::string>{"lower", "upper"}));
  runtime::restartAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"lower again", "upper"}));
}

TEST_F(RestartRegistryTest, AStepThatRegistersAnotherDoesNotDisturbTheWalk) {
  runtime::registerRestart("first", [] {
    ran.push_back("first");
    // Runs again in the second walk, but the name is known by then, so "late" still runs once.
    runtime::registerRestart("late", [] { ran.push_back("late"); });
  });
  runtime::restartAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  runtime::restartAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "late"}));
}

}  // namespace
