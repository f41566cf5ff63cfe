// The convex decomposition fuzz target's committed seed corpus, replayed in
// the ordinary build through the same checks as the fuzz target: every
// outline decomposes without fault into pieces that cover it, and every
// polygon made of them is one the physics library accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../../fuzz/PolyDecompInput.h"
#include "support/TraceCapture.h"

namespace {

TEST(PolyDecompSeedCorpus, EverySeedDecomposesIntoPhysicsPolygonsWithoutFault) {
  const auto corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "polydecomp";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  testing_support::TraceCapture traces;
  bool decomposedAConcaveOne = false;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto input = fuzz::readPolyDecompInput(bytes.data(), bytes.size());
    EXPECT_EQ(fuzz::checkPolyDecomp(input), "");
    if (entry.path().filename() == "comb")
      decomposedAConcaveOne = quorvel::utils::PolyDecompBayazit(input.points).convexPieces().size() > 1;
  }
  EXPECT_TRUE(decomposedAConcaveOne);
}

}  // namespace
