// FullScreenPass: drawing a texture through a GLSL program onto a quad that
// covers the whole target, for post-processing passes that sit in the
// display tree. GLDrawable is the display object the renderer hands the GL
// context to when its walk reaches it: the renderer's batch is flushed
// before and its own state is bound again after.
//
// The pass draws into a RenderTarget, or into the renderer's back buffer
// (the framebuffer the stage is being shown in). The target is cleared to
// opaque black first and the whole target is the viewport.
//
// Depends on: libepoxy GL (in the source file only), Renderer,
// RenderTarget, the display list. Does not: compile programs
// (ShaderProgram) or own any GL object but the quad buffer it makes.
#pragma once

#include <cstddef>
#include <vector>

#include "kit/display/DisplayObject.h"

namespace kit {

class Renderer;
class RenderTarget;

class GLDrawable : public DisplayObject {
 public:
  GLDrawable() { ++live_; }
  ~GLDrawable() override { --live_; }
  // Draws with GL; called by the renderer's walk while the stage is drawn.
  virtual void renderGL(Renderer& renderer) = 0;
  // How many there are: while there are any, the renderer draws every
  // object (one of them may be reading what lies beneath it).
  static int live() { return live_; }

 private:
  static inline int live_ = 0;
};

struct FullScreenPass {
  // A static vertex buffer holding `values` as 32-bit floats; 0 without a
  // context.
  static unsigned createBuffer(const std::vector<double>& values);
  static void deleteBuffer(unsigned buffer, uint64_t generation);

  // A uniform set for the draw: one float, or `count` floats as an array.
  struct Uniform {
    int location = -1;
    const float* values = nullptr;
    int count = 1;
    bool array = false;
  };

  struct Inputs {
    unsigned program = 0;
    unsigned quadBuffer = 0;
    int vertexSlot = -1, texCoordSlot = -1;
    int imageUniform = -1, timeUniform = -1, resolutionUniform = -1, resolutionUsUniform = -1;
    const RenderTarget* source = nullptr;  // sampled on texture unit 0
    const RenderTarget* target = nullptr;  // null: the back buffer
    float time = 0;
    float resolution[2] = {0, 0};
    float resolutionUs[2] = {0, 0};
    const Uniform* uniforms = nullptr;
    size_t uniformCount = 0;
  };

  // Inside a renderer's walk: switches its target, clears it and draws. A
  // program that is not linked, or a source without a texture, leaves the
  // target cleared and draws nothing.
  static void draw(Renderer& renderer, const Inputs& inputs);
};

}  // namespace kit
