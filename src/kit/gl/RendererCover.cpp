// The renderer's culling: before a pass, the last object in drawing order
// that hides the whole clip under opaque pixels (a full-screen colour, an
// opaque image over the screen, a transition's cover) is looked for from
// the top of the tree down; what is drawn before it cannot show and is not
// drawn. Only what is certain counts: an object with a scroll rectangle, a
// blend mode other than normal, a colour chain that may lower alpha, an
// image not known to be opaque, or a grid whose cells meet inside pixels
// hides nothing. While any GLDrawable exists nothing is culled (one may
// read the pixels beneath it).
#include <algorithm>
#include <cmath>

#include "kit/display/Bitmap.h"
#include "kit/display/Graphics.h"
#include "kit/gl/FullScreenPass.h"
#include "kit/gl/Renderer.h"

namespace kit {

namespace {

// The objects the search looks at before it gives up: a cover lies near
// the top of the tree or under few objects.
constexpr int SEARCH_BUDGET = 2000;

bool keepsOpacity(const ColorAffine& c) {
  return c.m[3][0] == 0 && c.m[3][1] == 0 && c.m[3][2] == 0 && c.m[3][3] >= 1 && c.offset[3] >= 0;
}

bool normalMode(BlendMode mode) {
  return mode == BlendMode::Normal || mode == BlendMode::Layer || mode == BlendMode::Shader;
}

// Whether the pixels whose centres lie in [a, b) along an axis take in
// [lo, hi).
bool centresCover(double a, double b, int lo, int hi) { return std::ceil(a - 0.5) <= lo && std::ceil(b - 0.5) >= hi; }

}  // namespace

bool Renderer::findCover(DisplayObject& object, const Matrix& m, bool asRoot) {
  cover_.clear();
  coverNext_ = 0;
  if (GLDrawable::live() > 0) return false;
  int budget = SEARCH_BUDGET;
  if (!searchCover(object, m, ColorAffine(), BlendMode::Normal, asRoot, budget)) {
    cover_.clear();
    return false;
  }
  // Built from the cover up.
  std::reverse(cover_.begin(), cover_.end());
  return true;
}

bool Renderer::searchCover(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor,
                           BlendMode mode, bool asRoot, int& budget) {
  if (--budget < 0) return false;
  if (!asRoot && (!object.visible || object.alpha <= 0 || object.scrollRect)) return false;
  if (!asRoot && object.blendMode != BlendMode::Normal) mode = object.blendMode;
  if (!normalMode(mode)) return false;
  // Leaves that cannot hide anything are passed over without their matrix.
  auto* bitmap = dynamic_cast<Bitmap*>(&object);
  if (bitmap && !(bitmap->bitmapData && bitmap->bitmapData->opaque())) return false;
  const Matrix m = asRoot ? parent : multiply(object.matrix(), parent);
  const ColorAffine color = asRoot ? parentColor : chainOf(object, parentColor);
  if (!keepsOpacity(color)) return false;
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    const auto& children = container->children();
    for (size_t i = children.size(); i-- > 0;) {
      if (budget < 0) return false;
      if (searchCover(*children[i], m, color, mode, false, budget)) {
        cover_.push_back({container, i});
        return true;
      }
    }
  }
  return hidesClip(object, m, color);
}

bool Renderer::hidesClip(DisplayObject& object, const Matrix& m, const ColorAffine& color) {
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || !std::isfinite(m.a + m.d + m.tx + m.ty)) return false;
  const PixelBox clip = clip_.intersect({0, 0, width_, height_});
  if (clip.empty()) return false;
  if (auto* bitmap = dynamic_cast<Bitmap*>(&object)) {
    const BitmapData& data = *bitmap->bitmapData;
    return centresCover(m.tx, m.tx + m.a * data.width(), clip.x0, clip.x1) &&
           centresCover(m.ty, m.ty + m.d * data.height(), clip.y0, clip.y1);
  }
  Graphics* graphics = nullptr;
  if (auto* shape = dynamic_cast<Shape*>(&object)) graphics = shape->graphics.get();
  if (auto* sprite = dynamic_cast<Sprite*>(&object)) graphics = sprite->graphics.get();
  if (!graphics || graphics->empty()) return false;
  const std::vector<GraphicsFill>* fills = graphics->fills();
  if (!fills || !color.diagonal) return false;
  // The whole clip inside one piece of one fill.
  auto pieceCovers = [&](const GraphicsPiece& piece) {
    if (piece.kind == GraphicsPiece::Rect)
      return m.a * piece.v[0] + m.tx <= clip.x0 && m.a * piece.v[2] + m.tx >= clip.x1 &&
             m.d * piece.v[1] + m.ty <= clip.y0 && m.d * piece.v[3] + m.ty >= clip.y1;
    if (m.a != m.d) return false;
    const double cx = m.a * piece.v[0] + m.tx, cy = m.d * piece.v[1] + m.ty, r = piece.v[2] * m.a;
    const double dx = std::max(std::abs(clip.x0 - cx), std::abs(clip.x1 - cx));
    const double dy = std::max(std::abs(clip.y0 - cy), std::abs(clip.y1 - cy));
    return dx * dx + dy * dy <= r * r;
  };
  for (const auto& fill : *fills) {
    if (fill.kind == GraphicsFill::Cells) {
      // Whole cells on whole pixels: no pixel shows two cells or beneath.
      const double gx = m.a * fill.x + m.tx, gy = m.d * fill.y + m.ty;
      const double cw = fill.size * m.a, ch = fill.size * m.d;
      if (gx == std::floor(gx) && gy == std::floor(gy) && cw == std::floor(cw) && ch == std::floor(ch) &&
          gx <= clip.x0 && gx + fill.columns * cw >= clip.x1 && gy <= clip.y0 && gy + fill.rows * ch >= clip.y1)
        return true;
      continue;
    }
    if (fill.kind == GraphicsFill::Solid) {
      if (fill.alpha < 1) continue;
    } else {
      const double* f = fill.matrix;
      const BitmapData& image = *fill.bitmap;
      if (f[1] != 0 || f[2] != 0 || !(f[0] > 0) || !(f[3] > 0) || !image.readable() || !image.opaque()) continue;
      const double left = m.a * f[4] + m.tx, top = m.d * f[5] + m.ty;
      if (!fill.repeat && !(centresCover(left, left + m.a * f[0] * image.width(), clip.x0, clip.x1) &&
                            centresCover(top, top + m.d * f[3] * image.height(), clip.y0, clip.y1)))
        continue;
    }
    for (const auto& piece : fill.pieces)
      if (pieceCovers(piece)) return true;
  }
  return false;
}

}  // namespace kit
