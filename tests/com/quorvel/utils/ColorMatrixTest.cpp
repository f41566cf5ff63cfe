/*
 * Exercises a colour matrix of four rows by five columns, held as 20 numbers row by row, where the
 * fifth column is an offset added on the 0 to 255 scale. Operations change the matrix in place and
 * can be chained, so the tests start from new matrices, which are the identity. The checks go from
 * single operations to chains, then to vectors and colours, and end with the filter made from a
 * matrix recolouring packed pixels and a bitmap.
 */
#include "com/quorvel/utils/ColorMatrix.h"

#include "kit/display/BitmapData.h"

#include <gtest/gtest.h>

#include "runtime/Runtime.h"

namespace {

using quorvel::utils::ARGB;
using quorvel::utils::ColorDeficiencyTypes;
using quorvel::utils::ColorMatrix;

std::shared_ptr<ColorMatrix> fresh() { return std::make_shared<ColorMatrix>(); }

void expectValues(const ColorMatrix& m, const ColorMatrix::Values& expected, const char* what) {
  // The entries come from floating-point products, so they are compared with a small tolerance
  // instead of exactly.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(m.values()[i], expected[i], 1e-9) << what << " entry " << i;
}

constexpr ColorMatrix::Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

TEST(ColorMatrixTest, SingleOperationsOnANewMatrix) {
  struct Case {
    const char* what;
    std::function<void(ColorMatrix&)> op;
    ColorMatrix::Values expected;
  };
  const double lr = ColorMatrix::LUMA_R, lg = ColorMatrix::LUMA_G, lb = ColorMatrix::LUMA_B;
  // Brightness 0.5 adds 0.5 * 255 = 127.5. Contrast 1 doubles each colour and subtracts 128, which
  // leaves the middle value in place: 2 * 128 - 128 = 128. In setChannels, 7 spreads a row evenly
  // over red, green and blue, a third each, and 8 takes alpha alone.
  const Case cases[] = {
      {"brightness 0.5", [](ColorMatrix& m) { m.adjustBrightness(0.5); }, {1, 0, 0, 0, 127.5, 0, 1, 0, 0, 127.5,
                                                                           0, 0, 1, 0, 127.5, 0, 0, 0, 1, 0}},
      {"contrast 1", [](ColorMatrix& m) { m.adjustContrast(1); }, {2, 0, 0, 0, -128, 0, 2, 0, 0, -128,
                                                                   0, 0, 2, 0, -128, 0, 0, 0, 1, 0}},
      {"saturation 1", [](ColorMatrix& m) { m.adjustSaturation(1); }, IDENTITY},
      {"hue 0", [](ColorMatrix& m) { m.adjustHue(0); }, IDENTITY},
      {"saturation 0", [](ColorMatrix& m) { m.adjustSaturation(0); }, {lr, lg, lb, 0, 0, lr, lg, lb, 0, 0,
                                                                       lr, lg, lb, 0, 0, 0,  0,  0,  1, 0}},
      {"colorize red", [](ColorMatrix& m) { m.colorize(0xFF0000, 1); }, {lr, lg, lb, 0, 0, 0, 0, 0, 0, 0,
                                                                         0,  0,  0,  0, 0, 0, 0, 0, 1, 0}},
      {"setChannels 7 7 7 8",
       [](ColorMatrix& m) { m.setChannels(7, 7, 7, 8); },
       {1. / 3, 1. / 3, 1. / 3, 0, 0, 1. / 3, 1. / 3, 1. / 3, 0, 0, 1. / 3, 1. / 3, 1. / 3, 0, 0, 0, 0, 0, 1, 0}},
      {"setChannels defaults", [](ColorMatrix& m) { m.setChannels(); }, IDENTITY},
      {"invert twice", [](ColorMatrix& m) { m.invert()->invert(); }, IDENTITY},
      {"achromatopsia",
       [](ColorMatrix& m) { m.applyColorDeficiency(ColorDeficiencyTypes::get(ColorDeficiencyTypes::Achromatopsia)); },
       {0.299, 0.587, 0.114, 0, 0, 0.299, 0.587, 0.114, 0, 0, 0.299, 0.587, 0.114, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    // A new matrix for each case keeps one operation from composing with the one before it.
    auto m = fresh();
    c.op(*m);
    expectValues(*m, c.expected, c.what);
  }
  // The matrices made by fresh() live until the end of the whole statement, so the values are
  // still there while they are compared.
  expectValues(*fresh()->desaturate(), fresh()->adjustSaturation(0)->values(), "desaturate");
}

TEST(ColorMatrixTest, ConcatenationKeepsTheOffsetsOfBoth) {
  auto m = fresh();
  m->adjustBrightness(0.1)->adjustBrightness(0.1);
  // at counts rows and columns from 1, so (1, 5) is the red offset. Each call adds 25.5, and 51
  // shows that the second did not replace the first.
  EXPECT_NEAR(m->at(1, 5), 51, 1e-9);
  // Offsets survive a deficiency too: the brightness is applied after it.
  auto d = fresh();
  d->adjustBrightness(0.1)->applyColorDeficiency(ColorDeficiencyTypes::get(ColorDeficiencyTypes::Protanopia));
  EXPECT_NEAR(d->at(1, 5), 25.5, 1e-9);
  // Composition order: N first, then M — a contrast after a brightness
  // scales the brightness offset.
  auto order = fresh();
  order->adjustContrast(1)->adjustBrightness(0.5);
  // This gives 127. In the opposite order the brightness would not be doubled and the offset would
  // be 127.5 - 128 = -0.5.
  EXPECT_NEAR(order->at(1, 5), 2 * 127.5 - 128, 1e-9);
}

TEST(ColorMatrixTest, DeficienciesMapPureRed) {
  auto vector = [](ColorDeficiencyTypes::Index type) {
    auto m = fresh();
    m->applyColorDeficiency(ColorDeficiencyTypes::get(type));
    return m->transformVector(runtime::Dynamic::array({255, 0, 0, 255}));
  };
  auto grey = vector(ColorDeficiencyTypes::Achromatopsia);
  // Pure red picks out the first column of the matrix: 255 * 0.299 = 76.245 in all three channels,
  // hence a grey.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(grey.at(i).toFloat(), 76.245, 1e-9);
  auto protanopia = vector(ColorDeficiencyTypes::Protanopia);
  // The first column for protanopia is 0.567, 0.558 and 0, so red turns into nearly equal red and
  // green: 255 * 0.567 = 144.585.
  EXPECT_NEAR(protanopia.at(0).toFloat(), 144.585, 1e-9);
  EXPECT_NEAR(protanopia.at(1).toFloat(), 142.29, 1e-9);
  EXPECT_NEAR(protanopia.at(2).toFloat(), 0, 1e-9);

  auto once = fresh(), twice = fresh(), square = fresh();
  auto deut = ColorDeficiencyTypes::get(ColorDeficiencyTypes::Deuteranopia);
  once->applyColorDeficiency(deut);
  twice->applyColorDeficiency(deut)->applyColorDeficiency(deut);
  // The product is written to the third argument. Applying a deficiency twice must equal its
  // square, which holds only if the second call composes with the first instead of overwriting it.
  ColorMatrix::mulMatrixMatrix(once, once, square);
  expectValues(*twice, square->values(), "deuteranopia twice");
  // Guards the comparison above: if one application already equalled its own square, a second call
  // that did nothing would pass too.
  EXPECT_GT(std::abs(twice->at(1, 1) - once->at(1, 1)), 1e-3);
}

TEST(ColorMatrixTest, DeficiencyValuesByName) {
  EXPECT_EQ(ColorDeficiencyTypes::byName("Tritanomaly")->index(), 5);
  // Compares pointers: looking a value up by name or by index yields the same object.
  EXPECT_EQ(ColorDeficiencyTypes::byName("Tritanomaly"), ColorDeficiencyTypes::get(ColorDeficiencyTypes::Tritanomaly));
  EXPECT_EQ(ColorDeficiencyTypes::staticClass().getStatic("Achromatomaly").as<ColorDeficiencyTypes>()->index(), 7);
  EXPECT_THROW(ColorDeficiencyTypes::byName("Greenblind"), runtime::Error);
}

TEST(ColorMatrixTest, VectorsFiltersAndApplyMatrix) {
  auto m = fresh();
  EXPECT_EQ(m->getFilter()->matrix(),
            (std::array<double, 20>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(m->matrix.length(), 20u);
  auto v = fresh()->invert()->transformVector(runtime::Dynamic::array({255, 0, 0, 255}));
  EXPECT_EQ(v.toString(), "[0,255,255,255]");

  auto bright = fresh();
  bright->at(1, 5) = 300;
  auto in = std::make_shared<ARGB>(0, 0, 0, 0);
  auto out = std::make_shared<ARGB>();
  // Red becomes 0 + 300, which is clamped to 255.
  EXPECT_EQ(bright->applyMatrix(in, out)->r, 255);
  auto half = fresh();
  half->at(1, 1) = 0.5;
  in->r = 3;
  // 3 * 0.5 = 1.5 comes out as 2, so results are rounded, not cut off to 1.
  EXPECT_EQ(half->applyMatrix(in, out)->r, 2);

  auto zero = fresh();
  zero->set({});
  auto blend = fresh();
  ColorMatrix::blendMatrixMatrix(fresh(), zero, blend, 0.25);
  // The last argument of the blend is the weight of the second matrix: 1 * 0.75 + 0 * 0.25 = 0.75.
  // With the weights swapped it would be 0.25.
  EXPECT_DOUBLE_EQ(blend->at(2, 2), 0.75);
}

TEST(ColorMatrixTest, RotationsTurnTheOtherTwoChannels) {
  auto m = fresh();
  m->rotateBlue(90);
  auto v = m->transformVector(runtime::Dynamic::array({100, 0, 7, 255}));
  // The angle is in degrees, and a quarter turn about blue carries the red 100 over into green
  // while blue keeps its 7.
  EXPECT_NEAR(v.at(0).toFloat(), 0, 1e-9);
  EXPECT_NEAR(v.at(1).toFloat(), 100, 1e-9);
  EXPECT_NEAR(v.at(2).toFloat(), 7, 1e-9);
  auto hue = fresh();
  hue->rotateHue(0);
  // The hue helper matrices are set up even when the angle is 0.
  EXPECT_TRUE(hue->hueInitialized);
  EXPECT_TRUE(hue->preHue && hue->postHue);
}

TEST(ColorMatrixFilterTest, AppliesToPixelsWithClamping) {
  kit::ColorMatrixFilter invert({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
  std::vector<uint32_t> pixels = {0xFF000000, 0x80FF8000};
  invert.apply(pixels);
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
  // Red FF becomes 0, green 80 becomes 255 - 128 = 7F and blue 0 becomes FF. The alpha row is the
  // identity, so 80 stays.
  EXPECT_EQ(pixels[1], 0x80007FFFu);
  kit::ColorMatrixFilter boost({2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
  // Red C0 is 192, and doubled it is 384. It has to stop at FF; keeping just the low byte would
  // give 80.
  EXPECT_EQ(boost.apply(0xFFC00000), 0xFFFF0000u);
}

}  // namespace

namespace {

TEST(ColorMatrixFilterTest, AFilterFromAColourMatrixRecoloursABitmap) {
  auto image = std::make_shared<kit::BitmapData>(2, 1, true, 0x80FF0000);
  image->setPixel32(1, 0, 0xFF00FF00);
  auto m = std::make_shared<ColorMatrix>();
  m->applyColorDeficiency(ColorDeficiencyTypes::get(ColorDeficiencyTypes::Achromatopsia));
  image->applyFilter(*m->getFilter());
  EXPECT_EQ(image->getPixel32(0, 0), 0x804C4C4Cu);  // 76.245 in each colour channel, alpha kept
  EXPECT_EQ(image->getPixel32(1, 0), 0xFF969696u);  // 149.685 rounds to 150
  auto opaque = std::make_shared<kit::BitmapData>(1, 1, false, 0xFF000000);
  opaque->applyFilter(kit::ColorMatrixFilter({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // The filter's alpha row is all zeros, yet a bitmap made without transparency still reads back
  // as fully opaque.
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);
}

}  // namespace
