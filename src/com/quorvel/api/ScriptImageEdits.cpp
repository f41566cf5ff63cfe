// The script API's image operations that change an image in place (or
// make a changed copy): clearing, filling, masks, filters, flips,
// resizing, drawing one image or a text onto another, swapping a colour.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "com/quorvel/api/ScriptImageUnits.h"
#include "com/quorvel/api/ScriptImages.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Font.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/geom/Matrix.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;
using namespace image_units;

namespace {

// Changes the pixels of the image it is given; only resizeImage leaves its source alone and
// returns a new one. Positions and sizes from scripts go through scaled() to become image pixels,
// and a missing image or mask makes an operation do nothing. Rectangles and points for the kit
// come from rectOf() and pointOf(), which refill one shared object each, so a call may hold only
// one result of each at a time.
constexpr uint32_t OPAQUE = 0xFF000000;

// Drops whatever alpha the script passed and sets it to full: 0x00FF8040 and 0x80FF8040 both
// become 0xFFFF8040.
uint32_t opaque(int32_t rgb) { return (static_cast<uint32_t>(rgb) & 0xFFFFFF) | OPAQUE; }

// Null draws normally; a code or a lower-case name picks a kit mode; any
// other value is traced and draws normally.
std::pair<bool, kit::BlendMode> blendModeOf(const Dynamic& mode) {
  // The bool says whether the script named a mode at all; drawImageOnImage needs it because an
  // explicit Normal takes another path than a null.
  if (mode.isNull()) return {false, kit::BlendMode::Normal};
  if (mode.isNumber()) return {true, kit::blendModeFromCode(mode.toInt())};
  if (mode.isString()) {
    for (int code = 0; code < kit::BLEND_MODE_COUNT; ++code)
      if (kit::blendModeName(static_cast<kit::BlendMode>(code)) == mode.asString())
        return {true, static_cast<kit::BlendMode>(code)};
  }
  // An unknown value counts as not given, so the draw still happens, through the same path as
  // null.
  runtime::trace("drawImageOnImage: not a blend mode: " + traceable(mode.toString()));
  return {false, kit::BlendMode::Normal};
}

// Writes the mirrored pixels back; rows swap in place, so no second image.
void mirror(kit::BitmapData& img, bool horizontal) {
  // Stopping at the middle matters: going the full length would swap each pair twice and restore
  // the image. With a width of 5, columns 0 and 1 trade with 4 and 3, and column 2 stays.
  const int w = img.width(), h = img.height();
  if (horizontal) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x) {
        // Held in a local because the next line overwrites it.
        const uint32_t left = img.getPixel32(x, y);
        img.setPixel32(x, y, img.getPixel32(w - 1 - x, y));
        img.setPixel32(w - 1 - x, y, left);
      }
    return;
  }
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t top = img.getPixel32(x, y);
      img.setPixel32(x, y, img.getPixel32(x, h - 1 - y));
      img.setPixel32(x, h - 1 - y, top);
    }
}

}  // namespace

void ScriptImages::clearImage(const ImageArg& img) {
  if (img) img->fillRect(img->rect(), 0);
}

void ScriptImages::clearImagePartially(const ImageArg& img, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!img) return;
  // Position and size are scaled separately, each truncated: with autoscale at 1.5, a value of 3
  // becomes 4 pixels.
  img->fillRect(rectOf(double(scaled(x)), double(scaled(y)), double(scaled(width)), double(scaled(height))), 0);
}

void ScriptImages::fillImage(const ImageArg& img, int32_t color) {
  if (img) img->fillRect(img->rect(), opaque(color));
}

void ScriptImages::clearImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y) {
  if (!img || !mask) return;
  // Erasing with the mask over the image gives what composing the two in
  // a layer and copying the result back gives: alpha · (1 − mask alpha)
  // under the mask, the rest untouched.
  const kit::Matrix at(1, 0, 0, 1, double(scaled(x)), double(scaled(y)));
  img->draw(*mask, &at, nullptr, kit::BlendMode::Erase);
}

void ScriptImages::retainImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y) {
  if (!img || !mask) return;
  // The mask's alpha replaces the image's own and the colours stay. Pixels the mask's rectangle
  // does not reach keep their alpha.
  img->copyChannel(*mask, mask->rect(), pointOf(double(scaled(x)), double(scaled(y))), kit::BitmapChannel::Alpha,
                   kit::BitmapChannel::Alpha);
}

void ScriptImages::filterImage(const ImageArg& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter) {
  if (img && filter) img->applyFilter(*filter);
}

void ScriptImages::flipImageHorizontal(const ImageArg& img) {
  if (img) mirror(*img, true);
}

void ScriptImages::flipImageVertical(const ImageArg& img) {
  if (img) mirror(*img, false);
}

ScriptImages::ImageArg ScriptImages::resizeImage(const ImageArg& img, double xScale, double yScale, bool smoothing) {
  if (!img) return nullptr;
  // A negative scale would give a negative side, so it is held at 0.
  const int64_t width = std::max<int64_t>(0, scaledBy(img->width(), xScale));
  const int64_t height = std::max<int64_t>(0, scaledBy(img->height(), yScale));
  // Tested in 64 bits, before the casts to int. The product is only computed once both sides are
  // within MAX_SIDE, so it cannot overflow.
  if (width > kit::BitmapData::MAX_SIDE || height > kit::BitmapData::MAX_SIDE ||
      width * height > kit::BitmapData::MAX_PIXELS) {
    runtime::trace("resizeImage: an image of " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels is too large");
    return nullptr;
  }
  auto resized = std::make_shared<kit::BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0);
  // Uses the exact factors, not the truncated size: 10 pixels at 0.25 draw 2.5 wide into an image
  // of 2, and the rest is cut off.
  const kit::Matrix scale(xScale, 0, 0, yScale, 0, 0);
  resized->draw(*img, &scale, nullptr, kit::BlendMode::Normal, nullptr, smoothing);
  return resized;
}

void ScriptImages::drawImageOnImage(const ImageArg& source, const ImageArg& dest, int32_t x, int32_t y,
                                    const Dynamic& blendMode) {
  const double dx = double(scaled(x)), dy = double(scaled(y));
  if (!source || !dest) return;
  const auto [given, mode] = blendModeOf(blendMode);
  // An explicit Normal copies pixels, with the last argument merging alpha so that transparent
  // parts of the source let the destination show. Null and the other modes go through draw().
  if (given && mode == kit::BlendMode::Normal) {
    dest->copyPixels(*source, rectOf(0, 0, source->width(), source->height()), pointOf(dx, dy), nullptr, kit::Point(),
                     true);
    return;
  }
  const kit::Matrix at(1, 0, 0, 1, dx, dy);
  dest->draw(*source, &at, nullptr, mode, nullptr, false);
}

void ScriptImages::drawTextOnImage(const ImageArg& img, const std::string& text, int32_t x, int32_t y,
                                   const std::shared_ptr<models::Font>& font) {
  if (!img || !font) return;
  // An unloaded font draws with the default font at scale 1.
  auto bitmapFont = font->font ? font->font : models::Font::defaultFont;
  // The scale belongs to the font's own bitmap font, so it is dropped together with it.
  const double fontScale = font->font ? font->fontScale : 1.0;
  if (!bitmapFont) {
    runtime::trace("drawTextOnImage: the font has no bitmap font to draw with");
    return;
  }
  // scaled() may exceed 32 bits (two thousand million at scale 4, say); clamping keeps a far-off
  // position far off, where a plain cast could wrap it back into view.
  const auto pen = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  bitmapFont->renderToImg(*img, text, 0, 1.0, pen(scaled(x)), pen(scaled(y)), font->letterSpacing, fontScale, false);
}

void ScriptImages::imageSwapColor(const ImageArg& img, int32_t oldColor, int32_t newColor) {
  if (!img) return;
  // The full mask compares alpha too, so only fully opaque pixels of the old colour change:
  // swapping red leaves 0x80FF0000 as it is. The final false leaves pixels that do not match
  // untouched.
  img->threshold(*img, img->rect(), kit::Point(), "==", opaque(oldColor), opaque(newColor), 0xFFFFFFFF, false);
}

}  // namespace quorvel::api
