// BlendMode: how a drawn pixel combines with the pixels beneath it, numbered
// as the display kit numbers them (scene data and scripts store the codes),
// and the per-pixel formula the software compositor (BitmapData::draw) uses.
// The GL renderer applies the same modes with blend functions where GL has
// them and with a shader pass that reads the destination where it does not.
//
// Depends on: nothing. Does not: draw.
#pragma once

#include <cstdint>
#include <string_view>

namespace kit {

enum class BlendMode : int {
  Add = 0,
  Alpha = 1,
  Darken = 2,
  Difference = 3,
  Erase = 4,
  Hardlight = 5,
  Invert = 6,
  Layer = 7,
  Lighten = 8,
  Multiply = 9,
  Normal = 10,
  Overlay = 11,
  Screen = 12,
  Shader = 13,
  Subtract = 14,
};
inline constexpr int BLEND_MODE_COUNT = 15;

// The mode of a stored code; a code outside 0..14 is Normal (data must not
// pick an undefined mode).
BlendMode blendModeFromCode(int64_t code);
// "add", "alpha", … "subtract" (the lower-case names of the enum).
std::string_view blendModeName(BlendMode mode);

// One premultiplied 0xAARRGGBB source pixel composited onto a premultiplied
// destination pixel. Layer and Shader composite as Normal (a layer's
// grouping is the caller's business).
uint32_t blendPremultiplied(uint32_t destination, uint32_t source, BlendMode mode);

}  // namespace kit
