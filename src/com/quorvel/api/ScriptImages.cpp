// The script API's image operations that make and read images: blank
// images, copies of parts, images of actors, of files and of the screen,
// pixel reads and writes, and the text form of an image. The in-place edits
// are in ScriptImageEdits.cpp.
#include <charconv>
#include <string>
#include <string_view>

#include "com/quorvel/api/ScriptImageUnits.h"
#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/engine/Engine.h"

#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;
using namespace image_units;

namespace {

// A new image, or null after a trace when the kit refuses the size (a
// script's numbers must not stop the game).
ScriptImages::ImageArg makeImage(const char* op, int64_t width, int64_t height, bool transparent, uint32_t fill) {
  // The sizes arrive as 64-bit values so that huge ones are caught before the casts to int below
  // could wrap them. The sides are tested first, which keeps the product from overflowing for
  // large sizes.
  if (width > kit::BitmapData::MAX_SIDE || height > kit::BitmapData::MAX_SIDE ||
      width * height > kit::BitmapData::MAX_PIXELS) {
    runtime::trace(std::string(op) + ": an image of " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels is too large");
    return nullptr;
  }
  try {
    // The kit may still refuse a size that passed the limits; its error becomes a trace and a
    // null, so callers must check the result.
    return std::make_shared<kit::BitmapData>(static_cast<int>(width), static_cast<int>(height), transparent, fill);
  } catch (const runtime::Error& e) {
    runtime::trace(std::string(op) + ": " + e.what());
    return nullptr;
  }
}

constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFF;

// A file name a script gives must stay inside the game's data folder: no
// absolute path, no parent step, no control character, and no ':' (which
// would pick another asset library).
bool safeDataFileName(std::string_view name) {
  // The first character is tested only after the empty check, since front() on an empty view is
  // undefined.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  for (unsigned char ch : name)
    if (ch < 32 || ch == 127 || ch == ':' || ch == '\\') return false;
  // Compares whole path pieces, so "a/../b.png" is refused while "a..b.png" passes.
  size_t start = 0;
  while (start <= name.size()) {
    // Without a further slash find() gives npos, and min() turns that into the end of the name;
    // start then passes the size and the loop ends.
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// A whole decimal number, or 0 when the piece is missing or unreadable.
int64_t wholeNumber(std::string_view piece) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The number must fill the whole piece: "12x" gives 0, not 12. A minus sign is read, so "-5"
  // gives -5, and the caller has to refuse sizes below 1.
  if (error != std::errc() || end != piece.data() + piece.size()) return 0;
  return value;
}

}  // namespace

ScriptImages::ImageArg ScriptImages::newImage(int32_t width, int32_t height) {
  // Negative sizes become 0 before they reach makeImage, which decides what the kit accepts.
  return makeImage("newImage", std::max<int64_t>(0, scaled(width)), std::max<int64_t>(0, scaled(height)), true, 0);
}

ScriptImages::ImageArg ScriptImages::getSubImage(const ImageArg& img, int32_t x, int32_t y, int32_t width,
                                                 int32_t height) {
  const int64_t sx = scaled(x), sy = scaled(y), sw = scaled(width), sh = scaled(height);
  // A missing source, a start outside it or an empty size gives a single white pixel instead of
  // null, so a script can go on using the result.
  if (!img || sx < 0 || sy < 0 || sw < 1 || sh < 1 || sx >= img->width() || sy >= img->height())
    return makeImage("getSubImage", 1, 1, true, OPAQUE_WHITE);
  // The copy has the size asked for even where it runs past the source, and those parts stay
  // white. From an image 10 wide, x 8 and width 5 give two copied columns and three white ones.
  auto copy = makeImage("getSubImage", sw, sh, true, OPAQUE_WHITE);
  // A size too large for the kit has been traced by now and falls back to the same single pixel.
  if (!copy) return makeImage("getSubImage", 1, 1, true, OPAQUE_WHITE);
  copy->copyPixels(*img, rectOf(sx, sy, sw, sh), pointOf(0, 0));
  return copy;
}

ScriptImages::ImageArg ScriptImages::getImageForActor(const std::shared_ptr<models::Actor>& actor) {
  if (!actor) return nullptr;
  return actor->getCurrentImage().as<kit::BitmapData>();
}

ScriptImages::ImageArg ScriptImages::getExternalImage(const std::string& fileName) {
  // Checked before the name is joined to the folder path, since afterwards a parent step could
  // lead out of it.
  if (!safeDataFileName(fileName)) {
    runtime::trace("getExternalImage: refused the file name \"" + traceable(fileName) +
                   "\": it must be a relative path inside the game's data folder");
    return nullptr;
  }
  auto image = kit::Assets::getBitmapData("assets/data/" + fileName, false);
  if (!image) runtime::trace("getExternalImage: no image assets/data/" + fileName);
  return image;
}

ScriptImages::ImageArg ScriptImages::captureScreenshot() {
  auto stage = engine::Engine::s.stage;
  // A missing stage and a snapshot that gives nothing both arrive as null and share one trace.
  auto shot = stage ? stage->snapshot() : nullptr;
  if (!shot) runtime::trace("captureScreenshot: there is no stage to capture");
  return shot;
}

int32_t ScriptImages::imageGetPixel(const ImageArg& img, int32_t x, int32_t y) {
  if (!img) return 0;
  const int64_t sx = scaled(x), sy = scaled(y);
  // Compared in 64 bits, so the casts to int below fit. A read outside gives 0, which is also what
  // a fully transparent black pixel reads as.
  if (sx < 0 || sy < 0 || sx >= img->width() || sy >= img->height()) return 0;
  // With autoscale this is the top-left pixel of the unit's block: at scale 2, unit 3 reads pixel
  // 6, while imageSetPixel fills 6 and 7. The result is signed, so opaque black reads as
  // -16777216.
  return static_cast<int32_t>(img->getPixel32(static_cast<int>(sx), static_cast<int>(sy)));
}

void ScriptImages::imageSetPixel(const ImageArg& img, int32_t x, int32_t y, int32_t color) {
  if (!img) return;
  // Unlike fillImage, the alpha is taken as given: 0x00FF0000 writes a fully transparent pixel.
  const uint32_t argb = static_cast<uint32_t>(color);
  const double scale = settings::EngineSettings::s.SCALE;
  // Here one unit is exactly one pixel, so no block is needed.
  if (!Script::s.imageApiAutoscale || scale == 1) {
    img->setPixel32(x, y, argb);
    return;
  }
  // One game unit is a block of image pixels; only the part inside the
  // image is visited, so a far-off unit costs nothing.
  const int64_t left = std::max<int64_t>(0, scaledBy(x, scale));
  const int64_t top = std::max<int64_t>(0, scaledBy(y, scale));
  // The block ends where the next unit starts, so neighbours meet without gap or overlap: at scale
  // 1.5, unit 0 is pixel 0, unit 1 is pixels 1 and 2, unit 2 is pixel 3. Widening x before adding
  // 1 avoids overflow at the largest int32.
  const int64_t right = std::min<int64_t>(img->width(), scaledBy(int64_t(x) + 1, scale));
  const int64_t bottom = std::min<int64_t>(img->height(), scaledBy(int64_t(y) + 1, scale));
  for (int64_t row = top; row < bottom; ++row)
    for (int64_t col = left; col < right; ++col) img->setPixel32(static_cast<int>(col), static_cast<int>(row), argb);
}

std::string ScriptImages::imageToText(const ImageArg& img) {
  // imageFromText refuses an empty text, so a null image comes back as null.
  if (!img) return "";
  // Width, height and Base64 pixels, parted by semicolons: an image of 2 by 1 gives "2;1;" and 12
  // characters for its 8 bytes. imageFromText reads this same layout, so the two must change
  // together.
  return std::to_string(img->width()) + ";" + std::to_string(img->height()) + ";" +
         ScriptText::toBase64(img->getPixels(img->rect()));
}

ScriptImages::ImageArg ScriptImages::imageFromText(const std::string& text) {
  // The pieces are views into the text, so nothing is copied until the pixels are decoded.
  std::string_view rest(text);
  std::string_view pieces[3];
  for (int i = 0; i < 3; ++i) {
    // Only the first two pieces end at a semicolon; the third takes all that is left. When a
    // semicolon is missing, the later pieces are empty, and an empty height reads as 0 and is
    // refused.
    const size_t cut = i < 2 ? rest.find(';') : std::string_view::npos;
    pieces[i] = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  const int64_t width = wholeNumber(pieces[0]), height = wholeNumber(pieces[1]);
  // The size is checked before anything is allocated: a text form comes
  // from saves and the network.
  if (width < 1 || height < 1 || width > kit::BitmapData::MAX_SIDE || height > kit::BitmapData::MAX_SIDE ||
      width * height > kit::BitmapData::MAX_PIXELS) {
    runtime::trace("imageFromText: not an image size: \"" + traceable(pieces[0]) + "\" by \"" + traceable(pieces[1]) +
                   "\"");
    return nullptr;
  }
  // Four bytes for each pixel, in 64 bits.
  const int64_t expected = 4 * width * height;
  // Base64 gives 3 bytes for 4 characters: a text far too long or short is
  // refused before decoding.
  const int64_t encodedMax = (expected + 2) / 3 * 4;
  // Base64 rounds up to whole groups: 8 bytes need 12 characters, and one more group of 4 is
  // tolerated. This only bounds the decoding work; a text that is too short, or slightly too long,
  // is caught by the byte count further down.
  if (static_cast<int64_t>(pieces[2].size()) > encodedMax + 4) {
    runtime::trace("imageFromText: the pixel text is longer than a " + std::to_string(width) + " by " +
                   std::to_string(height) + " image needs");
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = ScriptText::fromBase64(std::string(pieces[2]));
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("imageFromText: the pixels are not Base64: ") + e.what());
    return nullptr;
  }
  // The count must match exactly, so setPixels below gets neither too few nor too many bytes for
  // the rectangle.
  if (static_cast<int64_t>(bytes.size()) != expected) {
    runtime::trace("imageFromText: " + std::to_string(bytes.size()) + " pixel bytes for a " + std::to_string(width) +
                   " by " + std::to_string(height) + " image, which needs " + std::to_string(expected));
    return nullptr;
  }
  auto image = makeImage("imageFromText", width, height, true, 0);
  // makeImage may still have given null, after its own trace.
  if (image) image->setPixels(image->rect(), bytes);
  return image;
}

void ScriptImages::describe(runtime::ClassBuilder<Script>& c) {
  // Also registers the in-place edits. Operations that take a colour go through colorArg, because
  // a script may pass one as a float: 4278190080.0 becomes the bits 0xFF000000, where a plain
  // int32 argument could not hold that number.
  c.staticMethod("newImage", &ScriptImages::newImage)
      .staticMethod("getSubImage", &ScriptImages::getSubImage)
      .staticMethod("getImageForActor", &ScriptImages::getImageForActor)
      .staticMethod("getExternalImage", &ScriptImages::getExternalImage)
      .staticMethod("captureScreenshot", &ScriptImages::captureScreenshot)
      .staticMethod("clearImage", &ScriptImages::clearImage)
      .staticMethod("clearImagePartially", &ScriptImages::clearImagePartially)
      .staticMethod(
          "fillImage", +[](const ImageArg& img, const Dynamic& color) { fillImage(img, colorArg(color)); })
      .staticMethod("clearImageUsingMask", &ScriptImages::clearImageUsingMask)
      .staticMethod("retainImageUsingMask", &ScriptImages::retainImageUsingMask)
      .staticMethod("filterImage", &ScriptImages::filterImage)
      .staticMethod("flipImageHorizontal", &ScriptImages::flipImageHorizontal)
      .staticMethod("flipImageVertical", &ScriptImages::flipImageVertical)
      .staticMethod(
          "resizeImage",
          +[](const ImageArg& img, const Dynamic& xScale, const Dynamic& yScale, const Dynamic& smoothing) {
            // A null scale keeps that side's size, and smoothing is on unless the script passes a
            // false value.
            return resizeImage(img, xScale.isNull() ? 1.0 : xScale.toFloat(), yScale.isNull() ? 1.0 : yScale.toFloat(),
                               smoothing.isNull() || smoothing.toBool());
          })
      .staticMethod("drawImageOnImage", &ScriptImages::drawImageOnImage)
      .staticMethod("drawTextOnImage", &ScriptImages::drawTextOnImage)
      .staticMethod("imageGetPixel", &ScriptImages::imageGetPixel)
      .staticMethod(
          "imageSetPixel", +[](const ImageArg& img, int32_t x, int32_t y,
                               const Dynamic& color) { imageSetPixel(img, x, y, colorArg(color)); })
      .staticMethod(
          "imageSwapColor",
          +[](const ImageArg& img, const Dynamic& oldColor, const Dynamic& newColor) {
            // Both colours are converted the same way, so an integer and a float form of one
            // colour match the same pixels.
            imageSwapColor(img, colorArg(oldColor), colorArg(newColor));
          })
      .staticMethod("imageToText", &ScriptImages::imageToText)
      .staticMethod("imageFromText", &ScriptImages::imageFromText);
}

}  // namespace quorvel::api
