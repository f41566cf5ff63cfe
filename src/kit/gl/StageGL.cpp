/*
 * Exposes the GL context to scripts through three shared objects: one describes the context, one
 * handles render targets and clearing, and one reports the renderer's size and restores its
 * blending. The class tables at the top map script names to the C++ methods below them. Switching
 * targets goes through Renderer, while clearing, binding and blending go straight to GL and change
 * state that outlasts the call. Methods that issue GL calls here first require a live context and
 * throw an error naming the script call, whereas the version and size queries fall back to 0.
 */
#include "kit/gl/StageGL.h"

#include <epoxy/gl.h>

#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

namespace {

void requireContext(const char* call) {
  if (!GLTexture::contextAlive()) runtime::throwText(std::string(call) + ": there is no GL context");
}

// A renderer in the middle of a pass takes precedence over the one kept for images. The result can
// be null, so callers test it.
Renderer* currentRenderer() { return Renderer::active() ? Renderer::active() : Renderer::forImages(); }

// Each T has its own static, made on first use, so repeated calls for one class return the same
// object.
template <class T>
const std::shared_ptr<T>& one() {
  // Never destroyed: scripts may hold them past static destruction.
  static auto* object = new std::shared_ptr<T>(std::make_shared<T>());
  return *object;
}

}  // namespace

HELIX_DEFINE_CLASS(RenderContext, "kit.gl.RenderContext", runtime::Object) {
  // The setters exist only to throw, so a script that assigns to one of these fields gets an error
  // naming it.
  c.property(
       "type", [](RenderContext& r) { return r.type(); },
       [](RenderContext&, const runtime::Dynamic&) { runtime::throwText("Field type is read-only"); })
      .property(
          "version", [](RenderContext& r) { return r.version(); },
          [](RenderContext&, const runtime::Dynamic&) { runtime::throwText("Field version is read-only"); })
      .property(
          "gl", [](RenderContext&) { return GLInterface::shared(); },
          [](RenderContext&, const runtime::Dynamic&) { runtime::throwText("Field gl is read-only"); });
}

HELIX_DEFINE_CLASS(Context3D, "kit.gl.Context3D", runtime::Object) {
  // Bound as a raw method so that trailing arguments can be left out: width and height are read as
  // required, while format falls back to "bgra" and the last flag to false.
  c.rawMethod("createRectangleTexture",
              [](Context3D& c3, runtime::Args a) {
                return c3.createRectangleTexture(runtime::argAt<int32_t>(a, 0), runtime::argAt<int32_t>(a, 1),
                                                 runtime::argOr<std::string>(a, 2, "bgra"),
                                                 runtime::argOr<bool>(a, 3, false));
              })
      .method("setRenderToTexture", &Context3D::setRenderToTexture)
      .method("setRenderToBackBuffer", &Context3D::setRenderToBackBuffer)
      .rawMethod("clear",
                 [](Context3D& c3, runtime::Args a) {
                   // Called with no arguments, this clears all buffers to opaque black, depth 1
                   // and stencil 0.
                   c3.clear(runtime::argOr<double>(a, 0, 0), runtime::argOr<double>(a, 1, 0),
                            runtime::argOr<double>(a, 2, 0), runtime::argOr<double>(a, 3, 1),
                            runtime::argOr<double>(a, 4, 1), runtime::argOr<int32_t>(a, 5, 0),
                            runtime::argOr<int32_t>(a, 6, Context3D::CLEAR_ALL));
                   return runtime::Dynamic();
                 })
      .method("__bindGLTexture2D", &Context3D::bindTexture2D)
      .method("__flushGLProgram", &Context3D::flushProgram);
}

HELIX_DEFINE_CLASS(GLRenderer, "kit.gl.GLRenderer", runtime::Object) {
  c.property(
       "gl", [](GLRenderer&) { return GLInterface::shared(); },
       [](GLRenderer&, const runtime::Dynamic&) { runtime::throwText("Field gl is read-only"); })
      .property(
          "width", [](GLRenderer& r) { return r.width(); },
          [](GLRenderer&, const runtime::Dynamic&) { runtime::throwText("Field width is read-only"); })
      .property(
          "height", [](GLRenderer& r) { return r.height(); },
          [](GLRenderer&, const runtime::Dynamic&) { runtime::throwText("Field height is read-only"); })
      .method("__setBlendMode", &GLRenderer::setBlendMode);
}

const std::shared_ptr<RenderContext>& RenderContext::shared() { return one<RenderContext>(); }
const std::shared_ptr<Context3D>& Context3D::shared() { return one<Context3D>(); }
const std::shared_ptr<GLRenderer>& GLRenderer::shared() { return one<GLRenderer>(); }

std::string RenderContext::type() const {
  return epoxy_is_desktop_gl() || !GLTexture::contextAlive() ? "opengl" : "opengles";
}

// epoxy packs the version as ten times the major number plus the minor, so GL 4.3 reads as 43.
int32_t RenderContext::version() const { return GLTexture::contextAlive() ? epoxy_gl_version() : 0; }

RenderTargetPtr Context3D::createRectangleTexture(int32_t width, int32_t height, const std::string& format, bool) {
  requireContext("createRectangleTexture");
  // The format is only checked: both accepted names give the same target, since just the size is
  // passed on.
  if (format != "bgra" && format != "rgba")
    runtime::throwText("createRectangleTexture: the format \"" + format + "\" is not \"bgra\" or \"rgba\"");
  if (!GLTexture::fits(width, height))
    runtime::throwText("createRectangleTexture: " + std::to_string(width) + " by " + std::to_string(height) +
                       " is outside 1.." + std::to_string(GLTexture::maxTextureSize()));
  return std::make_shared<RenderTarget>(width, height);
}

void Context3D::setRenderToTexture(const RenderTargetPtr& target) {
  // Null is an error here and does not mean the back buffer, which has its own call.
  if (!target) runtime::throwNullReference();
  Renderer::renderToTexture(target);
}

void Context3D::setRenderToBackBuffer() { Renderer::renderToBackBuffer(); }

void Context3D::clear(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                      int32_t mask) {
  requireContext("clear");
  // A bit outside CLEAR_ALL throws before any GL state changes. A mask of 0 passes, and then only
  // the clear values below are set. A mask of 5 selects colour (1) and stencil (4) and leaves
  // depth alone.
  if (mask & ~CLEAR_ALL) runtime::throwText("clear: the mask " + std::to_string(mask) + " names no buffers");
  GLbitfield bits = 0;
  if (mask & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (mask & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (mask & 4) bits |= GL_STENCIL_BUFFER_BIT;
  // The clear values stay set in the context after this call. glClear also obeys the scissor test
  // and the write masks, so it may touch less than the whole target.
  glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), static_cast<float>(alpha));
  glClearDepth(depth);
  glClearStencil(stencil);
  glClear(bits);
}

void Context3D::bindTexture2D(const RenderTargetPtr& target) {
  requireContext("__bindGLTexture2D");
  // Texture unit 0 is selected first because glBindTexture acts on the active unit, and it stays
  // selected afterwards. A null target unbinds the unit's 2D texture.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target ? target->texture() : 0);
}

void Context3D::flushProgram() {
  requireContext("__flushGLProgram");
  glUseProgram(0);
  // The index buffer binding belongs to the current vertex array object, so only that object loses
  // its buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The renderer is looked up on every read, so the answer follows whichever one is current, and is
// 0 when there is none.
int32_t GLRenderer::width() const {
  const Renderer* r = currentRenderer();
  return r ? r->width() : 0;
}

int32_t GLRenderer::height() const {
  const Renderer* r = currentRenderer();
  return r ? r->height() : 0;
}

void GLRenderer::setBlendMode(const std::string& mode) {
  requireContext("__setBlendMode");
  if (mode != "normal") runtime::throwText("__setBlendMode: \"" + mode + "\" is not a mode it puts back (\"normal\")");
  // These factors expect colours already multiplied by alpha: the result is source + destination *
  // (1 - source alpha). Half-transparent red stored as 0.5 over a red of 1 gives 0.5 + 1 * 0.5 =
  // 1.
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace kit
