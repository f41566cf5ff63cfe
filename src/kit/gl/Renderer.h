// Renderer: draws a display tree with OpenGL, GLSL 1.20 shaders and
// batched textured quads. Bitmaps draw their BitmapData; shapes and sprites
// draw their Graphics raster; tilemaps draw their tiles from one sheet;
// alpha, colour transforms and colour-matrix filters combine down the tree.
// Blend modes use GL blend functions where those express the mode and a
// shader pass that reads the pixels beneath where they do not. It draws into
// the current framebuffer or into an off-screen image that is read back
// (render tests, screenshots, stage snapshots).
//
// Render targets: `renderToTexture` asked outside a render makes the next
// render draw the tree into that target instead of its framebuffer (the
// "back buffer": the window, or renderToImage's image); asked during a
// render (by a GLDrawable in the tree) it switches at once. Each render
// starts from the back buffer again once it has used the request, and ends
// with the back buffer bound. GLDrawables draw themselves with GL when the
// walk reaches them.
//
// Depends on: libepoxy GL, the display list, GLTexture. Does not: make a GL
// context (a Window does). A Layer group is drawn as Normal here (its
// children blend with the stage directly). A scroll rectangle clips its
// object's subtree with the scissor test.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/display/ColorAffine.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ScrollClip.h"

namespace kit {

class GLTexture;
class RenderTarget;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to `background` (ARGB) and draws `root` with its own transform.
  void render(DisplayObject& root, int width, int height, uint32_t background);
  // The same drawn into an off-screen image of that size, read back. A text
  // error when the size is above the GL texture limit.
  BitmapDataPtr renderToImage(DisplayObject& root, int width, int height, uint32_t background);

  // The next render (or, during one, the rest of it) draws into `target`.
  static void renderToTexture(const std::shared_ptr<RenderTarget>& target);
  // Drops a request made outside a render; during one, the back buffer.
  static void renderToBackBuffer();
  // The renderer drawing now, or null.
  static Renderer* active() { return active_; }
  // During a render: draws what follows into `target` (null: the back
  // buffer), after drawing what is batched. A target without a framebuffer
  // is the back buffer.
  void switchTarget(const RenderTarget* target);
  // The size of the render in progress (or the last one).
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Program {
    unsigned id = 0;
    int viewport = -1, texture = -1, colorMatrix = -1, colorOffset = -1;
    int destination = -1, destinationSize = -1, mode = -1;
  };
  void setUp();
  void makeProgram(Program& program, const char* vertexSource, const char* fragmentSource);
  void draw(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor, BlendMode mode);
  // What the object itself draws and its children, its matrix, colour and
  // mode already worked out.
  void drawContent(DisplayObject& object, const Matrix& m, const ColorAffine& color, BlendMode mode);
  // Sets the scissor test to `clip_` (none when it holds the whole render).
  void applyClip();
  // One textured quad: the texture part (u0, v0)-(u1, v1) over the local
  // rectangle (x, y, w, h).
  void quad(GLTexture& texture, const uint32_t* pixels, int pw, int ph, bool premultiplied, uint64_t version,
            bool smoothing, double x, double y, double w, double h, float u0, float v0, float u1, float v1,
            const Matrix& m, const ColorAffine& color, BlendMode mode);
  void useColorMatrix(const ColorAffine& color);
  void setBlend(BlendMode mode);
  void drawThroughDestination(BlendMode mode, const Matrix& m, double x, double y, double w, double h);
  void flush();
  // Binds the renderer's own programs, blending and buffers again after a
  // GLDrawable drew with GL.
  void resume();

  static inline Renderer* active_ = nullptr;
  static inline std::shared_ptr<RenderTarget> requested_;
  int backBuffer_ = 0;

  Program fast_, plain_, blended_;
  bool fastProgram_ = false;
  unsigned vbo_ = 0, indexBuffer_ = 0, destinationTexture_ = 0;
  int destinationWidth_ = 0, destinationHeight_ = 0;
  int width_ = 0, height_ = 0;
  // The device pixels the walk may draw on now.
  PixelBox clip_;
  // The batch's corners, four per quad: the fast program's (position,
  // texture point, premultiplied colour) or the others' (with the colour
  // transform's multipliers and offsets). One of them is empty.
  struct FastVertex {
    float x, y, u, v;
    uint16_t color[4];
  };
  struct FullVertex {
    float x, y, u, v;
    float multiplier[4], offset[4];
  };
  std::vector<FastVertex> fastVertices_;
  std::vector<FullVertex> fullVertices_;
  GLTexture* bound_ = nullptr;
  bool boundSmoothing_ = false;
  BlendMode blend_ = BlendMode::Normal;
  // The colour matrix the batch is drawn with (the uniform).
  ColorAffine matrix_;
};

}  // namespace kit
