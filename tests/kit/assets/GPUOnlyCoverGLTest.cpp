// An image on the GPU only knows, once its rows are in its texture, what a
// kept image knows of its pixels: whether they are all opaque and where the
// visible ones lie. So it hides what lies under it and leaves its
// transparent margins undrawn exactly as the same image kept in memory
// does, in the frame it is first drawn and again in a new GL context.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kit/app/Window.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/ImageFileSource.h"
#include "kit/assets/SheetFrames.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Graphics.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

// Named: the test files of a batch share one compilation unit.
namespace gpu_only_cover {

// The sheet has to be taller than two of the bands its texture is filled in, which SetUp checks;
// otherwise no frame below would cross a band's end.
constexpr int SIDE = 64, SHEET_HEIGHT = 1100;
const std::string SHEET = "sheet.png", BACKDROP = "backdrop.png", TILE = "tile.png";

// Differs from place to place, so rows or columns that end up shifted show. For x 1 and y 8 it
// gives red 37, green 88 and blue 1. Green repeats after 256 rows, but blue has moved on by 32 by
// then.
uint32_t colour(int x, int y) { return uint32_t(x * 37 & 0xFF) << 16 | uint32_t(y * 11 & 0xFF) << 8 | (y >> 3 & 0xFF); }

// Opaque, but for a cell with clear margins over rows 400 to 700 (across
// the first band's end) and half-transparent rows 760 to 860.
uint32_t sheetPixel(int x, int y) {
  // In the cell the visible part is columns 6 to 57 of rows 410 to 689: the pixel at 5, 500 is
  // clear and the one at 30, 500 opaque.
  uint32_t alpha = 0xFF;
  if (y >= 400 && y < 700 && (x < 6 || x >= 58 || y < 410 || y >= 690)) alpha = 0;
  if (y >= 760 && y < 860) alpha = 0x80;
  return alpha << 24 | colour(x, y);
}

kit::BitmapDataPtr picture(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->setPixel32(x, y, pixel(x, y));
  return image;
}

// An image with a size but no pixels in memory. The caller has to attach a source, through
// SheetFrames::add or setTextureSource, before there is something to draw.
kit::BitmapDataPtr gpuOnly(int width, int height) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  image->disposeSoftwareBuffer();
  return image;
}

// What a frame shows of an image over the screen drawn opaque and a
// half-transparent rectangle: its pixels and the fragments it shades.
struct Shown {
  std::vector<uint32_t> pixels;
  GLuint fragments = 0;
};

class GPUOnlyCoverGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing_support::hiddenWindow(SIDE, SIDE);
    ASSERT_GT(SHEET_HEIGHT, 2 * kit::GLTexture::bandRows(SIDE)) << "the sheet spans several bands";
    kit::Assets::reset();
    std::string assets;
    for (const auto& id : {SHEET, BACKDROP, TILE})
      assets += std::string(assets.empty() ? "" : ", ") + R"({"id": ")" + id + R"(", "path": ")" + id +
                R"(", "type": "image"})";
    std::ofstream(folder.path() / "manifest.json")
        << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [)" << assets << "]}";
    // Runs before the PNG files are written below, which works because a manifest loads without
    // opening the files it lists.
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest((folder.path() / "manifest.json").string(),
                                                                            folder.path().string() + "/"));
    sheet = picture(SIDE, SHEET_HEIGHT, sheetPixel);
    backdrop = picture(SIDE, SIDE, [](int x, int y) { return 0xFF000000u | colour(x, y); });
    tile = picture(24, 24, [](int x, int y) { return 0xFF000000u | colour(y, x); });
    write(SHEET, *sheet);
    write(BACKDROP, *backdrop);
    write(TILE, *tile);
  }
  void TearDown() override { kit::Assets::reset(); }
  void write(const std::string& id, const kit::BitmapData& image) {
    const auto bytes = image.encodePNG();
    std::ofstream(folder.path() / id, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Shown shown(const kit::BitmapDataPtr& image) {
    // Three layers: an opaque red screen, a half-transparent green rectangle and the image on top.
    // Drawn in full they would shade 4096 + 1200 + 4096 = 9392 fragments; if the image hides what
    // lies under it, 4096 remain.
    kit::Sprite root;
    auto under = std::make_shared<kit::Shape>();
    under->graphics->beginFill(0xC02020);
    under->graphics->drawRect(0, 0, SIDE, SIDE);
    under->graphics->beginFill(0x20C020, 0.5);
    under->graphics->drawRect(8, 8, 40, 30);
    under->graphics->endFill();
    root.addChild(under);
    root.addChild(std::make_shared<kit::Bitmap>(image));
    GLuint query = 0;
    glGenQueries(1, &query);
    // The query encloses the render call alone, so the count holds nothing but this frame.
    glBeginQuery(GL_SAMPLES_PASSED, query);
    window->renderer().render(root, SIDE, SIDE, 0xFF000000u);
    glEndQuery(GL_SAMPLES_PASSED);
    Shown result;
    // Asking for the result waits until the GPU has finished, so no polling is needed.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &result.fragments);
    glDeleteQueries(1, &query);
    result.pixels.resize(SIDE * SIDE);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The rows come bottom first. That does not matter, because the results are just compared with
    // each other.
    glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, result.pixels.data());
    return result;
  }

  testing_support::TempFolder folder;
  kit::WindowPtr window;
  kit::BitmapDataPtr sheet, backdrop, tile;
};

TEST_F(GPUOnlyCoverGLTest, AnImageOnTheGPUOnlyHidesAndLeavesOutWhatTheSameImageKeptDoes) {
  struct Case {
    const char* what;
    kit::BitmapDataPtr kept, held;
    // Whether it hides everything under it: one fragment a pixel.
    bool hides;
  };
  const auto frames = std::make_shared<kit::SheetFrames>(SHEET);
  // Makes the pair to compare from the same rows of the sheet: one cut from the picture in memory,
  // the other registered as a place in the sheet's file.
  const auto frame = [&](int y, int height) {
    auto held = gpuOnly(SIDE, height);
    frames->add(held, 0, y);
    return std::pair{kit::SheetFrames::cut(*sheet, 0, y, SIDE, height), held};
  };
  // The source takes the size of the image it fills: the 24 by 24 tile is asked for 64 by 64 and
  // has to be repeated, as ImageFileSource::tile does for the kept image.
  const auto fromFile = [](const std::string& id, int width, int height) {
    auto held = gpuOnly(width, height);
    held->setTextureSource(std::make_shared<kit::ImageFileSource>(id));
    return held;
  };
  // The rows are chosen from sheetPixel. Rows 960 to 1059 are opaque and 400 to 699 are the cell
  // with margins. Rows 740 to 839 are 20 opaque ones and 80 half transparent. A frame of 64 rows
  // from 1060 has 40 rows of the sheet and 24 past its end at 1100, so it cannot hide what lies
  // under it.
  const auto [opaqueKept, opaqueHeld] = frame(960, 100);
  const auto [marginsKept, marginsHeld] = frame(400, 300);
  const auto [halfKept, halfHeld] = frame(740, 100);
  const auto [pastKept, pastHeld] = frame(1060, 64);
  const Case cases[] = {
      {"an opaque frame across a band's end", opaqueKept, opaqueHeld, true},
      {"a frame with clear margins across a band's end", marginsKept, marginsHeld, false},
      {"a frame partly half transparent", halfKept, halfHeld, false},
      {"a frame reaching past the sheet's bottom", pastKept, pastHeld, false},
      {"an opaque backdrop", backdrop, fromFile(BACKDROP, SIDE, SIDE), true},
      {"a backdrop repeated over the screen", kit::ImageFileSource::tile(*tile, SIDE, SIDE), fromFile(TILE, SIDE, SIDE),
       true},
  };
  const char* const contexts[] = {"the first context", "a new context"};
  for (const char* context : contexts) {
    if (context != contexts[0]) {
      // The textures go with the old context, so on the second round the held images have to be
      // filled from their files again.
      window->close();
      window = testing_support::hiddenWindow(SIDE, SIDE);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in " + context);
      // The drawing comes before the checks on opaque and visibleBounds, because a held image
      // learns both when its texture is filled.
      const Shown held = shown(c.held), kept = shown(c.kept);
      // Finds what the pixels cannot: clear margins that are drawn change no colour but shade more
      // fragments. Of the frame with margins the screen shows 52 columns by 54 rows, 2808
      // fragments and not 4096.
      EXPECT_EQ(held.fragments, kept.fragments);
      // Compared as a plain condition, so a failure does not print thousands of pixels.
      EXPECT_TRUE(held.pixels == kept.pixels);
      if (c.hides) {
        EXPECT_EQ(held.fragments, GLuint(SIDE * SIDE));
      }
      EXPECT_EQ(c.held->opaque(), c.kept->opaque());
      const kit::PixelBox h = c.held->visibleBounds(), k = c.kept->visibleBounds();
      EXPECT_TRUE(h.x0 == k.x0 && h.y0 == k.y0 && h.x1 == k.x1 && h.y1 == k.y1)
          << h.x0 << "," << h.y0 << " " << h.x1 << "," << h.y1 << " against " << k.x0 << "," << k.y0 << " " << k.x1
          << "," << k.y1;
    }
  }
}

TEST_F(GPUOnlyCoverGLTest, AnOpaqueImageWhoseFileIsGoneInANewContextHidesNothing) {
  const auto held = gpuOnly(SIDE, SIDE);
  held->setTextureSource(std::make_shared<kit::ImageFileSource>(BACKDROP));
  // This first draw is needed for the test: it makes the image known as opaque, which is the
  // knowledge that must not outlive the context.
  ASSERT_EQ(shown(held).fragments, GLuint(SIDE * SIDE)) << "drawn once, it hides what lies under it";
  window->close();
  // Removed before the new context draws, so the texture cannot be filled a second time.
  std::filesystem::remove(folder.path() / BACKDROP);
  window = testing_support::hiddenWindow(SIDE, SIDE);
  testing_support::TraceCapture traces;
  // A fully clear image kept in memory serves as the measure: its frame shows just the two shapes
  // below.
  const auto nothing = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0);
  EXPECT_TRUE(shown(held).pixels == shown(nothing).pixels) << "what lies under it shows";
  // The answer from the first context must be gone; if it were kept, the renderer would leave out
  // the shapes and nothing would be drawn in their place.
  EXPECT_FALSE(held->opaque());
}

}  // namespace gpu_only_cover
