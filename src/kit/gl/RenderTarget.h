// RenderTarget: an off-screen picture the renderer can draw into and a
// shader can sample: one GL texture with a framebuffer around it. The
// texture's storage is 8-bit RGBA, given with the same pixel format it is
// allocated in, so every driver accepts it; it samples with clamped edges
// and nearest filtering.
//
// The renderer draws the stage into a target requested with
// Renderer::renderToTexture; a full-screen pass samples it.
//
// Depends on: libepoxy GL (in the source file only), GLTexture's context
// tracking. Does not: draw; without a GL context it stays empty (texture
// and framebuffer 0) and nothing fails.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace kit {

class RenderTarget : public runtime::Object {
  HELIX_CLASS(RenderTarget)
 public:
  // A width by height target (each side at least 1); empty when no context
  // is current or the size is above the GL texture limit.
  RenderTarget(int width, int height);
  ~RenderTarget() override;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // 0 once disposed, when empty, or when its context is gone.
  unsigned texture() const;
  unsigned framebuffer() const;
  bool disposed() const { return disposed_; }
  // Deletes the GL objects (in their own context only); the target stays
  // empty afterwards.
  void dispose();
  // glCheckFramebufferStatus of this target's framebuffer, bound for the
  // check and unbound after (0 when empty).
  unsigned status() const;

  static constexpr unsigned FRAMEBUFFER_COMPLETE = 0x8CD5;

 private:
  bool live() const;
  int width_ = 1, height_ = 1;
  unsigned texture_ = 0, framebuffer_ = 0;
  uint64_t generation_ = 0;
  bool disposed_ = false;
};
using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace kit
