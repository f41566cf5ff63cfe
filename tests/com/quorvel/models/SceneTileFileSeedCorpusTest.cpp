// The scene tile file fuzz target's committed seed corpus, replayed in the
// ordinary build through the same steps as the fuzz target: every seed
// reads into tile layers or is refused with a text error naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../../fuzz/ScnReaderInput.h"
#include "support/TraceCapture.h"

namespace {

void forget() {
  quorvel::models::GameModel::resetStatics();
  quorvel::io::Data::resetStatics();
}

TEST(SceneTileFileSeedCorpus, EverySeedIsReadOrRefusedWithATextErrorNamingTheFile) {
  const std::filesystem::path corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "scn_reader";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  testing_support::TraceCapture traces;
  forget();
  bool gameSceneRead = false;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t layers = fuzz::readScnInput(bytes.data(), bytes.size(), [](const std::string& error) {
      EXPECT_EQ(error.rfind("Scene - Could not read scene-5.scn: ", 0), 0u) << error;
    });
    // The game's own tile file: its three interactive layers.
    if (entry.path().filename() == "game-scene.bin") gameSceneRead = layers == 3;
  }
  EXPECT_TRUE(gameSceneRead);
  forget();
}

}  // namespace
