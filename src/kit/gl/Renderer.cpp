#include "kit/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "kit/display/Bitmap.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"

namespace kit {

namespace {

const char* VERTEX_SHADER = R"(#version 120
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aMultiplier;
attribute vec4 aOffset;
uniform vec2 uViewport;
varying vec2 vTexCoord;
varying vec4 vMultiplier;
varying vec4 vOffset;
void main() {
  vTexCoord = aTexCoord;
  vMultiplier = aMultiplier;
  vOffset = aOffset;
  vec2 p = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour; the colour transform works on the
// straight colour, and the result is premultiplied again for blending.
const char* FRAGMENT_SHADER = R"(#version 120
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vMultiplier;
varying vec4 vOffset;
void main() {
  vec4 c = texture2D(uTexture, vTexCoord);
  if (c.a > 0.0) c.rgb /= c.a;
  c = clamp(c * vMultiplier + vOffset, 0.0, 1.0);
  gl_FragColor = vec4(c.rgb * c.a, c.a);
}
)";

enum Attribute : GLuint { POSITION = 0, TEXCOORD = 1, MULTIPLIER = 2, OFFSET = 3 };
constexpr int FLOATS_PER_VERTEX = 12;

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

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (!GLTexture::contextAlive()) return;
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (program_) glDeleteProgram(program_);
}

void Renderer::setUp() {
  if (program_) return;
  const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glBindAttribLocation(program_, POSITION, "aPosition");
  glBindAttribLocation(program_, TEXCOORD, "aTexCoord");
  glBindAttribLocation(program_, MULTIPLIER, "aMultiplier");
  glBindAttribLocation(program_, OFFSET, "aOffset");
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) runtime::throwText("Could not link the display shader");
  viewportLocation_ = glGetUniformLocation(program_, "uViewport");
  textureLocation_ = glGetUniformLocation(program_, "uTexture");
  glGenBuffers(1, &vbo_);
}

void Renderer::render(DisplayObject& root, int width, int height, uint32_t background) {
  setUp();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  glViewport(0, 0, width_, height_);
  glClearColor(((background >> 16) & 0xFF) / 255.0f, ((background >> 8) & 0xFF) / 255.0f,
               (background & 0xFF) / 255.0f, (background >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(viewportLocation_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(textureLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  bound_ = nullptr;
  draw(root, Matrix(), ColorTransform());
  flush();
  bound_ = nullptr;
}

BitmapDataPtr Renderer::renderToImage(DisplayObject& root, int width, int height, uint32_t background) {
  width = std::max(width, 1);
  height = std::max(height, 1);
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

void Renderer::draw(DisplayObject& object, const Matrix& parent, const ColorTransform& parentColor) {
  if (!object.visible || object.alpha <= 0) return;
  const Matrix m = multiply(object.matrix(), parent);
  ColorTransform ct = parentColor;
  ct.concat(object.colorTransform);
  ct.alphaMultiplier *= object.alpha;

  if (auto* bitmap = dynamic_cast<Bitmap*>(&object)) {
    const auto& data = bitmap->bitmapData;
    if (data && data->width() > 0 && data->height() > 0)
      quad(data->texture(), data->pixels().data(), data->width(), data->height(), false, data->version(),
           bitmap->smoothing, 0, 0, data->width(), data->height(), m, ct);
    return;
  }
  Graphics* graphics = nullptr;
  if (auto* shape = dynamic_cast<Shape*>(&object)) graphics = shape->graphics.get();
  if (auto* sprite = dynamic_cast<Sprite*>(&object)) graphics = sprite->graphics.get();
  if (graphics && !graphics->empty()) {
    const GraphicsRaster& r = graphics->raster();
    if (r.width > 0 && r.height > 0)
      quad(graphics->texture(), r.pixels.data(), r.width, r.height, true, graphics->version(), true, r.x, r.y,
           r.width, r.height, m, ct);
  }
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    const auto children = container->children();
    for (const auto& child : children) draw(*child, m, ct);
  }
}

void Renderer::quad(GLTexture& texture, const uint32_t* pixels, int pw, int ph, bool premultiplied,
                    uint64_t version, bool smoothing, double x, double y, double w, double h, const Matrix& m,
                    const ColorTransform& ct) {
  if (bound_ != &texture || boundSmoothing_ != smoothing) {
    flush();
    texture.bind(pixels, pw, ph, premultiplied, version, smoothing);
    bound_ = &texture;
    boundSmoothing_ = smoothing;
  }
  const float mul[4] = {float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier),
                        float(ct.alphaMultiplier)};
  const float off[4] = {float(ct.redOffset / 255), float(ct.greenOffset / 255), float(ct.blueOffset / 255),
                        float(ct.alphaOffset / 255)};
  auto vertex = [&](double lx, double ly, float u, float v) {
    double gx, gy;
    m.apply(lx, ly, gx, gy);
    vertices_.insert(vertices_.end(), {float(gx), float(gy), u, v, mul[0], mul[1], mul[2], mul[3], off[0], off[1],
                                       off[2], off[3]});
  };
  vertex(x, y, 0, 0);
  vertex(x + w, y, 1, 0);
  vertex(x, y + h, 0, 1);
  vertex(x + w, y, 1, 0);
  vertex(x + w, y + h, 1, 1);
  vertex(x, y + h, 0, 1);
}

void Renderer::flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
  auto attribute = [&](GLuint index, int size, int offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * sizeof(float))));
  };
  attribute(POSITION, 2, 0);
  attribute(TEXCOORD, 2, 2);
  attribute(MULTIPLIER, 4, 4);
  attribute(OFFSET, 4, 8);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / FLOATS_PER_VERTEX));
  vertices_.clear();
}

}  // namespace kit
