#include "kit/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "kit/ColorMatrixFilter.h"
#include "kit/display/Bitmap.h"
#include "kit/display/ScrollClip.h"
#include "kit/display/Tilemap.h"
#include "kit/gl/FullScreenPass.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/RenderTarget.h"
#include "runtime/Error.h"

namespace kit {

namespace {

// The quads' shaders: what is the same over a quad (its colour) is not
// interpolated and what is interpolated is in screen space (2D, no
// perspective), which saves a software rasteriser work on every pixel,
// where the driver can say so.
#define QUAD_SHADER_START                    \
  "#version 120\n"                           \
  "#extension GL_EXT_gpu_shader4 : enable\n" \
  "#ifdef GL_EXT_gpu_shader4\n"              \
  "#define PER_QUAD flat\n"                  \
  "#define IN_SCREEN noperspective\n"        \
  "#else\n"                                  \
  "#define PER_QUAD\n"                       \
  "#define IN_SCREEN\n"                      \
  "#endif\n"

const char* VERTEX_SHADER = QUAD_SHADER_START R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aMultiplier;
attribute vec4 aOffset;
uniform vec2 uViewport;
uniform float uFlipY;
IN_SCREEN varying vec2 vTexCoord;
PER_QUAD varying vec4 vMultiplier;
PER_QUAD varying vec4 vOffset;
void main() {
  vTexCoord = aTexCoord;
  vMultiplier = aMultiplier;
  vOffset = aOffset;
  vec2 p = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y * uFlipY, 0.0, 1.0);
}
)";

// The common case's vertices carry one colour, already premultiplied, so
// that each pixel costs one texture read and one product.
const char* FAST_VERTEX_SHADER = QUAD_SHADER_START R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec2 uViewport;
uniform float uFlipY;
IN_SCREEN varying vec2 vTexCoord;
PER_QUAD varying vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  vec2 p = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y * uFlipY, 0.0, 1.0);
}
)";
// Textures hold premultiplied colour; the colour transform (per vertex) and
// the colour matrix of the filters (per batch) work on the straight colour,
// and the result is premultiplied again for blending.
#define SOURCE_COLOUR                                         \
  "uniform sampler2D uTexture;\n"                             \
  "uniform mat4 uColorMatrix;\n"                              \
  "uniform vec4 uColorOffset;\n"                              \
  "IN_SCREEN varying vec2 vTexCoord;\n"                       \
  "PER_QUAD varying vec4 vMultiplier;\n"                      \
  "PER_QUAD varying vec4 vOffset;\n"                          \
  "vec4 sourceColour() {\n"                                   \
  "  vec4 c = texture2D(uTexture, vTexCoord);\n"              \
  "  if (c.a > 0.0) c.rgb /= c.a;\n"                          \
  "  c = clamp(c * vMultiplier + vOffset, 0.0, 1.0);\n"       \
  "  c = clamp(uColorMatrix * c + uColorOffset, 0.0, 1.0);\n" \
  "  return vec4(c.rgb * c.a, c.a);\n"                        \
  "}\n"

// The common case, a colour transform of multipliers up to 1 and no
// offsets or filters: applied to the premultiplied colour directly, which
// gives the same result with far less work per pixel.
const char* FAST_FRAGMENT_SHADER = QUAD_SHADER_START R"(
uniform sampler2D uTexture;
IN_SCREEN varying vec2 vTexCoord;
PER_QUAD varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// Solid fills: the colour alone, no texture to read.
const char* SOLID_FRAGMENT_SHADER = QUAD_SHADER_START R"(
PER_QUAD varying vec4 vColor;
void main() {
  gl_FragColor = vColor;
}
)";

const char* PLAIN_FRAGMENT_SHADER = QUAD_SHADER_START SOURCE_COLOUR "void main() { gl_FragColor = sourceColour(); }\n";

// The modes GL's blend functions cannot express: the pixels beneath are
// read from a copy and the result is written whole. The formulas are those
// of BlendMode.cpp (premultiplied in, premultiplied out).
const char* BLEND_FRAGMENT_SHADER = QUAD_SHADER_START SOURCE_COLOUR R"(
uniform sampler2D uDestination;
uniform vec2 uDestinationSize;
uniform int uMode;
float separable(float s, float d) {
  if (uMode == 2) return min(s, d);
  if (uMode == 8) return max(s, d);
  if (uMode == 3) return abs(s - d);
  if (uMode == 11) return d <= 0.5 ? 2.0 * s * d : 1.0 - 2.0 * (1.0 - s) * (1.0 - d);
  if (uMode == 5) return s <= 0.5 ? 2.0 * s * d : 1.0 - 2.0 * (1.0 - s) * (1.0 - d);
  return s;
}
void main() {
  vec4 S = sourceColour();
  vec4 D = texture2D(uDestination, gl_FragCoord.xy / uDestinationSize);
  vec4 o;
  o.a = S.a + D.a * (1.0 - S.a);
  if (uMode == 6) {
    o.rgb = S.a * (1.0 - D.rgb) + D.rgb * (1.0 - S.a);
  } else {
    vec3 cs = S.a > 0.0 ? S.rgb / S.a : vec3(0.0);
    vec3 cd = D.a > 0.0 ? D.rgb / D.a : vec3(0.0);
    vec3 b = vec3(separable(cs.r, cd.r), separable(cs.g, cd.g), separable(cs.b, cd.b));
    o.rgb = S.rgb * (1.0 - D.a) + D.rgb * (1.0 - S.a) + S.a * D.a * b;
  }
  gl_FragColor = clamp(o, 0.0, 1.0);
}
)";

bool needsDestination(BlendMode mode) {
  switch (mode) {
    case BlendMode::Darken:
    case BlendMode::Lighten:
    case BlendMode::Difference:
    case BlendMode::Overlay:
    case BlendMode::Hardlight:
    case BlendMode::Invert: return true;
    default: return false;
  }
}

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    runtime::throwText(std::string("Could not compile the display shader: ") + log);
  }
  return shader;
}

// Whether the quad lays the texture part's texels one on each device
// pixel, on whole pixels (within what float texture coordinates keep).
bool texelPerPixel(const Matrix& m, double x, double y, double w, double h, float u0, float v0, float u1, float v1,
                   int pw, int ph) {
  if (m.a != 1 || m.d != 1 || m.b != 0 || m.c != 0) return false;
  constexpr double NEAR = 1e-3;
  const auto whole = [](double v) { return std::abs(v - std::round(v)) < NEAR; };
  return whole(m.tx + x) && whole(m.ty + y) && whole(double(u0) * pw) && whole(double(v0) * ph) &&
         std::abs((double(u1) - u0) * pw - w) < NEAR && std::abs((double(v1) - v0) * ph - h) < NEAR;
}

bool sameAffine(const ColorAffine& a, const ColorAffine& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0 && std::memcmp(a.offset, b.offset, sizeof a.offset) == 0;
}

}  // namespace

ColorAffine Renderer::chainOf(const DisplayObject& o, const ColorAffine& parent) {
  ColorAffine own = ColorAffine::from(o.colorTransform);
  own.scaleAlpha(static_cast<float>(o.alpha));
  for (const auto& filter : o.filters)
    if (filter) own = ColorAffine::from(*filter).after(own);
  return parent.after(own);
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (forImages_ == this) forImages_ = nullptr;
  if (!GLTexture::contextAlive()) return;
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  for (const Program* p : {&plain_, &fast_, &blended_, &shapes_, &solid_, &cellColours_})
    if (p->id) glDeleteProgram(p->id);
  for (const Program& p : cells_)
    if (p.id) glDeleteProgram(p.id);
  if (destinationTexture_) glDeleteTextures(1, &destinationTexture_);
}

int Renderer::programsBuilt() const {
  int built = 0;
  for (const Program* p : {&plain_, &fast_, &blended_, &shapes_, &solid_, &cellColours_}) built += p->id ? 1 : 0;
  for (const Program& p : cells_) built += p.id ? 1 : 0;
  return built;
}

void Renderer::describeProgram(Program& program, const char* vertexSource, std::string fragmentSource) {
  program.vertexSource = vertexSource;
  program.fragmentSource = std::move(fragmentSource);
}

void Renderer::buildProgram(Program& program) {
  const GLuint vs = compile(GL_VERTEX_SHADER, program.vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, program.fragmentSource.c_str());
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program.id = glCreateProgram();
  program.pass = 0;
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glBindAttribLocation(program.id, POSITION, "aPosition");
  glBindAttribLocation(program.id, TEXCOORD, "aTexCoord");
  glBindAttribLocation(program.id, MULTIPLIER, "aMultiplier");
  glBindAttribLocation(program.id, OFFSET, "aOffset");
  glBindAttribLocation(program.id, COLOR, "aColor");
  glBindAttribLocation(program.id, PIECE, "aPiece");
  glBindAttribLocation(program.id, KIND, "aKind");
  glLinkProgram(program.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    // Not kept: the next use tries again, and fails as clearly.
    glDeleteProgram(program.id);
    program.id = 0;
    runtime::throwText("Could not link the display shader");
  }
  program.viewport = glGetUniformLocation(program.id, "uViewport");
  program.flipY = glGetUniformLocation(program.id, "uFlipY");
  program.texture = glGetUniformLocation(program.id, "uTexture");
  program.colorMatrix = glGetUniformLocation(program.id, "uColorMatrix");
  program.colorOffset = glGetUniformLocation(program.id, "uColorOffset");
  program.destination = glGetUniformLocation(program.id, "uDestination");
  program.destinationSize = glGetUniformLocation(program.id, "uDestinationSize");
  program.mode = glGetUniformLocation(program.id, "uMode");
  program.grid = glGetUniformLocation(program.id, "uGrid");
  program.count = glGetUniformLocation(program.id, "uCount");
  program.sample = glGetUniformLocation(program.id, "uSample");
  program.stride = glGetUniformLocation(program.id, "uStride");
  program.imageSize = glGetUniformLocation(program.id, "uImageSize");
  program.color = glGetUniformLocation(program.id, "uColor");
  program.first = glGetUniformLocation(program.id, "uFirst");
}

void Renderer::setUp() {
  if (vbo_) return;
  // Only described here: each program is built when something first draws
  // with it.
  describeProgram(plain_, VERTEX_SHADER, PLAIN_FRAGMENT_SHADER);
  describeProgram(fast_, FAST_VERTEX_SHADER, FAST_FRAGMENT_SHADER);
  describeProgram(solid_, FAST_VERTEX_SHADER, SOLID_FRAGMENT_SHADER);
  describeProgram(blended_, VERTEX_SHADER, BLEND_FRAGMENT_SHADER);
  setUpFills();
  setUpCells();
  glGenBuffers(1, &vbo_);
  // Every quad is corners 0, 1, 2, 3 (top left, top right, bottom left,
  // bottom right) drawn as two triangles; one index list serves all draws.
  std::vector<GLushort> indices(QUADS_PER_DRAW * 6);
  for (size_t q = 0; q < QUADS_PER_DRAW; ++q) {
    const auto first = static_cast<GLushort>(q * 4);
    const GLushort corners[6] = {0, 1, 2, 1, 3, 2};
    for (size_t i = 0; i < 6; ++i) indices[q * 6 + i] = static_cast<GLushort>(first + corners[i]);
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  fastVertices_.reserve(QUADS_PER_DRAW * 4);
}

void Renderer::use(Program& program) {
  if (!program.id) buildProgram(program);
  glUseProgram(program.id);
  if (program.pass == pass_) return;
  program.pass = pass_;
  glUniform2f(program.viewport, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1f(program.flipY, imageRows_ ? -1.0f : 1.0f);
  glUniform1i(program.texture, 0);
  if (&program == &plain_) useColorMatrix(matrix_);
}

void Renderer::useColorMatrix(const ColorAffine& color) {
  matrix_ = color;
  matrixIdentity_ = sameAffine(color, ColorAffine());
  // GL matrices are column by column.
  float columns[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) columns[col * 4 + row] = color.m[row][col];
  glUniformMatrix4fv(plain_.colorMatrix, 1, GL_FALSE, columns);
  glUniform4fv(plain_.colorOffset, 1, color.offset);
}

void Renderer::setBlend(BlendMode mode) {
  blend_ = mode;
  if (mode == BlendMode::Erase || mode == BlendMode::Alpha) loweredAlpha_ = true;
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Add: glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Multiply:
      // Exact over an opaque destination (the screen); over a transparent
      // one the source's own colour is lost where the compositor keeps it.
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Screen: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Subtract:
      glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Erase: glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Alpha: glBlendFuncSeparate(GL_ZERO, GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA); break;
    default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
  }
}

void Renderer::renderToTexture(const std::shared_ptr<RenderTarget>& target) {
  if (active_) {
    active_->switchTarget(target.get());
    requested_.reset();
  } else {
    requested_ = target;
  }
}

void Renderer::renderToBackBuffer() {
  requested_.reset();
  if (active_) active_->switchTarget(nullptr);
}

void Renderer::switchTarget(const RenderTarget* target) {
  flush();
  const unsigned framebuffer = target ? target->framebuffer() : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer ? framebuffer : static_cast<GLuint>(backBuffer_));
}

void Renderer::resume() {
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  setBlend(BlendMode::Normal);
  glActiveTexture(GL_TEXTURE0);
  use(fastProgram_ ? fast_ : plain_);
  applyClip();
  bound_ = nullptr;
}

void Renderer::startPass() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  setBlend(BlendMode::Normal);
  // Every program takes this pass's size and row order when it is first
  // used in it; the plain program's colour matrix starts as none.
  ++pass_;
  matrix_ = ColorAffine();
  matrixIdentity_ = true;
  // The quads' fast program is the one in use.
  use(fast_);
  fastProgram_ = true;
  glActiveTexture(GL_TEXTURE0);
  bound_ = nullptr;
}

void Renderer::render(DisplayObject& root, int width, int height, uint32_t background) {
  setUp();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  imageRows_ = false;
  GLint backBuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &backBuffer);
  backBuffer_ = backBuffer;
  // However the render ends, the next one starts from the back buffer and
  // nothing refers to this renderer.
  struct Finish {
    Renderer& r;
    ~Finish() {
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(r.backBuffer_));
      glViewport(0, 0, r.width_, r.height_);
      glDisable(GL_SCISSOR_TEST);
      r.cover_.clear();
      r.coverCells_ = nullptr;
      r.occlusion_.object = nullptr;
      // Scene images drawn before this render are not known to show what
      // the next one draws.
      r.captures_.clear();
      if (active_ == &r) active_ = nullptr;
    }
  } finish{*this};
  active_ = this;
  clip_ = {0, 0, width_, height_};
  applyClip();
  glViewport(0, 0, width_, height_);
  glClearColor(((background >> 16) & 0xFF) / 255.0f, ((background >> 8) & 0xFF) / 255.0f, (background & 0xFF) / 255.0f,
               (background >> 24) / 255.0f);
  startPass();
  // Under a cover that hides every pixel the clear would only be drawn over.
  if (!findCover(root, Matrix(), false)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A capture asked for since the last render: the tree is drawn into it
  // (cleared the same way), and something in the tree puts it on screen.
  if (auto target = std::move(requested_); target && target->framebuffer()) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  draw(root, Matrix(), ColorAffine(), BlendMode::Normal);
  flush();
  setBlend(BlendMode::Normal);
  bound_ = nullptr;
}

BitmapDataPtr Renderer::renderToImage(DisplayObject& root, int width, int height, uint32_t background) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!GLTexture::fits(width, height))
    runtime::throwText("An off-screen image of " + std::to_string(width) + " by " + std::to_string(height) +
                       " pixels is larger than the GL texture limit of " + std::to_string(GLTexture::maxTextureSize()));
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    runtime::throwText("Could not make an off-screen framebuffer");
  }
  render(root, width, height, background);

  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);

  auto image = std::make_shared<BitmapData>(width, height, true, 0);
  for (int row = 0; row < height; ++row) {
    // GL rows run bottom-up.
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - row) * width * 4];
    for (int col = 0; col < width; ++col, src += 4) {
      const uint32_t a = src[3];
      auto straight = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
      image->setPixel32(col, row, (a << 24) | (straight(src[0]) << 16) | (straight(src[1]) << 8) | straight(src[2]));
    }
  }
  return image;
}

void Renderer::draw(DisplayObject& object, const Matrix& parent, const ColorAffine& parentColor, BlendMode mode) {
  if (!object.visible || object.alpha <= 0) return;
  const Matrix m = multiply(object.matrix(), parent);
  const ColorAffine color = chainOf(object, parentColor);
  if (object.blendMode != BlendMode::Normal) mode = object.blendMode;
  if (!object.scrollRect) {
    drawContent(object, m, color, mode);
    return;
  }
  const ScrollClip clip = scrollClip(*object.scrollRect, m, clip_);
  if (clip.box.empty()) return;
  // What is batched was drawn under the outer clip.
  flush();
  const PixelBox outer = clip_;
  clip_ = clip.box;
  applyClip();
  struct Restore {
    Renderer& r;
    PixelBox outer;
    ~Restore() {
      r.flush();
      r.clip_ = outer;
      r.applyClip();
    }
  } restore{*this, outer};
  drawContent(object, clip.content, color, mode);
}

void Renderer::applyClip() {
  if (clip_.x0 <= 0 && clip_.y0 <= 0 && clip_.x1 >= width_ && clip_.y1 >= height_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Framebuffer rows run bottom-up, an image's from the top.
  glScissor(clip_.x0, imageRows_ ? clip_.y0 : height_ - clip_.y1, std::max(clip_.x1 - clip_.x0, 0),
            std::max(clip_.y1 - clip_.y0, 0));
}

void Renderer::drawContent(DisplayObject& object, const Matrix& m, const ColorAffine& color, BlendMode mode) {
  // What a cover drawn later hides of a container is not drawn.
  size_t firstChild = 0;
  bool ownHidden = false;
  if (&object == occlusion_.object) occlusion_.passed = true;
  if (coverNext_ < cover_.size() && cover_[coverNext_].container == &object) {
    firstChild = cover_[coverNext_].index;
    ownHidden = true;
    ++coverNext_;
  }
  if (auto* bitmap = dynamic_cast<Bitmap*>(&object)) {
    BitmapData* data = bitmap->bitmapData.get();
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    // A GPU-only image whose texture a new context lost (and the cover
    // search did not reach) reads it again.
    restoreTexture(*data);
    // Into an image, an opaque image drawn whole pixels apart is copied.
    if (targetTexture_ && data != target_ && copiesTexels(*data, m, color, mode, bitmap->smoothing)) {
      flush();
      if (copyTexels(*data, *targetTexture_, width_, height_, m, clip_)) return;
    }
    if (occlusion_.object && !occlusion_.passed && drawUnoccluded(*data, bitmap->smoothing, m, color, mode)) return;
    wholeImage(*data, bitmap->smoothing, m, color, mode);
    return;
  }
  if (auto* tilemap = dynamic_cast<Tilemap*>(&object)) {
    const Tileset* set = tilemap->tileset.get();
    BitmapData* sheet = set ? set->bitmapData.get() : nullptr;
    if (!sheet || sheet->width() <= 0 || sheet->height() <= 0) return;
    const double sw = sheet->width(), sh = sheet->height();
    ClippedTile clip;
    for (const auto& tile : tilemap->tiles()) {
      if (!tilemap->clipTile(*tile, clip)) continue;
      const Rectangle& from = clip.source;
      const Rectangle& to = clip.target;
      ColorAffine tileColor = color;
      tileColor.scaleAlpha(static_cast<float>(tile->alpha));
      quad(sheet->texture(), sheet->readable() ? sheet->pixels().data() : nullptr, sheet->width(), sheet->height(),
           false, sheet->version(), tilemap->smoothing, to.x, to.y, to.width, to.height, float(from.x / sw),
           float(from.y / sh), float(from.right() / sw), float(from.bottom() / sh), m, tileColor, mode,
           sheet->opaque());
    }
    return;
  }
  if (auto* custom = dynamic_cast<GLDrawable*>(&object)) {
    flush();
    custom->renderGL(*this);
    resume();
    return;
  }
  Graphics* graphics = nullptr;
  if (auto* shape = dynamic_cast<Shape*>(&object)) graphics = shape->graphics.get();
  if (auto* sprite = dynamic_cast<Sprite*>(&object)) graphics = sprite->graphics.get();
  if (graphics && !ownHidden && !graphics->empty() && !drawFills(*graphics, m, color, mode)) {
    const GraphicsRaster& r = graphics->raster();
    if (r.width > 0 && r.height > 0)
      quad(graphics->texture(), r.pixels.data(), r.width, r.height, true, graphics->rasterSerial(), true, r.x, r.y,
           r.width, r.height, 0, 0, 1, 1, m, color, mode);
  }
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    // Drawing runs no listeners, so the children cannot change under the
    // walk; by index, so nothing is copied per container.
    const auto& children = container->children();
    for (size_t i = firstChild; i < children.size(); ++i) draw(*children[i], m, color, mode);
  }
}

void Renderer::restoreTexture(BitmapData& image) {
  if (image.width() <= 0 || image.height() <= 0 || !image.textureLost()) return;
  // The upload binds textures of its own: the batch is drawn first, and the
  // next quad binds its texture again.
  flush();
  bound_ = nullptr;
  image.restoreTexture();
}

void Renderer::quad(BitmapData& image, bool smoothing, double x, double y, double w, double h, float u0, float v0,
                    float u1, float v1, const Matrix& m, const ColorAffine& color, BlendMode mode) {
  quad(image.texture(), image.uploadPixels(), image.width(), image.height(), false, image.version(), smoothing, x, y, w,
       h, u0, v0, u1, v1, m, color, mode, image.opaque());
}

void Renderer::wholeImage(BitmapData& image, bool smoothing, const Matrix& m, const ColorAffine& color,
                          BlendMode mode) {
  const int w = image.width(), h = image.height();
  // A transparent texel stays transparent through a colour transform
  // without offsets, and such a texel leaves the pixels beneath as they are
  // in every mode but the one that takes the source's alpha: the
  // transparent margins around the image's pixels are left out, so fewer
  // pixels are drawn.
  bool keepsTransparent = color.diagonal && mode != BlendMode::Alpha && !needsDestination(mode);
  for (int i = 0; i < 4 && keepsTransparent; ++i) keepsTransparent = color.offset[i] == 0;
  const PixelBox visible = keepsTransparent ? image.visibleBounds() : PixelBox{0, 0, w, h};
  if (visible.empty()) return;
  if (visible.x0 == 0 && visible.y0 == 0 && visible.x1 == w && visible.y1 == h) {
    quad(image, smoothing, 0, 0, w, h, 0, 0, 1, 1, m, color, mode);
    return;
  }
  // Filtering reads the texels within half a texel of a pixel's centre:
  // half a texel of the margin stays, unless texels lie one on each pixel
  // (each pixel then reads its own).
  const double margin = smoothing && !texelPerPixel(m, 0, 0, w, h, 0, 0, 1, 1, w, h) ? 0.5 : 0;
  const double x0 = std::max(0.0, visible.x0 - margin), y0 = std::max(0.0, visible.y0 - margin);
  const double x1 = std::min(double(w), visible.x1 + margin), y1 = std::min(double(h), visible.y1 + margin);
  quad(image, smoothing, x0, y0, x1 - x0, y1 - y0, float(x0 / w), float(y0 / h), float(x1 / w), float(y1 / h), m, color,
       mode);
}

void Renderer::quad(GLTexture& texture, const uint32_t* pixels, int pw, int ph, bool premultiplied, uint64_t version,
                    bool smoothing, double x, double y, double w, double h, float u0, float v0, float u1, float v1,
                    const Matrix& m, const ColorAffine& color, BlendMode mode, bool opaque) {
  if (mode == BlendMode::Layer || mode == BlendMode::Shader) mode = BlendMode::Normal;
  // A colour transform goes with the vertices; a filter's full matrix goes
  // into the batch's uniform.
  // Whether the uniform holds it already: for the identity (every colour
  // transform, the common case) a flag, not a comparison per quad.
  const bool sameMatrix = color.diagonal ? matrixIdentity_ : sameAffine(matrix_, color);
  const bool destination = needsDestination(mode);
  bool fast = color.diagonal && !destination;
  for (int i = 0; i < 4 && fast; ++i) fast = color.offset[i] == 0 && color.m[i][i] >= 0 && color.m[i][i] <= 1;
  // Smoothing samples each texel at its centre when texels lie one on each
  // pixel: the texel itself, which nearest sampling gives at a fraction of
  // a software rasteriser's cost. Such a quad takes either sampling, so the
  // sampling is the batch's: it stays in a batch another quad of its image
  // settled, and a batch of such quads alone is drawn without filtering.
  const bool eitherSampling = smoothing && texelPerPixel(m, x, y, w, h, u0, v0, u1, v1, pw, ph);
  // Opaque texels at full alpha leave nothing of what lies beneath.
  const bool unblended = opaque && fast && mode == BlendMode::Normal && color.m[3][3] == 1;
  if (unblended != opaqueBatch_) flush();
  const bool samplingFits = eitherSampling || boundSmoothing_ == smoothing || !samplingSettled_;
  if (bound_ != &texture || !samplingFits || blend_ != mode || destination || fast != fastProgram_ || !sameMatrix) {
    flush();
    const bool sampling = smoothing && !eitherSampling;
    if (!texture.bind(pixels, pw, ph, premultiplied, version, sampling)) {
      // Too large for GL, or a GPU-only image whose texture is gone: nothing
      // is drawn.
      bound_ = nullptr;
      return;
    }
    bound_ = &texture;
    boundSmoothing_ = sampling;
    samplingSettled_ = !eitherSampling;
    if (blend_ != mode) setBlend(mode);
    if (fast != fastProgram_) {
      use(fast ? fast_ : plain_);
      fastProgram_ = fast;
    }
    if (!sameMatrix) {
      // The uniform lives in the plain program.
      if (fast) use(plain_);
      useColorMatrix(color.diagonal ? ColorAffine() : color);
      if (fast) use(fast_);
    }
  } else if (!eitherSampling && !samplingSettled_) {
    // The batch so far takes either sampling: it takes this quad's.
    if (boundSmoothing_ != smoothing) texture.setSmoothing(smoothing);
    boundSmoothing_ = smoothing;
    samplingSettled_ = true;
  }
  opaqueBatch_ = unblended;
  double xs[4], ys[4];
  m.apply(x, y, xs[0], ys[0]);
  m.apply(x + w, y, xs[1], ys[1]);
  m.apply(x, y + h, xs[2], ys[2]);
  m.apply(x + w, y + h, xs[3], ys[3]);
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  if (fast) {
    // Multipliers within 0..1 and premultiplied: 16-bit fractions keep them
    // as exact as the pixels need.
    const float a = color.m[3][3];
    const float premultiplied[4] = {color.m[0][0] * a, color.m[1][1] * a, color.m[2][2] * a, a};
    uint16_t packed[4];
    for (int i = 0; i < 4; ++i)
      packed[i] = static_cast<uint16_t>(double(std::clamp(premultiplied[i], 0.0f, 1.0f)) * 65535.0 + 0.5);
    // The corners go in as one piece: one call into the vector a quad.
    FastVertex corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = {float(xs[i]), float(ys[i]), us[i], vs[i], {packed[0], packed[1], packed[2], packed[3]}};
    fastVertices_.insert(fastVertices_.end(), corners, corners + 4);
  } else {
    float mul[4] = {1, 1, 1, 1}, off[4] = {0, 0, 0, 0};
    if (color.diagonal)
      for (int i = 0; i < 4; ++i) mul[i] = color.m[i][i], off[i] = color.offset[i];
    FullVertex corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = {
          float(xs[i]), float(ys[i]), us[i], vs[i], {mul[0], mul[1], mul[2], mul[3]}, {off[0], off[1], off[2], off[3]}};
    fullVertices_.insert(fullVertices_.end(), corners, corners + 4);
  }
  if (fastVertices_.size() + fullVertices_.size() >= QUADS_PER_DRAW * 4) flush();
  if (destination) drawThroughDestination(mode, m, x, y, w, h);
}

void Renderer::drawThroughDestination(BlendMode mode, const Matrix& m, double x, double y, double w, double h) {
  // Copy what lies beneath the quad, then draw it with the blend program.
  double xs[4], ys[4];
  m.apply(x, y, xs[0], ys[0]);
  m.apply(x + w, y, xs[1], ys[1]);
  m.apply(x, y + h, xs[2], ys[2]);
  m.apply(x + w, y + h, xs[3], ys[3]);
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  if (!std::isfinite(minX + maxX + minY + maxY)) {
    fullVertices_.clear();
    return;
  }
  const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, width_);
  const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)), 0, width_);
  const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, height_);
  const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)), 0, height_);
  if (x1 <= x0 || y1 <= y0) {
    fullVertices_.clear();
    return;
  }
  glActiveTexture(GL_TEXTURE1);
  if (!destinationTexture_) glGenTextures(1, &destinationTexture_);
  glBindTexture(GL_TEXTURE_2D, destinationTexture_);
  if (destinationWidth_ != width_ || destinationHeight_ != height_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    destinationWidth_ = width_;
    destinationHeight_ = height_;
  }
  // Framebuffer rows run bottom-up, an image's from the top.
  const int row = imageRows_ ? y0 : height_ - y1;
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, row, x0, row, x1 - x0, y1 - y0);
  glActiveTexture(GL_TEXTURE0);

  use(blended_);
  glUniform2f(blended_.viewport, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1f(blended_.flipY, imageRows_ ? -1.0f : 1.0f);
  glUniform1i(blended_.texture, 0);
  glUniform1i(blended_.destination, 1);
  glUniform2f(blended_.destinationSize, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(blended_.mode, static_cast<int>(mode));
  float columns[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) columns[col * 4 + row] = matrix_.m[row][col];
  glUniformMatrix4fv(blended_.colorMatrix, 1, GL_FALSE, columns);
  glUniform4fv(blended_.colorOffset, 1, matrix_.offset);
  glBlendFunc(GL_ONE, GL_ZERO);
  flush();
  use(plain_);
  fastProgram_ = false;
  setBlend(BlendMode::Normal);
  // The next quad binds its texture again (the copy bound another).
  bound_ = nullptr;
}

void Renderer::flush() {
  const bool fast = !fastVertices_.empty();
  const size_t count = fast ? fastVertices_.size() : fullVertices_.size();
  if (count == 0) {
    opaqueBatch_ = false;
    return;
  }
  auto attribute = [](GLuint index, int size, GLenum type, bool normalised, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
  };
  if (fast) {
    streamVertices(fastVertices_.data(), count * sizeof(FastVertex));
    attribute(POSITION, 2, GL_FLOAT, false, sizeof(FastVertex), offsetof(FastVertex, x));
    attribute(TEXCOORD, 2, GL_FLOAT, false, sizeof(FastVertex), offsetof(FastVertex, u));
    attribute(COLOR, 4, GL_UNSIGNED_SHORT, true, sizeof(FastVertex), offsetof(FastVertex, color));
    glDisableVertexAttribArray(OFFSET);
    glDisableVertexAttribArray(KIND);
  } else {
    streamVertices(fullVertices_.data(), count * sizeof(FullVertex));
    attribute(POSITION, 2, GL_FLOAT, false, sizeof(FullVertex), offsetof(FullVertex, x));
    attribute(TEXCOORD, 2, GL_FLOAT, false, sizeof(FullVertex), offsetof(FullVertex, u));
    attribute(MULTIPLIER, 4, GL_FLOAT, false, sizeof(FullVertex), offsetof(FullVertex, multiplier));
    attribute(OFFSET, 4, GL_FLOAT, false, sizeof(FullVertex), offsetof(FullVertex, offset));
    glDisableVertexAttribArray(KIND);
  }
  // Blending stays on between batches, and the next batch is blended
  // unless a quad says otherwise: everything else draws with it.
  if (opaqueBatch_) glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  if (opaqueBatch_) glEnable(GL_BLEND);
  opaqueBatch_ = false;
  fastVertices_.clear();
  fullVertices_.clear();
  drawn(count / 4);
}

void Renderer::streamVertices(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  // The buffer keeps the largest size a batch has needed: giving it new
  // storage per batch has the driver make (and the system fault in) fresh
  // memory each time.
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max(bytes, QUADS_PER_DRAW * 4 * sizeof(FastVertex));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void Renderer::drawn(size_t quads) {
  // Handed to the driver once a batch's worth is waiting, however many
  // batches it came in, so the GPU (or a software rasteriser's threads)
  // works on it while the rest of the tree is walked.
  quadsUnflushed_ += quads;
  if (quadsUnflushed_ < QUADS_PER_DRAW) return;
  quadsUnflushed_ = 0;
  glFlush();
}

}  // namespace kit
