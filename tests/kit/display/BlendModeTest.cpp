/*
 * Checks blendPremultiplied one ARGB pixel at a time, with the destination passed before the
 * source, and the lookup of blend modes by code and of their names.
 */
#include "kit/display/BlendMode.h"

#include <gtest/gtest.h>

namespace {

using kit::BlendMode;

// Opaque colours give the display-list definitions exactly; a half-opaque
// source mixes them half-way with the colour beneath.
TEST(BlendModeTest, EachModeOnOpaquePixels) {
  // Source 0xFF30C080 over destination 0xFF9040FF.
  struct Case {
    BlendMode mode;
    uint32_t expected;
  };
  // Add gives red 0x90 + 0x30 = 0xC0, while green 0x40 + 0xC0 passes 0xFF and is held there.
  // Subtract takes the source from the destination and stops at 0, as its green shows.
  const Case cases[] = {
      {BlendMode::Normal, 0xFF30C080},     {BlendMode::Layer, 0xFF30C080},    {BlendMode::Shader, 0xFF30C080},
      {BlendMode::Add, 0xFFC0FFFF},        {BlendMode::Subtract, 0xFF60007F}, {BlendMode::Multiply, 0xFF1B3080},
      {BlendMode::Screen, 0xFFA5D0FF},     {BlendMode::Lighten, 0xFF90C0FF},  {BlendMode::Darken, 0xFF304080},
      {BlendMode::Difference, 0xFF60807F}, {BlendMode::Invert, 0xFF6FBF00},   {BlendMode::Overlay, 0xFF4B60FF},
      {BlendMode::Hardlight, 0xFF36A1FF},  {BlendMode::Erase, 0x00000000},    {BlendMode::Alpha, 0xFF9040FF},
  };
  for (const auto& c : cases) {
    const uint32_t p = kit::blendPremultiplied(0xFF9040FF, 0xFF30C080, c.mode);
    // The channels are compared one by one because each may be off by 1 from rounding, which a
    // comparison of whole pixels would not allow.
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
          << kit::blendModeName(c.mode) << std::hex << " gave " << p;
  }
}

TEST(BlendModeTest, ATransparentSourceLeavesEveryModeButAlphaAlone) {
  for (int code = 0; code < kit::BLEND_MODE_COUNT; ++code) {
    const auto mode = static_cast<BlendMode>(code);
    // Alpha mode scales the destination by the source's alpha, so an alpha of 0 clears it.
    const uint32_t expected = mode == BlendMode::Alpha ? 0u : 0xFF9040FFu;
    EXPECT_EQ(kit::blendPremultiplied(0xFF9040FF, 0, mode), expected) << kit::blendModeName(mode);
  }
}

TEST(BlendModeTest, CodesOutsideTheTableAreNormal) {
  EXPECT_EQ(kit::blendModeFromCode(9), BlendMode::Multiply);
  EXPECT_EQ(kit::blendModeFromCode(-1), BlendMode::Normal);
  EXPECT_EQ(kit::blendModeFromCode(15), BlendMode::Normal);
  EXPECT_EQ(kit::blendModeName(BlendMode::Hardlight), "hardlight");
}

}  // namespace
