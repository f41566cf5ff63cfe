// The game data fuzz target's committed seed corpus, replayed in the
// ordinary build through the same steps as the fuzz target: every seed
// loads, or is refused with text errors naming the file at fault; the
// small game's seeds build their game model, resources and behaviours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../../fuzz/GameDataLoad.h"
#include "support/TraceCapture.h"

namespace {

TEST(DataSeedCorpus, EverySeedLoadsOrIsRefusedWithATextErrorNamingTheFile) {
  const std::filesystem::path corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "game_data";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  testing_support::TraceCapture traces;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seen;
    auto loaded = fuzz::loadGameData(fuzz::splitGameData(bytes.data(), bytes.size()), [](const runtime::Error& e) {
      EXPECT_TRUE(fuzz::namesAFile(e)) << (e.isText() ? e.value().toString() : "(not a text error)");
    });
    if (entry.path().filename().string().rfind("fixture", 0) == 0) {
      EXPECT_TRUE(loaded.data && loaded.model);
      EXPECT_GT(loaded.resources, 0u);
      EXPECT_GT(loaded.behaviors, 0u);
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
