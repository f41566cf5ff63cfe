// The save fuzz target's committed seed corpus, replayed in the ordinary
// build through the same check as the fuzz target: every seed is read, and
// writes back to bytes that read back the same, or is refused with a text
// error. Seeds named "valid-" are saves of either format; "damaged-" ones
// are saves with a change that must be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/SaveInput.h"

namespace {

TEST(SharedObjectSeedCorpus, EverySeedIsReadOrRefusedWithATextError) {
  const std::filesystem::path corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "save";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seen;
    const fuzz::SaveCheck check = fuzz::checkSaveInput(bytes);
    EXPECT_EQ(check.fault, "");
    if (name.rfind("valid-", 0) == 0) {
      EXPECT_TRUE(check.accepted);
    }
    if (name.rfind("damaged-", 0) == 0) {
      EXPECT_FALSE(check.accepted);
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
