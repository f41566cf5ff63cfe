// The renderer's drawing of Graphics fills as geometry. Each piece is cut
// along device pixels into its inside (pixels it covers whole), drawn with
// the quads' program, and its edge, whose fragments work out how much of
// their pixel the piece covers (exactly for rectangles, across the tangent
// for circles), as cairo's anti-aliasing gives it in the raster. The inside
// of a fill that hides what lies beneath (an opaque colour or image) takes
// what it hides out of the fills before it. Grids of cells are drawn in
// RendererCells.cpp.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"

namespace kit {

namespace {

const char* FILL_VERTEX_SHADER = R"(#version 120
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
attribute vec4 aPiece;
attribute vec2 aKind;
uniform vec2 uViewport;
uniform float uFlipY;
varying vec2 vDevice;
varying vec2 vTexCoord;
varying vec4 vColor;
varying vec4 vPiece;
varying vec2 vKind;
void main() {
  vDevice = aPosition;
  vTexCoord = aTexCoord;
  vColor = aColor;
  vPiece = aPiece;
  vKind = aKind;
  vec2 p = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y * uFlipY, 0.0, 1.0);
}
)";

// vDevice is the pixel's centre in device pixels. A circle's edge is taken
// as straight across a pixel: the part of the pixel on the inner side of
// the tangent there (a circle smaller than a pixel covers no more than its
// area). vKind: rectangle or circle; no image, an image with nothing
// outside it, a tiled image.
const char* FILL_FRAGMENT_SHADER = R"(#version 120
uniform sampler2D uTexture;
varying vec2 vDevice;
varying vec2 vTexCoord;
varying vec4 vColor;
varying vec4 vPiece;
varying vec2 vKind;
// The part of a pixel on the side of a straight edge its centre lies
// `inside` from (negative: outside), the edge's normal being `n`.
float edgeCoverage(vec2 n, float inside) {
  vec2 m = abs(n);
  float a = max(m.x, m.y), b = max(min(m.x, m.y), 1e-6);
  float t = 0.5 * (a + b) - abs(inside);
  if (t <= 0.0) return inside > 0.0 ? 1.0 : 0.0;
  if (abs(inside) <= 0.5 * (a - b)) return 0.5 + inside / a;
  float corner = t * t / (2.0 * a * b);
  return inside > 0.0 ? 1.0 - corner : corner;
}
void main() {
  float coverage;
  if (vKind.x < 0.5) {
    vec2 span = clamp(min(vDevice + 0.5, vPiece.zw) - max(vDevice - 0.5, vPiece.xy), 0.0, 1.0);
    coverage = span.x * span.y;
  } else {
    vec2 away = vDevice - vPiece.xy;
    float d = length(away);
    vec2 n = d > 1e-4 ? away / d : vec2(1.0, 0.0);
    coverage = min(edgeCoverage(n, vPiece.z - d), 3.14159265 * vPiece.z * vPiece.z);
  }
  vec4 c = vColor * coverage;
  if (vKind.y > 0.5) {
    vec2 uv = vTexCoord;
    if (vKind.y > 1.5) {
      uv = fract(uv);
    } else if (uv.x < 0.0 || uv.y < 0.0 || uv.x >= 1.0 || uv.y >= 1.0) {
      c = vec4(0.0);
    }
    c *= texture2D(uTexture, uv);
  }
  gl_FragColor = c;
}
)";

uint16_t unitShort(float v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); }

// Device pixels [x0, x1) x [y0, y1); for an edge, the piece it belongs to.
struct PixelRect {
  int x0, y0, x1, y1;
  uint32_t piece;
};
struct Span {
  int x0, x1;
};

int floorInt(double v) { return static_cast<int>(std::floor(v)); }
int ceilInt(double v) { return static_cast<int>(std::ceil(v)); }

// The clip's rows in bands of this many: what hides, hides whole bands.
// Taller bands make wider edges on circles but fewer pieces, and a
// software rasteriser pays more for each piece than for the pixels an
// edge shades beyond the circle's outline (16 and 64 rows measured slower).
constexpr int BAND = 32;

// Spans merged into a sorted list of disjoint ones.
void addSpan(std::vector<Span>& spans, Span s) {
  size_t at = 0;
  while (at < spans.size() && spans[at].x1 < s.x0) ++at;
  size_t end = at;
  while (end < spans.size() && spans[end].x0 <= s.x1) {
    s.x0 = std::min(s.x0, spans[end].x0);
    s.x1 = std::max(s.x1, spans[end].x1);
    ++end;
  }
  spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(at), spans.begin() + static_cast<std::ptrdiff_t>(end));
  spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(at), s);
}

// Per band of the clip, the spans covered on all of its rows.
class Bands {
 public:
  explicit Bands(const PixelBox& clip) : top_(clip.y0), bottom_(clip.y1), bands_(count(clip)) {}
  static size_t count(const PixelBox& clip) { return static_cast<size_t>((clip.y1 - clip.y0 + BAND - 1) / BAND); }
  int bandTop(size_t k) const { return top_ + static_cast<int>(k) * BAND; }
  int bandBottom(size_t k) const { return std::min(bandTop(k) + BAND, bottom_); }
  // Covers what `r` takes of whole bands.
  void cover(const PixelRect& r) {
    for (size_t k = first(r.y0); k < bands_.size() && bandTop(k) < r.y1; ++k)
      if (bandTop(k) >= r.y0 && bandBottom(k) <= r.y1) addSpan(bands_[k], {r.x0, r.x1});
  }
  // Appends the parts of `r` nothing covers, band by band.
  void uncovered(const PixelRect& r, std::vector<PixelRect>& out) const {
    for (size_t k = first(r.y0); k < bands_.size() && bandTop(k) < r.y1; ++k) {
      const int y0 = std::max(r.y0, bandTop(k)), y1 = std::min(r.y1, bandBottom(k));
      int x = r.x0;
      for (const Span& c : bands_[k]) {
        if (c.x1 <= x) continue;
        if (c.x0 >= r.x1) break;
        if (c.x0 > x) out.push_back({x, y0, c.x0, y1, r.piece});
        x = std::max(x, c.x1);
        if (x >= r.x1) break;
      }
      if (x < r.x1) out.push_back({x, y0, r.x1, y1, r.piece});
    }
  }
  const std::vector<Span>& band(size_t k) const { return bands_[k]; }
  size_t size() const { return bands_.size(); }

 private:
  size_t first(int y) const { return y <= top_ ? 0 : static_cast<size_t>((y - top_) / BAND); }
  int top_, bottom_;
  std::vector<std::vector<Span>> bands_;
};

// Rectangles of one piece (or none) one above the other with the same
// columns made one.
void mergeRuns(std::vector<PixelRect>& rects) {
  std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
    if (a.piece != b.piece) return a.piece < b.piece;
    if (a.x0 != b.x0) return a.x0 < b.x0;
    if (a.x1 != b.x1) return a.x1 < b.x1;
    return a.y0 < b.y0;
  });
  std::vector<PixelRect> merged;
  for (const auto& r : rects) {
    if (!merged.empty()) {
      PixelRect& last = merged.back();
      if (last.piece == r.piece && last.x0 == r.x0 && last.x1 == r.x1 && last.y1 == r.y0) {
        last.y1 = r.y1;
        continue;
      }
    }
    merged.push_back(r);
  }
  rects.swap(merged);
}

// Fills one after the other that paint the same opaque colour or image
// the same way: where their insides overlap they show the same pixels, so
// their insides are drawn once, as one.
struct Group {
  size_t first = 0, last = 0;
  bool opaque = false;
  // Insides and edges in device pixels; an edge's piece indexes `pieces`.
  std::vector<PixelRect> inside, edge;
  std::vector<std::array<float, 4>> pieces;
  std::vector<bool> circle;
};

void clipRect(std::vector<PixelRect>& out, int x0, int y0, int x1, int y1, const PixelBox& clip, uint32_t piece) {
  x0 = std::max(x0, clip.x0), x1 = std::min(x1, clip.x1);
  y0 = std::max(y0, clip.y0), y1 = std::min(y1, clip.y1);
  if (x0 < x1 && y0 < y1) out.push_back({x0, y0, x1, y1, piece});
}

void cutRect(Group& g, double X0, double Y0, double X1, double Y1, const PixelBox& clip) {
  const auto piece = static_cast<uint32_t>(g.pieces.size());
  g.pieces.push_back({float(X0), float(Y0), float(X1), float(Y1)});
  g.circle.push_back(false);
  const int fx0 = floorInt(X0), cx0 = ceilInt(X0), fx1 = floorInt(X1), cx1 = ceilInt(X1);
  const int fy0 = floorInt(Y0), cy0 = ceilInt(Y0), fy1 = floorInt(Y1), cy1 = ceilInt(Y1);
  if (cx0 < fx1 && cy0 < fy1) {
    clipRect(g.inside, cx0, cy0, fx1, fy1, clip, piece);
    clipRect(g.edge, fx0, fy0, cx1, cy0, clip, piece);
    clipRect(g.edge, fx0, fy1, cx1, cy1, clip, piece);
    clipRect(g.edge, fx0, cy0, cx0, fy1, clip, piece);
    clipRect(g.edge, fx1, cy0, cx1, fy1, clip, piece);
  } else {
    clipRect(g.edge, fx0, fy0, cx1, cy1, clip, piece);
  }
}

// A circle in the clip's bands: in each, the columns inside it on all the
// band's rows, and the columns on either side that it touches.
void cutCircle(Group& g, double cx, double cy, double r, const Bands& bands, const PixelBox& clip) {
  const auto piece = static_cast<uint32_t>(g.pieces.size());
  g.pieces.push_back({float(cx), float(cy), float(r), 0});
  g.circle.push_back(true);
  // The edge takes a pixel more than the circle touches: the tangent's
  // coverage reaches a little beyond it.
  const double outer = r + 1;
  const int top = std::max(floorInt(cy - outer), clip.y0), bottom = std::min(ceilInt(cy + outer), clip.y1);
  for (size_t k = 0; k < bands.size(); ++k) {
    const int y0 = std::max(bands.bandTop(k), top), y1 = std::min(bands.bandBottom(k), bottom);
    if (y0 >= y1) continue;
    int ox0 = INT32_MAX, ox1 = INT32_MIN, ix0 = INT32_MIN, ix1 = INT32_MAX;
    bool inside = true;
    for (int y = y0; y < y1; ++y) {
      const double a = std::abs(y - cy), b = std::abs(y + 1 - cy);
      const double far = std::max(a, b), near = (y <= cy && cy <= y + 1) ? 0 : std::min(a, b);
      if (near < outer) {
        const double reach = std::sqrt(outer * outer - near * near);
        ox0 = std::min(ox0, floorInt(cx - reach)), ox1 = std::max(ox1, ceilInt(cx + reach));
      }
      if (far < r) {
        const double half = std::sqrt(r * r - far * far);
        ix0 = std::max(ix0, ceilInt(cx - half)), ix1 = std::min(ix1, floorInt(cx + half));
      } else {
        inside = false;
      }
    }
    if (ox0 >= ox1) continue;
    if (inside && ix0 < ix1) {
      clipRect(g.inside, ix0, y0, ix1, y1, clip, piece);
      clipRect(g.edge, ox0, y0, ix0, y1, clip, piece);
      clipRect(g.edge, ix1, y0, ox1, y1, clip, piece);
    } else {
      clipRect(g.edge, ox0, y0, ox1, y1, clip, piece);
    }
  }
}

// Whether two fills paint the same opaque colour or image the same way.
bool paintAlike(const GraphicsFill& a, const GraphicsFill& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == GraphicsFill::Solid) return a.color == b.color && a.alpha == b.alpha;
  return a.kind == GraphicsFill::Image && a.bitmap == b.bitmap && std::equal(a.matrix, a.matrix + 6, b.matrix) &&
         a.repeat == b.repeat && a.smooth == b.smooth;
}

// Whether a fill's inside is drawn with the quads' program (an image not
// turned, running the way the screen does).
bool straightFill(const GraphicsFill& fill, const Matrix& m) {
  const double* f = fill.matrix;
  return fill.kind == GraphicsFill::Solid || (f[1] == 0 && f[2] == 0 && f[0] * m.a > 0 && f[3] * m.d > 0);
}

// The fills cut into groups along device pixels within `clip`, what each
// shows left after what later insides hide; `hidden` ends with every band
// span the opaque insides hide. False when they cannot be drawn as
// geometry, or not exactly under this transform, colour or mode.
bool cutFills(Graphics& graphics, const Matrix& m, const ColorAffine& color, BlendMode mode, const PixelBox& clip,
              std::vector<Group>& groups, Bands& hidden) {
  if (mode != BlendMode::Normal && mode != BlendMode::Layer && mode != BlendMode::Shader) return false;
  // Coverage is worked out for pieces whose sides lie along the pixels'.
  if (m.b != 0 || m.c != 0 || !(m.a != 0) || !(m.d != 0) || !std::isfinite(m.a + m.d + m.tx + m.ty)) return false;
  // Colour transforms that only scale the premultiplied colour: coverage
  // and colour then commute, as they do in the raster.
  if (!color.diagonal) return false;
  for (int i = 0; i < 4; ++i)
    if (color.offset[i] != 0 || !(color.m[i][i] >= 0 && color.m[i][i] <= 1)) return false;
  const std::vector<GraphicsFill>* fills = graphics.fills();
  if (!fills) return false;
  // Fills painted one by one under partial opacity would show through
  // each other where the raster shows only the top one.
  const float alpha = color.m[3][3];
  if (alpha < 1 && fills->size() > 1) return false;
  const bool uniformScale = std::abs(m.a) == std::abs(m.d);
  for (const auto& fill : *fills) {
    if (fill.kind == GraphicsFill::Cells) {
      // Cells of a pixel or more, in their painting order.
      if (!(m.a > 0 && m.d > 0) || fill.size * m.a < 1 || fill.size * m.d < 1) return false;
      continue;
    }
    if (!uniformScale)
      for (const auto& piece : fill.pieces)
        if (piece.kind == GraphicsPiece::Circle) return false;
  }
  if (fills->empty() || clip.empty()) return true;

  // Whether a fill hides what lies beneath.
  auto straight = [&](const GraphicsFill& fill) { return straightFill(fill, m); };
  auto hides = [&](const GraphicsFill& fill) {
    if (alpha < 1) return false;
    if (fill.kind == GraphicsFill::Solid) return fill.alpha >= 1;
    return fill.kind == GraphicsFill::Image && straight(fill) && fill.bitmap->readable() && fill.bitmap->opaque();
  };
  const Bands layout(clip);
  for (size_t f = 0; f < fills->size(); ++f) {
    const GraphicsFill& fill = (*fills)[f];
    const bool opaque = fill.kind != GraphicsFill::Cells && hides(fill);
    if (opaque && !groups.empty() && groups.back().opaque && paintAlike((*fills)[groups.back().last], fill)) {
      groups.back().last = f;
    } else {
      groups.push_back({});
      groups.back().first = groups.back().last = f;
      groups.back().opaque = opaque;
    }
    if (fill.kind == GraphicsFill::Cells) continue;
    Group& g = groups.back();
    for (const auto& piece : fill.pieces) {
      if (piece.kind == GraphicsPiece::Rect) {
        const double ax = m.a * piece.v[0] + m.tx, bx = m.a * piece.v[2] + m.tx;
        const double ay = m.d * piece.v[1] + m.ty, by = m.d * piece.v[3] + m.ty;
        cutRect(g, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), clip);
      } else {
        cutCircle(g, m.a * piece.v[0] + m.tx, m.d * piece.v[1] + m.ty, piece.v[2] * std::abs(m.a), layout, clip);
      }
    }
    if (fill.kind == GraphicsFill::Image && straight(fill) && !fill.repeat) {
      // Nothing lies outside the image: the inside ends where the pixels'
      // centres leave it.
      const double* f6 = fill.matrix;
      const double left = m.a * f6[4] + m.tx, top = m.d * f6[5] + m.ty;
      const int x0 = ceilInt(left - 0.5), x1 = ceilInt(left + m.a * f6[0] * fill.bitmap->width() - 0.5);
      const int y0 = ceilInt(top - 0.5), y1 = ceilInt(top + m.d * f6[3] * fill.bitmap->height() - 0.5);
      std::vector<PixelRect> within;
      for (const auto& r : g.inside) clipRect(within, r.x0, r.y0, r.x1, r.y1, {x0, y0, x1, y1}, r.piece);
      g.inside.swap(within);
    }
  }
  // From the top down: a group's inside shows where no later inside hides
  // it; its edge where neither a later inside nor its own does (its inside
  // is drawn after its edge).
  std::vector<PixelRect> kept;
  for (size_t i = groups.size(); i-- > 0;) {
    Group& g = groups[i];
    if (g.opaque) {
      // One inside for the whole group: each band's covered spans, and
      // what covers only part of a band as it is.
      Bands own(clip);
      for (const auto& r : g.inside) own.cover(r);
      std::vector<PixelRect> joined;
      for (size_t k = 0; k < own.size(); ++k)
        for (const Span& s : own.band(k)) joined.push_back({s.x0, own.bandTop(k), s.x1, own.bandBottom(k), 0});
      for (const auto& r : g.inside) {
        kept.clear();
        own.uncovered(r, kept);
        for (auto& piece : kept) joined.push_back({piece.x0, piece.y0, piece.x1, piece.y1, 0});
      }
      g.inside.swap(joined);
    }
    kept.clear();
    for (const auto& r : g.inside) hidden.uncovered(r, kept);
    if (g.opaque)
      for (const auto& r : g.inside) hidden.cover(r);
    g.inside.swap(kept);
    kept.clear();
    for (const auto& r : g.edge) hidden.uncovered(r, kept);
    g.edge.swap(kept);
    mergeRuns(g.inside);
    mergeRuns(g.edge);
  }
  return true;
}

}  // namespace

void Renderer::takeOcclusion(const DisplayObject& object, Graphics& graphics, const Matrix& m,
                             const ColorAffine& color) {
  const PixelBox clip = clip_.intersect({0, 0, width_, height_});
  if (clip.empty()) return;
  std::vector<Group> groups;
  Bands hidden(clip);
  if (!cutFills(graphics, m, color, BlendMode::Normal, clip, groups, hidden)) return;
  bool any = false;
  for (size_t k = 0; k < hidden.size() && !any; ++k) any = !hidden.band(k).empty();
  if (!any) return;
  occlusion_.object = &object;
  occlusion_.passed = false;
  occlusion_.top = clip.y0;
  occlusion_.bottom = clip.y1;
  occlusion_.band = BAND;
  occlusion_.spans.resize(hidden.size());
  for (size_t k = 0; k < hidden.size(); ++k) {
    occlusion_.spans[k].clear();
    for (const Span& span : hidden.band(k)) occlusion_.spans[k].emplace_back(span.x0, span.x1);
  }
}

void Renderer::setUpFills() {
  describeProgram(shapes_, FILL_VERTEX_SHADER, FILL_FRAGMENT_SHADER);
  shapeVertices_.reserve(QUADS_PER_DRAW * 4);
}

bool Renderer::drawFills(Graphics& graphics, const Matrix& m, const ColorAffine& color, BlendMode mode) {
  const PixelBox clip = clip_.intersect({0, 0, width_, height_});
  std::vector<Group> groups;
  Bands hidden(clip);
  if (!cutFills(graphics, m, color, mode, clip, groups, hidden)) return false;
  if (groups.empty()) return true;
  const std::vector<GraphicsFill>* fills = graphics.fills();
  const float alpha = color.m[3][3];
  auto straight = [&](const GraphicsFill& fill) { return straightFill(fill, m); };

  flush();
  if (blend_ != BlendMode::Normal) setBlend(BlendMode::Normal);
  const float multiplier[4] = {color.m[0][0] * alpha, color.m[1][1] * alpha, color.m[2][2] * alpha, alpha};
  const Matrix identity;
  for (const Group& g : groups) {
    const GraphicsFill& fill = (*fills)[g.first];
    if (fill.kind == GraphicsFill::Cells) {
      drawCells(fill, m, color);
      continue;
    }
    float premultiplied[4];
    float imageMode = 0;
    // From device pixels to the image's texture.
    Matrix toTexture;
    ColorAffine insideColor = color;
    BitmapData* image = nullptr;
    if (fill.kind == GraphicsFill::Solid) {
      const float a = static_cast<float>(fill.alpha);
      const float rgb[3] = {float((fill.color >> 16) & 0xFF) / 255.0f, float((fill.color >> 8) & 0xFF) / 255.0f,
                            float(fill.color & 0xFF) / 255.0f};
      for (int i = 0; i < 3; ++i) premultiplied[i] = rgb[i] * a * multiplier[i];
      premultiplied[3] = a * multiplier[3];
      for (int i = 0; i < 3; ++i) insideColor.m[i][i] = color.m[i][i] * rgb[i];
      insideColor.m[3][3] = alpha * a;
    } else {
      image = fill.bitmap.get();
      // The raster reads the image's pixels: one it cannot read fills nothing.
      if (!image->readable() || image->width() <= 0 || image->height() <= 0) continue;
      std::copy(multiplier, multiplier + 4, premultiplied);
      imageMode = fill.repeat ? 2 : 1;
      Matrix toImage(fill.matrix[0], fill.matrix[1], fill.matrix[2], fill.matrix[3], fill.matrix[4], fill.matrix[5]);
      toImage.invert();
      const Matrix toLocal(1 / m.a, 0, 0, 1 / m.d, -m.tx / m.a, -m.ty / m.d);
      toTexture = multiply(multiply(toLocal, toImage), Matrix(1.0 / image->width(), 0, 0, 1.0 / image->height()));
    }
    const bool quadInside = straight(fill);

    // The edge (and an inside the quads cannot draw) with the fills'
    // program.
    std::vector<PixelRect> shaded = g.edge;
    if (!quadInside) shaded.insert(shaded.end(), g.inside.begin(), g.inside.end());
    if (!shaded.empty()) {
      use(shapes_);
      if (!image || image->texture().bind(image->uploadPixels(), image->width(), image->height(), false,
                                          image->version(), fill.smooth)) {
        uint16_t packed[4];
        for (int i = 0; i < 4; ++i) packed[i] = unitShort(premultiplied[i]);
        for (const auto& r : shaded) {
          const float kind[2] = {g.circle[r.piece] ? 1.0f : 0.0f, imageMode};
          shapeQuad(r.x0, r.y0, r.x1, r.y1, packed, g.pieces[r.piece].data(), kind, toTexture);
        }
        flushShapes();
      }
      use(fastProgram_ ? fast_ : plain_);
      bound_ = nullptr;
    }
    if (!quadInside) continue;
    // An opaque inside replaces what lies beneath: blending would only
    // read pixels it then drops.
    const bool unblended = g.opaque;
    if (unblended) glDisable(GL_BLEND);

    if (!image) {
      // One colour: the quads' corners carry it (premultiplied, as the
      // quads' program would have it) and no texture is read.
      const float a = insideColor.m[3][3];
      const uint16_t packed[4] = {unitShort(insideColor.m[0][0] * a), unitShort(insideColor.m[1][1] * a),
                                  unitShort(insideColor.m[2][2] * a), unitShort(a)};
      use(solid_);
      for (const auto& r : g.inside) {
        const float xs[4] = {float(r.x0), float(r.x1), float(r.x0), float(r.x1)};
        const float ys[4] = {float(r.y0), float(r.y0), float(r.y1), float(r.y1)};
        for (int i = 0; i < 4; ++i)
          fastVertices_.push_back({xs[i], ys[i], 0, 0, {packed[0], packed[1], packed[2], packed[3]}});
        if (fastVertices_.size() >= QUADS_PER_DRAW * 4) flush();
      }
      flush();
      if (unblended) glEnable(GL_BLEND);
      use(fastProgram_ ? fast_ : plain_);
      bound_ = nullptr;
      continue;
    }

    // The inside with the quads' program: a tiled image is cut where the
    // tiles meet, so that each quad samples one tile.
    for (const auto& r : g.inside) {
      double u0, v0, u1, v1;
      toTexture.apply(r.x0, r.y0, u0, v0);
      toTexture.apply(r.x1, r.y1, u1, v1);
      const double du = (u1 - u0) / (r.x1 - r.x0), dv = (v1 - v0) / (r.y1 - r.y0);
      // The runs of pixels whose centres fall in one tile.
      auto tiles = [](double t0, double step, int first, int end, std::vector<std::pair<int, int>>& out) {
        out.clear();
        int at = first;
        while (at < end) {
          const double tile = std::floor(t0 + (at - first + 0.5) * step);
          int next = std::min(end, first + ceilInt((tile + 1 - t0) / step - 0.5));
          next = std::max(next, at + 1);
          out.push_back({at, next});
          at = next;
        }
      };
      std::vector<std::pair<int, int>> columns{{r.x0, r.x1}}, rows{{r.y0, r.y1}};
      if (fill.repeat) {
        tiles(u0, du, r.x0, r.x1, columns);
        tiles(v0, dv, r.y0, r.y1, rows);
      }
      for (const auto& [y0, y1] : rows)
        for (const auto& [x0, x1] : columns) {
          double a0, b0, a1, b1;
          toTexture.apply(x0, y0, a0, b0);
          toTexture.apply(x1, y1, a1, b1);
          const double shiftU = fill.repeat ? std::floor(a0 + 0.5 * du) : 0;
          const double shiftV = fill.repeat ? std::floor(b0 + 0.5 * dv) : 0;
          quad(*image, fill.smooth, x0, y0, x1 - x0, y1 - y0, float(a0 - shiftU), float(b0 - shiftV),
               float(a1 - shiftU), float(b1 - shiftV), identity, color, BlendMode::Normal);
        }
    }
    flush();
    if (unblended) glEnable(GL_BLEND);
  }
  return true;
}

void Renderer::shapeQuad(int x0, int y0, int x1, int y1, const uint16_t color[4], const float piece[4],
                         const float kind[2], const Matrix& toTexture) {
  const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    double u = 0, v = 0;
    toTexture.apply(xs[i], ys[i], u, v);
    shapeVertices_.push_back({float(xs[i]),
                              float(ys[i]),
                              float(u),
                              float(v),
                              {color[0], color[1], color[2], color[3]},
                              {piece[0], piece[1], piece[2], piece[3]},
                              {kind[0], kind[1]}});
  }
  if (shapeVertices_.size() >= QUADS_PER_DRAW * 4) flushShapes();
}

void Renderer::flushShapes() {
  if (shapeVertices_.empty()) return;
  streamVertices(shapeVertices_.data(), shapeVertices_.size() * sizeof(ShapeVertex));
  auto attribute = [](GLuint index, int size, GLenum type, bool normalised, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(sizeof(ShapeVertex)),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(POSITION, 2, GL_FLOAT, false, offsetof(ShapeVertex, x));
  attribute(TEXCOORD, 2, GL_FLOAT, false, offsetof(ShapeVertex, u));
  attribute(COLOR, 4, GL_UNSIGNED_SHORT, true, offsetof(ShapeVertex, color));
  attribute(PIECE, 4, GL_FLOAT, false, offsetof(ShapeVertex, piece));
  attribute(KIND, 2, GL_FLOAT, false, offsetof(ShapeVertex, kind));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shapeVertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  // The other programs read no kind.
  glDisableVertexAttribArray(KIND);
  drawn(shapeVertices_.size() / 4);
  shapeVertices_.clear();
}

}  // namespace kit
