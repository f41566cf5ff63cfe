// ScriptImages: the script API's operations on images: making, editing, reading
// and writing bitmap data (ScriptImages.cpp and ScriptImageEdits.cpp),
// registered by name on the Script class by describe(); the game's scripts
// reach them unqualified through the bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace kit {
class BitmapData;
class ColorMatrixFilter;
}  // namespace kit
namespace quorvel::models {
class Actor;
class Font;
}  // namespace quorvel::models

namespace quorvel::api {

struct ScriptImages {
  // While imageApiAutoscale is set, the positions and sizes given to
  // newImage, getSubImage, clearImagePartially, the two mask operations,
  // imageGetPixel, imageSetPixel, drawImageOnImage and drawTextOnImage are
  // game units (times SCALE, truncated); otherwise image pixels. A null
  // image makes an operation do nothing (readers answer 0, "" or null).
  // Colours of fillImage and imageSwapColor are RGB, made opaque; the pixel
  // operations take and give ARGB. Sizes beyond the kit's limits, unsafe
  // file names and malformed text forms are traced and give null.
  using ImageArg = std::shared_ptr<kit::BitmapData>;
  static ImageArg newImage(int32_t width, int32_t height);
  // A copy of the rectangle; a start outside the image or an empty size
  // gives a 1 by 1 opaque white image.
  static ImageArg getSubImage(const ImageArg& img, int32_t x, int32_t y, int32_t width, int32_t height);
  static ImageArg getImageForActor(const std::shared_ptr<models::Actor>& actor);
  // "assets/data/" + fileName, read afresh (never the cached image).
  static ImageArg getExternalImage(const std::string& fileName);
  static ImageArg captureScreenshot();
  static void clearImage(const ImageArg& img);
  static void clearImagePartially(const ImageArg& img, int32_t x, int32_t y, int32_t width, int32_t height);
  static void fillImage(const ImageArg& img, int32_t color);
  // Erases the image where the mask, placed at (x, y), is opaque.
  static void clearImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y);
  // The mask's alpha, placed at (x, y), becomes the image's alpha there.
  static void retainImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y);
  static void filterImage(const ImageArg& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter);
  static void flipImageHorizontal(const ImageArg& img);
  static void flipImageVertical(const ImageArg& img);
  // A scaled copy (scales 1 and smoothing on when a call leaves them out).
  static ImageArg resizeImage(const ImageArg& img, double xScale = 1, double yScale = 1, bool smoothing = true);
  // blendMode: null, a kit blend mode code or its lower-case name.
  static void drawImageOnImage(const ImageArg& source, const ImageArg& dest, int32_t x, int32_t y,
                               const runtime::Dynamic& blendMode);
  // With the font's own colours, letter spacing and scale.
  static void drawTextOnImage(const ImageArg& img, const std::string& text, int32_t x, int32_t y,
                              const std::shared_ptr<models::Font>& font);
  static int32_t imageGetPixel(const ImageArg& img, int32_t x, int32_t y);
  // Under autoscale one game unit is a SCALE by SCALE block of pixels.
  static void imageSetPixel(const ImageArg& img, int32_t x, int32_t y, int32_t color);
  // Only pixels exactly the opaque old colour change.
  static void imageSwapColor(const ImageArg& img, int32_t oldColor, int32_t newColor);
  // "width;height;" and the Base64 of the A, R, G, B bytes, row by row.
  static std::string imageToText(const ImageArg& img);
  static ImageArg imageFromText(const std::string& text);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
