/*
 * Draws a source texture through a program onto a quad, and makes and deletes the vertex buffer
 * that holds the quad. A draw selects and clears its target, checks that program, texture and
 * buffer are usable, feeds attributes and uniforms, and then unbinds what it bound. It changes GL
 * state shared with the renderer, so it belongs inside the renderer's walk.
 */
#include "kit/gl/FullScreenPass.h"

#include <epoxy/gl.h>

#include "kit/gl/GLTexture.h"
#include "kit/gl/RenderTarget.h"
#include "kit/gl/Renderer.h"

namespace kit {

unsigned FullScreenPass::createBuffer(const std::vector<double>& values) {
  if (!GLTexture::contextAlive()) return 0;
  // GL is given GL_FLOAT data, so the doubles are narrowed first.
  std::vector<float> floats(values.begin(), values.end());
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return buffer;
}

// A buffer name means something only in the context that made it. After the context is replaced,
// the same number could belong to another buffer, so an older generation is left alone.
void FullScreenPass::deleteBuffer(unsigned buffer, uint64_t generation) {
  if (buffer && GLTexture::contextAlive() && generation == GLTexture::contextGeneration()) glDeleteBuffers(1, &buffer);
}

void FullScreenPass::draw(Renderer& renderer, const Inputs& in) {
  renderer.switchTarget(in.target);
  const int width = in.target ? in.target->width() : renderer.width();
  const int height = in.target ? in.target->height() : renderer.height();
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // The source colour counts as already multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  GLint linked = 0;
  // The link status is asked only of a name GL knows as a program; otherwise linked stays 0 and
  // the draw is skipped.
  if (in.program && glIsProgram(in.program)) glGetProgramiv(in.program, GL_LINK_STATUS, &linked);
  const unsigned texture = in.source ? in.source->texture() : 0;
  if (linked && texture && in.quadBuffer) {
    // The renderer's own vertex arrays point into its batch buffer; the
    // pass reads only its two.
    for (GLuint slot = 0; slot < 4; ++slot) glDisableVertexAttribArray(slot);
    glUseProgram(in.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, in.quadBuffer);
    if (in.vertexSlot >= 0) {
      glEnableVertexAttribArray(static_cast<GLuint>(in.vertexSlot));
      // A vertex is four floats, 16 bytes: two for the position, then two for the texture
      // coordinate at byte 8.
      glVertexAttribPointer(static_cast<GLuint>(in.vertexSlot), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    }
    if (in.texCoordSlot >= 0) {
      glEnableVertexAttribArray(static_cast<GLuint>(in.texCoordSlot));
      glVertexAttribPointer(static_cast<GLuint>(in.texCoordSlot), 2, GL_FLOAT, GL_FALSE, 16,
                            reinterpret_cast<const void*>(8));
    }
    // The sampler takes the unit number 0, matching GL_TEXTURE0 above, not the texture's name.
    if (in.imageUniform >= 0) glUniform1i(in.imageUniform, 0);
    if (in.timeUniform >= 0) glUniform1f(in.timeUniform, in.time);
    if (in.resolutionUniform >= 0) glUniform2f(in.resolutionUniform, in.resolution[0], in.resolution[1]);
    if (in.resolutionUsUniform >= 0) glUniform2f(in.resolutionUsUniform, in.resolutionUs[0], in.resolutionUs[1]);
    for (size_t i = 0; i < in.uniformCount; ++i) {
      const Uniform& u = in.uniforms[i];
      if (u.location < 0) continue;
      if (u.array) {
        // An empty array is skipped; a single float without a value is set to 0 instead.
        if (u.count > 0) glUniform1fv(u.location, u.count, u.values);
      } else {
        glUniform1f(u.location, u.values ? *u.values : 0.0f);
      }
    }
    // Two triangles of three vertices, so the quad buffer must hold at least 24 floats.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (in.vertexSlot >= 0) glDisableVertexAttribArray(static_cast<GLuint>(in.vertexSlot));
    if (in.texCoordSlot >= 0) glDisableVertexAttribArray(static_cast<GLuint>(in.texCoordSlot));
    glUseProgram(0);
  }
  // Runs even when nothing was drawn, since the viewport was changed before the checks.
  glViewport(0, 0, renderer.width(), renderer.height());
}

}  // namespace kit
