/*
 * Compares a drawn image with a stored reference PNG and turns the outcome into a gtest assertion
 * result. An update run, chosen by an environment variable, rewrites the reference instead of
 * comparing. Otherwise a missing reference or a different size fails at once, and after that the
 * pixels are compared one by one against two limits. On a failed comparison the drawn image goes
 * to the failure folder, joined by a marked diff when the pixels were compared.
 */
#include "support/GoldenImage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/display/BitmapData.h"

namespace testing_support {

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Taking the error code keeps this from throwing; without the folder the stream fails to open
  // and the result is false.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::filesystem::path failureFolder() {
  const char* folder = std::getenv("HELIX_GOLDEN_FAILURES");
  // A variable set to an empty string counts as unset.
  if (folder && *folder) return folder;
  return std::filesystem::current_path() / "golden-failures";
}

// The largest gap in any one byte, alpha included, not the sum: 0xFF102030 against 0xFF142930
// gives 9.
int channelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    most = std::max(most, d);
  }
  return most;
}

}  // namespace

::testing::AssertionResult matchesGolden(const kit::BitmapData& actual, const std::filesystem::path& reference,
                                         GoldenTolerance tolerance) {
  const char* update = std::getenv("HELIX_UPDATE_GOLDEN");
  // Only the exact value "1" updates; any other value still compares.
  if (update && std::string(update) == "1") {
    if (!writeFile(reference, actual.encodePNG()))
      return ::testing::AssertionFailure() << "could not write the reference " << reference;
    return ::testing::AssertionSuccess();
  }
  const std::string stem = reference.stem().string();
  const auto actualPath = failureFolder() / (stem + ".actual.png");
  const auto diffPath = failureFolder() / (stem + ".diff.png");

  auto expected = kit::BitmapData::fromFile(reference.string());
  if (!expected) {
    writeFile(actualPath, actual.encodePNG());
    return ::testing::AssertionFailure() << "no reference image " << reference << "; the drawn image is " << actualPath;
  }
  // The loop below reads both images by the drawn one's size, so the sizes must agree first.
  if (expected->width() != actual.width() || expected->height() != actual.height()) {
    writeFile(actualPath, actual.encodePNG());
    return ::testing::AssertionFailure() << "the drawn image is " << actual.width() << " by " << actual.height()
                                         << ", the reference " << reference << " " << expected->width() << " by "
                                         << expected->height() << "; the drawn image is " << actualPath;
  }
  int differing = 0, worst = 0, firstX = -1, firstY = -1;
  kit::BitmapData diff(actual.width(), actual.height(), false, 0xFF000000);
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const uint32_t a = actual.getPixel32(x, y), e = expected->getPixel32(x, y);
      const int d = channelDifference(a, e);
      // Taken before the tolerance test, so the reported worst also covers pixels that pass.
      worst = std::max(worst, d);
      if (d > tolerance.perChannel) {
        if (differing++ == 0) firstX = x, firstY = y;
        diff.setPixel32(x, y, 0xFFFF0000);
      } else {
        // The reference, dimmed, so the red marks stand out.
        const uint32_t grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 9;
        diff.setPixel32(x, y, 0xFF000000u | (grey << 16) | (grey << 8) | grey);
      }
    }
  // With a limit of 3, three differing pixels pass and four fail, however large each difference
  // is.
  if (differing <= tolerance.maxDifferingPixels) return ::testing::AssertionSuccess();
  writeFile(actualPath, actual.encodePNG());
  writeFile(diffPath, diff.encodePNG());
  // A stream of its own keeps std::hex away from the decimal counts in the message.
  std::ostringstream first;
  first << std::hex << "0x" << actual.getPixel32(firstX, firstY) << " where the reference has 0x"
        << expected->getPixel32(firstX, firstY);
  return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance.perChannel
                                       << " (at most " << tolerance.maxDifferingPixels
                                       << " may; the largest difference is " << worst << "; first at " << std::dec
                                       << firstX << "," << firstY << ": " << first.str() << ") from " << reference
                                       << "; drawn image " << actualPath << ", diff " << diffPath;
}

}  // namespace testing_support
