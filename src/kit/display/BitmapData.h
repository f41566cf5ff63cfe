// BitmapData: an image held in CPU memory as 32-bit ARGB pixels (not
// premultiplied), with PNG decoding and encoding (stb) and a GL texture
// uploaded lazily by the renderer when the image is drawn.
//
// Depends on: runtime, geometry, stb. Does not: need a GL context (the
// texture is only made when the renderer draws it).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace kit {

class GLTexture;
class ColorMatrixFilter;

class BitmapData : public runtime::Object {
  HELIX_CLASS(BitmapData)
 public:
  // A fully transparent or opaque image filled with `fillColor` (ARGB; an
  // opaque image ignores the alpha byte). Sizes below 0 count as 0.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData() override;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return Rectangle(0, 0, width_, height_); }

  // Outside the image: 0.
  uint32_t getPixel32(int x, int y) const;
  int32_t getPixel(int x, int y) const { return static_cast<int32_t>(getPixel32(x, y) & 0xFFFFFF); }
  // Outside the image: nothing happens.
  void setPixel32(int x, int y, uint32_t argb);
  void setPixel(int x, int y, int32_t rgb);
  void fillRect(const Rectangle& area, uint32_t argb);
  std::shared_ptr<BitmapData> clone() const;
  // Passes every pixel through a colour-matrix filter, in place (an opaque
  // image stays opaque).
  void applyFilter(const ColorMatrixFilter& filter);
  // Frees the pixels; the image is 0 by 0 afterwards.
  void dispose();
  // Whether the image still holds its pixel buffer (false once disposed).
  bool readable() const { return readable_; }

  const std::vector<uint32_t>& pixels() const { return pixels_; }
  // Changes each time the pixels change (the renderer re-uploads then).
  uint64_t version() const { return version_; }
  GLTexture& texture();

  // A decoded PNG (or any format stb reads), or null when the bytes are not
  // an image.
  static std::shared_ptr<BitmapData> fromBytes(std::span<const uint8_t> bytes);
  // The file decoded, or null when it is missing or not an image.
  static std::shared_ptr<BitmapData> fromFile(const std::string& path);
  // The image as PNG bytes.
  std::vector<uint8_t> encodePNG() const;

 private:
  int width_, height_;
  bool transparent_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
  bool readable_ = true;
  std::unique_ptr<GLTexture> texture_;
};
using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace kit
