// The renderer's drawing into images: a pass like a render, into the
// image's texture through its framebuffer, with rows from the top (as
// textures hold images, so the texture serves as the image unchanged), not
// cleared, and left with the framebuffer, viewport and size it found.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"

namespace kit {

template <class Covers, class Draw>
bool Renderer::intoImage(BitmapData& image, Covers&& covers, Draw&& draw) {
  if (active_ || !GLTexture::contextAlive() || !image.readable() || !GLTexture::fits(image.width(), image.height()))
    return false;
  setUp();
  struct Restore {
    Renderer& r;
    int width, height, backBuffer;
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    ~Restore() {
      r.flush();
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
      glDisable(GL_SCISSOR_TEST);
      r.width_ = width, r.height_ = height, r.backBuffer_ = backBuffer;
      r.imageRows_ = false;
      r.target_ = nullptr;
      r.targetTexture_ = nullptr;
      r.bound_ = nullptr;
      r.cover_.clear();
      active_ = nullptr;
    }
  } restore{*this, width_, height_, backBuffer_};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &restore.framebuffer);
  glGetIntegerv(GL_VIEWPORT, restore.viewport);
  active_ = this;
  width_ = image.width();
  height_ = image.height();
  imageRows_ = true;
  target_ = &image;
  clip_ = {0, 0, width_, height_};
  // What the image holds is taken up first only when some of it will show.
  GLTexture* texture = image.textureForDrawing(covers());
  if (!texture) return false;
  targetTexture_ = texture;
  // What the pass draws goes into the image, also after a GLDrawable in
  // the source went back to the "back buffer".
  backBuffer_ = static_cast<int>(texture->framebuffer());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backBuffer_));
  glViewport(0, 0, width_, height_);
  applyClip();
  const bool wasOpaque = image.opaque();
  startPass();
  loweredAlpha_ = false;
  draw();
  flush();
  setBlend(BlendMode::Normal);
  image.drewOnGPU(wasOpaque && !loweredAlpha_);
  return true;
}

bool Renderer::drawIntoImage(BitmapData& image, DisplayObject& source, const Matrix& matrix) {
  DisplayObject* const sources[] = {&source};
  return drawIntoImage(image, sources, matrix);
}

bool Renderer::drawIntoImage(BitmapData& image, std::span<DisplayObject* const> sources, const Matrix& matrix) {
  // As roots of the draw the sources' own settings are not used.
  // The last source that hides the whole image hides those before it.
  size_t first = 0;
  bool covered = false;
  auto search = [&] {
    for (size_t i = sources.size(); i-- > 0;)
      if (findCover(*sources[i], matrix, true)) {
        first = i;
        covered = true;
        break;
      }
    return covered;
  };
  const bool drawn = intoImage(image, search, [&] {
    for (size_t i = first; i < sources.size(); ++i) {
      drawContent(*sources[i], matrix, ColorAffine(), BlendMode::Normal);
      cover_.clear();
    }
  });
  // The image now holds just these sources' picture, untransformed: a render
  // that draws them so beneath something that samples the image can use it.
  if (drawn && covered && matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 && matrix.tx == 0 &&
      matrix.ty == 0) {
    std::erase_if(captures_, [&](const Capture& c) { return c.image.expired() || c.image.lock().get() == &image; });
    Capture capture{image.weak_from_this(), image.version(), {}};
    for (size_t i = first; i < sources.size(); ++i) capture.sources.push_back(sources[i]->weak_from_this());
    captures_.push_back(std::move(capture));
  }
  return drawn;
}

bool Renderer::Capture::holds(const BitmapData& candidate) const {
  const auto held = image.lock();
  return held.get() == &candidate && candidate.version() == version;
}

bool Renderer::drawIntoImage(BitmapData& image, BitmapData& source, const Matrix& matrix, const ColorAffine& color,
                             bool smoothing) {
  // Drawing an image into itself reads what it held before: the CPU's copy.
  if (&source == &image) return false;
  if (!source.readable() || source.width() <= 0 || source.height() <= 0) return true;
  if (copyIntoImage(image, source, matrix, color, smoothing)) return true;
  return intoImage(
      image, [] { return false; },
      [&] {
        quad(source, smoothing, 0, 0, source.width(), source.height(), 0, 0, 1, 1, matrix, color, BlendMode::Normal);
      });
}

bool Renderer::copyIntoImage(BitmapData& image, BitmapData& source, const Matrix& matrix, const ColorAffine& color,
                             bool smoothing) {
  if (active_ || !GLTexture::contextAlive() || !copiesTexels(source, matrix, color, BlendMode::Normal, smoothing))
    return false;
  const PixelBox whole{0, 0, image.width(), image.height()};
  const PixelBox onto = copiedArea(source, image.width(), image.height(), matrix, whole);
  // Nothing lands in the image: it stays as it is, with nothing to wait for.
  if (onto.empty()) return true;
  const bool wasOpaque = image.opaque();
  // A copy over every pixel needs nothing of what the image held.
  const bool everyPixel = onto.x0 == 0 && onto.y0 == 0 && onto.x1 == whole.x1 && onto.y1 == whole.y1;
  GLTexture* target = image.textureForDrawing(everyPixel);
  if (!target || !copyTexels(source, *target, image.width(), image.height(), matrix, whole)) return false;
  image.drewOnGPU(wasOpaque);
  return true;
}

PixelBox Renderer::copiedArea(const BitmapData& source, int width, int height, const Matrix& m,
                              const PixelBox& within) {
  // Pixel x of the target takes the source's texel x + shift (its centre
  // lands there).
  const double shiftX = std::floor(0.5 - m.tx), shiftY = std::floor(0.5 - m.ty);
  const double x0 = std::max<double>(within.x0, -shiftX);
  const double x1 = std::min<double>(std::min(within.x1, width), source.width() - shiftX);
  const double y0 = std::max<double>(within.y0, -shiftY);
  const double y1 = std::min<double>(std::min(within.y1, height), source.height() - shiftY);
  if (!(x1 > x0 && y1 > y0)) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

bool Renderer::copiesTexels(const BitmapData& source, const Matrix& m, const ColorAffine& color, BlendMode mode,
                            bool smoothing) {
  if (mode != BlendMode::Normal && mode != BlendMode::Layer && mode != BlendMode::Shader) return false;
  if (m.a != 1 || m.d != 1 || m.b != 0 || m.c != 0 || !std::isfinite(m.tx + m.ty)) return false;
  // Bilinear sampling at whole-pixel shifts reads texel centres only.
  if (smoothing && (m.tx != std::floor(m.tx) || m.ty != std::floor(m.ty))) return false;
  if (!color.isIdentity() || !source.opaque()) return false;
  static const bool canCopy = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
  return canCopy;
}

bool Renderer::copyTexels(BitmapData& source, GLTexture& target, int width, int height, const Matrix& m,
                          const PixelBox& within) {
  GLTexture& from = source.texture();
  if (!from.upload(source.uploadPixels(), source.width(), source.height(), false, source.version())) return false;
  bound_ = nullptr;
  // The source's texels, shifted, within the target.
  const PixelBox onto = copiedArea(source, width, height, m, within);
  if (onto.empty()) return true;
  // Within the source there, so the texel it starts from is a small number.
  const double shiftX = std::floor(0.5 - m.tx), shiftY = std::floor(0.5 - m.ty);
  glCopyImageSubData(from.id(), GL_TEXTURE_2D, 0, static_cast<GLint>(onto.x0 + shiftX),
                     static_cast<GLint>(onto.y0 + shiftY), 0, target.id(), GL_TEXTURE_2D, 0, onto.x0, onto.y0, 0,
                     onto.x1 - onto.x0, onto.y1 - onto.y0, 1);
  return true;
}

}  // namespace kit
