// GLUtil: the engine's texture limits and its image-to-GPU operations. It
// reads the GL texture-size limit once a GL context exists (half of it,
// capped at 4096, is the largest side the engine uses), and moves an
// image's pixels onto the GPU and drops the CPU copy, which is how the
// engine saves memory when "disposeImages" is set.
//
// Scripts reach the stage's GL objects through it by name (`gl`, `context`,
// `context3D`, `renderer`).
//
// Depends on: the kit's bitmaps, GL textures and the stage's GL objects. Does not: make a context
// (the window does); without one the limit stays unknown and initialize may
// run again later.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/display/BitmapData.h"
#include "kit/gl/GLInterface.h"
#include "kit/gl/StageGL.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::graphics {

struct GLUtilStatics {
  bool initialized = false;
  runtime::Dynamic textureMaxSize;  // null until initialize found a context
  // The stage's GL objects, null until initialize found a context: its GL
  // calls, its render context, its 3D context and its renderer.
  std::shared_ptr<kit::GLInterface> gl;
  std::shared_ptr<kit::RenderContext> context;
  std::shared_ptr<kit::Context3D> context3D;
  std::shared_ptr<kit::GLRenderer> renderer;
};

class GLUtil : public runtime::Object {
  HELIX_CLASS(GLUtil)
 public:
  static constexpr int MAX_TEXTURE_CAP = 4096;
  static inline GLUtilStatics s{};

  static void initialize();
  // The largest side for a texture the engine makes: textureMaxSize once
  // known, else the cap.
  static int32_t textureLimit();
  // textureMaxSize from a GL limit: half of it, capped.
  static int32_t limitFromGL(int64_t maxTextureSize);

  static void uploadTexture(const kit::BitmapDataPtr& image, bool disposeSoftwareBuffer);
  static void disposeSoftwareBuffer(const kit::BitmapDataPtr& image);
  static void clearTexture(const kit::BitmapDataPtr& image);
  static kit::BitmapDataPtr createNewTexture(int32_t size);

  static void resetStatics() { s = {}; }
};

}  // namespace quorvel::graphics
