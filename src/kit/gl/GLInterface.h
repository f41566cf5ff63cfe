// GLInterface: the GL calls that scripts make by name (a full-screen
// pass's buffer, program, attributes, uniforms, texture, framebuffer and
// draw), on the current GL context through libepoxy. Every argument is
// checked before it reaches GL: targets, modes and capabilities from the
// short lists these calls need, GL object names that are objects of the
// current context, sizes within the GL limits, attribute arrays that read
// only from buffers and within them. A wrong argument, or no context, is a
// text error naming the call; no pointer from a script reaches GL.
//
// Depends on: libepoxy GL (in the source file only), GLTexture's context
// tracking. Does not: give scripts client memory, pixel uploads or the
// rest of GL; keep state of its own beyond the buffers it made.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {

class GLInterface : public runtime::Object {
  HELIX_CLASS(GLInterface)
 public:
  // The one interface of the process (it follows the current context).
  static const std::shared_ptr<GLInterface>& shared();

  // One of a few whole-number parameters (limits and bindings).
  int32_t getParameter(int32_t name);
  int32_t getError();
  int32_t checkFramebufferStatus(int32_t target);
  int32_t createBuffer();
  void deleteBuffer(int32_t buffer);
  void bindBuffer(int32_t target, int32_t buffer);
  // `data`: a list of numbers, stored as 32-bit floats in the bound buffer.
  void bufferData(int32_t target, const runtime::Dynamic& data, int32_t usage);
  void bindFramebuffer(int32_t target, int32_t framebuffer);
  void bindTexture(int32_t target, int32_t texture);
  void activeTexture(int32_t unit);
  void enable(int32_t capability);
  void disable(int32_t capability);
  void clearColor(double red, double green, double blue, double alpha);
  void clear(int32_t mask);
  void useProgram(int32_t program);
  int32_t getUniformLocation(int32_t program, const std::string& name);
  int32_t getAttribLocation(int32_t program, const std::string& name);
  void enableVertexAttribArray(int32_t index);
  void disableVertexAttribArray(int32_t index);
  // Reads from the bound array buffer at byte `offset`.
  void vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized, int32_t stride, int32_t offset);
  void uniform1i(int32_t location, int32_t value);
  void uniform1f(int32_t location, double value);
  void uniform2f(int32_t location, double x, double y);
  void uniform1fv(int32_t location, const runtime::Dynamic& values);
  // Storage only: `pixels` must be null.
  void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width, int32_t height, int32_t border,
                  int32_t format, int32_t type, const runtime::Dynamic& pixels);
  void drawArrays(int32_t mode, int32_t first, int32_t count);

  // The most numbers bufferData and uniform1fv take.
  static constexpr size_t MAX_NUMBERS = size_t(1) << 20;

 private:
  // Buffers made here in the current context (GL knows a name only once
  // it is bound).
  std::set<unsigned> made_;
  uint64_t madeGeneration_ = 0;
  bool isBuffer(unsigned name);
};
using GLInterfacePtr = std::shared_ptr<GLInterface>;

}  // namespace kit
