#include "kit/display/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/gl/GLTexture.h"
#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Graphics, "kit.display.Graphics", runtime::Object) {
  c.method("clear", &Graphics::clear)
      .method("beginFill", &Graphics::beginFill)
      .method("endFill", &Graphics::endFill)
      .rawMethod("lineStyle",
                 [](Graphics& g, runtime::Args a) {
                   const double thickness = a.size() > 0 && !a[0].isNull() ? a[0].toFloat() : Graphics::NAN_THICKNESS;
                   g.lineStyle(thickness, a.size() > 1 ? a[1].toInt() : 0, a.size() > 2 ? a[2].toFloat() : 1.0);
                   return runtime::Dynamic();
                 })
      .method("moveTo", &Graphics::moveTo)
      .method("lineTo", &Graphics::lineTo)
      .method("drawRect", &Graphics::drawRect)
      .method("drawRoundRect", &Graphics::drawRoundRect)
      .method("drawCircle", &Graphics::drawCircle)
      .method("drawEllipse", &Graphics::drawEllipse);
}

namespace {
// Larger rasters are refused rather than allocated: bad data must not take
// the memory with it.
constexpr int MAX_RASTER_SIDE = 8192;

void setColor(cairo_t* cr, uint32_t color, double alpha) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}
}  // namespace

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::add(Command c) {
  commands_.push_back(c);
  ++version_;
}

void Graphics::clear() {
  if (commands_.empty()) return;
  commands_.clear();
  ++version_;
}

void Graphics::beginFill(int32_t color, double alpha) {
  add({Op::BeginFill, {}, static_cast<uint32_t>(color) & 0xFFFFFF, alpha});
}
void Graphics::endFill() { add({Op::EndFill, {}, 0, 0}); }
void Graphics::lineStyle(double thickness, int32_t color, double alpha) {
  add({Op::LineStyle, {thickness}, static_cast<uint32_t>(color) & 0xFFFFFF, alpha});
}
void Graphics::moveTo(double x, double y) { add({Op::MoveTo, {x, y}, 0, 0}); }
void Graphics::lineTo(double x, double y) { add({Op::LineTo, {x, y}, 0, 0}); }
void Graphics::drawRect(double x, double y, double w, double h) { add({Op::Rect, {x, y, w, h}, 0, 0}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  if (std::isnan(eh)) eh = ew;
  add({Op::RoundRect, {x, y, w, h, ew, eh}, 0, 0});
}
void Graphics::drawCircle(double x, double y, double r) { add({Op::Circle, {x, y, r}, 0, 0}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add({Op::Ellipse, {x, y, w, h}, 0, 0}); }

Rectangle Graphics::bounds() const {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double half = 0;  // half the current line width
  double penX = 0, penY = 0;
  auto extend = [&](double l, double t, double r, double b, double pad) {
    l -= pad, t -= pad, r += pad, b += pad;
    if (!any) {
      minX = l, minY = t, maxX = r, maxY = b;
      any = true;
    } else {
      minX = std::min(minX, l), minY = std::min(minY, t), maxX = std::max(maxX, r), maxY = std::max(maxY, b);
    }
  };
  for (const auto& c : commands_) {
    switch (c.op) {
      case Op::LineStyle:
        half = std::isnan(c.v[0]) ? 0 : std::max(c.v[0], 1.0) / 2;
        break;
      case Op::MoveTo:
        penX = c.v[0], penY = c.v[1];
        break;
      case Op::LineTo:
        extend(std::min(penX, c.v[0]), std::min(penY, c.v[1]), std::max(penX, c.v[0]), std::max(penY, c.v[1]), half);
        penX = c.v[0], penY = c.v[1];
        break;
      case Op::Rect:
      case Op::RoundRect:
      case Op::Ellipse:
        extend(std::min(c.v[0], c.v[0] + c.v[2]), std::min(c.v[1], c.v[1] + c.v[3]),
               std::max(c.v[0], c.v[0] + c.v[2]), std::max(c.v[1], c.v[1] + c.v[3]), half);
        break;
      case Op::Circle:
        extend(c.v[0] - std::abs(c.v[2]), c.v[1] - std::abs(c.v[2]), c.v[0] + std::abs(c.v[2]),
               c.v[1] + std::abs(c.v[2]), half);
        break;
      default:
        break;
    }
  }
  if (!any) return Rectangle();
  return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

const GraphicsRaster& Graphics::raster() {
  if (rasterVersion_ == version_) return raster_;
  rasterVersion_ = version_;
  raster_ = GraphicsRaster();
  const Rectangle b = bounds();
  if (b.isEmpty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) ||
      !std::isfinite(b.height))
    return raster_;
  const double x0 = std::floor(b.x), y0 = std::floor(b.y);
  const double w = std::ceil(b.right()) - x0, h = std::ceil(b.bottom()) - y0;
  if (w > MAX_RASTER_SIDE || h > MAX_RASTER_SIDE || w <= 0 || h <= 0) return raster_;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -x0, -y0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);

  bool filling = false, stroking = false;
  uint32_t fillColor = 0, lineColor = 0;
  double fillAlpha = 1, lineAlpha = 1, lineWidth = 1;
  auto flush = [&] {
    if (filling) {
      setColor(cr, fillColor, fillAlpha);
      cairo_fill_preserve(cr);
    }
    if (stroking) {
      setColor(cr, lineColor, lineAlpha);
      cairo_set_line_width(cr, lineWidth);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
  };
  for (const auto& c : commands_) {
    switch (c.op) {
      case Op::BeginFill:
        flush();
        filling = true, fillColor = c.color, fillAlpha = c.alpha;
        break;
      case Op::EndFill:
        flush();
        filling = false;
        break;
      case Op::LineStyle:
        flush();
        stroking = !std::isnan(c.v[0]);
        lineWidth = std::max(c.v[0], 1.0), lineColor = c.color, lineAlpha = c.alpha;
        break;
      case Op::MoveTo:
        cairo_move_to(cr, c.v[0], c.v[1]);
        break;
      case Op::LineTo:
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, c.v[0], c.v[1]);
        break;
      case Op::Rect:
        cairo_rectangle(cr, c.v[0], c.v[1], c.v[2], c.v[3]);
        break;
      case Op::RoundRect: {
        const double x = c.v[0], y = c.v[1], rw = c.v[2], rh = c.v[3];
        const double rx = std::min(std::abs(c.v[4]) / 2, std::abs(rw) / 2);
        const double ry = std::min(std::abs(c.v[5]) / 2, std::abs(rh) / 2);
        if (rx <= 0 || ry <= 0) {
          cairo_rectangle(cr, x, y, rw, rh);
          break;
        }
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        const double w1 = rw / rx, h1 = rh / ry;
        cairo_arc(cr, w1 - 1, 1, 1, -M_PI / 2, 0);
        cairo_arc(cr, w1 - 1, h1 - 1, 1, 0, M_PI / 2);
        cairo_arc(cr, 1, h1 - 1, 1, M_PI / 2, M_PI);
        cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
        cairo_restore(cr);
        cairo_close_path(cr);
        break;
      }
      case Op::Circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.v[0], c.v[1], std::abs(c.v[2]), 0, 2 * M_PI);
        cairo_close_path(cr);
        break;
      case Op::Ellipse:
        if (c.v[2] == 0 || c.v[3] == 0) break;
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, c.v[0] + c.v[2] / 2, c.v[1] + c.v[3] / 2);
        cairo_scale(cr, c.v[2] / 2, c.v[3] / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
        break;
    }
  }
  flush();
  cairo_surface_flush(surface);

  raster_.x = static_cast<int>(x0);
  raster_.y = static_cast<int>(y0);
  raster_.width = static_cast<int>(w);
  raster_.height = static_cast<int>(h);
  raster_.pixels.resize(static_cast<size_t>(raster_.width) * raster_.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < raster_.height; ++row)
    std::memcpy(&raster_.pixels[static_cast<size_t>(row) * raster_.width], data + static_cast<size_t>(row) * stride,
                static_cast<size_t>(raster_.width) * 4);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return raster_;
}

GLTexture& Graphics::texture() {
  if (!texture_) texture_ = std::make_unique<GLTexture>();
  return *texture_;
}

}  // namespace kit
