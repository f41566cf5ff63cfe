// GLTexture: the GL texture of a CPU image, uploaded when the image's
// version changes or when a new GL context has been made since the last
// upload. A texture outliving its context is forgotten, never deleted in a
// context it does not belong to. Also the GL texture-size limit, which every
// upload is checked against.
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
  // version is already on the GPU; then binds the texture. Returns false
  // (and binds nothing) when the size is 0 or above the GL limit, or when
  // there are no pixels and nothing was uploaded in this context.
  bool bind(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version, bool smoothing);
  // Uploads now, as bind does, leaving the texture bound. False as above.
  bool upload(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version);
  // Makes (or remakes) the texture width by height with transparent
  // pixels, marked as holding `version`. False as above.
  bool clear(int width, int height, uint64_t version);
  // Whether the texture holds pixels uploaded in the current context.
  bool uploaded() const;
  // Deletes the texture (when its context is still current).
  void drop();
  unsigned id() const { return id_; }

  // The current GL context: made (textures must be uploaded again) or gone.
  static void contextCreated();
  static void contextDestroyed();
  static bool contextAlive();
  // Counts contexts made and destroyed: a GL name made under another count
  // belongs to a context that is gone.
  static uint64_t contextGeneration();
  // GL_MAX_TEXTURE_SIZE of the current context (read once per context); 0
  // without a context.
  static int maxTextureSize();
  // Whether a width by height texture is within the limit (and not empty).
  static bool fits(int width, int height);

 private:
  bool prepare(int width, int height);
  unsigned id_ = 0;
  uint64_t generation_ = 0;
  uint64_t version_ = 0;
};

}  // namespace kit
