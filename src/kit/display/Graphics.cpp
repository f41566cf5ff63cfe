/*
 * Records drawing calls as a list of commands and derives the rest from it: the bounds, a key for
 * the content, and, where the shapes are simple enough, fills that can be drawn as geometry. A
 * command has few fields, and each operation gives them its own meaning, so a drawing method and
 * its readers, bounds() and makeFills(), must change together. Adding a command or clearing a
 * drawing that has some raises version_, which tells fills() that its stored list is out of date.
 * A null from fills() means the drawing needs the raster.
 */
#include "kit/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "kit/display/BitmapData.h"
#include "kit/geom/Matrix.h"
#include "kit/gl/GLTexture.h"
#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Graphics, "kit.display.Graphics", runtime::Object) {
  c.method("clear", &Graphics::clear)
      .method("beginFill", &Graphics::beginFill)
      .method("endFill", &Graphics::endFill)
      .rawMethod("beginBitmapFill",
                 [](Graphics& g, runtime::Args a) {
                   // Held in a local so that the raw pointer passed on stays valid during the
                   // call. Missing arguments mean no matrix, repeat on and smoothing off.
                   auto matrix = a.size() > 1 ? a[1].as<Matrix>() : nullptr;
                   g.beginBitmapFill(a.size() > 0 ? a[0].as<BitmapData>() : nullptr, matrix.get(),
                                     a.size() > 2 ? a[2].toBool() : true, a.size() > 3 ? a[3].toBool() : false);
                   return runtime::Dynamic();
                 })
      .rawMethod("lineStyle",
                 [](Graphics& g, runtime::Args a) {
                   // Thickness may be null or left out, unlike a width of 0, which bounds() and
                   // makeFills() still treat as a line.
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
// Pieces of one fill and their limits for drawing them as geometry: beyond
// these the cached raster serves better.
constexpr size_t MAX_PIECES_IN_ONE_FILL = 64;
constexpr size_t MAX_PIECES = 4096;

// Whether two pieces of a fill share any area (circles by their boxes).
bool piecesOverlap(const GraphicsPiece& a, const GraphicsPiece& b) {
  // Brings both kinds to left, top, right, bottom: a rectangle stores these already, a circle its
  // centre and radius.
  auto box = [](const GraphicsPiece& p, double out[4]) {
    if (p.kind == GraphicsPiece::Rect) {
      for (int i = 0; i < 4; ++i) out[i] = p.v[i];
    } else {
      out[0] = p.v[0] - p.v[2], out[1] = p.v[1] - p.v[2], out[2] = p.v[0] + p.v[2], out[3] = p.v[1] + p.v[2];
    }
  };
  double ba[4], bb[4];
  box(a, ba);
  box(b, bb);
  // Strict comparison lets pieces touch: 0..10 and 10..20 share an edge but no area, as 10 > 10 is
  // false.
  return std::min(ba[2], bb[2]) > std::max(ba[0], bb[0]) && std::min(ba[3], bb[3]) > std::max(ba[1], bb[1]);
}
}  // namespace

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::add(Command c) {
  commands_.push_back(c);
  ++version_;
}

// Clearing an empty drawing keeps the version, so the stored fills stay valid. Otherwise the
// version goes up and never back to zero, or new content could pass for old.
void Graphics::clear() {
  if (commands_.empty()) return;
  commands_.clear();
  fillBitmaps_.clear();
  ++version_;
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
  if (!bitmap) {
    // Nothing to fill with: the shapes up to the next fill are outlines.
    add({Op::BeginFill, {}, 0, 0});
    return;
  }
  // The image goes into fillBitmaps_ and the command keeps its index in the colour field. The
  // matrix fills the six values, and the alpha field carries the flags: repeat is 1, smooth is 2,
  // both are 3.
  const Matrix m = matrix ? *matrix : Matrix();
  fillBitmaps_.push_back(bitmap);
  add({Op::BitmapFill,
       {m.a, m.b, m.c, m.d, m.tx, m.ty},
       static_cast<uint32_t>(fillBitmaps_.size() - 1),
       static_cast<double>((repeat ? 1 : 0) | (smooth ? 2 : 0))});
}

// The top colour and alpha use the ordinary fields; the bottom ones ride in the values after the
// two heights. A 24-bit colour fits a double exactly.
void Graphics::beginVerticalGradientFill(int32_t topColor, double topAlpha, int32_t bottomColor, double bottomAlpha,
                                         double top, double bottom) {
  add({Op::GradientFill,
       {top, bottom, static_cast<double>(static_cast<uint32_t>(bottomColor) & 0xFFFFFF), bottomAlpha},
       static_cast<uint32_t>(topColor) & 0xFFFFFF,
       topAlpha});
}

// Changes when a filled image changes, even though no command was added. Multiplying after each
// image makes their order count, and unsigned overflow simply wraps.
uint64_t Graphics::contentKey() const {
  // The command version mixed with the versions of the filled images.
  uint64_t key = version_ * 0x9E3779B97F4A7C15ull;
  for (const auto& bitmap : fillBitmaps_) key = (key ^ bitmap->version()) * 0x100000001B3ull;
  return key;
}

void Graphics::beginFill(int32_t color, double alpha) {
  // Drops bits above the colour, so 0xFF336699 is kept as 0x336699; opacity comes from alpha
  // alone.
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
  // A NaN corner height means the same as the corner width.
  if (std::isnan(eh)) eh = ew;
  add({Op::RoundRect, {x, y, w, h, ew, eh}, 0, 0});
}
void Graphics::drawCircle(double x, double y, double r) { add({Op::Circle, {x, y, r}, 0, 0}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add({Op::Ellipse, {x, y, w, h}, 0, 0}); }

void Graphics::drawCells(const std::shared_ptr<BitmapData>& image, double x, double y, double size, int columns,
                         int rows, double sampleX, double sampleY) {
  // Written as a negation so that a NaN size is refused too; a grid that cannot show anything adds
  // no command.
  if (!image || columns <= 0 || rows <= 0 || !(size > 0)) return;
  fillBitmaps_.push_back(image);
  // The grid's counts ride in the last value and in the alpha.
  add({Op::Cells,
       {x, y, size, sampleX, sampleY, static_cast<double>(columns)},
       static_cast<uint32_t>(fillBitmaps_.size() - 1),
       static_cast<double>(rows)});
}

// Replays the commands with the pen position and line width in force at each one, so a later line
// style does not widen earlier shapes. Shapes count whether or not a fill is active.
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
      // A line counts as at least 1 wide: thickness 0 pads by 0.5, thickness 4 by 2. NaN means no
      // line and no padding.
      case Op::LineStyle: half = std::isnan(c.v[0]) ? 0 : std::max(c.v[0], 1.0) / 2; break;
      case Op::MoveTo: penX = c.v[0], penY = c.v[1]; break;
      case Op::LineTo:
        // A segment starts where the pen stands, so moving the pen adds nothing until a line is
        // drawn from it.
        extend(std::min(penX, c.v[0]), std::min(penY, c.v[1]), std::max(penX, c.v[0]), std::max(penY, c.v[1]), half);
        penX = c.v[0], penY = c.v[1];
        break;
      case Op::Rect:
      case Op::RoundRect:
      case Op::Ellipse:
        // Sizes may be negative: x = 10 with width -4 covers 6..10.
        extend(std::min(c.v[0], c.v[0] + c.v[2]), std::min(c.v[1], c.v[1] + c.v[3]), std::max(c.v[0], c.v[0] + c.v[2]),
               std::max(c.v[1], c.v[1] + c.v[3]), half);
        break;
      case Op::Circle:
        extend(c.v[0] - std::abs(c.v[2]), c.v[1] - std::abs(c.v[2]), c.v[0] + std::abs(c.v[2]),
               c.v[1] + std::abs(c.v[2]), half);
        break;
      // Columns are in the sixth value and rows in alpha: 5 columns of size 16 from x = 0 end at
      // 80. Cells have no outline, hence no padding.
      case Op::Cells: extend(c.v[0], c.v[1], c.v[0] + c.v[5] * c.v[2], c.v[1] + c.alpha * c.v[2], 0); break;
      default: break;
    }
  }
  if (!any) return Rectangle();
  return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

// A failed attempt is remembered like a good one, so a drawing that needs the raster is not walked
// again until its commands change. The pointer leads to this object's own list, which the next
// rebuild overwrites.
const std::vector<GraphicsFill>* Graphics::fills() {
  if (fillsVersion_ != version_) {
    fillsVersion_ = version_;
    fills_.clear();
    fillsDrawable_ = makeFills();
    if (!fillsDrawable_) fills_.clear();
  }
  return fillsDrawable_ ? &fills_ : nullptr;
}

// True with an empty list means there is nothing to draw; false means the shapes cannot be given
// as pieces, and fills() then discards what was gathered so far.
bool Graphics::makeFills() {
  // What the raster would leave empty stays empty.
  const Rectangle b = bounds();
  if (b.isEmpty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) ||
      !std::isfinite(b.height) || std::ceil(b.right()) - std::floor(b.x) > MAX_RASTER_SIDE ||
      std::ceil(b.bottom()) - std::floor(b.y) > MAX_RASTER_SIDE)
    return true;
  // The raster's walk of the commands: what it fills, piece by piece.
  bool filling = false, stroking = false;
  GraphicsFill fill;
  std::vector<GraphicsPiece> path;
  size_t pieces = 0;
  // Ends the shapes gathered in path under the current fill and line style. It must run before
  // either changes, or the shapes would take the new style. False gives up on geometry for the
  // whole drawing.
  auto flush = [&] {
    // Pieces describe areas only, so a shape with an outline cannot be one.
    if (stroking && !path.empty()) return false;
    if (filling && !path.empty()) {
      fill.pieces.clear();
      for (const auto& piece : path) {
        // Rectangles side by side in a row or column are one: painted apart,
        // their shared edge would show where it falls inside a pixel.
        auto& last = fill.pieces;
        if (piece.kind == GraphicsPiece::Rect && !last.empty() && last.back().kind == GraphicsPiece::Rect) {
          double* l = last.back().v;
          // Values are left, top, right, bottom. 0, 0, 10, 10 followed by 10, 0, 20, 10 becomes 0,
          // 0, 20, 10. Only the piece just before is tried and the edges must match exactly, so
          // other neighbours stay separate.
          if (l[1] == piece.v[1] && l[3] == piece.v[3] && l[2] == piece.v[0]) {
            l[2] = piece.v[2];
            continue;
          }
          if (l[0] == piece.v[0] && l[2] == piece.v[2] && l[3] == piece.v[1]) {
            l[3] = piece.v[3];
            continue;
          }
        }
        last.push_back(piece);
      }
      if (fill.pieces.size() > MAX_PIECES_IN_ONE_FILL) return false;
      // Every pair is compared, which the limit above keeps to at most 2016 tests for 64 pieces.
      for (size_t i = 0; i < fill.pieces.size(); ++i)
        for (size_t j = i + 1; j < fill.pieces.size(); ++j)
          if (piecesOverlap(fill.pieces[i], fill.pieces[j])) return false;
      pieces += fill.pieces.size();
      if (pieces > MAX_PIECES) return false;
      // An invisible colour fill is left out, though its pieces have passed the same checks.
      if (fill.kind == GraphicsFill::Image || fill.alpha > 0) fills_.push_back(fill);
    }
    // Also drops shapes drawn with no fill active, so they cannot slip into the next one.
    path.clear();
    return true;
  };
  for (const auto& c : commands_) {
    switch (c.op) {
      case Op::BeginFill:
        if (!flush()) return false;
        fill = GraphicsFill();
        fill.color = c.color;
        fill.alpha = std::clamp(c.alpha, 0.0, 1.0);
        filling = true;
        break;
      case Op::BitmapFill: {
        if (!flush()) return false;
        // Set before the checks below, so that leaving early means no fill, and the shapes that
        // follow are dropped.
        filling = false;
        const auto& bitmap = fillBitmaps_[c.color];
        // An image the raster cannot read, or a matrix it cannot invert,
        // fills nothing.
        if (!bitmap->readable() || bitmap->width() <= 0 || bitmap->height() <= 0) break;
        const double det = c.v[0] * c.v[3] - c.v[1] * c.v[2];
        if (det == 0 || !std::isfinite(det)) break;
        fill = GraphicsFill();
        fill.kind = GraphicsFill::Image;
        fill.bitmap = bitmap;
        std::copy(c.v, c.v + 6, fill.matrix);
        const int flags = static_cast<int>(c.alpha);
        fill.repeat = flags & 1;
        fill.smooth = flags & 2;
        filling = true;
        break;
      }
      case Op::EndFill:
        if (!flush()) return false;
        filling = false;
        break;
      case Op::LineStyle:
        // Runs with the old stroking state, which is the one the gathered shapes were drawn under.
        if (!flush()) return false;
        stroking = !std::isnan(c.v[0]);
        break;
      case Op::MoveTo: break;  // a pen position alone outlines nothing
      case Op::Rect: {
        const double x0 = std::min(c.v[0], c.v[0] + c.v[2]), x1 = std::max(c.v[0], c.v[0] + c.v[2]);
        const double y0 = std::min(c.v[1], c.v[1] + c.v[3]), y1 = std::max(c.v[1], c.v[1] + c.v[3]);
        // A rectangle without area adds no piece.
        if (x1 > x0 && y1 > y0) path.push_back({GraphicsPiece::Rect, {x0, y0, x1, y1}});
        break;
      }
      case Op::RoundRect:
        // A NaN corner would fail the comparison below and pass for a plain rectangle, so it is
        // refused first.
        if (std::isnan(c.v[4]) || std::isnan(c.v[5])) return false;
        // Without rounding it is a rectangle.
        if (std::abs(c.v[4]) > 0 && std::abs(c.v[5]) > 0 && c.v[2] != 0 && c.v[3] != 0) return false;
        if (c.v[2] != 0 && c.v[3] != 0)
          path.push_back({GraphicsPiece::Rect,
                          {std::min(c.v[0], c.v[0] + c.v[2]), std::min(c.v[1], c.v[1] + c.v[3]),
                           std::max(c.v[0], c.v[0] + c.v[2]), std::max(c.v[1], c.v[1] + c.v[3])}});
        break;
      case Op::Circle:
        // Stores the radius as positive, which the box in piecesOverlap() relies on to keep its
        // sides in order.
        if (std::abs(c.v[2]) > 0) path.push_back({GraphicsPiece::Circle, {c.v[0], c.v[1], std::abs(c.v[2]), 0}});
        break;
      case Op::Cells: {
        // Cells go straight to the list, so earlier shapes are flushed first to keep the drawing
        // order. They also end the current fill: later shapes need a new one.
        if (!flush()) return false;
        filling = false;
        GraphicsFill cells;
        cells.kind = GraphicsFill::Cells;
        cells.bitmap = fillBitmaps_[c.color];
        cells.x = c.v[0], cells.y = c.v[1], cells.size = c.v[2], cells.sampleX = c.v[3], cells.sampleY = c.v[4];
        cells.columns = static_cast<int>(c.v[5]);
        cells.rows = static_cast<int>(c.alpha);
        fills_.push_back(cells);
        break;
      }
      // One of these is enough to send the whole drawing to the raster, even if the rest is plain
      // rectangles.
      case Op::LineTo:
      case Op::Ellipse:
      case Op::GradientFill: return false;
    }
  }
  // The last fill needs no endFill(); its shapes are closed here.
  return flush();
}

// Made at the first request and owned by this object, so callers get a reference to it and must
// not delete it.
GLTexture& Graphics::texture() {
  if (!texture_) texture_ = std::make_unique<GLTexture>();
  return *texture_;
}

}  // namespace kit
