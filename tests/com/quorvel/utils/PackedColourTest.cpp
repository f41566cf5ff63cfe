/*
 * Checks how colours move between fractional channels held in objects and 8-bit channels packed
 * into one integer. The static functions work on the packed form, while the objects convert on
 * reading, and the two treat out-of-range input differently. The last test makes the same static
 * calls by name through the runtime.
 */
#include <gtest/gtest.h>

#include "com/quorvel/utils/ARGB.h"
#include "com/quorvel/utils/RGB.h"
#include "runtime/ClassBuilder.h"

namespace {

using quorvel::utils::ARGB;
using quorvel::utils::RGB;

TEST(PackedColourTest, FractionsPackWithHalvesAwayFromZeroAndClamp) {
  struct Case {
    double r, g, b;
    int32_t packed;
  };
  // 0.5 * 255 is 127.5 and rounds to 128, which is 0x80. Here 2 and -1 are clamped to 255 and 0.
  const Case cases[] = {
      {1, 0.5, 0, 0xFF8000},
      {0.25, 0, 0, 0x400000},  // 63.75 rounds up
      {2, -1, 0.5, 0xFF0080},
      {0, 0, std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RGB::setRGBf(c.r, c.g, c.b), c.packed) << c.r << "," << c.g << "," << c.b;
  // 0.998 * 255 is 254.49 and 0.999 * 255 is 254.745, so these two fall on either side of the
  // rounding step.
  EXPECT_EQ(RGB(0.998).getR8(), 254);
  EXPECT_EQ(RGB(0.999).getR8(), 255);
  EXPECT_EQ(RGB(-0.5).getR8(), -128);  // halves away from zero, not clamped
}

TEST(PackedColourTest, ChannelWritesMaskTheirValue) {
  // Every channel setter keeps only the low 8 bits, so nothing carries into
  // the neighbouring channel.
  EXPECT_EQ(RGB::setB(0x123456, 0x1FF), 0x1234FF);
  EXPECT_EQ(ARGB::setB(0x11223344, 0x1FF), 0x112233FF);
  EXPECT_EQ(ARGB::setG(0x11223344, 0x1AB), 0x1122AB44);
  EXPECT_EQ(ARGB::setR(0x11223344, 0x1AB), 0x11AB3344);
  EXPECT_EQ(ARGB::setA(0x11223344, 0x80), static_cast<int32_t>(0x80223344));
}

TEST(PackedColourTest, AlphaReadsUnsigned) {
  // A signed shift by 24 would give -128 here.
  EXPECT_EQ(ARGB::getA(static_cast<int32_t>(0x80000000)), 128);
  EXPECT_DOUBLE_EQ(ARGB::getAf(static_cast<int32_t>(0xFF000000)), 1.0);
  for (int32_t c : {0x00000000, 0x7F102030, static_cast<int32_t>(0x80FF00FF), static_cast<int32_t>(0xFFFFFFFF)}) {
    EXPECT_EQ(ARGB::toARGB(c)->get32(), c);
  }
  EXPECT_EQ(ARGB().get32(), 0);
}

// 1.5 * 255 rounds to 383, or 0x17F, which needs nine bits, so red runs past bit 23.
TEST(PackedColourTest, UnclampedObjectFieldsSpill) { EXPECT_EQ(RGB(1.5, 0, 0).get24(), 383 << 16); }

// RGB takes the output before the fraction, ARGB after it.
TEST(PackedColourTest, LerpArgumentOrders) {
  auto from = std::make_shared<RGB>(0, 0, 0);
  auto to = std::make_shared<RGB>(1, 0.5, 0);
  auto out = std::make_shared<RGB>();
  from->lerp(to, out, 0.5);
  EXPECT_DOUBLE_EQ(out->r, 0.5);
  auto a = std::make_shared<ARGB>(0, 0, 0, 0);
  auto b = std::make_shared<ARGB>(1, 1, 1, 1);
  auto result = std::make_shared<ARGB>();
  a->lerp(b, 0.25, result);
  EXPECT_DOUBLE_EQ(result->a, 0.25);
}

TEST(PackedColourTest, ReachableByNameWithMissingNumbersAsZero) {
  const auto& cls = ARGB::staticClass();
  const runtime::Dynamic args[] = {0x11223344};
  // The absent blue value counts as 0 and clears the low byte.
  EXPECT_EQ(cls.callStatic("setB", args).toInt(), 0x11223300);
  const runtime::Dynamic none[] = {0x112233, 1};
  EXPECT_EQ(RGB::staticClass().callStatic("getG", none).toInt(), 0x22);
}

}  // namespace
