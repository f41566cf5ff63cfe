// The renderer's drawing into images: a pass like a render, into the
// image's texture through its framebuffer, with rows from the top (as
// textures hold images, so the texture serves as the image unchanged), not
// cleared, and left with the framebuffer, viewport and size it found.
#include <epoxy/gl.h>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"

namespace kit {

template <class Draw>
bool Renderer::intoImage(BitmapData& image, Draw&& draw) {
  if (active_ || !GLTexture::contextAlive()) return false;
  GLTexture* texture = image.textureForDrawing();
  if (!texture) return false;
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
  // What the pass draws goes into the image, also after a GLDrawable in
  // the source went back to the "back buffer".
  backBuffer_ = static_cast<int>(texture->framebuffer());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backBuffer_));
  glViewport(0, 0, width_, height_);
  clip_ = {0, 0, width_, height_};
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
  // As the root of the draw the source's own settings are not used.
  return intoImage(image, [&] {
    findCover(source, matrix, true);
    drawContent(source, matrix, ColorAffine(), BlendMode::Normal);
  });
}

bool Renderer::drawIntoImage(BitmapData& image, BitmapData& source, const Matrix& matrix, const ColorAffine& color,
                             bool smoothing) {
  // Drawing an image into itself reads what it held before: the CPU's copy.
  if (&source == &image) return false;
  if (!source.readable() || source.width() <= 0 || source.height() <= 0) return true;
  return intoImage(image, [&] {
    quad(source.texture(), source.uploadPixels(), source.width(), source.height(), false, source.version(), smoothing,
         0, 0, source.width(), source.height(), 0, 0, 1, 1, matrix, color, BlendMode::Normal);
  });
}

}  // namespace kit
