// The words for a game folder that cannot be found: what failed, and the
// likely cause where the failure names one.
#include "kit/system/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace {

TEST(FileSystemTest, AGameFolderThatCannotBeFoundIsSaidAsWhatFailed) {
  const struct {
    int error;
    std::vector<std::string> said;
  } cases[] = {
      {ENOENT, {"cannot find its own folder", "/proc/self/exe cannot be read", "/proc is not mounted"}},
      {ENAMETOOLONG, {"/proc/self/exe cannot be read", "longer than the " + std::to_string(PATH_MAX) + " bytes"}},
      {EACCES, {"/proc/self/exe cannot be read (Permission denied)"}},
  };
  for (const auto& c : cases) {
    const std::string why = kit::FileSystem::whyNoExecutableFolder(std::error_code(c.error, std::generic_category()));
    for (const auto& words : c.said) EXPECT_NE(why.find(words), std::string::npos) << words << "\n" << why;
    EXPECT_EQ(why.find("is missing"), std::string::npos) << why;
  }
}

}  // namespace
