// The renderer's grids of cells (GraphicsFill::Cells): each cell takes the
// colour of one pixel of its image; a pixel on the border of cells (or of
// the grid and what lies beneath) composites them over each other in the
// order cairo paints them.
//
// A grid whose cells lie on whole pixels (a mosaic at most sizes) needs no
// compositing: each pixel is its cell's colour. When those come out opaque
// (the shape's alpha is 1), the cells' colours are worked out once, one
// texel a cell, into a small texture that the quads' program stretches
// over the grid: a software rasteriser draws that as a plain stretched
// image, far cheaper than running the compositing program for every pixel.
// A grid whose cells meet inside pixels runs the compositing program over
// every pixel (drawing only the pixels where cells meet costs a software
// rasteriser as much, as it shades whole blocks of pixels); over its own
// opaque image every pixel comes out opaque, so it does not blend.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"

namespace kit {

namespace {

const char* CELLS_VERTEX_SHADER = R"(#version 120
attribute vec2 aPosition;
uniform vec2 uViewport;
uniform float uFlipY;
varying vec2 vDevice;
void main() {
  vDevice = aPosition;
  vec2 p = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y * uFlipY, 0.0, 1.0);
}
)";

// uGrid: the first cell's corner and a cell's size in device pixels;
// uSample: the image pixel the first cell takes, uStride the step to the
// next cell's (an image size of 0 makes every cell black). A pixel takes
// the first cell it overlaps by the part of the pixel that cell covers;
// where cells meet inside pixels (MEET_ACROSS, MEET_DOWN) the cells after
// it are laid over it in cairo's order, across, down, both, so that the one
// result blended over what lies beneath is what painting them one after
// the other gives. With OVER_IMAGE what lies beneath is the image itself,
// pixel for pixel (it holds the picture the screen has there), and the
// pixel comes out opaque. (The version line and the three defines go
// before this.)
const char* CELLS_FRAGMENT_SHADER = R"(
uniform sampler2D uTexture;
uniform vec4 uGrid;
uniform vec2 uCount;
uniform vec2 uSample;
uniform float uStride;
uniform vec2 uImageSize;
uniform vec4 uColor;
varying vec2 vDevice;
// The cell `index` over the pixel whose top left corner is `lo`, by the
// part of the pixel it covers, premultiplied.
vec4 cell(vec2 lo, vec2 index) {
  vec2 corner = uGrid.xy + index * uGrid.zw;
  vec2 span = clamp(min(lo + 1.0, corner + uGrid.zw) - max(lo, corner), 0.0, 1.0);
  float coverage = span.x * span.y;
  if (index.x < 0.0 || index.y < 0.0 || index.x >= uCount.x || index.y >= uCount.y) coverage = 0.0;
  vec2 t = uSample + index * uStride;
  vec2 s = sign(t) * floor(abs(t));
  vec4 c = texture2D(uTexture, (s + 0.5) / max(uImageSize, vec2(1.0)));
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : c.rgb;
  if (s.x < 0.0 || s.y < 0.0 || s.x >= uImageSize.x || s.y >= uImageSize.y) rgb = vec3(0.0);
  return vec4(rgb, 1.0) * coverage * uColor;
}
vec4 over(vec4 top, vec4 beneath) { return top + (1.0 - top.a) * beneath; }
void main() {
  vec2 lo = vDevice - 0.5;
  // A cell that reaches less than a thousandth into the pixel counts as not
  // over it: the interpolated centre is not exact, and a pixel whose left
  // edge is a cell's must not be taken for the cell before.
  vec2 first = floor((lo + 0.001 - uGrid.xy) / uGrid.zw);
  vec4 c = cell(lo, first);
#if MEET_ACROSS
  c = over(cell(lo, first + vec2(1.0, 0.0)), c);
#endif
#if MEET_DOWN
  c = over(cell(lo, first + vec2(0.0, 1.0)), c);
#if MEET_ACROSS
  c = over(cell(lo, first + vec2(1.0, 1.0)), c);
#endif
#endif
#if OVER_IMAGE
  c = over(c, texture2D(uTexture, (floor(vDevice) + 0.5) / max(uImageSize, vec2(1.0))));
#endif
  gl_FragColor = c;
}
)";

// One cell's colour a texel: the texel at vDevice (its centre) is the cell
// uFirst cells past the grid's first, its colour worked out as the
// compositing program's cell() works it out for a pixel the cell covers
// whole.
const char* CELL_COLOURS_FRAGMENT_SHADER = R"(#version 120
uniform sampler2D uTexture;
uniform vec2 uFirst;
uniform vec2 uSample;
uniform float uStride;
uniform vec2 uImageSize;
uniform vec4 uColor;
varying vec2 vDevice;
void main() {
  vec2 index = uFirst + floor(vDevice);
  vec2 t = uSample + index * uStride;
  vec2 s = sign(t) * floor(abs(t));
  vec4 c = texture2D(uTexture, (s + 0.5) / max(uImageSize, vec2(1.0)));
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : c.rgb;
  if (s.x < 0.0 || s.y < 0.0 || s.x >= uImageSize.x || s.y >= uImageSize.y) rgb = vec3(0.0);
  gl_FragColor = vec4(rgb, 1.0) * uColor;
}
)";

// Whether a grid line start + i * step (i from 0 to count) crosses a
// device pixel of [lo, hi) inside it.
bool meetInside(double start, double step, int count, int lo, int hi) {
  // Only the lines that can fall in [lo, hi) are looked at.
  const double first = std::max(0.0, std::floor((lo - start) / step));
  const double last = std::min<double>(count, std::ceil((hi - start) / step));
  for (double i = first; i <= last; ++i) {
    const double line = start + i * step;
    const double pixel = std::floor(line);
    if (pixel >= hi) break;
    if (line != pixel && pixel >= lo) return true;
  }
  return false;
}

}  // namespace

void Renderer::setUpCells() {
  // One program for each way cells meet: a pixel pays only for the cells
  // that can lie over it.
  for (size_t i = 0; i < cells_.size(); ++i) {
    const std::string source = std::string("#version 120\n#define MEET_ACROSS ") + ((i & 1) ? "1" : "0") +
                               "\n#define MEET_DOWN " + ((i & 2) ? "1" : "0") + "\n#define OVER_IMAGE " +
                               ((i & 4) ? "1" : "0") + "\n" + CELLS_FRAGMENT_SHADER;
    describeProgram(cells_[i], CELLS_VERTEX_SHADER, source);
  }
  describeProgram(cellColours_, CELLS_VERTEX_SHADER, CELL_COLOURS_FRAGMENT_SHADER);
}

void Renderer::drawCells(const GraphicsFill& cells, const Matrix& m, const ColorAffine& color) {
  BitmapData& image = *cells.bitmap;
  // Cells of an image that cannot be read are black, as the raster's are.
  const bool bound =
      image.readable() && image.width() > 0 && image.height() > 0 &&
      image.texture().bind(image.uploadPixels(), image.width(), image.height(), false, image.version(), false);
  CellGrid grid{cells, image, m.a * cells.x + m.tx, m.d * cells.y + m.ty, cells.size * m.a, cells.size * m.d, {}};
  const float a = color.m[3][3];
  const float multiplier[4] = {color.m[0][0] * a, color.m[1][1] * a, color.m[2][2] * a, a};
  const PixelBox clip = clip_.intersect({0, 0, width_, height_});
  grid.area = {std::max(static_cast<int>(std::floor(grid.x)), clip.x0),
               std::max(static_cast<int>(std::floor(grid.y)), clip.y0),
               std::min(static_cast<int>(std::ceil(grid.x + cells.columns * grid.cw)), clip.x1),
               std::min(static_cast<int>(std::ceil(grid.y + cells.rows * grid.ch)), clip.y1)};
  const PixelBox& area = grid.area;
  if (area.x0 >= area.x1 || area.y0 >= area.y1) return;
  // Where cells (or the grid and what lies beneath) meet inside pixels.
  const bool across = meetInside(grid.x, grid.cw, cells.columns, area.x0, area.x1);
  const bool down = meetInside(grid.y, grid.ch, cells.rows, area.y0, area.y1);
  // The cover of this render, over its own image: nothing was drawn beneath.
  const bool overImage = &cells == coverCells_ && bound;
  // Each pixel its cell's colour, opaque.
  if (bound && a == 1 && !across && !down && stretchCellColours(grid, multiplier)) return;
  Program& program = cells_[(across ? 1 : 0) + (down ? 2 : 0) + (overImage ? 4 : 0)];
  use(program);
  useCellUniforms(program, grid, bound, multiplier);
  const uint16_t none[4] = {};
  const float zero[4] = {}, kind[2] = {};
  // Over its own opaque image every pixel comes out opaque: blending would
  // only read what it hides.
  const bool opaque = overImage && a == 1 && image.opaque();
  if (opaque) glDisable(GL_BLEND);
  shapeQuad(area.x0, area.y0, area.x1, area.y1, none, zero, kind, Matrix());
  flushShapes();
  if (opaque) glEnable(GL_BLEND);
  use(fastProgram_ ? fast_ : plain_);
  bound_ = nullptr;
}

void Renderer::useCellUniforms(const Program& program, const CellGrid& grid, bool bound, const float multiplier[4]) {
  glUniform4f(program.grid, float(grid.x), float(grid.y), float(grid.cw), float(grid.ch));
  glUniform2f(program.count, float(grid.cells.columns), float(grid.cells.rows));
  glUniform2f(program.sample, float(grid.cells.sampleX), float(grid.cells.sampleY));
  glUniform1f(program.stride, float(grid.cells.size));
  glUniform2f(program.imageSize, bound ? float(grid.image.width()) : 0.0f, bound ? float(grid.image.height()) : 0.0f);
  glUniform4fv(program.color, 1, multiplier);
}

bool Renderer::stretchCellColours(const CellGrid& grid, const float multiplier[4]) {
  const PixelBox& area = grid.area;
  // The cells over the area, one texel each.
  const double firstColumn = std::max(0.0, std::floor((area.x0 - grid.x) / grid.cw));
  const double firstRow = std::max(0.0, std::floor((area.y0 - grid.y) / grid.ch));
  const double endColumn = std::min<double>(grid.cells.columns, std::ceil((area.x1 - grid.x) / grid.cw));
  const double endRow = std::min<double>(grid.cells.rows, std::ceil((area.y1 - grid.y) / grid.ch));
  if (!(endColumn > firstColumn && endRow > firstRow)) return false;
  const int columns = static_cast<int>(endColumn - firstColumn), rows = static_cast<int>(endRow - firstRow);
  if (!GLTexture::fits(columns, rows)) return false;
  // The texture only grows, so that a mosaic whose cells change size frame
  // by frame does not make new storage each frame.
  const int storedWidth = std::max(columns, colourWidth_), storedHeight = std::max(rows, colourHeight_);
  if (!cellColourTexture_.reserve(storedWidth, storedHeight, 1)) return false;
  const unsigned framebuffer = cellColourTexture_.framebuffer();
  if (!framebuffer) return false;
  colourWidth_ = storedWidth;
  colourHeight_ = storedHeight;

  GLint drawingInto = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, storedWidth, storedHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  grid.image.texture().bind(grid.image.uploadPixels(), grid.image.width(), grid.image.height(), false,
                            grid.image.version(), false);
  use(cellColours_);
  // Texel coordinates with the first row first.
  glUniform2f(cellColours_.viewport, float(storedWidth), float(storedHeight));
  glUniform1f(cellColours_.flipY, -1.0f);
  glUniform1i(cellColours_.texture, 0);
  useCellUniforms(cellColours_, grid, true, multiplier);
  glUniform2f(cellColours_.first, float(firstColumn), float(firstRow));
  const uint16_t none[4] = {};
  const float zero[4] = {}, kind[2] = {};
  shapeQuad(0, 0, columns, rows, none, zero, kind, Matrix());
  flushShapes();
  glEnable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));
  glViewport(0, 0, width_, height_);
  applyClip();

  // Pixel x takes cell floor((x + 0.5 - grid x) / cell width), the texel
  // that many past the first.
  use(fast_);
  fastProgram_ = true;
  glBindTexture(GL_TEXTURE_2D, cellColourTexture_.id());
  bound_ = nullptr;
  const double u0 = (area.x0 - grid.x) / grid.cw - firstColumn, u1 = (area.x1 - grid.x) / grid.cw - firstColumn;
  const double v0 = (area.y0 - grid.y) / grid.ch - firstRow, v1 = (area.y1 - grid.y) / grid.ch - firstRow;
  const float xs[2] = {float(area.x0), float(area.x1)}, ys[2] = {float(area.y0), float(area.y1)};
  const float us[2] = {float(u0 / storedWidth), float(u1 / storedWidth)};
  const float vs[2] = {float(v0 / storedHeight), float(v1 / storedHeight)};
  for (int corner = 0; corner < 4; ++corner)
    fastVertices_.push_back(
        {xs[corner & 1], ys[corner >> 1], us[corner & 1], vs[corner >> 1], {65535, 65535, 65535, 65535}});
  flush();
  return true;
}

}  // namespace kit
