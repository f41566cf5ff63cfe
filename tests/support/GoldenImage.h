// Golden-image comparison for render tests: an image drawn by the test is
// compared with a reference PNG under an explicit tolerance (how far one
// channel may differ, and how many pixels may differ by more). On a
// mismatch the drawn image and a diff image (differing pixels red over a
// dimmed copy of the reference) are written to a folder beside the test log
// and the failure message names them.
//
// HELIX_UPDATE_GOLDEN=1 in the environment writes the drawn image as the new
// reference instead (look at it before committing it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kit {
class BitmapData;
}

namespace testing_support {

struct GoldenTolerance {
  // Largest difference of one channel (0..255) that still counts as equal.
  int perChannel = 0;
  // How many pixels may differ by more than that.
  int maxDifferingPixels = 0;
};

// `reference` is the PNG's path (the project's references live under
// HELIX_SOURCE_DIR "/tests/fixtures/golden"); the failure images go to
// $HELIX_GOLDEN_FAILURES if set, else "golden-failures" under the working
// folder (the test's build folder under CTest), named after the reference.
::testing::AssertionResult matchesGolden(const kit::BitmapData& actual, const std::filesystem::path& reference,
                                         GoldenTolerance tolerance);

}  // namespace testing_support
