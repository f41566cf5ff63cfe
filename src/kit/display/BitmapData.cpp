/*
 * Keeps an image as ARGB words, as a GL texture or as both, and tracks which copy is current. CPU
 * code calls takeUpGPUPixels first, then changes the words, raises version_ and resets opacity_
 * and uniform_. GPU drawing asks textureForDrawing for a target and reports back through
 * drewOnGPU, which marks the texture as the newer copy. Once the words are dropped, readable_
 * stays false, and a lost texture is filled again by the image's texture source. PNG files have
 * their claimed size checked before they are decoded.
 */
#include "kit/display/BitmapData.h"

#include "kit/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "kit/system/FileLimits.h"

// PNG is the only image format the game ships, and the only one read
// (libpng, in kit/display/PngReader): a file of another format under a
// ".png" name is refused by its signature.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "kit/display/DisplayObject.h"
#include "kit/display/SoftwareCompositor.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/gl/GLTexture.h"
#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(BitmapData, "kit.display.BitmapData", runtime::Object) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     // A script may leave out the last two arguments: the image then supports transparency and is
     // filled with opaque white.
     return std::make_shared<BitmapData>(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1),
                                         a.size() > 2 ? a[2].toBool() : true,
                                         a.size() > 3 ? static_cast<uint32_t>(a[3].toInt()) : 0xFFFFFFFFu);
   })
      .property(
          "width", [](BitmapData& b) { return b.width(); },
          [](BitmapData&, const runtime::Dynamic&) { runtime::throwText("Field width of BitmapData is read-only"); })
      .property(
          "height", [](BitmapData& b) { return b.height(); },
          [](BitmapData&, const runtime::Dynamic&) { runtime::throwText("Field height of BitmapData is read-only"); })
      .rawMethod("getPixel",
                 [](BitmapData& b, runtime::Args a) {
                   return runtime::Dynamic(b.getPixel(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1)));
                 })
      .rawMethod("getPixel32",
                 [](BitmapData& b, runtime::Args a) {
                   // Scripts get the colour as a signed 32-bit number, so opaque white,
                   // 0xFFFFFFFF, arrives as -1.
                   return runtime::Dynamic(
                       static_cast<int32_t>(b.getPixel32(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1))));
                 })
      .rawMethod("setPixel32",
                 [](BitmapData& b, runtime::Args a) {
                   b.setPixel32(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1),
                                static_cast<uint32_t>(runtime::argAt<int32_t>(a, 2)));
                   return runtime::Dynamic();
                 })
      .method("setPixel", &BitmapData::setPixel)
      .method("dispose", &BitmapData::dispose);
}

namespace {

// Sizes come from data, scripts and the network: one that would take
// gigabytes is an error, not an allocation.
void refuseOversizedImage(int width, int height) {
  // The product is taken in 64 bits, since two large sides would overflow an int. The sides come
  // in from the constructor with negatives already raised to 0.
  if (width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE ||
      static_cast<int64_t>(width) * height > BitmapData::MAX_PIXELS)
    runtime::throwText("An image of " + std::to_string(width) + " by " + std::to_string(height) +
                       " pixels is too large");
}

// The eight bytes every PNG file starts with.
constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
bool hasPngSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof PNG_SIGNATURE &&
         std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin());
}

// The width and height of a PNG's header chunk, which comes first; none
// when the bytes are too short or the first chunk is not a header. Read
// here, before libpng, which refuses a side above its own limit in words
// that name neither the file nor the limit.
std::optional<std::pair<uint32_t, uint32_t>> pngHeaderSize(std::span<const uint8_t> bytes) {
  // The signature fills bytes 0 to 7 and the chunk's length bytes 8 to 11, so the type starts at
  // 12 and the two sides follow it.
  constexpr size_t TYPE_AT = 12, WIDTH_AT = 16, HEIGHT_AT = 20, END = 24;
  if (bytes.size() < END || !std::equal(bytes.begin() + TYPE_AT, bytes.begin() + WIDTH_AT, "IHDR")) return {};
  const auto bigEndian = [&](size_t at) {
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // land in the sign bit of an int. The bytes 00 00 02 80 give 640.
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  return std::pair{bigEndian(WIDTH_AT), bigEndian(HEIGHT_AT)};
}

// Decoding takes time and memory in proportion to the pixels: a small file
// may claim far more than any image of the game's.
void refuseBeyondDecodeLimit(int width, int height, const std::string& name) {
  if (static_cast<int64_t>(width) * height <= file_limits::MAX_DECODED_PIXELS) return;
  runtime::throwText(name + ": an image of " + std::to_string(width) + " by " + std::to_string(height) +
                     " pixels is more than the " + std::to_string(file_limits::MAX_DECODED_PIXELS) +
                     " pixels an image of the game may have");
}

// A side longer than any image may have is refused before the pixel count:
// the message names the file and the limit.
void refuseBeyondSideLimit(int width, int height, const std::string& name) {
  if (width <= BitmapData::MAX_SIDE && height <= BitmapData::MAX_SIDE) return;
  runtime::throwText(name + ": an image of " + std::to_string(width) + " by " + std::to_string(height) +
                     " pixels has a side longer than the " + std::to_string(BitmapData::MAX_SIDE) +
                     " pixels an image of the game may have");
}

// The size a PNG's header claims, read before anything is decoded (a file
// of a few hundred kilobytes can claim pixels that take gigabytes) and
// refused with a text error naming `name` when no image of the game may
// have it; none when the bytes have no header.
std::optional<std::pair<int, int>> checkedHeaderSize(std::span<const uint8_t> bytes, const std::string& name) {
  const auto size = pngHeaderSize(bytes);
  if (!size) return {};
  // A side above INT32_MAX is capped, not just cast: 0x80000000 would turn into a negative int and
  // slip under both limits below. Capped, it stays huge and is refused.
  const auto side = [](uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, INT32_MAX)); };
  const int width = side(size->first), height = side(size->second);
  refuseBeyondSideLimit(width, height, name);
  refuseBeyondDecodeLimit(width, height, name);
  return std::pair{width, height};
}

}  // namespace

// Makes no pixels: uniform_ and uniformColor_ stand for the whole image until takeUpGPUPixels
// writes them out. A negative side counts as 0.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
  refuseOversizedImage(width_, height_);
  // An image without transparency keeps alpha 0xFF in its words; the methods that write pixels put
  // it back in the same way.
  if (!transparent_) fillColor |= 0xFF000000u;
  // The pixels are made when the CPU first needs them: an image drawn on
  // the GPU never does.
  opacity_ = fillColor >> 24 == 0xFF ? Opacity::Opaque : Opacity::NotOpaque;
  uniform_ = true;
  uniformColor_ = fillColor;
}

// Tells whether the image hides everything behind it. The answer is kept in opacity_ until a
// change sets it to Unknown, so the scan over the pixels runs once per change at most.
bool BitmapData::opaque() const {
  // With the words dropped and no texture uploaded there is nothing to show, so nothing is hidden.
  // This comes before the transparency test because it holds for images without transparency too.
  if (softwareDropped_ && !(texture_ && texture_->uploaded())) return false;
  if (!transparent_) return true;
  if (opacity_ == Opacity::Unknown) {
    // Pixels that are only on the GPU are not looked at.
    if (gpuNewer_ || !readable_) return false;
    const bool all = std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
    opacity_ = all ? Opacity::Opaque : Opacity::NotOpaque;
  }
  return opacity_ == Opacity::Opaque;
}

namespace {

// Widens `box` (inverted while nothing is in it) to the pixels of `row`,
// `width` of them from (x, y), that are not fully transparent.
void widenToVisible(PixelBox& box, const uint32_t* row, int width, int x, int y) {
  // Finds the first and last visible pixel of the row. With x at 10 and visible pixels at 2 and 4,
  // the box spans 12 to 15, its end lying one past the last pixel.
  int first = 0;
  while (first < width && row[first] >> 24 == 0) ++first;
  // A row with nothing visible leaves the box alone. Past this line a visible pixel exists, so the
  // scan from the right needs no lower bound.
  if (first == width) return;
  int last = width - 1;
  while (row[last] >> 24 == 0) --last;
  box = {std::min(box.x0, x + first), std::min(box.y0, y), std::max(box.x1, x + last + 1), std::max(box.y1, y + 1)};
}

}  // namespace

// Gives a box that holds all visible pixels, and the whole image where finding a tighter one is
// impossible or not worth a scan.
PixelBox BitmapData::visibleBounds() const {
  const PixelBox whole{0, 0, width_, height_};
  // A uniform image may have no words to scan yet, so it answers before pixels_ is touched.
  if (!transparent_ || uniform_) return whole;
  // Asked before readable_, so that bounds found while the pixels were here still serve after they
  // are dropped.
  if (boundsVersion_ == version_) return bounds_;
  if (gpuNewer_ || !readable_) return whole;
  // Starts inverted, so that min and max take all four sides from the first visible row.
  PixelBox box{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) widenToVisible(box, pixels_.data() + static_cast<size_t>(y) * width_, width_, 0, y);
  // A box that is still inverted means nothing is visible, and is stored as a default PixelBox
  // instead.
  bounds_ = box.empty() ? PixelBox{} : box;
  boundsVersion_ = version_;
  return bounds_;
}

// Defined here, where GLTexture is a complete type: the unique_ptr holding the texture needs that
// to delete it.
BitmapData::~BitmapData() = default;

// A place outside the image, or an image whose words are gone, reads as 0, which is also what a
// fully transparent black pixel gives.
uint32_t BitmapData::getPixel32(int x, int y) const {
  takeUpGPUPixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !readable_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  takeUpGPUPixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !readable_) return;
  if (!transparent_) argb |= 0xFF000000u;
  pixels_[static_cast<size_t>(y) * width_ + x] = argb;
  // The texture still holds the older version, so the next textureForDrawing sees the mismatch and
  // uploads. Leaving this out would keep the old picture on the screen.
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

// Changes the colour and keeps the alpha: 0xFF8800 written over 0x80112233 gives 0x80FF8800. A
// fully transparent pixel therefore stays invisible.
void BitmapData::setPixel(int x, int y, int32_t rgb) {
  const uint32_t alpha = getPixel32(x, y) & 0xFF000000u;
  setPixel32(x, y, alpha | (static_cast<uint32_t>(rgb) & 0xFFFFFF));
}

void BitmapData::fillRect(const Rectangle& area, uint32_t argb) {
  if (!readable_) return;
  takeUpGPUPixels();
  if (!transparent_) argb |= 0xFF000000u;
  auto clampTo = [](double v, int hi) {
    // std::clamp lets NaN through, and casting NaN to int is undefined, so it is caught first.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(hi)));
  };
  // Start and end are floored separately: x 1.5 with width 2 ends at 3.5 and covers columns 1 and
  // 2.
  const int x0 = clampTo(area.x, width_), x1 = clampTo(area.right(), width_);
  const int y0 = clampTo(area.y, height_), y1 = clampTo(area.bottom(), height_);
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + static_cast<size_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<size_t>(y) * width_ + x1, argb);
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

void BitmapData::applyFilter(const ColorMatrixFilter& filter) {
  if (!readable_) return;
  takeUpGPUPixels();
  filter.apply(pixels_);
  // The filter may have changed the alpha, which an image without transparency must keep at 0xFF.
  if (!transparent_)
    for (auto& p : pixels_) p |= 0xFF000000u;
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

// Copies the words, not the GPU side: the pixels are read back first if the texture is newer, and
// the copy gets no texture and no texture source from this image.
std::shared_ptr<BitmapData> BitmapData::clone() const {
  takeUpGPUPixels();
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
  copy->pixels_ = pixels_;
  if (!readable_) copy->pixels_.assign(copy->pixels_.size(), 0);
  copy->opacity_ = readable_ ? opacity_ : copy->opacity_;
  // Keeping the uniform mark lets the copy's texture be painted with one colour instead of
  // uploaded.
  copy->uniform_ = uniform_ && readable_;
  copy->uniformColor_ = uniformColor_;
  return copy;
}

// Leaves an image of 0 by 0 that can be neither read nor drawn into. Clearing softwareDropped_ as
// well matters: textureLost then says no, and nothing tries to restore it.
void BitmapData::dispose() {
  width_ = height_ = 0;
  gpuNewer_ = false;
  pixels_.clear();
  // clear keeps the vector's memory; this asks for it to be given back.
  pixels_.shrink_to_fit();
  texture_.reset();
  textureSource_.reset();
  readable_ = false;
  softwareDropped_ = false;
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

GLTexture& BitmapData::texture() {
  if (!texture_) texture_ = std::make_unique<GLTexture>();
  return *texture_;
}

namespace {

// A rectangle as whole pixels, floored at its start and its end (NaN and
// infinities included: they clamp to the image).
struct PixelRect {
  // The end is one past the last pixel, so x1 - x0 is the width, and a rectangle is empty when x1
  // <= x0 or y1 <= y0.
  int x0, y0, x1, y1;
};
int floorClamped(double v, int lo, int hi) {
  // NaN takes the lower bound; it would pass through the clamp and make the cast undefined.
  if (std::isnan(v)) return lo;
  return static_cast<int>(std::clamp(std::floor(v), static_cast<double>(lo), static_cast<double>(hi)));
}

// The overlap of sourceRect (in the source) placed at destPoint (in the
// destination), as a source origin, a destination origin and a size.
struct CopyArea {
  int sx, sy, dx, dy, w, h;
};
// Clips a copy to both images. Take a 10 by 10 source, an 8 by 8 destination and the rectangle
// (-2, 0, 6, 4) placed at (5, 0). The source clip moves dx to 7 and cuts w to 4, then the
// destination clip cuts w to 1, which gives {0, 0, 7, 0, 1, 4}.
CopyArea copyArea(const Rectangle& sourceRect, const Point& destPoint, int sourceW, int sourceH, int destW, int destH) {
  // Bounds the values so that they fit an int at the end; doubles hold whole numbers of this size
  // exactly.
  constexpr double LIMIT = 1 << 30;
  auto whole = [&](double v) { return std::isfinite(v) ? std::clamp(std::floor(v), -LIMIT, LIMIT) : 0.0; };
  double sx = whole(sourceRect.x), sy = whole(sourceRect.y);
  // A width that is not finite becomes 0, so it copies nothing.
  double w = std::isfinite(sourceRect.width) ? std::clamp(std::floor(sourceRect.width), 0.0, LIMIT) : 0;
  double h = std::isfinite(sourceRect.height) ? std::clamp(std::floor(sourceRect.height), 0.0, LIMIT) : 0;
  double dx = whole(destPoint.x), dy = whole(destPoint.y);
  // Clip against the source, then the destination.
  if (sx < 0) dx -= sx, w += sx, sx = 0;
  if (sy < 0) dy -= sy, h += sy, sy = 0;
  w = std::min(w, sourceW - sx), h = std::min(h, sourceH - sy);
  // A destination left of the image skips as many source columns as it loses. sx grows by what w
  // shrinks, so the right end of the source range stays where the first clip put it.
  if (dx < 0) sx -= dx, w += dx, dx = 0;
  if (dy < 0) sy -= dy, h += dy, dy = 0;
  w = std::min(w, destW - dx), h = std::min(h, destH - dy);
  // An area without height also gets w 0, which is why callers test w alone.
  if (w <= 0 || h <= 0) return {0, 0, 0, 0, 0, 0};
  return {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
}

// Scales the colours by alpha and rounds to nearest: 0x80FF0000 gives (255 * 128 + 127) / 255 =
// 128, so 0x80800000.
uint32_t premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (c((p >> 16) & 0xFF) << 16) | (c((p >> 8) & 0xFF) << 8) | c(p & 0xFF);
}
// Undoes premultiply up to rounding. 0x80800000 gives (128 * 255 + 64) / 128 = 255 and so
// 0x80FF0000 again, but at alpha 1 a red of 100 was already rounded to 0 and comes back as 0.
uint32_t unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  // Alpha 0 has no colour to recover and would divide by zero below.
  if (a == 0) return 0;
  // Capped because a channel larger than its alpha would come out above 255 and spill into the
  // next channel.
  auto c = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  return (a << 24) | (c((p >> 16) & 0xFF) << 16) | (c((p >> 8) & 0xFF) << 8) | c(p & 0xFF);
}

int channelShift(BitmapChannel channel) {
  switch (channel) {
    case BitmapChannel::Red: return 16;
    case BitmapChannel::Green: return 8;
    case BitmapChannel::Blue: return 0;
    case BitmapChannel::Alpha: return 24;
  }
  // A value outside the enum gets -1, which copyChannel takes as a reason to do nothing.
  return -1;
}

}  // namespace

// Brings the CPU words up to date, and must run before pixels_ is read or written. It is const
// because the picture stays the same; what changes is where it is held.
void BitmapData::takeUpGPUPixels() const {
  // Writes out the fill the constructor only noted. This comes before the read-back, which needs a
  // buffer of full size to write into.
  if (pixels_.empty() && readable_ && width_ > 0 && height_ > 0)
    pixels_.assign(static_cast<size_t>(width_) * height_, uniformColor_);
  if (!gpuNewer_) return;
  // Cleared before the attempt, so that a failed read-back is not tried again on later calls.
  gpuNewer_ = false;
  // A GL context that went away took the newer pixels with it: the CPU
  // copy is all there is then.
  if (!texture_ || !texture_->readBack(pixels_.data(), width_, height_)) return;
  // The texture holds premultiplied colours and the words do not.
  for (auto& p : pixels_) p = transparent_ ? unpremultiply(p) : (unpremultiply(p) | 0xFF000000u);
}

// Returns a texture that is ready to be drawn into, or null when the image cannot be drawn on the
// GPU. A caller that draws must call drewOnGPU afterwards, or the CPU words will still count as
// current.
GLTexture* BitmapData::textureForDrawing(bool replacesEveryPixel) {
  if (!readable_ || !GLTexture::fits(width_, height_)) return nullptr;
  // A draw paints over what the image holds: the texture takes it up first
  // (a fresh image's fill is painted, not uploaded), unless nothing of it
  // will show.
  if (!gpuNewer_ && !texture().holds(version_)) {
    // Picks the cheapest way to bring the texture to version_: room alone when the draw covers
    // everything, one colour for a uniform image, otherwise an upload. The fill colour is
    // premultiplied here, as the texture's pixels are.
    const bool taken = replacesEveryPixel ? texture().reserve(width_, height_, version_)
                       : uniform_         ? texture().fill(width_, height_, version_, premultiply(uniformColor_))
                                          : texture().upload(pixels_.data(), width_, height_, false, version_);
    if (!taken) return nullptr;
  }
  return texture_ && texture_->framebuffer() ? texture_.get() : nullptr;
}

// Records a finished GPU draw. The texture is marked with the new version, so that a second draw
// goes on top of the first instead of uploading the older words over it.
void BitmapData::drewOnGPU(bool keptOpacity) {
  ++version_;
  uniform_ = false;
  // Known opacity survives when the draw kept it. An image that was not opaque may have been
  // covered by the draw, so it has to be looked at again.
  if (!keptOpacity || opacity_ != Opacity::Opaque) opacity_ = Opacity::Unknown;
  texture().holdVersion(version_);
  gpuNewer_ = true;
}

// Works in three passes: copies the clipped source area aside, scales its alpha by the alpha
// bitmap if there is one, then writes or blends it into this image.
void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point& alphaPoint, bool mergeAlpha) {
  if (!readable_ || !source.readable_) return;
  takeUpGPUPixels();
  source.takeUpGPUPixels();
  if (alphaBitmap) alphaBitmap->takeUpGPUPixels();
  const CopyArea area = copyArea(sourceRect, destPoint, source.width_, source.height_, width_, height_);
  if (area.w == 0) return;
  // Read first: the source may be this image.
  std::vector<uint32_t> copied(static_cast<size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y)
    std::copy_n(&source.pixels_[static_cast<size_t>(area.sy + y) * source.width_ + area.sx], area.w,
                &copied[static_cast<size_t>(y) * area.w]);
  // Runs before anything is written, so the alpha bitmap may be this image too.
  if (alphaBitmap) {
    // The alpha bitmap lines up with the source rectangle's corner at
    // alphaPoint; its alpha scales the copied alpha.
    const double ax = std::isfinite(alphaPoint.x) ? std::floor(alphaPoint.x) : 0;
    const double ay = std::isfinite(alphaPoint.y) ? std::floor(alphaPoint.y) : 0;
    const double clipX = std::isfinite(sourceRect.x) ? std::floor(sourceRect.x) : 0;
    const double clipY = std::isfinite(sourceRect.y) ? std::floor(sourceRect.y) : 0;
    for (int y = 0; y < area.h; ++y)
      for (int x = 0; x < area.w; ++x) {
        // Measured from the corner of sourceRect before clipping, so the mask stays aligned when
        // part of the area is cut off. With sourceRect.x 4 and alphaPoint.x 1, source column 6
        // reads mask column 1 + (6 - 4) = 3.
        const double mx = ax + (area.sx + x - clipX), my = ay + (area.sy + y - clipY);
        // Outside the alpha bitmap the mask is 0, so the copied pixel becomes fully transparent.
        uint32_t maskAlpha = 0;
        if (mx >= 0 && my >= 0 && mx < alphaBitmap->width_ && my < alphaBitmap->height_)
          maskAlpha = alphaBitmap->getPixel32(static_cast<int>(mx), static_cast<int>(my)) >> 24;
        uint32_t& p = copied[static_cast<size_t>(y) * area.w + x];
        // Alpha 200 under a mask of 128 gives (200 * 128 + 127) / 255 = 100. The colour is not
        // scaled, as these words are not premultiplied.
        const uint32_t a = ((p >> 24) * maskAlpha + 127) / 255;
        p = (a << 24) | (p & 0xFFFFFF);
      }
  }
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      uint32_t p = copied[static_cast<size_t>(y) * area.w + x];
      uint32_t& d = pixels_[static_cast<size_t>(area.dy + y) * width_ + area.dx + x];
      if (mergeAlpha && transparent_) {
        // Blending needs premultiplied values, so both pixels are converted and the result is
        // converted back.
        d = unpremultiply(blendPremultiplied(premultiply(d), premultiply(p), BlendMode::Normal));
      } else if (mergeAlpha) {
        d = unpremultiply(blendPremultiplied(premultiply(d | 0xFF000000u), premultiply(p), BlendMode::Normal));
      } else {
        d = transparent_ ? p : (p | 0xFF000000u);
      }
    }
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

// Moves one 8-bit channel of the source into one channel of this image and leaves the other three
// as they were.
void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             BitmapChannel sourceChannel, BitmapChannel destChannel) {
  if (!readable_ || !source.readable_) return;
  takeUpGPUPixels();
  source.takeUpGPUPixels();
  const int from = channelShift(sourceChannel), to = channelShift(destChannel);
  if (from < 0 || to < 0) return;
  // Alpha is fixed at 0xFF in an image without transparency, so there is nothing to write.
  if (to == 24 && !transparent_) return;
  const CopyArea area = copyArea(sourceRect, destPoint, source.width_, source.height_, width_, height_);
  if (area.w == 0) return;
  // Gathered before writing, as the source may be this image and the areas may overlap.
  std::vector<uint32_t> values(static_cast<size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x)
      values[static_cast<size_t>(y) * area.w + x] =
          (source.pixels_[static_cast<size_t>(area.sy + y) * source.width_ + area.sx + x] >> from) & 0xFF;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      uint32_t& d = pixels_[static_cast<size_t>(area.dy + y) * width_ + area.dx + x];
      // Clears the 8 bits of the target channel, then sets them: 0x80 written to alpha turns
      // 0x00123456 into 0x80123456.
      d = (d & ~(0xFFu << to)) | (values[static_cast<size_t>(y) * area.w + x] << to);
    }
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

namespace {
// The clip of a draw as whole pixels inside the target.
PixelRect drawClip(const Rectangle* clipRect, int width, int height) {
  // No clip means the whole target. A clip that misses the target comes out empty, which both draw
  // methods test for.
  if (!clipRect) return {0, 0, width, height};
  return {floorClamped(clipRect->x, 0, width), floorClamped(clipRect->y, 0, height),
          floorClamped(clipRect->right(), 0, width), floorClamped(clipRect->bottom(), 0, height)};
}
}  // namespace

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
  (void)smoothing;  // display objects sample as their own smoothing says
  if (!readable_ || width_ == 0 || height_ == 0) return;
  takeUpGPUPixels();
  const PixelRect clip = drawClip(clipRect, width_, height_);
  if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  // Drawing goes to a premultiplied copy. pixels_ keeps the old picture until the end, so a source
  // object that shows this very image does not see its own half-finished result.
  std::vector<uint32_t> target(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), target.begin(), premultiply);
  SoftwareCompositor compositor(target, width_, height_, clip.x0, clip.y0, clip.x1, clip.y1);
  compositor.drawObject(source, matrix ? *matrix : Matrix(),
                        colorTransform ? ColorAffine::from(*colorTransform) : ColorAffine(), blendMode, true);
  // The whole image is converted back, including what lies outside the clip.
  std::transform(target.begin(), target.end(), pixels_.begin(),
                 [this](uint32_t p) { return transparent_ ? unpremultiply(p) : (unpremultiply(p) | 0xFF000000u); });
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
  if (!readable_ || !source.readable_ || width_ == 0 || height_ == 0 || source.width_ == 0 || source.height_ == 0)
    return;
  takeUpGPUPixels();
  source.takeUpGPUPixels();
  const PixelRect clip = drawClip(clipRect, width_, height_);
  if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  // A copy of the source, which may be this image.
  const std::vector<uint32_t> sourcePixels = source.pixels_;
  std::vector<uint32_t> target(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), target.begin(), premultiply);
  SoftwareCompositor compositor(target, width_, height_, clip.x0, clip.y0, clip.x1, clip.y1);
  // The Layer mode is passed on as Normal when the source is a single bitmap.
  compositor.drawWhole(sourcePixels.data(), source.width_, source.height_, false, 0, 0, matrix ? *matrix : Matrix(),
                       colorTransform ? ColorAffine::from(*colorTransform) : ColorAffine(),
                       blendMode == BlendMode::Layer ? BlendMode::Normal : blendMode, smoothing);
  std::transform(target.begin(), target.end(), pixels_.begin(),
                 [this](uint32_t p) { return transparent_ ? unpremultiply(p) : (unpremultiply(p) | 0xFF000000u); });
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

// Compares source pixels with a value and paints `color` where the test holds. The result counts
// the pixels that passed, including those that already had that colour.
int BitmapData::threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                          const std::string& operation, uint32_t thresholdValue, uint32_t color, uint32_t mask,
                          bool copySource) {
  // The operation is looked up once and kept as a function pointer, so the pixel loop compares no
  // strings. An unknown operation throws even when there would be nothing to do.
  bool (*test)(uint32_t, uint32_t) = nullptr;
  if (operation == "<")
    test = [](uint32_t a, uint32_t b) { return a < b; };
  else if (operation == "<=")
    test = [](uint32_t a, uint32_t b) { return a <= b; };
  else if (operation == ">")
    test = [](uint32_t a, uint32_t b) { return a > b; };
  else if (operation == ">=")
    test = [](uint32_t a, uint32_t b) { return a >= b; };
  else if (operation == "==")
    test = [](uint32_t a, uint32_t b) { return a == b; };
  else if (operation == "!=")
    test = [](uint32_t a, uint32_t b) { return a != b; };
  else
    runtime::throwText("Unknown threshold operation \"" + operation + "\"");
  if (!readable_ || !source.readable_) return 0;
  takeUpGPUPixels();
  source.takeUpGPUPixels();
  const CopyArea area = copyArea(sourceRect, destPoint, source.width_, source.height_, width_, height_);
  if (area.w == 0) return 0;
  // Read in full before writing, since the source may be this image.
  std::vector<uint32_t> read(static_cast<size_t>(area.w) * area.h);
  for (int y = 0; y < area.h; ++y)
    std::copy_n(&source.pixels_[static_cast<size_t>(area.sy + y) * source.width_ + area.sx], area.w,
                &read[static_cast<size_t>(y) * area.w]);
  if (!transparent_) color |= 0xFF000000u;
  int passed = 0;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      const uint32_t p = read[static_cast<size_t>(y) * area.w + x];
      uint32_t& d = pixels_[static_cast<size_t>(area.dy + y) * width_ + area.dx + x];
      // Both sides are masked and compared as unsigned. With mask 0xFF000000, "<" and a threshold
      // of 0x80000000, the pixel 0x40FFFFFF passes, as 0x40000000 is smaller.
      if (test(p & mask, thresholdValue & mask)) {
        d = color;
        ++passed;
      } else if (copySource) {
        // Without copySource, a pixel that fails the test leaves the destination as it was.
        d = transparent_ ? p : (p | 0xFF000000u);
      }
    }
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
  return passed;
}

// Returns four bytes per pixel, row by row, for the part of `rect` inside the image. The result is
// empty when that part is empty or the words are gone.
std::vector<uint8_t> BitmapData::getPixels(const Rectangle& rect) const {
  std::vector<uint8_t> out;
  if (!readable_) return out;
  takeUpGPUPixels();
  const PixelRect r{floorClamped(rect.x, 0, width_), floorClamped(rect.y, 0, height_),
                    floorClamped(rect.right(), 0, width_), floorClamped(rect.bottom(), 0, height_)};
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return out;
  out.reserve(static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0) * 4);
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
      // Alpha comes first whatever the machine's byte order: 0x80112233 becomes 80 11 22 33, the
      // order setPixels reads.
      out.insert(out.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  return out;
}

void BitmapData::setPixels(const Rectangle& rect, std::span<const uint8_t> bytes) {
  if (!readable_) return;
  takeUpGPUPixels();
  const PixelRect r{floorClamped(rect.x, 0, width_), floorClamped(rect.y, 0, height_),
                    floorClamped(rect.right(), 0, width_), floorClamped(rect.bottom(), 0, height_)};
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
  // Counted from the clipped area, and the bytes must be packed for it. A rectangle 4 wide and 2
  // high at x -1 covers 3 columns, so 3 * 2 * 4 = 24 bytes are needed.
  const size_t needed = static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0) * 4;
  // Thrown before the first write, so the image is unchanged after the error. Extra bytes are
  // ignored.
  if (bytes.size() < needed)
    runtime::throwText("setPixels needs " + std::to_string(needed) + " bytes for a " + std::to_string(r.x1 - r.x0) +
                       " by " + std::to_string(r.y1 - r.y0) + " area, got " + std::to_string(bytes.size()));
  size_t i = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, i += 4) {
      uint32_t p =
          (uint32_t(bytes[i]) << 24) | (uint32_t(bytes[i + 1]) << 16) | (uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
      if (!transparent_) p |= 0xFF000000u;
      pixels_[static_cast<size_t>(y) * width_ + x] = p;
    }
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
}

// Throws for an empty image, a missing GL context or a size beyond the texture limit before it
// touches the texture or the words.
void BitmapData::uploadTexture(bool dropSoftwareBuffer) {
  if (width_ == 0 || height_ == 0) runtime::throwText("Cannot upload an empty image to the GPU");
  if (!GLTexture::contextAlive()) runtime::throwText("Cannot upload an image without a GL context");
  if (!GLTexture::fits(width_, height_))
    runtime::throwText("The image of " + std::to_string(width_) + " by " + std::to_string(height_) +
                       " pixels is larger than the GL texture limit of " + std::to_string(GLTexture::maxTextureSize()));
  // Pixels drawn on the GPU are in the texture already.
  if (readable_ && !gpuNewer_) texture().upload(uploadPixels(), width_, height_, false, version_);
  if (dropSoftwareBuffer) disposeSoftwareBuffer();
}

void BitmapData::disposeSoftwareBuffer() {
  if (!readable_) return;
  // Looked at while the pixels are here: drawing still needs to know what
  // they hide and where they show.
  if (!gpuNewer_) {
    // The results are not used here: the calls fill opacity_ and bounds_, from which both methods
    // answer once readable_ is false.
    opaque();
    visibleBounds();
  }
  // The texture keeps the pixels, also those drawn on the GPU.
  gpuNewer_ = false;
  pixels_.clear();
  pixels_.shrink_to_fit();
  readable_ = false;
  // Together with readable_ false, this marks an image that lives in its texture, unlike a
  // disposed one, and is what the restoring methods look for.
  softwareDropped_ = true;
}

bool BitmapData::textureLost() const {
  // An image without a texture source does not count as lost, since nothing could bring it back.
  return softwareDropped_ && textureSource_ && !(texture_ && texture_->uploaded());
}

void BitmapData::restoreTexture() {
  if (!textureLost() || !GLTexture::contextAlive()) return;
  // Held: the source may be dropped by what it restores.
  const auto source = textureSource_;
  // The source answers by calling uploadRestored, or beginRestoredRows, uploadRestoredRows and
  // endRestoredRows in that order.
  source->restore(*this);
}

void BitmapData::tookRestored(bool opaque, const PixelBox& visible) {
  opacity_ = opaque ? Opacity::Opaque : Opacity::NotOpaque;
  uniform_ = false;
  bounds_ = visible;
  // version_ is not raised, because a restored texture shows the same picture as before; the
  // bounds are valid for it at once.
  boundsVersion_ = version_;
}

bool BitmapData::uploadRestored(const BitmapData& pixels) {
  // Accepts pixels of exactly this image's size, and only for an image that has dropped its own
  // words.
  if (!softwareDropped_ || pixels.width_ != width_ || pixels.height_ != height_ || !pixels.readable_) return false;
  if (!texture().upload(pixels.pixels().data(), width_, height_, false, version_)) return false;
  tookRestored(pixels.opaque(), pixels.visibleBounds());
  return true;
}

GLTexture* BitmapData::beginRestoredRows() {
  if (!softwareDropped_ || !texture().beginRows(width_, height_)) return nullptr;
  // Opacity and visible bounds are gathered while the rows pass by, as the image is not kept in
  // memory to be scanned later.
  restoredOpaque_ = 0;
  restoredVisible_ = {width_, height_, 0, 0};
  return &texture();
}

void BitmapData::uploadRestoredRows(const uint32_t* argb, int x, int y, int width, int rows, int rowLength) {
  texture().uploadRows(argb, x, y, width, rows, rowLength);
  for (int row = 0; row < rows; ++row) {
    // Rows lie rowLength words apart in `argb`, which may be more than the `width` words used from
    // each.
    const uint32_t* words = argb + static_cast<size_t>(row) * rowLength;
    // Counts opaque pixels for the comparison in endRestoredRows, so a row must not be sent twice:
    // it would be counted twice.
    restoredOpaque_ += std::count_if(words, words + width, [](uint32_t p) { return p >> 24 == 0xFF; });
    widenToVisible(restoredVisible_, words, width, x, y + row);
  }
}

void BitmapData::endRestoredRows(bool complete) {
  // After a broken read the texture is not finished, and the stored opacity and bounds stay as
  // they were.
  if (!complete) return;
  texture().finishRows(version_);
  // Opaque means that every pixel was counted: an image of 4 by 2 needs a count of 8.
  tookRestored(restoredOpaque_ == static_cast<int64_t>(width_) * height_,
               restoredVisible_.empty() ? PixelBox{} : restoredVisible_);
}

void BitmapData::clearTexture() {
  if (width_ == 0 || height_ == 0 || !GLTexture::contextAlive()) return;
  ++version_;
  opacity_ = Opacity::Unknown;
  uniform_ = false;
  gpuNewer_ = false;
  texture().clear(width_, height_, version_);
}

std::shared_ptr<BitmapData> BitmapData::createGPUTexture(int size) {
  if (!GLTexture::contextAlive()) runtime::throwText("Cannot make a GPU image without a GL context");
  if (size < 1 || !GLTexture::fits(size, size))
    runtime::throwText("A GPU image of side " + std::to_string(size) + " is outside 1.." +
                       std::to_string(GLTexture::maxTextureSize()));
  // Built empty and sized afterwards, so no words are ever made for it. The fill of 0 leaves its
  // opacity at NotOpaque.
  auto image = std::make_shared<BitmapData>(0, 0, true, 0);
  image->width_ = image->height_ = size;
  image->readable_ = false;
  image->softwareDropped_ = true;
  image->uniform_ = false;
  image->texture().clear(size, size, image->version_);
  return image;
}

// The header check runs first and throws for a size over the limits, so the reader is not even
// made for such a file.
std::unique_ptr<PngReader> BitmapData::openPNG(std::vector<uint8_t> bytes, const std::string& name) {
  checkedHeaderSize(bytes, name);
  return std::make_unique<PngReader>(std::move(bytes), name);
}

std::shared_ptr<BitmapData> BitmapData::decodeAll(PngReader& reader) {
  // Needs a reader that has not delivered rows yet, as the image is filled from its first row.
  if (!reader.ok() || reader.rowsRead() != 0) return nullptr;
  auto image = std::make_shared<BitmapData>(reader.width(), reader.height(), true, 0);
  image->opacity_ = Opacity::Unknown;
  // The constructor marked the image as uniformly 0. Left so, textureForDrawing would paint that
  // colour instead of uploading the decoded rows.
  image->uniform_ = false;
  // The rows land in the image's own words: no second copy on the way.
  image->pixels_.resize(static_cast<size_t>(reader.width()) * reader.height());
  if (!reader.readAll(image->pixels_.data())) return nullptr;
  return image;
}

std::shared_ptr<BitmapData> BitmapData::fromBytes(std::span<const uint8_t> bytes) {
  // Bytes that are no PNG give null, while a PNG that claims too large a size throws from openPNG.
  if (!hasPngSignature(bytes) || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  const auto reader = openPNG(std::vector<uint8_t>(bytes.begin(), bytes.end()), "A PNG image");
  return decodeAll(*reader);
}

// Has three outcomes: a reader, a problem in words, or neither when no bytes were read. Callers
// tell the last two apart by the empty problem text.
BitmapData::OpenedFile BitmapData::openFile(const std::string& path) {
  auto bytes = FileSystem::readBytes(path, file_limits::IMAGE);
  if (bytes.empty()) return {};
  if (!hasPngSignature(bytes)) return {nullptr, path + " is not a PNG image"};
  auto reader = openPNG(std::move(bytes), path);
  if (!reader->ok()) return {nullptr, reader->problem()};
  return {std::move(reader), ""};
}

BitmapData::FromFile BitmapData::readFile(const std::string& path) {
  auto opened = openFile(path);
  if (!opened.reader) return {nullptr, opened.problem};
  FromFile result;
  result.image = decodeAll(*opened.reader);
  // The reader outlives the decoding so that it can still say what went wrong.
  if (!result.image) result.problem = opened.reader->problem();
  return result;
}

BitmapData::SizeFromFile BitmapData::readFileSize(const std::string& path) {
  // The whole file is read, but nothing past the header is looked at, so damage in the pixels is
  // not noticed here.
  const auto bytes = FileSystem::readBytes(path, file_limits::IMAGE);
  if (bytes.empty()) return {};
  if (!hasPngSignature(bytes)) return {false, 0, 0, path + " is not a PNG image"};
  // The same text errors as a decode would throw: the pixels are decoded
  // later, when the image is drawn.
  const auto size = checkedHeaderSize(bytes, path);
  if (!size) return {false, 0, 0, path + " is a damaged PNG image: it has no header"};
  return {true, size->first, size->second, ""};
}

// Throws for a file that is there but cannot be decoded, and returns null when no bytes were read.
std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
  auto read = readFile(path);
  if (!read.problem.empty()) runtime::throwText(read.problem);
  return read.image;
}

std::vector<uint8_t> BitmapData::encodePNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  takeUpGPUPixels();
  // PNG wants red, green, blue and alpha as separate bytes: 0x80112233 becomes 11 22 33 80. The
  // colours go in as they are, since PNG does not premultiply either.
  std::vector<unsigned char> rgba(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const uint32_t p = pixels_[i];
    rgba[i * 4] = (p >> 16) & 0xFF;
    rgba[i * 4 + 1] = (p >> 8) & 0xFF;
    rgba[i * 4 + 2] = p & 0xFF;
    rgba[i * 4 + 3] = (p >> 24) & 0xFF;
  }
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Appends what it is handed, so the output is right however many pieces the encoder
        // delivers.
        target->insert(target->end(), bytes, bytes + size);
      },
      &out, width_, height_, 4, rgba.data(), width_ * 4);
  return out;
}

}  // namespace kit
