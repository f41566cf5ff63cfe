#include "com/quorvel/graphics/GLUtil.h"

#include <algorithm>
#include <string>

#include "kit/gl/GLTexture.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::graphics {

int32_t GLUtil::limitFromGL(int64_t maxTextureSize) {
  return static_cast<int32_t>(std::clamp<int64_t>(maxTextureSize / 2, 0, MAX_TEXTURE_CAP));
}

void GLUtil::initialize() {
  if (s.initialized) return;
  const int gl = kit::GLTexture::maxTextureSize();
  // No GL context yet (a test without a window): nothing is known, and a
  // later call tries again.
  if (gl <= 0) return;
  s.initialized = true;
  s.gl = kit::GLInterface::shared();
  s.context = kit::RenderContext::shared();
  s.context3D = kit::Context3D::shared();
  s.renderer = kit::GLRenderer::shared();
  runtime::trace(runtime::Dynamic("GL value of MAX_TEXTURE_SIZE: " + std::to_string(gl)));
  s.textureMaxSize = limitFromGL(gl);
  // Every texture is uploaded in the one format the kit keeps (32-bit
  // ARGB words as GL's BGRA): there is no byte order left to find out
  // before the first frame.
}

int32_t GLUtil::textureLimit() { return s.textureMaxSize.isNull() ? MAX_TEXTURE_CAP : s.textureMaxSize.toInt(); }

void GLUtil::uploadTexture(const kit::BitmapDataPtr& image, bool disposeSoftwareBuffer) {
  if (!image) runtime::throwNullReference();
  image->uploadTexture(disposeSoftwareBuffer);
}

void GLUtil::disposeSoftwareBuffer(const kit::BitmapDataPtr& image) {
  if (!image) runtime::throwNullReference();
  image->disposeSoftwareBuffer();
}

void GLUtil::clearTexture(const kit::BitmapDataPtr& image) {
  if (!image) runtime::throwNullReference();
  image->clearTexture();
}

kit::BitmapDataPtr GLUtil::createNewTexture(int32_t size) { return kit::BitmapData::createGPUTexture(size); }

HELIX_DEFINE_CLASS(GLUtil, "com.quorvel.graphics.GLUtil", runtime::Object) {
  c.staticProperty("textureMaxSize", [] { return GLUtil::s.textureMaxSize; })
      .staticProperty("gl", [] { return GLUtil::s.gl; })
      .staticProperty("context", [] { return GLUtil::s.context; })
      .staticProperty("context3D", [] { return GLUtil::s.context3D; })
      .staticProperty("renderer", [] { return GLUtil::s.renderer; })
      .staticProperty("MAX_TEXTURE_CAP", [] { return GLUtil::MAX_TEXTURE_CAP; })
      .staticMethod("initialize", &GLUtil::initialize)
      .staticMethod("uploadTexture", &GLUtil::uploadTexture)
      .staticMethod("disposeSoftwareBuffer", &GLUtil::disposeSoftwareBuffer)
      .staticMethod("clearTexture", &GLUtil::clearTexture)
      .staticMethod("createNewTexture", &GLUtil::createNewTexture);
}

}  // namespace quorvel::graphics
