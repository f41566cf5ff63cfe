// The stage's GL objects as scripts hold them: the window's render context
// (its kind and GL version, and its GL calls), the 3D context (render-target
// textures, where the frame is drawn, clearing, the texture and program a
// full-screen pass binds and leaves) and the renderer (its GL calls, its
// size, its blending put back). Each is one object that follows the
// current GL context; what needs a context is a text error without one.
//
// Depends on: GLInterface, RenderTarget, Renderer, GLTexture. Does not: own
// the context or the renderer (the window does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/gl/GLInterface.h"
#include "kit/gl/RenderTarget.h"
#include "runtime/Object.h"

namespace kit {

class RenderContext : public runtime::Object {
  HELIX_CLASS(RenderContext)
 public:
  static const std::shared_ptr<RenderContext>& shared();
  // "opengl" (desktop GL) or "opengles".
  std::string type() const;
  // The GL version as major * 10 + minor (45 for 4.5); 0 without a context.
  int32_t version() const;
};

class Context3D : public runtime::Object {
  HELIX_CLASS(Context3D)
 public:
  static const std::shared_ptr<Context3D>& shared();
  // A render-target texture; every format is stored alike (8-bit RGBA), so
  // the format names only what the caller asks for ("bgra" or "rgba").
  RenderTargetPtr createRectangleTexture(int32_t width, int32_t height, const std::string& format,
                                         bool optimizeForRenderToTexture);
  void setRenderToTexture(const RenderTargetPtr& target);
  void setRenderToBackBuffer();
  // Clears the current target: colour, depth and stencil as `mask` says
  // (1 colour, 2 depth, 4 stencil).
  void clear(double red, double green, double blue, double alpha, double depth, int32_t stencil, int32_t mask);
  // Binds the target's texture to unit 0's 2D binding (null: none).
  void bindTexture2D(const RenderTargetPtr& target);
  // The pass's program and element buffer are let go: the renderer binds
  // its own again on its next draw.
  void flushProgram();

  static constexpr int32_t CLEAR_ALL = 7;
};

class GLRenderer : public runtime::Object {
  HELIX_CLASS(GLRenderer)
 public:
  static const std::shared_ptr<GLRenderer>& shared();
  // The size of the render in progress (or the last one); 0 without a
  // renderer.
  int32_t width() const;
  int32_t height() const;
  // Blending back to the renderer's default; "normal" is the one mode it
  // puts back.
  void setBlendMode(const std::string& mode);
};

}  // namespace kit
