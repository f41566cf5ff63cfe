// Graphics: vector drawing commands (solid, bitmap and vertical gradient
// fills, line styles, rectangles, rounded rectangles, circles, ellipses,
// lines) kept as a list and rasterised with cairo into a cached
// premultiplied ARGB image, redrawn only when the commands (or the pixels of
// a bitmap they fill with) change.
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
  void beginVerticalGradientFill(int32_t topColor, double topAlpha, int32_t bottomColor, double bottomAlpha,
                                 double top, double bottom);
  // A thickness of NaN or a call with no arguments switches the line off.
  void lineStyle(double thickness = NAN_THICKNESS, int32_t color = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double width, double height);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = NAN_THICKNESS);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);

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
    GradientFill
  };
  struct Command {
    Op op;
    double v[6];
    uint32_t color;
    double alpha;
  };
  void add(Command c);
  void flushFill();

  // The contents the raster was made from: the command version and the
  // versions of the images filled with.
  uint64_t contentKey() const;

  std::vector<Command> commands_;
  // The images of the bitmap fills (a command holds its index here).
  std::vector<std::shared_ptr<BitmapData>> fillBitmaps_;
  uint64_t version_ = 1;
  uint64_t rasterVersion_ = 0;
  uint64_t rasterKey_ = 0;
  uint64_t rasterSerial_ = 0;
  GraphicsRaster raster_;
  std::unique_ptr<GLTexture> texture_;
};
using GraphicsPtr = std::shared_ptr<Graphics>;

}  // namespace kit
