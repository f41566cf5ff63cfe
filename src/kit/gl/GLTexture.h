// GLTexture: the GL texture of a CPU image, uploaded when the image's
// version changes or when a new GL context has been made since the last
// upload. A texture outliving its context is forgotten, never deleted in a
// context it does not belong to.
//
// Depends on: libepoxy GL (in the source file only). Does not: own pixels.
#pragma once

#include <cstdint>

namespace kit {

class GLTexture {
 public:
  GLTexture() = default;
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;
  ~GLTexture();

  // Uploads `argb` (0xAARRGGBB words, premultiplied or not) unless this
  // version is already on the GPU; then binds the texture.
  void bind(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version, bool smoothing);

  // The current GL context: made (textures must be uploaded again) or gone.
  static void contextCreated();
  static void contextDestroyed();
  static bool contextAlive();

 private:
  unsigned id_ = 0;
  uint64_t generation_ = 0;
  uint64_t version_ = 0;
};

}  // namespace kit
