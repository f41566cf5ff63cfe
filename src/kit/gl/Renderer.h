// Renderer: draws a display tree with OpenGL, GLSL 1.20 shaders and
// batched textured quads. Bitmaps draw their BitmapData; shapes and sprites
// draw their Graphics raster; alpha and colour transforms combine down the
// tree. It draws into the current framebuffer or into an off-screen image
// that is read back (render tests, screenshots).
//
// Depends on: libepoxy GL, the display list, GLTexture. Does not: make a GL
// context (a Window does); blend modes, filters and scroll rectangles come
// later.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

namespace kit {

class GLTexture;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to `background` (ARGB) and draws `root` with its own transform.
  void render(DisplayObject& root, int width, int height, uint32_t background);
  // The same drawn into an off-screen image of that size, read back.
  BitmapDataPtr renderToImage(DisplayObject& root, int width, int height, uint32_t background);

 private:
  void setUp();
  void draw(DisplayObject& object, const Matrix& parent, const ColorTransform& parentColor);
  void quad(GLTexture& texture, const uint32_t* pixels, int pw, int ph, bool premultiplied, uint64_t version,
            bool smoothing, double x, double y, double w, double h, const Matrix& m, const ColorTransform& ct);
  void flush();

  unsigned program_ = 0, vbo_ = 0;
  int viewportLocation_ = -1, textureLocation_ = -1;
  int width_ = 0, height_ = 0;
  std::vector<float> vertices_;
  GLTexture* bound_ = nullptr;
  bool boundSmoothing_ = false;
};

}  // namespace kit
