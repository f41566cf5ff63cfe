// GLTexture: the GL texture of a CPU image, uploaded when the image's
// version changes or when a new GL context has been made since the last
// upload. A texture outliving its context is forgotten, never deleted in a
// context it does not belong to. A dropped texture (with its framebuffer)
// waits in a small pool for a new one of its size, which then takes its
// storage instead of having the driver make (and the system fault in) new
// memory: images made per transition reuse the last one's. Also the GL texture-size limit, which every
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
  // Binds the texture and sets its sampling (nothing when it holds no
  // pixels in this context).
  void setSmoothing(bool smoothing);
  // Uploads now, as bind does, leaving the texture bound. False as above.
  bool upload(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version);
  // The texture filled a band of rows at a time, for pixels that are never
  // whole in memory: beginRows gives it storage width by height (holding
  // nothing until finishRows; false as above), each uploadRows puts
  // `rows` rows of `width` straight-alpha 0xAARRGGBB words at (x, y),
  // `rowLength` words from one row to the next, and finishRows marks it as
  // holding `version`.
  bool beginRows(int width, int height);
  void uploadRows(const uint32_t* argb, int x, int y, int width, int rows, int rowLength);
  void finishRows(uint64_t version);
  // Makes (or remakes) the texture width by height with transparent
  // pixels, marked as holding `version`. False as above.
  bool clear(int width, int height, uint64_t version);
  // Gives the texture storage width by height whose pixels are left as the
  // driver has them, marked as holding `version`: for a draw that is about
  // to replace every one of them. False as above.
  bool reserve(int width, int height, uint64_t version);
  // Makes (or remakes) the texture width by height, every pixel the one
  // premultiplied colour (painted on the GPU), marked as holding `version`.
  // False as above.
  bool fill(int width, int height, uint64_t version, uint32_t premultipliedArgb);
  // Whether the texture holds pixels uploaded in the current context.
  bool uploaded() const;
  // Whether it holds `version`'s pixels.
  bool holds(uint64_t version) const { return uploaded() && version_ == version; }
  // Deletes the texture (when its context is still current).
  void drop();
  unsigned id() const { return id_; }

  // A framebuffer drawing into this texture, made on first use; 0 when the
  // texture holds nothing in the current context or the driver cannot draw
  // into it.
  unsigned framebuffer();
  // The texture now holds `version` (something drew into it).
  void holdVersion(uint64_t version) { version_ = version; }
  // Reads the texture's width by height pixels back as premultiplied
  // 0xAARRGGBB words, row by row from the top; false (nothing written) when
  // it holds nothing in the current context.
  bool readBack(uint32_t* argb, int width, int height);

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
  // The rows of the bands images `width` wide are handed over in (a few
  // hundred kilobytes at most, whatever the image): what a caller filling a
  // texture by bands reads at a time.
  static int bandRows(int width);

 private:
  bool prepare(int width, int height);
  // Gives the texture storage of this size (kept when it has it already).
  void allocate(int width, int height);
  unsigned id_ = 0;
  unsigned framebuffer_ = 0;
  // The size of the storage the texture has (0 by 0: none yet).
  int width_ = 0, height_ = 0;
  uint64_t generation_ = 0;
  uint64_t version_ = 0;
};

}  // namespace kit
