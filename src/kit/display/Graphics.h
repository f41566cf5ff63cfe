// Graphics: vector drawing commands (solid, bitmap and vertical gradient
// fills, line styles, rectangles, rounded rectangles, circles, ellipses,
// lines, grids of cells coloured from an image) kept as a list and
// rasterised with cairo into a cached premultiplied ARGB image, redrawn only
// when the commands (or the pixels of a bitmap they fill with) change.
// Commands that are only filled rectangles, circles and cell grids are also
// given as fills, which the renderer draws as GL geometry instead of the
// raster.
//
// Depends on: runtime, geometry, cairo. Does not: upload textures (the
// renderer does, from `raster()`), or need a GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace kit {

class BitmapData;
class GLTexture;
class Matrix;

// A rasterised image of the commands: `pixels` are premultiplied 0xAARRGGBB,
// row by row, and the image's top-left corner sits at (x, y) in the owner's
// space.
struct GraphicsRaster {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// A filled rectangle (x0 < x1, y0 < y1) or circle (centre and radius > 0)
// of a fill, in the owner's space.
struct GraphicsPiece {
  enum Kind : uint8_t { Rect, Circle };
  Kind kind;
  double v[4];
};

// One fill of the commands, as cairo paints it: a solid colour or an image
// over non-overlapping pieces, or a grid of cells.
struct GraphicsFill {
  enum Kind : uint8_t { Solid, Image, Cells };
  Kind kind = Solid;
  uint32_t color = 0;  // Solid: RGB
  double alpha = 1;    // Solid: 0..1
  // Image: the image, the matrix from its space into the owner's (a, b, c,
  // d, tx, ty), whether it tiles the plane and samples bilinearly. Cells:
  // the image the colours come from.
  std::shared_ptr<BitmapData> bitmap;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  bool repeat = false, smooth = false;
  std::vector<GraphicsPiece> pieces;  // Solid, Image
  // Cells: `columns` by `rows` squares of `size` from (x, y); cell (i, j)
  // is the opaque colour of the image's pixel at (sampleX + i * size,
  // sampleY + j * size), each coordinate truncated toward zero (black
  // outside the image); the cells are painted row by row, each on its own.
  double x = 0, y = 0, size = 0, sampleX = 0, sampleY = 0;
  int columns = 0, rows = 0;
};

class Graphics : public runtime::Object {
  HELIX_CLASS(Graphics)
 public:
  Graphics();
  ~Graphics() override;

  void clear();
  void beginFill(int32_t color = 0, double alpha = 1);
  void endFill();
  // Fills with an image: `matrix` maps the image's space into this one
  // (null: the image sits at the origin); with `repeat` it tiles the plane,
  // else nothing lies outside it; `smooth` samples bilinearly. A null image
  // fills nothing.
  void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  // Fills with a vertical two-colour gradient: `topColor` (RGB) at y = `top`
  // blending to `bottomColor` at y = `bottom`, each colour held beyond its
  // end.
  void beginVerticalGradientFill(int32_t topColor, double topAlpha, int32_t bottomColor, double bottomAlpha, double top,
                                 double bottom);
  // A thickness of NaN or a call with no arguments switches the line off.
  void lineStyle(double thickness = NAN_THICKNESS, int32_t color = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double width, double height);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = NAN_THICKNESS);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);
  // Ends the current fill, then paints `columns` by `rows` square cells of
  // `size` from (x, y), row by row, each filled on its own with the opaque
  // colour of one pixel of `image` (which lies at the origin, unscaled):
  // cell (i, j) takes the pixel at (sampleX + i * size, sampleY + j * size),
  // each coordinate truncated toward zero, black outside the image. Nothing
  // without an image, cells or a positive size.
  void drawCells(const std::shared_ptr<BitmapData>& image, double x, double y, double size, int columns, int rows,
                 double sampleX, double sampleY);

  // Bounds of what the commands draw, line widths included.
  Rectangle bounds() const;
  bool empty() const { return commands_.empty(); }
  // Changes each time the commands change.
  uint64_t version() const { return version_; }
  // The commands rasterised (cached until they change).
  const GraphicsRaster& raster();
  // Changes each time raster() makes a new image (the renderer re-uploads).
  uint64_t rasterSerial() const { return rasterSerial_; }
  // The renderer's texture of the raster.
  GLTexture& texture();
  // The commands as fills in drawing order (cached until they change), or
  // null when they hold more than filled rectangles, circles and cell grids
  // (lines, paths, gradients, rounded corners, ellipses), pieces of one fill
  // that overlap (the even-odd rule makes holes there), or very many pieces.
  // Empty when the raster would be (nothing to draw, or out of its limits).
  const std::vector<GraphicsFill>* fills();

  static constexpr double NAN_THICKNESS = __builtin_nan("");

 private:
  enum class Op {
    BeginFill,
    EndFill,
    LineStyle,
    MoveTo,
    LineTo,
    Rect,
    RoundRect,
    Circle,
    Ellipse,
    BitmapFill,
    GradientFill,
    Cells
  };
  struct Command {
    Op op;
    double v[6];
    uint32_t color;
    double alpha;
  };
  void add(Command c);
  void flushFill();

  // Larger rasters are refused rather than allocated: bad data must not take
  // the memory with it.
  static constexpr int MAX_RASTER_SIDE = 8192;
  // Paints the commands into the raster's cairo image, one command at a
  // time (GraphicsRaster.cpp).
  class Painter;

  // The contents the raster was made from: the command version and the
  // versions of the images filled with.
  uint64_t contentKey() const;

  // Works the commands out as fills; false when they need the raster.
  bool makeFills();

  std::vector<Command> commands_;
  // The images of the bitmap fills (a command holds its index here).
  std::vector<std::shared_ptr<BitmapData>> fillBitmaps_;
  uint64_t version_ = 1;
  uint64_t rasterVersion_ = 0;
  uint64_t rasterKey_ = 0;
  uint64_t rasterSerial_ = 0;
  GraphicsRaster raster_;
  uint64_t fillsVersion_ = 0;
  bool fillsDrawable_ = false;
  std::vector<GraphicsFill> fills_;
  std::unique_ptr<GLTexture> texture_;
};
using GraphicsPtr = std::shared_ptr<Graphics>;

}  // namespace kit
