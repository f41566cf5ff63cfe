/*
 * Allocates a texture and wraps a framebuffer around it, then hands out their GL names only while
 * the context generation noted at creation is still current. The constructor either makes both
 * objects or returns early with both names 0. The accessors, the status check and disposal all go
 * through the same liveness test, so names from an earlier context are never passed to GL.
 */
#include "kit/gl/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "kit/gl/GLTexture.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(RenderTarget, "kit.gl.RenderTarget", runtime::Object) {
  c.property(
       "width", [](RenderTarget& t) { return t.width(); },
       [](RenderTarget&, const runtime::Dynamic&) { runtime::throwText("Field width is read-only"); })
      .property(
          "height", [](RenderTarget& t) { return t.height(); },
          [](RenderTarget&, const runtime::Dynamic&) { runtime::throwText("Field height is read-only"); })
      .method("dispose", &RenderTarget::dispose);
}

// The sides are clamped before the early return, so a 0 by -5 request reports 1 by 1 even when
// nothing was allocated.
RenderTarget::RenderTarget(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  if (!GLTexture::contextAlive() || !GLTexture::fits(width_, height_)) return;
  generation_ = GLTexture::contextGeneration();
  GLint previousTexture = 0, previousFramebuffer = 0;
  // Both bindings are saved and put back at the end, so a target can be made between a caller's
  // own GL calls.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Only level 0 is given storage; GL's default minifying filter expects mipmaps and would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The pixel format matches the storage's: a mismatch is an error on some
  // drivers and leaves the texture incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

RenderTarget::~RenderTarget() { dispose(); }

// A nonzero name is not enough: a new context may give the same number to an unrelated object,
// hence the generation comparison.
bool RenderTarget::live() const {
  return texture_ && GLTexture::contextAlive() && generation_ == GLTexture::contextGeneration();
}

unsigned RenderTarget::texture() const { return live() ? texture_ : 0; }
unsigned RenderTarget::framebuffer() const { return live() ? framebuffer_ : 0; }

void RenderTarget::dispose() {
  disposed_ = true;
  // Tested before the names are zeroed, since liveness depends on texture_. A second call, such as
  // the destructor's after an explicit dispose, finds 0 and deletes nothing.
  if (live()) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }
  texture_ = framebuffer_ = 0;
}

unsigned RenderTarget::status() const {
  if (!live()) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const GLenum result = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Restores the earlier binding, so a check made during drawing does not redirect what follows.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return result;
}

}  // namespace kit
