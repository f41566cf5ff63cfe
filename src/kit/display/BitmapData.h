// BitmapData: an image held in CPU memory as 32-bit ARGB pixels (not
// premultiplied), with PNG decoding and encoding (stb) and a GL texture
// uploaded lazily by the renderer when the image is drawn. The pixel
// operations (copies, channel copies, thresholds, byte access) and `draw`,
// which composites a display object or another image with a transform,
// colour transform, blend mode and clip, all run on the CPU.
//
// An image can drop its CPU copy once its texture is on the GPU (it is then
// drawn from the texture but not readable), or live on the GPU only. Such
// an image given a texture source (the file it was cut from) gets its
// texture again from there when a new GL context has lost it. It keeps
// what drawing needs of its pixels without them: whether they are all
// opaque and the box of those that are not fully transparent, looked at
// before the CPU copy goes or as the rows stream into the texture, and
// known while the texture holds them. The
// renderer can also draw into an image's texture; the CPU copy then takes
// the texture's pixels up (read back) the next time it is read or written,
// so every operation sees the newest pixels wherever they were drawn.
//
// Depends on: runtime, geometry, stb. Does not: need a GL context (the
// texture is only made when the renderer draws it or when asked to upload).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/display/BlendMode.h"
#include "kit/display/PngReader.h"
#include "kit/display/ScrollClip.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace kit {

class BitmapData;
class GLTexture;
class ColorMatrixFilter;
class ColorTransform;
class DisplayObject;
class Matrix;

// Where the pixels of an image that lives on the GPU only are read again
// when a new GL context has lost its texture (the image file it was cut
// from). One source may serve several images and restore them together.
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  // Uploads `image`'s texture again in the current context (and may do so
  // for the other images it serves); leaves it without one when it cannot.
  virtual void restore(BitmapData& image) = 0;
};

// Channel flags, as the display kit numbers them.
enum class BitmapChannel : uint32_t { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

class BitmapData : public runtime::Object {
  HELIX_CLASS(BitmapData)
 public:
  // The largest image made: a side and a pixel count.
  static constexpr int MAX_SIDE = 16384;
  static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;
  // A fully transparent or opaque image filled with `fillColor` (ARGB; an
  // opaque image ignores the alpha byte). Sizes below 0 count as 0; sizes
  // above the limits are a text error.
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
  // Whether the image still holds its pixel buffer (false once disposed or
  // once the CPU copy is dropped).
  bool readable() const { return readable_; }

  // Copies `sourceRect` of `source` to `destPoint` (both clipped to the
  // images). Without merge the copied pixels replace the destination's;
  // with merge they are composited over it. An alpha bitmap multiplies the
  // copied pixels' alpha by its own alpha at `alphaPoint` + the offset into
  // the source rectangle (outside the alpha bitmap: 0). Copying an image
  // onto itself reads the source as it was before the copy.
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  const BitmapData* alphaBitmap = nullptr, const Point& alphaPoint = Point(), bool mergeAlpha = false);
  // Copies one channel of `source` into one channel of this image.
  void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                   BitmapChannel sourceChannel, BitmapChannel destChannel);
  // Composites `source` (and its subtree; its own position, scale, rotation
  // and alpha are ignored, as is its colour transform, but its children's
  // count) through `matrix`, `colorTransform` and `blendMode`, limited to
  // `clipRect` (in this image's space), sampling bitmaps bilinearly when
  // `smoothing`. Null arguments mean identity, none and the whole image.
  // Unreadable sources draw nothing.
  void draw(const DisplayObject& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
            BlendMode blendMode = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
            BlendMode blendMode = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);
  // Tests each pixel of `sourceRect` of `source` (masked by `mask`) against
  // `threshold` (masked too) with `operation` ("<", "<=", ">", ">=", "==",
  // "!="); a pixel that passes becomes `color` at `destPoint` + its offset,
  // one that fails is copied from the source when `copySource` (else left).
  // Returns how many passed. An unknown operation is a text error.
  int threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                const std::string& operation, uint32_t threshold, uint32_t color = 0, uint32_t mask = 0xFFFFFFFF,
                bool copySource = false);
  // The pixels of `rect` (clipped to the image) as A, R, G, B bytes, row by
  // row.
  std::vector<uint8_t> getPixels(const Rectangle& rect) const;
  // Sets the pixels of `rect` (clipped) from A, R, G, B bytes, row by row.
  // Bytes too few for the rectangle are a text error and change nothing.
  void setPixels(const Rectangle& rect, std::span<const uint8_t> bytes);

  // Whether every pixel is opaque: an opaque image, one made with an opaque
  // fill and only painted over since, or one whose pixels were all found
  // opaque (looked at once per change, on the CPU, or as a GPU-only
  // image's rows went into its texture). A GPU-only image without its
  // texture in the current context draws nothing, so is not opaque.
  bool opaque() const;
  // The smallest box holding every pixel that is not fully transparent
  // (empty when none is); the whole image when the CPU does not know its
  // pixels (newer on the GPU, unreadable and not looked at before) or they
  // are still the fill it was made with. Looked at once per change.
  PixelBox visibleBounds() const;

  // GPU side. Uploads the pixels to the texture now (a GL context must be
  // current); a text error when the image is larger than the GL texture
  // limit. With `dropSoftwareBuffer` the CPU copy is then dropped.
  void uploadTexture(bool dropSoftwareBuffer);
  // Drops the CPU copy: the image keeps its size, its texture and what
  // opaque() and visibleBounds() say, can still be drawn by the renderer,
  // but reads as empty and ignores writes.
  void disposeSoftwareBuffer();
  // Whether the CPU copy was dropped (the image lives on the GPU only).
  bool softwareBufferDropped() const { return softwareDropped_; }
  // Where the texture comes from again once the CPU copy is dropped and a
  // new GL context has lost it; without one such an image draws nothing
  // then. Dropped with the image's pixels by dispose.
  void setTextureSource(std::shared_ptr<TextureSource> source) { textureSource_ = std::move(source); }
  // The renderer's side: a GPU-only image with a source but no texture in
  // the current context, which restoreTexture makes again.
  bool textureLost() const;
  void restoreTexture();
  // The source's side: uploads `pixels` (an image of this one's size) as
  // this image's texture, which stays GPU-only, and takes its opacity and
  // visible box. False when the sizes differ or the texture cannot be made.
  bool uploadRestored(const BitmapData& pixels);
  // The same a band of rows at a time, for pixels never whole in memory:
  // the texture made ready for this image's size, or null when it cannot
  // be; uploadRestoredRows as GLTexture::uploadRows, each pixel of the
  // image given at most once (those never given are transparent); then
  // endRestoredRows, `complete` once every row is in (otherwise the
  // texture stays lost). The rows' opacity and visible box are looked at
  // on the way.
  GLTexture* beginRestoredRows();
  void uploadRestoredRows(const uint32_t* argb, int x, int y, int width, int rows, int rowLength);
  void endRestoredRows(bool complete);
  // Uploads empty (transparent) data into the image's texture.
  void clearTexture();
  // A size by size image whose pixels live only on the GPU, cleared; not
  // readable. Sizes below 1 or above the GL texture limit are a text error.
  static std::shared_ptr<BitmapData> createGPUTexture(int size);

  const std::vector<uint32_t>& pixels() const {
    takeUpGPUPixels();
    return pixels_;
  }
  // Changes each time the pixels change (the renderer re-uploads then).
  uint64_t version() const { return version_; }
  GLTexture& texture();

  // Drawing on the GPU (the renderer's side). The texture, holding this
  // image's pixels, ready to be drawn into; null when it cannot be (no GL
  // context, an empty, unreadable or too large image). With
  // `replacesEveryPixel` the draw to come hides what the image holds, so
  // the texture need not take it up first.
  GLTexture* textureForDrawing(bool replacesEveryPixel = false);
  // After a draw into that texture: it holds the newest pixels; whether
  // the draw left every pixel as opaque as it found it (no erasing).
  void drewOnGPU(bool keptOpacity);
  // Whether the texture holds newer pixels than the CPU copy.
  bool newerOnGPU() const { return gpuNewer_; }
  // What to upload when the texture is behind the CPU copy: the pixels, or
  // null when the texture holds the newest ones (or the image is unreadable).
  const uint32_t* uploadPixels() const {
    if (gpuNewer_ || !readable_) return nullptr;
    takeUpGPUPixels();
    return pixels_.data();
  }

  // A decoded PNG (the only format read), or null when the bytes are not a
  // whole PNG image. An image whose header claims a size above the limits
  // (those of a new image, and the pixels of a decoded one in
  // kit/system/FileLimits.h) is a text error, given before any pixel is
  // decoded.
  static std::shared_ptr<BitmapData> fromBytes(std::span<const uint8_t> bytes);
  // The file decoded, or null when it is missing or empty. A text error
  // naming the file when it is larger than an image file may be, is not a
  // PNG, is damaged or cut off, or claims too many pixels.
  static std::shared_ptr<BitmapData> fromFile(const std::string& path);
  // As fromFile, but a file that is not a PNG or is damaged gives no image
  // and its problem (naming the file) instead of an error; too large a file
  // or image is still a text error.
  struct FromFile {
    std::shared_ptr<BitmapData> image;
    std::string problem;
  };
  static FromFile readFile(const std::string& path);
  // As readFile, but the pixels are left in the file: a reader ready for
  // them, its header read. The same problems and text errors as readFile,
  // but a damage past the header shows only as the pixels are read.
  struct OpenedFile {
    std::unique_ptr<PngReader> reader;
    std::string problem;
  };
  static OpenedFile openFile(const std::string& path);
  // All pixels `reader` has left to read as a new image; null when the file
  // turns out damaged (the reader tells why).
  static std::shared_ptr<BitmapData> decodeAll(PngReader& reader);
  // The width and height the header of the PNG file at `path` gives,
  // without decoding its pixels: for images whose pixels are read only
  // when they are first drawn. Not `found` and no problem: no such file. A
  // size no image of the game may have is a text error, as in a decode.
  struct SizeFromFile {
    bool found = false;
    int width = 0, height = 0;
    std::string problem;
  };
  static SizeFromFile readFileSize(const std::string& path);
  // The image as PNG bytes.
  std::vector<uint8_t> encodePNG() const;

 private:
  // A reader of the PNG `bytes` (signature checked), whose header claims no
  // size beyond the limits (a text error otherwise); `name` is the file or
  // source for the errors.
  static std::unique_ptr<PngReader> openPNG(std::vector<uint8_t> bytes, const std::string& name);
  // Makes the CPU copy current: the fill of a fresh image, or the
  // texture's pixels read back when they are newer.
  void takeUpGPUPixels() const;
  // What a restore found of the pixels now in the texture.
  void tookRestored(bool opaque, const PixelBox& visible);

  int width_, height_;
  bool transparent_;
  // Made and filled in from the texture by takeUpGPUPixels, also on reads.
  mutable std::vector<uint32_t> pixels_;
  mutable bool gpuNewer_ = false;
  enum class Opacity : uint8_t { Unknown, Opaque, NotOpaque };
  // Unknown after a change on the CPU, until opaque() looks.
  mutable Opacity opacity_ = Opacity::Unknown;
  // visibleBounds() as of `boundsVersion_` (0: not looked at).
  mutable PixelBox bounds_;
  mutable uint64_t boundsVersion_ = 0;
  // Whether every pixel still holds the fill it was made with: the texture
  // is then painted with it instead of uploaded.
  bool uniform_ = false;
  uint32_t uniformColor_ = 0;
  uint64_t version_ = 1;
  bool readable_ = true;
  bool softwareDropped_ = false;
  // What the rows of a restore in bands showed so far: how many of their
  // pixels are opaque, and the box of those not fully transparent.
  int64_t restoredOpaque_ = 0;
  PixelBox restoredVisible_;
  std::unique_ptr<GLTexture> texture_;
  std::shared_ptr<TextureSource> textureSource_;
};
using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace kit
