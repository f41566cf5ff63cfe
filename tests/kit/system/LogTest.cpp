// The platform's log level decides which of SDL's messages get through, in
// every category, and answers by name.
#include "kit/system/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL_log.h>

#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

// Catches what SDL would print.
class LogTest : public testing::Test {
 protected:
  // SDL takes a plain function and one pointer, so the lambda captures nothing and gets the
  // address of seen as its data. The previous pair is saved first, since setting the new one
  // overwrites it.
  void SetUp() override {
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    SDL_LogSetOutputFunction([](void* seen, int, SDL_LogPriority,
                                const char* text) { static_cast<std::vector<std::string>*>(seen)->push_back(text); },
                             &seen);
  }
  // The old output goes back before the fixture is destroyed, or SDL would keep a pointer to a
  // dead vector. Levels and priorities are process-wide too; the priorities are reset last, so
  // SDL's defaults stand whatever setLevel(3) chose.
  void TearDown() override {
    SDL_LogSetOutputFunction(previous_, previousData_);
    kit::Log::setLevel(3);
    SDL_LogResetPriorities();
  }
  // One message of each kind, in the application's and the video's category.
  void logEveryKind() {
    // SDL keeps a priority for each category, and by default the application's lets more through
    // than the video's. Logging to both shows that a level reaches beyond one category.
    for (int category : {SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_CATEGORY_VIDEO}) {
      SDL_LogVerbose(category, "verbose");
      SDL_LogDebug(category, "debug");
      SDL_LogInfo(category, "info");
      SDL_LogWarn(category, "warn");
      SDL_LogError(category, "error");
      SDL_LogCritical(category, "critical");
    }
  }
  std::vector<std::string> seen;

 private:
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
};

TEST_F(LogTest, EachLevelLetsThroughItsKindAndTheMoreSevere) {
  struct Case {
    int level;
    std::vector<std::string> through;  // per category
  };
  // Levels outside 0 to 5 act as the nearest end: -4 silences everything like 0, and 99 lets
  // through as much as 5.
  const Case cases[] = {
      {0, {}},
      {1, {"error", "critical"}},
      {2, {"warn", "error", "critical"}},
      {3, {"info", "warn", "error", "critical"}},
      {4, {"debug", "info", "warn", "error", "critical"}},
      {5, {"verbose", "debug", "info", "warn", "error", "critical"}},
      {-4, {}},
      {99, {"verbose", "debug", "info", "warn", "error", "critical"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    seen.clear();
    kit::Log::setLevel(c.level);
    logEveryKind();
    // The kinds are logged category by category, so the list is expected twice in a row: level 1
    // gives error, critical, error, critical.
    std::vector<std::string> expected = c.through;
    expected.insert(expected.end(), c.through.begin(), c.through.end());
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(LogTest, TheLevelIsReadAndWrittenByName) {
  const runtime::Class& log = kit::Log::staticClass();
  log.setStatic("level", runtime::Dynamic(0));
  EXPECT_EQ(log.getStatic("level"), runtime::Dynamic(0));
  logEveryKind();
  EXPECT_TRUE(seen.empty());
  log.setStatic("level", runtime::Dynamic(5));
  EXPECT_EQ(kit::Log::level(), 5);
  logEveryKind();
  // Level 0 left seen empty, so these are the six kinds from two categories.
  EXPECT_EQ(seen.size(), 12u);
  log.setStatic("level", runtime::Dynamic(7));
  EXPECT_EQ(log.getStatic("level"), runtime::Dynamic(5)) << "the nearest level";
}

}  // namespace
