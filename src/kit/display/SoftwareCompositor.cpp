/*
 * Draws a tree of display objects on the CPU into a buffer of premultiplied ARGB words. drawObject
 * settles an object's matrix, colour chain, blend mode and scroll clip, then drawContent paints it
 * by kind and calls drawObject again for children. Bitmaps, tiles and vector rasters all end in
 * drawImage, which walks device pixels and maps each back into the source. Clips and layers are
 * handled by a nested compositor with a smaller box or another buffer. The box must lie inside the
 * target, as pixels are indexed without a further check.
 */
#include "kit/display/SoftwareCompositor.h"

#include <cmath>

#include "kit/ColorMatrixFilter.h"
#include "kit/display/Bitmap.h"
#include "kit/display/ScrollClip.h"
#include "kit/display/Tilemap.h"

namespace kit {

namespace {

// Gives premultiplied floats whichever form the word has: straight 0x80FF0000 comes out with red
// and alpha both near 0.502, while a premultiplied word is only scaled to 0..1.
void unpack(uint32_t p, bool premultiplied, float out[4]) {
  out[3] = (p >> 24) / 255.0f;
  const float k = premultiplied ? 1.0f : out[3];
  out[0] = ((p >> 16) & 0xFF) / 255.0f * k;
  out[1] = ((p >> 8) & 0xFF) / 255.0f * k;
  out[2] = (p & 0xFF) / 255.0f * k;
}

// Each colour byte is capped at the alpha byte, because a premultiplied colour may not exceed its
// alpha. Red 0.6 with alpha 0.5 rounds to 153 and 128, and red is stored as 128.
uint32_t packPremultiplied(const float c[4]) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const uint32_t a = byte(c[3]);
  return (a << 24) | (std::min(byte(c[0]), a) << 16) | (std::min(byte(c[1]), a) << 8) | std::min(byte(c[2]), a);
}

// The colour chain an object adds to its parent's: its colour transform
// and alpha first, then its filters in order.
ColorAffine chainOf(const DisplayObject& o, const ColorAffine& parent) {
  ColorAffine own = ColorAffine::from(o.colorTransform);
  own.scaleAlpha(static_cast<float>(o.alpha));
  for (const auto& filter : o.filters)
    if (filter) own = ColorAffine::from(*filter).after(own);
  // The parent's chain goes last, so it acts on the colour the object's own filters have produced.
  return parent.after(own);
}

}  // namespace

SoftwareCompositor::SoftwareCompositor(std::vector<uint32_t>& target, int width, int height, int x0, int y0, int x1,
                                       int y1)
    : target_(target), width_(width), height_(height), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {}

// The source rectangle and the local rectangle have the same size, so one image pixel covers one
// unit of local space before the matrix is applied.
void SoftwareCompositor::drawWhole(const uint32_t* pixels, int width, int height, bool premultiplied, double lx,
                                   double ly, const Matrix& matrix, const ColorAffine& color, BlendMode mode,
                                   bool smoothing) {
  drawImage({pixels, width, height, premultiplied, 0, 0, width, height}, 0, 0, width, height, lx, ly, width, height,
            matrix, color, mode, smoothing);
}

void SoftwareCompositor::drawImage(const Source& source, double sx, double sy, double sw, double sh, double lx,
                                   double ly, double lw, double lh, const Matrix& matrix, const ColorAffine& color,
                                   BlendMode mode, bool smoothing) {
  // The upper bound is clamped from the lower one up, so reversed bounds become an empty range,
  // which the next test turns away. The negated comparisons there also reject NaN sizes.
  const int bx0 = std::clamp(source.bx0, 0, source.width), bx1 = std::clamp(source.bx1, bx0, source.width);
  const int by0 = std::clamp(source.by0, 0, source.height), by1 = std::clamp(source.by1, by0, source.height);
  if (!source.pixels || bx1 <= bx0 || by1 <= by0 || !(sw > 0) || !(sh > 0) || !(lw > 0) || !(lh > 0)) return;
  Matrix inverse = matrix;
  const double det = matrix.a * matrix.d - matrix.b * matrix.c;
  // A matrix that flattens the image to a line or point has no inverse to map pixels back with, so
  // nothing is drawn.
  if (det == 0 || !std::isfinite(det)) return;
  inverse.invert();

  double xs[4], ys[4];
  matrix.apply(lx, ly, xs[0], ys[0]);
  matrix.apply(lx + lw, ly, xs[1], ys[1]);
  matrix.apply(lx, ly + lh, xs[2], ys[2]);
  matrix.apply(lx + lw, ly + lh, xs[3], ys[3]);
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
  // The bounds are rounded outward so that no candidate pixel is lost; for a turned image they
  // also take in pixels outside it, which the test on fx and fy drops.
  const int px0 = static_cast<int>(std::max<double>(x0_, std::floor(minX)));
  const int px1 = static_cast<int>(std::min<double>(x1_, std::ceil(maxX)));
  const int py0 = static_cast<int>(std::max<double>(y0_, std::floor(minY)));
  const int py1 = static_cast<int>(std::min<double>(y1_, std::ceil(maxY)));
  const bool plainColor = color.isIdentity();

  // Coordinates beyond the source bounds repeat the edge pixel, so smoothing at a tile's border
  // does not mix in its neighbour on the sheet.
  auto fetch = [&](int x, int y, float out[4]) {
    x = std::clamp(x, bx0, bx1 - 1);
    y = std::clamp(y, by0, by1 - 1);
    unpack(source.pixels[static_cast<size_t>(y) * source.width + x], source.premultiplied, out);
  };
  for (int py = py0; py < py1; ++py) {
    for (int px = px0; px < px1; ++px) {
      double ux, uy;
      inverse.apply(px + 0.5, py + 0.5, ux, uy);
      const double fx = (ux - lx) / lw, fy = (uy - ly) / lh;
      // The range is half open, so images sharing an edge do not both paint a pixel centred on it.
      // With lx 0 and lw 10 unscaled, pixel 9 gives 0.95 and is drawn, pixel 10 gives 1.05 and is
      // skipped.
      if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) continue;
      const double u = sx + fx * sw, v = sy + fy * sh;
      float c[4];
      if (smoothing) {
        // Source pixels also have their centres at half positions. For u = 3.25, bu is 2.75, so
        // pixel 2 weighs 0.25 and pixel 3 weighs 0.75. Mixing premultiplied values keeps the
        // colour of transparent pixels out of the result.
        const double bu = u - 0.5, bv = v - 0.5;
        const int iu = static_cast<int>(std::floor(bu)), iv = static_cast<int>(std::floor(bv));
        const float wu = static_cast<float>(bu - iu), wv = static_cast<float>(bv - iv);
        float p00[4], p10[4], p01[4], p11[4];
        fetch(iu, iv, p00);
        fetch(iu + 1, iv, p10);
        fetch(iu, iv + 1, p01);
        fetch(iu + 1, iv + 1, p11);
        for (int i = 0; i < 4; ++i)
          c[i] = (p00[i] * (1 - wu) + p10[i] * wu) * (1 - wv) + (p01[i] * (1 - wu) + p11[i] * wu) * wv;
      } else {
        fetch(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), c);
      }
      if (!plainColor) {
        // The chain works on the straight colour.
        if (c[3] > 0)
          for (int i = 0; i < 3; ++i) c[i] /= c[3];
        // The chain may change alpha as well, so the colour is multiplied again by the new alpha,
        // not the one it was divided by.
        color.apply(c);
        for (int i = 0; i < 3; ++i) c[i] *= c[3];
      }
      uint32_t& d = target_[static_cast<size_t>(py) * width_ + px];
      d = blendPremultiplied(d, packPremultiplied(c), mode);
    }
  }
}

void SoftwareCompositor::drawObject(const DisplayObject& object, const Matrix& matrix, const ColorAffine& color,
                                    BlendMode mode, bool root) {
  if (!root && (!object.visible || object.alpha <= 0)) return;
  const Matrix m = root ? matrix : multiply(object.matrix(), matrix);
  const ColorAffine c = root ? color : chainOf(object, color);
  // Normal means the object has no mode of its own and takes the one passed down from its parent.
  if (!root && object.blendMode != BlendMode::Normal) mode = object.blendMode;
  // The root of a draw is drawn whole, as its other own settings are not used.
  if (!root && object.scrollRect) {
    // The current box is passed as the limit, so nested scroll rectangles can only narrow what is
    // shown.
    const ScrollClip clip = scrollClip(*object.scrollRect, m, {x0_, y0_, x1_, y1_});
    if (clip.box.empty()) return;
    SoftwareCompositor clipped(target_, width_, height_, clip.box.x0, clip.box.y0, clip.box.x1, clip.box.y1);
    clipped.drawContent(object, clip.content, c, mode);
    return;
  }
  drawContent(object, m, c, mode);
}

void SoftwareCompositor::drawContent(const DisplayObject& object, const Matrix& m, const ColorAffine& c,
                                     BlendMode mode) {
  if (mode == BlendMode::Layer) {
    // A layer is drawn whole into its own buffer first, so modes inside it
    // (an erase, say) act on the layer only; then it goes on as normal.
    std::vector<uint32_t> layer(target_.size(), 0);
    // The layer has the target's size and coordinates, so the same matrix and box serve for both.
    SoftwareCompositor inner(layer, width_, height_, x0_, y0_, x1_, y1_);
    // Passing Normal here ends the recursion: with Layer, drawContent would open another buffer
    // without end. Children without a mode of their own then inherit Normal too.
    inner.drawContent(object, m, c, BlendMode::Normal);
    for (int y = y0_; y < y1_; ++y)
      for (int x = x0_; x < x1_; ++x) {
        const size_t i = static_cast<size_t>(y) * width_ + x;
        if (layer[i]) target_[i] = blendPremultiplied(target_[i], layer[i], BlendMode::Normal);
      }
    return;
  }

  // Bitmap pixels carry straight alpha, hence the false passed to drawWhole; the vector raster
  // further down is already premultiplied and passes true.
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
    const auto& data = bitmap->bitmapData;
    if (data && data->readable() && data->width() > 0 && data->height() > 0)
      drawWhole(data->pixels().data(), data->width(), data->height(), false, 0, 0, m, c, mode, bitmap->smoothing);
    return;
  }
  if (const auto* tilemap = dynamic_cast<const Tilemap*>(&object)) {
    const auto& set = tilemap->tileset;
    if (!set || !set->bitmapData || !set->bitmapData->readable()) return;
    const BitmapData& sheet = *set->bitmapData;
    ClippedTile clip;
    for (const auto& tile : tilemap->tiles()) {
      if (!tilemap->clipTile(*tile, clip)) continue;
      const Rectangle r = set->getRect(tile->id);
      const Rectangle& from = clip.source;
      const Rectangle& to = clip.target;
      ColorAffine tc = c;
      // The alpha goes into a copy of the chain, so it does not carry over to the next tile.
      tc.scaleAlpha(static_cast<float>(tile->alpha));
      // A clipped tile keeps its scale: its source part is cut in step, and
      // sampling stays inside the tile's whole rectangle.
      // Bounds clamped to the sheet first: a rectangle from data can lie
      // far outside it, beyond what an int holds.
      const auto inSheet = [](double v, int size) { return !(v > 0) ? 0 : v < size ? static_cast<int>(v) : size; };
      const int bx0 = inSheet(std::floor(r.x), sheet.width()), by0 = inSheet(std::floor(r.y), sheet.height());
      const Source src{sheet.pixels().data(),
                       sheet.width(),
                       sheet.height(),
                       false,
                       bx0,
                       by0,
                       inSheet(std::ceil(r.right()), sheet.width()),
                       inSheet(std::ceil(r.bottom()), sheet.height())};
      drawImage(src, from.x, from.y, from.width, from.height, to.x, to.y, to.width, to.height, m, tc, mode,
                tilemap->smoothing);
    }
    return;
  }
  Graphics* graphics = nullptr;
  if (const auto* shape = dynamic_cast<const Shape*>(&object)) graphics = shape->graphics.get();
  if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) graphics = sprite->graphics.get();
  if (graphics && !graphics->empty()) {
    // The raster starts at the top left of what was drawn, not at the origin, so its x and y place
    // it in local space. It is painted before the children, which therefore lie on top.
    const GraphicsRaster& r = graphics->raster();
    if (r.width > 0 && r.height > 0) drawWhole(r.pixels.data(), r.width, r.height, true, r.x, r.y, m, c, mode, true);
  }
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
    for (int i = 0; i < container->numChildren(); ++i)
      drawObject(*container->children()[static_cast<size_t>(i)], m, c, mode, false);
}

}  // namespace kit
