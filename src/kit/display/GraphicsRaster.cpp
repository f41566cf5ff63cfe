// Graphics::raster: the commands painted with cairo into a premultiplied
// ARGB image the size of their bounds, one step per command. A fill or a
// line style takes effect for the shapes after it: each style change first
// paints the path gathered so far with the style before it (flush).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"

namespace kit {

namespace {

void setColor(cairo_t* cr, uint32_t color, double alpha) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

// The RGB of a cell: the image's pixel at (x, y), truncated toward zero.
uint32_t cellColorAt(const BitmapData& image, double x, double y) {
  constexpr double LIMIT = 1 << 30;
  if (!(std::abs(x) < LIMIT) || !(std::abs(y) < LIMIT)) return 0;
  return static_cast<uint32_t>(image.getPixel(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))));
}

// The image's pixels premultiplied, in rows of `stride` bytes: cairo wants
// premultiplied ARGB rows at its own stride.
void premultiply(const BitmapData& bitmap, int stride, std::vector<uint32_t>& px) {
  const int bw = bitmap.width(), bh = bitmap.height();
  const auto& src = bitmap.pixels();
  for (int row = 0; row < bh; ++row)
    for (int col = 0; col < bw; ++col) {
      const uint32_t p = src[static_cast<size_t>(row) * bw + col], a = p >> 24;
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      px[static_cast<size_t>(row) * (stride / 4) + col] =
          (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
    }
}

}  // namespace

class Graphics::Painter {
 public:
  // A transparent image of w x h pixels whose top left is (x0, y0) of the
  // commands' space.
  Painter(const std::vector<std::shared_ptr<BitmapData>>& fillBitmaps, double x0, double y0, double w, double h)
      : fillBitmaps_(fillBitmaps) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cr_ = cairo_create(surface_);
    cairo_translate(cr_, -x0, -y0);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  }
  // The bitmap fills' pixels go last, after the context that may still
  // hold one as its source.
  ~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void paint(const Command& c) {
    switch (c.op) {
      case Op::BeginFill: beginFill(c); break;
      case Op::BitmapFill: beginBitmapFill(c); break;
      case Op::GradientFill: beginGradientFill(c); break;
      case Op::EndFill: endFill(); break;
      case Op::LineStyle: lineStyle(c); break;
      case Op::MoveTo: cairo_move_to(cr_, c.v[0], c.v[1]); break;
      case Op::LineTo: lineTo(c); break;
      case Op::Rect: cairo_rectangle(cr_, c.v[0], c.v[1], c.v[2], c.v[3]); break;
      case Op::RoundRect: roundRect(c); break;
      case Op::Circle: circle(c); break;
      case Op::Cells: cells(c); break;
      case Op::Ellipse: ellipse(c); break;
    }
  }

  // Paints what is left of the path and lets the fill images go.
  void finish() {
    flush();
    setFillPattern(nullptr);
    for (auto* image : patternSurfaces_) cairo_surface_destroy(image);
    cairo_surface_flush(surface_);
  }

  // The painted image's rows copied out.
  void copyTo(GraphicsRaster& raster) const {
    raster.pixels.resize(static_cast<size_t>(raster.width) * raster.height);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < raster.height; ++row)
      std::memcpy(&raster.pixels[static_cast<size_t>(row) * raster.width], data + static_cast<size_t>(row) * stride,
                  static_cast<size_t>(raster.width) * 4);
  }

 private:
  void setFillPattern(cairo_pattern_t* pattern) {
    if (fillPattern_) cairo_pattern_destroy(fillPattern_);
    fillPattern_ = pattern;
  }

  // Paints the path gathered so far with the current fill and line style.
  void flush() {
    if (filling_) {
      if (fillPattern_)
        cairo_set_source(cr_, fillPattern_);
      else
        setColor(cr_, fillColor_, fillAlpha_);
      cairo_fill_preserve(cr_);
    }
    if (stroking_) {
      setColor(cr_, lineColor_, lineAlpha_);
      cairo_set_line_width(cr_, lineWidth_);
      cairo_stroke_preserve(cr_);
    }
    cairo_new_path(cr_);
  }

  void beginFill(const Command& c) {
    flush();
    setFillPattern(nullptr);
    filling_ = true, fillColor_ = c.color, fillAlpha_ = c.alpha;
  }

  void beginBitmapFill(const Command& c) {
    flush();
    setFillPattern(nullptr);
    filling_ = false;
    const auto& bitmap = fillBitmaps_[c.color];
    const int bw = bitmap->width(), bh = bitmap->height();
    if (!bitmap->readable() || bw <= 0 || bh <= 0) return;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bw);
    patternPixels_.emplace_back(static_cast<size_t>(stride / 4) * bh);
    auto& px = patternPixels_.back();
    premultiply(*bitmap, stride, px);
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data()),
                                                                 CAIRO_FORMAT_ARGB32, bw, bh, stride);
    patternSurfaces_.push_back(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    // The fill's matrix maps the image into the shape's space; cairo's
    // maps the other way. A singular matrix fills nothing.
    cairo_matrix_t m;
    cairo_matrix_init(&m, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
      cairo_pattern_destroy(pattern);
      return;
    }
    cairo_pattern_set_matrix(pattern, &m);
    const int flags = static_cast<int>(c.alpha);
    cairo_pattern_set_extend(pattern, flags & 1 ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, flags & 2 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    setFillPattern(pattern);
    filling_ = true;
  }

  void beginGradientFill(const Command& c) {
    flush();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, c.v[0], 0, c.v[1]);
    const uint32_t bottom = static_cast<uint32_t>(c.v[2]);
    cairo_pattern_add_color_stop_rgba(pattern, 0, ((c.color >> 16) & 0xFF) / 255.0, ((c.color >> 8) & 0xFF) / 255.0,
                                      (c.color & 0xFF) / 255.0, std::clamp(c.alpha, 0.0, 1.0));
    cairo_pattern_add_color_stop_rgba(pattern, 1, ((bottom >> 16) & 0xFF) / 255.0, ((bottom >> 8) & 0xFF) / 255.0,
                                      (bottom & 0xFF) / 255.0, std::clamp(c.v[3], 0.0, 1.0));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    setFillPattern(pattern);
    filling_ = true;
  }

  void endFill() {
    flush();
    setFillPattern(nullptr);
    filling_ = false;
  }

  void lineStyle(const Command& c) {
    flush();
    stroking_ = !std::isnan(c.v[0]);
    lineWidth_ = std::max(c.v[0], 1.0), lineColor_ = c.color, lineAlpha_ = c.alpha;
  }

  void lineTo(const Command& c) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, 0, 0);
    cairo_line_to(cr_, c.v[0], c.v[1]);
  }

  void roundRect(const Command& c) {
    const double x = c.v[0], y = c.v[1], rw = c.v[2], rh = c.v[3];
    const double rx = std::min(std::abs(c.v[4]) / 2, std::abs(rw) / 2);
    const double ry = std::min(std::abs(c.v[5]) / 2, std::abs(rh) / 2);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr_, x, y, rw, rh);
      return;
    }
    cairo_new_sub_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, rx, ry);
    const double w1 = rw / rx, h1 = rh / ry;
    cairo_arc(cr_, w1 - 1, 1, 1, -M_PI / 2, 0);
    cairo_arc(cr_, w1 - 1, h1 - 1, 1, 0, M_PI / 2);
    cairo_arc(cr_, 1, h1 - 1, 1, M_PI / 2, M_PI);
    cairo_arc(cr_, 1, 1, 1, M_PI, 3 * M_PI / 2);
    cairo_restore(cr_);
    cairo_close_path(cr_);
  }

  void circle(const Command& c) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.v[0], c.v[1], std::abs(c.v[2]), 0, 2 * M_PI);
    cairo_close_path(cr_);
  }

  // A grid of squares, each filled with the colour of the image's pixel
  // under it; it ends the fill before it.
  void cells(const Command& c) {
    flush();
    setFillPattern(nullptr);
    filling_ = false;
    const BitmapData& image = *fillBitmaps_[c.color];
    const int columns = static_cast<int>(c.v[5]), rows = static_cast<int>(c.alpha);
    const double size = c.v[2];
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        setColor(cr_, cellColorAt(image, c.v[3] + column * size, c.v[4] + row * size), 1);
        cairo_rectangle(cr_, c.v[0] + column * size, c.v[1] + row * size, size, size);
        cairo_fill(cr_);
      }
  }

  void ellipse(const Command& c) {
    if (c.v[2] == 0 || c.v[3] == 0) return;
    cairo_new_sub_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, c.v[0] + c.v[2] / 2, c.v[1] + c.v[3] / 2);
    cairo_scale(cr_, c.v[2] / 2, c.v[3] / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    cairo_close_path(cr_);
  }

  const std::vector<std::shared_ptr<BitmapData>>& fillBitmaps_;
  // The bitmap fills' premultiplied pixels, which their cairo images
  // borrow: kept until the context is gone.
  std::vector<std::vector<uint32_t>> patternPixels_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<cairo_surface_t*> patternSurfaces_;
  bool filling_ = false, stroking_ = false;
  uint32_t fillColor_ = 0, lineColor_ = 0;
  double fillAlpha_ = 1, lineAlpha_ = 1, lineWidth_ = 1;
  // The source of a bitmap or gradient fill, when the fill is one.
  cairo_pattern_t* fillPattern_ = nullptr;
};

const GraphicsRaster& Graphics::raster() {
  const uint64_t key = contentKey();
  if (rasterVersion_ == version_ && rasterKey_ == key) return raster_;
  rasterVersion_ = version_;
  rasterKey_ = key;
  ++rasterSerial_;
  raster_ = GraphicsRaster();
  const Rectangle b = bounds();
  if (b.isEmpty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height))
    return raster_;
  const double x0 = std::floor(b.x), y0 = std::floor(b.y);
  const double w = std::ceil(b.right()) - x0, h = std::ceil(b.bottom()) - y0;
  if (w > MAX_RASTER_SIDE || h > MAX_RASTER_SIDE || w <= 0 || h <= 0) return raster_;

  Painter painter(fillBitmaps_, x0, y0, w, h);
  for (const auto& c : commands_) painter.paint(c);
  painter.finish();
  raster_.x = static_cast<int>(x0);
  raster_.y = static_cast<int>(y0);
  raster_.width = static_cast<int>(w);
  raster_.height = static_cast<int>(h);
  painter.copyTo(raster_);
  return raster_;
}

}  // namespace kit
