// Images on the GPU only are read from their files a band of rows at a
// time: what they show is what the whole file decoded shows, for a whole
// image and for frames cut from a sheet across the bands' edges or past
// the sheet's own; a file damaged past its first band draws nothing and
// says so once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/app/Window.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/ImageFileSource.h"
#include "kit/assets/SheetFrames.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

// Named: the test files of a batch share one compilation unit.
namespace restore_in_bands {

constexpr int WIDTH = 64, HEIGHT = 1100;
constexpr uint32_t BACKGROUND = 0xFF203040;
const std::string ID = "sheet.png";

// A colour of its own for each place, some rows half transparent, some clear.
uint32_t pattern(int x, int y) {
  const uint32_t alpha = y % 5 == 1 ? 0x80 : y % 5 == 3 ? 0 : 0xFF;
  return alpha << 24 | uint32_t(x * 4 & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(y >> 8 & 0xFF);
}

class RestoreInBandsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(HEIGHT, 2 * kit::GLTexture::bandRows(WIDTH)) << "the sheet spans several bands";
    window = testing_support::hiddenWindow(64, 64);
    kit::Assets::reset();
    std::ofstream(folder.path() / "manifest.json")
        << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [{"id": ")" << ID << R"(", "path": ")" << ID
        << R"(", "type": "image"}]})";
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest((folder.path() / "manifest.json").string(),
                                                                            folder.path().string() + "/"));
    whole = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, 0);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) whole->setPixel32(x, y, pattern(x, y));
    bytes = whole->encodePNG();
    writeFile(bytes);
  }
  void TearDown() override { kit::Assets::reset(); }
  void writeFile(const std::vector<uint8_t>& file) {
    std::ofstream(folder.path() / ID, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }
  // An image of `width` by `height` whose pixels live on the GPU only.
  static kit::BitmapDataPtr gpuOnly(int width, int height) {
    auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
    image->disposeSoftwareBuffer();
    return image;
  }
  kit::BitmapDataPtr shown(const kit::BitmapDataPtr& image) {
    kit::Sprite root;
    root.addChild(std::make_shared<kit::Bitmap>(image));
    return window->renderer().renderToImage(root, image->width(), image->height(), BACKGROUND);
  }
  // How many pixels of the two differ.
  static int differing(const kit::BitmapData& a, const kit::BitmapData& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) count += a.getPixel32(x, y) != b.getPixel32(x, y);
    return count;
  }

  testing_support::TempFolder folder;
  kit::WindowPtr window;
  kit::BitmapDataPtr whole;
  std::vector<uint8_t> bytes;
};

TEST_F(RestoreInBandsGLTest, AnImageShowsWhatTheWholeFileShows) {
  const auto image = gpuOnly(WIDTH, HEIGHT);
  image->setTextureSource(std::make_shared<kit::ImageFileSource>(ID));
  EXPECT_EQ(differing(*shown(image), *shown(whole)), 0);
}

TEST_F(RestoreInBandsGLTest, FramesShowTheirCellsAcrossTheBandsAndPastTheSheet) {
  const int band = kit::GLTexture::bandRows(WIDTH);
  const struct {
    const char* what;
    int x, y, width, height;
  } cells[] = {
      {"the first cell", 0, 0, WIDTH, 100},
      {"across the first band's end", 0, band - 50, WIDTH, 100},
      {"across the second band's end", 8, 2 * band - 30, 40, 60},
      {"past the sheet's right and bottom", 40, HEIGHT - 50, 48, 100},
  };
  const auto sheet = std::make_shared<kit::SheetFrames>(ID);
  std::vector<kit::BitmapDataPtr> frames;
  for (const auto& cell : cells) {
    frames.push_back(gpuOnly(cell.width, cell.height));
    sheet->add(frames.back(), cell.x, cell.y);
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& cell = cells[i];
    const auto cut = kit::SheetFrames::cut(*whole, cell.x, cell.y, cell.width, cell.height);
    EXPECT_EQ(differing(*shown(frames[i]), *shown(cut)), 0) << cell.what;
  }
}

TEST_F(RestoreInBandsGLTest, AFileDamagedPastItsFirstBandDrawsNothingAndSaysSoOnce) {
  writeFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 3 / 4)));
  const auto image = gpuOnly(WIDTH, HEIGHT);
  image->setTextureSource(std::make_shared<kit::ImageFileSource>(ID));
  testing_support::TraceCapture traces;
  const auto empty = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, 0);
  EXPECT_EQ(differing(*shown(image), *shown(empty)), 0);
  EXPECT_EQ(differing(*shown(image), *shown(empty)), 0);
  ASSERT_EQ(traces.lines().size(), 1u);
  const std::string path = folder.path().string() + "/" + ID;
  EXPECT_EQ(
      traces.lines()[0].rfind("The image " + ID + " cannot be drawn again: " + path + " is a damaged PNG image: ", 0),
      0u)
      << traces.lines()[0];
}

}  // namespace restore_in_bands
