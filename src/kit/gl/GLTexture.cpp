#include "kit/gl/GLTexture.h"

#include <epoxy/gl.h>

#include <vector>

namespace kit {

namespace {
uint64_t generation = 0;
bool alive = false;
}  // namespace

void GLTexture::contextCreated() {
  ++generation;
  alive = true;
}

void GLTexture::contextDestroyed() {
  ++generation;
  alive = false;
}

bool GLTexture::contextAlive() { return alive; }

GLTexture::~GLTexture() {
  if (id_ && alive && generation_ == generation) glDeleteTextures(1, &id_);
}

void GLTexture::bind(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version,
                     bool smoothing) {
  if (generation_ != generation) {
    id_ = 0;
    version_ = 0;
    generation_ = generation;
  }
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  if (version_ != version) {
    version_ = version;
    // GL wants RGBA bytes, premultiplied for the renderer's blending.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
      const uint32_t p = argb[i];
      uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (!premultiplied) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
      }
      rgba[i * 4] = static_cast<uint8_t>(r);
      rgba[i * 4 + 1] = static_cast<uint8_t>(g);
      rgba[i * 4 + 2] = static_cast<uint8_t>(b);
      rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const GLint filter = smoothing ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace kit
