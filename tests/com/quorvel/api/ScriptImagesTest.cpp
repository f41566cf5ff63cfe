// The script API's image operations on software images: game units and
// SCALE, the fallback sub-image, colours made opaque, masks, flips and
// resizing, drawing one image on another, the text form and what it
// refuses, and file names that would leave the game's data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/BitmapData.h"
#include "runtime/Class.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::behavior::Script;
using quorvel::api::ScriptImages;
using quorvel::api::ScriptText;
using runtime::Dynamic;
using ImagePtr = std::shared_ptr<kit::BitmapData>;

// Colours are written alpha first, then red, green and blue. All four are above the signed 32-bit
// range, which is why calls taking an int32_t need a cast.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// Runs on software bitmaps alone, without an engine. The operations read the global SCALE and
// autoscale settings, so both are put back to known values before and after each test.
class ScriptImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::s.imageApiAutoscale = true;
    EngineSettings::s.SCALE = 1;
  }
  void TearDown() override {
    Script::s.imageApiAutoscale = true;
    EngineSettings::s.SCALE = 1;
  }
  // Calls by script name with dynamic values, which also covers argument conversion and left-out
  // arguments; the direct calls in these tests skip both.
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return Script::staticClass().callStatic(name, args);
  }
  // Reads real pixels whatever the scale, so results in game units can be checked against it.
  static uint32_t at(const ImagePtr& img, int x, int y) { return img->getPixel32(x, y); }
  // A w by h image whose pixel (x, y) is the opaque colour 0x00xxyy + base.
  static ImagePtr numbered(int w, int h, uint32_t alpha = 0xFF000000) {
    auto img = std::make_shared<kit::BitmapData>(w, h, true, 0);
    // The column goes into the green byte and the row into the blue one, so each pixel has its own
    // value for sizes up to 256. With the default alpha, pixel (2, 1) is 0xFF000201.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img->setPixel32(x, y, alpha | uint32_t(x) << 8 | uint32_t(y));
    return img;
  }
  // Returns a copy, so a snapshot taken before an operation doesn't change with the image. Pixels
  // come row by row from the top left.
  static std::vector<uint32_t> pixelsOf(const ImagePtr& img) { return img->pixels(); }
  testing_support::TraceCapture traces;
};

// Looks each name up in the script class without calling it; a failure prints the name that is not
// registered.
TEST(ScriptImagesNamesTest, EveryOperationIsReachableByName) {
  for (const char* name :
       {"newImage",        "getSubImage",         "getImageForActor",  "getExternalImage",    "captureScreenshot",
        "clearImage",      "clearImagePartially", "fillImage",         "clearImageUsingMask", "retainImageUsingMask",
        "filterImage",     "flipImageHorizontal", "flipImageVertical", "resizeImage",         "drawImageOnImage",
        "drawTextOnImage", "imageGetPixel",       "imageSetPixel",     "imageSwapColor",      "imageToText",
        "imageFromText"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST_F(ScriptImagesTest, AtScaleTwoGameUnitsBecomeBlocksOfPixelsUnlessAutoscaleIsOff) {
  EngineSettings::s.SCALE = 2;
  auto img = ScriptImages::newImage(10, 5);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 20);
  EXPECT_EQ(img->height(), 10);
  EXPECT_EQ(at(img, 0, 0), 0u) << "a new image is transparent";
  // Unit (1, 1) at scale 2 is the block from pixel 2 up to but not including 4 in both directions,
  // so one call colours four pixels.
  ScriptImages::imageSetPixel(img, 1, 1, static_cast<int32_t>(RED));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inBlock = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(at(img, x, y), inBlock ? RED : 0u) << x << "," << y;
    }
  // Reading takes game units as well, so the same coordinates give back the colour just set.
  EXPECT_EQ(static_cast<uint32_t>(ScriptImages::imageGetPixel(img, 1, 1)), RED);

  // SCALE is still 2 here. With autoscale off it is ignored, and one unit is one pixel for both
  // the size and the position.
  Script::s.imageApiAutoscale = false;
  auto plain = ScriptImages::newImage(10, 5);
  EXPECT_EQ(plain->width(), 10);
  EXPECT_EQ(plain->height(), 5);
  ScriptImages::imageSetPixel(plain, 1, 1, static_cast<int32_t>(RED));
  int coloured = 0;
  // Counting the coloured pixels shows that no block was drawn; checking (1, 1) alone would not.
  for (uint32_t p : plain->pixels()) coloured += p != 0;
  EXPECT_EQ(coloured, 1);
  EXPECT_EQ(at(plain, 1, 1), RED);
}

TEST_F(ScriptImagesTest, AFractionalScaleTruncatesTheBlockBounds) {
  EngineSettings::s.SCALE = 1.5;
  auto img = ScriptImages::newImage(4, 2);  // 6 by 3
  ASSERT_EQ(img->width(), 6);
  ASSERT_EQ(img->height(), 3);
  // Unit 1 covers columns 1 (1.5) up to 3 (3.0), rows likewise.
  ScriptImages::imageSetPixel(img, 1, 1, static_cast<int32_t>(BLUE));
  // Collected row by row, so the expected list has to name both pixels of row 1 before those of
  // row 2.
  std::vector<std::pair<int, int>> set;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      if (at(img, x, y) == BLUE) set.emplace_back(x, y);
  EXPECT_EQ(set, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  // A block beyond the image, or a huge unit, touches nothing and stops.
  ScriptImages::imageSetPixel(img, 1000000000, -1000000000, static_cast<int32_t>(RED));
  // Neither INT32_MAX + 1 nor INT32_MAX * 1.5 fits in 32 bits. The block's bounds must not wrap
  // round into the image, or red would turn up in the search below.
  ScriptImages::imageSetPixel(img, INT32_MAX, INT32_MAX, static_cast<int32_t>(RED));
  for (uint32_t p : img->pixels()) EXPECT_NE(p, RED);
}

TEST_F(ScriptImagesTest, ABadSubImageIsOneOpaqueWhitePixel) {
  auto src = numbered(8, 6);
  // The text in why is printed on failure, since the loop would not otherwise say which row of the
  // table went wrong.
  struct Case {
    const char* why;
    ImagePtr img;
    int x, y, w, h;
  };
  // The source is 8 by 6, so the last valid start is (7, 5); x = 8 and y = 6 are the first values
  // outside.
  const Case cases[] = {
      {"negative x", src, -1, 0, 5, 5},    {"negative y", src, 0, -1, 5, 5},    {"zero width", src, 0, 0, 0, 5},
      {"zero height", src, 0, 0, 5, 0},    {"x at the width", src, 8, 0, 1, 1}, {"y at the height", src, 0, 6, 1, 1},
      {"null image", nullptr, 0, 0, 2, 2},
  };
  for (const auto& c : cases) {
    auto sub = ScriptImages::getSubImage(c.img, c.x, c.y, c.w, c.h);
    // Callers get an image even for a null source, never a null pointer, so the result is checked
    // before its size is read.
    ASSERT_TRUE(sub) << c.why;
    EXPECT_EQ(sub->width(), 1) << c.why;
    EXPECT_EQ(sub->height(), 1) << c.why;
    EXPECT_EQ(at(sub, 0, 0), WHITE) << c.why;
  }
  // At scale 2, x = -1 unit is still outside.
  EngineSettings::s.SCALE = 2;
  // A valid request for five units would be 10 pixels wide at this scale, so a width of 1 can only
  // be the fallback.
  EXPECT_EQ(ScriptImages::getSubImage(src, -1, 0, 5, 5)->width(), 1);
}

TEST_F(ScriptImagesTest, ASubImageCopiesAlphaAndLeavesWhiteBeyondTheSource) {
  auto src = numbered(4, 4, 0x40000000);
  Script::s.imageApiAutoscale = false;
  // Starting at column 2 of a source 4 wide, only two of the four requested columns exist. Columns
  // 0 and 1 of the result are copied from 2 and 3, and the other two keep the white background.
  auto sub = ScriptImages::getSubImage(src, 2, 1, 4, 2);
  ASSERT_EQ(sub->width(), 4);
  ASSERT_EQ(sub->height(), 2);
  EXPECT_EQ(at(sub, 0, 0), at(src, 2, 1)) << "alpha is replaced, not blended onto white";
  EXPECT_EQ(at(sub, 1, 1), at(src, 3, 2));
  EXPECT_EQ(at(sub, 2, 0), WHITE);
  EXPECT_EQ(at(sub, 3, 1), WHITE);
  // Game units at scale 2.
  Script::s.imageApiAutoscale = true;
  EngineSettings::s.SCALE = 2;
  // One by two units at scale 2 is 2 by 4 pixels starting at pixel (2, 0). The source's pixels are
  // taken as they are, so (0, 3) in the result is (2, 3) in the source.
  auto scaled = ScriptImages::getSubImage(src, 1, 0, 1, 2);
  ASSERT_EQ(scaled->width(), 2);
  ASSERT_EQ(scaled->height(), 4);
  EXPECT_EQ(at(scaled, 0, 3), at(src, 2, 3));
}

TEST_F(ScriptImagesTest, FillAndSwapTakeRgbAndMakeItOpaque) {
  auto img = ScriptImages::newImage(3, 2);
  // The colour has no alpha byte, yet the pixels come out as 0xFFFF0000: the alpha is always set
  // to 255.
  ScriptImages::fillImage(img, 0xFF0000);
  for (uint32_t p : img->pixels()) EXPECT_EQ(p, RED);
  EXPECT_EQ(static_cast<uint32_t>(ScriptImages::imageGetPixel(img, 2, 1)), RED);
  // The alpha byte of a given colour is ignored.
  ScriptImages::fillImage(img, 0x0000FF00);
  EXPECT_EQ(at(img, 0, 0), GREEN);

  // This pixel and the next are near misses, one in alpha and one in the last colour bit. The swap
  // compares all 32 bits with the opaque old colour, so neither may change.
  img->setPixel32(1, 0, 0x8000FF00);  // green, half transparent
  img->setPixel32(2, 0, 0xFF00FF01);  // almost green
  ScriptImages::imageSwapColor(img, 0x00FF00, 0x0000FF);
  EXPECT_EQ(at(img, 0, 0), BLUE);
  EXPECT_EQ(at(img, 1, 0), 0x8000FF00u) << "alpha 128 is not the opaque old colour";
  EXPECT_EQ(at(img, 2, 0), 0xFF00FF01u);
  EXPECT_EQ(at(img, 0, 1), BLUE);
}

TEST_F(ScriptImagesTest, ClearingAPartUsesGameUnits) {
  EngineSettings::s.SCALE = 2;
  auto img = ScriptImages::newImage(4, 4);  // 8 by 8
  ScriptImages::fillImage(img, 0xFF0000);
  ScriptImages::clearImagePartially(img, 1, 1, 2, 1);  // pixels 2..5 by 2..3
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Position and size are both scaled, so the far edges are (1 + 2) * 2 = 6 across and (1 + 1)
      // * 2 = 4 down, both exclusive.
      const bool cleared = x >= 2 && x < 6 && y >= 2 && y < 4;
      EXPECT_EQ(at(img, x, y), cleared ? 0u : RED) << x << "," << y;
    }
  ScriptImages::clearImage(img);
  for (uint32_t p : img->pixels()) EXPECT_EQ(p, 0u);
}

TEST_F(ScriptImagesTest, MasksEraseWhereOpaqueAndHandOverTheirAlpha) {
  Script::s.imageApiAutoscale = false;
  auto mask = std::make_shared<kit::BitmapData>(2, 1, true, 0);
  // The mask has a colour of its own to show that only its alpha counts.
  mask->setPixel32(0, 0, 0xFF123456);  // opaque
  mask->setPixel32(1, 0, 0x00000000);  // clear

  auto img = std::make_shared<kit::BitmapData>(4, 2, true, RED);
  // The mask's top left goes to (1, 1), so its opaque pixel lies over (1, 1) and its clear one
  // over (2, 1).
  ScriptImages::clearImageUsingMask(img, mask, 1, 1);
  EXPECT_EQ(at(img, 1, 1) >> 24, 0u) << "erased under the opaque mask pixel";
  EXPECT_EQ(at(img, 2, 1), RED) << "kept under the clear mask pixel";
  EXPECT_EQ(at(img, 0, 0), RED) << "outside the mask";

  auto kept = std::make_shared<kit::BitmapData>(4, 2, true, RED);
  // The opposite of clearing: inside the mask's rectangle the image takes over the mask's alpha,
  // so the opaque part is kept. Pixels outside the rectangle are left alone.
  ScriptImages::retainImageUsingMask(kept, mask, 2, 0);
  EXPECT_EQ(at(kept, 2, 0), RED) << "mask alpha 255, colour untouched";
  EXPECT_EQ(at(kept, 3, 0) >> 24, 0u) << "mask alpha 0";
  EXPECT_EQ(at(kept, 3, 0) & 0xFFFFFF, 0xFF0000u) << "colour untouched";
  EXPECT_EQ(at(kept, 0, 0), RED);
  EXPECT_EQ(at(kept, 3, 1), RED) << "below the mask's rectangle";
}

TEST_F(ScriptImagesTest, FlipsMirrorInPlaceAndTwiceRestore) {
  // An odd width has a middle column that stays in place, an even size has none, and a single
  // column must survive a horizontal flip unchanged.
  for (auto [w, h] : {std::pair{5, 3}, std::pair{4, 4}, std::pair{1, 2}}) {
    auto img = numbered(w, h);
    const auto original = pixelsOf(img);
    ScriptImages::flipImageHorizontal(img);
    // The top left now holds what was the last pixel of the first row, index 4 for a width of 5.
    EXPECT_EQ(at(img, 0, 0), original[size_t(w - 1)]);
    ScriptImages::flipImageHorizontal(img);
    EXPECT_EQ(pixelsOf(img), original) << w << "x" << h;
    ScriptImages::flipImageVertical(img);
    // The first pixel of the last row, index 5 * 2 = 10 for 5 by 3. The horizontal flip was undone
    // before this, so the original still serves as the reference.
    EXPECT_EQ(at(img, 0, 0), original[size_t(w * (h - 1))]);
    ScriptImages::flipImageVertical(img);
    EXPECT_EQ(pixelsOf(img), original) << w << "x" << h;
  }
}

TEST_F(ScriptImagesTest, ResizeMakesAScaledCopyAndByNameTheScalesDefaultToOne) {
  auto img = numbered(8, 6);
  const auto before = pixelsOf(img);
  // Only the horizontal scale is given, so the width halves to 4 while the height keeps its
  // default scale of 1.
  auto half = call("resizeImage", {Dynamic(img), 0.5}).as<kit::BitmapData>();
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width(), 4);
  EXPECT_EQ(half->height(), 6);
  EXPECT_EQ(pixelsOf(img), before) << "the given image is unchanged";
  auto same = call("resizeImage", {Dynamic(img)}).as<kit::BitmapData>();
  EXPECT_EQ(same->width(), 8);
  EXPECT_EQ(same->height(), 6);
  auto doubled = ScriptImages::resizeImage(img, 2, 2, false);
  EXPECT_EQ(doubled->width(), 16);
  // Pixel (5, 3) of the doubled image falls in the block made from (2, 1), since 5 / 2 and 3 / 2
  // round down to 2 and 1, and its colour is not mixed with a neighbour's.
  EXPECT_EQ(at(doubled, 5, 3), at(img, 2, 1));
  // A scale that would make a giant image is refused, not allocated.
  EXPECT_FALSE(ScriptImages::resizeImage(img, 1e9, 1e9, true));
  EXPECT_TRUE(traces.contains("resizeImage"));
}

TEST_F(ScriptImagesTest, DrawingATransparentSourcePixelLeavesTheDestination) {
  // The left pixel is fully transparent and the right one opaque blue, so one drawing shows both
  // outcomes.
  auto source = std::make_shared<kit::BitmapData>(2, 1, true, 0);
  source->setPixel32(1, 0, BLUE);
  // A missing mode, the mode's name and its number must all draw alike.
  for (const Dynamic& mode : {Dynamic(), Dynamic("normal"), Dynamic(10)}) {
    auto dest = std::make_shared<kit::BitmapData>(4, 2, true, RED);
    ScriptImages::drawImageOnImage(source, dest, 1, 1, mode);
    EXPECT_EQ(at(dest, 1, 1), RED) << mode.toString();
    EXPECT_EQ(at(dest, 2, 1), BLUE) << mode.toString();
    EXPECT_EQ(at(dest, 0, 0), RED) << mode.toString();
  }
  // Nothing happens with a null side.
  ScriptImages::drawImageOnImage(nullptr, source, 0, 0, Dynamic());
  ScriptImages::drawImageOnImage(source, nullptr, 0, 0, Dynamic());
}

TEST_F(ScriptImagesTest, DrawingWithAnotherBlendModeUsesIt) {
  auto source = std::make_shared<kit::BitmapData>(1, 1, true, 0xFF00FF00);
  auto dest = std::make_shared<kit::BitmapData>(2, 1, true, RED);
  ScriptImages::drawImageOnImage(source, dest, 1, 0, Dynamic("add"));
  // Adding works channel by channel: red plus green gives yellow, and the two full alphas stop at
  // 255. Normal drawing would have left plain green.
  EXPECT_EQ(at(dest, 1, 0), 0xFFFFFF00u);
  EXPECT_EQ(at(dest, 0, 0), RED);
}

TEST_F(ScriptImagesTest, TheTextFormRoundTripsExactly) {
  auto img = numbered(7, 3, 0x80000000);
  img->setPixel32(0, 0, 0);
  // At alpha 1 the colour would be lost if it were ever multiplied by the alpha, so an exact round
  // trip shows that the raw channel values are stored.
  img->setPixel32(6, 2, 0x01FEDCBA);
  const std::string text = ScriptImages::imageToText(img);
  // The text starts with the width and the height, each ended by a semicolon; the pixel data
  // follows.
  EXPECT_EQ(text.substr(0, 4), "7;3;");
  auto back = ScriptImages::imageFromText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 7);
  EXPECT_EQ(back->height(), 3);
  EXPECT_EQ(pixelsOf(back), pixelsOf(img));
  // By name, too.
  auto named = call("imageFromText", {call("imageToText", {Dynamic(img)})}).as<kit::BitmapData>();
  ASSERT_TRUE(named);
  EXPECT_EQ(pixelsOf(named), pixelsOf(img));
}

TEST_F(ScriptImagesTest, TheTextFormOfAPixelIsAlphaRedGreenBlue) {
  // Four different bytes make any change of order visible: the highest byte, the alpha 0x11, must
  // come first.
  auto img = std::make_shared<kit::BitmapData>(1, 1, true, 0x11223344);
  EXPECT_EQ(ScriptImages::imageToText(img),
            "1;1;" + ScriptText::toBase64(std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(ScriptImagesTest, AMalformedTextFormIsRefusedBeforeAnyAllocation) {
  const std::string onePixel = ScriptText::toBase64(std::vector<uint8_t>{1, 2, 3, 4});
  // A pixel takes four bytes, so these eight are right for two pixels and too many for one.
  const std::string twoPixels = ScriptText::toBase64(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  // Covers missing parts, sizes that are zero, negative or not numbers, data that is not base64,
  // and huge sizes. 2147483648 squared times four bytes is 2 to the 64th, which wraps to 0 in 64
  // bits and would then match the empty data.
  const char* cases[] = {
      "",
      "1;1",
      "0;1;",
      "-1;1;",
      "x;1;",
      "1;1;!!!!",
      "16385;1;",
      "100000;100000;",
      "2147483648;2147483648;",
      "99999999999999999999;1;",
  };
  for (const char* text : cases) {
    // Cleared for each text, otherwise the trace of an earlier refusal would satisfy the check for
    // a later one.
    traces.clear();
    EXPECT_FALSE(ScriptImages::imageFromText(text)) << text;
    EXPECT_TRUE(traces.contains("imageFromText")) << text;
  }
  // The sizes are valid here but the data is too long, too short, or two encoded pixels joined,
  // which puts base64 padding in the middle.
  for (const std::string& text : {"1;1;" + twoPixels, "2;1;" + onePixel, "1;1;" + onePixel + onePixel}) {
    traces.clear();
    EXPECT_FALSE(ScriptImages::imageFromText(text)) << text;
    EXPECT_TRUE(traces.contains("imageFromText")) << text;
  }
  // The same header with matching data is accepted, so the refusals above come from the data and
  // not from the form.
  EXPECT_TRUE(ScriptImages::imageFromText("1;1;" + onePixel));
}

TEST_F(ScriptImagesTest, NullImagesDoNothingAndReadAsNeutral) {
  const ImagePtr none;
  // The calls that return nothing have no check; the test passes if each returns normally with a
  // null image.
  ScriptImages::clearImage(none);
  ScriptImages::clearImagePartially(none, 0, 0, 1, 1);
  ScriptImages::fillImage(none, 0);
  ScriptImages::filterImage(none, nullptr);
  ScriptImages::imageSetPixel(none, 0, 0, 0);
  ScriptImages::imageSwapColor(none, 0, 0);
  ScriptImages::drawTextOnImage(none, "x", 0, 0, nullptr);
  ScriptImages::flipImageHorizontal(none);
  ScriptImages::flipImageVertical(none);
  ScriptImages::clearImageUsingMask(none, none, 0, 0);
  ScriptImages::retainImageUsingMask(none, none, 0, 0);
  // Functions that return a value give a neutral one instead: 0 for a pixel, an empty text, and
  // null where an image is expected.
  EXPECT_EQ(ScriptImages::imageGetPixel(none, 0, 0), 0);
  EXPECT_EQ(ScriptImages::imageToText(none), "");
  EXPECT_FALSE(ScriptImages::resizeImage(none, 1, 1, true));
  EXPECT_FALSE(ScriptImages::getImageForActor(nullptr));
}

TEST_F(ScriptImagesTest, ByNameAColourAboveTheSignedRangeKeepsItsBits) {
  auto img = ScriptImages::newImage(1, 1);
  // The number is above INT32_MAX, so it must be brought to 32 bits by keeping its bit pattern,
  // not by limiting it to the largest signed value.
  call("imageSetPixel", {Dynamic(img), 0, 0, Dynamic(4294901760.0)});  // 0xFFFF0000 as a number
  EXPECT_EQ(at(img, 0, 0), RED);
  // The same kind of colour as a signed integer: opaque blue is -16776961, and the negative form
  // must set the same bits.
  call("imageSetPixel", {Dynamic(img), 0, 0, Dynamic(static_cast<int32_t>(BLUE))});
  EXPECT_EQ(at(img, 0, 0), BLUE);
  EXPECT_EQ(static_cast<uint32_t>(call("imageGetPixel", {Dynamic(img), 0, 0}).toInt()), BLUE);
}

TEST_F(ScriptImagesTest, ATooLargeNewImageIsTracedAndNull) {
  EXPECT_FALSE(ScriptImages::newImage(100000, 100000));
  EXPECT_TRUE(traces.contains("newImage"));
  EngineSettings::s.SCALE = 4;
  // INT32_MAX * 4 does not fit in an int, so the size has to be checked before it is narrowed.
  EXPECT_FALSE(ScriptImages::newImage(INT32_MAX, 2));
  // A negative size is not an error: the width becomes 0 and the caller still gets an image,
  // unlike the oversized requests, which give null.
  auto empty = ScriptImages::newImage(-3, 2);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width(), 0);
}

TEST_F(ScriptImagesTest, FileNamesThatLeaveTheDataFolderAreRefused) {
  // Absolute paths with either slash, a ".." segment in any position, control characters and a
  // colon are all refused. The explicit length of 7 keeps the zero byte inside the name; without
  // it the string would end after "a".
  const std::string cases[] = {
      "",     "/etc/passwd", "\\windows\\x.png",         "../secret.png",   "images/../../x.png", "..",
      "a/..", "ok\n.png",    std::string("a\0b.png", 7), "other:image.png", "sub\\..\\x.png"};
  for (const auto& name : cases) {
    traces.clear();
    EXPECT_FALSE(ScriptImages::getExternalImage(name)) << name;
    EXPECT_TRUE(traces.contains("refused the file name")) << name;
  }
  // A safe name that names no file is only "no image".
  traces.clear();
  // The name begins with two dots but is not a ".." segment, so it passes the name check and fails
  // only at the lookup, as the different trace shows.
  EXPECT_FALSE(ScriptImages::getExternalImage("images/..x.png"));
  EXPECT_FALSE(traces.contains("refused"));
  EXPECT_TRUE(traces.contains("no image assets/data/images/..x.png"));
}

TEST_F(ScriptImagesTest, AnExternalImageIsReadAfreshFromTheDataFolder) {
  testing_support::TempFolder folder;
  const auto root = folder.path();
  std::filesystem::create_directories(root / "manifest");
  std::filesystem::create_directories(root / "assets/data/pics");
  const auto png = kit::BitmapData(2, 1, true, GREEN).encodePNG();
  // The stream is a temporary that closes at the end of the statement, so the whole file is
  // written before anything reads it.
  std::ofstream(root / "assets/data/pics/a.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(root / "manifest/default.json") << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [
      {"id": "assets/data/pics/a.png", "path": "assets/data/pics/a.png", "type": "image"}]})";
  // Drops whatever libraries are registered, so that the name can resolve only through the
  // manifest written here.
  kit::Assets::reset();
  const std::string base = root.string() + "/";
  // The base ends in a slash because the manifest's root path is empty and the asset paths are
  // relative to the folder.
  kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(base + "manifest/default.json", base));

  // The script gives a name relative to assets/data, and that prefix is added before the lookup.
  auto first = call("getExternalImage", {Dynamic("pics/a.png")}).as<kit::BitmapData>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 2);
  EXPECT_EQ(at(first, 1, 0), GREEN);
  // Changes the first copy in memory; if reads shared a cached bitmap, the second one would show
  // red at this pixel.
  first->setPixel32(0, 0, RED);
  auto second = ScriptImages::getExternalImage("pics/a.png");
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(at(second, 0, 0), GREEN) << "a change to one read does not reach the next";
  // Refused although it would lead back to the same existing file: a ".." segment is rejected
  // without being resolved.
  EXPECT_FALSE(ScriptImages::getExternalImage("pics/../pics/a.png"));
  // The registered library points into the temporary folder, so it is dropped before that folder's
  // object goes out of scope.
  kit::Assets::reset();
}

}  // namespace
