/*
 * Puts CPU pixels into GL textures, reads them back, and recycles storage between textures of
 * equal size. The methods that take a size begin with prepare, which rejects bad sizes, forgets
 * names from a lost context and binds a pooled or new texture; allocate then gives it storage. A
 * non-zero version marks the contents as usable, and framebuffer and readBack depend on that mark.
 * All textures share the context generation, the alive flag and the pool, so contextCreated has to
 * run before anything can be prepared.
 */
#include "kit/gl/GLTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace kit {

namespace {
// Goes up on creation and on loss: the first context is 1, its loss makes 2, the next context is
// 3. A new texture's 0 therefore never matches a live context.
uint64_t generation = 0;
bool alive = false;

// Dropped textures of the current context, newest last.
struct Pooled {
  // The pool owns both names while they wait here; framebuffer is 0 if the texture was never drawn
  // into.
  unsigned id, framebuffer;
  int width, height;
};
// Never destroyed: textures are dropped by objects that static
// destructors release at exit, after a static pool would be gone.
std::vector<Pooled>& pool() {
  static auto* textures = new std::vector<Pooled>;
  return *textures;
}
// A few screens' worth (a transition makes up to three images of the
// screen), at most 32 MB.
constexpr size_t POOL_TEXTURES = 6;
// 8,388,608 pixels of 4 bytes: four 1920 by 1080 images (8,294,400) fit, a fifth does not.
constexpr int64_t POOL_PIXELS = int64_t(1) << 23;
// Images are handed to GL a band of rows at a time, each band made ready
// in a buffer of at most this many pixels: a large image never needs a
// second whole copy of itself on the way.
constexpr int BAND_PIXELS = 1 << 15;

// The limit read in the context of `limitGeneration`.
int limit = 0;
uint64_t limitGeneration = 0;

void setFilter(bool smoothing) {
  const GLint filter = smoothing ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Only level 0 is ever given storage, so GL's default minifying filter, which wants mipmaps, would
// leave the texture incomplete. This also replaces the filter a pooled texture had from its last
// owner.
void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}
}  // namespace

// Old pool entries are forgotten without a GL delete, since the same numbers may name other
// objects in the new context.
void GLTexture::contextCreated() {
  ++generation;
  alive = true;
  pool().clear();
}

void GLTexture::contextDestroyed() {
  ++generation;
  alive = false;
  // Gone with the context.
  pool().clear();
}

bool GLTexture::contextAlive() { return alive; }

uint64_t GLTexture::contextGeneration() { return generation; }

// Asks GL once per generation. The 0 given without a context makes fits refuse every size.
int GLTexture::maxTextureSize() {
  if (!alive) return 0;
  if (limitGeneration != generation) {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    limit = value > 0 ? value : 0;
    limitGeneration = generation;
  }
  return limit;
}

// A width of 1000 gives 32 rows. A row wider than 32768 pixels still goes whole, as a band of 1,
// and the inner max keeps a width of 0 from dividing by zero.
int GLTexture::bandRows(int width) { return std::max(1, BAND_PIXELS / std::max(width, 1)); }

bool GLTexture::fits(int width, int height) {
  const int max = maxTextureSize();
  return width > 0 && height > 0 && width <= max && height <= max;
}

GLTexture::~GLTexture() { drop(); }

void GLTexture::drop() {
  if (alive && generation_ == generation && id_) {
    auto& textures = pool();
    // A texture without storage has nothing to reuse, and one above the whole pool's budget would
    // push out all the others, so both are deleted at once. The product is taken in 64 bits so
    // that it cannot overflow.
    if (width_ > 0 && int64_t(width_) * height_ <= POOL_PIXELS) {
      textures.push_back({id_, framebuffer_, width_, height_});
    } else {
      if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
      glDeleteTextures(1, &id_);
    }
    // The oldest go when the pool holds too many, or too many pixels.
    auto held = [&] {
      int64_t pixels = 0;
      for (const auto& t : textures) pixels += int64_t(t.width) * t.height;
      return pixels;
    };
    // The total is counted again after each removal. With 5,000,000 pixels held and 4,000,000
    // added, the older entry goes; the newest is within the budget by itself, so it stays.
    while (!textures.empty() && (textures.size() > POOL_TEXTURES || held() > POOL_PIXELS)) {
      if (textures.front().framebuffer) glDeleteFramebuffers(1, &textures.front().framebuffer);
      glDeleteTextures(1, &textures.front().id);
      textures.erase(textures.begin());
    }
  }
  id_ = 0;
  framebuffer_ = 0;
  width_ = height_ = 0;
  version_ = 0;
}

// Works on the bound texture, so prepare must come first. A framebuffer made earlier stays usable,
// because it is attached to the texture's name and not to one particular storage.
void GLTexture::allocate(int width, int height) {
  if (width_ == width && height_ == height) return;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  width_ = width;
  height_ = height;
}

// The caller's framebuffer binding is put back after the check. An incomplete framebuffer is
// deleted and the field returns to 0, so the next call tries again.
unsigned GLTexture::framebuffer() {
  if (!uploaded()) return 0;
  if (framebuffer_) return framebuffer_;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
  }
  return framebuffer_;
}

// Version 0 means "holds nothing", so callers need to number their images from 1.
bool GLTexture::uploaded() const { return id_ != 0 && generation_ == generation && version_ != 0; }

bool GLTexture::prepare(int width, int height) {
  if (!alive || !fits(width, height)) return false;
  if (generation_ != generation) {
    // Made in a context that is gone: its names mean nothing here.
    id_ = 0;
    framebuffer_ = 0;
    width_ = height_ = 0;
    version_ = 0;
    generation_ = generation;
  }
  if (!id_) {
    auto& textures = pool();
    // Searches from the newest entry back for an exact size match. Only the storage is wanted: the
    // former owner's pixels stay in it until something writes over them.
    const auto same = std::find_if(textures.rbegin(), textures.rend(),
                                   [&](const Pooled& t) { return t.width == width && t.height == height; });
    if (same != textures.rend()) {
      id_ = same->id;
      framebuffer_ = same->framebuffer;
      width_ = width;
      height_ = height;
      // A reverse iterator's base() lies one element past the one it refers to, so stepping on
      // first yields the forward iterator of the match itself.
      textures.erase(std::next(same).base());
    } else {
      glGenTextures(1, &id_);
    }
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  return true;
}

bool GLTexture::upload(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version) {
  if (!argb) return uploaded() && (glBindTexture(GL_TEXTURE_2D, id_), true);
  if (!prepare(width, height)) return false;
  // Only the version is compared, so an image whose size or pixels change must come with a new
  // version.
  if (version_ == version) return true;
  version_ = version;
  // Premultiplied for the renderer's blending, as 32-bit ARGB words (GL's
  // BGRA with reversed component order), the layout the driver keeps.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  allocate(width, height);
  if (premultiplied) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  } else {
    uploadRows(argb, 0, 0, width, height, width);
  }
  setSampling();
  return true;
}

// Version 0 keeps a half-filled texture from counting as uploaded until finishRows.
bool GLTexture::beginRows(int width, int height) {
  if (!prepare(width, height)) return false;
  version_ = 0;
  allocate(width, height);
  setSampling();
  return true;
}

void GLTexture::uploadRows(const uint32_t* argb, int x, int y, int width, int rows, int rowLength) {
  if (!id_ || width <= 0 || rows <= 0) return;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const int band = std::min(bandRows(width), rows);
  std::vector<uint32_t> words(static_cast<size_t>(band) * width);
  // 100 rows of width 1000 go as bands of 32, 32, 32 and 4.
  for (int done = 0; done < rows; done += band) {
    const int count = std::min(band, rows - done);
    for (int row = 0; row < count; ++row) {
      const uint32_t* from = argb + static_cast<size_t>(done + row) * rowLength;
      uint32_t* to = words.data() + static_cast<size_t>(row) * width;
      for (int i = 0; i < width; ++i) {
        const uint32_t p = from[i];
        const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Adding 127 before dividing by 255 rounds to the nearest value: 0x80FF0000 has a = 128
        // and r = 255, (32640 + 127) / 255 is 128, and the word becomes 0x80800000.
        to[i] = a << 24 | ((r * a + 127) / 255) << 16 | ((g * a + 127) / 255) << 8 | ((b * a + 127) / 255);
      }
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + done, width, count, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, words.data());
  }
}

// If the context changed since beginRows the rows went with it, so the texture stays unmarked.
void GLTexture::finishRows(uint64_t version) {
  if (id_ && generation_ == generation) version_ = version;
}

bool GLTexture::reserve(int width, int height, uint64_t version) {
  if (!prepare(width, height)) return false;
  allocate(width, height);
  setSampling();
  version_ = version;
  return true;
}

bool GLTexture::fill(int width, int height, uint64_t version, uint32_t premultipliedArgb) {
  if (!prepare(width, height)) return false;
  allocate(width, height);
  setSampling();
  // Set before framebuffer() is called, which returns 0 for a texture at version 0.
  version_ = version;
  const unsigned target = framebuffer();
  if (!target) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // glClear obeys the scissor rectangle, which would leave part of the texture unpainted.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(((premultipliedArgb >> 16) & 0xFF) / 255.0f, ((premultipliedArgb >> 8) & 0xFF) / 255.0f,
               (premultipliedArgb & 0xFF) / 255.0f, (premultipliedArgb >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

// The buffer at argb must have room for width times height words; rows are written without gaps.
bool GLTexture::readBack(uint32_t* argb, int width, int height) {
  const unsigned target = framebuffer();
  if (!target) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The texture's first row is the image's top: images are uploaded and
  // drawn into so.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

// Sends zeros in bands, so unlike fill it needs no framebuffer. One block of zeros serves every
// band, the last one using only the rows that remain.
bool GLTexture::clear(int width, int height, uint64_t version) {
  if (!prepare(width, height)) return false;
  const int rows = std::min(bandRows(width), height);
  const std::vector<uint8_t> empty(static_cast<size_t>(rows) * width * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  allocate(width, height);
  for (int y = 0; y < height; y += rows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(rows, height - y), GL_RGBA, GL_UNSIGNED_BYTE, empty.data());
  setSampling();
  version_ = version;
  return true;
}

bool GLTexture::bind(const uint32_t* argb, int width, int height, bool premultiplied, uint64_t version,
                     bool smoothing) {
  if (!upload(argb, width, height, premultiplied, version)) return false;
  // Has to follow upload, which binds the texture and may reset its filter to nearest. It runs
  // even when the version was already there, as the smoothing may differ from last time.
  setFilter(smoothing);
  return true;
}

void GLTexture::setSmoothing(bool smoothing) {
  if (!uploaded()) return;
  glBindTexture(GL_TEXTURE_2D, id_);
  setFilter(smoothing);
}

}  // namespace kit
