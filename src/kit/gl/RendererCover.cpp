// The renderer's culling: before a pass, the last object in drawing order
// that hides the whole clip under opaque pixels (a full-screen colour, an
// opaque image over the screen, a transition's cover) is looked for from
// the top of the tree down; what is drawn before it cannot show and is not
// drawn. Only what is certain counts: an object with a scroll rectangle, a
// blend mode other than normal, a colour chain that may lower alpha, an
// image not known to be opaque, or a grid whose cells meet inside pixels
// hides nothing. While any GLDrawable exists nothing is culled (one may
// read the pixels beneath it).
//
// On screen the search also takes the first object from the top whose
// fills hide part of the clip under opaque insides (a transition's bubbles
// or blinds): an image on whole pixels drawn before it is drawn only in
// the pieces those insides leave showing.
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

bool identityMatrix(const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0; }

// Whether `object` and its subtree leave every pixel as it is; false when
// that is not certain (or when looking would take more than `budget`
// objects).
bool drawsNothing(const DisplayObject& object, int& budget) {
  if (--budget < 0) return false;
  if (!object.visible || object.alpha <= 0) return true;
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&object))
    return !bitmap->bitmapData || bitmap->bitmapData->width() <= 0 || bitmap->bitmapData->height() <= 0;
  const Graphics* graphics = nullptr;
  if (auto* shape = dynamic_cast<const Shape*>(&object)) graphics = shape->graphics.get();
  if (auto* sprite = dynamic_cast<const Sprite*>(&object)) graphics = sprite->graphics.get();
  if (graphics && !graphics->empty()) return false;
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children())
      if (!drawsNothing(*child, budget)) return false;
    return true;
  }
  // Anything else (tiles, GL drawing) may draw.
  return graphics != nullptr;
}

}  // namespace

bool Renderer::cellsOverCapture(const GraphicsFill& cells, const Matrix& m, const PixelBox& clip) {
  // On the screen only (an image's pass may draw over what it holds), over
  // the whole render, with cells of whole device pixels.
  if (imageRows_ || target_ || !cells.bitmap) return false;
  if (clip.x0 != 0 || clip.y0 != 0 || clip.x1 != width_ || clip.y1 != height_) return false;
  const double cw = cells.size * m.a, ch = cells.size * m.d;
  if (cw != std::floor(cw) || ch != std::floor(ch)) return false;
  const BitmapData& image = *cells.bitmap;
  if (image.width() != width_ || image.height() != height_) return false;
  const Capture* capture = nullptr;
  for (const auto& c : captures_)
    if (c.holds(image)) capture = &c;
  if (!capture || capture->sources.empty()) return false;
  // What is drawn before the cells, from the nearest back (the object's
  // own earlier fills: none, the cells are its first): each level's
  // earlier children and the container's own drawing. Past what draws
  // nothing it must be the captured sources, last first, each drawn as it
  // was drawn into the image; what lies before the first of them is
  // hidden under it, as it was in the image.
  size_t expected = capture->sources.size();
  int budget = SEARCH_BUDGET;
  for (size_t level = searchPath_.size(); level-- > 0 && expected > 0;) {
    const SearchStep& step = searchPath_[level];
    const auto& children = step.container->children();
    for (size_t i = step.index; i-- > 0 && expected > 0;) {
      const DisplayObject& child = *children[i];
      if (drawsNothing(child, budget)) continue;
      if (budget < 0 || &child != capture->sources[expected - 1].lock().get()) return false;
      // Drawn on screen exactly as into the image: as a root, untransformed.
      if (child.scrollRect || child.blendMode != BlendMode::Normal || !normalMode(step.mode)) return false;
      if (!identityMatrix(multiply(child.matrix(), step.m)) || !chainOf(child, step.color).isIdentity()) return false;
      --expected;
    }
    if (expected == 0) break;
    // The container's own drawing comes before its children.
    const Graphics* graphics = nullptr;
    if (auto* shape = dynamic_cast<const Shape*>(step.container)) graphics = shape->graphics.get();
    if (auto* sprite = dynamic_cast<const Sprite*>(step.container)) graphics = sprite->graphics.get();
    if (graphics && !graphics->empty()) return false;
  }
  return expected == 0;
}

bool Renderer::findCover(DisplayObject& object, const Matrix& m, bool asRoot) {
  cover_.clear();
  coverNext_ = 0;
  coverCells_ = nullptr;
  searchPath_.clear();
  occlusion_.object = nullptr;
  if (GLDrawable::live() > 0) return false;
  int budget = SEARCH_BUDGET;
  if (!searchCover(object, m, ColorAffine(), BlendMode::Normal, asRoot, budget)) {
    cover_.clear();
    coverCells_ = nullptr;
    return false;
  }
  // Built from the cover up.
  std::reverse(cover_.begin(), cover_.end());
  return true;
}

bool Renderer::searchCover(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor, BlendMode mode,
                           bool asRoot, int& budget) {
  if (--budget < 0) return false;
  if (!asRoot && (!object.visible || object.alpha <= 0 || object.scrollRect)) return false;
  if (!asRoot && object.blendMode != BlendMode::Normal) mode = object.blendMode;
  if (!normalMode(mode)) return false;
  // Leaves that cannot hide anything are passed over without their matrix.
  auto* bitmap = dynamic_cast<Bitmap*>(&object);
  // A GPU-only image learns what it hides as its texture is made: before
  // it is first drawn in a context, that is now (it is drawn in this pass).
  if (bitmap && bitmap->bitmapData) restoreTexture(*bitmap->bitmapData);
  if (bitmap && !(bitmap->bitmapData && bitmap->bitmapData->opaque())) return false;
  const Matrix m = asRoot ? parent : multiply(object.matrix(), parent);
  const ColorAffine color = asRoot ? parentColor : chainOf(object, parentColor);
  if (!keepsOpacity(color)) return false;
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    const auto& children = container->children();
    // One step for the container, its child index moved along: a
    // container of many sprites costs the search little per child.
    const size_t step = searchPath_.size();
    searchPath_.push_back({container, children.size(), m, color, mode});
    bool gaveUp = false;
    for (size_t i = children.size(); i-- > 0;) {
      if (budget < 0) {
        gaveUp = true;
        break;
      }
      searchPath_[step].index = i;
      if (searchCover(*children[i], m, color, mode, false, budget)) {
        searchPath_.pop_back();
        cover_.push_back({container, i});
        return true;
      }
    }
    searchPath_.pop_back();
    if (gaveUp) return false;
  }
  if (hidesClip(object, m, color)) return true;
  // Not a cover: the first object from the top whose fills hide some of
  // the screen hides that from what is drawn before it.
  if (!occlusion_.object && !imageRows_ && !target_) {
    Graphics* graphics = nullptr;
    if (auto* shape = dynamic_cast<Shape*>(&object)) graphics = shape->graphics.get();
    if (auto* sprite = dynamic_cast<Sprite*>(&object)) graphics = sprite->graphics.get();
    if (graphics && !graphics->empty()) takeOcclusion(object, *graphics, m, color);
  }
  return false;
}

bool Renderer::drawUnoccluded(BitmapData& data, bool smoothing, const Matrix& m, const ColorAffine& color,
                              BlendMode mode) {
  // On whole pixels, one texel a pixel: the pieces sample exactly the
  // texels the whole image would.
  if (!normalMode(mode) || m.a != 1 || m.d != 1 || m.b != 0 || m.c != 0 || m.tx != std::floor(m.tx) ||
      m.ty != std::floor(m.ty) || std::abs(m.tx) > 1e8 || std::abs(m.ty) > 1e8)
    return false;
  const Occlusion& o = occlusion_;
  const int left = static_cast<int>(m.tx), top = static_cast<int>(m.ty);
  const int x0 = std::max(left, clip_.x0), x1 = std::min(left + data.width(), clip_.x1);
  const int y0 = std::max({top, clip_.y0, o.top}), y1 = std::min({top + data.height(), clip_.y1, o.bottom});
  if (x0 >= x1 || y0 >= y1) return false;
  // The parts that show, band by band.
  struct Part {
    int x0, y0, x1, y1;
  };
  std::vector<Part> parts;
  bool hidesAny = false;
  for (size_t k = static_cast<size_t>((y0 - o.top) / o.band); k < o.spans.size(); ++k) {
    const int bandTop = o.top + static_cast<int>(k) * o.band;
    if (bandTop >= y1) break;
    const int r0 = std::max(y0, bandTop), r1 = std::min(y1, bandTop + o.band);
    int x = x0;
    for (const auto& [h0, h1] : o.spans[k]) {
      if (h1 <= x) continue;
      if (h0 >= x1) break;
      hidesAny = true;
      if (h0 > x) parts.push_back({x, r0, h0, r1});
      x = std::max(x, h1);
      if (x >= x1) break;
    }
    if (x < x1) parts.push_back({x, r0, x1, r1});
  }
  if (!hidesAny) return false;
  // Rows above or below the occlusion's are not hidden.
  const int imageTop = std::max(top, clip_.y0), imageBottom = std::min(top + data.height(), clip_.y1);
  if (imageTop < y0) parts.push_back({x0, imageTop, x1, y0});
  if (y1 < imageBottom) parts.push_back({x0, y1, x1, imageBottom});
  // Parts with the same columns one above the other are drawn as one.
  std::sort(parts.begin(), parts.end(), [](const Part& p, const Part& q) {
    return p.x0 != q.x0 ? p.x0 < q.x0 : p.x1 != q.x1 ? p.x1 < q.x1 : p.y0 < q.y0;
  });
  std::vector<Part> merged;
  for (const Part& p : parts) {
    if (!merged.empty() && merged.back().x0 == p.x0 && merged.back().x1 == p.x1 && merged.back().y1 == p.y0)
      merged.back().y1 = p.y1;
    else
      merged.push_back(p);
  }
  const double w = data.width(), h = data.height();
  for (const Part& p : merged) {
    const double lx0 = p.x0 - left, ly0 = p.y0 - top, lx1 = p.x1 - left, ly1 = p.y1 - top;
    quad(data, smoothing, lx0, ly0, lx1 - lx0, ly1 - ly0, float(lx0 / w), float(ly0 / h), float(lx1 / w),
         float(ly1 / h), m, color, mode);
  }
  return true;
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
      const bool whole =
          gx <= clip.x0 && gx + fill.columns * cw >= clip.x1 && gy <= clip.y0 && gy + fill.rows * ch >= clip.y1;
      if (whole && gx == std::floor(gx) && gy == std::floor(gy) && cw == std::floor(cw) && ch == std::floor(ch))
        return true;
      // Cells meeting inside pixels show what lies beneath where they
      // meet; when that is their own image's picture, they draw it there
      // themselves.
      if (whole && &fill == &fills->front() && cellsOverCapture(fill, m, clip)) {
        coverCells_ = &fill;
        return true;
      }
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
