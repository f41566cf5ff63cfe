/*
 * Blends one 32-bit ARGB pixel over another on the CPU, and turns blend mode codes into modes and
 * modes into names. A blend unpacks both premultiplied pixels into floats from 0 to 1 in red,
 * green, blue, alpha order, computes the result for the mode, then clamps and repacks it. The
 * functions keep no state, so calls may come in any order.
 */
#include "kit/display/BlendMode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit {

namespace {

// Indexed by the mode's numeric value, so the order here must match the enumerators.
constexpr std::array<std::string_view, BLEND_MODE_COUNT> NAMES = {
    "add",     "alpha",    "darken", "difference", "erase",  "hardlight", "invert",  "layer",
    "lighten", "multiply", "normal", "overlay",    "screen", "shader",    "subtract"};

// The separable blend functions on straight colours (0..1).
float separable(BlendMode mode, float s, float d) {
  switch (mode) {
    case BlendMode::Multiply: return s * d;
    case BlendMode::Screen: return s + d - s * d;
    case BlendMode::Lighten: return std::max(s, d);
    case BlendMode::Darken: return std::min(s, d);
    case BlendMode::Difference: return std::abs(s - d);
    // Overlay and Hardlight share one formula; Overlay picks the branch by the destination,
    // Hardlight by the source.
    case BlendMode::Overlay: return d <= 0.5f ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::Hardlight: return s <= 0.5f ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    default: return s;
  }
}

uint32_t pack(const float c[4]) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const uint32_t a = byte(c[3]);
  // A premultiplied channel never exceeds its alpha.
  auto channel = [&](float v) { return std::min(byte(v), a); };
  return (a << 24) | (channel(c[0]) << 16) | (channel(c[1]) << 8) | channel(c[2]);
}

}  // namespace

BlendMode blendModeFromCode(int64_t code) {
  if (code < 0 || code >= BLEND_MODE_COUNT) return BlendMode::Normal;
  return static_cast<BlendMode>(code);
}

std::string_view blendModeName(BlendMode mode) {
  const int code = static_cast<int>(mode);
  return code >= 0 && code < BLEND_MODE_COUNT ? NAMES[static_cast<size_t>(code)] : std::string_view("normal");
}

uint32_t blendPremultiplied(uint32_t destination, uint32_t source, BlendMode mode) {
  const float s[4] = {((source >> 16) & 0xFF) / 255.0f, ((source >> 8) & 0xFF) / 255.0f, (source & 0xFF) / 255.0f,
                      (source >> 24) / 255.0f};
  const float d[4] = {((destination >> 16) & 0xFF) / 255.0f, ((destination >> 8) & 0xFF) / 255.0f,
                      (destination & 0xFF) / 255.0f, (destination >> 24) / 255.0f};
  const float sa = s[3], da = d[3];
  float o[4];
  // Source-over coverage, kept by the modes that set only the three colours.
  o[3] = sa + da * (1 - sa);
  switch (mode) {
    case BlendMode::Add:
      // Sums may pass the alpha and are cut in pack: two pixels of 0x80808080 give alpha 192, so
      // each channel's 255 becomes 192.
      for (int i = 0; i < 3; ++i) o[i] = s[i] + d[i];
      break;
    case BlendMode::Subtract:
      // Negative differences become 0 in pack.
      for (int i = 0; i < 3; ++i) o[i] = d[i] - s[i];
      break;
    case BlendMode::Erase:
      // Runs to 4 to replace the alpha set above too, so colour and alpha shrink together.
      for (int i = 0; i < 4; ++i) o[i] = d[i] * (1 - sa);
      break;
    case BlendMode::Alpha:
      for (int i = 0; i < 4; ++i) o[i] = d[i] * sa;
      break;
    case BlendMode::Invert:
      // The source's colour plays no part: where it is opaque the colour
      // beneath is inverted.
      for (int i = 0; i < 3; ++i) o[i] = sa * (1 - d[i]) + d[i] * (1 - sa);
      break;
    case BlendMode::Multiply:
    case BlendMode::Screen:
    case BlendMode::Lighten:
    case BlendMode::Darken:
    case BlendMode::Difference:
    case BlendMode::Overlay:
    case BlendMode::Hardlight:
      for (int i = 0; i < 3; ++i) {
        // The blend functions need straight colours, hence the division by alpha; a fully
        // transparent pixel counts as black instead of dividing by zero.
        const float cs = sa > 0 ? s[i] / sa : 0, cd = da > 0 ? d[i] / da : 0;
        // Multiply with sa 0.5, straight source 0.4 over opaque 0.5: 0 + 0.25 + 0.5 * 0.2 = 0.35.
        o[i] = s[i] * (1 - da) + d[i] * (1 - sa) + sa * da * separable(mode, cs, cd);
      }
      break;
    default:  // Normal, Layer, Shader
      // The source is already premultiplied, so it is not scaled by its alpha again.
      for (int i = 0; i < 3; ++i) o[i] = s[i] + d[i] * (1 - sa);
      break;
  }
  return pack(o);
}

}  // namespace kit
